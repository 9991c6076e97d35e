// The entry caches over a recording entry kind: loading once per file, reuse
// oldest first with Stop, Restart and Start, file names, and the video front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/render/graphics.h"
#include "engine/vfs/archive_writer.h"
#include "engine/vfs/vfs.h"
#include "tests/util/temp_dir.h"

namespace {

using cutscene::VFXEntry;
using cutscene::VFXEntryCacheSet;

// The entries write here from inside the cache's calls, so a test can compare the order of the
// calls as well as their number. SetUp empties it for each test, and tests clear it again between
// their steps.
std::vector<std::string> g_Calls;

// Answers its registered kind as its entry type and records the cache's calls.
template <const char* kType>
class RecordingEntry : public VFXEntry {
 public:
  bool Clear() override { return true; }
  void Tick(float, bool) override {}
  void Render(const math::Vec2&, float) override {}
  void RenderEditor(const math::Vec2&, float) override {}
  bool SaveState(script::WriteLua&) override { return true; }
  // Succeeds whatever the Lua state holds, so a null from Get in these tests never comes from this
  // method. The name is recorded too, which shows the path the cache had settled on before
  // loading.
  bool LoadState(LuaPlus::LuaState*) override {
    g_Calls.push_back("load " + m_Name);
    return true;
  }
  void OnMouseMove(const math::Vec2&) override {}
  void OnMouseRelease(int32_t, const math::Vec2&) override {}
  void OnMousePress(int32_t, const math::Vec2&) override {}
  void OnMouseDrag(const math::Vec2&, const math::Vec2&) override {}
  void OnMouseWheel(const math::Vec2&, float) override {}
  void OnKeyDown(int32_t) override {}
  void OnKeyHeld(int32_t) override {}
  void SetTime(float) override {}
  bool IsEditing() const override { return false; }
  void ToggleEditor() override {}
  void Restart() override { g_Calls.push_back("restart"); }
  void Stop() override { g_Calls.push_back("stop"); }
  void Start() override { g_Calls.push_back("start"); }
  void Unload() override {}
  void Rewind() override {}
  bool HitTest(const math::Vec2&, bool) override { return false; }
  std::string GetEntryType() const override { return kType; }
  void Clone(VFXEntry*) override {}
};

// Named arrays rather than literals, since a string literal cannot be a template argument of
// pointer type.
constexpr char kRecord[] = "Record";
constexpr char kVideo[] = "video";
constexpr char kUIAnim[] = "UIAnim";
constexpr char kOther[] = "SnowVFX";

template <const char* kType>
VFXEntry* Make() {
  // Each kind instantiates its own function, which gives the factory a plain function pointer
  // without captured state.
  return new RecordingEntry<kType>();
}

class VFXEntryCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VFXEntry::GetFactory().Register("Record", &Make<kRecord>, true);
    VFXEntry::GetFactory().Register("uianim", &Make<kUIAnim>, true);
    VFXEntry::GetFactory().Register("video", &Make<kVideo>, true);
    vfs::ArchiveWriter writer;
    // The length 10 counts "Entry = {}" without its terminator. There is an intro.lua in two
    // folders, so a bare "intro" has to be settled by the folder the cache puts in front.
    for (const char* name : {"cutscenes/intro.lua", "fx/intro.lua", "cutscenes/other.lua"}) {
      ASSERT_TRUE(writer.AddEntry(name, "Entry = {}", 10, vfs::ArchiveWriter::eStorage::Plain));
    }
    // The table is never closed, so this file is found in the archive but is not valid Lua.
    ASSERT_TRUE(writer.AddEntry("cutscenes/broken.lua", "Entry = {", 9, vfs::ArchiveWriter::eStorage::Plain));
    const std::string archive = m_Dir / "cutscenes.arc";
    ASSERT_TRUE(writer.WriteFile(archive));
    ASSERT_NE(vfs::VFS::Instance().AddArchive(archive), nullptr);
    g_Calls.clear();
  }
  void TearDown() override {
    // The set is a singleton and outlives the fixture: entries kept here would be counted and
    // reused by the next test.
    m_Set.Shutdown();
    vfs::VFS::Instance().UnmountAll();
    Graphics::Shutdown();
  }
  int32_t Free() {
    int32_t f = 0, u = 0;
    m_Set.GetCounts(f, u);
    return f;
  }
  int32_t InUse() {
    int32_t f = 0, u = 0;
    m_Set.GetCounts(f, u);
    return u;
  }

  testutil::TempDir m_Dir;
  VFXEntryCacheSet& m_Set = VFXEntryCacheSet::Instance();
};

TEST_F(VFXEntryCacheTest, ReleasedEntriesComeBackOldestFirstAndRestarted) {
  VFXEntry* a = m_Set.Get("Record", "intro");
  // The kind is spelt differently but lands in the same cache, which is why GetCounts answers 1
  // below. The first entry is still in use, so a second one has to be loaded.
  VFXEntry* b = m_Set.Get("record", "intro");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->m_Name, "cutscenes/intro.lua");
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"load cutscenes/intro.lua", "load cutscenes/intro.lua"}));
  g_Calls.clear();
  // Released in the opposite order to the loading, so that the order of reuse below can only
  // follow the releases.
  m_Set.Release(b);
  m_Set.Release(a);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"stop", "stop"}));
  EXPECT_EQ(Free(), 2);
  g_Calls.clear();
  EXPECT_EQ(m_Set.Get("Record", "intro"), b);
  EXPECT_EQ(m_Set.Get("Record", "intro"), a);
  // A reused entry is restarted before it is started and is not loaded again. A freshly loaded one
  // got neither call, as the first list shows.
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"restart", "start", "restart", "start"}));
  // Starting at -1 makes a count that GetCounts leaves unwritten fail the checks.
  int32_t freeCount = -1, inUse = -1;
  EXPECT_EQ(m_Set.GetCounts(freeCount, inUse), 1);
  EXPECT_EQ(freeCount, 0);
  EXPECT_EQ(inUse, 2);
}

