#pragma once
// The developer console and the program's one channel for script command
// lines: a text overlay across the top of the screen with a history and an
// input line, over a script state of its own (no standard libraries).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/keyboard.h"

class Image;

namespace LuaPlus {
class LuaState;
}

namespace console {

class Console : public input::KeyboardListener {
 public:
  static constexpr size_t kMaxHistory = 50;
  // A log line this long or longer is not shown.
  static constexpr size_t kMaxLogLine = 1024;
  static constexpr uint32_t kBackgroundColour = 0x32000096u;

  static Console& Instance();

  ~Console() override;

  // Creates the console's script state and runs the file in it; a state of
  // an earlier start goes.
  void Init(const std::string& scriptPath, const std::string& fontName);
  // Runs one command line in the console's state.
  void Execute(const std::string& line);
  // Calls a script function of the console's state with one text argument,
  // handed over as a value: the text never becomes part of a command line.
  void Call(const std::string& function, const std::string& argument);
  void AddLine(const std::string& text);
  void Render();
  void SetDisabled(bool disabled) { m_Disabled = disabled; }
  // Releases the background image and closes the script state.
  void Shutdown();

  void KeyDown(const input::KeyState& key) override;
  void CharEntered(int32_t character) override;

  const std::vector<std::string>& GetHistory() const { return m_History; }
  const std::vector<std::string>& GetCommands() const { return m_Commands; }
  const std::string& GetInputLine() const { return m_InputLine; }
  int32_t GetCommandIndex() const { return m_CommandIndex; }
  bool IsDisabled() const { return m_Disabled; }
  bool HasState() const { return m_State != nullptr; }
  LuaPlus::LuaState* GetState() { return m_State; }
  float GetTextHeight() const { return m_TextHeight; }
  float GetPromptPos() const { return m_PromptPos; }
  float GetBackgroundHeight() const { return m_BackgroundHeight; }

  std::string m_FontName;
  std::string m_QuitCommand = "/q";
  int32_t m_ToggleKey = 122;  // F11
  bool m_Open = false;
  bool m_Echo = true;
  // Whether a Shift key is held; the keyboard's own answer unless a test sets another.
  bool (*m_ShiftDown)() = &input::IsShiftDown;

 private:
  Console();

  bool m_Disabled = false;
  Image* m_Background = nullptr;
  std::vector<std::string> m_History;
  std::string m_InputLine;
  LuaPlus::LuaState* m_State = nullptr;
  float m_PromptPos = 0.4f;
  float m_BackgroundHeight = 0.45f;
  float m_TextHeight = 0.35f;
  int32_t m_CommandIndex = 0;
  std::vector<std::string> m_Commands;
};

}  // namespace console
