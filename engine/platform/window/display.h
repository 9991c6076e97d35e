#pragma once
// The display as the window handler asks about it: the desktop's current mode,
// the screen size right now, and the modes the display offers.

#include <cstdint>
#include <vector>

namespace platform {

struct DisplayMode {
  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  uint32_t m_Bits = 0;
  float m_RefreshRate = 0.0f;  // 0 when the display does not say
};

// The desktop mode of the main display.
bool GetDesktopMode(DisplayMode& out);
// The size the main display runs at now (a full-screen window may have changed it).
bool GetScreenSize(int32_t& width, int32_t& height);
// The part of the main display a window may cover: the desktop less the
// panels and task bars the desktop keeps for itself.
bool GetWorkArea(int32_t& width, int32_t& height);
// Every mode of the main display, largest first; empty without a display.
std::vector<DisplayMode> GetDisplayModes();

}  // namespace platform
