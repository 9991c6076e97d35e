/*
 * Resolves a skin name to its definition once, at construction, and stretches that definition's
 * picture over the rectangle each Draw call passes in.
 */
#include "engine/ui/ui_skin_element.h"

#include "engine/num/random.h"

namespace ui {

num::NamedSet<UISkinData*>& GetSkinDataSet() {
  static num::NamedSet<UISkinData*> s_Set;
  return s_Set;
}

UISkinElement::UISkinElement(const std::string& name) : m_Name(name) {
  m_Definition = GetSkinDataSet().Find(name);
  m_Random = num::Random::Instance().RangeFloat(0.0f, 10.0f);
}

UISkinElement* UISkinElement::Create(const std::string& name) { return new UISkinElement(name); }

void UISkinElement::Draw(int32_t /*visualState*/, const math::Vec2& position, const math::Vec2& size,
                         uint32_t colour) {
  if (!m_Definition || m_Definition->m_Image.empty()) return;
  // The sprite is created on the first draw that has a picture.
  if (!m_Image) {
    m_Image = std::make_unique<UISprite>();
    m_Image->SetImage(m_Definition->m_Image);
  }
  // A zero step moves no animation on, but lets the sprite retry a missing image.
  m_Image->Tick(0.0f);
  m_Image->Setup(position, size, 0.0f, colour);
  m_Image->Render();
}

}  // namespace ui
