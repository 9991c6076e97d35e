#pragma once
// The level result screen after a won or lost level.

#include "demos/bms/kl3_shown_screen.h"

class KL3LevelResultUI : public KL3ShownScreen {
 public:
  // Victory or defeat; the last one shown is kept.
  virtual void Show(bool victory) {
    m_Victory = victory;
    KL3ShownScreen::Show();
  }
  bool WasVictory() const { return m_Victory; }

 private:
  using KL3ShownScreen::Show;
  bool m_Victory = false;
};
