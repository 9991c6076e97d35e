// The snow, particle cutscene and 2-D particle effect entries: made by the
// entry factory, their settings, keys and files; the three sample files saved
// and loaded again, and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/cutscene/part_cutscene.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/vfx_p2d.h"
#include "engine/cutscene/vfx_snow_layer.h"
#include "engine/num/random.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/script/script_helper.h"
#include "engine/util/string_utils.h"
#include "tests/cutscene/lua_text.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using cutscene::ParticleCutsceneGroup;
using cutscene::ParticleSystem;
using cutscene::VFXEntry;
using cutscene::VFXP2D;
using cutscene::VFXSnowLayer;
using math::Vec2;

// Puts cutscene entries through one cycle: a Lua table goes in through LoadText or a file on disk,
// the test reads the live fields, and SavedText or SavedAndLoaded writes the entry out so the
// result can be compared with the source. The fixture gives every test a temporary working
// directory, the "null" graphics device, a fixed random seed and the default native size. That
// state is process-wide, so SetUp establishes it before a test body runs and TearDown shuts down
// the caches, resources and device again. ExpectSameGroups does the deep comparison for particle
// cutscenes, while snow and 2-D effects are compared field by field.
constexpr int32_t kKeyE = 69;

// Each component is held to an absolute tolerance of 1e-5, which suits positions and sizes of
// about 0 to 1. A NaN on either side makes the result false.
bool Same(const Vec2& a, const Vec2& b) { return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f; }

// What the entry writes.
std::string SavedText(VFXEntry& entry) {
  // Writes to memory, so no file is touched. A failed save marks the test as failed but does not
  // stop it, and whatever was written is still returned.
  script::WriteLua writer;
  writer.OpenMemory();
  EXPECT_TRUE(entry.SaveState(writer));
  return testutil::WrittenText(writer);
}

// The templates take the entry type because the three kinds keep their data in different members.
// Paths in the tests are relative and rely on the working directory that SetUp chooses.
class PartCutsceneEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be recorded before the directory changes. TearDown runs even when SetUp stops at a
    // fatal assertion, and it needs this path to go back to.
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    // A fatal failure here leaves SetUp, and the test body is then not run.
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    // Keys authored for 800 x 600 shown on another shape of screen.
    Graphics::SetScreenSize(1366, 768);
    // One test changes this global's width and height, so each test starts again from a
    // default-constructed value.
    cutscene::g_NativeSize = cutscene::NativeSize();
    // Random is a singleton whose sequence would otherwise depend on which tests ran earlier in
    // the process.
    num::Random::Instance().Seed(71);
    std::filesystem::create_directories("cutscenes");
    std::filesystem::create_directories("out");
    for (const char* name : {"fireflies.lua", "snowfall.lua", "sparkle.lua"}) {
      std::filesystem::copy_file(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/cutscenes/" + name,
                                 std::string("cutscenes/") + name);
    }
  }
  void TearDown() override {
    // The cached entries go first, then the resources, and the graphics last. The working
    // directory is put back before m_Dir is destroyed, because fixture members are destroyed after
    // TearDown has returned.
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    std::filesystem::current_path(m_Previous);
  }
  // A file of the test's own text, loaded into a new entry of the kind.
  template <typename Entry>
  std::unique_ptr<Entry> LoadText(const std::string& text, bool* loaded = nullptr) {
    // The Lua state lives only until this function returns, while the entry goes on to the caller.
    // Everything a test reads later must therefore be held by the entry itself.
    testutil::LuaText lua(text);
    EXPECT_TRUE(lua.Ran()) << text;
    auto entry = std::make_unique<Entry>();
    entry->Clear();
    // The result is handed out rather than expected to be true, because the damaged-file tests
    // need to see a refused load. Callers that pass no pointer judge the load by the fields alone.
    const bool ok = entry->LoadState(lua.State());
    if (loaded != nullptr) *loaded = ok;
    return entry;
  }
  // Saved to a file and loaded again from it, into a new entry of the same kind.
  template <typename Entry>
  std::unique_ptr<Entry> SavedAndLoaded(Entry& entry, const std::string& name, std::string* text = nullptr) {
    // Needs the "out" folder made in SetUp. A name used twice within a test is simply written
    // again.
    EXPECT_TRUE(entry.SaveToFile("out/" + name));
    // The text comes from a second save of the original entry, not from the reloaded one, so a
    // caller can examine what was written separately from how it is read back.
    if (text != nullptr) *text = SavedText(entry);
    auto again = std::make_unique<Entry>();
    EXPECT_TRUE(again->Load("out/" + name));
    return again;
  }

  testutil::TempDir m_Dir;
  std::filesystem::path m_Previous;
};

