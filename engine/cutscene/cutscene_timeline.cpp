/*
 * Holds the named key tracks of a cutscene and serves both playback and an on-screen key editor.
 * Tracks are registered with AddTimeline, filled by Load or the key setters, and read by name and
 * frame through typed getters that check the track's kind before casting. For the editor, Draw,
 * HitTestKey and the drag methods share one layout: KeyRect places a key, while IsShown decides
 * which tracks take up a row. A drag runs from BeginDrag through UpdateDrag to EndDrag, with its
 * state kept in the caller's TimelineDrag.
 */
#include "engine/cutscene/cutscene_timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/dd/manager.h"
#include "engine/input/keyboard.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"

namespace cutscene {

namespace helper = script::ScriptHelper;

namespace {

constexpr uint32_t kDragOutline = 0xFFFFFFFFu;

bool Contains(const TimelineKeyBox& box, const math::Vec2& p) {
  return p.x >= box.m_Min.x && p.x <= box.m_Max.x && p.y >= box.m_Min.y && p.y <= box.m_Max.y;
}

// Grows the box by two inverse screen sizes on each side. Without a screen size, 800 by 600 is
// used, which gives 2 / 800 = 0.0025 across.
void OutlineGrown(const TimelineKeyBox& box) {
  const GraphicsScreen& screen = Graphics::Screen();
  const float gx = 2.0f * (screen.m_Width > 0 ? screen.m_InvWidth : 1.0f / 800.0f);
  const float gy = 2.0f * (screen.m_Height > 0 ? screen.m_InvHeight : 1.0f / 600.0f);
  dd::Manager::Instance().AddBox2D(math::Vec2(box.m_Min.x - gx, box.m_Min.y - gy),
                                   math::Vec2(box.m_Max.x + gx, box.m_Max.y + gy), kDragOutline, false);
}

}  // namespace

CutsceneTimeline::CutsceneTimeline() {
  m_Tracks.m_OwnsValues = 1;
  m_Tracks.m_IgnoreCase = 1;
}

// Empty tracks are left out, so a saved table need not name each registered track.
void CutsceneTimeline::Save(script::WriteLua& writer) {
  for (uint32_t i = 0; i < m_Tracks.Count(); ++i) {
    TimelineAbstractBase* track = m_Tracks.ValueAt(i);
    if (track == nullptr || track->IsEmpty()) continue;
    writer.BeginTable(nullptr);
    track->Save(writer);
    writer.EndTable(true);
  }
}

// Entries only fill tracks that already exist: one whose Name matches no track is skipped, so
// register the tracks before loading. Keys are sorted per track before Update reads the frame
// range.
void CutsceneTimeline::Load(const LuaPlus::LuaObject& table) {
  helper::ForEachEntryTable(table, [this](const LuaPlus::LuaObject& entry) {
    TimelineAbstractBase* track = FindTimeline(helper::GetTableString(entry, "Name", std::string()));
    if (track == nullptr) return;
    track->Load(entry);
    track->SortKeys();
  });
  Update();
}

// Takes over the track in either case. When the name is taken the track is deleted and null
// returned, so the caller must go on with the returned pointer and not the one passed in.
TimelineAbstractBase* CutsceneTimeline::AddTimeline(const std::string& name, TimelineAbstractBase* track,
                                                    uint32_t colour) {
  if (track == nullptr) return nullptr;
  if (FindTimeline(name) != nullptr) {
    KL3_LOG(MSG_ERROR, "Timeline ", name, " already exists!");
    delete track;
    return nullptr;
  }
  track->SetName(name);
  track->m_Colour = colour;
  m_Tracks.Add(name, track);
  return track;
}

TimelineAbstractBase* CutsceneTimeline::FindTimeline(const std::string& name) const { return m_Tracks.Find(name); }

// The type tag stands in for a runtime cast: the static_cast is valid only because GetType
// matched. An unknown name and a track of another kind both give null.
template <typename Track>
Track* CutsceneTimeline::FindTyped(const std::string& name, int32_t type) const {
  TimelineAbstractBase* track = FindTimeline(name);
  return (track != nullptr && track->GetType() == type) ? static_cast<Track*>(track) : nullptr;
}

TimelineVec2Key* CutsceneTimeline::FindVec2Track(const std::string& name) const {
  return FindTyped<TimelineVec2Key>(name, eTimelineType::Vec2);
}

// Recomputes the frame range over the tracks. Load and CloneAll call it themselves; setting,
// moving or cloning single keys leaves the old range in place until it is called. With no tracks,
// the first frame stays at the empty marker and the last at 0.
void CutsceneTimeline::Update() {
  m_FirstFrame = TimelineAbstractBase::kSortedEmptyFirstFrame;
  m_LastFrame = 0;
  for (uint32_t i = 0; i < m_Tracks.Count(); ++i) {
    const TimelineAbstractBase* track = m_Tracks.ValueAt(i);
    if (track == nullptr) continue;
    m_FirstFrame = std::min(m_FirstFrame, track->GetFirstFrame());
    m_LastFrame = std::max(m_LastFrame, track->GetLastFrame());
  }
}

// None of the four setters creates a track: a missing name or a track of another kind returns
// false, and otherwise the result is that of the track's SetKey.
bool CutsceneTimeline::SetFloatKey(const std::string& name, int32_t frame, float value) {
  auto* track = FindTyped<TimelineFloatKey>(name, eTimelineType::Float);
  return track != nullptr && track->SetKey(frame, value);
}
bool CutsceneTimeline::SetVec2Key(const std::string& name, int32_t frame, const math::Vec2& value) {
  auto* track = FindTyped<TimelineVec2Key>(name, eTimelineType::Vec2);
  return track != nullptr && track->SetKey(frame, value);
}
bool CutsceneTimeline::SetVec4Key(const std::string& name, int32_t frame, const math::Vec4& value) {
  auto* track = FindTyped<TimelineVec4Key>(name, eTimelineType::Vec4);
  return track != nullptr && track->SetKey(frame, value);
}
bool CutsceneTimeline::SetStringKey(const std::string& name, int32_t frame, const std::string& value) {
  auto* track = FindTyped<TimelineStringKey>(name, eTimelineType::String);
  return track != nullptr && track->SetKey(frame, value);
}

namespace {

// The result tells whether a key sits exactly on the frame, not whether a value was read. With
// keys at 10 and 20, asking for 15 fills out and still returns false. Only a missing or empty
// track leaves out untouched.
template <typename Track, typename T>
bool ReadTrack(Track* track, int32_t frame, T& out) {
  if (track == nullptr || track->IsEmpty()) return false;
  out = track->GetValue(frame);
  return track->HasKeyAt(frame);
}

}  // namespace

bool CutsceneTimeline::GetFloat(const std::string& name, int32_t frame, float& out) {
  return ReadTrack(FindTyped<TimelineFloatKey>(name, eTimelineType::Float), frame, out);
}
bool CutsceneTimeline::GetVec2(const std::string& name, int32_t frame, math::Vec2& out) {
  return ReadTrack(FindTyped<TimelineVec2Key>(name, eTimelineType::Vec2), frame, out);
}
bool CutsceneTimeline::GetVec4(const std::string& name, int32_t frame, math::Vec4& out) {
  return ReadTrack(FindTyped<TimelineVec4Key>(name, eTimelineType::Vec4), frame, out);
}
bool CutsceneTimeline::GetString(const std::string& name, int32_t frame, std::string& out) {
  return ReadTrack(FindTyped<TimelineStringKey>(name, eTimelineType::String), frame, out);
}

namespace {

// A range test, so it depends on the order of the eTimelineType values: a kind placed between
// Float and Vec4b is taken to have easing.
bool HasEasing(const TimelineAbstractBase* track) {
  return track != nullptr && track->GetType() >= eTimelineType::Float && track->GetType() <= eTimelineType::Vec4b &&
         !track->IsEmpty();
}

}  // namespace

bool CutsceneTimeline::GetKeyEasing(const std::string& name, int32_t frame, KeyEasing& out) const {
  const TimelineAbstractBase* track = FindTimeline(name);
  return HasEasing(track) && track->GetKeyEasing(frame, out);
}

bool CutsceneTimeline::SetKeyEasing(const std::string& name, int32_t frame, const KeyEasing& easing) {
  TimelineAbstractBase* track = FindTimeline(name);
  return HasEasing(track) && track->SetKeyEasing(frame, easing);
}

namespace {

// The casts rely on CloneTimeline having compared the types first. Only frame and value are handed
// on, so the easing of the source keys is not copied.
template <typename Track>
void CopySampled(TimelineAbstractBase* own, TimelineAbstractBase* source, const std::vector<int32_t>& frames) {
  auto* to = static_cast<Track*>(own);
  auto* from = static_cast<Track*>(source);
  for (const int32_t f : frames) to->SetKey(f, from->GetValue(f));
}

}  // namespace

// Replaces the keys of the track called name with those of source. Both must agree in name hash
// and type, so this copies between two timelines of the same layout and not between differently
// named tracks.
void CutsceneTimeline::CloneTimeline(const std::string& name, TimelineAbstractBase* source) {
  TimelineAbstractBase* own = FindTimeline(name);
  if (own == nullptr || source == nullptr) return;
  if (source->GetNameHash() != own->GetNameHash() || source->GetType() != own->GetType()) {
    KL3_LOG(MSG_ERROR, "Can only clone timelines that are identical");
    return;
  }
  // The own keys go before the source is read, so source must not be the same track, or there
  // would be nothing left to copy.
  own->ClearKeys();
  std::vector<int32_t> frames;
  source->GetKeyFrames(-1, -1, frames);
  // Only these value kinds have track classes.
  switch (own->GetType()) {
    case eTimelineType::Float: CopySampled<TimelineFloatKey>(own, source, frames); break;
    case eTimelineType::Vec2: CopySampled<TimelineVec2Key>(own, source, frames); break;
    case eTimelineType::Vec4: CopySampled<TimelineVec4Key>(own, source, frames); break;
    case eTimelineType::String: CopySampled<TimelineStringKey>(own, source, frames); break;
    default: break;
  }
}

// Tracks of the other timeline without a counterpart here are passed over, and tracks found only
// here keep their keys. As in CloneTimeline, other must be a different object.
void CutsceneTimeline::CloneAll(CutsceneTimeline& other) {
  for (uint32_t i = 0; i < other.m_Tracks.Count(); ++i) {
    TimelineAbstractBase* track = other.m_Tracks.ValueAt(i);
    if (track != nullptr) CloneTimeline(track->GetName(), track);
  }
  Update();
}

// Looks strictly to one side of frame; a direction of 0 or less means backwards. With keys at 5,
// 12 and 30 and frame 12, direction 1 searches from 13 and gives 30, while direction -1 searches 0
// to 11 and gives 5. Returns -1 when that side has no key. An empty filter admits each track.
int32_t CutsceneTimeline::FindNearestKeyFrame(int32_t frame, int32_t direction, const util::NameList& filter) {
  const int32_t from = direction > 0 ? frame + 1 : 0;
  const int32_t to = direction > 0 ? kFrameLimit : frame - 1;
  int32_t best = -1;
  int32_t bestDistance = kFrameLimit;
  if (to < from) return best;  // a negative bound would open the range
  std::vector<int32_t> frames;
  for (uint32_t i = 0; i < m_Tracks.Count(); ++i) {
    TimelineAbstractBase* track = m_Tracks.ValueAt(i);
    if (track == nullptr || (!filter.m_Entries.empty() && !filter.Contains(track->GetName()))) continue;
    frames.clear();
    track->GetKeyFrames(from, to, frames);
    for (const int32_t f : frames) {
      const int32_t distance = std::abs(f - frame);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = f;
      }
    }
  }
  return best;
}

