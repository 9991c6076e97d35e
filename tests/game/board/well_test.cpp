// The game board's life cycle: loading a level and its border name, the
// level start's fill and spawn cells, the opening flight's hand-over to
// play, the game-state switch and the turn limit's queries.

#include <gtest/gtest.h>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/border.h"
#include "demos/bms/save/achievements.h"
#include "engine/num/random.h"
#include "engine/ui/touch_scroll.h"
#include "engine/vfx/vfx_lighting.h"
#include "tests/app/rms_support.h"
#include "tests/game/board/well_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using welltest::Hooks;
using welltest::WellTest;

TEST_F(WellTest, AnUnknownLevelLeavesTheBoardWithoutALevel) {
  // The table holds ID 1 alone, so asking for 7 fails at the record lookup, while asking for 1
  // gets past the lookup and fails at the board file.
  WriteLevels("{ ID = 1, LevelName = \"One\", LevelFile = \"levels/one.lua\" },");
  board = std::make_unique<KL3Well>();
  testutil::LogCapture log;
  EXPECT_FALSE(board->InitLevel(7));
  EXPECT_EQ(board->GetLevelID(), -1);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load level info for level # 7"), 1);
  EXPECT_FALSE(board->HasGrid());

  // A record whose board file is missing keeps its ID but fails.
  EXPECT_FALSE(board->InitLevel(1));
  // The message gives the record's LevelName, "One", and not the path in LevelFile.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load level file One for level # 1"), 1);
}

TEST_F(WellTest, TheBorderNameComesFromTheBoardFileUnlessItHasNone) {
  struct Case {
    const char* custom;
    const char* recordBorder;
    const char* boardName;
    const char* setName;
  };
  // boardName is what the board keeps in m_BorderName, and setName is the set its border uses. The
  // record's Border overrides only the second: with "stone" in the board file and "wall2" in the
  // record, the board still says "stone" while the border is built from "wall2". With neither
  // given, both fall back to "wall1".
  const Case cases[] = {
      {"  CustomData = { BaseBorder = \"stone\" },\n", "", "stone", "stone"},
      {"  CustomData = { BaseBorder = \"stone\" },\n", "wall2", "stone", "wall2"},
      {"", "", "wall1", "wall1"},
      {"", "wall2", "wall1", "wall2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.custom) + "/" + c.recordBorder);
    WriteBoardFile("levels/b.lua", 3, 3, c.custom);
    WriteLevels(std::string("{ ID = 2, LevelName = \"B\", LevelFile = \"levels/b.lua\", Border = \"") +
                c.recordBorder + "\", red = true, blue = true },");
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(2));
    EXPECT_EQ(board->GetLevelID(), 2);
    EXPECT_EQ(board->m_BorderName, c.boardName);
    ASSERT_NE(board->GetBorder(), nullptr);
    EXPECT_EQ(board->GetBorder()->m_SetName, c.setName);
  }
}

TEST_F(WellTest, TheLevelStartFillsEveryFloorCellWithoutARunAndFindsTheSpawnCells) {
  // A hole in the top row, two fixed tokens, the rest filled at the start.
  std::string tiles;
  // Tiles run row by row, four to a row, so index 1 is cell (1,0), the hole. The two fixed tokens
  // below sit at the left of the bottom row, y = 4.
  for (int32_t i = 0; i < 20; ++i) tiles += i == 1 ? "{ Layer = -1 }," : "{ Layer = 0, SubType = 1 },";
  m_Dir.Write("levels/fill.lua", "wx = { TileData = { Width = 4, Height = 5, Tiles = {" + tiles +
                                     "} }, Tokens = { { Name = \"token_red\", X = 0, Y = 4 },"
                                     " { Name = \"token_red\", X = 1, Y = 4 } } }\n");
  WriteLevels("{ ID = 3, LevelName = \"Fill\", LevelFile = \"levels/fill.lua\", red = true, blue = true,"
              " green = true },");
  board = std::make_unique<KL3Well>();
  // InitLevel does the random filling, so the seeds must be set before it. The exact rows expected
  // below depend on them: a change in the number or order of random draws gives other rows even
  // when the fill still keeps its rules.
  num::Random::Instance().Seed(11);
  std::srand(11);
  ASSERT_TRUE(board->InitLevel(3));

  EXPECT_EQ(Rows(), (std::vector<std::string>{"b.gb", "bbrg", "gbbr", "rggr", "rrgb"}));
  EXPECT_FALSE(HasRun());
  // In the top row the cell number equals x, so the hole at x = 1 drops out and leaves 0, 2 and 3.
  // The floor cell right under the hole, (1,1), does not become a spawn cell in its place.
  EXPECT_EQ(board->GetSpawnCells(), (std::vector<int32_t>{0, 2, 3}));
  EXPECT_TRUE(board->IsSpawnCell(2, 0));
  EXPECT_FALSE(board->IsSpawnCell(1, 1));
  ASSERT_NE(board->m_Scroll, nullptr);
  EXPECT_FLOAT_EQ(board->m_Scroll->m_Zoom, KL3Utils::GetConstant(&KL3GameConstants::DEFAULT_SCALE));
  // No "start" block: no player.
  EXPECT_EQ(board->m_StartBlock, nullptr);
  EXPECT_EQ(board->m_Player, nullptr);
  // Only the level's three colours come up.
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 4; ++x)
      if (const wx::WXBlock* block = board->GetBlock(x, y)) {
        EXPECT_LE(block->m_Color, 2u);
      }
}

