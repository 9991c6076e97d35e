// The chunk stream: lengths patched by the writer, and the reader's results and
// positions, including the edges at the end of the data that stored saves rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/util/byte_order.h"
#include "engine/util/chunk_stream.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"

namespace {

using util::ChunkReader;
using util::ChunkWriter;
using util::eChunkResult;

// Chunks are built as little-endian words in memory or written through ChunkWriter, then checked
// byte by byte or read back through ChunkReader. A chunk starts with a tag and a length that
// counts the whole chunk, header included, optionally followed by an id and a version. Readers and
// writers work on a shared underlying stream, so nested chunks are handled by separate objects
// that move the same position. Many checks therefore look at that position as well as the result,
// since the next read starts there.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> out(words.size() * 4);
  size_t i = 0;
  for (uint32_t w : words) util::StoreU32LE(&out[4 * i++], w);
  return out;
}

// A reader over bytes it does not own.
struct View {
  // The reader points into m_Bytes, so the vector must not be resized while the reader is in use.
  // A copied View would still read the source's bytes. Ownership is switched off because the
  // vector frees them.
  explicit View(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {
    m_Reader.m_Data = m_Bytes.data();
    m_Reader.m_Size = static_cast<uint32_t>(m_Bytes.size());
    m_Reader.m_OwnsData = false;
  }
  std::vector<uint8_t> m_Bytes;
  util::MemoryReader m_Reader;
};

std::vector<uint8_t> Contents(util::MemoryFile& f) { return {f.Data(), f.Data() + f.Size()}; }

TEST(ChunkWriter, PatchesTheWholeLengthAndNests) {
  util::MemoryFile f;
  ASSERT_TRUE(f.Open("", 0));
  ChunkWriter outer(f);
  ASSERT_TRUE(outer.BeginChunk());
  ChunkWriter inner(f);
  ASSERT_TRUE(inner.BeginChunkWithIdVersion(5, 3));
  ASSERT_TRUE(f.Write("abcd", 4));
  ASSERT_TRUE(inner.EndChunk());
  ASSERT_TRUE(outer.EndChunk());

  const std::vector<uint8_t> bytes = Contents(f);
  // The outer header takes 8 bytes, the inner header with id and version 16, and the payload 4,
  // which makes 28. Both lengths count their own headers.
  ASSERT_EQ(bytes.size(), 28u);
  EXPECT_EQ(util::LoadU32LE(&bytes[0]), util::kChunkTag);
  EXPECT_EQ(std::memcmp(&bytes[0], "KNHC", 4), 0);
  EXPECT_EQ(util::LoadU32LE(&bytes[4]), 28u);
  EXPECT_EQ(util::LoadU32LE(&bytes[12]), 20u);  // inner: tag, length, id, version, 4 bytes
  EXPECT_EQ(util::LoadU32LE(&bytes[16]), 5u);
  EXPECT_EQ(util::LoadU32LE(&bytes[20]), 3u);
  EXPECT_EQ(f.Tell(), 28u) << "the position goes back to the end after the patch";
}

TEST(ChunkWriter, EndingAgainPatchesAgainAndNothingOpenIsFine) {
  util::MemoryFile f;
  ASSERT_TRUE(f.Open("", 0));
  ChunkWriter w(f);
  // Ending with no chunk begun succeeds and writes nothing.
  EXPECT_TRUE(w.EndChunk());
  EXPECT_EQ(f.Size(), 0u);
  ASSERT_TRUE(w.BeginChunkWithId(9));
  ASSERT_TRUE(w.EndChunk());
  EXPECT_EQ(util::LoadU32LE(f.Data() + 4), 12u);
  ASSERT_TRUE(f.Write("xy", 2));
  // The writer still remembers where its chunk began after ending it, so bytes added later can be
  // taken in by a second end: 12 + 2 = 14.
  ASSERT_TRUE(w.EndChunk());
  EXPECT_EQ(util::LoadU32LE(f.Data() + 4), 14u);
}

// The version argument goes both ways: the caller passes the highest version it supports and gets
// the stored one back. When the id differs, the version is not read, so the caller's value stays.
struct WithIdCase {
  const char* what;
  uint32_t expectedId;
  uint32_t supported;
  bool peek;
  int32_t result;
  uint32_t versionAfter;
  uint32_t positionAfter;
};

TEST(ChunkReader, BeginChunkWithIdComparesIdAndVersion) {
  const WithIdCase cases[] = {
      {"newer version than supported", 5, 2, false, eChunkResult::Other, 3, 16},
      {"supported version", 5, 3, false, eChunkResult::Found, 3, 16},
      {"peek goes back before the version", 5, 4, true, eChunkResult::Found, 3, 12},
      {"other id stops after the id", 6, 9, false, eChunkResult::Other, 9, 12},
  };
  for (const WithIdCase& c : cases) {
    // One 20-byte chunk with id 5, version 3 and a single payload word. The id ends at byte 12 and
    // the version at 16, which are the positions the cases expect.
    View v(Words({util::kChunkTag, 20, 5, 3, 0xAABBCCDD}));
    ChunkReader r(v.m_Reader);
    uint32_t version = c.supported;
    EXPECT_EQ(r.BeginChunkWithId(c.expectedId, version, c.peek), c.result) << c.what;
    EXPECT_EQ(version, c.versionAfter) << c.what;
    EXPECT_EQ(v.m_Reader.m_Position, c.positionAfter) << c.what;
  }
}

// The start is the reader's position before the call. NotFound leaves it there, while Truncated
// has already consumed the 8 header bytes.
struct HeaderCase {
  const char* what;
  std::vector<uint8_t> bytes;
  uint32_t start;
  int32_t result;
  uint32_t positionAfter;
};

TEST(ChunkReader, BeginChunkResultsAtTheEdges) {
  const HeaderCase cases[] = {
      {"not a tag: position unchanged", Words({0x12345678, 20, 0, 0}), 0, eChunkResult::NotFound, 0},
      {"length below 8", Words({util::kChunkTag, 7, 0}), 0, eChunkResult::Truncated, 8},
      {"bare header at the very end", Words({0, util::kChunkTag, 8}), 4, eChunkResult::NotFound, 4},
      {"position past the end", Words({util::kChunkTag, 12, 0}), 40, eChunkResult::NotFound, 40},
      {"header and one more byte", [] { auto b = Words({util::kChunkTag, 9}); b.push_back(1); return b; }(), 0,
       eChunkResult::Found, 8},
  };
  for (const HeaderCase& c : cases) {
    View v(c.bytes);
    // Set directly rather than with Skip, so that a case can start beyond the data, such as at 40
    // in a 12-byte buffer.
    v.m_Reader.m_Position = c.start;
    ChunkReader r(v.m_Reader);
    EXPECT_EQ(r.BeginChunk(), c.result) << c.what;
    EXPECT_EQ(v.m_Reader.m_Position, c.positionAfter) << c.what;
    EXPECT_EQ(r.HasChunk(), c.result == eChunkResult::Found) << c.what;
  }
}

TEST(ChunkReader, BeginChunkHeaderNeedsRoomForIdAndVersion) {
  {
    // Id and version but nothing after them, at the very end: too short.
    View v(Words({util::kChunkTag, 16, 7, 1}));
    ChunkReader r(v.m_Reader);
    uint32_t id = 0, version = 0;
    EXPECT_EQ(r.BeginChunkHeader(&id, &version, false), eChunkResult::Other);
    // The outputs stay untouched when the chunk is too short for its fields.
    EXPECT_EQ(id, 0u);
    // The chunk counts as begun although the result was Other, so ending it still steps over all
    // 16 bytes and a caller can carry on with what follows.
    EXPECT_TRUE(r.EndChunk());
    EXPECT_EQ(v.m_Reader.m_Position, 16u);
  }
  {
    View v(Words({util::kChunkTag, 20, 7, 1, 0}));
    ChunkReader r(v.m_Reader);
    uint32_t id = 0, version = 0;
    EXPECT_EQ(r.BeginChunkHeader(&id, &version, false), eChunkResult::Found);
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(version, 1u);
    EXPECT_EQ(v.m_Reader.m_Position, 16u);
    v.m_Reader.m_Position = 0;
    // A null id output is accepted, and the same ChunkReader can begin again once the position is
    // set back.
    EXPECT_EQ(r.BeginChunkHeader(nullptr, &version, true), eChunkResult::Found);
    EXPECT_EQ(v.m_Reader.m_Position, 8u) << "peek goes back to after the header";
  }
}

TEST(ChunkReader, EndRewindAndDistanceFollowTheCurrentChunk) {
  // An outer chunk holding two inner ones, then two trailing words.
  View v(Words({util::kChunkTag, 40, 1, 0, util::kChunkTag, 12, 0xA, util::kChunkTag, 12, 0xB, 0x77, 0x78}));
  ChunkReader outer(v.m_Reader);
  EXPECT_EQ(outer.DistanceToEnd(5), 0) << "no chunk yet";
  uint32_t version = 0;
  ASSERT_EQ(outer.BeginChunkWithId(1, version, false), eChunkResult::Found);
  std::vector<uint32_t> seen;
  // The distance is position minus end, so it is negative inside the chunk and 0 at its end. Here
  // the position goes 16, 28, 40, and the loop stops before the two trailing words.
  while (outer.DistanceToEnd(v.m_Reader.m_Position) < 0) {
    ChunkReader inner(v.m_Reader);
    uint32_t id = 0;
    ASSERT_EQ(inner.BeginChunkHeader(&id, nullptr, true), eChunkResult::Found);
    seen.push_back(id);
    // The peek left the position just after the inner header; ending the chunk is what moves it on
    // to the next one, and without that the loop would not advance properly.
    inner.EndChunk();
  }
  EXPECT_EQ(seen, (std::vector<uint32_t>{0xA, 0xB}));
  EXPECT_EQ(v.m_Reader.m_Position, 40u);
  EXPECT_EQ(outer.DistanceToEnd(36), -4);
  outer.RewindChunk();
  EXPECT_EQ(v.m_Reader.m_Position, 0u);
}

TEST(ChunkReader, LengthPastTheDataLeavesEveryLaterReadFailing) {
  // 16 + 0xFFFFFFF8 does not fit in 32 bits.
  View v(Words({0, 0, 0, 0, util::kChunkTag, 0xFFFFFFF8u, 0}));
  v.m_Reader.m_Position = 16;
  ChunkReader r(v.m_Reader);
  ASSERT_EQ(r.BeginChunk(), eChunkResult::Found);
  // The sum wraps to 8 in 32 bits, which would put the end before the chunk itself. The distance
  // must still show that the end lies ahead.
  EXPECT_LT(r.DistanceToEnd(v.m_Reader.m_Position), 0);
  r.EndChunk();
  // The end is held at the top rather than wrapping round to an early position.
  EXPECT_EQ(v.m_Reader.m_Position, 0xFFFFFFFFu);
  uint8_t byte = 0;
  EXPECT_FALSE(v.m_Reader.Read(&byte, 1));
  ChunkReader next(v.m_Reader);
  EXPECT_EQ(next.BeginChunk(), eChunkResult::NotFound);
}

TEST(MemoryReader, SkipStopsAtTheSize) {
  View v(std::vector<uint8_t>(10));
  v.m_Reader.Skip(4);
  EXPECT_EQ(v.m_Reader.m_Position, 4u);
  v.m_Reader.Skip(6);
  EXPECT_EQ(v.m_Reader.m_Position, 10u);
  v.m_Reader.m_Position = 8;
  // Adding this to 8 in 32 bits would wrap to 7 and move backwards; the skip must stop at the
  // size, 10.
  v.m_Reader.Skip(0xFFFFFFFFu);
  EXPECT_EQ(v.m_Reader.m_Position, 10u);
}

}  // namespace
