#pragma once
// Skins: a widget that names a skin element draws it in place of its state
// images. Definitions are looked up by name in one registry; an element whose
// name has no definition draws nothing and leaves the widget's size alone.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/num/named_set.h"
#include "engine/ui/ui_sprite.h"

namespace ui {

// A skin definition: the picture stretched over the widget's rectangle.
struct UISkinData {
  std::string m_Name;
  std::string m_Image;
};

// Case-insensitive, owning; made on first use.
num::NamedSet<UISkinData*>& GetSkinDataSet();

class UISkinElement {
 public:
  // The caller owns the element.
  static UISkinElement* Create(const std::string& name);

  // In place of the widget's state images: position and size as drawn.
  void Draw(int32_t visualState, const math::Vec2& position, const math::Vec2& size, uint32_t colour);
  math::Vec2 AdjustSize(const math::Vec2& size) const { return size; }

  const std::string& GetName() const { return m_Name; }
  const UISkinData* GetDefinition() const { return m_Definition; }

 private:
  explicit UISkinElement(const std::string& name);

  std::string m_Name;
  const UISkinData* m_Definition = nullptr;
  float m_Random = 0.0f;
  std::unique_ptr<UISprite> m_Image;
};

}  // namespace ui
