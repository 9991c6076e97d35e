/*
 * Lets the outline generator trace widgets and sprites through small adapters that forward its
 * inside, position and size queries. Each entry point readies the alpha mask before generating,
 * since the hit tests depend on it.
 */
#include "engine/ui/ui_object_edge.h"

#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"

namespace ui {

bool UIObjEdgeWidget::IsInside(const math::Vec2& point) const { return m_Widget->HitTest(point); }
math::Vec2 UIObjEdgeWidget::GetPosition() const { return m_Widget->GetPosition(); }
math::Vec2 UIObjEdgeWidget::GetSize() const { return m_Widget->GetSize(); }

bool UIObjEdgeSprite::IsInside(const math::Vec2& point) const { return m_Sprite->HitTestAlpha(point, false, 0.0f); }
math::Vec2 UIObjEdgeSprite::GetPosition() const { return m_Sprite->m_Position; }
math::Vec2 UIObjEdgeSprite::GetSize() const { return m_Sprite->m_Size; }

void UIObjectEdge::GenerateForSprite(UISprite* sprite, float step, float offset, bool smooth, int32_t kind) {
  if (sprite->GetAlphaMask()) sprite->RestoreAlphaMask();
  else sprite->BuildAlphaMask();
  // The adapter is a temporary that borrows the sprite; it lasts until Generate returns, so
  // nothing may keep a pointer to it.
  Generate(UIObjEdgeSprite(sprite), step, offset, smooth, kind);
}

void UIObjectEdge::GenerateForWidget(UIWidget* widget, float step, float offset, bool smooth, int32_t kind) {
  if (!widget->m_UseMask) widget->SetUseMask(true);
  Generate(UIObjEdgeWidget(widget), step, offset, smooth, kind);
}

}  // namespace ui
