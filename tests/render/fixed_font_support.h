#pragma once
// A font whose glyphs are fixed records (every printable ASCII letter 10
// pixels wide and 20 tall, the space 5) and that has no texture: layout and
// drawing tests on the null device place its quads exactly.

#include "engine/render/font.h"

namespace rendertest {

class FixedFont : public Font {
 public:
  FixedFont() : Font("fixed") {
    m_Height = 20;
    for (char16_t c = 0x20; c < 0x7F; ++c) Add(c, 10.0f);
    Add(u' ', 5.0f);
    Add(u'\t', 0.0f);
    Add(u'\n', 0.0f);
    Add(0x00B7, 5.0f);
    m_TextureWidth = m_TextureHeight = 256;
  }
  void Add(char16_t c, float advance) {
    FontGlyph* g = m_Glyphs.Find(c);
    if (!g) {
      g = NewRecord();
      g->m_Code = c;
      m_Glyphs.Add(g);
    }
    if (g->m_Control) return;
    g->m_Advance = advance;
    g->m_Width = static_cast<int32_t>(advance);
    g->m_Height = 20;
  }
};

}  // namespace rendertest
