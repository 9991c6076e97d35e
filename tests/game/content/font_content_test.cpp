// The packed score font: the font table's bitmap row read from the game's
// archive, its digits measured and drawn from their sheet on the recording
// device; the side menus' switch labels laid out in the packed fonts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/game_script.h"
#include "engine/lang/lang_manager.h"
#include "engine/lang/rules.h"
#include "engine/lang/strman.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/font_manager.h"
#include "engine/render/image.h"
#include "engine/render/null/null_graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"

namespace {

// Runs font and label layout against the packed content with a recording graphics device in place
// of a real one, so results are read back as numbers and draw calls. The fixture mounts the
// archive and starts with no fonts held; each test then loads the font table through a script and
// works on what the font manager or the panels give back. One test follows a bitmap font from
// measured width to vertex corners and texture coordinates, the other checks labels in real
// panels. The managers are singletons, so state left by one test would reach the next.
class FontContentTest : public ::testing::Test {
 protected:
  // A 1000 by 500 screen turns fractions into round pixels: 0.1 across is 100 and 0.2 down is 100.
  // Zero offsets and no snapping keep the drawn corners exactly where the arithmetic puts them.
  void SetUp() override {
    graphics = dynamic_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(graphics, nullptr);
    Graphics::SetScreenSize(1000, 500);
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    Graphics::Screen().m_SnapToPixels = false;
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    FontManager::Instance().Shutdown();
  }
  // Fonts go first, then the resources, and the device last, so nothing is released after the
  // device it was created on.
  void TearDown() override {
    FontManager::Instance().Shutdown();
    res::ResMan::Instance().DeleteAll();
    vfs::VFS::Instance().UnmountAll();
    Graphics::Shutdown();
  }

  NullGraphics* graphics = nullptr;
};

TEST_F(FontContentTest, TheScoreRowLoadsItsDigitSheetAndDrawsFromIt) {
  GameScript script;
  ASSERT_TRUE(script.ResetFonts("fonts/fonts.lua", "english", ""));
  Font* font = FontManager::Instance().GetFont("Score");
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->IsBitmapFont());
  auto* bitmap = dynamic_cast<BitmapFont*>(font);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(bitmap->GetImage(), nullptr) << "fonts/digits.png from the archive";
  EXPECT_EQ(font->m_Height, 14);
  EXPECT_EQ(font->m_LineSpace, 2);

  // Every digit advances 10 + 2; the space 4 + 2.
  std::vector<FontLine> lines;
  std::vector<FontGlyph*> glyphs;
  int32_t lineCount = 0, glyphCount = 0;
  font->LayoutLines(u"12 0", 1000.0f, 1000.0f, lines, glyphs, &lineCount, &glyphCount, Font::kSingleLine);
  ASSERT_EQ(lineCount, 1);
  EXPECT_FLOAT_EQ(lines[0].m_Width, 12.0f * 3 + 6.0f);

  // Drops earlier calls so that the count below covers this one string alone.
  graphics->m_Calls.clear();
  font->DrawText("907", math::Vec2(0.1f, 0.2f), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFFu);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const NullDrawCall& call = graphics->m_Calls[0];
  EXPECT_EQ(call.m_Textures[0], bitmap->GetImage());
  // Three digits, each a quad of two triangles with six vertices: 3 x 6 = 18.
  ASSERT_EQ(call.m_Vertices2D.size(), 18u);
  const float sheetWidth = static_cast<float>(bitmap->GetImage()->m_Width);
  // Top-left corners: pens at 100, 112 and 124; the digits' cells at 108, 0 and 84.
  const struct {
    // Sheet cells are 12 pixels wide in digit order, so 9 starts at 9 x 12 = 108, 0 at 0 and 7 at
    // 7 x 12 = 84.
    float x, u;
  } corners[] = {{100.0f, 108.0f}, {112.0f, 0.0f}, {124.0f, 84.0f}};
  for (size_t k = 0; k < 3; ++k) {
    // The second of a quad's six vertices is its top-left corner. Vertices are stored half a pixel
    // up and left, so adding 0.5 gives back the pen position.
    const Vertex2D& topLeft = call.m_Vertices2D[k * 6 + 1];
    EXPECT_FLOAT_EQ(topLeft.x + 0.5f, corners[k].x) << k;
    EXPECT_FLOAT_EQ(topLeft.y + 0.5f, 100.0f) << k;
    EXPECT_FLOAT_EQ(topLeft.u, corners[k].u / sheetWidth) << k;
    EXPECT_FLOAT_EQ(topLeft.v, 0.0f) << k;
  }
}

// The side menus' one-word switch labels fit their boxes on one line: the
// line-breaking rule never has to split "Mute" or "Quiet".
TEST_F(FontContentTest, TheSideMenusSwitchLabelsStayOnOneLine) {
  // Replaces the fixture's small screen before fonts and panels load, since whether a label fits
  // its box is judged at this size.
  Graphics::SetScreenSize(1366, 768);
  GameScript script;
  ASSERT_TRUE(script.ResetFonts("fonts/fonts.lua", "english", ""));
  lang::Rules::Instance().SetLanguage("english");
  lang::StrMan& strings = lang::StrMan::Instance();
  strings.Reset();
  ASSERT_EQ(lang::LoadLanguageStrings("english", lang::LangManager::Instance(), strings), "english");
  ui::UIManager& manager = ui::UIManager::Instance();
  for (const char* file : {"ui/game_screen.ui", "ui/map_ui.ui"}) {
    SCOPED_TRACE(file);
    manager.RemoveAllPanels();
    ui::UIWidget* panel = manager.AddPanel(file);
    ASSERT_NE(panel, nullptr);
    for (const auto& [name, text] : {std::pair{"SoundSwitch_label", "Mute"}, std::pair{"MusicSwitch_label", "Quiet"}}) {
      ui::UIWidget* label = panel->FindChild(name);
      ASSERT_NE(label, nullptr) << name;
      label->RefreshText();
      EXPECT_EQ(label->GetText(), text);
      EXPECT_FALSE(label->m_Text.m_SpansLines) << name;
    }
  }
  // Panels are removed while the fonts still exist; TearDown shuts the font manager down
  // afterwards.
  manager.RemoveAllPanels();
  strings.Reset();
}

}  // namespace
