#pragma once
// The kinetic pan-and-zoom controller: a scroll position and a zoom over a
// rectangle of content, moved by pointer drags (with inertia after release and
// a spring back from past the edges), by programmatic scroll and zoom calls
// and by time, plus two fading position bars. Units are normalised screen
// units: at zoom 1 the view is one unit across each way.
//
// Owners feed it pointer events, call Update once a frame and read the
// position and zoom back. Every tuning value and predicate is a virtual read
// each time it is used, so a subclass changes behaviour by overriding one.

#include <cstdint>

#include "engine/math/counter.h"
#include "engine/math/vector.h"

class TouchScroll {
 public:
  struct eState {
    enum Val : int32_t { ScrollingTo = 0, Dragging = 1, Settling = 2, Gliding = 3, Idle = 4, Zooming = 5, ZoomingTo = 6 };
  };
  static constexpr int32_t kVelocitySamples = 4;
  static constexpr float kIdleFadeTime = 0.5f;

  TouchScroll();
  virtual ~TouchScroll() = default;
  TouchScroll(const TouchScroll&) = delete;
  TouchScroll& operator=(const TouchScroll&) = delete;

  // A default scroller owned by the caller; null when it cannot be made.
  static TouchScroll* Create();

  // Back to zoom 1 at the origin, idle, at rest; keeps bounds, zoom range,
  // pause, two-finger pan, the idle timer and the indicator area.
  virtual void Reset();
  // The state machine; dt in seconds.
  virtual void Update(float dt);
  virtual void RenderIndicators();
  // A zoom impulse about a screen point (pinch or wheel); the last argument is unused.
  virtual void Zoom(const math::Vec2& pivot, float speed, int32_t unused = 0);
  virtual void OnTouchStart(int32_t id, const math::Vec2& position);
  virtual void OnTouchRelease(int32_t id, const math::Vec2& position);
  virtual void OnDrag(const math::Vec2& from, const math::Vec2& to);
  virtual void OnTouchEnd(int32_t id);
  virtual void SetPaused(bool paused) { m_Paused = paused; }
  virtual bool IsPaused() const { return m_Paused; }
  virtual bool CanScroll() const { return true; }
  virtual bool CanZoom() const { return true; }
  virtual bool AllowsOverscroll() const { return true; }
  virtual bool ShowsIndicators() const { return true; }
  virtual bool UsesScreenOffset() const { return false; }
  virtual bool HasHardZoomLimits() const { return false; }
  // The base never consults the queries marked "owner's"; subclasses give them meaning.
  virtual bool OwnerQuery0() const { return false; }
  // ScrollingTo moves at rate x the remaining distance, the distance capped:
  // cap x rate is its top speed.
  virtual float GetScrollToDistanceCap() const { return 10.0f; }
  virtual float GetScrollToRate() const { return 4.0f; }
  virtual float GetReturnRate() const { return 5.0f; }
  virtual float GetZoomToRate() const { return 3.0f; }
  virtual float GetGlideDamping() const { return 0.95f; }
  virtual float GetZoomDamping() const { return 0.4f; }
  virtual float GetDragDamping() const { return 0.4f; }
  // Owner's: true while the owner counts the view as held by the player.
  virtual bool IsDragging() const { return false; }
  virtual bool OwnerQuery1() const { return false; }
  virtual bool OwnerQuery2() const { return false; }
  // Owners call it after setting position or zoom at once.
  virtual void OnPositionChanged() {}
  virtual void OwnerHook(int32_t, int32_t) {}
  virtual bool OwnerQuery3() const { return true; }
  virtual bool OwnerQuery4() const { return false; }
  virtual float GetSpareValue() const { return 50.0f; }

