#include "engine/platform/system/shared_library.h"

#include <dlfcn.h>
#include <link.h>

namespace platform {

SharedLibrary::SharedLibrary(const char* soname) {
  // Local binding: its symbols serve only the calls bound through Bind.
  m_Handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!m_Handle) {
    const char* why = dlerror();
    m_Error = why ? why : "the library could not be opened";
  }
}

void* SharedLibrary::Find(const char* name) const { return m_Handle ? dlsym(m_Handle, name) : nullptr; }

bool SharedLibrary::IsLoaded(const char* soname) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);  // drops only the reference this check took
  return true;
}

std::vector<std::string> SharedLibrary::Loaded() {
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        // The program itself and the kernel's page have no path.
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &paths);
  return paths;
}

void SharedLibrary::KeepLoaded() {
  // Opened again outside the walk, which holds the loader's list.
  for (const std::string& path : Loaded()) {
    if (void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
}

}  // namespace platform
