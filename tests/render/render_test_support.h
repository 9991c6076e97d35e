#pragma once
// Shared by the render tests: a host that records what the device asks of the
// program around it, a log capture, and a device on a hidden window.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gpu/api.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/system/toolkit_window.h"
#include "engine/platform/window/video.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/util/logger.h"

namespace rendertest {

class FakeHost : public Dx9Host {
 public:
  void GetClientSize(int32_t* w, int32_t* h) override { *w = clientWidth, *h = clientHeight; }
  int32_t GetGameWidth() override { return gameWidth; }
  int32_t GetGameHeight() override { return gameHeight; }
  void GetDesktopSize(int32_t* w, int32_t* h) override { *w = 1920, *h = 1080; }
  bool IsPausedInBackground() override { return paused; }
  bool IsActive() override { return active; }
  void DestroyWindow() override { ++destroyed; }
  void RefreshPixelOffsets(bool) override { ++pixelOffsetRefreshes; }
  void ReleaseAllResources() override {
    ++resourceReleases;
    if (releaseAll) releaseAll();
  }
  void ShowMessage(const char* title, const char* text) override { messages.push_back(std::string(title) + "|" + text); }
  void Sleep(uint32_t ms) override { sleeps.push_back(ms); }
  void AddWarning(int32_t code) override { warnings.push_back(code); }

  int32_t clientWidth = 64, clientHeight = 48, gameWidth = 64, gameHeight = 48;
  bool paused = false, active = true;
  int destroyed = 0, pixelOffsetRefreshes = 0, resourceReleases = 0;
  // What the program lets go of before the device is made again.
  std::function<void()> releaseAll;
  std::vector<std::string> messages;
  std::vector<uint32_t> sleeps;
  std::vector<int32_t> warnings;
};

// The text of every logged line (without location and level tag) with its level.
class LogCapture {
 public:
  struct Line {
    int32_t level;
    std::string text;
  };

  LogCapture() {
    util::Logger& l = util::Logger::Instance();
    m_Queued = l.m_QueueUntilOpen;
    l.m_QueueUntilOpen = false;
    l.SetLevelMask(util::MSG_COMMENT, 0x0A);
    // Lines queued before now go out with this one, before we listen.
    KL3_LOG(MSG_COMMENT, "log capture starts");
    l.AddListener(&Capture, this);
  }
  ~LogCapture() {
    util::Logger::Instance().RemoveListener(&Capture, this);
    util::Logger::Instance().m_QueueUntilOpen = m_Queued;
  }
  std::vector<std::string> Take() {
    std::vector<std::string> texts;
    for (const Line& l : lines) texts.push_back(l.text);
    lines.clear();
    return texts;
  }
  bool Has(int32_t level, const std::string& text) const {
    for (const Line& l : lines) {
      if (l.level == level && l.text == text) return true;
    }
    return false;
  }

  std::vector<Line> lines;

 private:
  static void Capture(int32_t level, const char* text, void* user) {
    std::string s(text);
    const size_t start = s.find("> ");
    if (start != std::string::npos) s = s.substr(start + 2);
    const size_t tag = s.rfind("  [");
    if (tag != std::string::npos) s = s.substr(0, tag);
    static_cast<LogCapture*>(user)->lines.push_back({level, s});
  }
  bool m_Queued;
};

// True when every line of expected occurs in lines, in that order.
inline ::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& expected) {
  size_t at = 0;
  for (const std::string& e : expected) {
    while (at < lines.size() && lines[at] != e) ++at;
    if (at == lines.size()) {
      std::string all;
      for (const std::string& l : lines) all += "\n  " + l;
      return ::testing::AssertionFailure() << "missing, or out of order: \"" << e << "\" in:" << all;
    }
    ++at;
  }
  return ::testing::AssertionSuccess();
}

