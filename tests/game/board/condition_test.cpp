// The game's objective kinds: counting, clamping, the turn limit's extra
// turns, data that is refused, and the cage-key count the board can satisfy.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/bms/board/condition.h"
#include "demos/bms/board/well.h"
#include "demos/bms/level/well_uifx.h"
#include "tests/game/board/well_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using welltest::WellTest;

// A cage asking for the key given after creation.
class TestCage : public KL3Block {
 public:
  using KL3Block::KL3Block;
  // Read when a collect_keys objective is created, so a test must set m_Key before it makes the
  // objective.
  int32_t GetCageKeyID() const override { return m_Key; }
  int32_t m_Key = 0;
};

// Builds single objectives from level-style text and calls their event hooks directly, so a test
// decides exactly which moves, kills or seconds an objective sees.
class ConditionTest : public WellTest {
 protected:
  void SetUp() override {
    WellTest::SetUp();
    if (HasFatalFailure()) return;
    // The board fixture puts a test turn counter over the game's kind.
    KL3ConditionFactory::Instance().RegisterGameKinds();
    // The board has to exist before Make runs, since Make passes it to the new condition, and the
    // tests read turns and score from its display.
    LoadEmptyLevel(8, 8);
  }
  // Joins the two parts into the text form name[data], such as turns[25], and parses that. The
  // caller owns the result, which is null when the kind is unknown or its data is refused.
  std::unique_ptr<KL3Condition> Make(const std::string& name, const std::string& data) {
    util::NameValueEntry entry;
    entry.Parse(name + "[" + data + "]");
    return std::unique_ptr<KL3Condition>(KL3Condition::CreateFromName(entry, board.get()));
  }
  // Has the plain function form the block factory takes. Once it is set for block_cage, blocks of
  // that base type are TestCage objects, which the cast in the cage test relies on.
  static wx::WXBlock* MakeCage(wx::WXWell* well, wx::WXBlockInfo* info) { return new TestCage(well, info); }
};

TEST_F(ConditionTest, TurnLimitCountsMovesAndTakesExtraTurns) {
  auto turns = Make("turns", "25");
  ASSERT_NE(turns, nullptr);
  EXPECT_EQ(board->GetUIFX()->GetTurnsLeft(), 25);
  for (int i = 0; i < 24; ++i) turns->OnMoveMade();
  EXPECT_FALSE(turns->IsComplete());
  turns->OnMoveMade();
  EXPECT_TRUE(turns->IsComplete());
  EXPECT_EQ(board->GetUIFX()->GetTurnsLeft(), 0);
  EXPECT_FALSE(turns->MatchesPlayer());

  auto early = Make("turns", "25");
  for (int i = 0; i < 3; ++i) early->OnMoveMade();
  early->AddTurns(5);
  // Extra turns first undo moves made, and the rest raises the target: of 5 turns, 3 bring the
  // progress from 3 to 0 and 2 lift the target from 25 to 27. Turns left go from 22 to 27 either
  // way.
  EXPECT_EQ(early->m_Target, 27);
  EXPECT_EQ(early->m_Progress, 0);
  EXPECT_EQ(board->GetUIFX()->GetTurnsLeft(), 27);

  auto spent = Make("turns", "25");
  spent->ForceComplete();
  // Forcing completion puts the progress one past the target. Five extra turns then fit wholly
  // into the progress, 26 - 5 = 21, so the target stays at 25 and 4 turns are left, not 5.
  EXPECT_EQ(spent->m_Progress, 26);
  EXPECT_TRUE(spent->IsComplete());
  spent->AddTurns(5);
  EXPECT_EQ(spent->m_Progress, 21);
  EXPECT_EQ(spent->m_Target, 25);
  EXPECT_EQ(board->GetUIFX()->GetTurnsLeft(), 4);
}

