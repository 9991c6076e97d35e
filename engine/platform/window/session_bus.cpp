/*
 * Turns D-Bus signals into window events. Open connects to the two buses and registers handlers
 * that carry this object as their user pointer; Poll then dispatches the waiting messages, and the
 * handlers run inside that call and reach the caller's queue through Push. Messages are processed
 * only in Poll, so the handlers run on its caller's thread and an event comes no sooner than the
 * next Poll.
 */
#include "engine/platform/window/session_bus.h"

#include <systemd/sd-bus.h>
#include <systemd/sd-login.h>

#include <cstdlib>
#include <cstring>

#include "engine/util/logger.h"

namespace platform {
namespace {

constexpr const char* kLogin = "org.freedesktop.login1";
constexpr const char* kLoginPath = "/org/freedesktop/login1";
constexpr const char* kScreenSaver = "org.freedesktop.ScreenSaver";

// The signal's one boolean argument; false when it has none.
bool ReadFlag(sd_bus_message* message, bool& flag) {
  // sd-bus stores a "b" argument as an int, so reading straight into a bool would overwrite its
  // neighbours.
  int value = 0;
  if (sd_bus_message_read(message, "b", &value) < 0) return false;
  flag = value != 0;
  return true;
}

int OnSleep(sd_bus_message* message, void* self, sd_bus_error*) {
  bool start = false;
  if (ReadFlag(message, start)) {
    // The login manager sends PrepareForSleep with true before the machine sleeps and with false
    // after it wakes.
    static_cast<SessionBus*>(self)->Push(start ? eWindowEvent::PowerSuspend : eWindowEvent::PowerResume);
  }
  return 0;
}

int OnLock(sd_bus_message*, void* self, sd_bus_error*) {
  static_cast<SessionBus*>(self)->Push(eWindowEvent::SessionLock);
  return 0;
}

int OnUnlock(sd_bus_message*, void* self, sd_bus_error*) {
  static_cast<SessionBus*>(self)->Push(eWindowEvent::SessionUnlock);
  return 0;
}

int OnScreenSaver(sd_bus_message* message, void* self, sd_bus_error*) {
  // The screen saver starting is the monitor going dark; its end needs nothing:
  // the next input brings the focus back.
  bool active = false;
  if (ReadFlag(message, active) && active) static_cast<SessionBus*>(self)->Push(eWindowEvent::MonitorPowerOff);
  return 0;
}

sd_bus* Connect(bool system, bool& told) {
  sd_bus* bus = nullptr;
  const int rc = system ? sd_bus_open_system(&bus) : sd_bus_open_user(&bus);
  if (rc >= 0) return bus;
  if (!told) {
    told = true;
    KL3_LOG(MSG_WARNING, system ? "No system message bus (" : "No session message bus (", std::strerror(-rc),
            system ? "): sleep and session lock are not followed" : "): the screen saver is not followed");
  }
  return nullptr;
}

}  // namespace

SessionBus::~SessionBus() { Close(); }

void SessionBus::Open() {
  if (!m_System) {
    m_System = Connect(true, m_ToldNoSystemBus);
    if (m_System) {
      sd_bus_match_signal(m_System, nullptr, kLogin, kLoginPath, "org.freedesktop.login1.Manager", "PrepareForSleep",
                          &OnSleep, this);
      // Only this program's own session, where the login manager knows it.
      char* session = nullptr;
      // path stays null when no session is found, and sd-bus then matches the signal from any
      // object path. Otherwise the id is escaped into it: session 2 gives
      // /org/freedesktop/login1/session/_32.
      char* path = nullptr;
      if (sd_pid_get_session(0, &session) >= 0) {
        sd_bus_path_encode("/org/freedesktop/login1/session", session, &path);
      }
      sd_bus_match_signal(m_System, nullptr, kLogin, path, "org.freedesktop.login1.Session", "Lock",
                          &OnLock, this);
      sd_bus_match_signal(m_System, nullptr, kLogin, path, "org.freedesktop.login1.Session", "Unlock",
                          &OnUnlock, this);
      std::free(path);
      std::free(session);
    }
  }
  if (!m_Session) {
    m_Session = Connect(false, m_ToldNoSessionBus);
    if (m_Session) {
      sd_bus_match_signal(m_Session, nullptr, kScreenSaver, "/org/freedesktop/ScreenSaver", kScreenSaver,
                          "ActiveChanged", &OnScreenSaver, this);
    }
  }
}

void SessionBus::Close() {
  // The matches float on their connections and go with them.
  m_System = sd_bus_flush_close_unref(m_System);
  m_Session = sd_bus_flush_close_unref(m_Session);
}

void SessionBus::Poll(std::deque<WindowEvent>& out) {
  // The handlers have no other way to the caller's queue; clearing the pointer afterwards keeps
  // Push from writing to a deque that may be gone.
  m_Out = &out;
  Drain(m_System, "system");
  Drain(m_Session, "session");
  m_Out = nullptr;
}

void SessionBus::Drain(sd_bus*& bus, const char* name) {
  if (!bus) return;
  int rc = 0;
  // sd_bus_process does not wait: above zero means it did some work and there may be more, zero
  // that nothing is left.
  while ((rc = sd_bus_process(bus, nullptr)) > 0) {
  }
  if (rc < 0) {
    KL3_LOG(MSG_WARNING, "The ", name, " message bus went away (", std::strerror(-rc), ")");
    // bus refers to the member, so that becomes null here; later polls skip this connection until
    // Open makes a new one.
    bus = sd_bus_close_unref(bus);
  }
}

void SessionBus::Push(eWindowEvent::Val kind) {
  if (!m_Out) return;
  WindowEvent ev;
  ev.m_Kind = kind;
  m_Out->push_back(ev);
}

}  // namespace platform
