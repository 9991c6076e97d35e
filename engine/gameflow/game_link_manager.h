#pragma once
// The more-games links. The game-flow work fills them in; until then there are
// no links to start.

namespace gameflow {

class GameLinkManager {
 public:
  static GameLinkManager& Instance() {
    static GameLinkManager s_Manager;
    return s_Manager;
  }
  void Init(bool /*force*/) {}

 private:
  GameLinkManager() = default;
};

}  // namespace gameflow
