#pragma once
// The download screen: the size and level range of the chosen content packs,
// a Download button, progress while archives arrive and, once new content is
// installed, Apply Patch, which reloads the game. A pack that arrived damaged
// is told on its notice line and chosen again, so Download fetches it again.
// Without a download manager (the game makes one only when the online
// settings name a content address) there is no connection, and showing it
// only posts the "no connection" notice.

#include <cstdint>
#include <set>
#include <string>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/ui/ui_base.h"

class KL3DownloadManager;
class KL3NotificationManager;
namespace ui {
class UIProgress;
}

class KL3DownloadManagerUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "dl_manager";
  static constexpr double kMiB = 1.0 / 1048576.0;

  KL3DownloadManagerUI() = default;
  ~KL3DownloadManagerUI() override;

  void AddPak(const std::string& id);
  void ClearPaks();
  void Show();
  void Update(float dt);
  gameflow::UIPopup* GetPanel() const { return m_Popup; }
  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  bool IsShown() const;
  void PostOfflineNotice();

  void OnCloseClicked(int32_t event, ui::UIWidget* sender);
  void OnPauseClicked(int32_t event, ui::UIWidget* sender);
  void OnResumeClicked(int32_t event, ui::UIWidget* sender);
  void OnApplyPatchClicked(int32_t event, ui::UIWidget* sender);
  void OnDownloadClicked(int32_t event, ui::UIWidget* sender);
  void OnManagerError(const std::string& name, const std::string& text);

  float GetSize() const { return m_Size; }
  const std::set<std::string>& GetChosenPaks() const { return m_Paks; }

 protected:
  // Online means a download manager exists; the game has none. Both come
  // from the application; a test hands in its own.
  virtual KL3DownloadManager* Manager();
  virtual KL3NotificationManager* Notices();

 private:
  void Close();
  // A pack refused as damaged is told on the screen's notice line, which
  // keeps its own text otherwise, and chosen again.
  void ShowDamagedPacks(KL3DownloadManager& manager);

  gameflow::UIPopup* m_Popup = nullptr;
  ui::UIWidget* m_Pause = nullptr;
  ui::UIWidget* m_Resume = nullptr;
  ui::UIWidget* m_ApplyPatch = nullptr;
  ui::UIWidget* m_Download = nullptr;
  ui::UIWidget* m_Notice = nullptr;
  std::string m_NoticeText;
  ui::UIWidget* m_StartText = nullptr;
  ui::UIWidget* m_ApplyPatchText = nullptr;
  ui::UIProgress* m_ProgressBar = nullptr;
  ui::UIWidget* m_Progress = nullptr;
  ui::UIWidget* m_SizeText = nullptr;
  ui::UIWidget* m_Range = nullptr;
  float m_Size = 0.0f;
  std::set<std::string> m_Paks;
  util::RefPtr<KL3DelegateConnection> m_Connection;
  bool m_NoticePosted = false;
};
