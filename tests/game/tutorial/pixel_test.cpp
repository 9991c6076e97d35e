// A tutorial step's darkening drawn on the GL device over a white frame and
// read back: half dark away from its light, brighter under it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/tutorial/step.h"
#include "demos/bms/tutorial/visuals.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_sprite.h"
#include "engine/vfx/vfx_lighting.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

// Releases what it owns before the GL base is torn down, from the user to the used: the visuals
// were given the step and the step was made with the board.
class TutorialPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    // The base may skip the test or fail; writing the images must not go on after that.
    if (IsSkipped() || HasFatalFailure()) return;
    ui::SetImageLoadingDeferred(false);
    // The light map is made at the window's size.
    Graphics::Screen().m_WindowWidth = uipixeltest::kW;
    Graphics::Screen().m_WindowHeight = uipixeltest::kH;
    WriteImage("white.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(16u * 16u, 0xFFFFFFFFu), 16, 16, false);
    WriteImage("light.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(32u * 32u, 0xFFFFFFFFu), 32, 32, true);
  }
  void TearDown() override {
    visuals.reset();
    step.reset();
    board.reset();
    UIPixelTest::TearDown();
  }
  std::unique_ptr<KL3Well> board;
  std::unique_ptr<KL3Tutorial> step;
  std::unique_ptr<KL3TutorialDefaultVis> visuals;
};

TEST_F(TutorialPixelTest, TheBoardIsHalfDarkAwayFromTheLight) {
  board = std::make_unique<KL3Well>();
  KL3TutorialInfo info;
  info.m_LightName = "light.png";
  KL3Coord light;
  // The light stands a quarter across and halfway down, which is where the test later reads the
  // lit pixel (kW / 4, kH / 2).
  KL3Coord::ParseText("world[0.25,0.5]", light);
  info.m_LightPositions = {light};
  step = std::make_unique<KL3TutorialMatchBlocks>(board.get(), &info);
  visuals = std::make_unique<KL3TutorialDefaultVis>();
  visuals->ShowStep(step.get());
  ASSERT_NE(visuals->GetLightScene(), nullptr);
  visuals->SetActive(true);
  ui::UISprite white;
  ASSERT_TRUE(white.Set("white.png", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false));
  white.m_Position = math::Vec2(0.0f, 0.0f);
  white.m_Size = math::Vec2(1.0f, 1.0f);
  std::vector<uint32_t> pixels;
  // The light map follows the darkness the last frame drew with.
  for (int frame = 0; frame < 3; ++frame) {
    visuals->Tick(1.0f);
    pixels = DrawFrame([&] {
      white.Render();
      visuals->Render(math::Vec2(0.0f, 0.0f), 1.0f);
      return true;
    });
  }
  // One byte is enough because the scene is plain white: its channels start out equal at 255. This
  // pixel is four in from the right edge, far from the light at a quarter of the width.
  const uint32_t away = At(pixels, uipixeltest::kW - 4, uipixeltest::kH / 2) & 0xFFu;
  const uint32_t under = At(pixels, uipixeltest::kW / 4, uipixeltest::kH / 2) & 0xFFu;
  // Half of 255 is about 128, so 116 to 140 passes.
  EXPECT_NEAR(static_cast<int>(away), 128, 12) << "never darker than half";
  // The margin is relative: with 128 away from the light, the lit pixel must read above 168.
  EXPECT_GT(under, away + 40) << "the light clears the darkness";
}

}  // namespace
