// The UI manager routing input: the capture first, then an open drop-down
// list, then the edited text box, then the panels from the top; the pressed
// lists, blocking panels, drops that snap back, tooltips, keys, gestures,
// widgets destroyed while the manager points at them, and toolkit events
// through the window layer reaching a button's console line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/key_codes.h"
#include "engine/input/mouse.h"
#include "engine/platform/window/window.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/platform/sdl_events.h"
#include "tests/ui/panel_test_support.h"
#include "tests/ui/window_pointer_support.h"

namespace {

using math::Vec2;
using ui::eWidgetEvent;
using ui::UIWidget;

// Writes down what reaches it and takes what it is told to take.
class Probe : public UIWidget {
 public:
  // The probe keeps a pointer to the caller's list. Several probes write to one list, which is
  // what makes the order between widgets visible.
  Probe(UIWidget* parent, const std::string& name, std::vector<std::string>* seen)
      : UIWidget(parent, name), m_Seen(seen) {}
  // In each of these overrides the base handler runs first, as an argument, and the note is
  // written after it returns. A widget's children are handled inside that base call, so a child's
  // note comes before its parent's: "button:press", then "low:press".
  bool OnMousePress(const Vec2& p, bool right) override { return Note("press", UIWidget::OnMousePress(p, right)); }
  bool OnMouseRelease(const Vec2& p, bool right) override { return Note("release", UIWidget::OnMouseRelease(p, right)); }
  bool OnMouseMove(const Vec2& a, const Vec2& b) override { return Note("move", UIWidget::OnMouseMove(a, b)); }
  bool OnMouseWheel(int32_t d, const Vec2& p) override {
    // The step is kept separately, because the note records just the kind of event.
    m_Wheel.push_back(d);
    return Note("wheel", UIWidget::OnMouseWheel(d, p));
  }
  bool OnMouseStill(const Vec2& p) override { return Note("rest", UIWidget::OnMouseStill(p)); }
  bool OnMouseDrag(const Vec2& a, const Vec2& b) override { return Note("drag", UIWidget::OnMouseDrag(a, b)); }
  bool OnMouseDrop(int32_t b, const Vec2& p, UIWidget* d) override { return Note("drop", UIWidget::OnMouseDrop(b, p, d)); }
  bool OnMouseDoubleClick(const Vec2& p, bool r) override { return Note("dbl", UIWidget::OnMouseDoubleClick(p, r)); }
  bool OnMouseDown(const Vec2& p, int32_t b) override { return Note("down", UIWidget::OnMouseDown(p, b)); }
  // These two stand in for a real drop-down list: the manager asks whether it is open and tells it
  // to close, and the test sets the flag by hand.
  bool IsPopupOpen() const override { return m_Open; }
  void ClosePopup() override { m_Open = false; }

  bool m_Open = false;
  std::vector<int32_t> m_Wheel;

