#pragma once
// The in-game notification queue; until the notification popup is built the
// queued kinds only wait here.

#include <cstdint>
#include <vector>

class KL3NotificationManager {
 public:
  void Reset() { m_Queued.clear(); }
  void Tick(float /*dt*/) {}
  void Queue(int32_t kind) { m_Queued.push_back(kind); }
  const std::vector<int32_t>& GetQueued() const { return m_Queued; }

 private:
  std::vector<int32_t> m_Queued;
};
