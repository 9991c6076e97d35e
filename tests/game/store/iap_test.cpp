// The purchase manager: what each logic grants and in which order, purchases
// through the test store and the release stand-in, the gate rule, the price
// text from the store's records, which offers may be bought and the offers
// made outside the data set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/gamedata/map_data.h"
#include "tests/game/store/iap_support.h"

namespace {

using iaptest::IapTest;

// The first id is the one Offer() gives by default. The other two belong to offers 1 and 4 of the
// loaded data set; offer 2 has no record, which the price test relies on.
constexpr const char* kStore = R"(Products = {
  { ProductID = "p.offer", LocalizedTitle = "Offer", LocalizedPrice = "$0.99", CurrencyCode = "USD", LocalizedPriceValue = 0.99 },
  { ProductID = "com.example.lives5", LocalizedTitle = "Lives", LocalizedPrice = "1,99 EUR", CurrencyCode = "EUR", LocalizedPriceValue = 1.99 },
  { ProductID = "first.four", LocalizedTitle = "Charge", LocalizedPrice = "$2.49", CurrencyCode = "USD", LocalizedPriceValue = 2.49 },
})";

TEST_F(IapTest, ABundleGrantsItsPartsInOrderAndItsGateKeyOnce) {
  KL3IapInfo bundle = Offer(eIapLogic::Bundle3, 0.0f);
  bundle.m_BundleItems = {{{eIapLogic::AddTurns, 5.0f}, {eIapLogic::WildTokens, 2.0f}, {eIapLogic::GateUnlock, 1.0f}}};
  KL3GateInfo gate;
  gate.m_ID = 2;
  iap->SetPendingGate(&gate);
  iap->ApplyOffer(&bundle);
  // The bundle's own logic is not in the list: its parts go through ApplyLogic one by one.
  // AddTurns is noted although no board is running to take the turns.
  EXPECT_EQ(iap->m_Granted, (std::vector<std::pair<int32_t, float>>{
                                {eIapLogic::AddTurns, 5.0f}, {eIapLogic::WildTokens, 2.0f}, {eIapLogic::GateUnlock, 1.0f}}));
  EXPECT_EQ(Current().GetWildBundles(), 2);
  ASSERT_NE(Current().GetOrCreateGateData(2), nullptr);
  EXPECT_TRUE(Current().GetOrCreateGateData(2)->HasKey());
  EXPECT_EQ(iap->GetPendingGate(), nullptr);

  // A gate part with no gate waiting grants nothing; a two-part bundle stops after two.
  Current().GetOrCreateGateData(2)->SetHasKey(false);
  // The copy keeps the third part, so a Bundle2 that read too far would record three grants
  // instead of two.
  KL3IapInfo pair = bundle;
  pair.m_Logic = eIapLogic::Bundle2;
  pair.m_BundleItems[1] = {eIapLogic::GateUnlock, 1.0f};
  iap->m_Granted.clear();
  iap->ApplyOffer(&pair);
  EXPECT_EQ(iap->m_Granted.size(), 2u);
  // The first bundle used up the pending gate, so this gate part has no target and the key stays
  // off.
  EXPECT_FALSE(Current().GetOrCreateGateData(2)->HasKey());
  iap->ApplyOffer(nullptr);
  EXPECT_EQ(iap->m_Granted.size(), 2u);
}

TEST_F(IapTest, AmountsAreTruncatedTowardZeroAndCountsStopAtZero) {
  // Traced: 0 + 2.9 gives 2; 3 - 1.5 gives 2, because -1.5 becomes -1, where rounding down would
  // give 1; 0 - 1 would be -1 and stops at 0. The last amount, 3e10, does not fit an int32_t, and
  // its count is expected to end at 0, not at 4.
  const struct {
    int32_t logic;
    int32_t start;
    float amount;
    int32_t after;
    int32_t (KL3Save::*get)() const;
    int32_t (KL3Save::*set)(int32_t);
  } cases[] = {
      {eIapLogic::WildTokens, 0, 2.9f, 2, &KL3Save::GetWildBundles, &KL3Save::SetWildBundles},
      {eIapLogic::RowTokens, 3, -1.5f, 2, &KL3Save::GetRowBundles, &KL3Save::SetRowBundles},
      {eIapLogic::BombTokens, 0, -1.5f, 0, &KL3Save::GetBombBundles, &KL3Save::SetBombBundles},
      {eIapLogic::SpellCharge, 1, 1.0f, 2, &KL3Save::GetSpellCharges, &KL3Save::SetSpellCharges},
      {eIapLogic::TurnsBonus, 4, 3e10f, 0, &KL3Save::GetTurnsBundles, &KL3Save::SetTurnsBundles},
  };
  for (const auto& c : cases) {
    (Current().*c.set)(c.start);
    iap->ApplyLogic(c.logic, c.amount);
    EXPECT_EQ((Current().*c.get)(), c.after) << c.logic << " " << c.amount;
  }
}

