#pragma once
// One tool of an editor: made by its registered key, it gets the pointer and
// key events the editor passes on and ends itself by setting m_Done (the
// editor deletes it at its next tick). Space, F9, F10 and another brush key
// end it too. Every hook but Render does nothing by default.

#include <cstdint>
#include <string>

#include "engine/math/vector.h"

namespace editor {

class EditorMain;

class EditorBrush {
 public:
  explicit EditorBrush(EditorMain* owner) : m_Owner(owner) {}
  virtual ~EditorBrush() = default;
  EditorBrush(const EditorBrush&) = delete;
  EditorBrush& operator=(const EditorBrush&) = delete;

  virtual void Render(const math::Vec2& origin, float scale) = 0;
  virtual void Tick(float /*dt*/) {}
  // Repeated every update while held when PaintsWhileHeld answers true.
  virtual void OnLeftPress() {}
  // The left button was released.
  virtual void OnLeftClick() {}
  // True: handled. Repeated while held when PaintsWhileHeld answers true.
  virtual bool OnRightClick(const math::Vec2& /*position*/) { return false; }
  // Up held (-1), Down held (+1).
  virtual void OnVerticalStep(int32_t /*direction*/) {}
  virtual void OnCtrlKey() {}
  virtual void OnShiftKey() {}
  virtual void OnEnterKey() {}
  // Every key press, before anything else of the editor; true consumes it.
  virtual bool OnKey(int32_t /*key*/) { return false; }
  virtual bool PaintsWhileHeld() const { return false; }
  // The pointer moved (the editor's pointer is already the new position).
  virtual void OnMouseMove() {}
  // The pointer moved while Shift is held.
  virtual void OnShiftDrag(const math::Vec2& /*delta*/) {}
  virtual void OnRotateStep(float degrees) { OnHorizontalStep(degrees); }
  // Left held (-1), Right held (+1), the wheel (5 per step).
  virtual void OnHorizontalStep(float /*steps*/) {}
  // Insert and Delete move the strength.
  virtual void OnAdjust(float delta);
  bool IsDone() const { return m_Done; }
  void RenderHelp() const;
  math::Vec2 GetOrigin() const;
  // The pointer in the edited object's units.
  math::Vec2 GetCursorPos() const;
  // A selection list reports the chosen entry.
  virtual void OnSelect(const std::string& /*entry*/) {}
  virtual void OnFrameChanged(int32_t /*frame*/) {}
  // While true the board's camera follows the pointer.
  virtual bool UsesPointerCamera() const { return false; }

  EditorMain* m_Owner;
  std::string m_Name;
  float m_Strength = 1.0f;
  bool m_Done = false;
  std::string m_HelpText;
  math::Vec2 m_HelpPos{0.5f, 0.1f};
};

}  // namespace editor
