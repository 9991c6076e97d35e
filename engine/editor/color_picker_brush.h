#pragma once
// A colour chooser drawn over the editor: a hue wheel, a saturation and
// lightness square inside it, an alpha bar beside it and a swatch of the
// colour below. Dragging changes the colour (OnColorChanged on every step);
// a click on the swatch chooses it (OnColorChosen). A drag keeps the part it
// started on until the button is released.

#include <cstdint>

#include "engine/editor/base/editor_brush.h"
#include "engine/ui/ui_sprite.h"

namespace editor {

class ColorPickerBrush : public EditorBrush {
 public:
  struct eDragMode {
    enum Val : int32_t { Wheel = 0, Square = 1, Alpha = 2, None = 3 };
  };
  struct eSprite {
    enum Val : int32_t { Wheel, HueBackdrop, SquareMask, AlphaBar, Swatch, HueMarker, SquareMarker, AlphaMarker, Count };
  };
  // Where each part sits on the screen, in screen units.
  struct Layout {
    math::Vec2 wheelPos, wheelSize, wheelCentre;
    math::Vec2 squarePos, squareSize;
    math::Vec2 barPos, barSize;
    math::Vec2 swatchPos, swatchSize;
    math::Vec2 hueMarker, squareMarker, alphaMarker, markerSize;
  };

  explicit ColorPickerBrush(EditorMain* owner);

  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftPress() override;
  void OnLeftClick() override;
  bool PaintsWhileHeld() const override { return true; }
  virtual void OnColorChosen(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
  virtual void OnColorChanged(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
  virtual bool ShowsClickHint() const { return true; }

  // After red, green, blue and alpha were set: the wheel, square and bar follow.
  void SetFromRGB();
  // Red, green and blue from hue, saturation and lightness (1 - darkness).
  void UpdateRGB();
  Layout ComputeLayout() const;

  int32_t m_DragMode = eDragMode::None;
  float m_Red = 1.0f, m_Green = 1.0f, m_Blue = 1.0f, m_Alpha = 1.0f;
  float m_Hue = 0.0f;
  float m_AlphaPos = 1.0f;
  float m_Saturation = 0.0f;
  float m_Darkness = 0.0f;
  math::Vec2 m_PickerPos{0.15f, 0.2f};
  ui::UISprite m_Sprites[eSprite::Count];
};

}  // namespace editor