TEST_F(IapTest, ATestStorePurchaseGrantsNotifiesAndMarksTheFirstPurchase) {
  UseTestStore(kStore);
  KL3IapInfo offer = Offer(eIapLogic::WildTokens, 3.0f);
  iaptest::OfferListener succeeded;
  auto connection = iap->PurchaseSucceeded.Connect({&succeeded, &iaptest::OfferListener::On});
  ASSERT_FALSE(Current().IsIapMade());
  // The test store answers inside this call, so the results can be checked without a Tick.
  iap->BuyOffer(&offer);
  EXPECT_FALSE(iap->IsPurchaseInProgress());
  EXPECT_EQ(succeeded.m_Offers, std::vector<KL3IapInfo*>{&offer});
  EXPECT_EQ(Current().GetWildBundles(), 3);
  EXPECT_TRUE(Current().IsIapMade());
  EXPECT_EQ(Current().GetLastIapTimer(), 86400);
  EXPECT_TRUE(ios::IAP::Instance().IsOwned("P.OFFER"));
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].m_Kind, 1);
  EXPECT_EQ(Notices()[0].m_Icon, "icon_test");
  EXPECT_EQ(Notices()[0].m_HeaderKey, "TEST_TITLE");
  EXPECT_EQ(Notices()[0].m_BodyKey, "iap_purchase_success_txt");

  // A running clock is left alone.
  Current().SetLastIapTimer(5);
  iap->BuyOffer(&offer);
  EXPECT_EQ(Current().GetLastIapTimer(), 5);
  EXPECT_EQ(Current().GetWildBundles(), 6);
}

TEST_F(IapTest, TheReleaseStandInEndsEveryPurchaseInAFailureThatGrantsNothing) {
  KL3IapInfo offer = Offer(eIapLogic::WildTokens, 3.0f);
  iaptest::OfferListener failures;
  iaptest::OfferListener successes;
  auto onFail = iap->PurchaseFailed.Connect({&failures, &iaptest::OfferListener::On});
  auto onWin = iap->PurchaseSucceeded.Connect({&successes, &iaptest::OfferListener::On});
  KL3GateInfo gate;
  gate.m_ID = 1;
  iap->Buy(&offer, &gate);
  EXPECT_TRUE(iap->IsPurchaseInProgress());
  EXPECT_EQ(iap->GetPendingGate(), &gate);

  // A second gate purchase is refused, and ends at once so its screen is not left waiting.
  KL3IapInfo other = Offer(eIapLogic::RowTokens, 1.0f);
  // Buy is refused while a gate purchase is open, even with a null gate. The refusal reports
  // through PurchaseFailed during the call and leaves the first purchase pending.
  iap->Buy(&other, nullptr);
  EXPECT_EQ(Logged(util::MSG_ERROR, "Attempt to unlock gate while is purchase is in progress."), 1);
  EXPECT_EQ(failures.m_Offers, std::vector<KL3IapInfo*>{&other});
  // A plain purchase may run beside it.
  iap->BuyOffer(&other);
  EXPECT_TRUE(iap->IsPurchaseInProgress());

  iap->Tick(0.1f);
  // Three failures: the refusal of other above, then one answer each for offer and the plain
  // purchase of other, both delivered by a single Tick.
  EXPECT_EQ(failures.m_Offers.size(), 3u);
  EXPECT_TRUE(successes.m_Offers.empty());
  EXPECT_FALSE(iap->IsPurchaseInProgress());
  EXPECT_EQ(iap->GetPendingGate(), nullptr);
  // The sum can stand for both counts because neither goes below zero, so they cannot cancel out.
  EXPECT_EQ(Current().GetWildBundles() + Current().GetRowBundles(), 0);
  EXPECT_FALSE(Current().IsIapMade());
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back().m_Kind, 2);
  EXPECT_EQ(Notices().back().m_BodyKey, "iap_purchase_fail_txt");
}

TEST_F(IapTest, PricesFollowTheStoresRecordsWithTheCurrencyCodeInFront) {
  UseTestStore(kStore);
  iap->RefreshProducts();
  // Traced for offer 1: the record's "1,99 EUR" loses its code, leaving "1,99 ", and "EUR " is put
  // in front. The text "$2.49" does not contain its code USD and comes through unchanged.
  const struct {
    int32_t id;
    const char* price;
    const char* code;
    float value;
  } cases[] = {
      {1, "EUR 1,99 ", "EUR", 1.99f},  // the code moves to the front; the text's own space stays
      {4, "$2.49", "USD", 2.49f},
      {2, "$4.50", "USD", 4.5f},  // no record: the data set's text stays
  };
  for (const auto& c : cases) {
    const KL3IapInfo* offer = KL3IapData::Instance().FindByID(c.id);
    ASSERT_NE(offer, nullptr) << c.id;
    EXPECT_EQ(offer->m_LocalizedPrice, c.price) << c.id;
    EXPECT_EQ(offer->m_CurrencyCode, c.code) << c.id;
    EXPECT_FLOAT_EQ(offer->m_LocalizedPriceValue, c.value) << c.id;
  }
}

