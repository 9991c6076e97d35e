// The transformed sprite on the recording device: its corner set-ups, the six
// vertices it sends with their colours, texture coordinates and rhw, its
// states, the language folder of "###" names, and images of the sprite set
// left to the set.
#include "engine/ui/tr_sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/lang/lang_manager.h"
#include "engine/render/image.h"
#include "tests/ui/sprite_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using math::Vec2;

class TrSpriteTest : public spritetest::SpriteTest {
 protected:
  void TearDown() override {
    ui::UIManager::Instance().m_CurrentLanguage = "english";
    SpriteTest::TearDown();
  }
  static void ExpectCorners(const ui::TrSprite& s, const Vec2 (&want)[4], const char* what) {
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(s.GetCorner(i).x, want[i].x, 1e-6f) << what << " corner " << i;
      EXPECT_NEAR(s.GetCorner(i).y, want[i].y, 1e-6f) << what << " corner " << i;
    }
  }
  // The language manager lists the tables again whenever its fonts file changes.
  static void RelistLanguages() {
    const std::string fonts = lang::LangManager::GetFontsFile();
    lang::LangManager::SetFontsFile(fonts + ".relist");
    lang::LangManager::SetFontsFile(fonts);
  }
  testutil::LogCapture log;
};

TEST_F(TrSpriteTest, CornerSetups) {
  ui::TrSprite s;
  s.SetCentered(Vec2(0.5f, 0.5f), Vec2(0.1f, 0.05f));
  ExpectCorners(s, {{0.4f, 0.45f}, {0.6f, 0.45f}, {0.6f, 0.55f}, {0.4f, 0.55f}}, "centred");
  s.SetRect(Vec2(0.1f, 0.2f), Vec2(0.3f, 0.4f));
  ExpectCorners(s, {{0.1f, 0.2f}, {0.4f, 0.2f}, {0.4f, 0.6f}, {0.1f, 0.6f}}, "rect");
  s.SetRectCorners(Vec2(0.2f, 0.1f), Vec2(0.5f, 0.3f));
  ExpectCorners(s, {{0.2f, 0.1f}, {0.5f, 0.1f}, {0.5f, 0.3f}, {0.2f, 0.3f}}, "rect corners");
  s.OffsetY(0.25f);
  ExpectCorners(s, {{0.2f, 0.35f}, {0.5f, 0.35f}, {0.5f, 0.55f}, {0.2f, 0.55f}}, "moved down");
}

TEST_F(TrSpriteTest, SixVerticesWithColourUvAndStates) {
  Solid("pic.png", 8, 8);
  Graphics::Screen().m_PixelOffsetX = 10;
  Graphics::Screen().m_PixelOffsetY = 20;
  ui::TrSprite s;
  s.Setup("pic.png", false, true, true, true, 0x80FF2040u, Vec2(0.25f, 0.5f), Vec2(0.75f, 1.0f));
  // A trapezoid: the left side 0.4 high, the right 0.2.
  s.SetCorners(Vec2(0.1f, 0.2f), Vec2(0.5f, 0.4f), Vec2(0.5f, 0.6f), Vec2(0.1f, 0.6f));
  graphics->m_Calls.clear();
  ASSERT_TRUE(s.Render());
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const NullDrawCall& flat = graphics->m_Calls[0];
  ASSERT_EQ(flat.m_Vertices2D.size(), 6u);
  EXPECT_EQ(flat.m_Textures[0], s.GetImage());
  EXPECT_EQ(flat.m_RenderStates[1], 1);  // alpha test as asked
  // The mip filter goes back to none once drawn.
  EXPECT_EQ(graphics->GetTexStage(0, 6), 7);
  struct Want {
    float x, y, u, v;
  };
  // c3, c0, c1, c1, c2, c3 in pixels of the 1000 x 500 screen, shifted by the margin.
  const Want want[6] = {{109.5f, 319.5f, 0.25f, 1.0f}, {109.5f, 119.5f, 0.25f, 0.5f}, {509.5f, 219.5f, 0.75f, 0.5f},
                        {509.5f, 219.5f, 0.75f, 0.5f}, {509.5f, 319.5f, 0.75f, 1.0f}, {109.5f, 319.5f, 0.25f, 1.0f}};
  for (size_t i = 0; i < 6; ++i) {
    const Vertex2D& v = flat.m_Vertices2D[i];
    EXPECT_NEAR(v.x, want[i].x, 1e-3f) << i;
    EXPECT_NEAR(v.y, want[i].y, 1e-3f) << i;
    EXPECT_FLOAT_EQ(v.u, want[i].u) << i;
    EXPECT_FLOAT_EQ(v.v, want[i].v) << i;
    EXPECT_FLOAT_EQ(v.rhw, 0.5f) << i;
    EXPECT_EQ(v.colour, 0x80FF2040u) << i;
  }
  graphics->m_Calls.clear();
  s.m_AlphaTest = false;
  ASSERT_TRUE(s.RenderPerspective(0.4f));
  const NullDrawCall& deep = graphics->m_Calls[0];
  EXPECT_EQ(deep.m_RenderStates[1], 0);
  // The left vertices (c3, c0) get the left height over the depth, the right ones the right's.
  const float rhw[6] = {1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f};
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(deep.m_Vertices2D[i].rhw, rhw[i], 1e-5f) << i;
}