TEST_F(WellTest, TheOpeningFlightEndsOnceAndPlayStarts) {
  WriteBoardFile("levels/f.lua", 4, 4);
  // Two win conditions and one turn limit: the notes counted below must come from the two goals
  // alone.
  WriteLevels("{ ID = 4, LevelName = \"F\", LevelFile = \"levels/f.lua\", WinCon = \"rec,rec\", LoseCon = "
              "\"turns[5]\", red = true, blue = true, green = true },");
  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(4));
  EXPECT_EQ(board->GetGameState(), eWellState::Intro);
  testutil::LogCapture log;
  welltest::CommentsOn comments;
  PlayFromIntro();
  // Two more seconds of frames after the hand-over, so that a second switch or a repeated note
  // would show up in the counts.
  Step(1.0f / 60.0f, 120);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Switch game state from 0 to 1"), 1);
  // Each goal queued its note once; the turn limit has none.
  EXPECT_EQ(wellHost.m_Notices.GetQueued(), (std::vector<int32_t>{5, 5}));
  // Calling StartPlay again by hand must not queue the goals' notes a second time.
  board->StartPlay();
  EXPECT_EQ(wellHost.m_Notices.GetQueued().size(), 2u);
  // The objectives heard every frame's time, the intro's too.
  for (const auto& goal : board->GetGoals())
    EXPECT_EQ(static_cast<welltest::RecordingCondition&>(*goal).m_Ticks, m_Frames);
}

TEST_F(WellTest, BoardEventsReachTheObjectivesAndAKillQueuesAnAutomaticFinish) {
  LoadEmptyLevel(3, 3);
  // The null treasure and walker show that the board passes these events on without needing the
  // object. Finding treasure leaves the automatic finish alone; only the kill queues it. In both
  // cases the win condition hears the event before the lose condition.
  board->OnTreasureFound(nullptr);
  EXPECT_FALSE(board->m_AutoFinishQueued);
  board->OnWalkerKilled(nullptr);
  EXPECT_TRUE(board->m_AutoFinishQueued);
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"rec treasure", "rec_lose treasure", "rec walker killed",
                                                "rec_lose walker killed"}));
}

// A caged critter set free is caught, as a defeated foe is.
TEST_F(WellTest, AnOpenedCageCountsACaughtCritter) {
  LoadEmptyLevel(3, 3);
  rmstest::TestHost rmsHost;
  rmstest::TestStore store;
  rmsHost.m_Store = &store;
  store.m_Header.m_CurrentProfile = 0;
  KL3Achievements achievements;
  wellHost.m_Achievements = &achievements;
  wellHost.m_Constants.UNLOCK_ACH_LEVEL.SetFloat(1.0f);
  board->OnCageOpened(nullptr);
  board->OnCageOpened(nullptr);
  EXPECT_EQ(achievements.GetCounter("critters"), 2);
  // The achievements object is a local that dies with this test while wellHost lives on, so the
  // pointer has to be cleared before the scope ends.
  wellHost.m_Achievements = nullptr;
}

