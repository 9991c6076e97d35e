#pragma once
// The social network's login screen and the game-services login screen. The
// game offers neither network, so the first only counts its openings and the
// second is never shown.

#include <cstdint>

class KL3FacebookLoginUI {
 public:
  void Show() { ++m_ShowCount; }
  bool IsShown() const { return false; }
  int32_t GetShowCount() const { return m_ShowCount; }

 private:
  int32_t m_ShowCount = 0;
};

class KL3GpgsLoginUI {};
