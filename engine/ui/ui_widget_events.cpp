// How a widget answers the pointer and reports it: the events and their
// handlers, the visual states, hit tests, the pointer operations the UI
// manager calls on each panel, the over and click sounds, dragging and the
// keyboard moves along the Next and Prev names.
#include <algorithm>

#include "engine/console/console.h"
#include "engine/math/geometry.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace ui {

namespace {

// Script names by event index; null: no name of its own.
const char* const kEventNames[eWidgetEvent::Count] = {
    "on_load",      "gain_focus",    "loose_focus", "drag",        "drop",         "mouse_over",  "mouse_off",
    "hoover",       "lmb_click",     "lmb_dbl_click", "lmb_repeat", "rmb_click",   "rmb_dbl_click", "rmb_repeat",
    "lmb_release",  "rmb_release",   nullptr,       nullptr,       "slider_change", nullptr,      "clip_started",
    "clip_ended",   "text_enter",    "text_input",  "char_input",  "selected",     "up_key",      "down_key",
    "left_key",     "right_key",     "tab_key",     "graph_risen", "graph_dropped", nullptr,      nullptr};

// Clamping means that -3 becomes 0 and 14 becomes 10, so pointers numbered 10 and up share one
// press record. Press and release must both go through here, or WasPressed would be asked about
// another number than PushPressed stored.
int32_t PointerIndex(int32_t pointer) { return std::clamp(pointer, 0, 10); }

}  // namespace

// The range test has to come before the table is read. Entries without a name, such as LmbHold
// (16), give "unknown" just like a bad index.
const char* UIWidget::GetEventName(int32_t event) {
  return ValidEvent(event) && kEventNames[event] ? kEventNames[event] : "unknown";
}

// Null entries are skipped, so the unnamed events (16, 17, 19, 33, 34) cannot be found by name,
// and "unknown" gives -1 rather than leading back to one of them.
int32_t UIWidget::FindEventIndex(const std::string& name) {
  for (int32_t e = 0; e < kEvents; ++e) {
    if (kEventNames[e] && util::EqualsIgnoreCase(name, kEventNames[e])) return e;
  }
  return -1;
}

bool UIWidget::ValidEvent(int32_t event) { return event >= 0 && event < kEvents; }

// Replaces the earlier delegate. Binding an unbound one hands the event back to its console line,
// because Fire tests IsBound first.
bool UIWidget::SetEventHandler(int32_t event, const EventHandler& handler) {
  if (!ValidEvent(event)) {
    KL3_LOG(MSG_BADDATA, "widget ", m_Name, ": no event ", event, " to bind a handler to");
    return false;
  }
  m_Handlers[event] = handler;
  return true;
}

// The line is stored even while a delegate is bound, but stays silent until that delegate is gone.
// An empty command removes it.
bool UIWidget::SetHandlerName(int32_t event, const std::string& command) {
  if (!ValidEvent(event)) {
    KL3_LOG(MSG_BADDATA, "widget ", m_Name, ": no event ", event, " for the handler '", command, "'");
    return false;
  }
  m_HandlerNames[event] = command;
  return true;
}

// Slot 0 serves the pointer leaving, slot 1 entering and both releases, slot 2 both clicks. Any
// other event picks nothing and therefore stops the running animation, as does an empty slot.
void UIWidget::SelectFontAnim(int32_t event) {
  if (!m_HasFontAnims) return;
  const std::string* pick = nullptr;
  if (event == eWidgetEvent::MouseOver || event == eWidgetEvent::LmbRelease || event == eWidgetEvent::RmbRelease)
    pick = &m_FontAnimNames[1];
  else if (event == eWidgetEvent::MouseOff)
    pick = &m_FontAnimNames[0];
  else if (event == eWidgetEvent::LmbClick || event == eWidgetEvent::RmbClick)
    pick = &m_FontAnimNames[2];
  if (!pick || pick->empty()) {
    m_Text.ClearAnimations(true);
    m_RunningFontAnim.clear();
    return;
  }
  // Two events in a row can pick the same slot, such as MouseOver and then LmbRelease; the
  // animation then runs on instead of starting over.
  if (*pick == m_RunningFontAnim && m_Text.GetRunningAnimation()) return;
  m_Text.ClearAnimations(true);
  // A spec the text refuses is not remembered, so the next event that picks it tries again.
  m_RunningFontAnim = m_Text.AddAnimationSpec(*pick) ? *pick : std::string();
}

