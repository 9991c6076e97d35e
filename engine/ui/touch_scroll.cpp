/*
 * Turns pointer drags, zoom impulses and programmatic targets into a scroll position and zoom, one
 * state at a time. The touch and zoom entry points mostly record a velocity, target or pivot and
 * choose a state; Update then moves the view according to that state and passes it on, typically
 * from Dragging through Gliding and Settling to Idle. A content point appears on screen at
 * (content - m_Position) * m_Zoom, which is why screen distances are divided by the zoom
 * throughout. ScrollLimits derives the allowed positions from bounds and zoom, so limits fetched
 * before a zoom change describe the old zoom. RenderIndicators draws from the same position,
 * limits and idle timer.
 */
#include "engine/ui/touch_scroll.h"

#include <cmath>
#include <new>

#include "engine/input/mouse.h"
#include "engine/math/color.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/frame_timer.h"

namespace {

constexpr float kArrived = 0.0001f;     // ScrollingTo, ZoomingTo, glide and zoom speed rest
constexpr float kSettleSnap = 0.00001f;  // a spring step this small lands on the limit
constexpr int32_t kTriangleList = 3;

// The spring of Settling on one axis: toward the violated limit, snapping when close.
void SettleAxis(float* value, float lo, float hi, float k) {
  // With lo 0, a value of -0.12 and k 1/12 the step is 0.01. Each step covers a share of what
  // remains, so without the snap the value would creep toward the limit and Settling could go on
  // long after any visible movement.
  float step;
  if (*value < lo) {
    step = (lo - *value) * k;
    if (std::fabs(step) <= kSettleSnap) {
      *value = lo;
      return;
    }
  } else if (*value > hi) {
    step = (hi - *value) * k;
    if (std::fabs(step) <= kSettleSnap) {
      *value = hi;
      return;
    }
  } else {
    return;
  }
  *value += step;
}

// One axis of a glide: inside the limits it coasts, outside it loses its
// speed and is pulled back without snapping.
void GlideAxis(float* value, float* velocity, bool inside, float lo, float hi, float k, float dt) {
  if (inside) {
    *value += *velocity * dt;
    return;
  }
  *velocity = 0.0f;
  // Reached only when the axis is outside, so a value not below lo must be above hi.
  float limit = *value < lo ? lo : hi;
  *value += (limit - *value) * k;
}

}  // namespace

// During construction a virtual call reaches this class's Reset, not a subclass's override; a
// subclass with its own reset work must run it itself.
TouchScroll::TouchScroll() { Reset(); }

TouchScroll* TouchScroll::Create() { return new (std::nothrow) TouchScroll(); }

void TouchScroll::Reset() {
  m_Zoom = 1.0f;
  m_Position.SetZero();
  m_TouchAllowed = true;
  m_DragUpdated = false;
  m_State = eState::Idle;
  m_Flags = 0;
  const GraphicsScreen& screen = Graphics::Screen();
  // The pixel offset becomes a fraction of the screen here, and no other method of the class
  // refreshes it, so a changed screen needs another Reset.
  m_ScreenOffset = math::Vec2(static_cast<float>(screen.m_PixelOffsetX) * screen.m_InvWidth,
                              static_cast<float>(screen.m_PixelOffsetY) * screen.m_InvHeight);
  ResetVelocity();
}

void TouchScroll::SetViewRect(const math::Vec2& boundsMin, const math::Vec2& boundsMax) {
  m_BoundsMin = boundsMin;
  m_BoundsMax = boundsMax;
}

void TouchScroll::SetZoomRange(float zoomMin, float zoomMax) {
  m_ZoomMin = zoomMin;
  m_ZoomMax = zoomMax;
}

void TouchScroll::SetViewArea(const math::Vec2& areaMin, const math::Vec2& areaMax) {
  m_ViewAreaMin = areaMin;
  m_ViewAreaMax = areaMax;
  m_HasViewArea = true;
}

