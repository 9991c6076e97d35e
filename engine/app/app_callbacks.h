#pragma once
// What the window handler asks of the application object: its own answers and
// the work it does on the handler's behalf with the parts it owns (settings,
// game flow, audio, graphics device, popups). The application object
// implements it and hands itself to WindowHandlerWin32::SetAppCallbacks; until
// then the handler goes without.

#include <cstdint>
#include <string>

namespace app {

class AppCallbacks {
 public:
  virtual ~AppCallbacks() = default;

  // The application object.
  virtual bool PausesWhenInactive() = 0;
  virtual void ToggleFullscreen() = 0;
  virtual bool IsFullscreen() = 0;
  virtual bool IsShuttingDown() = 0;
  virtual void RefreshPixelOffsets(bool fullscreen) = 0;
  virtual std::string GetDefaultLanguage() = 0;
  virtual std::string GetLanguageFilePath(const std::string& language) = 0;
  // The settings object re-applies its full-screen choice; false when there is no settings object.
  virtual bool ReapplyFullscreenSetting() = 0;

  // Game flow: the time the focus came back, and the current game state.
  virtual void SetFocusReturnTime(float time) = 0;
  virtual bool HasGameState() = 0;
  virtual bool StateResumesAudioOnFocus() = 0;
  virtual bool StatePausesOnFocusLoss(bool fullscreen) = 0;
  virtual void NotifyStateFocusGained() = 0;
  virtual void NotifyStateFocusLost() = 0;

  // Audio device.
  virtual bool IsAudioPaused() = 0;
  // Suspends the voice-over that is playing (keeping its position), then pauses the device.
  virtual void PauseAudio() = 0;
  virtual void ResumeAudio() = 0;
  virtual void SwapAudioDevice(const std::string& deviceId) = 0;

  // Graphics device; each does nothing (or answers false) while there is none.
  // True while the device creates or resets its window.
  virtual bool IsGraphicsSwitchingWindow() = 0;
  // False when the device is lost.
  virtual bool TestGraphicsCooperativeLevel() = 0;
  // The device's back-buffer size and the graphics layer's window size.
  virtual void SetGraphicsWindowSize(int32_t width, int32_t height) = 0;
  // The whole reset after a mode switch: fonts, UI and device resources
  // released, the device reset to that size and mode, everything restored.
  virtual void ResetGraphicsDevice(int32_t width, int32_t height, bool fullscreen) = 0;
  // Every device object goes before the device is made again: what they were
  // made from stays, and their next use makes them on the new device.
  virtual void ReleaseGraphicsResources() = 0;
  virtual bool GetBestWideScreenRes(int32_t& width, int32_t& height, bool backBuffer) = 0;
  virtual bool GetBest43ScreenRes(int32_t& width, int32_t& height, bool backBuffer) = 0;
  virtual void ForbidPortraitFullscreen() = 0;

  // Game screens: the yes/no quit popup with that message key, the button keys
  // "YES_TXT" and "NO_TXT" and both further flags true; its confirming button
  // calls the handler's OnQuitConfirmed. False when no popup could be opened.
  virtual bool ShowQuitConfirmation(const std::u16string& messageKey) = 0;
};

}  // namespace app
