/*
 * Chooses one display mode for a requested size. Init stores the requested and native sizes,
 * ConsiderMode is then called once for each mode on offer and keeps the best so far, and GetRes
 * hands out the result. A forced size takes the place of that choice in GetRes and outlives every
 * Reset. Derived classes steer the comparison through ScalesToFit and AcceptsMode.
 */
#include "engine/render/window_resolution.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/display_rules.h"
#include "engine/util/logger.h"

WindowResolution::WindowResolution(uint32_t requestedWidth, uint32_t requestedHeight, uint32_t nativeWidth,
                                   uint32_t nativeHeight) {
  if (requestedWidth != 0 && requestedHeight != 0 && nativeWidth != 0 && nativeHeight != 0) {
    // During construction Init reaches this class's own OnInit, not an override, so a derived
    // class that relies on its OnInit needs an Init call once it is built.
    Init(requestedWidth, requestedHeight, nativeWidth, nativeHeight);
  }
}

void WindowResolution::Init(uint32_t requestedWidth, uint32_t requestedHeight, uint32_t nativeWidth,
                            uint32_t nativeHeight) {
  if (m_Valid) Reset(true);
  // With any size 0 the object stays invalid, and ConsiderMode then refuses every mode.
  m_Valid = requestedWidth != 0 && requestedHeight != 0 && nativeWidth != 0 && nativeHeight != 0;
  if (!m_Valid) return;
  m_RequestedWidth = requestedWidth;
  m_RequestedHeight = requestedHeight;
  m_NativeWidth = nativeWidth;
  m_NativeHeight = nativeHeight;
  const float aspect = static_cast<float>(nativeWidth) / static_cast<float>(nativeHeight);
  m_NativeUnusual = IsUnusualAspect(aspect);
  m_NativePortrait = aspect < 1.0f;
  OnInit();
}

void WindowResolution::Reset(bool full) {
  m_ChosenWidth = m_ChosenHeight = 0;
  m_BestDx = m_BestDy = 0;
  m_Exact = false;
  m_NativeMatch = false;
  if (!full) return;
  m_RequestedWidth = m_RequestedHeight = 0;
  m_NativeWidth = m_NativeHeight = 0;
  m_Valid = false;
  m_NativeUnusual = false;
  m_NativePortrait = false;
}

bool WindowResolution::ConsiderMode(uint32_t width, uint32_t height) {
  // The requested height is a lower limit but the requested width is not, so dx may be negative.
  // As the requested height is never 0 here, a mode of height 0 is refused before the division
  // below.
  if (!m_Valid || m_Exact || height < m_RequestedHeight || width > m_NativeWidth || height > m_NativeHeight) {
    return false;
  }
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  if (IsUnusualAspect(aspect) != m_NativeUnusual || (aspect < 1.0f) != m_NativePortrait ||
      !AcceptsMode(width, height)) {
    return false;
  }
  if (width == m_RequestedWidth && height == m_RequestedHeight) {
    m_ChosenWidth = width;
    m_ChosenHeight = height;
    m_BestDx = m_BestDy = 0;
    // Ends the search: every later mode is refused until a Reset.
    m_Exact = true;
    m_NativeMatch = width == m_NativeWidth && height == m_NativeHeight;
    return true;
  }
  int32_t dx = 0;
  int32_t dy = 0;
  const bool scales = ScalesToFit();
  if (scales) {
    float scale = static_cast<float>(height) / static_cast<float>(m_RequestedHeight);
    // The mode is at least as high as requested, so scale is 1 or more; the cap makes it 1, and
    // portrait modes compare by plain surplus.
    if (m_NativePortrait) scale = std::min(scale, 1.0f);
    // For a request of 1280x720, a 1920x1080 mode has scale 1.5 and dx 0, while 1920x1200 has dx
    // 1920 - 2133 = -213.
    dx = static_cast<int32_t>(width) - static_cast<int32_t>(static_cast<float>(m_RequestedWidth) * scale);
    dy = static_cast<int32_t>(height) - static_cast<int32_t>(static_cast<float>(m_RequestedHeight) * scale);
  } else {
    dx = static_cast<int32_t>(width) - static_cast<int32_t>(m_RequestedWidth);
    dy = static_cast<int32_t>(height) - static_cast<int32_t>(m_RequestedHeight);
  }
  if (m_ChosenWidth != 0 && m_ChosenHeight != 0) {
    // Height surplus decides first, then the size of the width surplus. Unscaled, a request of
    // 1280x720 takes 1366x768 (dy 48) over 1920x1080 (dy 360), whichever comes first.
    if (dy > m_BestDy) return false;
    if (dy == m_BestDy) {
      if (std::abs(dx) > std::abs(m_BestDx)) return false;
      // Of two equally good fits the lower one needs less scaling.
      if (dx == m_BestDx && scales && height > m_ChosenHeight) return false;
    }
  }
  m_ChosenWidth = width;
  m_ChosenHeight = height;
  m_BestDx = dx;
  m_BestDy = dy;
  return true;
}

// Both values must be other than 0 to take effect, so passing a 0 lifts the forced size.
void WindowResolution::SetForcedRes(uint32_t width, uint32_t height) {
  m_ForcedWidth = width;
  m_ForcedHeight = height;
}

bool WindowResolution::GetRes(uint32_t& width, uint32_t& height) {
  if (m_ForcedWidth != 0 && m_ForcedHeight != 0) {
    width = m_ForcedWidth;
    height = m_ForcedHeight;
    // The checks only warn, and the forced size is returned regardless; without valid native sizes
    // there is nothing to compare with.
    if (m_Valid) {
      if (width > m_NativeWidth || height > m_NativeHeight) {
        KL3_LOG(MSG_WARNING, "Forced res ", width, "x", height, " is larger than native desktop res ",
                m_NativeWidth, "x", m_NativeHeight);
      }
      if ((width < height) != m_NativePortrait) {
        KL3_LOG(MSG_WARNING, "Forced res ", width, "x", height, " is a different orientation from native desktop res ",
                m_NativeWidth, "x", m_NativeHeight);
      }
    }
    return true;
  }
  if (!m_Valid || m_ChosenWidth == 0 || m_ChosenHeight == 0) return false;
  width = m_ChosenWidth;
  height = m_ChosenHeight;
  return true;
}
