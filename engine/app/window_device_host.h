#pragma once
// What the graphics device reads of the window handler and asks of the
// application, answered from the handler's fields: the window's client size,
// the game's render size, the desktop and the focus and orientation flags.

#include <cstdint>

#include "engine/render/dx9/dx9_graphics.h"

class WindowHandlerWin32;

class WindowDeviceHost : public Dx9Host {
 public:
  explicit WindowDeviceHost(WindowHandlerWin32& handler) : m_Handler(handler) {}

  void GetClientSize(int32_t* width, int32_t* height) override;
  int32_t GetGameWidth() override;
  int32_t GetGameHeight() override;
  void GetDesktopSize(int32_t* width, int32_t* height) override;
  void GetWindowScale(float* x, float* y) override;
  bool IsPausedInBackground() override;
  bool IsActive() override;
  bool IsMinimised() override;
  bool IsBorderless() override;
  bool IsWidescreen() override;
  bool IsWideResolutionChosen() override;
  void SetWideResolutionChosen(bool chosen) override;
  bool IsWideAspectAtStart() override;
  bool StartedPortrait() override;
  bool IsPortrait() override;
  void DestroyWindow() override;
  void ReleaseAllResources() override;
  void RefreshPixelOffsets(bool fullscreen) override;
  void AddWarning(int32_t code) override;
  // Through the handler, so the window is the box's owner.
  void ShowMessage(const char* title, const char* text) override;

 private:
  WindowHandlerWin32& m_Handler;
};
