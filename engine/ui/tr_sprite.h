#pragma once
// A textured quadrilateral with four free corners, a colour per corner and a
// texture rectangle, drawn straight into the 2-D vertex stream. The calendar,
// graph and polyline draw their cells, bars, points and segments with it; its
// corners need not form a rectangle, so it also draws the graph's trapezoids,
// optionally with the texture following the column heights. Its image is a
// sprite of the set when the name is one (shared, never deleted here), else an
// image file of its own.

#include <cstdint>
#include <string>

#include "engine/math/vector.h"

class Image;

namespace ui {

class SpriteInstance;

// One pixel of the render size in screen units, across and down; zero while
// the screen has no size.
math::Vec2 OnePixel();

class TrSprite {
 public:
  TrSprite() = default;
  ~TrSprite();
  TrSprite(const TrSprite&) = delete;
  TrSprite& operator=(const TrSprite&) = delete;

  // "###" in the name stands for the current language's folder. A name that
  // loads nothing logs, leaves the sprite without an image and keeps the
  // previous name; an empty name lets the image go.
  void SetImage(const std::string& name);
  void Setup(const std::string& name, bool additive, bool mipFilter, bool visible, bool alphaTest, uint32_t colour,
             const math::Vec2& texMin, const math::Vec2& texMax);

  // Corners in screen units: top-left, top-right, bottom-right, bottom-left.
  void SetRect(const math::Vec2& position, const math::Vec2& size);
  void SetCorners(const math::Vec2& c0, const math::Vec2& c1, const math::Vec2& c2, const math::Vec2& c3);
  void SetCentered(const math::Vec2& centre, const math::Vec2& half);
  void SetRectCorners(const math::Vec2& topLeft, const math::Vec2& bottomRight);
  void OffsetY(float dy);
  void SetColor(uint32_t argb);
  // Corner 0..3; other indices answer the first corner's.
  uint32_t GetColor(int32_t corner) const;
  void SetUV(const math::Vec2& texMin, const math::Vec2& texMax);

  // False when hidden or without an image.
  bool Render();
  // As Render, with each side's height over the depth as its rhw, so that the
  // texture of a trapezoid with vertical sides follows its column heights.
  bool RenderPerspective(float depth);

  // A sprite's image is asked of the sprite each time: the set may drop and
  // reload it.
  Image* GetImage() const;
  bool HasImage() const { return GetImage() != nullptr; }
  const std::string& GetImageName() const { return m_ImageName; }
  const math::Vec2& GetCorner(int32_t index) const { return m_Corners[index & 3]; }
  // The folder name "###" stands for: the current language when it is one of
  // the offered ones, else "english".
  static std::string LanguageFolder();

  bool m_Visible = true;
  bool m_Additive = false;
  bool m_MipFilter = false;
  bool m_AlphaTest = false;
  math::Vec2 m_TexMin{0.0f, 0.0f};
  math::Vec2 m_TexMax{1.0f, 1.0f};

 private:
  void ReleaseImage();
  bool Draw(const float* rhw);

  math::Vec2 m_Corners[4] = {};
  uint32_t m_Colours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  Image* m_Image = nullptr;  // owned; null while a sprite is used
  SpriteInstance* m_Sprite = nullptr;
  std::string m_ImageName;
};

}  // namespace ui
