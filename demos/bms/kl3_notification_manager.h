#pragma once
// The in-game notification queue; until the notification popup is built the
// queued notifications only wait here.

#include <cstdint>
#include <string>
#include <vector>

struct KL3NotificationDesc {
  explicit KL3NotificationDesc(int32_t kind) : m_Kind(kind) {}

  int32_t m_Kind;
  std::string m_Icon;
  std::string m_Header;  // text keys
  std::string m_Body;
  bool m_Unique = false;
};

class KL3NotificationManager {
 public:
  void Reset() {
    m_Queued.clear();
    m_Descs.clear();
  }
  void Tick(float /*dt*/) {}
  void Queue(int32_t kind) { Queue(KL3NotificationDesc(kind)); }
  // A unique notification is dropped while one of its kind waits.
  void Queue(const KL3NotificationDesc& desc) {
    if (desc.m_Unique)
      for (int32_t kind : m_Queued)
        if (kind == desc.m_Kind) return;
    m_Queued.push_back(desc.m_Kind);
    m_Descs.push_back(desc);
  }
  const std::vector<int32_t>& GetQueued() const { return m_Queued; }
  const std::vector<KL3NotificationDesc>& GetQueuedDescs() const { return m_Descs; }

 private:
  std::vector<int32_t> m_Queued;
  std::vector<KL3NotificationDesc> m_Descs;
};