// The delegate first; without one the handler name runs as a console line.
bool UIWidget::Fire(int32_t event) {
  // The index is used unchecked, so callers pass an eWidgetEvent constant or, like FireEvent,
  // validate it first. The manager is notified for delegates but not for console lines, and its
  // list for an event sits one above the event's index.
  bool handled = false;
  if (m_Handlers[event].IsBound()) {
    m_Handlers[event](event, this);
    m_Manager->m_WidgetNotify[1 + event].Notify(this);
    handled = true;
  } else if (!m_HandlerNames[event].empty()) {
    console::Console::Instance().Execute(m_HandlerNames[event]);
    handled = true;
  }
  // This runs after the handler and still uses the widget, so a handler must not delete the widget
  // it is called for.
  SelectFontAnim(event);
  OnEventFired(event, handled);
  return handled;
}

// The entry for events raised by index. A bound delegate takes precedence over the built-in
// behaviour; without one, TextEnter, LeftKey, RightKey and TabKey act by themselves and do not run
// their console line, while the others fall through to it.
bool UIWidget::FireEvent(int32_t event) {
  if (!ValidEvent(event)) {
    KL3_LOG(MSG_BADDATA, "widget ", m_Name, ": no event ", event, " to fire");
    return false;
  }
  if (m_Handlers[event].IsBound()) return Fire(event);
  bool handled = false;
  UIWidget* target = nullptr;
  switch (event) {
    case eWidgetEvent::TextEnter:
      // Enter acts as a left release at the widget's centre: position (0.2, 0.4) and size (0.2,
      // 0.1) give (0.3, 0.45). All conditions of OnMouseRelease apply.
      handled = OnMouseRelease(m_Position + m_Size * 0.5f, false);
      break;
    case eWidgetEvent::LeftKey:
      if (!m_Prev.empty()) {
        // The search starts at the root, so the neighbour may sit in any branch. The key counts as
        // handled even when no widget has that name; the focus then stays where it is.
        target = GetRoot()->FindChild(m_Prev);
        handled = true;
      }
      break;
    case eWidgetEvent::RightKey:
    case eWidgetEvent::TabKey:
      if (!m_Next.empty()) {
        target = GetRoot()->FindChild(m_Next);
        handled = true;
      }
      break;
    default:
      if (!m_HandlerNames[event].empty()) {
        console::Console::Instance().Execute(m_HandlerNames[event]);
        handled = true;
      }
      break;
  }
  if (target) MoveFocusTo(target);
  SelectFontAnim(event);
  OnEventFired(event, handled);
  return handled;
}

// The target must not be null. Keyboard focus moves in every case, text focus just when the target
// can be edited.
void UIWidget::MoveFocusTo(UIWidget* target) {
  m_Manager->m_KeyboardFocus = target;
  if (target->m_Text.IsEditable()) m_Manager->SetTextFocus(target);
  FireMouseLeave();
  target->FireMouseEnter();
}

// Events come from a real change to 0 or 1; state 2 is entered silently. The pointer operations
// use SetStateRaw instead and leave the events to FireMouseLeave and FireMouseEnter.
void UIWidget::SetVisualState(int32_t state) {
  if (state == m_VisualState) return;
  SetStateRaw(state);
  if (state == 1) Fire(eWidgetEvent::MouseOver);
  else if (state == 0) Fire(eWidgetEvent::MouseOff);
}

