#include "engine/platform/system/shared_library.h"

#include <dlfcn.h>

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

}  // namespace platform
