#pragma once
// What layout, line measuring and glyph drawing read alike from a text: the
// tab stops, colour codes and inline-object names. The layout reads the text
// itself; drawing reads the codes of the glyph records (a character without a
// record is no character there).

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/font.h"

namespace fonttext {

struct TextCodes {
  std::u16string_view text;
  int32_t Size() const { return static_cast<int32_t>(text.size()); }
  int32_t At(int32_t i) const { return text[static_cast<size_t>(i)]; }
};

// -1 where there is no record.
struct GlyphCodes {
  FontGlyph* const* glyphs;
  int32_t count;
  int32_t Size() const { return count; }
  int32_t At(int32_t i) const { return glyphs[i] ? glyphs[i]->m_Code : -1; }
};

inline float NextTabStop(float x) { return (std::floor(x / Font::kTabStep) + 1.0f) * Font::kTabStep; }

template <class Codes>
bool IsInlineObject(const Codes& codes, int32_t at) {
  return codes.At(at) == u'!' && at + 1 < codes.Size() && codes.At(at + 1) == u':';
}

// The index of the object's closing '!' (or of the last character read when
// the name ends without one); the name is the printable ASCII after "!:".
template <class Codes>
int32_t InlineObjectEnd(const Codes& codes, int32_t at, FontGlyph* const* glyphs, std::string* name) {
  const int32_t n = codes.Size();
  int32_t j = at + 2;
  while (j < n && j - (at + 2) < 255) {
    const int32_t c = codes.At(j);
    if (c == u'!' || c < 0x20 || c >= 0x7F || (glyphs && !glyphs[j])) break;
    if (name) name->push_back(static_cast<char>(c));
    ++j;
  }
  return (j < n && codes.At(j) == u'!') ? j : j - 1;
}

// A U+00A5 at the position: ends an open colour run, or opens one; a valid
// three-digit entry number (1-based, within the table) is written to entry
// and its digits are consumed. Gives the characters consumed after the code.
template <class Codes>
int32_t ParseColourCode(const Codes& codes, int32_t at, size_t tableSize, bool& runOpen, int32_t* entry) {
  *entry = -1;
  if (runOpen) {
    runOpen = false;
    return 0;
  }
  runOpen = true;
  if (at + 3 >= codes.Size()) return 0;
  int32_t number = 0;
  for (int32_t k = 1; k <= 3; ++k) {
    const int32_t d = codes.At(at + k);
    if (d < u'0' || d > u'9') return 0;
    number = number * 10 + (d - u'0');
  }
  if (number < 1 || static_cast<size_t>(number) > tableSize) return 0;
  *entry = number - 1;
  return 3;
}

// The pixel size the inline-object registry gives the name in that font; 0 by
// 0 for a kind it does not know.
float InlineObjectWidth(const Font* font, const std::string& name, float* height);

}  // namespace fonttext
