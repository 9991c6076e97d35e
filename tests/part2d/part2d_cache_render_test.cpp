/*
 * Checks how pooled particle systems are handed out, released and reset, and what geometry and
 * call order come out when systems and effect sets are drawn. The cache is a process-wide
 * singleton, so its fixture empties it after each test. The render tests draw into a recording
 * graphics object: they clear its recorded calls, render, then read vertex counts, extents and
 * texture coordinates back. Small fakes stand in for videos and sets, so that what was taken,
 * ticked and drawn can be counted.
 */
#include <gtest/gtest.h>

#include "engine/part2d/effect_sets.h"
#include "engine/part2d/part2d_cache.h"
#include "tests/part2d/part2d_fixture.h"

namespace {

using math::Vec2;
using part2d::Part2D;
using part2d::Part2DCache;
using part2dtest::Part2DTest;

class Part2DCacheTest : public Part2DTest {
 protected:
  // The cache goes first: its pooled systems hold sprites, and the base TearDown deletes the
  // resources behind those.
  void TearDown() override {
    Part2DCache::Instance().Clear();
    Part2DTest::TearDown();
  }
  Part2DCache& Cache() { return Part2DCache::Instance(); }
};

TEST_F(Part2DCacheTest, PoolsFillToTheirSizeAndNamesMatchInAnyCase) {
  Group("burst.p2d", "MaxC = 7");
  // A pool of 3 is filled at once and one copy leaves it, so two stay free.
  Part2D* first = Cache().GetElement("burst.p2d", 3, false);
  ASSERT_NE(first, nullptr);
  Part2DCache::PART_CACHE* record = Cache().Find("BURST.P2D");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_Free.size(), 2u);
  EXPECT_EQ(first->GetGroup(0)->m_MaxC, 7);
  // The size argument counts only when the record is made: asking with 0 here takes from the
  // existing pool, 2 down to 1.
  Part2D* second = Cache().GetElement("Burst.P2D", 0, false);
  EXPECT_EQ(record->m_Free.size(), 1u) << "the same record";
  EXPECT_EQ(Cache().GetElement("burst.p2d", 0, true), nullptr) << "preparing hands nothing out";
  Cache().ReleaseElement(first);
  Cache().ReleaseElement(second);
  // 1 free copy plus the 2 released gives 3 again, which also shows that the preparing call above
  // took nothing out.
  EXPECT_EQ(record->m_Free.size(), 3u);

  Group("lone.p2d", "");
  Part2D* lone = Cache().GetElement("lone.p2d", 0, false);
  ASSERT_NE(lone, nullptr);
  EXPECT_EQ(Cache().Find("lone.p2d")->m_PoolSize, 0);
  EXPECT_TRUE(Cache().Find("lone.p2d")->m_Free.empty()) << "exactly one copy, handed out";
  Cache().ReleaseElement(lone);
}

TEST_F(Part2DCacheTest, InvalidFilesAreRememberedAndForeignSystemsDeleted) {
  // A failed load returns null but still leaves a record, with m_Valid false, and later requests
  // are answered from that record.
  EXPECT_EQ(Cache().GetElement("missing.p2d", 2, false), nullptr);
  ASSERT_NE(Cache().Find("missing.p2d"), nullptr);
  EXPECT_FALSE(Cache().Find("missing.p2d")->m_Valid);
  Group("missing.p2d", "");  // appears later: still remembered as invalid
  EXPECT_EQ(Cache().GetElement("MISSING.p2d", 2, false), nullptr);
  Part2D* loose = new Part2D();  // not from the cache; deleted (a leak checker sees otherwise)
  loose->m_Name = "nowhere.p2d";
  Cache().ReleaseElement(loose);
  Cache().ReleaseElement(nullptr);
}

