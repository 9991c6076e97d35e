// Every test program in a sanitizer build starts with the options the game
// itself runs with.
#include "engine/platform/system/driver_leaks.h"

#if defined(__SANITIZE_ADDRESS__)
// Weak, like the window layer's copy, so that a suite which sets its own
// options takes them.
extern "C" const char* __asan_default_options();
extern "C" __attribute__((weak)) const char* __asan_default_options() {
  return platform::kSanitizerDefaultOptions;
}
#endif
