// The save image: checksum, both layouts round-tripped byte for byte, images
// from newer writers (bigger header, other record sizes, more profiles), chunk
// blocks, and damaged images that must be refused without harm.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/num/hash.h"
#include "rms_support.h"
#include "tests/util/log_capture.h"

namespace {

using rmstest::GetU32;
using rmstest::ImageOf;
using rmstest::LoadImage;
using rmstest::PutU32;
using rmstest::ReferenceHash;
using rmstest::TestChunk;
using rmstest::TestHost;
using rmstest::TestStore;

// Checks the save image in memory, without the file layer: a writer store produces bytes, a reader
// store parses them, and the records of both are compared. Where the writer cannot produce the
// wanted shape, the bytes are assembled or patched by hand at fixed offsets, so these tests also
// pin down the binary layout. Most hand-made images carry no valid checksum and go through
// LoadImage, which parses without checking it; VerifyAndLoad takes the checked path. The later
// tests damage images and look at the error code or at the ranges of what was loaded.
constexpr uint32_t kProfileSize = sizeof(GameRMSProfile);
// All seven records are in a legacy image, however many profiles are in use.
constexpr size_t kLegacyFixed = 308 + 7 * kProfileSize;  // header and profile area

// Hand-made images, for shapes our own writer never produces.
struct Builder {
  // Bytes are only appended; a length is the one thing patched later, once the content after it is
  // known.
  std::vector<uint8_t> m_Bytes;

  void U32(uint32_t v) {
    // PutU32 writes over bytes that must already exist, so the room is made first.
    m_Bytes.resize(m_Bytes.size() + 4);
    PutU32(m_Bytes, m_Bytes.size() - 4, v);
  }
  void Raw(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_Bytes.insert(m_Bytes.end(), p, p + n);
  }
  void Fill(size_t n, uint8_t value) { m_Bytes.insert(m_Bytes.end(), n, value); }
  // Writes the tag and a zero length for End() to fill in. It returns an offset instead of a
  // pointer because the vector may move its storage as it grows.
  size_t Begin() {
    const size_t start = m_Bytes.size();
    U32(util::kChunkTag);
    U32(0);
    return start;
  }
  // With id and version a block header takes 16 bytes: tag at 0, length at 4, id at 8, version at
  // 12.
  size_t Begin(uint32_t id, uint32_t version) {
    const size_t start = Begin();
    U32(id);
    U32(version);
    return start;
  }
  // The length counts from the tag, header included: an empty block has 16, an inner chunk holding
  // "first" has 16 + 5 = 21. A nested chunk has to be ended before the one around it, otherwise
  // the outer length misses its later bytes.
  void End(size_t start) { PutU32(m_Bytes, start + 4, static_cast<uint32_t>(m_Bytes.size() - start)); }
  void EmptyBlock() { End(Begin(GameRMS::kBlockId, 0)); }
  void Inner(uint32_t id, const std::string& payload) {
    const size_t start = Begin(id, 1);
    Raw(payload.data(), payload.size());
    End(start);
  }
};

// A new-layout image of the store's header and records with the given sizes;
// bytes beyond what we know are filled with junk.
std::vector<uint8_t> NewImage(GameRMS& store, uint32_t headerSize, uint32_t recordSize, int32_t count) {
  Builder b;
  b.U32(headerSize);
  b.U32(recordSize);
  // Works on a copy, so the store's own header keeps its magic, version and count.
  GameRMSHeader header = store.m_Header;
  header.m_Magic = GameRMS::kMagic;
  header.m_Version = GameRMS::kVersion;
  // The count is written as given, and may be more than the seven a store holds. No checksum is
  // computed for the image.
  header.m_ProfileCount = count;
  b.Raw(&header, std::min<uint32_t>(headerSize, sizeof(header)));
  if (headerSize > sizeof(header)) b.Fill(headerSize - sizeof(header), 0xAB);
  for (int32_t i = 0; i < count; ++i) {
    const size_t chunk = b.Begin();
    // Profiles past the seventh reuse the store's records: index 7 writes record 0 again. A small
    // recordSize cuts the record short.
    b.Raw(&store.m_Profiles[i % 7], std::min(recordSize, kProfileSize));
    if (recordSize > kProfileSize) b.Fill(recordSize - kProfileSize, 0xCD);
    // The empty block belongs to the profile chunk and is included in its length; the one after
    // the loop is the global block.
    b.EmptyBlock();
    b.End(chunk);
  }
  b.EmptyBlock();
  return b.m_Bytes;
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Writer.Reset();
    // Readiness is set by hand because no file is loaded in these tests.
    m_Writer.m_Ready = 1;
    m_Reader.m_Ready = 1;
  }
  // A store whose every travelling field has a value of its own.
  void Populate(int32_t profiles) {
    // The fixed seed 41 makes the records the same in each run, so a byte comparison has known
    // content on both sides.
    rmstest::FillProfiles(m_Writer, profiles, 41);
    m_Writer.SetProfile(1);
    m_Writer.SetHintsOn(true);
    m_Writer.SetSystemCursor(true);
    m_Writer.SetSoundVolume(12.5f);
    m_Writer.SetMusicVolume(33.0f);
    m_Writer.SetVoiceVolume(99.0f);
    m_Writer.SetLanguage("portuguese");
    // Even a reserved byte has to survive the trip, since the header is compared whole.
    m_Writer.m_Header.m_Reserved1[3] = 7;
  }
  // The checked path of a load: checksum, then parse, then the records must match.
  void VerifyAndLoad(const std::vector<uint8_t>& image) {
    util::MemoryReader reader;
    // One reader serves both steps. VerifyChecksum clears the checksum field in the reader's
    // memory, and LoadData then parses those same bytes. A failed assertion leaves only this
    // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    rmstest::Fill(reader, image);
    ASSERT_TRUE(m_Reader.VerifyChecksum(reader));
    m_Reader.Reset();
    ASSERT_TRUE(m_Reader.LoadData(reader));
    ExpectSameRecords();
  }
  void ExpectSameRecords() {
    GameRMSHeader a = m_Writer.m_Header;
    GameRMSHeader b = m_Reader.m_Header;
    // The checksum is cleared in both copies, so that it plays no part in the comparison.
    a.m_Checksum = b.m_Checksum = 0;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
    // Unused slots are compared too: after a load they must equal the writer's reset records.
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(std::memcmp(&m_Writer.m_Profiles[i], &m_Reader.m_Profiles[i], kProfileSize), 0) << "profile " << i;
    }
  }

  TestHost m_Host;
  TestStore m_Writer;
  TestStore m_Reader;
};

