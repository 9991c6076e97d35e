// The calendar and the graph on the recording device, with a fixed today and
// fixed time steps: the days the grid shows, month tints and today's
// highlight, weekday labels from the string table and what a calendar saves;
// node heights, the rise and drop with their events, pins, columns and level
// lines, and the graph's keys through a save and a load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/lang/strman.h"
#include "engine/ui/ui_calendar.h"
#include "engine/ui/ui_graph.h"
#include "engine/util/time_and_date.h"
#include "tests/lang/lang_fixture.h"
#include "tests/ui/panel_test_support.h"

namespace {

using math::Vec2;
using util::TimeAndDate;

constexpr int32_t kWednesday = 20474;  // 2026-01-21
constexpr int32_t kFebruary4 = 20488;  // 2026-02-04, a Wednesday too
int32_t g_Today = kWednesday;

class CalendarGraphTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    g_Today = kWednesday;
    m_PreviousToday = ui::UICalendar::s_Today;
    ui::UICalendar::s_Today = [] { return g_Today; };
    for (const char* name : {"even.png", "odd.png", "today.png", "head.png", "fill.png", "point.png", "column.png",
                             "level.png", "pin.png"})
      Solid(name, 4, 4);
  }
  void TearDown() override {
    m_Loaded.reset();
    lang::StrMan::Instance().Clear();
    ui::UICalendar::s_Today = m_PreviousToday;
    PanelTest::TearDown();
  }
  // The sprite draws since the list was cleared that used the picture: the
  // whole texture on six vertices (text drawn later keeps the last texture
  // bound, but never maps all of it onto one quad).
  std::vector<const NullDrawCall*> DrawsOf(const Image* picture) const {
    std::vector<const NullDrawCall*> out;
    for (const NullDrawCall& c : graphics->m_Calls) {
      if (!picture || c.m_Textures[0] != picture || c.m_Vertices2D.size() != 6) continue;
      const Vertex2D &c0 = c.m_Vertices2D[1], &c2 = c.m_Vertices2D[4];
      if (c0.u == 0.0f && c0.v == 0.0f && c2.u == 1.0f && c2.v == 1.0f) out.push_back(&c);
    }
    return out;
  }
  ui::UICalendar::TodayFunc m_PreviousToday = nullptr;
};

constexpr const char* kCalendar =
    "{ Name = 'days', Type = 'calendar', Pos = { 0.1, 0.1 }, Size = { 0.7, 0.68 }, WeeksCount = 6,"
    " EvenMonthCellImage = 'even.png', OddMonthCellImage = 'odd.png', CurDayHightlightImage = 'today.png',"
    " WeekDayCellImage = 'head.png', MouseOff = 'head.png' }";

// --- calendar ---

TEST_F(CalendarGraphTest, SixWeeksFromTheMondayThreeWeeksBeforeThisWeek) {
  auto* c = LoadAs<ui::UICalendar>(kCalendar);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_Weeks, 6);
  const int32_t monday = TimeAndDate::WeekStart(kWednesday, false);
  EXPECT_EQ(c->DayAt(0), monday - 21);
  EXPECT_EQ(TimeAndDate::DayOfMonth(c->DayAt(0)), 29);  // 2025-12-29
  EXPECT_EQ(c->DayAt(41), monday + 20);                 // the Sunday two weeks after this one
  graphics->m_Calls.clear();
  ASSERT_TRUE(c->Render(false));
  const size_t cells = DrawsOf(c->m_EvenMonthCell.GetImage()).size() + DrawsOf(c->m_OddMonthCell.GetImage()).size();
  EXPECT_EQ(cells, 42u);
  EXPECT_EQ(DrawsOf(c->m_WeekdayCell.GetImage()).size(), 7u);
  // Today is cell 23: the fourth row, third column. Cells are 0.1 wide and
  // 0.1 high, the rows moved up by 0.05.
  const std::vector<const NullDrawCall*> highlight = DrawsOf(c->m_TodayHighlight.GetImage());
  ASSERT_EQ(highlight.size(), 1u);
  const Vertex2D& topLeft = highlight[0]->m_Vertices2D[1];
  EXPECT_NEAR(topLeft.x, (0.1f + 2 * 0.1f) * 1000 - 0.5f, 1e-2f);
  EXPECT_NEAR(topLeft.y, (0.1f + 4 * 0.1f - 0.05f) * 500 - 0.5f, 1e-2f);
}

