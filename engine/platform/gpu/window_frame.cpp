/*
 * Turns window requests on a native handle into SDL calls, looking up the SDL window afresh on
 * each call. Queries fall back to zeros or false without a window. PlaceWindow relies on
 * GetFrameSize, since callers give outer sizes while SDL takes client sizes.
 */
#include "engine/platform/gpu/window_frame.h"

#include <SDL.h>

#include "engine/platform/system/toolkit_window.h"

namespace gpu {

void GetClientSize(platform::NativeWindow* handle, int32_t* width, int32_t* height) {
  SDL_Window* window = platform::ToolkitWindow(handle);
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  *width = w;
  *height = h;
}

void GetFrameSize(platform::NativeWindow* handle, int32_t* extraWidth, int32_t* extraHeight) {
  SDL_Window* window = platform::ToolkitWindow(handle);
  int top = 0, left = 0, bottom = 0, right = 0;
  // A failed query zeroes all four borders, so outer and client size then count as equal.
  if (!window || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  *extraWidth = left + right;
  *extraHeight = top + bottom;
}

bool HasCaption(platform::NativeWindow* handle) {
  SDL_Window* window = platform::ToolkitWindow(handle);
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) == 0;
}

bool SetCaption(platform::NativeWindow* handle, bool caption) {
  SDL_Window* window = platform::ToolkitWindow(handle);
  if (!window) return false;
  SDL_SetWindowBordered(window, caption ? SDL_TRUE : SDL_FALSE);
  // The flag is read back, so the result tells whether the window took the change, not merely that
  // it was asked.
  return HasCaption(handle) == caption;
}

void GetMonitorRect(platform::NativeWindow* handle, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
  SDL_Window* window = platform::ToolkitWindow(handle);
  SDL_Rect r = {0, 0, 0, 0};
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  // A negative index means SDL could not tell the display, and the first one stands in.
  SDL_GetDisplayBounds(display < 0 ? 0 : display, &r);
  *x = r.x;
  *y = r.y;
  *width = r.w;
  *height = r.h;
}

bool PlaceWindow(platform::NativeWindow* handle, int32_t x, int32_t y, int32_t outerWidth, int32_t outerHeight,
                 bool move, bool topMost, bool activate) {
  SDL_Window* window = platform::ToolkitWindow(handle);
  if (!window) return false;
  int32_t extraW = 0, extraH = 0;
  GetFrameSize(handle, &extraW, &extraH);
  // With borders of 8 left, 8 right, 31 top and 8 bottom, an outer 1296 x 759 gives a client area
  // of 1280 x 720.
  const int w = outerWidth - extraW, h = outerHeight - extraH;
  if (w <= 0 || h <= 0) {
    // Refused before anything is changed; the text is left where LastWindowError finds it.
    SDL_SetError("window size %d x %d has no client area", outerWidth, outerHeight);
    return false;
  }
  SDL_SetWindowAlwaysOnTop(window, topMost ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowSize(window, w, h);
  if (move) SDL_SetWindowPosition(window, x, y);
  if (activate) SDL_RaiseWindow(window);
  return true;
}

void ShowWindow(platform::NativeWindow* handle) {
  SDL_Window* window = platform::ToolkitWindow(handle);
  if (window) SDL_ShowWindow(window);
}

const char* LastWindowError() { return SDL_GetError(); }

bool ShowErrorBox(const char* title, const char* text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) == 0;
}

}  // namespace gpu
