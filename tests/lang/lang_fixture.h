#pragma once
// String tables made in the test with the table writer, plus the raw pieces
// that damaged tables are made of.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/lang/str_table_writer.h"

namespace langtest {

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

inline std::string ToBytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

inline std::string Table(const Pairs& pairs) {
  std::vector<lang::StringTableEntry> entries;
  for (const auto& [k, t] : pairs) entries.push_back({k, t});
  return ToBytes(lang::BuildStringTable(entries));
}

inline std::string U32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

// A record whose lengths need not match what follows them.
inline std::string Record(uint32_t keyUnits, const std::u16string& key, uint32_t textUnits, const std::u16string& text) {
  std::vector<uint8_t> out;
  lang::AppendStringRecord(out, key, text);
  std::string bytes = ToBytes(out);
  bytes.replace(0, 4, U32(keyUnits));
  bytes.replace(4 + 2 * key.size(), 4, U32(textUnits));
  return bytes;
}

}  // namespace langtest
