/*
 * Hands out write positions in the shared scratch array at the committed count, so each quad must
 * be committed before the next is asked for, or it is overwritten.
 */
#include "engine/vfx/quad_run.h"

#include "engine/ui/ui_sprite.h"

namespace vfx {

namespace {

constexpr uint32_t kQuadVertices = 6;

}  // namespace

QuadRun::QuadRun(const ui::UISprite& sprite, bool additive) : m_Sprite(sprite), m_Additive(additive) {}

Vertex2D* QuadRun::Next() {
  if (m_Count + kQuadVertices > Graphics::kScratchVertices) Flush();
  return Graphics::GetVertexBuffer2D() + m_Count;
}

uint32_t QuadRun::Flush() {
  if (m_Count > 0 && ui::DrawScratchVertices(m_Sprite.GetImage(), m_Additive, m_Sprite.m_PointFiltering, m_Count)) {
    ++m_Calls;
  }
  // The run is emptied even if the draw failed; only successful draws are counted.
  m_Count = 0;
  return m_Calls;
}

}  // namespace vfx
