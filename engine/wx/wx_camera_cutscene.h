#pragma once
// A scripted flight of the board camera along waypoints: a short pause, one
// straight segment after another at a constant speed, then a hold, while the
// zoom eases toward a target. The board ticks it in place of its own camera
// logic and deletes it once it reports done.

#include <cstdint>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"

namespace wx {

class WXWell;

class WXCameraCutscene {
 public:
  static constexpr float kDefaultSpeed = 0.5f;
  // Short paths are flown slowly whatever their length.
  static constexpr float kShortPathSeconds = 7.0f;

  explicit WXCameraCutscene(WXWell* well) : m_Well(well) {}
  WXCameraCutscene(const WXCameraCutscene&) = delete;
  WXCameraCutscene& operator=(const WXCameraCutscene&) = delete;

  virtual ~WXCameraCutscene() = default;
  virtual void Tick(float dt);
  virtual bool IsDone() const;
  // When the start pause ends.
  virtual void OnBegin() {}
  // When the last segment ends, and on Skip.
  virtual void OnEnd() {}

  // Nothing without waypoints; a target zoom of 0 or less keeps the current one.
  void Start(float zoom, float targetZoom);
  // The camera centred on the point; immediate jumps there, otherwise it glides.
  void SetPosition(const math::Vec2& point, bool immediate);
  void Skip();
  void NextSegment();
  int32_t GetWaypointCount() const { return static_cast<int32_t>(m_Waypoints.size()); }
  // "CUTSCENE_CAM_SPEED", read once and kept for the run.
  static float GetSpeed();

  WXWell* m_Well;
  math::Vec2 m_Position{0.0f, 0.0f};
  math::Vec2 m_From{0.0f, 0.0f};
  math::Vec2 m_To{0.0f, 0.0f};
  float m_Zoom = 1.0f;
  float m_TargetZoom = 1.0f;
  math::Counter m_Travel{1.0f};
  int32_t m_Segment = 0;
  math::Counter m_StartPause{0.5f};
  math::Counter m_EndHold{1.0f};
  std::vector<math::Vec2> m_Waypoints;
};

}  // namespace wx
