/*
 * Keeps position, button, hold and drag state for each pointer and turns it into listener calls.
 * The On... methods record a raw event and dispatch it at once; Tick compares the state with that
 * of the previous tick and produces the events that depend on time or movement. Both go through
 * Dispatch, which walks one shared listener list that the mouse does not own. The list is sorted
 * only at the start of Tick, and the steps inside Tick depend on their order, because each reads
 * marks that a later one clears.
 */
#include "engine/input/mouse.h"

#include <algorithm>
#include <cmath>

#include "engine/input/window_link.h"
#include "engine/math/screen_metrics.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"

namespace input {
namespace {

int32_t g_NextListenerId = 1;

float FrameTimerTotal() { return util::FrameTimer::Instance().m_TotalTime; }

float Distance(const math::Vec2& a, const math::Vec2& b) { return (a - b).Length(); }

float DistanceSquared(const math::Vec2& a, const math::Vec2& b) {
  const math::Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

}  // namespace

MouseListener::MouseListener(Mouse* mouse) : m_Mouse(mouse ? mouse : &Mouse::Instance()) {
  // Ids only grow, so they tell the age of listeners and settle the order between equal priorities
  // in Tick.
  m_UniqueId = g_NextListenerId++;
  m_Mouse->Register(this);
}

MouseListener::~MouseListener() {
  if (m_Mouse) m_Mouse->Unregister(this);
}

Mouse& Mouse::Instance() {
  static Mouse mouse;
  return mouse;
}

Mouse::Mouse() : m_Clock(&FrameTimerTotal) {
  const uint32_t renderWidth = math::GetScreenMetrics().m_Width;
  // Twenty pixels as a fraction of the render width, since positions are in game-area units: a
  // width of 1000 gives 0.02. The check avoids dividing by zero when no width is known.
  m_HoldDistance = renderWidth > 0 ? 20.0f * (1.0f / static_cast<float>(renderWidth)) : 0.0f;
  for (MouseInfo& m : m_Mice) {
    for (int32_t b = 0; b < 3; ++b) m.m_Buttons[b].m_Index = b;
  }
}

Mouse::~Mouse() {
  // Listeners that outlive the mouse must not call back into it.
  for (MouseListener* l : m_Listeners) {
    if (l) l->m_Mouse = nullptr;
  }
}

bool Mouse::Accepts(int32_t id, const char* operation) const {
  // Without a query installed the device counts as usable. Callers count activity before they ask,
  // so input still resets the idle time while events are being refused.
  if (m_DeviceUsable && !m_DeviceUsable()) return false;
  if (id < 0 || id >= kMouseCount) {
    KL3_LOG(MSG_ERROR, operation, ": MouseID out of range");
    return false;
  }
  return true;
}

void Mouse::CountActivity(const math::Vec2* movedTo) {
  if (movedTo) {
    // Jitter below the tolerance is not the user doing something.
    if (m_HasActivityPosition && Distance(*movedTo, m_ActivityPosition) < std::sqrt(0.00001f)) return;
    m_ActivityPosition = *movedTo;
    m_HasActivityPosition = true;
  }
  m_IdleTime = 0.0f;
}

template <typename Plain, typename Ex>
void Mouse::Dispatch(int32_t id, Plain plain, Ex ex) {
  // By index: listeners may register (appended, served in this pass) or
  // unregister (nulled) while the loop runs.
  for (size_t i = 0; i < m_Listeners.size(); ++i) {
    MouseListener* l = m_Listeners[i];
    if (l == nullptr || !l->m_Enabled) continue;
    if (id == 0) {
      plain(*l);
      // The plain handler may have unregistered or even destroyed this listener. Its slot no
      // longer holds l then, and calling the Ex form would use a dead pointer.
      if (m_Listeners[i] != l) continue;
    }
    ex(*l);
  }
}

void Mouse::OnMouseMove(const math::Vec2& position, int32_t id) {
  CountActivity(&position);
  if (!Accepts(id, "input::Mouse::OnMouseMove")) return;
  MouseInfo& m = m_Mice[id];
  const math::Vec2 from = m.m_Position;
  m.m_Position = position;
  Dispatch(
      id, [&](MouseListener& l) { l.MouseMove(from, position); },
      [&](MouseListener& l) { l.MouseMoveEx(id, from, position); });
}

void Mouse::OnMousePress(int32_t button, int32_t id) {
  CountActivity(nullptr);
  if (!Accepts(id, "input::Mouse::OnMousePress") || button < 0 || button > 2) return;
  MouseInfo& m = m_Mice[id];
  ButtonState& b = m.m_Buttons[button];
  const float now = m_Clock();
  const float previous = b.m_ChangeTime;
  // The mark stays set until Tick clears it, so a press made between two ticks is still seen by
  // the hold timing there.
  if (!b.m_Down) b.m_Changed = true;
  b.m_Down = true;
  b.m_ChangeTime = now;
  // With m_DoubleClickTime at 0.3, presses at 10.0 and 10.2 in the same place make a double click,
  // since 0.2 is within the limit. The default of -1 can never be met while the clock runs
  // forward.
  const bool doubleClick =
      now - previous <= m_DoubleClickTime && Distance(m.m_Position, b.m_PressPosition) < 0.05f;
  if (doubleClick) {
    const math::Vec2 at = b.m_PressPosition;
    Dispatch(
        id, [&](MouseListener& l) { l.MouseDoubleClick(b, at); },
        [&](MouseListener& l) { l.MouseDoubleClickEx(id, b, at); });
    // A double click replaces the pressed event, so listeners get one or the other for a press.
    // The press position stays that of the earlier press.
    return;
  }
  b.m_PressPosition = m.m_Position;
  Dispatch(
      id, [&](MouseListener& l) { l.MouseButtonPressed(b, m); },
      [&](MouseListener& l) { l.MouseButtonPressedEx(id, b, m); });
}

void Mouse::OnMouseRelease(int32_t button, int32_t id) {
  CountActivity(nullptr);
  if (!Accepts(id, "input::Mouse::OnMouseRelease") || button < 0 || button > 2) return;
  MouseInfo& m = m_Mice[id];
  ButtonState& b = m.m_Buttons[button];
  if (b.m_Down) b.m_Changed = true;
  b.m_Down = false;
  // With double clicks on, the next press measures from this press.
  if (m_DoubleClickTime <= 0.0f) b.m_ChangeTime = m_Clock();
  Dispatch(
      id, [&](MouseListener& l) { l.MouseButtonReleased(b, m); },
      [&](MouseListener& l) { l.MouseButtonReleasedEx(id, b, m); });
}

void Mouse::OnMouseWheel(int32_t delta, int32_t id) {
  CountActivity(nullptr);
  if (!Accepts(id, "input::Mouse::OnMouseWheel")) return;
  // Only the sign is kept: a delta of 240 gives 1, the same as 120.
  const int32_t direction = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
  const MouseInfo& m = m_Mice[id];
  Dispatch(
      id, [&](MouseListener& l) { l.MouseWheel(direction, m); },
      [&](MouseListener& l) { l.MouseWheelEx(id, direction, m); });
}

void Mouse::OnMouseEnter(int32_t id) {
  CountActivity(nullptr);
  if (!Accepts(id, "input::Mouse::OnMouseEnter")) return;
  const MouseInfo& m = m_Mice[id];
  Dispatch(
      id, [&](MouseListener& l) { l.MouseEnter(m); }, [&](MouseListener& l) { l.MouseEnterEx(id, m); });
}

void Mouse::OnMouseLeave(int32_t id) {
  CountActivity(nullptr);
  if (!Accepts(id, "input::Mouse::OnMouseLeave")) return;
  const MouseInfo& m = m_Mice[id];
  Dispatch(
      id, [&](MouseListener& l) { l.MouseLeave(m); }, [&](MouseListener& l) { l.MouseLeaveEx(id, m); });
}

void Mouse::Tick(float frameTime) {
  m_IdleTime += frameTime;
  if (m_NeedsSort) {
    m_NeedsSort = false;
    std::sort(m_Listeners.begin(), m_Listeners.end(), [](MouseListener* a, MouseListener* b) {
      // Null entries go to the front as one group. They need a place of their own because
      // std::sort requires a consistent order and the lines below dereference both pointers.
      if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
      const int32_t pa = a->GetListenerPriority();
      const int32_t pb = b->GetListenerPriority();
      if (pa != pb) return pa > pb;
      // The newer listener comes first among equals: ids 1, 2 and 3 with priorities 5, 0 and 0 are
      // served as 1, 3, 2.
      return a->m_UniqueId > b->m_UniqueId;
    });
  }
  for (int32_t id = 0; id < kMouseCount; ++id) {
    // Asked again for each mouse, because a handler called for the previous one may have changed
    // the answer.
    if (m_DeviceUsable && !m_DeviceUsable()) return;
    MouseInfo& m = m_Mice[id];

    if (Distance(m.m_Position, m.m_PreviousPosition) < 0.001f) {
      m.m_StillTime += frameTime;
      // Once the pointer has rested longer than the delay, hover is sent on every tick until it
      // moves, not just once.
      if (m.m_StillTime > m_HoverDelay) {
        Dispatch(
            id, [&](MouseListener& l) { l.MouseHover(m); }, [&](MouseListener& l) { l.MouseHoverEx(id, m); });
      }
    } else {
      m.m_StillTime = 0.0f;
      if (m.m_Dragging) {
        const math::Vec2 origin = m.m_DragOrigin;
        Dispatch(
            id, [&](MouseListener& l) { l.MouseDrag(origin, m); },
            [&](MouseListener& l) { l.MouseDragEx(id, origin, m); });
      }
    }

    for (ButtonState& b : m.m_Buttons) {
      if (!b.m_Down) {
        b.m_HoldTimer = -1.0f;
      } else if (b.m_HoldTimer >= 0.0f) {
        if (Distance(m.m_Position, b.m_PressPosition) >= m_HoldDistance) {
          // Leaving the spot ends the timing for this press; coming back does not resume it, since
          // only a new press sets the timer to 0 again.
          b.m_HoldTimer = -1.0f;
        } else {
          b.m_HoldTimer += frameTime;
          // The timer is not reset here, so hold repeats each tick while the button stays down in
          // place. With ticks of 0.5 and a hold time of 1.0, the tick after the press sets 0, the
          // next two reach 0.5 and 1.0, and the fourth reaches 1.5 and sends the first hold.
          if (b.m_HoldTimer > m_HoldTime) {
            Dispatch(
                id, [&](MouseListener& l) { l.MouseButtonHold(b, m); },
                [&](MouseListener& l) { l.MouseButtonHoldEx(id, b, m); });
          }
        }
      }
      // Timing starts with the press.
      if (b.m_Down && b.m_Changed) b.m_HoldTimer = 0.0f;
    }

    for (ButtonState& b : m.m_Buttons) {
      // Cleared only after the loop above, which needs the mark to recognise a fresh press.
      b.m_Changed = false;
      if (b.m_Down) {
        Dispatch(
            id, [&](MouseListener& l) { l.MouseButtonDown(b, m); },
            [&](MouseListener& l) { l.MouseButtonDownEx(id, b, m); });
      }
    }

    // Dragging takes several ticks: the first with the left button down stores the origin, a later
    // one finds the threshold passed and sets m_Dragging, and MouseDrag follows from the next tick
    // on which the pointer moves.
    if (m.m_Buttons[0].m_Down) {
      if (!m.m_DragArmed) {
        m.m_DragArmed = true;
        m.m_Dragging = false;
        m.m_DragOrigin = m.m_Position;
      } else if (!m.m_Dragging) {
        // Comparing squares gives the same answer as comparing lengths and saves a square root.
        m.m_Dragging = DistanceSquared(m.m_Position, m.m_DragOrigin) >= m_DragThreshold * m_DragThreshold;
      }
    } else if (m.m_DragArmed) {
      // A plain click was armed but never dragged, so it is disarmed without a drag end.
      if (m.m_Dragging) {
        const math::Vec2 origin = m.m_DragOrigin;
        Dispatch(
            id, [&](MouseListener& l) { l.MouseDragEnd(origin, m); },
            [&](MouseListener& l) { l.MouseDragEndEx(id, origin, m); });
      }
      m.m_DragArmed = false;
      m.m_Dragging = false;
    }

    // Has to come last: the next tick's stillness test measures the movement since this point.
    m.m_PreviousPosition = m.m_Position;
  }
}

math::Vec2 Mouse::GetPosition(int32_t id) {
  if (id < 0 || id >= kMouseCount) {
    KL3_LOG(MSG_ERROR, "input::Mouse::GetPosition: MouseID out of range");
    return math::Vec2();
  }
  WindowLink* window = GetWindowLink();
  float x = 0.0f;
  float y = 0.0f;
  // The live reading is clamped to the game area and only returned; m_Position still changes
  // through OnMouseMove alone.
  if (window && window->ReadFocusedPointer(x, y)) {
    return math::Vec2(std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f));
  }
  return m_Mice[id].m_Position;
}

int32_t Mouse::CountButtonsDown() const {
  int32_t n = 0;
  for (const MouseInfo& m : m_Mice) {
    for (const ButtonState& b : m.m_Buttons) n += b.m_Down ? 1 : 0;
  }
  return n;
}

void Mouse::Register(MouseListener* listener) {
  if (listener == nullptr || std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end()) {
    return;
  }
  auto hole = std::find(m_Listeners.begin(), m_Listeners.end(), nullptr);
  // Reusing a hole keeps the list from growing as listeners come and go. The new entry takes its
  // place by priority at the next Tick.
  if (hole != m_Listeners.end()) *hole = listener;
  else m_Listeners.push_back(listener);
  m_NeedsSort = true;
}

void Mouse::Unregister(MouseListener* listener) {
  auto it = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
  // The entry is nulled, not erased, so that indexes held by a running Dispatch stay valid.
  if (it != m_Listeners.end()) *it = nullptr;
}

}  // namespace input