// Edges count as inside, so two widgets that touch both accept a point on the shared border.
bool UIWidget::HitTest(const math::Vec2& p) const {
  float x0 = m_Position.x, y0 = m_Position.y, x1 = m_Position.x + m_Size.x, y1 = m_Position.y + m_Size.y;
  // A cached widget answers just within its region, given as fractions of its size: x 0.2, width
  // 0.4 and a region from 0.25 to 0.75 accept 0.3 to 0.5. An invalid region accepts nothing.
  if (m_Cached) {
    x0 = m_Position.x + m_Size.x * m_CacheRegion[0];
    x1 = m_Position.x + m_Size.x * m_CacheRegion[2];
    y0 = m_Position.y + m_Size.y * m_CacheRegion[1];
    y1 = m_Position.y + m_Size.y * m_CacheRegion[3];
    if (!m_CacheRegionValid) return false;
  }
  if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) return false;
  if (!m_UseMask) return true;
  // The picture on show decides by its alpha; if it has no image or mask, the normal picture does,
  // and failing that the whole rectangle counts.
  const int32_t slot = StateToImageSlot(m_VisualState);
  const UISprite* shown = slot >= 0 && slot < kStateImages ? &m_StateImages[slot] : nullptr;
  if (shown && shown->GetImage() && shown->GetAlphaMask()) return shown->HitTestAlpha(p, false, 0.0f);
  const UISprite& normal = m_StateImages[0];
  if (m_VisualState != 0 && normal.GetImage() && normal.GetAlphaMask()) return normal.HitTestAlpha(p, false, 0.0f);
  return true;
}

// m_ClickThru discounts the handlers but not m_BlockAll, editable text or a cursor. Right button
// handlers do not make a widget interactive.
bool UIWidget::IsInteractive() const {
  if (m_BlockAll) return true;
  const int32_t click = eWidgetEvent::LmbClick, release = eWidgetEvent::LmbRelease;
  if (!m_ClickThru && (!m_HandlerNames[click].empty() || !m_HandlerNames[release].empty())) return true;
  if (m_Text.IsEditable() || !m_Cursor.empty()) return true;
  return !m_ClickThru && (m_Handlers[click].IsBound() || m_Handlers[release].IsBound());
}

// Children are asked even when the point is outside this rectangle, as they may reach beyond it. A
// hidden widget hides its whole subtree from the test, whereas m_Active is not looked at.
bool UIWidget::IsBlockingAt(const math::Vec2& p) const {
  if (!m_Visible) return false;
  if (HitTest(p) && IsInteractive()) return true;
  return ChildBlocksAt(p);
}

bool UIWidget::ChildBlocksAt(const math::Vec2& p) const {
  return std::any_of(m_Nodes.begin(), m_Nodes.end(), [&](const Node& n) { return n.m_Value->IsBlockingAt(p); });
}

bool UIWidget::IsImageAt(const math::Vec2& p) const {
  if (!m_Visible) return false;
  if (HitTest(p) && HasStateImage()) return true;
  return ChildImageAt(p);
}

bool UIWidget::ChildImageAt(const math::Vec2& p) const {
  return std::any_of(m_Nodes.begin(), m_Nodes.end(), [&](const Node& n) { return n.m_Value->IsImageAt(p); });
}

// The second argument is a size, not a corner: origin (0.1, 0.1) with extent (0.2, 0.2) covers up
// to (0.3, 0.3).
bool UIWidget::OverlapsRect(const math::Vec2& origin, const math::Vec2& extent, bool interactiveOnly) const {
  if (!m_Visible) return false;
  if (math::BoxesOverlap(origin, origin + extent, m_Position, m_Position + m_Size) &&
      (!interactiveOnly || IsInteractive()))
    return true;
  return std::any_of(m_Nodes.begin(), m_Nodes.end(),
                     [&](const Node& n) { return n.m_Value->OverlapsRect(origin, extent, interactiveOnly); });
}

// Relies on the visual states left by the last pointer operation rather than on a hit test. The
// topmost child's subtree is asked first, and a descendant wins over its parent.
UIWidget* UIWidget::GetHoveredWidget() {
  if (!m_Visible) return nullptr;
  for (size_t i = m_Nodes.size(); i-- > 0;) {
    if (UIWidget* hovered = m_Nodes[i].m_Value->GetHoveredWidget()) return hovered;
  }
  return m_VisualState > 0 && IsInteractive() ? this : nullptr;
}

