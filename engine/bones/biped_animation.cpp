/*
 * Turns stored key frames into poses: GetFrame picks and converts one frame, and GetPoseAt blends
 * two neighbours from it. Stored positions are pixels, and the screen's current size enters at
 * each call.
 */
#include "engine/bones/biped_animation.h"

#include <algorithm>

#include "engine/bones/vanim_data.h"
#include "engine/render/graphics.h"

namespace bones {

std::string BipedAnimation::KeepTail(const std::string& text) {
  constexpr size_t kKept = kNameField - 1;
  if (text.size() <= kKept) return text;
  // A text of exactly 64 characters has no index len - 65: it keeps its head.
  const size_t from = text.size() > kNameField ? text.size() - kNameField - 1 : 0;
  // For 70 characters, from is 5, so indices 5 to 67 are kept.
  return text.substr(from, kKept);
}

void BipedAnimation::WidenBounds(float x, float y) {
  m_MinX = std::min(m_MinX, x);
  m_MinY = std::min(m_MinY, y);
  m_MaxX = std::max(m_MaxX, x);
  m_MaxY = std::max(m_MaxY, y);
}

void BipedBone::GetFrame(int32_t i, math::Vec2* position, float* rotation, bool loop) const {
  const int32_t count = static_cast<int32_t>(m_Frames.size());
  if (count == 0) {
    *position = math::Vec2(0.0f, 0.0f);
    *rotation = 0.0f;
    return;
  }
  // With 4 frames, -1 becomes 3 when looping and 0 otherwise; the added count is needed because %
  // keeps the sign.
  if (i >= count || i < 0) i = loop ? (i % count + count) % count : (i < 0 ? 0 : count - 1);
  const BipedFrame& frame = m_Frames[static_cast<size_t>(i)];
  const GraphicsScreen& screen = Graphics::Screen();
  *position = math::Vec2(frame.m_X * VAnimScreen::FactorX() * screen.m_InvWidth * screen.m_HeightOverWidth,
                         frame.m_Y * VAnimScreen::FactorY() * screen.m_InvHeight);
  *rotation = frame.m_Rotation;
}

void BipedBone::GetPoseAt(float t, math::Vec2* position, math::Vec2* direction, bool loop) const {
  // Casting a float that int32_t cannot hold is undefined, and NaN fails both comparisons, so such
  // a t takes 0 here.
  const float whole = t < 2147483520.0f && t > -2147483520.0f ? static_cast<float>(static_cast<int32_t>(t)) : 0.0f;
  const int32_t i = static_cast<int32_t>(whole);
  const float f = t - whole;
  math::Vec2 p0, p1;
  float r0 = 0.0f, r1 = 0.0f;
  GetFrame(i, &p0, &r0, loop);
  GetFrame(i == INT32_MAX ? i : i + 1, &p1, &r1, loop);
  // Blending vectors, not degrees, lets 350 to 10 pass through 0 instead of sweeping back through
  // 180.
  const math::Vec2 d0 = math::Vec2::FromAngle(r0), d1 = math::Vec2::FromAngle(r1);
  *position = p0 + (p1 - p0) * f;
  *direction = d0 + (d1 - d0) * f;
  direction->Normalize();
}

bool BipedBone::IsVisibleAt(int32_t i) const {
  const int32_t count = static_cast<int32_t>(m_Frames.size());
  if (count == 0) return false;
  return m_Frames[static_cast<size_t>((i % count + count) % count)].IsVisible();
}

}  // namespace bones
