#pragma once
// The board's camera scroller: position and zoom over the board's area, moved
// by drags, the wheel and the board's own calls.

#include <cstdint>

#include "engine/math/vector.h"

namespace wx {

class WXWell;

class WXScroll {
 public:
  explicit WXScroll(WXWell* well) : m_Well(well) {}
  WXScroll(const WXScroll&) = delete;
  WXScroll& operator=(const WXScroll&) = delete;
  virtual ~WXScroll() = default;

  math::Vec2 Position() const { return m_Position; }
  float Zoom() const { return m_Zoom; }

  void SetViewRect(const math::Vec2& min, const math::Vec2& max);
  void SetZoomRange(float min, float max);
  // Clamped into the area.
  void SetScrollPos(const math::Vec2& position, bool immediate);
  // Clamped into the zoom range; nothing while the zoom is 0.
  void ZoomTo(float zoom, bool immediate, bool notify);
  void WheelZoom(const math::Vec2& screen, float rate);
  void Tick(float dt);
  void Press(const math::Vec2& screen);
  void Drag(const math::Vec2& previous, const math::Vec2& position);
  void Release(const math::Vec2& screen);
  void SetState(int32_t state) { m_State = state; }

  float GetMaxSpeed() const { return 5.0f; }
  float GetAcceleration() const { return 0.75f; }
  bool IsDragging() const { return m_State == 1 || m_State == 2; }

  WXWell* m_Well;

 private:
  math::Vec2 Clamp(const math::Vec2& position) const;

  math::Vec2 m_Position{0.0f, 0.0f};
  math::Vec2 m_Min{0.0f, 0.0f};
  math::Vec2 m_Max{0.0f, 0.0f};
  float m_Zoom = 1.0f;
  float m_ZoomMin = 0.0f;
  float m_ZoomMax = 0.0f;
  int32_t m_State = 4;
};

}  // namespace wx
