#pragma once
// Inside the platform layer (and tests that make their own windows): the
// opaque window handle and the toolkit's window are one pointer.

#include "engine/platform/system/native_window.h"

struct SDL_Window;

namespace platform {

inline SDL_Window* ToolkitWindow(NativeWindow* window) { return reinterpret_cast<SDL_Window*>(window); }
inline NativeWindow* FromToolkitWindow(SDL_Window* window) { return reinterpret_cast<NativeWindow*>(window); }

}  // namespace platform
