// The powerup bar of the in-level display on a test clock: which item kinds
// it places for the level and where, a button with nothing owned, the fade
// while a tutorial step runs, the spell charge's auto-use switch and a wild
// bundle dropping its token; and the reward prompt granting its item once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/token_bundle_gen.h"
#include "demos/bms/board/well.h"
#include "demos/bms/level/powerup_bar.h"
#include "demos/bms/level/powerup_ui.h"
#include "demos/bms/level/well_uifx.h"
#include "tests/game/store/shop_fixture.h"

namespace {

// Drives the bar through the display that owns it and checks the outcome in widgets, the save and
// the board. A test sets the unlock levels first, since Bar() builds the board on demand and the
// display's first tick sets the bar up from them. Stock goes in through Save(), presses through
// Click(), and Tick() moves the display's clock so that counters and fading catch up. Buttons are
// found by position, so the kind behind button 0 depends on the unlock levels of that test. The
// prompt test at the end opens its dialog directly, without a board.
class PowerupBarTest : public shoptest::ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    if (HasFatalFailure()) return;
    // The wildcard a wild bundle drops.
    m_Dir.Write("infos/wxblock.lua", std::string(welltest::kWellBlockData) +
                                         "WXBlock[#WXBlock + 1] = { Name = \"wild\", BaseType = \"test_stone\", "
                                         "Color = \"none\", Idle = \"tok_blue.png\" }\n");
    // Read again after the rewrite, so that the block list knows "wild" before Bar() builds a
    // board.
    wx::WXBlockData::Instance().LoadData();
  }
  // Each kind unlocked from its level; the board's level is 1.
  void UnlockFrom(int32_t slash, int32_t bomb, int32_t wild, int32_t charge) {
    shopHost.m_Constants.UNLOCK_SLASH_TOKEN.SetFloat(static_cast<float>(slash));
    shopHost.m_Constants.UNLOCK_BOMB_TOKEN.SetFloat(static_cast<float>(bomb));
    shopHost.m_Constants.UNLOCK_WILD_TOKEN.SetFloat(static_cast<float>(wild));
    shopHost.m_Constants.UNLOCK_SPELL_CHARGE.SetFloat(static_cast<float>(charge));
  }
  KL3PowerupBar& Bar() {
    // Built once per test. A later call keeps the board and its bar and merely ticks again, so
    // changed unlock levels then need an explicit Setup().
    if (!board) {
      LoadEmptyLevel(4, 3, "turns[20]");
      // The colours run diagonally: no two neighbours in a row or column are alike, so the board
      // starts without a match of its own.
      PutRows({"bgry", "pbgr", "ypbg"});
      board->SetGameState(eWellState::Play);
    }
    KL3WellUIFX* display = board->GetUIFX();
    // A tick of zero length is enough for the display to set up its bar, and it adds no time to
    // the clock.
    display->Tick(0.0f);
    EXPECT_NE(display->GetPowerupBar(), nullptr);
    return *display->GetPowerupBar();
  }
  ui::UIWidget* Child(const std::string& name) const { return board->GetUIFX()->GetRoot()->FindChild(name); }
  ui::UIWidget* Button(int32_t position) const { return Child("powerup_slot_" + std::to_string(position)); }
  std::string Counter(int32_t position) const { return Child("powerup_counter_" + std::to_string(position))->GetText(); }
  // Wildcards on the board or waiting to be placed.
  int32_t Wildcards() const {
    int32_t n = 0;
    for (const auto& p : board->GetPendingPlacements()) n += p.m_Block->GetInfo()->m_Name.m_Name == "wild";
    // An entry can be null and must be passed over before its info is read.
    for (const wx::WXBlock* block : board->m_Blocks) n += block && block->GetInfo()->m_Name.m_Name == "wild";
    return n;
  }
  void Tick(float seconds) {
    // Whole steps of 0.1 s. The small margin keeps rounding in the running sum from adding a step:
    // 0.9 gives nine ticks, 0.2 gives two.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) board->GetUIFX()->Tick(0.1f);
  }
};

