// The in-level spell slots: matches charge the slot of their colour by the
// match's size, the meter catches up at a fifth of the cost a second, a full
// slot is selected by a click and arms its spell on the board, and refills,
// the tutorial's disabling and the out-of-turns state behave as the powerup
// bar and the tutorial rely on.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "engine/ui/ui_progress.h"
#include "engine/wx/wx_block_data.h"
#include "tests/game/level/display_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using displaytest::DisplayTest;
using displaytest::PlayedCount;

// These are slot indices, not block colours. Charging takes a wx::eBlockColor instead, and the two
// must not be mixed: kRed is slot 1, whose m_Color is eBlockColor::Red.
constexpr int32_t kGreen = 0;
constexpr int32_t kRed = 1;
constexpr int32_t kBlue = 2;

class SpellSlotsTest : public DisplayTest {
 protected:
  const KL3SpellSlot& Slot(int32_t i) { return Display().GetSpellSlot(i); }
  // Each call stands for one match of count blocks, so Charge(Red, 5, 10) is ten matches of five
  // and adds 10 * 3 = 30.
  void Charge(uint32_t colour, int32_t count, int times = 1) {
    for (int i = 0; i < times; ++i) Display().ChargeColor(colour, count);
  }
  // The image of the meter's filled part, which changes between the charging and the full picture
  // while the meter moves.
  std::string FillImage(int32_t i) {
    return Slot(i).m_Button->m_StateImages[ui::UIProgress::kFullSlot].GetName();
  }
};

TEST_F(SpellSlotsTest, TheLevelsSpellsTakeTheFirstSlotsAndTheRestShowOnlyTheirEmptyFrames) {
  ASSERT_NE(Display().GetRoot(), nullptr);
  // Listed in slot order, so the index doubles as the slot number expected from FindSpellSlot.
  const char* names[] = {"sprout", "blaze", "drizzle"};
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_NE(Slot(i).m_Spell, nullptr) << i;
    EXPECT_EQ(Slot(i).m_Spell->m_Name.m_Name, names[i]);
    EXPECT_TRUE(Slot(i).m_Button->IsVisible()) << i;
    EXPECT_EQ(Slot(i).m_Button->m_StateImages[ui::UIProgress::kEmptySlot].GetName(),
              "spell_" + std::string(names[i]) + "_empty");
    EXPECT_EQ(Display().FindSpellSlot(names[i]), i);
  }
  EXPECT_EQ(Slot(kRed).m_Color, static_cast<uint32_t>(wx::eBlockColor::Red));
  // A slot without a spell hides its button, shows the empty frame and carries kAnyColor instead
  // of a block colour.
  for (int32_t i = 3; i < KL3WellUIFX::kSpellSlots; ++i) {
    EXPECT_EQ(Slot(i).m_Spell, nullptr) << i;
    ASSERT_NE(Slot(i).m_EmptyFrame, nullptr);
    EXPECT_TRUE(Slot(i).m_EmptyFrame->IsVisible()) << i;
    EXPECT_FALSE(Slot(i).m_Button->IsVisible()) << i;
    EXPECT_EQ(Slot(i).m_Color, KL3SpellSlot::kAnyColor);
  }
  EXPECT_EQ(Display().FindSpellSlot("BLAZE"), kRed) << "names compare without case";
  EXPECT_EQ(Display().FindSpellSlot("nothing"), -1);
}

