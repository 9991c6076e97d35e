// Layout, measuring and glyph quads of the font interface, over a font whose
// glyphs are fixed records (every letter 10 pixels wide) on the null device.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/lang/rules.h"
#include "engine/render/font.h"
#include "engine/render/font_animation.h"
#include "engine/render/font_customdraw.h"
#include "engine/render/null/null_graphics.h"
#include "tests/render/fixed_font_support.h"

namespace {

using rendertest::FixedFont;

// An inline-object kind of one fixed size.
class FixedKind : public FontCustomDrawObj {
 public:
  // The name is what a text writes between "!:" and "!" to place this object, as in "!:coin!".
  std::string GetName() const override { return "coin"; }
  math::Vec2 GetSize(Font*, const std::string&) override { return math::Vec2(32.0f, 16.0f); }
  void Draw(Font*, const std::string&, Vertex2D*) override {}
};

// Results of one layout run. The vectors are working buffers that may be longer than what was laid
// out, so readers must go by lineCount and glyphCount.
struct Layout {
  std::vector<FontLine> lines;
  std::vector<FontGlyph*> glyphs;
  int32_t lineCount = 0, glyphCount = 0;
  std::vector<std::u16string> Texts(std::u16string_view text) const {
    std::vector<std::u16string> out;
    // m_To is exclusive, and a space or line feed at which a line broke normally lies outside both
    // neighbouring ranges.
    for (int32_t k = 0; k < lineCount; ++k)
      out.emplace_back(text.substr(lines[k].m_From, lines[k].m_To - lines[k].m_From));
    return out;
  }
};

class FontLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = dynamic_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(graphics, nullptr);
    // With this size 0.001 across and 0.002 down are one pixel each, which is how the fractional
    // positions and boxes below turn into whole numbers.
    Graphics::SetScreenSize(1000, 500);
    // Snapping would hide the half-pixel offset that many expected positions contain, so it is on
    // only where a test asks for it.
    Graphics::Screen().m_SnapToPixels = false;
    lang::Rules::Instance().SetLanguage("english");
  }
  void TearDown() override {
    Graphics::Screen().m_SnapToPixels = false;
    Graphics::Shutdown();
  }
  // The box width is in pixels here, unlike the screen fractions that DrawTextW takes. With the
  // default flag, text still breaks at the box edge and at line feeds; the Japanese and the
  // 300-line cases depend on that.
  Layout Run(std::u16string_view text, float box, int32_t flags = Font::kSingleLine) {
    Layout l;
    font.LayoutLines(text, box, 1000.0f, l.lines, l.glyphs, &l.lineCount, &l.glyphCount, flags);
    return l;
  }
  // The left x of each glyph quad drawn.
  std::vector<float> QuadLefts() const {
    std::vector<float> out;
    for (const NullDrawCall& call : graphics->m_Calls)
      for (size_t v = 1; v < call.m_Vertices2D.size(); v += 6) out.push_back(call.m_Vertices2D[v].x);
    return out;
  }

  NullGraphics* graphics = nullptr;
  FixedFont font;
};

// In the second case abcd takes 40 of 45 pixels and e would reach 50, so d moves down and the
// first line is "abc". In the fourth the last c would reach 80 of 75; the second space may not
// break before "!", which leaves the first one.
TEST_F(FontLayoutTest, LinesBreakAtSpacesForcedBreaksAndLineFeeds) {
  struct Case {
    std::u16string text;
    float box;
    int32_t flags;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"aaa bbb", 55.0f, 64, {u"aaa", u"bbb"}},
      // No space: the character before the overflowing one starts the next line.
      {u"abcdefgh", 45.0f, 64, {u"abc", u"def", u"gh"}},
      {u"ab\ncd", 500.0f, 64, {u"ab", u"cd"}},
      // The rule keeps "b !" together: the break moves back to the earlier
      // space, and the next line starts with the word after it.
      {u"aa bb !cc", 75.0f, 64, {u"aa ", u"bb !cc"}},
      // Strict: a break the rule refuses is not made at all.
      {u"aa bb !cc", 75.0f, 0x2000, {u"aa bb !cc"}},
      // Russian and Japanese rules are asked the same way.
      {u"\u0430\u0430 \u0431\u0431", 40.0f, 64, {u"\u0430\u0430", u"\u0431\u0431"}},
  };
  // The fixture's font only has ASCII letters and a few codes, so the Cyrillic ones need records
  // before they can have a width.
  font.Add(0x0430, 10.0f);
  font.Add(0x0431, 10.0f);
  for (const Case& c : cases) {
    Layout l = Run(c.text, c.box, c.flags);
    EXPECT_EQ(l.Texts(c.text), c.lines) << std::string(c.text.begin(), c.text.end());
    // Characters that no line contains still count: "ab\ncd" gives 5 glyphs although its lines
    // hold 4.
    EXPECT_EQ(l.glyphCount, static_cast<int32_t>(c.text.size()));
  }
  // No reset is needed afterwards, since SetUp selects English again for the next test.
  lang::Rules::Instance().SetLanguage("japanese");
  const std::u16string jp = u"\u3042\u3044\u3046\u3048\u304A\u3002";
  for (char16_t ch : jp) font.Add(ch, 10.0f);
  // Six characters take 60 pixels, so the full stop is the one that overflows the box of 55 and
  // would be the natural start of line two.
  Layout l = Run(jp, 55.0f);
  ASSERT_EQ(l.lineCount, 2);
  EXPECT_NE(l.Texts(jp)[1].front(), u'\u3002') << "a full stop does not start a line";
}

