#pragma once
// The application's calls into the game flow: the loop and its states,
// popups, game links, the screen scale and the particle cache.

#include <string>

namespace gameflow {
class GameFlowHost;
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
  virtual bool IsAnyPopupShown() = 0;
  // A prompt with an OK button and no delegate.
  virtual void StartPrompt(const std::string& titleKey, const std::string& messageKey,
                           const std::string& buttonKey) = 0;
  virtual void ReleaseScreenScaleCache() = 0;
  virtual void ClearParticleCache() = 0;
  virtual gameflow::GameState* FindState(const std::string& name) = 0;
  // Takes the state; false (and the state deleted) when it cannot be registered.
  virtual bool RegisterState(const std::string& name, gameflow::GameState* state) = 0;
  virtual bool SwitchState(const std::string& name, const std::string& transition) = 0;
  virtual bool ShowPopup(const std::string& name) = 0;
  virtual bool ShowGameLink(const std::string& name) = 0;
  virtual void LoadGameLinkPanels() = 0;
  // The UI manager asks the game flow about new panels through these, and
  // widgets get their particle movers.
  virtual void InstallUIHooks() = 0;
  // The application's answers to the loop; null detaches them.
  virtual void AttachHost(gameflow::GameFlowHost* host) = 0;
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
  bool IsAnyPopupShown() override;
  void StartPrompt(const std::string& titleKey, const std::string& messageKey, const std::string& buttonKey) override;
  void ReleaseScreenScaleCache() override;
  void ClearParticleCache() override;
  gameflow::GameState* FindState(const std::string& name) override;
  bool RegisterState(const std::string& name, gameflow::GameState* state) override;
  bool SwitchState(const std::string& name, const std::string& transition) override;
  bool ShowPopup(const std::string& name) override;
  bool ShowGameLink(const std::string& name) override;
  void LoadGameLinkPanels() override;
  void InstallUIHooks() override;
  void AttachHost(gameflow::GameFlowHost* host) override;
};

}  // namespace app
