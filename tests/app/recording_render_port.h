/*
 * Logs drawing and device calls in the shared list and answers the queries from public fields that
 * a test sets beforehand. Nothing is drawn, and the only calls that change those fields are
 * destroying the graphics, opening a device window while a limit is set, and setting the video
 * sound. A test can thus play through a failing device or a missing screen mode and compare the
 * resulting order of calls.
 */
#pragma once
// Records the application's drawing and device calls; whether a device
// exists and whether a scene begins are the test's to set.
#include <cstdint>
#include <string>

#include "engine/app/ports/render_port.h"
#include "tests/app/recorder.h"

namespace apptest {

class RecordingRenderPort : public app::RenderPort, public Recorder {
 public:
  using Recorder::Recorder;

  KL3_RECORD0(CreateFontTextBuffer)
  bool HasGraphics() override { return m_Graphics; }
  KL3_RECORD0(NotifyGraphicsReload)
  KL3_RECORD_BOOL(SetRenderFlag)
  KL3_RECORD0(SetDefaultRenderStates)
  void ClearScreen(uint32_t colour, float depth, uint32_t stencil, bool target, bool depthBuffer,
                   bool stencilBuffer) override {
    // The three switches print as digits without spaces: colour 0, depth 1, stencil 0 with target
    // and depth buffer on gives "ClearScreen 0 1.000000 0 110".
    Add("ClearScreen " + std::to_string(colour) + " " + std::to_string(depth) + " " + std::to_string(stencil) +
        " " + std::to_string(target) + std::to_string(depthBuffer) + std::to_string(stencilBuffer));
  }
  bool BeginScene() override {
    Add("BeginScene");
    // A refused scene is still recorded, so the list shows the attempt without a matching
    // EndScene.
    return m_SceneBegins;
  }
  KL3_RECORD0(EndScene)
  KL3_RECORD0(Present)
  void DestroyGraphics() override {
    Add("DestroyGraphics");
    m_Graphics = false;
  }
  bool IsGraphicsSwitchingWindow() override { return false; }
  bool TestGraphicsCooperativeLevel() override { return true; }
  void SetGraphicsWindowSize(int32_t, int32_t) override { Add("SetGraphicsWindowSize"); }
  void ResetGraphicsDevice(int32_t, int32_t, bool) override { Add("ResetGraphicsDevice"); }
  bool GetBestWideScreenRes(int32_t& w, int32_t& h, bool backBuffer) override {
    return Best("GetBestWideScreenRes", m_BestWide, w, h, backBuffer);
  }
  bool GetBest43ScreenRes(int32_t& w, int32_t& h, bool backBuffer) override {
    return Best("GetBest43ScreenRes", m_Best43, w, h, backBuffer);
  }
  KL3_RECORD0(ForbidPortraitFullscreen)
  bool SupportsPortraitFullscreen() override { return m_Portrait; }
  bool InitGraphicsWindow(int32_t w, int32_t h, bool fullscreen) override {
    Add("InitGraphicsWindow " + std::to_string(w) + "x" + std::to_string(h) + (fullscreen ? " full" : " windowed"));
    // A limit of 1 lets the first call succeed and go down to 0, and the next one fails. A
    // negative value is never counted down. A full-screen attempt that m_FullscreenFails turns
    // down still uses up one of the limit.
    if (m_WindowInits == 0) return false;
    if (m_WindowInits > 0) --m_WindowInits;
    return !(fullscreen && m_FullscreenFails);
  }
  KL3_RECORD0(RegisterImageFormats)
  int32_t GetGraphicsClass() override { return m_Class; }
  float GetGraphicsScale() override { return m_Scale; }
  // Kept, not recorded: every frame sets it.
  void SetVideoSoundState(bool audible, float volume) override {
    m_VideoAudible = audible;
    m_VideoVolume = volume;
  }
  bool m_VideoAudible = false;
  // Stays at -1 until the first SetVideoSoundState, which tells an unset volume from one of 0.
  float m_VideoVolume = -1.0f;
  void SetPixelOffsets(int32_t x, int32_t y) override {
    Add("SetPixelOffsets " + std::to_string(x) + "," + std::to_string(y));
  }
  KL3_RECORD0(ClearAlphaMasks)
  KL3_RECORD0(RenderQueuedTexts)
  KL3_RECORD0(ClearFontCustomDraws)
  KL3_RECORD0(ShutdownFonts)
  KL3_RECORD0(RenderDebugShapes)
  KL3_RECORD0(ClearAtlas)
  KL3_RECORD_TEXT(AddSpriteSet)
  KL3_RECORD0(ClearSprites)
  KL3_RECORD0(ReleaseAllResources)
  KL3_RECORD0(DeleteAllResources)

  bool m_Graphics = false;
  bool m_SceneBegins = true;
  bool m_Portrait = false;         // portrait full screen allowed
  int32_t m_WindowInits = -1;      // device windows that succeed; -1: all
  bool m_FullscreenFails = false;  // every full-screen device window fails
  int32_t m_Class = 3;
  float m_Scale = 1.0f;
  int32_t m_BestWide[2] = {0, 0};  // 0 x 0: no such mode
  int32_t m_Best43[2] = {0, 0};

 private:
  // Answers both resolution queries. Only the width decides whether a mode exists; without one, w
  // and h keep what the caller had in them.
  bool Best(const char* name, const int32_t (&mode)[2], int32_t& w, int32_t& h, bool backBuffer) {
    Add(std::string(name) + (backBuffer ? " 1" : " 0"));
    if (mode[0] == 0) return false;
    w = mode[0];
    h = mode[1];
    return true;
  }
};

}  // namespace apptest
