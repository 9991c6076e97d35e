// The number display: glyph counts, the quads of a value with separators and
// minus sign, the room it is given, and number files read with their sizes
// kept in base-screen pixels, at most 14 edges and damaged tables.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/ui/ui_number.h"
#include "tests/ui/sprite_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using ui::UINumber;

TEST(UINumberGlyphs, CountsDigitsSeparatorsAndMinus) {
  struct Case {
    int64_t value;
    bool separators;
    int32_t glyphs;
  };
  const Case cases[] = {
      {0, true, 1},          {9, true, 1},         {999, true, 3},          {999, false, 3},
      {1000, true, 5},       {1000, false, 4},     {1234567, true, 9},      {1234567, false, 7},
      {-5, true, 2},         {-999999, true, 8},   {100000, true, 7},
      // Nineteen digits, six separators and the minus: the magnitude is unsigned.
      {std::numeric_limits<int64_t>::min(), true, 26},
      {std::numeric_limits<int32_t>::min(), false, 11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UINumber::GlyphCount(c.value, c.separators), c.glyphs) << c.value << " " << c.separators;
  }
}

class UINumberTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Graphics::Screen().m_PixelOffsetX = 7;
    Graphics::Screen().m_PixelOffsetY = 3;
  }
  void TearDown() override {
    number.Release();
    SpriteTest::TearDown();
  }
  void Write(const std::string& text) { m_Dir.Write("number.lua", text); }

  UINumber number;
  testutil::LogCapture log;
};

TEST_F(UINumberTest, QuadsRunFromTheMostSignificantGlyphWithNarrowSeparators) {
  // 1000 x 500 screen: glyphs of 0.02 x 0.04 are 20 x 20 pixels.
  const float* e = UINumber::kDefaultEdges;
  std::vector<Vertex2D> v(60);
  const int32_t written =
      number.BuildVertices(-1234, math::Vec2(0.1f, 0.2f), true, v.data(), 60, 0x80FF0000u, math::Vec2(0.02f, 0.04f));
  ASSERT_EQ(written, 36);
  struct Quad {
    int32_t glyph;
    float left, right;  // pixels, offsets included
  };
  const Quad quads[] = {{12, 107, 127}, {1, 127, 147}, {10, 147, 153}, {2, 153, 173}, {3, 173, 193}, {4, 193, 213}};
  for (int32_t q = 0; q < 6; ++q) {
    const Vertex2D* quad = &v[static_cast<size_t>(q) * 6];
    const float l = quads[q].left, r = quads[q].right, t = 103, b = 123;
    const float u0 = e[quads[q].glyph], u1 = e[quads[q].glyph + 1];
    const float expected[6][4] = {{l, b, u0, 1}, {l, t, u0, 0}, {r, b, u1, 1}, {r, t, u1, 0}, {r, b, u1, 1}, {l, t, u0, 0}};
    for (int32_t k = 0; k < 6; ++k) {
      EXPECT_FLOAT_EQ(quad[k].x, expected[k][0]) << "quad " << q << " vertex " << k;
      EXPECT_FLOAT_EQ(quad[k].y, expected[k][1]) << "quad " << q << " vertex " << k;
      EXPECT_FLOAT_EQ(quad[k].u, expected[k][2]) << "quad " << q << " vertex " << k;
      EXPECT_FLOAT_EQ(quad[k].v, expected[k][3]) << "quad " << q << " vertex " << k;
      EXPECT_EQ(quad[k].z, 0.0f);
      EXPECT_EQ(quad[k].rhw, 1.0f);
      EXPECT_EQ(quad[k].colour, 0x80FF0000u);
    }
  }
}

TEST_F(UINumberTest, TheRoomGivenBoundsWhatIsWritten) {
  const Vertex2D sentinel{-1, -1, -1, -1, 0xDEADBEEFu, -1, -1};
  std::vector<Vertex2D> v(26 * 6 + 1, sentinel);
  // Five glyphs need 30 vertices: 29 are refused whole.
  EXPECT_EQ(number.BuildVertices(1000, math::Vec2(), true, v.data(), 29, 0xFFFFFFFFu, math::Vec2(0.01f, 0.01f)), 0);
  EXPECT_EQ(v[0].colour, 0xDEADBEEFu);
  EXPECT_EQ(number.BuildVertices(1000, math::Vec2(), true, nullptr, 100, 0xFFFFFFFFu, math::Vec2(0.01f, 0.01f)), 0);

  // The most negative value fills exactly its glyphs, every edge in range.
  const int64_t lowest = std::numeric_limits<int64_t>::min();
  ASSERT_EQ(number.BuildVertices(lowest, math::Vec2(), true, v.data(), 26 * 6, 0xFFFFFFFFu, math::Vec2(0.01f, 0.01f)),
            26 * 6);
  EXPECT_EQ(v[26 * 6].colour, 0xDEADBEEFu) << "nothing past the room";
  EXPECT_FLOAT_EQ(v[0].u, UINumber::kDefaultEdges[UINumber::kMinus]);
  // The last glyph is the 8 of ...5808.
  EXPECT_FLOAT_EQ(v[25 * 6].u, UINumber::kDefaultEdges[8]);
}

