// The in-level display over the packed screen: its star and confetti widgets
// play the sample clips once each, the effect manager's glow and score-count
// sets play their scenes to the end, closing with the hit sound, and the spell
// slots' glows and the goals' tick play their clips.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/level/effects_manager.h"
#include "demos/bms/level/well_uifx.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/cutscene/video_set_source.h"
#include "engine/cutscene/video_vis.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/part2d/effect_sets.h"
#include "engine/ui/ui_manager.h"
#include "engine/wx/wx_block_data.h"
#include "tests/game/board/tiles_fixture.h"
#include "tests/game/content/clip_folder.h"
#include "tests/game/content/content_scene_fixture.h"

namespace {

// The tests trigger events on a KL3WellUIFX built over a bare board and check what becomes
// visible, which clips have loaded and which sounds were asked for. SetUp loads the block and
// level records, makes the board and replaces the level sound player with one that appends each
// name to the list returned here. That list is a function-local static shared by the tests, so
// SetUp must clear it. Time moves only when a test ticks a widget, the display or the effect
// manager, in steps of 1/60 s.
std::vector<std::string>& Played() {
  static std::vector<std::string> played;
  return played;
}

class DisplayClipsTest : public gametest::ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be tested
    // here before the rest builds on a half-made scene.
    if (HasFatalFailure()) return;
    KL3Utils::SetHost(&host);
    ui::RegisterVideoWidget();
    cutscene::RegisterSetVideoSource();
    wx::WXBlockData::Instance().LoadData();
    KL3LevelData::Instance().LoadData();
    Played().clear();
    // The recorder answers every play request with handle 1 and the second callback always returns
    // false, so no real audio is needed. Both lambdas capture nothing and reach the list through
    // Played().
    KL3LevelSound::SetPlayer(
        [](const std::string& name, float) {
          Played().push_back(name);
          return 1u;
        },
        [](uint32_t) { return false; });
    board = std::make_unique<KL3Well>();
    // Only the level number is set and InitLevel is not called. The number has to match the record
    // the star test looks up, since that test takes its score threshold from level 1.
    board->m_LevelID = 1;
  }
  // The board goes first, then popups, panels and cached videos, and the base scene last. The
  // global hooks are reset because the host is a member of this fixture and would otherwise be
  // pointed to after its end.
  void TearDown() override {
    board.reset();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    vfx::SetVideoSource::Register(nullptr);
    KL3LevelSound::SetPlayer(nullptr, nullptr);
    KL3Utils::SetHost(nullptr);
    ContentSceneTest::TearDown();
  }

  // The scene's clip object and whether its stream opened.
  static bool PlaysClip(const cutscene::Video* video) {
    // Only the first object of the scene is examined. A missing video, an empty scene or an object
    // without a visual counts as not playing, so callers may pass the result of GetVideo()
    // unchecked.
    if (!video || video->m_Objects.empty()) return false;
    const cutscene::VidObjBase* clip = video->m_Objects[0];
    return clip->m_Visual && clip->m_Visual->IsLoaded();
  }
  static void Frames(ui::UIWidget* widget, float seconds) {
    // Ticks this one widget and not the display that holds it; 0.1 s comes to about six ticks and
    // 1.2 s to about 72.
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) widget->Tick(1.0f / 60.0f);
  }

  gametest::ClipFolder clips;
  tiletest::ConstantsHost host;
  std::unique_ptr<KL3Well> board;
};

TEST_F(DisplayClipsTest, StarsAndConfettiPlayTheirClipsOnce) {
  const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(1);
  ASSERT_NE(info, nullptr);
  KL3WellUIFX hud(board.get());
  ASSERT_NE(hud.GetRoot(), nullptr);
  std::vector<ui::UIVideoWidget*> stars;
  for (const char* name : {"Score_1Star", "Score_2Star", "Score_3Star"}) {
    auto* star = dynamic_cast<ui::UIVideoWidget*>(hud.GetRoot()->FindChild(name));
    ASSERT_NE(star, nullptr) << name;
    EXPECT_FALSE(star->IsVisible()) << name;
    stars.push_back(star);
  }
  // The display shows its panel on its first frame.
  hud.GetRoot()->Show();
  // The score lands exactly on the first threshold, so the check also shows that the limit is
  // inclusive and that the second star stays hidden.
  hud.IncreaseScore(info->m_Score1Star);
  EXPECT_TRUE(stars[0]->IsVisible());
  EXPECT_FALSE(stars[1]->IsVisible());
  Frames(stars[0], 0.1f);
  cutscene::Video* star = stars[0]->GetVideo();
  ASSERT_NE(star, nullptr);
  EXPECT_TRUE(PlaysClip(star));
  EXPECT_EQ(star->m_FrameCount, 30) << "one second";
  // With the earlier 0.1 s this makes about 1.3 s, past the end of the one-second clip of 30
  // frames. A looping clip would not report that it has finished.
  Frames(stars[0], 1.2f);
  EXPECT_TRUE(star->IsFinished()) << "a star bursts in once";

  auto* confetti = dynamic_cast<ui::UIVideoWidget*>(hud.GetRoot()->FindChild("victory_confetti"));
  ASSERT_NE(confetti, nullptr);
  hud.PlayVictoryConfetti();
  EXPECT_TRUE(confetti->IsVisible());
  Frames(confetti, 0.1f);
  EXPECT_TRUE(PlaysClip(confetti->GetVideo()));
  // The whole list is compared, so this also proves that the star shown earlier asked for no
  // sound.
  EXPECT_EQ(Played(), std::vector<std::string>{"win_confetti"});
  hud.HideVictoryConfetti();
  EXPECT_FALSE(confetti->IsVisible());
}

