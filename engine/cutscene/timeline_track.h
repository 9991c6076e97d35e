#pragma once
// Tracks of keyed values for cutscene animation: each key gives a value at an
// integer frame (30 frames a second) with an optional easing toward the next
// key. Numeric tracks bake their keys into 256-entry ramps, one per float of
// the value, so a read at play time is one table lookup per channel.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/ramp.h"
#include "engine/math/vector.h"
#include "engine/script/lua_object.h"

namespace script {
class WriteLua;
}

namespace cutscene {

// The native screen size 2-float keys were authored for; every UI cutscene
// that loads replaces it.
struct NativeSize {
  float m_Width = 800.0f;
  float m_Height = 600.0f;
};
extern NativeSize g_NativeSize;

struct KeyEasing {
  int32_t m_Easing = 0;  // math::EaseType in the low bits, math::EaseMode above
  float m_EasingParam1 = 0.0f;
  float m_EasingParam2 = 0.0f;
};

template <typename T>
struct TimelineKey {
  int32_t m_Frame = 0;
  T m_Value{};
  KeyEasing m_Easing;
};

struct eTimelineType {
  enum Val : int32_t { Float = 0, Vec2, Vec3, Vec4, Vec4b, Byte, String, UInt32 };
};

class TimelineAbstractBase {
 public:
  static constexpr int32_t kNewFirstFrame = 100000;
  static constexpr int32_t kSortedEmptyFirstFrame = 10000;

  explicit TimelineAbstractBase(int32_t type) : m_Type(type) {}
  virtual ~TimelineAbstractBase() = default;
  TimelineAbstractBase(const TimelineAbstractBase&) = delete;
  TimelineAbstractBase& operator=(const TimelineAbstractBase&) = delete;

  // Key frames in [from, to] (a negative bound is open), last key first.
  virtual void GetKeyFrames(int32_t from, int32_t to, std::vector<int32_t>& out) = 0;
  // True also when no key sat at oldFrame; false for equal frames or a taken newFrame.
  virtual bool MoveKey(int32_t oldFrame, int32_t newFrame) = 0;
  // Frames are held at 0 and up; a move onto a taken frame leaves that key.
  virtual void ShiftKeys(int32_t delta);
  // A position outside 0..count-1 removes the last key.
  virtual void RemoveKeyAt(int32_t position) = 0;
  virtual void RemoveKeyAtFrame(int32_t frame) = 0;
  virtual void Save(script::WriteLua& writer) = 0;
  virtual void Load(const LuaPlus::LuaObject& table) = 0;
  virtual void Rebuild() = 0;
  virtual int32_t GetKeyCount() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual void ClearKeys() = 0;
  virtual void SortKeys() = 0;
  virtual bool HasKeyAt(int32_t frame) const = 0;
  virtual bool GetKeyEasing(int32_t frame, KeyEasing& out) const = 0;
  virtual bool SetKeyEasing(int32_t frame, const KeyEasing& easing) = 0;

  void SetName(const std::string& name);
  const std::string& GetName() const { return m_Name; }
  int32_t GetNameHash() const { return m_NameHash; }
  int32_t GetType() const { return m_Type; }
  int32_t GetFirstFrame() const { return m_FirstFrame; }
  int32_t GetLastFrame() const { return m_LastFrame; }
  bool IsDirty() const { return m_Dirty; }

  int32_t m_NameHash = -1;
  std::string m_Name;
  bool m_Dirty = false;
  uint32_t m_Colour = 0xFFFFFFFFu;

 protected:
  int32_t m_FirstFrame = kNewFirstFrame;
  int32_t m_LastFrame = 0;
  int32_t m_Type;
};

// The easing triple of a key table: "Easing" as name[mode] text and its two parameters.
KeyEasing ReadKeyEasing(const LuaPlus::LuaObject& entry);
void WriteKeyEasing(script::WriteLua& writer, const KeyEasing& easing);

template <typename T>
class TimelineKeyAbstract : public TimelineAbstractBase {
 public:
  using Key = TimelineKey<T>;

  TimelineKeyAbstract(int32_t type, const T& defaultValue) : TimelineAbstractBase(type), m_Default(defaultValue) {}

  void GetKeyFrames(int32_t from, int32_t to, std::vector<int32_t>& out) override {
    if (m_Dirty) Rebuild();
    for (size_t i = m_Keys.size(); i-- > 0;) {
      const int32_t f = m_Keys[i].m_Frame;
      if ((f >= from || from < 0) && (f <= to || to < 0)) out.push_back(f);
    }
  }

  bool MoveKey(int32_t oldFrame, int32_t newFrame) override {
    if (oldFrame == newFrame || FindKeyIndex(newFrame) >= 0) return false;
    const int32_t index = FindKeyIndex(oldFrame);
    if (index >= 0) m_Keys[static_cast<size_t>(index)].m_Frame = newFrame;
    m_Dirty = true;
    return true;
  }

  void RemoveKeyAt(int32_t position) override {
    if (position >= 0 && position < static_cast<int32_t>(m_Keys.size())) {
      m_Keys.erase(m_Keys.begin() + position);
    } else if (!m_Keys.empty()) {
      m_Keys.pop_back();
    }
    m_Dirty = true;
  }