TEST_F(ConditionTest, CountingKindsClampAtTheirTarget) {
  auto match = Make("match", "blue,20");
  ASSERT_NE(match, nullptr);
  match->OnMatch(25, 1);  // green is not counted
  EXPECT_EQ(match->m_Progress, 0);
  match->OnMatch(25, 0);
  EXPECT_EQ(match->m_Progress, 20);
  EXPECT_TRUE(match->IsComplete());

  auto time = Make("time", "60");
  ASSERT_NE(time, nullptr);
  // 236 ticks of a quarter second make exactly 59 seconds. The next 0.2 must be kept as a fraction
  // without showing in the whole-second progress, so that 0.8 more reaches 60.
  for (int i = 0; i < 59 * 4; ++i) time->OnTimeTick(0.25f);
  time->OnTimeTick(0.2f);
  EXPECT_EQ(time->m_Progress, 59);
  EXPECT_FALSE(time->IsComplete());
  time->OnTimeTick(0.8f);
  EXPECT_TRUE(time->IsComplete());

  auto tiles = Make("clear_tiles", "12");
  tiles->OnTilesCleared(5);
  tiles->OnTilesCleared(9);
  EXPECT_EQ(tiles->m_Progress, 12);
  EXPECT_STREQ(tiles->GetIcon(), "goal_icon_tiles_01");

  // The points goal follows the display's score.
  auto points = Make("points", "300");
  board->GetUIFX()->AddScore(250, false);
  points->OnMoveMade();
  EXPECT_EQ(points->m_Progress, 250);
  board->GetUIFX()->AddScore(100, false);
  points->OnMoveMade();
  EXPECT_TRUE(points->IsComplete());

  // Points a cascade brings after the move reach the count on the next frame.
  auto cascade = Make("points", "2000");
  // The display still holds 350 points from the goal above, so 500 more make 850. The target of
  // 2000 stays out of reach, so clamping cannot hide a wrong count.
  cascade->OnMoveMade();
  board->GetUIFX()->AddScore(500, false);
  cascade->OnTimeTick(0.016f);
  EXPECT_EQ(cascade->m_Progress, board->GetUIFX()->GetScore());
}

TEST_F(ConditionTest, KillNeedsItsKindAndCount) {
  struct Walker : wx::WXVisBase {
    using WXVisBase::WXVisBase;
    void PlayWalkAnimation() override {}
  };
  Walker imp(board.get()), yeti(board.get());
  // The type hash is set by hand, and the upper-case name still has to match the objective's
  // "imp", so kill names ignore case.
  imp.m_TypeHash = static_cast<int32_t>(util::HashedName("IMP").m_Hash);
  yeti.m_TypeHash = static_cast<int32_t>(util::HashedName("yeti").m_Hash);

  // A kill objective with no number needs one kill.
  auto one = Make("kill", "imp");
  ASSERT_NE(one, nullptr);
  one->OnWalkerKilled(&yeti);
  EXPECT_FALSE(one->IsComplete());
  one->OnWalkerKilled(&imp);
  EXPECT_TRUE(one->IsComplete());
  EXPECT_EQ(one->GetIconIndex(), 14);
  EXPECT_STREQ(one->GetNoteHeader(), "gnote_defeat_critter_header");

  auto three = Make("kill", "imp,3");
  for (int i = 0; i < 2; ++i) three->OnWalkerKilled(&imp);
  EXPECT_FALSE(three->IsComplete());
  three->OnWalkerKilled(&imp);
  EXPECT_TRUE(three->IsComplete());

  // With two names before the number the objective is still created, but imp kills do not advance
  // it and it has no notification icon.
  auto many = Make("kill", "imp,yeti,3");
  ASSERT_NE(many, nullptr);
  for (int i = 0; i < 5; ++i) many->OnWalkerKilled(&imp);
  EXPECT_EQ(many->m_Progress, 0);
  EXPECT_EQ(many->GetIconIndex(), KL3Condition::kNoNotification);

  auto boss = Make("kill", "bossyeti");
  EXPECT_TRUE(boss->TargetsBoss());
  EXPECT_STREQ(boss->GetNoteHeader(), "gnote_defeat_boss_header");
  EXPECT_EQ(boss->GetIconIndex(), 21);
}

