// Sprites inside a text: the sizes the three sprite kinds give the layout, how
// they draw over their six vertices, and the registry's answers for names it
// cannot place.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/render/font.h"
#include "engine/render/font_customdraw.h"
#include "engine/ui/font_custom_sprite.h"
#include "tests/render/fixed_font_support.h"
#include "tests/ui/sprite_test_support.h"

namespace {

using math::Vec2;

// Shares the name "sprite" with a kind the fixture registers, so the two collide in the registry.
// The width handed to the constructor shows which of them answers.
class NamedKind : public FontCustomDrawObj {
 public:
  explicit NamedKind(float w) : m_W(w) {}
  std::string GetName() const override { return "sprite"; }
  Vec2 GetSize(Font*, const std::string&) override { return Vec2(m_W, 1.0f); }
  void Draw(Font*, const std::string&, Vertex2D*) override {}
  float m_W;
};

// The registry and the sprite set outlive a test, so the registry is cleared both before the kinds
// are registered and again on the way out. The images must exist before the script naming them is
// loaded.
class FontCustomSpriteTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Solid("coin.png", 64, 32);
    Solid("chest.png", 200, 120);
    Script("icons.lua",
           "{ Name = \"coin\", ImageFile = \"coin.png\", SpriteC = 1 },\n"
           "{ Name = \"chest\", ImageFile = \"chest.png\", SpriteC = 1 },");
    ASSERT_TRUE(Set().AddSet("icons.lua", false));
    // Height 20 plus spacing 4 makes the line step of 24 that the fxsprite sizes are worked out
    // from.
    font.m_Height = 20;
    font.m_LineSpace = 4;
    Registry().Clear();
    ui::RegisterFontSpriteKinds();
  }
  void TearDown() override {
    Registry().Clear();
    SpriteTest::TearDown();
  }
  static FontCustomDrawManager& Registry() { return FontCustomDrawManager::Instance(); }

  Font font{"text"};
};

