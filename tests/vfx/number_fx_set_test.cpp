// Score numbers: every mode at fixed times, growth, fading, culling, batches
// of 20000 vertices, the full set's refusal and its log line, and the owner
// told of every number that finished.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/vfx/number_fx_set.h"
#include "tests/util/log_capture.h"
#include "tests/vfx/vfx_fixture.h"

namespace {

using vfx::NumberFXEntry;
using vfx::NumberFXSet;

class NumberSetTest : public vfxtest::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    Solid("digits.png", 70, 8, 0xFFFFFFFFu);
    // 1000 x 500 screen, base screen the same: digits of 20 x 20 pixels.
    m_Dir.Write("numbers.lua",
                "System = { BaseWidth = 1000, BaseHeight = 500 }\n"
                "Number = { Image = 'digits.png', Size = { 0.02, 0.04 } }\n");
  }
  // The only live entry.
  const NumberFXEntry& Live(const NumberFXSet& set) const {
    for (const auto& entry : set.GetEntries())
      if (!entry->IsFree()) return *entry;
    ADD_FAILURE() << "no live number";
    return *set.GetEntries().front();
  }

  vfxtest::RecordingOwner owner;
  testutil::LogCapture log;
};

TEST_F(NumberSetTest, EveryModeMovesAndScalesAsItsClockSays) {
  constexpr float kPi = 3.14f;
  struct Case {
    int32_t mode;
    float duration, hold, at;
    float x;  // start 0, end 1
    float scale;
    uint32_t alpha;
  };
  const Case cases[] = {
      {0, 2.0f, 1.0f, 1.0f, 0.5f, std::sin(0.5f * kPi) + 0.5f, 255},
      {0, 2.0f, 1.0f, 0.5f, 0.25f, std::sin(0.25f * kPi) + 0.5f, 255},
      {1, 1.0f, 1.0f, 0.1f, 0.0f, 1.5f, 255},
      {1, 1.0f, 1.0f, 0.2f, 0.0f, 3.0f, 255},
      {1, 1.0f, 1.0f, 0.29f, 0.0f, 3.0f - 0.09f / 0.3f, 255},
      {1, 1.0f, 1.0f, 0.3f, 0.0f, 2.2f, 255},
      {1, 1.0f, 1.0f, 0.65f, 0.5f, 1.85f, 255},
      {2, 2.0f, 0.5f, 0.25f, 0.0f, std::sin(0.5f * kPi) + 0.5f, 255},
      {2, 2.0f, 0.5f, 0.1f, 0.0f, std::sin(0.2f * kPi) + 0.5f, 255},
      {2, 2.0f, 0.5f, 1.25f, 0.5f, 0.5f, 255},
      {3, 2.0f, 0.5f, 0.25f, 0.0f, std::sin(0.5f * kPi) + 0.5f, 255},
      {3, 2.0f, 0.5f, 1.25f, 0.5f, 0.5f, 127},
      {7, 2.0f, 0.5f, 1.0f, 0.0f, 1.0f, 255},  // no such mode: nothing moves
  };
  for (const Case& c : cases) {
    NumberFXSet set(&owner);
    set.Load("numbers.lua", 4);
    set.m_HoldTime = c.hold;
    ASSERT_TRUE(set.AddNumber(120, math::Vec2(0.0f, 0.5f), math::Vec2(1.0f, 0.5f), 0xFFFFFFFFu, c.duration, false,
                              c.mode));
    set.Tick(c.at);
    const NumberFXEntry& e = Live(set);
    EXPECT_NEAR(e.m_Position.x, c.x, 1e-5f) << "mode " << c.mode << " at " << c.at;
    EXPECT_NEAR(e.m_Position.y, 0.5f, 1e-6f);
    EXPECT_NEAR(e.m_Scale, c.scale, 1e-5f) << "mode " << c.mode << " at " << c.at;
    EXPECT_EQ(e.DrawColour() >> 24, c.alpha) << "mode " << c.mode << " at " << c.at;
  }
}

