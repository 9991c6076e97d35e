// Particle cutscene groups on a test clock with a seeded generator: the pool's
// refill rule, texture keys, emission direction, sphere sources, the colour
// ramps and the failures that leave a group emitting nothing.
#include "engine/cutscene/part_cutscene_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/cutscene/part_cutscene.h"
#include "engine/dd/manager.h"
#include "engine/num/random.h"
#include "engine/render/graphics.h"
#include "engine/util/frame_timer.h"
#include "tests/cutscene/lua_text.h"
#include "tests/util/log_capture.h"

namespace {

using cutscene::ParticleCutsceneGroup;
using cutscene::ParticleSystem;
using math::Vec2;
using Particle = vfx::CyclicFX::Particle;

// Steps particle groups by hand and checks pool slots, positions, velocities, colours and debug
// shapes directly, without drawing. Step moves the global frame clock and then updates the group,
// so both see the same time. SetUp puts the clock back to zero and seeds the generator, since both
// are shared by the whole process. The timeline tests skip the clock and use SetFrame, Advance or
// Apply. The constant here is the length of one frame at thirty frames a second.
constexpr float kFrame = 0.033333335f;

// Remembers every picture the group is asked to load, with the frame it was at.
class RecordingGroup : public ParticleCutsceneGroup {
 public:
  using ParticleCutsceneGroup::ParticleCutsceneGroup;
  // Records the request instead of loading, so no picture file is needed. The frame is read at the
  // moment of the call, which lets a test tell whether the group had already reached the key's
  // frame.
  void LoadTexture(const std::string& name) override { m_Loads.emplace_back(name, GetCurrentFrame()); }
  std::vector<std::pair<std::string, int32_t>> m_Loads;
};

// No graphics instance is made here; the screen size is set because the sphere sources correct
// their width by its aspect.
class PartCutsceneGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Graphics::SetScreenSize(1366, 768);
    num::Random::Instance().Seed(71);
    util::FrameTimer::Instance().m_TotalTime = 0.0f;
  }
  // One step of the test clock.
  void Step(ParticleCutsceneGroup& group, float dt) {
    // The clock has to move before Update, so that the update works with the time at the end of
    // the step.
    util::FrameTimer::Instance().m_TotalTime += dt;
    group.Update(dt);
  }
  static int32_t Live(const ParticleCutsceneGroup& group) {
    // Counts by asking each slot rather than trusting m_LiveCount, which is itself checked in some
    // tests.
    int32_t n = 0;
    for (int32_t i = 0; i < group.GetCapacity(); ++i) n += group.GetParticles()[i].IsLive() ? 1 : 0;
    return n;
  }

  // The groups are built with a pointer to this system. As a fixture member it outlives the local
  // groups of each test.
  ParticleSystem m_System;
};

// 120 steps of 0.05 cover six seconds, three times a particle's life. Each slot's last birth time
// is remembered, and a changed spawnTime on a live particle is taken as a new birth.
TEST_F(PartCutsceneGroupTest, APoolOfTenWithTwoSecondLivesRefillsOnlyDeadSlots) {
  ParticleCutsceneGroup group(&m_System);
  group.ResizePool(10);
  group.m_LifespanMin = group.m_LifespanMax = 2.0f;
  // -1 marks a slot that has had no particle yet, so its first birth is not counted as a refill.
  std::vector<float> born(10, -1.0f);
  int32_t refills = 0;
  for (int step = 0; step < 120; ++step) {
    // Must be read before the step, since afterwards a reused slot looks just as live as one that
    // never died.
    std::vector<bool> wasLive(10);
    for (int i = 0; i < 10; ++i) wasLive[i] = group.GetParticles()[i].IsLive();
    Step(group, 0.05f);
    EXPECT_LE(group.m_LiveCount, 10);
    for (int i = 0; i < 10; ++i) {
      const Particle& p = group.GetParticles()[i];
      if (p.spawnTime == born[i] || !p.IsLive()) continue;
      // A new birth in this slot: the particle before it must have died.
      EXPECT_FALSE(wasLive[i]) << "slot " << i << " at step " << step;
      if (born[i] >= 0.0f) {
        // Two births in one slot must be a full life of 2 seconds apart; the 0.001 allows for
        // rounding in the summed clock.
        EXPECT_GE(p.spawnTime - born[i], 2.0f - 0.001f) << "slot " << i;
        ++refills;
      }
      born[i] = p.spawnTime;
    }
    // By now 31 steps, or 1.55 seconds, have passed: later than the first second and earlier than
    // the first possible death at 2.
    if (step == 30) {
      EXPECT_EQ(Live(group), 10);  // full after its first second
    }
  }
  EXPECT_GE(refills, 10);  // every slot came round again in six seconds
}

