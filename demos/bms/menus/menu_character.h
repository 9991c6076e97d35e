#pragma once
// The hero riding a broom on the main menu: the profile's hero in its outfit,
// bobbing and tilting about the centre of the widget it stands in, hidden
// while no hero has been chosen.

#include <cstdint>
#include <string>

#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"

class KL3MenuCharacter : public ui::UIWidget {
 public:
  // PlayerGender's value before a hero is chosen.
  static constexpr int32_t kNoHero = 2;

  KL3MenuCharacter(ui::UIWidget* parent, const std::string& name);

  // Takes the profile's hero and outfit again and loads their sprite.
  void Refresh();

  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool HitTest(const math::Vec2& point) const override;

  // "main_vix_broom<suit>" for the heroine, "main_jorr_broom<suit>" for the hero.
  static std::string SpriteName(int32_t gender, int32_t suit);

  int32_t GetGender() const { return m_Gender; }
  int32_t GetSuit() const { return m_Suit; }
  const ui::UISprite& GetSprite() const { return m_Sprite; }

 private:
  // The profile's values; no hero without a profile.
  static void ReadProfile(int32_t& gender, int32_t& suit);

  ui::UISprite m_Sprite;
  bool m_Shown = true;
  int32_t m_Gender = kNoHero;
  int32_t m_Suit = 0;
  math::Vec2 m_ParentPos{0.0f, 0.0f};
  math::Vec2 m_ParentSize{0.0f, 0.0f};
};
