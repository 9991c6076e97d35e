// The level start popup on the sample content: stars, goal and texts by the
// saved result, the spell slots packed from slot 1 with their add buttons,
// expert levels testing unlocks as their regular level, a close that waits
// for the show animation, play handing the level to the in-level state, and
// the level's name in the player's language.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "demos/bms/app/cutscene_state.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/level/spell_select_ui.h"
#include "demos/bms/map/playconfirm_ui.h"
#include "demos/bms/save/save.h"
#include "demos/bms/ui/ui_base.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_animations.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/mouse.h"
#include "engine/lang/strman.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/utf8.h"
#include "tests/game/app/recording_game_state.h"
#include "tests/game/cutscene/cutscene_fixture.h"
#include "tests/game/ui/popup_settle.h"

namespace {

using kl3test::RecordingGameState;

class PlayconfirmTest : public kl3test::StateContentTest {
 protected:
  void SetUp() override {
    StateContentTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/menu_sprites.lua", true));
    KL3LevelData::Instance().LoadData();
    KL3SpellData::Instance().LoadData();
    lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/localization/english.bin");
    Popups().m_RefuseWhileBusy = false;
    m_Game = Add("game", new RecordingGameState);
    Add("map", new gameflow::UIState(nullptr, ""));
    gameflow::GameFlowManager::Instance().JumpToState("map");  // the screen's owner
    m_Screen = std::make_unique<KL3PlayconfirmUI>();
  }
  void TearDown() override {
    m_Screen.reset();
    Popups().Clear();
    lang::StrMan::Instance().Clear();
    KL3LevelData::Instance().GetRecords().Clear();
    KL3SpellData::Instance().GetRecords().Clear();
    StateContentTest::TearDown();
  }
  static gameflow::UIPopupManager& Popups() { return gameflow::UIPopupManager::Instance(); }
  void SetLevel(int32_t id, int32_t state, int32_t highscore) {
    LevelData* level = Current().GetOrCreateLevelData(id);
    Current().SetLevelState(level, state);
    level->Highscore = highscore;
  }
  ui::UIWidget* W(const std::string& name) const { return m_Screen->GetPopup()->GetWidget(name); }
  bool Visible(const std::string& name) const { return W(name) && W(name)->IsVisible(); }
  std::string Icon(int32_t slot) const { return W("slot" + std::to_string(slot) + "_icon")->m_StateImages[0].GetName(); }
  static void Lock(const char* spell, int32_t level) {
    KL3SpellData::Instance().FindByName(num::HashedName(spell))->m_LevelUnlock = level;
  }
  static std::u16string Text(const char* key) { return lang::StrMan::Instance().GetString(key, u""); }

  RecordingGameState* m_Game = nullptr;
  std::unique_ptr<KL3PlayconfirmUI> m_Screen;
};

TEST_F(PlayconfirmTest, StarsAndTextsFollowTheSavedResult) {
  ui::RegisterVideoWidget();
  // Level 1 asks for red tokens: its own description, not the general one.
  ASSERT_FALSE(Text("PLAY_MATCH").empty());
  const struct {
    int32_t state, highscore;
    int stars;
    bool score;
  } cases[] = {{0, 0, 0, false}, {1, 900, 0, false}, {2, 500, 1, true}, {3, 12345, 2, true}, {4, 1234567, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    SetLevel(1, c.state, c.highscore);
    m_Screen->Init(1);
    ASSERT_NE(m_Screen->GetPopup(), nullptr);
    kl3test::SettlePopups();
    EXPECT_TRUE(m_Screen->IsShown());
    EXPECT_EQ(W("levelcount")->GetText(), "Fernhollow Gate");
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(Visible("star_" + std::to_string(k)), k <= c.stars) << k;
      // Every star has its empty place, and an earned one its clip to play.
      EXPECT_TRUE(Visible("star_place_" + std::to_string(k))) << k;
      const auto* star = dynamic_cast<const ui::UIVideoWidget*>(W("star_" + std::to_string(k)));
      ASSERT_NE(star, nullptr);
      EXPECT_EQ(star->m_StateVideos[0], "score_star");
    }
    EXPECT_TRUE(Visible("GoalIcon"));
    EXPECT_EQ(W("GoalIcon")->m_StateImages[2].GetName(), "goal_score");
    // The goal is told won or not; a won level adds its best score.
    EXPECT_EQ(W("conditiontype")->GetText(), util::WideToUtf8(Text("PLAY_MATCH")));
    if (c.score) {
      const std::string best = c.highscore == 12345 ? "12,345" : c.highscore == 1234567 ? "1,234,567" : "500";
      EXPECT_EQ(W("player_score")->GetText(), "Best score: " + best);
    } else {
      EXPECT_EQ(W("player_score")->GetText(), "");
    }
  }
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to show popup playconfirm"), 0);
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty());
}

// The level's name is each language's own.
TEST_F(PlayconfirmTest, TheLevelsNameIsInThePlayersLanguage) {
  for (const auto& [language, name] : {std::pair{"english", "Owl Hollow"}, std::pair{"german", "Eulensenke"}}) {
    SCOPED_TRACE(language);
    lang::StrMan::Instance().Clear();
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/localization/" +
                                                    language + ".bin"));
    m_Screen->Init(3);
    kl3test::SettlePopups();
    ASSERT_NE(m_Screen->GetPopup(), nullptr);
    EXPECT_EQ(W("levelcount")->GetText(), name);
  }
}

