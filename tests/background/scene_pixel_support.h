#pragma once
// Scenes drawn on the GL device at a small size and read back: the device,
// the render size and the reference size all the same, the test's folder the
// current one, and the sprite set empty.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/gameflow/screen_scale.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "tests/render/texture_test_support.h"

namespace bgtest {

class ScenePixelTest : public rendertest::ImageFileTest {
 protected:
  // Skips without a display; callers return when IsSkipped() or HasFatalFailure().
  void Open(int32_t width, int32_t height) {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    device.host.clientWidth = device.host.gameWidth = width;
    device.host.clientHeight = device.host.gameHeight = height;
    device.Start(width, height);
    if (HasFatalFailure()) return;
    Graphics::SetScreenSize(width, height);
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    gameflow::ScreenScale::Instance().SetReferenceSize(static_cast<float>(width), static_cast<float>(height));
    ui::SpriteSet::Instance().Clear();
    ui::SetImageLoadingDeferred(false);
  }
  void TearDown() override {
    if (device.graphics) {
      res::ResMan::Instance().DeleteAll();
      device.Stop();
    }
    gameflow::ScreenScale::Instance().SetReferenceSize(1366.0f, 768.0f);
    if (!m_Previous.empty()) std::filesystem::current_path(m_Previous);
  }
  // Starts a frame on a black screen with texel-exact sampling.
  void BeginFrame() {
    ASSERT_TRUE(device.graphics->BeginScene());
    device.graphics->SetDefaultRenderStates();
    device.graphics->SetDefaultTextureStages();
    device.graphics->SetLinearFiltering(false, 0);
    device.graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
  }
  void EndFrame() {
    device.graphics->SetTexture(0, nullptr);
    device.graphics->EndScene();
  }

  rendertest::ProgramDevice device;

 private:
  std::filesystem::path m_Previous;
};

}  // namespace bgtest
