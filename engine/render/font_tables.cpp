#include "engine/render/font_tables.h"

#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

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

// Checks the tables of a file, each in constant time after one pass over the
// file: a collection's faces may share their tables (or a damaged one point
// every face at the whole file), and summing each table of each face again
// grows with the cube of the file's size.
class TableCheck {
 public:
  TableCheck(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

  bool FontAt(size_t offset, std::string& error) {
    if (offset > m_Size || m_Size - offset < 12) {
      error = "the table directory is cut short";
      return false;
    }
    const uint16_t tables = U16(m_Data + offset + 4);
    if (tables == 0 || (m_Size - offset - 12) / 16 < tables) {
      error = "the table directory is cut short";
      return false;
    }
    const uint32_t good = GoodRecordsFrom(offset + 12);
    if (good >= tables) return true;
    RecordIsGood(offset + 12 + 16u * good, &error);
    return false;
  }

 private:
  static constexpr size_t kRecord = 16;

  // The sum of the table's big-endian words, the last one zero-padded; in
  // 'head' the file's own checksum adjustment counts as zero.
  uint32_t TableSum(uint32_t start, uint32_t length, bool head) {
    const uint8_t* table = m_Data + start;
    const uint32_t whole = length & ~3u;
    const std::vector<uint32_t>& sums = WordSums(start % 4);
    uint32_t sum = sums[start / 4 + whole / 4] - sums[start / 4];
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

  // Running sums of the file's words from byte `phase` on: entry i is the sum
  // of the first i words (wrapping, as the checksum does).
  const std::vector<uint32_t>& WordSums(uint32_t phase) {
    std::vector<uint32_t>& sums = m_Sums[phase];
    if (sums.empty()) {
      sums.push_back(0);
      for (size_t at = phase; at + 4 <= m_Size; at += 4) sums.push_back(sums.back() + U32(m_Data + at));
    }
    return sums;
  }

  bool RecordIsGood(size_t at, std::string* error) {
    const uint8_t* record = m_Data + at;
    const uint32_t checksum = U32(record + 4);
    const uint32_t start = U32(record + 8);
    const uint32_t length = U32(record + 12);
    if (start > m_Size || length > m_Size - start) {
      if (error) *error = "the table '" + TagText(record) + "' lies outside the file";
      return false;
    }
    const bool head = record[0] == 'h' && record[1] == 'e' && record[2] == 'a' && record[3] == 'd';
    if (TableSum(start, length, head) != checksum) {
      if (error) *error = "the table '" + TagText(record) + "' fails its checksum";
      return false;
    }
    return true;
  }

  // How many records in a row are good from `at` on. Each record is judged
  // once; directories that overlap share the answer.
  uint32_t GoodRecordsFrom(size_t at) {
    std::vector<size_t> walked;
    size_t pos = at;
    uint32_t good = 0;
    for (;;) {
      const auto known = m_GoodFrom.find(pos);
      if (known != m_GoodFrom.end()) {
        good = known->second;
        break;
      }
      if (pos > m_Size || m_Size - pos < kRecord || !RecordIsGood(pos, nullptr)) {
        m_GoodFrom.emplace(pos, 0);
        break;
      }
      walked.push_back(pos);
      pos += kRecord;
    }
    for (auto it = walked.rbegin(); it != walked.rend(); ++it) m_GoodFrom.emplace(*it, ++good);
    return good;
  }

  const uint8_t* m_Data;
  size_t m_Size;
  std::vector<uint32_t> m_Sums[4];
  std::unordered_map<size_t, uint32_t> m_GoodFrom;
};

}  // namespace

bool FontTablesAreWhole(const uint8_t* data, size_t size, std::string& error) {
  if (data == nullptr || size < 12) return true;
  const uint32_t tag = U32(data);
  TableCheck check(data, size);
  if (IsSfntVersion(tag)) return check.FontAt(0, error);
  if (tag != 0x74746366u /* ttcf */) return true;
  const uint32_t fonts = U32(data + 8);
  if (fonts == 0 || (size - 12) / 4 < fonts) {
    error = "the collection header is cut short";
    return false;
  }
  for (uint32_t i = 0; i < fonts; ++i) {
    if (!check.FontAt(U32(data + 12 + 4u * i), error)) return false;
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
