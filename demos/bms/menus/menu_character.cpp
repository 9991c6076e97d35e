/*
 * Draws the profile's hero over the parent widget and follows changes to the profile. Tick
 * compares the profile with the values last taken and calls Refresh when they differ, Render
 * places the sprite, and HitTest uses the place Render left. The constructor takes the values
 * without loading a picture, so Tick sees no change until the profile does, and the first picture
 * needs a call to Refresh.
 */
#include "demos/bms/menus/menu_character.h"

#include <cmath>

#include "demos/bms/save/save.h"
#include "engine/util/frame_timer.h"
#include "engine/util/string_utils.h"

KL3MenuCharacter::KL3MenuCharacter(ui::UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Name = name;
  if (parent) {
    m_ParentPos = parent->GetPosition();
    m_ParentSize = parent->GetSize();
    m_Position = m_ParentPos;
    m_Size = m_ParentSize;
  }
  ReadProfile(m_Gender, m_Suit);
  m_Shown = m_Gender != kNoHero;
}

void KL3MenuCharacter::ReadProfile(int32_t& gender, int32_t& suit) {
  const KL3Save* save = KL3Save::GetCurrent();
  gender = save ? save->PlayerGender : kNoHero;
  suit = save ? save->m_Suit : 0;
}

std::string KL3MenuCharacter::SpriteName(int32_t gender, int32_t suit) {
  // Any gender but 0 takes the first name, kNoHero too: 2 with suit 0 gives "main_vix_broom0",
  // which m_Shown keeps from being drawn.
  return util::Format(gender != 0 ? "main_vix_broom%i" : "main_jorr_broom%i", suit);
}

void KL3MenuCharacter::Refresh() {
  ReadProfile(m_Gender, m_Suit);
  m_Shown = m_Gender != kNoHero;
  m_Sprite.SetImage(SpriteName(m_Gender, m_Suit));
  m_Sprite.GetSize(&m_Sprite.m_Size, 1.0f);
}

bool KL3MenuCharacter::Tick(float dt) {
  int32_t gender = 0, suit = 0;
  ReadProfile(gender, suit);
  if (gender != m_Gender || suit != m_Suit) Refresh();
  m_Shown = m_Gender != kNoHero;
  m_Sprite.Tick(dt);
  return UIWidget::Tick(dt);
}

bool KL3MenuCharacter::Render(bool force) {
  const ui::UIWidget* parent = GetParent();
  if (!parent || !m_Shown || !IsVisible()) return false;
  const float t = util::FrameTimer::Instance().m_TotalTime;
  const math::Vec2 centre = parent->GetPosition() + parent->GetSize() * 0.5f;
  // Recomputed from the centre each time, so the offsets never add up.
  m_Sprite.m_Position = centre + math::Vec2(0.001f * std::sin(2.14f * t), 0.02f * std::sin(3.14f * t));
  m_Sprite.m_Rotation = 4.0f * std::sin(1.6f * t);
  m_Sprite.RenderRotated();
  return UIWidget::Render(force);
}

bool KL3MenuCharacter::HitTest(const math::Vec2& point) const {
  if (!m_Shown || !m_Sprite.HoldsImage()) return false;
  const math::Vec2 half = m_Sprite.m_Size * 0.5f;
  // The box ignores the tilt; m_Position is its centre, hence the half size.
  return std::fabs(point.x - m_Sprite.m_Position.x) <= half.x && std::fabs(point.y - m_Sprite.m_Position.y) <= half.y;
}