TEST_F(PartCutsceneGroupTest, TheTextureSwitchesOnItsKeyFramesOnlyAndAJumpSkipsTheSwitch) {
  RecordingGroup group(&m_System);
  ASSERT_TRUE(group.GetTimeline().SetStringKey("Texture", 0, "effects/a.png"));
  ASSERT_TRUE(group.GetTimeline().SetStringKey("Texture", 60, "effects/b.png"));
  group.SetFrame(0);
  ASSERT_EQ(group.m_Loads.size(), 1u);
  EXPECT_EQ(group.m_Loads[0], std::make_pair(std::string("effects/a.png"), 0));
  // Frame by frame (a little over a frame each step) through 60 and on to 70.
  while (group.GetCurrentFrame() < 70) group.Advance(kFrame * 1.001f);
  ASSERT_EQ(group.m_Loads.size(), 2u);
  EXPECT_EQ(group.m_Loads[1], std::make_pair(std::string("effects/b.png"), 60));

  // From 50, one step of twenty frames lands on 70 and loads nothing.
  group.SetFrame(50);
  // Drops whatever the move to frame 50 may have loaded, so that only the jump is judged.
  group.m_Loads.clear();
  // 20.5 frames from 50 gives 70.5, hence frame 70, with the half frame as margin against
  // rounding. The key at 60 is passed over but never landed on, and a texture loads only when its
  // key's own frame is reached.
  group.Advance(20.5f * kFrame);
  EXPECT_EQ(group.GetCurrentFrame(), 70);
  EXPECT_TRUE(group.m_Loads.empty());
}

TEST_F(PartCutsceneGroupTest, DirectionNinetyWithoutSpreadSendsParticlesLeft) {
  ParticleCutsceneGroup group(&m_System);
  group.ResizePool(20);
  group.m_LifespanMin = group.m_LifespanMax = 5.0f;
  group.m_Direction = 90.0f;
  group.m_DirRandom = 0.0f;
  group.m_InitialForce = 0.5f;
  Step(group, 0.5f);
  // Guards against a loop that finds no live particles and so checks nothing. Half a second is
  // half the time a pool needs to fill.
  ASSERT_GT(Live(group), 5);
  for (int32_t i = 0; i < group.GetCapacity(); ++i) {
    const Particle& p = group.GetParticles()[i];
    if (!p.IsLive()) continue;
    EXPECT_GE(-p.velocity.x, 0.8f * 0.5f - 1e-4f);
    EXPECT_LE(-p.velocity.x, 1.2f * 0.5f + 1e-4f);
    EXPECT_NEAR(p.velocity.y, 0.0f, 0.001f * 0.6f);
  }
}

TEST_F(PartCutsceneGroupTest, SphereSourcesPlaceParticlesOnOrInsideTheAspectCorrectedEllipse) {
  // About 0.562. The horizontal radius is multiplied by it, so a source 0.2 wide reaches about
  // 0.112 to each side in screen units.
  const float aspect = 768.0f / 1366.0f;
  struct Case {
    const char* type;
    bool onRim;
  };
  for (const Case& c : {Case{"unit_sphere", true}, Case{"sphere", false}, Case{"burst_sphere", false}}) {
    SCOPED_TRACE(c.type);
    ParticleCutsceneGroup group(&m_System);
    group.SetSource(c.type);
    ASSERT_NE(group.GetSource(), nullptr);
    EXPECT_EQ(group.GetSource()->m_TypeName, c.type);
    group.ResizePool(50);
    group.m_LifespanMin = group.m_LifespanMax = 5.0f;
    group.m_InitialForce = 0.0f;  // they stay where they were put
    group.m_EmitterPosition = Vec2(0.1f, -0.05f);
    group.m_SourceSize = Vec2(0.2f, 0.1f);
    Step(group, 1.0f);
    ASSERT_GT(Live(group), 40);
    // Starts above any radius the checks accept, so the first live particle replaces it.
    float smallest = 2.0f;
    for (int32_t i = 0; i < group.GetCapacity(); ++i) {
      const Particle& p = group.GetParticles()[i];
      if (!p.IsLive()) continue;
      // Takes off the emitter position and divides by each radius, which turns the ellipse into a
      // unit circle: r is 1 on the rim and less inside.
      const float dx = (p.position.x - 0.1f) / (0.2f * aspect), dy = (p.position.y + 0.05f) / 0.1f;
      const float r = std::sqrt(dx * dx + dy * dy);
      if (c.onRim) {
        EXPECT_NEAR(r, 1.0f, 1e-4f);
      }
      EXPECT_LE(r, 1.0f + 1e-4f);
      smallest = std::min(smallest, r);
    }
    if (!c.onRim) {
      // At least one particle must lie within half the radius; otherwise a source that only used
      // the rim would pass as a filled one.
      EXPECT_LT(smallest, 0.5f);
    }
  }
}

