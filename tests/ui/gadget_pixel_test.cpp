// A dial and a reel drawn on the GL device and read back: the needle at two
// angles, and the reel half-way through a step, the incoming face above the
// outgoing one and both cut to the reel's rectangle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_gadget_widgets.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using math::Vec2;
using uipixeltest::kBackground;

class GadgetPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WriteImage("needle.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(4 * 32, 0xFFFFFFFFu), 4, 32, true);
    for (const auto& [name, colour] : std::vector<std::pair<std::string, uint32_t>>{
             {"red.png", 0xFFFF0000u}, {"green.png", 0xFF00FF00u}, {"blue.png", 0xFF0000FFu}})
      WriteImage(name, gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, colour), 8, 8, false);
  }
  void TearDown() override {
    m_Root.reset();
    UIPixelTest::TearDown();
  }

  std::vector<uint32_t> Draw() {
    EXPECT_TRUE(device.graphics->BeginScene());
    device.graphics->SetDefaultRenderStates();
    device.graphics->SetDefaultTextureStages();
    device.graphics->Clear(kBackground, 1.0f, 0, true, true, true);
    m_Root->Render(false);
    device.graphics->EndScene();
    return device.ReadBack();
  }

  std::unique_ptr<ui::UIWidget> m_Root;
};

TEST_F(GadgetPixelTest, DialAtTwoAnglesAndReelMidStep) {
  m_Root = std::make_unique<ui::UIWidget>(nullptr, "panel");
  m_Root->Init("panel", Vec2(0, 0), Vec2(1, 1));
  // The dial fills the left 64 x 64 pixels; its needle is 4 x 32 about the centre.
  auto* dial = new ui::UIDialWidget(m_Root.get(), "dial");
  dial->Init("dial", Vec2(0, 0), Vec2(0.5f, 1.0f));
  ASSERT_TRUE(m_Root->AddChild(dial));
  ASSERT_TRUE(dial->m_StateImages[ui::UIDialWidget::kDialSlot].Set("needle.png", Vec2(0, 0), Vec2(1, 1), false));
  // The reel: 32 x 32 pixels from x 64, half-way from red to green.
  auto* reel = new ui::UIRollerWidget(m_Root.get(), "reel");
  reel->Init("reel", Vec2(0.5f, 0.0f), Vec2(0.25f, 0.5f));
  ASSERT_TRUE(m_Root->AddChild(reel));
  for (const char* name : {"red.png", "green.png", "blue.png"}) reel->AddEntry(name);
  reel->m_Current = 0;
  reel->m_Target = 1;
  reel->m_Direction = 1;
  reel->m_StepTimer.m_Remaining = 0.5f;

  dial->m_Heading.SetAngle(dial->PositionToAngle(0.5f));  // straight up
  const std::vector<uint32_t> upright = Draw();
  ASSERT_EQ(upright.size(), size_t{uipixeltest::kW} * uipixeltest::kH);
  dial->m_Heading.SetAngle(dial->PositionToAngle(1.0f));  // a quarter turn
  const std::vector<uint32_t> turned = Draw();
  ASSERT_EQ(turned.size(), upright.size());

  struct Probe {
    int x, y;
    uint32_t upright, turned;
  };
  const Probe probes[] = {
      {32, 20, 0xFFFFFFFFu, kBackground},  // on the upright needle
      {32, 44, 0xFFFFFFFFu, kBackground},
      {20, 32, kBackground, 0xFFFFFFFFu},  // on the lying needle
      {44, 32, kBackground, 0xFFFFFFFFu},
      {8, 8, kBackground, kBackground},
      {80, 8, 0xFF00FF00u, 0xFF00FF00u},   // the incoming face in the top half of the reel
      {80, 24, 0xFFFF0000u, 0xFFFF0000u},  // the outgoing one below it
      {80, 40, kBackground, kBackground},  // cut off at the reel's bottom
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(At(upright, p.x, p.y), p.upright) << p.x << "," << p.y;
    EXPECT_EQ(At(turned, p.x, p.y), p.turned) << p.x << "," << p.y;
  }
}

}  // namespace
