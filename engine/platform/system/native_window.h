#pragma once
// The main window as everything above the platform layer holds it: a handle
// that is passed along and never looked into. Only the platform knows which
// toolkit's window it is.

namespace platform {

struct NativeWindow;

}  // namespace platform
