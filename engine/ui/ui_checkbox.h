#pragma once
// A check box: it shows its checked or its unchecked picture and flips on a
// release over it that no child takes.

#include <string>

#include "engine/ui/ui_widget.h"

namespace ui {

class UICheckBox : public UIWidget {
 public:
  static constexpr int32_t kCheckedSlot = 7;
  static constexpr int32_t kUncheckedSlot = 8;

  explicit UICheckBox(UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnMouseRelease(const math::Vec2& point, bool right) override;
  bool OnButtonRelease(const math::Vec2& point, int32_t pointer) override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;
  // The release goes to the children first, in list order; a release over
  // the box that none of them takes flips it.
  virtual bool ToggleOnRelease(const math::Vec2& point, int32_t argument, bool byButton);

  // Fires nothing.
  void SetChecked(bool on) { m_Checked = on; }
  bool IsChecked() const { return m_Checked; }

  bool m_Checked = false;
};

}  // namespace ui