TEST_F(IapTest, OffersWhoseGrantDoesNothingHereAreRefused) {
  KL3IapInfo lives = Offer(eIapLogic::AddLives, 5.0f);
  KL3IapInfo maxLives = Offer(eIapLogic::AddMaxLives, 1.0f);
  KL3IapInfo tokens = Offer(eIapLogic::WildTokens, 1.0f);
  EXPECT_FALSE(iap->CanPurchase(nullptr, true));
  EXPECT_TRUE(iap->CanPurchase(&tokens, true));
  // With MaxLives at 2 the refusal is silent even though the second argument asks for a notice; at
  // 1 that argument decides whether one is queued.
  Current().MaxLives = 2;
  EXPECT_FALSE(iap->CanPurchase(&lives, true));
  EXPECT_FALSE(iap->CanPurchase(&maxLives, true));
  EXPECT_TRUE(Notices().empty());
  Current().MaxLives = 1;
  EXPECT_FALSE(iap->CanPurchase(&lives, false));
  EXPECT_TRUE(Notices().empty());
  EXPECT_FALSE(iap->CanPurchase(&lives, true));
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].m_Kind, 3);
  // Four refusals of life offers are logged, with or without a notice; the null offer adds no
  // line.
  EXPECT_EQ(Logged(util::MSG_WARNING, "Lives cannot be bought here"), 4);
}

TEST_F(IapTest, OutsideOffersAreReadAsDataAndBadOnesAreDropped) {
  UseTestStore(kStore);
  iap->ProcessOffer("p.outside", R"(Ofr = { Logic = "Bundle2", Logic1 = "RowTokens", Param1 = 2,
                                     Logic2 = "BombTokens", Param2 = 3.5, Icon = "icon_x", LocalizedTitle = "T" })",
                    0.0f);
  EXPECT_EQ(Current().GetRowBundles(), 2);
  // The parameter 0 leaves the parts' own amounts in force, and 3.5 is cut to 3 as in other
  // grants.
  EXPECT_EQ(Current().GetBombBundles(), 3);
  EXPECT_TRUE(ios::IAP::Instance().IsOwned("p.outside"));
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].m_Icon, "icon_x");

  // The parameter wins over "Param" unless it is 0 or below.
  iap->ProcessOffer("p.single", R"(Ofr = { Logic = "WildTokens", Param = 4 })", 0.0f);
  iap->ProcessOffer("p.single", R"(Ofr = { Logic = "WildTokens", Param = 4 })", 1.0f);
  // The first call has parameter 0 and grants Param's 4, the second grants its parameter 1: 4 + 1
  // gives 5.
  EXPECT_EQ(Current().GetWildBundles(), 5);

  // In order: no text, an unknown logic, a bundle inside a bundle, a Bundle3 without its third
  // part, two gate parts, a call to a function the text cannot reach, and a table left open. In
  // the sixth the table itself is valid, so it is the failed call that drops the offer.
  const char* bad[] = {
      "",
      "Ofr = { Logic = \"Nothing\" }",
      "Ofr = { Logic = \"Bundle2\", Logic1 = \"Bundle3\", Logic2 = \"RowTokens\" }",
      "Ofr = { Logic = \"Bundle3\", Logic1 = \"RowTokens\", Logic2 = \"BombTokens\" }",
      "Ofr = { Logic = \"Bundle2\", Logic1 = \"GateUnlock\", Logic2 = \"GateUnlock\" }",
      "os.exit(1) Ofr = { Logic = \"WildTokens\" }",
      "Ofr = {",
  };
  const size_t before = Notices().size();
  for (const char* metadata : bad) iap->ProcessOffer("p.bad", metadata, 1.0f);
  EXPECT_FALSE(ios::IAP::Instance().IsOwned("p.bad"));
  EXPECT_EQ(Logged(util::MSG_SECURE, "Invalid offer: p.bad Metadata: "), 7);
  EXPECT_EQ(Logged(util::MSG_SECURE, "Parameter: 1.000000"), 7);
  ASSERT_EQ(Notices().size(), before + 7);
  EXPECT_EQ(Notices().back().m_HeaderKey, "offer_invalid_header");
  EXPECT_EQ(Notices().back().m_BodyKey, "offer_invalid_text");
  EXPECT_EQ(Notices().back().m_Icon, "cs_update_icon");
  EXPECT_FALSE(iap->IsPurchaseInProgress());
}

}  // namespace
