#pragma once
// The keyframes of one video object: position, scale, rotation and colour
// baked into ramps over the sequence's time, switched properties and
// triggers per keyframe, and an optional spline path through the keyframes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cutscene/timeline_track.h"
#include "engine/math/ramp.h"
#include "engine/math/vector.h"
#include "engine/script/lua_object.h"

namespace script {
class WriteLua;
}

namespace cutscene {

class Video;
class VidObjBase;

// Video frames count at 30 a second.
inline constexpr float kVideoFrameTime = 0.033333335f;

struct VidKeyframe {
  int32_t m_Frame = 0;
  math::Vec2 m_Pos;
  float m_Rotation = 0.0f;
  math::Vec2 m_Scale{1.0f, 1.0f};
  math::Vec4 m_Color{1.0f, 1.0f, 1.0f, 1.0f};
  bool m_IsVisible = true;
  bool m_IsFlipped = false;
  bool m_IsAdditive = false;
  std::string m_TriggerEvent;
  std::string m_TriggerSound;
  std::string m_Image;
  int32_t m_Sort = 0;
  // Toward the next keyframe: position, rotation, scale, colour.
  KeyEasing m_Easings[4];
};

class VidKeyframeSequence {
 public:
  struct eEasing {
    enum Val : int32_t { Position = 0, Rotation, Scale, Colour };
  };

  explicit VidKeyframeSequence(Video* video) : m_Video(video) {}
  virtual ~VidKeyframeSequence();
  VidKeyframeSequence(const VidKeyframeSequence&) = delete;
  VidKeyframeSequence& operator=(const VidKeyframeSequence&) = delete;

  virtual void Save(script::WriteLua& writer) const;
  // Reads the "Timeline" table of an object's entry.
  virtual void Load(const LuaPlus::LuaObject& table);

  void Rebuild();

  math::Vec2 SamplePosition(float seconds) const;
  math::Vec2 SampleScale(float seconds) const;
  uint32_t SampleColour(float seconds) const;
  float SampleRotation(float seconds) const;

  // Sets the object's continuous state for the time (when given) and returns
  // the keyframe newly reached since the previous time, or null.
  VidKeyframe* Update(float previousSeconds, float seconds, VidObjBase* object, bool* inRange);
  VidKeyframe* KeyframeAt(int32_t frame, bool* inRange) const;
  VidKeyframe* FindAtOrBefore(int32_t frame) const;
  VidKeyframe* FindAfter(int32_t frame) const;
  void AddKeyframe(VidKeyframe* keyframe);
  bool RemoveKeyframe(VidKeyframe* keyframe);
  void CopyFrom(const VidKeyframeSequence& other);
  void DeleteKeyframes();

  const std::vector<VidKeyframe*>& GetKeyframes() const { return m_Keyframes; }
  bool IsEmpty() const { return m_Keyframes.empty(); }
  void SetPathMode(int32_t mode) { m_PathMode = mode; }
  int32_t GetPathMode() const { return m_PathMode; }
  void SetChanged() { m_Changed = true; }
  float GetSpan() const { return m_Span; }

 private:
  float ToT(float seconds) const;
  math::Vec2 SplinePoint(float t) const;
  const math::Vec2& PathPoint(int32_t k) const;

  std::vector<VidKeyframe*> m_Keyframes;  // owned
  Video* m_Video;
  math::Ramp m_PosX, m_PosY;
  math::Ramp m_ScaleX, m_ScaleY;
  math::Ramp m_Red, m_Green, m_Blue, m_Alpha;
  math::Ramp m_Rotation;
  float m_StartTime = 0.0f;
  float m_EndTime = 0.0f;
  float m_Span = 1.0f;
  int32_t m_PathMode = 0;
  bool m_Changed = false;
};

}  // namespace cutscene
