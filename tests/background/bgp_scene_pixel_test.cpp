// A three-layer parallax scene drawn on the GL device at two camera
// positions: each layer, in a band of its own, moves by the camera shift
// times its depth's follow factor, and otherwise looks the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/background/bgp_scene.h"
#include "tests/background/scene_pixel_support.h"

namespace {

using background::BGPConfig;
using background::BGPScene;
using math::Vec2;

constexpr int32_t kWidth = 128;
constexpr int32_t kHeight = 48;
// Follow factors 2 near, 1 at the game plane, 0.5 far.
constexpr const char* kPlanes = R"(
Parallax = {
  NearPlane = { Distance = 0, ScaleX = 2, ScaleY = 1, ScaleZoom = 1 },
  GamePlane = { Distance = 1, ScaleX = 1, ScaleY = 1, ScaleZoom = 1 },
  FarPlane = { Distance = 2, ScaleX = 0.5, ScaleY = 1, ScaleZoom = 1 },
}
)";

struct Band {
  const char* picture;
  uint32_t colour;
  float distance;
  int32_t row;  // a pixel row inside the band
};
constexpr Band kBands[] = {
    {"far.png", 0xFF2040E0u, 2.0f, 8},
    {"game.png", 0xFF20C040u, 1.0f, 24},
    {"near.png", 0xFFE04020u, 0.0f, 40},
};

class BGPScenePixelTest : public bgtest::ScenePixelTest {
 protected:
  void SetUp() override {
    Open(kWidth, kHeight);
    if (IsSkipped() || HasFatalFailure()) return;
    std::filesystem::create_directories(m_Dir / "framework");
    m_Dir.Write(BGPConfig::kFile, kPlanes);
    BGPConfig::Instance().Reload();
    for (const Band& b : kBands) {
      WriteImage(b.picture, gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, b.colour), 8, 8, false);
    }
  }

  // Two frames at the camera, the first to let the layers project with it;
  // the second's picture.
  std::vector<uint32_t> Shot(BGPScene& scene, const Vec2& camera) {
    for (int frame = 0; frame < 2; ++frame) {
      BeginFrame();
      if (HasFatalFailure()) return {};
      scene.Tick(0.0f);
      scene.Render(camera, 1.0f, true);
      scene.Render(camera, 1.0f, false);
      EndFrame();
    }
    return device.ReadBack();
  }
};

uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
  return pixels[size_t(y) * kWidth + size_t(x)] & 0x00FFFFFFu;
}

// The first and last column of the row showing the colour; -1, -1 when none does.
std::pair<int32_t, int32_t> Span(const std::vector<uint32_t>& pixels, int32_t row, uint32_t colour) {
  int32_t first = -1, last = -1;
  for (int32_t x = 0; x < kWidth; ++x) {
    if (At(pixels, x, row) != (colour & 0x00FFFFFFu)) continue;
    if (first < 0) first = x;
    last = x;
  }
  return {first, last};
}

TEST_F(BGPScenePixelTest, EachLayerShiftsByItsDepthsShareOfTheCameraMove) {
  // Each band a third of the height, 32 pixels wide at x = 32.
  std::string layers;
  for (int i = 0; i < 3; ++i) {
    layers += "{ Type = 'image', File = '" + std::string(kBands[i].picture) +
              "', Distance = " + std::to_string(kBands[i].distance) + ", Pos = { 0.25, " + std::to_string(i / 3.0) +
              " }, Size = { 0.25, 0.333334 } },\n";
  }
  m_Dir.Write("three.lua", "BGP = { Layers = {\n" + layers + "} }\n");
  BGPScene scene;
  ASSERT_TRUE(scene.Load("three.lua"));
  ASSERT_EQ(scene.GetLayerCount(), 3);

  const std::vector<uint32_t> before = Shot(scene, Vec2(0.0f, 0.0f));
  const std::vector<uint32_t> after = Shot(scene, Vec2(0.125f, 0.0f));  // 16 pixels to the right
  ASSERT_EQ(before.size(), size_t{kWidth} * kHeight);
  ASSERT_EQ(after.size(), before.size());

  const int32_t shifts[] = {8, 16, 32};  // far, game plane, near
  for (int i = 0; i < 3; ++i) {
    const Band& b = kBands[i];
    EXPECT_EQ(Span(before, b.row, b.colour), std::make_pair(32, 63)) << b.picture;
    EXPECT_EQ(Span(after, b.row, b.colour), std::make_pair(32 - shifts[i], 63 - shifts[i])) << b.picture;
    // The rest of the row is the same picture, moved.
    for (int32_t x = 0; x + shifts[i] < kWidth; ++x) {
      ASSERT_EQ(At(after, x, b.row), At(before, x + shifts[i], b.row)) << b.picture << " at " << x;
    }
  }
  EXPECT_NE(before, after);
}

}  // namespace
