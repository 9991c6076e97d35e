#include "engine/render/font_tables.h"

#include <mutex>
#include <set>

#include "engine/util/logger.h"

namespace {

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         static_cast<uint32_t>(p[3]);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

bool IsSfntVersion(uint32_t version) {
  return version == 0x00010000u || version == 0x4F54544Fu /* OTTO */ || version == 0x74727565u /* true */;
}

std::string TagText(const uint8_t* tag) {
  std::string text;
  for (int i = 0; i < 4; ++i) text += tag[i] >= 0x20 && tag[i] < 0x7F ? static_cast<char>(tag[i]) : '?';
  return text;
}

// The sum of the table's big-endian words, the last one zero-padded; in
// 'head' the file's own checksum adjustment counts as zero.
uint32_t TableSum(const uint8_t* table, uint32_t length, bool head) {
  uint32_t sum = 0;
  const uint32_t whole = length & ~3u;
  for (uint32_t at = 0; at < whole; at += 4) sum += U32(table + at);
  uint32_t tail = 0;
  if (whole < length) {
    uint8_t word[4] = {0, 0, 0, 0};
    for (uint32_t i = 0; whole + i < length; ++i) word[i] = table[whole + i];
    tail = U32(word);
    sum += tail;
  }
  if (head && length > 8) sum -= whole > 8 ? U32(table + 8) : tail;
  return sum;
}

bool FontAt(const uint8_t* data, size_t size, size_t offset, std::string& error) {
  if (offset > size || size - offset < 12) {
    error = "the table directory is cut short";
    return false;
  }
  const uint16_t tables = U16(data + offset + 4);
  if (tables == 0 || (size - offset - 12) / 16 < tables) {
    error = "the table directory is cut short";
    return false;
  }
  for (uint16_t i = 0; i < tables; ++i) {
    const uint8_t* record = data + offset + 12 + 16u * i;
    const uint32_t checksum = U32(record + 4);
    const uint32_t start = U32(record + 8);
    const uint32_t length = U32(record + 12);
    if (start > size || length > size - start) {
      error = "the table '" + TagText(record) + "' lies outside the file";
      return false;
    }
    const bool head = record[0] == 'h' && record[1] == 'e' && record[2] == 'a' && record[3] == 'd';
    if (TableSum(data + start, length, head) != checksum) {
      error = "the table '" + TagText(record) + "' fails its checksum";
      return false;
    }
  }
  return true;
}

}  // namespace

bool FontTablesAreWhole(const uint8_t* data, size_t size, std::string& error) {
  if (data == nullptr || size < 12) return true;
  const uint32_t tag = U32(data);
  if (IsSfntVersion(tag)) return FontAt(data, size, 0, error);
  if (tag != 0x74746366u /* ttcf */) return true;
  const uint32_t fonts = U32(data + 8);
  if (fonts == 0 || (size - 12) / 4 < fonts) {
    error = "the collection header is cut short";
    return false;
  }
  for (uint32_t i = 0; i < fonts; ++i) {
    if (!FontAt(data, size, U32(data + 12 + 4u * i), error)) return false;
  }
  return true;
}

bool FontFileIsWhole(const std::string& path, const uint8_t* data, size_t size) {
  std::string error;
  if (FontTablesAreWhole(data, size, error)) return true;
  // Every font of the file's name reads it: one line tells the damage.
  static std::mutex s_Lock;
  static std::set<std::string> s_Told;
  std::lock_guard<std::mutex> lock(s_Lock);
  if (s_Told.insert(path + "\n" + error).second) KL3_LOG(MSG_BADDATA, path, ": ", error, "; the font is not used");
  return false;
}
