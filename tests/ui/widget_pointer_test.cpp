// Widgets answering the pointer: toolkit events go through the window layer
// and the program's mouse to a listener that hands them to a panel the way
// the UI manager does; plus the events fired from outside (keys along the
// Next and Prev names, text_enter) and the fallbacks for bad input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/mouse.h"
#include "engine/platform/window/window.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_mover.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "tests/platform/sdl_events.h"
#include "tests/render/render_test_support.h"
#include "tests/ui/widget_test_support.h"
#include "tests/ui/window_pointer_support.h"

namespace {

using math::Vec2;
using ui::eWidgetEvent;
using ui::UIWidget;

// Drives widgets with simulated SDL pointer events and checks what they fire, play and show.
// MoveTo and Click queue toolkit events, Pump sends them through the window to the program's
// mouse, and PanelRouter passes what it hears to m_Panel, the parent of the widgets under test.
// Results are read from m_Log for bound handlers, Marks() for console lines, Sounds() for sound
// names and the router's taken list for return values. Some tests call the panel or widget
// directly, with positions given as fractions of the window instead of pixels.
constexpr int32_t kW = 400, kH = 200;

// Hands the program's mouse events to one panel as the UI manager will.
class PanelRouter : public input::MouseListener {
 public:
  explicit PanelRouter(UIWidget* panel) : m_Panel(panel) {}
  // Leave is fired before enter, so a pointer crossing from one widget to another reports the old
  // one's mouse_off ahead of the new one's mouse_over.
  void MouseMove(const Vec2& from, const Vec2& to) override {
    m_Panel->OnMouseMove(from, to);
    m_Panel->FireMouseLeave();
    m_Panel->FireMouseEnter();
  }
  void MouseButtonPressed(const input::ButtonState& b, const input::MouseInfo& m) override {
    // List 0 is emptied before each press, so a release is matched against the widgets of the
    // latest press and not an earlier one.
    ui::UIManager::Instance().ClearPressed(0);
    taken.push_back(m_Panel->OnMousePress(m.m_Position, b.m_Index == 1));
  }
  void MouseButtonReleased(const input::ButtonState& b, const input::MouseInfo& m) override {
    taken.push_back(m_Panel->OnMouseRelease(m.m_Position, b.m_Index == 1));
  }
  void MouseButtonDown(const input::ButtonState& b, const input::MouseInfo& m) override {
    m_Panel->OnMouseDown(m.m_Position, b.m_Index);
  }
  // Gets one entry per press and one per release, in order: after two clicks, taken[2] is the
  // second press.
  std::vector<bool> taken;

 private:
  UIWidget* m_Panel;
};

class WidgetPointerTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    testutil::UseDummyVideo();
    ASSERT_TRUE(m_Window.Create("kl3 widget test", 0, 0, kW, kH, false)) << platform::Window::LastError();
    // Drops whatever creating the window queued, so the first Pump handles the test's own events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    m_Panel = Make(nullptr, "panel", Vec2(0, 0), Vec2(1, 1));
    m_Router = std::make_unique<PanelRouter>(m_Panel);
    // The router stands in for the manager here, so the manager stays out.
    Manager().SetEnabled(false);
  }
  void TearDown() override {
    Manager().SetEnabled(true);
    // The router holds a bare pointer to the panel, which the fixture's roots own, so it goes
    // before WidgetTest::TearDown frees them.
    m_Router.reset();
    m_Window.Destroy();
    WidgetTest::TearDown();
  }

  // Pointer pixels to the window layer, its events on to the program's mouse.
  void MoveTo(int32_t x, int32_t y) {
    testutil::PushMotion(x, y);
    Pump();
  }
  void Button(uint8_t button, bool down) {
    testutil::PushButton(button, down);
    Pump();
  }
  void Click(uint8_t button = SDL_BUTTON_LEFT) {
    // Press and release are pumped separately, so the press is fully handled before the release is
    // queued.
    Button(button, true);
    Button(button, false);
  }
  void Pump() { widgettest::PumpPointer(m_Window, kW, kH); }
  // Shares its name with the mouse button helper above; the argument types choose between pressing
  // a button and adding a child to the panel.
  UIWidget* Button(const std::string& name, Vec2 position, Vec2 size) { return Make(m_Panel, name, position, size); }

  platform::Window m_Window;
  UIWidget* m_Panel = nullptr;
  std::unique_ptr<PanelRouter> m_Router;
};

