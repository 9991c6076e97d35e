// Suites that load the GL or audio driver without the window layer hand
// the driver's known leftovers to the leak checker themselves.
#include "engine/platform/system/driver_leaks.h"

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return platform::kDriverLeakSuppressions; }