  // Content bounds as minimum and maximum corner; nothing else changes.
  void SetViewRect(const math::Vec2& boundsMin, const math::Vec2& boundsMax);
  // The part of the screen (fractions) the content is shown in, for an owner
  // whose screen edges its interface covers: the limits then let every part of
  // the content be scrolled into that part, and content smaller than it rests
  // at its centre. Without it the whole screen is the view.
  void SetViewArea(const math::Vec2& areaMin, const math::Vec2& areaMax);
  // The current zoom is not clamped here.
  void SetZoomRange(float zoomMin, float zoomMax);
  // Clamped into the scroll limits; at once, or glided to.
  void SetScrollPos(const math::Vec2& target, bool immediate);
  // Clamped into the zoom range; at once, or animated about the view's centre.
  // clampPosition keeps the position inside the limits while animating.
  void ZoomTo(float zoom, bool immediate, bool clampPosition);
  // The wheel's zoom impulse about a screen point.
  void WheelZoom(const math::Vec2& pivot, float rate) { Zoom(pivot, rate); }
  // Without force, scrolling states need CanScroll and Zooming needs CanZoom.
  virtual void SetState(int32_t state, bool force);

  void AddFlags(uint32_t mask) { m_Flags |= mask; }
  void RemoveFlags(uint32_t mask) { m_Flags &= ~mask; }
  bool HasFlag(uint32_t mask) const { return (m_Flags & mask) != 0; }
  void SetTwoFingerPan(bool on);
  bool IsTwoFingerPan() const { return m_TwoFingerPan; }

  math::Vec2 GetScrollMin() const;
  math::Vec2 GetScrollMax() const;
  // Per axis, minimum first, so when the limits cross the maximum wins.
  static math::Vec2 ClampInto(const math::Vec2& value, const math::Vec2& lo, const math::Vec2& hi);

  void PushVelocitySample();
  // The mean of the last samples; ones not yet written count as zero.
  math::Vec2 GetAverageVelocity() const;
  void ResetVelocity();
  // Pointers 0 and 1 both pressed while two-finger pan is off.
  bool IsMultiTouchDown() const;

  math::Vec2 m_BoundsMin;
  math::Vec2 m_BoundsMax;
  math::Vec2 m_ViewAreaMin{0.0f, 0.0f};
  math::Vec2 m_ViewAreaMax{1.0f, 1.0f};
  bool m_HasViewArea = false;
  math::Vec2 m_Position;
  float m_Zoom = 1.0f;
  // A one-to-one range until the owner sets its own, so a zoom step can never reach 0.
  float m_ZoomMin = 1.0f;
  float m_ZoomMax = 1.0f;
  bool m_TouchAllowed = true;
  bool m_DragUpdated = false;
  bool m_Paused = false;
  math::Vec2 m_ZoomPivotScreen;
  math::Vec2 m_ZoomPivotContent;
  math::Vec2 m_ScrollTarget;
  float m_ZoomTarget = 1.0f;
  bool m_ClampAfterZoom = false;
  math::Vec2 m_Velocity;  // content units per second
  float m_ZoomSpeed = 0.0f;
  int32_t m_State = eState::Idle;
  uint32_t m_Flags = 0;  // the owner's; the base never tests them
  math::Counter m_IdleTimer{kIdleFadeTime};
  math::Vec2 m_IndicatorMin{0.0f, 0.0f};
  math::Vec2 m_IndicatorMax{1.0f, 1.0f};
  math::Vec2 m_ScreenOffset;
  math::Vec2 m_VelocitySamples[kVelocitySamples];
  int32_t m_SampleIndex = 0;
  bool m_TwoFingerPan = false;
  math::Vec2 m_TouchStart;

 private:
  // The position that keeps the zoom pivot's content point under its screen
  // point; the content point itself while the zoom is 0.
  math::Vec2 PositionForPivot() const;
  void ClampZoom(float* zoom) const;
  void ScrollLimits(math::Vec2* lo, math::Vec2* hi) const;
  static bool Inside(const math::Vec2& p, const math::Vec2& lo, const math::Vec2& hi);
};
