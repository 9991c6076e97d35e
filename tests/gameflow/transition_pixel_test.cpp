// Transitions and a popup drawn on the GL device and read back: a fade at its
// midpoint over a white screen, a grid at its start, and a popup's frame over
// the panel of the screen below it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/transition_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_animations.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using uipixeltest::kH;
using uipixeltest::kW;

// Draws transitions and a popup into a real frame and compares single pixels of what is read back.
// The transition tests ask the manager for a pair of halves, move the out half to the wanted time
// and render it over a white quad, so a changed pixel is one the transition covered. The popup
// test goes through the popup and UI managers, which are process-wide instances. TearDown
// therefore empties the popups first, because they point at root panels that the UI manager holds,
// and then the panels.
class TransitionPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void TearDown() override {
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    UIPixelTest::TearDown();
  }
  static void White() {
    Vertex2D* v = Graphics::GetVertexBuffer2D();
    const uint32_t n = Graphics::BuildQuad(v, math::Vec2(0, 0), math::Vec2(1, 1), math::Vec2(0, 0), math::Vec2(1, 1),
                                           0xFFFFFFFFu);
    // With no texture bound, a texture left by an earlier draw cannot tint the white quad.
    Graphics::Instance()->SetTexture(0, nullptr);
    Graphics::Instance()->DrawVertex2D(v, n, 3);
  }
  // Renders the transition after the white quad in one frame, so whatever it leaves uncovered
  // reads back as 0xFFFFFFFF.
  std::vector<uint32_t> Over(gameflow::GameTransition& t) {
    return DrawFrame([&] {
      White();
      t.Render();
      return true;
    });
  }

  gameflow::TransitionManager transitions;
  std::unique_ptr<gameflow::GameTransition> out;
  std::unique_ptr<gameflow::GameTransition> in;
};

TEST_F(TransitionPixelTest, AFadeAtItsMidpointHalfCoversTheScreen) {
  transitions.GetTransition("fade", out, in);
  ASSERT_NE(out, nullptr);
  // Half-transparent black over white gives about 255 * 0.5 = 128, which is the 0x80 expected
  // below.
  out->Update(0.4f);
  const std::vector<uint32_t> pixels = Over(*out);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {64, 32}, {kW - 1, kH - 1}}) {
    const uint32_t p = At(pixels, x, y);
    // Pixels are ARGB: the low byte is blue and bits 16 to 23 are red. The tolerance of 3 absorbs
    // rounding in the blend.
    EXPECT_NEAR(static_cast<int>(p & 0xFFu), 0x80, 3) << std::hex << p;
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFFu), 0x80, 3) << std::hex << p;
  }
  // The in half at its start covers everything.
  EXPECT_EQ(At(Over(*in), 64, 32), 0xFF000000u);
}

TEST_F(TransitionPixelTest, AGridAtItsStartCoversOnlyTheTopLeftCell) {
  transitions.GetTransition("grid", out, in);
  ASSERT_NE(out, nullptr);
  const std::vector<uint32_t> pixels = Over(*out);
  // A cell is 128/60 by 64/40 pixels, drawn one pixel larger.
  EXPECT_EQ(At(pixels, 0, 0), 0xFF000000u);
  // The enlarged cell is about 3.1 by 2.6 pixels, so (1, 1) lies inside it, while (5, 0) is to its
  // right and (0, 4) below it.
  EXPECT_EQ(At(pixels, 1, 1), 0xFF000000u);
  EXPECT_EQ(At(pixels, 5, 0), 0xFFFFFFFFu);
  EXPECT_EQ(At(pixels, 0, 4), 0xFFFFFFFFu);
  EXPECT_EQ(At(pixels, 64, 32), 0xFFFFFFFFu);
}

TEST_F(TransitionPixelTest, APopupShowsItsFrameOverThePanelBelow) {
  WriteImage("red.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, 0xFFFF0000u), 8, 8, false);
  WriteImage("blue.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, 0xFF0000FFu), 8, 8, false);
  m_Dir.Write("screen.ui", "Panel = { Name = 'screen', Pos = { 0, 0 }, Size = { 1, 1 }, MouseOff = 'red.png' }\n");
  std::filesystem::create_directories(m_Dir / "ui");
  // The root names no image, so only the frame paints. It spans x 32 to 96 and y 16 to 48 of the
  // 128 by 64 screen: (64, 32) falls inside and (10, 5) outside.
  m_Dir.Write("ui/box.ui",
              "Panel = { Name = 'Box', Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
              "  { Name = 'frame', Pos = { 0.25, 0.25 }, Size = { 0.5, 0.5 }, MouseOff = 'blue.png' } } }\n");
  gameflow::UIPopupAnimations::Instance().LoadFile("none.lua");
  ui::UIManager& manager = ui::UIManager::Instance();
  ASSERT_NE(manager.AddPanel("screen.ui"), nullptr);
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  popups.m_RefuseWhileBusy = false;
  ASSERT_NE(popups.ShowPopup("box", 0, 0, false, true), nullptr);
  const auto draw = [&] {
    manager.Render(math::Vec2(0, 0), 1.0f);
    return true;
  };
  EXPECT_EQ(At(DrawFrame(draw), 64, 32), 0xFFFF0000u);  // queued: not yet shown
  // A tick of zero length is enough, since the queued show does not wait for time to pass.
  popups.Tick(0.0f);
  const std::vector<uint32_t> pixels = DrawFrame(draw);
  EXPECT_EQ(At(pixels, 64, 32), 0xFF0000FFu);
  EXPECT_EQ(At(pixels, 10, 5), 0xFFFF0000u);
  EXPECT_EQ(manager.GetTopPanel(true), popups.FindPopup("box", false, false)->m_Root);
}

}  // namespace
