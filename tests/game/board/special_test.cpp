// The special tokens on hand-made boards: what each clears when it goes off,
// what two of them swapped together add, the bonus bomb of two bombs, and
// the wildcard's reach and the covered cells it leaves.

#include <gtest/gtest.h>

#include <string>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block_special.h"
#include "tests/game/board/well_fixture.h"

namespace {

using welltest::WellTest;

constexpr const char* kSpecialRecords =
    "  { Name = \"hline_red\", BaseType = \"clear_hor_line\", Color = \"red\", Idle = \"tok_red.png\" },\n"
    "  { Name = \"vline_red\", BaseType = \"clear_vert_line\", Color = \"red\", Idle = \"tok_red.png\" },\n"
    "  { Name = \"bomb_red\", BaseType = \"color_bomb\", Color = \"red\", Idle = \"tok_red.png\" },\n"
    "  { Name = \"wild\", BaseType = \"wildcard\", Color = \"any\", Idle = \"tok_red.png\" },\n";

class SpecialTest : public WellTest {
 protected:
  void SetUp() override {
    WellTest::SetUp();
    if (HasFatalFailure()) return;
    std::string data = welltest::kWellBlockData;
    data.insert(data.rfind('}'), kSpecialRecords);
    m_Dir.Write("infos/wxblock.lua", data);
    wx::WXBlockData::Instance().LoadData();
  }
  // A w x h level in play filled with blue, green and yellow in no run.
  void Fill(int32_t w, int32_t h) {
    LoadEmptyLevel(w, h);
    std::vector<std::string> rows;
    for (int32_t y = 0; y < h; ++y) {
      std::string row;
      for (int32_t x = 0; x < w; ++x) row += "bgy"[(x + 2 * y) % 3];
      rows.push_back(row);
    }
    PutRows(rows);
    board->SetGameState(eWellState::Play);
    ASSERT_EQ(board->GetGameState(), eWellState::Play);
  }
  KL3Block* Put(const char* name, int32_t x, int32_t y) {
    board->RemoveBlock(board->GetBlock(x, y), true);
    auto* block = static_cast<KL3Block*>(Block(name));
    EXPECT_TRUE(board->PlaceBlock(block, x, y, false)) << name;
    return block;
  }
  int Dying() const {
    int n = 0;
    for (const wx::WXBlock* block : board->m_Blocks) n += block != nullptr && block->IsDyingOrDead();
    return n;
  }
  bool DyingAt(int32_t x, int32_t y) const {
    const wx::WXBlock* block = board->GetBlock(x, y);
    return block != nullptr && block->IsDyingOrDead();
  }
  // The board's resolution of a player swap of a with b, without the animation.
  void Swap(KL3Block* a, KL3Block* b) { welltest::ResolveSwap(*board, a, b); }
  void Clear(KL3Block* block) {
    KL3MatchSet set;
    set.Add(block);
    board->ClearMatches(set, 0);
  }
};

TEST_F(SpecialTest, ALineClearsSevenCellsOfItsRowAtMost) {
  Fill(11, 3);
  Clear(Put("hline_red", 0, 1));
  EXPECT_EQ(Dying(), 4);  // the cells 0 to 3 that exist
  Fill(11, 3);
  Clear(Put("hline_red", 5, 1));
  EXPECT_EQ(Dying(), 7);
  EXPECT_FALSE(DyingAt(1, 1));
  EXPECT_TRUE(DyingAt(2, 1) && DyingAt(8, 1));
  EXPECT_FALSE(DyingAt(9, 1));
  Fill(3, 11);
  Clear(Put("vline_red", 1, 5));
  EXPECT_EQ(Dying(), 7);
}

TEST_F(SpecialTest, TwoLinesSwappedClearBothLines) {
  Fill(12, 3);
  Swap(Put("hline_red", 4, 1), Put("hline_red", 5, 1));
  EXPECT_EQ(Dying(), 8);
  EXPECT_TRUE(DyingAt(1, 1) && DyingAt(8, 1));

  Fill(11, 11);
  KL3Block* hor = Put("hline_red", 5, 5);
  KL3Block* vert = Put("vline_red", 6, 5);
  Swap(vert, hor);
  EXPECT_EQ(hor->m_SpecialPartner, vert);  // the horizontal token holds the pair
  EXPECT_EQ(vert->m_SpecialPartner, nullptr);
  EXPECT_EQ(Dying(), 13);  // 7 + 7 crossing at the vertical token
  EXPECT_TRUE(DyingAt(6, 2) && DyingAt(6, 8) && DyingAt(2, 5) && DyingAt(8, 5));
}

TEST_F(SpecialTest, ALineWithABombClearsABand) {
  struct Case {
    const char* line;
    int32_t lx, ly;
    int32_t width, height;
    int32_t extraX, extraY;  // the line's own cell beyond the band
  };
  for (const Case& c : {Case{"hline_red", 6, 5, 7, 3, 9, 5}, Case{"vline_red", 5, 6, 3, 7, 5, 9}}) {
    SCOPED_TRACE(c.line);
    Fill(11, 11);
    KL3Block* bomb = Put("bomb_red", 5, 5);
    Swap(Put(c.line, c.lx, c.ly), bomb);
    EXPECT_EQ(Dying(), c.width * c.height + 1);
    EXPECT_TRUE(DyingAt(c.extraX, c.extraY));
    EXPECT_TRUE(DyingAt(5 - c.width / 2, 5 - c.height / 2));
    EXPECT_FALSE(DyingAt(5 - c.width / 2 - 1, 5));
  }
}

TEST_F(SpecialTest, TwoBombsBlastTwiceAndLeaveAnUnselectableBonusBomb) {
  Fill(11, 11);
  Swap(Put("bomb_red", 5, 5), Put("bomb_red", 6, 5));
  // The first bomb's 3x3 at once, the second's own 3x3 as it is cleared.
  EXPECT_EQ(Dying(), 12);
  EXPECT_TRUE(DyingAt(4, 4) && DyingAt(7, 6));
  EXPECT_FALSE(DyingAt(8, 5));

  // The bonus bomb of the pair, armed: the player cannot pick it, and it goes
  // off by itself once its delay has run.
  Fill(11, 11);
  auto* bonus = static_cast<KL3BlockColorBomb*>(Put("bomb_red", 5, 8));
  bonus->Arm(KL3Utils::GetConstant(&KL3GameConstants::COLOR_BOMB_BONUS_DELAY));
  EXPECT_FALSE(bonus->CanSelect());
  Step(1.0f / 60.0f, 85);
  EXPECT_FALSE(bonus->IsDyingOrDead());
  EXPECT_EQ(Dying(), 0);
  // Once it has gone off the board may delete it, so look only while it still holds it.
  bool fired = false;
  for (int i = 0; i < 30 && !fired; ++i) {
    Step(1.0f / 60.0f);
    fired = !board->ContainsBlock(bonus) || bonus->m_Fired;
  }
  EXPECT_TRUE(fired);
}

TEST_F(SpecialTest, AWildcardTakesThePartnersColourInReachOffCoveredCells) {
  Fill(13, 13);
  // Lone reds every third cell; the wildcard sits on one of them.
  for (int32_t x = 0; x < 13; x += 3)
    for (int32_t y = 0; y < 13; y += 3) Put("token_red", x, y);
  KL3Block* wild = Put("wild", 6, 6);
  KL3Block* red = At(3, 3);
  Tile(9, 9).SetIce(true);
  wild->OnSpecialActivate(red);
  ASSERT_EQ(wild->m_SpecialPartner, red);
  KL3MatchSet set;
  wild->OnSpecialTrigger(set);
  int reds = 0;
  for (const KL3Block* block : set.GetBlocks()) {
    if (block == wild) continue;
    ++reds;
    EXPECT_EQ(block->m_Color, red->m_Color);
    EXPECT_LT(block->m_TargetCell[0], 12);  // X + 5 at most
    EXPECT_LT(block->m_TargetCell[1], 12);
  }
  // x and y of 0, 3, 6 and 9: sixteen cells less the wildcard's and the iced one.
  EXPECT_EQ(reds, 14);
  EXPECT_FALSE(set.Contains(At(9, 9)));
  EXPECT_TRUE(set.Contains(At(0, 0)));

  // A colourless partner is refused.
  Fill(5, 3);
  KL3Block* other = Put("wild", 2, 1);
  KL3Block* none = Put("token_none", 3, 1);
  other->OnSpecialActivate(none);
  EXPECT_EQ(other->m_SpecialPartner, nullptr);
}

}  // namespace
