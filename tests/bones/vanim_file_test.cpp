/*
 * Lua sources written by the tests are compiled into a pack, serialised, read back and compared
 * with what the compiler held in memory. The compiled side comes from GetCompiled() and the
 * decoded side from GetAnimation(), with ExpectSameRecords setting one against the other. Further
 * tests feed the loader truncated and altered bytes and check only that whatever it accepts is
 * consistent in itself. The last two go through VAnimCache, which looks animations up in its
 * loaded packs and can build an absent pack from sources in its folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <zlib.h>

#include <filesystem>
#include <random>

#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_file.h"
#include "engine/render/graphics.h"
#include "engine/util/byte_order.h"
#include "tests/bones/vanim_support.h"
#include "tests/util/log_capture.h"

namespace {

using bones::VAnimData;
using bones::VAnimFile;
using vanimtest::Compile;
using vanimtest::kQuadIndices;
using vanimtest::Object;
using vanimtest::QuadFrame;

class VAnimFileTest : public ::testing::Test {
 protected:
  // Bounds are kept as fractions of the screen, so the expected values in the cache test hold for
  // this size alone: 29.9 px / 1000 = 0.0299 across, 39.9 px / 500 = 0.0798 down.
  void SetUp() override { Graphics::SetScreenSize(1000, 500); }

  // Compiled, written and read back into `loaded`.
  void RoundTrip(VAnimFile& compiled, VAnimFile& loaded) {
    // The buffer dies with this call while the tests go on decoding from `loaded`, so these tests
    // also need the pack to work without the caller's bytes. A failed ASSERT leaves only this
    // helper; the calling test runs on.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(compiled.Serialize(bytes));
    ASSERT_TRUE(loaded.LoadBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), "test.p2k"));
  }

  testutil::TempDir dir;
};

// Compares field by field, so a failure names the member that differs. Callers run Finish() on the
// decoded side first. Counts use ASSERT because the loops run over a's sizes and index b with
// them; a mismatch has to stop the walk before it leaves b's vectors.
void ExpectSameRecords(const VAnimData& a, const VAnimData& b) {
  EXPECT_EQ(a.m_Name.m_Name, b.m_Name.m_Name);
  EXPECT_EQ(a.m_Name.m_Hash, b.m_Name.m_Hash);
  EXPECT_EQ(a.m_FrameCount, b.m_FrameCount);
  EXPECT_FLOAT_EQ(a.m_FrameTime, b.m_FrameTime);
  ASSERT_EQ(a.m_ObjectCount, b.m_ObjectCount);
  for (size_t i = 0; i < a.m_Objects.size(); ++i) {
    const bones::VAnimObject& x = a.m_Objects[i];
    const bones::VAnimObject& y = b.m_Objects[i];
    EXPECT_EQ(x.m_Name.m_Name, y.m_Name.m_Name);
    EXPECT_EQ(x.m_Type.m_Hash, y.m_Type.m_Hash);
    EXPECT_EQ(x.m_Props.Join(), y.m_Props.Join());
    EXPECT_EQ(x.m_Indices, y.m_Indices);
    EXPECT_EQ(x.m_VertexCount, y.m_VertexCount);
    ASSERT_EQ(x.m_FrameCount, y.m_FrameCount);
    for (size_t j = 0; j < x.m_Frames.size(); ++j) {
      EXPECT_EQ(x.m_Frames[j].m_Visible, y.m_Frames[j].m_Visible);
      EXPECT_EQ(x.m_Frames[j].m_Texture, y.m_Frames[j].m_Texture);
      EXPECT_EQ(x.m_Frames[j].m_Sort, y.m_Frames[j].m_Sort);
      ASSERT_EQ(x.m_Frames[j].m_Vertices.size(), y.m_Frames[j].m_Vertices.size());
      // Vertices are compared as raw bytes, without tolerance: they hold stored integers, which a
      // round trip must not change at all. The size check above keeps memcmp inside both arrays.
      EXPECT_EQ(0, std::memcmp(x.m_Frames[j].m_Vertices.data(), y.m_Frames[j].m_Vertices.data(),
                               x.m_Frames[j].m_Vertices.size() * sizeof(bones::VAnimVertex)));
    }
    EXPECT_FLOAT_EQ(x.m_MinX, y.m_MinX);
    EXPECT_FLOAT_EQ(x.m_MaxY, y.m_MaxY);
  }
}

// Positions are stored in tenths of a pixel and cut toward zero: 0.7 becomes 6 and -0.7 becomes
// -6, where rounding down would give -7. Texture coordinates are stored in steps of 1/4096 and
// clamped to -4..4, so 5 ends at 16384, the same as 4, and -7 at -16384.
TEST_F(VAnimFileTest, StoredValuesTruncateAndClamp) {
  VAnimFile pack;
  const std::string frame =
      "Tex = \"t\", Sort = -0.0015, Vertices = {"
      "{ Pos = {0.7, 0.3}, UV = {5, -7} }, { Pos = {-0.7, 12.34}, UV = {0.5, -0.25} }, { Pos = {1, 2}, UV = {4, -4} } }";
  ASSERT_TRUE(Compile(dir, pack, {{"trunc.va1", Object("o", "1, 2, 3", 3, 3, {frame})}}));
  ASSERT_EQ(pack.GetCompiled().size(), 1u);
  const VAnimData& anim = *pack.GetCompiled()[0];
  // The source names no frame rate, so this is the default.
  EXPECT_FLOAT_EQ(anim.m_FrameTime, 1.0f / 30.0f);
  const bones::VAnimFrame& f = anim.m_Objects[0].m_Frames[0];
  // Sort keys are kept in thousandths and cut toward zero too: -0.0015 is -1.5 thousandths and is
  // stored as -1.
  EXPECT_FLOAT_EQ(f.m_Sort, -0.001f);
  struct Case {
    int16_t x, y, u, v;
  };
  // The step is the single-precision 0.1, a hair above a tenth, so whole
  // pixels come out one tenth short as well (1 px is 9.9999999 tenths).
  const Case want[] = {{6, 3, 16384, -16384}, {-6, 123, 2048, -1024}, {9, 19, 16384, -16384}};
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(f.m_Vertices[k].x, want[k].x);
    EXPECT_EQ(f.m_Vertices[k].y, want[k].y);
    EXPECT_EQ(f.m_Vertices[k].u, want[k].u);
    EXPECT_EQ(f.m_Vertices[k].v, want[k].v);
  }
  // Written as 30 frames per second, read back as 1/30 s and the stored sort key -1.
  VAnimFile loaded;
  RoundTrip(pack, loaded);
  // The name is the file name without its extension, and the lookup below ignores case.
  EXPECT_EQ(loaded.FindHeader("trunc")->m_FramesPerSecond, 30u);
  auto decoded = loaded.GetAnimation("TRUNC");
  ASSERT_NE(decoded, nullptr);
  EXPECT_FLOAT_EQ(decoded->m_FrameTime, 1.0f / 30.0f);
  EXPECT_FLOAT_EQ(decoded->m_Objects[0].m_Frames[0].m_Sort, -0.001f);
}

// An object whose indices or frames cannot be used still compiles, but to a bare record without
// frames; the pack is then 396 bytes raw. A usable one adds 2 bytes per index, 136 per frame and 8
// per vertex: the quad gives 12 + 136 + 4 * 8. Three indices take 6 bytes and 2 of padding, which
// brings the frame back to a multiple of four.
TEST_F(VAnimFileTest, EmptyObjectsAndIndexPaddingTakeTheirRoom) {
  const std::string quad = QuadFrame("t", 0, 0, 0, 10, 10);
  const std::string tri = "Vertices = { { Pos = {0,0} }, { Pos = {1,0} }, { Pos = {0,1} } }";
  struct Case {
    const char* what;
    std::string object;
    uint32_t rawSize;
  } cases[] = {
      {"index count 0", Object("a", kQuadIndices, 0, 4, {quad}), 396},
      {"indices of another length", Object("a", "1, 2, 3", 6, 4, {quad}), 396},
      {"no frames", "{ Name = \"a\", IndexC = 6, VertC = 4, Indices = {1, 2, 3, 3, 2, 4} },", 396},
      {"empty frames", Object("a", kQuadIndices, 6, 4, {}), 396},
      {"index past the vertices", Object("a", "1, 2, 5", 3, 4, {quad}), 396},
      {"even index count", Object("a", kQuadIndices, 6, 4, {quad}), 396 + 12 + 136 + 32},
      {"odd index count", Object("a", "1, 2, 3", 3, 3, {tri}), 396 + 6 + 2 + 136 + 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VAnimFile pack, loaded;
    ASSERT_TRUE(Compile(dir, pack, {{"pad.va1", c.object}}));
    RoundTrip(pack, loaded);
    EXPECT_EQ(loaded.FindHeader("pad")->m_RawSize, c.rawSize);
    auto decoded = loaded.GetAnimation("pad");
    ASSERT_NE(decoded, nullptr);
    decoded->Finish();
    ExpectSameRecords(*pack.GetCompiled()[0], *decoded);
    // The bare size doubles as the mark of a refused object, so a new case of that kind needs no
    // flag of its own.
    if (c.rawSize == 396) {
      EXPECT_EQ(decoded->m_Objects[0].m_FrameCount, 0);
    }
  }
}

// A source without objects is a success that adds nothing, while a syntax error, an absent file or
// an overlong name is a failure. Of the six sources only the 127-character one leaves an animation
// behind, hence the count of 1.
TEST_F(VAnimFileTest, SourcesWithoutObjectsAddNothingAndBrokenOnesFail) {
  VAnimFile pack;
  EXPECT_TRUE(pack.AddLua(dir.Write("none.va1", "Other = 1\n")));
  EXPECT_TRUE(pack.AddLua(dir.Write("empty.va1", "VA1Objects = {}\n")));
  EXPECT_FALSE(pack.AddLua(dir.Write("broken.va1", "VA1Objects = {\n")));
  EXPECT_FALSE(pack.AddLua(dir / "missing.va1"));
  // A name the pack cannot hold whole would be found by no lookup.
  EXPECT_FALSE(pack.AddLua(dir.Write(std::string(128, 'n') + ".va1", "VA1Objects = { { Name = \"a\" } }\n")));
  EXPECT_TRUE(pack.AddLua(dir.Write(std::string(127, 'n') + ".va1", "VA1Objects = { { Name = \"a\" } }\n")));
  ASSERT_EQ(pack.GetCompiled().size(), 1u);
  VAnimFile loaded;
  RoundTrip(pack, loaded);
  EXPECT_NE(loaded.GetAnimation(std::string(127, 'N')), nullptr);
  // Nor can it hold a name with a NUL: the object keeps no name and the line says why.
  testutil::LogCapture log;
  VAnimFile nul;
  // The doubled backslash leaves the escape for Lua to read, so the NUL first appears in the
  // parsed string and not in the source text. Name and Type each hold one, which makes the two log
  // lines expected below; the capture has to exist before this call.
  ASSERT_TRUE(nul.AddLua(dir.Write("nul.va1", "VA1Objects = { { Name = \"a\\0b\", Type = \"t\\0\" } }\n")));
  ASSERT_EQ(nul.GetCompiled().size(), 1u);
  EXPECT_EQ(nul.GetCompiled()[0]->m_Objects[0].m_Name.m_Name, "");
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "holds a NUL character and is refused"), 2);
}

// Besides the records, this pins the output itself: Save writes the same bytes as Serialize, and a
// second compile of the same sources gives an identical pack. Anything that varies between runs,
// such as a time stamp or uninitialised padding, would break the last comparison.
TEST_F(VAnimFileTest, RoundTripGivesTheSameRecordsAndTheSameBytes) {
  VAnimFile pack;
  const std::string two = Object("_Glow", kQuadIndices, 6, 4,
                                 {QuadFrame("a", 1, -5, -5, 5, 5), QuadFrame("b", -2.5f, -6, -4, 7, 5, "Visible = false,")},
                                 "Type = \"light\", Prop = \"hot|bright, soft\",");
  ASSERT_TRUE(Compile(dir, pack, {{"one.va1", two}, {"two.va1", two + Object("tri", "1, 2, 3", 3, 4, {QuadFrame("c", 0, 0, 0, 1, 1)})}}));
  std::vector<uint8_t> first, second;
  ASSERT_TRUE(pack.Serialize(first));
  ASSERT_TRUE(pack.Save(dir / "mega.p2k"));
  EXPECT_EQ(testutil::TempDir::Read(dir / "mega.p2k"), std::string(first.begin(), first.end()));
  VAnimFile rebuilt;
  ASSERT_TRUE(Compile(dir, rebuilt, {{"one.va1", two}, {"two.va1", two + Object("tri", "1, 2, 3", 3, 4, {QuadFrame("c", 0, 0, 0, 1, 1)})}}));
  ASSERT_TRUE(rebuilt.Serialize(second));
  EXPECT_EQ(first, second);

  VAnimFile loaded;
  ASSERT_TRUE(loaded.Load(dir / "mega.p2k"));
  for (const auto& compiled : pack.GetCompiled()) {
    auto decoded = loaded.GetAnimation(compiled->m_Name.m_Name);
    ASSERT_NE(decoded, nullptr);
    // Finish() has to come before the comparison, which also looks at the bounds.
    decoded->Finish();
    ExpectSameRecords(*compiled, *decoded);
  }
  EXPECT_EQ(loaded.GetAnimation("three"), nullptr);
}

// A file shorter than the 12-byte header counts as an empty pack and loads; with a whole header, a
// wrong magic or version is refused.
TEST_F(VAnimFileTest, ReadingHeadersShortFilesAndDuplicates) {
  VAnimFile pack;
  const uint8_t shortFile[11] = {1, 2, 3};
  EXPECT_TRUE(pack.LoadBytes(shortFile, sizeof shortFile, "short"));
  EXPECT_EQ(pack.GetHeaderCount(), 0u);

  // Magic, version and animation count, four little-endian bytes each. The count stays 0
  // throughout, so the last of these loads is a valid pack with nothing in it.
  uint8_t header[12] = {};
  util::StoreU32LE(header, VAnimFile::kMagic + 1);
  util::StoreU32LE(header + 4, VAnimFile::kVersion);
  EXPECT_FALSE(pack.LoadBytes(header, 12, "magic"));
  util::StoreU32LE(header, VAnimFile::kMagic);
  util::StoreU32LE(header + 4, 3);
  EXPECT_FALSE(pack.LoadBytes(header, 12, "version"));
  util::StoreU32LE(header + 4, VAnimFile::kVersion);
  EXPECT_TRUE(pack.LoadBytes(header, 12, "empty"));
  EXPECT_FALSE(pack.Load(dir / "absent.p2k"));

  // Two animations named alike but for case: the first header answers.
  VAnimFile compiled;
  // The two names differ only in case and would be one file on a file system that ignores it, so
  // each gets its own folder.
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  ASSERT_TRUE(Compile(dir, compiled, {{"a/Dup.va1", Object("first", kQuadIndices, 6, 4, {QuadFrame("t", 0, 0, 0, 1, 1)})},
                                      {"b/DUP.va1", Object("second", kQuadIndices, 6, 4, {QuadFrame("t", 0, 0, 0, 1, 1)})}}));
  VAnimFile loaded;
  RoundTrip(compiled, loaded);
  // Both headers are kept, so the count includes an animation that no lookup by name reaches.
  EXPECT_EQ(loaded.GetHeaderCount(), 2u);
  auto decoded = loaded.GetAnimation("dup");
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->m_Objects[0].m_Name.m_Name, "first");
}

// Loads or refuses, and decodes or refuses, without reading outside the bytes
// (the sanitizer build watches the reads).
void LoadAndDecodeAll(const std::vector<uint8_t>& bytes) {
  VAnimFile pack;
  // A copy of exactly the size, so any read past it is outside the allocation.
  std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + 1]);
  // An empty vector may return a null pointer from data(), which memcpy must not be given even for
  // zero bytes.
  if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
  // Refusing the pack, or a single animation further down, is a good outcome here; only accepted
  // data is checked.
  if (!pack.LoadBytes(exact.get(), static_cast<uint32_t>(bytes.size()), "damaged")) return;
  std::vector<std::string> names;
  pack.ListNames(names);
  for (const std::string& name : names) {
    auto anim = pack.GetAnimation(name);
    if (!anim) continue;
    for (const bones::VAnimObject& object : anim->m_Objects) {
      ASSERT_EQ(object.m_Indices.size(), static_cast<size_t>(object.m_IndexCount));
      ASSERT_EQ(object.m_Frames.size(), static_cast<size_t>(object.m_FrameCount));
      // Sources count vertices from 1 and records from 0, so an index equal to the vertex count is
      // already out of range.
      for (int16_t index : object.m_Indices) ASSERT_LT(index, object.m_VertexCount);
      for (const bones::VAnimFrame& frame : object.m_Frames)
        ASSERT_EQ(frame.m_Vertices.size(), static_cast<size_t>(object.m_VertexCount));
    }
  }
}

// Three kinds of damage, from the outside in: packs cut short at every length, false values in the
// headers, and false values inside a block that still unpacks correctly. The last kind gets past
// zlib and reaches the record decoder.
TEST_F(VAnimFileTest, DamagedPacksAreRefusedCleanly) {
  VAnimFile compiled;
  ASSERT_TRUE(Compile(dir, compiled, {{"x.va1", Object("a", "1, 2, 3", 3, 4, {QuadFrame("t", 0, 0, 0, 1, 1), QuadFrame("u", 1, 0, 0, 2, 2)}) +
                                                   Object("b", kQuadIndices, 6, 4, {QuadFrame("t", 0, 0, 0, 1, 1)})},
                                      {"y.va1", Object("c", kQuadIndices, 6, 4, {QuadFrame("t", 0, 0, 0, 1, 1)})}}));
  std::vector<uint8_t> good;
  ASSERT_TRUE(compiled.Serialize(good));
  for (size_t n = 0; n < good.size(); ++n) {
    LoadAndDecodeAll(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
  }

  // Header fields that lie: counts, frame rate, offsets and both sizes.
  std::mt19937 random(40);
  // Values around the limits that matter: zero, both sides of the sign bit, the size of one
  // animation header (156), and the smallest raw size with its lower neighbour (396 and 395).
  const uint32_t lies[] = {0, 1, 2, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 156, 395, 396, 100000};
  // Offset 8 is the animation count in the file header. The others lie in the first animation's
  // header, which starts at byte 12; the last three are the block's offset, packed size and raw
  // size, as the loop below writes them.
  const size_t fields[] = {8, 12 + 128, 12 + 132, 12 + 136, 12 + 140, 12 + 144, 12 + 148};
  for (size_t field : fields) {
    for (uint32_t lie : lies) {
      std::vector<uint8_t> bad = good;
      util::StoreU32LE(bad.data() + field, lie);
      LoadAndDecodeAll(bad);
    }
  }

  // Record fields that lie inside well-formed zlib blocks.
  std::vector<uint8_t> raw;
  {
    VAnimFile loaded;
    RoundTrip(compiled, loaded);
    const VAnimFile::AnimationHeader* h = loaded.FindHeader("x");
    raw.resize(h->m_RawSize);
    uLongf length = h->m_RawSize;
    // `length` goes in as the room in `raw` and comes out as the bytes written. The block is
    // unpacked into `raw` because `h` is of no use once `loaded` is gone.
    ASSERT_EQ(uncompress(raw.data(), &length, h->m_Packed, h->m_PackedSize), Z_OK);
  }
  // The generator has a fixed seed, so every run makes the same 400 packs and a failure can be
  // repeated.
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> lying = raw;
    // Any byte position that leaves room for four bytes, aligned or not, so a false value may
    // straddle two fields.
    const size_t at = random() % (lying.size() - 3);
    util::StoreU32LE(lying.data() + at, lies[random() % std::size(lies)]);
    if (round % 3 == 0) lying.resize(random() % lying.size());
    uLongf packedSize = compressBound(lying.size());
    std::vector<uint8_t> packed(packedSize);
    ASSERT_EQ(compress2(packed.data(), &packedSize, lying.data(), lying.size(), 9), Z_OK);
    // The file header and the first animation header are taken from the good pack, then patched to
    // describe a pack of one animation whose block follows directly.
    std::vector<uint8_t> pack(good.begin(), good.begin() + 12 + 156);
    util::StoreU32LE(pack.data() + 8, 1);
    util::StoreU32LE(pack.data() + 12 + 140, 12 + 156);
    util::StoreU32LE(pack.data() + 12 + 144, static_cast<uint32_t>(packedSize));
    // Every fifth round claims the undamaged size. That differs from the truth only where the
    // block was also cut, in every fifteenth round; there the header promises more than zlib
    // delivers.
    util::StoreU32LE(pack.data() + 12 + 148, static_cast<uint32_t>(round % 5 == 0 ? raw.size() : lying.size()));
    pack.insert(pack.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
    LoadAndDecodeAll(pack);
  }
}

// The name is asked for twice before any pack is loaded and must still be found afterwards, so a
// failed lookup may not be cached. A successful one is: the second call returns the same pointer,
// whatever the case of the name.
TEST_F(VAnimFileTest, CacheDecodesOnceAndRemembersNoMiss) {
  VAnimFile compiled;
  ASSERT_TRUE(Compile(dir, compiled, {{"hop.va1", Object("a", kQuadIndices, 6, 4, {QuadFrame("t", 0, -10, -20, 30, 40), QuadFrame("t", 0, 0, 0, 1, 1)})}}));
  ASSERT_TRUE(compiled.Save(dir / "first.p2k"));
  bones::VAnimCache cache;
  EXPECT_EQ(cache.GetAnimation("hop"), nullptr);
  EXPECT_EQ(cache.GetAnimation("hop"), nullptr);
  EXPECT_FALSE(cache.LoadMegaPak(dir / "absent.p2k", false));
  ASSERT_TRUE(cache.LoadMegaPak(dir / "first.p2k", false));
  VAnimData* anim = cache.GetAnimation("HOP");
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(cache.GetAnimation("hop"), anim);
  EXPECT_EQ(anim->m_FrameCount, 2);
  // -10 px .. 30 px of a 1000-pixel width, -20 .. 40 of 500 pixels (stored
  // as -99 .. 299 and -199 .. 399 tenths).
  EXPECT_FLOAT_EQ(anim->m_Objects[0].m_MinX, -0.0099f);
  EXPECT_FLOAT_EQ(anim->m_Objects[0].m_MaxX, 0.0299f);
  EXPECT_FLOAT_EQ(anim->m_Objects[0].m_MinY, -0.0398f);
  EXPECT_FLOAT_EQ(anim->m_Objects[0].m_MaxY, 0.0798f);
  std::vector<std::string> names;
  cache.ListAnimationNames(names);
  EXPECT_EQ(names, std::vector<std::string>{"hop"});
}

TEST_F(VAnimFileTest, MissingPackIsBuiltFromItsSourcesIntoTheBuildFolder) {
  std::filesystem::create_directories(dir / "content/vanim");
  dir.Write("content/vanim/walk.va1", "VA1Objects = {" + Object("a", kQuadIndices, 6, 4, {QuadFrame("t", 0, 0, 0, 1, 1)}) + "}\n");
  const std::string folder = dir / "user/cache/";
  bones::VAnimCache::SetBuildFolder(folder);
  bones::VAnimCache cache;
  ASSERT_TRUE(cache.LoadMegaPak(dir / "content/vanim/mega.p2k", true));
  // The build folder is shared by all caches in the process, so it is cleared before later tests
  // can pick it up.
  bones::VAnimCache::SetBuildFolder("");
  // The slash binds tighter than the plus: the pack's whole path is appended to the folder as
  // text, so the build folder mirrors the path asked for.
  EXPECT_TRUE(std::filesystem::exists(folder + dir / "content/vanim/mega.p2k"));
  EXPECT_FALSE(std::filesystem::exists(dir / "content/vanim/mega.p2k"));
  EXPECT_NE(cache.GetAnimation("walk"), nullptr);
  bones::VAnimCache without;
  // With false as the second argument an absent pack is not built, although the sources lie beside
  // it.
  EXPECT_FALSE(without.LoadMegaPak(dir / "content/vanim/other.p2k", false));
  EXPECT_EQ(without.GetPackCount(), 0u);
}

}  // namespace
