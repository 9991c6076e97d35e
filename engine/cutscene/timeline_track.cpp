/*
 * Tracks hold keys by frame, read from Lua tables through each type's LoadKey. Numeric tracks
 * split their values into float components, bake one ramp for each and sample those ramps; string
 * tracks search the sorted keys directly. Both work lazily: GetValue rebuilds first when m_Dirty
 * is set, so code that changes keys must set that flag or old values keep coming back.
 */
#include "engine/cutscene/timeline_track.h"

#include <algorithm>

#include "engine/math/ease.h"
#include "engine/num/hash.h"
#include "engine/render/graphics.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"

namespace cutscene {

// Applied by ConvertNativeVec2 while keys load, so a later change does not rescale keys already
// held.
NativeSize g_NativeSize;

namespace helper = script::ScriptHelper;

namespace {

// One float channel of a value.
float Component(float v, int) { return v; }
float Component(const math::Vec2& v, int c) { return c == 0 ? v.x : v.y; }
float Component(const math::Vec4& v, int c) {
  switch (c) {
    case 0: return v.x;
    case 1: return v.y;
    case 2: return v.z;
    default: return v.w;
  }
}
void SetComponent(float& v, int, float f) { v = f; }
void SetComponent(math::Vec2& v, int c, float f) { (c == 0 ? v.x : v.y) = f; }
void SetComponent(math::Vec4& v, int c, float f) {
  switch (c) {
    case 0: v.x = f; break;
    case 1: v.y = f; break;
    case 2: v.z = f; break;
    default: v.w = f; break;
  }
}

void WriteValue(script::WriteLua& writer, const std::string& key, float v) { writer.WriteFloat(key, v); }
void WriteValue(script::WriteLua& writer, const std::string& key, const math::Vec2& v) { writer.WriteVec2(key, v); }
void WriteValue(script::WriteLua& writer, const std::string& key, const math::Vec4& v) { writer.WriteVec4(key, v); }
void WriteValue(script::WriteLua& writer, const std::string& key, const std::string& v) {
  writer.WriteString(key, v);
}

}  // namespace

void TimelineAbstractBase::SetName(const std::string& name) {
  m_Name = name;
  // An unnamed track has the hash -1.
  m_NameHash = name.empty() ? -1 : static_cast<int32_t>(num::HashString(name, true));
}

void TimelineAbstractBase::ShiftKeys(int32_t delta) {
  // The frames are copied out first because MoveKey changes the keys being walked. No target falls
  // below 0: with a delta of -10, a key at frame 4 is sent to 0.
  std::vector<int32_t> frames;
  GetKeyFrames(-1, -1, frames);
  for (const int32_t f : frames) MoveKey(f, std::max(0, f + delta));
  m_Dirty = true;
}

KeyEasing ReadKeyEasing(const LuaPlus::LuaObject& entry) {
  KeyEasing easing;
  easing.m_Easing = static_cast<int32_t>(math::ParseEase(helper::GetTableString(entry, "Easing", std::string())));
  easing.m_EasingParam1 = helper::GetTableFloat(entry, "EasingParam1", 0.0f);
  easing.m_EasingParam2 = helper::GetTableFloat(entry, "EasingParam2", 0.0f);
  return easing;
}

void WriteKeyEasing(script::WriteLua& writer, const KeyEasing& easing) {
  // An easing of 0 or less writes nothing, and its two parameters are dropped with it.
  if (easing.m_Easing <= 0) return;
  writer.WriteString("Easing", math::FormatEase(static_cast<uint32_t>(easing.m_Easing), "[", "]"));
  writer.WriteFloat("EasingParam1", easing.m_EasingParam1);
  writer.WriteFloat("EasingParam2", easing.m_EasingParam2);
}

// Values are written just as they are held. Vec2 tracks scale their values on loading and nothing
// here scales them back, so a caller who wants file units must convert them around this call.
template <typename T>
void TimelineKeyAbstract<T>::Save(script::WriteLua& writer) {
  writer.WriteString("Name", m_Name);
  writer.WriteInt("Type", m_Type);
  WriteValue(writer, "Default", m_Default);
  writer.BeginTable("Values");
  for (const Key& key : m_Keys) {
    writer.BeginTable(nullptr);
    writer.WriteInt("Frame", key.m_Frame);
    WriteValue(writer, "Value", key.m_Value);
    WriteKeyEasing(writer, key.m_Easing);
    writer.EndTable(true);
  }
  writer.EndTable(true);
}

// Only the name and the keys are read here. "Type" and "Default" are not, so m_Default must
// already be set, since LoadKey falls back on it for an entry without "Value".
template <typename T>
void TimelineKeyAbstract<T>::Load(const LuaPlus::LuaObject& table) {
  SetName(helper::GetTableString(table, "Name", std::string()));
  helper::ForEachEntryTable(helper::GetTableObject(table, "Values"),
                            [this](const LuaPlus::LuaObject& entry) { LoadKey(entry); });
}

// Maps a frame to the ramp's range: frame 15 of 60 gives 0.25. A last frame of 0 would divide by
// zero, so every frame then maps to 0. Rebuild and GetValue must see the same m_LastFrame, or
// samples land at the wrong place between the baked keys.
template <typename T, int N>
float TimelineNumericKey<T, N>::Position(int32_t frame) const {
  if (this->m_LastFrame == 0) return 0.0f;
  return static_cast<float>(static_cast<double>(frame) / static_cast<double>(this->m_LastFrame));
}

template <typename T, int N>
void TimelineNumericKey<T, N>::Rebuild() {
  this->SortKeys();
  // Emptied first, or the keys of the last build would stay in the ramps beside the new ones.
  for (math::Ramp& channel : m_Channels) channel.Clear();
  for (const auto& key : this->m_Keys) {
    math::Easing easing;
    easing.m_Ease = static_cast<uint32_t>(key.m_Easing.m_Easing);
    easing.m_Shape1 = key.m_Easing.m_EasingParam1;
    easing.m_Shape2 = key.m_Easing.m_EasingParam2;
    const float position = Position(key.m_Frame);
    // Every component gets the same position and easing, so the parts of a vector move in step.
    for (int c = 0; c < N; ++c) m_Channels[c].AddKey(Component(key.m_Value, c), position, &easing);
  }
  for (math::Ramp& channel : m_Channels) channel.Bake(false);
  this->m_Dirty = false;
}

template <typename T, int N>
T TimelineNumericKey<T, N>::GetValue(int32_t frame) {
  if (this->m_Dirty) Rebuild();
  T value{};
  const float t = Position(frame);
  for (int c = 0; c < N; ++c) SetComponent(value, c, m_Channels[c].Sample(t));
  return value;
}

// The template bodies live in this file, so a new value type needs its instantiation here, and its
// own WriteValue, Component and SetComponent overloads if it is numeric. Strings have no float
// channels and so get only the abstract half.
template class TimelineKeyAbstract<float>;
template class TimelineKeyAbstract<math::Vec2>;
template class TimelineKeyAbstract<math::Vec4>;
template class TimelineKeyAbstract<std::string>;
template class TimelineNumericKey<float, 1>;
template class TimelineNumericKey<math::Vec2, 2>;
template class TimelineNumericKey<math::Vec4, 4>;

void TimelineFloatKey::LoadKey(const LuaPlus::LuaObject& entry) {
  const KeyEasing easing = ReadKeyEasing(entry);
  const float value = helper::GetTableFloat(entry, "Value", m_Default);
  // An entry without "Frame" lands on frame 0.
  SetKeyWithEasing(helper::GetTableInt(entry, "Frame", 0), value, easing);
}

// Turns file units into fractions of the screen. With a native width of 2 and a screen 1600 wide,
// an x of 400 becomes 400 * 2 / 1600 = 0.5.
math::Vec2 ConvertNativeVec2(const math::Vec2& value) {
  const GraphicsScreen& screen = Graphics::Screen();
  // Before the render size is first set it is the reference 800 by 600.
  const float invWidth = screen.m_Width > 0 ? screen.m_InvWidth : 1.0f / 800.0f;
  const float invHeight = screen.m_Height > 0 ? screen.m_InvHeight : 1.0f / 600.0f;
  return math::Vec2(value.x * g_NativeSize.m_Width * invWidth, value.y * g_NativeSize.m_Height * invHeight);
}

void TimelineVec2Key::LoadKey(const LuaPlus::LuaObject& entry) {
  const KeyEasing easing = ReadKeyEasing(entry);
  const math::Vec2 value = ConvertNativeVec2(helper::GetTableVec2(entry, "Value", m_Default));
  SetKeyWithEasing(helper::GetTableInt(entry, "Frame", 0), value, easing);
}

void TimelineVec4Key::LoadKey(const LuaPlus::LuaObject& entry) {
  const KeyEasing easing = ReadKeyEasing(entry);
  const math::Vec4 value = helper::GetTableVec4(entry, "Value", m_Default);
  SetKeyWithEasing(helper::GetTableInt(entry, "Frame", 0), value, easing);
}

// Sorting is all the preparation strings need; GetValue relies on that order for its front, its
// scan and its back.
void TimelineStringKey::Rebuild() {
  SortKeys();
  m_Dirty = false;
}

// Nothing is blended. With keys at 10 and 20, frame 5 gives the default, frame 10 the first value,
// frames 11 to 20 the second, and later frames keep the second.
std::string TimelineStringKey::GetValue(int32_t frame) {
  if (m_Dirty) Rebuild();
  if (m_Keys.empty() || frame < m_Keys.front().m_Frame) return m_Default;
  for (const Key& key : m_Keys) {
    if (key.m_Frame >= frame) return key.m_Value;
  }
  return m_Keys.back().m_Value;
}

void TimelineStringKey::LoadKey(const LuaPlus::LuaObject& entry) {
  // Strings cannot be eased, so easing fields in the entry are not read.
  SetKey(helper::GetTableInt(entry, "Frame", 0), helper::GetTableString(entry, "Value", m_Default));
}

}  // namespace cutscene
