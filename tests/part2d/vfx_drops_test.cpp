// Drop emitters: when drops are spawned, how they fall and splash, the splash
// timer and particles, the bounded pool, the keys read and written, and the
// two batches they draw in.

#include <gtest/gtest.h>

#include <string>

#include "engine/part2d/vfx_drops.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/memory_file.h"
#include "tests/part2d/part2d_fixture.h"

namespace {

namespace sh = script::ScriptHelper;
using math::Vec2;
using vfx::VFXDrops;

// Emitters are set up through a real script file and checked through their saved text, so most
// tests also exercise loading.
class DropsTest : public part2dtest::Part2DTest {
 protected:
  // The emitter loaded from a table of the given keys.
  void Load(VFXDrops& drops, const std::string& keys) {
    sh::LuaState* state = sh::CreateEmptyState();
    ASSERT_NE(state, nullptr);
    // The keys are pasted between the braces of T, so they must be valid table fields. Each call
    // overwrites the same file. A failed ASSERT in this helper ends only the helper, not the test
    // that called it.
    m_Dir.Write("drop.lua", "T = { " + keys + " }\n");
    ASSERT_TRUE(sh::DoFile(state, "drop.lua"));
    drops.Load(sh::GetGlobalTable(state, "T"));
    LuaPlus::LuaState::Destroy(state);
  }
  static std::string Written(const VFXDrops& drops) {
    script::WriteLua w;
    w.OpenMemory();
    drops.Save(w);
    auto* file = static_cast<util::MemoryFile*>(w.GetFile());
    return std::string(reinterpret_cast<const char*>(file->Data()), file->Size());
  }
  static int Splashing(const VFXDrops& drops) {
    int n = 0;
    // Both flags are required, so a splashing flag left on a freed record would not be counted.
    for (const VFXDrops::Drop& d : drops.GetDrops()) n += d.active && d.splashing ? 1 : 0;
    return n;
  }
};

TEST_F(DropsTest, SpawnTimingFollowsTheFrequencyAndTheRandomDelay) {
  VFXDrops drops(nullptr);
  // m_Frequency is the time between drops in seconds, and zero turns spawning off. Later tests set
  // it to zero to watch existing drops without new ones joining them.
  EXPECT_EQ(drops.m_Frequency, 0.0f);
  drops.Tick(5.0f);
  EXPECT_EQ(drops.GetActiveCount(), 0) << "a fresh emitter spawns nothing";

  // 0.25 s between drops over one tick of 1 s: three, the comparison being strict.
  Load(drops, "From = { 0.5, 0 }, To = { 0.5, 1 }, Acceleration = 0.01, Frequency = 0.25");
  EXPECT_EQ(drops.GetDrops().size(), size_t(VFXDrops::kInitialPool));
  // The clock runs 1.0, 0.75, 0.5, 0.25, losing one interval per drop, and stops when 0.25 is no
  // longer greater than 0.25. That remainder is kept for the next tick.
  drops.Tick(1.0f);
  EXPECT_EQ(drops.GetActiveCount(), 3);
  EXPECT_FLOAT_EQ(drops.GetClock(), 0.25f);

  VFXDrops delayed(nullptr);
  Load(delayed, "Acceleration = 0.01, Frequency = 0.25, RandomDelay = 2");
  // The first drop needs only the 0.25 s interval; the random delay applies from the second one
  // on.
  delayed.Tick(0.3f);
  ASSERT_EQ(delayed.GetActiveCount(), 1);
  const float delay = delayed.GetDelay();
  EXPECT_GT(delay, 0.0f);
  EXPECT_LE(delay, 2.0f);
  // The next drop waits until the clock passes the delay plus the frequency.
  const float wait = delay + 0.25f - delayed.GetClock();
  delayed.Tick(wait - 0.01f);
  EXPECT_EQ(delayed.GetActiveCount(), 1);
  delayed.Tick(0.02f);
  EXPECT_EQ(delayed.GetActiveCount(), 2);
}

TEST_F(DropsTest, DropsFallSplashAndFreeTheirRecords) {
  struct Case {
    const char* name;
    const char* keys;
    Vec2 direction;
    int splashingAfterFirstTick;
  };
  // A path of no length has no direction to normalize, so the emitter falls back to 0, 1. Its
  // drops have already arrived when they appear.
  const Case cases[] = {
      {"From equal to To splashes at once", "From = { 0.3, 0.3 }, To = { 0.3, 0.3 }, Frequency = 0.5", {0.0f, 1.0f}, 1},
      {"a long path does not", "From = { 0, 0 }, To = { 1, 0 }, Frequency = 0.5", {1.0f, 0.0f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VFXDrops drops(nullptr);
    Load(drops, c.keys);
    EXPECT_TRUE(math::Vec2Equal(drops.m_Direction, c.direction));
    // 0.6 s passes the 0.5 s interval once, so exactly one drop exists to check.
    drops.Tick(0.6f);
    ASSERT_EQ(drops.GetActiveCount(), 1);
    EXPECT_EQ(Splashing(drops), c.splashingAfterFirstTick);
  }

  // No splash part and no animation: the splash lasts its 1 s timer.
  VFXDrops drops(nullptr);
  Load(drops, "From = { 0.3, 0.3 }, To = { 0.3, 0.3 }, Frequency = 0.5");
  drops.Tick(0.6f);
  ASSERT_EQ(Splashing(drops), 1);
  // About 0.1 s is left on the clock, so another 0.5 s would spawn a second drop and spoil the
  // count of the first.
  drops.m_Frequency = 0.0f;
  drops.Tick(0.5f);
  EXPECT_EQ(drops.GetActiveCount(), 1);
  // The splash has now run 0.95 s of its 1 s; the next tick takes it to 1.05 and frees the record.
  drops.Tick(0.45f);
  EXPECT_EQ(drops.GetActiveCount(), 1);
  drops.Tick(0.1f);
  EXPECT_EQ(drops.GetActiveCount(), 0) << "freed once its timer ran out";

  // Without acceleration a drop never moves and never splashes.
  VFXDrops still(nullptr);
  still.SetPath(Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f), 0.0f, 0.5f);
  EXPECT_EQ(still.m_Acceleration, 0.0f);
  // This emitter is set up by SetPath and not by Load, so the test asks for a record itself before
  // reading record 0 below.
  still.ReservePool(1);
  still.Tick(0.6f);
  for (int i = 0; i < 10; ++i) still.Tick(1.0f);
  EXPECT_EQ(Splashing(still), 0);
  EXPECT_TRUE(math::Vec2Equal(still.GetDrops()[0].position, Vec2(0.0f, 0.0f)));
}

TEST_F(DropsTest, ArrivingDropsBurstTheirOwnSplashSystem) {
  // GenRate is 0, so the five live particles checked below must come from the burst on arrival and
  // not from steady emission.
  Group("splash.p2d", "MaxC = 5, Lifespan = { 0.5, 0.5 }, GenRate = 0");
  VFXDrops drops(nullptr);
  Load(drops, "SplashPart = 'splash.p2d', From = { 0.2, 0.2 }, To = { 0.2, 0.2 }, Frequency = 0.5");
  ASSERT_NE(drops.GetSplashTemplate(), nullptr);
  for (const VFXDrops::Drop& d : drops.GetDrops()) ASSERT_NE(d.splashSystem, nullptr) << "a copy per record";
  drops.Tick(0.6f);
  ASSERT_EQ(Splashing(drops), 1);
  // This points at a record inside the pool. Spawning is switched off before the next tick, so the
  // pool has no reason to grow and move it.
  const VFXDrops::Drop* splash = nullptr;
  for (const VFXDrops::Drop& d : drops.GetDrops()) {
    if (d.active) splash = &d;
  }
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(LiveCount(*splash->splashSystem->GetGroup(0)), 5) << "the group's whole capacity";
  EXPECT_NEAR(splash->splashSystem->GetGroup(0)->GetParticles()[0].position.x, 0.2f, 1e-5f);
  drops.m_Frequency = 0.0f;
  // The particles live 0.5 s and the timer 1 s, so by now only the timer keeps the record in use.
  drops.Tick(0.9f);
  EXPECT_EQ(drops.GetActiveCount(), 1) << "the timer still runs";
  drops.Tick(0.2f);
  EXPECT_EQ(drops.GetActiveCount(), 0) << "timer out and no particle left";
  // The freed record still holds its splash system, with no live particles in it.
  EXPECT_FALSE(splash->splashSystem->HasLiveParticles());
}

TEST_F(DropsTest, ThePoolIsBounded) {
  VFXDrops drops(nullptr);
  Load(drops, "From = { 0, 0 }, To = { 0, 1 }, Acceleration = 0.01, Frequency = 0.000001");
  // At one drop per microsecond, 10 s asks for about ten million drops, so spawning has to stop at
  // kMaxPool. Keeping the unspent time would bring the same backlog back on every later tick.
  drops.Tick(10.0f);
  EXPECT_EQ(drops.GetActiveCount(), VFXDrops::kMaxPool);
  EXPECT_EQ(drops.GetDrops().size(), size_t(VFXDrops::kMaxPool));
  EXPECT_EQ(drops.GetClock(), 0.0f) << "the rest of the clock is dropped";
  drops.Tick(10.0f);
  EXPECT_EQ(drops.GetDrops().size(), size_t(VFXDrops::kMaxPool));
  drops.Reset();
  EXPECT_EQ(drops.GetActiveCount(), 0);
  EXPECT_EQ(drops.AddDrop(true), 0) << "the first free record is reused";
}

TEST_F(DropsTest, KeysAreReadAndWrittenAsTheirDefaultsSay) {
  VFXDrops drops(nullptr);
  Load(drops, "");
  EXPECT_TRUE(math::Vec2Equal(drops.m_From, Vec2(0.5f, 0.0f)));
  EXPECT_TRUE(math::Vec2Equal(drops.m_To, Vec2(0.5f, 1.0f)));
  EXPECT_EQ(drops.m_Acceleration, 1.0f);
  EXPECT_EQ(drops.m_Frequency, 1.0f);
  // Nothing to draw: neither sprite key is written, nor the zero wiggle and delay.
  const std::string bare = Written(drops);
  for (const char* key : {"DropSprite", "SplashSprite", "DropPart", "SplashPart", "WiggleZone", "RandomDelay"}) {
    EXPECT_EQ(bare.find(key), std::string::npos) << key;
  }
  for (const char* key : {"VFXName", "From", "To", "Acceleration", "Frequency"}) {
    EXPECT_NE(bare.find(key), std::string::npos) << key;
  }

  // Negative values keep what the emitter had.
  Load(drops, "Acceleration = -3, Frequency = -1");
  EXPECT_EQ(drops.m_Acceleration, 1.0f);
  EXPECT_EQ(drops.m_Frequency, 1.0f);

  // The picture and the particle file must exist before the load below, which looks them up by
  // name.
  Solid("drop.png", 10, 20);
  Group("trail.p2d", "MaxC = 4");
  // The fractions are sums of powers of two, so they are exact as floats and rounding cannot upset
  // the text comparison.
  const std::string full =
      "VFXName = 'rain', DropSprite = 'drop.png', SplashSprite = 'drop.png', DropPart = 'trail.p2d', "
      "From = { 0.25, 0.125 }, To = { 0.75, 0.5 }, WiggleZone = { 0.0625, 0 }, Acceleration = 2, Frequency = 0.5, "
      "RandomDelay = 1.5";
  VFXDrops first(nullptr);
  Load(first, full);
  EXPECT_EQ(first.m_Name, "rain");
  EXPECT_NE(first.GetDropSystem(), nullptr);
  EXPECT_EQ(first.GetSplashTemplate(), nullptr);
  const std::string text = Written(first);
  VFXDrops second(nullptr);
  std::string body = text;
  // The saved text is a run of table fields, which Load can paste back between its braces; this
  // puts it all on one line.
  for (char& ch : body) {
    if (ch == '\n') ch = ' ';
  }
  Load(second, body);
  // Comparing one saved text with another covers every written key at once, without listing the
  // fields.
  EXPECT_EQ(Written(second), text);
  VFXDrops copy(nullptr);
  copy.CopyFrom(first);
  EXPECT_EQ(Written(copy), text);

  Vec2 min, max;
  first.GetBounds(&min, &max);
  // The path with its wiggle, grown by half the larger sprite (0.01 x 0.04).
  EXPECT_NEAR(min.x, 0.25f - 0.0625f - 0.005f, 1e-6f);
  // In numbers, x runs from 0.1825 to 0.8175 and y from 0.105 to 0.52. The y range gets only the
  // sprite margin, as the wiggle there is zero.
  EXPECT_NEAR(max.x, 0.75f + 0.0625f + 0.005f, 1e-6f);
  EXPECT_NEAR(min.y, 0.125f - 0.02f, 1e-6f);
  EXPECT_NEAR(max.y, 0.5f + 0.02f, 1e-6f);
}

TEST_F(DropsTest, FallingAndSplashingDropsDrawInOneBatchEach) {
  Solid("drop.png", 10, 20);
  VFXDrops drops(nullptr);
  Load(drops, "DropSprite = 'drop.png', SplashSprite = 'dot.png', From = { 0.5, 0 }, To = { 0.5, 1 }, "
              "Acceleration = 0.5, Frequency = 0.25");
  drops.Tick(1.0f);
  drops.SetPath(Vec2(0.2f, 0.2f), Vec2(0.2f, 0.2f), 1.0f, 0.25f);
  // The 0.25 s left over plus 0.3 makes 0.55, enough for two more drops. They take the new path,
  // while the three already falling carry on and do not splash.
  drops.Tick(0.3f);
  ASSERT_EQ(drops.GetActiveCount(), 5);
  ASSERT_EQ(Splashing(drops), 2) << "the two new drops, on a path of no length";
  graphics->m_Calls.clear();
  drops.Render(Vec2(0.0f, 0.0f), 2.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 2u);
  // Each drop is two triangles of six vertices in all, so three make 18 and two make 12.
  EXPECT_EQ(graphics->m_Calls[0].m_VertexCount, 18u) << "three falling drops";
  EXPECT_EQ(graphics->m_Calls[0].m_Textures[0], drops.m_DropSprite.GetImage());
  EXPECT_EQ(graphics->m_Calls[1].m_VertexCount, 12u) << "two splashes";
  // The scale of 2 passed to Render is applied to the stored base size.
  EXPECT_TRUE(math::Vec2Equal(drops.m_DropSprite.m_Size, drops.m_DropBaseSize * 2.0f));
}

}  // namespace
