/*
 * Runs the shop popup from opening to purchase. Open packs the available tabs and selects category
 * 0, RebuildList turns the matching offers into rows, and the scroll list calls BindItem to fill
 * its cells from them. A buy button leads back through its row to Buy, which hands the offer to
 * the purchase manager; m_Busy then blocks further buying until an outcome arrives or the store is
 * closed or opened again. List items and buttons hold raw pointers to the rows, so m_Rows must not
 * grow or be cleared while the list still uses it.
 */
#include "demos/bms/store/store_ui.h"

#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/store/iap.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/audio/bass_audio.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"

namespace {

constexpr const char* kBackdrop = "ui_img/black_bg.png";
// The top byte is the alpha: 0x99 is 153, and 153 / 255 is 0.6.
constexpr uint32_t kBackdropColour = 0x99000000u;  // black at 0.6
// The length of a turn when the turning picture gives none.
constexpr float kPlainTurnTime = 1.0f;

// Inactive and hidden, or active and shown.
void ShowActive(ui::UIWidget* widget, bool on) {
  // Null is accepted, so the result of a failed lookup can be passed straight in.
  if (!widget) return;
  widget->SetActive(on);
  KL3Utils::SetShown(widget, on);
}

}  // namespace

// ---- a row ----

void KL3StoreRow::Bind(ui::UIWidget* item) {
  if (!m_Store || !m_Offer || !item) return;
  m_Name = item->FindChild("StoreItemName");
  if (m_Name) {
    m_Name->Show();
    m_Name->SetTextW(lang::StrMan::Instance().GetEither(m_Offer->m_LocalizedTitle, ""));
  }
  m_Image = KL3Utils::FindVideoWidget(item, "StoreItemImage");
  // Only a video widget can play the icon; with another kind m_Image is kept but gets no picture
  // here.
  if (auto* video = dynamic_cast<ui::UIVideoWidget*>(m_Image)) {
    ShowActive(video, true);
    video->SetLooping(true);
    video->SetVideo(m_Offer->m_Icon);
    video->Restart();
  }
  m_TopBadge = item->FindChild("StoreItemTop");
  KL3Utils::SetShown(m_TopBadge, false);
  if (ui::UIWidget* buy = item->FindChild("BuyButton")) {
    buy->SetText(m_Offer->m_LocalizedPrice);
    // The row stays the store's: the button only points at it.
    buy->SetUserData(nullptr, nullptr);
    // Cleared between the two calls, so that it holds for the row and not for the data the button
    // carried before.
    buy->m_OwnsUserData = false;
    buy->SetUserData(this, nullptr);
    buy->SetEventHandler(ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(m_Store, &KL3StoreBaseUI::OnBuyButton));
  }
  m_Card = item->FindChild("StoreItem");
  KL3Utils::SetAllStateImages(m_Card, kCardImage);
  m_Description = item->FindChild("StoreItemDesc");
  // A cell without its own description widget writes the text on the card, so both pointers may
  // name the same widget.
  if (!m_Description) m_Description = m_Card;
  if (m_Description) m_Description->SetText("");
  // Shows the face m_TargetFace names, so a row bound again in mid-turn lands at once on the face
  // it was turning to.
  FinishFlip();
}

void KL3StoreRow::StartFlip(int32_t targetFace) {
  m_Face = kTurning;
  m_TargetFace = targetFace;
  ShowActive(m_Image, false);
  KL3Utils::SetShown(m_Name, false);
  if (m_Description) m_Description->SetText("");
  KL3Utils::SetShown(m_TopBadge, false);
  // The turning picture has to be set first, because the duration below is read from the card's
  // first state image.
  KL3Utils::SetAllStateImages(m_Card, kTurnImage);
  // The turn lasts as long as the turning picture's animation.
  float duration = m_Card ? m_Card->m_StateImages[0].GetAnimDuration() : 0.0f;
  // Without a card or an animation the turn takes 1.0 instead of ending on the next tick.
  if (duration <= 0.0f) duration = kPlainTurnTime;
  m_TurnTimer.m_Duration = m_TurnTimer.m_Remaining = duration;
}

