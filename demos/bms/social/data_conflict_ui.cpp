/*
 * Polls the server object for a save conflict and runs the dialog in which the player answers it.
 * Tick opens the popup through Show, which subscribes to the server's save-data event, wires the
 * buttons and fills the summary. The three buttons go through Ask, and a yes either closes the
 * popup or requests the server's copy. That request ends in OnServerSaveData, which loads the copy
 * and goes to the menu. m_Busy is set from request to answer and keeps a second request from
 * starting.
 */
#include "demos/bms/social/data_conflict_ui.h"

#include <algorithm>

#include "demos/bms/base/utils.h"
#include "demos/bms/save/game_rms.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/server.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/gameflow/ui_state.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"

namespace {

using Handler = gameflow::UIPopupManager::Handler;

// The key doubles as the fallback, so a string missing from the language table shows up as its
// key.
std::u16string Text(const char* key) { return lang::StrMan::Instance().GetTextOr(key, key); }

void SetVisible(ui::UIWidget* widget, bool on) {
  if (widget) widget->SetVisible(on);
}

}  // namespace

// The event connection carries a raw pointer to this object, so it has to be dropped before the
// object goes.
KL3DataConflictUI::~KL3DataConflictUI() { Release(); }

void KL3DataConflictUI::Release() { m_ServerConnection = nullptr; }

void KL3DataConflictUI::Tick(float /*dt*/) {
  KL3Server* server = KL3Utils::GetServer();
  gameflow::GameState* state = gameflow::GameFlowManager::Instance().GetCurrentState();
  if (!server || !state) return;
  if (state != KL3Utils::GetMapState() && state != KL3Utils::GetMainMenuState()) {
    Close();
    return;
  }
  // A state that is not a UIState has no first-tick flag and counts as settled; a UIState must
  // have finished its first tick before the popup may open over it.
  const auto* screen = dynamic_cast<const gameflow::UIState*>(state);
  const bool settledIn = !screen || screen->m_FirstTickDone;
  // A show still queued counts as shown, so one conflict asks once.
  const bool open = KL3Utils::IsPopupShown(m_Popup, false) ||
                    gameflow::UIPopupManager::Instance().IsShowQueued(kPopupName);
  if (settledIn && !open && server->HasSaveConflict()) Show();
}

void KL3DataConflictUI::Show() {
  KL3Server* server = KL3Utils::GetServer();
  if (!server) return;
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!popup) return;
  m_Popup = popup;
  m_ServerConnection = server->ServerSaveData.Connect({this, &KL3DataConflictUI::OnServerSaveData});
  // The widget field is a reference to the member, so the loop below stores the looked-up buttons
  // in m_KeepRemote, m_KeepLocal and m_Overwrite. A button the popup lacks stays null and gets no
  // handler.
  const struct {
    const char* name;
    ui::UIWidget*& widget;
    Answer handler;
  } buttons[] = {
      {"KeepRemote", m_KeepRemote, &KL3DataConflictUI::OnKeepRemoteClicked},
      {"KeepLocal", m_KeepLocal, &KL3DataConflictUI::OnKeepLocalClicked},
      {"Overwrite", m_Overwrite, &KL3DataConflictUI::OnOverwriteClicked},
  };
  for (const auto& b : buttons) {
    b.widget = popup->GetWidget(b.name);
    if (b.widget) b.widget->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, b.handler));
  }
  m_LocalLevel = popup->GetWidget("local_save_level");
  m_LocalDate = popup->GetWidget("local_save_date");
  m_RemoteLevel = popup->GetWidget("remote_save_level");
  m_RemoteDate = popup->GetWidget("remote_save_date");
  FillSummary();
}

