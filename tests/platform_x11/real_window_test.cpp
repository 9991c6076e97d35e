// The window layer on a real X display (the test run provides one with Xvfb).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/clipboard.h"
#include "engine/platform/gpu/api.h"
#include "engine/platform/system/shared_library.h"
#include "engine/platform/system/toolkit_window.h"
#include "engine/platform/window/display.h"
#include "engine/platform/window/driver_warm_up.h"
#include "engine/platform/window/video.h"
#include "engine/render/display_rules.h"
#include "tests/platform/handler_fixture.h"
#include "tests/util/temp_dir.h"

namespace {

// Drives the handler against a live X server, so size, position and mode are what the window
// reports back and not only what was asked for. The fixture opens a 640 x 360 window through SDL's
// x11 driver. Its tests send a request to the handler, then tick it, where the server must catch
// up, until the window shows the result. The fake app's call log tells how often the graphics
// device was reset. The last two tests do without the fixture, because they start and stop the
// driver and the toolkit themselves.
class RealWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    // An unset and an empty DISPLAY are treated alike. Skipping here also skips the test body,
    // which would otherwise use a null m_Handler.
    if (display == nullptr || *display == 0) GTEST_SKIP() << "no X display";
    // SDL reads this variable when video starts. A value such as "dummy" would select a driver
    // without a real window, and the x11 check below would fail.
    unsetenv("SDL_VIDEODRIVER");
    m_Handler = std::make_unique<testutil::TestHandler>();
    m_Handler->m_SaveFolder = m_Dir.Path();
    m_Handler->SetAppCallbacks(&m_App);
    ASSERT_TRUE(m_Handler->InitWindow("kl3x11", "Real window", 0, 0, 640, 360));
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  }

  // Lets the X server and the toolkit catch up with a request.
  template <typename Done>
  bool PumpUntil(Done done) {
    // At most 200 rounds with a 10 ms sleep after each failed check, so a request gets at least
    // two seconds before the wait counts as failed. The condition is checked after the tick, so it
    // sees the events just handled.
    for (int i = 0; i < 200; ++i) {
      m_Handler->Tick(0.01f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // The handler keeps a pointer to m_App and works with the folder of m_Dir. Members are destroyed
  // in reverse order, so it has to stay declared after both.
  testutil::TempDir m_Dir;
  testutil::FakeApp m_App;
  std::unique_ptr<testutil::TestHandler> m_Handler;
};

TEST_F(RealWindowTest, WindowIsCentredWithItsClientSizeAndTheDesktopsModes) {
  m_Handler->Show();
  platform::ScreenRect r;
  // The lambda fills r by reference, so once the wait succeeds r still holds the rectangle that
  // met the condition, and the checks below read it.
  ASSERT_TRUE(PumpUntil([&] { return m_Handler->m_Window.GetClientRect(r) && r.Width() == 640; }));
  EXPECT_EQ(r.Height(), 360);
  uint32_t w = 0, h = 0, bits = 0;
  ASSERT_TRUE(m_Handler->GetDesktopResolution(w, h, bits));
  ASSERT_GT(w, 0u);
  // Centred when the desktop is large enough, else at its corner.
  if (w >= 640 && h >= 360) {
    // The enclosing test keeps the unsigned subtraction from wrapping. On a 1280 x 720 desktop the
    // corner is (1280 - 640) / 2 = 320 and (720 - 360) / 2 = 180.
    EXPECT_EQ(r.m_Left, static_cast<int32_t>(w - 640) / 2);
    EXPECT_EQ(r.m_Top, static_cast<int32_t>(h - 360) / 2);
  } else {
    EXPECT_EQ(r.m_Left, 0);
  }
  bool found = false;
  for (const platform::DisplayMode& m : platform::GetDisplayModes()) found = found || (m.m_Width == w && m.m_Height == h);
  EXPECT_TRUE(found);
  EXPECT_EQ(m_Handler->m_DesktopWidescreen, IsWidescreenDesktop(w, h));
}

TEST_F(RealWindowTest, FullScreenAndBackToAWindow) {
  m_Handler->Show();
  uint32_t w = 0, h = 0, bits = 0;
  m_Handler->GetDesktopResolution(w, h, bits);
  // The desktop's own size is requested, so the test does not depend on any other display mode
  // being available.
  m_Handler->SetFullscreenSize(static_cast<int32_t>(w), static_cast<int32_t>(h));
  // The handler's flag has to change at once, while the window follows only after the server has
  // answered; hence the wait on the next line.
  EXPECT_TRUE(m_Handler->m_Fullscreen);
  EXPECT_TRUE(PumpUntil([&] { return m_Handler->m_Window.IsFullscreen(); }));
  platform::ScreenRect r;
  ASSERT_TRUE(m_Handler->m_Window.GetClientRect(r));
  EXPECT_EQ(r.Width(), static_cast<int32_t>(w));
  m_Handler->SetWindowedSize(800, 450);
  // Leaving full screen and taking the new size may arrive as separate events, so the wait ends
  // only when both hold in the same round.
  EXPECT_TRUE(PumpUntil([&] {
    return !m_Handler->m_Window.IsFullscreen() && m_Handler->m_Window.GetClientRect(r) && r.Width() == 800;
  }));
  EXPECT_EQ(r.Height(), 450);
  // Exactly one reset: the ticks spent waiting must not reset the device again for the same size.
  EXPECT_EQ(m_App.Count("ResetGraphicsDevice:800x450:window"), 1);
}

TEST_F(RealWindowTest, BorderlessSwitchReachesTheWindow) {
  m_Handler->Show();
  // Lets the events that follow Show be handled before the style changes.
  for (int i = 0; i < 5; ++i) m_Handler->Tick(0.01f);
  m_Handler->SwitchBorderlessWindow(true);
  EXPECT_TRUE(m_Handler->IsBorderless());
  // Starting from -1 proves that the zeros are written by the call and are not left over.
  int32_t fw = -1, fh = -1;
  m_Handler->GetWindowFrameSize(fw, fh);
  EXPECT_EQ(fw, 0);
  EXPECT_EQ(fh, 0);
  // The client size is unchanged at 640 x 360, yet the switch still resets the device once.
  EXPECT_EQ(m_App.Count("ResetGraphicsDevice:640x360:window"), 1);
}

TEST_F(RealWindowTest, ClipboardRoundTripThroughTheXSelection) {
  ASSERT_TRUE(input::SetClipboardText(u"Stra\u00dfe 42"));
  std::string out;
  ASSERT_TRUE(input::GetClipboardText(out));
  // Text goes in as UTF-16 and comes out as UTF-8, so U+00DF becomes the bytes C3 9F. The literal
  // is split because "e" is a hex digit and would otherwise be read as part of the \x9F escape.
  EXPECT_EQ(out, "Stra\xC3\x9F" "e 42");
}

// The warm-up loads the GL vendor library on its own connection, and a
// context made after it has ended works on the program's own window.
TEST(DriverWarmUpTest, TheDriverIsLoadedAheadAndTheProgramsContextStillWorks) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) GTEST_SKIP() << "no X display";
  unsetenv("SDL_VIDEODRIVER");
  // An earlier test in the same process may already have loaded the library. The value is only
  // printed on failure, to show which case applied.
  const bool loadedBefore = platform::SharedLibrary::IsLoaded("libGLX.so.0");
  platform::StartDriverWarmUp();
  platform::StartDriverWarmUp();  // once is all it does
  platform::EndDriverWarmUp();
  EXPECT_TRUE(platform::SharedLibrary::IsLoaded("libGLX.so.0")) << "loaded before: " << loadedBefore;
  platform::EndDriverWarmUp();  // a second end waits for nothing

  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("warm", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_GLContext context = SDL_GL_CreateContext(window);
  ASSERT_NE(context, nullptr) << SDL_GetError();
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up at run time, so the test needs no link to a GL library. The call below needs a
  // current context, which SDL_GL_CreateContext has just provided.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  ASSERT_NE(getString, nullptr);
  const unsigned char* version = getString(0x1F02);  // the version string
  ASSERT_NE(version, nullptr);
  EXPECT_GT(std::string(reinterpret_cast<const char*>(version)).size(), 0u);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The toolkit lets go of the graphics driver whenever it stops (a test that
// asked for headless video stops it); the driver stays loaded all the same,
// so that the leak checker can still name its blocks when the program ends.
TEST(DriverLibrariesTest, TheGraphicsDriverStaysLoadedWhenTheToolkitStops) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) GTEST_SKIP() << "no X display";
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(platform::EnsureVideo());
  SDL_Window* window = SDL_CreateWindow("driver", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  void* context = gpu::CreateContext(platform::FromToolkitWindow(window));
  ASSERT_NE(context, nullptr) << SDL_GetError();
  // Taken while the context is alive, so that it includes the libraries the driver brought in to
  // create it.
  const std::vector<std::string> withContext = platform::SharedLibrary::Loaded();
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // SDL counts the starts of a subsystem, so one quit stops video only if no other start is
  // outstanding. Were it still running, the comparison below would prove nothing.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the toolkit did not stop";
  const std::vector<std::string> stopped = platform::SharedLibrary::Loaded();
  // Only a missing library fails the test; one loaded in the meantime is accepted.
  for (const std::string& path : withContext)
    EXPECT_NE(std::find(stopped.begin(), stopped.end(), path), stopped.end()) << path << " was unloaded";
}

}  // namespace
