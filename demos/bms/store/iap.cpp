/*
 * Carries an offer from the request to the granted goods. Each purchase handed to the store is
 * first noted in m_Asked; OnStoreCompletion matches the store's answer to that note and ends it in
 * OnPurchaseSucceeded or OnPurchaseFailed. A gate to unlock travels beside the offer in
 * m_PendingGate, which must be set before the purchase starts and is used up when the goods are
 * applied. Offers built from outside text are owned here until their purchase ends, while the
 * others belong to KL3IapData. Tick drives the store and shows queued rewards one at a time.
 */
#include "demos/bms/store/iap.h"

#include <cmath>
#include <limits>

#include "demos/bms/base/event_tracker.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/server.h"
#include "demos/bms/store/reward_ui.h"
#include "demos/bms/store/store_ui.h"
#include "demos/bms/tutorial/manager.h"
#include "demos/bms/tutorial/utils.h"
#include "engine/audio/bass_audio.h"
#include "engine/script/read_lua.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"

namespace {

constexpr int64_t kFirstIapTimer = 86400;

struct eNoticeKind {
  enum Val : int32_t { Purchased = 1, PurchaseFailed = 2, NoLives = 3 };
};

// Converting a float that does not fit an int32_t is undefined in C++, so NaN, infinities and
// values out of range become the smallest int32_t instead. Others lose their fraction towards
// zero: 2.9 gives 2 and -2.9 gives -2.
int32_t Truncate(float amount) {
  if (!std::isfinite(amount) || amount >= 2147483648.0f || amount < -2147483648.0f)
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(amount);
}

// The profile counts a logic adds to; each setter stops at 0.
struct ProfileCounter {
  int32_t m_Logic;
  int32_t (KL3Save::*m_Get)() const;
  int32_t (KL3Save::*m_Set)(int32_t);
};
// ApplyLogic searches this table before its switch, so a logic listed here never reaches a case
// there. A new plain counter needs only a row with its getter and setter.
constexpr ProfileCounter kProfileCounters[] = {
    {eIapLogic::SpellCharge, &KL3Save::GetSpellCharges, &KL3Save::SetSpellCharges},
    {eIapLogic::WildTokens, &KL3Save::GetWildBundles, &KL3Save::SetWildBundles},
    {eIapLogic::RowTokens, &KL3Save::GetRowBundles, &KL3Save::SetRowBundles},
    {eIapLogic::BombTokens, &KL3Save::GetBombBundles, &KL3Save::SetBombBundles},
    {eIapLogic::TurnsBonus, &KL3Save::GetTurnsBundles, &KL3Save::SetTurnsBundles},
};

// A bundle part must be a known logic and not a bundle itself, because ApplyOffer unpacks one
// level only.
bool IsSetPart(int32_t logic) { return logic != eIapLogic::None && !KL3Utils::IsBundleLogic(logic); }

}  // namespace

// The store callback is static and its user pointer carries the offer, so the manager has to be
// found without it.
KL3Iap* KL3Iap::s_Active = nullptr;

KL3Iap::KL3Iap() {
  s_Active = this;
  // No outside game-services object exists here, so there is no offer list to join.
#ifdef KL3_DEVELOPER_BUILD
  ios::IAP::Instance().UseTestStore(kTestStoreFile);
#endif
  ios::IAP::Instance().ClearProductInfo();
}

KL3Iap::~KL3Iap() {
  // A newer manager may already have registered itself, and its entry must survive the end of this
  // one.
  if (s_Active == this) s_Active = nullptr;
  DestroyScreens();
  m_PendingRewards.clear();
}

// Creates only the screens that are missing, so a repeated call keeps the existing ones and their
// state.
void KL3Iap::CreateScreens() {
  if (!m_RewardScreen) m_RewardScreen = std::make_unique<KL3RewardUI>();
  if (!m_BuyItemScreen) m_BuyItemScreen = std::make_unique<KL3BuyItemUI>();
}

void KL3Iap::DestroyScreens() {
  m_BuyItemScreen.reset();
  m_RewardScreen.reset();
}

