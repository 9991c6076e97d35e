#pragma once
// Sleep, session lock and the screen saver as the desktop's message bus tells
// them: the login manager's sleep and lock signals on the system bus, the
// screen saver's on the session bus. The window takes them on its own event
// thread, with the toolkit's events, as window events. Without a bus those
// events never come; that is logged once and nothing else changes.

#include <deque>

#include "engine/platform/window/window_event.h"

struct sd_bus;

namespace platform {

class SessionBus {
 public:
  SessionBus() = default;
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  // Connects to both buses and asks for the signals; again after Close.
  void Open();
  void Close();
  // Appends the events of every signal that arrived since the last call.
  void Poll(std::deque<WindowEvent>& out);
  // What the signal handlers hand over while Poll runs.
  void Push(eWindowEvent::Val kind);

 private:
  // Runs the connection's waiting messages; a broken one is closed.
  void Drain(sd_bus*& bus, const char* name);

  sd_bus* m_System = nullptr;
  sd_bus* m_Session = nullptr;
  std::deque<WindowEvent>* m_Out = nullptr;  // only while Poll runs
  // A missing bus is told once, however often the window is made again.
  bool m_ToldNoSystemBus = false;
  bool m_ToldNoSessionBus = false;
};

}  // namespace platform
