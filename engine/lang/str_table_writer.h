#pragma once
// Builds binary string tables ("bcol" followed by key/text records in
// UTF-16LE) from the plain-text sources we write the game's texts in. The
// source format is described at the top of tools/strtable.cpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lang {

struct StringTableEntry {
  std::u16string m_Key;
  std::u16string m_Text;
};

// Keys and texts are limited to this many UTF-16 units (exclusive) by the reader.
inline constexpr uint32_t kStringTableMaxUnits = 4096;
inline constexpr uint32_t kStringTableMagic = 0x6C6F6362;  // "bcol" read little-endian

// Appends one record as it is; the caller keeps within the format's limits.
void AppendStringRecord(std::vector<uint8_t>& out, std::u16string_view key, std::u16string_view text);
// The magic and every entry in order, duplicates included (the reader keeps the first).
std::vector<uint8_t> BuildStringTable(const std::vector<StringTableEntry>& entries);

// Reads a source text; every problem found goes to errors as "line N: ...",
// and only a source without errors should be written.
std::vector<StringTableEntry> ParseStringSource(std::string_view source, std::vector<std::string>& errors);

}  // namespace lang
