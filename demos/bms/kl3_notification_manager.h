#pragma once
// The in-game notification queue; nothing is queued until the notification
// popup is built.

class KL3NotificationManager {
 public:
  void Reset() {}
  void Tick(float /*dt*/) {}
};
