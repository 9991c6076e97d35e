#pragma once
// Outlines of widgets and sprites: the shapes follow the opaque pixels of
// their images through the alpha-mask hit tests.

#include <cstdint>

#include "engine/math/object_edge.h"

namespace ui {

class UISprite;
class UIWidget;

class UIObjEdgeWidget : public math::ObjectEdgeBase {
 public:
  explicit UIObjEdgeWidget(const UIWidget* widget) : m_Widget(widget) {}
  bool IsInside(const math::Vec2& point) const override;
  math::Vec2 GetPosition() const override;
  math::Vec2 GetSize() const override;

  const UIWidget* m_Widget;
};

class UIObjEdgeSprite : public math::ObjectEdgeBase {
 public:
  explicit UIObjEdgeSprite(const UISprite* sprite) : m_Sprite(sprite) {}
  bool IsInside(const math::Vec2& point) const override;
  math::Vec2 GetPosition() const override;
  math::Vec2 GetSize() const override;

  const UISprite* m_Sprite;
};

class UIObjectEdge : public math::ObjectEdge {
 public:
  // Makes sure the sprite has a current alpha mask first.
  virtual void GenerateForSprite(UISprite* sprite, float step, float offset, bool smooth, int32_t kind);
  // Switches the widget's mask on (and leaves it on) so its hit test follows its images.
  virtual void GenerateForWidget(UIWidget* widget, float step, float offset, bool smooth, int32_t kind);
};

}  // namespace ui
