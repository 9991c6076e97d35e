#pragma once
// What the keyboard and the mouse need from the window that feeds them. Input
// sits below the application shell, so it never looks the window handler up:
// the handler installs its link here while its window is the active one.

namespace input {

class WindowLink {
 public:
  // The program is paused while its window is away, so held keys are forgotten.
  virtual bool IsPausedWhileInactive() = 0;
  // The pointer right now in game-area units, while the window has the focus
  // and the pointer can be read; false otherwise.
  virtual bool ReadFocusedPointer(float& x, float& y) = 0;

 protected:
  ~WindowLink() = default;
};

// Null when no window is active.
void SetWindowLink(WindowLink* link);
WindowLink* GetWindowLink();

}  // namespace input
