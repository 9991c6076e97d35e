// The video widget over the tests' clock video; files in a mounted archive.
#include "engine/cutscene/ui_videowidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/video.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfs/archive_writer.h"
#include "engine/vfs/vfs.h"
#include "tests/cutscene/clock_video.h"
#include "tests/cutscene/lua_text.h"
#include "tests/util/temp_dir.h"

namespace {

using cliptest::ClockVideo;

// Collects the widget's events by name in the order they fire. It is bound to clip start and clip
// end, so a test can check both order and number.
struct Events {
  void On(int32_t event, ui::UIWidget*) { lines.emplace_back(ui::UIWidget::GetEventName(event)); }
  std::vector<std::string> lines;
};

class VideoWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cliptest::MountClockVideos(m_Dir.Path()));
    // The load counts are shared by all tests in the process, so they start from empty here;
    // otherwise an expected count of 1 would depend on which tests ran before.
    cliptest::ClockLoads().clear();
    ui::RegisterVideoWidget();
  }
  void TearDown() override {
    // Widgets are destroyed first because the videos they show belong to the cache that is shut
    // down next.
    m_Widgets.clear();
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    vfs::VFS::Instance().UnmountAll();
    ui::UIManager::Instance().SetWidgetMaker(ui::eWidgetKind::Video, nullptr);
  }
  // Builds a widget from Lua keys added to a fixed name, position and size. The fixture keeps
  // ownership, so the returned pointer is good until TearDown; it is null if the manager made no
  // video widget.
  ui::UIVideoWidget* Load(const std::string& keys) {
    testutil::LuaText lua("W = { Name = 'v', Pos = {0, 0}, Size = {0.5, 0.5}, " + keys + " }");
    EXPECT_TRUE(lua.Ran());
    ui::UIWidget* made = ui::UIManager::Instance().CreateWidget(nullptr, "Video");
    auto* w = dynamic_cast<ui::UIVideoWidget*>(made);
    EXPECT_NE(w, nullptr);
    if (!w) {
      delete made;
      return nullptr;
    }
    m_Widgets.emplace_back(w);
    // Handlers go on before Load so that an event raised while loading is recorded too.
    w->SetEventHandler(ui::eWidgetEvent::ClipStarted, ui::UIWidget::EventHandler(&m_Events, &Events::On));
    w->SetEventHandler(ui::eWidgetEvent::ClipEnded, ui::UIWidget::EventHandler(&m_Events, &Events::On));
    w->Load(lua.Global("W"));
    return w;
  }
  static std::string Showing(const ui::UIVideoWidget* w) {
    return w->GetVideo() ? w->GetVideo()->m_Name : std::string();
  }

  testutil::TempDir m_Dir;
  Events m_Events;
  std::vector<std::unique_ptr<ui::UIVideoWidget>> m_Widgets;
};

TEST_F(VideoWidgetTest, PointerStatesSwitchVideosAndAMissingOverVideoKeepsTheNormalOne) {
  ui::UIVideoWidget* w = Load("Video = 'a', VideoMouseClick = 'b'");
  ASSERT_EQ(Showing(w), "cutscenes/a.lua");
  // State 1 has no video of its own, so a stays; state 2 has b; state 0 returns to a.
  struct Case {
    int32_t state;
    std::string shown;
  } cases[] = {{1, "cutscenes/a.lua"}, {2, "cutscenes/b.lua"}, {0, "cutscenes/a.lua"}};
  const ClockVideo* first = static_cast<ClockVideo*>(w->GetVideo());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    w->SetStateRaw(c.state);
    w->Tick(0.05f);
    EXPECT_EQ(Showing(w), c.shown);
    if (c.state == 1) {
      EXPECT_EQ(w->GetVideo(), first);  // the same name: nothing reloads
    }
  }
  EXPECT_EQ(cliptest::ClockLoads()["cutscenes/a.lua"], 1);  // back from the cache, not loaded again
}

TEST_F(VideoWidgetTest, AFailedVideoIsNotRetriedUntilItsNameChanges) {
  ui::UIVideoWidget* w = Load("Video = 'missing'");
  EXPECT_EQ(w->GetVideo(), nullptr);
  EXPECT_TRUE(w->m_LoadFailed[0]);
  for (int i = 0; i < 5; ++i) w->Tick(0.1f);
  EXPECT_EQ(cutscene::VFXEntryCacheSet::Instance().FindCache("video")->GetInUse().size(), 0u);
  w->SetVideo("c");
  EXPECT_FALSE(w->m_LoadFailed[0]);
  EXPECT_EQ(Showing(w), "cutscenes/c.lua");
  // One start only: the failed load raised no event.
  EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"clip_started"}));
}

TEST_F(VideoWidgetTest, AClipEndsOncePerPlayAndAnAnimationSetPicksTheNextAfterThePause) {
  ui::UIVideoWidget* w = Load("Video = 'a', Looping = true, AnimSet = { 'b', 'c' }, SetDelay = 2");
  EXPECT_FALSE(w->m_Looping);  // a set plays each pick once
  ASSERT_NE(w->GetVideo(), nullptr);
  EXPECT_FALSE(w->GetVideo()->m_Looping);
  std::srand(3);
  // Times are -1 until seen. Sixty ticks allow 6 s, enough for the clip and the 2 s pause.
  float ended = -1.0f, next = -1.0f, t = 0.0f;
  for (int i = 0; i < 60 && next < 0.0f; ++i) {
    const size_t before = m_Events.lines.size();
    w->Tick(0.1f);
    t += 0.1f;
    // Looks only at events this tick added, so each gets the right time. A start counts as the
    // next clip only after an end, which leaves out the first video's own start.
    for (size_t k = before; k < m_Events.lines.size(); ++k) {
      if (m_Events.lines[k] == "clip_ended" && ended < 0.0f) ended = t;
      if (m_Events.lines[k] == "clip_started" && ended >= 0.0f) next = t;
    }
  }
  ASSERT_GE(ended, 0.0f);
  ASSERT_GE(next, 0.0f);
  EXPECT_NEAR(next - ended, 2.0f, 0.1f + 1e-4f);
  // The loop ran through the whole pause, so a finished clip that reported its end on every tick
  // would show up here.
  EXPECT_EQ(std::count(m_Events.lines.begin(), m_Events.lines.end(), "clip_ended"), 1);
  EXPECT_NE(Showing(w), "cutscenes/a.lua");
}

}  // namespace
