// The touch-scroll widget on a clock of the test's own: the half-rate drag
// past the ends, the fling losing 5 % a frame, the spring back at 5 per
// second, snapping a real scroll list with and without a swipe, the fading
// indicators on the recording device, a wrapping list, and its two keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/mouse.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_touch_scroll.h"
#include "engine/util/frame_timer.h"
#include "tests/ui/panel_test_support.h"

namespace {

using math::Vec2;
using ui::UIScrollList;
using ui::UITouchScroll;
using State = UITouchScroll::eState;

constexpr float kFrame = 1.0f / 60.0f;

class UITouchScrollTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    m_SavedFrameTime = util::FrameTimer::Instance().m_FrameTime;
    util::FrameTimer::Instance().m_FrameTime = kFrame;
  }
  void TearDown() override {
    util::FrameTimer::Instance().m_FrameTime = m_SavedFrameTime;
    Button(false);
    PanelTest::TearDown();
  }
  static void Button(bool down) { input::Mouse::Instance().m_Mice[0].m_Buttons[0].m_Down = down; }
  // A free-standing area of the whole screen over one unit of content below it.
  static void Vertical(UITouchScroll& t) {
    t.Init("touch", Vec2(0, 0), Vec2(1, 1));
    t.m_ContentSize = Vec2(0.0f, 1.0f);
    t.m_CanScrollV = true;
  }
  // A panel with a list of ten cells 0.1 high in a 0.3-high view and a touch
  // scroll over it; the list binds the touch scroll on its first tick.
  UIScrollList* Build(const std::string& listKeys, const std::string& touchKeys = "") {
    File("ui/touch.ui",
         "Panel = { Name = 'p', Size = { 1, 1 }, Children = {\n"
         "  { Name = 'cell', Pos = { 0.7, 0.7 }, Size = { 0.2, 0.1 } },\n"
         "  { Name = 'list', Type = 'scrolllist', Pos = { 0.1, 0.1 }, Size = { 0.2, 0.3 }, Sample = 'cell', "
         "SpacingY = 0, CanScrollVert = true, TouchScroll = 'touch', " + listKeys + " },\n"
         "  { Name = 'touch', Type = 'touchscroll', Pos = { 0.1, 0.1 }, Size = { 0.2, 0.3 }, " + touchKeys + " },\n"
         "} }");
    m_Panel = Manager().AddPanel("ui/touch.ui");
    if (!m_Panel) return nullptr;
    auto* list = dynamic_cast<UIScrollList*>(m_Panel->FindChild("list"));
    m_Touch = dynamic_cast<UITouchScroll*>(m_Panel->FindChild("touch"));
    if (!list || !m_Touch) return nullptr;
    list->SetItemHandler(ui::eScrollListEvent::ItemBind, &Bind, nullptr);
    for (int i = 0; i < 10; ++i) list->AddItem(&m_Values[i], -1, nullptr);
    m_Panel->Tick(kFrame);
    return list;
  }
  static void Bind(UIScrollList*, ui::UIWidget*, void*, void*) {}

  float m_SavedFrameTime = 0.0f;
  ui::UIWidget* m_Panel = nullptr;
  UITouchScroll* m_Touch = nullptr;
  int m_Values[10] = {};
};

TEST_F(UITouchScrollTest, DragPastTheEndGoesAtHalfSpeedThenFliesOnAndSpringsBackAtFivePerSecond) {
  UITouchScroll t;
  Vertical(t);
  Button(true);
  EXPECT_FALSE(t.OnMousePress(Vec2(0.5f, 0.5f), false)) << "the press is never consumed";
  EXPECT_EQ(t.GetState(), State::Touching);
  // No frame yet: no drag step.
  t.OnMouseMove(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.6f));
  EXPECT_FLOAT_EQ(t.m_Offset.y, 0.0f);
  t.Tick(kFrame);
  t.OnMouseMove(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.6f));
  EXPECT_NEAR(t.m_Offset.y, -0.1f, 1e-6f) << "from inside the range the step is whole";
  t.OnMouseMove(Vec2(0.5f, 0.6f), Vec2(0.5f, 0.7f));
  EXPECT_NEAR(t.m_Offset.y, -0.1f, 1e-6f) << "one drag step a frame";
  t.Tick(kFrame);
  t.OnMouseMove(Vec2(0.5f, 0.6f), Vec2(0.5f, 0.7f));
  EXPECT_NEAR(t.m_Offset.y, -0.15f, 1e-6f) << "past the end at half speed";

  Button(false);
  t.OnMouseRelease(Vec2(0.5f, 0.7f), false);
  EXPECT_EQ(t.GetState(), State::Flinging);
  // Outside the range the speed is dropped and the offset pulled back by 5 x dt of the gap.
  t.Tick(0.1f);
  EXPECT_NEAR(t.m_Offset.y, -0.075f, 1e-6f);
  EXPECT_EQ(t.GetState(), State::Settling);
  t.Tick(0.1f);
  EXPECT_NEAR(t.m_Offset.y, -0.0375f, 1e-6f);
  for (int i = 0; i < 200 && t.GetState() != State::Idle; ++i) t.Tick(kFrame);
  EXPECT_EQ(t.GetState(), State::Idle);
  EXPECT_FLOAT_EQ(t.m_Offset.y, 0.0f) << "lands on the bound";
}

