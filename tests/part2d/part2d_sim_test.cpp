/*
 * Steps particle systems by hand and checks births, deaths, colours, forces and emitters against
 * values worked out on paper. Most tests load one group from a line of keys, spawn or emit into
 * it, call Update with a small time step and read the particle slots back. Forces are applied
 * directly to hand-made particles, so movement by speed does not mix into the result. Groups also
 * act on one another: a death can feed a second group through a trigger index or a death action.
 * The random generators are seeded by the shared fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/part2d/part2d_force.h"
#include "engine/vfx/unified_environment.h"
#include "tests/part2d/part2d_fixture.h"

namespace {

using math::Vec2;
using part2d::Part2D;
using part2d::Part2DGroup;
using part2d::Particle;
using part2dtest::Part2DTest;

class Part2DSimTest : public Part2DTest {
 protected:
  // A loaded one-group system; the group is returned.
  Part2DGroup* Load(const std::string& keys) {
    // Expected, not asserted, because the asserting macros need a function that returns void.
    EXPECT_TRUE(sys.Load(Group("g.p2d", keys)));
    return sys.GetGroup(0);
  }
  // A still particle at p.
  static Particle At(const Vec2& p, const Vec2& velocity = Vec2()) {
    Particle q;
    q.alive = true;
    q.position = p;
    q.speed = velocity.Length();
    // Keeps the rule that direction has length 1 and speed carries the magnitude; a still particle
    // gets a zero direction instead of a division by 0.
    q.direction = q.speed > 0.0f ? velocity / q.speed : Vec2();
    return q;
  }
  // The system goes before the fixture deletes the resources its sprites hold.
  void TearDown() override {
    m_System.reset();
    Part2DTest::TearDown();
  }
  // Must stay above sys, which is bound to this object when the members are initialised in order.
  // After TearDown resets the pointer, sys may no longer be used.
  std::unique_ptr<Part2D> m_System = std::make_unique<Part2D>();
  Part2D& sys = *m_System;
};

TEST_F(Part2DSimTest, EmissionFollowsTheClockAndNeverStalls) {
  struct Case {
    const char* keys;
    float dt;
    bool emitAll;
    int born;
    float clock;
  };
  // Time gathers in the clock and each birth takes one interval from it. From 0.04 s at 1/60 s,
  // one birth leaves 0.0233 and two leave 0.0067. With emitAll off at most one is born per call
  // and the rest waits. An interval of 0 emits nothing.
  const Case cases[] = {
      {"GenRate = 1/60", 0.04f, false, 1, 0.04f - 1.0f / 60.0f},
      {"GenRate = 1/60", 0.04f, true, 2, 0.04f - 2.0f / 60.0f},
      {"GenRate = 0", 1.0f, true, 0, 0.0f},
      {"GenRate = 1/60", 0.01f, true, 0, 0.01f},
      // Full after three: the rest of a long clock is dropped.
      {"GenRate = 0.000001, MaxC = 3", 100.0f, true, 3, 0.0f},
  };
  for (const Case& c : cases) {
    Part2D s;
    ASSERT_TRUE(s.Load(Group("e.p2d", c.keys)));
    Part2DGroup& g = *s.GetGroup(0);
    EXPECT_EQ(s.Emit(c.dt, Vec2(0.5f, 0.5f), Vec2(), c.emitAll), c.born > 0) << c.keys;
    EXPECT_EQ(g.m_Live, c.born) << c.keys;
    EXPECT_NEAR(g.m_Clock, c.clock, 1e-5f) << c.keys;
  }
  Part2D secondary;
  ASSERT_TRUE(secondary.Load(Group("s.p2d", "IsSecondary = 1")));
  // Secondary groups ignore both Emit and SpawnAll; they are filled by the deaths of other groups
  // or by a direct Spawn.
  EXPECT_FALSE(secondary.Emit(1.0f, Vec2(), Vec2(), true));
  secondary.SpawnAll(Vec2());
  EXPECT_EQ(secondary.GetGroup(0)->m_Live, 0);
  Part2D bare;
  ASSERT_TRUE(bare.Load(File("bare.p2d", "Part2D = { { } }\n")));
  EXPECT_FALSE(bare.Emit(1.0f, Vec2(), Vec2(), true)) << "no picture, no particles";
}

TEST_F(Part2DSimTest, SpawnedParticlesTakeTheGroupsRanges) {
  Part2DGroup* g = Load("MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 }, Offset = { 0.1, 0.2 }, Lifespan = { 0.5, 0.5 },"
                        "SizeFromMin = { 0.02, 0.5 }, SizeFromMax = { 0.02, 0.5 }, LockRect = 1, LockSize = 1");
  const Particle* p = g->Spawn(Vec2(0.3f, 0.3f));
  ASSERT_NE(p, nullptr);
  // The group's offset is added to the spawn point: 0.3 + 0.1 and 0.3 + 0.2.
  EXPECT_FLOAT_EQ(p->position.x, 0.4f);
  EXPECT_FLOAT_EQ(p->position.y, 0.5f);
  EXPECT_FLOAT_EQ(p->speed, 0.0f);
  // Even without speed a new particle has a direction of length 1 (0.36 + 0.64), so a minimum
  // speed set later has something to act along.
  EXPECT_NEAR(p->direction.x, 0.6f, 1e-6f);
  EXPECT_NEAR(p->direction.y, 0.8f, 1e-6f);
  // LockRect takes the width for the height, 0.02 in place of 0.5, and LockSize stops the size
  // from changing over the life.
  EXPECT_FLOAT_EQ(p->startSize.y, 0.02f) << "square particles";
  EXPECT_FLOAT_EQ(p->sizeChange.x, 0.0f);
  EXPECT_FLOAT_EQ(p->life.m_Duration, 0.5f);
  // The group's speed range is still 0, so the 0.25 comes from the minimum alone.
  g->m_MinSpeedMag = 0.25f;
  EXPECT_FLOAT_EQ(g->Spawn(Vec2())->speed, 0.25f);

  Part2D mirrored;
  ASSERT_TRUE(mirrored.Load(Group("m.p2d", "MinSpeed = { 0.2, 0 }, MaxSpeed = { 0.2, 0 }")));
  mirrored.m_Mirror = true;
  const Particle* q = mirrored.GetGroup(0)->Spawn(Vec2());
  // Mirroring turns the direction around in x and leaves the speed positive.
  EXPECT_FLOAT_EQ(q->direction.x, -1.0f);
  EXPECT_FLOAT_EQ(q->speed, 0.2f);

  Part2D fuzzy;
  ASSERT_TRUE(fuzzy.Load(Group("f.p2d", "FuzzyBirth = { 0.1, 0.1 }, FuzzyLife = 1, Lifespan = { 1, 3 }")));
  for (int i = 0; i < 20; ++i) {
    const Particle* f = fuzzy.GetGroup(0)->Spawn(Vec2());
    // Distance from the centre as a share of the box's half diagonal: 0 at the centre gives 3 s,
    // 0.5 gives 2 s and a corner gives 1 s.
    const float reach = f->position.Length() / Vec2(0.1f, 0.1f).Length();
    EXPECT_NEAR(f->life.m_Duration, 3.0f - 2.0f * reach, 1e-4f) << "longest life at the centre";
  }
}

TEST_F(Part2DSimTest, AFullGroupSpawnsNothingAndParticlesDieOnTime) {
  Part2DGroup* g = Load("MaxC = 2, Lifespan = { 0, 0 }");
  ASSERT_NE(g->Spawn(Vec2()), nullptr);
  ASSERT_NE(g->Spawn(Vec2()), nullptr);
  // Null is the normal answer of a full group, so callers have to check what Spawn returns.
  EXPECT_EQ(g->Spawn(Vec2()), nullptr);
  EXPECT_TRUE(sys.Update(0.001f));
  EXPECT_EQ(g->m_Live, 0) << "a life of 0 ends in the first step";
  // Counts the alive flags slot by slot, since m_Live is a separate counter that has to agree with
  // them.
  EXPECT_EQ(LiveCount(*g), 0);
  EXPECT_FALSE(sys.HasLiveParticles());
}

TEST_F(Part2DSimTest, ColourRampsInterpolateBetweenKeysUnderTheTint) {
  struct Case {
    const char* colours;
    int index;
    uint32_t colour;
  };
  // Each key owns 256 / n entries and blends towards the next; the last key is held to the end.
  // With two keys a stretch is 128 long: index 64 is half way, 127.5 cut to 0x7F, and index 127 is
  // 127/128 * 255 = 253, or 0xFD. With three keys the stretches are 85 long, so keys sit at 0, 85
  // and 170.
  const Case cases[] = {
      {"{ 1, 0, 0, 1 }", 200, 0xFFFF0000u},
      {"{ 0, 0, 0, 1 }, { 1, 1, 1, 1 }", 0, 0xFF000000u},
      {"{ 0, 0, 0, 1 }, { 1, 1, 1, 1 }", 64, 0xFF7F7F7Fu},
      {"{ 0, 0, 0, 1 }, { 1, 1, 1, 1 }", 127, 0xFFFDFDFDu},
      {"{ 0, 0, 0, 1 }, { 1, 1, 1, 1 }", 128, 0xFFFFFFFFu},
      {"{ 1, 0, 0, 1 }, { 0, 1, 0, 1 }, { 0, 0, 1, 1 }", 85, 0xFF00FF00u},
      {"{ 1, 0, 0, 1 }, { 0, 1, 0, 1 }, { 0, 0, 1, 1 }", 170, 0xFF0000FFu},
      {"{ 1, 0, 0, 1 }, { 0, 1, 0, 1 }, { 0, 0, 1, 1 }", 255, 0xFF0000FFu},
  };
  for (const Case& c : cases) {
    Part2D s;
    ASSERT_TRUE(s.Load(Group("c.p2d", std::string("Color = { ") + c.colours + " }")));
    EXPECT_EQ(s.GetGroup(0)->m_Ramp[c.index], c.colour) << c.colours << " @" << c.index;
  }
  Part2DGroup* g = Load("Color = { { 1, 1, 1, 1 } }");
  sys.SetTint(math::Vec4(1.0f, 0.0f, 0.0f, 0.5f));
  // The tint multiplies the ramp channel by channel, alpha included: 0.5 * 255 is cut to 0x7F in
  // the top byte.
  EXPECT_EQ(g->m_Ramp[10], 0x7FFF0000u);
}

TEST_F(Part2DSimTest, ForcesChangeMotionAsDocumented) {
  struct Case {
    const char* force;
    Particle before;
    Vec2 position;
    Vec2 direction;
    float speed;
    bool dying;
  };
  const Vec2 o(0.5f, 0.5f);  // the system origin
  // With a step of 0.1 and a particle 0.5 from the centre, the linear attractor adds 0.5 * 0.1 =
  // 0.05 and the inverse square one 1 / 0.25 * 0.1 = 0.4. Exactly at the centre, where the inverse
  // kinds would divide by 0, the particle is stopped. The sphere moves a particle from 0.4 to its
  // surface at 0.5 - 0.2 = 0.3. The barrier's default box runs from -1 to 2.
  const Case cases[] = {
      {"{ Type = 'attractor', AttractorType = 'linear', Magnitude = 1 }", At(Vec2(1.0f, 0.5f)), Vec2(1.0f, 0.5f),
       Vec2(-1.0f, 0.0f), 0.05f, false},
      {"{ Type = 'attractor', AttractorType = 'invlinear' }", At(o, Vec2(0.3f, 0.0f)), o, Vec2(), 0.0f, false},
      {"{ Type = 'attractor', AttractorType = 'invsqr' }", At(o, Vec2(0.3f, 0.0f)), o, Vec2(), 0.0f, false},
      {"{ Type = 'attractor', AttractorType = 'invsqr', Magnitude = 1 }", At(Vec2(1.0f, 0.5f)), Vec2(1.0f, 0.5f),
       Vec2(-1.0f, 0.0f), 0.4f, false},
      {"{ Type = 'linear', Force = { 0, 1 } }", At(o), o, Vec2(0.0f, 1.0f), 0.1f, false},
      {"{ Type = 'killplane', Height = 0.4 }", At(o), o, Vec2(), 0.0f, true},
      {"{ Type = 'killplane', Height = 0.6 }", At(o), o, Vec2(), 0.0f, false},
      // Flying straight at the centre: straight out again at half the speed, stored negative.
      {"{ Type = 'sphereex', Magnitude = 0.2, BounceForce = 0.5, Action = 'bounce' }",
       At(Vec2(0.4f, 0.5f), Vec2(1.0f, 0.0f)), Vec2(0.3f, 0.5f), Vec2(1.0f, 0.0f), -0.5f, false},
      {"{ Type = 'sphereex', Magnitude = 0.2, Action = 'move' }", At(Vec2(0.4f, 0.5f)), Vec2(0.3f, 0.5f), Vec2(),
       0.0f, false},
      {"{ Type = 'sphereex', Magnitude = 0.2, Action = 'KILL' }", At(Vec2(0.4f, 0.5f)), Vec2(0.4f, 0.5f), Vec2(),
       0.0f, true},
      // Leaving at the corner: both components flip, the speed drops once.
      {"{ Type = 'barrier' }", At(Vec2(-1.5f, 2.5f), Vec2(-0.6f, 0.8f)), Vec2(-1.0f, 2.0f), Vec2(0.6f, -0.8f), 0.5f,
       false},
      {"{ Type = 'barrier' }", At(o, Vec2(-0.6f, 0.8f)), o, Vec2(-0.6f, 0.8f), 1.0f, false},
      {"{ Type = 'steer', MaxSpeed = 2, SteeringForce = 1, Destination = { 0, 0.5 } }", At(Vec2(1.0f, 0.5f)),
       Vec2(1.0f, 0.5f), Vec2(-1.0f, 0.0f), 2.0f, false},
      {"{ Type = 'unienv', Factor = 1 }", At(o, Vec2(0.0f, 0.5f)), o, Vec2(0.0f, 1.0f), 0.5f, false},
  };
  for (const Case& c : cases) {
    Part2D s;
    ASSERT_TRUE(s.Load(Group("force.p2d", std::string("Forces = { ") + c.force + " }")));
    Part2DGroup& g = *s.GetGroup(0);
    ASSERT_EQ(g.m_Forces.size(), 1u) << c.force;
    s.m_Origin = o;
    Particle p = c.before;
    Particle dead;  // only alive slots are touched
    dead.position = Vec2(9.0f, 9.0f);
    Particle slots[2] = {p, dead};
    // Called without Update, so a position changes only where the force itself moves the particle.
    // A kill merely sets the dying flag.
    g.m_Forces[0]->Apply(o, slots, 2, 0.1f);
    EXPECT_NEAR(slots[0].position.x, c.position.x, 1e-5f) << c.force;
    EXPECT_NEAR(slots[0].position.y, c.position.y, 1e-5f) << c.force;
    EXPECT_NEAR(slots[0].direction.x, c.direction.x, 1e-5f) << c.force;
    EXPECT_NEAR(slots[0].direction.y, c.direction.y, 1e-5f) << c.force;
    EXPECT_NEAR(slots[0].speed, c.speed, 1e-5f) << c.force;
    EXPECT_EQ(slots[0].dying, c.dying) << c.force;
    EXPECT_FALSE(slots[1].dying || slots[1].position.x != 9.0f) << c.force;
  }
}

TEST_F(Part2DSimTest, TheEnvironmentForceBlowsOnlyWithACurrentEnvironment) {
  vfx::VFXUnifiedEnvironment& env = vfx::VFXUnifiedEnvironment::Instance();
  Part2DGroup* g = Load("Forces = { { Type = 'unienv', Factor = 2, ApplyGravity = 1 } }");
  env.m_HasCurrent = true;
  // Wind and, with ApplyGravity, the environment's force add up to (1, 1); times Factor 2 and the
  // step 0.5 that stays (1, 1), a speed of 1.4142 along the diagonal.
  env.m_Wind = Vec2(1.0f, 0.0f);
  env.m_Force = Vec2(0.0f, 1.0f);
  Particle p = At(Vec2());
  g->m_Forces[0]->Apply(Vec2(), &p, 1, 0.5f);
  // Switched off before the checks, because the environment is shared by the whole process and
  // other tests count on there being none.
  env.m_HasCurrent = false;
  EXPECT_NEAR(p.direction.x, 0.70710677f, 1e-5f);
  EXPECT_NEAR(p.speed, 1.4142135f, 1e-5f);
}

TEST_F(Part2DSimTest, TriggersFeedOtherGroupsOnly) {
  struct Case {
    int trigger;
    int fed;
  };
  // Only index 1 names another existing group: 0 is the dying particle's own group, 2 is past the
  // end and -1 means none.
  for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{2, 0}, Case{-1, 0}}) {
    Part2D s;
    ASSERT_TRUE(s.Load(File("t.p2d", "Part2D = { { Image = 'dot.png', Lifespan = { 0, 0 }, TriggerIndex = " +
                                         std::to_string(c.trigger) +
                                         " }, { Image = 'dot.png', IsSecondary = 1, MinSpeed = { 0.5, 0.5 } } }\n")));
    Particle* p = s.GetGroup(0)->Spawn(Vec2(0.2f, 0.3f));
    p->direction = Vec2(0.0f, -1.0f);
    s.Update(0.01f);
    EXPECT_EQ(s.GetGroup(1)->m_Live, c.fed) << c.trigger;
    if (c.fed == 0) continue;
    const Particle& q = s.GetGroup(1)->GetParticles()[0];
    // The length of the unit direction becomes the speed, so 1 comes out whatever speed the dead
    // particle had.
    EXPECT_FLOAT_EQ(q.speed, 1.0f) << "the dead particle's direction is the velocity";
    EXPECT_FLOAT_EQ(q.direction.y, -1.0f);
  }
}

TEST_F(Part2DSimTest, DeathActionsRespawnAtTheirChance) {
  // The keys close the first group and open a second one, which the helper's own closing braces
  // then finish.
  Part2DGroup* g = Load("MaxC = 1, Lifespan = { 0, 0 }, PartDie = { Type = 'part_rebirth', Group = 1, "
                        "Probability = 0.5 } }, { Image = 'dot.png', MaxC = 1, IsSecondary = 1");
  Part2DGroup* target = sys.GetGroup(1);
  ASSERT_NE(target, nullptr);
  int fired = 0;
  const int deaths = 4000;
  // Each round is one birth and one death. The target holds a single particle, so m_Live adds 0 or
  // 1, and Reset frees the slot for the next round.
  for (int i = 0; i < deaths; ++i) {
    g->Spawn(Vec2());
    sys.Update(0.01f);
    fired += target->m_Live;
    target->Reset();
  }
  // 2000 give or take 200; the spread of 4000 even chances is about 32, so the margin is wide.
  EXPECT_NEAR(fired, deaths / 2, deaths / 20) << "about half of the deaths";

  // A full target spawns nothing; the direction kind turns the target's
  // velocity into the dying particle's frame.
  Part2D d;
  ASSERT_TRUE(d.Load(File("d.p2d", "Part2D = { { Image = 'dot.png', Lifespan = { 0, 0 }, PartDie = {"
                                   " Type = 'part_direction', Group = 1 } }, { Image = 'dot.png', MaxC = 1,"
                                   " IsSecondary = 1, MinSpeed = { 0, -1 }, MaxSpeed = { 0, -1 } } }\n")));
  Particle* p = d.GetGroup(0)->Spawn(Vec2(0.5f, 0.5f));
  p->direction = Vec2(1.0f, 0.0f);
  p->speed = 0.5f;
  d.Update(0.01f);
  ASSERT_EQ(d.GetGroup(1)->m_Live, 1);
  const Particle& born = d.GetGroup(1)->GetParticles()[0];
  // The target's own velocity (0, -1) is turned into the frame of a particle moving along +x and
  // becomes (1, 0). Its speed is 0.5, that of the dying particle, not the 1 of its own range.
  EXPECT_NEAR(born.direction.x, 1.0f, 1e-5f) << "negative y is along the motion";
  EXPECT_NEAR(born.speed, 0.5f, 1e-5f);
  // The earlier particle still fills the target's only slot, so this death adds nothing.
  d.GetGroup(0)->Spawn(Vec2());
  d.Update(0.01f);
  EXPECT_EQ(d.GetGroup(1)->m_Live, 1);
}

TEST_F(Part2DSimTest, EmittersFireOnTheirIntervalAndOnceForAZeroInterval) {
  Part2DGroup* g = Load("MaxC = 50, Lifespan = { 10, 10 }");
  part2d::Part2DEmitter emitter;
  emitter.m_System = &sys;
  emitter.m_Interval = 0.1f;
  // 0.35 s holds three whole intervals of 0.1 s, and each one spawns a particle.
  emitter.Tick(0.35f);
  EXPECT_EQ(g->m_Live, 3);
  emitter.m_Interval = 0.0f;
  // An interval of 0 fires once per Tick instead of looping without end, so 3 becomes 4.
  emitter.Tick(1.0f);
  EXPECT_EQ(g->m_Live, 4);
  // This mode fills the group to its capacity in one firing, from 4 up to 50.
  emitter.m_FillMode = 1;
  emitter.Tick(1.0f);
  EXPECT_EQ(g->m_Live, 50);
  // A negative interval switches the emitter off; the group is emptied first so that a single
  // birth would show.
  emitter.m_Interval = -1.0f;
  g->Reset();
  emitter.Tick(5.0f);
  EXPECT_EQ(g->m_Live, 0);
}

}  // namespace
