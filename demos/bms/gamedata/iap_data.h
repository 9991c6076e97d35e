#pragma once
// The store offers of "infos/iap.lua", keyed by offer ID: what a purchase
// grants, where the store lists it and which reward lists may give it. Offers
// the store server sends use the same record.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "demos/bms/base/data_set.h"

// What a purchase or reward grants. 6 is never produced.
struct eIapLogic {
  enum Val : int32_t {
    None = 0,
    AddLives = 1,
    SpellCharge = 2,
    WildTokens = 3,
    RowTokens = 4,
    BombTokens = 5,
    TurnsBonus = 7,
    AddTurns = 8,
    GateUnlock = 9,
    AddMaxLives = 10,
    Bundle2 = 11,
    Bundle3 = 12,
  };
};

struct eIapCategory {
  enum Val : int32_t {
    Lives = 1,
    Tokens = 2,
    Powerups = 3,
    Turns = 4,
    Other = 5,
    Spells = 6,
  };
};

struct KL3IapInfo {
  struct BundleItem {
    int32_t m_Logic = eIapLogic::None;
    float m_Amount = 0.0f;
  };

  int32_t m_ID = -1;
  std::string m_ProductID;
  int32_t m_Category = eIapCategory::Other;
  int32_t m_Logic = eIapLogic::None;
  float m_LogicParameter = 0.0f;
  std::string m_LocalizedTitle;
  std::string m_LocalizedDesc;
  std::string m_LocalizedPrice;  // UTF-8, always built from the price value
  std::string m_CurrencyCode = "USD";
  std::string m_Icon;
  float m_LocalizedPriceValue = 0.0f;
  bool m_HasReward = false;
  bool m_IsValidDailyGameReward = false;
  bool m_IsValidFriendInviteReward = false;
  bool m_IsValidChallengeReward = false;
  bool m_IsValidIAP = false;
  bool m_ListInAllCategory = true;
  bool m_IsValidSinglePurchase = false;
  int32_t m_DisplayPriority = 0;
  bool m_ShowTopPerformer = false;
  // Set by the store for the offers its server sends, never read from the file.
  bool m_IsServerOffer = false;
  std::array<BundleItem, 3> m_BundleItems{};
};

class KL3IapData : public KL3DataSet<KL3IapData, KL3IapInfo> {
 public:
  KL3IapData() : KL3DataSet("infos/iap.lua", "IAP") {}
  void LoadObject(const LuaPlus::LuaObject& entry) override;
  // Reading the offers again frees the records read before; the count of
  // reads tells a pointer to an older record from a live one.
  void LoadData() override {
    KL3DataSet::LoadData();
    ++m_Reads;
  }
  uint32_t GetReads() const { return m_Reads; }

  // Words are compared exactly; an unknown word gives None or Other.
  static int32_t ParseLogic(std::string_view word);
  static int32_t ParseCategory(std::string_view word);
  // "$" and the value with two decimals.
  static std::string FormatPrice(float value);

 private:
  uint32_t m_Reads = 0;
};
