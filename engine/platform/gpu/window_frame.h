#pragma once
// What the device's window placement does to the main window: its frame, its
// caption, where it is and how big, the monitor it is on, and the error box
// shown when the device cannot start at all.

#include <cstdint>

#include "engine/platform/system/native_window.h"

namespace gpu {

// Client size of the window in pixels.
void GetClientSize(platform::NativeWindow* window, int32_t* width, int32_t* height);
// Outer size minus client size; 0 where the window manager does not say.
void GetFrameSize(platform::NativeWindow* window, int32_t* extraWidth, int32_t* extraHeight);
bool HasCaption(platform::NativeWindow* window);
bool SetCaption(platform::NativeWindow* window, bool caption);
// Top-left and size of the display the window is on.
void GetMonitorRect(platform::NativeWindow* window, int32_t* x, int32_t* y, int32_t* width, int32_t* height);
// Gives the window an outer size (and, with move, a position); activate raises it.
bool PlaceWindow(platform::NativeWindow* window, int32_t x, int32_t y, int32_t outerWidth, int32_t outerHeight,
                 bool move, bool topMost, bool activate);
void ShowWindow(platform::NativeWindow* window);
// The last window-system error, for the logs.
const char* LastWindowError();
// A modal error box; false when there is no display to show it on.
bool ShowErrorBox(const char* title, const char* text);

}  // namespace gpu
