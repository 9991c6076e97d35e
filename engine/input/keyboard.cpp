/*
 * Turns raw key and character messages into listener events and keeps the table of key states that
 * the queries read. KeyDown and KeyUp update a key before they dispatch, so a listener that asks
 * the keyboard sees the new state. Tick then clears the change marks and reports held keys, so
 * code that relies on IsKeyPressed has to run before it. Listeners are held as plain pointers, not
 * owned: they register on construction and leave on destruction.
 */
#include "engine/input/keyboard.h"

#include <algorithm>

#include "engine/input/key_codes.h"
#include "engine/input/window_link.h"
#include "engine/platform/window/window.h"
#include "engine/util/frame_timer.h"

namespace input {
namespace {

float FrameTimerTotal() { return util::FrameTimer::Instance().m_TotalTime; }

}  // namespace

KeyboardListener::KeyboardListener(Keyboard* keyboard) : m_Keyboard(keyboard ? keyboard : &Keyboard::Instance()) {
  m_Keyboard->Register(this);
}

KeyboardListener::~KeyboardListener() {
  if (m_Keyboard) m_Keyboard->Unregister(this);
}

Keyboard& Keyboard::Instance() {
  static Keyboard keyboard;
  return keyboard;
}

Keyboard::Keyboard() : m_Clock(&FrameTimerTotal) {
  for (int32_t i = 0; i < kKeyCount; ++i) m_Keys[i].m_Code = i;
}

Keyboard::~Keyboard() {
  for (KeyboardListener* l : m_Listeners) {
    if (l) l->m_Keyboard = nullptr;
  }
}

template <typename Call>
void Keyboard::Dispatch(Call call) {
  // A listener leaving during the walk leaves a gap that is closed afterwards,
  // so no one is skipped or visited twice.
  ++m_Dispatching;
  for (size_t i = 0; i < m_Listeners.size(); ++i) {
    KeyboardListener* l = m_Listeners[i];
    if (l && l->m_Enabled) call(*l);
  }
  // Only the outermost walk closes gaps. A listener may cause another event from inside its call,
  // and erasing then would shift the entries the outer loop still indexes.
  if (--m_Dispatching == 0 && m_HasGaps) {
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), nullptr), m_Listeners.end());
    m_HasGaps = false;
  }
}

void Keyboard::KeyDown(int32_t code) {
  m_IdleTime = 0.0f;
  if (!InRange(code)) return;
  KeyState& k = m_Keys[code];
  k.m_Changed = !k.m_Down;
  k.m_Down = true;
  // Auto-repeat ends here: a second KeyDown(65) without a release finds m_Down already true, so
  // m_ChangeTime keeps the time of the first press.
  if (!k.m_Changed) return;
  k.m_ChangeTime = m_Clock();
  Dispatch([&](KeyboardListener& l) { l.KeyDown(k); });
}

void Keyboard::KeyUp(int32_t code) {
  m_IdleTime = 0.0f;
  if (!InRange(code)) return;
  KeyState& k = m_Keys[code];
  k.m_Changed = k.m_Down;
  k.m_Down = false;
  if (!k.m_Changed) return;
  k.m_ChangeTime = m_Clock();
  Dispatch([&](KeyboardListener& l) { l.KeyUp(k); });
}

void Keyboard::CharEntered(int32_t character) {
  m_IdleTime = 0.0f;
  // Control characters such as backspace (8) and return (13) are not passed on as text, though
  // they have already reset the idle time.
  if (character < 32) return;
  Dispatch([&](KeyboardListener& l) { l.CharEntered(character); });
}

bool Keyboard::Tick(float frameTime) {
  m_IdleTime += frameTime;
  WindowLink* window = GetWindowLink();
  if (window && window->IsPausedWhileInactive()) {
    // A key held while the window was away would never see its release.
    for (KeyState& k : m_Keys) {
      k.m_Changed = false;
      k.m_Down = false;
    }
    return false;
  }
  for (KeyState& k : m_Keys) {
    k.m_Changed = false;
    if (k.m_Down) Dispatch([&](KeyboardListener& l) { l.KeyHeld(k); });
  }
  return true;
}

bool Keyboard::IsKeyDown(int32_t code) const { return InRange(code) && m_Keys[code].m_Down; }

bool Keyboard::IsKeyPressed(int32_t code) const {
  return InRange(code) && m_Keys[code].m_Down && m_Keys[code].m_Changed;
}

const KeyState* Keyboard::GetKeyState(int32_t code) const { return InRange(code) ? &m_Keys[code] : nullptr; }

void Keyboard::Register(KeyboardListener* listener) {
  if (listener && std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end()) {
    m_Listeners.push_back(listener);
  }
}

void Keyboard::Unregister(KeyboardListener* listener) {
  auto it = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
  if (it == m_Listeners.end()) return;
  if (m_Dispatching > 0) {
    *it = nullptr;
    m_HasGaps = true;
  } else {
    m_Listeners.erase(it);
  }
}

// These three ask the platform directly instead of reading m_Keys, so they do not depend on which
// messages arrived or on Tick forgetting keys.
bool IsCtrlDown() { return platform::IsKeyHeld(kKeyLeftControl) || platform::IsKeyHeld(kKeyRightControl); }
bool IsShiftDown() { return platform::IsKeyHeld(kKeyLeftShift) || platform::IsKeyHeld(kKeyRightShift); }
bool IsAltDown() { return platform::IsKeyHeld(kKeyLeftAlt) || platform::IsKeyHeld(kKeyRightAlt); }

}  // namespace input