 private:
  // A note means that the widget was asked, not that it took the event. The base's answer is
  // passed on unchanged, so recording does not alter the routing.
  bool Note(const char* what, bool taken) {
    m_Seen->push_back(GetName() + ":" + what);
    return taken;
  }
  std::vector<std::string>* m_Seen;
};

// Fixture that builds panels out of probes and drives the manager directly with screen positions
// from 0 to 1.
class RoutingTest : public paneltest::PanelTest {
 protected:
  // A listed panel of its own, or a child when a parent is given.
  Probe* Add(const std::string& name, Vec2 pos, Vec2 size, UIWidget* parent = nullptr) {
    auto* w = new Probe(parent, name, &m_Seen);
    w->Init(name, pos, size);
    // googletest writes its checks so that the else on the next line still belongs to this if,
    // even without braces.
    if (parent) EXPECT_TRUE(parent->AddChild(w));
    else Manager().AddExistingPanel(w);
    return w;
  }
  void Press(Vec2 p) { Manager().MouseButtonPressed(p, 0); }
  void Release(Vec2 p) { Manager().MouseButtonReleased(p, 0); }
  void Move(Vec2 from, Vec2 to) {
    // The pointer itself is placed first, so that code which asks where the pointer is agrees with
    // the move being reported.
    PointerAt(to);
    Manager().MouseMove(from, to);
  }
  std::vector<std::string> Seen() {
    std::vector<std::string> out;
    // Swapping empties the record, so each call returns what arrived since the last one. A bare
    // Seen() just throws away what came before.
    out.swap(m_Seen);
    return out;
  }
  std::vector<std::string> m_Seen;
};

// Capture overrides both the stacking and the position, and it ends with the release.
TEST_F(RoutingTest, TheCapturedWidgetTakesEverythingUntilItsRelease) {
  Probe* low = Add("low", Vec2(0, 0), Vec2(1, 1));
  Probe* high = Add("high", Vec2(0, 0), Vec2(1, 1));
  // A blocking panel on top would normally keep everything from "low", so whatever "low" hears
  // below is due to the capture.
  high->m_BlockAll = true;
  Manager().SetCapture(low);
  const Vec2 p(0.5f, 0.5f);
  Press(p);
  Manager().MouseWheel(1, p);
  Manager().MouseRest(p);
  Manager().MouseDrag(p, p);
  Manager().MouseDrop(p, p);
  Manager().MouseDoubleClick(p, 0);
  Manager().MouseButtonDown(p, 0);
  Move(p, Vec2(0.6f, 0.6f));
  EXPECT_EQ(Seen(), (std::vector<std::string>{"low:press", "low:wheel", "low:rest", "low:drag", "low:drop", "low:dbl",
                                               "low:down", "low:move"}));
  // Lookups follow the capture too: "low" is found under "high", and even a point far off the
  // screen counts as being over the UI.
  EXPECT_EQ(Manager().FindWidgetAt(p, false, nullptr), low);
  EXPECT_TRUE(Manager().IsPointOverUI(Vec2(5.0f, 5.0f)));
  // The captured widget still hears the release that ends its capture, so it can finish what it
  // began.
  Release(p);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"low:release"}));
  EXPECT_EQ(Manager().GetCapturedWidget(), nullptr);
  Press(p);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"high:press"}));  // it blocks everything below
}

// An open list comes before the panels, wherever it lies in the stack, and a press outside it is
// spent on closing it.
TEST_F(RoutingTest, APressOutsideAnOpenListClosesItAndReachesNothing) {
  Probe* panel = Add("panel", Vec2(0, 0), Vec2(1, 1));
  Probe* list = Add("list", Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), panel);
  Probe* above = Add("above", Vec2(0, 0), Vec2(1, 1));
  list->m_Open = true;
  // The manager knows the open list by this pointer; the widget's own flag alone would not put it
  // ahead of the panels.
  Manager().m_PopupWidget = list;
  Press(Vec2(0.2f, 0.2f));  // inside: the list, though a panel above would take it
  EXPECT_EQ(Seen(), (std::vector<std::string>{"list:press"}));
  // The list covers 0.1 to 0.3, so this is outside. The press closes it and stops there; otherwise
  // the click that dismisses a list could also set off what lies behind it.
  Press(Vec2(0.8f, 0.8f));
  EXPECT_TRUE(Seen().empty());
  EXPECT_FALSE(list->m_Open);
  EXPECT_EQ(Manager().m_PopupWidget, nullptr);
  Press(Vec2(0.8f, 0.8f));  // closed: the panels hear presses again
  // "list" is heard from although the point is outside it: its handler is called, and the base
  // handler decides by position.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"above:press", "list:press", "panel:press"}));
  (void)above;
}

