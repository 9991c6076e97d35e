#pragma once
// Where the game area sits inside the window: the horizontal and vertical pixel
// offsets and the draw scale. The application object writes them whenever the
// window or the game size changes; drawing and the pointer mapping read them.

#include <cstdint>

namespace app {

inline int32_t g_ScreenOffsetX = 0;
inline int32_t g_ScreenOffsetY = 0;
inline float g_DrawScale = 1.0f;

}  // namespace app
