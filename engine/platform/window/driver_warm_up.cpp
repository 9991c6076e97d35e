#include "engine/platform/window/driver_warm_up.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "engine/platform/system/shared_library.h"
#include "engine/util/engine_thread.h"

namespace platform {
namespace {

// Only the calls the warm-up makes, from the libraries the toolkit and the
// GL context load anyway.
struct XDisplay;
struct WarmUpCalls {
  XDisplay* (*open)(const char*) = nullptr;
  int (*close)(XDisplay*) = nullptr;
  int (*defaultScreen)(XDisplay*) = nullptr;
  int (*free)(void*) = nullptr;
  void** (*getConfigs)(XDisplay*, int, int*) = nullptr;
};

class WarmUp {
 public:
  ~WarmUp() { End(); }

  void Start() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Started) return;
    m_Started = true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    m_Thread = util::EngineThread([this] { Run(); });
  }

  void End() {
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_Ending = true;
    }
    m_Wake.notify_all();
    if (m_Thread.Joinable()) m_Thread.Join();
  }

 private:
  void Run() {
    static const SharedLibrary x11("libX11.so.6");
    static const SharedLibrary glx("libGLX.so.0");
    WarmUpCalls c;
    if (!x11.Bind("XOpenDisplay", &c.open) || !x11.Bind("XCloseDisplay", &c.close) ||
        !x11.Bind("XDefaultScreen", &c.defaultScreen) || !x11.Bind("XFree", &c.free) ||
        !glx.Bind("glXGetFBConfigs", &c.getConfigs))
      return;
    XDisplay* display = c.open(nullptr);
    if (!display) return;
    int count = 0;
    if (void** configs = c.getConfigs(display, c.defaultScreen(display), &count)) c.free(configs);
    // Closing the connection gives up its hold on the driver: it stays open
    // until the program's own context holds the driver too.
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Wake.wait(lock, [this] { return m_Ending; });
    lock.unlock();
    c.close(display);
  }

  std::mutex m_Lock;
  std::condition_variable m_Wake;
  util::EngineThread m_Thread;
  bool m_Started = false;
  bool m_Ending = false;
};

WarmUp& TheWarmUp() {
  static WarmUp s_WarmUp;
  return s_WarmUp;
}

}  // namespace

void StartDriverWarmUp() { TheWarmUp().Start(); }

void EndDriverWarmUp() { TheWarmUp().End(); }

}  // namespace platform
