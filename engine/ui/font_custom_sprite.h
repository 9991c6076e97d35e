#pragma once
// The inline-object kinds that show a sprite of the sprite sets in a text:
// "sprite" (as tall as the font, tinted by the text colour), "fsprite" (as
// tall as the font, own colours) and "fxsprite" (native size, halved until it
// fits two line steps, own colours). The parameter names the sprite.

#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/num/named_set.h"
#include "engine/render/font_customdraw.h"
#include "engine/ui/ui_sprite.h"

namespace ui {

class FontCustomSpriteObj : public FontCustomDrawObj {
 public:
  struct CustomSpriteEntry {
    std::string m_Name;
    UISprite m_Sprite;
    math::Vec2 m_NativeSize;  // screen units
    float m_InvHeight = 1.0f;
    bool m_Valid = false;
  };

  std::string GetName() const override { return "sprite"; }
  math::Vec2 GetSize(Font* font, const std::string& params) override;
  void Draw(Font* font, const std::string& params, Vertex2D* vertices) override;
  void ReloadImages() override;
  virtual bool IsFlat() const { return false; }
  virtual bool IsFixedSize() const { return false; }

  // The cached sprite of that name, made on request; null unless it is valid.
  // An invalid name stays cached, so it is not tried again.
  CustomSpriteEntry* GetSprite(const std::string& name, bool create);

 private:
  num::NamedSet<CustomSpriteEntry*> m_Sprites;
};

class FontCustomFlatSpriteObj : public FontCustomSpriteObj {
 public:
  std::string GetName() const override { return "fsprite"; }
  bool IsFlat() const override { return true; }
};

class FontCustomFixedSpriteObj : public FontCustomSpriteObj {
 public:
  std::string GetName() const override { return "fxsprite"; }
  bool IsFlat() const override { return true; }
  bool IsFixedSize() const override { return true; }
};

// Registers the three kinds with the inline-object registry (kept when
// already there).
void RegisterFontSpriteKinds();

}  // namespace ui
