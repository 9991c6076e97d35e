#pragma once
// A keyed list of listener functions told about one kind of event. Handlers may
// add and remove listeners, their own included, while they are being called:
// such changes wait until the notification is over.

#include <cstdint>
#include <vector>

#include "engine/num/named_t_set.h"

namespace num {

template <typename T>
class NotifyEvent {
 public:
  using Handler = void (*)(T* payload, int32_t id, void* userData);

  struct NOTIFY_DATA {
    Handler m_Handler;
    int32_t m_Id;
    void* m_UserData;
  };

  NotifyEvent() : m_Listeners(true) {}
  NotifyEvent(const NotifyEvent&) = delete;
  NotifyEvent& operator=(const NotifyEvent&) = delete;
  virtual ~NotifyEvent() = default;  // the listener map deletes its records

  // A null handler removes the listener. An existing id gets the new handler and user data.
  void Add(int32_t id, Handler handler, void* userData) {
    if (handler == nullptr) {
      Remove(id);
      return;
    }
    if (m_Notifying) {
      m_PendingAdds.push_back(NOTIFY_DATA{handler, id, userData});
      return;
    }
    if (NOTIFY_DATA* existing = m_Listeners.Find(id)) {
      existing->m_Handler = handler;
      existing->m_UserData = userData;
      return;
    }
    m_Listeners.Insert(id, new NOTIFY_DATA{handler, id, userData});
  }

  void Remove(int32_t id) {
    if (m_Notifying) {
      m_PendingRemoves.push_back(id);
      return;
    }
    m_Listeners.Remove(id);
  }

  // Every listener goes; during a notification, once it has ended.
  void RemoveAll() {
    if (m_Notifying) {
      m_RemoveAllPending = true;
      return;
    }
    m_Listeners.Clear();
  }

  // True when inserted; a refused record stays the caller's.
  bool InsertListener(int64_t id, NOTIFY_DATA* record) { return m_Listeners.Insert(id, record); }

  // Calls every listener in ascending id order, then applies the changes made
  // meanwhile: additions first, then removals, so a listener removed and added
  // again during one notification ends up removed.
  void Notify(T* payload) {
    // A handler may notify the same event again; only the outermost call may
    // change the map, since the outer walk is still running over it.
    const uint8_t outer = m_Notifying;
    m_Notifying = 1;
    m_Listeners.ForEach(&CallListener, &payload);
    m_Notifying = outer;
    if (outer) return;

    std::vector<NOTIFY_DATA> adds;
    std::vector<int64_t> removes;
    adds.swap(m_PendingAdds);
    removes.swap(m_PendingRemoves);
    for (const NOTIFY_DATA& add : adds) Add(add.m_Id, add.m_Handler, add.m_UserData);
    for (const int64_t id : removes) m_Listeners.Remove(id);
    if (m_RemoveAllPending) {
      m_RemoveAllPending = false;
      m_Listeners.Clear();
    }
  }

 private:
  static void CallListener(NOTIFY_DATA* record, void* userData) {
    if (record->m_Handler) record->m_Handler(*static_cast<T**>(userData), record->m_Id, record->m_UserData);
  }

  // Listener ids widen by sign extension, so negative ids are called first.
  NamedTSet<int64_t, NOTIFY_DATA*> m_Listeners;
  std::vector<NOTIFY_DATA> m_PendingAdds;
  std::vector<int64_t> m_PendingRemoves;
  uint8_t m_Notifying = 0;
  bool m_RemoveAllPending = false;
};

}  // namespace num
