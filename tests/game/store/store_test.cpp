// The store over the game's layout, driven by clicks on its widgets: which
// tabs show and in which check box, which offers each tab lists, the card
// that turns over, and buying through the purchase manager with the outcome
// closing the store or letting the player try again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/store/store_ui.h"
#include "engine/platform/gpu/image_codec.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_scroll_list.h"
#include "tests/game/store/shop_fixture.h"
#include "tests/util/temp_dir.h"

namespace {

class StoreScreenTest : public shoptest::ShopTest {
 protected:
  void TearDown() override {
    store.reset();
    ShopTest::TearDown();
  }
  KL3StoreUI& Open(KL3GateInfo* gate = nullptr) {
    if (!store) store = std::make_unique<KL3StoreUI>();
    store->Open(gate);
    EXPECT_NE(store->GetPopup(), nullptr);
    return *store;
  }
  ui::UICheckBox* Box(int32_t n) const {
    return static_cast<ui::UICheckBox*>(store->GetPopup()->m_Root->FindCheckBox("Tab_" + std::to_string(n)));
  }
  // The categories of the shown check boxes, in box order, read back through the tabs.
  std::vector<int32_t> ShownTabs() const {
    std::vector<int32_t> shown;
    for (int32_t n = 0; n < KL3StoreUI::kCategories; ++n) {
      ui::UICheckBox* box = Box(n);
      if (!box || !box->IsVisible()) continue;
      for (int32_t category = 0; category < KL3StoreUI::kCategories; ++category)
        if (store->GetTab(category) == box && KL3Iap::IsCategoryAvailable(category, store->GetGateContext()))
          shown.push_back(category);
    }
    return shown;
  }
  std::vector<int32_t> ListedIDs() const {
    std::vector<int32_t> ids;
    for (const KL3StoreRow& row : store->GetRows()) ids.push_back(row.m_Offer->m_ID);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // Lays the list out so its items are bound to their widgets.
  void BindRows() {
    Frames(2);
    store->GetList()->InvalidateItems();
    store->GetList()->Tick(0.0f);
  }

  // The store opened on the lives tab, which lists one offer; null when it lists other than one.
  const KL3StoreRow* OnlyRowOfTheLivesTab() {
    KL3Utils::SetUnlockAll(true);
    Open();
    store->SelectCategory(1);
    BindRows();
    EXPECT_EQ(store->GetRows().size(), 1u);
    return store->GetRows().size() == 1u ? &store->GetRows().front() : nullptr;
  }

  std::unique_ptr<KL3StoreUI> store;
  KL3GateInfo gate;
};

TEST_F(StoreScreenTest, TabsShowPackedFromTheFirstBoxForTheCategoriesOnOffer) {
  struct Case {
    const char* what;
    bool unlocked;
    bool withGate;
    int32_t boardTurns;  // -1: no board
    std::vector<int32_t> tabs;
  };
  const std::vector<Case> cases = {
      {"kinds locked, no gate, no level", false, false, -1, {0, 1}},
      {"powerups unlocked", true, false, -1, {0, 1, 3}},
      {"a gate context", true, true, -1, {0, 1, 3, 5}},
      {"in a level with turns left", true, false, 3, {0, 1, 3}},
      {"in a level out of turns", true, false, 0, {0, 1, 3, 4}},
  };
  gate.m_ID = 1;
  for (const Case& c : cases) {
    KL3Utils::SetUnlockAll(c.unlocked);
    board.reset();
    if (c.boardTurns >= 0) {
      LoadEmptyLevel(3, 3, "turns[5]");
      board->SetTurnsLeft(c.boardTurns);
    }
    Open(c.withGate ? &gate : nullptr);
    EXPECT_EQ(ShownTabs(), c.tabs) << c.what;
    for (int32_t n = 0; n < KL3StoreUI::kCategories; ++n) {
      const bool shown = n < static_cast<int32_t>(c.tabs.size());
      EXPECT_EQ(Box(n)->IsVisible(), shown) << c.what << " box " << n;
      EXPECT_EQ(Box(n)->IsChecked(), n == 0) << c.what << " box " << n << ": only the all tab is selected";
    }
    EXPECT_EQ(store->GetSelectedCategory(), 0) << c.what;
    // Each shown box carries its category's icon.
    for (size_t n = 0; n < c.tabs.size(); ++n) {
      ui::UIWidget* icon = store->GetPopup()->m_Root->FindChild("tab_" + std::to_string(n) + "_icon");
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(Sprite(icon), KL3StoreUI::TabIcon(c.tabs[n])) << c.what << " box " << n;
    }
    store->Close();
  }
}

TEST_F(StoreScreenTest, EachTabListsItsValidUnlockedOffersAndGateKeysOnlyForAGate) {
  KL3Utils::SetUnlockAll(true);
  LoadEmptyLevel(3, 3, "turns[5]");
  board->SetTurnsLeft(0);
  struct Case {
    bool withGate;
    int32_t category;
    std::vector<int32_t> ids;
  };
  // 2 (Tokens) and 6 (Spells) never get a tab: their offers show under "all"
  // when listed there (1 and 3), never otherwise (2). 9 is no valid purchase.
  const std::vector<Case> cases = {
      {false, 0, {1, 3, 4, 5, 8}},
      {true, 0, {1, 3, 4, 5, 7, 8}},
      {false, 1, {4}},
      {false, 3, {5, 8}},
      {false, 4, {6}},
      {true, 5, {7}},
  };
  gate.m_ID = 1;
  for (const Case& c : cases) {
    Open(c.withGate ? &gate : nullptr);
    store->SelectCategory(c.category);
    EXPECT_EQ(ListedIDs(), c.ids) << "category " << c.category << (c.withGate ? " with a gate" : "");
    EXPECT_EQ(store->GetList()->GetItemCount(), static_cast<int32_t>(c.ids.size()));
    store->Close();
  }

  // Locked kinds are never listed, whatever the tab.
  KL3Utils::SetUnlockAll(false);
  Open();
  EXPECT_EQ(ListedIDs(), (std::vector<int32_t>{4, 5}));
  // Higher display priority first.
  store->GetList()->Sort();
  EXPECT_EQ(static_cast<KL3StoreRow*>(store->GetList()->GetItemData(0))->m_Offer->m_ID, 4);
}

TEST_F(StoreScreenTest, TheSelectedTabPressedAgainKeepsItsRowsAndAnotherTabRebuildsThem) {
  KL3Utils::SetUnlockAll(true);
  Open();
  ASSERT_FALSE(store->GetRows().empty());
  const KL3StoreRow* first = &store->GetRows().front();
  // The check box toggles itself on release; the store keeps it checked.
  Box(0)->SetChecked(false);
  ASSERT_TRUE(Click(Box(0)));
  EXPECT_TRUE(Box(0)->IsChecked());
  EXPECT_EQ(&store->GetRows().front(), first) << "no rebuild";
  EXPECT_EQ(store->GetList()->GetItemData(0), first);

  ASSERT_TRUE(Click(Box(1)));  // Lives
  EXPECT_EQ(store->GetSelectedCategory(), 1);
  EXPECT_FALSE(Box(0)->IsChecked());
  EXPECT_TRUE(Box(1)->IsChecked());
  EXPECT_EQ(ListedIDs(), (std::vector<int32_t>{4}));
}

// At rest the list shows its first cards whole, each inside the list's box;
// the next card waits wholly beyond its edge, not a sliver of it inside.
TEST_F(StoreScreenTest, TheListAtRestShowsOnlyWholeCards) {
  KL3Utils::SetUnlockAll(true);
  Open();
  BindRows();
  ui::UIScrollList* list = store->GetList();
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->GetItemCount(), 3);
  const float left = list->GetPosition().x, right = left + list->GetSize().x;
  int32_t whole = 0;
  for (int32_t i = 0; i < list->GetItemCount(); ++i) {
    ui::UIWidget* cell = list->GetItemWidget(i);
    if (!cell || !cell->IsVisible()) continue;
    const ui::UIWidget* card = cell->FindChildByName("StoreItem");
    ASSERT_NE(card, nullptr);
    const float x0 = card->GetPosition().x, x1 = x0 + card->GetSize().x;
    if (x1 <= left || x0 >= right) continue;  // wholly out of view
    EXPECT_GE(x0, left - 1e-4f) << "a card cut at the list's left edge";
    EXPECT_LE(x1, right + 1e-4f) << "a card cut at the list's right edge, "
                                  << 100.0f * (right - x0) / (x1 - x0) << " % of it showing";
    ++whole;
  }
  EXPECT_EQ(whole, 3);
}

TEST_F(StoreScreenTest, ACardTurnsOverOnAClickIgnoresClicksWhileTurningAndTurnsBack) {
  const KL3StoreRow* only = OnlyRowOfTheLivesTab();
  ASSERT_NE(only, nullptr);
  const KL3StoreRow& row = *only;
  ASSERT_NE(row.m_Card, nullptr) << "the row was bound to its widget";
  ASSERT_NE(row.m_Name, nullptr);
  EXPECT_EQ(row.m_Face, KL3StoreRow::kFront);
  EXPECT_TRUE(row.m_Name->IsVisible());

  ASSERT_TRUE(Click(row.m_Card));
  EXPECT_EQ(row.m_Face, KL3StoreRow::kTurning);
  EXPECT_EQ(Sprite(row.m_Card), KL3StoreRow::kTurnImage);
  EXPECT_FALSE(row.m_Name->IsVisible());
  const float turn = row.m_TurnTimer.m_Duration;
  EXPECT_GT(turn, 0.0f);
  store->Tick(turn * 0.5f);
  ASSERT_TRUE(Click(row.m_Card));  // ignored while turning
  EXPECT_EQ(row.m_TargetFace, KL3StoreRow::kBack);
  store->Tick(turn);
  EXPECT_EQ(row.m_Face, KL3StoreRow::kBack);
  EXPECT_EQ(Sprite(row.m_Card), KL3StoreRow::kCardImage);

  ASSERT_TRUE(Click(row.m_Card));
  EXPECT_EQ(row.m_TargetFace, KL3StoreRow::kFront);
  store->Tick(turn + 0.1f);
  EXPECT_EQ(row.m_Face, KL3StoreRow::kFront);
  EXPECT_TRUE(row.m_Name->IsVisible());
}

// The relative luminance of a 0xRRGGBB colour, for a contrast ratio as
// readability guidelines measure it: 1 (same) to 21 (black on white).
double Luminance(uint32_t rgb) {
  auto channel = [](uint32_t c) {
    const double v = static_cast<double>(c & 0xFFu) / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}
double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(StoreScreenTest, TheCardsBackShowsItsDescriptionInInkThatStandsOutOnTheCard) {
  const KL3StoreRow* only = OnlyRowOfTheLivesTab();
  ASSERT_NE(only, nullptr);
  const KL3StoreRow& row = *only;
  ASSERT_TRUE(Click(row.m_Card));
  store->Tick(row.m_TurnTimer.m_Duration + 0.1f);
  ASSERT_EQ(row.m_Face, KL3StoreRow::kBack);
  ASSERT_NE(row.m_Description, nullptr);
  ASSERT_NE(row.m_Description, row.m_Card) << "the description has a widget of its own";
  EXPECT_EQ(Sprite(row.m_Card), KL3StoreRow::kCardImage);

  const std::string file = testutil::TempDir::Read(std::string(KL3_BINARY_DIR) +
                                                   "/demos/bms/generated/ui_img/store/shop_item_bg_01.png");
  gpu::DecodedImage card;
  ASSERT_TRUE(gpu::DecodeImage(reinterpret_cast<const uint8_t*>(file.data()), static_cast<uint32_t>(file.size()),
                               "shop_item_bg_01.png", &card));
  // The description stands over the card's middle.
  const uint32_t face = card.m_Levels[0].Texels()[(card.m_Height / 2) * card.m_Width + card.m_Width / 2];
  EXPECT_GE(Contrast(row.m_Description->m_Text.m_Colour, face), 4.5)
      << std::hex << row.m_Description->m_Text.m_Colour << " on " << face;
}

TEST_F(StoreScreenTest, ASuccessClosesTheStoreAndAFailureKeepsItOpenForAnotherTry) {
  KL3Utils::SetUnlockAll(true);
  Open();
  store->SelectCategory(3);
  BindRows();
  const auto buyButton = [&](int32_t id) -> ui::UIWidget* {
    for (const KL3StoreRow& row : store->GetRows())
      if (row.m_Offer->m_ID == id)
        if (ui::UIWidget* item = store->GetList()->GetItemWidgetByData(&row)) return item->FindChild("BuyButton");
    return nullptr;
  };
  ui::UIWidget* buyRow = buyButton(8);
  ASSERT_NE(buyRow, nullptr);
  EXPECT_EQ(buyRow->GetText(), "$1.49");

  // The release store declines, a frame later; meanwhile a second press is ignored.
  ASSERT_TRUE(Click(buyRow));
  EXPECT_TRUE(store->IsBusy());
  ASSERT_TRUE(Click(buyRow));
  Frames(1);
  EXPECT_EQ(failed.m_Offers, (std::vector<int32_t>{8})) << "one purchase started";
  EXPECT_FALSE(store->IsBusy());
  Frames(10);
  EXPECT_TRUE(store->IsShown()) << "a failure keeps the store open";

  // Another try, through the test store, succeeds and closes the store.
  UseTestStore();
  ASSERT_TRUE(Click(buyButton(8)));
  EXPECT_EQ(succeeded.m_Offers, (std::vector<int32_t>{8}));
  EXPECT_EQ(Save().GetRowBundles(), 3);
  EXPECT_FALSE(store->IsBusy());
  Frames(20);
  EXPECT_FALSE(store->IsShown());
}

TEST_F(StoreScreenTest, ALostAnswerDoesNotBlockBuyingOnceTheStoreIsReopened) {
  KL3Utils::SetUnlockAll(true);
  Open();
  store->Buy(Offer(8));
  ASSERT_TRUE(store->IsBusy());
  store->Buy(Offer(1));
  EXPECT_TRUE(failed.m_Offers.empty());
  // The answer never arrives here: a closed and reopened store buys again.
  ios::IAP::Instance().ClearOwned();
  store->Close();
  EXPECT_FALSE(store->IsBusy());
  Open();
  UseTestStore();
  store->Buy(Offer(1));
  EXPECT_EQ(succeeded.m_Offers, (std::vector<int32_t>{1}));
  // Lives are refused before any purchase starts, and the store stays idle.
  store->Buy(Offer(4));
  EXPECT_FALSE(store->IsBusy());
}

// The offers are read again while the store's answer is on its way (the
// release store answers a frame later): the answer goes to the record now
// selling that product, never to the freed one.
TEST_F(StoreScreenTest, AStoreAnswerAfterTheOffersWereReadAgainReachesTheRecordNowSellingItsProduct) {
  struct Last {
    void On(KL3IapInfo* offer) { m_Offer = offer; }
    KL3IapInfo* m_Offer = nullptr;
  } last;
  KL3DelegateList1<KL3IapInfo*>::Connection connection = iap->PurchaseFailed.Connect({&last, &Last::On});
  iap->BuyOffer(Offer(2));
  EXPECT_TRUE(failed.m_Offers.empty());
  KL3IapData::Instance().LoadData();
  Frames(1);
  EXPECT_EQ(failed.m_Offers, (std::vector<int32_t>{2}));
  EXPECT_EQ(last.m_Offer, Offer(2));
  EXPECT_FALSE(iap->IsPurchaseInProgress());
}

TEST_F(StoreScreenTest, AGateKeyBoughtWithAGateContextOpensThatGate) {
  KL3Utils::SetUnlockAll(true);
  UseTestStore();
  gate.m_ID = 2;
  Open(&gate);
  store->Buy(Offer(7));
  EXPECT_EQ(succeeded.m_Offers, (std::vector<int32_t>{7}));
  const GateData* data = Save().GetOrCreateGateData(2);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->HasKey());
}

TEST_F(StoreScreenTest, TheBuyItemScreenComesAndGoesWithThePurchaseManagersScreensAndNeverShows) {
  KL3Utils::SetUnlockAll(true);
  EXPECT_EQ(iap->GetBuyItemScreen(), nullptr);
  iap->CreateScreens();
  KL3BuyItemUI* buyItem = iap->GetBuyItemScreen();
  ASSERT_NE(buyItem, nullptr);
  // It buys through the base store like the shop does, and a success closes
  // nothing, since nothing opened it.
  buyItem->Open(nullptr);
  UseTestStore();
  buyItem->Buy(Offer(1));
  EXPECT_EQ(succeeded.m_Offers, (std::vector<int32_t>{1}));
  EXPECT_FALSE(buyItem->IsBusy());
  iap->RefreshScreens();
  Frames(3);
  iap->Render();
  EXPECT_EQ(buyItem->GetPopup(), nullptr);
  EXPECT_EQ(buyItem->GetRow().m_Offer, nullptr);
  iap->DestroyScreens();
  EXPECT_EQ(iap->GetBuyItemScreen(), nullptr);
}

}  // namespace
