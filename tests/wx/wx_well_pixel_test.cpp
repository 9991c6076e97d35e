// A 3x3 board drawn on the GL device and read back.

#include <gtest/gtest.h>

#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_sprite.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/ui/ui_pixel_support.h"
#include "tests/wx/wx_fixture.h"

namespace {

using uipixeltest::kBackground;

// Draws a small board on a real graphics device and compares single pixels of the frame read back.
// SetUp writes the block data and one plain-coloured image per token into the test's folder and
// then loads the data, so the files must exist before LoadData runs. The test places tokens, ticks
// once, renders one frame and samples each cell. TearDown destroys the board before emptying the
// visual pool, since deleted blocks put their visuals there, and closes the base fixture last.
class WellPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    // A skip or failure in the base SetUp only returns from that function, so it must be checked
    // here before going on without a device.
    if (IsSkipped() || HasFatalFailure()) return;
    std::filesystem::create_directories(m_Dir / "infos");
    m_Dir.Write("infos/wxblock.lua", wxtest::kBlockData);
    m_Dir.Write("infos/wxblockeffect.lua", wxtest::kEffectData);
    wx::WXBlockData::Instance().LoadData();
    wx::WXBlockEffectData::Instance().LoadData();
    ui::UIManager::Instance().m_CurrentLanguage = "english";
    // Images are loaded at once, because only one frame is drawn and a late image would be missing
    // from it.
    ui::SetImageLoadingDeferred(false);
    for (const auto& [name, colour] : std::vector<std::pair<std::string, uint32_t>>{
             {"tok_blue.png", 0xFF0000FFu}, {"tok_green.png", 0xFF00FF00u}, {"tok_red.png", 0xFFFF0000u}})
      WriteImage(name, gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, colour), 8, 8, false);
  }
  void TearDown() override {
    well.reset();
    wx::WXBlockVis::ClearPool();
    UIPixelTest::TearDown();
  }
  std::unique_ptr<wxtest::TestWell> well;
};

TEST_F(WellPixelTest, AThreeByThreeBoardShowsEachTokenInItsCell) {
  // Cells of 16 x 16 pixels, the board's corner 8 pixels in from the screen's.
  const math::Vec2 cell(16.0f / uipixeltest::kW, 16.0f / uipixeltest::kH);
  well = std::make_unique<wxtest::TestWell>();
  well->CreateEmpty(3, 3, 0, cell);
  well->m_Origin = math::Vec2(8.0f / uipixeltest::kW, 8.0f / uipixeltest::kH);
  const char* names[] = {"token_red", "token_green", "token_blue"};
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      if (x == 1 && y == 1) continue;  // one hole in the middle
      // (x + y) % 3 gives neighbours in a row or column different colours, so a token drawn one
      // cell off shows up as a wrong colour.
      wx::WXBlock* b = wx::WXBlock::CreateFromData(names[(x + y) % 3], well.get());
      ASSERT_NE(b, nullptr);
      ASSERT_TRUE(well->PlaceBlock(b, x, y, false));
    }
  // A tick of no length readies the blocks for drawing without moving time on.
  well->Tick(0.0f);
  const std::vector<uint32_t> pixels = DrawFrame([&] {
    well->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    return true;
  });
  const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      const uint32_t expected = (x == 1 && y == 1) ? kBackground : colours[(x + y) % 3];
      // Column x covers pixels 8 + 16x to 23 + 16x, so 16 + 16x is near its middle: column 2 spans
      // 40 to 55 and is sampled at 48. The second sample, at 9 + 16x, is one pixel in from the
      // corner.
      EXPECT_EQ(At(pixels, 16 + 16 * x, 16 + 16 * y), expected) << x << "," << y;
      // Each token keeps to its own cell.
      EXPECT_EQ(At(pixels, 9 + 16 * x, 9 + 16 * y), expected) << x << "," << y;
    }
  EXPECT_EQ(At(pixels, 4, 4), kBackground);
  // The board ends at 8 + 3 * 16 = 56, so x = 60 is outside it while y = 30 is level with its
  // middle row.
  EXPECT_EQ(At(pixels, 60, 30), kBackground) << "right of the board";
}

}  // namespace