TEST_F(UITouchScrollTest, AFlingLosesFivePercentAFrameWhateverTheFrameTime) {
  for (float dt : {1.0f / 60.0f, 1.0f / 20.0f}) {
    UITouchScroll t;
    Vertical(t);
    t.m_Offset = Vec2(0.0f, 0.5f);
    t.m_State = State::Flinging;
    t.m_Velocity = Vec2(0.0f, 0.2f);
    t.Tick(dt);
    EXPECT_NEAR(t.m_Velocity.y, 0.19f, 1e-6f) << dt;
    EXPECT_NEAR(t.m_Offset.y, 0.5f + dt * 0.19f, 1e-6f) << dt;
    t.Tick(dt);
    EXPECT_NEAR(t.m_Velocity.y, 0.1805f, 1e-6f) << dt;
  }
  // A release after a drag flies on at the average of the last four samples.
  UITouchScroll t;
  Vertical(t);
  t.m_Offset = Vec2(0.0f, 0.5f);
  Button(true);
  t.OnMousePress(Vec2(0.5f, 0.5f), false);
  t.Tick(kFrame);
  t.OnMouseMove(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.49f));  // 0.01 up: 0.6 per second
  Button(false);
  t.OnMouseRelease(Vec2(0.5f, 0.49f), false);
  EXPECT_NEAR(t.m_Velocity.y, 0.6f / 4.0f, 1e-5f);
}

TEST_F(UITouchScrollTest, TheIndicatorsShowAtHalfAlphaAndFadeOverTheSecondQuarterSecond) {
  UITouchScroll t;
  Vertical(t);
  t.Tick(kFrame);
  t.m_IndicatorTimer.Tick(1.0f);
  EXPECT_FALSE(t.IndicatorsShown()) << "idle from the start: no indicators";
  t.m_Offset = Vec2(0.0f, 0.5f);
  t.m_State = State::Flinging;
  t.m_Velocity = Vec2(0.0f, 0.01f);
  t.Tick(kFrame);
  ASSERT_TRUE(t.IndicatorsShown());
  EXPECT_FLOAT_EQ(t.IndicatorAlpha(), 0.5f);
  graphics->m_Calls.clear();
  t.Render(false);
  ASSERT_EQ(graphics->m_Calls.size(), 1u) << "outline and inner quad in one draw";
  EXPECT_EQ(graphics->m_Calls[0].m_VertexCount, 12u) << "the vertical bar only";
  EXPECT_EQ(graphics->m_Calls[0].m_Textures[0], nullptr);
  // Stopped: the timer runs out over half a second, the last quarter fading.
  t.Stop();
  t.Tick(0.2f);
  EXPECT_FLOAT_EQ(t.IndicatorAlpha(), 0.5f);
  t.Tick(0.175f);
  EXPECT_NEAR(t.IndicatorAlpha(), 0.25f, 1e-5f);
  t.Tick(0.2f);
  EXPECT_FALSE(t.IndicatorsShown());
  graphics->m_Calls.clear();
  t.Render(false);
  EXPECT_TRUE(graphics->m_Calls.empty());

  // Content that fits: no update moves it, nothing is drawn.
  UITouchScroll fits;
  fits.Init("fits", Vec2(0, 0), Vec2(1, 1));
  fits.m_State = State::Flinging;
  fits.m_Velocity = Vec2(0.0f, 1.0f);
  fits.Tick(kFrame);
  EXPECT_FLOAT_EQ(fits.m_Velocity.y, 1.0f);
  EXPECT_EQ(fits.GetState(), State::Flinging);
}

