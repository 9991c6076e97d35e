#pragma once
// The registry of gesture listeners and the state of the two gesture kinds.
// The window procedure produces no gestures, so the state stays zero until a
// gesture source fills it.

#include <cstdint>
#include <vector>

#include "engine/input/mouse.h"
#include "engine/math/vector.h"

namespace input {

class Gestures;

class GestureListener {
 public:
  explicit GestureListener(Gestures* gestures = nullptr);  // registers with the program's gestures by default
  virtual ~GestureListener();
  GestureListener(const GestureListener&) = delete;
  GestureListener& operator=(const GestureListener&) = delete;

  // A touch of pointer id begins, moves or ends at (x, y); a pinch zooms by amount.
  virtual void GestureBegin(float /*x*/, float /*y*/, int32_t /*id*/) {}
  virtual void GestureEnd(float /*x*/, float /*y*/, int32_t /*id*/) {}
  virtual void GestureMove(float /*x*/, float /*y*/, int32_t /*id*/) {}
  virtual void GestureZoom(float /*x*/, float /*y*/, float /*amount*/) {}

  bool m_Enabled = true;
  Gestures* m_Gestures = nullptr;  // cleared when the registry goes first
};

class Gestures {
 public:
  struct Kind {
    bool m_Active = false;
    math::Vec2 m_Position;
  };

  static Gestures& Instance();

  Gestures() = default;
  ~Gestures();
  Gestures(const Gestures&) = delete;
  Gestures& operator=(const Gestures&) = delete;

  // Kind 1 or 2: its active flag as down and its position as the press
  // position; any other kind answers an empty state with index 0.
  void GetGesture(ButtonState& out, int32_t kind) const;

  void Register(GestureListener* listener);
  void Unregister(GestureListener* listener);

  std::vector<GestureListener*> m_Listeners;
  Kind m_Kinds[2];
};

}  // namespace input
