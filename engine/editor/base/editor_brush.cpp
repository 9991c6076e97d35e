/*
 * Gives the brush hooks their bodies: strength held within 0 to 1, help text, and the pointer
 * converted through the owner's render origin and scale.
 */
#include "engine/editor/base/editor_brush.h"

#include <algorithm>

#include "engine/editor/base/editor_main.h"
#include "engine/render/font_manager.h"

namespace editor {

void EditorBrush::OnAdjust(float delta) { m_Strength = std::clamp(m_Strength + delta, 0.0f, 1.0f); }

void EditorBrush::RenderHelp() const { FontManager::Instance().Print(m_HelpPos, "%s", m_HelpText.c_str()); }

math::Vec2 EditorBrush::GetOrigin() const { return m_Owner ? m_Owner->GetRenderOrigin() : math::Vec2(); }

math::Vec2 EditorBrush::GetCursorPos() const {
  if (!m_Owner) return math::Vec2();
  const float scale = m_Owner->GetRenderScale();
  // A zero scale counts as 1; pointer 0.5 at scale 2 lies 0.25 past the origin.
  return m_Owner->GetRenderOrigin() + m_Owner->GetPointer() / (scale != 0.0f ? scale : 1.0f);
}

}  // namespace editor
