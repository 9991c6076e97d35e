// A bad-data line opens a desktop box in the developer build, for the
// developer at the desk; an unattended run (KL3_UNATTENDED=1) turns the box
// into a line instead, so that nothing waits for a click. The game runs on an
// X server of the test's own, where the test looks for the box's window: the
// toolkit shows its boxes through the desktop's box program, here a stand-in
// of the test's that waits, as a person's desktop does, until it is closed.
#include "tests/game/program/program_fixture.h"
#include <gtest/gtest-spi.h>
// After the test framework: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>

namespace programtest {
namespace {

// An X server of the test's own, with no access control, on a display number
// the server picks itself; ended with the test.
class OwnServer {
 public:
  OwnServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    m_Pid = fork();
    if (m_Pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-ac", "-noreset", "-nolisten", "tcp", "-screen", "0", "1366x768x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (m_Pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) m_Name = ":" + number;
  }
  ~OwnServer() {
    if (m_Pid <= 0) return;
    kill(m_Pid, SIGTERM);
    waitpid(m_Pid, nullptr, 0);
  }
  const std::string& Name() const { return m_Name; }

 private:
  pid_t m_Pid = -1;
  std::string m_Name;
};

// Top-level windows whose title is the caption; each is asked to close as the
// desktop's close button would, when close is set. The count found.
int BoxesTitled(Display* display, const char* caption, bool close) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  int found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  for (unsigned int i = 0; i < count; ++i) {
    // The title as its bytes, whichever encoding the box program gave it
    // (a plain string, or UTF-8 as the toolkit's own box sets it).
    XTextProperty title{};
    if (!XGetWMName(display, children[i], &title) || !title.value) continue;
    const bool match = title.format == 8 && std::string(reinterpret_cast<const char*>(title.value), title.nitems) == caption;
    XFree(title.value);
    if (!match) continue;
    ++found;
    if (!close) continue;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = children[i];
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, children[i], False, NoEventMask, &event);
  }
  XFlush(display);
  if (children) XFree(children);
  return found;
}

class MessageBoxProgramTest : public ProgramTest {
 protected:
  struct Watched {
    Outcome run;
    int boxesSeen = 0;  // the most bad-data boxes open at one look
  };

  // Level 3's board is refused as a bad-data line; the run plays it on the own
  // server while the test watches that server for the bad-data box and closes
  // each box it sees.
  Watched PlayTheRefusedLevel(const OwnServer& server, const std::string& environment) {
    const fs::path lines = m_Home / "lines.txt";
    {
      std::ofstream out(lines, std::ios::trunc);
      NewTraveller(out);
      out << "Later(3.2, \"LOG('to the level') PlayLevel(3)\")\n";
      out << "Later(7.0, 'Quit()')\n";
    }
    Watched watched;
    std::atomic<bool> done{false};
    std::thread game([&] {
      watched.run = Start("DISPLAY=" + server.Name() + " SDL_AUDIODRIVER=dummy " + environment +
                              " KL3_CONSOLE_LINES='" + lines.string() + "'",
                          200000);
      done = true;
    });
    Display* display = XOpenDisplay(server.Name().c_str());
    EXPECT_NE(display, nullptr) << server.Name();
    while (!done) {
      if (display) watched.boxesSeen = std::max(watched.boxesSeen, BoxesTitled(display, "BAD DATA", true));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    game.join();
    if (display) XCloseDisplay(display);
    return watched;
  }

  static constexpr const char* kWhy = "Refusing the tile grid of levels/level03.lua";
};

TEST_F(MessageBoxProgramTest, ABadDataBoxOpensForTheDeveloperAndAnUnattendedRunLogsItInstead) {
  const OwnServer server;
  ASSERT_FALSE(server.Name().empty()) << "no X server of the test's own (Xvfb)";
  ASSERT_TRUE(RepackWith({{"levels/level03.lua", "TileData = { Width = 100000, Height = 100000, Tiles = {} }\n"}}));
#if defined(KL3_DEVELOPER_BUILD)
  const bool developer = true;
#else
  const bool developer = false;
#endif

  // Nothing asks otherwise: the developer build opens the box and waits for
  // it (the test closes it); the game as shipped shows a player none. The
  // desktop's box program is the test's own, first on the game's PATH.
  const fs::path boxes = m_Home / "boxes";
  fs::create_directories(boxes);
  fs::create_symlink(KL3_FAKE_DESKTOP_BOX, boxes / "zenity");
  const Watched attended =
      PlayTheRefusedLevel(server, "KL3_UNATTENDED= PATH='" + boxes.string() + ":" + PathWithoutDesktopChooser() + "'");
  EXPECT_EQ(attended.run.code, 0) << attended.run.log;
  EXPECT_TRUE(InOrder(attended.run.log, {"to the level", kWhy, "Gameflow manager shutdown"})) << attended.run.log;
  EXPECT_EQ(attended.run.err.find(platform::kUnattendedBoxPrefix), std::string::npos) << attended.run.err;
  if (developer) {
    EXPECT_GE(attended.boxesSeen, 1) << attended.run.log;
  } else {
    EXPECT_EQ(attended.boxesSeen, 0) << attended.run.log;
  }

  // Unattended: no box opens; the developer build tells the box on standard
  // error and in the log instead.
  ExpectBox("BAD DATA");
  const Watched unattended = PlayTheRefusedLevel(server, "");
  EXPECT_EQ(unattended.run.code, 0) << unattended.run.log;
  EXPECT_TRUE(InOrder(unattended.run.log, {"to the level", kWhy, "Gameflow manager shutdown"})) << unattended.run.log;
  EXPECT_EQ(unattended.boxesSeen, 0) << unattended.run.log;
  const std::string told = std::string(platform::kUnattendedBoxPrefix) + "BAD DATA: ";
  if (developer) {
    EXPECT_NE(unattended.run.err.find(told), std::string::npos) << unattended.run.err;
    EXPECT_TRUE(InOrder(unattended.run.log, {kWhy, "Message box not shown (KL3_UNATTENDED): BAD DATA: "}))
        << unattended.run.log;
  } else {
    EXPECT_EQ(unattended.run.err.find(told), std::string::npos) << unattended.run.err;
  }
}

// A box no test expects ends the run at once and fails the test with its text:
// here the display set-up's box on a portrait desktop too small for the window.
TEST_F(MessageBoxProgramTest, AnUnexpectedBoxFailsTheTestNamingIt) {
  const auto started = std::chrono::steady_clock::now();
  Outcome run;
  std::string failures;
  {
    ::testing::TestPartResultArray results;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      run = Start("SDL_AUDIODRIVER=dummy", 200000, true, "600x1000");
    }
    for (int i = 0; i < results.size(); ++i) failures += results.GetTestPartResult(i).message();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_NE(failures.find("The game met a desktop box the test does not expect: "), std::string::npos) << failures;
  EXPECT_NE(failures.find(std::string(platform::kUnattendedBoxPrefix) + ": Please turn your screen to landscape."),
            std::string::npos)
      << failures << run.log;
  EXPECT_LT(seconds, 60.0) << run.log;
}

}  // namespace
}  // namespace programtest
