#pragma once
// The board's camera scroller: the kinetic pan and zoom over the board's area,
// tuned for the board.

#include <cstdint>

#include "engine/ui/touch_scroll.h"

namespace wx {

class WXWell;

class WXScroll : public TouchScroll {
 public:
  explicit WXScroll(WXWell* well) : m_Well(well) {}

  // The board's pan is held by the player while dragging or settling.
  bool IsDragging() const override { return m_State == eState::Dragging || m_State == eState::Settling; }
  float GetMaxSpeed() const { return 5.0f; }
  float GetAcceleration() const { return 0.75f; }

  WXWell* m_Well;
};

}  // namespace wx
