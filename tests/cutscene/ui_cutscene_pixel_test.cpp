// A UI cutscene on the GL device: the widgets go through a real atlas page
// and come back as quads. Frame 15 of a small panel is read back and held
// against the picture it should make: the moved square half-way along its
// path, the tinted box half-way to its colour, nothing where the hidden
// panel's widgets themselves stand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/cutscene/ui_cutscene.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/render/atlas_cache.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "tests/cutscene/lua_text.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using uipixeltest::kH;
using uipixeltest::kW;

const char* const kPanel = R"(
Panel = {
  Name = "pixels", Pos = { 0, 0 }, Size = { 1, 1 },
  Children = {
    { Name = "square", Pos = { 0.0625, 0.125 }, Size = { 0.125, 0.25 }, MouseOff = "red.png" },
    { Name = "box", Pos = { 0.5, 0.5 }, Size = { 0.25, 0.25 }, MouseOff = "white.png" },
  },
}
)";

// Authored on the test's own 128 x 64 screen.
const char* const kScene = R"(
UICutscene = { Settings = { UIFile = "ui/pixels.ui", NativeWidth = 128, NativeHeight = 64 }, Elements = {
  { Name = "mover", Widget = "square", Timeline = {
    { Name = "Pos", Type = 1, Values = { { Frame = 0, Value = { 0.125, 0.25 } }, { Frame = 30, Value = { 0.875, 0.25 } } } } } },
  { Name = "tint", Widget = "box", Timeline = {
    { Name = "Color", Type = 3, Values = { { Frame = 0, Value = { 1, 1, 1, 1 } }, { Frame = 30, Value = { 0, 1, 0, 1 } } } } } },
} }
)";

class UICutscenePixelTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ui::SetImageLoadingDeferred(false);
    AtlasCache::Instance().ClearAll();
    Solid("red.png", 0xFFFF0000u);
    Solid("white.png", 0xFFFFFFFFu);
    std::filesystem::create_directories(m_Dir / "ui");
    m_Dir.Write("ui/pixels.ui", kPanel);
  }
  void TearDown() override {
    AtlasCache::Instance().ClearAll();
    ui::UIManager::Instance().RemoveAllPanels();
    ui::SpriteSet::Instance().Clear();
    UIPixelTest::TearDown();
  }
  void Solid(const std::string& name, uint32_t colour) {
    WriteImage(name, gpu::eImageFileFormat::Png, std::vector<uint32_t>(16 * 16, colour), 16, 16, false);
  }
};

TEST_F(UICutscenePixelTest, FrameFifteenMatchesItsPicture) {
  cutscene::UICutscene scene;
  testutil::LuaText lua(kScene);
  ASSERT_TRUE(lua.Ran());
  ASSERT_TRUE(scene.LoadState(lua.State()));
  const std::vector<uint32_t> pixels = DrawFrame([&] {
    scene.Tick(0.0f, false);  // the atlas page is filled here
    scene.SetTime(15.0f * 0.033333335f + 0.001f);
    scene.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    return true;
  });
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kW * kH));

  // The picture frame 15 should make: black, a 16 x 16 red square about (64, 16),
  // a 32 x 16 box at (64, 32) half-way from white to green.
  std::vector<uint32_t> reference(static_cast<size_t>(kW * kH), uipixeltest::kBackground);
  for (int y = 8; y < 24; ++y)
    for (int x = 56; x < 72; ++x) reference[static_cast<size_t>(y) * kW + x] = 0xFFFF0000u;
  for (int y = 32; y < 48; ++y)
    for (int x = 64; x < 96; ++x) reference[static_cast<size_t>(y) * kW + x] = 0xFF80FF80u;

  // Edges may blend by a texel; every pixel one away from an edge must match.
  auto nearEdge = [](int x, int y) {
    auto near = [](int v, int edge) { return v >= edge - 1 && v <= edge; };
    return near(x, 56) || near(x, 72) || near(x, 64) || near(x, 96) || near(y, 8) || near(y, 24) ||
           near(y, 32) || near(y, 48);
  };
  int wrong = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (nearEdge(x, y)) continue;
      const uint32_t got = At(pixels, x, y), want = reference[static_cast<size_t>(y) * kW + x];
      bool same = true;
      for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((got >> shift) & 0xFFu), b = static_cast<int>((want >> shift) & 0xFFu);
        same = same && std::abs(a - b) <= 3;
      }
      if (!same && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " got " << got << " want " << want;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
