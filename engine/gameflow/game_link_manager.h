#pragma once
// The more-games links. The game-flow work fills them in; until then there are
// no links to start.

#include <string>

namespace gameflow {

class GameLinkManager {
 public:
  static GameLinkManager& Instance() {
    static GameLinkManager s_Manager;
    return s_Manager;
  }
  void Init(bool /*force*/) {}
  // Loads the links' panels; there are none yet.
  void LoadPanels() {}
  // Shows the page of that name; false when there is none.
  bool ShowPage(const std::string& /*name*/) { return false; }

 private:
  GameLinkManager() = default;
};

}  // namespace gameflow