TEST_F(SpellSlotsTest, AMatchChargesItsColoursSlotBySizeClampedAtTheCostAndAnnouncesFullOnce) {
  // The fills are read from the game constants and then pinned, because the sums further down are
  // worked out from 1, 1.5 and 3.
  const float fills[] = {KL3Utils::GetConstant(&KL3GameConstants::SPELL_FILL_PER_MATCH_3),
                         KL3Utils::GetConstant(&KL3GameConstants::SPELL_FILL_PER_MATCH_4),
                         KL3Utils::GetConstant(&KL3GameConstants::SPELL_FILL_PER_MATCH_5)};
  EXPECT_FLOAT_EQ(fills[0], 1.0f);
  EXPECT_FLOAT_EQ(fills[1], 1.5f);
  EXPECT_FLOAT_EQ(fills[2], 3.0f);
  const struct {
    int32_t count;
    float fill;
  } cases[] = {{3, fills[0]}, {4, fills[1]}, {5, fills[2]}, {7, fills[2]}};
  // The running sum goes 1, 2.5, 5.5, 8.5. A match of seven adds no more than a match of five.
  float expected = 0.0f;
  for (const auto& c : cases) {
    Charge(wx::eBlockColor::Red, c.count);
    expected += c.fill;
    EXPECT_FLOAT_EQ(Slot(kRed).m_Charge, expected) << c.count;
  }
  EXPECT_EQ(Slot(kGreen).m_Charge, 0.0f) << "a match charges only the slot of its colour";
  EXPECT_EQ(Slot(kBlue).m_Charge, 0.0f);
  EXPECT_FALSE(Slot(kRed).m_FullVideo->IsVisible()) << "a meter of cost 100 needs many matches";

  // Forty matches of five would add 120 to the 8.5 already there. The cost of 100 is reached on
  // the 31st, and the nine after it must neither raise the charge nor play the sound again.
  Charge(wx::eBlockColor::Red, 5, 40);
  EXPECT_FLOAT_EQ(Slot(kRed).m_Charge, 100.0f) << "clamped at the cost";
  EXPECT_TRUE(Slot(kRed).m_FullVideo->IsVisible());
  EXPECT_EQ(PlayedCount("power_recharge_full"), 1);
  Charge(wx::eBlockColor::Red, 3);
  EXPECT_EQ(PlayedCount("power_recharge_full"), 1) << "an already full spell stays quiet";

  // Green costs only 10, so four matches of five, worth 12, are clamped to 10 and announce the
  // second full spell.
  Charge(wx::eBlockColor::Green, 5, 4);
  EXPECT_FLOAT_EQ(Slot(kGreen).m_Charge, 10.0f);
  EXPECT_EQ(PlayedCount("power_recharge_full"), 2);
  Charge(wx::eBlockColor::Yellow, 5);
  EXPECT_EQ(PlayedCount("power_recharge_full"), 2) << "no slot of that colour";
}

TEST_F(SpellSlotsTest, TheMeterClimbsAtAFifthOfTheCostASecondAndTheChargeGlowWaits) {
  Charge(wx::eBlockColor::Red, 5, 10);  // 30 of 100
  ASSERT_FLOAT_EQ(Slot(kRed).m_Charge, 30.0f);
  EXPECT_FALSE(Slot(kRed).m_ChargeVideo->IsVisible()) << "the glow waits for its timer";
  // A fifth of 100 is 20 a second, so half a second shows 10. The tolerance allows for the time
  // being cut into frames.
  Frames(0.5f);
  EXPECT_NEAR(Slot(kRed).m_ShownCharge, 10.0f, 0.5f);
  EXPECT_EQ(FillImage(kRed), "spell_blaze_charging");
  Frames(0.5f);
  EXPECT_NEAR(Slot(kRed).m_ShownCharge, 20.0f, 0.5f);
  // The progress value counts the part still missing: 20 of 100 shown gives 1 - 0.2 = 0.8, and a
  // full meter reads 0.
  EXPECT_NEAR(Slot(kRed).m_Button->GetProgress(), 0.8f, 0.01f);
  // Two seconds in all would carry the meter to 40, so this also proves that it stops at the real
  // charge of 30.
  Frames(1.0f);
  EXPECT_FLOAT_EQ(Slot(kRed).m_ShownCharge, 30.0f) << "caught up, not past the charge";
  // The filled part takes the full picture as soon as the meter has caught up, even though the
  // spell is only at 30 of 100.
  EXPECT_EQ(FillImage(kRed), "spell_blaze_full");
  EXPECT_NEAR(Slot(kRed).m_Button->GetProgress(), 0.7f, 0.01f);
  EXPECT_TRUE(Slot(kRed).m_ChargeVideo->IsVisible()) << "the charge glow plays once its 1.5 s are up";
}

