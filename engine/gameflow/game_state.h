#pragma once
// One named screen of the game flow. The manager enters, ticks, renders and
// exits it; the window handler tells the current one about focus changes.

#include <cstdint>
#include <string>

namespace gameflow {

class GameState {
 public:
  GameState() = default;
  virtual ~GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  virtual bool OnEnter();
  virtual bool OnExit();
  virtual void OnLanguageChanged() {}
  virtual bool Tick(float dt);
  virtual bool TransitionTick(float /*dt*/) { return true; }
  virtual bool Render() = 0;
  virtual void BeforeEnter() = 0;
  // Draws the screen without presenting it, for transitions that capture it.
  virtual void RenderScene(bool /*drawUI*/, bool /*drawFront*/) {}
  virtual void OnGainFocus() {}
  virtual void OnLoseFocus() {}
  virtual std::string GetTypeName() { return "state"; }
  virtual void OnUIEvent(int32_t /*horizontal*/, int32_t /*vertical*/, int32_t /*action*/) {}
  virtual bool AllowsSettingsChange() { return true; }
  virtual bool ResumesAudioOnFocus() { return true; }
  virtual bool PausesOnFocusLoss(bool /*fullScreen*/) { return true; }
  // The third argument is kept for callers that pass one; it means nothing here.
  virtual void GoToStateDelayed(const std::string& name, float delay, int32_t unused);
  virtual bool IsScreenshotToolOpen() { return false; }
  virtual bool AcceptsAppWarnings() { return true; }

  std::string GetName() const { return m_Name; }
  bool IsActive() const { return m_Active; }

  std::string m_Name = "Base State";
  float m_EnterTime = 0.0f;
  bool m_Active = false;
  bool m_ShowWarnings = false;
  std::string m_BackStateName;
};

}  // namespace gameflow
