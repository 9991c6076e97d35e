// The sample animated panel as the build packs it: its show animation binds
// the button, the caption and the badge, keys every track kind, names a
// sound the archive holds, and plays through the panel widget to its end,
// without a line of bad data.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/cutscene/ui_cutscene.h"
#include "engine/cutscene/ui_panel_widget.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/render/atlas_cache.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_scene_fixture.h"

namespace {

class SampleUICutsceneTest : public gametest::ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    ui::UIManager::Instance().RemoveAllPanels();
    ui::RegisterPanelWidget();
  }
  void TearDown() override {
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    AtlasCache::Instance().ClearAll();
    ui::UIManager::Instance().RemoveAllPanels();
    ui::UIManager::Instance().SetWidgetMaker(ui::eWidgetKind::Panel, nullptr);
    ContentSceneTest::TearDown();
  }
};

TEST_F(SampleUICutsceneTest, TheSamplePanelFliesItsWidgetsIn) {
  auto* panel = dynamic_cast<ui::UIPanelWidget*>(ui::UIManager::Instance().AddPanel("ui/test_anim.ui"));
  ASSERT_NE(panel, nullptr);
  panel->SetVisible(false);
  panel->Show();
  ASSERT_TRUE(panel->IsPlaying());
  EXPECT_TRUE(panel->IsVisible());
  auto* scene = dynamic_cast<cutscene::UICutscene*>(panel->m_Animation);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->GetHolder()->m_Panel, panel) << "the animation plays over the panel it was loaded for";
  ASSERT_EQ(scene->GetElements().size(), 3u);
  std::set<std::string> tracks;
  for (cutscene::UICutsceneElement* element : scene->GetElements()) {
    SCOPED_TRACE(element->m_Name);
    EXPECT_TRUE(element->IsBound());
    cutscene::CutsceneTimeline& timeline = element->GetTimeline();
    for (uint32_t i = 0; i < timeline.GetTrackCount(); ++i) {
      cutscene::TimelineAbstractBase* track = timeline.GetTrackAt(i);
      if (!track->IsEmpty()) tracks.insert(track->GetName());
    }
    std::string sound;
    for (int32_t frame = 0; frame <= scene->m_FrameCount && sound.empty(); ++frame)
      timeline.GetString("Sound", frame, sound);
    EXPECT_TRUE(vfs::VFS::Instance().FileExists(sound)) << sound;
  }
  EXPECT_EQ(tracks, (std::set<std::string>{"Pos", "Size", "Rotation", "Color", "Sound"}));

  const int32_t frames = scene->m_FrameCount;
  int ticks = 0;
  for (; panel->IsPlaying() && ticks < 200; ++ticks) {
    panel->Tick(1.0f / 30.0f);
    if (panel->IsPlaying()) scene->Render(math::Vec2(0.0f, 0.0f), 1.0f);
  }
  EXPECT_NEAR(ticks, frames, 1);
  EXPECT_TRUE(panel->IsVisible());

  // Without a hide animation it goes at once.
  panel->Hide();
  EXPECT_FALSE(panel->IsPlaying());
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_EQ(log.At(util::MSG_BADDATA).size(), 0u);
  EXPECT_EQ(log.At(util::MSG_ERROR).size(), 0u);
}

}  // namespace