// Centres a one-frame-wide box on the frame. With width 800, 100 visible frames, first frame 0 and
// origin 0, a cell is 8 wide and frame 10 spans 76 to 84. Rows count from 1: at RowsHeight 200
// with 4 tracks, row 1 spans 50 to 100. Height is shared among all tracks, hidden ones included,
// so filtering does not resize rows.
TimelineKeyBox CutsceneTimeline::KeyRect(int32_t frame, int32_t row, const TimelineView& view) const {
  const float cell = view.m_VisibleFrames > 0 ? view.m_Width / static_cast<float>(view.m_VisibleFrames) : 0.0f;
  const uint32_t count = std::max<uint32_t>(1, m_Tracks.Count());
  const float rowHeight = view.m_SingleRow ? view.m_RowsHeight : view.m_RowsHeight / static_cast<float>(count);
  TimelineKeyBox box;
  box.m_Min.x = view.m_Origin.x + static_cast<float>(frame - view.m_FirstVisibleFrame) * cell - cell * 0.5f;
  box.m_Min.y = view.m_Origin.y + (view.m_SingleRow ? 0.0f : static_cast<float>(row) * rowHeight);
  box.m_Max = math::Vec2(box.m_Min.x + cell, box.m_Min.y + rowHeight);
  return box;
}

