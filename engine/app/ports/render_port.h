#pragma once
// The application's calls into the graphics device, the fonts' device side,
// sprites, the atlas, alpha masks, debug shapes and the resource registry.

#include <cstdint>
#include <string>

namespace app {

class RenderPort {
 public:
  virtual ~RenderPort() = default;

  virtual void CreateFontTextBuffer() = 0;
  virtual bool HasGraphics() = 0;
  virtual void NotifyGraphicsReload() = 0;
  virtual void SetRenderFlag(bool on) = 0;
  virtual void SetDefaultRenderStates() = 0;
  virtual void ClearScreen(uint32_t colour, float depth, uint32_t stencil, bool target, bool depthBuffer,
                           bool stencilBuffer) = 0;
  virtual bool BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual void Present() = 0;
  virtual void DestroyGraphics() = 0;
  virtual bool IsGraphicsSwitchingWindow() = 0;
  virtual bool TestGraphicsCooperativeLevel() = 0;
  virtual void SetGraphicsWindowSize(int32_t width, int32_t height) = 0;
  // Fonts, UI and device resources released, the device reset, all restored.
  virtual void ResetGraphicsDevice(int32_t width, int32_t height, bool fullscreen) = 0;
  virtual bool GetBestWideScreenRes(int32_t& width, int32_t& height, bool backBuffer) = 0;
  virtual bool GetBest43ScreenRes(int32_t& width, int32_t& height, bool backBuffer) = 0;
  virtual void ForbidPortraitFullscreen() = 0;
  virtual bool SupportsPortraitFullscreen() = 0;
  // Creates the device for the window in that mode and size.
  virtual bool InitGraphicsWindow(int32_t width, int32_t height, bool fullscreen) = 0;
  virtual void RegisterImageFormats() = 0;
  // The hardware level the capability scan found: 0, 1 or 3.
  virtual int32_t GetGraphicsClass() = 0;
  // The factor the game area is scaled by on screen.
  virtual float GetGraphicsScale() = 0;
  virtual void SetPixelOffsets(int32_t x, int32_t y) = 0;
  virtual void ClearAlphaMasks() = 0;
  virtual void RenderQueuedTexts() = 0;
  virtual void ClearFontCustomDraws() = 0;
  virtual void ShutdownFonts() = 0;
  virtual void RenderDebugShapes() = 0;
  virtual void ClearAtlas() = 0;
  // What the video decoding threads read before a clip is heard: audible
  // while the window has the focus and is not paused; volume 0..1.
  virtual void SetVideoSoundState(bool audible, float volume) = 0;
  virtual void AddSpriteSet(const std::string& file) = 0;
  virtual void ClearSprites() = 0;
  virtual void ReleaseAllResources() = 0;
  virtual void DeleteAllResources() = 0;
};

// Reaches the device, the font manager, the sprite sets and the caches.
class DefaultRenderPort : public RenderPort {
 public:
  void CreateFontTextBuffer() override;
  bool HasGraphics() override;
  void NotifyGraphicsReload() override;
  void SetRenderFlag(bool on) override;
  void SetDefaultRenderStates() override;
  void ClearScreen(uint32_t colour, float depth, uint32_t stencil, bool target, bool depthBuffer,
                   bool stencilBuffer) override;
  bool BeginScene() override;
  void EndScene() override;
  void Present() override;
  void DestroyGraphics() override;
  bool IsGraphicsSwitchingWindow() override;
  bool TestGraphicsCooperativeLevel() override;
  void SetGraphicsWindowSize(int32_t width, int32_t height) override;
  void ResetGraphicsDevice(int32_t width, int32_t height, bool fullscreen) override;
  bool GetBestWideScreenRes(int32_t& width, int32_t& height, bool backBuffer) override;
  bool GetBest43ScreenRes(int32_t& width, int32_t& height, bool backBuffer) override;
  void ForbidPortraitFullscreen() override;
  bool SupportsPortraitFullscreen() override;
  bool InitGraphicsWindow(int32_t width, int32_t height, bool fullscreen) override;
  void RegisterImageFormats() override;
  int32_t GetGraphicsClass() override;
  float GetGraphicsScale() override;
  void SetPixelOffsets(int32_t x, int32_t y) override;
  void ClearAlphaMasks() override;
  void RenderQueuedTexts() override;
  void ClearFontCustomDraws() override;
  void ShutdownFonts() override;
  void RenderDebugShapes() override;
  void ClearAtlas() override;
  void SetVideoSoundState(bool audible, float volume) override;
  void AddSpriteSet(const std::string& file) override;
  void ClearSprites() override;
  void ReleaseAllResources() override;
  void DeleteAllResources() override;
};

}  // namespace app