// Starts a purchase that may unlock a gate; gate is borrowed and may be null. Only one gate can be
// pending, since ApplyLogic unlocks whichever one m_PendingGate points at.
void KL3Iap::Buy(KL3IapInfo* offer, KL3GateInfo* gate) {
  m_InProgress = true;
  if (m_PendingGate) {
    KL3_LOG(MSG_ERROR, "Attempt to unlock gate while is purchase is in progress.");
    // The refused purchase still ends, so the screen that asked is not left waiting.
    OnPurchaseFailed(offer);
    return;
  }
  m_PendingGate = gate;
  StartPurchase(offer);
}

void KL3Iap::BuyOffer(KL3IapInfo* offer) {
  m_InProgress = true;
  StartPurchase(offer);
}

void KL3Iap::StartPurchase(KL3IapInfo* offer) {
  // With no offer there is nothing to ask the store, so the purchase ends as a failure at once and
  // m_InProgress is cleared again.
  if (!offer) {
    OnPurchaseFailed(nullptr);
    return;
  }
  // The note must exist before the store is called: an answer given inside Purchase would
  // otherwise match nothing and be dropped. The read count tells later whether the offer records
  // were reloaded in between.
  m_Asked.push_back({offer, offer->m_ProductID, KL3IapData::Instance().GetReads()});
  ios::IAP::Instance().Purchase(offer->m_ProductID, &KL3Iap::OnStoreCompletion, offer);
}

void KL3Iap::OnStoreCompletion(void* user, int32_t status, const std::string& productID,
                               const std::string& transactionID, const std::string& /*receipt*/) {
  KL3Iap* self = Active();
  KL3IapInfo* offer = nullptr;
  if (!self || !self->TakeAsked(user, productID, &offer)) {
    KL3_LOG(MSG_WARNING, "A store answer for ", productID, " came for no purchase of this store; it is dropped");
    return;
  }
  // Anything but a completion is a failure: a purchase must end one way or the other.
  if (status == ios::ePurchaseStatus::Completed) {
    self->OnPurchaseSucceeded(offer, transactionID);
  } else {
    self->OnPurchaseFailed(offer);
  }
}

// A store may answer a frame or more later. By then the manager may be
// another one (the answer was asked by one that is gone) or the offers may
// have been read again, which frees the records a purchase pointed at: the
// answer then goes to the record now selling that product, or to none. Only
// pointers are compared until the entry is known to be live.
bool KL3Iap::TakeAsked(void* user, const std::string& productID, KL3IapInfo** offer) {
  for (auto it = m_Asked.begin(); it != m_Asked.end(); ++it) {
    // Both pointer and product must match, because the address of a freed record can be used again
    // by another one.
    if (it->m_Offer != user || it->m_ProductID != productID) continue;
    // Read before the erase, which invalidates the iterator.
    const bool reread = it->m_Reads != KL3IapData::Instance().GetReads();
    // Each answer uses up one note. A second answer to the same purchase finds none and is
    // dropped, so the goods are not granted twice.
    m_Asked.erase(it);
    *offer = static_cast<KL3IapInfo*>(user);
    if (!reread) return true;
    // Offers made by ProcessOffer belong to this manager, so a reload of the offer data does not
    // free them and the pointer still holds.
    for (const std::unique_ptr<KL3IapInfo>& temporary : m_Temporary)
      if (temporary.get() == user) return true;
    *offer = nullptr;
    // The old record is gone, so the product is looked up again. If a purchase was noted at read
    // count 1 and answered at 2, the offer becomes the current record with that product id. If
    // none sells it, the result is still true with a null offer, and the purchase ends without
    // goods.
    const KL3IapData& offers = KL3IapData::Instance();
    for (uint32_t i = 0; i < offers.Count() && !*offer; ++i)
      if (KL3IapInfo* record = offers.At(i); record && record->m_ProductID == productID) *offer = record;
    return true;
  }
  return false;
}

