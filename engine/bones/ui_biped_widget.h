#pragma once
// A widget showing a skeletal character standing on the middle of its bottom
// edge (or centred in it), laid out again whenever the widget's rectangle
// changes. It lives with the characters, above the UI framework, and reaches
// the UI manager's factory through the maker it installs there.

#include <string>

#include "engine/bones/biped_instance.h"
#include "engine/ui/ui_widget.h"

namespace ui {

class UIBipedWidget : public UIWidget {
 public:
  explicit UIBipedWidget(UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  void ReloadResources() override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;

  // The animation by name, with its bone pictures; an empty name clears it.
  void SetBiped(const std::string& name);
  // The character's scale when BipedScale is 0 or less: the largest that
  // keeps its unscaled extent (the larger of its stored and its posed box on
  // each axis) inside the widget; 1 for a widget or a figure without area.
  float FitScale();

  bones::BipedInstance m_Biped;
  math::Vec2 m_BipedOffset{0.0f, 0.0f};
  float m_BipedScale = 1.0f;
  bool m_CenterBiped = false;
  bool m_LayoutDirty = true;
  math::Vec2 m_LastPosition{0.0f, 0.0f};
  math::Vec2 m_LastSize{0.0f, 0.0f};

 private:
  bool HasArea() const { return m_Size.x > 0.0f && m_Size.y > 0.0f; }
  // The character's scale and anchor for the widget's rectangle.
  void LayOut();
};

}  // namespace ui