TEST_F(FontLayoutTest, TabsColourCodesNoBreakSpacesAndInlineObjectsMeasure) {
  // Doubling only this letter separates the tab cases: from 20 the tab leads to 30, from 40 to 60,
  // and b adds its 10 to each.
  font.Add(u'a', 20.0f);
  struct Case {
    std::u16string text;
    float width;
  } cases[] = {
      {u"a\tb", 40.0f},   // a ends at 20: b at 30
      {u"aa\tb", 70.0f},  // a ends exactly at 40... 2 x 20 = 40: next stop 60
      {u"\u00A5002x", 10.0f},
      {u"\u00A59x", 20.0f},  // too few digits: they stay text
      {u"b\u00B7b", 25.0f},
      {u"\u00A3b\u00A3|b", 20.0f},
      {u"b!:coin!b", 20.0f + 32.0f},
  };
  font.m_ExtraHighlights = {FontColor{1, 0, 0, 1}, FontColor{0, 1, 0, 1}};
  // The manager is shared by the whole process, so it is emptied before and after to keep this
  // kind out of other tests.
  FontCustomDrawManager::Instance().Clear();
  FontCustomDrawManager::Instance().Register(new FixedKind, false);
  for (const Case& c : cases) {
    Layout l = Run(c.text, 1000.0f);
    ASSERT_EQ(l.lineCount, 1);
    EXPECT_FLOAT_EQ(l.lines[0].m_Width, c.width) << std::string(c.text.begin(), c.text.end());
  }
  FontCustomDrawManager::Instance().Clear();
}

