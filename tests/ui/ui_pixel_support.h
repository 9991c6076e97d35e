#pragma once
// Widgets drawn on the GL device of a 128 x 64 window and read back: the
// device, the test's folder as the working folder, the pointer off the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/input/mouse.h"
#include "engine/res/res_man.h"
#include "tests/render/render_test_support.h"
#include "tests/render/texture_test_support.h"

namespace uipixeltest {

constexpr int32_t kW = 128, kH = 64;
constexpr uint32_t kBackground = 0xFF000000u;

class UIPixelTest : public rendertest::ImageFileTest {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    device.host.clientWidth = device.host.gameWidth = kW;
    device.host.clientHeight = device.host.gameHeight = kH;
    device.Start(kW, kH);
    if (HasFatalFailure()) return;
    Graphics::SetScreenSize(kW, kH);
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    input::Mouse::Instance().m_Mice[0].m_Position = math::Vec2(-5.0f, -5.0f);
  }
  // Widgets must be gone before this runs.
  void TearDown() override {
    if (device.graphics) {
      res::ResMan::Instance().DeleteAll();
      device.Stop();
    }
    if (!m_Previous.empty()) std::filesystem::current_path(m_Previous);
  }
  // One frame on the cleared background: the drawing must report that it drew.
  template <typename Draw>
  std::vector<uint32_t> DrawFrame(Draw draw) {
    EXPECT_TRUE(device.graphics->BeginScene());
    device.graphics->SetDefaultRenderStates();
    device.graphics->SetDefaultTextureStages();
    device.graphics->Clear(kBackground, 1.0f, 0, true, true, true);
    EXPECT_TRUE(draw());
    device.graphics->EndScene();
    return device.ReadBack();
  }
  static uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
    return pixels[static_cast<size_t>(y) * kW + x] | 0xFF000000u;
  }

  rendertest::ProgramDevice device;

 private:
  std::filesystem::path m_Previous;
};

}  // namespace uipixeltest
