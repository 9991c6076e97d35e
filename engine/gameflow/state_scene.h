#pragma once
// The backdrop a UI state draws behind and in front of its panels. The
// scenes live above the game flow, so a state reaches its scene through this
// face, and the program names the kind that makes one; without a maker a
// state has no scene.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/vector.h"

namespace gameflow {

class StateScene {
 public:
  using Factory = std::unique_ptr<StateScene> (*)();

  virtual ~StateScene() = default;

  // False when the file is missing or does not run.
  virtual bool Load(const std::string& path) = 0;
  virtual void Reset() = 0;
  virtual void Tick(float dt) = 0;
  virtual bool IsEditorOpen() const = 0;
  virtual void EdgeScroll(const math::Vec2& pointer, float dt) = 0;
  virtual void SetCameraPosition(const math::Vec2& position) = 0;
  virtual math::Vec2 GetCameraPosition() const = 0;
  virtual void Render(float zoom) = 0;
  virtual void RenderFront(float zoom) = 0;
  // The input handlers answer whether they used the event.
  virtual bool OnKeyDown(int32_t key) = 0;
  virtual void OnKeyHeld(int32_t key) = 0;
  virtual bool OnMouseMove(int32_t button, const math::Vec2& point) = 0;
  virtual bool OnMousePress(int32_t button, const math::Vec2& point) = 0;
  virtual bool OnMouseRelease(int32_t button, const math::Vec2& point) = 0;
  virtual void OnMouseDrag(int32_t button, const math::Vec2& point) = 0;
  virtual void OnMouseWheel(int32_t steps, const math::Vec2& point) = 0;

  // Null clears the maker.
  static void SetFactory(Factory factory);
  // Null without a maker.
  static std::unique_ptr<StateScene> Create();
};

}  // namespace gameflow
