#pragma once
// The in-game notifications: any part of the game builds a description of a
// kind and queues it here; the manager shows them one at a time in the popup
// "notification", each for NOTIFICATION_LIFETIME seconds, and tells its
// listeners when one shows and when its time is up.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/delegate_list.h"
#include "engine/math/counter.h"

class KL3NotificationPopup;

struct KL3NotificationDesc {
  static constexpr int32_t kNone = 36;
  // The kinds whose texts and icon the description knows itself; the other
  // kinds carry what their raiser sets.
  static constexpr int32_t kOutOfTurns = 0;
  static constexpr int32_t kAchievement = 4;
  static constexpr int32_t kWrongKey = 5;
  static constexpr int32_t kDataError = 26;

  // Fills the built-in texts and icon of the kind.
  explicit KL3NotificationDesc(int32_t kind = kNone);

  int32_t m_Kind = kNone;
  std::string m_Icon;
  std::string m_HeaderKey;
  std::u16string m_HeaderText;  // wins over the key when not empty
  std::string m_BodyKey;
  std::u16string m_BodyText;
  // While one is shown, a unique kind is not queued a second time.
  bool m_Unique = false;
};

class KL3NotificationManager {
 public:
  static constexpr const char* kPopupName = "notification";

  KL3NotificationManager();
  ~KL3NotificationManager();
  KL3NotificationManager(const KL3NotificationManager&) = delete;
  KL3NotificationManager& operator=(const KL3NotificationManager&) = delete;

  void Queue(const KL3NotificationDesc& desc);
  // A notification of a kind with its built-in texts.
  void Queue(int32_t kind) { Queue(KL3NotificationDesc(kind)); }
  void Tick(float dt);
  // Back to idle: the shown popup goes, the queue empties, and the next
  // queued notification may show on the next tick.
  void Reset();

  // The kinds waiting, oldest first (the shown one is no longer queued).
  std::vector<int32_t> GetQueued() const;
  const std::deque<KL3NotificationDesc>& GetQueue() const { return m_Queue; }
  KL3NotificationPopup* GetCurrentPopup() const { return m_Popup.get(); }
  // A notice shows or waits to: the level's other messages wait for it.
  bool IsBusy() const { return m_Popup != nullptr || !m_Queue.empty(); }
  const KL3NotificationDesc& GetCurrent() const { return m_Current; }
  const math::Counter& GetTimer() const { return m_Timer; }

  KL3DelegateList1<KL3NotificationDesc*> m_OnShown;
  KL3DelegateList1<KL3NotificationDesc*> m_OnHidden;

 private:
  // Showing or hiding animations still run, or the manager is about to run one.
  static bool IsBusy(const KL3NotificationPopup& ui);
  static bool IsGone(const KL3NotificationPopup& ui);
  static float Lifetime();

  std::deque<KL3NotificationDesc> m_Queue;
  std::unique_ptr<KL3NotificationPopup> m_Popup;
  KL3NotificationDesc m_Current;
  math::Counter m_Timer;
  // The shown one's time is up and its popup is on its way out; the hidden
  // listeners have heard of it.
  bool m_Hiding = false;
};
