// What making the device leaves out: the capability query's context is the
// device's own, not a throwaway one made first.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gpu/api.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/system/toolkit_window.h"
#include "tests/render/render_test_support.h"

namespace {

using rendertest::FakeHost;
using rendertest::HasDisplay;
using rendertest::StartOnHiddenWindow;

SDL_Window* HiddenWindow() {
  static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!video) return nullptr;
  return SDL_CreateWindow("kl3 start test", 0, 0, 64, 48, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

TEST(Dx9DeviceStartTest, TheCapabilityQueryAndTheDeviceShareOneContext) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  FakeHost host;
  auto graphics = std::make_unique<Dx9Graphics>();
  SDL_Window* window = nullptr;
  const uint32_t before = gpu::ContextsMade();
  StartOnHiddenWindow(graphics.get(), &host, 64, 48, &window);
  EXPECT_EQ(gpu::ContextsMade() - before, 1u);
  graphics->ReleaseDevice();
  graphics.reset();
  if (window) SDL_DestroyWindow(window);
}

// The facts read on the device's own window are those a hidden window of its
// own gives, and only a device for that window takes its context over.
TEST(Dx9DeviceStartTest, CapabilitiesFromTheDevicesWindowAreThoseOfAHiddenOne) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  SDL_Window* window = HiddenWindow();
  SDL_Window* other = HiddenWindow();
  ASSERT_NE(window, nullptr) << SDL_GetError();
  ASSERT_NE(other, nullptr) << SDL_GetError();
  platform::NativeWindow* native = platform::FromToolkitWindow(window);
  std::unique_ptr<gpu::Api> own = gpu::Api::Create(native);
  std::unique_ptr<gpu::Api> alone = gpu::Api::Create();
  ASSERT_TRUE(own && alone);
  gpu::DeviceCaps ownCaps, aloneCaps;
  gpu::AdapterIdentifier ownId, aloneId;
  ASSERT_EQ(own->GetDeviceCaps(0, &ownCaps), gpu::eResult::Ok);
  ASSERT_EQ(alone->GetDeviceCaps(0, &aloneCaps), gpu::eResult::Ok);
  ASSERT_EQ(own->GetAdapterIdentifier(0, &ownId), gpu::eResult::Ok);
  ASSERT_EQ(alone->GetAdapterIdentifier(0, &aloneId), gpu::eResult::Ok);
  EXPECT_TRUE(ownCaps == aloneCaps);
  EXPECT_TRUE(ownId == aloneId);
  EXPECT_FALSE(ownId.description.empty());
  EXPECT_GT(ownCaps.maxTextureWidth, 0u);

  gpu::PresentParams params;
  params.windowed = true;
  params.backBufferWidth = 64;
  params.backBufferHeight = 48;
  struct Case {
    const char* name;
    SDL_Window* window;
    uint32_t contextsMade;
  };
  const Case cases[] = {
      {"another window makes its own", other, 1},
      {"the query's window takes the query's", window, 0},
      {"and only once", window, 1},
  };
  for (const Case& c : cases) {
    const uint32_t before = gpu::ContextsMade();
    std::unique_ptr<gpu::Device> device;
    ASSERT_EQ(own->CreateDevice(0, platform::FromToolkitWindow(c.window), 0, params, &device), gpu::eResult::Ok)
        << c.name;
    EXPECT_EQ(gpu::ContextsMade() - before, c.contextsMade) << c.name;
  }
  own.reset();
  alone.reset();
  SDL_DestroyWindow(other);
  SDL_DestroyWindow(window);
}

}  // namespace