// Children are asked from the last (drawn on top) to the first; the first
// that takes the input ends the walk.
#define KL3_CHILDREN_FIRST(call)                                   \
  for (size_t i_ = m_Nodes.size(); i_-- > 0;) {                   \
    if (m_Nodes[i_].m_Value->call) return true;                   \
  }

bool UIWidget::OnMouseMove(const math::Vec2& previous, const math::Vec2& current) {
  if (!m_Active || !m_Visible) return false;
  const bool a = HitTest(previous), b = HitTest(current);
  const int32_t old = m_VisualState;
  // Inside, a pressed state 2 survives the move; outside, the state always falls to 0.
  SetStateRaw(b ? std::max(m_VisualState, 1) : 0);
  m_TipHovered = b;
  m_Entered = m_Left = false;
  // Comparing the states as well as the points catches a widget that slid under a resting pointer:
  // both points hit, yet the state goes from 0 to 1, so it counts as entered.
  if ((a && !b) || (old == 1 && m_VisualState == 0)) m_Left = true;
  else if ((!a && b) || (old == 0 && m_VisualState == 1)) m_Entered = true;
  // The macro returns from this method as soon as a child takes the move, so this widget's own
  // state and flags have to be settled before it.
  KL3_CHILDREN_FIRST(OnMouseMove(previous, current));
  return b && m_BlockAll;
}

// Reports what OnMouseMove recorded, so it must follow it. The flag is not cleared here; a second
// call before the next move would fire again.
bool UIWidget::FireMouseLeave() {
  bool result = false;
  if (m_Left) result = Fire(eWidgetEvent::MouseOff) && !m_ClickThru;
  KL3_CHILDREN_FIRST(FireMouseLeave());
  return result;
}

bool UIWidget::FireMouseEnter() {
  // The tip is set before the children are visited, so a hovered child's tip replaces its
  // parent's.
  if (m_TipHovered && m_Visible && !m_Tip.empty()) m_Manager->m_CurTipID = m_Tip;
  bool result = false;
  if (m_Entered) {
    const bool handled = Fire(eWidgetEvent::MouseOver);
    // An over image is enough for the sound and for claiming the pointer, even without a handler.
    // A click-through widget still sounds but claims nothing.
    if (handled || HasImage(1)) {
      result = !m_ClickThru;
      if (m_PlaySoundEvent && !m_DisableOverSound) PlaySound(m_OverSound, "button_over");
    }
  }
  KL3_CHILDREN_FIRST(FireMouseEnter());
  return result;
}

bool UIWidget::OnMouseStill(const math::Vec2& p) {
  if (!m_Active || !m_Visible || !HitTest(p)) return false;
  // The children's answers are ignored, so every one of them gets to mark its tip.
  for (const Node& n : m_Nodes) n.m_Value->OnMouseStill(p);
  if (m_Tip.empty()) return m_BlockAll;
  m_TipHovered = true;
  return true;
}

bool UIWidget::PressLeft(const math::Vec2& p, int32_t pointer) {
  // Recorded before any event fires, because ReleaseLeft later accepts just a widget that was
  // pressed with the same pointer.
  m_Manager->PushPressed(this, pointer);
  if (m_Text.IsEditable()) m_Text.PlaceCaret(p);
  if (m_Manager->m_SeparateRelease) {
    if (!Fire(eWidgetEvent::LmbClick)) return m_BlockAll;
  } else {
    // Without separate releases the press stands for the whole click. Both events are fired before
    // either result is tested, so a handled click does not suppress the release. With separate
    // releases the sound waits for ReleaseLeft.
    const bool click = Fire(eWidgetEvent::LmbClick);
    const bool release = Fire(eWidgetEvent::LmbRelease);
    if (!click && !release) return m_BlockAll;
    PlayClickSound();
  }
  return m_ClickThru ? m_BlockAll : true;
}

bool UIWidget::OnMousePress(const math::Vec2& p, bool right) {
  if (!m_Active || !m_Visible) return false;
  // While a mover is active the whole subtree gets no press, though a blocking widget still
  // swallows it.
  if (HasActiveMover()) return m_BlockAll && HitTest(p);
  KL3_CHILDREN_FIRST(OnMousePress(p, right));
  if (!HitTest(p)) return false;
  if (!right) return PressLeft(p, 0);
  if (!Fire(eWidgetEvent::RmbClick)) return m_BlockAll;
  return m_ClickThru ? m_BlockAll : true;
}