TEST_F(Part2DCacheTest, ReleasedCopiesComeBackResetButKeepTheirPlacement) {
  Group("reset.p2d", "Lifespan = { 10, 10 }, Color = { { 1, 1, 1, 1 } }");
  // With a pool of 1 the next request has to return this same object; the pointer check further
  // down makes sure the reset is tested on a used copy.
  Part2D* sys = Cache().GetElement("reset.p2d", 1, false);
  sys->m_Origin = Vec2(0.3f, 0.4f);
  sys->m_Mirror = true;
  sys->SetTint(math::Vec4(1.0f, 0.0f, 0.0f, 1.0f));
  // At the default interval of 1/60 s, 0.05 s is enough for several births, and lives of 10 s keep
  // them alive until the release.
  sys->Emit(0.05f, Vec2(), Vec2(), true);
  ASSERT_TRUE(sys->HasLiveParticles());
  Cache().ReleaseElement(sys);
  Part2D* again = Cache().GetElement("reset.p2d", 1, false);
  ASSERT_EQ(again, sys);
  EXPECT_FALSE(again->HasLiveParticles());
  // White again: the red tint would have left 0xFFFF0000 here.
  EXPECT_EQ(again->GetGroup(0)->m_Ramp[0], 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(again->GetGroup(0)->m_Clock, 0.0f);
  // Mirror and origin survive the reset, so whoever receives a pooled copy must set both or
  // inherit the previous user's placement.
  EXPECT_TRUE(again->m_Mirror);
  EXPECT_FLOAT_EQ(again->m_Origin.x, 0.3f);
  Cache().ReleaseElement(again);
}

class Part2DRenderTest : public Part2DTest {};

TEST_F(Part2DRenderTest, QuadsLieAlongTheMotionStretchMirrorAndBatch) {
  Part2D sys;
  ASSERT_TRUE(sys.Load(Group("r.p2d", "MaxC = 4000, SizeFromMin = { 0.1, 0.2 }, SizeFromMax = { 0.1, 0.2 },"
                                      "LockSize = 1, StretchSpeed = 1, Additive = 1, Lifespan = { 10, 10 }")));
  part2d::Part2DGroup& g = *sys.GetGroup(0);
  part2d::Particle* p = g.Spawn(Vec2(0.5f, 0.5f));
  // Spawn picks a random velocity, so motion is fixed by hand: speed 0.2 times StretchSpeed 1
  // gives the 0.2 of stretch measured below.
  p->direction = Vec2(1.0f, 0.0f);
  p->speed = 0.2f;
  graphics->m_Calls.clear();
  sys.Render(Vec2(), 1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const NullDrawCall& call = graphics->m_Calls[0];
  EXPECT_EQ(call.m_VertexCount, 6u);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const Vertex2D& v : call.m_Vertices2D) {
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  // Length (stretch 0.2 + height 0.2) along x, width 0.1 of the render width across.
  EXPECT_NEAR(maxX - minX, 0.4f * 1000.0f, 0.01f);
  EXPECT_NEAR(maxY - minY, 0.1f * 1000.0f, 0.01f);
  const float u = call.m_Vertices2D[0].u;
  sys.m_Mirror = true;
  graphics->m_Calls.clear();
  sys.Render(Vec2(), 1.0f);
  EXPECT_NEAR(graphics->m_Calls[0].m_Vertices2D[0].u, 1.0f - u, 1e-6f) << "mirrored texture";

  // Starts at 1 because one particle is alive already; 4000 quads of 6 vertices make the 24000.
  // The sum over both calls shows that no quad is lost where the batch is split.
  for (int i = 1; i < 4000; ++i) g.Spawn(Vec2(0.5f, 0.5f));
  graphics->m_Calls.clear();
  sys.Render(Vec2(), 1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 2u) << "24000 vertices in batches below 20000";
  EXPECT_EQ(graphics->m_Calls[0].m_VertexCount + graphics->m_Calls[1].m_VertexCount, 24000u);
  EXPECT_LT(graphics->m_Calls[0].m_VertexCount, 20000u);
}

TEST_F(Part2DRenderTest, AnimatedSpritesDrawTheirFrameAtEachParticlesClock) {
  Solid("sheet.png", 64, 16);
  Script("set.lua", "{ Name = \"spark\", ImageFile = \"sheet.png\", SpriteC = 4, GridU = 4, FrameTime = 4 },");
  ASSERT_TRUE(Set().AddSet("set.lua", true));
  Part2D sys;
  ASSERT_TRUE(sys.Load(File("a.p2d", "Part2D = { { Image = 'spark', Lifespan = { 10, 10 } } }\n")));
  sys.GetGroup(0)->Spawn(Vec2(0.5f, 0.5f));
  // 0.3 s at 4 frames per second is 1.2, so frame 1, which spans u 0.25 to 0.5. Progress through
  // the 10 s life is only 0.03 and would still pick frame 0.
  sys.Update(0.3f);  // frame 1 of 4 at four frames per second
  graphics->m_Calls.clear();
  sys.Render(Vec2(), 1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  float minU = 1.0f, maxU = 0.0f;
  for (const Vertex2D& v : graphics->m_Calls[0].m_Vertices2D) minU = std::min(minU, v.u), maxU = std::max(maxU, v.u);
  EXPECT_NEAR(minU, 0.25f, 0.02f);
  EXPECT_NEAR(maxU, 0.5f, 0.02f);
}

// A video that counts what the set asks of it.
class FakeVideo : public vfx::SetVideo {
 public:
  int32_t FrameCount() const override { return m_Frames; }
  // Ten frames of 0.1 s make a video of one second, so elapsed seconds equal the fraction
  // travelled.
  float FrameTime() const override { return 0.1f; }
  float Time() const override { return m_Time; }
  void Tick(float dt, bool) override { m_Time += dt; }
  void Render(const Vec2& origin, float) override { m_Drawn = origin; ++m_Draws; }
  void Restart() override { m_Time = 0.0f; }
  int32_t m_Frames = 10;
  float m_Time = 0.0f;
  Vec2 m_Drawn;
  int m_Draws = 0;
};

// m_Taken is the number of videos currently out: the source creates them and deletes them on
// return, so a set must give back each one it took.
class FakeVideoSource : public vfx::SetVideoSource {
 public:
  vfx::SetVideo* GetVideo(const std::string&) override { ++m_Taken; return new FakeVideo(); }
  void ReleaseVideo(vfx::SetVideo* video) override { --m_Taken; delete video; }
  int m_Taken = 0;
};

TEST_F(Part2DRenderTest, VideoSetsTravelFromStartToEndWithOneToTwentyEntries) {
  FakeVideoSource source;
  vfx::SetVideoSource::Register(&source);
  {
    vfx::VideoSFXSet set(nullptr);
    // Counts are held between 1 and 20. The same set is loaded three times, so m_Taken also shows
    // that a reload returns the old videos: 3 at the end, not 1 + 20 + 3.
    for (const auto& [count, entries] : {std::pair{0, 1}, std::pair{50, 20}, std::pair{3, 3}}) {
      set.Load("clip", count);
      EXPECT_EQ(set.m_Entries.size(), static_cast<size_t>(entries)) << count;
      EXPECT_EQ(source.m_Taken, entries) << count;
    }
    for (int i = 0; i < 4; ++i) set.Play(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f));
    EXPECT_TRUE(set.IsPlaying());
    auto* video = static_cast<FakeVideo*>(set.m_Entries[0].video);
    set.Tick(0.5f);
    // A step of 0 adds no time, so the offset read next belongs to 0.5 s whether the set places an
    // entry before or after ticking its video.
    set.Tick(0.0f);
    EXPECT_NEAR(set.m_Entries[0].drawOffset.x, 0.5f - 0.5f, 1e-5f) << "halfway through a one-second video";
    set.Render(Vec2(9.0f, 9.0f), 3.0f);
    EXPECT_NEAR(video->m_Drawn.x, 0.0f, 1e-5f) << "drawn at the entry's offset, not the set's";
    // 0.5 + 0.6 = 1.1 s is past the one-second end, which stops the set.
    set.Tick(0.6f);
    EXPECT_FALSE(set.IsPlaying());
    video->m_Frames = 0;
    set.Play(Vec2(0.2f, 0.2f), Vec2(1.0f, 1.0f));
    set.Tick(0.1f);
    EXPECT_FLOAT_EQ(set.m_Entries[0].drawOffset.x, 0.2f) << "a video of length 0 stays at its start";
  }
  EXPECT_EQ(source.m_Taken, 0) << "every video went back";
  // The registered pointer refers to a local object, so it must be cleared before the function
  // ends.
  vfx::SetVideoSource::Register(nullptr);
}

TEST_F(Part2DRenderTest, ManagersTickAndDrawTheirSetsInOrderAndParticleSetsEmit) {
  // Writes its tag when ticked and the upper-case letter when drawn ('a' - 32 is 'A'), so one
  // string holds the order of all calls.
  struct Log : vfx::SFXSet {
    Log(vfx::EffectMan* m, std::string* out, char tag) : SFXSet(m), m_Out(out), m_Tag(tag) {}
    void Render(const Vec2&, float) override { *m_Out += static_cast<char>(m_Tag - 32); }
    void Tick(float) override { *m_Out += m_Tag; }
    std::string* m_Out;
    char m_Tag;
  };
  // Declared before the manager and so destroyed after it, because the sets keep a pointer to this
  // string.
  std::string order;
  vfx::EffectMan man;
  man.Update(1.0f);
  man.Render(Vec2(), 1.0f);
  man.AddSet(new Log(&man, &order, 'a'));
  man.AddSet(new Log(&man, &order, 'b'));
  man.Update(1.0f);
  man.Render(Vec2(0.1f, 0.2f), 2.0f);
  EXPECT_EQ(order, "abAB");
  EXPECT_FLOAT_EQ(man.m_Zoom, 2.0f);

  vfx::Part2DSFXSet set(&man);
  set.Emit(3, Vec2());  // no system yet
  ASSERT_TRUE(set.Load(File("burst.p2d", "Part2D = { { Image = 'dot.png', Lifespan = { 9, 9 } },"
                                         " { Image = 'dot.png', IsSecondary = 1 } }\n")));
  // Raised after Load, so the system can only have the flag through the Emit that follows.
  set.m_Mirror = true;
  set.Emit(3, Vec2(0.5f, 0.5f));
  EXPECT_EQ(set.m_System->GetGroup(0)->m_Live, 3);
  EXPECT_EQ(set.m_System->GetGroup(1)->m_Live, 0);
  EXPECT_TRUE(set.m_System->m_Mirror);
  set.EmitSpread(20, Vec2(0.5f, 0.5f), Vec2(0.1f, 0.2f));
  // Walks the whole capacity, since live particles need not be contiguous. The three from Emit are
  // included and must lie in the same box, from the position to the position plus the spread.
  for (int i = 0; i < set.m_System->GetGroup(0)->m_MaxC; ++i) {
    const part2d::Particle& p = set.m_System->GetGroup(0)->GetParticles()[i];
    if (!p.alive) continue;
    EXPECT_GE(p.position.x, 0.5f);
    EXPECT_LE(p.position.x, 0.6f);
    EXPECT_LE(p.position.y, 0.7f);
  }
  EXPECT_EQ(set.m_System->GetGroup(0)->m_Live, 23);
  // A failed load returns false yet leaves a system in place, so callers must go by the result and
  // not by the pointer.
  EXPECT_FALSE(set.Load("none.p2d"));
  EXPECT_NE(set.m_System, nullptr) << "the new system stays";
}

}  // namespace
