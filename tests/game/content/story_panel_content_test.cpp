// The scenes' captions as the packed storyboard panel draws them in a
// 1366 x 768 window: letters tall enough to read, in the middle of their box.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/game_script.h"
#include "engine/lang/lang_manager.h"
#include "engine/lang/strman.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"

namespace {

TEST(StoryPanel, ACaptionIsReadableAndCentredInItsBox) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
  Graphics::SetScreenSize(1366, 768);
  lang::StrMan& strings = lang::StrMan::Instance();
  strings.Reset();
  ASSERT_EQ(lang::LoadLanguageStrings("english", lang::LangManager::Instance(), strings), "english");
  GameScript script;
  ASSERT_TRUE(script.ResetFonts("fonts/fonts.lua", "english", ""));
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.RemoveAllPanels();
  {
    ui::UIWidget* panel = manager.AddPanel("ui/story.ui");
    ASSERT_NE(panel, nullptr);
    ui::UIWidget* box = panel->FindChild("story_frame");
    ui::UIWidget* caption = panel->FindChild("story_text");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(caption, nullptr);
    // Two of the scenes' lines, the second filling two lines of the box.
    for (const char* key : {"STORY_GATE_1", "STORY_OPENING_2"}) {
      SCOPED_TRACE(key);
      ASSERT_TRUE(strings.Has(key));
      caption->SetTextW(strings.GetString(key, u""));
      manager.Render(math::Vec2(0.0f, 0.0f), 1.0f);
      const float* drawn = caption->m_Text.m_DrawnBounds;
      ASSERT_NE(caption->m_Text.GetFont(), nullptr);
      // Lines about a twenty-fifth of the window high, not more than twice that.
      const float line = caption->m_Text.GetFont()->GetLineHeight() * 768.0f;
      EXPECT_GE(line, 26.0f);
      EXPECT_LE(line, 60.0f);
      EXPECT_GT(drawn[3], drawn[1]);
      const float middle = (drawn[0] + drawn[2]) * 0.5f;
      const float boxMiddle = box->GetPosition().x + box->GetSize().x * 0.5f;
      EXPECT_NEAR(middle * 1366.0f, boxMiddle * 1366.0f, 8.0f);
    }
  }
  manager.RemoveAllPanels();
  strings.Reset();
  FontManager::Instance().Shutdown();
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  v.UnmountAll();
}

}  // namespace