// Hides the four labels first, so each early return below leaves hidden what it could not fill.
// The local level is at least 1, while a missing server gives remote level 0 and ends the method
// before server is used again.
void KL3DataConflictUI::FillSummary() {
  const KL3Server* server = KL3Utils::GetServer();
  const int32_t remote = server ? server->GetRemoteSaveLevel() : 0;
  const int32_t local = std::max(1, KL3Utils::GetProgressLevel());
  for (ui::UIWidget* w : {m_LocalLevel, m_LocalDate, m_RemoteLevel, m_RemoteDate}) SetVisible(w, false);
  // A server copy without progress has nothing to compare.
  if (remote <= 0) return;

  const std::u16string caption = lang::StrMan::Instance().GetString("level_caption", u"Level") + u" ";
  const auto level = [&caption](ui::UIWidget* w, int32_t value) {
    if (!w) return;
    w->SetTextW(caption + util::Utf8ToWide(util::Format("%d", value)));
    w->SetVisible(true);
  };
  level(m_LocalLevel, local);
  level(m_RemoteLevel, remote);
  if (!m_LocalDate || !m_RemoteDate) return;

  // The higher level wins: local 12 against remote 9 marks the local copy newer. On equal levels
  // the local count of fails plus successes decides, so 30 + 10 = 40 against a remote 35 is newer
  // too, and a tie goes to the local copy. Without a positive remote figure the levels stay
  // visible and the dates hidden.
  bool localNewer = false;
  if (remote != local) {
    localNewer = local > remote;
  } else {
    const KL3Save* save = KL3Save::GetCurrent();
    const int32_t played = save ? save->TotalLevelFails + save->TotalLevelSuccesses : 0;
    const int32_t remotePlayed = server->GetRemoteSavePlayTime();
    if (remotePlayed <= 0) return;
    localNewer = played >= remotePlayed;
  }
  m_LocalDate->SetText(localNewer ? "rms_newer" : "rms_older");
  m_RemoteDate->SetText(localNewer ? "rms_older" : "rms_newer");
  m_LocalDate->SetVisible(true);
  m_RemoteDate->SetVisible(true);
}

// The widget pointers came from the popup and are cleared with it. The server connection stays, so
// an answer that arrives after closing still resets m_Busy.
void KL3DataConflictUI::Close() {
  if (!m_Popup) return;
  KL3Utils::ClosePopup(m_Popup);
  m_Popup = nullptr;
  m_KeepRemote = m_KeepLocal = m_Overwrite = nullptr;
  m_LocalLevel = m_LocalDate = m_RemoteLevel = m_RemoteDate = nullptr;
}

bool KL3DataConflictUI::IsShown() const { return KL3Utils::IsPopupShown(m_Popup, true); }

// Only the yes answer gets a handler, so a no runs nothing here and changes neither save.
void KL3DataConflictUI::Ask(const char* questionKey, Answer yes) {
  gameflow::UIPopupManager::YesNoRequest request;
  request.m_Text = Text(questionKey);
  request.m_Yes = Handler(this, yes);
  request.m_YesLabel = Text("YES_TXT");
  request.m_NoLabel = Text("NO_TXT");
  gameflow::UIPopupManager::Instance().StartYesNo(request);
}

void KL3DataConflictUI::OnKeepRemoteClicked(int32_t, ui::UIWidget*) {
  if (!m_Busy) Ask("rms_keep_remote_desc", &KL3DataConflictUI::OnKeepRemoteConfirmed);
}

void KL3DataConflictUI::OnKeepLocalClicked(int32_t, ui::UIWidget*) {
  Ask("rms_keep_local_desc", &KL3DataConflictUI::OnCloseConfirmed);
}

void KL3DataConflictUI::OnOverwriteClicked(int32_t, ui::UIWidget*) {
  // The local save reaches the server through the normal upload; there is no separate overwrite.
  if (!m_Busy) Ask("rms_overwrite_desc", &KL3DataConflictUI::OnCloseConfirmed);
}

// m_Busy is tested again because the question was asked before this answer came. It is set before
// GetRMS so that an answer delivered during the call can still clear it.
void KL3DataConflictUI::OnKeepRemoteConfirmed(int32_t, ui::UIWidget*) {
  KL3Server* server = KL3Utils::GetServer();
  if (m_Busy || !server) return;
  m_Busy = true;
  server->GetRMS();
}

void KL3DataConflictUI::OnCloseConfirmed(int32_t, ui::UIWidget*) { Close(); }

void KL3DataConflictUI::ShowMessage(const char* textKey) {
  gameflow::UIPopupManager::Instance().StartPrompt(Text("DATACONFLICT"), Text(textKey), Text("OK_TXT"), Handler(),
                                                   false, true, true);
}

// A failed fetch leaves the dialog open for another choice. A received copy closes it before
// loading, so a load failure shows its message with the dialog already gone.
void KL3DataConflictUI::OnServerSaveData(bool received) {
  m_Busy = false;
  if (!IsShown() || !KL3Utils::GetServer()) return;
  if (!received) {
    ShowMessage("GET_RMS_FAIL");
    return;
  }
  Close();
  KL3GameRMS* store = KL3GameRMS::Instance();
  if (store && store->LoadFromServer()) {
    gameflow::GameFlowManager::Instance().TransitionToState("menu", 0.0f);
    gameflow::UIPopupManager::Instance().HideAllPopups(false, 0, 0);
  } else {
    ShowMessage("LOAD_RMS_FAIL");
  }
}