// Draw, HitTestKey and RowOf must all use this test: row numbers advance only for shown tracks,
// and a differing rule would make clicks and outlines miss the drawn boxes.
bool CutsceneTimeline::IsShown(const TimelineAbstractBase* track, const TimelineView& view) const {
  if (track == nullptr) return false;
  if (m_HideEmptyTracks && track->IsEmpty()) return false;
  return view.m_Filter.m_Entries.empty() || view.m_Filter.Contains(track->GetName());
}

// For a track that is not shown, the result is the row after the last shown one.
int32_t CutsceneTimeline::RowOf(const TimelineAbstractBase* wanted, const TimelineView& view) const {
  int32_t row = 1;
  for (uint32_t i = 0; i < m_Tracks.Count(); ++i) {
    const TimelineAbstractBase* track = m_Tracks.ValueAt(i);
    if (!IsShown(track, view)) continue;
    if (track == wanted) return row;
    ++row;
  }
  return row;
}

// Besides drawing, reports in m_Bounds the area covered by the key boxes. Without the font it
// returns at once, leaving m_Bounds alone and drawing no keys either.
void CutsceneTimeline::Draw(TimelineView& view) {
  Font* font = FontManager::Instance().GetFont("Default");
  if (font == nullptr) return;
  const uint32_t count = std::max<uint32_t>(1, m_Tracks.Count());
  const float rowHeight = view.m_SingleRow ? view.m_RowsHeight : view.m_RowsHeight / static_cast<float>(count);
  bool drawn = false;
  bool shown = false;
  int32_t row = 1;
  std::vector<int32_t> frames;
  for (uint32_t i = 0; i < m_Tracks.Count(); ++i) {
    TimelineAbstractBase* track = m_Tracks.ValueAt(i);
    if (!IsShown(track, view)) continue;
    shown = true;
    frames.clear();
    track->GetKeyFrames(view.m_FirstVisibleFrame, view.m_FirstVisibleFrame + view.m_VisibleFrames, frames);
    for (const int32_t f : frames) {
      const TimelineKeyBox box = KeyRect(f, row, view);
      dd::Manager::Instance().AddBox2D(box.m_Min, box.m_Max, track->m_Colour, true);
      // The first box seeds the bounds, since a union with the caller's old values could only grow
      // them. If tracks are shown but have no key in the window, m_Bounds keeps what it held.
      if (!drawn) {
        view.m_Bounds[0] = box.m_Min.x;
        view.m_Bounds[1] = box.m_Min.y;
        view.m_Bounds[2] = box.m_Max.x;
        view.m_Bounds[3] = box.m_Max.y;
        drawn = true;
      } else {
        view.m_Bounds[0] = std::min(view.m_Bounds[0], box.m_Min.x);
        view.m_Bounds[1] = std::min(view.m_Bounds[1], box.m_Min.y);
        view.m_Bounds[2] = std::max(view.m_Bounds[2], box.m_Max.x);
        view.m_Bounds[3] = std::max(view.m_Bounds[3], box.m_Max.y);
      }
    }
    if (!view.m_SingleRow) {
      // Half a row above the row's top edge: with rows 50 high, the label of row 1 sits 25 below
      // m_LabelPosition.
      const float y = view.m_LabelPosition.y + static_cast<float>(row) * rowHeight - rowHeight * 0.5f;
      font->DrawText(track->GetName(), view.m_LabelPosition.x, y, view.m_Width, rowHeight, track->m_Colour, 0);
    }
    ++row;
  }
  // With no track shown, the whole view counts as the bounds.
  if (!shown) {
    view.m_Bounds[0] = view.m_Origin.x;
    view.m_Bounds[1] = view.m_Origin.y;
    view.m_Bounds[2] = view.m_Origin.x + view.m_Width;
    view.m_Bounds[3] = view.m_Origin.y + view.m_Height;
  }
}