void KL3StoreRow::FinishFlip() {
  KL3Utils::SetAllStateImages(m_Card, kCardImage);
  // The front does not clear the description, since Bind and StartFlip have both emptied it before
  // the turn gets here.
  if (m_TargetFace == kFront) {
    ShowActive(m_Image, true);
    KL3Utils::SetShown(m_Name, true);
    KL3Utils::SetShown(m_TopBadge, m_Offer && m_Offer->m_ShowTopPerformer);
  } else {
    if (m_Description && m_Offer)
      m_Description->SetTextW(lang::StrMan::Instance().GetEither(m_Offer->m_LocalizedDesc, ""));
    ShowActive(m_Image, false);
    KL3Utils::SetShown(m_Name, false);
  }
  m_Face = m_TargetFace;
}

void KL3StoreRow::OnCardClicked() {
  if (m_Face == kTurning) return;
  // From the front (0) the card turns to 2, and the next click after that turn brings it back to
  // 0.
  StartFlip(m_Face == kBack ? kFront : kBack);
}

void KL3StoreRow::Tick(float dt) {
  if (m_Face != kTurning) return;
  m_TurnTimer.Step(dt);
  // A timer standing at exactly zero still counts as turning.
  if (m_TurnTimer.m_Remaining < 0.0f) FinishFlip();
}

// ---- the purchase logic every store popup shares ----

KL3StoreBaseUI::KL3StoreBaseUI() {
  m_Backdrop.SetImage(kBackdrop);
  m_Backdrop.Setup(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0.0f, kBackdropColour);
}

// Releasing the last reference to a connection takes the handler off the list.
KL3StoreBaseUI::~KL3StoreBaseUI() {
  // Both handlers call into this object, so they must be off the manager's lists before it is
  // gone.
  m_FailureConnection = nullptr;
  m_SuccessConnection = nullptr;
}

void KL3StoreBaseUI::Render() { m_Backdrop.Render(); }

void KL3StoreBaseUI::Open(KL3GateInfo* gateContext) {
  m_GateContext = gateContext;
  // An answer lost while the store was away must not block buying for the session.
  m_Busy = false;
  KL3Iap* iap = KL3Utils::GetIap();
  // Without a manager the store can still list its offers, but Buy does nothing.
  if (!iap) return;
  // Connecting a handler again hands back its existing connection.
  m_FailureConnection = iap->PurchaseFailed.Connect({this, &KL3StoreBaseUI::OnPurchaseFailed});
  m_SuccessConnection = iap->PurchaseSucceeded.Connect({this, &KL3StoreBaseUI::OnPurchaseSucceeded});
}

void KL3StoreBaseUI::Buy(KL3IapInfo* offer) {
  if (m_Busy || !offer) return;
  KL3Iap* iap = KL3Utils::GetIap();
  // A refusal has shown its own notice.
  if (!iap || !iap->CanPurchase(offer, true)) return;
  // Set before the manager is called: if an outcome arrives inside that call, its handler clears
  // the flag, and setting it afterwards would leave the store blocked.
  m_Busy = true;
  // A gate key goes out together with the gate this store was opened for; without a gate, or for
  // other kinds of offer, BuyOffer takes the offer alone.
  if (offer->m_Logic == eIapLogic::GateUnlock && m_GateContext)
    iap->Buy(offer, m_GateContext);
  else
    iap->BuyOffer(offer);
}

void KL3StoreBaseUI::OnBuyButton(int32_t /*event*/, ui::UIWidget* sender) {
  const auto* row = sender ? static_cast<const KL3StoreRow*>(sender->m_UserData) : nullptr;
  // The row must belong to this store, because the side menus' stores share one popup and a button
  // may still carry a row of the other.
  if (row && row->m_Store == this) Buy(row->m_Offer);
}