TEST(Checksum, IsTheNameHashOverTheImageWithTheFieldZeroed) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(ReferenceHash(abc, 3), 0x2655C4D3u);
  // The reference hash and the engine's are tied to the same known value first, so that later
  // comparisons with the reference say something about the engine.
  EXPECT_EQ(num::HashBuffer(abc, 3), 0x2655C4D3u);

  TestHost host;
  for (const bool newFormat : {false, true}) {
    TestStore store;
    store.m_NewFormat = newFormat;
    store.Reset();
    rmstest::FillProfiles(store, 2, 5);
    // The field is 12 bytes into the header. The new layout puts two size words, 8 bytes, in
    // front: 8 + 12 = 20.
    const size_t field = newFormat ? 20 : 12;
    const std::vector<uint8_t> image = ImageOf(store);
    std::vector<uint8_t> zeroed = image;
    PutU32(zeroed, field, 0);
    EXPECT_EQ(GetU32(image, field), ReferenceHash(zeroed.data(), zeroed.size())) << newFormat;
    EXPECT_EQ(store.m_Header.m_Checksum, 0u) << "the checksum lives in the image only";

    util::MemoryReader reader;
    rmstest::Fill(reader, image);
    EXPECT_TRUE(store.VerifyChecksum(reader));
    EXPECT_EQ(util::LoadU32LE(reader.m_Data + field), 0u) << "the field is left zeroed";

    // The flipped places are spread over the image, up to its last byte. The reader is filled anew
    // for each one, because a check changes its memory.
    for (const size_t flip : {size_t{4}, size_t{300}, image.size() / 2, image.size() - 1}) {
      std::vector<uint8_t> damaged = image;
      damaged[flip] ^= 0x10;
      rmstest::Fill(reader, damaged);
      EXPECT_FALSE(store.VerifyChecksum(reader)) << newFormat << " flip at " << flip;
    }
  }
}