TEST_F(UITouchScrollTest, StopAtNearestItemSnapsTheListWithAndWithoutASwipe) {
  UIScrollList* list = Build("", "StopAtNearestItem = true");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(m_Touch->GetScrollList(), list);
  EXPECT_NEAR(m_Touch->GetMaxOffset().y, 0.7f, 1e-5f);
  EXPECT_TRUE(m_Touch->m_CanScrollV);
  EXPECT_FALSE(m_Touch->m_CanScrollH);
  struct Case {
    float swipe;   // release minus touch start, along y
    float offset;  // the list's offset once settled
  };
  // Offset 0.32 lies past row 3 by a fifth, so row 3 is the nearest item and
  // already in view: the list stays. A swipe down of 0.1 asks for one row
  // back, row 2, which the list scrolls to; swipes of 0.04 count as none.
  for (const Case& c : {Case{0.04f, 0.32f}, Case{-0.04f, 0.32f}, Case{0.1f, 0.2f}}) {
    list->ScrollToOffset(Vec2(0.0f, 0.0f), false, true, 0, 0);
    m_Panel->Tick(kFrame);
    m_Touch->m_Offset = Vec2(0.0f, 0.32f);
    m_Touch->m_TouchStart = Vec2(0.2f, 0.2f);
    m_Touch->m_ReleasePosition = Vec2(0.2f, 0.2f + c.swipe);
    m_Touch->m_State = State::Flinging;
    m_Touch->m_Velocity = Vec2(0.0f, 0.001f);  // well below the list's scroll speed
    m_Panel->Tick(kFrame);
    EXPECT_EQ(m_Touch->GetState(), State::Idle) << c.swipe;
    for (int i = 0; i < 120; ++i) m_Panel->Tick(kFrame);
    EXPECT_NEAR(list->GetScrollOffset().y, c.offset, 1e-4f) << c.swipe;
    EXPECT_NEAR(m_Touch->m_Offset.y, c.offset, 1e-4f) << "the list hands its place back";
  }
  // The list sets the fraction when it scrolls by other means.
  m_Touch->SetScrollFraction(Vec2(0.0f, 0.5f));
  EXPECT_NEAR(m_Touch->m_Offset.y, 0.35f, 1e-5f);
  EXPECT_NEAR(m_Touch->GetScrollFraction().y, 0.5f, 1e-5f);
  EXPECT_EQ(m_Touch->GetState(), State::Idle);
}

TEST_F(UITouchScrollTest, AWrappingListKeepsTheOffsetInsideOneTurn) {
  UIScrollList* list = Build("Cyclic = true");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->HasFlag(ui::eScrollListFlag::Cyclic));
  const float max = m_Touch->GetMaxOffset().y;
  ASSERT_GT(max, 0.0f);
  m_Touch->m_Offset = Vec2(0.0f, max - 0.01f);
  m_Touch->m_State = State::Flinging;
  m_Touch->m_Velocity = Vec2(0.0f, 6.0f);
  m_Touch->Tick(kFrame);  // 0.095 on: past the end, wrapped to the start
  EXPECT_NEAR(m_Touch->m_Offset.y, 6.0f * 0.95f * kFrame - 0.01f, 1e-4f);
  // A drag up from the start wraps round to the end.
  Button(true);
  m_Touch->OnMousePress(Vec2(0.2f, 0.2f), false);
  m_Touch->m_Offset = Vec2(0.0f, 0.0f);
  m_Touch->Tick(kFrame);
  m_Touch->OnMouseMove(Vec2(0.2f, 0.2f), Vec2(0.2f, 0.25f));
  EXPECT_NEAR(m_Touch->m_Offset.y, max - 0.05f, 1e-4f);
  // Leaving the area ends the touch as a release does.
  m_Touch->Tick(kFrame);
  m_Touch->OnMouseMove(Vec2(0.2f, 0.25f), Vec2(0.9f, 0.9f));
  EXPECT_EQ(m_Touch->GetState(), State::Flinging);
}

TEST_F(UITouchScrollTest, KeysSurviveSaveAndLoadAndAHiddenAreaIsForcedIdle) {
  auto* t = LoadAs<UITouchScroll>("{ Type = 'touchscroll', Name = 't', StopAtNearestItem = true, RenderScrollbar = false }");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetType(), ui::eWidgetKind::TouchScroll);
  EXPECT_TRUE(t->m_StopAtNearestItem);
  EXPECT_FALSE(t->m_RenderIndicators);
  const std::string saved = Saved(*t);
  EXPECT_NE(saved.find("StopAtNearestItem = 1"), std::string::npos) << saved;
  EXPECT_NE(saved.find("RenderScrollbar = 0"), std::string::npos) << saved;
  std::unique_ptr<ui::UIWidget> clone(t->CreateNew());
  auto* copy = dynamic_cast<UITouchScroll*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->m_StopAtNearestItem);
  EXPECT_FALSE(copy->m_RenderIndicators);

  t->m_ContentSize = Vec2(0.0f, 1.0f);
  t->m_State = State::Flinging;
  t->m_Velocity = Vec2(0.0f, 1.0f);
  t->SetVisible(false);
  t->Tick(kFrame);
  EXPECT_EQ(t->GetState(), State::Idle);
  EXPECT_FLOAT_EQ(t->m_Velocity.y, 0.0f);
}

}  // namespace
