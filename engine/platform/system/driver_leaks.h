#pragma once
// In sanitizer builds: the toolkit's session-bus client, the X library, the
// OpenGL driver and the font-configuration library's caches keep a few blocks
// until the process ends, as does the network library for a name lookup
// still running; they are not ours.
// Programs that load the driver hand this list to the leak checker.

namespace platform {

inline constexpr const char* kDriverLeakSuppressions =
    "leak:libdbus-1.so\n"
    "leak:libGLX_mesa.so\n"
    "leak:swrast_dri.so\n"
    "leak:libLLVM\n"
    "leak:libX11.so\n"
    "leak:libfontconfig.so\n"
    "leak:libstdc++.so\n"
    // A name lookup that the network library let go of while it still
    // waited keeps its few blocks on its own thread until the process ends.
    "leak:libcurl.so\n";

// The sanitizer runtime's hook on dynamic thread-local storage (the driver's
// blocks) takes some of glibc's blocks for an older layout and records a
// range that is not memory; the leak check at exit then dies scanning it.
// Without the hook, those blocks are simply not scanned. The literal is a
// macro as well, so that a program with options of its own joins it to them.
#define KL3_SANITIZER_DEFAULT_OPTIONS "intercept_tls_get_addr=0"
inline constexpr const char* kSanitizerDefaultOptions = KL3_SANITIZER_DEFAULT_OPTIONS;

}  // namespace platform