// Ends a paid purchase. The offer may be null when its product is no longer listed; ApplyOffer
// then grants nothing, but the purchase is still reported and closed.
void KL3Iap::OnPurchaseSucceeded(KL3IapInfo* offer, const std::string& transactionID) {
  m_InProgress = false;
  // Taken now because applying a GateUnlock clears m_PendingGate; -1 stands for no gate.
  const int32_t gateID = m_PendingGate ? m_PendingGate->m_ID : -1;
  KL3EventTracker* tracker = KL3Utils::GetEventTracker();
  KL3Well* well = KL3Utils::GetWell();
  if (tracker)
    tracker->ReportPurchase(offer, &transactionID, well ? well->GetLevelInfo() : nullptr, well ? well->GetTurnsUsed() : 0,
                            gateID);
  if (KL3Server* server = KL3Utils::GetServer()) server->CsToolLogIap(offer, transactionID);
  if (KL3Save* save = KL3Save::GetCurrent()) {
    // The flag is stored in the profile, so the first purchase is reported once per profile and
    // not once per run.
    if (!save->IsIapMade()) {
      save->SetIapMade(true);
      if (tracker) tracker->ReportFirstPurchase(offer);
    }
    if (save->GetLastIapTimer() <= 0) {
      save->SetLastIapTimer(kFirstIapTimer);
      if (tracker) tracker->ReportPurchaseTime(offer);
    }
  }
  audio::BassAudio::Instance().PlaySampleByName("shop_confirm", 1.0f, 0.0f);
  // Listeners run before the goods are applied, so they still see the profile's old counts.
  PurchaseSucceeded.Invoke(offer);
  ApplyOffer(offer);
  m_PendingGate = nullptr;
  QueueNotice(eNoticeKind::Purchased, offer, "iap_purchase_success_txt");
  // Must stay last: this may destroy the offer, and the steps above still use the pointer.
  ReleaseTemporary(offer);
}

// Closes a purchase without granting anything. As on success, the offer is released only after the
// notice and the listeners have used it.
void KL3Iap::OnPurchaseFailed(KL3IapInfo* offer) {
  m_InProgress = false;
  QueueNotice(eNoticeKind::PurchaseFailed, offer, "iap_purchase_fail_txt");
  PurchaseFailed.Invoke(offer);
  m_PendingGate = nullptr;
  ReleaseTemporary(offer);
}

void KL3Iap::QueueNotice(int32_t kind, const KL3IapInfo* offer, const char* bodyKey) {
  KL3NotificationManager* notices = KL3Utils::GetNotificationManager();
  if (!notices) return;
  KL3NotificationDesc desc(kind);
  // Without an offer the notice keeps its default icon and header and shows only the body text.
  if (offer) {
    desc.m_Icon = offer->m_Icon;
    desc.m_HeaderKey = offer->m_LocalizedTitle;
  }
  if (bodyKey) desc.m_BodyKey = bodyKey;
  notices->Queue(desc);
}

// Frees the offer if ProcessOffer made it. An offer from KL3IapData is not in the list, so the
// call leaves it alone.
void KL3Iap::ReleaseTemporary(KL3IapInfo* offer) {
  for (auto it = m_Temporary.begin(); it != m_Temporary.end(); ++it) {
    if (it->get() == offer) {
      m_Temporary.erase(it);
      return;
    }
  }
}

void KL3Iap::ApplyOffer(const KL3IapInfo* offer) {
  if (!offer) return;
  // A bundle takes logic and amount from its own parts; its m_LogicParameter is not used.
  if (offer->m_Logic == eIapLogic::Bundle2 || offer->m_Logic == eIapLogic::Bundle3) {
    const size_t parts = offer->m_Logic == eIapLogic::Bundle2 ? 2 : 3;
    for (size_t i = 0; i < parts; ++i) ApplyLogic(offer->m_BundleItems[i].m_Logic, offer->m_BundleItems[i].m_Amount);
    return;
  }
  ApplyLogic(offer->m_Logic, offer->m_LogicParameter);
}