// A press puts the widget on a list for its button, and the later release is checked against that
// list.
TEST_F(RoutingTest, PanelsAreAskedFromTheTopAndTheReleaseKeepsThePressedListWhenTaken) {
  Probe* low = Add("low", Vec2(0, 0), Vec2(1, 1));
  Probe* button = Add("button", Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), low);
  Add("high", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
  button->SetHandlerName(eWidgetEvent::LmbRelease, "Mark('pressed')");
  button->SetHandlerName(eWidgetEvent::LmbClick, "Mark('click')");
  Press(Vec2(0.2f, 0.2f));
  // "high" is asked first because it is on top, but the point is outside it, so the press goes on
  // to "low" and its child.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"high:press", "button:press", "low:press"}));
  EXPECT_TRUE(Manager().WasPressed(button, 0));
  Release(Vec2(0.2f, 0.2f));
  // The click handler runs before the release handler.
  EXPECT_EQ(Marks(), "click;pressed;");
  EXPECT_TRUE(Manager().WasPressed(button, 0));  // a panel took the release
  Seen();
  Release(Vec2(2.0f, 2.0f));  // nobody takes it
  EXPECT_FALSE(Manager().WasPressed(button, 0));
  EXPECT_EQ(Manager().FindWidgetAt(Vec2(0.2f, 0.2f), false, nullptr), button);
  // With true, "high" is not found, although false finds it: a plain widget without handlers does
  // not count. IsPointOverUI gives the same answer for that point further down.
  EXPECT_EQ(Manager().FindWidgetAt(Vec2(0.9f, 0.9f), true, nullptr), nullptr);
  EXPECT_EQ(Manager().FindWidgetAt(Vec2(0.9f, 0.9f), false, nullptr)->GetName(), "high");
  // The last argument leaves out a widget with all that is in it: without "low" the button is gone
  // too, and "high" does not reach this point.
  EXPECT_EQ(Manager().FindWidgetAt(Vec2(0.2f, 0.2f), false, low), nullptr);
  EXPECT_TRUE(Manager().IsPointOverUI(Vec2(0.2f, 0.2f)));
  EXPECT_FALSE(Manager().IsPointOverUI(Vec2(0.9f, 0.9f)));
}

// While a text box is being edited, a press inside it belongs to the text and does not go through
// the panels.
TEST_F(RoutingTest, TheEditedTextBoxTakesPressesInsideIt) {
  Probe* panel = Add("panel", Vec2(0, 0), Vec2(1, 1));
  Probe* box = Add("box", Vec2(0.1f, 0.1f), Vec2(0.3f, 0.1f), panel);
  box->SetCanEdit(true);
  box->SetText("name");
  Manager().SetTextFocus(box);
  ASSERT_EQ(Manager().GetFocusedText(), &box->m_Text);
  EXPECT_TRUE(Manager().IsTextInputActive());
  // The box spans 0.1 to 0.4 across and 0.1 to 0.2 down, so this is inside. No press handler is
  // called, but the box is still put on the pressed list.
  Press(Vec2(0.2f, 0.15f));
  EXPECT_TRUE(Seen().empty());
  EXPECT_TRUE(Manager().WasPressed(box, 0));
  // Outside the box the press takes the normal way, and the box is asked like any other child.
  Press(Vec2(0.8f, 0.8f));
  EXPECT_EQ(Seen(), (std::vector<std::string>{"box:press", "panel:press"}));
  // Hiding the box is enough to end text input; the focus need not be cleared first.
  box->SetVisible(false);
  EXPECT_FALSE(Manager().IsTextInputActive());
}

