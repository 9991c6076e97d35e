#pragma once
// The purchase manager: buys the game's offers through the product store,
// grants what an offer's logic says once the store reports the purchase
// completed, tells the player and its listeners, keeps the offers' prices in
// step with the store and hands out free rewards one at a time on the reward
// screen. Every purchase ends in success or failure, so no screen waits on it.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/delegate_list.h"
#include "engine/web/ios_iap.h"

class KL3BuyItemUI;
class KL3RewardUI;
struct KL3GateInfo;
struct KL3IapInfo;

class KL3Iap {
 public:
  // Where the test store finds its product records.
  static constexpr const char* kTestStoreFile = "infos/iap_test_store.lua";

  KL3Iap();
  // The manager the store's completions reach: the one made last that still lives.
  static KL3Iap* Active() { return s_Active; }
  virtual ~KL3Iap();
  KL3Iap(const KL3Iap&) = delete;
  KL3Iap& operator=(const KL3Iap&) = delete;

  KL3DelegateList1<KL3IapInfo*> PurchaseSucceeded;
  KL3DelegateList1<KL3IapInfo*> PurchaseFailed;

  void CreateScreens();
  void DestroyScreens();

  // For a "GateUnlock" offer the gate is the one its key opens.
  void Buy(KL3IapInfo* offer, KL3GateInfo* gate);
  void BuyOffer(KL3IapInfo* offer);
  // An offer made outside the data set: metadata is a Lua table "Ofr" read as data.
  void ProcessOffer(const std::string& productID, const std::string& metadata, float parameter);

  void OnPurchaseSucceeded(KL3IapInfo* offer, const std::string& transactionID);
  void OnPurchaseFailed(KL3IapInfo* offer);

  void ApplyOffer(const KL3IapInfo* offer);
  virtual void ApplyLogic(int32_t logic, float amount);

  static bool IsLogicUnlocked(int32_t logic);
  // Gate keys are offered only by a store opened for a gate.
  static bool IsCategoryAvailable(int32_t category, const KL3GateInfo* gateContext = nullptr);
  // Offers whose grant would do nothing here (lives never change) are refused.
  bool CanPurchase(const KL3IapInfo* offer, bool notify) const;

  void RefreshProducts();
  // The current state's store lists the new prices.
  void RefreshScreens();
  void GrantUnlockedRewards();
  // The board's name for it, at a level's start.
  void GrantAutoRewards() { GrantUnlockedRewards(); }
  void Tick(float dt);

  KL3RewardUI* GetRewardScreen() const { return m_RewardScreen.get(); }
  KL3BuyItemUI* GetBuyItemScreen() const { return m_BuyItemScreen.get(); }
  // Draws the buy-item screen while it shows.
  void Render();
  bool IsPurchaseInProgress() const { return m_InProgress; }
  const KL3GateInfo* GetPendingGate() const { return m_PendingGate; }
  void SetPendingGate(KL3GateInfo* gate) { m_PendingGate = gate; }
  size_t GetPendingRewardCount() const { return m_PendingRewards.size(); }

  // Updates the offer's displayed price from a store record.
  static void UpdateOffer(KL3IapInfo* offer, const ios::ProductInfo* info);
  // The gate an outside "GateUnlock" offer opens: the highest-numbered one not reached.
  static KL3GateInfo* ChooseOutsideGate();

 private:
  static void OnStoreCompletion(void* user, int32_t status, const std::string& productID,
                                const std::string& transactionID, const std::string& receipt);
  static void OnStoreProducts(void* user, const std::vector<const ios::ProductInfo*>& products);
  void StartPurchase(KL3IapInfo* offer);
  // Frees an offer ProcessOffer made; nothing for the data set's.
  void ReleaseTemporary(KL3IapInfo* offer);
  // The offer a store answer was made for, taken off the asked list; false
  // for an answer this manager never asked for (see OnStoreCompletion).
  bool TakeAsked(void* user, const std::string& productID, KL3IapInfo** offer);
  void QueueNotice(int32_t kind, const KL3IapInfo* offer, const char* bodyKey);

  static KL3Iap* s_Active;

  KL3GateInfo* m_PendingGate = nullptr;
  std::unique_ptr<KL3RewardUI> m_RewardScreen;
  std::unique_ptr<KL3BuyItemUI> m_BuyItemScreen;
  std::deque<KL3IapInfo*> m_PendingRewards;
  std::vector<std::unique_ptr<KL3IapInfo>> m_Temporary;
  // Purchases handed to the store and not yet answered, with the offers'
  // read count then.
  struct Asked {
    const KL3IapInfo* m_Offer;
    std::string m_ProductID;
    uint32_t m_Reads;
  };
  std::vector<Asked> m_Asked;
  bool m_InProgress = false;
};
