// What making the device leaves for later: the capability query's context is
// the device's own, the fixed-function programs are compiled by the first
// draws that need them, and depth and stencil get storage only when a draw
// tests them, still holding what the clears before it set.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gpu/api.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/system/toolkit_window.h"
#include "tests/render/render_test_support.h"

namespace {

using rendertest::DeviceTest;
using rendertest::FakeHost;
using rendertest::HasDisplay;
using rendertest::Quad;
using rendertest::StartOnHiddenWindow;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;

SDL_Window* HiddenWindow() {
  if (!platform::EnsureVideo()) return nullptr;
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

class Dx9DeviceDeferralTest : public DeviceTest {
 protected:
  // Device calls only, so the graphics' own states stay out of it.
  void Draw(float z, uint32_t fvf = gpu::eFvf::XYZRHW | gpu::eFvf::Diffuse) {
    Vertex2D v[6];
    Quad(v, 0, 0, kWidth, kHeight, kRed);
    for (Vertex2D& p : v) p.z = z;
    ASSERT_EQ(Device()->SetFVF(fvf), gpu::eResult::Ok);
    ASSERT_EQ(Device()->DrawPrimitiveUP(gpu::ePrimitive::TriangleList, 2, v, sizeof(Vertex2D)), gpu::eResult::Ok);
    Device()->FlushBatch();
  }
  uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[size_t(y) * kWidth + size_t(x)]; }
};

TEST_F(Dx9DeviceDeferralTest, ProgramsAreCompiledWhenADrawFirstNeedsThem) {
  EXPECT_EQ(Device()->FixedFunctionPrograms(), 0u);
  EXPECT_EQ(Device()->FixedFunctionVertexStages(), 0u);
  struct Step {
    const char* name;
    bool transformed;
    uint32_t alphaTest;
    size_t programs;
    uint32_t stages;
  };
  const Step steps[] = {
      {"first screen draw", false, 0, 1, 1},
      {"the same again", false, 0, 1, 1},
      {"another fragment stage", false, 1, 2, 1},
      {"first transformed draw", true, 0, 3, 2},
      {"transformed again", true, 0, 3, 2},
  };
  for (const Step& s : steps) {
    ASSERT_EQ(Device()->BeginScene(), gpu::eResult::Ok);
    ASSERT_EQ(Device()->Clear(gpu::eClear::Target, kBlack, 1.0f, 0), gpu::eResult::Ok);
    Device()->SetRenderState(gpu::eRenderState::ZEnable, 0);
    Device()->SetRenderState(gpu::eRenderState::CullMode, gpu::eCull::None);
    Device()->SetRenderState(gpu::eRenderState::AlphaTestEnable, s.alphaTest);
    Device()->SetTextureStageState(0, gpu::eTextureStageState::ColorOp, gpu::eTexOp::SelectArg1);
    Device()->SetTextureStageState(0, gpu::eTextureStageState::ColorArg1, gpu::eTexArg::Diffuse);
    Device()->SetTextureStageState(0, gpu::eTextureStageState::AlphaOp, gpu::eTexOp::SelectArg1);
    Device()->SetTextureStageState(0, gpu::eTextureStageState::AlphaArg1, gpu::eTexArg::Diffuse);
    if (s.transformed) {
      // A clip-space quad over the whole target.
      struct Vertex {
        float x, y, z;
        uint32_t colour;
      };
      const Vertex v[6] = {{-1, 1, 0.5f, kRed}, {1, 1, 0.5f, kRed}, {-1, -1, 0.5f, kRed},
                           {-1, -1, 0.5f, kRed}, {1, 1, 0.5f, kRed}, {1, -1, 0.5f, kRed}};
      ASSERT_EQ(Device()->SetFVF(gpu::eFvf::XYZ | gpu::eFvf::Diffuse), gpu::eResult::Ok);
      ASSERT_EQ(Device()->DrawPrimitiveUP(gpu::ePrimitive::TriangleList, 2, v, sizeof(Vertex)), gpu::eResult::Ok);
    } else {
      Draw(0.0f);
    }
    ASSERT_EQ(Device()->EndScene(), gpu::eResult::Ok);
    EXPECT_EQ(At(ReadBack(), 20, 20), kRed) << s.name;
    EXPECT_EQ(Device()->FixedFunctionPrograms(), s.programs) << s.name;
    EXPECT_EQ(Device()->FixedFunctionVertexStages(), s.stages) << s.name;
  }
}

// A frame that clears depth and stencil and draws without them presents
// without their storage; the first draw testing them makes it, and sees what
// the clears before it set, whole or in part.
TEST_F(Dx9DeviceDeferralTest, DepthStencilStorageComesWithTheFirstDrawTestingIt) {
  EXPECT_FALSE(Device()->HasDepthStencilStorage());
  Begin(kBlack);  // colour, depth and stencil
  Draw(0.0f);
  graphics->EndScene();
  ASSERT_TRUE(graphics->Present());
  EXPECT_FALSE(Device()->HasDepthStencilStorage());
  EXPECT_EQ(At(ReadBack(), 20, 20), kRed);

  struct Case {
    const char* name;
    uint32_t clear;         // what the second clear clears
    float depth;            // with these values
    uint32_t stencil;
    bool leftHalf;          // over the left half only (else all of it)
    bool depthTest;         // the draw passes where depth is more than its 0.5
    int32_t reference;      // and where the stencil equals this, unless negative
    uint32_t left, right;   // what the draw leaves at either side
  };
  constexpr uint32_t kBoth = gpu::eClear::ZBuffer | gpu::eClear::Stencil;
  const Case cases[] = {
      {"a farther whole depth hides", gpu::eClear::ZBuffer, 0.25f, 0, false, true, -1, kBlack, kBlack},
      {"a nearer whole depth shows", gpu::eClear::ZBuffer, 0.75f, 0, false, true, -1, kRed, kRed},
      {"a whole stencil that matches", gpu::eClear::Stencil, 0.0f, 3, false, false, 3, kRed, kRed},
      {"a whole stencil that does not", gpu::eClear::Stencil, 0.0f, 3, false, false, 2, kBlack, kBlack},
      {"part of the depth", gpu::eClear::ZBuffer, 0.25f, 0, true, true, -1, kBlack, kRed},
      {"part of the stencil", gpu::eClear::Stencil, 0.0f, 5, true, false, 5, kRed, kBlack},
      {"both, both passing", kBoth, 0.75f, 6, false, true, 6, kRed, kRed},
      {"both, depth failing", kBoth, 0.25f, 6, false, true, 6, kBlack, kBlack},
  };
  const gpu::PresentParams params = Device()->GetPresentParams();
  gpu::PresentParams other = params;
  other.backBufferWidth = kWidth / 2;
  for (const Case& c : cases) {
    // New buffers each time, so none has storage before the case.
    ASSERT_EQ(Device()->Reset(other), gpu::eResult::Ok) << c.name;
    ASSERT_EQ(Device()->Reset(params), gpu::eResult::Ok) << c.name;
    ASSERT_FALSE(Device()->HasDepthStencilStorage()) << c.name;
    ASSERT_EQ(Device()->BeginScene(), gpu::eResult::Ok);
    const uint32_t all = gpu::eClear::Target | gpu::eClear::ZBuffer | gpu::eClear::Stencil;
    ASSERT_EQ(Device()->Clear(all, kBlack, 1.0f, 0), gpu::eResult::Ok);
    if (c.leftHalf) {
      gpu::Viewport half;
      half.width = kWidth / 2;
      half.height = kHeight;
      ASSERT_EQ(Device()->SetViewport(half), gpu::eResult::Ok);
    }
    ASSERT_EQ(Device()->Clear(c.clear, kBlack, c.depth, c.stencil), gpu::eResult::Ok);
    EXPECT_EQ(Device()->HasDepthStencilStorage(), c.leftHalf) << c.name;
    gpu::Viewport whole;
    whole.width = kWidth;
    whole.height = kHeight;
    ASSERT_EQ(Device()->SetViewport(whole), gpu::eResult::Ok);
    Device()->SetRenderState(gpu::eRenderState::CullMode, gpu::eCull::None);
    Device()->SetRenderState(gpu::eRenderState::ZEnable, c.depthTest ? 1 : 0);
    Device()->SetRenderState(gpu::eRenderState::ZWriteEnable, 0);
    Device()->SetRenderState(gpu::eRenderState::ZFunc, gpu::eCmp::Less);
    Device()->SetRenderState(gpu::eRenderState::StencilEnable, c.reference >= 0 ? 1 : 0);
    Device()->SetRenderState(gpu::eRenderState::StencilFunc, gpu::eCmp::Equal);
    Device()->SetRenderState(gpu::eRenderState::StencilRef, uint32_t(c.reference));
    Draw(0.5f);
    ASSERT_EQ(Device()->EndScene(), gpu::eResult::Ok);
    EXPECT_TRUE(Device()->HasDepthStencilStorage()) << c.name;
    const auto p = ReadBack();
    EXPECT_EQ(At(p, 10, 20), c.left) << c.name;
    EXPECT_EQ(At(p, 50, 20), c.right) << c.name;
  }
}

}  // namespace
