#pragma once
// A node of the widget tree. The widget framework fills in the tree, drawing
// and input; what is here is the part the application object touches on the
// loading screen and for the version text.

#include <string>

namespace ui {

class UIProgress;

class UIWidget {
 public:
  UIWidget() = default;
  virtual ~UIWidget() = default;
  UIWidget(const UIWidget&) = delete;
  UIWidget& operator=(const UIWidget&) = delete;

  void SetVisible(bool visible) { m_Visible = visible; }
  bool IsVisible() const { return m_Visible; }
  void SetText(const std::string& text) { m_Text = text; }
  const std::string& GetText() const { return m_Text; }

  // No widget has children yet.
  UIWidget* FindChild(const std::string& /*name*/) { return nullptr; }
  // The child of that name when it is a progress bar.
  UIProgress* FindProgress(const std::string& /*name*/) { return nullptr; }
  // Draws the tree; with forced set, also when the widget is hidden.
  virtual void Render(bool /*forced*/) {}

 private:
  bool m_Visible = true;
  std::string m_Text;
};

}  // namespace ui
