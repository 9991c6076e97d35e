// The memory file: growth, reads inside the buffer, clamped positions, caching a
// file, packing, and the named read buffer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/util/hash.h"
#include "engine/util/file_io.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "log_capture.h"
#include "temp_dir.h"

namespace {

using util::MemoryFile;

// Drives MemoryFile and MemoryReader against known bytes and checks what they hold, return and
// report afterwards. Pattern supplies repeatable data whose values depend on the index modulo 256,
// so a copy shifted by a few bytes fails the memcmp. Unpack reverses Compress through zlib, which
// lets the packing tests compare results with the input instead of with fixed packed bytes. Size,
// capacity and position are separate values: writes, reads and SetPos raise the size to the
// furthest point reached, while the capacity is the length of the buffer.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 3);
  return v;
}

std::vector<uint8_t> Unpack(const uint8_t* packed, uint32_t packedSize, size_t size) {
  // One spare byte keeps the buffer non-empty for size 0 and leaves room for one byte too many,
  // which would then show up in the length of the result.
  std::vector<uint8_t> out(size + 1);
  uLongf n = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(out.data(), &n, packed, packedSize), Z_OK);
  // uncompress has stored the real output length in n, so the vector shrinks to what was actually
  // unpacked.
  out.resize(n);
  return out;
}

TEST(MemoryFile, OpenStartsEmptyOverAZeroedBuffer) {
  MemoryFile f;
  ASSERT_TRUE(f.Open("ignored.bin", 0x06));
  // Name and flags come out the same whatever Open is given: here "ignored.bin" and 0x06 become
  // "memory" and 0x010.
  EXPECT_EQ(f.GetName(), "memory");
  EXPECT_EQ(f.GetFlags(), 0x010);
  EXPECT_EQ(f.Capacity(), 0x10000u);
  EXPECT_EQ(f.Size(), 0u);
  // Reading inside the buffer works before anything was written, and counts as reached.
  uint8_t got[10];
  // The 0xCC fill makes sure that zeros found later were put there by Read.
  std::memset(got, 0xCC, sizeof got);
  ASSERT_TRUE(f.Read(got, 10));
  EXPECT_EQ(f.Size(), 10u);
  EXPECT_EQ(f.Tell(), 10u);
  for (uint8_t b : got) EXPECT_EQ(b, 0);
}

TEST(MemoryFile, GrowsWhenAWriteReachesTheEnd) {
  MemoryFile f;
  f.Open("", 0);
  // One byte short of the 65536-byte buffer, the largest first write that leaves the capacity
  // alone.
  const std::vector<uint8_t> data = Pattern(65535);
  ASSERT_TRUE(f.Write(data.data(), 65535));
  EXPECT_EQ(f.Capacity(), 65536u);
  const uint8_t last = 0xAB;
  // This byte would still fit, but it makes the end of the data equal to the capacity, and that is
  // enough to grow the buffer.
  ASSERT_TRUE(f.Write(&last, 1));
  EXPECT_EQ(f.Capacity(), 98305u);  // (1 + 65536) * 1.5, truncated
  EXPECT_EQ(f.Size(), 65536u);
  EXPECT_EQ(std::memcmp(f.Data(), data.data(), data.size()), 0);
  EXPECT_EQ(f.Data()[65535], 0xAB);
  // The part gained by growing must be zeroed, because reads may go past the written bytes.
  for (uint32_t i = 65536; i < f.Capacity(); ++i) ASSERT_EQ(f.Data()[i], 0) << i;

  // A large write in one go.
  const std::vector<uint8_t> big = Pattern(300000);
  // Continues at position 65536 and needs 365536 bytes, so growth has to follow the size of the
  // write, not just one step of 1.5 times the old 98305.
  ASSERT_TRUE(f.Write(big.data(), static_cast<uint32_t>(big.size())));
  EXPECT_EQ(f.Size(), 65536u + 300000u);
  EXPECT_GT(f.Capacity(), f.Size());
  EXPECT_EQ(std::memcmp(f.Data() + 65536, big.data(), big.size()), 0);
}

TEST(MemoryFile, PositionsAndReadsStayInsideTheBuffer) {
  MemoryFile f;
  f.Open("", 0);
  // The target is clamped to the last byte, 65536 - 1 = 65535, and the call still succeeds. Moving
  // there also raises the size.
  ASSERT_TRUE(f.SetPos(70000));
  EXPECT_EQ(f.Tell(), 65535u);
  EXPECT_EQ(f.Size(), 65535u);

  uint8_t b[4];
  EXPECT_FALSE(f.Read(b, 2));  // 65535 + 2 is past the buffer
  // A refused read leaves the position where it was.
  EXPECT_EQ(f.Tell(), 65535u);
  EXPECT_TRUE(f.Read(b, 1));   // up to its very end
  // A read may end one past the last byte, a position that SetPos itself would clamp to 65535.
  EXPECT_EQ(f.Tell(), 65536u);

  ASSERT_TRUE(f.SetPos(4));
  ASSERT_TRUE(f.Write("wxyz", 4));
  // The size is the 65536 reached by the one-byte read above; writing at 4 to 7 lies below it and
  // changes nothing.
  EXPECT_EQ(f.Size(), 65536u);  // never shrinks
  ASSERT_TRUE(f.SetPos(4));
  ASSERT_TRUE(f.Read(b, 4));
  EXPECT_EQ(std::memcmp(b, "wxyz", 4), 0);
}

