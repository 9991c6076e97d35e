// The interstitial gates: flood control, the first levels and sessions, the
// level test of the quit placement, the placement kept when every gate
// passed, and the close handler's resets. No ad is ever shown here.
#include <gtest/gtest.h>

#include "demos/bms/store/ads.h"
#include "tests/game/save/save_support.h"

namespace {

// Records the placements that reached the network's show.
class ShowRecordingAds : public KL3Ads {
 public:
  bool ShowInterstitial(int32_t placement) override {
    m_Shown.push_back(placement);
    return KL3Ads::ShowInterstitial(placement);
  }
  std::vector<int32_t> m_Shown;
};

class AdsTest : public kl3test::SaveTest {
 protected:
  // The progress level is the level after the highest one passed.
  void ReachLevel(int32_t level) { Current().SetLevelState(Current().GetOrCreateLevelData(level - 1), 2); }
};

TEST_F(AdsTest, FloodControlAndTheFirstLevelsGateEveryPlacement) {
  ShowRecordingAds ads;
  ReachLevel(10);
  ASSERT_EQ(Current().GetProgressLevel(), 10);
  Current().AdAccumulator = 1799;
  EXPECT_FALSE(ads.TryShow(KL3Ads::ePlacement::MainMenu));
  EXPECT_TRUE(ads.m_Shown.empty());
  EXPECT_EQ(ads.GetPlacement(), KL3Ads::ePlacement::None);

  Current().AdAccumulator = 1800;
  for (int32_t placement = 4; placement <= 9; ++placement) {
    EXPECT_FALSE(ads.TryShow(placement)) << "no network shows anything";
    EXPECT_EQ(ads.GetPlacement(), placement);
  }
  EXPECT_EQ(ads.m_Shown, (std::vector<int32_t>{4, 5, 6, 7, 8, 9}));
  // The quit placement wants the player past the first levels.
  EXPECT_FALSE(ads.TryShow(KL3Ads::ePlacement::QuitLevel));
  EXPECT_EQ(ads.m_Shown.size(), 6u);
  EXPECT_EQ(ads.GetPlacement(), KL3Ads::ePlacement::None);

  // Below the first levels nothing passes; too few sessions stop it too.
  ReachLevel(9);
  Current().AdAccumulator = 5000;
  Current().GetOrCreateLevelData(9)->State = 0;
  Current().MarkProgressChanged();
  ASSERT_EQ(Current().GetProgressLevel(), 9);
  EXPECT_FALSE(ads.TryShowMainMenu());
  EXPECT_EQ(ads.m_Shown.size(), 6u);
}

TEST_F(AdsTest, TheLevelEndPicksItsPlacementAndTheCloseHandlerResets) {
  ShowRecordingAds ads;
  ReachLevel(12);
  Current().AdAccumulator = 4000;
  const struct {
    int32_t result;
    bool state;
    int32_t placement;
  } cases[] = {{0, true, 4}, {3, false, 5}, {-1, true, 6}, {-2, false, 7}};
  for (const auto& c : cases) {
    EXPECT_FALSE(ads.TryShowAtLevelEnd(c.result, c.state));
    EXPECT_EQ(ads.GetPlacement(), c.placement) << c.result << c.state;
  }
  EXPECT_FALSE(ads.OnAppStarted() || ads.TryShowBeforeResult() || ads.TryShowAfterResult(4) || ads.TryShowOnQuit());

  ads.TryShowMainMenu();
  ASSERT_EQ(ads.GetPlacement(), KL3Ads::ePlacement::MainMenu);
  EXPECT_FALSE(ads.FuseAdWillClose()) << "no application, no social features";
  EXPECT_EQ(Current().AdAccumulator, 0);
  EXPECT_EQ(ads.GetPlacement(), KL3Ads::ePlacement::None);
  EXPECT_FALSE(ads.IsBusy());
  EXPECT_EQ(Logged(util::MSG_SECURE, "Add closed"), 1);
}

}  // namespace
