/*
 * Checks how the resource manager loads, finds, releases and reports resources, using fake
 * resource kinds and real files in a temporary folder. The fixture registers creators for two
 * extensions and makes its folder the working folder. A test then writes files, asks the manager
 * for them by name and casts the returned pointers back to the fake types to read their counters.
 * The manager is a single instance shared by these tests, so its resources are deleted after each
 * one. The texture initialisation counter is static and starts again from zero before each.
 */
#include "engine/res/res_man.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/num/hash.h"
#include "engine/render/surface.h"
#include "tests/res/fake_texture.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using res::eLoadState;
using res::ResMan;
using res::TWKResourceFile;
using testres::FakeTexture;

class FakeData : public TWKResourceFile {
 public:
  // Becomes Ready without looking at any bytes, so the content of a .dat file makes no difference
  // to it.
  void InitializeResource() override { m_LoadState = eLoadState::Ready; }
  // Does not call the base class: it only counts the call and changes the state, which is enough
  // to tell whether the manager released the object.
  void ReleaseResource() override {
    ++m_Releases;
    m_LoadState = eLoadState::Released;
  }
  int m_Releases = 0;
};

// A texture kind of its own, not a surface: what the memory report knows of it
// comes from its own answers, or the base class's nothing.
class OtherTexture : public FakeData {
 public:
  // The type tag is the only difference from FakeData. The memory reports below count an object
  // with this tag and leave out a plain FakeData.
  OtherTexture() { m_ResourceType = res::eResourceType::Texture; }
};

class SizedTexture : public OtherTexture {
 public:
  // The three parts add up to the total, 0 + 2048 + 1024 = 3072. In the report other1 appears as
  // the uncompressed share, 2 KB, and other2 as the palettized share, 1 KB.
  void GetMemoryUsage(uint32_t* total, uint32_t* texture, uint32_t* other1, uint32_t* other2) override {
    *texture = 0;
    *other1 = 2048;
    *other2 = 1024;
    *total = 3072;
  }
  // The size is unrelated to the memory figures above: 8 x 4 pixels of 4 bytes would be 128 bytes,
  // not 3072. The report must therefore take each answer from its own method.
  void GetTextureSize(uint32_t* width, uint32_t* height) override {
    *width = 8;
    *height = 4;
  }
};

TWKResourceFile* MakeTexture() { return testres::MakeFakeTexture(); }
TWKResourceFile* MakeData() { return new FakeData(); }
TWKResourceFile* MakeOtherTexture() { return new OtherTexture(); }
TWKResourceFile* MakeSizedTexture() { return new SizedTexture(); }
// Plays a creator that fails. A request must then give null and an error message, with nothing
// registered.
TWKResourceFile* MakeNothing() { return nullptr; }

// Files are made in a folder of the test's own, which is the working folder
// while the test runs, so names stay relative as the game's are.
class ResManTest : public ::testing::Test {
 protected:
  // The old working folder is read before the change, because TearDown has to go back to it.
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    m_OldDir = here;
    ASSERT_EQ(chdir(m_Dir.Path().c_str()), 0);
    ResMan::Instance().AddResourceConstructor(MakeTexture, "tex");
    ResMan::Instance().AddResourceConstructor(MakeData, "dat");
    FakeTexture::s_Inits = 0;
  }
  // The process leaves the temporary folder here, before the m_Dir member is destroyed along with
  // the fixture.
  void TearDown() override {
    ResMan::Instance().DeleteAll();
    ASSERT_EQ(chdir(m_OldDir.c_str()), 0);
  }
  // Writes a file below the temporary folder and first makes the folders its name asks for:
  // "img/a.tex" creates "img". A name without a slash is written straight away, and empty bytes
  // give an empty file.
  void File(const std::string& name, const std::string& bytes) {
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) std::filesystem::create_directories(m_Dir / name.substr(0, slash));
    m_Dir.Write(name, bytes);
  }

  testutil::TempDir m_Dir;
  std::string m_OldDir;
};

