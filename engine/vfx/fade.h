#pragma once
// Screen fades: an image drawn into a rectangle for a progress from 0 (nothing
// shown) to 1 (the whole image in place), by alpha, zoom, sliding or panning
// in, opening curtains, dropping slices or growing boxes. A fade keeps no time
// of its own; its owner hands it the progress each frame. Fades are made by
// name (or at random) with the columns and rows the image is cut into.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/num/meta_factory.h"

namespace vfx {

// One piece of the image, in unit coordinates of the destination rectangle.
struct FadeQuad {
  math::Vec2 m_Position{0.0f, 0.0f};
  math::Vec2 m_Size{1.0f, 1.0f};
  // Set: the piece is a window onto the image standing still beneath it;
  // clear: it carries its own part of the image.
  bool m_WindowMode = false;
  math::Vec2 m_TexStart{0.0f, 0.0f};
  math::Vec2 m_TexEnd{1.0f, 1.0f};
  bool m_SingleAlpha = true;
  // Top-left, top-right, bottom-right, bottom-left.
  float m_Alpha[4] = {1.0f, 1.0f, 1.0f, 1.0f};

  void SetAlpha(float alpha);
  void ScaleAbout(const math::Vec2& scale, const math::Vec2& pivot);
};

class Fade {
 public:
  using Factory = num::MetaFactory2<Fade, int, int>;

  Fade(int columns, int rows) : m_Columns(columns), m_Rows(rows) {}
  virtual ~Fade() = default;
  Fade(const Fade&) = delete;
  Fade& operator=(const Fade&) = delete;

  // Draws with the texture the caller has bound, into the rectangle at
  // position with size, mapping the unit square onto texStart..texEnd.
  virtual void Render(float progress, const math::Vec2& position, const math::Vec2& size,
                      const math::Vec2& texStart, const math::Vec2& texEnd) = 0;

  // Every named kind, registered on first use.
  static Factory& GetFactory();
  // Null for a name never registered; the caller owns the fade.
  static Fade* Create(const std::string& name, int columns, int rows);
  static Fade* CreateRandom(int columns, int rows);

  // False when the piece shows nothing (empty, off the rectangle or fully transparent).
  static bool DrawQuad(const FadeQuad& quad, const math::Vec2& position, const math::Vec2& size,
                       const math::Vec2& texStart, const math::Vec2& texEnd);

  int32_t m_Columns;
  int32_t m_Rows;
  bool m_FadeAlpha = true;
};

// One quad for the whole image.
class BaseFlatFade : public Fade {
 public:
  using Fade::Fade;
  void Render(float progress, const math::Vec2& position, const math::Vec2& size, const math::Vec2& texStart,
              const math::Vec2& texEnd) override;
  virtual void Update(float progress, FadeQuad& quad) = 0;

  int32_t m_Mode = 0;
};

class AlphaFade : public BaseFlatFade {
 public:
  using BaseFlatFade::BaseFlatFade;
  void Update(float progress, FadeQuad& quad) override;
};

// Shrinks from twice its size to its size about the centre.
class ZoomFade : public BaseFlatFade {
 public:
  ZoomFade(int columns, int rows) : BaseFlatFade(columns, rows) { m_Mode = 1; }
  void Update(float progress, FadeQuad& quad) override;
};

// The image stands still and a moving window uncovers it from one side.
// Directions: 0 from the left (top), 1 from the right (bottom), 4 none.
class SlideFade : public BaseFlatFade {
 public:
  static constexpr int32_t kNone = 4;
  SlideFade(int columns, int rows, int32_t horizontal, int32_t vertical)
      : BaseFlatFade(columns, rows), m_Horizontal(horizontal), m_Vertical(vertical) {}
  void Update(float progress, FadeQuad& quad) override;

  int32_t m_Horizontal;
  int32_t m_Vertical;
};

// As the slide, but the image itself moves in.
class PanFade : public SlideFade {
 public:
  using SlideFade::SlideFade;
  void Update(float progress, FadeQuad& quad) override;
};

// Fades of several pieces laid out once at creation; each draw works on copies.
class BaseQuadsFade : public Fade {
 public:
  using Fade::Fade;
  void Render(float progress, const math::Vec2& position, const math::Vec2& size, const math::Vec2& texStart,
              const math::Vec2& texEnd) override;
  virtual void Update(float progress, std::vector<FadeQuad>& quads) = 0;

  const std::vector<FadeQuad>& GetQuads() const { return m_Quads; }

 protected:
  std::vector<FadeQuad> m_Quads;
};

// Strips side by side (orientation 0) or one above the other (1), placed in
// increasing (0), decreasing (1) or random (2) order.
class BaseSliceFade : public BaseQuadsFade {
 public:
  BaseSliceFade(int columns, int rows, int32_t orientation, int32_t order);

  // How far strip k of n has come at this progress, 0..1.
  static float StripTime(float progress, int32_t k, int32_t n);

  int32_t m_Orientation;
  int32_t m_Order;
};

// Each strip opens from its middle.
class CurtainFade : public BaseSliceFade {
 public:
  using BaseSliceFade::BaseSliceFade;
  void Update(float progress, std::vector<FadeQuad>& quads) override;
};

// Each strip drops in along its length: movement 0 from above (the left),
// 1 from below (the right), 3 alternating.
class SliceToFade : public BaseSliceFade {
 public:
  SliceToFade(int columns, int rows, int32_t orientation, int32_t order, int32_t movement)
      : BaseSliceFade(columns, rows, orientation, order), m_Movement(movement) {}
  void Update(float progress, std::vector<FadeQuad>& quads) override;

  int32_t m_Movement;
};

// A grid of boxes, at least 2 by 2, numbered column + row x columns.
class BaseBoxFade : public BaseQuadsFade {
 public:
  BaseBoxFade(int columns, int rows, int32_t columnOrder, int32_t rowOrder);

  int32_t m_BoxColumns;
  int32_t m_BoxRows;
  int32_t m_ColumnOrder;
  int32_t m_RowOrder;
};

// Boxes grow from nothing (or, out, shrink from twice their size) about their
// centres, a column (or row) at a time.
class BoxSlideFade : public BaseBoxFade {
 public:
  BoxSlideFade(int columns, int rows, int32_t columnOrder, int32_t rowOrder, bool byRows, bool out)
      : BaseBoxFade(columns, rows, columnOrder, rowOrder), m_ByRows(byRows), m_Out(out) {}
  void Update(float progress, std::vector<FadeQuad>& quads) override;

  bool m_ByRows;
  bool m_Out;
};

}  // namespace vfx