TEST_F(ConditionTest, RefusedDataAndUnknownKindsGiveNoObjective) {
  struct Case {
    const char* name;
    const char* data;
    const char* logged;
  };
  // A match needs a colour and a count, and a kill needs a name. The exit goal is refused on this
  // empty board, while the same data is accepted in the cage test once a cage is placed. An
  // unknown kind logs a different message from bad data.
  for (const Case& c : {Case{"match", "blue", "Bad data passed into condition: match[blue]"},
                        Case{"kill", "", "Bad data passed into condition: kill[]"},
                        Case{"exit", "player", "Bad data passed into condition: exit[player]"},
                        Case{"allclear", "player", "Bad data passed into condition: allclear[player]"},
                        Case{"nosuch", "3", "unable to create Condition type nosuch[3]"}}) {
    testutil::LogCapture log;
    EXPECT_EQ(Make(c.name, c.data), nullptr) << c.name;
    EXPECT_EQ(log.Count(util::MSG_BADDATA, c.logged), 1) << c.name;
  }
  // Kind keys ignore case.
  auto turns = Make("Turns", "7");
  ASSERT_NE(turns, nullptr);
  // The name keeps the spelling it was given; only the comparison ignores case.
  EXPECT_EQ(turns->m_TypeName, "Turns");
  EXPECT_TRUE(turns->IsKind("turns"));
  turns->AddTurns(1);
  EXPECT_EQ(turns->m_Target, 8);
}

TEST_F(ConditionTest, CageKeysAreLimitedToTheKeysTheCagesAskFor) {
  // The cage row goes in before the last closing brace, so it lands inside the block table. The
  // data must be loaded again before a block named cage can be created.
  m_Dir.Write("infos/wxblock.lua", std::string(welltest::kWellBlockData).insert(
                                       std::string(welltest::kWellBlockData).rfind('}'),
                                       "  { Name = \"cage\", BaseType = \"block_cage\", Color = \"none\", Idle = "
                                       "\"tok_blue.png\" },\n"));
  wx::WXBlockData::Instance().LoadData();
  m_Kinds.Set(wx::GetBlockFactory(), "block_cage", &MakeCage);
  // Three cages ask for only two different keys, 1 and 2. The objective's 5 is therefore cut to 2,
  // not to 3, and a single notice reports it.
  for (const auto& [x, key] : {std::pair{0, 1}, std::pair{2, 2}, std::pair{4, 2}}) {
    auto* cage = static_cast<TestCage*>(Block("cage"));
    ASSERT_NE(cage, nullptr);
    cage->m_Key = key;
    ASSERT_TRUE(board->PlaceBlock(cage, x, 7, false));
  }
  wellHost.m_Notices.Reset();
  auto keys = Make("collect_keys", "5");
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->m_Target, 2);
  ASSERT_EQ(wellHost.m_Notices.GetQueue().size(), 1u);
  EXPECT_EQ(wellHost.m_Notices.GetQueue()[0].m_Kind, 26);
  EXPECT_EQ(wellHost.m_Notices.GetQueue()[0].m_BodyKey, "Invalid cage_key objective");
  // Each call counts as one key, even with a null argument.
  keys->OnCageKeyCollected(nullptr);
  keys->OnCageKeyCollected(nullptr);
  EXPECT_TRUE(keys->IsComplete());

  // A count the cages can satisfy is kept without a note.
  wellHost.m_Notices.Reset();
  EXPECT_EQ(Make("collect_keys", "2")->m_Target, 2);
  EXPECT_TRUE(wellHost.m_Notices.GetQueued().empty());

  // A cage stands in for the missing exit.
  auto exit = Make("exit", "player");
  ASSERT_NE(exit, nullptr);
  // Of the three cages, the one at (0, 7) is taken.
  EXPECT_EQ(exit->GetExitBlock(), board->GetBlock(0, 7));
  EXPECT_FALSE(exit->IsShownInPanel());
  EXPECT_STREQ(exit->GetIcon(), "goal_icon_reach_exit_01");
  // An exit goal naming no walker is the hero's, not a race.
  auto bare = Make("exit", "");
  ASSERT_NE(bare, nullptr);
  EXPECT_STREQ(bare->GetIcon(), "goal_icon_reach_exit_01");
  EXPECT_EQ(bare->GetNoteHeader(), nullptr);
  EXPECT_FALSE(bare->IsComplete());
}

}  // namespace
