#pragma once
// The state of 512 virtual keys and the events made from it: key down and up
// from the window procedure (auto-repeat sends nothing new), characters, and
// key held once per frame for every key that is down.

#include <cstdint>
#include <vector>

namespace input {

struct KeyState {
  int32_t m_Code = 0;
  bool m_Changed = false;
  bool m_Down = false;
  float m_ChangeTime = 0.0f;
};

class Keyboard;

class KeyboardListener {
 public:
  explicit KeyboardListener(Keyboard* keyboard = nullptr);  // registers with the program's keyboard by default
  virtual ~KeyboardListener();
  KeyboardListener(const KeyboardListener&) = delete;
  KeyboardListener& operator=(const KeyboardListener&) = delete;

  virtual void KeyDown(const KeyState& key) {}
  virtual void KeyUp(const KeyState& key) {}
  virtual void CharEntered(int32_t character) {}
  virtual void KeyHeld(const KeyState& key) {}

  bool m_Enabled = true;
  Keyboard* m_Keyboard = nullptr;  // cleared when the keyboard goes first
};

class Keyboard {
 public:
  static constexpr int32_t kKeyCount = 512;
  using TimeFunc = float (*)();

  static Keyboard& Instance();

  Keyboard();
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  void KeyDown(int32_t code);
  void KeyUp(int32_t code);
  void CharEntered(int32_t character);
  // False when the window was away: every key is then forgotten.
  bool Tick(float frameTime);
  void IdleTick(float frameTime) { m_IdleTime += frameTime; }
  void ResetIdle() { m_IdleTime = 0.0f; }

  bool IsKeyDown(int32_t code) const;
  // Went down since the last tick.
  bool IsKeyPressed(int32_t code) const;
  const KeyState* GetKeyState(int32_t code) const;

  void Register(KeyboardListener* listener);
  void Unregister(KeyboardListener* listener);

  KeyState m_Keys[kKeyCount];
  std::vector<KeyboardListener*> m_Listeners;  // in registration order
  float m_IdleTime = 0.0f;
  // The frame timer's total time unless a test sets its own clock.
  TimeFunc m_Clock;

 private:
  static bool InRange(int32_t code) { return code >= 0 && code < kKeyCount; }
  template <typename Call>
  void Dispatch(Call call);

  int32_t m_Dispatching = 0;
  bool m_HasGaps = false;
};

// Either key of that kind is held.
bool IsCtrlDown();
bool IsShiftDown();
bool IsAltDown();

}  // namespace input
