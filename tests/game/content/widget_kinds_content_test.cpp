// The sample panel of the smaller widget kinds from the packed archive: each
// kind comes out of the factory with the game's pictures (the segment from the
// language folder), the calendar's weekday names come from the English table,
// the story is wrapped, the dust falls and the graph rises, all without a
// line of bad data.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/app/game_script.h"
#include "engine/lang/lang_manager.h"
#include "engine/lang/strman.h"
#include "engine/part2d/part2d.h"
#include "engine/part2d/ui_part2d_widget.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/theora_stream.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_calendar.h"
#include "engine/ui/ui_graph.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_small_widgets.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/util/log_capture.h"

namespace {

// Two tests mount the packed archive and check the layouts in it. The first brings up a null
// graphics device, strings, fonts and the particle widget maker, then loads one panel, inspects
// its children, runs it for two seconds and draws it once. The second reads the layout files as
// plain text, collects the language pictures they name and looks for each in two language folders.
// Both work on process-wide singletons, so they unmount at the start and undo their set-up at the
// end.
TEST(SampleWidgetKinds, ThePanelLoadsFromTheArchiveWithoutComplaint) {
  vfs::VFS& v = vfs::VFS::Instance();
  // Archives mounted by an earlier test are dropped, so that a file found below can only come from
  // the content archive.
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
  Graphics::SetScreenSize(1024, 768);
  // The capture starts before strings, fonts and the panel are loaded, so complaints from each of
  // these steps reach the checks at the end.
  testutil::LogCapture log;
  lang::StrMan& strings = lang::StrMan::Instance();
  ASSERT_EQ(lang::LoadLanguageStrings("english", lang::LangManager::Instance(), strings), "english");
  GameScript script;
  ASSERT_TRUE(script.ResetFonts("fonts/fonts.lua", "english", ""));
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.RemoveAllPanels();
  // The language and the particle maker must be in place before AddPanel, because the widgets are
  // created and their pictures named during that call.
  manager.m_CurrentLanguage = "english";
  part2d::InstallParticleWidget();
  {
    ui::UIWidget* panel = manager.AddPanel("ui/widgetkinds.ui");
    ASSERT_NE(panel, nullptr);
    // A cast gives null both when the child is missing and when it is of another kind, so the
    // assertions below cover both cases.
    auto* movie = dynamic_cast<ui::UIMovieWidget*>(panel->FindChild("movie"));
    auto* line = dynamic_cast<ui::UIPolyLine*>(panel->FindChild("line"));
    auto* story = dynamic_cast<ui::UIMultiLine*>(panel->FindChild("story"));
    auto* volume = dynamic_cast<ui::UIVerSlider*>(panel->FindChild("volume"));
    auto* hook = dynamic_cast<ui::UIFlexEffect*>(panel->FindChild("hook"));
    auto* dust = dynamic_cast<ui::UIPart2DWidget*>(panel->FindChild("dust"));
    auto* days = dynamic_cast<ui::UICalendar*>(panel->FindChild("days"));
    auto* scores = dynamic_cast<ui::UIGraph*>(panel->FindChild("scores"));
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(story, nullptr);
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(hook, nullptr);
    ASSERT_NE(dust, nullptr);
    ASSERT_NE(days, nullptr);
    ASSERT_NE(scores, nullptr);

    EXPECT_TRUE(line->m_Segment.HasImage());
    // The image name keeps its "###" marker; the language folder is not written into it.
    EXPECT_EQ(line->m_Segment.GetImageName(), "###/widget_segment.png");
    EXPECT_GT(story->GetLineCount(), 1);
    // Wrapping into several lines must leave the text itself unchanged, so it is compared with the
    // whole string from the table.
    EXPECT_EQ(story->GetDisplayedText(), strings.GetString("WIDGETS_STORY", u""));
    EXPECT_EQ(days->m_Weeks, 6);
    // Labels 0 and 6 are Monday and Sunday, so the week starts on Monday.
    EXPECT_EQ(days->m_WeekdayLabels[0].GetShownText(), u"Monday");
    EXPECT_EQ(days->m_WeekdayLabels[6].GetShownText(), u"Sunday");
    for (ui::TrSprite* s : {&days->m_WeekdayCell, &days->m_EvenMonthCell, &days->m_OddMonthCell,
                            &days->m_TodayHighlight})
      EXPECT_TRUE(s->HasImage());
    for (ui::TrSprite* s : {&scores->m_Fill, &scores->m_Point, &scores->m_Column, &scores->m_Level, &scores->m_Mark})
      EXPECT_TRUE(s->HasImage());
    ASSERT_NE(dust->GetSystem(), nullptr);
    EXPECT_TRUE(dust->m_ForceOnTop);

    // The plot sits inside the graph where the panel put it.
    EXPECT_NEAR(scores->m_PlotOrigin.x, scores->GetPosition().x + 0.01f, 1e-5f);
    EXPECT_NEAR(scores->m_PlotOrigin.y, scores->GetPosition().y + 0.02f, 1e-5f);
    EXPECT_GT(scores->GetPosition().x, 0.48f);  // the panel's own position added
    scores->AddLevelLine(50.0f, math::Vec4(1, 1, 1, 1), false);
    scores->AddPin(5, math::Vec4(1, 1, 1, 1), false);
    scores->Rise();
    // Forty ticks of 0.05 s make two seconds, by which time the graph must have finished rising
    // and the dust must have live particles.
    for (int i = 0; i < 40; ++i) manager.Tick(0.05f);
    EXPECT_EQ(scores->m_State, ui::UIGraph::eState::Risen);
    EXPECT_TRUE(dust->GetSystem()->HasLiveParticles());
    manager.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  }
  // Checked after ticking and rendering so that their messages count too. Comparing with an empty
  // list makes a failure print the messages themselves.
  EXPECT_EQ(log.At(util::MSG_BADDATA), std::vector<std::string>{});
  EXPECT_EQ(log.At(util::MSG_ERROR), std::vector<std::string>{});
  // Panels go first, since their widgets use the fonts and pictures released after them; the
  // graphics device and the archive go last.
  manager.RemoveAllPanels();
  manager.SetWidgetMaker(ui::eWidgetKind::Part2D, nullptr);
  strings.Clear();
  FontManager::Instance().Shutdown();
  TheoraStream::ShutdownManager();
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  v.UnmountAll();
}

// Every picture a layout names through its language folder ("###/") is drawn
// for each language that has a folder of pictures, so no language loads a
// picture its folder lacks.
TEST(SampleWidgetKinds, EachLanguageFolderHoldsEveryLanguagePictureOfTheLayouts) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  std::vector<std::string> layouts;
  v.ListFiles(layouts, "ui", "ui", false);
  // The group captures the path with its leading slash but without the marker:
  // "###/widget_segment.png" gives "/widget_segment.png", which can be joined directly to a
  // language name.
  static const std::regex marked("###(/[A-Za-z0-9_./]+)");
  // A set, so a picture named by several layouts is looked up once per language.
  std::set<std::string> pictures;
  for (const std::string& file : layouts) {
    util::MemoryReader reader;
    if (!v.GetFile(file, reader)) continue;
    // The size is passed explicitly, so the text does not depend on a closing zero byte. The
    // string must outlive the loop, because the regex iterators point into it.
    const std::string body(reinterpret_cast<const char*>(reader.m_Data), reader.m_Size);
    for (auto it = std::sregex_iterator(body.begin(), body.end(), marked); it != std::sregex_iterator(); ++it)
      pictures.insert((*it)[1].str());
  }
  // Guards against an empty set: if no layout were read or the pattern matched nothing, the loops
  // below would pass without checking a picture.
  EXPECT_EQ(pictures.count("/widget_segment.png"), 1u);
  for (const char* language : {"english", "german"}) {
    SCOPED_TRACE(language);
    std::vector<std::string> own;
    ASSERT_GT(v.ListFiles(own, language, "png", false), 0) << "a folder of pictures";
    // For English the example becomes "english/widget_segment.png".
    for (const std::string& picture : pictures) EXPECT_TRUE(v.FileExists(language + picture)) << picture;
  }
  v.UnmountAll();
}

}  // namespace
