// Transformed sprites on the GL device: a banded texture on a trapezoid drawn
// with the perspective correction follows each column's height, and a panel
// with a calendar, a graph and a polyline as it comes out on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/ui/tr_sprite.h"
#include "engine/ui/ui_calendar.h"
#include "engine/ui/ui_graph.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_small_widgets.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using math::Vec2;
using uipixeltest::kBackground;
using uipixeltest::kH;
using uipixeltest::kW;

constexpr uint32_t kBands[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

class TrSpritePixelTest : public uipixeltest::UIPixelTest {
 protected:
  void TearDown() override {
    m_Root.reset();
    ui::UICalendar::s_Today = m_PreviousToday;
    UIPixelTest::TearDown();
  }
  void Solid(const char* name, uint32_t colour) {
    WriteImage(name, gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, colour), 8, 8, false);
  }
  std::unique_ptr<ui::UIWidget> m_Root;
  ui::UICalendar::TodayFunc m_PreviousToday = ui::UICalendar::s_Today;
};

// The band of a colour, -1 for none.
int Band(uint32_t pixel) {
  for (int b = 0; b < 4; ++b) {
    bool near = true;
    for (int shift : {0, 8, 16}) {
      const int have = static_cast<int>((pixel >> shift) & 0xFFu), want = static_cast<int>((kBands[b] >> shift) & 0xFFu);
      near = near && std::abs(have - want) < 64;
    }
    if (near) return b;
  }
  return -1;
}

TEST_F(TrSpritePixelTest, PerspectiveBandsFollowTheColumnHeights) {
  // Four horizontal bands, four texel rows each.
  std::vector<uint32_t> texels(4 * 16);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 4; ++x) texels[y * 4 + x] = kBands[y / 4];
  WriteImage("bands.png", gpu::eImageFileFormat::Png, texels, 4, 16, false);
  ui::TrSprite s;
  s.SetImage("bands.png");
  ASSERT_TRUE(s.HasImage());
  // The left column is the whole height, the right one its lower half.
  const float left = 0.0625f, right = 0.9375f;
  s.SetCorners(Vec2(left, 0.0f), Vec2(right, 0.5f), Vec2(right, 1.0f), Vec2(left, 1.0f));
  const std::vector<uint32_t> pixels = DrawFrame([&] { return s.RenderPerspective(1.0f); });
  ASSERT_EQ(pixels.size(), size_t{kW} * kH);
  struct Probe {
    int x, y, band;
  };
  std::vector<Probe> probes;
  for (int px = 12; px < 116; px += 4) {
    for (int py = 0; py < kH; py += 2) {
      // A vertex at pixel coordinate c covers the pixel centres beyond c + 0.5.
      const float x = (static_cast<float>(px) + 0.5f) / kW, y = (static_cast<float>(py) + 0.5f) / kH;
      const float f = (x - left) / (right - left);
      const float top = 0.5f * f, height = 1.0f - top;
      if (y < top - 1.5f / kH) {
        EXPECT_EQ(At(pixels, px, py), kBackground) << px << "," << py;
      }
      if (y < top + 1.5f / kH) continue;
      const float v = (y - top) / height;
      if (std::fabs(v - std::round(v * 4.0f) / 4.0f) < 0.08f) continue;  // too close to a band edge to tell
      probes.push_back(Probe{px, py, static_cast<int>(v * 4.0f)});
    }
  }
  ASSERT_GT(probes.size(), 200u);
  for (const Probe& p : probes) EXPECT_EQ(Band(At(pixels, p.x, p.y)), p.band) << p.x << "," << p.y;
  // Drawn flat, the same quad puts many of those pixels in another band.
  const std::vector<uint32_t> flat = DrawFrame([&] { return s.Render(); });
  ASSERT_EQ(flat.size(), pixels.size());
  int moved = 0;
  for (const Probe& p : probes) moved += Band(At(flat, p.x, p.y)) != p.band ? 1 : 0;
  EXPECT_GT(moved, 20);
}