// A resting pointer is told to all panels, while a move stops at a blocking panel, though only
// where that panel lies.
TEST_F(RoutingTest, TheRestReachesEveryPanelAndABlockingPanelHidesTheOnesBelowFromMoves) {
  Probe* low = Add("low", Vec2(0, 0), Vec2(1, 1));
  Probe* high = Add("high", Vec2(0, 0), Vec2(0.5f, 0.5f));
  high->m_BlockAll = true;
  Manager().MouseRest(Vec2(0.2f, 0.2f));
  EXPECT_EQ(Seen(), (std::vector<std::string>{"high:rest", "low:rest"}));
  // The move ends at 0.2, inside the 0.5 wide "high", so "low" does not hear of it.
  Move(Vec2(0.9f, 0.9f), Vec2(0.2f, 0.2f));
  EXPECT_EQ(Seen(), (std::vector<std::string>{"high:move"}));
  EXPECT_FLOAT_EQ(Manager().GetPointerPosition().x, 0.2f);
  Move(Vec2(0.2f, 0.2f), Vec2(0.8f, 0.8f));  // outside it, the one below hears too
  EXPECT_EQ(Seen(), (std::vector<std::string>{"high:move", "low:move"}));
  high->m_BlockAll = false;
  // A panel that lets clicks through, and no longer blocks, passes the move on even inside its own
  // area.
  high->m_ClickThru = true;
  Move(Vec2(0.8f, 0.8f), Vec2(0.2f, 0.2f));
  EXPECT_EQ(Seen(), (std::vector<std::string>{"high:move", "low:move"}));
  (void)low;
}

// A drag remembers the starting spot on the screen. A drop that no one takes brings the widget
// back there, and its local position is worked out afresh from where the parent is by then.
TEST_F(RoutingTest, ADropNobodyTakesPutsTheWidgetBackRelativeToItsParent) {
  Probe* panel = Add("panel", Vec2(0.1f, 0.1f), Vec2(0.8f, 0.8f));
  Probe* piece = Add("piece", Vec2(0.1f, 0.1f), Vec2(0.1f, 0.1f), panel);
  piece->m_CanDrag = true;
  // The first drag step places the widget and records that spot as the start.
  Manager().MouseDrag(Vec2(0.25f, 0.25f), Vec2(0.3f, 0.3f));
  ASSERT_EQ(Manager().GetDraggedWidget(), piece);
  // The piece is held 0.01 to the left of the pointer: 0.3 - 0.01 = 0.29 here, and 0.7 - 0.01 =
  // 0.69 in the next step.
  EXPECT_FLOAT_EQ(Manager().GetDragStart().x, 0.29f);
  Manager().MouseDrag(Vec2(0.25f, 0.25f), Vec2(0.7f, 0.6f));
  EXPECT_FLOAT_EQ(piece->GetPosition().x, 0.69f);
  panel->SetScreenPosition(Vec2(0.0f, 0.1f));  // the parent moves meanwhile
  // The drop lands far outside every panel, so there is no one to take it.
  Manager().MouseDrop(Vec2(0.25f, 0.25f), Vec2(5.0f, 5.0f));
  EXPECT_EQ(Manager().GetDraggedWidget(), nullptr);
  EXPECT_FLOAT_EQ(piece->GetPosition().x, 0.29f);
  // The parent now starts at 0, so the local value equals the one on the screen. Had the parent
  // stayed at 0.1, it would be 0.19.
  EXPECT_FLOAT_EQ(piece->GetLocalPos().x, 0.29f);
  // A drop handler keeps it where it was dropped.
  piece->SetHandlerName(eWidgetEvent::Drop, "Mark('dropped')");
  Manager().MouseDrag(Vec2(0.3f, 0.3f), Vec2(0.6f, 0.6f));
  ASSERT_EQ(Manager().GetDraggedWidget(), piece);
  // Read just before the drop, so the check below shows that the drop itself moves nothing.
  const float moved = piece->GetPosition().x;
  Manager().MouseDrop(Vec2(0.3f, 0.3f), Vec2(5.0f, 5.0f));
  EXPECT_EQ(Marks(), "dropped;");
  EXPECT_FLOAT_EQ(piece->GetPosition().x, moved);
  EXPECT_EQ(Manager().GetDraggedWidget(), nullptr);
}

