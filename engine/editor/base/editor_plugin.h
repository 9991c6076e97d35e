#pragma once
// A nested editor attached to a host editor: it sees the host's input first
// and answers what the host does with the rest. It asks to be closed by
// setting m_ClosePending; the host closes it at its next tick.

#include "engine/editor/base/editor_main.h"

namespace editor {

class EditorPlugin : public EditorMain {
 public:
  explicit EditorPlugin(GameBase* game) : EditorMain(game) {}

  // True: the host skips the rest of its tick.
  virtual bool ExclusiveTick() const { return false; }
  // True: the host draws nothing of its own.
  virtual bool ExclusiveRender() const { return false; }
  // Asked after each forwarded event; true: the host does nothing more with it.
  virtual bool ConsumesInput() const { return true; }
  // True: F9 and F10 run the plug-in's dialogs instead of the host's.
  virtual bool OwnsFileDialogs() const { return false; }
  virtual bool IgnoresMouse() const { return false; }
  virtual bool IgnoresKeys() const { return false; }
  virtual void OnAttached() {}

  bool m_ClosePending = false;
};

}  // namespace editor
