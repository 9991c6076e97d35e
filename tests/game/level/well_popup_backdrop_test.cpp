// The popup wrapper's blurred backdrop on the GL device: a capture of the
// scene, softened and tinted, drawn over the whole screen behind the popup,
// faded with it, brought back after the device lost it; and the switch that
// hides the popup manager's own dimming backdrop until the popup closes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "demos/bms/level/well_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfx/vfx_blur.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using uipixeltest::kH;
using uipixeltest::kW;

constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr int32_t kTriangleList = 3;

int32_t Red(uint32_t p) { return static_cast<int32_t>((p >> 16) & 0xFF); }
int32_t Green(uint32_t p) { return static_cast<int32_t>((p >> 8) & 0xFF); }
int32_t Blue(uint32_t p) { return static_cast<int32_t>(p & 0xFF); }

class PopupBackdropTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::filesystem::create_directories(m_Dir / "ui");
    m_Dir.Write("ui/minimap_test.ui",
                "Panel = { Name = \"minimap_test\", Pos = { 0.8, 0.8 }, Size = { 0.1, 0.1 } }\n");
  }
  void TearDown() override {
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    UIPixelTest::TearDown();
  }
  // The scene: a white square of 16 pixels at (32, 16), drawn at the
  // backdrop's scale as its owner draws the scene into a capture.
  void DrawScene(float scale) {
    Graphics* g = device.graphics;
    g->SetDefaultRenderStates();
    g->SetTexture(0, nullptr);
    Vertex2D* v = Graphics::GetVertexBuffer2D();
    const uint32_t n =
        Graphics::BuildQuad(v, math::Vec2(32.0f / kW, 16.0f / kH) * scale, math::Vec2(16.0f / kW, 16.0f / kH) * scale,
                            math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0xFFFFFFFFu);
    g->DrawVertex2D(v, n, kTriangleList);
  }
  // A frame on blue with only the popup's backdrop drawn.
  std::vector<uint32_t> Backdrop(KL3LevelPopup& popup) {
    Graphics* g = device.graphics;
    EXPECT_TRUE(g->BeginScene());
    g->SetDefaultRenderStates();
    g->Clear(kBlue, 1.0f, 0, true, true, true);
    popup.Render();
    g->EndScene();
    return device.ReadBack();
  }
  static uint32_t Pixel(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
    return pixels[static_cast<size_t>(y) * kW + x];
  }
  static void ExpectColour(uint32_t p, int32_t r, int32_t g, int32_t b, const char* where) {
    EXPECT_NEAR(Red(p), r, 3) << where;
    EXPECT_NEAR(Green(p), g, 3) << where;
    EXPECT_NEAR(Blue(p), b, 3) << where;
  }
};

TEST_F(PopupBackdropTest, ACaptureIsDrawnBlurredAndTintedOverTheScreenAndFadesWithThePopup) {
  KL3LevelPopup popup("minimap_test");
  ASSERT_NE(popup.GetPopup(), nullptr);
  EXPECT_EQ(Pixel(Backdrop(popup), 40, 24), kBlue) << "nothing is drawn before a capture";

  ASSERT_TRUE(device.graphics->BeginScene());
  ASSERT_TRUE(popup.BeginCapture());
  DrawScene(popup.m_BackdropScale);
  popup.EndCapture();
  device.graphics->EndScene();
  ASSERT_NE(popup.GetBackdrop(), nullptr);
  EXPECT_TRUE(popup.IsBackdropCaptured());
  EXPECT_FLOAT_EQ(popup.m_BackdropScale, 0.5f);
  ASSERT_NE(popup.GetBackdrop()->GetTarget(), nullptr);
  EXPECT_EQ(popup.GetBackdrop()->GetTarget()->m_Width, uint32_t{kW / 2}) << "captured at half the screen's size";

  const std::vector<uint32_t> shown = Backdrop(popup);
  // The square's middle in the tint (0.4, 0.4, 0.5); the scene's black hides the blue.
  ExpectColour(Pixel(shown, 40, 24), 102, 102, 127, "inside the square");
  ExpectColour(Pixel(shown, 100, 40), 0, 0, 0, "the scene's black");
  // Softened: light spreads past the square's edge, which a sharp copy would not show.
  EXPECT_GT(Red(Pixel(shown, 30, 24)), 12) << "left of the square";
  EXPECT_LT(Red(Pixel(shown, 30, 24)), 80) << "left of the square";
  EXPECT_GT(Red(Pixel(shown, 40, 14)), 12) << "above the square";

  // Half-way through the fade the backdrop lets half the screen through.
  popup.StartFade();
  popup.Tick(KL3LevelPopup::kFadeTime / 2.0f);
  ExpectColour(Pixel(Backdrop(popup), 40, 24), 51, 51, 191, "half faded");
}

TEST_F(PopupBackdropTest, ABackdropTheDeviceLostIsRestoredFromItsCopy) {
  KL3LevelPopup popup("minimap_test");
  ASSERT_TRUE(device.graphics->BeginScene());
  ASSERT_TRUE(popup.BeginCapture());
  DrawScene(popup.m_BackdropScale);
  popup.EndCapture();
  device.graphics->EndScene();

  device.graphics->ReleaseResources();  // what a device reset does to every render target
  popup.Tick(0.0f);
  EXPECT_FALSE(popup.IsBackdropCaptured()) << "the capture is gone with the target's content";
  ExpectColour(Pixel(Backdrop(popup), 40, 24), 102, 102, 127, "restored");
}

TEST_F(PopupBackdropTest, HidingTheManagersBackdropLastsUntilThePopupCloses) {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  KL3LevelPopup popup("minimap_test");
  EXPECT_FALSE(popups.m_HideBackdrop);
  EXPECT_TRUE(popup.HideBackdrop());
  EXPECT_TRUE(popups.m_HideBackdrop);
  popup.Close();
  EXPECT_FALSE(popups.m_HideBackdrop);
  // Closed once: a later hide is not undone by a second close.
  popup.HideBackdrop();
  popup.Close();
  EXPECT_TRUE(popups.m_HideBackdrop);
  popups.m_HideBackdrop = false;
}

}  // namespace