TEST_F(ResManTest, NamesAreComparedWithoutCase) {
  File("img/a.tex", "\x10");
  TWKResourceFile* first = ResMan::Instance().Get("Img/A.TEX");
  ASSERT_NE(first, nullptr);
  // The second spelling must find the registered object: same pointer, and still one
  // initialisation. The name and hash use lower case, while the path keeps the spelling of the
  // first request.
  EXPECT_EQ(ResMan::Instance().Get("img/a.tex"), first);
  EXPECT_EQ(FakeTexture::s_Inits, 1);
  EXPECT_EQ(first->m_Name, "img/a.tex");
  EXPECT_EQ(first->m_Path, "Img/A.TEX");
  EXPECT_EQ(first->m_Extension, "tex");
  EXPECT_EQ(first->m_NameHash, num::HashString("img/a.tex", true));
  EXPECT_EQ(first->m_LoadState, eLoadState::Ready);
  EXPECT_EQ(first->m_RefCount, 0);
  EXPECT_EQ(first->m_FileData.m_Data, nullptr) << "the texture keeps no file bytes";
}

// The extension is what follows the last dot, in lower case, so the dot in "Dir.v2" does not
// count. A name without a dot serves as its own extension. A name starting with a slash keeps its
// case, though its extension is still lowered.
TEST_F(ResManTest, NamesExtensionsAndPaths) {
  struct Case {
    const char* m_Given;
    const char* m_Name;
    const char* m_Extension;
  } cases[] = {
      {"Dir.v2/Pic.TeX", "dir.v2/pic.tex", "tex"},
      {"/abs/Path.TEX", "/abs/Path.TEX", "tex"},
      {"NoDot", "nodot", "nodot"},
  };
  for (const Case& c : cases) {
    FakeData data;
    // The relative files are never created, so the load has something to complain about; the
    // capture takes the messages, and the name fields must be filled in regardless.
    testutil::LogCapture quiet;
    data.Load(c.m_Given);
    EXPECT_EQ(data.m_Name, c.m_Name);
    EXPECT_EQ(data.m_Path, c.m_Given);
    EXPECT_EQ(data.m_Extension, c.m_Extension);
  }
  FakeData empty;
  testutil::LogCapture log;
  EXPECT_FALSE(empty.Load(""));
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Unable to find resource "), 1);
}

TEST_F(ResManTest, FailuresRegisterNothingAndAreTriedAgain) {
  File("bad.tex", "!");
  File("empty.tex", "");
  ResMan::Instance().AddResourceConstructor(MakeNothing, "none");
  struct Case {
    const char* m_Name;
    const char* m_Messages[2];
  } cases[] = {
      {"pic.unknown", {"Unable to find loader function for resource pic.unknown", nullptr}},
      {"pic.none", {"Unable to find create resource pic.none", nullptr}},
      {"missing.tex", {"Unable to load surface missing.tex", "Error loading resource missing.tex"}},
      {"empty.tex", {"Unable to load surface empty.tex", "Error loading resource empty.tex"}},
      // A file that does not decode is a failed load, not a texture without a picture.
      {"bad.tex", {"Error loading resource bad.tex", nullptr}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Name);
    // The second attempt must fail and log exactly as the first did, which shows that a failure is
    // not remembered. Each attempt has a capture of its own, so the count of 1 is per request.
    for (int attempt = 0; attempt < 2; ++attempt) {
      testutil::LogCapture log;
      EXPECT_EQ(ResMan::Instance().Get(c.m_Name), nullptr);
      for (const char* message : c.m_Messages) {
        // A null slot means that the case has only one message to look for.
        if (message) {
          EXPECT_EQ(log.Count(util::MSG_ERROR, message), 1) << message;
        }
      }
    }
  }
  // Five names requested twice make ten failures, and none of them may leave an entry.
  EXPECT_EQ(ResMan::Instance().ResourceCount(), 0u);
  // Once the file is there, the next request loads it.
  File("missing.tex", "\x04");
  EXPECT_NE(ResMan::Instance().Get("missing.tex"), nullptr);
}

