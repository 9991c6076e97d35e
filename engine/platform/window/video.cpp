#include "engine/platform/window/video.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/platform/system/driver_leaks.h"
#include "engine/util/logger.h"

namespace platform {
namespace {

// Connections to the display server tried before there counts as none: about
// two seconds in all.
constexpr int kVideoTries = 9;

void StopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

bool StartVideo() {
  // The window procedure decides what closing means (it may ask first), so
  // closing the window must not turn into a quit request of its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The focus code decides itself when a full-screen window is minimised and
  // the desktop mode restored.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  const char* driver = nullptr;
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      KL3_LOG(MSG_ERROR, "No video output: ", SDL_GetError());
      return false;
    }
    driver = SDL_GetCurrentVideoDriver();
    // Without a display the toolkit falls back to drivers that show nothing; a
    // game window nobody can see is no window. Asked for by name they are fine.
    if ((asked && *asked) || !driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0))
      break;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // An X server that many clients connect to at once turns new connections
    // away while its queue of them is full (the connect fails at once with
    // EAGAIN); the toolkit takes that for no display. A named display is
    // tried again a little later before it counts as missing.
    if (!display || !*display || attempt == kVideoTries) {
      KL3_LOG(MSG_ERROR, "No video output: no display to open a window on");
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
  }
#if !defined(__SANITIZE_ADDRESS__)
  static const bool stopAtExit = (std::atexit(&StopVideo), true);
  (void)stopAtExit;
#else
  // Unloading the driver at exit would leave its blocks in modules the leak
  // checker can no longer name, so nothing below could be told apart.
  (void)&StopVideo;
#endif
  KL3_LOG(MSG_INIT, "Video driver: ", driver);
  return true;
}

}  // namespace

bool EnsureVideo() {
  // Whoever stops the toolkit (a tool or a test that asked for another
  // driver) lets the next caller start it again under the driver asked then;
  // a start that failed is not tried again.
  static bool failed = false;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (failed) return false;
  failed = !StartVideo();
  return !failed;
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return platform::kDriverLeakSuppressions; }
// Weak, so that a test program which sets its own options takes them.
extern "C" __attribute__((weak)) const char* __asan_default_options() { return platform::kSanitizerDefaultOptions; }
#endif
