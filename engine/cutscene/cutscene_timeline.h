#pragma once
// The named tracks that animate one owner (a UI cutscene element, a particle
// cutscene group): saved and loaded as one table, read by track name, copied
// between identical timelines, and drawn, hit-tested and dragged in the
// editors' timeline view.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cutscene/timeline_track.h"
#include "engine/math/vector.h"
#include "engine/num/named_set.h"
#include "engine/util/name_list.h"

namespace cutscene {

// The area a timeline is drawn into, in screen units 0..1.
struct TimelineView {
  math::Vec2 m_Origin;  // top left of the key area
  float m_Width = 1.0f;
  float m_RowsHeight = 1.0f;
  float m_Height = 1.0f;
  float m_Bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // min x, min y, max x, max y
  math::Vec2 m_LabelPosition;
  int32_t m_FirstVisibleFrame = 0;
  int32_t m_VisibleFrames = 100;
  bool m_SingleRow = false;
  util::NameList m_Filter;  // when not empty, only these tracks
};

struct TimelineDrag {
  int32_t m_StartFrame = 0;
  int32_t m_CurrentFrame = 0;
  bool m_Active = false;
  TimelineAbstractBase* m_Track = nullptr;
};

struct TimelineKeyBox {
  math::Vec2 m_Min;
  math::Vec2 m_Max;
};

class CutsceneTimeline {
 public:
  static constexpr int32_t kFrameLimit = 10000;

  CutsceneTimeline();
  virtual ~CutsceneTimeline() = default;
  CutsceneTimeline(const CutsceneTimeline&) = delete;
  CutsceneTimeline& operator=(const CutsceneTimeline&) = delete;

  // Each track with keys as an unnamed table; the owner opens the "Timeline" table.
  virtual void Save(script::WriteLua& writer);
  virtual void Load(const LuaPlus::LuaObject& table);
  virtual void Draw(TimelineView& view);

  // Takes the track; a taken name logs, deletes the track and gives null.
  TimelineAbstractBase* AddTimeline(const std::string& name, TimelineAbstractBase* track, uint32_t colour);
  TimelineAbstractBase* FindTimeline(const std::string& name) const;
  TimelineVec2Key* FindVec2Track(const std::string& name) const;
  void Update();

  bool SetFloatKey(const std::string& name, int32_t frame, float value);
  bool SetVec2Key(const std::string& name, int32_t frame, const math::Vec2& value);
  bool SetVec4Key(const std::string& name, int32_t frame, const math::Vec4& value);
  bool SetStringKey(const std::string& name, int32_t frame, const std::string& value);

  // Write the value at the frame when the track has keys; true only on a key's own frame.
  bool GetFloat(const std::string& name, int32_t frame, float& out);
  bool GetVec2(const std::string& name, int32_t frame, math::Vec2& out);
  bool GetVec4(const std::string& name, int32_t frame, math::Vec4& out);
  bool GetString(const std::string& name, int32_t frame, std::string& out);

  bool GetKeyEasing(const std::string& name, int32_t frame, KeyEasing& out) const;
  bool SetKeyEasing(const std::string& name, int32_t frame, const KeyEasing& easing);

  // The source's key frames with its sampled values, easing 0.
  void CloneTimeline(const std::string& name, TimelineAbstractBase* source);
  void CloneAll(CutsceneTimeline& other);

  // The closest key frame after (direction > 0) or before the frame, or -1.
  int32_t FindNearestKeyFrame(int32_t frame, int32_t direction, const util::NameList& filter);

  TimelineKeyBox KeyRect(int32_t frame, int32_t row, const TimelineView& view) const;
  bool HitTestKey(const math::Vec2& point, TimelineView& view, TimelineAbstractBase** track, int32_t* frame);
  bool BeginDrag(const math::Vec2& point, TimelineView& view, TimelineDrag& drag);
  // With Ctrl held the whole track follows the key, moved only when the drag ends.
  bool UpdateDrag(const math::Vec2& point, TimelineView& view, TimelineDrag& drag);
  bool UpdateDrag(const math::Vec2& point, TimelineView& view, TimelineDrag& drag, bool ctrl);
  bool EndDrag(const math::Vec2& point, TimelineView& view, TimelineDrag& drag);
  bool EndDrag(const math::Vec2& point, TimelineView& view, TimelineDrag& drag, bool ctrl);

  uint32_t GetTrackCount() const { return m_Tracks.Count(); }
  TimelineAbstractBase* GetTrackAt(uint32_t index) const { return m_Tracks.ValueAt(index); }
  int32_t GetFirstFrame() const { return m_FirstFrame; }
  int32_t GetLastFrame() const { return m_LastFrame; }

  bool m_HideEmptyTracks = true;

 private:
  template <typename Track>
  Track* FindTyped(const std::string& name, int32_t type) const;
  bool IsShown(const TimelineAbstractBase* track, const TimelineView& view) const;
  int32_t RowOf(const TimelineAbstractBase* track, const TimelineView& view) const;

  int32_t m_FirstFrame = 0;
  int32_t m_LastFrame = 0;
  num::NamedSet<TimelineAbstractBase*> m_Tracks;
};

}  // namespace cutscene
