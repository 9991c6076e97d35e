#pragma once
// The settings, language, traveller and expert screens over the packed
// sample content: the save store with one traveller, the recording device,
// the sample sound map, a stand-in in-level state as "game", popups taken at
// any time, and helpers to press widgets and read the message prompt.

#include <gtest/gtest.h>

#include <string>

#include "demos/bms/save/save.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/app/recording_game_state.h"
#include "tests/game/cutscene/cutscene_fixture.h"
#include "tests/game/ui/popup_settle.h"

namespace kl3test {

class ScreenContentTest : public StateContentTest {
 protected:
  void SetUp() override {
    StateContentTest::SetUp();
    if (HasFatalFailure()) return;
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
    m_Game = Add("game", new RecordingGameState);
    m_Menu = Add("menu", MakeMenu());
    gameflow::GameFlowManager::Instance().JumpToState("menu");
  }
  void TearDown() override {
    gameflow::UIPopupManager::Instance().Clear();
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = true;
    lang::StrMan::Instance().Clear();
    StateContentTest::TearDown();
  }

  // The state registered as "menu"; a plain one unless a suite needs the game's.
  virtual gameflow::UIState* MakeMenu() { return new gameflow::UIState(nullptr, ""); }

  static gameflow::UIPopup* Popup(const std::string& name) {
    return gameflow::UIPopupManager::Instance().FindPopup(name, false, false);
  }
  static ui::UIWidget* Get(const std::string& popup, const std::string& child) {
    gameflow::UIPopup* p = Popup(popup);
    return p ? p->GetWidget(child) : nullptr;
  }
  static bool Press(ui::UIWidget* widget) { return widget && widget->FireEvent(ui::eWidgetEvent::LmbRelease); }
  static bool Press(const std::string& popup, const std::string& child) { return Press(Get(popup, child)); }
  // What a release over a box does: it flips and reports.
  static bool Toggle(ui::UIWidget* widget) {
    auto* box = static_cast<ui::UICheckBox*>(widget);
    if (!box) return false;
    box->SetChecked(!box->IsChecked());
    return box->FireEvent(ui::eWidgetEvent::LmbRelease);
  }
  static bool IsChecked(ui::UIWidget* widget) { return widget && static_cast<ui::UICheckBox*>(widget)->IsChecked(); }
  static bool Shown(ui::UIWidget* widget) { return widget && widget->IsVisible(); }
  static bool Queued(const std::string& popup) { return gameflow::UIPopupManager::Instance().IsShowQueued(popup); }
  // The message prompt's text as set.
  static std::string PromptText(const char* child = "messagebox") {
    ui::UIWidget* text = Get("Prompt", child);
    return text ? text->GetSourceText() : std::string();
  }

  RecordingGameState* m_Game = nullptr;
  gameflow::UIState* m_Menu = nullptr;
};

}  // namespace kl3test