bool UIWidget::OnButtonPress(const math::Vec2& p, int32_t pointer) {
  if (!m_Active || !m_Visible) return false;
  if (HasActiveMover()) return m_BlockAll && HitTest(p);
  KL3_CHILDREN_FIRST(OnButtonPress(p, pointer));
  if (!HitTest(p)) return false;
  // The mouse's left button is pointer 0, so it shares its press record with a button press
  // numbered 0.
  return PressLeft(p, PointerIndex(pointer));
}

bool UIWidget::ReleaseLeft(int32_t pointer) {
  // A press that began on another widget and ended here is no click.
  if (!m_Manager->WasPressed(this, pointer)) return false;
  const bool editable = m_Text.IsEditable();
  if (editable && m_Manager->GetFocusedText() != &m_Text) m_Manager->SetTextFocus(this);
  m_Manager->SetActiveWidget(this);
  const int32_t release = eWidgetEvent::LmbRelease;
  if (!m_HandlerNames[release].empty() || m_Handlers[release].IsBound()) PlayClickSound();
  const bool handled = Fire(release);
  // Editable and draggable widgets claim the release even if nothing handled it.
  return m_BlockAll || (handled && !m_ClickThru) || editable || m_CanDrag;
}

bool UIWidget::OnMouseRelease(const math::Vec2& p, bool right) {
  if (!m_Active || !m_Visible) return false;
  const bool inside = HitTest(p);
  // An active mover keeps the release listeners from being called. When a listener takes the
  // release, the visual state stays as it was and the children are not asked.
  if (HasActiveMover() || m_Manager->RunReleaseListeners(this, p, right)) return m_BlockAll && inside;
  SetStateRaw(inside ? 1 : 0);
  KL3_CHILDREN_FIRST(OnMouseRelease(p, right));
  // With combined clicks, PressLeft has already fired the release event, so nothing is left to do.
  if (!inside || !m_Manager->m_SeparateRelease) return false;
  if (!right) return ReleaseLeft(0);
  const bool handled = Fire(eWidgetEvent::RmbRelease);
  return m_BlockAll || (handled && !m_ClickThru);
}

bool UIWidget::OnButtonRelease(const math::Vec2& p, int32_t pointer) {
  if (!m_Active || !m_Visible) return false;
  const bool inside = HitTest(p);
  if (HasActiveMover()) return m_BlockAll && inside;
  // The children come before the state change here, unlike in OnMouseRelease: a child that takes
  // the release leaves this widget's state untouched.
  KL3_CHILDREN_FIRST(OnButtonRelease(p, pointer));
  if (!inside) {
    SetStateRaw(0);
    return false;
  }
  SetStateRaw(1);
  const int32_t index = PointerIndex(pointer);
  if (!m_Manager->m_SeparateRelease || !m_Manager->WasPressed(this, index)) return false;
  return ReleaseLeft(index);
}

bool UIWidget::OnMouseDoubleClick(const math::Vec2& p, bool right) {
  if (!m_Active || !m_Visible) return false;
  if (HasActiveMover()) return m_BlockAll && HitTest(p);
  KL3_CHILDREN_FIRST(OnMouseDoubleClick(p, right));
  if (!HitTest(p)) return false;
  const bool handled = Fire(right ? eWidgetEvent::RmbDblClick : eWidgetEvent::LmbDblClick);
  if (handled && !m_ClickThru) return true;
  // The hit test is repeated because the handler may have moved or resized the widget.
  SetStateRaw(HitTest(p) ? std::max(m_VisualState, 1) : 0);
  return m_BlockAll;
}

