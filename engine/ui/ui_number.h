#pragma once
// Integers drawn from a bitmap digit strip instead of a font: one image holds
// the digits 0 to 9, a thousands separator and a minus sign side by side, and
// a small Lua file says where each glyph starts in the strip and how big a
// glyph is on screen. Owners turn values into textured quads and draw them in
// batches of their own. Not a widget.

#include <cstdint>
#include <string>

#include "engine/math/vector.h"

class Image;
struct Vertex2D;

namespace ui {

class UINumber {
 public:
  static constexpr int32_t kEdgeCount = 14;
  static constexpr int32_t kSeparator = 10;
  static constexpr int32_t kMinus = 12;
  static constexpr int32_t kVerticesPerGlyph = 6;
  // A separator is this much of a digit wide.
  static constexpr float kSeparatorWidth = 0.3f;
  static const float kDefaultEdges[kEdgeCount];

  UINumber();
  ~UINumber() = default;
  UINumber(const UINumber&) = delete;
  UINumber& operator=(const UINumber&) = delete;

  // A file that cannot be run logs and changes nothing; without a "Number"
  // table the previous image, edges and size stay.
  void Load(const std::string& file);
  // Decimal digits of |value|, a separator per full group of three with more
  // digits before it (when asked), and the minus sign.
  static int32_t GlyphCount(int64_t value, bool separators);
  // The quads of the value, most significant glyph first, from the top-left
  // position (screen units) with glyphs of size scale (screen units). Writes
  // nothing and returns 0 when the quads would not fit in room vertices.
  int32_t BuildVertices(int64_t value, const math::Vec2& position, bool separators, Vertex2D* vertices, int32_t room,
                        uint32_t colour, const math::Vec2& scale) const;
  // Stage 0 takes the strip; nothing without one.
  void BindImage() const;
  // Forgets the image without deleting it, and sizes the glyphs (0, 0).
  void Clear();
  // Deletes the image; owners call it when they go.
  void Release();

  const math::Vec2& GetGlyphSize() const { return m_GlyphSize; }
  Image* GetImage() const { return m_Image; }
  const float* GetEdges() const { return m_Edges; }

 private:
  math::Vec2 m_GlyphSize{0.0f, 0.0f};
  Image* m_Image = nullptr;
  float m_Edges[kEdgeCount];
};

}  // namespace ui
