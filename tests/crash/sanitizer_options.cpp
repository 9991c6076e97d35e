#include "engine/platform/system/driver_leaks.h"

// In sanitizer builds the address checker would take the fatal signals for
// itself; the crash reporter under test must see them as the program does.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
  return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:handle_sigtrap=0:"
         KL3_SANITIZER_DEFAULT_OPTIONS;
}
