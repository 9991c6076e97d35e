#pragma once
// A small typed dictionary that travels as one line of text, such as
// speed[1.5],label['hello'],pos[(0.5;0.25)],loop. A flag has no value: its presence is the value.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/vector.h"
#include "engine/num/named_set.h"

namespace num {

class ParamSet {
 public:
  struct eKind {
    enum Val : int32_t { String = 0, Number = 1, Pair = 2, Flag = 3 };
  };
  // How a number's integer form follows from its float form.
  struct eRounding {
    enum Val : int32_t { TowardZero = 0, Nearest = 1, Up = 2 };
  };

  struct ParamSetData {
    std::string m_Name;
    int32_t m_Kind = eKind::String;
    std::string m_String;
    float m_Float = 0.0f;
    int32_t m_Int = 0;  // kept in step with m_Float
    float m_PairX = 0.0f;
    float m_PairY = 0.0f;
  };

  explicit ParamSet(std::string_view text = {}, int32_t rounding = eRounding::TowardZero);
  ParamSet(const ParamSet&) = delete;
  ParamSet& operator=(const ParamSet&) = delete;

  void Clear();
  void Copy(const ParamSet& other);

  // An existing entry changes only with the overwrite flag and when it is of the setter's kind.
  void SetString(std::string_view name, std::string_view text, bool overwrite);
  void SetFloat(std::string_view name, float value, bool overwrite);
  void SetInt(std::string_view name, int32_t value, bool overwrite);
  ParamSetData* SetPair(std::string_view name, float x, float y, bool overwrite);
  void SetFlag(std::string_view name);

  // The value of an entry of the getter's kind, else the default.
  float GetFloat(std::string_view name, float def) const;
  int32_t GetInt(std::string_view name, int32_t def) const;
  math::Vec2 GetPair(std::string_view name, const math::Vec2& def) const;
  bool GetFlag(std::string_view name, bool def) const;
  const ParamSetData* Find(std::string_view name) const { return m_Entries.Find(name); }

  // Never overwrites: of two equal names the first wins, and so does an entry already held.
  void Parse(std::string_view text, bool clear);
  bool ToString(std::string& out) const;

  uint32_t Count() const { return m_Entries.Count(); }
  const ParamSetData* EntryAt(uint32_t index) const { return m_Entries.ValueAt(index); }
  int32_t GetRounding() const { return m_Rounding; }

 private:
  // The entry to write for a setter, or null when an existing entry must stay as it is.
  ParamSetData* Writable(std::string_view name, int32_t kind, bool overwrite);
  int32_t RoundToInt(float value) const;

  int32_t m_Rounding;
  std::string m_Separators = ",:|";
  std::string m_QuotePairs = "''[]()";
  NamedSet<ParamSetData*> m_Entries;
};

}  // namespace num