bool UIWidget::OnMouseDown(const math::Vec2& p, int32_t button) {
  if (!m_Active || !m_Visible) return false;
  const bool hit = HitTest(p);
  if (!HasActiveMover()) {
    KL3_CHILDREN_FIRST(OnMouseDown(p, button));
    // The pressed picture needs a press by pointer 0 that began on this widget, so dragging a held
    // button across others does not light them up.
    if (HasImage(2) && hit && m_Manager->WasPressed(this, 0)) {
      SetStateRaw(std::max(m_VisualState, 2));
      return true;
    }
  }
  return m_BlockAll && hit;
}

bool UIWidget::OnMouseRepeat(const math::Vec2& p, bool right) {
  if (!m_Active || !m_Visible) return false;
  KL3_CHILDREN_FIRST(OnMouseRepeat(p, right));
  if (!HitTest(p)) return false;
  const bool handled = Fire(right ? eWidgetEvent::RmbRepeat : eWidgetEvent::LmbRepeat);
  if (handled && !m_ClickThru) return true;
  if (!HasImage(2)) return false;
  // Written directly instead of through SetStateRaw, which would start or reverse the cross-fade.
  if (m_VisualState != 2) {
    m_PreviousState = m_VisualState;
    m_FadeTimer.m_Remaining = -1.0f;
    m_VisualState = 2;
  }
  return true;
}

bool UIWidget::OnMouseHold(const math::Vec2& p, bool right) {
  if (!m_Active || !m_Visible) return false;
  KL3_CHILDREN_FIRST(OnMouseHold(p, right));
  if (!HitTest(p)) return false;
  const bool handled = FireEvent(right ? eWidgetEvent::RmbHold : eWidgetEvent::LmbHold);
  return handled && !m_ClickThru ? true : m_BlockAll;
}

bool UIWidget::OnMouseWheel(int32_t delta, const math::Vec2& p) {
  if (!m_Active || !m_Visible) return false;
  KL3_CHILDREN_FIRST(OnMouseWheel(delta, p));
  // No event is fired for the wheel, and here m_ClickThru overrides even m_BlockAll.
  return HitTest(p) && !m_ClickThru ? m_BlockAll : false;
}

bool UIWidget::OnMouseDrag(const math::Vec2& start, const math::Vec2& current) {
  if (!m_Active || !m_Visible) return false;
  // Asked before the children, so a draggable parent moves as a whole. Once the widget has moved
  // off the start point, the check for the dragged widget keeps the drag going.
  if ((HitTest(start) || m_Manager->GetDraggedWidget() == this) && m_CanDrag) {
    const math::Vec2 parent = m_Parent ? m_Parent->m_Position : math::Vec2(0.0f, 0.0f);
    // SetPosition takes a place relative to the parent, and the pointer ends up a tenth of the
    // size in from the top-left corner. Pointer (0.5, 0.5), parent (0.2, 0.1) and size (0.2, 0.1)
    // give (0.28, 0.39).
    SetPosition(current - parent - m_Size * 0.1f);
    m_Manager->SetActiveWidget(this);
    m_Manager->BeginDrag(this);
    return true;
  }
  if (!m_Manager->GetDraggedWidget()) m_Manager->SetActiveWidget(this);
  KL3_CHILDREN_FIRST(OnMouseDrag(start, current));
  return m_BlockAll && HitTest(current);
}

// Children are offered the drop just when it falls inside this rectangle too, unlike with presses.
// No Drop event is fired here; kinds that accept drops override this.
bool UIWidget::OnMouseDrop(int32_t button, const math::Vec2& p, UIWidget* dragged) {
  if (!m_Active || !m_Visible || !HitTest(p)) return false;
  KL3_CHILDREN_FIRST(OnMouseDrop(button, p, dragged));
  return m_BlockAll;
}

#undef KL3_CHILDREN_FIRST

void UIWidget::PlaySound(const std::string& name, const std::string& fallback) const {
  // Setting s_PlaySound to null mutes all widgets.
  if (s_PlaySound) s_PlaySound(name.empty() ? fallback : name, 1.0f);
}

void UIWidget::PlayClickSound() {
  // m_PlaySoundEvent silences both the click and the over sound; each also has a switch of its
  // own.
  if (m_PlaySoundEvent && !m_DisableClickSound) PlaySound(m_ClickSound, "button_press");
}

}  // namespace ui