TEST_F(UINumberTest, NumberFilesKeepBaseScreenPixelsAndReadAtMostFourteenEdges) {
  Solid("strip.png", 64, 8);
  struct Case {
    const char* text;
    uint32_t screenWidth;
    float width, height;  // glyph size in screen units
    float edge0, edge13;
  };
  const Case cases[] = {
      {"System = { BaseWidth = 1366, BaseHeight = 768 } Number = { Size = { 0.02, 0.03 } }", 1366, 0.02f, 0.03f * 768 / 500,
       0.0f, 0.0f},
      {"System = { BaseWidth = 1366, BaseHeight = 768 } Number = { Size = { 0.02, 0.03 } }", 2732, 0.01f, 0.03f * 768 / 500,
       0.0f, 0.0f},
      // Without "System" the sizes are fractions of the current screen.
      {"Number = { Size = { 0.05, 0.1 } }", 2732, 0.05f, 0.1f, 0.0f, 0.0f},
      {"Number = { Image = 'strip.png' }", 1000, 0.02f, 0.03f, 0.0f, 0.0f},
      // Twenty numbers: the 14th ends the edges, the rest is never read.
      {"Number = { Coords = { 0.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0.75, 15, 16, 17, 18, 19, 20 } }", 1000, 0.02f,
       0.03f, 0.5f, 0.75f},
      // A value that is no number keeps its default.
      {"Number = { Size = 'big', Coords = { 'x', 0.1 } }", 1000, 0.02f, 0.03f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Graphics::SetScreenSize(c.screenWidth, 500);
    Write(c.text);
    UINumber n;
    n.Load("number.lua");
    EXPECT_NEAR(n.GetGlyphSize().x, c.width, 1e-6f) << c.text << " on " << c.screenWidth;
    EXPECT_NEAR(n.GetGlyphSize().y, c.height, 1e-6f) << c.text;
    EXPECT_FLOAT_EQ(n.GetEdges()[0], c.edge0) << c.text;
    EXPECT_FLOAT_EQ(n.GetEdges()[13], c.edge13) << c.text;
    n.Release();
  }
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty());
}

TEST_F(UINumberTest, TheStripLoadsAndBindsAndDamagedFilesChangeNothing) {
  Solid("strip.png", 64, 8);
  Write("Number = { Image = 'strip.png', Size = { 0.1, 0.2 }, Coords = { 0.25 } }");
  number.Load("number.lua");
  ASSERT_NE(number.GetImage(), nullptr);
  EXPECT_FLOAT_EQ(number.GetEdges()[0], 0.25f);
  EXPECT_FLOAT_EQ(number.GetEdges()[1], UINumber::kDefaultEdges[1]);
  graphics->SetTexture(0, nullptr);
  number.BindImage();
  EXPECT_EQ(graphics->GetTexture(0), number.GetImage());

  Image* const image = number.GetImage();
  // Without a Number table, and from a file that does not run, everything stays.
  for (const char* text : {"System = { BaseWidth = 100 }", "Number = {"}) {
    Write(text);
    number.Load("number.lua");
    EXPECT_EQ(number.GetImage(), image) << text;
    EXPECT_FLOAT_EQ(number.GetGlyphSize().x, 0.1f) << text;
    EXPECT_FLOAT_EQ(number.GetEdges()[0], 0.25f) << text;
  }
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load UINumber ini file number.lua!"), 1);
  number.Load("missing.lua");
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load UINumber ini file missing.lua!"), 1);

  // A strip that does not load leaves no image, and binding it does nothing.
  Write("Number = { Image = 'none.png' }");
  number.Load("number.lua");
  EXPECT_EQ(number.GetImage(), nullptr);
  graphics->SetTexture(0, nullptr);
  number.BindImage();
  EXPECT_EQ(graphics->GetTexture(0), nullptr);

  number.Clear();
  EXPECT_EQ(number.GetGlyphSize().x, 0.0f);
}

}  // namespace
