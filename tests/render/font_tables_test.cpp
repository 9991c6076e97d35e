// The table checksums of a font file: tables of every length remainder, the
// head table's own adjustment word left out, and damage found wherever it is.
#include "engine/render/font_tables.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// A file with one table per given tag and length, each filled with a pattern
// and its directory checksum summed byte by byte, big-endian, zero-padded.
std::vector<uint8_t> Font(const std::vector<std::pair<std::string, uint32_t>>& tables) {
  const size_t directory = 12 + 16 * tables.size();
  std::vector<uint8_t> out(directory);
  Put32(out, 0, 0x00010000u);
  out[4] = 0;
  out[5] = static_cast<uint8_t>(tables.size());
  for (size_t t = 0; t < tables.size(); ++t) {
    const auto& [tag, length] = tables[t];
    const size_t start = out.size();
    for (uint32_t i = 0; i < length; ++i) out.push_back(static_cast<uint8_t>(0x9D + 31 * i + 7 * t));
    while (out.size() % 4) out.push_back(0);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < length; ++i) {
      if (tag == "head" && i >= 8 && i < 12) continue;
      sum += static_cast<uint32_t>(out[start + i]) << (24 - 8 * (i % 4));
    }
    const size_t record = 12 + 16 * t;
    for (int i = 0; i < 4; ++i) out[record + i] = static_cast<uint8_t>(tag[i]);
    Put32(out, record + 4, sum);
    Put32(out, record + 8, static_cast<uint32_t>(start));
    Put32(out, record + 12, length);
  }
  return out;
}

TEST(FontTablesTest, ChecksumsOfEveryLengthPassWholeAndFailDamaged) {
  for (const uint32_t headLength : {9u, 10u, 11u, 12u, 54u}) {
    const std::vector<uint8_t> whole =
        Font({{"head", headLength}, {"cmap", 1}, {"glyf", 2}, {"loca", 3}, {"name", 4}, {"post", 1001}});
    std::string error;
    EXPECT_TRUE(FontTablesAreWhole(whole.data(), whole.size(), error)) << headLength << ": " << error;

    // The head's adjustment word is not summed; any other byte of a table is.
    std::vector<uint8_t> adjusted = whole;
    const size_t head = 12 + 16 * 6;
    adjusted[head + 8] ^= 0x40;
    EXPECT_TRUE(FontTablesAreWhole(adjusted.data(), adjusted.size(), error)) << headLength << ": " << error;
    for (const size_t at : {head, head + 7, whole.size() - 4, whole.size() - 600}) {
      std::vector<uint8_t> damaged = whole;
      damaged[at] ^= 0x01;
      EXPECT_FALSE(FontTablesAreWhole(damaged.data(), damaged.size(), error)) << headLength << " byte " << at;
    }
  }
}

// A collection whose 4,000 faces all name one directory of 1,000 tables, each
// spanning nearly the whole file from a start of every byte alignment: summing
// every table of every face took minutes; each table is judged once.
TEST(FontTablesTest, FacesSharingTheirTablesAreCheckedOnce) {
  constexpr uint32_t kFaces = 4000, kTables = 1000, kData = 32768;
  const uint32_t directory = 12 + 4 * kFaces;
  const uint32_t data = directory + 12 + 16 * kTables;
  std::vector<uint8_t> file(data + kData);
  for (uint32_t i = 0; i < kData; ++i) file[data + i] = static_cast<uint8_t>(0x35 + 97 * i + i / 251);
  Put32(file, 0, 0x74746366u);  // ttcf
  Put32(file, 4, 0x00010000u);
  Put32(file, 8, kFaces);
  for (uint32_t f = 0; f < kFaces; ++f) Put32(file, 12 + 4 * f, directory);
  Put32(file, directory, 0x00010000u);
  file[directory + 4] = static_cast<uint8_t>(kTables >> 8);
  file[directory + 5] = static_cast<uint8_t>(kTables & 0xFF);
  for (uint32_t t = 0; t < kTables; ++t) {
    const uint32_t start = data + t % 7;
    const uint32_t length = kData - t % 7 - t % 5;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < length; ++i) sum += static_cast<uint32_t>(file[start + i]) << (24 - 8 * (i % 4));
    const size_t record = directory + 12 + 16 * t;
    file[record] = 'T';
    file[record + 1] = static_cast<uint8_t>('0' + t / 100);
    file[record + 2] = static_cast<uint8_t>('0' + t / 10 % 10);
    file[record + 3] = static_cast<uint8_t>('0' + t % 10);
    Put32(file, record + 4, sum);
    Put32(file, record + 8, start);
    Put32(file, record + 12, length);
  }
  std::vector<uint8_t> damaged = file;
  damaged[file.size() - 9] ^= 0x10;  // inside every table but those ending before it
  const auto began = std::chrono::steady_clock::now();
  std::string error;
  EXPECT_TRUE(FontTablesAreWhole(file.data(), file.size(), error)) << error;
  EXPECT_FALSE(FontTablesAreWhole(damaged.data(), damaged.size(), error));
  EXPECT_EQ(error, "the table 'T000' fails its checksum");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_LT(seconds, 2.0) << "the check grows faster than the file";
}

}  // namespace
