#include "engine/platform/system/driver_leaks.h"

// The OpenGL driver's frames carry no frame pointers: the slow unwinder is
// needed for the leak checker to see that a block comes from the driver.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0:" KL3_SANITIZER_DEFAULT_OPTIONS; }