TEST_F(TrSpritePixelTest, PanelWithCalendarGraphAndPolyline) {
  ui::UICalendar::s_Today = [] { return 20474; };  // a Wednesday in January 2026
  for (const auto& [name, colour] : std::vector<std::pair<const char*, uint32_t>>{{"even.png", 0xFF2040C0u},
                                                                                  {"odd.png", 0xFFC04020u},
                                                                                  {"today.png", 0xFFFFFF00u},
                                                                                  {"fill.png", 0xFF00C000u},
                                                                                  {"point.png", 0xFFFFFFFFu},
                                                                                  {"segment.png", 0xFFFF00FFu}})
    Solid(name, colour);
  m_Root = std::make_unique<ui::UIWidget>(nullptr, "panel");
  m_Root->Init("panel", Vec2(0, 0), Vec2(1, 1));
  // The calendar: the left half, one week row, so each cell is 9 x 35 pixels.
  auto* calendar = new ui::UICalendar(m_Root.get(), "calendar");
  calendar->Init("calendar", Vec2(0, 0), Vec2(0.5f, 1.0f));
  ASSERT_TRUE(m_Root->AddChild(calendar));
  calendar->m_Weeks = 1;
  calendar->SetRange(20474 - 3, 20474, false);
  calendar->m_EvenMonthCell.SetImage("even.png");
  calendar->m_OddMonthCell.SetImage("odd.png");
  calendar->m_TodayHighlight.SetImage("today.png");
  // The graph: the right half's top, rising to the right.
  auto* graph = new ui::UIGraph(m_Root.get(), "graph");
  graph->Init("graph", Vec2(0.5f, 0.0f), Vec2(0.5f, 0.5f));
  ASSERT_TRUE(m_Root->AddChild(graph));
  graph->m_Fill.SetImage("fill.png");
  graph->m_Point.SetImage("point.png");
  graph->m_Nodes = {0.0f, 100.0f};
  graph->Layout();
  graph->m_Progress = 1.0f;
  graph->UpdateHeights();
  // The polyline: an L along the right half's bottom.
  auto* line = new ui::UIPolyLine(m_Root.get(), "line");
  line->Init("line", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
  ASSERT_TRUE(m_Root->AddChild(line));
  line->m_Segment.SetImage("segment.png");
  line->m_SegmentColour = math::Vec4(1, 1, 1, 1);
  line->m_LineWidth = Vec2(4.0f / kW, 4.0f / kH);
  line->m_Points = {Vec2(0.1f, 0.1f), Vec2(0.4f, 0.1f), Vec2(0.4f, 0.4f), Vec2(0.1f, 0.3f)};

  const std::vector<uint32_t> pixels = DrawFrame([&] { return m_Root->Render(false); });
  ASSERT_EQ(pixels.size(), size_t{kW} * kH);
  struct Probe {
    int x, y;
    uint32_t colour;
    const char* what;
  };
  // Week row cells from y 21 to 56 (the row overlaps the header by 0.05); the
  // week runs Monday 2026-01-19 to Sunday 2026-01-25, all January (even).
  const Probe probes[] = {
      {4, 40, 0xFF2040C0u, "Monday's cell"},
      {22, 40, 0xFFFFFF00u, "today's highlight on Wednesday"},
      {58, 40, 0xFF2040C0u, "Sunday's cell"},
      {4, 10, kBackground, "header without a weekday image"},
      {120, 28, 0xFF00C000u, "fill under the line at the right"},
      {72, 10, kBackground, "above the line at the left"},
      {96, 38, 0xFFFF00FFu, "the horizontal segment"},
      {115, 50, 0xFFFF00FFu, "the vertical segment"},
      {90, 55, kBackground, "no diagonal segment back"},
  };
  for (const Probe& p : probes) EXPECT_EQ(At(pixels, p.x, p.y), p.colour) << p.what;
}

}  // namespace
