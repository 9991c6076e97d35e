// The reward screen over the sample layout: which description it shows,
// that it grants an offer before filling the popup unless the caller already
// did, that it grants even when the popup cannot show, and the purchase
// manager's queue of free rewards shown one after another; and the tutorial's
// reward step showing its offer there.
#include <gtest/gtest.h>

#include <string>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/store/reward_ui.h"
#include "demos/bms/tutorial/manager.h"
#include "demos/bms/tutorial/step.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/store/iap_support.h"
#include "tests/util/temp_dir.h"

namespace {

class RewardTest : public iaptest::IapTest {
 protected:
  void SetUp() override {
    IapTest::SetUp();
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
    WriteFile("ui/reward.ui", testutil::TempDir::Read(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/ui/reward.ui"));
    // The manager remembers a layout it could not load for the rest of the
    // process: one broken before (the test without a panel does it) would
    // stand in for the sample one.
    ui::UIManager::Instance().m_BrokenFiles.Clear();
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
  }
  void TearDown() override {
    screen.reset();
    gameflow::UIPopupManager::Instance().Clear();
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = true;
    ui::UIManager::Instance().RemoveAllPanels();
    ui::UIManager::Instance().m_BrokenFiles.Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    IapTest::TearDown();
  }
  std::string Text(const std::string& name) const {
    gameflow::UIPopup* popup = screen ? screen->GetPopup() : nullptr;
    ui::UIWidget* w = popup ? popup->GetWidget(name) : nullptr;
    return w ? w->GetText() : "<none>";
  }
  void Frame() {
    iap->Tick(0.05f);
    gameflow::UIPopupManager::Instance().Tick(0.05f);
    ui::UIManager::Instance().Tick(0.05f);
  }

  std::unique_ptr<KL3RewardUI> screen;
};

TEST_F(RewardTest, AnOfferIsGrantedBeforeThePopupFillsUnlessAlreadyGranted) {
  screen = std::make_unique<KL3RewardUI>();
  KL3IapInfo lives = Offer(eIapLogic::AddLives, 5.0f);
  lives.m_LocalizedDesc = "Back in the game";
  std::string descAtGrant = "<not granted>";
  iap->m_OnGrant = [&] { descAtGrant = Text("RewardDesc"); };
  screen->ShowReward(&lives, false);
  ASSERT_NE(screen->GetPopup(), nullptr);
  EXPECT_EQ(iap->m_Granted, (std::vector<std::pair<int32_t, float>>{{eIapLogic::AddLives, 5.0f}}));
  EXPECT_EQ(descAtGrant, "") << "granted before the popup was filled";
  EXPECT_EQ(Text("RewardDesc"), "Back in the game");
  EXPECT_EQ(Text("RewardText"), "TEST_TITLE");
  EXPECT_TRUE(screen->IsOpen());

  int closed = 0;
  struct Counter {
    int* n;
    void On() { ++*n; }
  } counter{&closed};
  auto connection = screen->Closed.Connect({&counter, &Counter::On});
  screen->Close();
  EXPECT_EQ(closed, 1);

  iap->m_Granted.clear();
  KL3IapInfo wild = Offer(eIapLogic::WildTokens, 2.0f);
  screen->ShowReward(&wild, true);
  EXPECT_TRUE(iap->m_Granted.empty());
  EXPECT_EQ(Current().GetWildBundles(), 0);
  EXPECT_EQ(Text("RewardDesc"), "reward_wildtoken_desc_02");
}

TEST_F(RewardTest, DescriptionKeysFollowTheLogicAndWhoGranted) {
  const struct {
    int32_t logic;
    const char* here;
    const char* already;
  } cases[] = {
      {eIapLogic::SpellCharge, "reward_spellrecharge_desc", "reward_spellrecharge_desc_02"},
      {eIapLogic::WildTokens, "reward_wildtoken_desc", "reward_wildtoken_desc_02"},
      {eIapLogic::RowTokens, "reward_slashtoken_desc", "reward_slashtoken_desc_02"},
      {eIapLogic::BombTokens, "reward_bombtoken_desc", "reward_bombtoken_desc_02"},
      {eIapLogic::Bundle3, "OWN_DESC", "OWN_DESC"},
  };
  for (const auto& c : cases) {
    KL3IapInfo offer = Offer(c.logic, 1.0f);
    offer.m_LocalizedDesc = "OWN_DESC";
    EXPECT_EQ(KL3RewardUI::DescriptionKey(offer, false), c.here) << c.logic;
    EXPECT_EQ(KL3RewardUI::DescriptionKey(offer, true), c.already) << c.logic;
  }
}

TEST_F(RewardTest, AnOfferIsGrantedOnceEvenWhenThePopupCannotShow) {
  WriteFile("ui/reward.ui", "-- no panel\n");
  screen = std::make_unique<KL3RewardUI>();
  KL3IapInfo bombs = Offer(eIapLogic::BombTokens, 3.0f);
  screen->ShowReward(&bombs, false);
  EXPECT_EQ(screen->GetPopup(), nullptr);
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_EQ(Current().GetBombBundles(), 3);
  EXPECT_EQ(iap->m_Granted.size(), 1u);
}

TEST_F(RewardTest, FreeRewardsShowOneAfterAnotherAndOnlyOnce) {
  KL3Utils::SetUnlockAll(true);
  iap->CreateScreens();
  iap->GrantUnlockedRewards();
  // Offer 1 of the fixture set is the only one with a reward.
  ASSERT_EQ(iap->GetPendingRewardCount(), 1u);
  iap->GrantUnlockedRewards();
  EXPECT_EQ(iap->GetPendingRewardCount(), 1u) << "the profile's reward set remembers it";

  KL3IapInfo* second = KL3IapData::Instance().FindByID(4);
  ASSERT_NE(second, nullptr);
  second->m_HasReward = true;
  iap->GrantUnlockedRewards();
  ASSERT_EQ(iap->GetPendingRewardCount(), 2u);

  Frame();
  KL3RewardUI* rewards = iap->GetRewardScreen();
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(rewards->GetOffer(), KL3IapData::Instance().FindByID(1));
  EXPECT_EQ(iap->GetPendingRewardCount(), 1u);
  Frame();
  EXPECT_EQ(rewards->GetOffer(), KL3IapData::Instance().FindByID(1)) << "the second waits while the first shows";
  // The player closes it once it has settled in.
  for (int i = 0; i < 40 && !KL3Utils::IsPopupShown(rewards->GetPopup(), true); ++i) Frame();
  EXPECT_EQ(iap->GetPendingRewardCount(), 1u);
  rewards->Close();
  for (int i = 0; i < 40 && iap->GetPendingRewardCount() > 0; ++i) Frame();
  EXPECT_EQ(rewards->GetOffer(), second);
  EXPECT_EQ(Current().GetSpellCharges(), 0) << "the fixture's charge offer has no amount";
  EXPECT_EQ(iap->m_Granted.size(), 2u);
}

// One message at a time: a free reward waits while a notice shows or waits
// to, and comes once the notices are done.
TEST_F(RewardTest, AFreeRewardWaitsForTheNotices) {
  KL3Utils::SetUnlockAll(true);
  iap->CreateScreens();
  iap->GrantUnlockedRewards();
  ASSERT_EQ(iap->GetPendingRewardCount(), 1u);
  host->m_Notices.Queue(28);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(iap->GetPendingRewardCount(), 1u) << "held by the notice";
  EXPECT_FALSE(iap->GetRewardScreen()->IsOpen());
  host->m_Notices.Reset();
  Frame();
  EXPECT_EQ(iap->GetPendingRewardCount(), 0u);
  EXPECT_TRUE(iap->GetRewardScreen()->IsOpen());
}

// The tutorial reaches the store's screen only through the port the application installs.
TEST_F(RewardTest, TheTutorialsRewardStepShowsItsOfferOnTheActiveStoresScreenUntilItCloses) {
  KL3IapInfo* lives = KL3IapData::Instance().FindByID(1);
  ASSERT_NE(lives, nullptr);
  ASSERT_EQ(KL3Utils::FindRewardIap(eIapLogic::AddLives), lives);
  KL3Well board;
  KL3TutorialInfo info;
  info.m_Name = num::HashedName("gift");
  info.m_Reward = eIapLogic::AddLives;
  KL3TutorialAddReward step(&board, &info);
  ASSERT_EQ(iap->GetRewardScreen(), nullptr);

  step.SetState(eTutorialState::Active);
  KL3RewardUI* rewards = iap->GetRewardScreen();
  ASSERT_NE(rewards, nullptr) << "the step makes the store's screens";
  EXPECT_EQ(rewards->GetOffer(), lives);
  EXPECT_TRUE(Current().HasReward(lives->m_ID)) << "the save holds the reward before the screen shows it";
  EXPECT_EQ(iap->m_Granted, (std::vector<std::pair<int32_t, float>>{{eIapLogic::AddLives, 5.0f}}));
  EXPECT_EQ(step.GetState(), eTutorialState::Active);

  rewards->Close();
  EXPECT_EQ(step.GetState(), eTutorialState::Done);
  KL3TutorialManager::Instance().Clear();
}

}  // namespace