// Adds a tips panel with two tips and a panel divided into strips that ask for them.
class TipTest : public RoutingTest {
 protected:
  void SetUp() override {
    RoutingTest::SetUp();
    File("ui/tips.ui", "Panel = { Name = '_TipsPanel', Children = { { Name = 'tip_a', Size = { 0.2, 0.1 } },"
                       " { Name = 'tip_b', Size = { 0.2, 0.1 } } } }\n");
    Manager().AddPanel("ui/tips.ui");
    ASSERT_NE(Manager().GetTipsPanel(), nullptr);
    m_A = Manager().GetTipsPanel()->FindChild("tip_a");
    m_B = Manager().GetTipsPanel()->FindChild("tip_b");
    UIWidget* panel = Add("panel", Vec2(0, 0), Vec2(1, 1));
    // The strips are 0.2 wide: the first two share tip_a, from 0 to 0.4, and the third shows
    // tip_b, up to 0.6. To the right of that lies the bare panel without a tip, a place for the
    // pointer to start from or leave to.
    for (const auto& [name, x, tip] : {std::tuple{"one", 0.0f, "tip_a"}, {"two", 0.2f, "tip_a"}, {"three", 0.4f, "tip_b"}}) {
      Add(name, Vec2(x, 0.0f), Vec2(0.2f, 1.0f), panel)->m_Tip = tip;
    }
  }
  UIWidget* m_A = nullptr;
  UIWidget* m_B = nullptr;
};

// A tip is chosen by the move but placed and shown by the tick, so each check of its position
// needs a tick first.
TEST_F(TipTest, ATipShowsBesideThePointerAndStaysInsideTheScreen) {
  Move(Vec2(0.9f, 0.9f), Vec2(0.1f, 0.1f));
  EXPECT_EQ(Manager().m_CurTipWidget, m_A);
  EXPECT_EQ(Manager().m_CurTipID, "tip_a");
  EXPECT_FALSE(m_A->IsVisible());  // shown from the next tick on
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "TIP: new tip set. Name = tip_a"), 1);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "TIP: tips panel children count = 2"), 1);
  Manager().Tick(0.01f);
  EXPECT_TRUE(m_A->IsVisible());
  // 32 pixels right and down of the pointer, on the 1000 x 500 screen.
  EXPECT_FLOAT_EQ(m_A->GetPosition().x, 0.1f + 0.032f);
  EXPECT_FLOAT_EQ(m_A->GetPosition().y, 0.1f + 0.064f);

  // Near the right and bottom edges it flips to the left and above.
  UIWidget* three = Manager().FindWidget("three");
  // The third strip now runs from 0.4 to the right edge and asks for tip_a, so the same tip can be
  // followed there.
  three->m_Tip = "tip_a";
  three->SetSize(Vec2(0.6f, 1.0f));
  struct Case {
    Vec2 pointer, expected;
  };
  // At x = 0.95 the tip would end at 0.95 + 0.032 + 0.2 = 1.182, beyond the edge, so it goes to
  // 0.95 - 0.2 - 0.032 = 0.718. The bottom works the same way with the tip's height. The last row
  // has room again and shows that the flip does not stick.
  const Case cases[] = {
      {{0.95f, 0.1f}, {0.95f - 0.2f - 0.032f, 0.164f}},
      {{0.1f, 0.95f}, {0.132f, 0.95f - m_A->GetSize().y - 0.064f}},
      {{0.21f, 0.05f}, {0.242f, 0.114f}},
  };
  for (const Case& c : cases) {
    Move(Manager().GetPointerPosition(), c.pointer);
    Manager().Tick(0.01f);
    EXPECT_NEAR(m_A->GetPosition().x, c.expected.x, 1e-5f);
    EXPECT_NEAR(m_A->GetPosition().y, c.expected.y, 1e-5f);
  }
  EXPECT_GE(m_A->GetPosition().x, 0.0f);
  EXPECT_GE(m_A->GetPosition().y, 0.0f);
}

