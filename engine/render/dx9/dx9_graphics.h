#pragma once
// The rendering device the program runs on: frames, device loss and recovery,
// device creation and window placement, render states and the draw calls,
// over the device layer of engine/platform/gpu.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gpu/gpu_types.h"
#include "engine/platform/system/native_window.h"
#include "engine/render/graphics.h"
#include "engine/render/graphics_buffer.h"
#include "engine/render/window_resolution.h"

class DX9Shader;
struct ShaderProgram;

namespace gpu {
class Api;
class Device;
class PixelShader;
class Surface;
class Texture;
}  // namespace gpu

// What the device reads of the window handler and asks of it, of the
// application and of the resource manager. The window handler hands one over
// with its window; without one the device answers for a plain window of its own.
class Dx9Host {
 public:
  virtual ~Dx9Host() = default;

  virtual void GetClientSize(int32_t* width, int32_t* height) = 0;
  // The game's render size.
  virtual int32_t GetGameWidth() = 0;
  virtual int32_t GetGameHeight() = 0;
  // The desktop size sampled at start.
  virtual void GetDesktopSize(int32_t* width, int32_t* height) = 0;
  virtual void GetWindowScale(float* x, float* y) { *x = *y = 1.0f; }
  virtual bool IsPausedInBackground() { return false; }
  virtual bool IsActive() { return true; }
  virtual bool IsMinimised() { return false; }
  virtual bool IsBorderless() { return false; }
  virtual bool IsWidescreen() { return false; }
  virtual bool IsWideResolutionChosen() { return false; }
  virtual void SetWideResolutionChosen(bool chosen) {}
  virtual bool IsWideAspectAtStart() { return false; }
  virtual bool StartedPortrait() { return false; }
  virtual bool IsPortrait() { return false; }
  // Destroys the main window and stops the frame loop.
  virtual void DestroyWindow() {}
  virtual void RefreshPixelOffsets(bool fullscreen) {}
  virtual void AddWarning(int32_t code) {}
  // The application's configuration, for the forced full-screen size.
  virtual int32_t GetConfigInt(const std::string& key, int32_t defaultValue) { return defaultValue; }
  // Every loaded resource lets go of its device objects (before a new device).
  virtual void ReleaseAllResources() {}
  virtual void ReleaseUnusedResources(bool forced) {}
  virtual void ShowMessage(const char* title, const char* text);
  // The device's waits, so that tests can take them at once.
  virtual void Sleep(uint32_t milliseconds);
};

// The window-resolution rules as the device feeds them: candidate modes are
// compared after scaling the game size to them, and a mode must be landscape
// unless it is large both ways.
class Dx9WindowResolution : public WindowResolution {
 public:
  bool ScalesToFit() override { return true; }
  bool AcceptsMode(uint32_t width, uint32_t height) override { return width >= height || (width > 1023 && height > 1023); }
};

class Dx9Graphics : public Graphics {
 public:
  struct DisplayModeEntry {
    uint32_t width;
    uint32_t height;
    uint32_t refresh;
    uint32_t format;
  };

  Dx9Graphics();
  ~Dx9Graphics() override;

  // Set by the window handler before Init.
  void SetWindow(platform::NativeWindow* window) { m_Window = window; }
  // Null goes back to the built-in answers.
  void SetHost(Dx9Host* host);

