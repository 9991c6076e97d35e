// The walkers that are not enemies on a test clock: where a tap sends the
// hero and what it does with taps while it walks, hits that take no health,
// the jump away from a rock, the keys it carries, the racer's bursts and
// waypoints, the sibling's greeting and the summon's walk and clearing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/graph.h"
#include "demos/bms/walkers/brush_drag_player.h"
#include "demos/bms/walkers/player.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfx/vfx_lighting.h"
#include "engine/wx/wx_camera_cutscene.h"
#include "tests/game/walkers/player_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using playertest::PlayerTest;
using playertest::TestHero;

TEST_F(PlayerTest, TheHeroIsItsOwnKind) {
  LoadGround(4, 4);
  TestHero* hero = Hero(1, 2);
  EXPECT_EQ(hero->GetKind(), eWalkerKind::Player);
  EXPECT_EQ(hero->m_MoveClass, 0);
  EXPECT_FALSE(hero->IsActive());
  EXPECT_FALSE(hero->IsEnemy());
  EXPECT_EQ(hero->m_WalkSound, "mage_footsteps");
  // Without a profile the first hero in its first outfit.
  EXPECT_EQ(KL3WalkerPlayer::SkinPrefix(), "char1_");
  // Hero() has already set "t_", so the value read here comes from the skin and not from the
  // prefix last set.
  EXPECT_EQ(hero->GetAnimPrefix(), "char1_");
  EXPECT_EQ(KL3WalkerPlayer::HeroPrefix(true), "char2_");
  // An outfit whose animations are missing wears the hero's own.
  hero->SetAnimPrefix("char3_");
  hero->PlayAnimation("idle", true);
  // Anim() gives the name of the animation that was found, prefix included, while m_AnimName
  // further down holds the bare name, as in "gethit".
  EXPECT_EQ(Anim(*hero).m_Name, "char1_idle");
  hero->SetAnimPrefix("t_");
  hero->PlayAnimation("idle", true);
  EXPECT_EQ(Anim(*hero).m_Name, "t_idle");
  // Its own cell and the one above it.
  EXPECT_TRUE(hero->OccupiesCell(1, 2));
  EXPECT_TRUE(hero->OccupiesCell(1, 1));
  EXPECT_FALSE(hero->OccupiesCell(1, 3));
  EXPECT_FALSE(hero->OccupiesCell(2, 2));
  EXPECT_EQ(board->GetPlayer(), hero);

  // Hits show and take nothing; the hero never finishes.
  hero->Damage(50.0f);
  // The 50 points are five times the hero's health of 10, so a hit that took even part of its
  // damage would show in the next check.
  EXPECT_EQ(hero->m_AnimName, "gethit");
  EXPECT_EQ(hero->m_Health, 10.0f);
  hero->Kill();
  hero->PlayAnimation("idle");
  EXPECT_FALSE(hero->IsFinished());
}

TEST_F(PlayerTest, TheHerosTorchFlickersAndFollowsIt) {
  LoadGround(4, 4);
  TestHero* hero = Hero(0, 1);
  vfx::LightingScene scene;
  hero->SetLightLayer(&scene);
  vfx::LightingScene::Light* torch = hero->m_Torch;
  ASSERT_NE(torch, nullptr);
  EXPECT_EQ(torch->imageName, "effects/light_falloff0.png");
  EXPECT_EQ(torch->colour, 0xC8FFFFC8u);
  EXPECT_TRUE(torch->pulse);
  EXPECT_FLOAT_EQ(torch->pulseFrequency, 0.7f);
  EXPECT_FLOAT_EQ(torch->pulseAmplitude, 0.05f);
  hero->SetLightLayer(&scene);
  EXPECT_EQ(hero->m_Torch, torch) << "one torch a scene";
  EXPECT_EQ(scene.m_Lights.size(), 1u);
  // The torch has to follow the hero, so its position is compared after a walk of three cells and
  // not where it was created.
  hero->MoveToCell(3, 1, false);
  Run(2.0f);
  EXPECT_EQ(hero->m_X, 3);
  EXPECT_FLOAT_EQ(torch->position.x, hero->GetWorldPosition().x);
  // The scene is a local and goes before the fixture's board does, so the hero lets go of its
  // light while the scene still exists.
  hero->SetLightLayer(nullptr);
  EXPECT_EQ(hero->m_Torch, nullptr);
}