// The first match wins, in track order and then key order. That decides in single-row mode, where
// the tracks share one band, and on the edge between neighbouring boxes, which belongs to both.
// Either output pointer may be null.
bool CutsceneTimeline::HitTestKey(const math::Vec2& point, TimelineView& view, TimelineAbstractBase** hitTrack,
                                  int32_t* hitFrame) {
  int32_t row = 1;
  std::vector<int32_t> frames;
  for (uint32_t i = 0; i < m_Tracks.Count(); ++i) {
    TimelineAbstractBase* track = m_Tracks.ValueAt(i);
    if (!IsShown(track, view)) continue;
    frames.clear();
    track->GetKeyFrames(view.m_FirstVisibleFrame, view.m_FirstVisibleFrame + view.m_VisibleFrames, frames);
    for (const int32_t f : frames) {
      if (!Contains(KeyRect(f, row, view), point)) continue;
      if (hitTrack) *hitTrack = track;
      if (hitFrame) *hitFrame = f;
      return true;
    }
    ++row;
  }
  return false;
}

bool CutsceneTimeline::BeginDrag(const math::Vec2& point, TimelineView& view, TimelineDrag& drag) {
  TimelineAbstractBase* track = nullptr;
  int32_t frame = 0;
  if (!HitTestKey(point, view, &track, &frame)) {
    // A miss also clears leftovers of an earlier drag, so later UpdateDrag and EndDrag calls do
    // nothing.
    drag = TimelineDrag();
    return false;
  }
  drag.m_StartFrame = frame;
  drag.m_CurrentFrame = frame;
  drag.m_Active = true;
  // A plain pointer into this timeline: the track must stay alive until the drag ends.
  drag.m_Track = track;
  return true;
}

