// Weighted picks: shares follow the weights, zero weights are never chosen, stale totals.
#include <gtest/gtest.h>

#include <vector>

#include "engine/num/prob_set.h"
#include "engine/num/random.h"

namespace {

using num::ProbSet;
using num::Random;

class ProbSetTest : public ::testing::Test {
 protected:
  // Pick draws from the shared generator, so a fixed seed makes each test repeatable and lets a
  // second generator with the same seed follow along.
  void SetUp() override { Random::Instance().Seed(2024); }
};

TEST_F(ProbSetTest, SharesFollowTheWeights) {
  ProbSet set(4);
  const float weights[] = {1.0f, 0.0f, 3.0f, 4.0f};
  // The total is recomputed only with the last weight, once all four are in place.
  for (uint32_t i = 0; i < 4; ++i) set.SetWeight(i, weights[i], i == 3);
  EXPECT_FLOAT_EQ(set.GetTotal(), 8.0f);

  std::vector<int> hits(4, 0);
  const int n = 40000;
  for (int k = 0; k < n; ++k) ++hits[set.Pick()];
  EXPECT_EQ(hits[1], 0);
  // The expected shares are 0.125, 0.375 and 0.5. With 40000 picks the spread of a share is at
  // most about 0.0025, well inside the 0.01 allowed.
  for (int i : {0, 2, 3}) EXPECT_NEAR(hits[i] / double(n), weights[i] / 8.0, 0.01) << i;
}

TEST_F(ProbSetTest, SinglePositiveWeightAlwaysWins) {
  ProbSet set(3);
  set.SetWeight(1, 5.0f, true);
  for (int k = 0; k < 200; ++k) ASSERT_EQ(set.Pick(), 1u);
}

TEST_F(ProbSetTest, NoTotalPicksZeroWithoutDrawing) {
  ProbSet empty(0), zeros(3);
  zeros.UpdateTotal();
  Random twin;
  twin.Seed(2024);
  EXPECT_EQ(empty.Pick(), 0u);
  EXPECT_EQ(zeros.Pick(), 0u);
  // Equal next values show that neither Pick consumed a random number.
  EXPECT_EQ(Random::Instance().Next(), twin.Next());
}

TEST_F(ProbSetTest, NegativeAndOutOfRangeWeights) {
  ProbSet set(2);
  set.SetWeight(0, -3.0f, false);
  // Index 5 is outside a set of two, so the weight is dropped and the total stays 0.
  set.SetWeight(5, 2.0f, false);
  EXPECT_EQ(set.GetWeight(0), 0.0f);
  set.UpdateTotal();
  EXPECT_EQ(set.GetTotal(), 0.0f);
}

TEST_F(ProbSetTest, StaleTotalAfterSetCountReturnsTheRandomStart) {
  ProbSet set(2);
  set.SetWeight(0, 1.0f, true);
  set.SetCount(5);
  EXPECT_EQ(set.GetTotal(), 1.0f);  // not recomputed

  // With no positive weight the walk comes back to its start, drawn as the second value.
  Random twin;
  twin.Seed(2024);
  std::vector<int> hits(5, 0);
  for (int k = 0; k < 500; ++k) {
    // The result is unused; the draw keeps the twin in step with Pick, which takes a float before
    // the start index.
    twin.RangeFloat(0.0f, 1.0f);
    const uint32_t start = static_cast<uint32_t>(twin.RangeInt(0, 4));
    const uint32_t picked = set.Pick();
    ASSERT_EQ(picked, start);
    ++hits[picked];
  }
  for (int h : hits) EXPECT_GT(h, 0);
}

}  // namespace