TEST_F(PlayerTest, ATapOnACageOrTheExitWalksBelowIt) {
  LoadGround(6, 6);
  PlaceAt("cage", 4, 1);
  PlaceAt("exit", 1, 0);
  // PlaceAt only puts the block on the board; the board's own pointer to its exit has to be set by
  // hand.
  board->m_ExitBlock = At(1, 0);
  TestHero* hero = Hero(0, 5);
  hero->MoveToCell(4, 1, false);
  // The cage stands on (4, 1), so the goal keeps the column and moves one row down to (4, 2); y
  // grows downwards.
  EXPECT_EQ(hero->m_GoalX, 4);
  EXPECT_EQ(hero->m_GoalY, 2);
  Run(8.0f);
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(4, 2));
  hero->MoveToCell(1, 0, false);
  Run(8.0f);
  // The exit block sits on (1, 0) and also covers (1, 1), its bottom row, which is where the walk
  // has to end.
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(1, 1));
  // A plain cell is walked to as it is.
  hero->MoveToCell(3, 4, false);
  Run(8.0f);
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(3, 4));
}

TEST_F(PlayerTest, TapsWhileWalkingWaitAndOnlyTheLastIsKept) {
  LoadGround(6, 6);
  TestHero* hero = Hero(0, 0);
  hero->MoveToCell(5, 0, false);
  // Short enough to leave the hero between two cells, so both taps below arrive during a step.
  Run(0.2f);
  ASSERT_TRUE(hero->IsMoving());
  // A result of 0 means no walk was started by the tap; its cell is only stored, and the second
  // tap overwrites the first.
  EXPECT_EQ(hero->MoveToCell(0, 4, false), 0);
  EXPECT_EQ(hero->MoveToCell(2, 5, false), 0);
  EXPECT_EQ(std::make_pair(hero->m_PendingX, hero->m_PendingY), std::make_pair(2, 5));
  // Taken at the next arrival: the first cell of the walk, not its end.
  Run(0.35f);
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(1, 0));
  EXPECT_EQ(std::make_pair(hero->m_GoalX, hero->m_GoalY), std::make_pair(2, 5));
  // -1 marks that no tap is waiting: the stored one was used up when it became the goal.
  EXPECT_EQ(hero->m_PendingX, -1);
  std::set<std::pair<int32_t, int32_t>> visited;
  // 600 frames of 1/60 s are ten seconds, looked at frame by frame so that a cell the hero merely
  // passes through is noted too. Neither the old goal (5, 0) nor the replaced tap (0, 4) may turn
  // up.
  for (int i = 0; i < 600; ++i) {
    Run(1.0f / 60.0f);
    visited.insert({hero->m_X, hero->m_Y});
  }
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(2, 5));
  EXPECT_EQ(visited.count({5, 0}), 0u);
  EXPECT_EQ(visited.count({0, 4}), 0u);
}

TEST_F(PlayerTest, TheEntranceRefusesTapsAndEndsWithAWalkToTheNearestGoal) {
  LoadGround(6, 6);
  // Counted in steps from (0, 0) the two cages are 6 and 4 away, or 7 and 5 to the cells below
  // them, so the one on (1, 3) is nearer either way.
  PlaceAt("cage", 5, 1);
  PlaceAt("cage", 1, 3);
  TestHero* hero = Hero(0, 0, false);
  EXPECT_EQ(hero->m_AnimName, "enter");
  EXPECT_EQ(hero->MoveToCell(3, 3, false), 0);
  EXPECT_EQ(hero->m_GoalX, -1);
  // Played again now that Hero() has set the test prefix, so the 0.75 s that follow are counted
  // from here.
  hero->PlayAnimation("enter", true);
  Run(0.75f);
  // The nearer cage, from the cell below it.
  EXPECT_EQ(std::make_pair(hero->m_GoalX, hero->m_GoalY), std::make_pair(1, 4));
  Run(8.0f);
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(1, 4));
}