TEST_F(CalendarGraphTest, MonthsTakeTheirTintAndTheHighlightLeavesTheGrid) {
  g_Today = kFebruary4;
  auto* c = LoadAs<ui::UICalendar>(kCalendar);
  ASSERT_NE(c, nullptr);
  graphics->m_Calls.clear();
  c->Render(false);
  // 2026-01-12 to 2026-02-22: twenty January days, twenty-two in February.
  EXPECT_EQ(DrawsOf(c->m_EvenMonthCell.GetImage()).size(), 20u);
  EXPECT_EQ(DrawsOf(c->m_OddMonthCell.GetImage()).size(), 22u);
  EXPECT_EQ(DrawsOf(c->m_TodayHighlight.GetImage()).size(), 1u);
  // Two months on, today is past the last week shown.
  g_Today = kFebruary4 + 60;
  graphics->m_Calls.clear();
  c->Render(false);
  EXPECT_TRUE(DrawsOf(c->m_TodayHighlight.GetImage()).empty());
  EXPECT_FALSE(c->m_TodayHighlight.m_Visible);
}

TEST_F(CalendarGraphTest, WeekdayLabelsComeFromTheStringTable) {
  m_Dir.Write("days.bin", langtest::Table({{u"WEEKDAY_MONDAY", u"Mo"},
                                           {u"WEEKDAY_TUESDAY", u"Tu"},
                                           {u"WEEKDAY_WEDNESDAY", u"We"},
                                           {u"WEEKDAY_THURSDAY", u"Th"},
                                           {u"WEEKDAY_FRIDAY", u"Fr"},
                                           {u"WEEKDAY_SATURDAY", u"Sa"},
                                           {u"WEEKDAY_SUNDAY", u"Su"}}));
  ASSERT_TRUE(lang::StrMan::Instance().LoadFile("days.bin", true));
  auto* c = LoadAs<ui::UICalendar>("{ Name = 'days', Type = 'calendar', Size = { 0.7, 0.5 } }");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_WeekdayLabels[0].GetShownText(), u"Mo");
  EXPECT_EQ(c->m_WeekdayLabels[6].GetShownText(), u"Su");
  c->SetRange(kWednesday - 30, kWednesday, true);
  EXPECT_EQ(c->m_WeekdayLabels[0].GetShownText(), u"Su");
  EXPECT_EQ(c->m_WeekdayLabels[1].GetShownText(), u"Mo");
  EXPECT_EQ(TimeAndDate::DayOfMonth(c->DayAt(0)), 28);  // Sunday 2025-12-28, 4 weeks shown
  // Without any cell image only the day numbers and the labels are drawn.
  EXPECT_TRUE(c->Render(false));
}

TEST_F(CalendarGraphTest, CalendarSavesItsWeeksAndKeepsItsNormalImage) {
  auto* c = LoadAs<ui::UICalendar>(kCalendar);
  ASSERT_NE(c, nullptr);
  const std::string saved = Saved(*c);
  for (const char* key : {"WeeksCount = 6", "EvenMonthCellImage = \"even.png\"", "OddMonthCellImage = \"odd.png\"",
                          "CurDayHightlightImage = \"today.png\"", "WeekDayCellImage = \"head.png\"",
                          "MouseOff = \"head.png\""})
    EXPECT_NE(saved.find(key), std::string::npos) << key << "\n" << saved;
  EXPECT_EQ(saved.find("MouseOff = \"\""), std::string::npos) << saved;
  auto* again = LoadAs<ui::UICalendar>("{\n" + saved + "}");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->m_Weeks, 6);
  EXPECT_TRUE(again->m_StateImages[0].HoldsImage());
}

// --- graph ---

constexpr const char* kGraph =
    "{ Name = 'chart', Type = 'graph', Pos = { 0.0, 0.2 }, Size = { 1.0, 0.4 }, Nodes = { 0, 50, 100 } }";

