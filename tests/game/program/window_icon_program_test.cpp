// The running game's window carries the content's icon: read back from the X
// server, the window manager's icon property of the game's own window holds
// the picture of branding/icon.png.
#include <gtest/gtest.h>
// After the test framework: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_sweep.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The value of a 32-bit cardinal property; Xlib hands such items over as longs.
std::vector<unsigned long> Cardinals(Display* display, Window window, const char* name) {
  const Atom atom = XInternAtom(display, name, True);
  std::vector<unsigned long> out;
  if (atom == None) return out;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, atom, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    out.assign(items, items + count);
  }
  if (data) XFree(data);
  return out;
}

// The top-level window the process owns, as its own property says; 0 when none yet.
Window WindowOf(Display* display, pid_t pid) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    const std::vector<unsigned long> owner = Cardinals(display, children[i], "_NET_WM_PID");
    if (!owner.empty() && static_cast<pid_t>(owner[0]) == pid) found = children[i];
  }
  if (children) XFree(children);
  return found;
}

TEST(WindowIconProgramTest, TheGamesWindowShowsTheContentsIcon) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) GTEST_SKIP() << "no display";
  const fs::path home = testsupport::TestTempPath("icon");
  fs::remove_all(home);
  fs::create_directories(home);
  // The game runs in its folder, long enough to be looked at; it is ended below.
  // Its standard error is kept: a game that ended badly shows why.
  const fs::path errors = home / "stderr.txt";
  const std::string command = "cd '" + std::string(KL3_BINARY_DIR) + "/demos/bms' && XDG_DATA_HOME='" +
                              home.string() + "' KL3_EXIT_AFTER_FRAMES=100000 exec ./brindlemoorsaga >/dev/null 2>'" +
                              errors.string() + "'";
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);

  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  std::vector<unsigned long> icon;
  for (int i = 0; i < 300 && icon.empty(); ++i) {
    if (const Window window = WindowOf(display, pid)) icon = Cardinals(display, window, "_NET_WM_ICON");
    if (icon.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  XCloseDisplay(display);
  // Ended like a window closed by the desktop.
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream err(errors);
  const std::string stderrText((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  fs::remove_all(home);
  // The window handler turns the signal into a quit: the game ends as when its window is closed.
  EXPECT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM))
      << "status " << status << "\n--- standard error of the game ---\n" << stderrText;

  // Width, height, then the texels 0xAARRGGBB row by row.
  ASSERT_GE(icon.size(), 2u) << "no icon on the game's window";
  ASSERT_EQ(icon[0], 64u);
  ASSERT_EQ(icon[1], 64u);
  ASSERT_EQ(icon.size(), 2u + 64u * 64u);
  const auto at = [&](int x, int y) { return static_cast<uint32_t>(icon[2 + y * 64 + x]); };
  EXPECT_EQ(at(0, 0) >> 24, 0u) << "the corners are clear";
  const uint32_t star = at(32, 32), disc = at(32, 4);
  EXPECT_EQ(star >> 24, 0xFFu);
  EXPECT_GT(star & 0xFFu, 0xB0u) << std::hex << star;  // pale: blue high as well
  EXPECT_EQ(disc >> 24, 0xFFu);
  EXPECT_GT((disc >> 16) & 0xFFu, 0xC0u) << std::hex << disc;  // amber: red high, blue low
  EXPECT_LT(disc & 0xFFu, 0x40u) << std::hex << disc;
}

}  // namespace
