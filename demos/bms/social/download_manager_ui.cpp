/*
 * Drives the download popup from two sources: the set of chosen pack ids and the download
 * manager's live figures. AddPak collects ids and sizes, Show finds the widgets by name and
 * subscribes to the manager's errors, Update recomputes texts and visibility, and the Download
 * click hands the ids to the manager and empties the set. Damaged packs return to the set through
 * ShowDamagedPacks, which is reached from Show, Update and the error listener. Widgets are
 * null-checked before use, so a popup layout may lack some of them.
 */
#include "demos/bms/social/download_manager_ui.h"

#include <algorithm>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/download_manager.h"
#include "engine/app/game_app.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_progress.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"

namespace {

void SetVisible(ui::UIWidget* widget, bool on) {
  if (widget) widget->SetVisible(on);
}

bool IsContentUpdated() {
  const KL3Save* save = KL3Save::GetCurrent();
  return save != nullptr && save->IsContentUpdated();
}

}  // namespace

KL3DownloadManagerUI::~KL3DownloadManagerUI() {
  // The manager's error list holds a delegate bound to this object, so the connection is let go
  // before the pack set that its handler can change.
  m_Connection = nullptr;
  m_Paks.clear();
}

KL3DownloadManager* KL3DownloadManagerUI::Manager() { return KL3Utils::GetDownloadManager(); }

KL3NotificationManager* KL3DownloadManagerUI::Notices() { return KL3Utils::GetNotificationManager(); }

void KL3DownloadManagerUI::AddPak(const std::string& id) {
  // An id already chosen stops here, so adding the same pack twice counts its bytes once.
  if (!m_Paks.insert(id).second) return;
  uint32_t bytes = 0;
  if (KL3DownloadManager* manager = Manager()) manager->GetServerPakSize(id, bytes);
  // m_Size is kept in MiB: a pack of 3145728 bytes adds 3.0. Without a manager the pack is still
  // chosen but adds 0.
  m_Size += static_cast<float>(bytes * kMiB);
}

void KL3DownloadManagerUI::ClearPaks() {
  m_Paks.clear();
  m_Size = 0.0f;
}

void KL3DownloadManagerUI::PostOfflineNotice() {
  if (m_NoticePosted) return;
  if (KL3NotificationManager* notices = Notices()) {
    notices->Queue(KL3DownloadManager::kNoticeOffline);
  }
  // Set even when there is no notification manager. Show clears it, so each showing posts the
  // notice at most once.
  m_NoticePosted = true;
}

void KL3DownloadManagerUI::Show() {
  m_NoticePosted = false;
  KL3DownloadManager* manager = Manager();
  if (manager == nullptr) {
    PostOfflineNotice();
    return;
  }
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (popup == nullptr) return;
  m_Popup = popup;
  using Handler = gameflow::UIPopup::Handler;
  const int32_t release = ui::eWidgetEvent::LmbRelease;
  popup->SetEventHandler(gameflow::UIPopupManager::kCloseButton, release,
                         Handler(this, &KL3DownloadManagerUI::OnCloseClicked));
  m_Notice = popup->GetWidget("Notice");
  if (m_Notice) {
    // The line's own text is captured once and put back at each Show, because ShowDamagedPacks may
    // have overwritten it during an earlier showing.
    if (m_NoticeText.empty()) m_NoticeText = m_Notice->GetSourceText();
    m_Notice->SetText(m_NoticeText);
  }
  m_ApplyPatchText = popup->GetWidget("ApplyPatch_txt");
  m_StartText = popup->GetWidget("dl_start_txt");
  SetVisible(m_ApplyPatchText, false);
  SetVisible(m_StartText, false);
  struct Button {
    const char* name;
    // A reference to the member pointer, so the loop below stores each widget it finds straight
    // into m_Pause, m_Resume and the others.
    ui::UIWidget*& widget;
    Handler handler;
  };
  const Button buttons[] = {
      {"Pause", m_Pause, Handler(this, &KL3DownloadManagerUI::OnPauseClicked)},
      {"Resume", m_Resume, Handler(this, &KL3DownloadManagerUI::OnResumeClicked)},
      {"ApplyPatch", m_ApplyPatch, Handler(this, &KL3DownloadManagerUI::OnApplyPatchClicked)},
      {"Download", m_Download, Handler(this, &KL3DownloadManagerUI::OnDownloadClicked)},
  };
  for (const Button& b : buttons) {
    b.widget = popup->GetWidget(b.name);
    if (b.widget == nullptr) continue;
    b.widget->SetEventHandler(release, b.handler);
    // Hidden at first; Update decides later whether Download or ApplyPatch applies.
    b.widget->SetVisible(false);
  }
  m_ProgressBar = dynamic_cast<ui::UIProgress*>(popup->GetWidget("ProgressBar"));
  if (m_ProgressBar) m_ProgressBar->SetProgress(0.0f, true);
  m_Progress = popup->GetWidget("Progress");
  m_SizeText = popup->GetWidget("DL_size_text");
  m_Range = popup->GetWidget("DL_range");
  m_Connection = manager->m_OnErrorListeners.Connect({this, &KL3DownloadManagerUI::OnManagerError});
  // Must follow the notice setup above: earlier, m_Notice would not be bound yet and the SetText
  // there would replace the damage message.
  ShowDamagedPacks(*manager);
}

