// Held animations on the animation's clock: a win or a loss that has run to
// its end starts over, so a walker arrives once per play (not every tick), and
// the racer and the sibling count their wins one play at a time.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "demos/bms/kl3_walker_player.h"
#include "tests/game/kl3_player_fixture.h"

namespace {

using playertest::PlayerTest;

TEST_F(PlayerTest, AHeldAnimationStartsOverAtItsEndAndArrivesOncePerPlay) {
  struct Case {
    const char* name;
    float duration;
  };
  // The fixture's table: t_win 1.0 s, t_win2 1.2 s, t_lose 1.0 s.
  for (const Case c : {Case{"win", 1.0f}, Case{"win2", 1.2f}, Case{"lose", 1.0f}}) {
    SCOPED_TRACE(c.name);
    LoadGround(4, 4);
    auto* walker = Add<walkertest::TestWalker>("plain", 1, 1);
    int arrivals = 0;
    walker->SetArriveCallback(&arrivals, [](void* count, KL3Walker*) { ++*static_cast<int*>(count); });
    walker->PlayAnimation(c.name);
    ASSERT_EQ(Anim(*walker).m_Name, std::string("t_") + c.name);
    // Checked halfway through each play, away from the frame an end falls on.
    Run(0.5f * c.duration);
    EXPECT_EQ(arrivals, 0);
    for (int played = 1; played <= 3; ++played) {
      Run(c.duration);
      EXPECT_EQ(arrivals, played);
      EXPECT_EQ(walker->m_AnimName, c.name) << "an unforced idle keeps it";
      EXPECT_NEAR(Anim(*walker).m_Time, 0.5f * c.duration, 0.1f) << "it started over at its end";
    }
    // Held in place: the walker stays on its cell.
    EXPECT_EQ(std::make_pair(walker->m_X, walker->m_Y), std::make_pair(1, 1));
    EXPECT_FLOAT_EQ(walker->GetAnimationProgress(), 0.0f);
  }
}

TEST_F(PlayerTest, TheRacerAndTheSiblingCountOneWinPerPlayedWinAnimation) {
  constexpr float kWin2 = 1.2f;
  for (const bool racerWins : {true, false}) {
    SCOPED_TRACE(racerWins ? "racer" : "sibling");
    LoadGround(6, 4);
    KL3Walker* rival = nullptr;
    const int32_t* wins = nullptr;
    const int32_t* state = nullptr;
    int32_t wonState = 0, finishedState = 0;
    if (racerWins) {
      auto* racer = Add<KL3WalkerRacer>("racer", 0, 0);
      wins = &racer->m_WinCount;
      state = &racer->m_State;
      wonState = KL3WalkerRacer::Won;
      finishedState = KL3WalkerRacer::Finished;
      rival = racer;
    } else {
      auto* sibling = Add<KL3WalkerSibling>("sibling", 5, 3);
      wins = &sibling->m_WinCount;
      state = &sibling->m_State;
      wonState = KL3WalkerSibling::Won;
      finishedState = KL3WalkerSibling::Finished;
      rival = sibling;
    }
    rival->SetAnimPrefix("t_");
    // The racer wins when the hero loses; the sibling when the hero wins.
    board->SetGameState(racerWins ? eWellState::Lost : eWellState::Won);
    Run(1.0f / 60.0f);
    ASSERT_EQ(*state, wonState);
    ASSERT_EQ(rival->m_AnimName, "win2");
    // Halfway through each play of "win2" the count is the number of plays done.
    Run(0.5f * kWin2);
    for (int32_t played = 0; played < 3; ++played) {
      EXPECT_EQ(*wins, played) << "at play " << played;
      EXPECT_EQ(*state, wonState);
      Run(kWin2);
    }
    EXPECT_EQ(*wins, 3);
    EXPECT_EQ(*state, finishedState);
    EXPECT_EQ(rival->m_AnimName, "idle");
  }
}

}  // namespace