TEST_F(WidgetPointerTest, StatesEventsAndSoundsOfAPointerPassingOverAndClicking) {
  // Covers pixels 100 to 300 across and 50 to 150 down, so (20, 20) and (390, 190) miss it and
  // (200, 100) is its centre.
  UIWidget* b = Button("play", Vec2(0.25f, 0.25f), Vec2(0.5f, 0.5f));
  b->SetImage(1, Solid("over.png", 4, 4));
  b->SetImage(2, Solid("click.png", 4, 4));
  for (int32_t e : {eWidgetEvent::MouseOver, eWidgetEvent::MouseOff, eWidgetEvent::LmbClick, eWidgetEvent::LmbRelease})
    b->SetEventHandler(e, m_Log.Handler());
  MoveTo(20, 20);
  EXPECT_EQ(b->m_VisualState, 0);
  MoveTo(200, 100);
  EXPECT_EQ(b->m_VisualState, 1);
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"play:mouse_over"}));
  EXPECT_EQ(widgettest::Sounds(), (std::vector<std::string>{"button_over"}));

  Button(SDL_BUTTON_LEFT, true);
  EXPECT_TRUE(Manager().WasPressed(b, 0));
  // The held-button callback is called by hand with the left button of the first mouse, and the
  // pressed image is checked after it.
  m_Router->MouseButtonDown(input::Mouse::Instance().m_Mice[0].m_Buttons[0], input::Mouse::Instance().m_Mice[0]);
  EXPECT_EQ(b->m_VisualState, 2);  // the pressed image while the button is held
  Button(SDL_BUTTON_LEFT, false);
  EXPECT_EQ(b->m_VisualState, 1);
  EXPECT_EQ(Manager().GetActiveWidget(), b);
  EXPECT_EQ(m_Router->taken, (std::vector<bool>{true, true}));
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"play:mouse_over", "play:lmb_click", "play:lmb_release"}));
  EXPECT_EQ(widgettest::Sounds(), (std::vector<std::string>{"button_over", "button_press"}));

  MoveTo(390, 190);
  EXPECT_EQ(b->m_VisualState, 0);
  EXPECT_EQ(m_Log.lines.back(), "play:mouse_off");
}

TEST_F(WidgetPointerTest, DelegatesComeFirstAndHandlerNamesRunAsConsoleLines) {
  UIWidget* named = Button("named", Vec2(0, 0), Vec2(0.5f, 1));
  UIWidget* bound = Button("bound", Vec2(0.5f, 0), Vec2(0.5f, 1));
  named->SetHandlerName(eWidgetEvent::LmbClick, "Mark('named')");
  bound->SetHandlerName(eWidgetEvent::LmbClick, "Mark('bound')");
  bound->SetEventHandler(eWidgetEvent::LmbClick, m_Log.Handler());
  // Static because the lambda below captures nothing, and reset so that a repeated run in one
  // process counts from zero again.
  static int notified = 0;
  notified = 0;
  // Slot 0 reports destroyed widgets, so an event's listeners sit at 1 + event. The manager
  // outlives the test, which is why key 3 is removed after the clicks.
  Manager().m_WidgetNotify[1 + eWidgetEvent::LmbClick].Add(3, [](UIWidget*, int32_t, void*) { ++notified; }, nullptr);
  MoveTo(100, 100);
  Click();
  MoveTo(300, 100);
  Click();
  Manager().m_WidgetNotify[1 + eWidgetEvent::LmbClick].Remove(3);
  EXPECT_EQ(Marks(), "named;");
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"bound:lmb_click"}));
  EXPECT_EQ(notified, 1);  // only a bound handler is announced
  // The press was taken; a release plays the click only where a release handler exists.
  EXPECT_EQ(m_Router->taken, (std::vector<bool>{true, false, true, false}));
  EXPECT_TRUE(widgettest::Sounds().empty());
}

TEST_F(WidgetPointerTest, WithoutSeparateReleaseOnePressFiresBothAndPlaysTheClick) {
  // WidgetTest::SetUp turns this back on before each test.
  Manager().m_SeparateRelease = false;
  UIWidget* b = Button("b", Vec2(0, 0), Vec2(1, 1));
  b->SetEventHandler(eWidgetEvent::LmbClick, m_Log.Handler());
  b->SetEventHandler(eWidgetEvent::LmbRelease, m_Log.Handler());
  b->m_ClickSound = "pop";
  MoveTo(50, 50);
  Button(SDL_BUTTON_LEFT, true);
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"b:lmb_click", "b:lmb_release"}));
  EXPECT_EQ(widgettest::Sounds(), (std::vector<std::string>{"pop"}));
  Button(SDL_BUTTON_LEFT, false);
  EXPECT_EQ(m_Log.lines.size(), 2u);  // the release fires nothing more
  EXPECT_EQ(m_Router->taken, (std::vector<bool>{true, false}));
}