void KL3Iap::ApplyLogic(int32_t logic, float amount) {
  const int32_t n = Truncate(amount);
  KL3Save* save = KL3Save::GetCurrent();
  for (const ProfileCounter& c : kProfileCounters) {
    if (c.m_Logic != logic) continue;
    // The setter takes the new total, not the difference: 3 spell charges and an amount of 2.0
    // call SetSpellCharges(5). Without a profile the logic still counts as handled.
    if (save) (save->*c.m_Set)((save->*c.m_Get)() + n);
    return;
  }
  switch (logic) {
    case eIapLogic::AddLives:
      if (save) save->SetLives(n + 1);
      break;
    case eIapLogic::AddTurns:
      if (KL3Well* well = KL3Utils::GetWell()) {
        // Both locks are lifted before the turns are added, so the player can use them on the
        // running board.
        well->m_LockBlocks = false;
        well->m_LockPlayerControl = false;
        well->AddTurns(n);
      }
      break;
    case eIapLogic::GateUnlock: {
      if (!m_PendingGate) break;
      // The id is copied first because the pointer is cleared next. Clearing it here means one
      // pending gate gives at most one key, even if the logic is applied again.
      const int32_t gateID = m_PendingGate->m_ID;
      m_PendingGate = nullptr;
      if (!save) break;
      if (GateData* gate = save->GetOrCreateGateData(gateID)) gate->SetHasKey(true);
      save->SkipQuestRecharge();
      KL3Utils::UpdateMapWaypointStates(false);
      break;
    }
    case eIapLogic::AddMaxLives:
      if (save) save->SetMaxLives(save->MaxLives + n);
      break;
    default:
      break;
  }
}

// A logic without an unlock rule of its own counts as unlocked, so GrantUnlockedRewards does not
// hold its offers back.
bool KL3Iap::IsLogicUnlocked(int32_t logic) {
  switch (logic) {
    case eIapLogic::SpellCharge:
      return KL3Utils::IsSpellChargeUnlocked();
    case eIapLogic::WildTokens:
      return KL3Utils::IsWildTokenUnlocked();
    case eIapLogic::RowTokens:
      return KL3Utils::IsSlashTokenUnlocked();
    case eIapLogic::BombTokens:
      return KL3Utils::IsBombTokenUnlocked();
    default:
      return true;
  }
}

bool KL3Iap::IsCategoryAvailable(int32_t category, const KL3GateInfo* gateContext) {
  switch (category) {
    case eIapCategory::Powerups:
      // One unlocked power-up is enough to show the whole category.
      for (int32_t logic : {eIapLogic::BombTokens, eIapLogic::RowTokens, eIapLogic::WildTokens, eIapLogic::SpellCharge}) {
        if (IsLogicUnlocked(logic)) return true;
      }
      return false;
    case eIapCategory::Turns: {
      const KL3Well* well = KL3Utils::GetWell();
      // Extra turns are offered only while a board exists and has exactly 0 turns left.
      return well && well->GetTurnsLeft() == 0;
    }
    case eIapCategory::Other:
      return gateContext != nullptr;
    case eIapCategory::Tokens:
    case eIapCategory::Spells:
    case 7:
      return false;
    default:
      return true;
  }
}

// Refuses AddLives and AddMaxLives and lets every other logic through. notify matters only for
// AddLives with a maximum of 1 life, where it also queues a notice; it does not change the answer.
bool KL3Iap::CanPurchase(const KL3IapInfo* offer, bool notify) const {
  if (!offer) return false;
  if (offer->m_Logic != eIapLogic::AddLives && offer->m_Logic != eIapLogic::AddMaxLives) return true;
  const KL3Save* save = KL3Save::GetCurrent();
  if (offer->m_Logic == eIapLogic::AddLives && save && save->MaxLives == 1 && notify) {
    if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager()) notices->Queue(eNoticeKind::NoLives);
  }
  // Lives never change in this game, so such a purchase would take payment for nothing.
  KL3_LOG(MSG_WARNING, "Lives cannot be bought here; offer refused: ", offer->m_ProductID);
  return false;
}

// Picks the gate with the highest id among those not yet reached. With gates 3, 5 and 8 and only 3
// reached, that is 8. Null means that all gates are reached.
KL3GateInfo* KL3Iap::ChooseOutsideGate() {
  KL3GateData& gates = KL3GateData::Instance();
  KL3GateInfo* chosen = nullptr;
  for (uint32_t i = 0; i < gates.Count(); ++i) {
    KL3GateInfo* gate = gates.At(i);
    if (!gate || KL3Utils::IsGateReached(gate)) continue;
    if (!chosen || gate->m_ID > chosen->m_ID) chosen = gate;
  }
  return chosen;
}