// Tips are compared by their name and not by the widget that asks for them, so crossing between
// two widgets with one tip causes no flicker.
TEST_F(TipTest, TheSameTipStaysQuietlyAnotherReplacesItAndAHeldButtonHidesIt) {
  Move(Vec2(0.9f, 0.9f), Vec2(0.1f, 0.5f));
  Manager().Tick(0.01f);
  ASSERT_TRUE(m_A->IsVisible());
  log.Clear();
  Move(Vec2(0.1f, 0.5f), Vec2(0.3f, 0.5f));  // onto another widget with the same tip
  EXPECT_TRUE(m_A->IsVisible());
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "TIP:"), 0);
  // The old tip goes at once and the new one waits for the tick, so for a moment neither is
  // visible.
  Move(Vec2(0.3f, 0.5f), Vec2(0.5f, 0.5f));
  EXPECT_FALSE(m_A->IsVisible());
  EXPECT_FALSE(m_B->IsVisible());
  Manager().Tick(0.01f);
  EXPECT_TRUE(m_B->IsVisible());
  // Holding a button hides the tip and also forgets it, leaving no current tip for the next tick
  // to bring back.
  Manager().MouseButtonDown(Vec2(0.5f, 0.5f), 0);
  EXPECT_FALSE(m_B->IsVisible());
  EXPECT_EQ(Manager().m_CurTipWidget, nullptr);
  EXPECT_TRUE(Manager().m_CurTipID.empty());
  Move(Vec2(0.5f, 0.5f), Vec2(0.9f, 0.5f));  // off every tip
  EXPECT_EQ(Manager().m_CurTipWidget, nullptr);
}

// Return stands for a click on the top panel that has a release handler; Tab moves the keyboard
// focus to the next named widget.
TEST_F(RoutingTest, KeysMoveAlongTheTabOrderOrPressTheTopPanel) {
  Probe* low = Add("low", Vec2(0, 0), Vec2(1, 1));
  Probe* high = Add("high", Vec2(0, 0), Vec2(1, 1));
  Probe* hidden = Add("hidden", Vec2(0, 0), Vec2(1, 1));
  hidden->SetHandlerName(eWidgetEvent::LmbRelease, "Mark('hidden')");
  hidden->SetVisible(false);
  low->SetHandlerName(eWidgetEvent::LmbRelease, "Mark('low')");
  // Puts "low" on the pressed list of the left button without a press.
  Manager().PushPressed(low, 0);
  input::KeyState key;
  key.m_Code = input::kKeyReturn;
  Manager().KeyUp(key);  // the top panel that answers, past the hidden one and the silent one
  EXPECT_EQ(Marks(), "low;");
  (void)high;

  Probe* box = Add("box", Vec2(0.1f, 0.1f), Vec2(0.3f, 0.1f), low);
  Probe* next = Add("next", Vec2(0.1f, 0.3f), Vec2(0.3f, 0.1f), low);
  box->SetCanEdit(true);
  // The link is by name, so the manager has to look "next" up when Tab arrives.
  box->m_Next = "next";
  // Gaining the focus must not run the widget's own Tab handler; if it did, "never" would turn up
  // in the marks below.
  next->SetHandlerName(eWidgetEvent::TabKey, "Mark('never')");
  Manager().SetTextFocus(box);
  key.m_Code = input::kKeyTab;
  Manager().KeyUp(key);
  EXPECT_EQ(Manager().m_KeyboardFocus, next);
  key.m_Code = 65;  // other keys do nothing
  Manager().KeyUp(key);
  EXPECT_EQ(Marks(), "low;");
  // The tick keeps the keyboard focus valid and finds one when there is none.
  next->SetVisible(false);
  // The focused widget was hidden, so the tick looks for another and settles on the editable
  // "box".
  Manager().Tick(0.0f);
  EXPECT_EQ(Manager().m_KeyboardFocus, box);
}