// With bounds 0 to 2 and no view area, zoom 1 gives 0 to 1, and zoom 2, which shows half a unit,
// gives 0 to 1.5. A zero zoom returns early, before the divisions, with the first bound and 0.
void TouchScroll::ScrollLimits(math::Vec2* lo, math::Vec2* hi) const {
  *lo = m_BoundsMin;
  *hi = math::Vec2();
  if (m_Zoom == 0.0f) return;
  if (UsesScreenOffset()) *lo += m_ScreenOffset / m_Zoom;
  if (!m_HasViewArea) {
    const float view = 1.0f / m_Zoom;
    *hi = m_BoundsMax - math::Vec2(view, view);
    if (UsesScreenOffset()) *hi -= m_ScreenOffset / m_Zoom;
    // Raised to 0, not to the minimum: content smaller than the view rests at 0.
    if (hi->x < 0.0f) hi->x = 0.0f;
    if (hi->y < 0.0f) hi->y = 0.0f;
    return;
  }
  // From the content's first edge at the area's first edge to its last edge at the area's last.
  *lo -= m_ViewAreaMin / m_Zoom;
  *hi = m_BoundsMax - m_ViewAreaMax / m_Zoom;
  if (UsesScreenOffset()) *hi -= m_ScreenOffset / m_Zoom;
  // Crossed limits mean the content is smaller than the area. Content 0 to 0.4 in an area 0.2 to
  // 0.8 at zoom 1 gives lo -0.2 and hi -0.4; both become -0.3, which puts the content's middle,
  // 0.2, at screen 0.5, the area's middle.
  if (hi->x < lo->x) lo->x = hi->x = 0.5f * (lo->x + hi->x);
  if (hi->y < lo->y) lo->y = hi->y = 0.5f * (lo->y + hi->y);
}

math::Vec2 TouchScroll::GetScrollMin() const {
  math::Vec2 lo, hi;
  ScrollLimits(&lo, &hi);
  return lo;
}

math::Vec2 TouchScroll::GetScrollMax() const {
  math::Vec2 lo, hi;
  ScrollLimits(&lo, &hi);
  return hi;
}

math::Vec2 TouchScroll::ClampInto(const math::Vec2& value, const math::Vec2& lo, const math::Vec2& hi) {
  math::Vec2 v = value;
  if (v.x < lo.x) v.x = lo.x;
  if (v.x > hi.x) v.x = hi.x;
  if (v.y < lo.y) v.y = lo.y;
  if (v.y > hi.y) v.y = hi.y;
  return v;
}

