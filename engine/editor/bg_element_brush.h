#pragma once
// The background editor's element brushes: each holds one element of the
// edited scene at the pointer; a click leaves it there (moving decals take a
// second click that sets their velocity) and starts a fresh copy of the same
// asset, so one asset is stamped many times. They also turn the element,
// move it between sort layers, fade it, delete other elements and take over
// an element of their own kind to move it.

#include <cstdint>
#include <string>

#include "engine/editor/base/editor_brush.h"
#include "engine/math/vector.h"

namespace editor {
class EditorMain;
}

namespace background {

class BGElement;
class BGScene;

class ElementBrush : public editor::EditorBrush {
 public:
  explicit ElementBrush(editor::EditorMain* owner);
  // The held element goes (one taken over goes back); the ones placed stay.
  ~ElementBrush() override;

  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftClick() override;
  // Deletes the topmost other element under the pointer, never the held one.
  bool OnRightClick(const math::Vec2& position) override;
  void OnEnterKey() override { OnLeftClick(); }
  // Up and Down move the layer by 1 (10 with Alt).
  bool OnKey(int32_t key) override;
  // Turns by the step and snaps to a quarter turn.
  void OnRotateStep(float degrees) override;
  // Only the wheel (5 a step) turns, by one degree.
  void OnHorizontalStep(float steps) override;
  // The picked asset names the brush and its next element.
  void OnSelect(const std::string& entry) override;

  virtual void Place();
  // Back into the scene's lists by its sort value.
  virtual void Resort();
  virtual void CreateElement(const std::string& name);
  // The held element is deleted; the new one is held and added to the scene.
  virtual void SetElement(BGElement* element);
  // Takes over the first other element of the held one's kind under the pointer.
  virtual void PickSameKind();
  // Whether the element shows its velocity while it is being set.
  virtual bool PreviewsMotion() const { return false; }
  // Whether a placement takes a second click for the velocity.
  virtual bool HasMotion() const { return false; }
  virtual void SyncFromElement() {}

  BGScene* GetScene() const { return m_Scene; }
  BGElement* GetElement() const { return m_Element; }
  bool InMotionMode() const { return m_MotionMode; }

  BGElement* m_Element = nullptr;
  float m_Rotation = 0.0f;
  float m_Layer = 1.0f;
  bool m_MotionMode = false;
  math::Vec2 m_MotionAnchor{0.0f, 0.0f};
  math::Vec2 m_MotionVector{0.0f, 0.0f};

 protected:
  // The non-decal kinds: the fresh element loads the name at the pointer.
  void TakeLoaded(BGElement* fresh, const std::string& name);
  // Adds to the strength within 0..1 and gives it to the held element.
  void AdjustAlpha(float delta, bool tick);
  // The next copy of the same asset after a placement.
  void Release();

  BGScene* m_Scene = nullptr;
  // The held element was taken over from the scene, and where it stood.
  bool m_Adopted = false;
  math::Vec2 m_AdoptedPos{0.0f, 0.0f};
  math::Vec2 m_AdoptedOrigin{0.0f, 0.0f};
};

class PartBrush : public ElementBrush {
 public:
  explicit PartBrush(editor::EditorMain* owner) : ElementBrush(owner) {}
  static editor::EditorBrush* Create(editor::EditorMain* owner);

  void Render(const math::Vec2& origin, float scale) override;
  void OnShiftDrag(const math::Vec2& delta) override;
  // Insert and Delete move the start generation by 100 a unit.
  void OnAdjust(float delta) override;
  void CreateElement(const std::string& name) override;

 private:
  void RefreshHelp();
};

class SoftbodyBrush : public ElementBrush {
 public:
  explicit SoftbodyBrush(editor::EditorMain* owner) : ElementBrush(owner) {}
  static editor::EditorBrush* Create(editor::EditorMain* owner);

  void OnShiftKey() override;
  void OnAdjust(float delta) override { AdjustAlpha(delta, false); }
  void CreateElement(const std::string& name) override;

  bool m_Additive = false;

 private:
  void RefreshHelp();
};

class BipedBrush : public ElementBrush {
 public:
  explicit BipedBrush(editor::EditorMain* owner) : ElementBrush(owner) {}
  static editor::EditorBrush* Create(editor::EditorMain* owner);

  void OnCtrlKey() override;
  void CreateElement(const std::string& name) override;
};

class VAnimBrush : public ElementBrush {
 public:
  explicit VAnimBrush(editor::EditorMain* owner) : ElementBrush(owner) {}
  static editor::EditorBrush* Create(editor::EditorMain* owner);

  void OnCtrlKey() override;
  void OnShiftDrag(const math::Vec2& delta) override;
  void OnAdjust(float delta) override { AdjustAlpha(delta, true); }
  void CreateElement(const std::string& name) override;
};

class DecalBrush : public ElementBrush {
 public:
  static constexpr int32_t kTypeCount = 6;
  static constexpr const char* kTypeNames[kTypeCount] = {"Plain", "transient", "Rotating", "Bobbing", "UV", "GLOW"};

  explicit DecalBrush(editor::EditorMain* owner) : ElementBrush(owner) {}
  static editor::EditorBrush* Create(editor::EditorMain* owner);

  void OnSelect(const std::string& entry) override { CreateElement(entry); }
  // The next decal type, of the same size.
  void OnCtrlKey() override;
  void OnShiftKey() override;
  void OnShiftDrag(const math::Vec2& delta) override;
  void OnAdjust(float delta) override { AdjustAlpha(delta, true); }
  void CreateElement(const std::string& name) override;
  // The transient type moves only once placed.
  bool PreviewsMotion() const override { return m_Type != 1; }
  bool HasMotion() const override { return m_Type != 0 && m_Type != 5; }
  void SyncFromElement() override;

  int32_t m_Type = 0;
  bool m_Additive = false;

 private:
  void RefreshHelp();
};

}  // namespace background
