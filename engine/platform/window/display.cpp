/*
 * Asks SDL about display 0 afresh on each call, starting the video subsystem through EnsureVideo
 * when needed. The functions with output parameters write them only on success.
 */
#include "engine/platform/window/display.h"

#include <SDL.h>

#include "engine/platform/window/video.h"

namespace platform {
namespace {

DisplayMode FromSdl(const SDL_DisplayMode& m) {
  DisplayMode out;
  out.m_Width = m.w > 0 ? static_cast<uint32_t>(m.w) : 0;
  out.m_Height = m.h > 0 ? static_cast<uint32_t>(m.h) : 0;
  // Counts the colour bits, not the storage: XRGB8888 gives 24 although a pixel takes 32.
  out.m_Bits = SDL_BITSPERPIXEL(m.format);
  out.m_RefreshRate = m.refresh_rate > 0 ? static_cast<float>(m.refresh_rate) : 0.0f;
  return out;
}

}  // namespace

bool GetDesktopMode(DisplayMode& out) {
  SDL_DisplayMode m{};
  if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
  out = FromSdl(m);
  return true;
}

bool GetScreenSize(int32_t& width, int32_t& height) {
  SDL_DisplayMode m{};
  if (!EnsureVideo() || SDL_GetCurrentDisplayMode(0, &m) != 0) return false;
  width = m.w;
  height = m.h;
  return true;
}

bool GetWorkArea(int32_t& width, int32_t& height) {
  SDL_Rect r{};
  if (!EnsureVideo() || SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
  width = r.w;
  height = r.h;
  return true;
}

std::vector<DisplayMode> GetDisplayModes() {
  std::vector<DisplayMode> modes;
  if (!EnsureVideo()) return modes;
  // A negative count reports an error; the loop then does not run and the list stays empty. A mode
  // that cannot be read is left out.
  const int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) == 0) modes.push_back(FromSdl(m));
  }
  return modes;
}

}  // namespace platform
