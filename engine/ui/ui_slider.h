#pragma once
// Sliders: a value 0..1 along a track, optionally in a number of stops, set
// by pressing and dragging the knob (the slider holds the manager's capture
// while dragged) or by the wheel. The horizontal and the vertical kind differ
// only in their axis.

#include <cstdint>
#include <string>

#include "engine/ui/ui_widget.h"

namespace ui {

class UISliderBase : public UIWidget {
 public:
  static constexpr int32_t kKnobSlot = 5;

  explicit UISliderBase(UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool OnMouseDrop(int32_t button, const math::Vec2& point, UIWidget* dragged) override;
  bool OnMousePress(const math::Vec2& point, bool right) override;
  bool OnMouseRelease(const math::Vec2& point, bool right) override;
  bool OnMouseDown(const math::Vec2& point, int32_t button) override;
  bool OnMouseWheel(int32_t delta, const math::Vec2& point) override;
  bool HitTest(const math::Vec2& point) const override;
  bool SaveExtra(script::WriteLua& writer) override;
  // Draws the knob between the state image and the text.
  void OnPostRender() override;
  virtual bool IsVertical() const = 0;

  // Clamped into 0..1; fires nothing.
  void SetValue(float value);
  // The stored value when exact or continuous, else the nearest stop.
  float GetValue(bool exact) const;
  void SnapToStep();
  void SetKnobImage(const std::string& name);
  void FitKnob();

  float m_Value = 0.0f;
  int32_t m_StepCount = 0;
  math::Vec2 m_KnobSize{0.0f, 0.0f};
  bool m_Dragging = false;
  bool m_FollowWhileDown = true;
  bool m_UseMouseWheel = true;
  float m_MouseWheelSpeed = 0.05f;
  bool m_EnableInput = true;
  bool m_HideDisabled = false;
  bool m_FitButton = false;
  // A release only ends the drag: the knob stays where the last held frame
  // put it and no release event fires (set by code, never read from a layout).
  bool m_IgnoreRelease = false;

 protected:
  void CopySliderTo(UISliderBase& target) const;

 private:
  float Length() const { return IsVertical() ? m_Size.y : m_Size.x; }
  void ApplyPointer(const math::Vec2& point);
};

class UISlider : public UISliderBase {
 public:
  explicit UISlider(UIWidget* parent = nullptr, const std::string& name = std::string());
  UIWidget* CreateNew() override;
  bool IsVertical() const override { return false; }
};

class UIVerSlider : public UISliderBase {
 public:
  explicit UIVerSlider(UIWidget* parent = nullptr, const std::string& name = std::string());
  UIWidget* CreateNew() override;
  bool IsVertical() const override { return true; }
};

}  // namespace ui
