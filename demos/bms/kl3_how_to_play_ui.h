#pragma once
// The how-to-play pages the settings open. Until they are built the screen
// only keeps the page it was opened at, whether it shows and how often.

#include <cstdint>

#include "demos/bms/kl3_shown_screen.h"

class KL3HowToPlayUI : public KL3ShownScreen {
 public:
  void Show(int32_t page, bool arrows) {
    m_Page = page;
    m_Arrows = arrows;
    KL3ShownScreen::Show();
  }
  int32_t GetPage() const { return m_Page; }
  bool HasArrows() const { return m_Arrows; }

 private:
  using KL3ShownScreen::Show;
  int32_t m_Page = 0;
  bool m_Arrows = false;
};
