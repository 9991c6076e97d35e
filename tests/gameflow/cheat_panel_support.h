#pragma once
// The cheat board's test surroundings: a game-flow host that answers whether
// cheats are allowed, keys typed through the window layer (so Ctrl is held as
// the platform reports it), and presses on the board's buttons and rows.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/gameflow/cheat_panel.h"
#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/input/keyboard.h"
#include "engine/platform/window/window.h"
#include "engine/ui/ui_widget.h"
#include "tests/platform/sdl_events.h"

namespace cheattest {

class CheatHost : public gameflow::GameFlowHost {
 public:
  bool HasApp() override { return m_HasApp; }
  bool AllowsCheats() override { return m_Allowed; }
  bool m_HasApp = true;
  bool m_Allowed = true;
};

// Installs the host for its lifetime and types keys through a headless window.
class CheatSurroundings {
 public:
  CheatSurroundings() {
    testutil::UseDummyVideo();
    m_WindowMade = m_Window.Create("kl3 cheat test", 0, 0, 200, 100, false);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    gameflow::GameFlowManager::Instance().SetHost(&m_Host);
  }
  ~CheatSurroundings() {
    Hold(SDLK_c, false);
    Hold(SDLK_LCTRL, false);
    gameflow::GameFlowManager::Instance().SetHost(nullptr);
    m_Window.Destroy();
  }

  void Pump() {
    input::Keyboard& keys = input::Keyboard::Instance();
    platform::WindowEvent ev;
    while (m_Window.PollEvent(ev)) {
      if (ev.m_Kind == platform::eWindowEvent::KeyDown || ev.m_Kind == platform::eWindowEvent::SysKeyDown) {
        keys.KeyDown(ev.m_Key);
      } else if (ev.m_Kind == platform::eWindowEvent::KeyUp || ev.m_Kind == platform::eWindowEvent::SysKeyUp) {
        keys.KeyUp(ev.m_Key);
      }
    }
  }
  void Hold(SDL_Keycode sym, bool down) {
    testutil::PushKey(sym, down);
    Pump();
  }
  // Ctrl+C held down until Release; a tick sees keys as they are held then.
  void CtrlC() {
    Hold(SDLK_LCTRL, true);
    Hold(SDLK_c, true);
  }
  void Release() {
    Hold(SDLK_c, false);
    Hold(SDLK_LCTRL, false);
  }

  CheatHost m_Host;
  platform::Window m_Window;
  bool m_WindowMade = false;
};

inline void Press(ui::UIWidget* widget) {
  ASSERT_NE(widget, nullptr);
  widget->FireEvent(ui::eWidgetEvent::LmbRelease);
}

inline void PressButton(const gameflow::GameCheatManager& manager, const char* name) {
  ui::UIWidget* panel = manager.GetPanelWidget();
  ASSERT_NE(panel, nullptr);
  Press(panel->FindChild(name));
}

inline void PressRow(const gameflow::GameCheatManager& manager, size_t row) {
  ASSERT_LT(row, manager.GetRows().size());
  Press(manager.GetRows()[row]->m_Widget);
}

inline std::vector<std::string> RowTexts(const gameflow::GameCheatManager& manager) {
  std::vector<std::string> texts;
  for (const auto& row : manager.GetRows()) texts.push_back(row->m_Widget ? row->m_Widget->GetText() : "?");
  return texts;
}

}  // namespace cheattest