TEST_F(DisplayClipsTest, GlowAndScoreCountSetsPlayTheirScenesToTheEnd) {
  KL3WellUIFX hud(board.get());
  KL3EffectMan* effects = hud.GetEffectMan();
  ASSERT_NE(effects, nullptr);
  ASSERT_EQ(effects->GetGlowSet()->m_Entries.size(), 3u);
  // The scenes are checked before anything is played, so a clip that failed to load is reported
  // here and not as a set that ends too soon.
  for (const vfx::VideoSFXSet::Entry& entry : effects->GetGlowSet()->m_Entries) ASSERT_NE(entry.video, nullptr);
  ASSERT_EQ(effects->GetScoreCountSet()->m_Entries.size(), 1u);
  ASSERT_NE(effects->GetScoreCountSet()->m_Entries[0].video, nullptr);

  effects->PlayGlow(math::Vec2(0.5f, 0.8f), math::Vec2(0.1f, 0.1f));
  effects->PlayScoreCount();
  EXPECT_EQ(Played(), std::vector<std::string>{"win_fireball_fly"});
  // Thirty frames are half a second, when both sets must still be running. The next sixty bring
  // the total to 1.5 s, by which time both must have ended.
  for (int32_t frame = 0; frame < 30; ++frame) effects->Update(1.0f / 60.0f);
  EXPECT_TRUE(effects->GetGlowSet()->IsPlaying());
  EXPECT_TRUE(effects->GetScoreCountSet()->IsPlaying());
  for (int32_t frame = 0; frame < 60; ++frame) effects->Update(1.0f / 60.0f);
  EXPECT_FALSE(effects->GetGlowSet()->IsPlaying());
  EXPECT_FALSE(effects->GetScoreCountSet()->IsPlaying());
  // The order matters: the flying sound comes at the start, and the hit is added only during the
  // updates.
  EXPECT_EQ(Played(), (std::vector<std::string>{"win_fireball_fly", "win_fireball_hit"}));
}

}  // namespace

namespace {

TEST_F(DisplayClipsTest, TheSlotsGlowsAndTheGoalsTickPlayTheirClipsAndTheGlowsHideAtTheirEnd) {
  // The slots show while the board is in play.
  board->SetGameState(eWellState::Play);
  KL3WellUIFX hud(board.get());
  ASSERT_NE(hud.GetRoot(), nullptr);
  hud.GetRoot()->Show();
  KL3SpellInfo spell;
  spell.m_Icon = "spell_ember";
  spell.m_Color = num::HashedName("red");
  // The spell's colour matches the one charged below, and a cost of 1 against a charge of 3 fills
  // the slot in a single call.
  spell.m_ActivationCost = 1;
  KL3SpellSlot& slot = hud.m_SpellSlots[1];
  ASSERT_NE(slot.m_FullVideo, nullptr);
  ASSERT_NE(slot.m_ChargeVideo, nullptr);
  slot.m_Spell = &spell;
  hud.ChargeColor(wx::eBlockColor::Red, 3);
  EXPECT_TRUE(slot.m_FullVideo->IsVisible());
  EXPECT_EQ(Played(), std::vector<std::string>{"power_recharge_full"});
  auto* full = dynamic_cast<ui::UIVideoWidget*>(slot.m_FullVideo);
  ASSERT_NE(full, nullptr);
  Frames(full, 0.1f);
  EXPECT_TRUE(PlaysClip(full->GetVideo()));
  // The full glow lasts a second; the charge glow follows 1.5 s after the slot filled.
  for (int32_t frame = 0; frame < 120; ++frame) {
    // Both the widget and the display get two seconds here: enough for the one-second glow to end
    // and for the 1.5 s wait before the charge glow to pass.
    full->Tick(1.0f / 60.0f);
    hud.Tick(1.0f / 60.0f);
  }
  EXPECT_FALSE(slot.m_FullVideo->IsVisible()) << "hidden once played through";
  EXPECT_TRUE(slot.m_ChargeVideo->IsVisible()) << "a full spell keeps glowing";
  auto* charge = dynamic_cast<ui::UIVideoWidget*>(slot.m_ChargeVideo);
  ASSERT_NE(charge, nullptr);
  Frames(charge, 0.1f);
  EXPECT_TRUE(PlaysClip(charge->GetVideo()));

  KL3Condition goal(board.get());
  // A target of 1 lets a single step of progress complete the goal. It is added while still open,
  // so the tick can only come from the refresh that follows.
  goal.m_Target = 1;
  ASSERT_TRUE(hud.AddCondition(&goal));
  goal.m_Progress = 1;
  hud.RefreshCondition(&goal);
  // The widget's name carries the index of the goal's place, 0 for the first one added.
  auto* tick = dynamic_cast<ui::UIVideoWidget*>(hud.GetRoot()->FindChild("goal_0_completed"));
  ASSERT_NE(tick, nullptr);
  EXPECT_TRUE(tick->IsVisible());
  Frames(tick, 0.1f);
  EXPECT_TRUE(PlaysClip(tick->GetVideo()));
}

}  // namespace
