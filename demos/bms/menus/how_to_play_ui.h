#pragma once
// The how-to-play pages, "how_to_play": one localised text and one picture a
// page with left and right arrows, as many pages as HOW_TO_PLAY_PAGE_COUNT
// says at each refresh. A page outside the count shows the nearest end page.

#include <cstdint>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/ui/ui_base.h"

namespace ui {
class UIWidget;
}

class KL3HowToPlayUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "how_to_play";

  KL3HowToPlayUI() = default;
  ~KL3HowToPlayUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  // An outside press closes like the close button.
  void OnClickedOutside() override { Close(); }

  // The page is kept even when the popup cannot show.
  void Show(int32_t page, bool arrows);
  // Fires the closed list, then closes the popup.
  void Close(int32_t event = 0, ui::UIWidget* sender = nullptr);
  void NextPage(int32_t event = 0, ui::UIWidget* sender = nullptr);
  void PreviousPage(int32_t event = 0, ui::UIWidget* sender = nullptr);
  // Clamps the page to the count, sets the arrows, the text and the picture.
  void Refresh();
  bool IsShown() const;

  int32_t GetPage() const { return m_Page; }
  ui::UIWidget* GetNextButton() const { return m_Next; }
  ui::UIWidget* GetPreviousButton() const { return m_Previous; }

  KL3DelegateList0 m_OnClosed;

 private:
  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  ui::UIWidget* m_Next = nullptr;
  ui::UIWidget* m_Previous = nullptr;
  ui::UIWidget* m_Text = nullptr;
  ui::UIWidget* m_Picture = nullptr;
  int32_t m_Page = 1;
};
