// Display queries, clipboard, links and the one-copy lock.
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/input/clipboard.h"
#include "engine/platform/system/instance_lock.h"
#include "engine/platform/system/open_url.h"
#include "engine/platform/window/display.h"
#include "tests/platform/handler_fixture.h"
#include "tests/platform/sdl_events.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

TEST(DisplayTest, DesktopModeIsAmongTheOfferedModes) {
  // Chosen before the first display query, because SDL reads the driver setting when its video
  // part starts.
  testutil::UseDummyVideo();
  platform::DisplayMode desktop;
  ASSERT_TRUE(platform::GetDesktopMode(desktop));
  EXPECT_GT(desktop.m_Width, 0u);
  EXPECT_GT(desktop.m_Bits, 0u);
  int32_t w = 0, h = 0;
  ASSERT_TRUE(platform::GetScreenSize(w, h));
  EXPECT_EQ(static_cast<uint32_t>(w), desktop.m_Width);
  EXPECT_EQ(static_cast<uint32_t>(h), desktop.m_Height);
  bool found = false;
  for (const platform::DisplayMode& m : platform::GetDisplayModes()) {
    // Only the size is compared, so an offered mode of the same width and height but another
    // colour depth counts as a match.
    found = found || (m.m_Width == desktop.m_Width && m.m_Height == desktop.m_Height);
  }
  EXPECT_TRUE(found);
}

TEST(ClipboardTest, TextMakesTheRoundTripAsUtf8) {
  testutil::UseDummyVideo();
  // The two characters outside ASCII cover both longer encodings: U+00E9 comes back as the two
  // bytes C3 A9 and U+2713 as the three bytes E2 9C 93.
  ASSERT_TRUE(input::SetClipboardText(u"caf\u00e9 \u2713"));
  std::string out;
  ASSERT_TRUE(input::GetClipboardText(out));
  EXPECT_EQ(out, "caf\xC3\xA9 \xE2\x9C\x93");
  // Setting an empty text succeeds, yet reading it back reports false: callers cannot tell an
  // empty text from no text by the return value.
  ASSERT_TRUE(input::SetClipboardText(u""));
  EXPECT_FALSE(input::GetClipboardText(out));
}

TEST(OpenUrlTest, OnlyAbsoluteWebAddressesPass) {
  // The rows come in near pairs that differ in one rule. The scheme may be in any case but must be
  // http or https with two slashes and a host after them. A port must be digits and in range, so
  // 8443 passes while 99999999 and "8o" fail. A bracketed IPv6 host needs its closing bracket.
  // Semicolon, dollar and parentheses pass in a path, while a backtick, quote, space or line break
  // does not.
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"http://example.com", true},
      {"HTTPS://Example.COM/path?q=1#top", true},
      {"https://user@host.example:8443/", true},
      {"http://[::1]:8080/x", true},
      {"http://example.com/a;b$(id)", true},  // harmless without a shell; passed on unchanged
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"example.com", false},
      {"http://", false},
      {"http:/example.com", false},
      {"http://exa mple.com", false},
      {"http://example.com/\n", false},
      {"http://example.com/`id`", false},
      {"http://example.com/\"x\"", false},
      {"http://ex!ample.com", false},
      {"http://example.com:99999999/", false},
      {"http://example.com:8o/", false},
      {"http://[::1/", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsWebAddress(c.text), c.ok) << c.text;
}

TEST(OpenUrlTest, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  testutil::TempDir dir;
  const std::string out = dir / "opened.txt";
  const std::string script = dir.Write("xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$KL3_TEST_OUT.tmp\"\n"
                                                   "mv \"$KL3_TEST_OUT.tmp\" \"$KL3_TEST_OUT\"\n");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  const std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
  // The temporary folder goes first in PATH, so the script is found before an installed xdg-open.
  // The output path travels in the environment, which leaves the argument list to the address
  // alone.
  setenv("PATH", (dir.Path() + ":" + savedPath).c_str(), 1);
  setenv("KL3_TEST_OUT", out.c_str(), 1);
  const std::filesystem::path savedDir = std::filesystem::current_path();
  // Anything created under a relative name by a child process lands in the temporary folder, where
  // the test looks for it.
  std::filesystem::current_path(dir.Path());

  const std::string url = "http://example.com/a;touch%20pwned;b$(touch pwned2)";
  EXPECT_FALSE(platform::OpenUrl(url));  // the space is refused
  const std::string ok = "http://example.com/a;touch;pwned$(touch)";
  ASSERT_TRUE(platform::OpenUrl(ok));
  std::string got;
  // The script runs in another process and may finish after OpenUrl returns, so the result is
  // awaited for up to 200 x 10 ms, about two seconds.
  for (int i = 0; i < 200 && got.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    got = testutil::TempDir::Read(out);
  }
  setenv("PATH", savedPath.c_str(), 1);
  std::filesystem::current_path(savedDir);
  // The leading 1 is the argument count: an address split into several arguments would change the
  // number, and one altered on the way would change the text.
  EXPECT_EQ(got, "1|" + ok);
  EXPECT_FALSE(std::filesystem::exists(dir / "touch"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));

  testutil::LogCapture log;
  EXPECT_FALSE(platform::OpenUrl("file:///etc/passwd"));
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Refusing to open a link that is not a web address: file:///etc/passwd"), 1);
}

