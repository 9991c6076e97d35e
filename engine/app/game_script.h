#pragma once
// The operations scripts and settings screens call to switch the language and
// the fonts. The application makes one at each start-up and deletes it at
// unload and shutdown; the language work fills in the operations.

class GameScript {
 public:
  GameScript() = default;
  virtual ~GameScript() = default;
  GameScript(const GameScript&) = delete;
  GameScript& operator=(const GameScript&) = delete;

  // The application's object; none before the start-up.
  static GameScript* Instance();
};
