/*
 * Turns the stored vertex positions of an animation into boxes in screen units, using the screen
 * metrics and the small-screen factors held here for the whole process. Finish must run once the
 * objects are filled.
 */
#include "engine/bones/vanim_data.h"

#include <algorithm>

#include "engine/render/graphics.h"

namespace bones {

namespace {

float g_FactorX = 1.0f;
float g_FactorY = 1.0f;

}  // namespace

void VAnimScreen::SetSmallScreenFactors(float sx, float sy) {
  g_FactorX = sx;
  g_FactorY = sy;
}

float VAnimScreen::FactorX() { return g_FactorX; }
float VAnimScreen::FactorY() { return g_FactorY; }

void VAnimObject::ComputeBounds() {
  const GraphicsScreen& screen = Graphics::Screen();
  // With m_InvWidth at 1/800 and a factor of 1, a stored x of 4000 is 400 pixels and gives 0.5.
  const float kx = 0.1f * g_FactorX * screen.m_InvWidth;
  const float ky = 0.1f * g_FactorY * screen.m_InvHeight;
  // An object without vertices keeps this inverted box, which changes nothing when boxes are
  // merged by min and max.
  m_MinX = m_MinY = 1e11f;
  m_MaxX = m_MaxY = -1e11f;
  for (const VAnimFrame& frame : m_Frames) {
    for (const VAnimVertex& vertex : frame.m_Vertices) {
      const float x = static_cast<float>(vertex.x) * kx;
      const float y = static_cast<float>(vertex.y) * ky;
      m_MinX = std::min(m_MinX, x);
      m_MinY = std::min(m_MinY, y);
      m_MaxX = std::max(m_MaxX, x);
      m_MaxY = std::max(m_MaxY, y);
    }
  }
}

void VAnimData::Finish() {
  m_FrameCount = 0;
  for (VAnimObject& object : m_Objects) {
    m_FrameCount = std::max(m_FrameCount, object.m_FrameCount);
    object.ComputeBounds();
  }
}

}  // namespace bones
