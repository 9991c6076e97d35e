#pragma once
// The friends' ranking panel inside the level start popup. The game has no
// friends' scores to show, so the panel stays empty: it only remembers where
// it is attached.

#include <cstdint>

namespace ui {
class UIWidget;
}

class KL3FriendsLeaderboardUI {
 public:
  void Attach(ui::UIWidget* root, int32_t levelID) {
    m_Root = root;
    m_LevelID = levelID;
  }
  void Detach() { m_Root = nullptr; }
  void UpdateVisibility(float /*dt*/) {}
  ui::UIWidget* GetRoot() const { return m_Root; }
  int32_t GetLevelID() const { return m_LevelID; }

 private:
  ui::UIWidget* m_Root = nullptr;
  int32_t m_LevelID = 0;
};