TEST_F(WellTest, TheLightSceneIsMadeOnceAndGoesOnce) {
  LoadEmptyLevel(3, 3);
  PutRows({"rgb", "gbr", "brg"});
  EXPECT_EQ(board->GetLightScene(), nullptr);
  board->SetLightingEnabled(true);
  vfx::LightingScene* scene = board->GetLightScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->m_Ambient, 0xFF090909u);
  // Enabling twice must keep the first scene, which the pointer comparison checks, because a
  // caller may still hold it. Disabling twice further down must likewise do nothing the second
  // time.
  board->SetLightingEnabled(true);
  EXPECT_EQ(board->GetLightScene(), scene);
  board->SetLightingEnabled(false);
  EXPECT_EQ(board->GetLightScene(), nullptr);
  board->SetLightingEnabled(false);
  EXPECT_EQ(board->GetLightScene(), nullptr);
}

TEST_F(WellTest, TheGameStateSwitchesAtOnceOnlyOnASettledBoard) {
  board = std::make_unique<KL3Well>();
  testutil::LogCapture log;
  welltest::CommentsOn comments;
  // A new board is already in Intro, so this is no change and logs nothing.
  board->SetGameState(eWellState::Intro);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Switch game state"), 0);

  // While the board is unsettled the request is only stored as pending: the current state stays
  // Intro and no switch is logged.
  board->m_WellSettled = false;
  board->SetGameState(eWellState::Won);
  EXPECT_EQ(board->GetGameState(), eWellState::Intro);
  EXPECT_EQ(board->GetPendingGameState(), eWellState::Won);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Switch game state"), 0);

  board->m_WellSettled = true;
  // Won is still pending here. Asking for Play on the settled board replaces it and takes effect
  // at once, so current and pending agree again and the stored Won is dropped.
  board->SetGameState(eWellState::Play);
  EXPECT_EQ(board->GetGameState(), eWellState::Play);
  EXPECT_EQ(board->GetPendingGameState(), eWellState::Play);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Switch game state from 0 to 1"), 1);

  // The pending state becomes current at the first housekeeping that finds the board at rest.
  LoadEmptyLevel(3, 3);
  // These rows hold no run, so nothing is cleared or falls, and the flag forced to false below is
  // the only thing that keeps the board from counting as settled.
  PutRows({"rgb", "gbr", "brg"});
  PlayFromIntro();
  board->m_WellSettled = false;
  board->SetGameState(eWellState::Lost);
  EXPECT_EQ(board->GetGameState(), eWellState::Play);
  Step(0.05f, 6);
  EXPECT_EQ(board->GetGameState(), eWellState::Lost);
  EXPECT_TRUE(board->IsSettled());
}

TEST_F(WellTest, BuildingABoardDeletesNoFile) {
  // The marker sits at the editor's backup path. The reset below brings the destructor into the
  // test as well as the constructor.
  m_Dir.Write(wx::WXWell::kEditorBackupFile, "-- kept\n");
  board = std::make_unique<KL3Well>();
  board.reset();
  EXPECT_EQ(testutil::TempDir::Read(m_Dir / wx::WXWell::kEditorBackupFile), "-- kept\n");
}

TEST_F(WellTest, TheTurnLimitIsTheFirstTurnsLoseCondition) {
  LoadEmptyLevel(3, 3, "turns[20]");
  EXPECT_TRUE(board->HasTurnLimit());
  EXPECT_EQ(board->GetTurnsLimit(), 20);
  EXPECT_EQ(board->GetTurnsLeft(), 20);
  EXPECT_EQ(board->GetTurnsUsed(), 0);
  // Extra turns may lift the turns left above the limit: 20 + 5 gives 25. The limit itself stays
  // at 20, which is why 3 turns left further down means 20 - 3 = 17 used and not 22.
  board->AddTurns(5);
  EXPECT_EQ(board->GetTurnsLeft(), 25);
  board->SetTurnsLeft(3);
  EXPECT_EQ(board->GetTurnsLeft(), 3);
  EXPECT_EQ(board->GetTurnsUsed(), 17);

  // The default lose condition is not a turn limit. The queries then answer with markers and not
  // counts, such as -1 turns used, so a caller should ask HasTurnLimit first.
  LoadEmptyLevel(3, 3);
  EXPECT_FALSE(board->HasTurnLimit());
  EXPECT_EQ(board->GetTurnsLimit(), 0);
  EXPECT_EQ(board->GetTurnsLeft(), KL3Well::kNoTurnLimit);
  EXPECT_EQ(board->GetTurnsUsed(), -1);
}

}  // namespace