TEST_F(FontLayoutTest, AGlyphWiderThanTheBoxLaysOutNothingAndDrawsNothing) {
  font.Add(u'W', 80.0f);
  // The a fits, but W at 80 pixels can never fit in 50, and the whole text is then given up, the a
  // included. Only a glyph that comes first is let through.
  Layout l = Run(u"aW", 50.0f);
  EXPECT_EQ(l.lineCount, 0);
  EXPECT_EQ(l.glyphCount, 0);
  EXPECT_EQ(Run(u"W", 50.0f).lineCount, 1) << "the first glyph is placed anyway";
  // 0.05 of the 1000 pixel screen is the same 50 pixel box as above.
  font.DrawTextW(u"aW", math::Vec2(0, 0), math::Vec2(0.05f, 1.0f), 0, 0xFFFFFFFFu);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

TEST_F(FontLayoutTest, BuffersGrowPastAHundredLinesAndALongText) {
  std::u16string text;
  for (int k = 0; k < 300; ++k) text += u"ab\n";
  Layout l = Run(text, 1000.0f);
  // The last line feed opens one more line, an empty one, hence 301.
  EXPECT_EQ(l.lineCount, 301);
  EXPECT_GE(l.glyphs.size(), text.size() + 1);
  FontTextBuffer::Instance().ReserveGlyphs(5000);
  // The buffer grows in blocks rather than to the exact request: 5000 becomes 5120, which is 5 x
  // 1024.
  EXPECT_EQ(FontTextBuffer::Instance().m_Glyphs.size(), 5120u);
}

TEST_F(FontLayoutTest, LinesAlignInTheBoxAndOnlyTheChosenLinesDraw) {
  // Box 200 x 100 pixels; three lines of step 20.
  const std::u16string text = u"ab\nab\nab";
  struct Case {
    int32_t flags;
    float x, y;
  } cases[] = {{0, 0.0f, 0.0f}, {4, 90.0f, 0.0f}, {8, 180.0f, 0.0f}, {0x10, 0.0f, 20.0f}, {0x20, 0.0f, 40.0f}};
  // Each line is 20 wide and the three together 60 high, so centring gives (200 - 20) / 2 = 90 and
  // (100 - 60) / 2 = 20, and the far edges give 180 and 40.
  for (const Case& c : cases) {
    // The device appends every draw to m_Calls, so the list is emptied before a draw whose calls
    // are looked at by index or count.
    graphics->m_Calls.clear();
    font.DrawTextW(text, math::Vec2(0, 0), math::Vec2(0.2f, 0.2f), c.flags, 0xFFFFFFFFu);
    ASSERT_EQ(graphics->m_Calls.size(), 1u);
    const Vertex2D& topLeft = graphics->m_Calls[0].m_Vertices2D[1];
    // Quads are placed half a pixel up and to the left of the layout position.
    EXPECT_FLOAT_EQ(topLeft.x, c.x - 0.5f) << c.flags;
    EXPECT_FLOAT_EQ(topLeft.y, c.y - 0.5f) << c.flags;
  }
  const std::u16string five = u"a\nb\nc\nd\ne";
  struct Range {
    int32_t first, last;
    size_t quads;
  } ranges[] = {{2, 0, 3}, {3, 1, 0}, {0, 0, 5}, {1, 1, 1}};
  // Lines count from 0 and m_LastLine is inclusive, but a last line of 0 means no limit: {2, 0}
  // draws c, d and e, while {1, 1} draws only b.
  for (const Range& r : ranges) {
    graphics->m_Calls.clear();
    font.m_FirstLine = r.first;
    font.m_LastLine = r.last;
    font.DrawTextW(five, math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
    EXPECT_EQ(QuadLefts().size(), r.quads) << r.first << ".." << r.last;
    if (r.quads == 0) {
      EXPECT_EQ(font.m_Bounds[2], 0.0f);
    }
  }
  font.m_FirstLine = 2, font.m_LastLine = 0;
  graphics->m_Calls.clear();
  font.DrawTextW(five, math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
  ASSERT_FALSE(graphics->m_Calls.empty());
  EXPECT_FLOAT_EQ(graphics->m_Calls[0].m_Vertices2D[1].y, 40.0f - 0.5f) << "the third line first";
}

TEST_F(FontLayoutTest, SnappingScaleRotationAndUnderline) {
  FontGlyph* a = const_cast<FontGlyph*>(font.GetGlyph(u'a'));
  a->m_BearingX = 10.7f;
  Graphics::Screen().m_SnapToPixels = true;
  font.DrawTextW(u"a", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
  ASSERT_EQ(QuadLefts().size(), 1u);
  // 10.7 comes down to 10 before the half pixel is taken off; rounding it up to 11 would give
  // 10.5.
  EXPECT_FLOAT_EQ(QuadLefts()[0], 9.5f);
  Graphics::Screen().m_SnapToPixels = false;
  // The glyph record and the settings belong to the one font used throughout this test, so each
  // step undoes its change before the next.
  a->m_BearingX = 0.0f;

  graphics->m_Calls.clear();
  font.m_Scale = 2.0f;
  font.DrawTextW(u"ab", math::Vec2(0.1f, 0.2f), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
  ASSERT_EQ(QuadLefts().size(), 2u);
  // Origin (100, 100): b's left at 110 - 0.5 moves to 100 + 2 x 9.5.
  EXPECT_FLOAT_EQ(QuadLefts()[1], 119.0f);
  font.m_Scale = 1.0f;

  graphics->m_Calls.clear();
  font.m_Rotation = 180.0f;
  font.DrawTextW(u"a", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const Vertex2D& turned = graphics->m_Calls[0].m_Vertices2D[1];  // was the top-left
  // The turn is about the middle of the 10 x 20 text, (5, 10), not about its origin: the corner at
  // (-0.5, -0.5) lands at (10.5, 20.5).
  EXPECT_NEAR(turned.x, 10.5f, 0.05f);
  EXPECT_NEAR(turned.y, 20.5f, 0.05f);
  font.m_Rotation = 0.0f;

  graphics->m_Calls.clear();
  font.m_Underline = true;
  font.DrawTextW(u"ab", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
  // The underline is a separate call after the glyphs, without a texture, and here black although
  // the text is white.
  ASSERT_EQ(graphics->m_Calls.size(), 2u);
  EXPECT_EQ(graphics->m_Calls[1].m_Vertices2D[0].colour, 0xFF000000u);
  EXPECT_EQ(graphics->m_Calls[1].m_Textures[0], nullptr);
}

TEST_F(FontLayoutTest, TheFontsAnimationMovesEachDrawnGlyphByItsOwnTimer) {
  font.DrawTextW(u"ab", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  // A copy, because the recorded calls are cleared before the animated draws.
  const std::vector<Vertex2D> still = graphics->m_Calls[0].m_Vertices2D;
  ASSERT_EQ(still.size(), 12u);

  // Glyph 1 starts 0.4 x 1 s after glyph 0; each bounces 8 pixels at its peak.
  std::unique_ptr<FontAnimation> bounce = FontAnimation::Create("bounce", "time[1]", u"ab");
  ASSERT_NE(bounce, nullptr);
  font.m_Animation = bounce.get();
  auto drawn = [&] {
    graphics->m_Calls.clear();
    font.DrawTextW(u"ab", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
    // Anything but exactly one call returns an empty list, which then fails the size checks
    // instead of being indexed.
    return graphics->m_Calls.size() == 1u ? graphics->m_Calls[0].m_Vertices2D : std::vector<Vertex2D>();
  };
  std::vector<Vertex2D> v = drawn();  // the first draw makes the timers
  ASSERT_EQ(v.size(), 12u);
  for (size_t k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(v[k].y, still[k].y) << "nothing moves before a tick";
  bounce->Tick(0.2f);  // glyph 0's start delay runs out; glyph 1's still runs
  // Glyph 0 spends this whole tick moving, 0.5 of 1 s. Glyph 1 had 0.2 s of its 0.4 s delay left;
  // the delay ends in this tick but the other 0.3 s are not used, so it is still at rest.
  bounce->Tick(0.5f);  // glyph 0 half way, at the top; glyph 1 just started
  v = drawn();
  ASSERT_EQ(v.size(), 12u);
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(v[k].y, still[k].y - 8.0f, 0.001f) << k;
    EXPECT_FLOAT_EQ(v[k].x, still[k].x) << k;
  }
  for (size_t k = 6; k < 12; ++k) EXPECT_NEAR(v[k].y, still[k].y, 0.001f) << k;
  // The font holds a plain pointer and outlives bounce, so it is unhooked before bounce is
  // destroyed.
  font.m_Animation = nullptr;
}

TEST_F(FontLayoutTest, ColourCodesAndHighlightsColourTheGlyphs) {
  font.m_ExtraHighlights = {FontColor{1, 0, 0, 1}, FontColor{0, 1, 0, 1}};
  font.m_Highlight = FontColor{0, 0, 1, 1};
  // Six quads come out: a, b, c, 9, x and d. The code 002 picks the second extra highlight, a yen
  // sign without enough digits returns to the draw colour, and the pound sign turns on
  // m_Highlight. The alpha of 0x80 stays that of the draw colour throughout.
  font.DrawTextW(u"a\u00A5002b\u00A5c\u00A59x\u00A3d", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0x80FFFFFFu);
  std::vector<uint32_t> colours;
  for (const NullDrawCall& call : graphics->m_Calls)
    for (size_t v = 0; v < call.m_Vertices2D.size(); v += 6) colours.push_back(call.m_Vertices2D[v].colour);
  EXPECT_EQ(colours, (std::vector<uint32_t>{0x80FFFFFFu, 0x8000FF00u, 0x80FFFFFFu, 0x80FFFFFFu, 0x80FFFFFFu,
                                            0x800000FFu}));
}

TEST_F(FontLayoutTest, MeasuringGivesSizeEndAndCaret) {
  math::Vec2 topLeft(0, 0), size(0, 0), end(0, 0), caret(0, 0);
  int32_t lines = 0;
  font.GetTextSizeW(u"ab cd", math::Vec2(0, 0), &topLeft, &size, 0, &lines);
  EXPECT_EQ(lines, 1);
  // Four letters and a space make 45 pixels, and the measured size is one pixel larger in each
  // direction: 46 x 21.
  EXPECT_FLOAT_EQ(size.x, 46.0f / 1000.0f);
  EXPECT_FLOAT_EQ(size.y, 21.0f / 500.0f);
  // A box of 35 pixels: "ab" then "cd".
  topLeft = math::Vec2(0, 0);
  // d would reach 45 of 35 pixels, so the text breaks at the space. The end is that of the second
  // line: 20 + 1 across, and down 20 for the line plus 1.
  font.GetTextEndPosW(u"ab cd", math::Vec2(0.035f, 1), &topLeft, &end, 0, &lines);
  EXPECT_EQ(lines, 2);
  EXPECT_FLOAT_EQ(end.x, 21.0f / 1000.0f);
  EXPECT_FLOAT_EQ(end.y, 21.0f / 500.0f);
  topLeft = math::Vec2(0, 0);
  font.GetCaretPosW(u"ab cd", 4, math::Vec2(0.035f, 1), &topLeft, &caret, 0, &lines);
  // Index 4 is d, so the caret stands after c, 10 pixels into the second line, without the extra
  // pixel of the measured sizes.
  EXPECT_FLOAT_EQ(caret.x, 10.0f / 1000.0f);
  EXPECT_FLOAT_EQ(caret.y, 20.0f / 500.0f);
  // An exclamation mark followed by a colon opens an inline object and is not shown as a
  // character; before any other letter, such as a, it is.
  EXPECT_FALSE(font.CanShowChar(u'!', u':'));
  EXPECT_TRUE(font.CanShowChar(u'!', u'a'));
  EXPECT_FALSE(font.CanShowChar(0x00A3, 0));
}

}  // namespace