TEST_F(PowerupBarTest, TheUnlockedKindsArePackedFromTheFirstPosition) {
  struct Case {
    const char* what;
    int32_t slash, bomb, wild, charge;
    std::vector<int32_t> types;
  };
  const std::vector<Case> cases = {
      {"below every unlock level", 2, 2, 2, 2, {}},
      {"wild bundles and spell charges", 2, 2, 1, 1, {KL3PowerupSlot::kWildBundles, KL3PowerupSlot::kSpellCharge}},
      {"everything", 1, 1, 1, 1, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    UnlockFrom(c.slash, c.bomb, c.wild, c.charge);
    KL3PowerupBar& bar = Bar();
    // The board outlives the round, so Setup() has to repack its bar for the new levels.
    bar.Setup(board.get());
    EXPECT_EQ(Child("powerups")->IsVisible(), !c.types.empty()) << c.what;
    for (int32_t p = 0; p < KL3PowerupBar::kSlots; ++p) {
      // Positions past the end of types must be hidden and hold kNone: with two kinds unlocked, 0
      // and 1 are taken and the empty ones start at 2.
      const bool placed = p < static_cast<int32_t>(c.types.size());
      EXPECT_EQ(Button(p)->IsVisible(), placed) << c.what << " position " << p;
      EXPECT_EQ(bar.GetSlot(p).GetType(), placed ? c.types[static_cast<size_t>(p)] : KL3PowerupSlot::kNone)
          << c.what << " position " << p;
      if (placed) {
        EXPECT_EQ(Sprite(Button(p)), KL3PowerupSlot::ImageOf(c.types[static_cast<size_t>(p)]))
            << c.what;
      }
    }
  }
}

TEST_F(PowerupBarTest, TheCountersFollowTheSaveAndAButtonWithNothingOwnedDoesNothing) {
  // Slash and bomb stay locked on level 1, so position 0 holds the wild bundles and position 1 the
  // spell charge.
  UnlockFrom(2, 2, 1, 1);
  Bar();
  Tick(0.1f);
  EXPECT_EQ(Counter(0), "0");
  EXPECT_EQ(Counter(1), "0");
  ASSERT_TRUE(Click(Button(0)));
  ASSERT_TRUE(Click(Button(1)));
  EXPECT_EQ(Wildcards(), 0) << "no wildcard without a bundle";
  EXPECT_FALSE(board->GetUIFX()->IsAutoUseSpellCharge()) << "no charge owned";

  // A wild bundle drops its wildcard and the stock falls by one (the
  // generator tests the kind against the player's progress).
  KL3Utils::SetUnlockAll(true);
  Save().SetWildBundles(2);
  Tick(0.1f);
  EXPECT_EQ(Counter(0), "2");
  // This small board sits under the display's widgets, which no token under them may become.
  board->GetUIFX()->GetRoot()->Hide();
  ASSERT_TRUE(Click(Button(0)));
  board->GetUIFX()->GetRoot()->Show();
  EXPECT_EQ(Wildcards(), 1);
  EXPECT_EQ(Save().GetWildBundles(), 1);
  Tick(0.1f);
  EXPECT_EQ(Counter(0), "1");
}

TEST_F(PowerupBarTest, ATutorialStepFadesTheBarWhichWakesOneSecondAfterTheStep) {
  UnlockFrom(2, 2, 2, 1);
  KL3PowerupBar& bar = Bar();
  // One charge is owned, so a press refused below is refused for the fade and not for an empty
  // stock.
  Save().SetSpellCharges(1);
  bool step = true;
  // Captured by reference, so the later assignment to step reaches the bar without installing a
  // new callback.
  bar.m_IsTutorialStepRunning = [&step] { return step; };
  Tick(0.1f);
  EXPECT_TRUE(bar.IsFaded());
  ASSERT_TRUE(Click(Button(0)));
  EXPECT_FALSE(board->GetUIFX()->IsAutoUseSpellCharge()) << "inert while faded";

  step = false;
  // 0.9 s and then 0.2 s more make 1.1 s, which puts one check on each side of the one-second
  // delay.
  Tick(0.9f);
  EXPECT_TRUE(bar.IsFaded()) << "0.9 s after the step";
  ASSERT_TRUE(Click(Button(0)));
  EXPECT_FALSE(board->GetUIFX()->IsAutoUseSpellCharge());
  Tick(0.2f);
  EXPECT_FALSE(bar.IsFaded());
  ASSERT_TRUE(Click(Button(0)));
  EXPECT_TRUE(board->GetUIFX()->IsAutoUseSpellCharge());
}

TEST_F(PowerupBarTest, ASpellChargeWithEverySpellFullSpendsNothingAndTogglesAutoUse) {
  UnlockFrom(2, 2, 2, 1);
  Bar();
  Save().SetSpellCharges(1);
  // Measured as a difference, because the queue may already hold notices.
  const size_t notes = shopHost.m_Notices.GetQueue().size();
  ASSERT_TRUE(Click(Button(0)));
  EXPECT_TRUE(board->GetUIFX()->IsAutoUseSpellCharge());
  EXPECT_EQ(Sprite(Button(0)), KL3PowerupSlot::kChargeSelectedImage);
  ASSERT_EQ(shopHost.m_Notices.GetQueue().size(), notes + 1);
  EXPECT_EQ(shopHost.m_Notices.GetQueue().back().m_Kind, 11);
  ASSERT_TRUE(Click(Button(0)));
  EXPECT_FALSE(board->GetUIFX()->IsAutoUseSpellCharge());
  EXPECT_EQ(Sprite(Button(0)), KL3PowerupSlot::kChargeImage);
  EXPECT_EQ(Save().GetSpellCharges(), 1) << "nothing to fill, nothing spent";
  // A charge the display spent in auto-use mode puts the plain picture back.
  ASSERT_TRUE(Click(Button(0)));
  // Raised by hand instead of spending a charge. The press before it turned auto-use on again, so
  // the selected picture is up until this event replaces it.
  board->GetUIFX()->m_OnSpellChargeUsed.Invoke(true);
  EXPECT_EQ(Sprite(Button(0)), KL3PowerupSlot::kChargeImage);
}

TEST_F(PowerupBarTest, OutOfTurnsTheBarHidesAndAPressOpensTheOutOfTurnsDialog) {
  UnlockFrom(2, 2, 1, 2);
  Bar();
  // With a bundle in stock, a wildcard count of 0 after the press is owed to the missing turns.
  Save().SetWildBundles(1);
  board->SetTurnsLeft(0);
  Tick(0.1f);
  EXPECT_FALSE(Child("powerups_holder")->IsVisible());
  // The press is delivered although the holder is hidden, and it leads to the dialog instead of
  // the drop.
  ASSERT_TRUE(Click(Button(0)));
  EXPECT_EQ(Wildcards(), 0);
  EXPECT_NE(gameflow::UIPopupManager::Instance().FindPopup("extend", false, false), nullptr);
  // Turns bought bring the bar back.
  board->AddTurns(5);
  Tick(0.1f);
  EXPECT_TRUE(Child("powerups_holder")->IsVisible());
}

class PowerupPromptTest : public shoptest::ShopTest {};

TEST_F(PowerupPromptTest, ClosedWhileAnimatingItGrantsTheRewardButStaysOpenAndTheNextCloseOnlyCloses) {
  KL3PowerupUI prompt;
  prompt.Show(Offer(1));
  ASSERT_NE(prompt.GetPopup(), nullptr);
  EXPECT_FALSE(KL3PowerupUI::IsPopupClosed());
  Frames(1);
  ui::UIWidget* root = prompt.GetPopup()->m_Root;
  // Still sliding in.
  root->AddMove(0.0f, 1.0f, root->GetPos(false, false), root->GetPos(false, false));
  // With the root still moving, the press grants the reward and marks the prompt closed, but the
  // widget stays up.
  ASSERT_TRUE(Click(prompt.GetPopup(), "ok_btn"));
  EXPECT_EQ(Save().GetWildBundles(), 1);
  EXPECT_TRUE(KL3PowerupUI::IsPopupClosed());
  EXPECT_TRUE(root->IsVisible()) << "left open while it moves";
  // With the movers gone the next Close() can take the popup down; the frames after it give the
  // hiding time to finish.
  root->DeleteMovers();
  prompt.Close();
  EXPECT_EQ(Save().GetWildBundles(), 1) << "granted once";
  Frames(20);
  EXPECT_FALSE(root->IsVisible());
}

}  // namespace