// Touch input is turned into the same events as the mouse, so widgets need no code of their own
// for it.
TEST_F(RoutingTest, GesturesBecomePointerEventsAndZoomsWheelSteps) {
  Probe* panel = Add("panel", Vec2(0, 0), Vec2(1, 1));
  Manager().GestureZoom(0.5f, 0.5f, 0.7f);
  Manager().GestureZoom(0.5f, 0.5f, 1.5f);
  Manager().GestureZoom(0.5f, 0.5f, -2.5f);
  // Steps are cut towards zero, not rounded: 0.7 gives 0, 1.5 gives 1 and -2.5 gives -2. A step of
  // 0 is still delivered.
  EXPECT_EQ(panel->m_Wheel, (std::vector<int32_t>{0, 1, -2}));
  Seen();
  // The last argument tells the touching fingers apart, and 0 is the one that acts as the mouse.
  Manager().GestureBegin(0.3f, 0.3f, 1);  // another pointer: ignored
  EXPECT_TRUE(Seen().empty());
  Manager().GestureBegin(0.3f, 0.3f, 0);
  Manager().GestureMove(0.4f, 0.4f, 0);
  Manager().GestureEnd(0.4f, 0.4f, 0);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"panel:press", "panel:move", "panel:release"}));
  // Turned off, the mouse and keys stop; gestures still reach the handlers, which are off too.
  Manager().SetEnabled(false);
  // These go in through the program's mouse and not through the manager's methods, since that is
  // the path SetEnabled switches off.
  input::Mouse::Instance().OnMousePress(0, 0);
  input::Mouse::Instance().OnMouseRelease(0, 0);
  EXPECT_TRUE(Seen().empty());
  Manager().SetEnabled(true);
}

// The manager holds plain pointers to widgets for many purposes. Each has to be cleared when its
// widget is destroyed, or the next event would use freed memory.
TEST_F(RoutingTest, DestroyedWidgetsLeaveNothingBehind) {
  Probe* panel = Add("panel", Vec2(0, 0), Vec2(1, 1));
  Probe* hovered = Add("hovered", Vec2(0, 0), Vec2(0.3f, 0.3f), panel);
  Probe* pressed = Add("pressed", Vec2(0.3f, 0.3f), Vec2(0.3f, 0.3f), panel);
  Probe* captured = Add("captured", Vec2(0.6f, 0.6f), Vec2(0.3f, 0.3f), panel);
  Probe* tipped = Add("tipped", Vec2(0.6f, 0.0f), Vec2(0.3f, 0.3f), panel);
  File("ui/tips.ui", "Panel = { Name = '_TipsPanel', Children = { { Name = 'tip' } } }\n");
  Manager().AddPanel("ui/tips.ui");
  tipped->m_Tip = "tip";
  // The pointer passes over "tipped" first, to give the manager a current tip, and then goes to
  // "hovered", to give it a hovered widget.
  Move(Vec2(0.9f, 0.9f), Vec2(0.7f, 0.1f));
  ASSERT_NE(Manager().m_CurTipWidget, nullptr);
  Move(Vec2(0.7f, 0.1f), Vec2(0.1f, 0.1f));
  // From here each kind of pointer is set by hand. "pressed" is held in three places at once: the
  // pressed list, the open list and the drag, so destroying it must clear all three.
  Manager().PushPressed(pressed, 0);
  Manager().SetCapture(captured);
  Manager().SetActiveWidget(hovered);
  Manager().m_PopupWidget = pressed;
  Manager().m_KeyboardFocus = hovered;
  Manager().BeginDrag(pressed);
  EXPECT_EQ(hovered->m_VisualState, 1);
  panel->RemoveChild(hovered, true, true);
  panel->RemoveChild(pressed, true, true);
  panel->RemoveChild(captured, true, true);
  // This takes the tips panel along with the listed ones, and with it the pointer to the current
  // tip.
  Manager().RemoveAllPanels();
  EXPECT_EQ(Manager().GetCapturedWidget(), nullptr);
  EXPECT_EQ(Manager().GetActiveWidget(), nullptr);
  EXPECT_EQ(Manager().GetDraggedWidget(), nullptr);
  EXPECT_EQ(Manager().m_PopupWidget, nullptr);
  EXPECT_EQ(Manager().m_KeyboardFocus, nullptr);
  EXPECT_EQ(Manager().m_CurTipWidget, nullptr);
  EXPECT_EQ(Manager().GetTipsPanel(), nullptr);
  EXPECT_TRUE(Manager().GetPanels().empty());
  // Every kind of event and a tick find nothing stale (the sanitizer build checks).
  Press(Vec2(0.4f, 0.4f));
  Release(Vec2(0.4f, 0.4f));
  Move(Vec2(0.1f, 0.1f), Vec2(0.7f, 0.7f));
  Manager().MouseButtonDown(Vec2(0.4f, 0.4f), 0);
  Manager().MouseDrop(Vec2(0.4f, 0.4f), Vec2(0.4f, 0.4f));
  Manager().Tick(0.1f);
  Manager().Render(Vec2(0.0f, 0.0f), 1.0f);
}

