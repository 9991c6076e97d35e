// The third sample level on a live board: the board calls itself settled
// only once nothing moves and nothing is left to fall or place, and the
// tokens placed a moment after a clear or a bundle (the bonus bomb of two
// bombs, the special token of a long run) land even while the blocks around
// them fall and the refills come in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/block_special.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/well.h"
#include "engine/num/random.h"
#include "engine/util/frame_timer.h"
#include "tests/game/board/well_fixture.h"
#include "tests/game/content/content_level_fixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Notes what the board lost or announced too early.
class WatchedBoard : public KL3Well {
 public:
  bool PlaceBlock(wx::WXBlock* block, int32_t x, int32_t y, bool force) override {
    const bool placed = KL3Well::PlaceBlock(block, x, y, force);
    // Only pending placements are placed during housekeeping.
    if (!placed && m_InHousekeeping) m_Dropped.push_back(block->GetInfo()->m_Name.m_Name);
    return placed;
  }
  void OnWellSettled() override {
    KL3Well::OnWellSettled();
    if (m_WellSettled && !IsFull()) ++m_SettledWithHoles;
  }
  bool IsFull() const {
    for (int32_t y = 0; y < GetHeight(); ++y)
      for (int32_t x = 0; x < GetWidth(); ++x)
        if (GetBlock(x, y) == nullptr) return false;
    return true;
  }
  std::vector<std::string> m_Dropped;
  int m_SettledWithHoles = 0;
};

class BoardSettleTest : public gametest::ContentLevelTest {
 protected:
  void TearDown() override {
    KL3Utils::SetUnlockAll(false);
    watched = nullptr;
    ContentLevelTest::TearDown();
  }
  void Start() {
    num::Random::Instance().Seed(7);
    auto made = std::make_unique<WatchedBoard>();
    watched = made.get();
    board = std::move(made);
    ASSERT_TRUE(board->InitLevel(3));
    for (int i = 0; i < 600 && board->GetGameState() == eWellState::Intro; ++i) Step();
    ASSERT_EQ(board->GetGameState(), eWellState::Play);
    ASSERT_TRUE(RunUntil(10.0f, [this] { return AtRest(); }));
  }
  void Step() {
    util::FrameTimer::Instance().m_TotalTime += kFrame;
    board->Tick(kFrame);
    if (board->IsSettled() && !FullAndPlaced()) ++settledWhileFilling;
  }
  template <typename Until>
  bool RunUntil(float seconds, Until until) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (until()) return true;
      Step();
    }
    return until();
  }
  bool FullAndPlaced() const { return watched->IsFull() && board->GetPendingPlacements().empty(); }
  bool AtRest() const { return board->IsSettled() && board->m_Brushes.empty() && FullAndPlaced(); }
  KL3Block* Put(const std::string& name, int32_t x, int32_t y) {
    board->RemoveBlock(board->GetBlock(x, y), true);
    wx::WXBlock* block = wx::WXBlock::CreateFromData(name, board.get());
    EXPECT_TRUE(board->PlaceBlock(block, x, y, false)) << name;
    return static_cast<KL3Block*>(block);
  }
  // Empties column x from row 1 to the row over `floor`, lets the column
  // fall until its lowest token is one cell over `floor`, then places the
  // next housekeeping pass the given time after a pass.
  bool FallOver(int32_t x, int32_t floor, float sinceHousekeeping) {
    for (int32_t y = 1; y < floor; ++y) board->RemoveBlock(board->GetBlock(x, y), true);
    const bool over = RunUntil(3.0f, [&] {
      const wx::WXBlock* lowest = board->GetBlock(x, floor - 1);
      return lowest != nullptr && lowest->m_Moving && lowest->m_Cell[1] == floor - 2;
    });
    board->m_SettleTimer.m_Remaining = board->m_SettleTimer.m_Duration - sinceHousekeeping;
    return over;
  }
  const KL3BlockColorBomb* ArmedBomb() const {
    for (const wx::WXBlock* block : board->m_Blocks)
      if (const auto* bomb = dynamic_cast<const KL3BlockColorBomb*>(block); bomb != nullptr && bomb->m_Armed)
        return bomb;
    return nullptr;
  }
  static bool IsLine(const wx::WXBlock* block) {
    const auto* special = dynamic_cast<const KL3Block*>(block);
    return special != nullptr && (special->IsClearHorLine() || special->IsClearVertLine());
  }

  WatchedBoard* watched = nullptr;
  int settledWhileFilling = 0;
};

