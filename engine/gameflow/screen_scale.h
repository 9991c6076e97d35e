#pragma once
// Drawing at the design size on any window: while scaling is on, every frame
// goes into a render target of the design size and is then presented
// stretched over the window. Off (no render target), the states draw straight
// to the screen. It also holds the reference size, against which the
// background scenes convert their coordinates.

#include <cstdint>

#include "engine/camera/abstract_camera.h"

class ImageCache;

namespace gameflow {

// Sets the view and projection of the device, and its viewport when it has one.
class ScreenScaleCamera : public camera::AbstractCamera {
 public:
  ScreenScaleCamera();
  bool Begin(bool clear) override;
  bool End() override { return true; }
};

class ScreenScale {
 public:
  static ScreenScale& Instance();

  // The command line's percentage, at least 20 %, with the reference size as
  // the design size: the window is the design size times the scale, truncated.
  void InitWithScale(float percent);
  void Init(int32_t windowWidth, int32_t windowHeight, int32_t designWidth, int32_t designHeight);
  // False while rendering or without a render target; then the frame draws directly.
  bool BeginScaledRender();
  void EndScaledRender();
  void PresentScaled();
  void Release();
  // Around a device reset: the target is given up first and made again after.
  bool OnDeviceLost();
  bool OnDeviceRestored();

  ImageCache* GetRenderTarget() const { return m_RenderTarget; }
  bool IsScaling() const { return m_RenderTarget != nullptr; }
  ScreenScaleCamera& GetCamera() { return m_Camera; }

  // A size that is not positive is ignored: scenes divide by it.
  void SetReferenceSize(float width, float height) {
    if (width > 0.0f && height > 0.0f) {
      m_ReferenceWidth = width;
      m_ReferenceHeight = height;
    }
  }
  float GetReferenceWidth() const { return m_ReferenceWidth; }
  float GetReferenceHeight() const { return m_ReferenceHeight; }

  int32_t m_WindowWidth = 1;
  int32_t m_WindowHeight = 1;
  int32_t m_DesignWidth = 1;
  int32_t m_DesignHeight = 1;
  float m_UMax = 0.0f;
  float m_VMax = 0.0f;
  int32_t m_TargetWidth = 1;
  int32_t m_TargetHeight = 1;
  bool m_Rendering = false;
  bool m_DeviceLost = false;

 private:
  ScreenScale() = default;
  // The camera's viewport over the design size, and its frame begun.
  void BeginCamera();

  ImageCache* m_RenderTarget = nullptr;
  ScreenScaleCamera m_Camera;
  float m_ReferenceWidth = 1366.0f;
  float m_ReferenceHeight = 768.0f;
};

}  // namespace gameflow
