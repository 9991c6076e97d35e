// Ring-revived particle pools and snow: the ring's visits, the size range and
// its grey, flakes entering upwind, the gusty wind, and the snow's layers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/num/random.h"
#include "engine/vfx/vfx_snow.h"
#include "tests/ui/sprite_test_support.h"

namespace {

using math::Vec2;
using vfx::CyclicFX;
using vfx::VFXSnow;
using vfx::VFXSnowPart;
using vfx::VFXSnowWind;

// Checks snow from the slot ring up to whole layers by driving the engine objects directly and
// reading their public state; the layer test alone also looks at recorded draw calls. A layer
// keeps its flakes as the ring's particles and reads a wind it merely points to, while the snow
// object holds the layers together with the one wind they share.
class SnowTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // Both random sources get a fixed seed before a test body runs, so the statistical checks
    // below see the same draws each time and cannot fail now and then.
    num::Random::Instance().Seed(145);
    std::srand(145);
    Solid("flake.png", 20, 10, 0xFFFFFFFFu);
  }
};

TEST_F(SnowTest, TheRingVisitsOneSlotPerIntervalAndRevivesOnlyTheDead) {
  // A lambda without captures can still reach a static local. It keeps its value if the test is
  // repeated in one process, hence the separate reset.
  static int revived = 0;
  revived = 0;
  CyclicFX ring(10);
  ring.m_SpawnCallback = [](CyclicFX::Particle* p, CyclicFX*, uintptr_t user) {
    ++revived;
    p->timer.m_Duration = p->timer.m_Remaining = static_cast<float>(user);
  };
  // The callback receives this value as its user argument and turns it into a life of 5 s, long
  // enough to outlast the rest of the steps.
  ring.m_UserData = 5;
  ring.GetParticles()[1].timer.m_Remaining = 2.0f;  // alive: passed over
  // Capacity 10 over a period of 1 s: one slot every 0.1 s; the comparison is strict.
  ring.Emit(0.35f);
  // 0.35 s pays for three visits, to slots 0, 1 and 2, and leaves 0.05 s on the clock. Slot 1 was
  // alive, so two slots were revived.
  EXPECT_EQ(ring.GetNextSlot(), 3);
  EXPECT_NEAR(ring.GetEmitClock(), 0.05f, 1e-5f);
  EXPECT_EQ(revived, 2);
  ring.Emit(1.0f);
  EXPECT_EQ(ring.GetNextSlot(), 3) << "a whole period comes round to the same slot";
  EXPECT_EQ(revived, 9) << "slots 3..9 were dead; 0, 1 and 2 were alive by then";

  ring.Update(0.5f);
  // Slot 1 began with 2 s and the others with 5 s, so half a second kills none of them.
  EXPECT_EQ(ring.m_LiveCount, 10);
  // Changing the capacity drops the live particles too: the four remaining slots start out dead.
  ring.SetCapacity(4);
  EXPECT_EQ(ring.GetCapacity(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(ring.GetParticles()[i].IsLive());
  CyclicFX empty(0);
  // Without slots there is no interval to divide the period into; the call has to return with the
  // cursor still at 0.
  empty.Emit(1.0f);
  EXPECT_EQ(empty.GetNextSlot(), 0);
}

TEST_F(SnowTest, SizeRangesAreSortedHeldAndSetTheGrey) {
  // The held range is sorted and kept within 0.3 to 1. The grey is 0.5 plus half the mean size:
  // 0.3 and 1.0 have a mean of 0.65, which gives 0.825, so layers of small flakes look darker.
  struct Case {
    Vec2 range, held;
    float grey;
  };
  const Case cases[] = {{{2.0f, 0.1f}, {0.3f, 1.0f}, 0.825f},
                        {{0.5f, 0.5f}, {0.5f, 0.5f}, 0.75f},
                        {{0.8f, 0.4f}, {0.4f, 0.8f}, 0.8f},
                        {{0.0f, 0.0f}, {0.3f, 0.3f}, 0.65f}};
  for (const Case& c : cases) {
    VFXSnowPart part("flake.png", 4);
    part.SetSizeRange(c.range);
    EXPECT_TRUE(math::Vec2Equal(part.GetSizeRange(), c.held));
    EXPECT_NEAR(part.GetGrey(), c.grey, 1e-6f);
    for (float t : {0.0f, 0.5f, 0.99f}) {
      // Channels 0 to 2 carry the grey and channel 3 the alpha. Sampling at three ages shows that
      // the ramps are flat over a flake's life.
      for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(part.m_ColourRamps[ch].Sample(t), c.grey, 1e-6f);
      EXPECT_FLOAT_EQ(part.m_ColourRamps[3].Sample(t), 1.0f);
    }
    // The speed has to be set before the fill, because a flake's velocity and lifetime are worked
    // out from it when it spawns.
    part.m_Speed = 0.5f;
    part.Fill();
    for (int i = 0; i < 4; ++i) {
      const CyclicFX::Particle& p = part.GetParticles()[i];
      EXPECT_GE(p.size.x, c.held.x);
      EXPECT_LE(p.size.x, c.held.y);
      // Bigger flakes fall faster, spin faster and live shorter. At speed 0.5 a flake of size 0.4
      // falls at 0.2, lives 5 / 0.2 = 25 s and spins at 36 either way.
      EXPECT_FLOAT_EQ(p.velocity.y, 0.5f * p.size.x);
      EXPECT_FLOAT_EQ(p.lifetime, 5.0f / (0.5f * p.size.x));
      EXPECT_FLOAT_EQ(std::fabs(p.spin), p.size.x * 90.0f);
    }
  }
}

TEST_F(SnowTest, FlakesEnterFromTheUpwindSideInProportionToTheWind) {
  struct Case {
    Vec2 wind;
    float side;      // the x of an upwind entry
    float fraction;  // of flakes entering there
  };
  // The share entering from the side follows the horizontal wind strength but stops at 0.8, so
  // some flakes still come over the top in a full wind. Vertical wind sends none to the side.
  const Case cases[] = {{{0.5f, 0.0f}, 0.0f, 0.5f}, {{-0.5f, 0.0f}, 1.0f, 0.5f}, {{1.0f, 0.0f}, 0.0f, 0.8f},
                        {{0.0f, 0.3f}, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wind.x));
    VFXSnowWind wind;
    wind.m_Wind = c.wind;
    VFXSnowPart part("flake.png", 1);
    part.m_Wind = &wind;
    // Left set, this flag would scatter the flake over the whole area instead of letting it enter
    // at an edge.
    part.m_FirstFill = false;
    const int n = 20000;
    int upwind = 0, top = 0;
    for (int i = 0; i < n; ++i) {
      CyclicFX::Particle& p = part.GetParticles()[0];
      part.Respawn(p);
      // The fraction test matters for the case without horizontal wind, where the side value is
      // only a filler and must not claim a flake that entered at the top with x at 0.
      if (p.position.x == c.side && c.fraction > 0.0f) {
        ++upwind;
      } else if (p.position.y == -part.m_SpriteSize.y * p.size.y) {
        ++top;
      }
    }
    // With 20000 draws the standard deviation of a share of one half is about 0.0035, so the
    // tolerance is a little over four of them.
    EXPECT_NEAR(static_cast<float>(upwind) / n, c.fraction, 0.015f);
    EXPECT_EQ(upwind + top, n) << "every other flake comes in over the top edge";
  }
  // The first fill spreads the flakes over the whole area.
  VFXSnowPart part("flake.png", 200);
  // Filling uses up the first-fill flag, so later respawns enter at the edges.
  part.Fill();
  EXPECT_FALSE(part.m_FirstFill);
  int lowerHalf = 0;
  for (int i = 0; i < 200; ++i) lowerHalf += part.GetParticles()[i].position.y > 0.5f ? 1 : 0;
  // About 100 of 200 flakes belong in the lower half, with a deviation near 7; the limits lie 30
  // to both sides.
  EXPECT_GT(lowerHalf, 70);
  EXPECT_LT(lowerHalf, 130);
}

TEST_F(SnowTest, TheWindBlowsInGustsBetweenCalmAndTarget) {
  VFXSnowWind still;
  still.SetWind(Vec2(0.0f, 0.0f));
  // 25 s of ticks go past the 16 s limit checked below for a gust, so a change of gust would show
  // here if it stirred a calm wind.
  for (int i = 0; i < 50; ++i) {
    still.Tick(0.5f);
    EXPECT_TRUE(math::Vec2Equal(still.m_Wind, Vec2(0.0f, 0.0f)));
  }

  VFXSnowWind wind;
  // Without spread the wind keeps its direction, which allows the exact comparison of y with 0
  // further down.
  wind.m_Spread = 0.0f;
  wind.SetWind(Vec2(0.5f, 0.0f));
  // Both values derive from the strength of 0.5: calm is half of it, and the gust range is a
  // fifth, which puts targets between 0.4 and 0.6.
  EXPECT_FLOAT_EQ(wind.m_CalmStrength, 0.25f);
  EXPECT_FLOAT_EQ(wind.m_Gust, 0.1f);
  // The first tick draws the gust's duration and target; before it there is nothing to check.
  wind.Tick(0.001f);
  EXPECT_GE(wind.m_Timer.m_Duration, 4.0f);
  EXPECT_LE(wind.m_Timer.m_Duration, 16.0f);
  EXPECT_GE(wind.m_TargetStrength, 0.4f);
  EXPECT_LE(wind.m_TargetStrength, 0.6f);
  EXPECT_NEAR(wind.m_Wind.x, 0.25f, 0.01f) << "calm at the start of a gust";
  wind.Tick(wind.m_Timer.m_Duration * 0.5f);
  EXPECT_NEAR(wind.m_Wind.x, wind.m_TargetStrength, 1e-5f) << "full strength in the middle";
  EXPECT_EQ(wind.m_Wind.y, 0.0f);

  // A flake that left the area downwind comes back at once.
  VFXSnowPart part("flake.png", 1);
  part.m_Wind = &wind;
  part.m_Speed = 1.0f;
  part.Fill();
  CyclicFX::Particle& p = part.GetParticles()[0];
  // The wind blows towards +x, so x = 1.5 is past the downwind edge and the flake could not drift
  // back by itself.
  p.position = Vec2(1.5f, 0.5f);
  part.Update(0.01f);
  EXPECT_LT(p.position.x, 1.0f);
  EXPECT_EQ(part.m_LiveCount, 0) << "respawned, not counted";
  part.Update(0.01f);
  EXPECT_EQ(part.m_LiveCount, 1);
}

TEST_F(SnowTest, SnowLayersShareTheWindAndTheSpeed) {
  VFXSnow snow;
  snow.AddPart("", 5, Vec2(0.5f, 1.0f));
  EXPECT_TRUE(snow.m_Parts.empty()) << "no picture, no layer";
  // A count of 0 selects the default number of flakes; it does not make an empty layer.
  snow.AddPart("flake.png", 0, Vec2(0.5f, 1.0f));
  snow.AddPart("flake.png", 30, Vec2(0.3f, 0.4f));
  ASSERT_EQ(snow.m_Parts.size(), 2u);
  EXPECT_EQ(snow.m_Parts[0]->GetCapacity(), 10) << "the default count";
  EXPECT_EQ(snow.m_Parts[1]->m_Wind, &snow.m_Wind);
  EXPECT_FALSE(snow.m_Parts[1]->m_FirstFill) << "filled at once while running";

  struct Case {
    float set, snowHolds;
  };
  // The snow holds its speed within 0 to 1 and passes the held value on to its layers, not the one
  // it was given.
  for (const Case& c : {Case{3.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.25f, 0.25f}}) {
    snow.SetSpeed(c.set);
    EXPECT_EQ(snow.m_Speed, c.snowHolds);
    for (const auto& part : snow.m_Parts) EXPECT_EQ(part->m_Speed, c.snowHolds);
  }
  snow.m_Parts[0]->SetSpeed(3.0f);
  EXPECT_EQ(snow.m_Parts[0]->m_Speed, 3.0f) << "a single layer is not held";

  snow.m_Wind.SetWind(Vec2(0.2f, 0.0f));
  snow.Tick(0.1f);
  graphics->m_Calls.clear();
  snow.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(graphics->m_Calls.size(), 2u) << "one draw a layer";
  // Flakes respawned during the tick are not in the live count, so the expected vertices come from
  // that count and not from the capacity of 30.
  EXPECT_EQ(graphics->m_Calls[1].m_VertexCount, 6u * static_cast<uint32_t>(snow.m_Parts[1]->m_LiveCount));

  // Indices outside the list are ignored. Removing layer 0 then moves the layer of 30 flakes down
  // to its place.
  snow.RemovePart(5);
  snow.RemovePart(-1);
  EXPECT_EQ(snow.m_Parts.size(), 2u);
  snow.RemovePart(0);
  ASSERT_EQ(snow.m_Parts.size(), 1u);
  EXPECT_EQ(snow.m_Parts[0]->GetCapacity(), 30);
}

}  // namespace