// A listed panel may be deleted directly: its destruction takes it off the manager's list, so the
// press afterwards finds nothing to call.
TEST_F(RoutingTest, APanelDeletedByItsOwnerLeavesTheList) {
  Probe* panel = Add("panel", Vec2(0, 0), Vec2(1, 1));
  delete panel;
  EXPECT_TRUE(Manager().GetPanels().empty());
  Press(Vec2(0.5f, 0.5f));
  EXPECT_TRUE(Seen().empty());
}

// Toolkit events from the window layer reach the manager through the
// program's mouse, and the button's handler line runs in the console.
class ToolkitRoutingTest : public paneltest::PanelTest {
 protected:
  // Half of this size is the pixel (200, 100), which the window layer turns into the point (0.5,
  // 0.5).
  static constexpr int32_t kW = 400, kH = 200;
  void SetUp() override {
    PanelTest::SetUp();
    // The dummy video driver has to be chosen before the window is made, so that the test runs
    // without a display.
    testutil::UseDummyVideo();
    ASSERT_TRUE(m_Window.Create("kl3 routing test", 0, 0, kW, kH, false)) << platform::Window::LastError();
    // Creating a window queues events of its own; dropping them leaves the first pump with just
    // what the test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // The window goes before the base fixture is taken down, in the reverse order of the set-up.
    m_Window.Destroy();
    PanelTest::TearDown();
  }
  void Pump() { widgettest::PumpPointer(m_Window, kW, kH); }
  platform::Window m_Window;
};

TEST_F(ToolkitRoutingTest, AClickOnALoadedButtonRunsItsConsoleLine) {
  // The button covers 0.25 to 0.75 each way, which is 100 to 300 by 50 to 150 in window pixels.
  File("ui/click.ui", R"lua(Panel = { Name = "click", Size = { 1, 1 }, Children = {
  { Name = "go", Pos = { 0.25, 0.25 }, Size = { 0.5, 0.5 }, lmb_release = "Mark('go')" } } })lua");
  UIWidget* panel = Manager().AddPanel("ui/click.ui");
  ASSERT_NE(panel, nullptr);
  // The motion comes first and is pumped by itself, so the hover state can be checked before a
  // press changes anything.
  testutil::PushMotion(200, 100);
  Pump();
  EXPECT_EQ(panel->FindChild("go")->m_VisualState, 1);
  testutil::PushButton(SDL_BUTTON_LEFT, true);
  // Press and release wait in the queue together and are handled in order by one pump, as with a
  // quick click between two frames.
  testutil::PushButton(SDL_BUTTON_LEFT, false);
  Pump();
  EXPECT_EQ(Marks(), "go;");
  EXPECT_EQ(widgettest::Sounds(), (std::vector<std::string>{"button_press"}));
  // Off the button nothing runs.
  testutil::PushMotion(10, 10);
  // The pointer is at (10, 10), or 0.025 by 0.05: inside the panel but outside the button, so the
  // marks stay as they were.
  testutil::PushButton(SDL_BUTTON_LEFT, true);
  testutil::PushButton(SDL_BUTTON_LEFT, false);
  Pump();
  EXPECT_EQ(Marks(), "go;");
}

}  // namespace