TEST_F(ResManTest, ReleaseUnusedTouchesOnlyUnreferencedTextures) {
  File("zero.tex", "\x02");
  File("negative.tex", "\x02");
  File("held.tex", "\x02");
  File("data.dat", "x");
  ResMan& rm = ResMan::Instance();
  auto* zero = static_cast<FakeTexture*>(rm.Get("zero.tex"));
  auto* negative = static_cast<FakeTexture*>(rm.Get("negative.tex"));
  auto* held = static_cast<FakeTexture*>(rm.Get("held.tex"));
  auto* data = static_cast<FakeData*>(rm.Get("data.dat"));
  ASSERT_TRUE(zero && negative && held && data);
  // Loading leaves the count at 0, so the other counts are set by hand. A negative count is
  // treated like zero: unreferenced means not above 0.
  negative->m_RefCount = -1;
  held->m_RefCount = 1;
  data->m_RefCount = 0;

  rm.ReleaseUnused(false);
  EXPECT_EQ(zero->m_Releases, 1);
  EXPECT_EQ(negative->m_Releases, 1);
  EXPECT_EQ(held->m_Releases, 0);
  EXPECT_EQ(held->m_LoadState, eLoadState::Ready);
  EXPECT_EQ(zero->m_LoadState, eLoadState::Released);
  EXPECT_EQ(data->m_Releases, 0);

  // With true, referenced textures are released as well, but data still is not. Only ReleaseAll
  // below reaches it.
  rm.ReleaseUnused(true);
  EXPECT_EQ(held->m_Releases, 1);
  EXPECT_EQ(data->m_Releases, 0);
  rm.ReleaseAll();
  EXPECT_EQ(data->m_Releases, 1);
}

TEST_F(ResManTest, ReleasedTextureStaysRegisteredAndReloads) {
  File("pic.tex", "\x08");
  ResMan& rm = ResMan::Instance();
  uint32_t frame = 41;
  // The manager keeps the address, not the value: changing the local to 42 later shows up in
  // m_LastUseFrame.
  rm.SetFrameCounter(&frame);
  TWKResourceFile* pic = rm.Get("pic.tex");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->m_LastUseFrame, 41u);
  rm.ReleaseResource("pic.tex");
  // A name that was never registered must be tolerated.
  rm.ReleaseResource("not-there.tex");
  EXPECT_EQ(pic->m_LoadState, eLoadState::Released);
  EXPECT_EQ(rm.Get("PIC.tex"), pic);
  // Finding a released texture does not load it again; that waits for InitializeResource.
  EXPECT_EQ(FakeTexture::s_Inits, 1);

  // The next use reads the file again, as it is now.
  File("pic.tex", "\x20");
  frame = 42;
  pic->InitializeResource();
  EXPECT_EQ(pic->m_LoadState, eLoadState::Ready);
  EXPECT_EQ(static_cast<Surface*>(pic)->m_Width, 32u);
  EXPECT_EQ(pic->m_LastUseFrame, 42u);
  pic->Reload();
  // One initialisation came from the first request, one from InitializeResource and one from
  // Reload.
  EXPECT_EQ(FakeTexture::s_Inits, 3);
  // The counter is a local variable, so the manager must let go of its address before the test
  // returns.
  rm.SetFrameCounter(nullptr);
}

TEST_F(ResManTest, SecondRegistrationReplacesTheCreator) {
  File("twice.tst", "\x01");
  ResMan& rm = ResMan::Instance();
  {
    testutil::LogCapture log;
    rm.AddResourceConstructor(MakeData, "tst");
    EXPECT_EQ(log.Count(util::MSG_INIT, "Register extension tst in resource manager"), 1);
  }
  testutil::LogCapture log;
  // Only the part after the last dot counts, compared without case, so "image.TST" collides with
  // "tst". The warning repeats the text as given.
  rm.AddResourceConstructor(MakeTexture, "image.TST");
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Double register extension image.TST in resource manager"), 1);
  TWKResourceFile* r = rm.Get("twice.tst");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_ResourceType, res::eResourceType::Texture) << "the second creator made it";
}