TEST(InstanceLockTest, SecondHolderIsRefusedAndAsksTheFirstToComeForward) {
  testutil::TempDir dir;
  const std::string path = dir / "game.lock";
  // The request flag is static and shared by the whole process, so one left by an earlier test is
  // taken away first.
  platform::InstanceLock::TakeRaiseRequest();
  platform::InstanceLock first;
  ASSERT_TRUE(first.Acquire(path));
  EXPECT_TRUE(first.IsHeld());
  // The file holds the owner's process number as plain decimal text, with no line break after it.
  EXPECT_EQ(testutil::TempDir::Read(path), std::to_string(getpid()));

  platform::InstanceLock second;
  EXPECT_FALSE(second.Acquire(path));
  EXPECT_FALSE(second.IsHeld());
  // Being refused does not disturb the owner; only the explicit SignalOwner call below sends the
  // request.
  EXPECT_FALSE(platform::InstanceLock::TakeRaiseRequest());
  ASSERT_TRUE(second.SignalOwner());
  // The condition itself takes the request and ends the loop. Reaching the body with i at 99 means
  // the hundredth look also found nothing, after about half a second.
  for (int i = 0; i < 100 && !platform::InstanceLock::TakeRaiseRequest(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (i == 99) ADD_FAILURE() << "no raise request arrived";
  }

  first.Release();
  // A lock object that was refused stays usable and can acquire once the owner lets go.
  EXPECT_TRUE(second.Acquire(path));
}

// A process of another program, holding the lock file as flock(1) does, until
// it is ended.
class ForeignHolder {
 public:
  explicit ForeignHolder(const std::string& path) {
    m_Pid = fork();
    if (m_Pid == 0) {
      // Parent and child both set the process group, so it exists whichever of them runs first.
      setpgid(0, 0);
      execlp("flock", "flock", path.c_str(), "sleep", "30", static_cast<char*>(nullptr));
      // If exec fails, the child must leave without returning into the test runner or running the
      // exit handlers it copied from the parent.
      _exit(127);
    }
    setpgid(m_Pid, m_Pid);
  }
  ~ForeignHolder() {
    // The negative number addresses the whole group. flock(1) runs sleep as its own child, which
    // inherits the open lock file, so ending flock alone would leave the lock held for the rest of
    // the 30 seconds.
    kill(-m_Pid, SIGKILL);
    waitpid(m_Pid, nullptr, 0);
  }

 private:
  pid_t m_Pid = -1;
};

TEST(InstanceLockTest, OnlyACopyOfThisProgramIsSignalled) {
  testutil::TempDir dir;
  const std::string path = dir / "game.lock";
  // Whatever process number the file holds (another program's, garbage,
  // none), a holder that is not a copy of this program is never signalled.
  for (const char* content : std::initializer_list<const char*>{"1", "notanumber", "", nullptr}) {
    if (content) dir.Write("game.lock", content);
    else dir.Write("game.lock", std::to_string(getpid()));  // a stale number of a copy of ours
    ForeignHolder holder(path);
    platform::InstanceLock later;
    bool refused = false;
    for (int i = 0; i < 200 && !refused; ++i) {
      refused = !later.Acquire(path);
      // The other process takes the lock at an unknown moment. When this copy gets there first it
      // must let go at once, since flock(1) waits for a busy lock.
      if (!refused) later.Release(), std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(refused) << "flock(1) never took the lock";
    platform::InstanceLock::TakeRaiseRequest();
    EXPECT_FALSE(later.SignalOwner()) << (content ? content : "stale");
    // A signal sent by mistake gets 50 ms to arrive, otherwise the check for its absence could
    // pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(platform::InstanceLock::TakeRaiseRequest());
  }
}

// Runs the step in a child process that, even as root, is bound by the
// folders' permission bits; its answer is the child's exit code.
int InChildBoundByPermissions(const std::function<int()>& step) {
  const pid_t pid = fork();
  if (pid == 0) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) == 0) {
      // Both capabilities have numbers below 32 (1 and 2), so their bits sit in the first data
      // word: the masks clear 2 and 4. The change is made in the child, so the test process keeps
      // its rights.
      for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) data[0].effective &= ~(1u << cap);
      syscall(SYS_capset, &header, data);
    }
    // An exit code keeps only its low eight bits, so a step should answer with 0 to 255.
    _exit(step());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which no normal exit code can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceLockTest, AReadOnlyFolderIsLockedAndAnyLaterCopyRefused) {
  testutil::TempDir dir;
  const std::string path = dir / "game.lock";
  // Read and execute without write: the folder can be opened and searched, but no file can be made
  // in it.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The first copy cannot make the lock file: it holds the folder, and a
  // later copy's ask to come forward reaches it.
  const pid_t first = fork();
  if (first == 0) {
    close(ready[0]);
    const int code = InChildBoundByPermissions([&] {
      platform::InstanceLock lock;
      // The codes tell failures apart: 2 for no lock or a lock file that exists, 3 for a failed
      // pipe write, 4 for no request within about five seconds.
      if (!lock.Acquire(path) || !lock.IsHeld() || std::filesystem::exists(path)) return 2;
      platform::InstanceLock::TakeRaiseRequest();
      if (write(ready[1], "1", 1) != 1) return 3;
      for (int i = 0; i < 500; ++i) {
        if (platform::InstanceLock::TakeRaiseRequest()) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      return 4;
    });
    // The lock lives in the grandchild; this process only hands its code on. A grandchild killed
    // by a signal gives -1, which arrives at the test as 255.
    _exit(code);
  }
  // With this write end left open, the read below would block forever if the first copy died
  // before writing, instead of seeing the end of the pipe.
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the first copy took no lock";
  close(ready[0]);
  // A later copy just as bound is refused, and so is one that can make the file.
  EXPECT_EQ(InChildBoundByPermissions([&] {
              platform::InstanceLock lock;
              return lock.Acquire(path) ? 1 : 0;
            }),
            0);
  // This process kept its capabilities, so as root it can create the file, and must still be
  // refused.
  platform::InstanceLock later;
  EXPECT_FALSE(later.Acquire(path));
  EXPECT_TRUE(later.SignalOwner());
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "first copy: " << status;
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
}

TEST(InstanceLockTest, AnUnusableFolderDoesNotStopTheGame) {
  testutil::LogCapture log;
  platform::InstanceLock lock;
  // True here means the game may go on, not that a lock was taken; IsHeld tells the two apart.
  EXPECT_TRUE(lock.Acquire("/nonexistent/folder/game.lock"));
  EXPECT_FALSE(lock.IsHeld());
  EXPECT_EQ(log.Count(util::MSG_WARNING, "No instance lock at /nonexistent/folder/game.lock"), 1);
}

SDL_Window* FindWindowByTitle(const char* title) {
  // SDL numbers windows from 1, and an id without a window gives null and is passed over. The
  // first matching title wins.
  for (Uint32 id = 1; id < 64; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (w && std::string(SDL_GetWindowTitle(w)) == title) return w;
  }
  return nullptr;
}

TEST(InstanceLockTest, SecondHandlerRefusesToOpenAWindowAndTheFirstIsRaised) {
  testutil::UseDummyVideo();
  testutil::TempDir dir;
  testutil::TestHandler first;
  first.m_SaveFolder = dir.Path();
  ASSERT_TRUE(first.InitWindow("kl3once", "Once", 0, 0, 320, 240));
  SDL_Window* window = FindWindowByTitle("Once");
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, 0u);  // made hidden
  platform::InstanceLock::TakeRaiseRequest();
  {
    testutil::LogCapture log;
    testutil::TestHandler second;
    second.m_SaveFolder = dir.Path();
    EXPECT_FALSE(second.InitWindow("kl3once", "Once", 0, 0, 320, 240));
    EXPECT_FALSE(second.m_Window.Exists());
    EXPECT_EQ(log.Count(util::MSG_FATAL, "Already one instance of game running!"), 1);
  }
  // Another program may run its own copy: the lock is per class name.
  testutil::TestHandler other;
  other.m_SaveFolder = dir.Path();
  EXPECT_TRUE(other.InitWindow("kl3other", "Other", 0, 0, 320, 240));
  for (int i = 0; i < 100 && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0; ++i) {
    // The raise request is acted on in Tick, and only the first handler is ticked, so the other
    // window has to remain hidden.
    first.Tick(0.005f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, 0u);
  EXPECT_EQ(SDL_GetWindowFlags(FindWindowByTitle("Other")) & SDL_WINDOW_SHOWN, 0u);
}

}  // namespace
