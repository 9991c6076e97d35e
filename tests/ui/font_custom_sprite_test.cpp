// Sprites inside a text: the sizes the three sprite kinds give the layout, how
// they draw over their six vertices, and the registry's answers for names it
// cannot place.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/render/font.h"
#include "engine/render/font_customdraw.h"
#include "engine/ui/font_custom_sprite.h"
#include "tests/ui/sprite_test_support.h"

namespace {

using math::Vec2;

class NamedKind : public FontCustomDrawObj {
 public:
  explicit NamedKind(float w) : m_W(w) {}
  std::string GetName() const override { return "sprite"; }
  Vec2 GetSize(Font*, const std::string&) override { return Vec2(m_W, 1.0f); }
  void Draw(Font*, const std::string&, Vertex2D*) override {}
  float m_W;
};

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
    for (Vertex2D& p : v) p.colour = 0x80FF0000u;
    Registry().Draw(&font, c.name, v.data());
    ASSERT_EQ(graphics->m_Calls.size(), 1u);
    const NullDrawCall& call = graphics->m_Calls[0];
    ASSERT_EQ(call.m_Vertices2D.size(), 6u);
    EXPECT_NE(call.m_Textures[0], nullptr);
    for (const Vertex2D& p : call.m_Vertices2D) EXPECT_EQ(p.colour, c.colour);
    // Bottom-left, then top-left: v runs from the rectangle's bottom to its top.
    EXPECT_GT(call.m_Vertices2D[0].v, call.m_Vertices2D[1].v);
    EXPECT_LT(call.m_Vertices2D[1].u, call.m_Vertices2D[2].u);
  }
  graphics->m_Calls.clear();
  std::array<Vertex2D, 6> v{};
  Registry().Draw(&font, "sprite(nothing)", v.data());
  Registry().Draw(&font, "glow(coin)", v.data());
  Registry().Draw(&font, "sprite(coin)", nullptr);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

TEST_F(FontCustomSpriteTest, ATakenKindIsReplacedOnlyWhenAsked) {
  EXPECT_EQ(Registry().Count(), 3u);
  EXPECT_FALSE(Registry().Register(new NamedKind(7.0f), false));
  EXPECT_NEAR(Registry().GetSize(&font, "sprite(coin)").x, 40.0f, 0.01f);
  EXPECT_TRUE(Registry().Register(new NamedKind(7.0f), true));
  EXPECT_EQ(Registry().GetSize(&font, "sprite(coin)").x, 7.0f);
  std::string params;
  EXPECT_NE(Registry().Find("SPRITE(a(b))", &params), nullptr);
  EXPECT_EQ(params, "a(b)");
}

}  // namespace