TEST_F(TrSpriteTest, HiddenEmptyOrFailedDrawsNothing) {
  Solid("pic.png", 8, 8);
  ui::TrSprite s;
  EXPECT_FALSE(s.Render());  // no image yet
  s.SetImage("pic.png");
  s.SetRect(Vec2(0, 0), Vec2(0.5f, 0.5f));
  s.m_Visible = false;
  EXPECT_FALSE(s.Render());
  s.m_Visible = true;
  EXPECT_TRUE(s.Render());
  s.SetImage("missing.png");
  EXPECT_FALSE(s.Render());
  EXPECT_EQ(s.GetImageName(), "pic.png");  // the name of the last image that loaded
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load image missing.png into the TrSprite"), 1);
  s.SetImage("pic.png");
  EXPECT_TRUE(s.Render());
  s.SetImage("");
  EXPECT_FALSE(s.Render());
  EXPECT_EQ(s.GetImageName(), "");
}

TEST_F(TrSpriteTest, LanguageFolderStandsForTheMarks) {
  Solid("english/flag.png", 8, 4);
  ui::TrSprite s;
  s.SetImage("###/flag.png");
  ASSERT_TRUE(s.HasImage());
  EXPECT_EQ(s.GetImage()->m_Width, 8u);
  EXPECT_EQ(s.GetImageName(), "###/flag.png");
  // A language name that is no offered language never becomes part of a path.
  Solid("x/flag.png", 2, 2);
  ui::UIManager::Instance().m_CurrentLanguage = "x";
  s.SetImage("###/flag.png");
  ASSERT_TRUE(s.HasImage());
  EXPECT_EQ(s.GetImage()->m_Width, 8u);
}

// A language folder that lacks the picture gives the English one, quietly;
// one that has it gives its own.
TEST_F(TrSpriteTest, ALanguageWithoutThePictureShowsTheEnglishOne) {
  // German is offered: it has a string table.
  std::filesystem::create_directories(m_Dir / "localization");
  for (const char* table : {"localization/english.bin", "localization/german.bin"}) m_Dir.Write(table, "");
  RelistLanguages();
  ASSERT_TRUE(lang::LangManager::Instance().HasLanguage("german"));
  Solid("english/flag.png", 8, 4);
  Solid("german/sign.png", 2, 2);
  Solid("english/sign.png", 8, 4);
  ui::UIManager::Instance().m_CurrentLanguage = "german";
  struct Case {
    const char* name;
    uint32_t width;
  } cases[] = {{"###/flag.png", 8u}, {"###/sign.png", 2u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::TrSprite s;
    s.SetImage(c.name);
    ASSERT_TRUE(s.HasImage());
    EXPECT_EQ(s.GetImage()->m_Width, c.width);
    EXPECT_EQ(s.GetImageName(), c.name);
  }
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << log.At(util::MSG_ERROR)[0];
  for (const char* table : {"localization/english.bin", "localization/german.bin"})
    std::filesystem::remove(m_Dir / table);
  RelistLanguages();
}

TEST_F(TrSpriteTest, SpriteSetImagesStayWithTheSet) {
  Solid("sheet.png", 16, 16);
  Script("set.lua", "{ Name = \"cell\", ImageFile = \"sheet.png\", SpriteC = 1 },");
  ASSERT_TRUE(Set().AddSet("set.lua", false));
  ui::SpriteInstance* sprite = Set().GetSprite("cell");
  ASSERT_NE(sprite, nullptr);
  {
    ui::TrSprite a, b;
    a.SetImage("cell");
    b.SetImage("cell");
    ASSERT_NE(a.GetImage(), nullptr);
    EXPECT_EQ(a.GetImage(), sprite->m_Image);
    EXPECT_EQ(sprite->m_Users, 2);
    a.SetImage("");
    EXPECT_EQ(sprite->m_Users, 1);
  }
  EXPECT_EQ(sprite->m_Users, 0);
  ASSERT_NE(sprite->m_Image, nullptr);
  EXPECT_EQ(sprite->m_Image->m_Width, 16u);
}

}  // namespace