TEST_F(PlayerTest, ARockMakesTheHeroJumpToTheNearestSpecialCell) {
  LoadGround(8, 8);
  TestHero* hero = Hero(3, 3);
  // A trigger on floor with a layer counts three times its distance.
  PlaceAt("trigger", 2, 2);
  // Counted in steps, (2, 2) is 2 from the hero and (5, 4) is 3. The layer turns the 2 into 6, so
  // (5, 4) wins; without it the nearer trigger would.
  Tile(2, 2).SetLayer(1, false);
  PlaceAt("trigger", 5, 4);
  PlaceAt("trigger", 7, 7);
  int32_t x = 0, y = 0;
  hero->FindJumpTarget(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(5, 4));
  hero->OnBigRockHit();
  EXPECT_EQ(hero->m_AnimName, "jump");
  // m_DX and m_DY hold the jump as an offset from the hero's cell: (5, 4) less (3, 3) is (2, 1).
  // The cell itself is checked only after the jump has played.
  EXPECT_EQ(std::make_pair(hero->m_DX, hero->m_DY), std::make_pair(2, 1));
  EXPECT_EQ(hero->m_Health, 10.0f);
  Run(0.65f);
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(5, 4));

  // Nothing within reach: a jump in place; the goal's column below it is no candidate.
  LoadGround(12, 12);
  TestHero* alone = Hero(2, 2);
  PlaceAt("trigger", 10, 10);
  alone->m_LastGoalX = 4;
  alone->m_LastGoalY = 3;
  // Same column as the last goal (4, 3) and two rows below it, so it is passed over although it is
  // much nearer than the trigger on (10, 10).
  PlaceAt("trigger", 4, 5);
  alone->OnSmallRockHit();
  EXPECT_EQ(alone->m_AnimName, "jump");
  EXPECT_EQ(std::make_pair(alone->m_DX, alone->m_DY), std::make_pair(0, 0));
}

TEST_F(PlayerTest, TheHeroCarriesTheKeysItPicksUp) {
  LoadGround(6, 6);
  TestHero* hero = Hero(0, 0);
  auto* first = PlaceAt("key", 2, 2, 3);
  PlaceAt("key", 4, 2, 5);
  EXPECT_EQ(hero->GetKeyCount(3), 0);
  // The same block is reported twice on purpose: the count goes up with each report, so key 3 ends
  // at 2 while key 5 stays at 0.
  board->OnCageKeyCollected(first);
  board->OnCageKeyCollected(first);
  EXPECT_EQ(hero->GetKeyCount(3), 2);
  EXPECT_EQ(hero->GetKeyCount(5), 0);
  // The key objective points only at the keys still to fetch.
  KL3ConditionFactory::Instance().RegisterGameKinds();
  util::NameValueEntry entry;
  entry.Parse("collect_keys[1]");
  std::unique_ptr<KL3Condition> keys(KL3Condition::CreateFromName(entry, board.get()));
  ASSERT_NE(keys, nullptr);
  std::vector<const KL3Tile*> tiles;
  // The hero holds key 3 but not key 5, which leaves the cell of key 5 as the one target.
  keys->CollectTargets(tiles);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(std::make_pair(tiles[0]->m_X, tiles[0]->m_Y), std::make_pair(4, 2));
}

// Steps a racer through turns and notes how far each burst took it.
struct RaceLog {
  // Cells covered in each burst, added when the racer pauses again.
  std::vector<int32_t> bursts;
  // The turn in which each burst began; the gaps between entries show the rest.
  std::vector<int32_t> burstTurns;
  std::set<std::pair<int32_t, int32_t>> visited;
};