bool TouchScroll::Inside(const math::Vec2& p, const math::Vec2& lo, const math::Vec2& hi) {
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

void TouchScroll::ClampZoom(float* zoom) const {
  if (*zoom < m_ZoomMin) *zoom = m_ZoomMin;
  if (*zoom > m_ZoomMax) *zoom = m_ZoomMax;
}

// Solves the screen mapping for the position: content point 1.5 held at screen 0.5 needs position
// 1.0 at zoom 1 and 1.25 at zoom 2.
math::Vec2 TouchScroll::PositionForPivot() const {
  if (m_Zoom == 0.0f) return m_ZoomPivotContent;
  return m_ZoomPivotContent - m_ZoomPivotScreen / m_Zoom;
}

void TouchScroll::SetScrollPos(const math::Vec2& target, bool immediate) {
  m_ScrollTarget = ClampInto(target, GetScrollMin(), GetScrollMax());
  if (immediate) {
    m_Position = m_ScrollTarget;
    return;
  }
  SetState(eState::ScrollingTo, false);
  // Touches are refused only until the next ScrollingTo update allows them again, so a new drag
  // can take over a scroll still under way.
  m_TouchAllowed = false;
}

void TouchScroll::ZoomTo(float zoom, bool immediate, bool clampPosition) {
  if (m_Zoom == 0.0f) return;
  m_ZoomTarget = zoom;
  ClampZoom(&m_ZoomTarget);
  m_ClampAfterZoom = clampPosition;
  if (immediate) {
    // The immediate path changes the zoom alone: position and state stay as they are, and
    // clampPosition is not applied here.
    m_Zoom = m_ZoomTarget;
    return;
  }
  m_ZoomPivotScreen = math::Vec2(0.5f, 0.5f);
  // The content point at the view's centre must be taken with the old zoom, before Update starts
  // changing it.
  m_ZoomPivotContent = m_Position + m_ZoomPivotScreen / m_Zoom;
  SetState(eState::ZoomingTo, false);
  m_TouchAllowed = false;
}

void TouchScroll::SetState(int32_t state, bool force) {
  if (force || state == eState::Idle || state == eState::ZoomingTo) {
    m_State = state;
  } else if (state >= eState::ScrollingTo && state <= eState::Gliding) {
    if (CanScroll()) m_State = state;
  } else if (state == eState::Zooming) {
    if (CanZoom()) m_State = state;
  }
}

void TouchScroll::SetTwoFingerPan(bool on) {
  m_TwoFingerPan = on;
  if (!on) m_TouchAllowed = true;
}

void TouchScroll::PushVelocitySample() {
  // The index moves before the write, so the newest sample is at m_SampleIndex and the oldest is
  // overwritten next. After a reset the first sample lands in slot 1.
  m_SampleIndex = (m_SampleIndex + 1) % kVelocitySamples;
  m_VelocitySamples[m_SampleIndex] = m_Velocity;
}

math::Vec2 TouchScroll::GetAverageVelocity() const {
  math::Vec2 sum;
  for (const math::Vec2& v : m_VelocitySamples) sum += v;
  // Dividing by the full count softens short flicks: a single sample of 2 after a reset averages
  // to 0.5.
  return sum / static_cast<float>(kVelocitySamples);
}

void TouchScroll::ResetVelocity() {
  m_SampleIndex = 0;
  for (math::Vec2& v : m_VelocitySamples) v.SetZero();
  m_Velocity.SetZero();
}

bool TouchScroll::IsMultiTouchDown() const {
  if (m_TwoFingerPan) return false;
  const input::Mouse& mouse = input::Mouse::Instance();
  return mouse.m_Mice[0].m_Buttons[0].m_Down && mouse.m_Mice[1].m_Buttons[0].m_Down;
}

void TouchScroll::Update(float dt) {
  if (IsPaused()) return;
  const math::Vec2 lo = GetScrollMin();
  const math::Vec2 hi = GetScrollMax();
  // Sampling comes before the switch so that the velocity set by the last OnDrag is stored before
  // Dragging damps it.
  PushVelocitySample();
  m_DragUpdated = false;
  m_IdleTimer.m_Remaining -= dt;

  switch (m_State) {
    case eState::ScrollingTo: {
      math::Vec2 d = m_ScrollTarget - m_Position;
      if (std::fabs(d.x) < kArrived && std::fabs(d.y) < kArrived) {
        m_Position = m_ScrollTarget;
        SetState(eState::Idle, false);
      } else {
        float cap = GetScrollToDistanceCap();
        float length = d.Length();
        // Scaling the whole vector keeps the direction. With the default cap 10 and rate 4 the
        // speed tops out at 40 units per second.
        if (length > cap) d *= cap / length;
        m_Position += d * (GetScrollToRate() * dt);
      }
      m_Position = ClampInto(m_Position, lo, hi);
      m_TouchAllowed = true;
      // Returning here skips the idle timer refill below, so a programmatic scroll does not keep
      // the position bars visible.
      return;
    }
    case eState::Dragging:
      // Unless OnDrag sets the velocity again it shrinks to 0.4 of itself each update, so holding
      // still before release leaves little glide.
      m_Velocity *= GetDragDamping();
      m_DragUpdated = true;
      break;
    case eState::Settling: {
      float k = GetReturnRate() * dt;
      SettleAxis(&m_Position.x, lo.x, hi.x, k);
      SettleAxis(&m_Position.y, lo.y, hi.y, k);
      if (Inside(m_Position, lo, hi)) SetState(eState::Idle, false);
      break;
    }
    case eState::Gliding: {
      bool insideX = m_Position.x >= lo.x && m_Position.x <= hi.x;
      bool insideY = m_Position.y >= lo.y && m_Position.y <= hi.y;
      float k = GetReturnRate() * dt;
      // Per update, not per second: the glide is tuned to the frame rate.
      m_Velocity *= GetGlideDamping();
      GlideAxis(&m_Position.x, &m_Velocity.x, insideX, lo.x, hi.x, k, dt);
      GlideAxis(&m_Position.y, &m_Velocity.y, insideY, lo.y, hi.y, k, dt);
      // At the default damping a velocity of 1 needs about 180 updates to fall below the
      // threshold. An axis past its limit has speed 0 already, so the other axis decides when
      // Settling takes over and snaps.
      if (std::fabs(m_Velocity.x) < kArrived && std::fabs(m_Velocity.y) < kArrived) {
        SetState(eState::Settling, false);
      }
      break;
    }
    case eState::Zooming: {
      if (HasHardZoomLimits() && ((m_Zoom <= m_ZoomMin && m_ZoomSpeed < 0.0f) ||
                                  (m_Zoom >= m_ZoomMax && m_ZoomSpeed > 0.0f))) {
        m_ZoomSpeed = 0.0f;
        // Forced because an unforced change to Settling is ignored when CanScroll is false, which
        // would leave the scroller in Zooming.
        SetState(eState::Settling, true);
        m_TouchAllowed = true;
        break;
      }
      m_Zoom += m_ZoomSpeed * dt;
      ClampZoom(&m_Zoom);
      m_Position = PositionForPivot();
      // The impulse dies quickly: a speed of 2 at 60 updates per second adds about 0.056 to the
      // zoom in total and ends after 11 updates.
      m_ZoomSpeed *= GetZoomDamping();
      if (std::fabs(m_ZoomSpeed) < kArrived) {
        SetState(eState::Settling, true);
        m_TouchAllowed = true;
      }
      break;
    }
    case eState::ZoomingTo: {
      float diff = m_ZoomTarget - m_Zoom;
      if (std::fabs(diff) < kArrived) {
        m_Zoom = m_ZoomTarget;
        SetState(eState::Settling, true);
        m_TouchAllowed = true;
      } else {
        m_Zoom += GetZoomToRate() * diff * dt;
      }
      ClampZoom(&m_Zoom);
      m_Position = PositionForPivot();
      // The limits are computed afresh since lo and hi belong to the zoom before this step.
      if (m_ClampAfterZoom) m_Position = ClampInto(m_Position, GetScrollMin(), GetScrollMax());
      break;
    }
    default:
      break;
  }

  // The bars' fade time starts over on each active update and runs down only once the view is
  // idle.
  if (m_State != eState::Idle) m_IdleTimer.m_Remaining = m_IdleTimer.m_Duration;
  if (!AllowsOverscroll()) m_Position = ClampInto(m_Position, lo, hi);
}

void TouchScroll::OnTouchStart(int32_t id, const math::Vec2& position) {
  (void)id;
  if (ui::UIManager::Instance().IsPointOverUI(position)) return;
  if (!m_TouchAllowed || IsMultiTouchDown()) return;
  SetState(eState::Dragging, false);
  // Clears the samples of an earlier drag or glide, which would otherwise be averaged into this
  // drag's release speed.
  ResetVelocity();
  m_TouchStart = position;
}

void TouchScroll::OnDrag(const math::Vec2& from, const math::Vec2& to) {
  // m_DragUpdated is set by an Update spent in Dragging, so movement reported between the touch
  // start and that update is ignored.
  if (m_State != eState::Dragging || !m_DragUpdated) return;
  // A zero zoom would make the step infinite; the view stays where it is.
  if (m_Zoom == 0.0f) {
    m_Velocity.SetZero();
    return;
  }
  // From minus to makes the content follow the pointer: at zoom 2, moving it 0.1 to the right
  // lowers the position by 0.05.
  math::Vec2 delta = (from - to) / m_Zoom;
  float frameTime = util::FrameTimer::Instance().m_FrameTime;
  m_Velocity = frameTime != 0.0f ? delta / frameTime : math::Vec2();
  // Past the edges the content moves at half the pointer's rate.
  if (Inside(m_Position, GetScrollMin(), GetScrollMax())) {
    m_Position += delta;
  } else {
    m_Position += delta * 0.5f;
  }
}

void TouchScroll::OnTouchRelease(int32_t id, const math::Vec2& position) {
  (void)position;
  OnTouchEnd(id);
}

void TouchScroll::OnTouchEnd(int32_t id) {
  (void)id;
  if (m_State != eState::Dragging || !m_TouchAllowed) return;
  m_Velocity = GetAverageVelocity();
  // A release past the edge also goes through Gliding, which drops that axis's speed and pulls it
  // back.
  SetState(eState::Gliding, false);
}

void TouchScroll::Zoom(const math::Vec2& pivot, float speed, int32_t unused) {
  (void)unused;
  // A NaN speed would spread into the zoom and position; every comparison with it is false, so
  // neither the clamp nor the end-of-zoom test would catch it.
  if (!CanZoom() || std::isnan(speed)) return;
  if (HasHardZoomLimits() && ((m_Zoom <= m_ZoomMin && speed < 0.0f) || (m_Zoom >= m_ZoomMax && speed > 0.0f))) {
    return;
  }
  m_ZoomPivotScreen = pivot;
  m_ZoomPivotContent = m_Zoom != 0.0f ? m_Position + pivot / m_Zoom : m_Position;
  m_ZoomSpeed = speed;
  SetState(eState::Zooming, false);
  m_TouchAllowed = false;
}

void TouchScroll::RenderIndicators() {
  if (!CanScroll() || !ShowsIndicators() || m_IdleTimer.m_Remaining < 0.0f) return;
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;

  float alpha = 0.5f;
  float p = m_IdleTimer.GetProgress();
  // Opacity holds at 0.5 for the first half of the progress, then falls linearly: 0.25 at 0.75 and
  // 0 at 1.
  if (p > 0.5f) alpha = 0.5f - 2.0f * (p - 0.5f) * 0.5f;
  const uint32_t outline = math::ColorToARGB(0.8f, 0.8f, 0.8f, alpha);
  const uint32_t body = math::ColorToARGB(0.0f, 0.0f, 0.0f, alpha);

  const GraphicsScreen& screen = Graphics::Screen();
  const math::Vec2 pixel(screen.m_InvWidth, screen.m_InvHeight);
  const math::Vec2 areaSize = m_IndicatorMax - m_IndicatorMin;
  const math::Vec2 extent = m_BoundsMax - m_BoundsMin;
  const math::Vec2 lo = GetScrollMin();
  const math::Vec2 hi = GetScrollMax();

  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  uint32_t count = 0;
  const math::Vec2 uv;
  auto bar = [&](const math::Vec2& min, const math::Vec2& max) {
    // The body is drawn over the outline quad, inset by one pixel on each side, which leaves a
    // one-pixel border.
    count += Graphics::BuildQuad(vertices + count, min, max - min, uv, uv, outline);
    math::Vec2 innerMin = min + pixel;
    count += Graphics::BuildQuad(vertices + count, innerMin, max - pixel - innerMin, uv, uv, body);
  };
  // Along one axis: the bar's start and end, from the position and the share of
  // the content in view; nothing for empty content or a zero zoom.
  auto span = [&](float areaMin, float areaLen, float areaMax, float position, float extentLen, float unit,
                  float* from, float* to) {
    if (extentLen <= 0.0f || m_Zoom == 0.0f) return false;
    // For an area 0 to 1, content 4 long, position 1 and zoom 2, the bar runs from 0.25 to 0.375.
    // The clamps below shorten it against the ends when the view is overscrolled.
    float a = areaMin + areaLen * position / extentLen;
    float b = a + areaLen / (m_Zoom * extentLen);
    float low = areaMin + 6.0f * unit, high = areaMax - 8.0f * unit;
    if (a < low) a = low;
    if (a > high) a = high;
    if (b < low) b = low;
    if (b > high) b = high;
    *from = a;
    *to = b;
    return true;
  };

  float from = 0.0f, to = 0.0f;
  // An axis with no room to scroll gets no bar. Both axes can share from and to because span fills
  // them whenever it returns true.
  if (lo.x < hi.x && span(m_IndicatorMin.x, areaSize.x, m_IndicatorMax.x, m_Position.x, extent.x, pixel.x, &from,
                          &to)) {
    bar(math::Vec2(from, m_IndicatorMax.y - 8.0f * pixel.y), math::Vec2(to, m_IndicatorMax.y - 2.0f * pixel.y));
  }
  if (lo.y < hi.y && span(m_IndicatorMin.y, areaSize.y, m_IndicatorMax.y, m_Position.y, extent.y, pixel.y, &from,
                          &to)) {
    bar(math::Vec2(m_IndicatorMax.x - 8.0f * pixel.x, from), math::Vec2(m_IndicatorMax.x - 2.0f * pixel.x, to));
  }
  if (count == 0) return;
  graphics->SetTexture(0, nullptr);
  graphics->DrawVertex2D(vertices, count, kTriangleList);
}