TEST(MemoryFile, StringsAreWrittenWithoutTheirNul) {
  MemoryFile f;
  f.Open("", 0x06);
  ASSERT_TRUE(f.WriteString("ab"));
  EXPECT_EQ(f.Size(), 2u);
  ASSERT_TRUE(f.WriteCString("cde"));
  // A null string counts as a successful write of nothing, as the total below confirms.
  ASSERT_TRUE(f.WriteCString(nullptr));
  ASSERT_TRUE(f.WriteZeros(5000));
  ASSERT_TRUE(f.WriteString("f"));
  // 2 + 3 + 0 + 5000 + 1 = 5006; a stored terminator from one of the strings would make it larger.
  EXPECT_EQ(f.Size(), 5006u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.Data()), 5), "abcde");
  for (uint32_t i = 5; i < 5005; ++i) ASSERT_EQ(f.Data()[i], 0) << i;
  EXPECT_EQ(f.Data()[5005], 'f');
}

TEST(MemoryFile, ClosedOrNeverOpenedRefusesReadsAndWrites) {
  MemoryFile never;
  uint8_t b = 0;
  EXPECT_FALSE(never.Write("x", 1));
  EXPECT_FALSE(never.Read(&b, 1));
  // SetPos reports success even without a buffer, but the position stays 0, so its result does not
  // tell whether the file is open.
  EXPECT_TRUE(never.SetPos(10));
  EXPECT_EQ(never.Tell(), 0u);

  MemoryFile f;
  f.Open("", 0);
  f.Write("abc", 3);
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_FALSE(f.Write("x", 1));
  EXPECT_FALSE(f.Read(&b, 1));
  EXPECT_EQ(f.Size(), 0u);

  // Opened again it is a new, empty file.
  ASSERT_TRUE(f.Open("", 0));
  EXPECT_EQ(f.Size(), 0u);
  // The read starts at offset 0, where "abc" stood before Close, so a zero here shows that the old
  // contents are gone.
  ASSERT_TRUE(f.Read(&b, 1));
  EXPECT_EQ(b, 0);
}

TEST(MemoryFile, ReopeningALargeFileDoesNotKeepItsSize) {
  MemoryFile f;
  f.Open("", 0);
  const std::vector<uint8_t> data = Pattern(200000);
  f.Write(data.data(), static_cast<uint32_t>(data.size()));
  // Opened again with no Close in between, so Open itself has to reset the size.
  f.Open("", 0);
  EXPECT_EQ(f.Size(), 0u);
  // Packing reads Size() bytes: a size kept from before would read past the new buffer.
  uint32_t packedSize = 0;
  uint32_t hash = 0;
  std::unique_ptr<uint8_t[]> packed;
  // Packing an empty file succeeds and gives a valid zlib stream that unpacks to nothing.
  ASSERT_TRUE(f.Compress(packedSize, packed, hash));
  EXPECT_TRUE(Unpack(packed.get(), packedSize, 0).empty());
}

TEST(MemoryFile, ResizeKeepsWhatFits) {
  MemoryFile f;
  f.Open("", 0);
  const std::vector<uint8_t> data = Pattern(100);
  f.Write(data.data(), 100);
  // Shrinking cuts the size to the new capacity and pulls the position back from 100 to the last
  // byte, 40 - 1 = 39.
  ASSERT_TRUE(f.Resize(40));
  EXPECT_EQ(f.Capacity(), 40u);
  EXPECT_EQ(f.Size(), 40u);
  EXPECT_EQ(f.Tell(), 39u);
  EXPECT_EQ(std::memcmp(f.Data(), data.data(), 40), 0);
  // Growing again adds zeroed capacity but no size: bytes 40 to 79 do not count as written.
  ASSERT_TRUE(f.Resize(80));
  EXPECT_EQ(f.Size(), 40u);
  EXPECT_EQ(std::memcmp(f.Data(), data.data(), 40), 0);
  for (uint32_t i = 40; i < 80; ++i) ASSERT_EQ(f.Data()[i], 0) << i;
}

