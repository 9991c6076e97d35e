// The board's shockwave: its half-second life peaking halfway, the package
// each kind asks for, the board starting it at a cell, and on the device
// (under Xvfb) the captured board pushed outward by the explosion shader, or
// drawn as usual when render targets are off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/board/well.h"
#include "demos/bms/board/well_fx.h"
#include "engine/render/shader.h"
#include "engine/vfs/vfs.h"
#include "tests/game/board/well_fixture.h"
#include "tests/render/texture_test_support.h"

namespace {

TEST(ShockwaveTest, ItsDistortionPeaksHalfwayThroughHalfASecond) {
  KL3WellFX fx;
  EXPECT_FALSE(fx.IsRunning());
  fx.Trigger(math::Vec2(0.5f, 0.5f), 200.0f, eWellFXKind::Explosion);
  ASSERT_TRUE(fx.IsRunning());
  EXPECT_FLOAT_EQ(fx.m_Timer.m_Duration, 0.5f);
  std::vector<float> strengths;
  for (int i = 0; i < 10; ++i) {
    fx.Tick(0.05f);
    strengths.push_back(fx.GetStrength());
  }
  // Ticks end at 0.05, 0.10, ... 0.50 s: the greatest at 0.25 s, rising before, falling after.
  for (size_t i = 1; i < strengths.size(); ++i) {
    if (i <= 4)
      EXPECT_GT(strengths[i], strengths[i - 1]) << i;
    else
      EXPECT_LT(strengths[i], strengths[i - 1]) << i;
  }
  EXPECT_NEAR(strengths[4], 0.025f, 1e-4f);
  EXPECT_NEAR(fx.GetProgress(), 1.0f, 1e-5f);
  fx.Tick(0.05f);
  EXPECT_FALSE(fx.IsRunning());
}

TEST(ShockwaveTest, EachKindHasItsPackage) {
  EXPECT_STREQ(KL3WellFX::PackageName(eWellFXKind::Explosion), "BMSExplosion");
  EXPECT_STREQ(KL3WellFX::PackageName(eWellFXKind::LineHorizontal), "BMSLineHorizontal");
  EXPECT_STREQ(KL3WellFX::PackageName(eWellFXKind::LineVertical), "BMSLineVertical");
  KL3WellFX fx;
  fx.Trigger(math::Vec2(), 100.0f, eWellFXKind::LineVertical);
  EXPECT_EQ(fx.m_Kind, eWellFXKind::LineVertical);
  EXPECT_EQ(fx.m_Started, 1);
}

class BoardShockwaveTest : public welltest::WellTest {};

TEST_F(BoardShockwaveTest, TheBoardCentresItOnTheCell) {
  LoadEmptyLevel(6, 6);
  board->TriggerFX(2, 3, 300.0f, eWellFXKind::Explosion);
  ASSERT_TRUE(board->m_FX.IsRunning());
  const math::Vec2 expected = board->GetCellPosition(2, 3) + board->m_CellSize * 0.5f;
  EXPECT_FLOAT_EQ(board->m_FX.m_Centre.x, expected.x);
  EXPECT_FLOAT_EQ(board->m_FX.m_Centre.y, expected.y);
  EXPECT_FLOAT_EQ(board->m_FX.m_Radius, 300.0f);
  Step(0.1f, 6);
  EXPECT_FALSE(board->m_FX.IsRunning());
}

class ShockwavePixelTest : public rendertest::InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    if (IsSkipped() || !graphics) return;
    vfs::VFS& v = vfs::VFS::Instance();
    v.UnmountAll();
    ASSERT_NE(v.AddArchive(std::string(KL3_BINARY_DIR) + "/demos/bms/content/kl3.arc"), nullptr);
    graphics->LoadShaderPackages();
    // The shader's centre and radius are in window pixels: the window is the back buffer here.
    Graphics::SetWindowSize(kWidth, kHeight);
  }
  void TearDown() override {
    if (graphics) {
      graphics->SetRenderTargetsDisabled(false);
      m_FX.Release();
    }
    InstanceTest::TearDown();
    vfs::VFS::Instance().UnmountAll();
  }

  // The left half white, the right black, captured; then the wave halfway
  // through its life over a black back buffer, read back.
  std::vector<uint32_t> Frame(bool withShader) {
    EXPECT_TRUE(graphics->BeginScene());
    graphics->SetDefaultRenderStates();
    graphics->SetDefaultTextureStages();
    graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
    m_FX.Trigger(math::Vec2(20.0f / kWidth, 0.5f), 12.0f * 1366.0f / kWidth, eWellFXKind::Explosion);
    m_FX.Tick(0.25f);
    if (m_FX.StartCache(0)) {
      Vertex2D quad[6];
      const uint32_t n = Graphics::BuildQuad(quad, math::Vec2(0.0f, 0.0f), math::Vec2(0.5f, 1.0f),
                                             math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0xFFFFFFFFu);
      graphics->SetTexture(0, nullptr);
      graphics->DrawVertex2D(quad, n, 3);
      m_FX.EndCapture();
    }
    Shader* kept = m_FX.m_Shader;
    if (!withShader) m_FX.m_Shader = nullptr;
    m_FX.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    m_FX.m_Shader = kept;
    std::vector<uint32_t> pixels = ReadBack();
    graphics->EndScene();
    return pixels;
  }
  static int Red(const std::vector<uint32_t>& pixels, int x, int y) {
    return static_cast<int>((pixels[static_cast<size_t>(y) * kWidth + x] >> 16) & 0xFFu);
  }

  KL3WellFX m_FX;
};

TEST_F(ShockwavePixelTest, TheCapturedBoardIsPushedOutwardAtTheRing) {
  const std::vector<uint32_t> plain = Frame(false);
  ASSERT_TRUE(m_FX.HasCapture()) << "the device has render targets";
  ASSERT_NE(m_FX.m_Shader, nullptr) << "BMSExplosion is among the shader packages";
  const std::vector<uint32_t> waved = Frame(true);
  ASSERT_EQ(waved.size(), size_t{kWidth} * kHeight);
  // Halfway, the capture is drawn at half strength: white shows about 128.
  EXPECT_NEAR(Red(plain, 8, 24), 128, 8);
  EXPECT_LT(Red(plain, 33, 24), 8);
  // On the ring, just right of the edge, the white half is pulled across it.
  EXPECT_GT(Red(waved, 33, 24), 32);
  // Far from the ring the picture is untouched.
  EXPECT_EQ(Red(waved, 60, 2), Red(plain, 60, 2));
  EXPECT_NEAR(Red(waved, 20, 24), Red(plain, 20, 24), 8) << "the centre itself does not move";
}

TEST_F(ShockwavePixelTest, WithoutRenderTargetsNothingIsCapturedOrShown) {
  graphics->SetRenderTargetsDisabled(true);
  const std::vector<uint32_t> pixels = Frame(true);
  EXPECT_FALSE(m_FX.HasCapture());
  EXPECT_EQ(m_FX.m_Capture, nullptr);
  EXPECT_LT(Red(pixels, 8, 24), 8) << "the board draws itself as usual instead";
}

}  // namespace