TEST_F(SpellSlotsTest, ASpellWithoutAPositiveCostIsLoggedAndCountsAsAlwaysFull) {
  // The capture has to exist before the display is built, since the bad cost is logged during
  // construction.
  testutil::LogCapture log;
  board->SetGameState(eWellState::Play);
  // A second display on the same board, so that its construction can be watched. The calls below
  // go to it and not to the fixture's Display().
  KL3WellUIFX again(board.get());
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "drizzle"), 1);
  const KL3SpellSlot& blue = again.GetSpellSlot(kBlue);
  // The tick works out the shown charge and the progress, which is where a cost of zero could end
  // up as a divisor.
  again.Tick(1.0f / 60.0f);
  EXPECT_EQ(blue.m_Button->GetProgress(), 0.0f) << "a full meter, no division by zero";
  EXPECT_FALSE(std::isnan(blue.m_ShownCharge));
  again.ChargeColor(wx::eBlockColor::Blue, 5);
  // The charge is clamped at the cost, so a match adds nothing to a spell that is full from the
  // start.
  EXPECT_EQ(blue.m_Charge, 0.0f);
  EXPECT_EQ(PlayedCount("power_recharge_full"), 0) << "never below its cost, so never newly full";
  again.OnSlotClicked(8, blue.m_Button);
  // Charged means the charge is not below the cost, which holds here with a charge of zero.
  EXPECT_TRUE(again.IsSelectedSpellCharged());
  EXPECT_EQ(PlayedCount("power_recharge_notfull"), 0);
}

TEST_F(SpellSlotsTest, AFullSlotIsSelectedAndArmsItsSpellASecondClickDeselectsIt) {
  // Refilling only fills the slot. Selecting it and arming the brush are left to the click.
  Display().RefillSpellByName("blaze");
  ClickSlot(kRed);
  EXPECT_TRUE(Display().HasSelectedSpell());
  ASSERT_NE(Display().GetSelectedSpell(), nullptr);
  EXPECT_EQ(Display().GetSelectedSpell()->m_Name.m_Name, "blaze");
  EXPECT_TRUE(Display().IsSelectedSpellCharged());
  EXPECT_TRUE(HasSpellBrush());
  // The first state image is the slot's frame. It turns into the selected picture and has to go
  // back to the slot's own frame when deselected.
  EXPECT_EQ(Slot(kRed).m_Button->m_StateImages[0].GetName(), "spell_selected");

  ClickSlot(kRed);
  EXPECT_FALSE(Display().HasSelectedSpell());
  EXPECT_FALSE(HasSpellBrush()) << "the second click takes the brush away";
  EXPECT_EQ(Slot(kRed).m_Button->m_StateImages[0].GetName(), "spell_slot_01");
}

// Without the hero no spell can be cast: a full slot says so and arms nothing.
TEST_F(SpellSlotsTest, WithoutAHeroAFullSlotSaysSpellsNeedTheHero) {
  // The slot is full and would arm with a hero on the board, so the missing hero is the only
  // reason left for the refusal.
  board->m_Player = nullptr;
  Display().RefillSpellByName("blaze");
  ClickSlot(kRed);
  EXPECT_FALSE(Display().HasSelectedSpell());
  EXPECT_FALSE(HasSpellBrush());
  int said = 0;
  // Each comparison adds 0 or 1, so the sum counts the notices in which both the header and the
  // body key match; one click must queue exactly one.
  for (const KL3NotificationDesc& note : wellHost.m_Notices.GetQueue())
    said += note.m_HeaderKey == "gnote_spell_needs_hero_header" && note.m_BodyKey == "gnote_spell_needs_hero_body";
  EXPECT_EQ(said, 1);
  // The hero is put back so the fixture's teardown finds the board as it was set up.
  board->m_Player = hero;
}

