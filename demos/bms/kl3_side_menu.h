#pragma once
// The map's side menu; until it is built it only keeps the panel it was
// given and the state its back button leads to.

#include <string>

namespace ui {
class UIWidget;
}

class KL3SideMenu {
 public:
  void Init(ui::UIWidget* root, const std::string& backState) {
    m_Root = root;
    m_BackState = backState;
  }
  void Tick(float /*dt*/) {}

  ui::UIWidget* GetRoot() const { return m_Root; }
  const std::string& GetBackState() const { return m_BackState; }

 private:
  ui::UIWidget* m_Root = nullptr;
  std::string m_BackState;
};
