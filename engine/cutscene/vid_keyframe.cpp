/*
 * Turns a list of keyframes into values that can be sampled at a time. Rebuild sorts the list by
 * frame and fills one ramp per channel over 0 to 1; ToT maps seconds onto that range, and the
 * Sample methods read the ramps or, for a curved path, a spline through the keyframes. Update puts
 * the samples on an object and reports the keyframe just entered, so that its caller can act on
 * it. The sequence owns its keyframes, and a change to one shows in the ramps after the next
 * Rebuild.
 */
#include "engine/cutscene/vid_keyframe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/math/color.h"
#include "engine/math/ease.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"

namespace cutscene {

namespace helper = script::ScriptHelper;

namespace {

math::Easing ToEasing(const KeyEasing& e) {
  math::Easing out;
  out.m_Ease = static_cast<uint32_t>(e.m_Easing);
  out.m_Shape1 = e.m_EasingParam1;
  out.m_Shape2 = e.m_EasingParam2;
  return out;
}

std::string EasingKey(int32_t n) {
  char key[16];
  std::snprintf(key, sizeof key, "Easing%d", static_cast<int>(n));
  return key;
}

// Truncates, so 2.9 frame lengths is still frame 2.
int32_t ToFrame(float seconds) { return static_cast<int32_t>(seconds / kVideoFrameTime); }

}  // namespace

VidKeyframeSequence::~VidKeyframeSequence() { DeleteKeyframes(); }

void VidKeyframeSequence::DeleteKeyframes() {
  for (VidKeyframe* k : m_Keyframes) delete k;
  m_Keyframes.clear();
}

void VidKeyframeSequence::Load(const LuaPlus::LuaObject& table) {
  DeleteKeyframes();
  // Makes the next Update report its keyframe even if the frame has not moved on.
  m_Changed = true;
  helper::ForEachEntryTable(helper::GetTableObject(table, "Timeline"), [this](const LuaPlus::LuaObject& entry) {
    auto* k = new VidKeyframe;
    k->m_Frame = helper::GetTableInt(entry, "Frame", 0);
    k->m_Pos = helper::GetTableVec2(entry, "Pos", math::Vec2(0.0f, 0.0f));
    if (m_Video != nullptr) k->m_Pos = m_Video->PosToScreen(k->m_Pos);
    const LuaPlus::LuaObject scale = entry.GetByName("Scale");
    // Files may give one number for both axes: 1.5 becomes (1.5, 1.5). Anything else goes to
    // ToVec2 with (1, 1) as the fallback.
    if (scale.IsNumber()) {
      const float s = helper::ToFloat(scale, 1.0f);
      k->m_Scale = math::Vec2(s, s);
    } else {
      k->m_Scale = helper::ToVec2(scale, math::Vec2(1.0f, 1.0f));
    }
    k->m_Rotation = helper::GetTableFloat(entry, "Rotation", 0.0f);
    k->m_IsVisible = helper::GetTableBool(entry, "IsVisible", true);
    k->m_IsAdditive = helper::GetTableBool(entry, "IsAdditive", false);
    k->m_IsFlipped = helper::GetTableBool(entry, "IsFlipped", false);
    k->m_Color = helper::GetTableVec4(entry, "Color", math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    k->m_TriggerEvent = helper::GetTableString(entry, "TriggerEvent", std::string());
    k->m_TriggerSound = helper::GetTableString(entry, "TriggerSound", std::string());
    k->m_Image = helper::GetTableString(entry, "Image", std::string());
    k->m_Sort = helper::GetTableInt(entry, "Sort", 0);
    for (int32_t n = 1; n <= 4; ++n) {
      // Names count from 1 and the array from 0: "Easing1" with its "_Param1" and "_Param2" fills
      // m_Easings[0].
      const std::string key = EasingKey(n);
      KeyEasing& e = k->m_Easings[n - 1];
      e.m_Easing = static_cast<int32_t>(math::ParseEase(helper::GetTableString(entry, key, std::string())));
      e.m_EasingParam1 = helper::GetTableFloat(entry, key + "_Param1", 0.0f);
      e.m_EasingParam2 = helper::GetTableFloat(entry, key + "_Param2", 0.0f);
    }
    m_Keyframes.push_back(k);
  });
  Rebuild();
}

void VidKeyframeSequence::Save(script::WriteLua& writer) const {
  writer.BeginTable("Timeline");
  for (const VidKeyframe* k : m_Keyframes) {
    writer.BeginTable(nullptr);
    writer.WriteInt("Frame", k->m_Frame);
    writer.WriteVec2("Pos", k->m_Pos);
    writer.WriteVec2("Scale", k->m_Scale);
    writer.WriteFloat("Rotation", k->m_Rotation);
    writer.WriteVec4("Color", k->m_Color);
    writer.WriteInt("IsVisible", k->m_IsVisible ? 1 : 0);
    writer.WriteInt("IsAdditive", k->m_IsAdditive ? 1 : 0);
    writer.WriteInt("IsFlipped", k->m_IsFlipped ? 1 : 0);
    writer.WriteString("TriggerEvent", k->m_TriggerEvent);
    writer.WriteString("TriggerSound", k->m_TriggerSound);
    writer.WriteString("Image", k->m_Image);
    writer.WriteInt("Sort", k->m_Sort);
    for (int32_t n = 1; n <= 4; ++n) {
      const KeyEasing& e = k->m_Easings[n - 1];
      // No easing, or one without a text form, is left out together with its parameters, which
      // Load then reads as 0.
      if (e.m_Easing == 0) continue;
      const std::string text = math::FormatEase(static_cast<uint32_t>(e.m_Easing), "[", "]");
      if (text.empty()) continue;
      const std::string key = EasingKey(n);
      writer.WriteString(key, text);
      writer.WriteFloat(key + "_Param1", e.m_EasingParam1);
      writer.WriteFloat(key + "_Param2", e.m_EasingParam2);
    }
    writer.EndTable(true);
  }
  writer.EndTable(true);
}

void VidKeyframeSequence::Rebuild() {
  // Stable, so keyframes sharing a frame keep their order of insertion and FindAtOrBefore picks
  // the last of them. The searches by frame and the uses of front and back all count on this
  // order.
  std::stable_sort(m_Keyframes.begin(), m_Keyframes.end(),
                   [](const VidKeyframe* a, const VidKeyframe* b) { return a->m_Frame < b->m_Frame; });
  if (m_Keyframes.empty()) {
    m_Span = 1.0f;
    return;
  }
  math::Ramp* channels[] = {&m_PosX, &m_PosY, &m_ScaleX, &m_ScaleY, &m_Red, &m_Green, &m_Blue, &m_Alpha, &m_Rotation};
  for (math::Ramp* c : channels) c->Clear();
  if (m_Keyframes.size() == 1) {
    m_Span = 1.0f;
  } else {
    m_StartTime = static_cast<float>(m_Keyframes.front()->m_Frame) * kVideoFrameTime;
    m_EndTime = static_cast<float>(m_Keyframes.back()->m_Frame) * kVideoFrameTime;
    // Keyframes at frames 10, 20 and 50 land at 0, 0.25 and 1 below, since (20 - 10) / (50 - 10)
    // is 0.25.
    m_Span = m_EndTime - m_StartTime;
  }
  for (const VidKeyframe* k : m_Keyframes) {
    // Keyframes sharing one frame leave no span to divide by: they sit at 0.
    const float at = m_Keyframes.size() > 1 && m_Span > 0.0f
                         ? (static_cast<float>(k->m_Frame) * kVideoFrameTime - m_StartTime) / m_Span
                         : 0.0f;
    const math::Easing pos = ToEasing(k->m_Easings[eEasing::Position]);
    const math::Easing rot = ToEasing(k->m_Easings[eEasing::Rotation]);
    const math::Easing scale = ToEasing(k->m_Easings[eEasing::Scale]);
    const math::Easing colour = ToEasing(k->m_Easings[eEasing::Colour]);
    m_PosX.AddKey(k->m_Pos.x, at, &pos);
    m_PosY.AddKey(k->m_Pos.y, at, &pos);
    m_ScaleX.AddKey(k->m_Scale.x, at, &scale);
    m_ScaleY.AddKey(k->m_Scale.y, at, &scale);
    m_Rotation.AddKey(k->m_Rotation, at, &rot);
    m_Red.AddKey(k->m_Color.x, at, &colour);
    m_Green.AddKey(k->m_Color.y, at, &colour);
    m_Blue.AddKey(k->m_Color.z, at, &colour);
    m_Alpha.AddKey(k->m_Color.w, at, &colour);
    if (m_Keyframes.size() == 1) break;
  }
  for (math::Ramp* c : channels) c->Bake(false);
}

float VidKeyframeSequence::ToT(float seconds) const {
  if (!(m_Span > 0.0f)) return 0.0f;
  // Not clamped: with a start of 1 s and a span of 2 s, 2 s gives 0.5 and 4 s gives 1.5.
  return (seconds - m_StartTime) / m_Span;
}

math::Vec2 VidKeyframeSequence::SampleScale(float seconds) const {
  const float t = ToT(seconds);
  return math::Vec2(m_ScaleX.Sample(t), m_ScaleY.Sample(t));
}

float VidKeyframeSequence::SampleRotation(float seconds) const { return m_Rotation.Sample(ToT(seconds)); }

uint32_t VidKeyframeSequence::SampleColour(float seconds) const {
  const float t = ToT(seconds);
  math::Vec4 tint(1.0f, 1.0f, 1.0f, 1.0f);
  // The video's tint multiplies each channel: an alpha of 0.5 under a tint of 0.5 gives 0.25.
  if (m_Video != nullptr) tint = m_Video->m_Colour;
  return math::ColorToARGB(m_Red.Sample(t) * tint.x, m_Green.Sample(t) * tint.y, m_Blue.Sample(t) * tint.z,
                           m_Alpha.Sample(t) * tint.w);
}

// Lets the spline ask for neighbours past either end. With four keyframes in mode 2, index 5 wraps
// to 1 and -1 to 3; in other modes they stop at 3 and 0. The list must not be empty.
const math::Vec2& VidKeyframeSequence::PathPoint(int32_t k) const {
  const int32_t n = static_cast<int32_t>(m_Keyframes.size());
  if (k >= n) return m_Keyframes[static_cast<size_t>(m_PathMode == 2 ? k % n : n - 1)]->m_Pos;
  if (k < 0) return m_Keyframes[static_cast<size_t>(m_PathMode == 2 && k + n >= 0 ? k + n : 0)]->m_Pos;
  return m_Keyframes[static_cast<size_t>(k)]->m_Pos;
}

math::Vec2 VidKeyframeSequence::SplinePoint(float t) const {
  const int32_t n = static_cast<int32_t>(m_Keyframes.size());
  // Each keyframe gets an equal share of t, whatever its frame: with four, t = 0.375 gives u =
  // 1.5, so i = 1 and f = 0.5.
  const float u = static_cast<float>(n) * t;
  const int32_t i = static_cast<int32_t>(u);
  float f = u - static_cast<float>(i);
  // Guards the direct index: at t = 1 i equals n, which PathPoint can take but the array cannot.
  if (i >= 0 && i < n) {
    const KeyEasing& e = m_Keyframes[static_cast<size_t>(i)]->m_Easings[eEasing::Position];
    if (e.m_Easing != 0)
      f = math::EvaluateEase(static_cast<uint32_t>(e.m_Easing) & 0xFFFFu, f, e.m_EasingParam1, e.m_EasingParam2);
  }
  const float f2 = f * f;
  const float f3 = f2 * f;
  // Catmull-Rom weights, which add up to 1. At f = 0 w1 is 1 and the rest are 0, so the curve
  // passes through p1; at f = 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625.
  const float w0 = (-f3 + 2.0f * f2 - f) * 0.5f;
  const float w1 = (3.0f * f3 - 5.0f * f2 + 2.0f) * 0.5f;
  const float w2 = (-3.0f * f3 + 4.0f * f2 + f) * 0.5f;
  const float w3 = (f3 - f2) * 0.5f;
  const math::Vec2& p0 = PathPoint(i - 1);
  const math::Vec2& p1 = PathPoint(i);
  const math::Vec2& p2 = PathPoint(i + 1);
  const math::Vec2& p3 = PathPoint(i + 2);
  return math::Vec2(w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y);
}

math::Vec2 VidKeyframeSequence::SamplePosition(float seconds) const {
  const float t = ToT(seconds);
  math::Vec2 p = m_PathMode != 0 && m_Keyframes.size() >= 3 ? SplinePoint(t)
                                                             : math::Vec2(m_PosX.Sample(t), m_PosY.Sample(t));
  // Mirrored after sampling, so the stored keyframes stay as they are: 0.2 becomes 0.8.
  if (m_Video != nullptr && m_Video->m_Mirrored) p.x = 1.0f - p.x;
  return p;
}

VidKeyframe* VidKeyframeSequence::KeyframeAt(int32_t frame, bool* inRange) const {
  if (inRange != nullptr) *inRange = false;
  if (m_Keyframes.empty()) return nullptr;
  // The first keyframe answers for earlier frames and for its own, with inRange left false; Update
  // relies on that.
  if (frame <= m_Keyframes.front()->m_Frame) return m_Keyframes.front();
  if (inRange != nullptr) *inRange = true;
  return FindAtOrBefore(frame);
}

VidKeyframe* VidKeyframeSequence::FindAtOrBefore(int32_t frame) const {
  VidKeyframe* found = nullptr;
  for (VidKeyframe* k : m_Keyframes) {
    if (k->m_Frame > frame) break;
    found = k;
  }
  return found;
}

VidKeyframe* VidKeyframeSequence::FindAfter(int32_t frame) const {
  for (VidKeyframe* k : m_Keyframes)
    if (k->m_Frame > frame) return k;
  return nullptr;
}

VidKeyframe* VidKeyframeSequence::Update(float previousSeconds, float seconds, VidObjBase* object, bool* inRange) {
  if (inRange != nullptr) *inRange = false;
  if (m_Keyframes.empty()) return nullptr;
  if (object != nullptr) {
    object->m_Colour = SampleColour(seconds);
    object->m_Position = SamplePosition(seconds);
    object->m_Rotation = SampleRotation(seconds);
    object->m_Scale = SampleScale(seconds);
  }
  bool aInRange = false;
  bool bInRange = false;
  VidKeyframe* a = KeyframeAt(ToFrame(previousSeconds), &aInRange);
  VidKeyframe* b = KeyframeAt(ToFrame(seconds), &bInRange);
  if (inRange != nullptr) *inRange = bInRange;
  if (m_Changed) {
    m_Changed = false;
    return b;
  }
  // With keyframes at 10 and 20, going from frame 9 to 10 gives null, 10 to 11 the first, as its
  // range is entered, 11 to 12 null and 19 to 20 the second. A step from 9 to 25 reports the
  // second alone.
  if (a == b && (aInRange || !bInRange)) return nullptr;
  return b;
}

void VidKeyframeSequence::AddKeyframe(VidKeyframe* keyframe) {
  // Takes ownership: the keyframe must come from new, as the sequence deletes it later.
  m_Keyframes.push_back(keyframe);
  Rebuild();
}

bool VidKeyframeSequence::RemoveKeyframe(VidKeyframe* keyframe) {
  auto it = std::find(m_Keyframes.begin(), m_Keyframes.end(), keyframe);
  if (it == m_Keyframes.end()) return false;
  // The caller's pointer is dead once this returns true; a keyframe that is not in the list is
  // left alone.
  delete *it;
  m_Keyframes.erase(it);
  Rebuild();
  return true;
}

void VidKeyframeSequence::CopyFrom(const VidKeyframeSequence& other) {
  // Without this the source would be deleted before it is copied.
  if (&other == this) return;
  DeleteKeyframes();
  // Each sequence deletes its own keyframes, so they are copied rather than shared. m_Video is not
  // taken over.
  for (const VidKeyframe* k : other.m_Keyframes) m_Keyframes.push_back(new VidKeyframe(*k));
  m_PathMode = other.m_PathMode;
  Rebuild();
  m_Changed = true;
}

}  // namespace cutscene