// A coin of 64 x 32 brought to height 20 is 64 * 20 / 32 = 40 wide. The fx kind keeps the image's
// own size while it fits 48, two line steps: the chest goes from 120 to 60, still too tall, then
// to 30, and its width from 200 to 50.
TEST_F(FontCustomSpriteTest, KindsSizeTheSpriteByTheFontOrByItsOwnSize) {
  struct Case {
    const char* name;
    float w, h;
  } cases[] = {
      {"sprite(coin)", 40.0f, 20.0f},    // as tall as the font
      {"fsprite(coin)", 40.0f, 20.0f},
      {"fxsprite(coin)", 64.0f, 32.0f},  // 32 fits two line steps of 24
      {"fxsprite(chest)", 50.0f, 30.0f}, // 120 halved twice
      {"sprite", 0.0f, 0.0f},            // no sprite named
      {"sprite(nothing)", 0.0f, 0.0f},
      {"glow(coin)", 0.0f, 0.0f},        // kind not registered
      {"", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec2 size = Registry().GetSize(&font, c.name);
    EXPECT_NEAR(size.x, c.w, 0.01f);
    EXPECT_NEAR(size.y, c.h, 0.01f);
  }
  // Without a font there is no height to scale to, so even a known sprite gets no width.
  EXPECT_EQ(Registry().GetSize(nullptr, "sprite(coin)").x, 0.0f);
}

TEST_F(FontCustomSpriteTest, TintedAndFlatKindsDrawOverTheReservedVertices) {
  struct Case {
    const char* name;
    uint32_t colour;
  } cases[] = {{"sprite(coin)", 0x80FF0000u}, {"fsprite(coin)", 0x80FFFFFFu}, {"fxsprite(coin)", 0x80FFFFFFu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graphics->m_Calls.clear();
    Registry().GetSize(&font, c.name);  // the layout makes the cache entry
    std::array<Vertex2D, 6> v{};
    // Half-transparent red stands for the text colour. The flat kinds swap the red for white but
    // keep the alpha of 0x80, so a fading text fades its sprites too.
    for (Vertex2D& p : v) p.colour = 0x80FF0000u;
    Registry().Draw(&font, c.name, v.data());
    ASSERT_EQ(graphics->m_Calls.size(), 1u);
    const NullDrawCall& call = graphics->m_Calls[0];
    ASSERT_EQ(call.m_Vertices2D.size(), 6u);
    EXPECT_NE(call.m_Textures[0], nullptr);
    for (const Vertex2D& p : call.m_Vertices2D) EXPECT_EQ(p.colour, c.colour);
    // Bottom-left, then top-left: v runs from the rectangle's bottom to its top.
    EXPECT_GT(call.m_Vertices2D[0].v, call.m_Vertices2D[1].v);
    // Together with the check on v this pins the orientation: the image is neither upside down nor
    // mirrored.
    EXPECT_LT(call.m_Vertices2D[1].u, call.m_Vertices2D[2].u);
  }
  graphics->m_Calls.clear();
  std::array<Vertex2D, 6> v{};
  Registry().Draw(&font, "sprite(nothing)", v.data());
  Registry().Draw(&font, "glow(coin)", v.data());
  // The coin was sized in the loop above, so its cache entry exists and the null vertex pointer
  // alone is what stops this draw.
  Registry().Draw(&font, "sprite(coin)", nullptr);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

TEST_F(FontCustomSpriteTest, AnInlineSpriteTakesItsWidthOnTheLineAndDrawsOverItsQuad) {
  rendertest::FixedFont text;  // letters 10 wide, line step 20
  struct Case {
    std::u16string text;
    float width;             // of the object on the line
    float top, bottom;       // of the drawn sprite quad
    uint32_t colour;
  } cases[] = {
      {u"a!:sprite(coin)!b", 40.0f, -0.5f, 19.5f, 0x80FF0000u},       // tinted by the text
      {u"a!:fxsprite(chest)!b", 50.0f, -5.5f, 24.5f, 0x80FFFFFFu},    // 30 tall: raised by half of 10
      {u"a!:glow(coin)!b", 0.0f, 0.0f, 0.0f, 0u},                     // unknown kind: no room, nothing drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    std::vector<FontLine> lines;
    std::vector<FontGlyph*> glyphs;
    int32_t lineCount = 0, glyphCount = 0;
    // The limits of 1000 are far wider than the text, so neither wrapping nor cutting affects the
    // measured width.
    text.LayoutLines(c.text, 1000.0f, 1000.0f, lines, glyphs, &lineCount, &glyphCount, Font::kSingleLine);
    ASSERT_EQ(lineCount, 1);
    // The letters a and b take 10 each; the rest of the width is the object's.
    EXPECT_FLOAT_EQ(lines[0].m_Width, 20.0f + c.width);

    graphics->m_Calls.clear();
    text.DrawTextW(c.text, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), 0, 0x80FF0000u);
    ASSERT_FALSE(graphics->m_Calls.empty());
    const std::vector<Vertex2D>& batch = graphics->m_Calls[0].m_Vertices2D;
    // Three quads of six vertices. The object keeps its quad even when its kind is unknown, so the
    // indices below hold for each case.
    ASSERT_EQ(batch.size(), 18u) << "a, the object's reserved quad, b";
    // Vertex 13 is the second of b's quad, on its left edge: 10 for the letter a, plus the
    // object's width, less the half-pixel shift. With the coin that is 49.5.
    EXPECT_FLOAT_EQ(batch[13].x, 9.5f + c.width) << "b follows the object";
    // Objects wait in this list during the draw and must be gone after it, or the next text would
    // draw them again.
    EXPECT_TRUE(text.m_PendingInlineObjects.empty());
    if (c.width == 0.0f) {
      EXPECT_EQ(graphics->m_Calls.size(), 1u);
      continue;
    }
    // The sprite comes in a call of its own after the text batch, which puts it on top of the
    // reserved quad.
    ASSERT_EQ(graphics->m_Calls.size(), 2u);
    const NullDrawCall& sprite = graphics->m_Calls[1];
    ASSERT_EQ(sprite.m_Vertices2D.size(), 6u);
    EXPECT_NE(sprite.m_Textures[0], nullptr);
    const Vertex2D& bottomLeft = sprite.m_Vertices2D[0];
    const Vertex2D& topRight = sprite.m_Vertices2D[3];
    EXPECT_FLOAT_EQ(bottomLeft.x, 9.5f);
    EXPECT_FLOAT_EQ(topRight.x, 9.5f + c.width);
    EXPECT_FLOAT_EQ(topRight.y, c.top);
    EXPECT_FLOAT_EQ(bottomLeft.y, c.bottom);
    EXPECT_EQ(bottomLeft.colour, c.colour);
    EXPECT_GT(bottomLeft.v, topRight.v);
  }
}

TEST_F(FontCustomSpriteTest, ATakenKindIsReplacedOnlyWhenAsked) {
  EXPECT_EQ(Registry().Count(), 3u);
  EXPECT_FALSE(Registry().Register(new NamedKind(7.0f), false));
  // The refused registration must leave the first kind in place, still giving the coin its 40 and
  // not 7.
  EXPECT_NEAR(Registry().GetSize(&font, "sprite(coin)").x, 40.0f, 0.01f);
  EXPECT_TRUE(Registry().Register(new NamedKind(7.0f), true));
  EXPECT_EQ(Registry().GetSize(&font, "sprite(coin)").x, 7.0f);
  std::string params;
  // Kind names match without regard to case, and the parameters run to the last bracket, so a
  // nested pair stays whole.
  EXPECT_NE(Registry().Find("SPRITE(a(b))", &params), nullptr);
  EXPECT_EQ(params, "a(b)");
}

}  // namespace