TEST_F(PlayerTest, ARacerRunsInBurstsAndSkipsAWaypointOnAHole) {
  // Burst lengths are drawn at random; a fixed seed keeps the run repeatable.
  std::srand(7);
  LoadGround(8, 4);
  PlaceAt("exit", 6, 1);
  board->m_ExitBlock = At(6, 1);
  Hole(3, 0);
  auto* racer = Add<KL3WalkerRacer>("racer", 0, 0);
  racer->SetAnimPrefix("t_");
  EXPECT_EQ(racer->GetKind(), eWalkerKind::Racer);
  EXPECT_EQ(racer->m_MoveClass, 3);
  // The pause starts at the record's MoveDelay of 2.
  EXPECT_EQ(racer->m_PauseLeft, 2);
  RaceLog log;
  int32_t moved = 0, px = racer->m_X, py = racer->m_Y;
  bool running = false;
  // Ends on (6, 2), the cell below the exit, or after 40 turns, so a racer that gets stuck fails
  // the check below instead of looping for ever.
  for (int turn = 0; turn < 40 && !(racer->m_X == 6 && racer->m_Y == 2); ++turn) {
    for (wx::WXVisBase* object : board->m_Objects.Items()) object->OnTurnEnd();
    // 240 frames are four seconds a turn, time for a burst of up to three cells to end before the
    // next turn is counted.
    for (int frame = 0; frame < 240; ++frame) {
      Run(1.0f / 60.0f);
      if (racer->m_X != px || racer->m_Y != py) ++moved;
      px = racer->m_X;
      py = racer->m_Y;
      log.visited.insert({px, py});
      // Has to come before the next line sets the flag: while it is still false, this is the first
      // frame of the burst, and the turn is noted once.
      if (racer->m_State == KL3WalkerRacer::Running && !running) log.burstTurns.push_back(turn);
      if (racer->m_State == KL3WalkerRacer::Running) running = true;
      // A burst is closed only by the return to Paused. A last run that ends in another state adds
      // no length to the log.
      if (running && racer->m_State == KL3WalkerRacer::Paused) {
        log.bursts.push_back(moved);
        moved = 0;
        running = false;
      }
    }
  }
  EXPECT_EQ(std::make_pair(racer->m_X, racer->m_Y), std::make_pair(6, 2));
  // With at least two bursts, front() is valid and the loop over the gaps has something to
  // compare.
  ASSERT_GE(log.bursts.size(), 2u);
  for (int32_t burst : log.bursts) {
    EXPECT_GE(burst, 1);
    EXPECT_LE(burst, 3);
  }
  // Two turns of rest before every burst.
  for (size_t i = 1; i < log.burstTurns.size(); ++i) EXPECT_EQ(log.burstTurns[i] - log.burstTurns[i - 1], 2) << i;
  // The pause of 2 drops to 1 at the end of turn 0 and to 0 at the end of turn 1, which starts the
  // first burst.
  EXPECT_EQ(log.burstTurns.front(), 1);
  // The waypoint on the hole is passed over, the next one is run through.
  EXPECT_EQ(log.visited.count({5, 0}), 1u);
  // The record lists two waypoints, the one on the hole at index 0 and (5, 0) at index 1, so 2
  // means both are behind the racer.
  EXPECT_GE(racer->m_Waypoint, 2);
}

TEST_F(PlayerTest, ARacerWithNoMaxMoveTakesOneCellABurst) {
  LoadGround(4, 4);
  // Listens before the racer is added, because the record is read and corrected during Add.
  testutil::LogCapture capture;
  auto* racer = Add<KL3WalkerRacer>("racer_zero", 0, 0);
  EXPECT_EQ(capture.Count(util::MSG_BADDATA, "KL3Walker::SetData MaxMove below 1 for racer_zero, using 1"), 1);
  EXPECT_EQ(racer->m_MaxMove, 1);
  // The length is a random draw, so it is taken twenty times; with the maximum at 1 there is no
  // other result.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(racer->DrawBurst(), 1);
}

TEST_F(PlayerTest, TheRacerAndTheSiblingTakeTheLevelsEnd) {
  LoadGround(6, 4);
  auto* racer = Add<KL3WalkerRacer>("racer", 0, 0);
  auto* sibling = Add<KL3WalkerSibling>("sibling", 5, 3);
  // The two casts give the braced list one element type, which a range-for needs.
  for (KL3Walker* w : {static_cast<KL3Walker*>(racer), static_cast<KL3Walker*>(sibling)}) w->SetAnimPrefix("t_");
  board->SetGameState(eWellState::Won);
  Run(0.1f);
  EXPECT_EQ(racer->m_State, KL3WalkerRacer::Lost);
  EXPECT_EQ(racer->m_AnimName, "lose");
  EXPECT_EQ(sibling->m_State, KL3WalkerSibling::Won);
  EXPECT_EQ(sibling->m_AnimName, "win2");
  // The held win plays out three times, the loss once.
  Run(5.0f);
  EXPECT_EQ(racer->m_State, KL3WalkerRacer::Finished);
  EXPECT_EQ(sibling->m_State, KL3WalkerSibling::Finished);
  EXPECT_EQ(sibling->m_AnimName, "idle");
}

