/*
 * Steps through numbered help pages in a popup. Show looks up the widgets and keeps them, while
 * NextPage and PreviousPage move m_Page by one without testing it. Refresh then brings the page
 * back into range and updates the widgets, so whatever changes m_Page has to call it afterwards.
 */
#include "demos/bms/menus/how_to_play_ui.h"

#include <algorithm>
#include <string>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_widget.h"

namespace {

using Handler = ui::UIWidget::EventHandler;
constexpr int32_t kRelease = ui::eWidgetEvent::LmbRelease;

void SetShown(ui::UIWidget* widget, bool on) {
  if (widget) widget->SetVisible(on);
}

}  // namespace

// Going through Close fires the closed list on destruction too; the list is a member and so still
// exists while this body runs.
KL3HowToPlayUI::~KL3HowToPlayUI() { Close(); }

bool KL3HowToPlayUI::IsShown() const { return KL3Utils::IsPopupShown(m_Popup, true); }

void KL3HowToPlayUI::Show(int32_t page, bool arrows) {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  m_Page = page;
  if (!m_Popup) return;
  if (ui::UIWidget* close = m_Popup->GetWidget("closebutton"))
    close->SetEventHandler(kRelease, Handler(this, &KL3HowToPlayUI::Close));
  m_Next = m_Popup->GetWidget("next_btn");
  if (m_Next) m_Next->SetEventHandler(kRelease, Handler(this, &KL3HowToPlayUI::NextPage));
  SetShown(m_Next, arrows);
  m_Previous = m_Popup->GetWidget("next_btn_left");
  if (m_Previous) m_Previous->SetEventHandler(kRelease, Handler(this, &KL3HowToPlayUI::PreviousPage));
  SetShown(m_Previous, arrows);
  m_Text = m_Popup->GetWidget("how_to_play_txt");
  m_Picture = m_Popup->GetWidget("how_to_play_img");
  Refresh();
}

void KL3HowToPlayUI::Close(int32_t, ui::UIWidget*) {
  m_OnClosed.Invoke();
  KL3Utils::ClosePopup(m_Popup);
}

void KL3HowToPlayUI::NextPage(int32_t, ui::UIWidget*) {
  ++m_Page;
  Refresh();
}

void KL3HowToPlayUI::PreviousPage(int32_t, ui::UIWidget*) {
  --m_Page;
  Refresh();
}

// With three pages, page 0 becomes 1 and hides the left arrow, page 4 becomes 3 and hides the
// right one, and page 2 shows both. With a single page both branches apply and neither arrow
// shows.
void KL3HowToPlayUI::Refresh() {
  // A count below one in the data still leaves the first page.
  const int32_t count = std::max(KL3Utils::GetConstantInt(&KL3GameConstants::HOW_TO_PLAY_PAGE_COUNT), 1);
  if (m_Page <= 1) {
    m_Page = 1;
    SetShown(m_Previous, false);
  } else {
    SetShown(m_Previous, true);
  }
  if (m_Page >= count) {
    m_Page = count;
    SetShown(m_Next, false);
  } else {
    SetShown(m_Next, true);
  }
  // Built after the clamping, so the names always carry a page in range: page 2 takes
  // how_to_play_txt_2 and how_to_play_img_2.
  const std::string page = std::to_string(m_Page);
  if (m_Text) m_Text->SetText("how_to_play_txt_" + page);
  KL3Utils::SetAllStateImages(m_Picture, "how_to_play_img_" + page);
}
