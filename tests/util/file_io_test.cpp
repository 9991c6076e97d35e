// The disk stream: modes from open flags, strings with and without their NUL,
// closed streams, update and append modes, and failures that reach the caller.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/util/file_io.h"
#include "engine/util/memory_file.h"
#include "log_capture.h"
#include "temp_dir.h"

namespace {

using util::FileIO;

TEST(FileIO, ModeFromFlags) {
  struct Case {
    int32_t flags;
    const char* mode;
  };
  const Case cases[] = {
      {0x402, "r+"}, {0x106, "ab"}, {0x004, "rb"}, {0x000, "r"},  {0x002, "w"},   {0x00A, "w"},
      {0x108, "a"},  {0x046, "wb"}, {0x0A5, "rb"}, {0x009, "r"},  {0x506, "r+b"}, {0x025, "rb"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileIO::ModeFor(c.flags), c.mode) << std::hex << c.flags;
}

TEST(FileIO, StringsKeepTheirNulUnlessTextFlagged) {
  testutil::TempDir dir;
  struct Case {
    int32_t flags;
    std::string bytes;  // what "ab" then "cd" leave in the file
  };
  const Case cases[] = {
      {0x0A, "abcd"},
      {0x06, std::string("ab\0cd\0", 6)},
      {0x46, std::string("ab\0cd\0", 6)},
  };
  for (const Case& c : cases) {
    const std::string path = dir / ("s" + std::to_string(c.flags));
    FileIO f;
    ASSERT_TRUE(f.Open(path, c.flags));
    EXPECT_TRUE(f.WriteString("ab"));
    EXPECT_TRUE(f.WriteCString("cd"));
    f.Close();
    EXPECT_EQ(testutil::TempDir::Read(path), c.bytes) << c.flags;

    // A memory file stores the characters alone whatever it was asked for.
    util::MemoryFile m;
    m.Open(path, c.flags);
    m.WriteString("ab");
    m.WriteCString("cd");
    EXPECT_EQ(m.Size(), 4u);
  }
}

TEST(FileIO, UnopenedStreamIgnoresEverything) {
  testutil::TempDir dir;
  FileIO f;
  EXPECT_FALSE(f.Open(dir / "missing", 0x05));
  EXPECT_FALSE(f.IsOpen());
  char b = 0;
  EXPECT_FALSE(f.Write("x", 1));
  EXPECT_FALSE(f.WriteString("x"));
  EXPECT_FALSE(f.WriteCString("x"));
  EXPECT_FALSE(f.Read(&b, 1));
  EXPECT_FALSE(f.Read(&b, 0));
  EXPECT_EQ(f.Size(), 0u);
  EXPECT_EQ(f.Tell(), 0u);
  EXPECT_TRUE(f.Flush());
  f.Close();
}

TEST(FileIO, ReadsSeeksAndSizes) {
  testutil::TempDir dir;
  const std::string path = dir.Write("data.bin", "0123456789");
  FileIO f;
  ASSERT_TRUE(f.Open(path, 0x05));
  char b[16] = {};
  EXPECT_TRUE(f.Read(b, 0));
  ASSERT_TRUE(f.Read(b, 3));
  EXPECT_EQ(std::string(b, 3), "012");
  EXPECT_EQ(f.Size(), 10u);
  EXPECT_EQ(f.Tell(), 3u);  // measuring the size keeps the position
  ASSERT_TRUE(f.SetPos(8));
  EXPECT_FALSE(f.Read(b, 3));  // only two left
}

TEST(FileIO, UpdateWritesInPlaceAndAppendAddsAtTheEnd) {
  testutil::TempDir dir;
  const std::string path = dir.Write("data.bin", "0123456789");
  {
    FileIO f;
    ASSERT_TRUE(f.Open(path, 0x402 | 0x004));  // update wins over write: nothing truncated
    ASSERT_TRUE(f.SetPos(2));
    ASSERT_TRUE(f.Write("AB", 2));
  }  // closed by the destructor
  EXPECT_EQ(testutil::TempDir::Read(path), "01AB456789");
  {
    FileIO f;
    ASSERT_TRUE(f.Open(path, 0x106));  // append wins over write
    ASSERT_TRUE(f.Write("xy", 2));
  }
  EXPECT_EQ(testutil::TempDir::Read(path), "01AB456789xy");
}

TEST(FileIO, FailuresOnAFullDeviceReachTheCaller) {
  FileIO f;
  if (!f.Open("/dev/full", 0x06)) GTEST_SKIP() << "no /dev/full here";
  testutil::LogCapture log;
  ASSERT_TRUE(f.Write("abc", 3));  // still in the stream's buffer
  EXPECT_FALSE(f.Flush());
  ASSERT_TRUE(f.Write("abc", 3));
  f.Close();
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Failed to close stream: /dev/full"), 1);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_FALSE(f.Write("abc", 3));
}

}  // namespace
