#pragma once
// The image elements of a background scene: a sprite (an image file or a
// sprite-set entry) drawn rotated over the element's rectangle with its
// opacity and blending, and five kinds that add simple motion to it.

#include <string>

#include "engine/background/bg_element.h"
#include "engine/ui/ui_sprite.h"

namespace background {

class BGDecal : public BGElement {
 public:
  explicit BGDecal(BGScene* scene);

  void Render(const math::Vec2& camera, float zoom) override;
  // Gives the sprite its image on the first tick that may load one.
  void Tick(float dt) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(script::WriteLua& writer) override;
  void ReloadImages() override;
  void ResetState() override;
  bool UsesImage(const std::string& name) const override;
  std::string GetResourceName() const override { return m_SpriteImg; }
  float GetAlpha() const override { return m_Alpha; }
  void SetAlpha(float alpha) override { m_Alpha = alpha; }
  // The copy takes its image's own size on its first tick.
  void CopyFrom(const BGElement& other) override;
  void SetResource(const std::string& name) override;

  bool IsImageSet() const { return m_ImageSet; }

  bool m_Additive = false;
  ui::UISprite m_Sprite;
  std::string m_SpriteImg;
  float m_Phase;  // the motion clock
  float m_Alpha = 1.0f;
  float m_InitialAlpha = 1.0f;
  bool m_InitialAdditive = false;
  bool m_SizeFromFile = false;

 protected:
  // Sets the sprite up centred at the point and draws it.
  void DrawAt(const math::Vec2& centre, const math::Vec2& size, bool additive);

 private:
  bool m_ImageSet = false;
};

// Scrolls its texture by twice Dir per second.
class BGUVDecal : public BGDecal {
 public:
  explicit BGUVDecal(BGScene* scene);
  void Tick(float dt) override;
  void Render(const math::Vec2& camera, float zoom) override;

  math::Vec2 m_TexOffset{0.0f, 0.0f};
  float m_LastDt = 0.0f;
};

// Swings along Dir about its place.
class BGBobDecal : public BGDecal {
 public:
  explicit BGBobDecal(BGScene* scene);
  void Tick(float dt) override;
  void Render(const math::Vec2& camera, float zoom) override;
};

// Turns by 300 degrees per second per unit of Dir.x + Dir.y.
class BGRotDecal : public BGDecal {
 public:
  explicit BGRotDecal(BGScene* scene);
  void Tick(float dt) override;
};

// Pulses its opacity between 0.5 and 1, always additive.
class BGGlowDecal : public BGDecal {
 public:
  explicit BGGlowDecal(BGScene* scene);
  void Tick(float dt) override;
  void Render(const math::Vec2& camera, float zoom) override;
};

// Moves by Dir per second and comes back in from the other side of the
// screen when it leaves it.
class BGPanDecal : public BGDecal {
 public:
  explicit BGPanDecal(BGScene* scene);
  void Tick(float dt) override;
};

}  // namespace background