  void RemoveKeyAtFrame(int32_t frame) override {
    const int32_t index = FindKeyIndex(frame);
    if (index >= 0) m_Keys.erase(m_Keys.begin() + index);
    m_Dirty = true;
  }

  void Save(script::WriteLua& writer) override;

  void Load(const LuaPlus::LuaObject& table) override;

  int32_t GetKeyCount() const override { return static_cast<int32_t>(m_Keys.size()); }
  bool IsEmpty() const override { return m_Keys.empty(); }
  void ClearKeys() override { m_Keys.clear(); }

  void SortKeys() override {
    std::vector<Key> sorted;
    sorted.reserve(m_Keys.size());
    // Insertion keeps equal frames (which SetKey never makes) in their order.
    for (const Key& key : m_Keys) {
      auto at = sorted.end();
      while (at != sorted.begin() && (at - 1)->m_Frame > key.m_Frame) --at;
      sorted.insert(at, key);
    }
    m_Keys.swap(sorted);
    m_FirstFrame = kSortedEmptyFirstFrame;
    m_LastFrame = 0;
    if (!m_Keys.empty()) {
      m_FirstFrame = m_Keys.front().m_Frame;
      m_LastFrame = m_Keys.back().m_Frame;
    }
  }

  bool HasKeyAt(int32_t frame) const override { return FindKeyIndex(frame) >= 0; }

  bool GetKeyEasing(int32_t frame, KeyEasing& out) const override {
    const int32_t index = FindKeyIndex(frame);
    if (index < 0) return false;
    out = m_Keys[static_cast<size_t>(index)].m_Easing;
    return true;
  }

  bool SetKeyEasing(int32_t frame, const KeyEasing& easing) override {
    const int32_t index = FindKeyIndex(frame);
    if (index < 0) return false;
    m_Keys[static_cast<size_t>(index)].m_Easing = easing;
    m_Dirty = true;
    return true;
  }

  virtual T GetValue(int32_t frame) = 0;
  virtual void LoadKey(const LuaPlus::LuaObject& entry) = 0;

  // Replaces the value of a key at that frame, keeping its easing; otherwise
  // appends a key with easing 0.
  bool SetKey(int32_t frame, const T& value) {
    const int32_t index = FindKeyIndex(frame);
    if (index >= 0) {
      m_Keys[static_cast<size_t>(index)].m_Value = value;
    } else {
      Key key;
      key.m_Frame = frame;
      key.m_Value = value;
      m_Keys.push_back(key);
    }
    m_Dirty = true;
    return true;
  }

  bool SetKeyWithEasing(int32_t frame, const T& value, const KeyEasing& easing) {
    SetKey(frame, value);
    return SetKeyEasing(frame, easing);
  }

  int32_t FindKeyIndex(int32_t frame) const {
    for (size_t i = m_Keys.size(); i-- > 0;) {
      if (m_Keys[i].m_Frame == frame) return static_cast<int32_t>(i);
    }
    return -1;
  }

  const std::vector<Key>& GetKeys() const { return m_Keys; }
  // For edits of the values in place; the track is flagged as changed.
  std::vector<Key>& EditKeys() {
    m_Dirty = true;
    return m_Keys;
  }
  const T& GetDefault() const { return m_Default; }

 protected:
  std::vector<Key> m_Keys;
  T m_Default;
};

// A numeric track: N float channels, each baked into a ramp.
template <typename T, int N>
class TimelineNumericKey : public TimelineKeyAbstract<T> {
 public:
  using TimelineKeyAbstract<T>::TimelineKeyAbstract;

  void Rebuild() override;
  T GetValue(int32_t frame) override;

  const math::Ramp& GetChannel(int32_t c) const { return m_Channels[c]; }

 protected:
  // Frame / last frame; a last frame of 0 reads everything at 0 (the first key).
  float Position(int32_t frame) const;

  math::Ramp m_Channels[N];
};

class TimelineFloatKey : public TimelineNumericKey<float, 1> {
 public:
  TimelineFloatKey() : TimelineNumericKey(eTimelineType::Float, 0.0f) {}
  void LoadKey(const LuaPlus::LuaObject& entry) override;
};

class TimelineVec2Key : public TimelineNumericKey<math::Vec2, 2> {
 public:
  TimelineVec2Key() : TimelineNumericKey(eTimelineType::Vec2, math::Vec2(0.0f, 0.0f)) {}
  void LoadKey(const LuaPlus::LuaObject& entry) override;
};

class TimelineVec4Key : public TimelineNumericKey<math::Vec4, 4> {
 public:
  TimelineVec4Key() : TimelineNumericKey(eTimelineType::Vec4, math::Vec4(0.0f, 0.0f, 0.0f, 0.0f)) {}
  void LoadKey(const LuaPlus::LuaObject& entry) override;
};

class TimelineStringKey : public TimelineKeyAbstract<std::string> {
 public:
  TimelineStringKey() : TimelineKeyAbstract(eTimelineType::String, std::string()) {}
  void Rebuild() override;
  std::string GetValue(int32_t frame) override;
  void LoadKey(const LuaPlus::LuaObject& entry) override;
};

// A 2-float key as authored for g_NativeSize, in the current render size's units.
math::Vec2 ConvertNativeVec2(const math::Vec2& value);

}  // namespace cutscene
