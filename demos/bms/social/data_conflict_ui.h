#pragma once
// The save-conflict dialog: when the game's server reports that its copy of
// the save and the local one differ, the popup "data_conflict" shows both
// progress levels and which copy is newer, and lets the player keep the local
// save or take the server's. It opens only on the world map and in the main
// menu, and only when a server object reports a conflict: the game makes one
// only when the online settings name a social service, and its own reports none.

#include <cstdint>
#include <string>

#include "demos/bms/base/delegate_list.h"

namespace gameflow {
class UIPopup;
}
namespace ui {
class UIWidget;
}

class KL3DataConflictUI {
 public:
  static constexpr const char* kPopupName = "data_conflict";

  KL3DataConflictUI() = default;
  ~KL3DataConflictUI();
  KL3DataConflictUI(const KL3DataConflictUI&) = delete;
  KL3DataConflictUI& operator=(const KL3DataConflictUI&) = delete;

  void Tick(float dt);
  void Show();
  void Close();
  // Open and settled.
  bool IsShown() const;
  // The server's save-data event: true when its copy arrived.
  void OnServerSaveData(bool received);
  // Drops the connection to the server's save-data event.
  void Release();

  bool IsBusy() const { return m_Busy; }
  gameflow::UIPopup* GetPopup() const { return m_Popup; }

  void OnKeepRemoteClicked(int32_t event, ui::UIWidget* sender);
  void OnKeepLocalClicked(int32_t event, ui::UIWidget* sender);
  void OnOverwriteClicked(int32_t event, ui::UIWidget* sender);
  void OnKeepRemoteConfirmed(int32_t event, ui::UIWidget* sender);
  void OnCloseConfirmed(int32_t event, ui::UIWidget* sender);

 private:
  using Answer = void (KL3DataConflictUI::*)(int32_t, ui::UIWidget*);
  void Ask(const char* questionKey, Answer yes);
  void FillSummary();
  static void ShowMessage(const char* textKey);

  gameflow::UIPopup* m_Popup = nullptr;
  ui::UIWidget* m_KeepRemote = nullptr;
  ui::UIWidget* m_KeepLocal = nullptr;
  ui::UIWidget* m_Overwrite = nullptr;
  ui::UIWidget* m_LocalLevel = nullptr;
  ui::UIWidget* m_LocalDate = nullptr;
  ui::UIWidget* m_RemoteLevel = nullptr;
  ui::UIWidget* m_RemoteDate = nullptr;
  util::RefPtr<KL3DelegateConnection> m_ServerConnection;
  bool m_Busy = false;
};
