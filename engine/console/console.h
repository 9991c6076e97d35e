#pragma once
// The developer console and the program's one channel for script command
// lines. The console work fills in its script state, drawing and keys; until
// then it has no state, so no command runs.

#include <cstdint>
#include <string>

namespace console {

class Console {
 public:
  static Console& Instance() {
    static Console s_Console;
    return s_Console;
  }

  // Creates the console's script state and runs the file in it.
  void Init(const std::string& /*scriptPath*/, const std::string& /*fontName*/) {}
  // Runs one command line in the console's state.
  void Execute(const std::string& /*line*/) {}
  // Calls a script function of the console's state with one text argument,
  // handed over as a value: the text never becomes part of a command line.
  void Call(const std::string& /*function*/, const std::string& /*argument*/) {}
  // Releases the background image and closes the script state.
  void Shutdown() {}

  int32_t m_ToggleKey = 122;  // F11

 private:
  Console() = default;
};

}  // namespace console