TEST_F(WidgetPointerTest, ClickThroughPassesThePressOnAndBlockAllTakesIt) {
  UIWidget* under = Button("under", Vec2(0, 0), Vec2(1, 1));
  // Added after under and covering the same area, so it is asked first; the log order below shows
  // this.
  UIWidget* glass = Button("glass", Vec2(0, 0), Vec2(1, 1));
  under->SetEventHandler(eWidgetEvent::LmbClick, m_Log.Handler());
  glass->SetEventHandler(eWidgetEvent::LmbClick, m_Log.Handler());
  glass->m_ClickThru = true;
  MoveTo(100, 100);
  Click();
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"glass:lmb_click", "under:lmb_click"}));
  m_Log.lines.clear();
  glass->m_ClickThru = false;
  glass->ClearEventHandlers(false);
  glass->m_BlockAll = true;
  Click(SDL_BUTTON_RIGHT);
  EXPECT_TRUE(m_Log.lines.empty());
  // Entries 0 and 1 belong to the left click, so this is the right press, taken by m_BlockAll
  // although glass no longer has a handler.
  EXPECT_TRUE(m_Router->taken[2]);
  EXPECT_TRUE(glass->IsInteractive());
  EXPECT_TRUE(m_Panel->IsBlockingAt(Vec2(0.5f, 0.5f)));
  // Releasing over a widget that was not pressed fires nothing.
  glass->m_BlockAll = false;
  under->SetEventHandler(eWidgetEvent::LmbRelease, m_Log.Handler());
  // With the list empty, under has a release handler but no press on record, and that alone must
  // keep it silent.
  Manager().ClearPressed(0);
  EXPECT_FALSE(m_Panel->OnMouseRelease(Vec2(0.5f, 0.5f), false));
  EXPECT_TRUE(m_Log.lines.empty());
}

TEST_F(WidgetPointerTest, InactiveWidgetsAndRunningMoversKeepThePointerAway) {
  UIWidget* b = Button("b", Vec2(0, 0), Vec2(1, 1));
  b->SetHandlerName(eWidgetEvent::LmbClick, "Mark('b')");
  b->SetActive(false);
  MoveTo(100, 100);
  Click();
  EXPECT_EQ(Marks(), "");
  EXPECT_EQ(b->m_VisualState, 0);
  EXPECT_TRUE(m_Panel->IsBlockingAt(Vec2(0.5f, 0.5f)));  // hit tests do not look at active

  struct Hold : ui::UIMover {
    using UIMover::UIMover;
    void Apply(float) override {}
  };
  b->SetActive(true);
  m_Panel->m_BlockAll = true;
  // No test code ticks the panel, so the mover stays in place until DeleteMovers.
  m_Panel->AddMover(new Hold(m_Panel, 10.0f, 1.0f, true));
  EXPECT_TRUE(m_Panel->OnMousePress(Vec2(0.5f, 0.5f), false));  // blockAll, children not asked
  EXPECT_EQ(Marks(), "");
  m_Panel->DeleteMovers();
  // Both presses return true, once from the panel's m_BlockAll and once with b asked, so Marks()
  // is what tells them apart.
  EXPECT_TRUE(m_Panel->OnMousePress(Vec2(0.5f, 0.5f), false));
  EXPECT_EQ(Marks(), "b;");
}

TEST_F(WidgetPointerTest, KeysAlongNextAndPrevMoveTheFocusOrKeepIt) {
  UIWidget* a = Button("a", Vec2(0, 0), Vec2(0.2f, 0.2f));
  UIWidget* b = Button("b", Vec2(0.5f, 0), Vec2(0.2f, 0.2f));
  a->SetHandlerName(eWidgetEvent::TabKey, "Mark('tab')");
  const struct {
    const char* next;
    const char* prev;
    int32_t event;
    bool handled;
    UIWidget* focus;
  } cases[] = {
      {"b", "", eWidgetEvent::TabKey, true, b},
      {"B", "", eWidgetEvent::RightKey, true, b},
      {"nobody", "", eWidgetEvent::TabKey, true, nullptr},  // handled, the focus stays
      {"", "", eWidgetEvent::TabKey, false, nullptr},
      {"", "panel", eWidgetEvent::LeftKey, true, m_Panel},
      {"b", "", eWidgetEvent::LeftKey, false, nullptr},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so a null focus afterwards means the key left it alone. The rows show
    // Tab and Right following m_Next, Left following m_Prev, and names matched without case.
    Manager().m_KeyboardFocus = nullptr;
    a->m_Next = c.next;
    a->m_Prev = c.prev;
    EXPECT_EQ(a->FireEvent(c.event), c.handled) << c.next << c.prev << c.event;
    EXPECT_EQ(Manager().m_KeyboardFocus, c.focus) << c.next << c.prev << c.event;
  }
  EXPECT_EQ(Marks(), "");  // the tab handler name is never run
}

