/*
 * Decides whether the rating prompt may appear and handles its two buttons. The helper checks the
 * profile and then calls Init, which shows the popup and wires the buttons; each button's handler
 * closes it again. The profile carries the outcome between prompts, as a due state and a rated
 * mark.
 */
#include "demos/bms/social/rating_ui.h"

#include "demos/bms/base/app_services.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/save/save.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"

namespace {

using Handler = ui::UIWidget::EventHandler;

}  // namespace

void KL3RatingHelper::ShowRating(bool force) {
  KL3AppServices* app = KL3Utils::GetAppServices();
  ShowRating(force, app ? app->GetRatingUI() : nullptr);
}

// The rated test comes before force, so force cannot bring the prompt back. Without a save, only a
// forced call shows it.
void KL3RatingHelper::ShowRating(bool force, KL3RatingUI* screen) {
  const KL3Save* save = KL3Save::GetCurrent();
  if (save && save->IsRated) return;
  if (!force && !(save && save->IsRatingPromptDue())) return;
  if (screen) screen->Init();
}

KL3RatingUI::~KL3RatingUI() { KL3Utils::ClosePopup(m_Popup); }

void KL3RatingUI::Init() {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!m_Popup) return;
  KL3_LOG(MSG_COMMENT, "[RATING] Rating Shown");
  // Cleared once the popup exists, so a failed ShowPopup leaves the profile as it was.
  if (KL3Save* save = KL3Save::GetCurrent()) save->ClearCanShowRating();
  m_CloseButton = m_Popup->GetWidget("closebutton");
  if (m_CloseButton) {
    m_CloseButton->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3RatingUI::OnCancelClicked));
  }
  m_RateButton = m_Popup->GetWidget("rate_btn");
  if (m_RateButton) m_RateButton->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3RatingUI::OnRateClicked));
}

// The profile is marked as rated on the click itself; whether the page opened is not consulted.
void KL3RatingUI::OnRateClicked(int32_t, ui::UIWidget*) {
  KL3Utils::OpenLocalizedLink("RATING_URL");
  KL3_LOG(MSG_COMMENT, "User Rated");
  if (KL3Save* save = KL3Save::GetCurrent()) save->SetRated();
  KL3Utils::HideRatingButton();
  KL3Utils::ClosePopup(m_Popup);
}

void KL3RatingUI::OnCancelClicked(int32_t, ui::UIWidget*) {
  KL3_LOG(MSG_COMMENT, "[RATING] Rate Later");
  KL3Utils::ClosePopup(m_Popup);
}

void KL3RatingUI::OnClickedOutside() { OnCancelClicked(); }
