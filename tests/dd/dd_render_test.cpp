// The debug shapes drawn by the real device on a hidden window: exact pixels
// on each shape and beside it.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/dd/manager.h"
#include "engine/math/spline2d.h"
#include "tests/render/render_test_support.h"

namespace {

constexpr int32_t kW = 64;
constexpr int32_t kH = 48;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

math::Vec2 At(float x, float y) { return math::Vec2(x / float(kW), y / float(kH)); }

class DdRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    device.Start(kW, kH);
    if (HasFatalFailure()) return;
    saved = Graphics::Screen();
    Graphics::SetScreenSize(kW, kH);
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    dd::Manager::Instance().Clear();
  }
  void TearDown() override {
    dd::Manager::Instance().Clear();
    if (device.graphics) device.Stop();
    Graphics::Screen() = saved;
  }

  // One frame: the scene's default states on black, then the queued shapes.
  std::vector<uint32_t> Draw() {
    Dx9Graphics* g = device.graphics;
    EXPECT_TRUE(g->BeginScene());
    g->SetDefaultRenderStates();
    g->Clear(kBlack, 1.0f, 0, true, false, false);
    dd::Manager::Instance().Render();
    g->EndScene();
    std::vector<uint32_t> pixels = device.ReadBack();
    EXPECT_EQ(pixels.size(), size_t(kW) * kH);
    pixels.resize(size_t(kW) * kH);
    return pixels;
  }

  struct Probe {
    int32_t x, y;
    uint32_t colour;
  };
  static void Expect(const std::vector<uint32_t>& pixels, const char* shape, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
      EXPECT_EQ(pixels[size_t(p.y) * kW + p.x], p.colour) << shape << " at (" << p.x << ", " << p.y << ")";
    }
  }

  rendertest::ProgramDevice device;
  GraphicsScreen saved;
};

TEST_F(DdRenderTest, EachShapeLightsItsOwnPixelsAndNoneBeside) {
  dd::Manager& m = dd::Manager::Instance();

  // A line along row 20 with an arrow head at its right end.
  m.AddLine2D(At(4, 20), At(40, 20), kRed, true);
  Expect(Draw(), "line", {{4, 20, kRed}, {22, 20, kRed}, {22, 19, kBlack}, {22, 21, kBlack}, {2, 20, kBlack},
                          {50, 20, kBlack}});

  // Outline from (8, 8) to (24, 24): the four edges, the inside untouched.
  m.AddBox2D(At(8, 8), At(24, 24), kRed, false);
  Expect(Draw(), "box", {{16, 8, kRed}, {8, 16, kRed}, {16, 24, kRed}, {24, 16, kRed}, {16, 16, kBlack},
                         {16, 7, kBlack}, {16, 25, kBlack}, {7, 16, kBlack}, {25, 16, kBlack}});

  // Filled: the same colour inside, nothing outside.
  m.AddBox2D(At(8, 8), At(24, 24), kGreen, true);
  Expect(Draw(), "filled box", {{16, 16, kGreen}, {10, 22, kGreen}, {16, 8, kGreen}, {16, 4, kBlack},
                                {30, 16, kBlack}});

  // A circle of 12 pixels around (32, 24) (its x radius is scaled by height / width).
  m.AddCircle2D(At(32, 24), 0.25f, kRed, false);
  Expect(Draw(), "circle", {{44, 24, kRed}, {20, 24, kRed}, {32, 24, kBlack}, {46, 24, kBlack}, {18, 24, kBlack}});

  // A quarter fan from straight up (0) clockwise to the right (90), filled green.
  m.AddFan2D(At(32, 24), 0.25f, 90.0f, 0.0f, kRed, true, kGreen);
  Expect(Draw(), "fan", {{32, 18, kRed}, {38, 24, kRed}, {36, 20, kGreen}, {28, 20, kBlack}, {36, 28, kBlack},
                         {32, 24 - 14, kBlack}});

  // A straight spline along row 40, drawn where its points are.
  math::SplineCache2D spline(0.01f, 8);
  spline.SetKind(math::Spline2D::Kind::Linear);
  spline.AddPoint(At(8, 40));
  spline.AddPoint(At(32, 40));
  spline.AddPoint(At(56, 40));
  m.AddSpline2(&spline, 1.0f, kRed, false, math::Vec2(0.0f, 0.0f), 1.0f);
  Expect(Draw(), "spline", {{8, 40, kRed}, {20, 40, kRed}, {44, 40, kRed}, {20, 39, kBlack}, {20, 41, kBlack},
                            {60, 40, kBlack}, {4, 40, kBlack}});
}

}  // namespace