// The offer is not compared with the one asked for, so the outcome of any purchase the manager
// reports frees the store.
void KL3StoreBaseUI::OnPurchaseSucceeded(KL3IapInfo* /*offer*/) { m_Busy = false; }

void KL3StoreBaseUI::OnPurchaseFailed(KL3IapInfo* /*offer*/) { m_Busy = false; }

// ---- the store popup ----

KL3StoreUI::~KL3StoreUI() {
  // Both side menus' stores fill the one "store" popup: the list lets go of
  // this store's rows and handler before they go.
  if (s_ListOwner == this && m_List && m_Popup && gameflow::UIPopupManager::Instance().Contains(m_Popup) &&
      m_Popup->m_Root && m_Popup->m_Root->FindScrollList("StoreScroll") == m_List) {
    // m_List alone does not prove that the list still exists or holds these rows: the popup may
    // have gone, or the other store may have filled the list since.
    m_List->Clear();
    m_List->SetItemHandler(ui::eScrollListEvent::ItemBind, nullptr, nullptr);
  }
  if (s_ListOwner == this) s_ListOwner = nullptr;
  KL3Utils::ClosePopup(m_Popup);
  m_Rows.clear();
}

const char* KL3StoreUI::TabIcon(int32_t category) {
  // The order is that of the category numbers, so category 2 gives "shop_tab_tokens"; a number
  // outside 0 to 7 gives an empty name.
  static constexpr const char* kIcons[kCategories] = {"shop_tab_all",      "shop_tab_lives",  "shop_tab_tokens",
                                                      "shop_tab_spells",   "iap_add_turns_01", "iap_gatekey_01",
                                                      "shop_tab_spells",   "shop_tab_outfits"};
  return category >= 0 && category < kCategories ? kIcons[category] : "";
}

bool KL3StoreUI::IsShown() const { return KL3Utils::IsPopupShown(m_Popup, false); }

void KL3StoreUI::Close() {
  // This does not cancel a purchase already handed over. The connections outlast the popup, so its
  // outcome still reaches this store.
  m_Busy = false;
  KL3Utils::ClosePopup(m_Popup);
}

ui::UICheckBox* KL3StoreUI::GetTab(int32_t category) const {
  // kNoCategory is 8, one past the last tab, so it gives null and SelectCategory finds no previous
  // tab to uncheck.
  return category >= 0 && category < kCategories ? m_Tabs[static_cast<size_t>(category)] : nullptr;
}

void KL3StoreUI::Open(KL3GateInfo* gateContext) {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  // Makes the SelectCategory call at the end rebuild the list; if category 0 were still selected,
  // it would return early and leave the former rows.
  m_SelectedCategory = kNoCategory;
  audio::BassAudio::Instance().PlaySampleByName("shop_open", 1.0f, 0.0f);
  if (!m_Popup || !m_Popup->m_Root) return;
  KL3StoreBaseUI::Open(gateContext);
  m_Popup->SetEventHandler("closebutton", ui::eWidgetEvent::LmbRelease,
                           ui::UIWidget::EventHandler(this, &KL3StoreUI::OnCloseButton));
  ui::UIWidget* root = m_Popup->m_Root;
  m_List = static_cast<ui::UIScrollList*>(root->FindScrollList("StoreScroll"));
  // Every tab starts hidden and unchecked, as an earlier opening may have shown more of them.
  for (int32_t i = 0; i < kCategories; ++i) {
    auto* tab = static_cast<ui::UICheckBox*>(root->FindCheckBox(util::Format("Tab_%d", i)));
    m_Tabs[static_cast<size_t>(i)] = tab;
    if (!tab) continue;
    tab->SetChecked(false);
    tab->Hide();
  }
  // The shown tabs are packed from number 0 in ascending category order.
  int32_t shown = 0;
  for (int32_t category = 0; category < kCategories; ++category) {
    if (!KL3Iap::IsCategoryAvailable(category, m_GateContext)) continue;
    auto* tab = static_cast<ui::UICheckBox*>(root->FindCheckBox(util::Format("Tab_%d", shown)));
    if (tab) {
      tab->SetEventHandler(ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(this, &KL3StoreUI::OnTab));
      tab->Show();
    }
    // From here the entry is the category's tab and no longer the one with its number. If only
    // category 4 is unavailable, category 5 gets Tab_4, while entry 4 still holds Tab_4 from the
    // loop above.
    m_Tabs[static_cast<size_t>(category)] = tab;
    KL3Utils::SetAllStateImages(root->FindChild(util::Format("tab_%d_icon", shown)), TabIcon(category));
    ++shown;
  }
  SelectCategory(0);
}

