// The board's effect holder on a test clock: a spark stream's arrival, its
// one callback and its removal once the trail has left; a block ring's
// growth and fade; a finished spell that is never drawn again; and a spark
// whose bottleneck is gone when it lands; cleared blocks of a slotted spell's
// colour sending sparks to its slot.

#include <gtest/gtest.h>

#include <memory>

#include "demos/bms/board/block.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_sfx.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/walkers/spell.h"
#include "engine/ui/ui_progress.h"
#include "tests/game/board/well_fixture.h"

namespace {

constexpr float kTick = 0.0625f;  // exact in binary, so the clock lands on the half

class StreamTest : public welltest::WellTest {
 protected:
  void SetUp() override {
    WellTest::SetUp();
    if (HasFatalFailure()) return;
    LoadEmptyLevel(8, 8);
    holder = board->GetWellSFX();
    ASSERT_NE(holder, nullptr);
  }

  static void CountArrival(void* user) { ++*static_cast<int*>(user); }

  KL3WellSFX* holder = nullptr;
};

TEST_F(StreamTest, AFastParticleArrivesAtHalfTimeCallsBackOnceAndGoesWhenItsTrailHasLeft) {
  auto owned = std::make_unique<KL3SparkStream>(math::Vec2(0.1f, 0.1f), math::Vec2(0.5f, 0.3f), 1, 1.0f, 0xFF336699u);
  KL3SparkStream* stream = owned.get();
  EXPECT_FLOAT_EQ(stream->m_TrailStep, 0.02f);
  EXPECT_FLOAT_EQ(stream->m_Width, 17.0f);
  EXPECT_FLOAT_EQ(stream->m_Color.x, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(stream->m_Color.w, 1.0f);
  stream->m_Particles[0].m_Speed = 2.0f;
  int arrivals = 0;
  stream->m_OnArrive = &CountArrival;
  stream->m_UserData = &arrivals;
  holder->m_Streams.push_back(std::move(owned));

  for (int i = 0; i < 7; ++i) holder->Tick(kTick);
  EXPECT_FALSE(stream->m_Arrived);
  holder->Tick(kTick);  // 0.5 s: the fast particle is at the end
  EXPECT_TRUE(stream->m_Arrived);
  EXPECT_EQ(arrivals, 0) << "the callback waits for the next tick";
  EXPECT_NEAR(stream->PositionAt(0, 0.5f).x, 0.5f, 1e-3f);
  holder->Tick(kTick);
  EXPECT_EQ(arrivals, 1);
  for (int i = 0; i < 7; ++i) holder->Tick(kTick);  // 1.0 s
  EXPECT_EQ(arrivals, 1);
  ASSERT_EQ(holder->m_Streams.size(), 1u);

  // The trail of 15 points 0.02 apart leaves the end after 1.3 s: the tick
  // at 1.3125 s finds it gone, the next one removes the stream.
  int ticks = 0;
  while (!holder->m_Streams.empty() && ticks < 40) {
    holder->Tick(kTick);
    ++ticks;
  }
  EXPECT_TRUE(holder->m_Streams.empty());
  EXPECT_EQ(ticks, 6) << "gone only after its trail had passed";
  EXPECT_EQ(arrivals, 1);
}

TEST_F(StreamTest, ABlockRingGrowsToThreeCellsFadingAndIsGoneAfterItsLife) {
  ASSERT_TRUE(board->PlaceBlock(Block("token_purple"), 3, 4, false));
  holder->AddBlockRing(At(3, 4));
  holder->AddBlockRing(nullptr);
  ASSERT_EQ(holder->m_Rings.size(), 1u);
  KL3BlockRing& ring = *holder->m_Rings[0];
  EXPECT_EQ(ring.m_Sprite.m_Colour, static_cast<uint32_t>(KL3Block::ColorToArgb(4)));
  EXPECT_FLOAT_EQ(ring.GetScale(), 0.0f);
  EXPECT_EQ(ring.GetAlpha(), 255);
  EXPECT_GE(ring.m_Angle, 180.0f);
  EXPECT_LE(ring.m_Angle, 250.0f);
  const math::Vec2 centre = board->GetCellPosition(3, 4) + board->m_CellSize * 0.5f;
  EXPECT_FLOAT_EQ(ring.m_Centre.x, centre.x);
  EXPECT_FLOAT_EQ(ring.m_Centre.y, centre.y);

  holder->Tick(0.15f);
  EXPECT_NEAR(ring.GetScale(), 1.5f, 1e-4f);
  holder->Tick(0.15f);
  ASSERT_EQ(holder->m_Rings.size(), 1u);
  EXPECT_NEAR(ring.GetScale(), 3.0f, 1e-4f);
  EXPECT_EQ(ring.GetAlpha(), 0);
  holder->Tick(0.01f);
  EXPECT_TRUE(holder->m_Rings.empty());
}

// Counts its drawings; finishes as soon as it triggers.
class CountingSpell : public KL3Spell {
 public:
  using KL3Spell::KL3Spell;
  void Render(const math::Vec2&, float) override { ++m_Drawn; }
  int m_Drawn = 0;
};

TEST_F(StreamTest, ASpellThatFinishesInATickIsDeletedThenAndNeverDrawnAgain) {
  auto* spell = new CountingSpell(nullptr);
  spell->m_State = eSpellState::Triggered;  // no trigger sprite: finished at its next tick
  holder->AddSpell(spell);
  holder->Render(math::Vec2(0.0f, 0.0f), 1.0f, 2);
  EXPECT_EQ(spell->m_Drawn, 1);
  holder->Render(math::Vec2(0.0f, 0.0f), 1.0f, 1);
  EXPECT_EQ(spell->m_Drawn, 1) << "spells draw in the top layer only";
  holder->Tick(kTick);
  EXPECT_TRUE(holder->m_Spells.empty());
  holder->Render(math::Vec2(0.0f, 0.0f), 1.0f, 2);  // would touch a deleted spell if it were kept
}

TEST_F(StreamTest, SparksToABlockFlyAndClearingEmptiesEveryList) {
  ASSERT_TRUE(board->PlaceBlock(Block("token_red"), 1, 1, false));
  ASSERT_TRUE(board->PlaceBlock(Block("token_blue"), 5, 5, false));
  holder->AddSparkToPoint(At(1, 1), math::Vec2(0.9f, 0.9f));
  holder->AddSparkToBlock(At(1, 1), At(5, 5));
  ASSERT_EQ(holder->m_Streams.size(), 2u);
  const KL3SparkStream& toPoint = *holder->m_Streams[0];
  const KL3SparkStream& toBlock = *holder->m_Streams[1];
  EXPECT_FLOAT_EQ(toPoint.m_Duration, 2.0f);
  EXPECT_FLOAT_EQ(toPoint.m_End.x, 0.9f);
  EXPECT_FLOAT_EQ(toBlock.m_Width, 8.0f);
  EXPECT_FLOAT_EQ(toBlock.m_TrailStep, 0.01f);
  const math::Vec2 end = At(5, 5)->m_Position + At(5, 5)->m_Size * 0.5f;
  EXPECT_FLOAT_EQ(toBlock.m_End.x, end.x);
  EXPECT_FLOAT_EQ(toBlock.m_End.y, end.y);
  EXPECT_GE(toBlock.m_Particles[0].m_Speed, 1.0f);
  EXPECT_LE(toBlock.m_Particles[0].m_Speed, 2.0f);
  holder->AddBlockRing(At(1, 1));
  holder->AddSpell(new CountingSpell(nullptr));
  holder->Clear();
  EXPECT_TRUE(holder->m_Streams.empty());
  EXPECT_TRUE(holder->m_Rings.empty());
  EXPECT_TRUE(holder->m_Spells.empty());
}

TEST_F(StreamTest, ClearedBlocksOfASlottedSpellsColourSparkToTheSlot) {
  KL3WellUIFX* display = board->GetUIFX();
  ASSERT_NE(display, nullptr);
  PutRows({"rrrb", "bbbg"});
  const auto clearRow = [this](int32_t row, int32_t count) {
    KL3MatchSet set;
    for (int32_t x = 0; x < count; ++x) set.Add(At(x, row));
    board->ClearMatches(set, 0);
  };
  clearRow(1, 3);
  EXPECT_TRUE(holder->m_Streams.empty()) << "no spell in a slot";

  KL3SpellInfo red;
  red.m_Color = num::HashedName("Red");
  // The slot needs a button to answer where its sparks land.
  KL3SpellSlot& slot = display->m_SpellSlots[2];
  ui::UIProgress button;
  ui::UIProgress* const ownButton = slot.m_Button;
  if (slot.m_Button == nullptr) slot.m_Button = &button;
  slot.m_Spell = &red;
  slot.m_Color = wx::eBlockColor::Red;
  const math::Vec2 first = At(0, 0)->m_Position + At(0, 0)->m_Size * 0.5f;
  clearRow(0, 3);
  ASSERT_EQ(holder->m_Streams.size(), 3u) << "one spark a red block";
  EXPECT_FLOAT_EQ(holder->m_Streams[0]->m_Start.x, first.x);
  EXPECT_FLOAT_EQ(holder->m_Streams[0]->m_Start.y, first.y);
  EXPECT_EQ(holder->m_Streams[0]->m_Count, 1);
  EXPECT_FLOAT_EQ(holder->m_Streams[0]->m_Duration, 2.0f);

  // A green block finds no slot of its colour.
  KL3MatchSet green;
  green.Add(At(3, 1));
  board->ClearMatches(green, 0);
  EXPECT_EQ(holder->m_Streams.size(), 3u);
  slot.m_Spell = nullptr;
  slot.m_Button = ownButton;
}

}  // namespace
