#pragma once
// A sample level in the game state over the packed content, for the menus
// beside a running level: the game state as "game", plain states as "map"
// and "menu", popups taken at any time, and helpers to press widgets, flip
// check boxes and answer the yes/no question.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/bms/app/game_state.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/save.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_widget.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/game/cutscene/cutscene_fixture.h"
#include "tests/game/ui/popup_settle.h"

namespace kl3test {

constexpr float kFrame = 0.05f;

class LevelMenuTest : public StateContentTest {
 protected:
  void SetUp() override {
    StateContentTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* set : {"tokens/sprites.lua", "tiles/sprites.lua", "borders/sprites.lua", "ui_img/minimap_sprites.lua"})
      ASSERT_TRUE(ui::SpriteSet::Instance().AddSet(set, true)) << set;
    wx::WXBlockData::Instance().LoadData();
    KL3LevelData::Instance().LoadData();
    lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/localization/english.bin");
    Popups().m_RefuseWhileBusy = false;
    m_Game = Add(KL3GameState::kName, new KL3GameState(nullptr));
    Add("map", new gameflow::UIState(nullptr, ""));
    Add("menu", MakeMenu());
    gameflow::GameFlowManager::Instance().JumpToState(KL3GameState::kName);
  }
  // The state registered as "menu"; a plain one unless a suite needs the game's.
  virtual gameflow::UIState* MakeMenu() { return new gameflow::UIState(nullptr, ""); }
  void TearDown() override {
    m_Orphan.reset();
    Popups().Clear();
    gameflow::GameFlowManager::Instance().Shutdown();  // drops the board before the data it uses
    wx::WXBlockVis::ClearPool();
    lang::StrMan::Instance().Clear();
    KL3LevelData::Instance().GetRecords().Clear();
    StateContentTest::TearDown();
  }
  static gameflow::UIPopupManager& Popups() { return gameflow::UIPopupManager::Instance(); }

  // Level 1 in the game state, in play.
  KL3WellUIFX& Play() {
    m_Game->SetLevel(1);
    m_Game->LoadLevel();
    KL3Well* board = m_Game->GetWell();
    EXPECT_NE(board, nullptr);
    board->StartPlay();
    EXPECT_EQ(board->GetGameState(), eWellState::Play);
    m_Display = board->GetUIFX();
    return *m_Display;
  }
  // A synthetic click on a button of the in-level display, then the popups settle.
  bool PressOnDisplay(const char* name) {
    ui::UIWidget* button = m_Display && m_Display->GetRoot() ? m_Display->GetRoot()->FindChild(name) : nullptr;
    const bool fired = button && button->FireEvent(ui::eWidgetEvent::LmbRelease);
    SettlePopups();
    return fired;
  }
  bool PressPauseButton() { return PressOnDisplay("pause_settings"); }
  static gameflow::UIPopup* Shown(const char* name) {
    gameflow::UIPopup* popup = Popups().FindPopup(name, false, false);
    return popup && popup->m_Root && popup->m_Root->IsVisible() ? popup : nullptr;
  }
  static ui::UIWidget* Widget(const char* popup, const char* name) {
    gameflow::UIPopup* p = Popups().FindPopup(popup, false, false);
    return p ? p->GetWidget(name) : nullptr;
  }
  static bool Press(const char* popup, const char* name) {
    ui::UIWidget* widget = Widget(popup, name);
    const bool fired = widget && widget->FireEvent(ui::eWidgetEvent::LmbRelease);
    SettlePopups();
    return fired;
  }
  // What a release over a check box does: it flips, then reports.
  static bool Flip(ui::UIWidget* widget) {
    auto* box = dynamic_cast<ui::UICheckBox*>(widget);
    if (!box) return false;
    box->SetChecked(!box->IsChecked());
    return box->FireEvent(ui::eWidgetEvent::LmbRelease);
  }
  static bool Checked(ui::UIWidget* widget) {
    auto* box = dynamic_cast<ui::UICheckBox*>(widget);
    return box && box->IsChecked();
  }
  // The question on top answered yes.
  static bool AnswerYes(const char* text) {
    gameflow::UIPopup* question = Shown("YesNo");
    if (!question) return false;
    EXPECT_EQ(question->GetWidget("YesNoText")->GetSourceText(), text);
    return Press("YesNo", "YesWidget");
  }
  LevelData& LevelOne() { return *Current().GetOrCreateLevelData(1); }

  KL3GameState* m_Game = nullptr;
  KL3WellUIFX* m_Display = nullptr;
  std::unique_ptr<KL3Well> m_Orphan;
};

}  // namespace kl3test
