#pragma once
// The in-game shop: the popup "store" lists the offers of the store data set
// by category tab, turns an offer's card over to show its description, and
// asks the purchase manager to buy the offer whose button was pressed. What a
// purchase grants and the notices are the purchase manager's; the store only
// reacts to the outcome (a success closes it, a failure lets the player try
// again). One lives in each side menu (the map's and the in-level display's).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/ui/side_menu_store.h"
#include "demos/bms/ui/ui_base.h"
#include "engine/math/counter.h"
#include "engine/ui/ui_sprite.h"

class KL3StoreBaseUI;
struct KL3GateInfo;
struct KL3IapInfo;
namespace gameflow {
class UIPopup;
}
namespace ui {
class UICheckBox;
class UIScrollList;
class UIWidget;
}  // namespace ui

// One offer in a store popup; the list items and the buy buttons point at it.
struct KL3StoreRow {
  static constexpr int32_t kFront = 0;
  static constexpr int32_t kTurning = 1;
  static constexpr int32_t kBack = 2;
  static constexpr const char* kCardImage = "shop_item_bg_01";
  static constexpr const char* kTurnImage = "shop_info_bg";

  // Fills the item widget; nothing without a store or an offer.
  void Bind(ui::UIWidget* item);
  // Target face 0 (front) or 2 (description).
  void StartFlip(int32_t targetFace);
  void FinishFlip();
  // A click on the card: ignored while it turns.
  void OnCardClicked();
  void Tick(float dt);

  KL3StoreBaseUI* m_Store = nullptr;
  KL3IapInfo* m_Offer = nullptr;  // the data set's
  ui::UIWidget* m_Image = nullptr;
  ui::UIWidget* m_Name = nullptr;
  ui::UIWidget* m_Card = nullptr;
  ui::UIWidget* m_Description = nullptr;
  ui::UIWidget* m_TopBadge = nullptr;
  int32_t m_Face = kFront;
  int32_t m_TargetFace = kFront;
  math::Counter m_TurnTimer{1.0f};
};

class KL3StoreBaseUI : public KL3UIBase {
 public:
  KL3StoreBaseUI();
  ~KL3StoreBaseUI() override;

  virtual void Buy(KL3IapInfo* offer);
  virtual void Render();
  virtual void Tick(float /*dt*/) {}
  // Keeps the gate (null: no gate-key offers) and joins the purchase manager's outcome lists.
  virtual void Open(KL3GateInfo* gateContext);
  virtual void Refresh() {}
  virtual void OnPurchaseSucceeded(KL3IapInfo* offer);
  virtual void OnPurchaseFailed(KL3IapInfo* offer);

  KL3GateInfo* GetGateContext() const { return m_GateContext; }
  bool IsBusy() const { return m_Busy; }
  // A row's buy button: the row rides on the button as its user data.
  void OnBuyButton(int32_t event, ui::UIWidget* sender);

 protected:
  bool m_Busy = false;
  KL3GateInfo* m_GateContext = nullptr;  // the gate data set's
  ui::UISprite m_Backdrop;
  KL3DelegateList1<KL3IapInfo*>::Connection m_SuccessConnection;
  KL3DelegateList1<KL3IapInfo*>::Connection m_FailureConnection;
};

class KL3StoreUI : public KL3StoreBaseUI, public KL3SideMenuStore {
 public:
  static constexpr const char* kPopupName = "store";
  static constexpr int32_t kCategories = 8;
  static constexpr int32_t kNoCategory = 8;

  KL3StoreUI() = default;
  ~KL3StoreUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void OnClickedOutside() override { Close(); }
  void Render() override;
  void Tick(float dt) override;
  void Open(KL3GateInfo* gateContext) override;
  void Refresh() override;
  void OnPurchaseSucceeded(KL3IapInfo* offer) override;
  KL3StoreUI* GetStoreUI() override { return this; }

  // The side menus' names for it.
  void Show(KL3GateInfo* gateContext = nullptr) { Open(gateContext); }
  void Hide() { Close(); }
  bool IsShown() const;
  void Close();

  void SelectCategory(int32_t category);
  int32_t GetSelectedCategory() const { return m_SelectedCategory; }
  ui::UICheckBox* GetTab(int32_t category) const;
  const std::vector<KL3StoreRow>& GetRows() const { return m_Rows; }
  KL3StoreRow* FindRowByCard(const ui::UIWidget* card);
  ui::UIScrollList* GetList() const { return m_List; }

  // The icon of a category's tab.
  static const char* TabIcon(int32_t category);

 private:
  void RebuildList();
  void OnTab(int32_t event, ui::UIWidget* sender);
  void OnCloseButton(int32_t event, ui::UIWidget* sender);
  void OnCard(int32_t event, ui::UIWidget* sender);
  static void BindItem(ui::UIScrollList* list, ui::UIWidget* widget, void* itemData, void* handlerData);
  static bool SortRows(void* a, void* b, void* sortData);

  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  ui::UIScrollList* m_List = nullptr;
  int32_t m_SelectedCategory = kNoCategory;
  std::array<ui::UICheckBox*, kCategories> m_Tabs{};
  std::vector<KL3StoreRow> m_Rows;
  // The store whose rows the one "store" list holds now.
  static inline KL3StoreUI* s_ListOwner = nullptr;
};

// The one-offer store the purchase manager keeps beside its reward popup. No
// screen opens it, so its popup stays null and its calls do nothing until one does.
class KL3BuyItemUI : public KL3StoreBaseUI {
 public:
  KL3BuyItemUI() = default;
  ~KL3BuyItemUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void Render() override;
  void Tick(float dt) override;
  void Refresh() override;
  void OnPurchaseSucceeded(KL3IapInfo* offer) override;

  const KL3StoreRow& GetRow() const { return m_Row; }

 private:
  gameflow::UIPopup* m_Popup = nullptr;
  ui::UIWidget* m_Description = nullptr;
  KL3StoreRow m_Row;
};