TEST_F(NumberSetTest, FadingGrowingAndCullingShowInTheQuads) {
  NumberFXSet set(&owner);
  ASSERT_EQ(set.Load("numbers.lua", 4), 4);
  set.m_Growth = 2.0f;
  // Mode 0 at half its life: scale 1.5, grown by 1.5.
  ASSERT_TRUE(set.AddNumber(7, math::Vec2(0.2f, 0.4f), math::Vec2(0.6f, 0.4f), 0xFF00FF00u, 2.0f, true, 0));
  // Off the right edge of the screen: never drawn.
  ASSERT_TRUE(set.AddNumber(8, math::Vec2(3.0f, 0.4f), math::Vec2(3.0f, 0.4f), 0xFF00FF00u, 2.0f, true, 0));
  set.Tick(1.0f);
  graphics->m_Calls.clear();
  set.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  const auto draws = DrawsWith(set.GetNumber().GetImage());
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0]->m_Vertices2D.size(), 6u) << "one glyph of the number on screen";
  const Vertex2D* v = draws[0]->m_Vertices2D.data();
  const float scale = (std::sin(0.5f * 3.14f) + 0.5f) * 1.5f;
  // The top-left corner is the position less one digit: (0.4 - 0.02, 0.4 - 0.04).
  EXPECT_NEAR(v[1].x, 380.0f, 1e-3f);
  EXPECT_NEAR(v[1].y, 180.0f, 1e-3f);
  EXPECT_NEAR(v[3].x - v[1].x, 20.0f * scale, 1e-3f);
  EXPECT_NEAR(v[0].y - v[1].y, 20.0f * scale, 1e-3f);
  // Halfway, fading over the last 70 %: alpha 1 - 0.2 / 0.7.
  EXPECT_EQ(v[0].colour, math::SetAlpha(0xFF00FF00u, 1.0f - 0.2f / 0.7f));

  // Camera and zoom move and size the quads.
  graphics->m_Calls.clear();
  set.Render(math::Vec2(0.1f, 0.1f), 2.0f);
  const auto zoomed = DrawsWith(set.GetNumber().GetImage());
  ASSERT_EQ(zoomed.size(), 1u);
  EXPECT_NEAR(zoomed[0]->m_Vertices2D[1].x, (0.4f - 0.02f - 0.1f) * 2.0f * 1000.0f, 1e-2f);
  EXPECT_NEAR(zoomed[0]->m_Vertices2D[3].x - zoomed[0]->m_Vertices2D[1].x, 40.0f * scale, 1e-2f);
}

TEST_F(NumberSetTest, QuadsGoOutInBatchesBelowTwentyThousandVertices) {
  NumberFXSet set(&owner);
  ASSERT_EQ(set.Load("numbers.lua", 400), 400);
  // 1,000,000,000 is ten digits and three separators: 78 vertices.
  for (int i = 0; i < 400; ++i)
    ASSERT_TRUE(set.AddNumber(1000000000, math::Vec2(0.1f, 0.5f), math::Vec2(0.1f, 0.5f), 0xFFFFFFFFu, 5.0f, false, 0));
  set.Tick(0.1f);
  graphics->m_Calls.clear();
  set.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  const auto draws = DrawsWith(set.GetNumber().GetImage());
  ASSERT_EQ(draws.size(), 2u);
  // 256 numbers fill 19968 vertices; the 257th would reach 20000.
  EXPECT_EQ(draws[0]->m_VertexCount, 19968u);
  EXPECT_EQ(draws[1]->m_VertexCount, 144u * 78u);
  EXPECT_EQ(draws[0]->m_Kind, 3);
}

TEST_F(NumberSetTest, TheFiftyFirstNumberIsRefusedAndFinishedNumbersAreReported) {
  NumberFXSet set(&owner);
  set.Load("numbers.lua", 50);
  for (int i = 0; i < 50; ++i)
    ASSERT_TRUE(set.AddNumber(i, math::Vec2(0.5f, 0.5f), math::Vec2(0.5f, 0.1f), 0xFFFFFFFFu, 1.0f + 0.01f * i, false, 0));
  EXPECT_EQ(set.GetActiveCount(), 50);
  EXPECT_FALSE(set.AddNumber(99, math::Vec2(0.5f, 0.5f), math::Vec2(0.5f, 0.1f), 0xFFFFFFFFu, 1.0f, false, 0));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "NumberFXSet: no free slots left"), 1);

  set.Tick(1.005f);
  EXPECT_EQ(owner.m_Done, (std::vector<int>{0}));
  EXPECT_EQ(set.GetActiveCount(), 49);
  EXPECT_TRUE(set.AddNumber(99, math::Vec2(0.5f, 0.5f), math::Vec2(0.5f, 0.1f), 0xFFFFFFFFu, 1.0f, false, 0));
  set.Tick(2.0f);
  EXPECT_EQ(owner.m_Done.size(), 51u);
  EXPECT_EQ(set.GetActiveCount(), 0);

  // A number without a life is over at once and takes no slot.
  EXPECT_TRUE(set.AddNumber(5, math::Vec2(0.5f, 0.5f), math::Vec2(0.5f, 0.1f), 0xFFFFFFFFu, 0.0f, false, 0));
  EXPECT_EQ(owner.m_Done.back(), 5);
  EXPECT_EQ(set.GetActiveCount(), 0);

  // A set with no entries refuses everything and draws nothing.
  NumberFXSet empty(&owner);
  EXPECT_FALSE(empty.AddNumber(1, math::Vec2(), math::Vec2(), 0xFFFFFFFFu, 1.0f, false, 0));
  graphics->m_Calls.clear();
  empty.Render(math::Vec2(), 1.0f);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

}  // namespace