TEST(Checksum, ShortOrForeignImagesFail) {
  TestHost host;
  TestStore store;
  // One byte short of the end of the checksum field, which is 20 + 4 = 24 here and 12 + 4 = 16 for
  // the legacy layout. The magic is in place, so the layout is recognised and the length alone is
  // the reason to refuse.
  std::vector<uint8_t> newShort(23, 0);
  PutU32(newShort, 8, GameRMS::kMagic);
  std::vector<uint8_t> legacyShort(15, 0);
  PutU32(legacyShort, 0, GameRMS::kLegacyMagic);
  std::vector<uint8_t> foreign(400, 0);
  // The hash is taken while the field is still zero, so it is right for an image read as legacy.
  // The image must fail all the same, because it has no magic.
  PutU32(foreign, 12, ReferenceHash(foreign.data(), foreign.size()));
  // Eleven bytes end before the word at offset 8, where the new layout has its magic.
  for (const auto& bytes : {std::vector<uint8_t>(11, 0), newShort, legacyShort, foreign}) {
    util::MemoryReader reader;
    rmstest::Fill(reader, bytes);
    EXPECT_FALSE(store.VerifyChecksum(reader)) << bytes.size();
  }
}

TEST_F(ImageTest, LegacyImageIsTheFlatRecordsAndRoundTrips) {
  Populate(3);
  const std::vector<uint8_t> image = ImageOf(m_Writer);
  // The 16 bytes after the fixed part are the global block, empty because no chunks are attached.
  ASSERT_EQ(image.size(), kLegacyFixed + 16);
  EXPECT_EQ(std::memcmp(image.data() + 308 + 2 * kProfileSize, &m_Writer.m_Profiles[2], kProfileSize), 0);
  EXPECT_EQ(GetU32(image, kLegacyFixed + 8), GameRMS::kBlockId);
  EXPECT_EQ(GetU32(image, kLegacyFixed + 4), 16u);

  ASSERT_NO_FATAL_FAILURE(VerifyAndLoad(image));
  EXPECT_TRUE(m_Reader.IsLegacyImage());
}

TEST_F(ImageTest, NewImageCarriesProfileChunksBlocksAndCustomData) {
  m_Writer.m_NewFormat = m_Reader.m_NewFormat = true;
  m_Writer.Reset();
  // The first chunk stores data per profile and globally, the second globally only, so the profile
  // blocks must contain one inner chunk and not two.
  TestChunk both(0x10, 3), global(0x20);
  global.m_ProfileData = false;
  m_Writer.m_Chunks = {&both, &global};
  Populate(3);
  for (int i = 0; i < 3; ++i) both.m_Saved[i] = "profile data " + std::to_string(i);
  // Key -1 stands for the global data; 0 and up are profile indexes.
  both.m_Saved[-1] = "both global";
  global.m_Saved[-1] = "only global";
  m_Writer.m_Custom = "CUSTOM!";
  const std::vector<uint8_t> image = ImageOf(m_Writer);

  EXPECT_EQ(GetU32(image, 0), 308u);
  EXPECT_EQ(GetU32(image, 4), kProfileSize);
  EXPECT_EQ(GetU32(image, 8), GameRMS::kMagic);
  EXPECT_EQ(GetU32(image, 12), GameRMS::kVersion);
  // The first profile chunk follows the two size words and the header: 8 + 308 = 316.
  EXPECT_EQ(GetU32(image, 316), util::kChunkTag);
  // "profile data 0" has 14 characters, so the block is 16 + 16 + 14 = 46 bytes long.
  const uint32_t block = 16 + (16 + 14);  // block header and one inner chunk of 14 payload bytes
  EXPECT_EQ(GetU32(image, 320), 8 + kProfileSize + block);
  // The record begins at 316 + 8 = 324 and the block right behind it; its id is 8 bytes further
  // on.
  EXPECT_EQ(GetU32(image, 324 + kProfileSize + 8), GameRMS::kBlockId);
  // Custom data comes last, after the global block.
  EXPECT_EQ(std::string(image.end() - 7, image.end()), "CUSTOM!");

  TestChunk both2(0x10, 3), global2(0x20);
  m_Reader.m_Chunks = {&both2, &global2};
  m_Reader.m_Custom = m_Writer.m_Custom;
  ASSERT_NO_FATAL_FAILURE(VerifyAndLoad(image));
  EXPECT_EQ(both2.m_Loaded, both.m_Saved);
  // The version given to the writing chunk reaches the reading one, so a chunk can tell which form
  // its data has.
  EXPECT_EQ(both2.m_LoadedVersion[2], 3u);
  EXPECT_EQ(global2.m_Loaded, global.m_Saved);
  EXPECT_EQ(m_Reader.m_LoadedCustom, "CUSTOM!");
  EXPECT_FALSE(m_Reader.IsLegacyImage());
}