void KL3DownloadManagerUI::ShowDamagedPacks(KL3DownloadManager& manager) {
  // TakeDamagedPacks empties the manager's list, so the calls from Update leave the notice alone
  // until another pack is refused.
  if (!manager.HasDamagedPacks()) return;
  // Chosen again, so that Download fetches them again.
  for (const std::string& name : manager.TakeDamagedPacks()) {
    // The manager reports archive names while the screen chooses by pack id. A name with no pack
    // in the local list is not chosen, but the notice still appears.
    if (const KL3ContentPak* pak = manager.GetLocalList().FindPakByArchive(name)) AddPak(pak->m_ID);
  }
  if (m_Notice) {
    m_Notice->SetTextW(lang::StrMan::Instance().GetTextOr("dl_damaged_txt", "The download was damaged. Try again."));
  }
}

void KL3DownloadManagerUI::Update(float /*dt*/) {
  if (m_Popup == nullptr || m_Popup->m_Root == nullptr || !m_Popup->m_Root->IsVisible()) return;
  KL3DownloadManager* manager = Manager();
  const int32_t active = manager ? manager->CountActive() : 0;
  if (manager) ShowDamagedPacks(*manager);

  int32_t low = 0;
  int32_t high = 0;
  bool haveRange = false;
  // Widens one range over all chosen packs: levels 21 to 40 and 61 to 80 give "21 - 80". haveRange
  // keeps the initial zeros out of the minimum, and packs without a map region are skipped.
  for (const std::string& id : m_Paks) {
    const KL3MapRegionInfo* region = KL3Utils::FindMapRegionByContentPak(id);
    if (region == nullptr) continue;
    low = haveRange ? std::min(low, region->m_FirstLevelID) : region->m_FirstLevelID;
    high = haveRange ? std::max(high, region->m_LastLevelID) : region->m_LastLevelID;
    haveRange = true;
  }

  float fraction = 0.0f;
  // While downloads run, the manager's total replaces the size AddPak summed. With none active the
  // fraction stays 0 and the bar goes back to empty.
  if (active > 0 && manager != nullptr) {
    const auto [part, total] = manager->GetDownloadProgress();
    fraction = part;
    m_Size = static_cast<float>(total * kMiB);
  }
  SetVisible(m_Progress, active > 0);
  if (m_ProgressBar) m_ProgressBar->SetProgress(fraction, false);

  const bool updated = IsContentUpdated();
  // Once new content is installed, the Apply Patch pair takes the place of the size, the range and
  // the Download pair.
  SetVisible(m_ApplyPatch, updated);
  SetVisible(m_ApplyPatchText, updated);
  const lang::StrMan& texts = lang::StrMan::Instance();
  if (m_SizeText) {
    m_SizeText->SetVisible(!updated);
    // Four decimals of MiB: 1572864 bytes read "1.5000".
    m_SizeText->SetTextW(texts.FormatParam("download_size_txt", util::Format("%.4f", m_Size)));
  }
  if (m_Range) {
    m_Range->SetVisible(!updated && haveRange);
    m_Range->SetTextW(texts.FormatParam("dl_levels_range_txt", util::Format("%d - %d", low, high)));
  }
  SetVisible(m_Download, !updated && active == 0);
  SetVisible(m_StartText, !updated && active == 0);
}

bool KL3DownloadManagerUI::IsShown() const { return m_Popup != nullptr && KL3Utils::IsPopupShown(m_Popup, true); }

void KL3DownloadManagerUI::Close() {
  KL3Utils::ClosePopup(m_Popup);
  // With the pointer cleared, Update and IsShown treat the screen as closed until the next Show.
  m_Popup = nullptr;
}

void KL3DownloadManagerUI::OnCloseClicked(int32_t /*event*/, ui::UIWidget* /*sender*/) { Close(); }

void KL3DownloadManagerUI::OnPauseClicked(int32_t /*event*/, ui::UIWidget* /*sender*/) {}

void KL3DownloadManagerUI::OnResumeClicked(int32_t /*event*/, ui::UIWidget* /*sender*/) {}

void KL3DownloadManagerUI::OnApplyPatchClicked(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  if (!IsContentUpdated()) return;
  if (GameApp* app = GameApp::Instance()) app->RequestReload();
}

void KL3DownloadManagerUI::OnDownloadClicked(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  KL3DownloadManager* manager = Manager();
  if (manager == nullptr) {
    PostOfflineNotice();
    return;
  }
  // With nothing chosen, the click still fetches something: the first pack that is missing.
  if (m_Paks.empty()) {
    manager->InstallFirstMissingPak();
    return;
  }
  for (const std::string& id : m_Paks) manager->InstallPak(id);
  ClearPaks();
}

void KL3DownloadManagerUI::OnManagerError(const std::string& /*name*/, const std::string& /*text*/) {
  // Close leaves the error connection in place, so errors can arrive while the screen is hidden;
  // they are dropped here.
  if (!IsShown()) return;
  // A damaged pack is the screen's to tell, and the player may fetch it again from here.
  if (KL3DownloadManager* manager = Manager(); manager && manager->HasDamagedPacks()) {
    ShowDamagedPacks(*manager);
    return;
  }
  PostOfflineNotice();
  Close();
}
