#pragma once
// The system pointer's picture: colour cursors made from our cursor files,
// the system arrow, and the frame timer of animated cursors (the toolkit has
// none of its own).

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/window/cursor_file.h"

namespace platform {

class HardwareCursor {
 public:
  ~HardwareCursor();
  HardwareCursor(const HardwareCursor&) = delete;
  HardwareCursor& operator=(const HardwareCursor&) = delete;

  // Null (and logged) when the file cannot be read or the system makes no cursor of it.
  static std::unique_ptr<HardwareCursor> Load(const std::string& path);
  static std::unique_ptr<HardwareCursor> FromAnimation(const CursorAnimation& animation, const std::string& name);

  const std::string& GetPath() const { return m_Path; }
  size_t StepCount() const { return m_Durations.size(); }
  size_t GetStep() const { return m_Step; }

 private:
  friend void ApplyCursor(HardwareCursor*);
  friend void TickCursor(float);
  HardwareCursor() = default;
  void ShowStep();

  std::string m_Path;
  std::vector<void*> m_Frames;  // the toolkit's cursors
  std::vector<size_t> m_Sequence;
  std::vector<float> m_Durations;
  size_t m_Step = 0;
  float m_StepTime = 0.0f;
};

// Makes that cursor the pointer's (null: the system arrow).
void ApplyCursor(HardwareCursor* cursor);
// The cursor applied last; null while the arrow shows.
HardwareCursor* GetAppliedCursor();
// Moves an animated cursor on to its next step when its time is up.
void TickCursor(float frameTime);
// Shows or hides the system pointer; answers whether it is shown now.
bool ShowSystemPointer(bool show);

}  // namespace platform
