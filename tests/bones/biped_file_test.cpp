/*
 * Takes biped animations through the three forms the set can read, which are Lua sources, compiled
 * images and packs, and checks that they come out the same or are refused with the right message.
 * Add turns source text into an animation, Compiled turns that into bytes, and ExactReader or a
 * file in the temporary folder feeds the bytes back, whole or damaged. Each test works on sets of
 * its own. The last one also changes the current folder and the build folder, which belong to the
 * whole process, and puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/bones/anim_build_folder.h"
#include "engine/bones/biped_animation_set.h"
#include "engine/util/byte_order.h"
#include "engine/util/hash.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "tests/bones/biped_support.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using bipedtest::Bone;
using bipedtest::Key;
using bipedtest::Source;
using bipedtest::Walk;
using bones::BipedAnimation;
using bones::BipedAnimationSet;

// A reader over a copy of exactly the bytes, so any read past them is outside
// the allocation (the sanitizer build watches).
struct ExactReader {
  explicit ExactReader(const std::vector<uint8_t>& bytes) : data(new uint8_t[bytes.size() + 1]) {
    // An empty vector may hand out a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
    // The array belongs to data below, so the reader must not free it as well.
    reader.m_OwnsData = false;
    reader.m_Data = data.get();
    reader.m_Size = static_cast<uint32_t>(bytes.size());
  }
  // Declared before the reader, so it is destroyed after it and the reader's pointer stays valid
  // for its whole life.
  std::unique_ptr<uint8_t[]> data;
  util::MemoryReader reader;
};

// Compares an animation with its copy from a compiled image or a pack. It suits only animations
// whose bones all have the full number of frames, because compiling fills shorter bones up and the
// frame counts would then differ. The source path is not compared.
void ExpectSame(const BipedAnimation& a, const BipedAnimation& b) {
  EXPECT_EQ(a.m_Name, b.m_Name);
  EXPECT_EQ(a.m_FrameCount, b.m_FrameCount);
  // The file keeps thousandths.
  EXPECT_NEAR(a.m_Length, b.m_Length, 0.001f);
  EXPECT_NEAR(a.m_MinX, b.m_MinX, 0.001f);
  EXPECT_NEAR(a.m_MinY, b.m_MinY, 0.001f);
  EXPECT_NEAR(a.m_MaxX, b.m_MaxX, 0.001f);
  EXPECT_NEAR(a.m_MaxY, b.m_MaxY, 0.001f);
  ASSERT_EQ(a.m_Bones.size(), b.m_Bones.size());
  for (size_t i = 0; i < a.m_Bones.size(); ++i) {
    const bones::BipedBone& x = a.m_Bones[i];
    const bones::BipedBone& y = b.m_Bones[i];
    SCOPED_TRACE(x.m_Name);
    EXPECT_EQ(x.m_Name, y.m_Name);
    EXPECT_EQ(x.m_NameHash, y.m_NameHash);
    EXPECT_EQ(x.m_Image, y.m_Image);
    EXPECT_NEAR(x.m_Height, y.m_Height, 0.001f);
    EXPECT_EQ(x.m_SortNormal, y.m_SortNormal);
    EXPECT_EQ(x.m_SortMirrored, y.m_SortMirrored);
    ASSERT_EQ(x.m_Frames.size(), y.m_Frames.size());
    // Frames are compared bit for bit, unlike the rounded header values. The size check above has
    // to stop the helper first, or memcmp could run past the shorter list.
    EXPECT_EQ(0, std::memcmp(x.m_Frames.data(), y.m_Frames.data(), x.m_Frames.size() * sizeof(bones::BipedFrame)));
  }
}

class BipedFileTest : public ::testing::Test {
 protected:
  // The source written under that name and added to the set.
  const BipedAnimation* Add(BipedAnimationSet& set, const std::string& file, const std::string& bones) {
    // The animation's name is the file name without folder and extension, so
    // "content/anim/walk.sbp" is found as "walk". The result is null if nothing was added, and the
    // set keeps ownership.
    EXPECT_TRUE(set.AddAnimationLua(dir.Write(file, Source(bones))));
    return set.Find(std::filesystem::path(file).stem().string());
  }
  std::vector<uint8_t> Compiled(const BipedAnimation& anim) {
    std::vector<uint8_t> bytes;
    // Goes through memory only, which lets the tests damage single fields without touching a file.
    BipedAnimationSet::Serialize(anim, bytes);
    return bytes;
  }

  testutil::TempDir dir;
};

TEST_F(BipedFileTest, SourcesTakeTheirDefaultsRotationsLengthsAndBounds) {
  BipedAnimationSet set;
  testutil::LogCapture log;
  const std::vector<Key> rotations = {{0, 0, -90}, {0, 0, -450}, {0, 0, 0}, {0, 0, 359.5f}, {0, 0, -0.5f}};
  // Frame i of this walk stands at x = -12.5 + i, so the last of the 45 is at 31.5, the right
  // bound checked below.
  std::vector<Key> long45 = Walk(45, -12.5f, 40, 1.0f);
  long45[3].visible = false;
  const BipedAnimation* anim =
      Add(set, "walker.sbp",
          Bone("spin", 12.5f, "arm.png", 3, rotations) + Bone("long", 20, "leg.png", 1, long45, "DefaultsortR = -7,") +
              Bone("empty", 5, "", 0, {}, "Frames = {},") + Bone("bare", 5, "x.png", 0, {}) +
              "7,\n{ Name = \"defaults\", Frames = { {} } },\n");
  ASSERT_NE(anim, nullptr);
  // The bare 7 in the list takes a place too: it is bone 4, and "defaults" is bone 5.
  ASSERT_EQ(anim->m_Bones.size(), 6u);
  const bones::BipedBone& spin = anim->m_Bones[0];
  EXPECT_EQ(spin.m_Name, "spin");
  // The bone was written in small letters, so equal hashes show that the case of a name does not
  // matter.
  EXPECT_EQ(spin.m_NameHash, util::HashString("SPIN", true));
  EXPECT_EQ(spin.m_Image, "arm.png");
  EXPECT_FLOAT_EQ(spin.m_Height, 12.5f);
  // DefaultsortR missing takes DefaultsortL.
  EXPECT_EQ(spin.m_SortNormal, 3);
  EXPECT_EQ(spin.m_SortMirrored, 3);
  EXPECT_EQ(anim->m_Bones[1].m_SortNormal, 1);
  EXPECT_EQ(anim->m_Bones[1].m_SortMirrored, -7);
  // 360 is added once to a negative angle.
  const float stored[] = {270.0f, -90.0f, 0.0f, 359.5f, 359.5f};
  ASSERT_EQ(spin.m_Frames.size(), std::size(stored));
  for (size_t i = 0; i < std::size(stored); ++i) EXPECT_FLOAT_EQ(spin.m_Frames[i].m_Rotation, stored[i]) << i;

  // The longest bone sets the count and the length: 45 frames of 0.033333335 s.
  EXPECT_EQ(anim->m_FrameCount, 45);
  EXPECT_FLOAT_EQ(anim->m_Length, 1.5000001f);
  // Hiding one frame must not carry over to the next.
  EXPECT_FALSE(anim->m_Bones[1].m_Frames[3].IsVisible());
  EXPECT_TRUE(anim->m_Bones[1].m_Frames[4].IsVisible());
  // Bounds over every position of every bone: x -12.5 .. 31.5, y 0 .. 40.
  EXPECT_FLOAT_EQ(anim->m_MinX, -12.5f);
  EXPECT_FLOAT_EQ(anim->m_MaxX, 31.5f);
  EXPECT_FLOAT_EQ(anim->m_MinY, 0.0f);
  EXPECT_FLOAT_EQ(anim->m_MaxY, 40.0f);

  // Bones without frames are kept and logged; an element that is no table is an empty bone.
  EXPECT_EQ(anim->m_Bones[2].GetFrameCount(), 0);
  EXPECT_EQ(anim->m_Bones[3].GetFrameCount(), 0);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Bone empty in animation walker has no animations!"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Bone bare in animation walker has no animations!"), 1);
  EXPECT_EQ(anim->m_Bones[4].m_Name, "");
  EXPECT_EQ(anim->m_Bones[4].GetFrameCount(), 0);
  // A frame of no keys: at the origin, upright and shown.
  const bones::BipedBone& defaults = anim->m_Bones[5];
  // With neither sort key given, both orders are 0, as the mirrored one follows the normal one.
  EXPECT_EQ(defaults.m_SortMirrored, 0);
  ASSERT_EQ(defaults.GetFrameCount(), 1);
  EXPECT_FLOAT_EQ(defaults.m_Frames[0].m_X, 0.0f);
  EXPECT_FLOAT_EQ(defaults.m_Frames[0].m_Rotation, 0.0f);
  EXPECT_TRUE(defaults.m_Frames[0].IsVisible());

  // 1.5000001 s is stored as 1500 thousandths.
  const std::vector<uint8_t> bytes = Compiled(*anim);
  // The header's numbers are little-endian 32-bit words: the length at byte 12 and the left bound
  // at byte 16, where -12.5 becomes -12500.
  EXPECT_EQ(static_cast<int32_t>(util::LoadU32LE(bytes.data() + 12)), 1500);
  EXPECT_EQ(static_cast<int32_t>(util::LoadU32LE(bytes.data() + 16)), -12500);
  // A 40-byte header, then 136 bytes and 45 frames of 16 bytes for each bone: 40 + 6 x 856 = 5176.
  // Bones with fewer frames, or none, take the full space too.
  EXPECT_EQ(bytes.size(), 40u + 6u * (136u + 45u * 16u));
}

TEST_F(BipedFileTest, NamesThatDoNotFitAreRefusedAndSourcePathsKeepTheirTail) {
  BipedAnimationSet set;
  testutil::LogCapture log;
  // Names live in 64-byte fields with a closing NUL, so 63 characters are the most that fit and 64
  // are one too many.
  const std::string fits(63, 'a'), over(64, 'b');
  EXPECT_NE(Add(set, fits + ".sbp", Bone("x", 1, "i.png", 0, Walk(1, 0, 0, 0))), nullptr);
  EXPECT_FALSE(set.AddAnimationLua(dir.Write(over + ".sbp", Source(Bone("x", 1, "i.png", 0, Walk(1, 0, 0, 0))))));
  EXPECT_EQ(set.Find(over), nullptr);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "animation name '" + over + "'"), 1);
  // A bone or image name that does not fit is dropped, the bone kept.
  const BipedAnimation* anim = Add(set, "longnames.sbp", Bone(over, 1, over + ".png", 0, Walk(1, 0, 0, 0)));
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->m_Bones[0].m_Name, "");
  EXPECT_EQ(anim->m_Bones[0].m_Image, "");
  // One for the refused animation above, one for the bone's name and one for its image.
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "is 64 characters or longer"), 3);
  // So is one holding a NUL, which the pack's field would cut.
  const BipedAnimation* nul = Add(set, "nulnames.sbp", Bone("ab\\0cd", 1, "i\\0.png", 0, Walk(1, 0, 0, 0)));
  ASSERT_NE(nul, nullptr);
  EXPECT_EQ(nul->m_Bones[0].m_Name, "");
  EXPECT_EQ(nul->m_Bones[0].m_Image, "");
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "holds a NUL character and is refused"), 2);

  // Each character is its index modulo 10, so a tail cut at a wrong place shows as a different
  // string.
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('0' + i % 10);
  // Up to 63 characters are kept whole. At 64 the last one goes. For 100 the kept part runs from
  // index 35 to 97, again 63 characters.
  const struct {
    std::string text, kept;
  } tails[] = {
      {"short/path.sbp", "short/path.sbp"},
      {fits, fits},
      {hundred.substr(0, 64), hundred.substr(0, 63)},
      // From index len - 65 to len - 3: the last two characters go.
      {hundred.substr(0, 65), hundred.substr(0, 63)},
      {hundred, hundred.substr(35, 63)},
  };
  for (const auto& t : tails) EXPECT_EQ(BipedAnimation::KeepTail(t.text), t.kept) << t.text.size();
}

TEST_F(BipedFileTest, DuplicatesAndBrokenSources) {
  BipedAnimationSet set;
  const BipedAnimation* first = Add(set, "dup.sbp", Bone("a", 1, "i.png", 0, Walk(2, 0, 0, 1)));
  ASSERT_NE(first, nullptr);
  // Compiled now, so that the same animation can be offered a second time in its binary form
  // below.
  const std::vector<uint8_t> image = Compiled(*first);
  testutil::LogCapture log;
  // A source whose name is present is skipped without a word, in any case.
  EXPECT_TRUE(set.AddAnimationLua(dir.Write("DUP.sbp", Source(Bone("b", 1, "j.png", 0, Walk(9, 0, 0, 1))))));
  // The same address means that the first animation was neither replaced nor moved.
  EXPECT_EQ(set.Find("dup"), first);
  EXPECT_EQ(set.Find("dup")->m_Bones[0].m_Name, "a");
  EXPECT_EQ(log.Size(), 0u);
  // A compiled one is logged, and its image is left unread.
  ExactReader again(image);
  // A duplicate counts as handled, so the call returns true although nothing is added.
  EXPECT_TRUE(set.AddAnimationBin("other/Dup.bpp", again.reader));
  EXPECT_EQ(again.reader.m_Position, 0u);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "+Animation other/Dup.bpp already exists as dup"), 1);
  EXPECT_EQ(set.Count(), 1u);

  // The table is never closed, so this is a Lua syntax error, and that counts as a failure.
  EXPECT_FALSE(set.AddAnimationLua(dir.Write("broken.sbp", "AnimationData = {\n")));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load biped data " + (dir / "broken.sbp") + "!"), 1);
  // A source without the table adds nothing and is no failure.
  EXPECT_TRUE(set.AddAnimationLua(dir.Write("other.sbp", "Something = {}\n")));
  EXPECT_EQ(set.Find("other"), nullptr);
  EXPECT_EQ(set.GetAt(0), first);
  // An index past the end gives null instead of reading outside the list.
  EXPECT_EQ(set.GetAt(1), nullptr);
}

TEST_F(BipedFileTest, SourceToCompiledToPackAndBackGivesTheSameAnimations) {
  BipedAnimationSet sources;
  std::vector<Key> blink = Walk(6, 3.25f, -7.5f, -2.0f, 350.0f, 7.5f);
  // A hidden frame in the middle checks that visibility survives the compiled form and the pack.
  blink[2].visible = false;
  ASSERT_NE(Add(sources, "hero.sbp",
                Bone("torso", 32.4f, "bipeds/torso.png", 2, Walk(6, 0, -40, 0.5f, 10, -4), "DefaultsortR = -3,") +
                    Bone("head", 14, "bipeds/head.png", 5, blink)),
            nullptr);
  ASSERT_NE(Add(sources, "lamp.sbp", Bone("glow", 8, "bipeds/lantern.png", -1, Walk(3, 1, 2, 3))), nullptr);
  // A bone shorter than the animation holds its last pose in the file; one
  // without frames stays hidden.
  ASSERT_NE(Add(sources, "uneven.sbp",
                Bone("long", 1, "a.png", 0, Walk(4, 0, 0, 1)) + Bone("short", 1, "b.png", 0, Walk(2, 5, 5, 1)) +
                    Bone("none", 1, "c.png", 0, {})),
            nullptr);

  // One by one through compiled images.
  BipedAnimationSet compiled;
  for (uint32_t i = 0; i < sources.Count(); ++i) {
    const BipedAnimation* anim = sources.GetAt(i);
    util::MemoryFile file;
    file.Open("Memfile", 0);
    // Writing to a file and serializing to memory must give the same bytes, since the other tests
    // only look at the latter.
    ASSERT_TRUE(BipedAnimationSet::WriteAnimation(*anim, file));
    std::vector<uint8_t> bytes(file.Data(), file.Data() + file.Size());
    EXPECT_EQ(bytes, Compiled(*anim));
    ExactReader reader(bytes);
    ASSERT_TRUE(compiled.AddAnimationBin("anim/" + anim->m_Name + ".bpp", reader.reader));
    // The reader stands exactly at the end, so the size that was written and the size that is read
    // agree.
    EXPECT_EQ(reader.reader.m_Position, bytes.size());
  }
  // The pack is made from the animations that came out of compiled images, so those in packed have
  // been through both forms.
  ASSERT_TRUE(compiled.SavePAK(dir / "mega.pak"));
  BipedAnimationSet packed;
  ASSERT_TRUE(packed.LoadPAK(dir / "mega.pak"));
  ASSERT_EQ(packed.Count(), 3u);
  // "uneven" is left out because its short bones gain frames on the way, which ExpectSame would
  // report as a difference.
  for (const char* name : {"hero", "lamp"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(packed.Find(name), nullptr);
    ExpectSame(*sources.Find(name), *compiled.Find(name));
    ExpectSame(*sources.Find(name), *packed.Find(name));
    // An animation from a pack has no file of its own and carries its name as the source.
    EXPECT_EQ(packed.Find(name)->m_Source, name);
  }
  const BipedAnimation& uneven = *packed.Find("uneven");
  EXPECT_EQ(uneven.m_FrameCount, 4);
  ASSERT_EQ(uneven.m_Bones[1].GetFrameCount(), 4);
  // The short bone has frames at x 5 and 6 only, so frames 2 and 3 repeat the last, 6.
  EXPECT_FLOAT_EQ(uneven.m_Bones[1].m_Frames[3].m_X, 6.0f);
  EXPECT_TRUE(uneven.m_Bones[1].m_Frames[3].IsVisible());
  ASSERT_EQ(uneven.m_Bones[2].GetFrameCount(), 4);
  // The bone without frames is filled up to four as well, but with hidden ones, so it does not
  // appear at the origin.
  EXPECT_FALSE(uneven.m_Bones[2].m_Frames[0].IsVisible());
  // The pack written again from what it gave is the same file.
  std::vector<uint8_t> again;
  packed.SerializePack(again);
  // Equal bytes also show that the pack's order is kept and that rounding to thousandths does not
  // drift on a second pass.
  EXPECT_EQ(testutil::TempDir::Read(dir / "mega.pak"), std::string(again.begin(), again.end()));
}

TEST_F(BipedFileTest, WrongHeadersAreRefusedWithTheirMessages) {
  BipedAnimationSet set;
  const BipedAnimation* anim = Add(set, "good.sbp", Bone("a", 1, "i.png", 0, Walk(2, 0, 0, 1)));
  ASSERT_NE(anim, nullptr);
  const std::vector<uint8_t> good = Compiled(*anim);
  // Each row overwrites one of the first three header words, at bytes 0, 4 and 8. A wrong value in
  // any of them gives the same message and leaves the set empty.
  const struct {
    size_t at;
    uint32_t value;
  } lies[] = {{0, 0x62697063u}, {4, 9}, {4, 0}, {8, 1}, {8, 3}};
  for (const auto& lie : lies) {
    // Each lie starts from an intact copy, so exactly one field is wrong at a time.
    std::vector<uint8_t> bad = good;
    util::StoreU32LE(bad.data() + lie.at, lie.value);
    testutil::LogCapture log;
    BipedAnimationSet fresh;
    ExactReader reader(bad);
    EXPECT_FALSE(fresh.AddAnimationBin("bad.bpp", reader.reader)) << lie.at;
    EXPECT_EQ(log.Count(util::MSG_ERROR, "+Animation file has invalid magic or version ID"), 1);
    EXPECT_EQ(fresh.Count(), 0u);
  }

  set.SavePAK(dir / "one.pak");
  const std::string pack = testutil::TempDir::Read(dir / "one.pak");
  const struct {
    size_t at;
    uint32_t value;
    const char* message;
  } packLies[] = {{0, 0x42494743u, "Error in PAK File Magic #"}, {4, 1, "Error in PAK Version #"}};
  for (const auto& lie : packLies) {
    std::string bad = pack;
    util::StoreU32LE(reinterpret_cast<uint8_t*>(bad.data()) + lie.at, lie.value);
    testutil::LogCapture log;
    BipedAnimationSet fresh;
    EXPECT_FALSE(fresh.LoadPAK(dir.Write("bad.pak", bad)));
    EXPECT_EQ(log.Count(util::MSG_ERROR, lie.message), 1);
    EXPECT_EQ(fresh.Count(), 0u);
  }
  testutil::LogCapture log;
  BipedAnimationSet empty;
  // A pack that cannot be opened is a failure with a message of its own, not an empty set.
  EXPECT_FALSE(empty.LoadPAK(dir / "absent.pak"));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load pak file " + (dir / "absent.pak") + " from archive!"), 1);
  // An empty set writes no pack.
  EXPECT_FALSE(empty.SavePAK(dir / "empty.pak"));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.pak"));
}

// Refused, or read whole with every bone carrying the animation's frames.
void AddDamaged(const std::vector<uint8_t>& bytes) {
  // Both outcomes are accepted, since a changed byte may still give a readable file. What must
  // hold is that a refusal leaves nothing in the set and that an accepted file was read within its
  // bounds.
  BipedAnimationSet set;
  ExactReader reader(bytes);
  if (!set.AddAnimationBin("damaged.bpp", reader.reader)) {
    ASSERT_EQ(set.Count(), 0u);
    return;
  }
  const BipedAnimation* anim = set.Find("damaged");
  ASSERT_NE(anim, nullptr);
  ASSERT_LE(reader.reader.m_Position, bytes.size());
  // An accepted animation must have full bones, because a bone with fewer frames than the
  // animation claims could be indexed past its end.
  for (const bones::BipedBone& bone : anim->m_Bones) ASSERT_EQ(bone.GetFrameCount(), anim->m_FrameCount);
}

void LoadDamagedPack(const testutil::TempDir& dir, const std::vector<uint8_t>& bytes) {
  BipedAnimationSet set;
  const std::string path = dir.Write("damaged.pak", std::string(bytes.begin(), bytes.end()));
  if (!set.LoadPAK(path)) {
    // A refused pack must not leave behind the entries that were read before the damage.
    ASSERT_EQ(set.Count(), 0u);
  }
  for (uint32_t i = 0; i < set.Count(); ++i) {
    const BipedAnimation* anim = set.GetAt(i);
    for (const bones::BipedBone& bone : anim->m_Bones) ASSERT_EQ(bone.GetFrameCount(), anim->m_FrameCount);
  }
}

TEST_F(BipedFileTest, DamagedFilesAndPacksAreRefusedOrReadToTheirEnd) {
  BipedAnimationSet set;
  // Bone "b" has two frames against three in "a", so the image also holds frames that were filled
  // in.
  ASSERT_NE(Add(set, "one.sbp", Bone("a", 1, "i.png", 0, Walk(3, 0, 0, 1)) + Bone("b", 2, "", 1, Walk(2, 1, 1, 1))),
            nullptr);
  ASSERT_NE(Add(set, "two.sbp", Bone("c", 1, "j.png", 0, Walk(1, 0, 0, 1))), nullptr);
  const std::vector<uint8_t> good = Compiled(*set.Find("one"));
  std::vector<uint8_t> pack;
  set.SerializePack(pack);
  // Takes in the messages of the many refused loads below, whose text is not checked here.
  testutil::LogCapture quiet;

  // Tries each shorter length, from no bytes at all to one byte missing, so the data ends once
  // inside or after each field.
  for (size_t n = 0; n < good.size(); ++n) {
    AddDamaged(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
  }
  for (size_t n = 0; n < pack.size(); ++n) {
    LoadDamagedPack(dir, std::vector<uint8_t>(pack.begin(), pack.begin() + static_cast<std::ptrdiff_t>(n)));
  }
  // Counts that lie: the frame and bone counts of a file, the entry count and
  // the entry sizes of a pack, and random words anywhere.
  const uint32_t lies[] = {0, 1, 2, 3, 7, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 136, 100000};
  // Byte 32 holds the frame count and byte 36 the bone count, the last two words of the 40-byte
  // header.
  const size_t imageFields[] = {32, 36};
  // Byte 8 is the entry count. An entry is a 64-byte name, a 4-byte size and the image, so the
  // first size is at 12 + 64 = 76. The second lies behind the first image: "one" takes 40 + 2 x
  // (136 + 3 x 16) = 408 bytes, which puts it at 12 + 68 + 408 + 64 = 552.
  const size_t packFields[] = {8, 12 + 64, 12 + 68 + util::LoadU32LE(pack.data() + 12 + 64) + 64};
  // From 0x7FFFFFFF up, a count times the 16 bytes of a frame no longer fits in 32 bits, so a size
  // check done in that width would wrap round.
  for (uint32_t lie : lies) {
    for (size_t field : imageFields) {
      std::vector<uint8_t> bad = good;
      util::StoreU32LE(bad.data() + field, lie);
      AddDamaged(bad);
    }
    for (size_t field : packFields) {
      std::vector<uint8_t> bad = pack;
      util::StoreU32LE(bad.data() + field, lie);
      LoadDamagedPack(dir, bad);
    }
  }
  // The generator's output is fixed by the standard for a given seed, so a failing round comes
  // back on each run.
  std::mt19937 random(41);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> bad = pack;
    // A word takes four bytes, so the last allowed start is size - 4, which is the largest
    // remainder of size - 3.
    const size_t at = random() % (bad.size() - 3);
    util::StoreU32LE(bad.data() + at, lies[random() % std::size(lies)]);
    LoadDamagedPack(dir, bad);
  }
}

TEST_F(BipedFileTest, MissingPackIsBuiltIntoTheCacheUnlessAnAnimationFailed) {
  // Kept for the end, since the build looks for its sources relative to the current folder.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::create_directories(dir / "content/anim");
  std::filesystem::create_directories(dir / "content/bganim");
  std::filesystem::current_path(dir / "content");
  BipedAnimationSet source;
  ASSERT_NE(Add(source, "content/anim/walk.sbp", Bone("a", 1, "i.png", 0, Walk(2, 0, 0, 1))), nullptr);
  // The bone names tell the two copies of "twin" apart: this source has "from_source", while the
  // compiled one written below has "a".
  dir.Write("content/anim/twin.sbp", Source(Bone("from_source", 1, "i.png", 0, Walk(2, 0, 0, 1))));
  dir.Write("content/bganim/tree.sbp", Source(Bone("trunk", 1, "t.png", 0, Walk(2, 0, 0, 1))));
  {
    // The compiled copy of a name comes first and its source is skipped.
    std::vector<uint8_t> twin = Compiled(*source.Find("walk"));
    // These are the bytes of "walk" under another file name. The image holds no name, so it loads
    // as "twin".
    dir.Write("content/anim/twin.bpp", std::string(twin.begin(), twin.end()));
  }
  // Four bytes are less than a header, so this file fails to load.
  dir.Write("content/anim/cut.bpp", "bpib");
  const std::string cache = dir / "user/cache/";
  // The path ends in a slash because the pack's own path is put straight after it.
  bones::SetAnimationBuildFolder(cache);
  {
    testutil::LogCapture log;
    BipedAnimationSet set;
    // One bad file makes the whole call fail, although the three good animations stay usable. A
    // pack written now would hide the missing one, since later runs read the pack and not the
    // folder.
    EXPECT_FALSE(set.LoadOrBuild(BipedAnimationSet::kMegaPak));
    // The damaged file is skipped, the rest load, and no pack is written.
    EXPECT_EQ(log.Count(util::MSG_ERROR, "+Animation file has invalid magic or version ID"), 1);
    EXPECT_EQ(set.Count(), 3u);
    ASSERT_NE(set.Find("twin"), nullptr);
    EXPECT_EQ(set.Find("twin")->m_Bones[0].m_Name, "a");
    EXPECT_NE(set.Find("tree"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(cache + "anim/mega.pak"));
  }
  // With the damaged file gone, the same call succeeds and writes the pack.
  std::filesystem::remove(dir / "content/anim/cut.bpp");
  {
    BipedAnimationSet set;
    EXPECT_TRUE(set.LoadOrBuild(BipedAnimationSet::kMegaPak));
    EXPECT_EQ(set.Count(), 3u);
    EXPECT_TRUE(std::filesystem::exists(cache + "anim/mega.pak"));
    // The pack goes only into the build folder; the content folder is left as it was.
    EXPECT_FALSE(std::filesystem::exists(dir / "content/anim/mega.pak"));
  }
  // Once written, the pack is read instead of the sources.
  dir.Write("content/anim/later.sbp", Source(Bone("a", 1, "i.png", 0, Walk(2, 0, 0, 1))));
  {
    testutil::LogCapture log;
    BipedAnimationSet set;
    EXPECT_TRUE(set.LoadOrBuild(BipedAnimationSet::kMegaPak));
    EXPECT_EQ(log.Count(util::MSG_INIT, "Loaded animations from PAK file"), 1);
    EXPECT_EQ(set.Count(), 3u);
    // The new source is not noticed while a pack exists, so the pack has to be deleted before a
    // changed folder is built again.
    EXPECT_EQ(set.Find("later"), nullptr);
  }
  // Both settings outlast the test, and the temporary folder they point into does not, so they are
  // reset before it is removed.
  bones::SetAnimationBuildFolder("");
  std::filesystem::current_path(previous);
}

}  // namespace