// A store set to the new layout reads both; one set to legacy refuses the new layout with code 5.
TEST_F(ImageTest, WhichStoreAcceptsWhichLayout) {
  struct Case {
    bool writerNew, readerNew, accepted, legacyAfter;
  };
  const Case cases[] = {{false, false, true, true}, {false, true, true, true},
                        {true, true, true, false}, {true, false, false, true}};
  for (const Case& c : cases) {
    m_Writer.m_NewFormat = c.writerNew;
    m_Writer.Reset();
    Populate(2);
    m_Reader.m_NewFormat = c.readerNew;
    m_Reader.m_Errors.clear();
    // Starts at 1 so that loading a new-layout image has to clear it. A refused image is expected
    // to find it still set.
    m_Reader.m_LegacyImage = 1;
    EXPECT_EQ(LoadImage(m_Reader, ImageOf(m_Writer)), c.accepted) << c.writerNew << c.readerNew;
    EXPECT_EQ(m_Reader.IsLegacyImage(), c.legacyAfter);
    if (c.accepted) {
      EXPECT_STREQ(m_Reader.m_Profiles[1].m_Name, m_Writer.m_Profiles[1].m_Name);
    } else {
      EXPECT_EQ(m_Reader.m_Errors, std::vector<int32_t>{5});
    }
  }
}

TEST_F(ImageTest, NewerWritersHeaderAndRecordSizesAreAdaptedTo) {
  m_Reader.m_NewFormat = true;
  Populate(3);
  // The flags lie in the part of the record that a 40000-byte version does not reach, which makes
  // them the probe for missing fields.
  m_Writer.m_Profiles[1].m_Flags = 0x3;
  struct Case {
    uint32_t headerSize, recordSize;
  };
  // Covers a header 4 bytes longer than known, a shorter record, a longer record, and both parts
  // longer at once. The reader must step by the sizes in the image, not by its own, or the second
  // profile would be read from the wrong place.
  for (const Case c : {Case{312, kProfileSize}, Case{308, 40000}, Case{308, 41000}, Case{400, 41000}}) {
    SCOPED_TRACE(testing::Message() << c.headerSize << " / " << c.recordSize);
    ASSERT_TRUE(LoadImage(m_Reader, NewImage(m_Writer, c.headerSize, c.recordSize, 3)));
    EXPECT_EQ(m_Reader.m_Header.m_ProfileCount, 3);
    EXPECT_EQ(m_Reader.m_Header.m_CurrentProfile, 1);
    EXPECT_STREQ(m_Reader.GetLanguage(), "portuguese");
    EXPECT_EQ(m_Reader.m_Header.m_MusicVolume, 33.0f);
    // Only the part that both sides know can be equal; the junk behind it has to be dropped.
    const uint32_t known = std::min(c.recordSize, kProfileSize);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(std::memcmp(&m_Reader.m_Profiles[i], &m_Writer.m_Profiles[i], known), 0) << i;
    }
    // What a short record does not hold keeps its reset value.
    EXPECT_EQ(m_Reader.m_Profiles[1].m_Flags, c.recordSize < kProfileSize ? 0u : 3u);
  }
}

TEST_F(ImageTest, ProfilesBeyondSevenAreDiscardedWithAMessageEach) {
  m_Reader.m_NewFormat = true;
  Populate(7);
  m_Reader.m_Custom = "tail";
  std::vector<uint8_t> image = NewImage(m_Writer, 308, kProfileSize, 9);
  // The tail sits behind the global block, so it is read correctly only if the two extra profile
  // chunks were stepped over in full.
  image.insert(image.end(), {'t', 'a', 'i', 'l'});
  testutil::LogCapture log;
  ASSERT_TRUE(LoadImage(m_Reader, image));
  // The count follows what was kept, not the 9 in the image.
  EXPECT_EQ(m_Reader.m_Header.m_ProfileCount, 7);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Too many profiles to load (7 vs 7); discarding extra profile!!"), 1);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Too many profiles to load (8 vs 7); discarding extra profile!!"), 1);
  EXPECT_EQ(m_Reader.m_LoadedCustom, "tail") << "reading goes on after the extra profiles";
}