bool CutsceneTimeline::UpdateDrag(const math::Vec2& point, TimelineView& view, TimelineDrag& drag) {
  return UpdateDrag(point, view, drag, input::IsCtrlDown());
}

// Without Ctrl the key moves along with the pointer; with Ctrl only outlines show where the
// track's keys would land, and the move waits for EndDrag.
bool CutsceneTimeline::UpdateDrag(const math::Vec2& point, TimelineView& view, TimelineDrag& drag, bool ctrl) {
  if (!drag.m_Active || drag.m_Track == nullptr) return false;
  const float across = view.m_Width > 0.0f ? (point.x - view.m_Origin.x) / view.m_Width : 0.0f;
  // Maps the pointer to a frame and cuts the fraction: a quarter across a view of 100 frames
  // starting at 20 gives 45.
  int32_t frame = static_cast<int32_t>(static_cast<float>(view.m_VisibleFrames) * across +
                                       static_cast<float>(view.m_FirstVisibleFrame));
  // Keeps the key inside the visible window; m_VisibleFrames must not be negative, as std::clamp
  // needs its bounds in order.
  frame = std::clamp(frame, view.m_FirstVisibleFrame, view.m_FirstVisibleFrame + view.m_VisibleFrames);
  drag.m_CurrentFrame = frame;
  const int32_t row = RowOf(drag.m_Track, view);
  OutlineGrown(KeyRect(frame, row, view));
  if (ctrl) {
    std::vector<int32_t> frames;
    drag.m_Track->GetKeyFrames(-1, -1, frames);
    const int32_t delta = drag.m_CurrentFrame - drag.m_StartFrame;
    for (const int32_t f : frames) OutlineGrown(KeyRect(f + delta, row, view));
  } else if (drag.m_Track->MoveKey(drag.m_StartFrame, drag.m_CurrentFrame)) {
    // The key now sits here, so the next move must start from this frame. After a refused move
    // m_StartFrame still names the key's real place. It is also the base for a Ctrl shift:
    // dragging 10 to 15, then holding Ctrl up to 18, shifts the keys by 3.
    drag.m_StartFrame = drag.m_CurrentFrame;
  }
  return true;
}

bool CutsceneTimeline::EndDrag(const math::Vec2& point, TimelineView& view, TimelineDrag& drag) {
  return EndDrag(point, view, drag, input::IsCtrlDown());
}

bool CutsceneTimeline::EndDrag(const math::Vec2& point, TimelineView& view, TimelineDrag& drag, bool ctrl) {
  if (!drag.m_Active || drag.m_Track == nullptr) return false;
  // Brings m_CurrentFrame to the release point before the shift is worked out from it.
  UpdateDrag(point, view, drag, ctrl);
  if (ctrl) {
    const int32_t delta = drag.m_CurrentFrame - drag.m_StartFrame;
    std::vector<int32_t> frames;  // last key first: descending once sorted
    // The frames are copied out first, so moving keys does not disturb the loop below. With keys
    // at 10 and 15 and a shift of 5, 15 must go to 20 before 10 can take 15.
    drag.m_Track->GetKeyFrames(-1, -1, frames);
    // Moving toward lower frames starts at the lowest key, so none lands on an unmoved one.
    if (delta < 1) std::reverse(frames.begin(), frames.end());
    for (const int32_t f : frames) drag.m_Track->MoveKey(f, f + delta);
  } else {
    // If UpdateDrag has just moved the key, both frames are equal by now.
    drag.m_Track->MoveKey(drag.m_StartFrame, drag.m_CurrentFrame);
  }
  // Ends the drag: with m_Active cleared, further calls return false until BeginDrag hits a key
  // again.
  drag = TimelineDrag();
  return true;
}

}  // namespace cutscene