TEST_F(WidgetPointerTest, TextEnterIsAReleaseAtTheCentreNotItsHandlerName) {
  UIWidget* b = Button("b", Vec2(0.2f, 0.2f), Vec2(0.2f, 0.2f));
  b->SetHandlerName(eWidgetEvent::TextEnter, "Mark('enter')");
  b->SetHandlerName(eWidgetEvent::LmbRelease, "Mark('release')");
  EXPECT_FALSE(b->FireEvent(eWidgetEvent::TextEnter));  // not pressed: nothing
  // Stands in for a real press: text_enter acts as a release, and a release needs its widget in
  // pressed list 0.
  Manager().PushPressed(b, 0);
  EXPECT_TRUE(b->FireEvent(eWidgetEvent::TextEnter));
  EXPECT_EQ(Marks(), "release;");
  EXPECT_EQ(widgettest::Sounds(), (std::vector<std::string>{"button_press"}));
}

TEST_F(WidgetPointerTest, BadEventNumbersAndUnknownHandlerNamesFallBack) {
  rendertest::LogCapture log;
  UIWidget* b = Button("b", Vec2(0, 0), Vec2(1, 1));
  for (int32_t bad : {-1, 35, 1000}) {
    EXPECT_FALSE(b->FireEvent(bad)) << bad;
    EXPECT_FALSE(b->SetEventHandler(bad, m_Log.Handler())) << bad;
    EXPECT_FALSE(b->SetHandlerName(bad, "Mark('x')")) << bad;
    EXPECT_STREQ(UIWidget::GetEventName(bad), "unknown");
  }
  int bad = 0;
  for (const auto& l : log.lines) bad += l.level == util::MSG_BADDATA;
  // Three bad numbers through the three calls that return false give 3 x 3 = 9 lines; looking up a
  // name adds none.
  EXPECT_EQ(bad, 9);
  EXPECT_STREQ(UIWidget::GetEventName(16), "unknown");
  EXPECT_EQ(UIWidget::FindEventIndex("LMB_RELEASE"), 14);
  EXPECT_EQ(UIWidget::FindEventIndex("nothing"), -1);
  // A line the console cannot run still counts as handled.
  b->SetHandlerName(eWidgetEvent::LmbClick, "no_such_function(");
  MoveTo(100, 100);
  Click();
  // The press counts as taken because a handler name was set, whatever became of its line.
  EXPECT_TRUE(m_Router->taken[0]);
}

TEST_F(WidgetPointerTest, TipsDoubleClicksWheelAndDrag) {
  UIWidget* b = Button("b", Vec2(0.5f, 0.5f), Vec2(0.2f, 0.2f));
  const Vec2 in(0.6f, 0.6f);
  EXPECT_FALSE(b->OnMouseStill(in));
  EXPECT_FALSE(b->m_TipHovered);
  b->m_Tip = "tip_play";
  EXPECT_TRUE(b->OnMouseStill(in));
  EXPECT_TRUE(b->m_TipHovered);
  // Pixel (240, 120) of 400 x 200 is (0.6, 0.6), the same point as in.
  MoveTo(240, 120);
  EXPECT_EQ(Manager().m_CurTipID, "tip_play");

  b->SetEventHandler(eWidgetEvent::LmbDblClick, m_Log.Handler());
  EXPECT_TRUE(b->OnMouseDoubleClick(in, false));
  EXPECT_FALSE(b->OnMouseDoubleClick(in, true));
  EXPECT_FALSE(b->OnMouseWheel(1, in));
  b->m_BlockAll = true;
  // No wheel handler is set, so the answer changes from false to true through m_BlockAll alone.
  EXPECT_TRUE(b->OnMouseWheel(-1, in));
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"b:lmb_dbl_click"}));

  b->m_CanDrag = true;
  // A tenth of the 0.2 size is 0.02, so a drag to (0.3, 0.4) puts the corner at (0.28, 0.38).
  EXPECT_TRUE(m_Panel->OnMouseDrag(in, Vec2(0.3f, 0.4f)));
  EXPECT_FLOAT_EQ(b->GetPosition().x, 0.28f);  // held a tenth of its size in
  EXPECT_FLOAT_EQ(b->GetPosition().y, 0.38f);
  EXPECT_EQ(Manager().GetDraggedWidget(), b);
  EXPECT_FLOAT_EQ(Manager().GetDragStart().x, 0.28f);
  // By now b spans 0.28 to 0.48 across, so in no longer lies on it; it follows because the manager
  // holds it as the dragged widget, and 0.1 - 0.02 gives 0.08.
  EXPECT_TRUE(m_Panel->OnMouseDrag(in, Vec2(0.1f, 0.1f)));  // still dragged away from the start
  EXPECT_FLOAT_EQ(b->GetPosition().x, 0.08f);
}

}  // namespace
