/*
 * Gives store tests a fixture where the purchase manager, its notices and the process-wide store
 * start from a known state. SetUp makes the host, empties the owned ids, loads the offers and then
 * builds the manager; TearDown drops the manager before the host. Grants pass through an override
 * that notes each logic and amount before the real grant runs.
 */
#pragma once
// The purchase manager over a save of the test's own, with a notification
// queue and a recording of every logic it grants, in order.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/save/save.h"
#include "demos/bms/store/iap.h"
#include "engine/web/ios_iap.h"
#include "tests/game/save/save_support.h"

namespace iaptest {

class NoticeHost : public kl3test::ClockHost {
 public:
  NoticeHost() { m_Constants.RegisterDefaults(); }
  KL3NotificationManager* GetNotificationManager() override { return &m_Notices; }
  KL3NotificationManager m_Notices;
};

// The offers a purchase list told of.
struct OfferListener {
  void On(KL3IapInfo* offer) { m_Offers.push_back(offer); }
  std::vector<KL3IapInfo*> m_Offers;
};

class RecordingIap : public KL3Iap {
 public:
  void ApplyLogic(int32_t logic, float amount) override {
    // Noted before the hook and the real grant run, so a grant that changes nothing still shows,
    // and the hook sees the save as it was.
    m_Granted.emplace_back(logic, amount);
    if (m_OnGrant) m_OnGrant();
    KL3Iap::ApplyLogic(logic, amount);
  }
  std::vector<std::pair<int32_t, float>> m_Granted;
  std::function<void()> m_OnGrant;
};

class IapTest : public kl3test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    host = std::make_unique<NoticeHost>();
    ios::IAP::Instance().ClearOwned();
    KL3IapData::Instance().LoadData();
    iap = std::make_unique<RecordingIap>();
    // Developer builds switch the manager to the test store: each test chooses.
    ios::IAP::Instance().UseReleaseStore();
  }
  void TearDown() override {
    iap.reset();
    ios::IAP::Instance().UseReleaseStore();
    ios::IAP::Instance().ClearOwned();
    ios::IAP::Instance().ClearProductInfo();
    host.reset();
    // The host is destroyed by now, so the clock is made the host again before the base teardown
    // runs.
    KL3Utils::SetHost(&m_Clock);
    SaveTest::TearDown();
  }
  void UseTestStore(const std::string& products) {
    WriteFile("test_store.lua", products);
    ASSERT_TRUE(ios::IAP::Instance().UseTestStore("test_store.lua"));
  }
  // Returned by value with its ID left at the default; listeners keep the pointer, so the test
  // must hold the offer in a variable.
  static KL3IapInfo Offer(int32_t logic, float amount, const std::string& product = "p.offer") {
    KL3IapInfo offer;
    offer.m_ProductID = product;
    offer.m_Logic = logic;
    offer.m_LogicParameter = amount;
    offer.m_Icon = "icon_test";
    offer.m_LocalizedTitle = "TEST_TITLE";
    return offer;
  }
  std::vector<KL3NotificationDesc> Notices() const {
    std::vector<KL3NotificationDesc> all(host->m_Notices.GetQueue().begin(), host->m_Notices.GetQueue().end());
    return all;
  }

  std::unique_ptr<NoticeHost> host;
  std::unique_ptr<RecordingIap> iap;
};

}  // namespace iaptest