// A source that claims bytes it cannot deliver.
class BrokenSource : public util::AbstractFile {
 public:
  void Close() override {}
  // Promises 100 bytes while Read below fails, which leads FromFile into its error path after it
  // has learned a size.
  uint32_t Size() override { return 100; }
  uint32_t Tell() override { return 0; }
  bool Write(const void*, uint32_t) override { return false; }
  bool WriteString(const std::string&) override { return false; }
  bool Read(void*, uint32_t) override { return false; }
  bool SetPos(uint32_t) override { return false; }
};

TEST(MemoryFile, FromFileCachesTheWholeSource) {
  testutil::TempDir dir;
  // Larger than the 65536-byte buffer that Open creates, so caching has to replace that buffer.
  const std::vector<uint8_t> data = Pattern(70001);
  const std::string path = dir.Write("src.bin", std::string(data.begin(), data.end()));
  util::FileIO in;
  ASSERT_TRUE(in.Open(path, 0x05));
  MemoryFile f;
  f.Open("", 0);
  // A position other than 0 beforehand shows that FromFile rewinds.
  f.SetPos(500);
  ASSERT_TRUE(f.FromFile(in));
  EXPECT_EQ(f.Size(), 70001u);
  // The buffer is made to fit the source exactly, with no room to spare.
  EXPECT_EQ(f.Capacity(), 70001u);
  EXPECT_EQ(f.Tell(), 0u);
  EXPECT_EQ(std::memcmp(f.Data(), data.data(), data.size()), 0);

  testutil::LogCapture log;
  BrokenSource broken;
  // The failure also drops the 70001 bytes cached before: the file ends up without a buffer and
  // refuses reads, and does not fall back to its old contents.
  EXPECT_FALSE(f.FromFile(broken));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to cache data!"), 1);
  EXPECT_EQ(f.Data(), nullptr);
  EXPECT_EQ(f.Size(), 0u);
  uint8_t b;
  EXPECT_FALSE(f.Read(&b, 1));
}

TEST(MemoryFile, CompressPacksTheWrittenBytesAndHashesThePackedOnes) {
  std::mt19937 rng(5);
  std::vector<uint8_t> noise(150000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(rng());
  // Covers no data, a single byte, data that packs well, and noise that hardly packs at all, whose
  // packed form can be larger than the input.
  const std::vector<std::vector<uint8_t>> inputs = {{}, Pattern(1), Pattern(99999), noise};
  for (const std::vector<uint8_t>& input : inputs) {
    MemoryFile f;
    f.Open("", 0);
    if (!input.empty()) f.Write(input.data(), static_cast<uint32_t>(input.size()));
    uint32_t packedSize = 0;
    uint32_t hash = 0;
    std::unique_ptr<uint8_t[]> packed;
    ASSERT_TRUE(f.Compress(packedSize, packed, hash)) << input.size();
    ASSERT_NE(packed, nullptr);
    // The hash covers the packed bytes, so it can be checked without unpacking them.
    EXPECT_EQ(hash, util::HashBuffer(packed.get(), packedSize));
    EXPECT_EQ(Unpack(packed.get(), packedSize, input.size()), input);
  }
}

TEST(MemoryReader, ReadStopsAtTheEnd) {
  util::MemoryReader r;
  // Allocated with new[] and handed over: m_OwnsData keeps its default here, unlike in the
  // borrowing test below.
  r.m_Data = new uint8_t[6]{'a', 'b', 'c', 'd', 'e', 'f'};
  r.m_Size = 6;
  r.m_Name = "x.lua";
  char got[8] = {};
  ASSERT_TRUE(r.Read(got, 4));
  EXPECT_EQ(std::string(got, 4), "abcd");
  // Unlike MemoryFile, a reader that runs short moves to its end: 4 + 3 is past 6, so the position
  // becomes 6 instead of staying at 4.
  EXPECT_FALSE(r.Read(got, 3));  // two left
  EXPECT_EQ(r.m_Position, 6u);
  // Asking for no bytes succeeds even at the end.
  EXPECT_TRUE(r.Read(got, 0));
  r.m_Position = 9;  // past the end counts as nothing left
  EXPECT_FALSE(r.Read(got, 1));
  EXPECT_EQ(r.m_Position, 6u);
  r.Clear();
  EXPECT_EQ(r.m_Data, nullptr);
  EXPECT_EQ(r.m_Size, 0u);
  EXPECT_EQ(r.m_Position, 0u);
  EXPECT_TRUE(r.m_Name.empty());
}

TEST(MemoryReader, LeavesBorrowedBytesAlone) {
  // A local array, which must never reach delete[]; clearing m_OwnsData is what prevents that.
  uint8_t cache[3] = {1, 2, 3};
  {
    util::MemoryReader r;
    r.m_Data = cache;
    r.m_Size = 3;
    r.m_OwnsData = false;
    uint8_t b[3];
    ASSERT_TRUE(r.Read(b, 3));
  }  // the destructor must not free the cache (the sanitizer build would catch it)
  EXPECT_EQ(cache[2], 3);
}

}  // namespace