TEST_F(PlayconfirmTest, SlotsPackFromSlotOneAndOneSpellOfAColourHidesItsAddButton) {
  Lock("moss_snare", 50);   // green
  Lock("dusk_summon", 50);  // purple
  // At level 1 red offers only its default; at level 3 the second red spell joins.
  const struct {
    int32_t level;
    bool redChoice;
  } cases[] = {{1, false}, {3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    m_Screen->Init(c.level);
    kl3test::SettlePopups();
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(Visible("slot" + std::to_string(k)), k <= 3) << k;
    EXPECT_EQ(Icon(1), "ember_burst_full");
    EXPECT_EQ(Icon(2), "sun_flare_full");
    EXPECT_EQ(Icon(3), "tide_wash_full");
    EXPECT_EQ(Visible("add_button_1"), c.redChoice);
    EXPECT_EQ(W("add_button_1")->IsActive(), c.redChoice);
    EXPECT_FALSE(Visible("add_button_2"));
    EXPECT_FALSE(Visible("add_button_3"));
  }
  ASSERT_TRUE(W("add_button_1")->FireEvent(ui::eWidgetEvent::LmbRelease));
  KL3SpellSelectUI* select = m_Screen->GetSpellSelect();
  ASSERT_NE(select->GetRoot(), nullptr) << "the spell selection opens";
  EXPECT_EQ(select->GetLevel(), 3);
  // A choice there shows in the start popup's slots at once.
  kl3test::SettlePopups();
  ui::UIWidget* row = select->GetRoot()->FindChild("red_img_02");
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->FireEvent(ui::eWidgetEvent::LmbRelease));
  EXPECT_EQ(Icon(1), "ember_row_full");
}

// The spell selection's X, pressed with the pointer, closes only the
// selection: the start popup below it stays, though the X lies beside its frame.
TEST_F(PlayconfirmTest, TheSpellSelectionsCloseLeavesTheStartPopupOpen) {
  Lock("moss_snare", 50);
  Lock("dusk_summon", 50);
  for (int32_t level : {1, 3}) {
    m_Screen->Init(level);
    kl3test::SettlePopups();
  }
  ASSERT_TRUE(W("add_button_1")->FireEvent(ui::eWidgetEvent::LmbRelease));
  kl3test::SettlePopups();
  KL3SpellSelectUI* select = m_Screen->GetSpellSelect();
  ASSERT_NE(select->GetRoot(), nullptr);
  ui::UIWidget* close = select->GetRoot()->FindChild("close");
  ASSERT_NE(close, nullptr);
  const math::Vec2 at = close->GetPos(true, true) + close->GetSize() * 0.5f;
  // The press reaches the screens' listener too, which closes a screen when
  // a press lands beside it: the X lies beside the start popup's frame.
  KL3UIManager screens;
  screens.Add(m_Screen.get());
  screens.Add(select);
  input::ButtonState button;
  input::MouseInfo mouse;
  mouse.m_Position = at;
  screens.MouseButtonPressedEx(0, button, mouse);
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.MouseMove(at, at);
  manager.MouseButtonPressed(at, 0);
  manager.MouseButtonReleased(at, 0);
  kl3test::SettlePopups();
  EXPECT_EQ(select->GetRoot(), nullptr);
  EXPECT_TRUE(m_Screen->IsShown());
}

TEST_F(PlayconfirmTest, AnExpertLevelTestsUnlocksAgainstItsPreQuestLevel) {
  KL3LevelInfo* expert = KL3LevelData::Instance().FindByID(-1);
  ASSERT_NE(expert, nullptr);
  for (const int32_t prequest : {0, 3}) {
    SCOPED_TRACE(prequest);
    expert->m_PreQuestLevelID = prequest;
    m_Screen->Init(-1);
    kl3test::SettlePopups();
    EXPECT_EQ(m_Screen->GetUnlockLevel(), prequest);
    // Tested against -1 itself no spell would be unlocked.
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(Visible("slot" + std::to_string(k))) << k;
    EXPECT_EQ(Visible("add_button_2"), prequest >= 3) << "the red slot";
  }
}

TEST_F(PlayconfirmTest, CloseWaitsForTheShowAnimationAndAnUnknownLevelShowsNothing) {
  ASSERT_TRUE(gameflow::UIPopupAnimations::Instance().LoadFile("infos/popup_anim.lua"));
  m_Screen->Init(2);
  Popups().Tick(0.05f);
  gameflow::UIPopup* popup = m_Screen->GetPopup();
  ASSERT_TRUE(KL3Utils::IsPopupBusy(popup));
  ASSERT_TRUE(W("closebutton")->FireEvent(ui::eWidgetEvent::LmbRelease));
  EXPECT_EQ(m_Screen->GetPopup(), popup);
  kl3test::SettlePopups();
  EXPECT_TRUE(m_Screen->IsShown());
  ASSERT_TRUE(W("closebutton")->FireEvent(ui::eWidgetEvent::LmbRelease));
  EXPECT_EQ(m_Screen->GetPopup(), nullptr);
  kl3test::SettlePopups();
  EXPECT_FALSE(popup->m_Root->IsVisible());

  m_Screen->Init(999);
  EXPECT_EQ(m_Screen->GetLevel(), nullptr);
  EXPECT_EQ(m_Screen->GetPopup(), nullptr);
}

TEST_F(PlayconfirmTest, PlayHandsTheLevelToTheGameStateAndCloses) {
  m_Screen->Init(2);
  kl3test::SettlePopups();
  gameflow::UIPopup* popup = m_Screen->GetPopup();
  ASSERT_TRUE(W("playbutton")->FireEvent(ui::eWidgetEvent::LmbRelease));
  EXPECT_EQ(m_Game->m_Levels, std::vector<int32_t>{2});
  EXPECT_EQ(TransitionTarget(), "game");
  EXPECT_EQ(m_Screen->GetPopup(), nullptr);
  kl3test::SettlePopups();
  EXPECT_FALSE(popup->m_Root->IsVisible());
}

}  // namespace