TEST_F(CalendarGraphTest, NodeHeightsFromTheBaselineToTheValues) {
  auto* g = LoadAs<ui::UIGraph>(kGraph);
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->m_Valid);
  struct Case {
    std::vector<float> nodes;
    float progress, zero;
    std::vector<float> heights;
  };
  const Case cases[] = {
      {{0, 50, 100}, 1.0f, 0.0f, {0.6f, 0.4f, 0.2f}},
      {{0, 50, 100}, 0.0f, 0.05f, {0.6f, 0.6f, 0.6f}},  // all on the baseline below the zero band
      {{0, 50, 100}, 0.5f, 0.0f, {0.6f, 0.5f, 0.4f}},
      {{30, 30, 30}, 1.0f, 0.0f, {0.6f, 0.6f, 0.6f}},  // equal nodes: span 1, at the plot's bottom
  };
  for (const Case& c : cases) {
    g->m_ZeroHeight = c.zero;
    g->Layout();
    g->m_Progress = c.progress;
    g->SetNodes(c.nodes);
    ASSERT_EQ(g->m_Heights.size(), c.heights.size());
    const float baseline = g->m_PlotOrigin.y + g->m_PlotSize.y + c.zero;
    for (size_t i = 0; i < c.heights.size(); ++i) {
      const float want = c.progress == 0.0f ? baseline : c.heights[i];
      EXPECT_NEAR(g->m_Heights[i], want, 1e-5f) << "progress " << c.progress << " node " << i;
    }
  }
  auto* one = LoadAs<ui::UIGraph>("{ Name = 'chart', Type = 'graph', Size = { 1, 0.4 }, Nodes = { 7 } }");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->m_Nodes, (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(CalendarGraphTest, RisesAndDropsWithAccelerationFiringOnceEach) {
  auto* g = LoadAs<ui::UIGraph>(
      "{ Name = 'chart', Type = 'graph', Pos = { 0.0, 0.2 }, Size = { 1.0, 0.4 }, Nodes = { 0, 50, 100 },"
      " HeightSpeed = 1, HeightAxeleration = 2 }");
  ASSERT_NE(g, nullptr);
  widgettest::EventLog events;
  g->SetEventHandler(ui::eWidgetEvent::GraphRisen, events.Handler());
  g->SetEventHandler(ui::eWidgetEvent::GraphDropped, events.Handler());
  g->Tick(0.1f);
  EXPECT_FLOAT_EQ(g->m_Progress, 0.0f);  // dropped: nothing moves
  g->Rise();
  g->Tick(0.1f);
  EXPECT_NEAR(g->m_Speed, 1.2f, 1e-5f);
  EXPECT_NEAR(g->m_Progress, 0.12f, 1e-5f);
  g->Tick(0.1f);
  EXPECT_NEAR(g->m_Progress, 0.26f, 1e-5f);  // faster each step
  EXPECT_NEAR(g->m_Heights[2], 0.26f * 0.2f + 0.74f * 0.6f, 1e-5f);
  for (int i = 0; i < 20; ++i) g->Tick(0.1f);
  EXPECT_EQ(g->m_State, ui::UIGraph::eState::Risen);
  EXPECT_FLOAT_EQ(g->m_Progress, 1.0f);
  EXPECT_NEAR(g->m_Heights[2], 0.2f, 1e-5f);
  EXPECT_EQ(events.lines, (std::vector<std::string>{"chart:graph_risen"}));
  g->Drop();
  for (int i = 0; i < 20; ++i) g->Tick(0.1f);
  EXPECT_EQ(g->m_State, ui::UIGraph::eState::Dropped);
  EXPECT_FLOAT_EQ(g->m_Progress, 0.0f);
  EXPECT_EQ(events.lines, (std::vector<std::string>{"chart:graph_risen", "chart:graph_dropped"}));
}

TEST_F(CalendarGraphTest, ColumnsLevelLinesPointsAndPins) {
  auto* g = LoadAs<ui::UIGraph>(
      "{ Name = 'chart', Type = 'graph', Pos = { 0.0, 0.2 }, Size = { 1.0, 0.4 }, Nodes = { 0, 10, 20, 30, 40 },"
      " GraphColumnImage = 'column.png', GraphColumnEvery = 2, GraphLevelImage = 'level.png',"
      " GraphMarkImage = 'pin.png', GraphPointImage = 'point.png', GraphLevelYShift = 0.01 }");
  ASSERT_NE(g, nullptr);
  g->AddLevelLine(20.0f, math::Vec4(1, 0, 0, 1), false);
  g->AddPin(1, math::Vec4(1, 1, 1, 1), true);
  g->AddPin(5, math::Vec4(1, 1, 1, 1), false);
  g->AddPin(-1, math::Vec4(1, 1, 1, 1), false);
  g->m_Progress = 0.5f;
  g->UpdateHeights();
  // A column picture without a fill picture draws no columns.
  graphics->m_Calls.clear();
  g->Render(false);
  EXPECT_TRUE(DrawsOf(g->m_Column.GetImage()).empty());
  g->m_Fill.SetImage("fill.png");
  graphics->m_Calls.clear();
  g->Render(false);
  EXPECT_EQ(DrawsOf(g->m_Fill.GetImage()).size(), 4u);
  EXPECT_EQ(DrawsOf(g->m_Column.GetImage()).size(), 3u);  // nodes 0, 2 and 4
  const std::vector<const NullDrawCall*> levels = DrawsOf(g->m_Level.GetImage());
  ASSERT_EQ(levels.size(), 1u);
  // At value 20 of 0..40 on a plot from 0.2 to 0.6, moved down by the shift; half faded.
  EXPECT_NEAR(levels[0]->m_Vertices2D[1].y, (0.4f + 0.01f) * 500 - 0.5f, 1e-2f);
  EXPECT_EQ(levels[0]->m_Vertices2D[1].colour >> 24, 127u);
  const std::vector<const NullDrawCall*> pins = DrawsOf(g->m_Mark.GetImage());
  ASSERT_EQ(pins.size(), 1u);  // the pins off the nodes are skipped
  const float x = 0.25f, y = g->m_Heights[1];
  EXPECT_NEAR(pins[0]->m_Vertices2D[1].x, (x - 4.0f / 1000) * 1000 - 0.5f, 1e-2f);
  EXPECT_NEAR(pins[0]->m_Vertices2D[1].y, (y - 4.0f / 500) * 500 - 0.5f, 1e-2f);
  // About one point per pixel of each segment's longer extent: 250 + 2 each.
  EXPECT_EQ(DrawsOf(g->m_Point.GetImage()).size(), 4u * 252u);
  // The fill runs down to the baseline with the plot height as the depth.
  const NullDrawCall& first = *DrawsOf(g->m_Fill.GetImage())[0];
  EXPECT_NEAR(first.m_Vertices2D[0].rhw, (0.6f - g->m_Heights[0]) / 0.4f, 1e-5f);
}

TEST_F(CalendarGraphTest, GraphKeysSurviveASaveAndALoad) {
  auto* g = LoadAs<ui::UIGraph>(
      "{ Name = 'chart', Type = 'graph', Pos = { 0.1, 0.2 }, Size = { 0.8, 0.4 }, Nodes = { 3, 1, 4, 1, 5 },"
      " GraphFillImage = 'fill.png', GraphFillColor = { 1, 0, 0, 0.5 }, GraphFillAdditive = true,"
      " GraphPointImage = 'point.png', GraphPointColor = { 0, 1, 0, 1 }, GraphPointSize = { 0.01, 0.02 },"
      " GraphColumnImage = 'column.png', GraphColumnAdditive = true, GraphColumnWidth = 0.004,"
      " GraphColumnEvery = 2, GraphColumnColor = { 0, 0, 1, 1 }, TLOffset = { 0.01, 0.02 },"
      " BROffset = { 0.03, 0.04 }, ZeroHeight = 0.05, HeightSpeed = 2, HeightAxeleration = 3,"
      " RangeAuto = false, Range = { 0, 10 } }");
  ASSERT_NE(g, nullptr);
  const std::string saved = Saved(*g);
  const char* order[] = {"GraphFillImage", "GraphFillColor", "GraphFillAdditive", "GraphPointImage",
                         "GraphPointColor", "GraphPointAdditive", "GraphPointSize", "GraphColumnImage",
                         "GraphColumnAdditive", "GraphColumnWidth", "GraphColumnEvery", "GraphColumnColor",
                         "TLOffset", "BROffset", "ZeroHeight", "Nodes", "HeightSpeed", "HeightAxeleration"};
  size_t at = 0;
  for (const char* key : order) {
    const size_t found = saved.find(std::string(key) + " =", at);
    ASSERT_NE(found, std::string::npos) << key << "\n" << saved;
    at = found;
  }
  for (const char* key : {"Range", "GraphLevel", "GraphMark"}) EXPECT_EQ(saved.find(key), std::string::npos) << key;
  auto* again = LoadAs<ui::UIGraph>("{\n" + saved + "}");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->m_Nodes, (std::vector<float>{3, 1, 4, 1, 5}));
  EXPECT_EQ(again->m_Fill.GetImageName(), "fill.png");
  // Half an alpha goes through four printed floats: within a step of 127.
  EXPECT_EQ(again->m_Fill.GetColor(0) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_NEAR(static_cast<int>(again->m_Fill.GetColor(0) >> 24), 127, 1);
  EXPECT_TRUE(again->m_Fill.m_Additive);
  EXPECT_EQ(again->m_Point.GetColor(0), 0xFF00FF00u);
  EXPECT_NEAR(again->m_PointSize.y, 0.02f, 1e-6f);
  EXPECT_TRUE(again->m_Column.m_Additive);
  EXPECT_NEAR(again->m_ColumnWidth, 0.004f, 1e-6f);
  EXPECT_EQ(again->m_ColumnEvery, 2);
  EXPECT_NEAR(again->m_ColumnColour.z, 1.0f, 1e-6f);
  EXPECT_NEAR(again->m_TLOffset.y, 0.02f, 1e-6f);
  EXPECT_NEAR(again->m_BROffset.x, 0.03f, 1e-6f);
  EXPECT_NEAR(again->m_ZeroHeight, 0.05f, 1e-6f);
  EXPECT_FLOAT_EQ(again->m_HeightSpeed, 2.0f);
  EXPECT_FLOAT_EQ(again->m_HeightAcceleration, 3.0f);
  EXPECT_FLOAT_EQ(again->m_Speed, 2.0f);
  EXPECT_TRUE(again->m_RangeAuto);  // the range is not saved
}

}  // namespace
