#pragma once
// Pixel tests over a 64 x 64 picture of four coloured quadrants, to see which
// part of an image lands where: the picture is written into the test's folder
// and each draw starts from a black back buffer and reads it back.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/ui_sprite.h"
#include "tests/render/folder_device_test.h"

namespace vfxtest {

constexpr uint32_t kTopLeft = 0xFFFF0000u, kTopRight = 0xFF00FF00u, kBottomLeft = 0xFF0000FFu,
                   kBottomRight = 0xFFFFFF00u, kBlack = 0xFF000000u;

class QuadrantPixelTest : public rendertest::FolderDeviceTest {
 protected:
  static constexpr uint32_t kSize = 64;

  void SetUp() override {
    FolderDeviceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::vector<uint32_t> texels(kSize * kSize);
    const uint32_t half = kSize / 2;
    for (uint32_t y = 0; y < kSize; ++y)
      for (uint32_t x = 0; x < kSize; ++x)
        texels[y * kSize + x] = y < half ? (x < half ? kTopLeft : kTopRight) : (x < half ? kBottomLeft : kBottomRight);
    WriteImage("quadrants.png", gpu::eImageFileFormat::Png, texels, kSize, kSize, false);
  }

  // The pixels after the draw was given the loaded picture.
  std::vector<uint32_t> DrawPicture(const std::function<void(ui::UISprite& picture)>& draw) {
    Graphics* g = device.graphics;
    EXPECT_TRUE(g->BeginScene());
    g->SetDefaultRenderStates();
    g->Clear(kBlack, 1.0f, 0, true, true, true);
    ui::UISprite picture;
    picture.SetImage("quadrants.png");
    EXPECT_NE(picture.GetImage(), nullptr);
    draw(picture);
    std::vector<uint32_t> pixels = device.ReadBack();
    g->EndScene();
    return pixels;
  }
};

}  // namespace vfxtest