TEST_F(ImageTest, ProfileWithADamagedBlockIsSkippedAndTheRestMoveUp) {
  m_Reader.m_NewFormat = true;
  Populate(3);
  Builder b;
  b.U32(308);
  b.U32(kProfileSize);
  GameRMSHeader header = m_Writer.m_Header;
  header.m_Magic = GameRMS::kMagic;
  header.m_Version = GameRMS::kVersion;
  // The current profile is the last one, which moves from slot 2 to slot 1 when profile 1 drops
  // out. The index has to move with it, or it would point past the end.
  header.m_CurrentProfile = 2;
  b.Raw(&header, sizeof(header));
  for (int i = 0; i < 3; ++i) {
    const size_t chunk = b.Begin();
    b.Raw(&m_Writer.m_Profiles[i], kProfileSize);
    const size_t block = b.Begin(GameRMS::kBlockId, 0);
    // 16 bytes are enough for an inner chunk header, so the bad tag is what fails here and not a
    // lack of data.
    if (i == 1) b.Fill(16, 0x99);  // not a chunk where an inner chunk must be
    // The lengths around the junk are still correct, which is what lets the reader find the next
    // profile.
    b.End(block);
    b.End(chunk);
  }
  b.EmptyBlock();
  testutil::LogCapture log;
  // One bad profile does not fail the image as a whole.
  ASSERT_TRUE(LoadImage(m_Reader, b.m_Bytes));
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Skipping profile 1 because it failed to load!!"), 1);
  EXPECT_EQ(m_Reader.m_Header.m_ProfileCount, 2);
  EXPECT_STREQ(m_Reader.m_Profiles[0].m_Name, m_Writer.m_Profiles[0].m_Name);
  EXPECT_STREQ(m_Reader.m_Profiles[1].m_Name, m_Writer.m_Profiles[2].m_Name);
  EXPECT_EQ(m_Reader.m_Header.m_CurrentProfile, 1);
}

// A legacy image whose global block is made by the test.
std::vector<uint8_t> WithGlobalBlock(GameRMS& store, const Builder& block) {
  std::vector<uint8_t> image = ImageOf(store);
  // Cuts off the writer's own global block and leaves the header and the seven records. The
  // checksum no longer fits afterwards, so the result is meant for LoadImage.
  image.resize(kLegacyFixed);
  image.insert(image.end(), block.m_Bytes.begin(), block.m_Bytes.end());
  return image;
}

TEST_F(ImageTest, BlockLoadsKnownChunksOnceAndSkipsTheRest) {
  Builder block;
  const size_t start = block.Begin(GameRMS::kBlockId, 0);
  // The order matters: the repeat comes directly after the first 77, and a known chunk follows the
  // unknown 99, so both must be skipped by their length for 0x10 to be found.
  block.Inner(77, "first");
  block.Inner(77, "second");
  block.Inner(99, "nobody knows me");
  block.Inner(0x10, "x");
  block.End(start);
  TestChunk seventySeven(77), sixteen(0x10);
  m_Reader.m_Chunks = {&seventySeven, &sixteen};
  testutil::LogCapture log;
  ASSERT_TRUE(LoadImage(m_Reader, WithGlobalBlock(m_Writer, block)));
  // The first chunk with an id wins; the second is reported and its data dropped.
  EXPECT_EQ(seventySeven.m_Loaded[-1], "first");
  EXPECT_EQ(sixteen.m_Loaded[-1], "x");
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Duplicate chunk data found, ID: 77"), 1);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unknown data chunk ID detected: 99"), 1);
}