// ---- the factory and the caches ----

TEST_F(PartCutsceneEntriesTest, TheFactoryAndTheCachesMakeAndLoadTheThreeKinds) {
  struct Case {
    const char* type;
    const char* file;
  };
  // The type names are deliberately compared without regard to case below, so an entry may report
  // its own spelling of "partcutscene".
  for (const Case& c : {Case{"SnowVFX", "snowfall"}, Case{"partcutscene", "fireflies"}, Case{"P2DVFX", "sparkle"}}) {
    SCOPED_TRACE(c.type);
    // The unique_ptr takes ownership of the factory's object. It is separate from the entry that
    // the cache hands out next, which must go back through Release instead.
    std::unique_ptr<VFXEntry> made(VFXEntry::GetFactory().Create(c.type));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(util::EqualsIgnoreCase(made->GetEntryType(), c.type));
    VFXEntry* cached = cutscene::VFXEntryCacheSet::Instance().Get(c.type, c.file);
    ASSERT_NE(cached, nullptr);
    // The cache is asked for a bare name and the entry carries the full relative path: "snowfall"
    // becomes "cutscenes/snowfall.lua".
    EXPECT_EQ(cached->m_Name, std::string("cutscenes/") + c.file + ".lua");
    // Ticking and drawing have no expected values here; the point is that all three kinds get
    // through both calls through the base class pointer.
    cached->Tick(0.1f, true);
    cached->Render(Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_FALSE(cached->HitTest(Vec2(0.5f, 0.5f), true));
    EXPECT_FALSE(cached->IsEditing());
    cutscene::VFXEntryCacheSet::Instance().Release(cached);
  }
}

// ---- snow ----

TEST_F(PartCutsceneEntriesTest, SnowSpeedIsHeldToOneAndNothingAppliesWithoutLayers) {
  // Speed 2.5 is cut to 1.0, and the layer must carry the limited value too, not the one from the
  // file. Max becomes the capacity of the layer's pool.
  auto fast = LoadText<VFXSnowLayer>("SnowVFX = { Speed = 2.5, Layers = { { Max = 5, Texture = 'effects/flake.png' } } }");
  ASSERT_EQ(fast->GetSnow()->m_Parts.size(), 1u);
  EXPECT_FLOAT_EQ(fast->GetSnow()->m_Speed, 1.0f);
  EXPECT_FLOAT_EQ(fast->GetSnow()->m_Parts[0]->m_Speed, 1.0f);
  EXPECT_EQ(fast->GetSnow()->m_Parts[0]->GetCapacity(), 5);

  // With no Layers table the other settings are not applied: Speed stays 1.0 instead of 0.25, the
  // wind direction stays zero instead of following (3, 4), and PreInit = 0 does not clear
  // m_Running.
  auto bare = LoadText<VFXSnowLayer>("SnowVFX = { Speed = 0.25, WindDir = { 3, 4 }, PreInit = 0 }");
  const vfx::VFXSnow& snow = *bare->GetSnow();
  EXPECT_TRUE(snow.m_Parts.empty());
  EXPECT_FLOAT_EQ(snow.m_Speed, 1.0f);
  EXPECT_TRUE(Same(snow.m_Wind.m_BaseDirection, Vec2(0.0f, 0.0f)));
  EXPECT_TRUE(snow.m_Running);
}

// WindDir (3, 4) has length 5, so it splits into a strength of 5 and a unit direction of (0.6,
// 0.8). Saving has to multiply them together again, or the strength would be lost on the next
// load. Half the strength, 2.5, is written as WindBaseForce.
TEST_F(PartCutsceneEntriesTest, TheWindIsWrittenAsDirectionTimesStrengthWithHalfOfItAsBaseForce) {
  // The layer is needed for the wind as well, since wind settings are not taken from a table that
  // has no layers.
  auto layer = LoadText<VFXSnowLayer>(
      "SnowVFX = { WindDir = { 3, 4 }, WindRand = 0.3, Layers = { { Max = 7, Texture = 'effects/flake.png', "
      "Distance = { 0.4, 0.8 } } } }");
  std::string text;
  auto again = SavedAndLoaded(*layer, "wind.lua", &text);
  testutil::LuaText lua(text);
  ASSERT_TRUE(lua.Ran()) << text;
  // Read from the saved text itself, because the reloaded entry shows only the combined result and
  // not this key.
  EXPECT_FLOAT_EQ(script::ScriptHelper::GetTableFloat(lua.Global("SnowVFX"), "WindBaseForce", 0.0f), 2.5f);
  const vfx::VFXSnowWind& wind = again->GetSnow()->m_Wind;
  EXPECT_FLOAT_EQ(wind.m_BaseStrength, 5.0f);
  EXPECT_FLOAT_EQ(wind.m_Gust, 1.0f);
  EXPECT_NEAR(wind.m_BaseDirection.x, 0.6f, 1e-6f);
  // The spread comes from WindRand and must survive the save independently of the strength.
  EXPECT_NEAR(wind.m_Spread, 0.3f, 1e-6f);
  EXPECT_LT(wind.m_Timer.m_Remaining, 0.0f);  // a new gust on the next tick
  ASSERT_EQ(again->GetSnow()->m_Parts.size(), 1u);
  EXPECT_TRUE(Same(again->GetSnow()->m_Parts[0]->GetSizeRange(), Vec2(0.4f, 0.8f)));
}

// ---- 2-D particle effect ----

TEST_F(PartCutsceneEntriesTest, EmitterKindsAreReadByNameAndKeyEStepsThem) {
  struct Case {
    const char* type;
    int32_t kind;
    const char* written;
  };
  // Names are matched without regard to case and written back in lower case. A name that is not
  // recognised becomes kind 4 and is saved as "unknown", so the original word "sideways" does not
  // survive a save.
  for (const Case& c : {Case{"BURST", 1, "burst"}, Case{"Follow", 0, "follow"}, Case{"continuous", 2, "continuous"},
                        Case{"sideways", 4, "unknown"}}) {
    SCOPED_TRACE(c.type);
    auto effect = LoadText<VFXP2D>(std::string("VFXP2DEmitter = { Type = '") + c.type + "' }");
    EXPECT_EQ(effect->GetEmitter()->m_FillMode, c.kind);
    // None of these tables gives an interval, so 2.0 is what loading fills in. A newly constructed
    // emitter has 0.01 instead, as checked further down.
    EXPECT_FLOAT_EQ(effect->GetEmitter()->m_Interval, 2.0f);  // the file's default
    std::string text;
    SavedAndLoaded(*effect, "kind.lua", &text);
    // The quotation marks are part of the search, so the name has to stand as a complete string
    // value in the file.
    EXPECT_NE(text.find(std::string("\"") + c.written + "\""), std::string::npos) << text;
  }

  VFXP2D fresh;
  EXPECT_EQ(fresh.GetEmitter()->m_FillMode, 2);
  EXPECT_FLOAT_EQ(fresh.GetEmitter()->m_Interval, 0.01f);
  // Starting from kind 2, the key steps 2 to 0 to 1 and back to 2. The interval changes with the
  // kind: 2.0 seconds for the burst kind 1, and 0.01 for the other two.
  const std::pair<int32_t, float> steps[] = {{0, 0.01f}, {1, 2.0f}, {2, 0.01f}};
  for (const auto& [kind, interval] : steps) {
    fresh.OnKeyDown(kKeyE);
    EXPECT_EQ(fresh.GetEmitter()->m_FillMode, kind);
    EXPECT_FLOAT_EQ(fresh.GetEmitter()->m_Interval, interval);
  }
  // Another key must leave the kind where the third step put it.
  fresh.OnKeyDown('Q');
  EXPECT_EQ(fresh.GetEmitter()->m_FillMode, 2);
}

// The sample's emitter is a burst with an interval of 2.0. After the first tick 1.0 has passed and
// nothing is live; after the second the total is 2.01, just over the interval, and the whole pool
// is filled at once.
TEST_F(PartCutsceneEntriesTest, ABurstEffectFillsItsGroupsAtTheEmitterBox) {
  VFXP2D effect;
  ASSERT_TRUE(effect.Load("cutscenes/sparkle.lua"));
  ASSERT_EQ(effect.GetSystem()->GroupCount(), 1);
  EXPECT_EQ(effect.GetEmitter()->m_FillMode, 1);
  effect.Tick(1.0f, false);
  EXPECT_EQ(effect.GetSystem()->GetGroup(0)->m_Live, 0);
  effect.Tick(1.01f, false);
  const part2d::Part2DGroup& group = *effect.GetSystem()->GetGroup(0);
  // Comparing with m_MaxC rather than a number keeps this true if the sample file gets a different
  // pool size.
  EXPECT_EQ(group.m_Live, group.m_MaxC);
  VFXP2D copy;
  effect.Clone(&copy);
  ASSERT_EQ(copy.GetSystem()->GroupCount(), 1);
  // A new VFXP2D starts with an interval of 0.01, so finding 2.0 shows that Clone carried the
  // emitter across and did not leave the defaults in place.
  EXPECT_FLOAT_EQ(copy.GetEmitter()->m_Interval, 2.0f);
  EXPECT_TRUE(Same(copy.GetEmitter()->m_BoxMin, effect.GetEmitter()->m_BoxMin));
}

// ---- particle cutscene ----

TEST_F(PartCutsceneEntriesTest, LoopingFromTheFileIsTurnedOffByStartAndKeysDriveThePlay) {
  auto scene = LoadText<ParticleSystem>(
      "ParticleCutscene = { Settings = { Looping = 1 }, Particles = { { Name = 'a', MaxC = 4 } } }");
  // The loaded value has to be seen as true first; otherwise the false after Start would prove
  // nothing.
  EXPECT_TRUE(scene->m_Looping);
  scene->Start();
  EXPECT_FALSE(scene->m_Looping);
  // Paused after loading: only a forced tick or key P moves the time.
  scene->Tick(0.5f, false);
  EXPECT_FLOAT_EQ(scene->m_Time, 0.0f);
  scene->OnKeyDown('P');
  // At thirty frames a second, 0.51 seconds is 15.3 frames, which gives frame 15. The extra
  // hundredth keeps the time clear of the boundary at exactly 0.5, where rounding could give 14.
  scene->Tick(0.51f, false);
  EXPECT_FLOAT_EQ(scene->m_Time, 0.51f);
  EXPECT_EQ(scene->GetGroups()[0]->GetCurrentFrame(), 15);
  scene->OnKeyDown('L');
  EXPECT_TRUE(scene->m_Looping);
  // Restarting must take the groups back as well as the scene's time, so the group's own frame is
  // checked too.
  scene->OnKeyDown('R');
  EXPECT_FLOAT_EQ(scene->m_Time, 0.0f);
  EXPECT_EQ(scene->GetGroups()[0]->GetCurrentFrame(), 0);
}

// Groups, tracks and keys of two particle cutscenes side by side.
void ExpectSameGroups(const ParticleSystem& a, const ParticleSystem& b) {
  // A fatal assertion leaves only this helper, and the calling test continues. The size check has
  // to come first because the loop indexes both lists with the same counter.
  ASSERT_EQ(a.GetGroups().size(), b.GetGroups().size());
  for (size_t g = 0; g < a.GetGroups().size(); ++g) {
    ParticleCutsceneGroup& x = *a.GetGroups()[g];
    ParticleCutsceneGroup& y = *b.GetGroups()[g];
    SCOPED_TRACE(x.m_Name);
    EXPECT_EQ(x.m_Name, y.m_Name);
    EXPECT_EQ(x.GetCapacity(), y.GetCapacity());
    EXPECT_FLOAT_EQ(x.m_LifespanMin, y.m_LifespanMin);
    EXPECT_FLOAT_EQ(x.m_LifespanMax, y.m_LifespanMax);
    EXPECT_EQ(x.m_UniformSize, y.m_UniformSize);
    EXPECT_EQ(x.m_SquareSize, y.m_SquareSize);
    EXPECT_EQ(x.m_Additive, y.m_Additive);
    EXPECT_EQ(x.m_Rotating, y.m_Rotating);
    EXPECT_EQ(x.GetTexture(), y.GetTexture());
    EXPECT_TRUE(Same(x.m_SourceSize, y.m_SourceSize));
    // Both sources must exist before their type names are read. A group can have no source at all,
    // for instance after an unknown type name.
    ASSERT_NE(x.GetSource(), nullptr);
    ASSERT_NE(y.GetSource(), nullptr);
    EXPECT_EQ(x.GetSource()->m_TypeName, y.GetSource()->m_TypeName);
    ASSERT_EQ(x.GetTimeline().GetTrackCount(), y.GetTimeline().GetTrackCount());
    for (uint32_t t = 0; t < x.GetTimeline().GetTrackCount(); ++t) {
      cutscene::TimelineAbstractBase* tx = x.GetTimeline().GetTrackAt(t);
      // The partner track is found by name, so the two timelines may hold their tracks in a
      // different order. The equal track count checked above stops the second one from having
      // extra tracks unnoticed.
      cutscene::TimelineAbstractBase* ty = y.GetTimeline().FindTimeline(tx->GetName());
      ASSERT_NE(ty, nullptr) << tx->GetName();
      std::vector<int32_t> fx, fy;
      tx->GetKeyFrames(-1, -1, fx);
      ty->GetKeyFrames(-1, -1, fy);
      // The key frames must agree exactly and in the same order; only the values at those frames
      // are allowed a tolerance.
      EXPECT_EQ(fx, fy) << tx->GetName();
      for (const int32_t f : fx) {
        // Every track is read through all four getters, whatever type it holds, and their results
        // are not checked. The comparison therefore counts on a getter of the wrong type giving
        // the same value for both sides.
        math::Vec4 vx, vy;
        std::string sx, sy;
        x.GetTimeline().GetVec4(tx->GetName(), f, vx);
        y.GetTimeline().GetVec4(tx->GetName(), f, vy);
        Vec2 px, py;
        x.GetTimeline().GetVec2(tx->GetName(), f, px);
        y.GetTimeline().GetVec2(tx->GetName(), f, py);
        float ax = 0.0f, ay = 0.0f;
        x.GetTimeline().GetFloat(tx->GetName(), f, ax);
        y.GetTimeline().GetFloat(tx->GetName(), f, ay);
        x.GetTimeline().GetString(tx->GetName(), f, sx);
        y.GetTimeline().GetString(tx->GetName(), f, sy);
        // Seven pairs are compared: four from the Vec4, two from the Vec2 and the single float.
        for (const auto& [u, v] : {std::pair{vx.x, vy.x}, {vx.y, vy.y}, {vx.z, vy.z}, {vx.w, vy.w}, {px.x, py.x},
                                   {px.y, py.y}, {ax, ay}}) {
          EXPECT_NEAR(u, v, 1e-5f) << tx->GetName() << " at " << f;
        }
        EXPECT_EQ(sx, sy) << tx->GetName() << " at " << f;
      }
    }
  }
}

// Particle cutscenes get the strictest check: besides the field comparison, the reloaded copy is
// saved again and the two texts must be identical. That catches values that drift a little with
// each save yet stay within the comparison's tolerance.
TEST_F(PartCutsceneEntriesTest, EachSampleFileComesBackAsItWasSaved) {
  ParticleSystem fireflies;
  ASSERT_TRUE(fireflies.Load("cutscenes/fireflies.lua"));
  ASSERT_EQ(fireflies.GetGroups().size(), 2u);
  EXPECT_EQ(fireflies.GetGroups()[0]->GetSource()->m_TypeName, "sphere");
  EXPECT_EQ(fireflies.GetGroups()[1]->GetSource()->m_TypeName, "burst_sphere");
  EXPECT_EQ(fireflies.GetGroups()[0]->GetTexture(), "effects/spark.png");
  std::string first, second;
  auto fireflies2 = SavedAndLoaded(fireflies, "fireflies.lua", &first);
  ExpectSameGroups(fireflies, *fireflies2);
  SavedAndLoaded(*fireflies2, "fireflies2.lua", &second);
  EXPECT_EQ(first, second);

  VFXSnowLayer snowfall;
  ASSERT_TRUE(snowfall.Load("cutscenes/snowfall.lua"));
  auto snowfall2 = SavedAndLoaded(snowfall, "snowfall.lua");
  const vfx::VFXSnow& a = *snowfall.GetSnow();
  const vfx::VFXSnow& b = *snowfall2->GetSnow();
  // These sizes guard the loop below, which indexes both lists up to 2.
  ASSERT_EQ(a.m_Parts.size(), 2u);
  ASSERT_EQ(b.m_Parts.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(a.m_Parts[i]->GetCapacity(), b.m_Parts[i]->GetCapacity());
    EXPECT_EQ(a.m_Parts[i]->m_ImageName, b.m_Parts[i]->m_ImageName);
    EXPECT_TRUE(Same(a.m_Parts[i]->GetSizeRange(), b.m_Parts[i]->GetSizeRange()));
  }
  EXPECT_FLOAT_EQ(a.m_Speed, b.m_Speed);
  // Comparing the two sides alone would also pass if both had fallen back to the default speed of
  // 1.0. The literal 0.6 rules that out.
  EXPECT_FLOAT_EQ(b.m_Speed, 0.6f);
  EXPECT_EQ(a.m_Running, b.m_Running);
  EXPECT_NEAR(a.m_Wind.m_BaseStrength, b.m_Wind.m_BaseStrength, 1e-6f);
  EXPECT_NEAR(a.m_Wind.m_BaseDirection.x, b.m_Wind.m_BaseDirection.x, 1e-6f);
  EXPECT_NEAR(a.m_Wind.m_Spread, b.m_Wind.m_Spread, 1e-6f);

  // The particle system's own values are its file format's business; the
  // effect keeps its groups and its emitter.
  VFXP2D sparkle;
  // Only the group's image and pool size and the emitter's fields are compared for this kind.
  ASSERT_TRUE(sparkle.Load("cutscenes/sparkle.lua"));
  auto sparkle2 = SavedAndLoaded(sparkle, "sparkle.lua");
  ASSERT_EQ(sparkle2->GetSystem()->GroupCount(), 1);
  EXPECT_EQ(sparkle2->GetSystem()->GetGroup(0)->m_Image, "effects/spark.png");
  EXPECT_EQ(sparkle2->GetSystem()->GetGroup(0)->m_MaxC, 30);
  const part2d::Part2DEmitter& e = *sparkle2->GetEmitter();
  EXPECT_EQ(e.m_FillMode, 1);
  EXPECT_FLOAT_EQ(e.m_Interval, 2.0f);
  // The box is centred on (0.5, 0.5) and is 0.04 wide and high.
  EXPECT_TRUE(Same(e.m_BoxMin, Vec2(0.48f, 0.48f)));
  EXPECT_TRUE(Same(e.m_BoxMax, Vec2(0.52f, 0.52f)));
}

TEST_F(PartCutsceneEntriesTest, TwoFloatKeysKeepTheirFileValuesWhateverSizeLoadsLater) {
  ParticleSystem scene;
  ASSERT_TRUE(scene.Load("cutscenes/fireflies.lua"));
  Vec2 pos;
  // Frame 60 has a key of its own, so the value read is not an interpolated one.
  ASSERT_TRUE(scene.GetGroups()[0]->GetTimeline().GetVec2("Pos", 60, pos));
  // The file's 0.25 is a share of its native width of 800, which makes 200 units. Over the screen
  // width of 1366 that is about 0.1464.
  EXPECT_NEAR(pos.x, 0.25f * 800.0f / 1366.0f, 1e-5f);  // in the render size's units
  // A UI cutscene of another native size loads in between.
  cutscene::g_NativeSize.m_Width = 1024.0f;
  // From here the global disagrees with the size the scene was loaded with. A save that used the
  // global would convert the keys with 1024 x 768 and shift every position.
  cutscene::g_NativeSize.m_Height = 768.0f;
  ASSERT_TRUE(scene.SaveToFile("out/resaved.lua"));
  testutil::LuaText lua(SavedText(scene));
  ASSERT_TRUE(lua.Ran());
  const LuaPlus::LuaObject settings =
      script::ScriptHelper::GetTableObject(lua.Global("ParticleCutscene"), "Settings");
  // The scene writes the 800 x 600 it was loaded with, not the 1024 x 768 now in the global.
  EXPECT_EQ(script::ScriptHelper::GetTableInt(settings, "NativeWidth", 0), 800);
  EXPECT_EQ(script::ScriptHelper::GetTableInt(settings, "NativeHeight", 0), 600);
  // Back to the default before loading, so the altered global plays no part in reading the file.
  cutscene::g_NativeSize = cutscene::NativeSize();
  ParticleSystem again;
  ASSERT_TRUE(again.Load("out/resaved.lua"));
  ExpectSameGroups(scene, again);
  // A copy has the same keys and sources; its fields follow its keys once a frame is applied.
  ParticleSystem copy;
  scene.Clone(&copy);
  // The original is moved to frame 0 as well, because the comparison includes fields such as
  // m_SourceSize that have to be at the same frame on both sides.
  scene.ApplyFrame(0);
  copy.ApplyFrame(0);
  ExpectSameGroups(scene, copy);
}

// The rule under test is that one bad value costs only itself or its own list item, while its
// neighbours still load. Only a particle cutscene without a usable main table reports failure.
TEST_F(PartCutsceneEntriesTest, DamagedFilesLoadAsFarAsTheyMakeSense) {
  testutil::LogCapture log;
  // Starts as true so that the first check for false can only be met by LoadState's own result.
  bool loaded = true;
  // Particle cutscenes: no main table is a failed load; wrong types take the defaults.
  EXPECT_TRUE(LoadText<ParticleSystem>("Other = {}", &loaded)->GetGroups().empty());
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(LoadText<ParticleSystem>("ParticleCutscene = 3", &loaded)->GetGroups().empty());
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(LoadText<ParticleSystem>("ParticleCutscene = { Settings = 1, Particles = 'x' }", &loaded)
                  ->GetGroups()
                  .empty());
  EXPECT_TRUE(loaded);
  // The list holds the number 5 and two tables. The number is skipped, which leaves two groups,
  // and the first of them is the one with the wrongly typed fields.
  auto odd = LoadText<ParticleSystem>(
      "ParticleCutscene = { Particles = { 5, { MaxC = 'many', Lifespan = 2, Rotating = 'yes', Timeline = 4, "
      "Source = 7 }, { Name = 'named', Timeline = { { Name = 'Nowhere', Values = {} }, 'x' } } } }",
      &loaded);
  EXPECT_TRUE(loaded);
  ASSERT_EQ(odd->GetGroups().size(), 2u);
  const ParticleCutsceneGroup& g = *odd->GetGroups()[0];
  // MaxC = 'many' gives the default of 100, and Lifespan = 2, a number where a pair is needed,
  // gives 0.5 to 1.0.
  EXPECT_EQ(g.GetCapacity(), 100);
  EXPECT_FLOAT_EQ(g.m_LifespanMin, 0.5f);
  EXPECT_FLOAT_EQ(g.m_LifespanMax, 1.0f);
  EXPECT_TRUE(g.m_Rotating);
  ASSERT_NE(g.GetSource(), nullptr);
  // Source = 7 is not a table and the group gets a sphere. That differs from a source table naming
  // an unknown type, which leaves the group without any source.
  EXPECT_EQ(g.GetSource()->m_TypeName, "sphere");
  EXPECT_EQ(odd->GetGroups()[1]->m_Name, "named");
  // A pool no author would ask for is bounded rather than allocated.
  auto huge = LoadText<ParticleSystem>("ParticleCutscene = { Particles = { { MaxC = 2000000000 }, { MaxC = -3 } } }");
  ASSERT_EQ(huge->GetGroups().size(), 2u);
  // The upper limit is 10000 and a negative count becomes 0, an empty pool, rather than the
  // default of 100.
  EXPECT_EQ(huge->GetGroups()[0]->GetCapacity(), 10000);
  EXPECT_EQ(huge->GetGroups()[1]->GetCapacity(), 0);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Particle cutscene pool 2000000000 bounded to 10000"), 1);

  // Snow and 2-D effects without their tables stay empty but count as loaded.
  auto snow = LoadText<VFXSnowLayer>("SnowVFX = 'snow'", &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(snow->GetSnow()->m_Parts.empty());
  // The same pattern as for groups: the number 3 is skipped, and Max = 'x' gives a pool of 100 in
  // the layer that remains.
  auto layers = LoadText<VFXSnowLayer>("SnowVFX = { Layers = { 3, { Max = 'x', Texture = 'effects/flake.png' } } }");
  ASSERT_EQ(layers->GetSnow()->m_Parts.size(), 1u);
  EXPECT_EQ(layers->GetSnow()->m_Parts[0]->GetCapacity(), 100);
  auto deep = LoadText<VFXSnowLayer>("SnowVFX = { Layers = { { Max = 99999999, Texture = 'effects/flake.png' } } }");
  ASSERT_EQ(deep->GetSnow()->m_Parts.size(), 1u);
  EXPECT_EQ(deep->GetSnow()->m_Parts[0]->GetCapacity(), 10000);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Snow layer count 99999999 bounded to 10000"), 1);
  auto p2d = LoadText<VFXP2D>("VFXP2DEmitter = 'burst'", &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(p2d->GetSystem()->GroupCount(), 0);
  // Kind 2 is the constructor's value, so the string left the emitter as it was, even though it
  // spells a valid kind.
  EXPECT_EQ(p2d->GetEmitter()->m_FillMode, 2);
  EXPECT_EQ(log.Count(util::MSG_FATAL, ""), 0);
}

// The three kinds react differently to a refused name: a particle cutscene group stays but has no
// image, a snow layer is dropped while its neighbours stay, and a 2-D particle group is dropped.
TEST_F(PartCutsceneEntriesTest, PictureNamesOutsideTheContentAreRefused) {
  testutil::LogCapture log;
  auto scene = LoadText<ParticleSystem>(
      "ParticleCutscene = { Particles = { { Timeline = { { Name = 'Texture', Type = 6, Values = { "
      "{ Frame = 0, Value = '/etc/passwd' } } } } } } }");
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Refused particle texture name /etc/passwd"), 1);
  ASSERT_EQ(scene->GetGroups().size(), 1u);
  // No picture at all is set, so the refused name does not turn into a substitute image.
  EXPECT_EQ(scene->GetGroups()[0]->m_Sprite.GetImage(), nullptr);

  auto snow = LoadText<VFXSnowLayer>(
      "SnowVFX = { Layers = { { Texture = '../flake.png' }, { Texture = 'effects/flake.png' } } }");
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Refused snow texture name ../flake.png"), 1);
  // Only the second layer is left; the refused one does not stop the loop over the list.
  EXPECT_EQ(snow->GetSnow()->m_Parts.size(), 1u);

  // This name starts inside a folder but goes down one level and up two, so it ends above its
  // starting point. Checking only the beginning of the name would miss it.
  auto p2d = LoadText<VFXP2D>("Part2D = { { Image = 'a/../../b.png', MaxC = 3 } }");
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Refused particle image name a/../../b.png"), 1);
  EXPECT_EQ(p2d->GetSystem()->GroupCount(), 0);
}

}  // namespace
