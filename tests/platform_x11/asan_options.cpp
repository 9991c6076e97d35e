// The OpenGL driver's frames carry no frame pointers: the slow unwinder is
// needed for the leak checker to see that a block comes from the driver.
// The second option is the one every test program has (driver_leaks.h).
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0:intercept_tls_get_addr=0"; }
