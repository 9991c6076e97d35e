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
    Add("ClearScreen " + std::to_string(colour) + " " + std::to_string(depth) + " " + std::to_string(stencil) +
        " " + std::to_string(target) + std::to_string(depthBuffer) + std::to_string(stencilBuffer));
  }
  bool BeginScene() override {
    Add("BeginScene");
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
  bool GetBestWideScreenRes(int32_t&, int32_t&, bool) override { return false; }
  bool GetBest43ScreenRes(int32_t&, int32_t&, bool) override { return false; }
  KL3_RECORD0(ForbidPortraitFullscreen)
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
};

}  // namespace apptest
