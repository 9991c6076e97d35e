#pragma once
// Small lists written as one text field in data files: 'KeywordA, KeywordB',
// 'Fire[3]|Ice[2]', 'start[10,20] end[30,40]'. Every item keeps the
// case-ignoring hash of its name, and lookups compare hashes only, from the
// last item back, so names match without case and the last of a name wins.

#include <string>
#include <string_view>
#include <vector>

#include "engine/util/hash.h"

namespace util {

// Name hash (kEmptyHash for an empty name) and name.
struct NameEntry : HashedName {};

// 'name[inner]'; without a bracket pair after the first character the whole
// text is the name and the value is 0 or empty. Numbers saturate.
struct NameIntEntry : NameEntry {
  void Parse(std::string_view text);
  int m_Value = 0;
};

struct NameFloatEntry : NameEntry {
  void Parse(std::string_view text);
  float m_Value = 0.0f;
};

struct NameValueEntry : NameEntry {
  void Parse(std::string_view text);
  // 'name[value]', or "" when the two are 2045 characters or longer together.
  std::string Format() const;
  std::string m_Value;
};

// 'name[1, 2|3]': numbers split at ',' and '|'.
struct NameFloatsEntry : NameEntry {
  void Parse(std::string_view text);
  std::vector<float> m_Values;
};

// Names split at ',' and '|'; keeps the hash of the whole text as given.
struct NameList {
  void Parse(std::string_view text);
  bool Contains(std::string_view name) const;
  bool ContainsEntry(const NameEntry& item) const;
  std::string Join() const;
  // A name drawn with the C library's random numbers; "" for an empty list.
  std::string PickRandom() const;

  std::vector<NameEntry> m_Entries;
  uint32_t m_Hash = kHashSeed;
};

struct NameIntList {
  void Parse(std::string_view text);
  const NameIntEntry* Find(const NameEntry& key) const;

  std::vector<NameIntEntry> m_Entries;
};

// Items end at ',' and, outside brackets, at '|': a value may hold '|' but
// never ','. Empty items are kept.
struct NameValueList {
  void Parse(std::string_view text);
  const NameValueEntry* Find(std::string_view name) const;
  std::string Join() const;

  std::vector<NameValueEntry> m_Entries;
};

// Items end at ']'; 'start[10, 20] end[30;40], x[1]'.
struct NameFloatsList {
  void Parse(std::string_view text);
  const NameFloatsEntry* Find(std::string_view name) const;

  std::vector<NameFloatsEntry> m_Entries;
};

}  // namespace util
