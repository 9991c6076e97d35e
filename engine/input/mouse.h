#pragma once
// The pointers' state and the events made from it. Raw presses, releases,
// moves, wheel turns, enters and leaves come from the window procedure; the
// per-frame events (button down, hold, hover, drag) from Tick. Every enabled
// listener gets every event, in priority order.

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace input {

// The same record serves the mouse buttons and the gesture query.
struct ButtonState {
  int32_t m_Index = 0;  // 0 left, 1 right, 2 middle (or the gesture kind)
  bool m_Changed = false;
  bool m_Down = false;
  float m_ChangeTime = 0.0f;
  int32_t m_Reserved = 0;
  float m_HoldTimer = -1.0f;  // seconds held in place; -1 while no hold is timed
  math::Vec2 m_PressPosition;
};

struct MouseInfo {
  math::Vec2 m_Position;
  math::Vec2 m_PreviousPosition;
  ButtonState m_Buttons[3];
  float m_StillTime = 0.0f;
  bool m_Dragging = false;
  bool m_DragArmed = false;
  math::Vec2 m_DragOrigin;
};

class Mouse;

// The plain operations are called for mouse 0 only, each before its Ex form;
// the Ex forms come for every mouse.
class MouseListener {
 public:
  explicit MouseListener(Mouse* mouse = nullptr);  // registers with the program's mouse by default
  virtual ~MouseListener();
  MouseListener(const MouseListener&) = delete;
  MouseListener& operator=(const MouseListener&) = delete;

  virtual void MouseButtonPressed(const ButtonState& button, const MouseInfo& mouse) {}
  virtual void MouseButtonPressedEx(int32_t id, const ButtonState& button, const MouseInfo& mouse) {}
  virtual void MouseDoubleClick(const ButtonState& button, const math::Vec2& pressPosition) {}
  virtual void MouseDoubleClickEx(int32_t id, const ButtonState& button, const math::Vec2& pressPosition) {}
  virtual void MouseButtonReleased(const ButtonState& button, const MouseInfo& mouse) {}
  virtual void MouseButtonReleasedEx(int32_t id, const ButtonState& button, const MouseInfo& mouse) {}
  virtual void MouseButtonDown(const ButtonState& button, const MouseInfo& mouse) {}
  virtual void MouseButtonDownEx(int32_t id, const ButtonState& button, const MouseInfo& mouse) {}
  virtual void MouseButtonHold(const ButtonState& button, const MouseInfo& mouse) {}
  virtual void MouseButtonHoldEx(int32_t id, const ButtonState& button, const MouseInfo& mouse) {}
  // direction: -1, 0 or 1
  virtual void MouseWheel(int32_t direction, const MouseInfo& mouse) {}
  virtual void MouseWheelEx(int32_t id, int32_t direction, const MouseInfo& mouse) {}
  virtual void MouseHover(const MouseInfo& mouse) {}
  virtual void MouseHoverEx(int32_t id, const MouseInfo& mouse) {}
  virtual void MouseMove(const math::Vec2& from, const math::Vec2& to) {}
  virtual void MouseMoveEx(int32_t id, const math::Vec2& from, const math::Vec2& to) {}
  virtual void MouseDrag(const math::Vec2& origin, const MouseInfo& mouse) {}
  virtual void MouseDragEx(int32_t id, const math::Vec2& origin, const MouseInfo& mouse) {}
  virtual void MouseDragEnd(const math::Vec2& origin, const MouseInfo& mouse) {}
  virtual void MouseDragEndEx(int32_t id, const math::Vec2& origin, const MouseInfo& mouse) {}
  virtual void MouseEnter(const MouseInfo& mouse) {}
  virtual void MouseEnterEx(int32_t id, const MouseInfo& mouse) {}
  virtual void MouseLeave(const MouseInfo& mouse) {}
  virtual void MouseLeaveEx(int32_t id, const MouseInfo& mouse) {}
  // Higher is served first.
  virtual int32_t GetListenerPriority() { return 0; }

  bool m_Enabled = true;
  Mouse* m_Mouse = nullptr;  // cleared when the mouse goes first
  int32_t m_UniqueId = 0;
};

class Mouse {
 public:
  static constexpr int32_t kMouseCount = 11;
  using TimeFunc = float (*)();
  using UsableFunc = bool (*)();

  static Mouse& Instance();

  Mouse();
  ~Mouse();
  Mouse(const Mouse&) = delete;
  Mouse& operator=(const Mouse&) = delete;

  void OnMouseMove(const math::Vec2& position, int32_t id);
  void OnMousePress(int32_t button, int32_t id);
  void OnMouseRelease(int32_t button, int32_t id);
  void OnMouseWheel(int32_t delta, int32_t id);
  void OnMouseEnter(int32_t id);
  void OnMouseLeave(int32_t id);

  void Tick(float frameTime);
  // Only counts the time; used while a transition runs.
  void IdleTick(float frameTime) { m_IdleTime += frameTime; }

  // The live pointer while the window has the focus, else the last known position.
  math::Vec2 GetPosition(int32_t id);
  int32_t CountButtonsDown() const;

  void Register(MouseListener* listener);
  void Unregister(MouseListener* listener);

  std::vector<MouseListener*> m_Listeners;  // removed listeners leave a null entry
  float m_HoverDelay = 0.2f;
  float m_HoldDistance = 0.0f;
  float m_HoldTime = 1.0f;
  float m_DoubleClickTime = -1.0f;  // off
  float m_DragThreshold = 0.001f;
  float m_IdleTime = 0.0f;
  MouseInfo m_Mice[kMouseCount];
  bool m_NeedsSort = false;
  // The frame timer's total time unless a test sets its own clock.
  TimeFunc m_Clock;
  // The graphics device's usable query; raw events and ticks wait while it says no.
  UsableFunc m_DeviceUsable = nullptr;

 private:
  bool Accepts(int32_t id, const char* operation) const;
  void CountActivity(const math::Vec2* movedTo);
  template <typename Plain, typename Ex>
  void Dispatch(int32_t id, Plain plain, Ex ex);

  math::Vec2 m_ActivityPosition;
  bool m_HasActivityPosition = false;
};

}  // namespace input
