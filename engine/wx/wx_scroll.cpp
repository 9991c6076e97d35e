/*
 * Holds the board camera's position, which is the view's top-left corner, inside the board's
 * rectangle and its zoom inside a range. SetScrollPos and Drag both pass through Clamp, and moves
 * and zooms take effect at once whatever the immediate argument says.
 */
#include "engine/wx/wx_scroll.h"

#include <algorithm>
#include <cmath>

namespace wx {

void WXScroll::SetViewRect(const math::Vec2& min, const math::Vec2& max) {
  m_Min = min;
  m_Max = max;
}

void WXScroll::SetZoomRange(float min, float max) {
  m_ZoomMin = min;
  m_ZoomMax = max;
}

math::Vec2 WXScroll::Clamp(const math::Vec2& p) const {
  // The view spans 1 / zoom; a board smaller than the view stays at its minimum corner.
  const float span = 1.0f / m_Zoom;
  // For a board from 0 to 3 at zoom 2 the span is 0.5, so the corner may go up to 2.5.
  const float maxX = std::max(m_Min.x, m_Max.x - span), maxY = std::max(m_Min.y, m_Max.y - span);
  return math::Vec2(std::min(std::max(p.x, m_Min.x), maxX), std::min(std::max(p.y, m_Min.y), maxY));
}

void WXScroll::SetScrollPos(const math::Vec2& position, bool /*immediate*/) { m_Position = Clamp(position); }

void WXScroll::ZoomTo(float zoom, bool /*immediate*/, bool /*notify*/) {
  if (m_Zoom == 0.0f) return;
  // An upper limit of 0 or less means no upper limit.
  m_Zoom = std::min(std::max(zoom, m_ZoomMin), m_ZoomMax > 0.0f ? m_ZoomMax : zoom);
}

void WXScroll::WheelZoom(const math::Vec2& /*screen*/, float rate) {
  if (std::isnan(rate)) return;
}

void WXScroll::Tick(float /*dt*/) {}

void WXScroll::Press(const math::Vec2& /*screen*/) { m_State = 1; }

void WXScroll::Drag(const math::Vec2& previous, const math::Vec2& position) {
  if (!IsDragging()) return;
  // The camera moves against the pointer, so the board follows it; a drag of 0.2 at zoom 2 moves
  // it 0.1.
  m_Position = Clamp(m_Position - (position - previous) / m_Zoom);
}

void WXScroll::Release(const math::Vec2& /*screen*/) { m_State = 4; }

}  // namespace wx
