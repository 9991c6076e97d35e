#pragma once
// A carousel of image cards: a touch-scroll widget that owns a scrolling
// image strip (vfx_scroll_data.h) and keeps the strip's position on its
// horizontal scroll fraction, fraction 1 for the first card and 0 for the
// last. A tap on the front card calls the tap callback; a tap on another card
// sends the row gliding there, and every change of the front card on the way
// calls the change callback. The class sits above the UI module and
// registers itself with the UI manager's factory (RegisterCoverflowWidget).

#include <cstdint>
#include <string>

#include "engine/math/vector.h"
#include "engine/ui/ui_touch_scroll.h"
#include "engine/vfx/vfx_scroll_data.h"

namespace ui {

class UICoverflow : public UITouchScroll {
 public:
  using Callback = void (*)(UICoverflow* widget, int32_t index, void* value);

  explicit UICoverflow(UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Load(const LuaPlus::LuaObject& table) override;
  bool SaveExtra(script::WriteLua& writer) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnMousePress(const math::Vec2& point, bool right) override;
  bool OnMouseRelease(const math::Vec2& point, bool right) override;
  UIWidget* CreateNew() override;

  // Puts the strip's position where the horizontal scroll fraction says.
  void SyncScrollData(bool immediate);
  // The place along the row: the bound list's fraction, else the widget's own.
  math::Vec2 GetRowFraction() const;
  void SetRowFraction(const math::Vec2& fraction);
  void SetTapCallback(Callback callback, void* value) { m_TapCallback = callback, m_TapValue = value; }
  void SetChangeCallback(Callback callback, void* value) { m_ChangeCallback = callback, m_ChangeValue = value; }
  vfx::VFXScrollData& GetStrip() { return m_Strip; }
  math::Vec2 ToWidgetRelative(const math::Vec2& point) const;

  vfx::VFXScrollData m_Strip;
  bool m_PartialMovement = true;
  bool m_SamplePending = false;
  float m_TapRadius;
  float m_StepSize = 0.0f;
  math::Vec2 m_ReflectionOffset{0.0f, 0.0f};
  std::string m_SampleName;
  bool m_Pressed = false;
  bool m_PressTaken = false;
  math::Vec2 m_PressPoint{0.0f, 0.0f};
  // The place along the row while no scroll list serves the widget.
  math::Vec2 m_OwnFraction{0.0f, 0.0f};
  Callback m_TapCallback = nullptr;
  void* m_TapValue = nullptr;
  Callback m_ChangeCallback = nullptr;
  void* m_ChangeValue = nullptr;

 private:
  void ApplyStripSettings();
};

void RegisterCoverflowWidget();

}  // namespace ui
