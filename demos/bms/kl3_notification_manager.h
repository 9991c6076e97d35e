#pragma once
// The in-game notification queue; until the notification popup is built the
// queued descriptions only wait here.

#include <cstdint>
#include <string>
#include <vector>

// What one notification shows; 36 is the empty kind.
struct KL3NotificationDesc {
  static constexpr int32_t kNone = 36;

  explicit KL3NotificationDesc(int32_t kind = kNone) : m_Kind(kind) {}

  int32_t m_Kind;
  std::string m_Icon;
  std::string m_HeaderKey;
  std::u16string m_HeaderText;
  std::string m_BodyKey;
  std::u16string m_BodyText;
  // Not queued twice while a notification of its kind shows.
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
  void Queue(const KL3NotificationDesc& desc) {
    m_Queued.push_back(desc.m_Kind);
    m_Descs.push_back(desc);
  }
  const std::vector<int32_t>& GetQueued() const { return m_Queued; }
  const std::vector<KL3NotificationDesc>& GetQueuedDescs() const { return m_Descs; }

 private:
  std::vector<int32_t> m_Queued;
  std::vector<KL3NotificationDesc> m_Descs;
};
