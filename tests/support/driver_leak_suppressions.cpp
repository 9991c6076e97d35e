// Suites that load the GL or audio driver without the window layer hand
// the driver's known leftovers to the leak checker themselves.
#include "engine/platform/system/driver_leaks.h"

// Weak, so that a suite which links the window layer (it holds the program's
// own copy of these suppressions) takes that one without a clash.
extern "C" const char* __lsan_default_suppressions();
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return platform::kDriverLeakSuppressions;
}