  bool Init() override;
  bool InitWindow(int32_t width, int32_t height, bool fullscreen) override;
  void RegisterFormats() override;
  Image* LoadImageFromFile(const std::string& name) override;
  Image* CreateImage(const uint8_t* bytes, uint32_t count) override;
  DynamicImage* CreateDynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel) override;
  TheoraStream* CreateTheoraStream(const std::string& name) override;
  // Runs the pending screenshot; the end of every scene calls it.
  void FlushScreenshot();
  // The name of a result code for the logs; "no error" for a code without one.
  static std::string GetErrorText(int32_t result);
  static std::string GetOSName();
  void EnumerateDisplayModes(uint32_t format, uint32_t minWidth, uint32_t minHeight, uint32_t minRefresh,
                             bool restart);
  const std::vector<DisplayModeEntry>& GetDisplayModes() const { return m_DisplayModes; }
  bool SupportsPS30() const { return m_SupportsPS30; }
  Dx9WindowResolution& GetResolutions(bool sixteenBit) { return sixteenBit ? m_Resolutions16 : m_Resolutions32; }
  void GetNativeMode(uint32_t* width, uint32_t* height, uint32_t* bits) const {
    *width = m_NativeWidth;
    *height = m_NativeHeight;
    *bits = m_NativeBits;
  }
  void* GetDevice() override;
  int32_t GetBestWideScreenRes(int32_t* width, int32_t* height, bool forBackBuffer) override;
  int32_t GetBest43ScreenRes(int32_t* width, int32_t* height, bool forBackBuffer) override;
  bool ReleaseDevice() override;
  bool DestroyDevice() override;
  bool ResetWindow(int32_t width, int32_t height, bool fullscreen) override;
  bool TestCooperativeLevel() override;
  bool BeginScene() override;
  void EndScene() override;
  void Clear(uint32_t colour, float z, uint32_t stencil, bool clearTarget, bool clearDepth,
             bool clearStencil) override;
  bool Present() override;
  void BeginBounds() override;
  void EndBounds(math::Vec2* min, math::Vec2* max) override;
  void SetShaderParams(float width, float height) override;
  void SetDefaultRenderStates() override;
  void SetDefaultTextureStages() override;
  void SetTexStage(uint32_t stage, int32_t kind, int32_t value) override;
  void SetRenderState(int32_t kind, int32_t value) override;
  void SetTexture(uint32_t stage, Image* image) override;
  void SetTextureWrap(uint32_t stage, bool wrapU, bool wrapV) override;
  void SetTransform(int32_t kind, const math::Mat4& matrix) override;
  void SetViewport(const Viewport& viewport) override;
  void DrawVertex2D(Vertex2D* vertices, uint32_t count, int32_t kind) override;
  void DrawIndexVertex2D(Vertex2D* vertices, uint32_t count, const uint16_t* indices, uint32_t indexCount,
                         int32_t kind) override;
  void DrawFatIndexVertex2D(FatVertex2D* vertices, uint32_t count, const uint16_t* indices, uint32_t indexCount,
                            int32_t kind) override;
  void DrawVertex3D(Vertex3D* vertices, uint32_t count, int32_t kind) override;
  void DrawIndexVertex3D(Vertex3D* vertices, uint32_t count, const uint16_t* indices, uint32_t indexCount,
                         int32_t kind) override;
  void BeginStencil(int32_t function, uint32_t reference, uint32_t writeMask, int32_t failOperation,
                    int32_t passOperation, int32_t depthFailOperation) override;
  void EndStencil() override;
  std::string GetGraphicsInfo() override { return m_GraphicsInfo; }
  std::string GetSystemInfo() override { return m_SystemInfo; }
  bool GetAvailableTextureMem(uint32_t* out, bool inMegabytes) override;
  bool IsDeviceUsable() override { return !IsDeviceLost(); }
  // Decided once, from the desktop size at start: at least 1024 both ways.
  bool CanRunInPortrait() override;
  bool IsInScene() override { return m_InScene; }
  int32_t GetTextureBindsPerFrame() override;
  bool IsDeviceLost() override { return m_Lost || m_RecreatePending || m_Initializing || m_Resetting; }
  bool IsRecreatePending() override { return m_RecreatePending; }
  bool IsInitializing() override { return m_Initializing; }
  bool IsResetting() override { return m_Resetting; }
  void SetLinearFiltering(bool linear, uint32_t stage) override;
  void ReleaseResources() override;
  void SetGammaRamp(float r, float g, float b) override;
  bool IsFullscreen() override { return !m_Windowed; }

  // Shader packages: "shaders/*.glsl" found, "shaders/shaderpackages.lua" read.
  void LoadShaderPackages() override;
  void ReleaseShaderPackages() override;
  Shader* FindShaderPackage(const std::string& name) override;
  Shader* GetShaderPackage(const std::string& name) override;
  Shader* GetActiveShader() override;
  void ApplyShaderParams() override;
  // Reads the package file into the package map; the programs' files must be found.
  void ReadShaderPackages(const std::string& file);
  // The program compiled, on its first call; null, logged once, when the driver refuses it.
  gpu::PixelShader* CompileProgram(ShaderProgram* program);
  ShaderProgram* FindShaderProgram(const std::string& baseName);
  size_t GetShaderPackageCount() const { return m_Packages.size(); }
  // The screen copies as the ping-pong pair of multi-pass shaders, made when
  // first asked for without making the frame copy run.
  gpu::Surface* GetPingPongSurface(int32_t index);
  gpu::Texture* GetPingPongTexture(int32_t index);
  // Binds a device texture to a stage outside the image bookkeeping.
  void SetGpuTexture(uint32_t stage, gpu::Texture* texture);
  // Makes the cache pool and its two 1024 x 1024 caches, unless render targets are off.
  void ReserveImageCaches();

  bool CreateDevice(int32_t width, int32_t height, bool fullscreen);
  bool RecreateDevice(int32_t width, int32_t height, bool fullscreen);
  void BuildPresentationParams(int32_t width, int32_t height, bool fullscreen);
  void SetupWindow(int32_t width, int32_t height, bool fullscreen, bool activate);
  void UpdateScale(int32_t width, int32_t height);
  bool CanRender();

  gpu::Device* GetGpuDevice() const { return m_Device.get(); }
  // The two screen-sized copies the frame leaves behind; the first holds the
  // last presented frame. They are made on first use, and the first is only
  // kept up to date while it is asked for: a reader asks in every frame it
  // reads, before the frame draws into the back buffer, and gets the frame
  // presented before.
  gpu::Texture* GetFrameCopy(int32_t index);
  const gpu::PresentParams& GetPresentParams() const { return m_PresentParams; }
  float GetDepthCounter() const { return m_DepthCounter; }
  bool IsLostWaiting() const { return m_LostWaiting; }

 private:
  struct FrameCopy {
    std::unique_ptr<gpu::Texture> texture;
    gpu::Surface* surface = nullptr;
  };

  bool InitCaps();
  int32_t BestScreenRes(int32_t* width, int32_t* height, bool forBackBuffer, bool wide);
  void ReleaseFrameCopies();
  // Marks the copies as due; they are made when first asked for.
  void CreateFrameCopies();
  void MakeFrameCopies();
  void CopyPresentedFrame();
  void ReleaseBufferSets();
  void ForgetStateCaches();
  void MarkVertices(Vertex2D* vertices, uint32_t count);
  bool Prepare(void* vertices, uint32_t count, uint32_t stride, int32_t kind, uint32_t elements, uint32_t* type,
               uint32_t* primitives);
  void Pause(uint32_t milliseconds) { m_Host->Sleep(milliseconds); }

  std::unique_ptr<gpu::Api> m_Api;
  std::unique_ptr<gpu::Device> m_Device;
  gpu::DisplayMode m_DisplayMode;
  gpu::PresentParams m_PresentParams;
  int32_t m_VertexProcessing = 2;
  bool m_HardwareTnL = true;
  bool m_HasDepth = false;
  bool m_HasStencil = false;
  bool m_Lost = true;
  bool m_LostWaiting = false;
  bool m_RecreatePending = false;
  bool m_Initializing = false;
  bool m_Resetting = false;
  bool m_InScene = false;
  int32_t m_CooperativeFailures = 0;  // in a row, inside ResetWindow
  int32_t m_ResetFailures = 0;        // in a row
  std::vector<DisplayModeEntry> m_DisplayModes;
  std::string m_GraphicsInfo;
  std::string m_SystemInfo;
  uint32_t m_Adapter = 0;
  uint32_t m_ResetWidth = 0;
  uint32_t m_ResetHeight = 0;
  GraphicsBufferSets m_VertexSets;
  GraphicsBufferSets m_IndexSets;
  Image* m_StageImages[2] = {};
  float m_DepthCounter = 0.0f;
  int32_t m_RenderStateCache[12];
  int32_t m_TexStageCache[2][7];
  platform::NativeWindow* m_Window = nullptr;
  FrameCopy m_FrameCopies[2];
  bool m_FrameCopiesDue = false;
  bool m_FrameCopyCurrent = false;    // copy 0 holds the last presented frame
  int32_t m_FrameCopyPresents = 0;    // presents that still copy for a reader
  float m_BoundsMinX = 9999.0f;
  float m_BoundsMinY = 9999.0f;
  float m_BoundsMaxX = 0.0f;
  float m_BoundsMaxY = 0.0f;
  bool m_BoundsOn = false;
  int32_t m_TextureBinds[10] = {};  // this frame's count, then the nine frames before it
  uint32_t m_NativeWidth = 0;
  uint32_t m_NativeHeight = 0;
  uint32_t m_NativeBits = 0;
  Dx9WindowResolution m_Resolutions32;
  Dx9WindowResolution m_Resolutions16;
  bool m_SupportsPS30 = false;
  int32_t m_PortraitDecision = -1;  // not decided yet
  bool m_Has32BitMode = false;  // the mode survey listed one

  // By base name; the first file of a name wins.
  std::map<std::string, ShaderProgram> m_ShaderPrograms;
  std::map<std::string, std::unique_ptr<DX9Shader>> m_Packages;

  std::unique_ptr<Dx9Host> m_OwnHost;
  Dx9Host* m_Host = nullptr;
};
