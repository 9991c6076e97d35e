#pragma once
// What the game flow reaches outside itself each frame. The defaults call
// the program's own services and answer as if there were no application;
// the application derives its host from this and hands it to the manager,
// and tests put a recording one in its place.

#include <string>

#include "engine/math/vector.h"

namespace gameflow {

class GameState;

class GameFlowHost {
 public:
  virtual ~GameFlowHost() = default;

  // --- the application ---
  virtual bool HasApp() { return false; }
  // The window handler's paused flag.
  virtual bool IsPaused() { return false; }
  // Ticks the open dialog and closes it once it asks to; may change dt.
  virtual void TickDialog(float& /*dt*/) {}
  // True (after a short sleep) while nothing may be drawn.
  virtual bool IsRenderSuspended() { return false; }
  virtual void OnRenderFailed() {}
  virtual bool AllowsDeveloperFeatures() { return false; }
  // The developer's cheat panel runs only while this holds.
  virtual bool AllowsCheats() { return false; }
  // Asked once, by the first state entered: whether the start-up warnings
  // wait for a state to show them.
  virtual bool RoutesWarningsThroughStates() { return false; }
  // Shows the next warning; false once none is left.
  virtual bool ShowNextWarning() { return false; }
  // Popups appear and vanish without their animations while it holds.
  virtual bool IsShuttingDown() { return false; }
  // What the more-games catalogue asks: a setting, the edition, and whether
  // the application loads its sprites through lists (it then takes the list).
  virtual std::string GetConfigString(const std::string& /*key*/, const std::string& fallback) { return fallback; }
  virtual bool IsCollectorsEdition() { return false; }
  virtual bool IsDeluxe() { return false; }
  virtual bool AddSpriteList(const std::string& /*file*/) { return false; }
  // The window handler's folder for saved pictures; false without a window.
  virtual bool GetSaveFolder(std::string* /*folder*/) { return false; }
  // How much the window had to be made smaller than the game (1 when not).
  virtual math::Vec2 GetWindowDownsizing() { return math::Vec2(1.0f, 1.0f); }

  // --- the services of a frame ---
  virtual void CheckSystemError();
  virtual void TickPopups(float dt);
  virtual void TickUI(float dt);
  // Delivers the pending key and button events.
  virtual void DispatchInput(float dt);
  // Advances the input clocks without delivering events.
  virtual void AdvanceInputClocks(float dt);
  virtual void ExecuteCommand(const std::string& line);
  virtual void UpdateAudio(float dt);
  virtual void UpdateVideo(float dt);
  virtual void PlaySound(const std::string& name);
  virtual math::Vec2 GetPointer();
  virtual bool IsConsoleOpen();
};

// The host used while no other is set.
GameFlowHost& GetDefaultGameFlowHost();

}  // namespace gameflow
