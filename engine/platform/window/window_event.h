#pragma once
// What the window layer hands to the window procedure: one record per message,
// already in the program's terms (client pixels, buttons 0..2, virtual-key codes,
// UTF-16 code units). Nothing above the layer sees the toolkit's own events.

#include <cstdint>
#include <string>

namespace platform {

struct eWindowEvent {
  enum Val : int32_t {
    MouseMove,          // m_X, m_Y: client pixels, may lie outside the client area
    MouseButtonDown,    // m_Button
    MouseButtonUp,      // m_Button
    MouseWheel,         // m_WheelDelta
    MouseLeave,         // the pointer left the client area
    KeyDown,            // m_Key, m_AltDown
    KeyUp,              // m_Key, m_AltDown
    SysKeyDown,         // a key pressed while Alt is held, Alt itself, or F10
    SysKeyUp,           // the matching releases
    Char,               // m_Key: one UTF-16 code unit of entered text
    Size,               // m_SizeKind, m_X, m_Y: the new client size
    Close,              // the user or the system asks the window to close
    CaptureLost,        // the pointer capture went to someone else
    OrientationChanged, // the desktop was turned
    AudioDeviceChanged, // m_DeviceId: the new output device ("" = the system default)
    PowerSuspend,       // the machine is going to sleep
    PowerResume,        // the machine woke up
    SessionLock,
    SessionUnlock,
    MonitorPowerOff,    // the monitor is switching itself off
  };
};

struct eSizeKind {
  enum Val : int32_t { Restored, Minimized, Maximized };
};

struct WindowEvent {
  eWindowEvent::Val m_Kind = eWindowEvent::MouseMove;
  int32_t m_X = 0;
  int32_t m_Y = 0;
  int32_t m_Button = 0;      // 0 left, 1 right, 2 middle
  int32_t m_WheelDelta = 0;  // 120 per notch, positive away from the user
  int32_t m_Key = 0;         // virtual-key code, or the code unit of a Char
  bool m_AltDown = false;    // an Alt key was held when the key event happened
  eSizeKind::Val m_SizeKind = eSizeKind::Restored;
  std::string m_DeviceId;
};

}  // namespace platform
