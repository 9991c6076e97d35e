#pragma once
// The notice that the board has shuffled its blocks: the popup
// "shuffle_tokens", closed by itself 2.5 seconds after it shows. The
// countdown keeps running afterwards; closing a hidden notice changes nothing.

#include "engine/math/counter.h"

namespace gameflow {
class UIPopup;
}

class KL3ShuffleNotice {
 public:
  static constexpr const char* kPopupName = "shuffle_tokens";
  static constexpr float kShowTime = 2.5f;

  KL3ShuffleNotice() : m_Countdown(0.0f) {}
  ~KL3ShuffleNotice() { Close(); }
  KL3ShuffleNotice(const KL3ShuffleNotice&) = delete;
  KL3ShuffleNotice& operator=(const KL3ShuffleNotice&) = delete;

  void Show();
  void Tick(float dt);
  void Close();

  gameflow::UIPopup* GetPopup() const { return m_Popup; }
  const math::Counter& GetCountdown() const { return m_Countdown; }

 private:
  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  math::Counter m_Countdown;
};
