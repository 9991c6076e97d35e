#pragma once
// The application's calls into the game flow: the loop and its states,
// popups, game links, the screen scale and the particle cache.

#include <string>

namespace gameflow {
class GameState;
class UIPopup;
}  // namespace gameflow

namespace app {

class GameFlowPort {
 public:
  virtual ~GameFlowPort() = default;

  virtual void RunGameLoop() = 0;
  virtual void ResetGameFlow() = 0;
  virtual void ShutdownGameFlow() = 0;
  virtual gameflow::GameState* GetCurrentState() = 0;
  virtual void SetFocusReturnTime(float time) = 0;
  virtual void DeleteAllPopups() = 0;
  virtual gameflow::UIPopup* FindPopup(const std::string& name) = 0;
  virtual bool IsPopupOnScreen(gameflow::UIPopup* popup) = 0;
  // The yes/no quit popup; false when none could be opened.
  virtual bool ShowQuitConfirmation(const std::u16string& messageKey) = 0;
  virtual void StartGameLinks(bool force) = 0;
  virtual void ReleaseScreenScaleCache() = 0;
  virtual void ClearParticleCache() = 0;
};

// Reaches the game flow manager, the popup and link managers and the caches.
class DefaultGameFlowPort : public GameFlowPort {
 public:
  void RunGameLoop() override;
  void ResetGameFlow() override;
  void ShutdownGameFlow() override;
  gameflow::GameState* GetCurrentState() override;
  void SetFocusReturnTime(float time) override;
  void DeleteAllPopups() override;
  gameflow::UIPopup* FindPopup(const std::string& name) override;
  bool IsPopupOnScreen(gameflow::UIPopup* popup) override;
  bool ShowQuitConfirmation(const std::u16string& messageKey) override;
  void StartGameLinks(bool force) override;
  void ReleaseScreenScaleCache() override;
  void ClearParticleCache() override;
};

}  // namespace app