void KL3StoreUI::OnCloseButton(int32_t /*event*/, ui::UIWidget* /*sender*/) { Close(); }

void KL3StoreUI::OnTab(int32_t /*event*/, ui::UIWidget* sender) {
  for (int32_t category = 0; category < kCategories; ++category) {
    // Two entries can hold the same widget, so availability decides: in the case of category 4
    // missing, a press on Tab_4 must pass over 4 and select 5.
    if (sender && m_Tabs[static_cast<size_t>(category)] == sender && KL3Iap::IsCategoryAvailable(category, m_GateContext)) {
      SelectCategory(category);
      return;
    }
  }
}

void KL3StoreUI::SelectCategory(int32_t category) {
  if (category < 0 || category >= kCategories) return;
  // The checks are set before the early return, so pressing the selected tab again leaves it
  // checked without rebuilding the list.
  if (ui::UICheckBox* previous = GetTab(m_SelectedCategory)) previous->SetChecked(false);
  if (ui::UICheckBox* tab = GetTab(category)) tab->SetChecked(true);
  if (category == m_SelectedCategory || !m_Popup) return;
  m_SelectedCategory = category;
  RebuildList();
}

void KL3StoreUI::RebuildList() {
  if (!m_List) return;
  // From now on the destructor of the store that filled the list before leaves it alone.
  s_ListOwner = this;
  m_List->SetItemHandler(ui::eScrollListEvent::ItemBind, &KL3StoreUI::BindItem, this);
  m_List->SetSortFunction(&KL3StoreUI::SortRows, nullptr);
  m_List->AddFlags(ui::eScrollListFlag::CanSort);
  // The list is emptied before the rows, because its items point at them and would dangle the
  // other way round.
  m_List->Clear();
  m_Rows.clear();
  KL3IapData& offers = KL3IapData::Instance();
  for (uint32_t i = 0; i < offers.Count(); ++i) {
    KL3IapInfo* offer = offers.At(i);
    if (!offer || !KL3Iap::IsLogicUnlocked(offer->m_Logic) || !offer->m_IsValidIAP) continue;
    // A gate key is left out of every tab, category 0 included, when there is no gate for it to
    // open.
    if (offer->m_Logic == eIapLogic::GateUnlock && !m_GateContext) continue;
    // Category 0 goes by the offer's own flag: an offer of category 3 with the flag off appears
    // under tab 3 only.
    const bool listed = m_SelectedCategory == 0 ? offer->m_ListInAllCategory : offer->m_Category == m_SelectedCategory;
    if (!listed) continue;
    KL3StoreRow row;
    row.m_Store = this;
    row.m_Offer = offer;
    m_Rows.push_back(row);
  }
  // The items point into the rows, so the array is complete before the first item.
  for (KL3StoreRow& row : m_Rows) m_List->AddItem(&row, -1, nullptr);
}

void KL3StoreUI::BindItem(ui::UIScrollList* /*list*/, ui::UIWidget* widget, void* itemData, void* handlerData) {
  auto* self = static_cast<KL3StoreUI*>(handlerData);
  auto* row = static_cast<KL3StoreRow*>(itemData);
  if (!self || !row || !row->m_Offer || !KL3Iap::IsLogicUnlocked(row->m_Offer->m_Logic)) return;
  row->Bind(widget);
  // A list cell shows one row at a time: the row it showed before lets go of its widgets.
  for (KL3StoreRow& other : self->m_Rows) {
    // Rows are matched by their card. If row A filled this cell and B now does, A loses its
    // pointers, so a turn A is still running cannot change what B shows. Rows without a card are
    // skipped, as null would match every unbound row.
    if (&other == row || other.m_Card != row->m_Card || !row->m_Card) continue;
    other.m_Image = other.m_Name = other.m_Card = other.m_Description = other.m_TopBadge = nullptr;
  }
  if (row->m_Card)
    row->m_Card->SetEventHandler(ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(self, &KL3StoreUI::OnCard));
}