TEST_F(SpellSlotsTest, ASlotNotFullSaysSoAndStaysSelectedUntilTheNextClickOnTheSlotsOrTheBoard) {
  // One match of three gives 1 of 100, far from full.
  Charge(wx::eBlockColor::Red, 3);
  ClickSlot(kRed);
  EXPECT_EQ(PlayedCount("power_recharge_notfull"), 1);
  EXPECT_TRUE(Display().HasSelectedSpell());
  // Selected and charged are separate states: the slot is held, but without a charge there is no
  // brush to aim.
  EXPECT_FALSE(Display().IsSelectedSpellCharged());
  EXPECT_FALSE(HasSpellBrush());

  // A press on the board lets it go.
  const math::Vec2 cell = (board->GetCellPosition(4, 4) + board->m_CellSize * 0.5f - board->GetScrollOffset()) *
                          board->GetZoom();
  // The point is the centre of cell (4, 4) turned from board to screen coordinates: the scroll
  // offset is taken off first, then the zoom is applied.
  board->MouseButtonPressedEx(0, 0, cell);
  board->MouseButtonReleasedEx(0, 0, cell);
  EXPECT_FALSE(Display().HasSelectedSpell());

  // A click on another slot lets it go as well, and selects that one.
  ClickSlot(kRed);
  // Makes sure red is held again, or the switch to green below would prove nothing.
  ASSERT_TRUE(Display().HasSelectedSpell());
  // Sprout has to be full, or the click would select it without arming a brush.
  Display().RefillSpellByName("sprout");
  ClickSlot(kGreen);
  ASSERT_NE(Display().GetSelectedSpell(), nullptr);
  EXPECT_EQ(Display().GetSelectedSpell()->m_Name.m_Name, "sprout");
  EXPECT_TRUE(HasSpellBrush());
}

TEST_F(SpellSlotsTest, DisabledSlotsAndALevelWithoutTurnsLeftIgnoreClicks) {
  // Everything is full first, so a refused click can only come from the disabling or the missing
  // turns and not from an empty slot.
  ASSERT_TRUE(Display().RefillAllSpells());
  Display().DisableSlotsExcept("sprout");
  ClickSlot(kRed);
  EXPECT_FALSE(Display().HasSelectedSpell()) << "the tutorial's disabled slot";
  EXPECT_FALSE(HasSpellBrush());
  ClickSlot(kGreen);
  EXPECT_TRUE(HasSpellBrush()) << "the one it left enabled";
  // The second click deselects sprout, so the checks below start with nothing selected.
  ClickSlot(kGreen);

  Display().ClearSlotDisabling();
  Display().SetSpellSlotEnabled(kRed, false);
  ClickSlot(kRed);
  EXPECT_FALSE(Display().HasSelectedSpell());
  Display().SetSpellSlotEnabled(kRed, true);
  Display().SetSpellSlotEnabled(42, false);  // out of range: nothing

  // Both slots are enabled and full again at this point, which leaves the zero turns as the only
  // thing in the way.
  Display().SetTurnsLeft(0, 20, false);
  ClickSlot(kRed);
  ClickSlot(kGreen);
  EXPECT_FALSE(Display().HasSelectedSpell()) << "no turns left";
  EXPECT_FALSE(HasSpellBrush());
  // An ignored click is silent as well: none of the refusals above may claim that the slot is not
  // full.
  EXPECT_EQ(PlayedCount("power_recharge_notfull"), 0);
}

TEST_F(SpellSlotsTest, RefillsFillWhatIsNotFullSpendOneChargeAndSkipDisabledSlots) {
  Save().SetSpellCharges(3);
  Display().SetSpellSlotEnabled(kGreen, false);
  EXPECT_TRUE(Display().RefillAllSpells());
  EXPECT_FLOAT_EQ(Slot(kRed).m_Charge, 100.0f);
  // A refill sets the shown charge at once, while a match lets the meter climb to it.
  EXPECT_FLOAT_EQ(Slot(kRed).m_ShownCharge, 100.0f);
  EXPECT_TRUE(Slot(kRed).m_FullVideo->IsVisible());
  EXPECT_EQ(Slot(kGreen).m_Charge, 0.0f) << "a disabled slot is not refilled";
  EXPECT_EQ(Save().GetSpellCharges(), 2) << "one charge for the lot";
  EXPECT_EQ(PlayedCount("shop_spell_charge"), 1);
  Display().SetSpellSlotEnabled(kGreen, true);
  // Green is the only slot left to fill, which costs the second charge: 3, 2, 1. The third call
  // finds nothing to fill, returns false and spends nothing.
  EXPECT_TRUE(Display().RefillAllSpells());
  EXPECT_FALSE(Display().RefillAllSpells()) << "all full: nothing to refill";
  EXPECT_EQ(Save().GetSpellCharges(), 1);

  // The tutorial's refill of one spell by name, which leaves nothing selected.
  Display().OnSpellCast(Slot(kRed).m_Spell);
  EXPECT_EQ(Slot(kRed).m_Charge, 0.0f) << "a cast drains its slot";
  // Green is full, so this selects it. The refill by name then has a selection to drop.
  ClickSlot(kGreen);
  Display().RefillSpellByName("BLAZE");
  EXPECT_FLOAT_EQ(Slot(kRed).m_Charge, 100.0f);
  EXPECT_FALSE(Display().HasSelectedSpell());
  Display().RefillSpellByName("nothing");  // no such slot: nothing
  EXPECT_EQ(Save().GetSpellCharges(), 1) << "the tutorial's refill is free";

  // The developer tools' refill by logic kind: 2 is Damage.
  Display().OnSpellCast(Slot(kRed).m_Spell);
  // No spell in the slots is of kind 0, so the drained red slot has to stay empty.
  Display().RefillSpellsOfKind(0);
  EXPECT_EQ(Slot(kRed).m_Charge, 0.0f);
  Display().RefillSpellsOfKind(2);
  EXPECT_FLOAT_EQ(Slot(kRed).m_Charge, 100.0f);
}

