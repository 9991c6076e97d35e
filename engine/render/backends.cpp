#include "engine/render/backends.h"

namespace {

struct Backend {
  const char* m_Name;
  Graphics* (*m_Create)();
};

// An explicit list: a backend that registered itself from a static
// initialiser would be dropped from the static library by the linker.
constexpr Backend kBackends[] = {
    {"dx9", &CreateDx9Graphics},
    {"null", &CreateNullGraphics},
};

}  // namespace

Graphics* CreateGraphicsBackend(const std::string& name) {
  for (const Backend& backend : kBackends) {
    if (name == backend.m_Name) return backend.m_Create();
  }
  return nullptr;
}
