#pragma once
// Developer hot keys that reload content while the program runs: Ctrl+Alt
// with a key runs that key's reload action. Switched on only in developer
// builds.

#include <cstdint>

#include "engine/input/keyboard.h"
#include "engine/num/named_set.h"

class AutoReload : public input::KeyboardListener {
 public:
  using Callback = void (*)(void* user);

  struct ReloadData {
    int32_t m_KeyCode = 0;
    Callback m_Callback = nullptr;
    void* m_User = nullptr;
  };

  // Made on first use, registered with the program's keyboard.
  static AutoReload& Instance();

  // Ctrl+Alt+F reloads the fonts, Ctrl+Alt+I releases every unlocked resource.
  explicit AutoReload(input::Keyboard* keyboard = nullptr);

  // The first action of a key stays.
  void AddReload(int32_t keyCode, Callback callback, void* user);
  void SetEnabled(bool enabled) { m_Enabled = enabled; }
  bool IsEnabled() const { return m_Enabled; }

  void KeyDown(const input::KeyState& key) override;

 private:
  num::NamedSet<ReloadData*> m_Reloads;
};
