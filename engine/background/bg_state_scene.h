/*
 * Holds one BGScene by value and forwards the state-scene calls to it, so a UI state can drive a
 * scene without knowing its type. Create is the maker function for this kind, and GetScene gives
 * access to what the interface does not offer. Most calls go straight to the method of the same
 * name, while the camera calls read and write the scene's field directly.
 */
#pragma once
// A background scene as the backdrop of a UI state: the game flow reaches
// its scene through the state-scene face, and the program names this kind
// as the one that makes them.

#include <memory>

#include "engine/background/bg_scene.h"
#include "engine/gameflow/state_scene.h"

namespace background {

class BGStateScene : public gameflow::StateScene {
 public:
  static std::unique_ptr<gameflow::StateScene> Create() { return std::make_unique<BGStateScene>(); }

  bool Load(const std::string& path) override { return m_Scene.Load(path); }
  void Reset() override { m_Scene.Reset(); }
  void Tick(float dt) override { m_Scene.Tick(dt); }
  bool IsEditorOpen() const override { return m_Scene.GetEditor() != nullptr; }
  void EdgeScroll(const math::Vec2& pointer, float dt) override { m_Scene.EdgeScroll(pointer, dt); }
  // Stored without clamping: GetCameraPosition returns this value as given until the next Tick or
  // EdgeScroll brings it into the extent.
  void SetCameraPosition(const math::Vec2& position) override { m_Scene.m_Camera = position; }
  math::Vec2 GetCameraPosition() const override { return m_Scene.m_Camera; }
  void Render(float zoom) override { m_Scene.Render(zoom); }
  void RenderFront(float zoom) override { m_Scene.RenderFront(zoom); }
  bool OnKeyDown(int32_t key) override { return m_Scene.OnKeyDown(key); }
  void OnKeyHeld(int32_t key) override { m_Scene.OnKeyHeld(key); }
  bool OnMouseMove(int32_t button, const math::Vec2& point) override { return m_Scene.OnMouseMove(button, point); }
  bool OnMousePress(int32_t button, const math::Vec2& point) override { return m_Scene.OnMousePress(button, point); }
  bool OnMouseRelease(int32_t button, const math::Vec2& point) override {
    return m_Scene.OnMouseRelease(button, point);
  }
  void OnMouseDrag(int32_t button, const math::Vec2& point) override { m_Scene.OnMouseDrag(button, point); }
  void OnMouseWheel(int32_t steps, const math::Vec2& point) override { m_Scene.OnMouseWheel(steps, point); }

  BGScene& GetScene() { return m_Scene; }

 private:
  // Lives exactly as long as this object, so a reference from GetScene must not outlive it.
  BGScene m_Scene;
};

}  // namespace background
