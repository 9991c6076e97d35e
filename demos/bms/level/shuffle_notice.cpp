/*
 * Shows the popup and fills a countdown, which Tick runs down, refills and answers by closing the
 * popup.
 */
#include "demos/bms/level/shuffle_notice.h"

#include "demos/bms/base/utils.h"
#include "engine/gameflow/ui_popup_manager.h"

void KL3ShuffleNotice::Show() {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  m_Countdown.m_Duration = m_Countdown.m_Remaining = kShowTime;
}

void KL3ShuffleNotice::Tick(float dt) {
  m_Countdown.Step(dt);
  if (!m_Countdown.HasElapsed()) return;
  // The refill puts the next close a full duration away.
  m_Countdown.m_Remaining = m_Countdown.m_Duration;
  KL3Utils::ClosePopup(m_Popup);
}

void KL3ShuffleNotice::Close() { KL3Utils::ClosePopup(m_Popup); }
