// Held animations on the animation's clock: a win or a loss that has run to
// its end starts over, so a walker arrives once per play (not every tick), and
// the racer and the sibling count their wins one play at a time.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "demos/bms/walkers/player.h"
#include "tests/game/walkers/player_fixture.h"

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
  // The racer wins when the hero loses; the sibling when the hero wins.
  const auto playOut = [this](auto* rival, int32_t boardEnd) {
    using Kind = std::remove_pointer_t<decltype(rival)>;
    rival->SetAnimPrefix("t_");
    board->SetGameState(boardEnd);
    Run(1.0f / 60.0f);
    ASSERT_EQ(rival->m_State, Kind::Won);
    ASSERT_EQ(rival->m_AnimName, "win2");
    // Halfway through each play of "win2" the count is the number of plays done.
    Run(0.5f * kWin2);
    for (int32_t played = 0; played < 3; ++played) {
      EXPECT_EQ(rival->m_WinCount, played) << "at play " << played;
      EXPECT_EQ(rival->m_State, Kind::Won);
      Run(kWin2);
    }
    EXPECT_EQ(rival->m_WinCount, 3);
    EXPECT_EQ(rival->m_State, Kind::Finished);
    EXPECT_EQ(rival->m_AnimName, "idle");
  };
  {
    SCOPED_TRACE("racer");
    LoadGround(6, 4);
    playOut(Add<KL3WalkerRacer>("racer", 0, 0), eWellState::Lost);
  }
  {
    SCOPED_TRACE("sibling");
    LoadGround(6, 4);
    playOut(Add<KL3WalkerSibling>("sibling", 5, 3), eWellState::Won);
  }
}

}  // namespace