inline bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// Starts the device windowed at that size on a new hidden window.
inline void StartOnHiddenWindow(Dx9Graphics* graphics, Dx9Host* host, int32_t width, int32_t height,
                                SDL_Window** window) {
  // The program's own start of the toolkit, held for the whole run: it waits
  // out a display that turns connections away for a moment, and it takes no
  // driver that shows nothing (whose 16-bit colours no picture here matches).
  ASSERT_TRUE(platform::EnsureVideo()) << "no display to draw on";
  *window = SDL_CreateWindow("kl3 render test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(*window, nullptr) << SDL_GetError();
  graphics->SetWindow(platform::FromToolkitWindow(*window));
  graphics->SetHost(host);
  ASSERT_TRUE(graphics->Init());
  ASSERT_TRUE(graphics->InitWindow(width, height, false));
}

// A windowed device of 64 x 48 on a hidden window, with a recording host.
class DeviceTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 64;
  static constexpr int32_t kHeight = 48;

  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    graphics = std::make_unique<Dx9Graphics>();
    StartOnHiddenWindow(graphics.get(), &host, kWidth, kHeight, &m_Window);
    if (HasFatalFailure()) return;
    host.sleeps.clear();
  }

  void TearDown() override {
    gpu::TestFaults() = gpu::Faults();
    if (graphics) graphics->ReleaseDevice();
    graphics.reset();
    if (m_Window) SDL_DestroyWindow(m_Window);
  }

  gpu::Device* Device() { return graphics->GetGpuDevice(); }

  std::vector<uint32_t> ReadBack() {
    gpu::Surface* back = nullptr;
    std::vector<uint32_t> pixels;
    EXPECT_EQ(Device()->GetBackBuffer(&back), gpu::eResult::Ok);
    EXPECT_EQ(Device()->ReadRenderTarget(back, &pixels), gpu::eResult::Ok);
    return pixels;
  }

  // A frame with the default states on a cleared back buffer.
  void Begin(uint32_t clearColour) {
    ASSERT_TRUE(graphics->BeginScene());
    graphics->SetDefaultRenderStates();
    graphics->Clear(clearColour, 1.0f, 0, true, true, true);
  }

  FakeHost host;
  std::unique_ptr<Dx9Graphics> graphics;

 private:
  SDL_Window* m_Window = nullptr;
};

// The program's one device (Graphics::Instance) on a hidden window, for the
// code that finds the device by itself.
struct ProgramDevice {
  void Start(int32_t width, int32_t height) {
    graphics = static_cast<Dx9Graphics*>(Graphics::CreateInstance("dx9"));
    StartOnHiddenWindow(graphics, &host, width, height, &window);
  }
  // The device on a hidden window whose game area and screen are both of that
  // size, with no pixel offset.
  void StartScreen(int32_t width, int32_t height) {
    host.clientWidth = host.gameWidth = width;
    host.clientHeight = host.gameHeight = height;
    Start(width, height);
    if (::testing::Test::HasFatalFailure()) return;
    Graphics::SetScreenSize(width, height);
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
  }
  void Stop() {
    Graphics::Shutdown();
    graphics = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
  }
  std::vector<uint32_t> ReadBack() {
    gpu::Surface* back = nullptr;
    std::vector<uint32_t> pixels;
    EXPECT_EQ(graphics->GetGpuDevice()->GetBackBuffer(&back), gpu::eResult::Ok);
    EXPECT_EQ(graphics->GetGpuDevice()->ReadRenderTarget(back, &pixels), gpu::eResult::Ok);
    return pixels;
  }

  FakeHost host;
  Dx9Graphics* graphics = nullptr;
  SDL_Window* window = nullptr;
};

// A quad over pixels [x, x + w) x [y, y + h), placed as the quad builders place it.
inline void Quad(Vertex2D* v, float x, float y, float w, float h, uint32_t colour, float u0 = 0.0f,
                 float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f) {
  const float l = x - 0.5f, t = y - 0.5f, r = x + w - 0.5f, b = y + h - 0.5f;
  v[0] = {l, b, 0, 1, colour, u0, v1};
  v[1] = {l, t, 0, 1, colour, u0, v0};
  v[2] = {r, b, 0, 1, colour, u1, v1};
  v[3] = {r, t, 0, 1, colour, u1, v0};
  v[4] = {r, b, 0, 1, colour, u1, v1};
  v[5] = {l, t, 0, 1, colour, u0, v0};
}

}  // namespace rendertest