TEST_F(BoardSettleTest, SettledOnlyOnceEveryEmptiedCellIsFilledAgain) {
  Start();
  if (HasFatalFailure()) return;
  // The foot of a column goes, one to four cells deep: the column falls
  // after it, and a refill that came in over a token still falling rests
  // over an empty cell when that token lands, until the next falling pass.
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    settledWhileFilling = 0;
    KL3MatchSet set;
    for (int32_t y = board->GetHeight() - 1 - round % 4; y < board->GetHeight(); ++y)
      set.Add(static_cast<KL3Block*>(board->GetBlock(round % 10, y)));
    board->ClearMatches(set, 1);
    EXPECT_FALSE(board->IsSettled());
    ASSERT_TRUE(RunUntil(6.0f, [this] { return AtRest(); }));
    EXPECT_EQ(settledWhileFilling, 0) << "called settled while cells were empty or placements waited";
    // The rest was announced when it came: the hint's wait starts from it.
    EXPECT_GT(board->m_HintTimer.m_Remaining, board->m_HintTimer.m_Duration - 0.25f);
  }
  EXPECT_EQ(watched->m_SettledWithHoles, 0);
  EXPECT_TRUE(watched->m_Dropped.empty());
}

// The swap resolves as the brush resolves it, at the moment a long fall in
// the first bomb's column is one cell over the blast, just after a
// housekeeping pass (the longest wait for the bonus bomb's placement) or
// later in the period.
TEST_F(BoardSettleTest, TwoBombsSwappedLeaveTheirBonusBombWhileTheirColumnFalls) {
  Start();
  if (HasFatalFailure()) return;
  const int32_t bottom = board->GetHeight() - 1;
  int round = 0;
  for (float sinceHousekeeping : {0.0f, 0.05f, 0.1f, 0.15f}) {
    SCOPED_TRACE(sinceHousekeeping);
    const int32_t x = 1 + 2 * round++;
    ASSERT_TRUE(FallOver(x, bottom - 1, sinceHousekeeping));
    KL3Block* a = Put("color_bomb_red", x, bottom);
    KL3Block* b = Put("color_bomb_blue", x + 1, bottom);
    welltest::ResolveSwap(*board, a, b);
    ASSERT_TRUE(RunUntil(1.0f, [this] { return ArmedBomb() != nullptr; })) << "the bonus bomb was lost";
    EXPECT_FALSE(ArmedBomb()->CanSelect());
    // It goes off by itself, and the board fills again.
    ASSERT_TRUE(RunUntil(4.0f, [this] { return ArmedBomb() == nullptr; }));
    ASSERT_TRUE(RunUntil(6.0f, [this] { return AtRest(); }));
  }
  EXPECT_EQ(watched->m_Dropped, std::vector<std::string>{});
  EXPECT_EQ(watched->m_SettledWithHoles, 0);
}

// A run of four in the bottom row cleared as a move clears it, the swapped
// token at its left end, while the column over that end still falls.
TEST_F(BoardSettleTest, TheSpecialTokenOfALongRunLandsWhileItsColumnFalls) {
  KL3Utils::SetUnlockAll(true);
  Start();
  if (HasFatalFailure()) return;
  const int32_t bottom = board->GetHeight() - 1;
  int round = 0;
  for (float sinceHousekeeping : {0.0f, 0.1f}) {
    SCOPED_TRACE(sinceHousekeeping);
    const int32_t x = 1 + 4 * round++;
    ASSERT_TRUE(FallOver(x, bottom, sinceHousekeeping));
    KL3MatchSet set;
    for (int32_t i = 0; i < 4; ++i) set.Add(Put("token_red", x + i, bottom));
    set.GetBlocks()[0]->m_IsSwapSource = true;
    board->ClearMatches(set, 0);
    ASSERT_EQ(board->GetPendingPlacements().size(), 1u);
    EXPECT_TRUE(IsLine(board->GetPendingPlacements()[0].m_Block));
    ASSERT_TRUE(RunUntil(6.0f, [this] { return AtRest(); }));
    EXPECT_EQ(watched->m_Dropped, std::vector<std::string>{}) << "the line token was lost";
    watched->m_Dropped.clear();
  }
}

// A token bundle turns a token of the top row, a spawn cell, into a special
// token placed 0.02 s later; the housekeeping of the same frame must not
// refill the cell first.
TEST_F(BoardSettleTest, ARefillLeavesACellThatWaitsForAPlacedToken) {
  Start();
  if (HasFatalFailure()) return;
  for (int32_t x : {0, 3, 6}) {
    SCOPED_TRACE(x);
    util::FrameTimer::Instance().m_TotalTime += kFrame;
    board->GetBlock(x, 0)->SetDead();
    // A wildcard: no run to clear it before it is looked at.
    board->QueuePlacement(wx::WXBlock::CreateFromData("wild", board.get()), x, 0, 0.02f);
    board->m_SettleTimer.m_Remaining = 0.0f;
    board->Tick(kFrame);
    ASSERT_TRUE(RunUntil(2.0f, [this] { return AtRest(); }));
    const auto* placed = static_cast<const KL3Block*>(board->GetBlock(x, 0));
    EXPECT_TRUE(placed != nullptr && placed->IsWildcard());
  }
  EXPECT_EQ(watched->m_Dropped, std::vector<std::string>{});
}

}  // namespace
