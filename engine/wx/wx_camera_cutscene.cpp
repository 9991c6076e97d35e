/*
 * Flies the camera through three phases, each with its own counter: the start pause, the travel
 * along segments and the end hold. Tick advances only the first phase that has not elapsed and
 * then returns, while the zoom eases in every phase. m_Segment is the index of the waypoint the
 * current segment leaves from. The waypoints must be filled in before Start, which jumps to the
 * first one.
 */
#include "engine/wx/wx_camera_cutscene.h"

#include "engine/script/script_constants.h"
#include "engine/ui/touch_scroll.h"
#include "engine/wx/wx_well.h"

namespace wx {

float WXCameraCutscene::GetSpeed() {
  static const float speed = script::ScriptConstants::GetFloat("CUTSCENE_CAM_SPEED", kDefaultSpeed);
  return speed;
}

void WXCameraCutscene::Start(float zoom, float targetZoom) {
  if (m_Waypoints.empty()) return;
  // Set before SetPosition, which divides by the zoom to centre the point.
  m_Zoom = zoom;
  if (targetZoom > 0.0f) m_TargetZoom = targetZoom;
  SetPosition(m_Waypoints.front(), true);
  m_StartPause.m_Remaining = m_StartPause.m_Duration;
  m_EndHold.m_Remaining = m_EndHold.m_Duration;
}

void WXCameraCutscene::SetPosition(const math::Vec2& point, bool immediate) {
  m_Position = point;
  if (m_Well == nullptr || m_Well->m_Scroll == nullptr) return;
  // The scroller takes the view's top-left corner, so half the visible span comes off: at zoom 2,
  // point (3, 3) scrolls to (2.75, 2.75).
  m_Well->m_Scroll->SetScrollPos(point - math::Vec2(0.5f, 0.5f) / m_Zoom, immediate);
}

void WXCameraCutscene::Skip() {
  m_StartPause.m_Remaining = -1.0f;
  m_EndHold.m_Remaining = -1.0f;
  // No segment left to finish either, so a later tick cannot end the flight again.
  m_Travel.m_Remaining = -1.0f;
  // Beyond the last waypoint's index, so IsDone holds even with no waypoints.
  m_Segment = GetWaypointCount();
  if (!m_Waypoints.empty()) m_To = m_Waypoints.back();
  OnEnd();
}

void WXCameraCutscene::NextSegment() {
  if (m_Segment + 1 >= GetWaypointCount()) {
    m_Travel.m_Remaining = -1.0f;
    return;
  }
  m_Position = m_From = m_Waypoints[static_cast<size_t>(m_Segment)];
  m_To = m_Waypoints[static_cast<size_t>(m_Segment) + 1];
  // With three or more waypoints, a segment 2 units long at speed 0.5 takes 4 seconds.
  const float seconds = GetWaypointCount() < 3 ? kShortPathSeconds : (m_To - m_From).Length() / GetSpeed();
  m_Travel.m_Duration = m_Travel.m_Remaining = seconds;
}

void WXCameraCutscene::Tick(float dt) {
  m_Zoom += (m_TargetZoom - m_Zoom) * dt;
  if (m_Well != nullptr && m_Well->m_Scroll != nullptr) m_Well->m_Scroll->ZoomTo(m_Zoom, true, false);
  if (!m_StartPause.HasElapsed()) {
    m_StartPause.Step(dt);
    SetPosition(m_Position, true);
    if (m_StartPause.HasElapsed()) {
      OnBegin();
      NextSegment();
    }
    return;
  }
  if (!m_Travel.HasElapsed()) {
    m_Travel.Step(dt);
    m_Position = m_From + (m_To - m_From) * m_Travel.GetProgress();
    SetPosition(m_Position, true);
    if (m_Travel.HasElapsed()) {
      ++m_Segment;
      // With three waypoints, the first arrival makes m_Segment 1 and the second segment starts;
      // the next makes it 2 and the flight ends.
      if (m_Segment + 1 < GetWaypointCount()) {
        NextSegment();
      } else {
        OnEnd();
      }
    }
    return;
  }
  if (!m_EndHold.HasElapsed()) {
    SetPosition(m_Position, false);
    m_EndHold.Step(dt);
  }
}

bool WXCameraCutscene::IsDone() const {
  return m_StartPause.HasElapsed() && m_EndHold.HasElapsed() && m_Segment >= GetWaypointCount() - 1;
}

}  // namespace wx
