#pragma once
// The application's answers to the game flow: its window's pause, its open
// dialog, whether it may draw, its recovery after a failed frame, and its
// start-up warnings.

#include "engine/gameflow/game_flow_host.h"

class GameApp;

namespace app {

class AppGameFlowHost : public gameflow::GameFlowHost {
 public:
  explicit AppGameFlowHost(GameApp& app) : m_App(app) {}

  bool HasApp() override { return true; }
  bool IsPaused() override;
  void TickDialog(float& dt) override;
  bool IsRenderSuspended() override;
  void OnRenderFailed() override;
  bool AllowsDeveloperFeatures() override;
  bool AllowsCheats() override;
  bool RoutesWarningsThroughStates() override;
  bool ShowNextWarning() override;
  bool IsShuttingDown() override;
  std::string GetConfigString(const std::string& key, const std::string& fallback) override;
  bool IsCollectorsEdition() override;
  bool IsDeluxe() override;
  bool AddSpriteList(const std::string& file) override;
  bool GetSaveFolder(std::string* folder) override;
  math::Vec2 GetWindowDownsizing() override;

 private:
  GameApp& m_App;
};

}  // namespace app
