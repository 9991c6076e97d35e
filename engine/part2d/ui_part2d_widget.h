#pragma once
// The "part2d" widget kind: a particle system that emits over the widget's
// rectangle every frame and is drawn with its panel, or, with ForceOnTop, in
// the UI's second pass over the panel's other widgets. It lives with the
// particle systems, above the UI, and registers itself with the UI manager's
// factory (InstallParticleWidget).

#include <string>

#include "engine/ui/ui_widget.h"

namespace part2d {
class Part2D;
// Makes "part2d" widgets of this class from then on.
void InstallParticleWidget();
}  // namespace part2d

namespace ui {

class UIPart2DWidget : public UIWidget {
 public:
  explicit UIPart2DWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
  ~UIPart2DWidget() override;

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  void RenderOverlay() override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;

  // The running system stays, with a warning, when the name is the one loaded;
  // an empty name lets the system go. A file that does not load leaves the
  // new system empty.
  void SetPartFile(const std::string& file);
  part2d::Part2D* GetSystem() const { return m_System; }

  bool m_ForceOnTop = false;

 private:
  // Only while the UI has a camera.
  void DrawSystem();

  part2d::Part2D* m_System = nullptr;
};

}  // namespace ui
