#pragma once
// The graphics instance itself (surfaces find their device through it) on a
// hidden window, with image files written into a folder of the test's own.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/gpu/image_codec.h"
#include "engine/platform/gpu/texture_files.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/render/dx9/dx9_surface.h"
#include "engine/res/res_man.h"
#include "tests/render/image_file_support.h"
#include "tests/render/render_test_support.h"

namespace rendertest {

class InstanceTest : public ImageFileTest {
 protected:
  static constexpr int32_t kWidth = 64;
  static constexpr int32_t kHeight = 48;

  void SetUp() override {
    m_WindowSize = {Graphics::Screen().m_WindowWidth, Graphics::Screen().m_WindowHeight};
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    graphics = static_cast<Dx9Graphics*>(Graphics::CreateInstance("dx9"));
    ASSERT_NE(graphics, nullptr);
    StartOnHiddenWindow(graphics, &host, kWidth, kHeight, &m_Window);
  }

  void TearDown() override {
    gpu::AllowCompressedTextures(true);
    DX9Surface::s_ForceMipmaps = false;
    res::ResMan::Instance().DeleteAll();
    if (graphics) Graphics::Shutdown();
    graphics = nullptr;
    if (m_Window) SDL_DestroyWindow(m_Window);
    // Tests here set the window's size as their window has it; later screens
    // of the process measure their own.
    Graphics::SetWindowSize(m_WindowSize.first, m_WindowSize.second);
  }

  gpu::Device* Device() { return graphics->GetGpuDevice(); }

  DX9Surface* Load(const std::string& path) { return static_cast<DX9Surface*>(res::ResMan::Instance().Get(path)); }

  std::vector<uint32_t> ReadBack() {
    gpu::Surface* back = nullptr;
    std::vector<uint32_t> pixels;
    EXPECT_EQ(Device()->GetBackBuffer(&back), gpu::eResult::Ok);
    EXPECT_EQ(Device()->ReadRenderTarget(back, &pixels), gpu::eResult::Ok);
    return pixels;
  }

  // One frame: the image stretched over the whole back buffer, with the
  // default states and point sampling.
  void DrawFullScreen(Image* image, float u1 = 1.0f, float v1 = 1.0f) {
    ASSERT_TRUE(graphics->BeginScene());
    graphics->SetDefaultRenderStates();
    graphics->SetDefaultTextureStages();
    graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
    graphics->SetLinearFilteringFlag(true);
    graphics->SetLinearFiltering(false, 0);
    graphics->SetTexture(0, image);
    Vertex2D* v = Graphics::GetVertexBuffer2D();
    Quad(v, 0, 0, kWidth, kHeight, 0xFFFFFFFFu, 0, 0, u1, v1);
    graphics->DrawVertex2D(v, 6, 3);
    graphics->SetTexture(0, nullptr);
  }

  FakeHost host;
  Dx9Graphics* graphics = nullptr;

 private:
  SDL_Window* m_Window = nullptr;
  std::pair<int32_t, int32_t> m_WindowSize;
};

}  // namespace rendertest