TEST_F(SpellSlotsTest, InAutoUseModeAClickOnASlotNotFullSpendsACharge) {
  bool raised = false;
  struct Listener {
    void On(bool value) { *m_Raised = value; }
    bool* m_Raised;
  } listener{&raised};
  // The connection is declared after the listener and so is destroyed before it.
  auto connection = Display().m_OnSpellChargeUsed.Connect({&listener, &Listener::On});
  // Exactly one charge, so that the second half of the test runs with none left.
  Save().SetSpellCharges(1);
  Display().SetAutoUseSpellCharge(true);
  ClickSlot(kRed);
  EXPECT_FLOAT_EQ(Slot(kRed).m_Charge, 100.0f);
  EXPECT_EQ(Save().GetSpellCharges(), 0);
  EXPECT_TRUE(raised);
  EXPECT_FALSE(Display().IsAutoUseSpellCharge()) << "one click uses it up";
  // The click went into the refill and does not select the slot as well; a further click is needed
  // to arm it.
  EXPECT_FALSE(Display().HasSelectedSpell());
  EXPECT_EQ(PlayedCount("power_recharge_notfull"), 0);

  // Without a charge left the slot only says it is not full.
  Display().SetAutoUseSpellCharge(true);
  // The mode is on again but the save holds no charge, so the slot stays at zero and a direct
  // request to use one fails too.
  ClickSlot(kGreen);
  EXPECT_EQ(Slot(kGreen).m_Charge, 0.0f);
  EXPECT_FALSE(Display().UseSpellChargeOnSelected());
}

TEST_F(SpellSlotsTest, ABlockFindsTheSlotOfItsColourOnTheBoardsScale) {
  const math::Vec2 centre = Slot(kRed).m_Button->GetPos(true, true) + Slot(kRed).m_Button->GetSize() * 0.5f;
  // From screen to board coordinates: divided by the zoom, then the scroll offset added, the
  // reverse of what a press on a cell needs.
  const math::Vec2 expected = centre / board->GetZoom() + board->GetScrollOffset();
  const math::Vec2 at = Display().GetSpellSlotPosition(kRed);
  EXPECT_FLOAT_EQ(at.x, expected.x);
  EXPECT_FLOAT_EQ(at.y, expected.y);

  wx::WXBlock* red = Block("token_red");
  wx::WXBlock* yellow = Block("token_yellow");
  math::Vec2 out(0.0f, 0.0f);
  // This overload finds the slot by the block's colour and reports through its result whether
  // there is an enabled slot to fly to.
  EXPECT_TRUE(Display().GetSpellSlotPosition(red, &out));
  EXPECT_FLOAT_EQ(out.x, expected.x);
  EXPECT_FALSE(Display().GetSpellSlotPosition(yellow, &out)) << "no slot of that colour";
  Display().SetSpellSlotEnabled(kRed, false);
  EXPECT_FALSE(Display().GetSpellSlotPosition(red, &out)) << "a disabled slot";
  // An index beyond the slots gives a zero position instead of reading past them.
  EXPECT_EQ(Display().GetSpellSlotPosition(9).x, 0.0f);
  // These two blocks were never placed on the board, so the test frees them itself.
  delete red;
  delete yellow;
}

}  // namespace