TEST_F(ImageTest, ForeignChunkWhereTheGlobalBlockBelongsIsLeftForTheCustomReader) {
  // The first pair has the right version with a wrong id, the second the right id with a wrong
  // version. Either one is enough for the chunk not to be taken as the global block.
  for (const auto& [id, version] : {std::pair<uint32_t, uint32_t>{0xABC, 0}, {GameRMS::kBlockId, 1}}) {
    Builder block;
    block.Inner(id, "");
    // Inner() writes version 1, so the wanted version is put over it at offset 12.
    PutU32(block.m_Bytes, 12, version);
    // Sixteen characters, as many as the foreign chunk has bytes, since it is a bare header.
    m_Reader.m_Custom = std::string(16, '?');
    ASSERT_TRUE(LoadImage(m_Reader, WithGlobalBlock(m_Writer, block)));
    // The reader must go back to the start of the chunk after looking at its header, so that the
    // custom reader receives the tag as well.
    EXPECT_EQ(m_Reader.m_CustomStart, kLegacyFixed) << id;
    EXPECT_EQ(GetU32(std::vector<uint8_t>(m_Reader.m_LoadedCustom.begin(), m_Reader.m_LoadedCustom.end()), 8), id);
  }
}

// Remembers the last object made by MakeChunk, which the test cannot reach otherwise because it
// does not join m_Chunks. It does not own the object and must not be used after the store's
// Unload().
GameRMSChunk* g_Made = nullptr;
struct Made : TestChunk {
  Made() : TestChunk(0x4242) {}
  // Records the call, so the test can tell that the store announced the object and did not merely
  // construct it.
  void OnCreated() override { m_Created = true; }
  bool m_Created = false;
};
GameRMSChunk* MakeChunk() { return g_Made = new Made(); }

TEST_F(ImageTest, RegisteredKindsAreMadeForTheirChunks) {
  auto* kind = new num::MetaFactory0<GameRMSChunk>::MetaData{"made", &MakeChunk};
  // The registry is reached through the class and shared between stores, so the kind stays known
  // after this test unless it is cleared.
  ASSERT_TRUE(GameRMS::GetChunkRegistry().AddHashed(0x4242, kind));
  Builder block;
  const size_t start = block.Begin(GameRMS::kBlockId, 0);
  block.Inner(0x4242, "made here");
  block.End(start);
  ASSERT_TRUE(LoadImage(m_Reader, WithGlobalBlock(m_Writer, block)));
  ASSERT_NE(g_Made, nullptr);
  EXPECT_TRUE(static_cast<Made*>(g_Made)->m_Created);
  EXPECT_EQ(static_cast<Made*>(g_Made)->m_Loaded[-1], "made here");
  EXPECT_TRUE(m_Reader.m_Chunks.empty()) << "made objects do not join the list";
  // An id without a registered kind and without a chunk in the list gives null.
  EXPECT_EQ(m_Reader.FindChunk(0x4243, false), nullptr);
  // Comes after the last look at g_Made.
  m_Reader.Unload();  // frees what was made
  GameRMS::GetChunkRegistry().Clear();
}

TEST_F(ImageTest, DamagedImagesAreRefusedWithTheirCode) {
  Populate(2);
  // Made before the writer changes layout: the cases need one intact image of each.
  const std::vector<uint8_t> legacy = ImageOf(m_Writer);
  m_Writer.m_NewFormat = true;
  const std::vector<uint8_t> fresh = ImageOf(m_Writer);
  // A new-layout reader accepts both layouts, so a refusal below comes from the damage and not
  // from the setting.
  m_Reader.m_NewFormat = true;

  // Both helpers take the image by value, so the two originals stay intact for the next case.
  auto cut = [](std::vector<uint8_t> v, size_t n) { v.resize(n); return v; };
  auto put = [](std::vector<uint8_t> v, size_t at, uint32_t value) { PutU32(v, at, value); return v; };
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
    int32_t error;
  };
  // The first 316 bytes are the size words and the header. The six added ones are a chunk tag and
  // only two of the four length bytes.
  std::vector<uint8_t> shortChunk = cut(fresh, 316);
  shortChunk.insert(shortChunk.end(), {'K', 'N', 'H', 'C', 1, 0});
  // Too few bytes to tell the layout give 4, an unknown layout or version gives 5, and a header or
  // profile chunk that ends early gives 9. A legacy image cut inside its records gives 5 instead.
  // The chunk length 7 is refused because tag and length alone take 8.
  const Case cases[] = {
      {"eleven bytes", cut(legacy, 11), 4},
      {"unknown layout", std::vector<uint8_t>(64, 0x31), 5},
      {"legacy header cut", cut(legacy, 100), 9},
      {"legacy version", put(legacy, 4, 134), 5},
      {"legacy records cut", cut(legacy, 308 + 1000), 5},
      {"new header cut", cut(fresh, 200), 9},
      {"new version", put(fresh, 12, 137), 5},
      {"profile chunk header cut", shortChunk, 9},
      {"profile chunk length 7", put(fresh, 320, 7), 9},
      {"profile record cut", cut(fresh, 316 + 8 + 1000), 9},
  };
  for (const Case& c : cases) {
    m_Reader.m_Errors.clear();
    EXPECT_FALSE(LoadImage(m_Reader, c.image)) << c.what;
    ASSERT_FALSE(m_Reader.m_Errors.empty()) << c.what;
    // The first code names the cause; others may follow it.
    EXPECT_EQ(m_Reader.m_Errors.front(), c.error) << c.what;
  }
}

