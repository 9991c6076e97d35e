#pragma once
// In sanitizer builds: the toolkit's session-bus client, the X library, the
// OpenGL driver and the font-configuration library's caches keep a few blocks
// until the process ends; they are not ours.
// Programs that load the driver hand this list to the leak checker.

namespace platform {

inline constexpr const char* kDriverLeakSuppressions =
    "leak:libdbus-1.so\n"
    "leak:libGLX_mesa.so\n"
    "leak:swrast_dri.so\n"
    "leak:libLLVM\n"
    "leak:libX11.so\n"
    "leak:libfontconfig.so\n"
    "leak:libstdc++.so\n";

}  // namespace platform