TEST_F(PlayerTest, TheSiblingGreetsTheHeroAgainAndAgain) {
  LoadGround(6, 4);
  auto* sibling = Add<KL3WalkerSibling>("sibling", 3, 2);
  sibling->SetAnimPrefix("t_");
  EXPECT_EQ(sibling->m_MoveClass, 1);
  EXPECT_FALSE(sibling->IsActive());
  TestHero* hero = Hero(0, 2);
  EXPECT_TRUE(sibling->IsSameKind(*hero));
  EXPECT_FALSE(sibling->IsSameKind(*sibling));
  // (2, 2) is the cell next to the sibling on (3, 2), near enough for the greeting.
  hero->MoveToCell(2, 2, false);
  // Each greeting ends at an arrival of the sibling, which starts the next one.
  int arrivals = 0;
  sibling->SetArriveCallback(&arrivals, [](void* count, KL3Walker*) { ++*static_cast<int*>(count); });
  Run(1.2f);
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(2, 2));
  EXPECT_EQ(sibling->m_State, KL3WalkerSibling::Greeting);
  EXPECT_EQ(sibling->m_AnimName, "magic");
  EXPECT_EQ(hero->m_AnimName, "magic");
  const int before = arrivals;
  Run(3.0f);
  // One greeting lasts one "magic" of 0.6 s.
  EXPECT_GE(arrivals - before, 4);
  EXPECT_EQ(sibling->m_State, KL3WalkerSibling::Greeting);
  EXPECT_EQ(sibling->m_AnimName, "magic");
}

TEST_F(PlayerTest, ASummonWalksBelowTheHeroAndClearsAPlus) {
  LoadGround(7, 7);
  // Every cell starts with layer 2, so a cell found at 1 later was thinned by the summon.
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 7; ++x) Tile(x, y).SetLayer(2, false);
  TestHero* hero = Hero(4, 3);
  auto* summon = Add<KL3WalkerSummon>("summon", 1, 1);
  summon->SetAnimPrefix("t_");
  EXPECT_TRUE(summon->IsSameKind(*hero));
  EXPECT_EQ(summon->m_Countdown, 1);
  Run(1.0f);
  EXPECT_EQ(summon->m_State, KL3WalkerSummon::Waiting);
  // Time alone left the summon waiting; it takes the end of a move to bring the countdown from 1
  // to 0 and start the walk.
  Move(0.1f);
  EXPECT_EQ(summon->m_State, KL3WalkerSummon::Walking);
  EXPECT_EQ(std::make_pair(summon->m_GoalX, summon->m_GoalY), std::make_pair(4, 4));
  Run(1.2f);
  const int32_t sx = summon->m_X, sy = summon->m_Y;
  // The goal (4, 4) is six steps from (1, 1), but MaxMove is 2, so the summon stops and acts on
  // the way.
  EXPECT_EQ(std::abs(sx - 1) + std::abs(sy - 1), 2);
  EXPECT_EQ(summon->m_State, KL3WalkerSummon::Acting);
  EXPECT_EQ(summon->m_AnimName, "magic");
  int32_t thinned = 0;
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 7; ++x)
      if (Tile(x, y).m_Layer == 1) {
        ++thinned;
        EXPECT_LE(std::abs(x - sx) + std::abs(y - sy), 1) << x << "," << y;
      }
  // The cell and its four neighbours. Two steps from (1, 1) towards (4, 4) end on (3, 1), (2, 2)
  // or (1, 3), none at the edge, so no arm of the plus is cut off.
  EXPECT_EQ(thinned, 5);
  // The magic's end makes it wait again.
  Run(0.7f);
  EXPECT_EQ(summon->m_State, KL3WalkerSummon::Waiting);
}

TEST_F(PlayerTest, ASummonHeadsForTheNearestClosedCage) {
  LoadGround(8, 8);
  auto* open = PlaceAt("cage", 2, 2);
  // This cage is the closest at 2 steps, against 5 for (0, 5) and 10 for (6, 6), so it would be
  // picked if its open state did not rule it out.
  open->m_Open = 2;
  PlaceAt("cage", 6, 6);
  PlaceAt("cage", 0, 5);
  auto* summon = Add<KL3WalkerSummon>("summon", 1, 1);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(summon->PickTarget(x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 6));
}

