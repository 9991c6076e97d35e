// The first sample level as the build packs it: its record, its 8 x 8 board
// of fixed tokens over layered floor inside the "wall1" frame, filled at the
// start without a run, and the opening flight handing over to play.

#include <gtest/gtest.h>

#include <memory>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/board/border.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/level_data.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/frame_timer.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/game/content/content_level_fixture.h"

namespace {

using FirstLevelTest = gametest::ContentLevelTest;

TEST_F(FirstLevelTest, LoadsFillsAndReachesPlay) {
  const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_LevelFile, "levels/level01.lua");
  EXPECT_EQ(info->m_MoveLimit, 20);
  // The red tokens, and the score of the first star that winning needs.
  ASSERT_EQ(info->m_WinCon.m_Entries.size(), 2u);
  EXPECT_EQ(info->m_WinCon.m_Entries[0].m_Name, "match");
  EXPECT_EQ(info->m_WinCon.m_Entries[0].m_Value, "red|15");
  EXPECT_EQ(info->m_WinCon.m_Entries[1].m_Name, "points");
  EXPECT_EQ(info->m_WinCon.m_Entries[1].m_Value, std::to_string(info->m_Score1Star));
  ASSERT_EQ(info->m_LoseCon.m_Entries.size(), 1u);
  EXPECT_EQ(info->m_LoseCon.m_Entries[0].m_Name, "turns");
  EXPECT_GT(info->m_Score1Star, 0);

  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(1));
  ASSERT_EQ(board->GetWidth(), 8);
  ASSERT_EQ(board->GetHeight(), 8);
  EXPECT_EQ(board->m_BorderName, "wall1");
  ASSERT_NE(board->GetBorder(), nullptr);
  int layered = 0, doubled = 0;
  for (const KL3Tile& tile : board->m_Tiles.m_Tiles) {
    layered += tile.m_Layer == 1;
    doubled += tile.m_Layer == 2;
  }
  EXPECT_EQ(layered, 12);
  EXPECT_EQ(doubled, 4);
  // The fixed rows came from the file, the top row was filled; no run anywhere.
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const wx::WXBlock* block = board->GetBlock(x, y);
      ASSERT_NE(block, nullptr) << x << "," << y;
      EXPECT_EQ(block->m_IsFiller, y == 0) << x << "," << y;
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        const wx::WXBlock* b1 = board->GetBlock(x + dx, y + dy);
        const wx::WXBlock* b2 = board->GetBlock(x + 2 * dx, y + 2 * dy);
        EXPECT_FALSE(b1 && b2 && b1->m_Color == block->m_Color && b2->m_Color == block->m_Color) << x << "," << y;
      }
    }
  EXPECT_EQ(board->GetSpawnCells().size(), 8u);

  // The red match goal, the score goal and the turn limit are all made.
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Condition"), 0);
  ASSERT_EQ(board->GetGoals().size(), 2u);
  EXPECT_TRUE(board->GetGoals()[0]->IsKind("match"));
  EXPECT_TRUE(board->GetGoals()[1]->IsKind("points"));
  EXPECT_TRUE(board->HasTurnLimit());

  for (int i = 0; i < 600 && board->GetGameState() == eWellState::Intro; ++i) {
    util::FrameTimer::Instance().m_TotalTime += 1.0f / 60.0f;
    board->Tick(1.0f / 60.0f);
  }
  EXPECT_EQ(board->GetGameState(), eWellState::Play);
  graphics->m_Calls.clear();
  board->Render(board->GetScrollOffset(), board->GetZoom());
  EXPECT_FALSE(graphics->m_Calls.empty());
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << log.At(util::MSG_ERROR)[0];
}

}  // namespace
