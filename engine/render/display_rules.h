#pragma once
// Small rules about screen shapes shared by the window handler, its display
// modes and the display set-up.

#include <cstdint>

// Wider than 3:2 or narrower than 7:10.
inline bool IsUnusualAspect(float aspect) { return aspect > 1.5f || aspect < 0.7f; }

// A desktop counts as wide when its aspect, taken along the longer side, is
// unusual and that side is above 800 pixels.
bool IsWidescreenDesktop(uint32_t width, uint32_t height);

// Swaps width and height when their orientation differs from the screen's.
void MatchOrientation(int32_t& width, int32_t& height, int32_t screenWidth, int32_t screenHeight);

// Top-left corner that centres a window on the desktop; a window larger than
// the desktop is put at its edge instead of being pushed off it.
void CenterOnDesktop(int32_t desktopWidth, int32_t desktopHeight, int32_t width, int32_t height, int32_t& x,
                     int32_t& y);