TEST_F(PartCutsceneGroupTest, ABurstSourceTurnsVelocitiesOutward) {
  ParticleCutsceneGroup group(&m_System);
  group.SetSource("BURST_SPHERE");
  group.ResizePool(30);
  group.m_LifespanMin = group.m_LifespanMax = 5.0f;
  group.m_InitialForce = 0.3f;
  // The widest spread, so that velocities start out in all directions and many would point inward
  // if the source did not turn them.
  group.m_DirRandom = 180.0f;
  Step(group, 1.0f);
  for (int32_t i = 0; i < group.GetCapacity(); ++i) {
    const Particle& p = group.GetParticles()[i];
    if (!p.IsLive()) continue;
    const Vec2 out = p.position - group.m_EmitterPosition;
    // A product that is not negative means position and velocity have the same sign on that axis.
    // For example, an offset of -0.1 with a velocity of -0.2 gives 0.02. The small allowance
    // covers values next to zero.
    EXPECT_GE(out.x * p.velocity.x, -1e-6f);
    EXPECT_GE(out.y * p.velocity.y, -1e-6f);
  }
}

TEST_F(PartCutsceneGroupTest, AnEndColourWithoutAlphaFadesParticlesOutOverTheirLife) {
  ParticleCutsceneGroup group(&m_System);
  ASSERT_TRUE(group.GetTimeline().SetVec4Key("ColorEnd", 0, math::Vec4(1.0f, 0.5f, 0.0f, 0.0f)));
  // The key reaches the ramps only when a frame is applied.
  group.Apply(0);
  // The ramps are stored as red, green, blue and alpha, so index 3 is alpha.
  const math::Ramp& alpha = group.m_ColourRamps[3];
  EXPECT_FLOAT_EQ(alpha.Sample(0.0f), 1.0f);
  EXPECT_NEAR(alpha.Sample(0.5f), 1.0f, 0.01f);  // the middle is white without a ColorMid key
  // Three quarters of the way through life is midway between the white middle, alpha 1, and the
  // end colour, alpha 0.
  EXPECT_NEAR(alpha.Sample(0.75f), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(alpha.Sample(1.0f), 0.0f);
  EXPECT_NEAR(group.m_ColourRamps[1].Sample(1.0f), 0.5f, 1e-6f);
  EXPECT_NEAR(group.m_ColourRamps[2].Sample(0.75f), 0.5f, 0.02f);
}

TEST_F(PartCutsceneGroupTest, AnUnknownSourceLogsAndEmitsNothingAndSoDoesAnEmptyPool) {
  testutil::LogCapture log;
  testutil::LuaText lua("G = { Name = 'g', MaxC = 10, Source = { Type = 'cube' } }");
  ASSERT_TRUE(lua.Ran());
  ParticleCutsceneGroup unknown(&m_System);
  // An unknown source type does not fail the load; the group exists, but without a source.
  EXPECT_TRUE(unknown.Load(lua.Global("G")));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "unable to create particle cutscene object cube"), 1);
  EXPECT_EQ(unknown.GetSource(), nullptr);
  EXPECT_FALSE(unknown.SourceHitTest(Vec2(0.5f, 0.5f)));
  Step(unknown, 1.0f);
  EXPECT_EQ(Live(unknown), 0);
  // Longer than the step, so particles born during it are still live when counted.
  unknown.m_LifespanMin = unknown.m_LifespanMax = 5.0f;
  unknown.SetSource("sphere");  // another source brings it back
  Step(unknown, 1.0f);
  EXPECT_GT(Live(unknown), 0);

  ParticleCutsceneGroup empty(&m_System);
  empty.ResizePool(0);
  Step(empty, 1.0f);
  EXPECT_EQ(empty.m_LiveCount, 0);
  EXPECT_EQ(empty.GetCapacity(), 0);
}

