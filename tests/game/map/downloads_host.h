#pragma once
// A host for tests of the map's download offers.

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/social/download_manager_ui.h"
#include "tests/game/save/save_support.h"

class KL3DownloadManager;

namespace maptest {

// The test's clock and constants with a notification queue, a download
// screen and, when the test gives one, a download manager.
class DownloadsHost : public KL3UtilsHost {
 public:
  explicit DownloadsHost(kl3test::ClockHost& clock) : m_Clock(clock) { KL3Utils::SetHost(this); }
  ~DownloadsHost() override { KL3Utils::SetHost(&m_Clock); }
  DownloadsHost(const DownloadsHost&) = delete;
  DownloadsHost& operator=(const DownloadsHost&) = delete;
  KL3GameConstants* GetGameConstants() override { return &m_Clock.m_Constants; }
  int64_t GetTime() override { return m_Clock.m_Now; }
  std::string GetSystemLanguage() override { return m_Clock.m_SystemLanguage; }
  KL3NotificationManager* GetNotificationManager() override { return &m_Notices; }
  KL3DownloadManager* GetStandInDownloadManager() override { return m_Downloads; }
  KL3DownloadManagerUI* GetStandInDownloadScreen() override { return &m_Screen; }

  kl3test::ClockHost& m_Clock;
  KL3NotificationManager m_Notices;
  KL3DownloadManagerUI m_Screen;
  KL3DownloadManager* m_Downloads = nullptr;
};

}  // namespace maptest