// Builds an offer from text holding a Lua table named Ofr and buys it at once. The offer is kept
// in m_Temporary, since no record in KL3IapData owns it.
void KL3Iap::ProcessOffer(const std::string& productID, const std::string& metadata, float parameter) {
  auto offer = std::make_unique<KL3IapInfo>();
  offer->m_ProductID = productID;
  offer->m_LogicParameter = parameter;
  offer->m_IsServerOffer = true;
  // Empty metadata, unreadable text and a missing Ofr table leave this false, so they all end in
  // the invalid-offer notice below.
  bool valid = false;
  KL3GateInfo* gate = nullptr;
  if (!metadata.empty()) {
    util::MemoryFile text;
    text.Open("memory", 0);
    text.Write(metadata.data(), static_cast<uint32_t>(metadata.size()));
    // Outside text is data: it runs in a bare state, never with the engine's functions.
    script::ReadLua lua;
    if (lua.OpenMemory(&text, script::ReadLua::eOpenFlags::KeepCase) && lua.EnterTable("Ofr")) {
      std::string word;
      lua.GetString("Logic", word, "");
      offer->m_Logic = KL3IapData::ParseLogic(word);
      int32_t gateParts = 0;
      if (KL3Utils::IsBundleLogic(offer->m_Logic)) {
        static const char* const kParts[][2] = {{"Logic1", "Param1"}, {"Logic2", "Param2"}, {"Logic3", "Param3"}};
        const size_t parts = offer->m_Logic == eIapLogic::Bundle2 ? 2 : 3;
        valid = true;
        for (size_t i = 0; i < parts; ++i) {
          lua.GetString(kParts[i][0], word, "");
          offer->m_BundleItems[i].m_Logic = KL3IapData::ParseLogic(word);
          lua.GetFloat(kParts[i][1], offer->m_BundleItems[i].m_Amount, 0.0f);
          // One bad part spoils the whole bundle. A Bundle2 with RowTokens first and a second
          // logic that parses to None is refused, not granted by half.
          valid = valid && IsSetPart(offer->m_BundleItems[i].m_Logic);
          if (offer->m_BundleItems[i].m_Logic == eIapLogic::GateUnlock) ++gateParts;
        }
      } else {
        valid = offer->m_Logic != eIapLogic::None;
        if (offer->m_Logic == eIapLogic::GateUnlock) gateParts = 1;
        // A positive parameter from the caller wins over the text: 5 is kept even if Param says
        // 10. Param is read only when the caller gave 0 or less.
        if (offer->m_LogicParameter <= 0.0f) lua.GetFloat("Param", offer->m_LogicParameter, 0.0f);
      }
      // The text names no gate, so one is chosen here, and the offer is invalid if none is left.
      // More than one unlocking part is refused because only one gate can be pending.
      if (gateParts == 1) {
        gate = ChooseOutsideGate();
        valid = valid && gate != nullptr;
      } else if (gateParts > 1) {
        valid = false;
      }
      lua.GetString("Icon", offer->m_Icon, "");
      lua.GetString("LocalizedTitle", offer->m_LocalizedTitle, "");
    }
  }
  if (!valid) {
    KL3_LOG(MSG_SECURE, "Invalid offer: ", productID, " Metadata: ", metadata, " Parameter: ",
            util::Format("%f", static_cast<double>(parameter)));
    if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager()) {
      KL3NotificationDesc desc;
      desc.m_Icon = "cs_update_icon";
      desc.m_HeaderKey = "offer_invalid_header";
      desc.m_BodyKey = "offer_invalid_text";
      notices->Queue(desc);
    }
    return;
  }
  if (gate) m_PendingGate = gate;
  // Moving the unique_ptr into the list does not move the record, so this pointer stays valid
  // until ReleaseTemporary.
  KL3IapInfo* raw = offer.get();
  m_Temporary.push_back(std::move(offer));
  m_InProgress = true;
  m_Asked.push_back({raw, productID, KL3IapData::Instance().GetReads()});
  ios::IAP::Instance().Purchase(productID, &KL3Iap::OnStoreCompletion, raw);
}