TEST_F(PlayerTest, MovePlayerToHonoursTheLockAndThePlayState) {
  LoadGround(6, 6);
  TestHero* hero = Hero(0, 0);
  board->MovePlayerTo(3, 3);
  EXPECT_EQ(hero->m_GoalX, -1) << "not in play";
  // The opening flight hides the hero and shows it with its entrance.
  PlayFromIntro();
  EXPECT_FALSE(hero->m_Frozen);
  EXPECT_EQ(hero->m_AnimName, "enter");
  // Lets the entrance finish, since the hero refuses goals during it. With no cage or exit on the
  // board it then stays without a goal, and -1 below is the lock's doing.
  Run(1.0f);
  board->SetPlayerControlLock(true);
  board->MovePlayerTo(3, 3);
  EXPECT_EQ(hero->m_GoalX, -1) << "locked";
  board->SetPlayerControlLock(false);
  // Cleared first, so that the last check shows this call setting it.
  board->m_Moved = false;
  board->MovePlayerTo(3, 3);
  EXPECT_EQ(std::make_pair(hero->m_GoalX, hero->m_GoalY), std::make_pair(3, 3));
  EXPECT_TRUE(board->m_Moved);
}

TEST_F(PlayerTest, ADoubleClickSendsTheHeroToFloorOnceSettingThePathIsUnlocked) {
  LoadGround(6, 6);
  Hole(4, 1);
  TestHero* hero = Hero(0, 0);
  PlayFromIntro();
  Run(1.0f);
  const auto centre = [&](int32_t x, int32_t y) {
    return board->CellToScreen(x, y) + board->CellSpanToScreen(1, 1) * 0.5f;
  };
  // The unlock is shared by the whole program, so the test sets it before use and switches it off
  // again at the end.
  KL3Utils::SetUnlockAll(false);
  board->SendPlayerToPoint(centre(3, 3));
  EXPECT_EQ(hero->m_GoalX, -1) << "before the unlock";
  KL3Utils::SetUnlockAll(true);
  board->SendPlayerToPoint(centre(4, 1));
  EXPECT_EQ(hero->m_GoalX, -1) << "a hole";
  // Columns run from 0 to 5, so 6 is the first one outside.
  board->SendPlayerToPoint(board->CellToScreen(6, 2) + board->CellSpanToScreen(1, 1) * 0.5f);
  EXPECT_EQ(hero->m_GoalX, -1) << "off the board";
  // A panel over the cell takes the click.
  ui::UIManager& ui = ui::UIManager::Instance();
  std::filesystem::create_directories(m_Dir / "ui");
  m_Dir.Write("ui/over_board.ui", "Panel = { Name = \"over_board\", BlockAll = 1, Pos = { 0, 0 }, Size = { 1, 1 } }");
  ui::UIWidget* panel = ui.AddPanel("ui/over_board.ui");
  ASSERT_NE(panel, nullptr);
  board->SendPlayerToPoint(centre(3, 3));
  EXPECT_EQ(hero->m_GoalX, -1) << "over the user interface";
  ui.RemoveAllPanels();
  // The same point that was refused a moment ago; the panel is the only thing that changed.
  board->SendPlayerToPoint(centre(3, 3));
  EXPECT_EQ(std::make_pair(hero->m_GoalX, hero->m_GoalY), std::make_pair(3, 3));
  KL3Utils::SetUnlockAll(false);
}