bool KL3StoreUI::SortRows(void* a, void* b, void* /*sortData*/) {
  // The list puts a first when the answer is false: higher priority first, ties in data order.
  const auto* ra = static_cast<const KL3StoreRow*>(a);
  const auto* rb = static_cast<const KL3StoreRow*>(b);
  if (!ra || !rb || !ra->m_Offer || !rb->m_Offer) return false;
  // With priorities 5 for a and 2 for b, 5 < 2 is false and a stays first; equal priorities give
  // false too.
  return ra->m_Offer->m_DisplayPriority < rb->m_Offer->m_DisplayPriority;
}

KL3StoreRow* KL3StoreUI::FindRowByCard(const ui::UIWidget* card) {
  // Rows not bound to a cell have a null card, so a null argument would otherwise match the first
  // of them.
  if (!card) return nullptr;
  for (KL3StoreRow& row : m_Rows)
    if (row.m_Card == card) return &row;
  return nullptr;
}

void KL3StoreUI::OnCard(int32_t /*event*/, ui::UIWidget* sender) {
  if (KL3StoreRow* row = FindRowByCard(sender)) row->OnCardClicked();
}

void KL3StoreUI::Render() {
  if (KL3Utils::IsPopupShown(m_Popup, true)) KL3StoreBaseUI::Render();
}

void KL3StoreUI::Tick(float dt) {
  // Rows without a cell are stepped too, so a turn ends even after its cell has gone to another
  // row.
  for (KL3StoreRow& row : m_Rows) row.Tick(dt);
}

void KL3StoreUI::Refresh() {
  if (!KL3Utils::IsPopupShown(m_Popup, true)) return;
  const int32_t category = m_SelectedCategory;
  // Selecting the same category again would return early, so the selection is dropped first. The
  // rows are made anew, which also brings turned cards back to the front.
  m_SelectedCategory = kNoCategory;
  SelectCategory(category);
}

void KL3StoreUI::OnPurchaseSucceeded(KL3IapInfo* offer) {
  KL3StoreBaseUI::OnPurchaseSucceeded(offer);
  // A success closes this store even if the purchase was started elsewhere, since the manager's
  // list reaches each connected store.
  Close();
}

KL3BuyItemUI::~KL3BuyItemUI() { KL3Utils::ClosePopup(m_Popup); }

void KL3BuyItemUI::Render() {
  if (KL3Utils::IsPopupShown(m_Popup, true)) KL3StoreBaseUI::Render();
}

void KL3BuyItemUI::Tick(float dt) {
  if (KL3Utils::IsPopupShown(m_Popup, true)) m_Row.Tick(dt);
}

void KL3BuyItemUI::Refresh() {
  if (!KL3Utils::IsPopupShown(m_Popup, true)) return;
  KL3IapInfo* offer = m_Row.m_Offer;
  // Only the offer is carried over: a new row drops the old widgets and any running turn, so the
  // card comes back front up with the current price.
  m_Row = KL3StoreRow();
  m_Row.m_Store = this;
  m_Row.m_Offer = offer;
  // The popup's root takes the place of a list cell, so it needs the same child names Bind looks
  // up there.
  m_Row.Bind(m_Popup->m_Root);
}

void KL3BuyItemUI::OnPurchaseSucceeded(KL3IapInfo* offer) {
  KL3StoreBaseUI::OnPurchaseSucceeded(offer);
  KL3Utils::ClosePopup(m_Popup);
}