// Copies the store's price onto the offer. For currencies other than USD the code is cut out of
// the price text and put in front: "EUR9,99" with code EUR becomes "EUR 9,99". USD prices are
// taken as they come.
void KL3Iap::UpdateOffer(KL3IapInfo* offer, const ios::ProductInfo* info) {
  if (!offer || !info) return;
  if (info->m_CurrencyCode != "USD") {
    std::u16string price = info->m_LocalizedPrice;
    const std::u16string code = util::Utf8ToWide(info->m_CurrencyCode);
    // An empty code would be found at position 0 of any text, so it is treated as not found.
    if (const size_t at = code.empty() ? std::u16string::npos : price.find(code); at != std::u16string::npos)
      price.erase(at, code.size());
    offer->m_LocalizedPrice = info->m_CurrencyCode + " " + util::WideToUtf8(price);
  } else {
    offer->m_LocalizedPrice = util::WideToUtf8(info->m_LocalizedPrice);
  }
  offer->m_LocalizedPriceValue = info->m_LocalizedPriceValue;
  offer->m_CurrencyCode = info->m_CurrencyCode;
}

void KL3Iap::RefreshProducts() {
  // Prices are left as they are while a purchase runs.
  if (m_InProgress) return;
  ios::IAP& store = ios::IAP::Instance();
  KL3IapData& offers = KL3IapData::Instance();
  std::vector<std::string> ids;
  for (uint32_t i = 0; i < offers.Count(); ++i) {
    KL3IapInfo* offer = offers.At(i);
    if (!offer) continue;
    // Details the store already holds are applied at once, and a product it does not know yet is
    // skipped. The request below then brings the rest through OnStoreProducts.
    UpdateOffer(offer, store.FindProductInfo(offer->m_ProductID));
    ids.push_back(offer->m_ProductID);
  }
  store.RequestProducts(ids, &KL3Iap::OnStoreProducts, this);
}

void KL3Iap::OnStoreProducts(void* user, const std::vector<const ios::ProductInfo*>& products) {
  auto* self = static_cast<KL3Iap*>(user);
  for (const ios::ProductInfo* info : products) {
    // Offers are found again by product id and not through kept pointers, so a reload between
    // request and answer does no harm.
    if (info) UpdateOffer(KL3Utils::FindIapByProductId(info->m_ProductID), info);
  }
  if (self) self->RefreshScreens();
}

void KL3Iap::RefreshScreens() {
  if (KL3StoreUI* store = KL3Utils::GetStoreUI()) store->Refresh();
  if (m_BuyItemScreen) m_BuyItemScreen->Refresh();
}

void KL3Iap::Render() {
  if (m_BuyItemScreen) m_BuyItemScreen->Render();
}

// Queues the reward message of each offer whose logic is now unlocked. It can be called
// repeatedly, because an offer already marked in the profile is passed over.
void KL3Iap::GrantUnlockedRewards() {
  KL3Save* save = KL3Save::GetCurrent();
  if (!save) return;
  KL3IapData& offers = KL3IapData::Instance();
  for (uint32_t i = 0; i < offers.Count(); ++i) {
    KL3IapInfo* offer = offers.At(i);
    if (!offer || !offer->m_HasReward || !IsLogicUnlocked(offer->m_Logic) || save->HasReward(offer->m_ID)) continue;
    // Marked when queued, not when shown, so a second call before the message appears does not
    // queue it twice.
    save->AddReward(offer->m_ID);
    m_PendingRewards.push_back(offer);
  }
}

void KL3Iap::Tick(float dt) {
  ios::IAP::Instance().Tick();
  if (m_BuyItemScreen) m_BuyItemScreen->Tick(dt);
  // Without a reward screen the queue is kept, and its rewards wait until CreateScreens has run.
  if (m_PendingRewards.empty() || !m_RewardScreen || m_RewardScreen->IsOpen()) return;
  // One message at a time: a reward waits for the tutorial's box, a notice
  // or another popup that holds the screen to go.
  if (KL3TutorialManager::Instance().IsAnyStepActive() || KL3TutorialUtils::OtherMessageShown()) return;
  KL3IapInfo* offer = m_PendingRewards.front();
  // Removed before it is shown, so each reward appears once; the next one waits until the screen
  // has closed.
  m_PendingRewards.pop_front();
  m_RewardScreen->ShowReward(offer, false);
}