TEST_F(VFXEntryCacheTest, AReleaseOfAnEntryNotInUseIsIgnored) {
  VFXEntry* a = m_Set.Get("Record", "intro");
  ASSERT_NE(a, nullptr);
  m_Set.Release(a);
  // Were the second release accepted, the entry would be listed as free twice and handed to two
  // owners.
  m_Set.Release(a);
  m_Set.Release(nullptr);
  EXPECT_EQ(Free(), 1);
  EXPECT_EQ(m_Set.Get("Record", "intro"), a);
  VFXEntry* second = m_Set.Get("Record", "intro");
  EXPECT_NE(second, a);  // the one free copy was handed out once only
  // Answers the same kind as the cached entries, so only a check against the entries in use can
  // turn it away. It lives on the stack and must not end up owned by the cache.
  RecordingEntry<kRecord> stranger;
  m_Set.Release(&stranger);
  EXPECT_EQ(InUse(), 2);
  EXPECT_FALSE(m_Set.FindCache("Record")->Contains(&stranger));
}

TEST_F(VFXEntryCacheTest, FileNamesShareAFreeEntryOnlyWhenTheirPathIsTheSame) {
  // The first three names all become "cutscenes/intro.lua". The last still loads, but its path is
  // compared with case, so it gets an entry of its own.
  const struct {
    const char* name;
    bool shares;
  } cases[] = {{"intro", true}, {"intro.lua", true}, {"cutscenes/intro.lua", true}, {"Cutscenes/Intro.lua", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VFXEntry* first = m_Set.Get("Record", "intro");
    ASSERT_NE(first, nullptr);
    m_Set.Release(first);
    VFXEntry* again = m_Set.Get("Record", c.name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again == first, c.shares);
    m_Set.Release(again);
    m_Set.ReleaseAll(false);
  }
  // A name that brings its own folder gets no "cutscenes/" in front, only the missing ".lua".
  VFXEntry* fx = m_Set.Get("Record", "fx/intro");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->m_Name, "fx/intro.lua");
}

TEST_F(VFXEntryCacheTest, NamesThatCannotLoadGiveNull) {
  EXPECT_EQ(m_Set.Get("Record", ""), nullptr);
  EXPECT_EQ(m_Set.FindCache("Record"), nullptr);  // no cache for an empty name
  // The last four would lead to the existing intro.lua if they were tidied up, so a null here
  // means the form of the name is not accepted.
  for (const char* name : {"missing", "broken", "/cutscenes/intro.lua", "cutscenes\\intro.lua",
                           "cutscenes/../cutscenes/intro.lua", "C:/cutscenes/intro.lua"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(m_Set.Get("Record", name), nullptr);
  }
  EXPECT_EQ(m_Set.Get("NoSuchKind", "intro"), nullptr);
  EXPECT_EQ(Free() + InUse(), 0);
}

TEST_F(VFXEntryCacheTest, UIScenesNeedRenderTargets) {
  // The same file loads further down, so this null and the next come from the graphics state and
  // not from the name.
  EXPECT_EQ(m_Set.Get("uianim", "intro"), nullptr);  // no device
  ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
  Graphics::Instance()->SetRenderTargetsDisabled(true);
  EXPECT_EQ(m_Set.Get("UIANIM", "intro"), nullptr);
  Graphics::Instance()->SetRenderTargetsDisabled(false);
  VFXEntry* scene = m_Set.Get("UIANIM", "intro");
  ASSERT_NE(scene, nullptr);
  m_Set.Release(scene);  // its type "UIAnim" finds the cache made as "UIANIM"
  EXPECT_EQ(Free(), 1);
}

TEST_F(VFXEntryCacheTest, TheVideoFrontAnswersOnlyVideos) {
  cutscene::VideoCache& videos = cutscene::VideoCache::Instance();
  // The test's own "video" kind is no video: such an entry is handed back.
  EXPECT_EQ(videos.GetVideo("intro"), nullptr);
  // GetVideo has to release what it took when the entry turns out to be no video, or the entry
  // would stay in use with no owner.
  EXPECT_EQ(InUse(), 0);
  videos.PreloadVideo("other");
  // One is left from "intro" above and one from "other": the paths differ, so neither could serve
  // for the other.
  EXPECT_EQ(Free(), 2);
  EXPECT_EQ(InUse(), 0);
  const cutscene::VFXEntryCache* cache = m_Set.FindCache("video");
  ASSERT_NE(cache, nullptr);
  EXPECT_TRUE(videos.HasVideo(cache->GetFree().back()));
  EXPECT_FALSE(videos.HasVideo(nullptr));

  // This maker's entries call themselves "SnowVFX" although they are asked for as "video", so
  // their own type does not name the cache they came from.
  VFXEntry::GetFactory().Register("video", &Make<kOther>, true);
  // Drops the free entries of the earlier maker, which would otherwise be handed out again.
  m_Set.Shutdown();
  EXPECT_EQ(videos.GetVideo("intro"), nullptr);
  videos.PreloadVideo("intro");
  EXPECT_EQ(InUse(), 0);  // the wrong kind went back to its cache
  EXPECT_EQ(Free(), 1);   // and was reused by the second ask
  VFXEntry::GetFactory().Register("video", &Make<kVideo>, true);
}

}  // namespace
