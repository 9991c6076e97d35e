#include "demos/bms/social/challenge_ui.h"

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/utils_social.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/app/game_app.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"

namespace {

using Handler = gameflow::UIPopupManager::Handler;

constexpr int32_t kChallengeRewardNotification = 33;

void CloseUnlessShuttingDown(gameflow::UIPopup* popup) {
  if (GameApp::Instance() != nullptr && GameApp::Instance()->IsShuttingDown()) return;
  KL3Utils::ClosePopup(popup);
}

ui::UIWidget* Find(gameflow::UIPopup* popup, const char* name) { return popup->m_Root->FindChild(name); }

void SetNumber(gameflow::UIPopup* popup, const char* name, int32_t value) {
  if (ui::UIWidget* widget = Find(popup, name)) widget->SetTextF("%d", value);
}

// A rank row: the index plus one, hidden when the person is not ranked.
void SetRank(gameflow::UIPopup* popup, const char* name, int32_t index) {
  ui::UIWidget* widget = Find(popup, name);
  if (widget == nullptr) return;
  widget->SetVisible(index >= 0);
  if (index >= 0) widget->SetTextF("%d", index + 1);
}

// The person's portrait and name; hidden and empty for one without a user
// record, so that a popup shown again keeps nothing of the last person.
void SetPerson(gameflow::UIPopup* popup, const char* portraitName, const char* nameName, const FriendData* person,
               bool allStates) {
  if (!KL3Utils::HasUserRecord(person)) {
    if (ui::UIWidget* portrait = Find(popup, portraitName)) portrait->SetVisible(false);
    if (ui::UIWidget* name = Find(popup, nameName)) name->SetText(std::string());
    return;
  }
  if (ui::UIWidget* portrait = Find(popup, portraitName)) {
    portrait->SetVisible(true);
    // Only a picture name fit to use; the layout's stand-in stays otherwise.
    if (KL3Utils::IsPlainImageName(person->GetAvatarImage())) {
      if (allStates) KL3Utils::SetAllStateImages(portrait, person->GetAvatarImage());
      else portrait->SetImage(0, person->GetAvatarImage());
    }
  }
  // Shown as it stands: a friend's name is never a format.
  if (ui::UIWidget* name = Find(popup, nameName)) name->SetText(person->GetUserName());
}

}  // namespace

// ---- KL3ChallengeUI ----

KL3ChallengeUI::~KL3ChallengeUI() { CloseUnlessShuttingDown(m_Popup); }

void KL3ChallengeUI::Show(const KL3LevelInfo* level, int32_t score, int32_t rank, FriendData* person,
                          int32_t friendScore) {
  m_Level = level;
  m_Score = score;
  m_Friend = person;
  KL3_LOG(MSG_COMMENT, "Challenge offered on level ", level ? level->m_ID : 0);
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (m_Popup == nullptr) return;
  m_Popup->SetEventHandler("closebutton", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3ChallengeUI::OnClose));
  m_Popup->SetEventHandler("cancel_btn", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3ChallengeUI::OnClose));
  m_Popup->SetEventHandler("challenge_btn", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3ChallengeUI::OnChallenge));
  // The overtaken friend's new rank, one below the player.
  SetNumber(m_Popup, "rank_1", rank + 2);
  SetNumber(m_Popup, "score_1", friendScore);
  SetPerson(m_Popup, "image_1", "friend_name", person, true);
}

void KL3ChallengeUI::OnClose(int32_t /*event*/, ui::UIWidget* /*sender*/) { KL3Utils::ClosePopup(m_Popup); }

void KL3ChallengeUI::OnChallenge(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  if (m_Level) KL3Utils::AddChallengeSentMessage(m_Level->m_ID, m_Friend, m_Score);
  KL3Utils::ClosePopup(m_Popup);
}

// ---- KL3ChallengeResultUI ----

KL3ChallengeResultUI::KL3ChallengeResultUI() {
  m_Record.m_Kind = kKindNotSet;
  m_Record.m_Reward = kRewardNotSet;
}

KL3ChallengeResultUI::~KL3ChallengeResultUI() { CloseUnlessShuttingDown(m_Popup); }

void KL3ChallengeResultUI::Show(const KL3ChallengeRecord& record) {
  m_Record = record;
  const bool won = record.m_Kind == 1;
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(won ? kWinPopupName : kLosePopupName, 0, 0, false, false);
  if (m_Popup == nullptr) return;
  m_Popup->SetEventHandler("closebutton", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3ChallengeResultUI::OnButton));
  m_Popup->SetEventHandler("okbutton", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3ChallengeResultUI::OnButton));
  const KL3LevelLeaderboard board = KL3Utils::GetLevelLeaderboard(record.m_LevelID);
  const KL3Save* save = KL3Save::GetCurrent();

  SetRank(m_Popup, "rank_2", KL3Utils::FindFriendIndex(board, record.m_Invoker));
  SetNumber(m_Popup, "score_2", record.m_ScoreToBeat);
  SetPerson(m_Popup, "portrait_2", "name_2", save ? save->FindFriendByUserId(record.m_Invoker) : nullptr, false);

  SetRank(m_Popup, "rank_1", board.m_MyIndex);
  SetNumber(m_Popup, "score_1", record.m_OpponentScore);
  SetPerson(m_Popup, "portrait_1", "name_1", save ? save->GetMyFriendData() : nullptr, false);

  const KL3IapInfo* offer = won ? KL3Utils::FindChallengeRewardIap(record.m_Reward) : nullptr;
  ui::UIWidget* image = KL3Utils::FindVideoWidget(m_Popup->m_Root, "StoreItemImage");
  if (offer == nullptr) {
    // Nothing of an earlier reward stays in view.
    if (ui::UIWidget* title = Find(m_Popup, "StoreItemName")) title->SetVisible(false);
    if (image) image->SetVisible(false);
    return;
  }
  if (ui::UIWidget* title = Find(m_Popup, "StoreItemName")) {
    title->SetVisible(true);
    title->SetTextKey(offer->m_LocalizedTitle);
  }
  if (image) {
    image->SetVisible(true);
    image->SetActive(true);
    if (auto* video = dynamic_cast<ui::UIVideoWidget*>(image)) {
      video->SetLooping(true);
      video->SetVideo(offer->m_Icon);
      video->Restart();
    }
  }
}

void KL3ChallengeResultUI::OnButton(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  Apply();
  KL3Utils::ClosePopup(m_Popup);
}

void KL3ChallengeResultUI::Apply() {
  if (m_Record.m_Kind == 2) {
    KL3Utils::AddChallengeLostMessage(m_Record);
    return;
  }
  if (m_Record.m_Kind != 1) return;
  KL3Utils::AddChallengeWonMessage(m_Record);
  KL3Utils::CheckFriendBeaten();
  KL3IapInfo* offer = KL3Utils::FindChallengeRewardIap(m_Record.m_Reward);
  if (!KL3Utils::ApplyOffer(offer)) return;
  if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager()) {
    KL3NotificationDesc note(kChallengeRewardNotification);
    note.m_Icon = offer->m_Icon;
    note.m_HeaderKey = offer->m_LocalizedTitle;
    note.m_BodyKey = offer->m_LocalizedDesc;
    notices->Queue(note);
  }
}