TEST_F(ImageTest, LoadedCountsIndexesAndTextsAreBroughtInRange) {
  Populate(7);
  // Fills the name to its last byte without a terminator, which the load has to supply.
  std::memset(m_Writer.m_Profiles[3].m_Name, 'N', sizeof(m_Writer.m_Profiles[3].m_Name));
  const std::vector<uint8_t> image = ImageOf(m_Writer);
  // Patches a copy of a good legacy image: count at 300, current profile at 304, language text in
  // the 250 bytes from 48.
  auto header = [&](int32_t count, int32_t current, bool unterminated) {
    std::vector<uint8_t> v = image;
    PutU32(v, 300, static_cast<uint32_t>(count));
    PutU32(v, 304, static_cast<uint32_t>(current));
    if (unterminated) std::memset(v.data() + 48, 'L', 250);
    return v;
  };
  struct Case {
    int32_t count, current, countAfter, currentAfter;
  };
  // Past the end a legacy index becomes count-1, which is -1 (none) without profiles.
  const Case cases[] = {{12, 9, 7, 6}, {-3, 2, 0, -1}, {3, -5, 3, -1}, {3, 3, 3, 2},  {0, 4, 0, -1},
                        {0, 5, 0, -1}, {0, -1, 0, -1}, {0, 0, 0, 0},  {5, -1, 5, -1}, {1, 1, 1, 0}};
  // For {12, 9} the count drops to 7 and the index 9 to the last slot, 6. For {-3, 2} the count
  // becomes 0 and the index 0 - 1 = -1. An index below -1 is raised to -1. {0, 0} is left alone,
  // so index 0 is allowed even without profiles.
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadImage(m_Reader, header(c.count, c.current, true))) << c.count;
    EXPECT_EQ(m_Reader.m_Header.m_ProfileCount, c.countAfter) << c.count << " " << c.current;
    EXPECT_EQ(m_Reader.m_Header.m_CurrentProfile, c.currentAfter) << c.count << " " << c.current;
    // The last of the 250 bytes becomes the terminator, leaving 249 characters.
    EXPECT_EQ(std::strlen(m_Reader.GetLanguage()), 249u);
    EXPECT_EQ(std::strlen(m_Reader.m_Profiles[3].m_Name), 249u);
  }
  // Our own writer brings an out-of-range header in range before writing it.
  m_Writer.m_Header.m_ProfileCount = 9;
  m_Writer.m_Header.m_CurrentProfile = 8;
  const std::vector<uint8_t> written = ImageOf(m_Writer);
  EXPECT_EQ(GetU32(written, 300), 7u);
  EXPECT_EQ(GetU32(written, 304), 6u);
  m_Writer.m_Header.m_ProfileCount = 0;
  m_Writer.m_Header.m_CurrentProfile = 5;
  // This is -1 read as unsigned: the writer applies the same rule as the legacy load.
  EXPECT_EQ(GetU32(ImageOf(m_Writer), 304), 0xFFFFFFFFu);
}

// Differs from the legacy layout when no profiles are loaded: an index of 5 becomes 0 here and -1
// there. With three profiles both layouts give 2, and -1 is kept in both.
TEST_F(ImageTest, NewLayoutIndexPastTheLoadedProfilesBecomesTheLastOrZero) {
  m_Reader.m_NewFormat = true;
  Populate(3);
  struct Case {
    int32_t count, current, currentAfter;
  };
  for (const Case c : {Case{0, 5, 0}, Case{0, 0, 0}, Case{0, -1, -1}, Case{3, 5, 2}, Case{3, 3, 2}, Case{3, 1, 1}}) {
    // Set directly in the header, because NewImage copies it as it is while the store's own writer
    // would correct it first.
    m_Writer.m_Header.m_CurrentProfile = c.current;
    ASSERT_TRUE(LoadImage(m_Reader, NewImage(m_Writer, 308, kProfileSize, c.count))) << c.count << " " << c.current;
    EXPECT_EQ(m_Reader.m_Header.m_ProfileCount, c.count);
    EXPECT_EQ(m_Reader.m_Header.m_CurrentProfile, c.currentAfter) << c.count << " " << c.current;
  }
}