TEST_F(ResManTest, TextureMemoryReport) {
  File("big.tex", "\x40");
  File("small.tex", "\x10");
  File("gone.tex", "\x20");
  File("data.dat", "x");
  ResMan& rm = ResMan::Instance();
  ASSERT_NE(rm.Get("big.tex"), nullptr);
  ASSERT_NE(rm.Get("small.tex"), nullptr);
  ASSERT_NE(rm.Get("gone.tex"), nullptr);
  ASSERT_NE(rm.Get("data.dat"), nullptr);
  rm.ReleaseResource("gone.tex");

  testutil::LogCapture log;
  // Starting at 9 exposes any result the report fails to write.
  uint32_t count = 9, total = 9, compressed = 9, full = 9, pal = 9;
  rm.GetTexMemory(&count, &total, &compressed, &full, &pal, true);
  EXPECT_EQ(count, 2u);
  // The sides are 0x40 = 64 and 0x10 = 16, so the total is 16384 + 64 + 1024 + 16 = 17488 bytes.
  // The compressed share is 17408 bytes, exactly 17 KB.
  EXPECT_EQ(total, 64u * 64 * 4 + 64 + 16 * 16 * 4 + 16);
  EXPECT_EQ(compressed, (64u * 64 * 4 + 16 * 16 * 4) >> 10);
  EXPECT_EQ(full, 0u) << "80 bytes are below one KB";
  EXPECT_EQ(pal, 0u);
  // All four resources are in this figure, the released texture and the data file too, while the
  // count above covers only the two loaded textures.
  EXPECT_EQ(log.Count(util::MSG_WARNING, " Total surfaces 4"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, " Compressed textures [2]:17 kb (0 MB"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, " Uncompressed textures [2]:0 kb (0 MB"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, " Pallettized textures [0]:0 kb (0 MB"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "IMG small.tex[16x16], 1kb"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "IMG big.tex[64x64], 16kb"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "IMG gone.tex"), 0);
  EXPECT_LT(log.Find("IMG small.tex"), log.Find("IMG big.tex")) << "smallest first";

  log.Clear();
  rm.GetTexMemory(&count, &total, &compressed, &full, &pal, false);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(log.Size(), 0u);
}

// The plain texture answers nothing and still counts as one of the two, with size 0x0 and no
// memory. All 3072 bytes come from the sized one.
TEST_F(ResManTest, TextureMemoryReportAsksEachTextureItself) {
  ResMan& rm = ResMan::Instance();
  rm.AddResourceConstructor(MakeOtherTexture, "otx");
  rm.AddResourceConstructor(MakeSizedTexture, "stx");
  File("plain.otx", "x");
  File("sized.stx", "x");
  ASSERT_NE(rm.Get("plain.otx"), nullptr);
  ASSERT_NE(rm.Get("sized.stx"), nullptr);

  testutil::LogCapture log;
  uint32_t count = 9, total = 9, compressed = 9, full = 9, pal = 9;
  rm.GetTexMemory(&count, &total, &compressed, &full, &pal, true);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(total, 3072u);
  EXPECT_EQ(compressed, 0u);
  EXPECT_EQ(full, 2u);
  EXPECT_EQ(pal, 1u);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "IMG plain.otx[0x0], 0kb"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "IMG sized.stx[8x4], 3kb"), 1);
}

TEST(TWKResourceFile, FromMemoryTakesACopy) {
  uint8_t bytes[3] = {1, 2, 3};
  FakeData r;
  r.LoadFromMemory(bytes, 3);
  bytes[0] = 9;
  EXPECT_EQ(r.m_Name, "FROM_MEMORY");
  EXPECT_EQ(r.m_Path, "MEMORY");
  EXPECT_EQ(r.m_Extension, "");
  EXPECT_EQ(r.m_NameHash, 0u);
  // The bytes are held but not initialised: FakeData would otherwise have set Ready.
  EXPECT_EQ(r.m_LoadState, eLoadState::DataHeld);
  ASSERT_EQ(r.m_FileData.m_Size, 3u);
  EXPECT_EQ(r.m_FileData.m_Data[0], 1);
  EXPECT_TRUE(r.m_FileData.m_OwnsData);
  EXPECT_EQ(r.m_FileData.m_Name, "FROM_MEMORY");
  // Makes sure the manager exists even when this test runs alone, since IsAlive is a static
  // question.
  ResMan::Instance();
  EXPECT_TRUE(ResMan::IsAlive()) << "from the manager's construction on";
}

}  // namespace