TEST_F(PartCutsceneGroupTest, ParticlesGrowFallAndTheEmitterFollowsItsTrack) {
  ParticleCutsceneGroup group(&m_System);
  group.ResizePool(1);
  group.m_InitialForce = 0.0f;
  group.m_LifespanMin = group.m_LifespanMax = 2.0f;
  group.m_PartSizeStart = 1.0f;
  group.m_PartSizeEnd = 3.0f;
  group.m_GravityVector = Vec2(0.0f, 2.0f);
  Step(group, 1.0005f);  // born once the ring's second is up, then aged by the same step
  // A reference into the pool, so it shows the slot's new values after each step. It stays usable
  // because the pool is not resized.
  const Particle& p = group.GetParticles()[0];
  ASSERT_TRUE(p.IsLive());
  EXPECT_NEAR(p.size.x, 2.0f, 0.01f);  // half its life: half way from 1 to 3
  const Vec2 start = p.position;
  const float fall = p.velocity.y;
  Step(group, 0.5f);
  EXPECT_NEAR(p.size.x, 2.5f, 0.01f);
  // Gravity is added to the velocity first, and the particle then moves with the new velocity: 2.0
  // over 0.5 seconds adds 1.0, and the sum is applied for 0.5 seconds.
  EXPECT_NEAR(p.position.y - start.y, (fall + 2.0f * 0.5f) * 0.5f, 1e-4f);
  group.SetUniformSize(true);
  Step(group, 0.25f);
  // At age 1.75 of 2 growth would have reached 2.75. With uniform size the particle keeps the 2.5
  // it had.
  EXPECT_NEAR(p.size.x, 2.5f, 0.01f);

  ASSERT_TRUE(group.GetTimeline().SetVec2Key("Pos", 0, Vec2(0.0f, 0.0f)));
  ASSERT_TRUE(group.GetTimeline().SetVec2Key("Pos", 30, Vec2(0.3f, 0.0f)));
  ASSERT_TRUE(group.GetTimeline().SetVec2Key("Size", 0, Vec2(0.2f, 0.2f)));
  group.SetFrame(15);
  // Frame 15 is half way between the keys at 0 and 30. The world position adds 0.5, because
  // emitter positions are measured from the centre of the screen.
  EXPECT_NEAR(group.m_EmitterPosition.x, 0.15f, 0.01f);
  EXPECT_NEAR(group.GetEmitterWorldPosition().x, 0.65f, 0.01f);
  Vec2 centre, left, right;
  ASSERT_TRUE(group.BandAt(15, centre, left, right));
  EXPECT_NEAR(left.y, -0.2f, 1e-3f);  // across the path: the source size's height either side
  EXPECT_NEAR(right.y, 0.2f, 1e-3f);
  // The source is centred at y 0.5 with a height of 0.2 either way, so 0.6 is inside it and 0.9 is
  // not.
  EXPECT_TRUE(group.SourceHitTest(Vec2(0.65f, 0.6f)));
  EXPECT_FALSE(group.SourceHitTest(Vec2(0.65f, 0.9f)));
}

TEST_F(PartCutsceneGroupTest, TheEditorOverlayShowsTheSourceTheSpreadAndTheBandAlongThePath) {
  ParticleCutsceneGroup group(&m_System);
  group.m_EmitterPosition = Vec2(0.1f, 0.0f);
  dd::Manager& dd = dd::Manager::Instance();
  // The manager is shared and collects shapes until cleared, so leftovers would spoil the counts.
  dd.Clear();
  group.DebugDraw(Vec2(0.0f, 0.0f), 1.0f, 0u);
  EXPECT_EQ(dd.GetCircleCount(), 0u);  // the source only with flag bit 0
  ASSERT_EQ(dd.GetFanCount(), 1u);
  EXPECT_NEAR(dd.GetFan(0).m_Centre.x, 0.6f, 1e-6f);

  ASSERT_TRUE(group.GetTimeline().SetVec2Key("Pos", 0, Vec2(-0.2f, 0.0f)));
  ASSERT_TRUE(group.GetTimeline().SetVec2Key("Pos", 99, Vec2(0.2f, 0.0f)));
  dd.Clear();
  group.DebugDraw(Vec2(0.0f, 0.0f), 1.0f, 1u);
  ASSERT_EQ(dd.GetCircleCount(), 1u);
  EXPECT_EQ(dd.GetCircle(0).m_Colour, 0xFFFF0000u);
  EXPECT_NEAR(dd.GetCircle(0).m_Scale.x, 0.2f, 1e-6f);
  // Keys at 0 and 99 span 100 frames, which gives 99 path segments and 100 bands, 199 lines in
  // all.
  EXPECT_EQ(dd.GetLineCount(), 99u + 100u);  // the path between frames and a band across each
  dd.Clear();
}

}  // namespace
