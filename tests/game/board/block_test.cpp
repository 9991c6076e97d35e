// The game's block: when it falls, slides and hops, when it may be picked,
// its colours, lights and the once-a-tick clear notice.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "demos/bms/board/block.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/well_sfx.h"
#include "tests/game/board/block_fixture.h"

namespace {

using blocktest::BlockBoardTest;

class CountingBlock : public KL3Block {
 public:
  using KL3Block::KL3Block;
  // NotifyBlocksCleared calls this hook only for the notices it lets through, so the counter shows
  // what passed the once-a-tick filter.
  void OnBlocksCleared(KL3MatchSet& /*clearSet*/) override { ++m_Cleared; }
  int m_Cleared = 0;
};

TEST_F(BlockBoardTest, TheGameRegistersItsBlockForTokensAndItsEffectHolderOnTheBoard) {
  MakeBoard(2, 2);
  // Put casts the created block to KL3Block and answers null for another class, so a result that
  // is not null proves which class the board creates.
  EXPECT_NE(Put("token_red", 0, 0), nullptr);
  EXPECT_NE(board->GetWellSFX(), nullptr);
}

TEST_F(BlockBoardTest, ACoveredTileHoldsItsBlockWhereAnUncoveredOneLetsItFall) {
  struct Case {
    const char* cover;
    bool falls;
  };
  // Every case gets a new board, and its cover is set before the block arrives. With "none" all
  // three setters receive false and the token heads from row 0 to row 1.
  for (const Case c : {Case{"web", false}, Case{"ooze", false}, Case{"ice", false}, Case{"none", true}}) {
    MakeBoard(3, 3);
    KL3Tile& tile = Tile(1, 0);
    tile.SetWeb(std::string(c.cover) == "web");
    tile.SetOoze(std::string(c.cover) == "ooze");
    tile.SetIce(std::string(c.cover) == "ice");
    KL3Block* block = Put("token_red", 1, 0);
    board->DropBlocks();
    EXPECT_EQ(block->m_Moving, c.falls) << c.cover;
    EXPECT_EQ(block->m_TargetCell[0], 1) << c.cover << ": no slide either";
    EXPECT_EQ(block->m_TargetCell[1], c.falls ? 1 : 0) << c.cover;
  }
}

TEST_F(BlockBoardTest, ABlockedTokenSlidesRightThenLeftAndABigBlockNeverSlides) {
  MakeBoard(4, 3);
  // The big block fills columns 1 and 2 of rows 0 and 1, so it needs both (1, 2) and (2, 2) free
  // to fall. The blocker takes only the first.
  KL3Block* big = Put("big", 1, 0);
  KL3Block* blocker = Put("token_blue", 1, 2);
  board->DropBlocks();
  EXPECT_FALSE(big->m_Moving) << "half its row below is taken and the cells beside are free";
  board->RemoveBlock(blocker, true);
  big->Fall();
  EXPECT_EQ(big->m_TargetCell[0], 1) << "straight down once the row is free";
  EXPECT_EQ(big->m_TargetCell[1], 1);

  MakeBoard(3, 3);
  // Rows count downwards: the cell under the slider is (1, 2), and the two it can slide to are (2,
  // 2) and (0, 2).
  KL3Block* slider = Put("token_red", 1, 1);
  Put("token_blue", 1, 2);
  slider->Fall();
  EXPECT_EQ(slider->m_TargetCell[0], 2) << "right first";
  EXPECT_EQ(slider->m_TargetCell[1], 2);

  MakeBoard(3, 3);
  slider = Put("token_red", 1, 1);
  Put("token_blue", 1, 2);
  Put("token_green", 2, 2);
  slider->Fall();
  EXPECT_EQ(slider->m_TargetCell[0], 0) << "left when the right is taken";
  EXPECT_EQ(slider->m_TargetCell[1], 2);
}

TEST_F(BlockBoardTest, WhatIsAboutToFallIntoTheTargetDecidesTheSlide) {
  // The slider at (1, 1) on a blocker; the right target is (2, 2); the left (0, 2) is always free.
  struct Case {
    const char* what;
    int32_t expectedColumn;
  };
  // Column 2 means the right target was taken as usual. Column 0 means the slider left it to
  // something else that is due there and went left.
  const Case cases[] = {
      {"a token above the target", 0},  {"a static token above the target", 2},
      {"a token on ice above", 2},      {"a hole over a spawn cell", 0},
      {"a hole over a plain cell", 2},
  };
  for (const Case& c : cases) {
    MakeBoard(3, 3);
    const std::string what = c.what;
    if (what == "a token above the target") Put("token_green", 2, 0);
    // A static token never falls, so it makes no claim on the cell two rows below it.
    if (what == "a static token above the target") Put("token_green", 2, 0)->m_IsStatic = true;
    if (what == "a token on ice above") {
      Tile(2, 0).SetIce(true);
      Put("token_green", 2, 0);
    }
    // The hole at (2, 1) lets nothing down from above, so only a spawn at (2, 2) itself could
    // still fill the target.
    if (what == "a hole over a spawn cell" || what == "a hole over a plain cell") Tile(2, 1).MakeHole();
    // Spawn cells are stored as x + y * width: (2, 2) on a board three wide is 8.
    if (what == "a hole over a spawn cell") board->m_SpawnCells = {2 + 2 * 3};
    KL3Block* slider = Put("token_red", 1, 1);
    Put("token_blue", 1, 2);
    slider->Fall();
    EXPECT_EQ(slider->m_TargetCell[0], c.expectedColumn) << c.what;
    EXPECT_EQ(slider->m_TargetCell[1], 2) << c.what;
  }
}

TEST_F(BlockBoardTest, ALandingBlockHopsOnceForAFifteenthOfASecondButNotWhileDying) {
  MakeBoard(1, 2);
  KL3Block* block = Put("token_red", 0, 0);
  // Twelve frames are 0.2 s, longer than the 0.15 s hop. A negative remaining time means no hop is
  // running.
  Step(12);  // the hop of its creation is over
  ASSERT_LT(block->m_BounceTimer.m_Remaining, 0.0f);
  board->DropBlocks();
  int frames = 0;
  // The limit turns a block that never lands into a failed assertion instead of an endless loop.
  while (block->m_Moving && frames < 200) {
    Step();
    ++frames;
  }
  ASSERT_FALSE(block->m_Moving);
  // The timer is still full on the landing frame; the hop uses it up from the next tick on.
  EXPECT_FLOAT_EQ(block->m_BounceTimer.m_Remaining, KL3Block::kBounceTime);
  float lowest = 0.0f;
  int hopFrames = 0;
  for (int i = 0; i < 12; ++i) {
    Step();
    lowest = std::min(lowest, block->m_ExtraOffset.y);
    if (block->m_ExtraOffset.y < -1e-6f) ++hopFrames;
  }
  // Up is negative, so the smallest offset is the top of the hop. Frames sample the curve at
  // intervals and can miss its exact peak, hence the 2 percent.
  EXPECT_NEAR(lowest, -KL3Block::kBounceHeight, KL3Block::kBounceHeight * 0.02f);
  // 0.15 s is nine frames, but the ninth ends the hop with the offset back at 0, so eight show the
  // block raised.
  EXPECT_EQ(hopFrames, 8) << "0.15 s at 60 frames a second";
  EXPECT_EQ(block->m_ExtraOffset.y, 0.0f);
  EXPECT_EQ(block->m_BounceTimer.m_Remaining, -1.0f);
  EXPECT_EQ(block->m_FallSpeed, 0.0f);

  // Starts a hop by hand and stops 0.05 s into it, so that Kill catches the block in the air. The
  // tick after Kill puts it back down and ends the timer.
  block->m_BounceTimer.m_Remaining = KL3Block::kBounceTime;
  Step(3);
  ASSERT_LT(block->m_ExtraOffset.y, 0.0f);
  block->Kill();
  Step();
  EXPECT_EQ(block->m_ExtraOffset.y, 0.0f);
  EXPECT_EQ(block->m_BounceTimer.m_Remaining, -1.0f);
}

TEST_F(BlockBoardTest, OnASixBySixBoardEveryBlockLandsInItsFrameUnderTheAcceleratingFall) {
  // Column x drops its block x rows onto the floor. The frames follow from
  // v += 2.5 dt each frame, a step of v dt, and a cell of 1/6 of the screen's
  // height: a step longer than what is left of the cell ends on the cell
  // instead, and the next cell starts on the following frame.
  MakeBoard(6, 6);
  KL3Block* blocks[6];
  for (int32_t x = 0; x < 6; ++x) blocks[x] = Put("token_red", x, 5 - x);
  // Frame k moves k * 2.5 / 3600 of the screen's height, so a cell of 1/6 takes 240 such units.
  // Frames 1 to 22 add up to 253 (21 give only 231), so column 1 lands on 22. The speed carries on
  // into the next cell: 23 to 31 give 243, so column 2 lands on 31, and 32 to 38 give 245 for
  // column 3.
  const int expected[6] = {0, 22, 31, 38, 44, 50};
  board->DropBlocks();
  // Column 0 starts on the floor and counts as landed at frame 0; -1 marks a column still falling.
  int landed[6] = {0, -1, -1, -1, -1, -1};
  for (int frame = 1; frame <= 120; ++frame) {
    Step();
    for (int32_t x = 1; x < 6; ++x)
      if (landed[x] < 0 && !blocks[x]->m_Moving) landed[x] = frame;
  }
  for (int32_t x = 0; x < 6; ++x) {
    EXPECT_EQ(landed[x], expected[x]) << "column " << x;
    EXPECT_EQ(board->GetBlock(x, 5), blocks[x]) << "column " << x;
  }
}

TEST_F(BlockBoardTest, ABlockCannotBePickedNextToMovementOnIceOrOozeOrWhileDying) {
  struct Case {
    const char* what;
    bool selectable;
  };
  // Web holds a block against falling but does not stop it being picked, unlike ice and ooze.
  // Movement matters above and below, not beside.
  const Case cases[] = {{"at rest", true},          {"web", true},           {"ice", false},
                        {"ooze", false},            {"moving above", false}, {"moving below", false},
                        {"moving beside", true},    {"dying", false}};
  for (const Case& c : cases) {
    MakeBoard(3, 3);
    const std::string what = c.what;
    KL3Block* block = Put("token_red", 1, 1);
    if (what == "web") Tile(1, 1).SetWeb(true);
    if (what == "ice") Tile(1, 1).SetIce(true);
    if (what == "ooze") Tile(1, 1).SetOoze(true);
    // The flag is set by hand and the board is not ticked, so the neighbour stays in its cell and
    // only its m_Moving counts.
    if (what == "moving above") Put("token_blue", 1, 0)->m_Moving = true;
    if (what == "moving below") Put("token_blue", 1, 2)->m_Moving = true;
    if (what == "moving beside") Put("token_blue", 0, 1)->m_Moving = true;
    if (what == "dying") block->Kill();
    EXPECT_EQ(block->CanSelect(), c.selectable) << c.what;
    EXPECT_EQ(block->CanMove(), c.selectable) << c.what;
    block->m_Locked = true;
    EXPECT_FALSE(block->CanMove()) << c.what << ": locked";
    EXPECT_EQ(block->CanSelect(), c.selectable) << c.what << ": the lock is not a selection rule";
  }
}

TEST_F(BlockBoardTest, ColoursTurnIntoOpaqueWordsFromTheColourConstants) {
  EXPECT_EQ(KL3Block::ColorToArgb(0), static_cast<int32_t>(0xFF0000FFu));
  EXPECT_EQ(KL3Block::ColorToArgb(1), static_cast<int32_t>(0xFF00FF00u));
  EXPECT_EQ(KL3Block::ColorToArgb(2), static_cast<int32_t>(0xFFFF0000u));
  EXPECT_EQ(KL3Block::ColorToArgb(3), static_cast<int32_t>(0xFFFFFF00u));
  EXPECT_EQ(KL3Block::ColorToArgb(4), static_cast<int32_t>(0xFFCC23D8u));
  // An index outside the five colours, Any included, gives -1, which has all bits set: opaque
  // white.
  EXPECT_EQ(KL3Block::ColorToArgb(5), -1);
  EXPECT_EQ(KL3Block::ColorToArgb(wx::eBlockColor::Any), -1);
  // The constants are read at the call, so a change shows at once. 0.5 * 255 = 127.5 is cut to
  // 127, 0x7F, not rounded up to 0x80.
  host.m_Constants.BLUE_G.SetFloat(0.5f);
  EXPECT_EQ(KL3Block::ColorToArgb(0), static_cast<int32_t>(0xFF007FFFu));
  // The new alpha replaces the top byte AB, and the lower 24 bits stay as they were.
  EXPECT_EQ(KL3Block::PackAlpha(0xAB123456u, 0x80u), 0x80123456u);
}

TEST_F(BlockBoardTest, AClearReachesABlockOncePerTick) {
  MakeBoard(2, 2);
  // Built by hand because Put would create the game's own block, which does not count.
  auto* block = new CountingBlock(board.get(), wx::WXBlockData::Instance().Find("token_red"));
  block->UpdateVisual();
  ASSERT_TRUE(board->PlaceBlock(block, 0, 0, false));
  KL3MatchSet set;
  // A new block takes no notice until its first tick. After that a tick admits one: of the two
  // calls following the first Step only one counts, and the second Step admits another.
  block->NotifyBlocksCleared(set);
  EXPECT_EQ(block->m_Cleared, 0) << "not ticked yet";
  Step();
  block->NotifyBlocksCleared(set);
  block->NotifyBlocksCleared(set);
  EXPECT_EQ(block->m_Cleared, 1);
  Step();
  block->NotifyBlocksCleared(set);
  EXPECT_EQ(block->m_Cleared, 2);
}

TEST_F(BlockBoardTest, RemoveAndKillLeavesTheBlockDyingAndADyingBlockIgnoresStateChanges) {
  MakeBoard(2, 2);
  KL3Block* block = Put("token_red", 0, 0);
  block->RemoveAndKill();
  EXPECT_EQ(block->m_State, wx::eBlockState::Dying);
  // Both calls would otherwise change the state, and a dying block brought back by them would no
  // longer be on its way out.
  block->Select();
  block->ResetToIdle();
  EXPECT_EQ(block->m_State, wx::eBlockState::Dying);
  EXPECT_TRUE(block->CoversCell(0, 0));
  EXPECT_FALSE(block->CoversCell(1, 0));
}

TEST_F(BlockBoardTest, AStaticWalkableBlockClearsTheFloorUnderItAndOnlyThere) {
  MakeBoard(4, 2);
  // Gives the whole floor a layer first, so that a cell cleared by mistake shows up as well as one
  // that should be.
  for (KL3Tile& tile : board->m_Tiles.m_Tiles) tile.SetLayer(2, false);
  // Two cells wide from column 1, the slab covers (1, 0) and (2, 0). The cells on both sides and
  // the row below keep their layer.
  KL3Block* slab = Put("slab", 1, 0);
  EXPECT_EQ(Tile(1, 0).m_Layer, 0);
  EXPECT_EQ(Tile(2, 0).m_Layer, 0);
  EXPECT_EQ(Tile(0, 0).m_Layer, 2);
  EXPECT_EQ(Tile(3, 0).m_Layer, 2);
  EXPECT_EQ(Tile(1, 1).m_Layer, 2);
  board->DropBlocks();
  EXPECT_FALSE(slab->m_Moving) << "static blocks stay where they are put";
  Put("token_red", 0, 1);
  EXPECT_EQ(Tile(0, 1).m_Layer, 2) << "a token leaves the floor alone";
}

TEST_F(BlockBoardTest, APortalLightJoinsItsSceneOnceAndLeavesItOnRelease) {
  MakeBoard(2, 2);
  KL3Block* block = Put("token_red", 1, 0);
  vfx::LightingScene scene;
  block->AttachPortalLight(&scene);
  ASSERT_NE(block->m_Light, nullptr);
  EXPECT_EQ(block->m_Light->colour, 0x80FFFFFFu);
  EXPECT_EQ(block->m_Light->scaleX, 2.0f);
  EXPECT_EQ(block->m_Light->scaleY, 2.0f);
  const math::Vec2 cell = board->m_CellSize;
  // The light sits in the middle of the cell, half a cell right of and below the block's screen
  // position.
  EXPECT_NEAR(block->m_Light->position.x, block->GetScreenPosition().x + cell.x * 0.5f, 1e-5f);
  EXPECT_NEAR(block->m_Light->position.y, block->GetScreenPosition().y + cell.y * 0.5f, 1e-5f);
  // Attaching to the same scene again must not add a second light.
  block->AttachPortalLight(&scene);
  EXPECT_EQ(scene.m_Lights.size(), 1u);
  block->ReleaseLight();
  EXPECT_EQ(block->m_Light, nullptr);
  EXPECT_TRUE(scene.m_Lights.empty());

  block->AttachPortalLight(&scene);
  // A null scene makes the block forget its light without removing it, so the scene still holds
  // one. ReleaseLight is the call that takes it out of the scene.
  block->AttachPortalLight(nullptr);
  EXPECT_EQ(block->m_Light, nullptr) << "the scene that stops owns the light";
  EXPECT_EQ(scene.m_Lights.size(), 1u);
}

}  // namespace
