#include "demos/bms/gamedata/iap_data.h"

#include <cstdio>

#include "engine/util/logger.h"

int32_t KL3IapData::ParseLogic(std::string_view word) {
  static const KL3DataRead::WordCode kWords[] = {
      {"AddLives", eIapLogic::AddLives},     {"SpellCharge", eIapLogic::SpellCharge},
      {"WildTokens", eIapLogic::WildTokens}, {"RowTokens", eIapLogic::RowTokens},
      {"BombTokens", eIapLogic::BombTokens}, {"TurnsBonus", eIapLogic::TurnsBonus},
      {"AddTurns", eIapLogic::AddTurns},     {"GateUnlock", eIapLogic::GateUnlock},
      {"AddMaxLives", eIapLogic::AddMaxLives}, {"Bundle2", eIapLogic::Bundle2},
      {"Bundle3", eIapLogic::Bundle3},
  };
  return KL3DataRead::CodeOfWord(kWords, word, eIapLogic::None);
}

int32_t KL3IapData::ParseCategory(std::string_view word) {
  static const KL3DataRead::WordCode kWords[] = {
      {"Lives", eIapCategory::Lives}, {"Tokens", eIapCategory::Tokens}, {"Powerups", eIapCategory::Powerups},
      {"Turns", eIapCategory::Turns}, {"Spells", eIapCategory::Spells},
  };
  return KL3DataRead::CodeOfWord(kWords, word, eIapCategory::Other);
}

std::string KL3IapData::FormatPrice(float value) {
  char text[64];
  std::snprintf(text, sizeof(text), "$%.2f", static_cast<double>(value));
  return text;
}

void KL3IapData::LoadObject(const LuaPlus::LuaObject& entry) {
  using namespace KL3DataRead;
  const int32_t id = Int(entry, "ID", -1);
  if (id == -1) {
    KL3_LOG(MSG_ERROR, "IAP invalid id.");
    return;
  }
  auto* offer = new KL3IapInfo;
  offer->m_ID = id;
  offer->m_ProductID = Text(entry, "ProductID");
  offer->m_Logic = ParseLogic(Text(entry, "Logic"));
  offer->m_Category = ParseCategory(Text(entry, "Category"));
  offer->m_LogicParameter = Number(entry, "LogicParameter", 0.0f);
  offer->m_LocalizedTitle = Text(entry, "LocalizedTitle");
  offer->m_LocalizedDesc = Text(entry, "LocalizedDesc");
  offer->m_CurrencyCode = "USD";
  offer->m_Icon = Text(entry, "Icon");
  offer->m_LocalizedPriceValue = Number(entry, "LocalizedPriceValue", 0.0f);
  offer->m_HasReward = Flag(entry, "HasReward", false);
  offer->m_IsValidDailyGameReward = Flag(entry, "IsValidDailyGameReward", false);
  offer->m_IsValidFriendInviteReward = Flag(entry, "IsValidFriendInviteReward", false);
  offer->m_IsValidIAP = Flag(entry, "IsValidIAP", false);
  offer->m_ListInAllCategory = Flag(entry, "ListInAllCategory", true);
  offer->m_IsValidSinglePurchase = Flag(entry, "IsValidSinglePurchase", false);
  offer->m_IsValidChallengeReward = Flag(entry, "IsValidChallengeReward", false);
  offer->m_DisplayPriority = Int(entry, "DisplayPriority", 0);
  offer->m_ShowTopPerformer = Flag(entry, "ShowTopPerformer", false);
  offer->m_LocalizedPrice = FormatPrice(offer->m_LocalizedPriceValue);
  // The parts a bundle grants, in order.
  static const char* const kParts[][2] = {{"Logic1", "Param1"}, {"Logic2", "Param2"}, {"Logic3", "Param3"}};
  for (size_t i = 0; i < offer->m_BundleItems.size(); ++i) {
    offer->m_BundleItems[i].m_Logic = ParseLogic(Text(entry, kParts[i][0]));
    offer->m_BundleItems[i].m_Amount = Number(entry, kParts[i][1], 0.0f);
  }
  AddByID(id, offer);
}
