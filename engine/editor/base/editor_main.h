#pragma once
// What an edited object sees of the editor it owns: the editor gets the
// object's tick, drawing and input, and the object asks it a few questions.
// The editors themselves are made above this layer and handed down through
// the object's editor factory.

#include <cstdint>
#include <string>

#include "engine/math/vector.h"

namespace editor {

class EditorBrush;
class EditorMain;

// Makes a new brush for the editor; may answer null.
using CreateBrushFn = EditorBrush* (*)(EditorMain* editor);

class EditorMain {
 public:
  virtual ~EditorMain() = default;

  virtual void Tick(float dt) = 0;
  virtual void Render(const math::Vec2& camera, float zoom) = 0;
  virtual bool OnKeyDown(int32_t key) = 0;
  virtual void OnKeyHeld(int32_t key) = 0;
  virtual void OnMouseDrag(int32_t button, const math::Vec2& point) = 0;
  // These three answer whether they used the event.
  virtual bool OnMouseMove(int32_t button, const math::Vec2& point) = 0;
  virtual bool OnMouseRelease(int32_t button, const math::Vec2& point) = 0;
  virtual bool OnMousePress(int32_t button, const math::Vec2& point) = 0;
  virtual void OnMouseWheel(int32_t steps, const math::Vec2& point) = 0;
  // Called by the owner just before it deletes the editor.
  virtual void OnClose() = 0;

  virtual bool IsSelectionPanelShown() const = 0;
  // The first registration of a name stays.
  virtual void RegisterBrush(const std::string& name, uint32_t key, CreateBrushFn create) = 0;
  // Ends (deletes) the active brush and makes the given one active; null ends it.
  virtual void SetBrush(EditorBrush* brush) = 0;
  // Whether the edited object should draw its debug shapes.
  virtual bool ShowsOverlay() const = 0;
};

}  // namespace editor