TEST_F(ImageTest, FailingChunkWriterFailsTheImage) {
  TestChunk failing(5);
  failing.m_FailSave = true;
  m_Writer.m_Chunks = {&failing};
  for (const bool newFormat : {false, true}) {
    m_Writer.m_NewFormat = newFormat;
    Populate(1);
    m_Writer.m_Errors.clear();
    util::MemoryFile file;
    file.Open("", 0);
    EXPECT_FALSE(m_Writer.WriteImage(file));
    ASSERT_FALSE(m_Writer.m_Errors.empty());
    // The failure has to come back through both layouts as 11, the code a save then reports.
    EXPECT_EQ(m_Writer.m_Errors.back(), 11);
    m_Writer.Reset();
  }
}

// Whatever the damage, loading ends with a store whose indexes and texts can be trusted.
TEST_F(ImageTest, RandomDamageNeverLeavesTheStoreOutOfRange) {
  m_Writer.m_NewFormat = m_Reader.m_NewFormat = true;
  m_Writer.Reset();
  TestChunk chunk(0x10), chunk2(0x10);
  m_Writer.m_Chunks = {&chunk};
  Populate(4);
  // The lengths are 0, 9, 18 and 27, so the blocks differ in size and one profile has empty data.
  for (int i = 0; i < 4; ++i) chunk.m_Saved[i] = std::string(i * 9, 'c');
  chunk.m_Saved[-1] = "g";
  m_Reader.m_Chunks = {&chunk2};
  const std::vector<uint8_t> image = ImageOf(m_Writer);
  // The places worth hitting: sizes, header, chunk headers, blocks, the end.
  std::vector<size_t> hot = {0, 4, 8, 12, 308, 312, 316, 320, 324 + kProfileSize, image.size() - 40};
  // A fixed seed gives the same damage in each run, so the round number in a failure message is
  // enough to repeat it.
  std::mt19937 rng(1234);
  for (int round = 0; round < 600; ++round) {
    std::vector<uint8_t> damaged = image;
    const int kind = round % 3;
    if (kind == 0) {
      // Cuts to any shorter length, down to nothing.
      damaged.resize(rng() % damaged.size());
    } else {
      // One to four bytes are hit per round.
      for (int n = 0; n < 1 + round % 4; ++n) {
        // About half the hits fall within 8 bytes from one of the chosen places, the others
        // anywhere. The remainder keeps the position inside the image.
        const size_t at = (rng() % 2 ? hot[rng() % hot.size()] + rng() % 8 : rng()) % damaged.size();
        // Kind 1 flips one bit, which gives values close to the valid ones; kind 2 puts in a
        // random byte.
        damaged[at] = kind == 1 ? static_cast<uint8_t>(damaged[at] ^ (1u << (rng() % 8))) : static_cast<uint8_t>(rng());
      }
    }
    // A refused image may leave the records half read: the file layer resets them.
    if (!LoadImage(m_Reader, damaged)) continue;
    const int32_t count = m_Reader.m_Header.m_ProfileCount;
    const int32_t current = m_Reader.m_Header.m_CurrentProfile;
    ASSERT_TRUE(count >= 0 && count <= 7) << round;
    // With no profiles the index may still be 0, hence the limit of at least 1; -1 means none.
    ASSERT_TRUE(current >= -1 && current < std::max(count, 1)) << round;
    ASSERT_LT(strnlen(m_Reader.GetLanguage(), 250), 250u) << round;
    // Looks at all seven slots and not just those in use, because the texts in the others must be
    // terminated too.
    for (const GameRMSProfile& p : m_Reader.m_Profiles) {
      ASSERT_LT(strnlen(p.m_Name, 250), 250u) << round;
      ASSERT_LT(strnlen(p.m_Location, 250), 250u) << round;
    }
  }
}

}  // namespace
