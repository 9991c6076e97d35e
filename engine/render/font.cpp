/*
 * Lays UTF-16 text out into lines, measures it and finds caret positions. Drawing and measuring
 * both run LayoutLines, which writes glyph pointers and line records into one buffer shared by all
 * fonts, and then RenderGlyphData, which fills the bounds and each line's position. The measuring
 * methods read those straight afterwards, so a result holds only until the next layout by any
 * font. Screen fractions become pixels on the way in and fractions again on the way out.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>

#include "engine/lang/rules.h"
#include "engine/lang/strman.h"
#include "engine/render/font_text.h"
#include "engine/render/graphics.h"
#include "engine/render/shader.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"

namespace {

// The fallback keeps the divisions by the render size finite while the screen has no size yet;
// RenderHeight does the same.
float RenderWidth() {
  const uint32_t w = Graphics::Screen().m_Width;
  return w > 0 ? static_cast<float>(w) : 1366.0f;
}

float RenderHeight() {
  const uint32_t h = Graphics::Screen().m_Height;
  return h > 0 ? static_cast<float>(h) : 768.0f;
}

// A multiple of step stays as it is: with step 256, 256 gives 256 and 257 gives 512.
uint32_t RoundUp(uint32_t n, uint32_t step) { return (n + step - 1) / step * step; }

using fonttext::TextCodes;

}  // namespace


void FontGlyphMap::Add(FontGlyph* glyph) {
  // A record whose code is already taken enters neither the map nor the order; it still belongs to
  // whoever made it.
  if (m_ByCode.emplace(glyph->m_Code, glyph).second) m_Order.push_back(glyph);
}

void FontGlyphMap::Remove(FontGlyph* glyph) {
  auto it = m_ByCode.find(glyph->m_Code);
  // A record that lost to an earlier one in Add has the same code, so the pointer is compared to
  // keep the winner's entry.
  if (it != m_ByCode.end() && it->second == glyph) m_ByCode.erase(it);
  std::erase(m_Order, glyph);
}

FontTextBuffer& FontTextBuffer::Instance() {
  static FontTextBuffer s_Buffer;
  return s_Buffer;
}

FontTextBuffer::FontTextBuffer() : m_Glyphs(1024, nullptr), m_Lines(100) {
  lang::StrMan::Instance().SetLongestTextHook([](uint32_t length) { FontTextBuffer::Instance().ReserveGlyphs(length); });
}

void FontTextBuffer::ReserveGlyphs(uint32_t length) {
  // The extra slot means a text of 1024 characters grows the initial 1024 entries to 1280. Growing
  // may move the storage, so a data() pointer taken earlier must not be used afterwards.
  if (length + 1 > m_Glyphs.size()) m_Glyphs.resize(RoundUp(length + 1, 256), nullptr);
}

void FontTextBuffer::ReserveLines(uint32_t count) {
  if (count > m_Lines.size()) m_Lines.resize(RoundUp(count, 64));
}

Font::Font(std::string name) : m_Name(std::move(name)) {
  // These go in first, and the first record of a code wins, so a glyph added later under one of
  // these codes cannot displace its marker.
  AddControlGlyph(Font::kHighlight);
  AddControlGlyph(Font::kColourCode);
  AddControlGlyph(Font::kTextureSwitch);
}

Font::~Font() {
  delete m_FillShader;
  delete m_OutlineShader;
}

FontGlyph* Font::NewRecord() {
  m_Records.push_back(std::make_unique<FontGlyph>());
  return m_Records.back().get();
}

void Font::DeleteRecords() {
  // The map holds bare pointers into m_Records, so it is emptied first. Glyph pointers left in the
  // shared buffer by an earlier layout are invalid after this; lay the text out again before using
  // them.
  m_Glyphs.Clear();
  m_Records.clear();
  AddControlGlyph(Font::kHighlight);
  AddControlGlyph(Font::kColourCode);
  AddControlGlyph(Font::kTextureSwitch);
}

void Font::AddControlGlyph(uint16_t code) {
  FontGlyph* g = NewRecord();
  g->m_Code = code;
  g->m_Control = 1;
  m_Glyphs.Add(g);
}

bool Font::Setup(const std::string& face, int32_t width, int32_t height, bool dropShadow, uint8_t setupByte,
                 int32_t weight) {
  m_Face = face;
  m_Width = width;
  m_Height = height;
  m_DropShadow = dropShadow;
  m_SetupByte = setupByte;
  m_Weight = weight;
  return OnSetup();
}

void Font::Load(const std::string& face, int32_t width, int32_t height, int32_t weight, int32_t, bool dropShadow) {
  // A different drop shadow alone does not set the font up again; it is taken along only when one
  // of these four differs.
  if (!util::EqualsIgnoreCase(face, m_Face) || width != m_Width || height != m_Height || weight != m_Weight)
    Setup(face, width, height, dropShadow, m_SetupByte, weight);
}

void Font::Reload() { Setup(m_Face, m_Width, m_Height, m_DropShadow, m_SetupByte, m_Weight); }

float Font::GetLineHeight() const { return static_cast<float>(m_Height) / RenderHeight(); }

bool Font::GetGlyphMetrics(uint16_t code, int32_t* offset, int32_t* preOffset) {
  const FontGlyph* g = GetGlyph(code);
  if (!g) return false;
  if (offset) *offset = g->m_Offset;
  if (preOffset) *preOffset = g->m_PreOffset;
  return true;
}

bool Font::CanShowChar(char16_t code, char16_t next) {
  if (code == kTab || code == kLineFeed || code == kTextureSwitch || code == kHighlight || code == kColourCode)
    return false;
  if (code == u'!' && next == u':') return false;
  // Accepted without a glyph of its own, because the layout gives it the width of the ordinary
  // space.
  if (code == kNoBreakSpace) return true;
  const FontGlyph* g = GetGlyph(code);
  return g && !g->m_Control;
}

void Font::LayoutLines(std::u16string_view text, float boxWidth, float, std::vector<FontLine>& lines,
                       std::vector<FontGlyph*>& glyphs, int32_t* lineCount, int32_t* glyphCount, int32_t flags) {
  const int32_t n = static_cast<int32_t>(text.size());
  if (glyphs.size() < static_cast<size_t>(n) + 1) glyphs.resize(RoundUp(static_cast<uint32_t>(n) + 1, 256), nullptr);
  // One entry per UTF-16 unit, so text and glyphs share their index. All lookups come before
  // PrepareGlyphs, so a font that renders on demand knows the whole text's needs by then.
  for (int32_t i = 0; i < n; ++i) glyphs[i] = GetGlyph(text[i]);
  PrepareGlyphs(true);

  // Glyph advances are unscaled, so the box is divided instead: 200 pixels at scale 1.5 become 134
  // units. The scale must not be zero.
  const float box = std::ceil(boxWidth / m_Scale);
  const FontGlyph* space = GetGlyph(u' ');
  const lang::Rules& rules = lang::Rules::Instance();
  // Takes the line's number counted from 1. It may resize the vector, so no reference into lines
  // may be held across a call.
  auto openLine = [&](int32_t count, int32_t from) {
    if (lines.size() < static_cast<size_t>(count)) lines.resize(RoundUp(static_cast<uint32_t>(count), 64));
    lines[count - 1] = FontLine{from, from, 0.0f, 0.0f, 0.0f};
  };
  int32_t count = 1;
  openLine(1, 0);
  float x = 0.0f;
  int32_t lineStart = 0, lastBreak = -1;
  bool runOpen = false, runOpenAtLineStart = false;
  for (int32_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c == kLineFeed) {
      runOpenAtLineStart = runOpen;
      lines[count - 1].m_To = i;
      lines[count - 1].m_Width = x;
      openLine(++count, i + 1);
      x = 0.0f;
      lineStart = i + 1;
      lastBreak = -1;
      continue;
    }
    if (c == kTab) {
      x = fonttext::NextTabStop(x);
      continue;
    }
    if (c == kTextureSwitch || c == kHighlight) continue;
    if (c == kColourCode) {
      int32_t entry;
      // The parser's result skips the rest of the code and the loop's own ++i passes its last
      // character; a code adds no width.
      i += fonttext::ParseColourCode(TextCodes{text}, i, m_ExtraHighlights.size(), runOpen, &entry);
      continue;
    }
    if (c == kNoBreakSpace) {
      if (space) x += static_cast<float>(space->m_Width);
      continue;
    }
    if (fonttext::IsInlineObject(TextCodes{text}, i)) {
      std::string name;
      const int32_t end = fonttext::InlineObjectEnd(TextCodes{text}, i, glyphs.data(), &name);
      x += fonttext::InlineObjectWidth(this, name, nullptr);
      i = end;
      continue;
    }
    const FontGlyph* g = glyphs[i];
    if (!g) continue;
    // Wrapping counts whole units per glyph, while MeasureLine keeps the fractions: ten advances
    // of 7.8 take 70 here and measure 78.
    const float adv = std::trunc(g->m_Advance);
    // Noted before the overflow test, so a space that itself overflows can serve as the break.
    if (c == u' ') lastBreak = i;
    // Zero lines tell the callers there is no layout, whatever was already written to lines. The
    // text's first character is let through however wide it is.
    if (adv > box && i > 0) {
      *lineCount = 0;
      *glyphCount = 0;
      return;
    }
    if (i > 0 && x + adv > box) {
      const int32_t oldStart = lineStart;
      const bool sawSpace = lastBreak >= lineStart;
      // With advances of 10 and a box of 40, "ab cd" overflows at i = 4 and the candidate is the
      // space at 2. If FindBreak keeps it, the line ends at 2, next is 3 and "cd" is scanned again
      // as the new line.
      const int32_t candidate = sawSpace ? lastBreak : i - 1;
      // Strict: where the rule refuses the candidate the line is not broken
      // at all (it overflows) rather than moved back.
      if ((flags & kStrictBreaks) && rules.GetRule() && !rules.GetRule()->CanBreakAt(text, candidate)) {
        x += adv;
        continue;
      }
      int32_t end = rules.FindBreak(text, lineStart, candidate);
      // A space at the break is dropped; any other character starts the next line.
      int32_t next = (end < n && text[end] == u' ') ? end + 1 : end;
      // Without this the scan could return to the same line start for ever. i is past lineStart
      // here: at a line start x is 0, and a glyph wider than the box has already returned.
      if (next <= lineStart) end = next = i;  // nothing fits before: the overflowing character moves down alone
      lines[count - 1].m_To = end;
      // MeasureLine reads m_To, so that is set first.
      lines[count - 1].m_Width = MeasureLine(text, glyphs.data(), lines[count - 1]);
      openLine(++count, next);
      lineStart = next;
      lastBreak = -1;
      x = 0.0f;
      // The new line is scanned again from its first character: take the
      // colour-run state there from the state at the old line's start.
      runOpen = runOpenAtLineStart;
      for (int32_t k = oldStart; k < next; ++k) {
        if (text[k] == kColourCode) {
          int32_t entry;
          k += fonttext::ParseColourCode(TextCodes{text}, k, m_ExtraHighlights.size(), runOpen, &entry);
        }
      }
      // Kept for the next wrap, which has to replay the codes from this line's start in the same
      // way.
      runOpenAtLineStart = runOpen;
      i = next - 1;
      continue;
    }
    x += adv;
  }
  // Text ending in a line feed gets an empty last line: "a\n" gives two lines, the second from 2
  // to 2.
  lines[count - 1].m_To = n;
  lines[count - 1].m_Width = MeasureLine(text, glyphs.data(), lines[count - 1]);
  *glyphCount = n;
  *lineCount = count;
}

// glyphs is indexed by position in the text, not in the line, so it must come from a layout of
// this text, or of a prefix that reaches the line's end.
float Font::MeasureLine(std::u16string_view text, FontGlyph* const* glyphs, const FontLine& line) const {
  float width = 0.0f;
  const FontGlyph* space = m_Glyphs.Find(u' ');
  bool runOpen = false;
  const int32_t to = std::min<int32_t>(line.m_To, static_cast<int32_t>(text.size()));
  for (int32_t i = std::max(line.m_From, 0); i < to; ++i) {
    const char16_t c = text[i];
    if (c == kTab) {
      width = fonttext::NextTabStop(width);
    } else if (c == kNoBreakSpace) {
      if (space) width += static_cast<float>(space->m_Width);
    } else if (c == kColourCode) {
      int32_t entry;
      i += fonttext::ParseColourCode(TextCodes{text}, i, m_ExtraHighlights.size(), runOpen, &entry);
    } else if (c == kTextureSwitch || c == kLineFeed || c == kHighlight) {
    } else if (fonttext::IsInlineObject(TextCodes{text}, i)) {
      std::string name;
      const int32_t end = fonttext::InlineObjectEnd(TextCodes{text}, i, glyphs, &name);
      width += fonttext::InlineObjectWidth(this, name, nullptr);
      i = end;
    } else if (const FontGlyph* g = glyphs[i]) {
      // A negative advance counts only on the line's last character: 10, -2, 10 measures 20, but
      // 10, -2 measures 8.
      width += (g->m_Advance < 0.0f && i != to - 1) ? 0.0f : g->m_Advance;
    }
  }
  return width;
}

void Font::DrawTextW(std::u16string_view text, const math::Vec2& position, const math::Vec2& size, int32_t flags,
                     uint32_t colour, int32_t) {
  // Written as a negated comparison so that a NaN width is turned away as well.
  if (text.empty() || !(size.x > 0.00001f)) return;
  FontTextBuffer& buffer = FontTextBuffer::Instance();
  int32_t lineCount = 0, glyphCount = 0;
  // The layout gets kSingleLine instead of the caller's flags, so kStrictBreaks does not affect
  // how drawn text wraps; the flags go on to RenderGlyphData.
  LayoutLines(text, size.x * RenderWidth(), size.y * RenderHeight(), buffer.m_Lines, buffer.m_Glyphs, &lineCount,
              &glyphCount, kSingleLine);
  RenderGlyphData(position, size, colour, buffer.m_Lines.data(), buffer.m_Glyphs.data(), lineCount, glyphCount, flags,
                  true);
}

void Font::DrawTextCenteredW(std::u16string_view text, const math::Vec2& centre, const math::Vec2& size,
                             int32_t flags, uint32_t colour, int32_t extra) {
  math::Vec2 topLeft(0.0f, 0.0f), measured(0.0f, 0.0f);
  // Measured in a box of the whole screen, but drawn in size, so the two wrap alike only if size
  // is wide enough. A measured width of 0.2 around centre 0.5 starts at 0.4.
  GetTextSizeW(text, math::Vec2(1.0f, 1.0f), &topLeft, &measured, kSingleLine, nullptr);
  DrawTextW(text, math::Vec2(centre.x - measured.x * 0.5f, centre.y - measured.y * 0.5f), size, flags, colour, extra);
}

void Font::DrawText(const std::string& text, const math::Vec2& position, const math::Vec2& size, int32_t flags,
                    uint32_t colour, int32_t extra) {
  DrawTextW(util::Utf8ToWide(text), position, size, flags, colour, extra);
}

void Font::DrawTextCentered(const std::string& text, const math::Vec2& centre, const math::Vec2& size, int32_t flags,
                            uint32_t colour, int32_t extra) {
  DrawTextCenteredW(util::Utf8ToWide(text), centre, size, flags, colour, extra);
}

void Font::GetTextSize(const std::string& text, const math::Vec2& box, math::Vec2* topLeft, math::Vec2* size,
                       int32_t flags, int32_t* lineCount) {
  GetTextSizeW(util::Utf8ToWide(text), box, topLeft, size, flags, lineCount);
}

void Font::GetTextSize(const std::string& text, float boxWidth, float boxHeight, int32_t flags, float& width,
                       float& height) {
  // These zeros are the answer for empty text, since GetTextSizeW then returns without writing.
  math::Vec2 topLeft(0.0f, 0.0f), size(0.0f, 0.0f);
  GetTextSize(text, math::Vec2(boxWidth, boxHeight), &topLeft, &size, flags, nullptr);
  width = size.x;
  height = size.y;
}

bool Font::MeasureInBuffers(std::u16string_view text, const math::Vec2& box, const math::Vec2& position,
                            int32_t layoutFlags, int32_t renderFlags, int32_t* lineCount) {
  const float w = RenderWidth(), h = RenderHeight();
  float boxW = box.x * w, boxH = box.y * h;
  math::Vec2 boxUnits = box;
  // A box of one pixel or less stands for the whole screen on that axis. The pixel and the
  // fraction form change together, because the layout takes one and RenderGlyphData the other.
  if (boxW <= 1.0f) boxW = w, boxUnits.x = 1.0f;
  if (boxH <= 1.0f) boxH = h, boxUnits.y = 1.0f;
  FontTextBuffer& buffer = FontTextBuffer::Instance();
  int32_t glyphCount = 0;
  LayoutLines(text, boxW, boxH, buffer.m_Lines, buffer.m_Glyphs, lineCount, &glyphCount, layoutFlags);
  RenderGlyphData(position, boxUnits, 0xFFFFFFFFu, buffer.m_Lines.data(), buffer.m_Glyphs.data(), *lineCount,
                  glyphCount, renderFlags, false);
  return *lineCount > 0;
}

void Font::GetTextSizeW(std::u16string_view text, const math::Vec2& box, math::Vec2* topLeft, math::Vec2* size,
                        int32_t flags, int32_t* lineCount) {
  // Empty text leaves every output as the caller set it, lineCount included.
  if (text.empty()) return;
  int32_t lines = 0;
  // topLeft works both ways: the text's position on entry, the corner of the measured bounds on
  // return. The caller must set it first.
  MeasureInBuffers(text, box, *topLeft, flags, flags, &lines);
  const float w = RenderWidth(), h = RenderHeight();
  *topLeft = math::Vec2(m_Bounds[0] / w, m_Bounds[1] / h);
  // The + 1 below counts both edge pixels: bounds 10 to 109 at scale 1 on a screen 1000 wide give
  // 0.1. Bounds with no extent on either axis give zero, not one pixel.
  const bool any = m_Bounds[2] > m_Bounds[0] || m_Bounds[3] > m_Bounds[1];
  *size = any ? math::Vec2((m_Bounds[2] - m_Bounds[0] + 1.0f) * m_Scale / w,
                           (m_Bounds[3] - m_Bounds[1] + 1.0f) * m_Scale / h)
              : math::Vec2(0.0f, 0.0f);
  if (lineCount) *lineCount = lines;
}

void Font::GetTextEndPosW(std::u16string_view text, const math::Vec2& box, math::Vec2* topLeft, math::Vec2* end,
                          int32_t flags, int32_t* lineCount) {
  if (text.empty()) return;
  int32_t lines = 0;
  MeasureInBuffers(text, box, *topLeft, kSingleLine, flags, &lines);
  const float w = RenderWidth(), h = RenderHeight();
  *topLeft = math::Vec2(m_Bounds[0] / w, m_Bounds[1] / h);
  // With no lines, end keeps the caller's value.
  if (lines > 0) {
    const FontLine& last = FontTextBuffer::Instance().m_Lines[lines - 1];
    *end = math::Vec2((last.m_X + last.m_Width + 1.0f) * m_Scale / w, (last.m_Y + 1.0f) * m_Scale / h);
  }
  if (lineCount) *lineCount = lines;
}

void Font::GetCaretPosW(std::u16string_view text, int32_t index, const math::Vec2& box, math::Vec2* topLeft,
                        math::Vec2* caret, int32_t flags, int32_t* lineCount) {
  if (text.empty()) return;
  const int32_t n = static_cast<int32_t>(text.size());
  index = std::clamp(index, 0, n);
  // Up to the end of the word being typed, so a word that will wrap already
  // shows the caret on its new line.
  size_t wordEnd = text.find(u' ', static_cast<size_t>(index));
  if (wordEnd == std::u16string_view::npos) wordEnd = text.size();
  FontTextBuffer& buffer = FontTextBuffer::Instance();
  int32_t lines = 0;
  int32_t line = 0;
  float width = 0.0f;
  if (wordEnd > 0 && MeasureInBuffers(text.substr(0, wordEnd), box, *topLeft, kSingleLine, flags, &lines)) {
    // The last line starting at or before the caret wins, so an index equal to a line's start puts
    // the caret on that line, not at the end of the one above.
    for (int32_t k = 0; k < lines; ++k)
      if (buffer.m_Lines[k].m_From <= index) line = k;
    // A temporary line from the line's start to the caret; its measured width is the caret's
    // distance from the line's left edge.
    const FontLine before{buffer.m_Lines[line].m_From, index, 0.0f, 0.0f, 0.0f};
    width = MeasureLine(text, buffer.m_Glyphs.data(), before);
  }
  // The whole text is laid out now, since its bounds and line positions are wanted. This
  // overwrites the shared buffers, so line and width had to be taken before. topLeft still holds
  // the input position, being written only below.
  MeasureInBuffers(text, box, *topLeft, kSingleLine, flags, &lines);
  const float w = RenderWidth(), h = RenderHeight();
  *topLeft = math::Vec2(m_Bounds[0] / w, m_Bounds[1] / h);
  if (lines > 0) {
    // The full text may lay out into fewer lines than the prefix did, so the index is capped.
    const FontLine& at = buffer.m_Lines[std::min(line, lines - 1)];
    *caret = math::Vec2((at.m_X + width) * m_Scale / w, at.m_Y * m_Scale / h);
  }
  if (lineCount) *lineCount = lines;
}
