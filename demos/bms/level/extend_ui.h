#pragma once
// The out-of-turns dialog "extend": buy more turns and play on, end the level
// as lost, or look at the board first (view-level mode, whose button brings
// the dialog back). The in-level display owns it and opens it.

#include "demos/bms/base/delegate_list.h"

class KL3WellUIFX;
struct KL3IapInfo;
namespace gameflow {
class UIPopup;
}
namespace ui {
class UIWidget;
}

class KL3ExtendUI {
 public:
  static constexpr const char* kPopupName = "extend";

  // The display is the owner; null leaves view-level mode and the board alone.
  explicit KL3ExtendUI(KL3WellUIFX* display) : m_Display(display) {}
  ~KL3ExtendUI();
  KL3ExtendUI(const KL3ExtendUI&) = delete;
  KL3ExtendUI& operator=(const KL3ExtendUI&) = delete;

  void Show();
  void Close();
  bool IsShown() const;
  gameflow::UIPopup* GetPopup() const { return m_Popup; }

  void OnPlayOn(int32_t event, ui::UIWidget* sender);
  void OnEndLevel(int32_t event, ui::UIWidget* sender);
  void OnResume(int32_t event, ui::UIWidget* sender);
  // Only a bought AddTurns offer closes the dialog.
  void OnPurchaseCompleted(KL3IapInfo* offer);

 private:
  KL3WellUIFX* m_Display;
  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  KL3DelegateList1<KL3IapInfo*>::Connection m_PurchaseConnection;
};
