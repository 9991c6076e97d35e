#pragma once
// Popups and transitions over panels of layout files on the recording
// device, with the game flow on its recording host. Each test starts with no
// popups, no queued requests and no popup animations.

#include <gtest/gtest.h>

#include <string>

#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_animations.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "tests/gameflow/game_flow_support.h"
#include "tests/ui/panel_test_support.h"

namespace popuptest {

class PopupFlowTest : public paneltest::PanelTest, public flowtest::FlowFixture {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Begin();
    ResetPopups();
    Animations().LoadFile("infos/none.lua");
  }
  void TearDown() override {
    ResetPopups();
    End();
    PanelTest::TearDown();
  }
  static void ResetPopups() {
    gameflow::UIPopupManager& popups = Popups();
    popups.Clear();
    popups.m_RefuseWhileBusy = true;
    popups.m_ActivePopups = 0;
  }
  // The game-flow manager; UI() is the UI manager.
  static gameflow::GameFlowManager& Manager() { return flowtest::FlowFixture::Manager(); }
  static ui::UIManager& UI() { return ui::UIManager::Instance(); }
  static int32_t UsedCaches(ImageCachePool* pool) {
    int32_t used = 0;
    pool->GetStats(&used, nullptr, nullptr, nullptr);
    return used;
  }
  static gameflow::UIPopupManager& Popups() { return gameflow::UIPopupManager::Instance(); }
  static gameflow::UIPopupAnimations& Animations() { return gameflow::UIPopupAnimations::Instance(); }

  // A full-screen popup root with the given children (Lua table items).
  std::string PopupFile(const std::string& file, const std::string& name, const std::string& children) {
    return File(file, "Panel = { Name = '" + name + "', Pos = { 0, 0 }, Size = { 1, 1 }, Children = { " + children +
                          " } }\n");
  }
  static std::string Child(const std::string& name, const std::string& extra = "") {
    return "{ Name = '" + name + "', Pos = { 0.4, 0.4 }, Size = { 0.2, 0.1 }" + extra + " },";
  }
  static bool Shown(const gameflow::UIPopup* popup) { return popup && popup->m_Root && popup->m_Root->IsVisible(); }
  // Frames of the game flow until the current state is the named one; false when it never came.
  bool FramesUntil(const std::string& state, int frames = 60) {
    for (int i = 0; i < frames; ++i) {
      Frame(0.05f);
      if (Manager().GetCurrentStateName() == state) return true;
    }
    return false;
  }
};

}  // namespace popuptest
