#pragma once
// The map's side menu; until it is built it only keeps the panel it was
// given, the state its back button leads to and the store it owns.

#include <memory>
#include <string>

#include "demos/bms/kl3_store_ui.h"

namespace ui {
class UIWidget;
}

class KL3SideMenu {
 public:
  void Init(ui::UIWidget* root, const std::string& backState) {
    m_Root = root;
    m_BackState = backState;
  }
  void Tick(float dt) { m_Store.Tick(dt); }

  ui::UIWidget* GetRoot() const { return m_Root; }
  const std::string& GetBackState() const { return m_BackState; }
  KL3StoreUI* GetStoreUI() { return &m_Store; }

 private:
  ui::UIWidget* m_Root = nullptr;
  std::string m_BackState;
  KL3StoreUI m_Store;
};