TEST_F(PlayerTest, TheDragBrushPreviewsTheRouteAndSendsTheHero) {
  LoadGround(6, 6);
  PlayFromIntro();
  TestHero* hero = Hero(1, 1);
  // Brushes are given board positions, unlike the double click, which takes screen points.
  const auto centre = [this](int32_t x, int32_t y) {
    return board->GetCellPosition(x, y) + board->m_CellSize * 0.5f;
  };
  {
    // Before the path feature is unlocked the brush lets the hero be.
    KL3BrushDragPlayer locked(board.get(), hero, 0);
    locked.Start(centre(4, 4));
    EXPECT_TRUE(locked.m_IsDone);
    // The refusal happens in Start: the brush is done at once and has dropped the hero, so later
    // moves have nobody to send.
    EXPECT_EQ(locked.m_Player, nullptr);
  }
  KL3Utils::SetUnlockAll(true);
  auto* brush = new KL3BrushDragPlayer(board.get(), hero, 0);
  EXPECT_EQ(brush->GetKind(), 2);
  EXPECT_EQ(brush->GetCursorName(), "pointer");
  brush->Start(centre(1, 1));
  EXPECT_FALSE(brush->m_IsDone);
  brush->Move(centre(4, 3));
  ASSERT_NE(brush->m_Preview, nullptr);
  // From (1, 1) to (4, 3) is 3 + 2 = 5 steps, and the route counts its starting cell as well.
  EXPECT_EQ(brush->m_Preview->GetCells().size(), 6u);
  brush->End(centre(4, 3));
  EXPECT_TRUE(brush->m_IsDone);
  EXPECT_EQ(std::make_pair(hero->m_GoalX, hero->m_GoalY), std::make_pair(4, 3));
  // Counted while the brush still holds its preview. The graph may hold other paths too, so the
  // check is for one fewer and not for none.
  const size_t paths = board->GetGraph(0)->GetPaths().size();
  delete brush;
  EXPECT_EQ(board->GetGraph(0)->GetPaths().size(), paths - 1) << "the preview goes back";
  KL3Utils::SetUnlockAll(false);

  // A press on the hero starts the drag once the board allows it.
  wellHost.m_Constants.DRAG_PATH_ENABLED.SetFloat(1.0f);
  KL3Utils::SetUnlockAll(true);
  // Turns the board position into a screen point: scroll off first, then zoom. No time has run
  // since the drag ended, so the hero still stands on (1, 1).
  board->BeginBrush((centre(1, 1) - board->GetScrollOffset()) * board->GetZoom(), 0);
  ASSERT_FALSE(board->m_Brushes.empty());
  EXPECT_EQ(board->m_Brushes.back()->GetKind(), 2);
  KL3Utils::SetUnlockAll(false);
}

TEST_F(PlayerTest, LightUpColorLightsOneColourAndFliesAlongIt) {
  LoadGround(8, 4);
  for (const auto& [x, y, colour] : {std::tuple{1, 1, 2u}, std::tuple{6, 2, 2u}, std::tuple{3, 0, 2u},
                                     std::tuple{5, 3, 1u}}) {
    auto* light = PlaceAt("lantern", x, y);
    light->m_Color = colour;
  }
  board->LightUpColor(2);
  std::vector<int32_t> lit;
  // Columns are the outer loop, so the lit ones come out in rising order whatever order the lights
  // were switched on in.
  for (int32_t x = 0; x < 8; ++x)
    for (int32_t y = 0; y < 4; ++y)
      if (auto* block = dynamic_cast<playertest::TestBlock*>(At(x, y)); block != nullptr && block->m_Lit) lit.push_back(x);
  EXPECT_EQ(lit, (std::vector<int32_t>{1, 3, 6}));
  ASSERT_NE(board->m_CameraCutscene, nullptr);
  const std::vector<math::Vec2>& points = board->m_CameraCutscene->m_Waypoints;
  // Three lights and a stop at either end.
  ASSERT_EQ(points.size(), 5u);
  // Spread wider across than down: left to right, between two stops at the view's centre.
  const auto same = [](const math::Vec2& a, const math::Vec2& b) { return a.x == b.x && a.y == b.y; };
  // The lights span columns 1 to 6 but only rows 0 to 2, so they are ordered by x: 1, 3, 6. By y,
  // (3, 0) would come first.
  EXPECT_TRUE(same(points[1], At(1, 1)->m_Position));
  EXPECT_TRUE(same(points[2], At(3, 0)->m_Position));
  EXPECT_TRUE(same(points[3], At(6, 2)->m_Position));
  EXPECT_TRUE(same(points.front(), points.back()));

  // A single light of a colour needs no flight.
  delete board->m_CameraCutscene;
  board->m_CameraCutscene = nullptr;
  board->LightUpColor(1);
  EXPECT_TRUE(static_cast<playertest::TestBlock*>(At(5, 3))->m_Lit);
  EXPECT_EQ(board->m_CameraCutscene, nullptr);
}

}  // namespace
