// Pixels drawn by the device, read back exactly: where screen-space vertices
// land, what the blend factors, alpha test, write mask, culling and stencil do,
// how textures map onto pixels, and the letterbox bars.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/gpu/device.h"
#include "tests/render/render_test_support.h"

namespace {

using rendertest::DeviceTest;
using rendertest::Quad;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class Dx9DrawTest : public DeviceTest {
 protected:
  uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[size_t(y) * kWidth + size_t(x)]; }

  static void Fill(gpu::Texture* texture, uint32_t colour) {
    gpu::Texture::LockedRect rect;
    ASSERT_EQ(texture->LockRect(0, &rect, 0), gpu::eResult::Ok);
    uint32_t* texels = static_cast<uint32_t*>(rect.m_Bits);
    for (uint32_t i = 0; i < texture->GetWidth() * texture->GetHeight(); ++i) texels[i] = colour;
    ASSERT_EQ(texture->UnlockRect(0), gpu::eResult::Ok);
  }

  void DrawQuad(float x, float y, float w, float h, uint32_t colour) {
    Vertex2D v[6];
    Quad(v, x, y, w, h, colour);
    graphics->DrawVertex2D(v, 6, 3);
  }
};

TEST_F(Dx9DrawTest, QuadsCoverExactlyTheirPixels) {
  Begin(kBlack);
  DrawQuad(10, 8, 30, 20, kRed);
  DrawQuad(50, 40, 1, 1, kBlue);
  graphics->EndScene();
  const auto p = ReadBack();
  struct Case {
    int x, y;
    uint32_t expected;
  };
  const Case cases[] = {
      {10, 8, kRed},    {39, 8, kRed},    {10, 27, kRed},   {39, 27, kRed},  {25, 18, kRed},
      {9, 8, kBlack},   {40, 8, kBlack},  {10, 7, kBlack},  {10, 28, kBlack}, {50, 40, kBlue},
      {49, 40, kBlack}, {51, 40, kBlack}, {50, 39, kBlack}, {50, 41, kBlack}, {0, 0, kBlack},
  };
  for (const Case& c : cases) EXPECT_EQ(At(p, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(Dx9DrawTest, BlendFactors) {
  struct Case {
    int32_t src, dst;
    uint32_t colour, background, expected;
  };
  const Case cases[] = {
      {7, 8, 0x80FF0000u, kBlue, 0xFF80007Fu},         // source alpha over its inverse
      {7, 3, 0x80FF0000u, kBlue, 0xFF8000FFu},         // additive
      {3, 4, 0x80FF0000u, kBlue, kRed},                // replace
      {4, 5, 0xFF00FF00u, 0xFFFFFF00u, 0xFF00FF00u},   // background times source colour
      {9, 4, 0xFFFF00FFu, 0xFFFF0000u, kRed},          // source times background
      {10, 4, kWhite, kRed, 0xFF00FFFFu},              // source times inverse background
      {3, 6, kBlue, 0xFFFF00FFu, 0xFFFF00FFu},         // one plus background times inverse source
      {11, 4, 0x40123456u, kBlack, 0xFF123456u},       // background without alpha reads as opaque
      {12, 3, kWhite, 0xFF123456u, 0xFF123456u},       // so its inverse is zero
      {99, 4, 0x80FF0000u, kWhite, 0xFF800000u},       // unknown factors mean source alpha
  };
  for (const Case& c : cases) {
    Begin(c.background);
    graphics->SetRenderState(1, 0);
    graphics->SetRenderState(6, c.src);
    graphics->SetRenderState(7, c.dst);
    DrawQuad(0, 0, kWidth, kHeight, c.colour);
    graphics->EndScene();
    EXPECT_EQ(At(ReadBack(), 20, 20), c.expected) << "factors " << c.src << "/" << c.dst;
  }
}

TEST_F(Dx9DrawTest, AlphaTestKeepsOnlyPassingAlpha) {
  struct Case {
    int32_t function;  // compare function, -1 for the default (greater than 2)
    int32_t reference;
    uint32_t alpha;
    bool drawn;
  };
  const Case cases[] = {
      {-1, 0, 2, false}, {-1, 0, 3, true}, {-1, 0, 0, false}, {3, 100, 100, true}, {3, 100, 101, false},
  };
  for (const Case& c : cases) {
    Begin(kBlue);
    graphics->SetRenderState(0, 0);
    if (c.function >= 0) {
      graphics->SetRenderState(9, c.function);
      graphics->SetRenderState(2, c.reference);
    }
    DrawQuad(0, 0, kWidth, kHeight, (c.alpha << 24) | 0xFF0000u);
    graphics->EndScene();
    EXPECT_EQ(At(ReadBack(), 5, 5), c.drawn ? kRed : kBlue) << "alpha " << c.alpha;
  }
}

TEST_F(Dx9DrawTest, ColourWriteMaskAndAdditiveSwitch) {
  Begin(kBlue);
  graphics->SetRenderState(10, 2);  // green only
  DrawQuad(0, 0, 32, kHeight, kWhite);
  graphics->SetRenderState(10, 0xF);
  graphics->SetAdditive(true);  // also lets an alpha of 2 through
  DrawQuad(32, 0, 16, kHeight, 0x02FF0000u);
  graphics->SetAdditive(false);
  DrawQuad(48, 0, 16, kHeight, 0x80FF0000u);
  graphics->EndScene();
  const auto p = ReadBack();
  EXPECT_EQ(At(p, 5, 5), 0xFF00FFFFu);
  EXPECT_EQ(At(p, 40, 5), 0xFF0200FFu);
  EXPECT_EQ(At(p, 50, 5), 0xFF80007Fu);
}

// Stage 0 combining the vertex colour with the texture factor, set through the
// engine's stage codes (kind 4 colour operation, 0 and 1 its arguments, 5 the
// alpha operation and 2 its first argument; value 7 is the vertex colour, 10
// the texture factor).
TEST_F(Dx9DrawTest, StageOperationsCombineColourAndFactor) {
  struct Setting {
    int32_t kind, value;
  };
  struct Case {
    const char* name;
    uint32_t diffuse, factor;
    std::vector<Setting> settings;
    uint32_t expected;
  };
  const Case cases[] = {
      {"select the factor", 0xFFFF0000u, 0xFF00FF00u, {{4, 4}, {1, 10}}, 0xFF00FF00u},
      {"select the colour", 0xFFFF0000u, 0xFF00FF00u, {{4, 3}, {0, 7}}, kRed},
      {"add", 0xFFFF0000u, 0xFF0000FFu, {{4, 1}, {0, 7}, {1, 10}}, 0xFFFF00FFu},
      {"modulate", 0xFFFF00FFu, 0xFF80FF80u, {{4, 2}, {0, 7}, {1, 10}}, 0xFF800080u},
      {"dot product", 0xFFFF8080u, 0xFFFF8080u, {{4, 5}, {0, 7}, {1, 10}}, kWhite},
      {"alpha from the factor", 0xFFFF0000u, 0x80000000u, {{4, 3}, {0, 7}, {5, 3}, {2, 10}}, 0xFF80007Fu},
  };
  for (const Case& c : cases) {
    Begin(kBlue);
    graphics->SetRenderState(1, 0);
    graphics->SetRenderState(11, int32_t(c.factor));
    for (const Setting& s : c.settings) graphics->SetTexStage(0, s.kind, s.value);
    DrawQuad(0, 0, kWidth, kHeight, c.diffuse);
    graphics->EndScene();
    EXPECT_EQ(At(ReadBack(), 30, 30), c.expected) << c.name;
  }
}

// An opaque draw leaves out blending and the alpha test only where they would
// leave its pixels as they are: with every state below, it lands exactly as the
// plain draw does, and the states after it are those before.
TEST_F(Dx9DrawTest, OpaqueDrawsLandAsBlendedOnes) {
  using gpu::eRenderState;
  using gpu::eTextureStageState;
  struct Setting {
    bool stage;  // a texture-stage state of stage 0, else a render state
    int32_t kind;
    uint32_t value;
  };
  struct Case {
    const char* name;
    uint32_t format, texel;
    std::vector<Setting> settings;
  };
  const Case cases[] = {
      {"source alpha over its inverse", gpu::eFormat::X8R8G8B8, 0x00336699u, {}},
      {"no blending", gpu::eFormat::X8R8G8B8, 0x00336699u, {{false, eRenderState::AlphaBlendEnable, 0}}},
      {"sixteen bits", gpu::eFormat::R5G6B5, 0xFF336699u, {}},
      {"additive", gpu::eFormat::X8R8G8B8, 0x00336699u,
       {{false, eRenderState::SrcBlend, gpu::eBlend::One}, {false, eRenderState::DestBlend, gpu::eBlend::One}}},
      {"times the background", gpu::eFormat::X8R8G8B8, 0x00336699u,
       {{false, eRenderState::SrcBlend, gpu::eBlend::DestColor}, {false, eRenderState::DestBlend, gpu::eBlend::Zero}}},
      {"alpha test below the reference", gpu::eFormat::X8R8G8B8, 0x00336699u,
       {{false, eRenderState::AlphaFunc, gpu::eCmp::Less}, {false, eRenderState::AlphaRef, 128}}},
      {"alpha from the factor", gpu::eFormat::X8R8G8B8, 0x00336699u,
       {{false, eRenderState::TextureFactor, 0x80FFFFFFu},
        {true, eTextureStageState::AlphaOp, gpu::eTexOp::SelectArg1},
        {true, eTextureStageState::AlphaArg1, gpu::eTexArg::TFactor}}},
      {"complemented alpha", gpu::eFormat::X8R8G8B8, 0x00336699u,
       {{true, eTextureStageState::AlphaArg1, gpu::eTexArg::Texture | gpu::eTexArg::Complement}}},
      {"a texture with alpha", gpu::eFormat::A8R8G8B8, 0x80336699u, {}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<gpu::Texture> texture;
    ASSERT_EQ(Device()->CreateTexture(4, 4, 1, 0, c.format, gpu::ePool::Managed, &texture), gpu::eResult::Ok) << c.name;
    gpu::Texture::LockedRect rect;
    ASSERT_EQ(texture->LockRect(0, &rect, 0), gpu::eResult::Ok);
    for (uint32_t i = 0; i < 16; ++i) {
      if (c.format == gpu::eFormat::R5G6B5) static_cast<uint16_t*>(rect.m_Bits)[i] = 0x3333u;
      else static_cast<uint32_t*>(rect.m_Bits)[i] = c.texel;
    }
    ASSERT_EQ(texture->UnlockRect(0), gpu::eResult::Ok);
    std::vector<uint32_t> shown[2];
    for (int opaque = 0; opaque < 2; ++opaque) {
      Begin(0xFF408020u);
      for (const Setting& s : c.settings) {
        if (s.stage) Device()->SetTextureStageState(0, s.kind, s.value);
        else Device()->SetRenderState(s.kind, s.value);
      }
      ASSERT_EQ(Device()->SetTexture(0, texture.get()), gpu::eResult::Ok);
      Vertex2D v[6];
      Quad(v, 4, 4, 40, 30, kWhite);
      const int32_t result = opaque ? Device()->DrawOpaquePrimitiveUP(gpu::ePrimitive::TriangleList, 2, v, sizeof(Vertex2D))
                                    : Device()->DrawPrimitiveUP(gpu::ePrimitive::TriangleList, 2, v, sizeof(Vertex2D));
      EXPECT_EQ(result, gpu::eResult::Ok) << c.name;
      // A half-transparent quad after it shows whether the states came back.
      Quad(v, 20, 10, 40, 30, 0x80FFFFFFu);
      Device()->DrawPrimitiveUP(gpu::ePrimitive::TriangleList, 2, v, sizeof(Vertex2D));
      graphics->EndScene();
      shown[opaque] = ReadBack();
    }
    EXPECT_EQ(shown[1], shown[0]) << c.name;
  }
}

TEST_F(Dx9DrawTest, CullModes) {
  // Clockwise as seen on the screen (y down) on the left, counter-clockwise on the right.
  auto triangle = [](Vertex2D* v, float x0, bool clockwise) {
    const float a[2] = {x0, 4}, b[2] = {x0 + 24, 4}, c[2] = {x0, 40};
    const float* order[3] = {a, clockwise ? b : c, clockwise ? c : b};
    for (int i = 0; i < 3; ++i) v[i] = {order[i][0], order[i][1], 0, 1, kRed, 0, 0};
  };
  struct Case {
    int32_t mode;
    bool clockwiseDrawn, counterDrawn;
  };
  const Case cases[] = {{0, false, true}, {2, true, true}, {1, true, false}};
  for (const Case& c : cases) {
    Begin(kBlack);
    graphics->SetRenderState(8, c.mode);
    Vertex2D v[6];
    triangle(v, 2, true);
    triangle(v + 3, 34, false);
    graphics->DrawVertex2D(v, 6, 3);
    graphics->EndScene();
    const auto p = ReadBack();
    EXPECT_EQ(At(p, 6, 10), c.clockwiseDrawn ? kRed : kBlack) << "mode " << c.mode;
    EXPECT_EQ(At(p, 38, 10), c.counterDrawn ? kRed : kBlack) << "mode " << c.mode;
  }
}

TEST_F(Dx9DrawTest, StencilMasksLaterDraws) {
  Begin(kBlack);
  graphics->BeginStencil(1, 1, 0xFF, 0, 2, 0);  // always pass, replace with 1
  graphics->SetRenderState(10, 0);
  DrawQuad(10, 10, 20, 20, kWhite);
  graphics->SetRenderState(10, 0xF);
  graphics->EndStencil();
  graphics->BeginStencil(3, 1, 0, 0, 0, 0);  // equal to 1
  DrawQuad(0, 0, kWidth, kHeight, kRed);
  graphics->EndStencil();
  DrawQuad(40, 40, 4, 4, kBlue);  // stencil off again
  graphics->EndScene();
  const auto p = ReadBack();
  EXPECT_EQ(At(p, 10, 10), kRed);
  EXPECT_EQ(At(p, 29, 29), kRed);
  EXPECT_EQ(At(p, 9, 10), kBlack);
  EXPECT_EQ(At(p, 30, 29), kBlack);
  EXPECT_EQ(At(p, 41, 41), kBlue);
}

TEST_F(Dx9DrawTest, ManyDrawsInOneFrameAllLand) {
  // More draws than the small set has buffers, so the rotation comes round again.
  Begin(kBlack);
  for (int i = 0; i < 70; ++i) DrawQuad(float(i % 64), float(i / 64), 1, 1, kRed);
  graphics->EndScene();
  const auto p = ReadBack();
  for (int i = 0; i < 70; ++i) ASSERT_EQ(At(p, i % 64, i / 64), kRed) << i;
  EXPECT_EQ(At(p, 6, 1), kBlack);
  EXPECT_EQ(graphics->GetDrawCallCount(), 70);
  EXPECT_EQ(graphics->GetPrimitiveTotal(), 140);
}

// Caller-memory vertices stream through storage that starts small and
// doubles once a frame has streamed more than it holds, or at once to hold a
// draw larger than it; the draws that made it grow all land.
TEST_F(Dx9DrawTest, StreamingStorageStartsSmallAndGrowsToWhatAFrameDraws) {
  constexpr uint32_t kQuadBytes = 6 * sizeof(Vertex2D);
  auto frame = [&](int quads, uint32_t colour) {
    Begin(kBlack);
    for (int i = 0; i < quads; ++i) DrawQuad(float(i % kWidth), float(i / kWidth % kHeight), 1, 1, colour);
    graphics->EndScene();
  };
  EXPECT_EQ(Device()->StreamCapacity(false), 0u);
  frame(1, kRed);
  const uint32_t start = Device()->StreamCapacity(false);
  EXPECT_GT(start, 0u);
  EXPECT_LE(start, 64u << 10);
  ASSERT_TRUE(graphics->Present());

  // One frame of two and a half times what the storage holds: it doubles, once.
  const int many = int(start / kQuadBytes) * 5 / 2;
  frame(many, kRed);
  EXPECT_EQ(Device()->StreamCapacity(false), start * 2);
  const auto p = ReadBack();
  for (int i = 0; i < kWidth * kHeight; ++i) ASSERT_EQ(At(p, i % kWidth, i / kWidth), i < many ? kRed : kBlack) << i;
  ASSERT_TRUE(graphics->Present());

  // Frames that each fit fill it over and over without growing it.
  for (int f = 0; f < 8; ++f) {
    frame(int(start / kQuadBytes), f % 2 ? kBlue : kRed);
    ASSERT_TRUE(graphics->Present());
  }
  EXPECT_EQ(Device()->StreamCapacity(false), start * 2);

  // A single draw larger than the storage gets storage that holds it.
  std::vector<Vertex2D> strip(size_t(start / kQuadBytes) * 4 * 6);
  for (size_t q = 0; q < strip.size() / 6; ++q) Quad(&strip[q * 6], float(q % kWidth), 0, 1, 1, kBlue);
  Begin(kBlack);
  graphics->DrawVertex2D(strip.data(), uint32_t(strip.size()), 3);
  graphics->EndScene();
  EXPECT_GE(Device()->StreamCapacity(false), uint32_t(strip.size() * sizeof(Vertex2D)));
  const auto q = ReadBack();
  EXPECT_EQ(At(q, 0, 0), kBlue);
  EXPECT_EQ(At(q, kWidth - 1, 0), kBlue);
  EXPECT_EQ(At(q, 0, 1), kBlack);
}

// Consecutive draws that differ only in their texture leave the device as one
// draw; they still land in the order drawn, each with its own texels, and a
// texture refilled between two draws changes only the draws after it.
TEST_F(Dx9DrawTest, DrawsSwitchingTexturesKeepOrderAndTexels) {
  constexpr uint32_t kGreen = 0xFF00FF00u;
  auto solid = [&](uint32_t colour) {
    std::unique_ptr<gpu::Texture> t;
    EXPECT_EQ(Device()->CreateTexture(2, 2, 1, 0, gpu::eFormat::A8R8G8B8, gpu::ePool::Managed, &t), gpu::eResult::Ok);
    Fill(t.get(), colour);
    return t;
  };
  auto red = solid(kRed), blue = solid(kBlue), green = solid(kGreen), refilled = solid(kRed);
  auto draw = [&](gpu::Texture* t, float x, float y, float w, float h, uint32_t colour) {
    ASSERT_EQ(Device()->SetTexture(0, t), gpu::eResult::Ok);
    DrawQuad(x, y, w, h, colour);
  };
  Begin(kBlack);
  // Strips each covering the right half of the one before: three textures in turn.
  const gpu::Texture* const strips[] = {red.get(), blue.get(), red.get(), green.get(), blue.get(), red.get()};
  for (int i = 0; i < 6; ++i) draw(const_cast<gpu::Texture*>(strips[i]), float(i * 8), 0, 16, 8, kWhite);
  // Half-transparent blue over opaque red, then the reverse beside it.
  draw(red.get(), 0, 12, 8, 8, kWhite);
  draw(blue.get(), 0, 12, 8, 8, 0x80FFFFFFu);
  draw(blue.get(), 10, 12, 8, 8, kWhite);
  draw(red.get(), 10, 12, 8, 8, 0x80FFFFFFu);
  // The first of these two draws was made before its texture turned blue.
  draw(refilled.get(), 0, 24, 8, 8, kWhite);
  Fill(refilled.get(), kBlue);
  draw(refilled.get(), 10, 24, 8, 8, kWhite);
  draw(red.get(), 20, 24, 8, 8, kWhite);
  graphics->EndScene();
  EXPECT_EQ(graphics->GetDrawCallCount(), 13);
  const auto p = ReadBack();
  struct Case {
    int x, y;
    uint32_t expected;
  };
  const Case cases[] = {{3, 4, kRed},   {11, 4, kBlue},  {19, 4, kRed},  {27, 4, kGreen}, {35, 4, kBlue},
                        {43, 4, kRed},  {51, 4, kRed},   {57, 4, kBlack}, {4, 28, kRed},  {14, 28, kBlue},
                        {24, 28, kRed}, {30, 28, kBlack}};
  for (const Case& c : cases) EXPECT_EQ(At(p, c.x, c.y), c.expected) << c.x << "," << c.y;
  // Blended in the order drawn: the later half-transparent colour is half of each pixel.
  const uint32_t blueOverRed = At(p, 4, 16), redOverBlue = At(p, 14, 16);
  EXPECT_NEAR(double((blueOverRed >> 16) & 0xFF), 127.5, 1.0);
  EXPECT_NEAR(double(blueOverRed & 0xFF), 127.5, 1.0);
  EXPECT_NEAR(double((redOverBlue >> 16) & 0xFF), 127.5, 1.0);
  EXPECT_NEAR(double(redOverBlue & 0xFF), 127.5, 1.0);
}

// A texture rendered into keeps its top row first; drawn back with a pixel-exact
// quad, each texel lands on one pixel even with linear filtering.
TEST_F(Dx9DrawTest, TexturesMapTexelsOntoPixels) {
  std::unique_ptr<gpu::Texture> texture;
  ASSERT_EQ(Device()->CreateTexture(16, 16, 1, gpu::eUsage::RenderTarget, gpu::eFormat::A8R8G8B8,
                                    gpu::ePool::Default, &texture),
            gpu::eResult::Ok);
  gpu::Surface* level = nullptr;
  gpu::Surface* back = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), gpu::eResult::Ok);
  ASSERT_EQ(Device()->GetBackBuffer(&back), gpu::eResult::Ok);
  Begin(kBlack);
  ASSERT_EQ(Device()->SetRenderTarget(level), gpu::eResult::Ok);
  graphics->Clear(kBlue, 1.0f, 0, true, false, false);
  DrawQuad(0, 0, 8, 8, kRed);
  ASSERT_EQ(Device()->SetRenderTarget(back), gpu::eResult::Ok);
  ASSERT_EQ(Device()->SetTexture(0, texture.get()), gpu::eResult::Ok);
  Vertex2D v[6];
  Quad(v, 20, 10, 16, 16, kWhite);
  graphics->DrawVertex2D(v, 6, 3);
  graphics->EndScene();

  std::vector<uint32_t> texels;
  ASSERT_EQ(Device()->ReadRenderTarget(level, &texels), gpu::eResult::Ok);
  EXPECT_EQ(texels[0], kRed);
  EXPECT_EQ(texels[7 * 16 + 7], kRed);
  EXPECT_EQ(texels[8 * 16 + 8], kBlue);
  EXPECT_EQ(texels[15 * 16 + 15], kBlue);
  const auto p = ReadBack();
  struct Case {
    int x, y;
    uint32_t expected;
  };
  const Case cases[] = {{20, 10, kRed}, {27, 17, kRed}, {28, 17, kBlue}, {27, 18, kBlue},
                        {35, 25, kBlue}, {19, 10, kBlack}, {36, 25, kBlack}, {20, 9, kBlack}};
  for (const Case& c : cases) EXPECT_EQ(At(p, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(Dx9DrawTest, PresentKeepsACopyOfTheFrame) {
  Begin(kBlack);
  DrawQuad(0, 0, 16, 24, kRed);
  graphics->EndScene();
  ASSERT_TRUE(graphics->Present());
  gpu::Texture* copy = graphics->GetFrameCopy(0);
  ASSERT_NE(copy, nullptr);
  gpu::Surface* surface = nullptr;
  ASSERT_EQ(copy->GetSurfaceLevel(0, &surface), gpu::eResult::Ok);
  std::vector<uint32_t> texels;
  ASSERT_EQ(Device()->ReadRenderTarget(surface, &texels), gpu::eResult::Ok);
  ASSERT_EQ(texels.size(), size_t(kWidth) * kHeight);
  EXPECT_EQ(texels[15], kRed);
  EXPECT_EQ(texels[16], kBlack);
  EXPECT_EQ(texels[23 * kWidth], kRed);
  EXPECT_EQ(texels[24 * kWidth], kBlack);
}

// The window receives the back buffer pixel for pixel, upright, and the
// frame after a present draws with the states set before it.
TEST_F(Dx9DrawTest, PresentShowsTheBackBufferExactlyAndKeepsTheStates) {
  Begin(kBlack);
  // Every row its own red, every column of the top half its own blue: any
  // mirrored, shifted or filtered pixel shows.
  for (int y = 0; y < kHeight; ++y) DrawQuad(0, float(y), kWidth, 1, kBlack | uint32_t(y * 5) << 16);
  for (int x = 0; x < kWidth; ++x) DrawQuad(float(x), 0, 1, kHeight / 2, kBlack | uint32_t(x * 4));
  graphics->SetRenderState(1, 0);
  graphics->SetRenderState(6, 7);
  graphics->SetRenderState(7, 8);
  graphics->EndScene();
  const auto drawn = ReadBack();
  ASSERT_EQ(At(drawn, 0, kHeight - 1), kBlack | uint32_t((kHeight - 1) * 5) << 16);
  ASSERT_EQ(At(drawn, kWidth - 1, 0), kBlack | uint32_t((kWidth - 1) * 4));
  ASSERT_TRUE(graphics->Present());
  std::vector<uint32_t> window;
  ASSERT_EQ(Device()->ReadWindow(&window), gpu::eResult::Ok);
  EXPECT_EQ(window, drawn);
  EXPECT_EQ(ReadBack(), drawn);

  ASSERT_TRUE(graphics->BeginScene());
  graphics->Clear(kBlue, 1.0f, 0, true, true, true);
  DrawQuad(0, 0, kWidth, kHeight, 0x80FF0000u);
  graphics->EndScene();
  EXPECT_EQ(At(ReadBack(), 20, 20), 0xFF80007Fu);
}

// A frame that is only a clear reaches the window as the same pixels as one
// drawn: a whole clear, a clear of part of the buffer, a draw after a clear
// and a copy into the back buffer each show exactly what the back buffer holds.
TEST_F(Dx9DrawTest, PresentOfClearedFramesShowsTheBackBufferExactly) {
  struct Case {
    const char* what;
    std::function<void()> frame;
  };
  const Case cases[] = {
      {"whole clear", [this] { Device()->Clear(gpu::eClear::Target, 0xFF336699u, 1.0f, 0); }},
      {"translucent clear", [this] { Device()->Clear(gpu::eClear::Target, 0x40102030u, 1.0f, 0); }},
      {"part cleared",
       [this] {
         Device()->Clear(gpu::eClear::Target, kBlue, 1.0f, 0);
         gpu::Viewport part;
         part.x = 8, part.y = 4, part.width = 20, part.height = 10;
         ASSERT_EQ(Device()->SetViewport(part), gpu::eResult::Ok);
         Device()->Clear(gpu::eClear::Target, kRed, 1.0f, 0);
         gpu::Viewport whole;
         whole.width = kWidth, whole.height = kHeight;
         ASSERT_EQ(Device()->SetViewport(whole), gpu::eResult::Ok);
       }},
      {"drawn after the clear",
       [this] {
         Device()->Clear(gpu::eClear::Target, kBlack, 1.0f, 0);
         DrawQuad(5, 6, 7, 8, kWhite);
       }},
      {"depth cleared after a drawn frame",
       [this] {
         Device()->Clear(gpu::eClear::Target, kBlue, 1.0f, 0);
         DrawQuad(0, 0, 3, 3, 0x80FF0000u);
         Device()->Clear(gpu::eClear::ZBuffer, 0, 1.0f, 0);
       }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(graphics->BeginScene()) << c.what;
    graphics->SetDefaultRenderStates();
    c.frame();
    graphics->EndScene();
    const auto drawn = ReadBack();
    ASSERT_TRUE(graphics->Present()) << c.what;
    std::vector<uint32_t> window;
    ASSERT_EQ(Device()->ReadWindow(&window), gpu::eResult::Ok) << c.what;
    EXPECT_EQ(window, drawn) << c.what;
  }
  // A copy into the back buffer after a whole clear shows as the copy.
  ASSERT_TRUE(graphics->BeginScene());
  Device()->Clear(gpu::eClear::Target, kRed, 1.0f, 0);
  DrawQuad(0, 0, kWidth / 2, kHeight, kBlue);
  graphics->EndScene();
  const auto source = ReadBack();
  ASSERT_TRUE(graphics->Present());
  gpu::Texture* copy = graphics->GetFrameCopy(0);
  ASSERT_NE(copy, nullptr);
  gpu::Surface* copySurface = nullptr;
  gpu::Surface* back = nullptr;
  ASSERT_EQ(copy->GetSurfaceLevel(0, &copySurface), gpu::eResult::Ok);
  ASSERT_EQ(Device()->GetBackBuffer(&back), gpu::eResult::Ok);
  ASSERT_EQ(Device()->StretchRect(back, copySurface), gpu::eResult::Ok);
  ASSERT_TRUE(graphics->BeginScene());
  Device()->Clear(gpu::eClear::Target, kBlack, 1.0f, 0);
  ASSERT_EQ(Device()->StretchRect(copySurface, back), gpu::eResult::Ok);
  graphics->EndScene();
  ASSERT_EQ(ReadBack(), source);
  ASSERT_TRUE(graphics->Present());
  std::vector<uint32_t> window;
  ASSERT_EQ(Device()->ReadWindow(&window), gpu::eResult::Ok);
  EXPECT_EQ(window, source);
}

// While frames are drawn straight into the window the back buffer has no
// colour storage of its own: reading the frame back, presenting it and copying
// it into a texture all take the window's pixels. The first draw that needs
// the off-screen buffer (one testing depth) makes it, holding what the window
// had. A smaller back buffer, which the window cannot stand in for, has it
// from the start.
TEST_F(Dx9DrawTest, TheOffScreenColourIsMadeOnlyWhenAFrameLeavesTheWindow) {
  if (!Device()->DrawsFramesIntoWindow()) GTEST_SKIP() << "this window does not keep its frames";
  EXPECT_FALSE(Device()->HasOffScreenColour());
  EXPECT_FALSE(Device()->HasFlipProgram());
  gpu::PresentParams params = Device()->GetPresentParams();
  params.backBufferWidth = kWidth / 2;
  ASSERT_EQ(Device()->Reset(params), gpu::eResult::Ok);
  EXPECT_FALSE(Device()->DrawsFramesIntoWindow());
  EXPECT_TRUE(Device()->HasOffScreenColour());
  EXPECT_TRUE(Device()->HasFlipProgram());
  params.backBufferWidth = kWidth;
  ASSERT_EQ(Device()->Reset(params), gpu::eResult::Ok);
  EXPECT_TRUE(Device()->DrawsFramesIntoWindow());
  EXPECT_FALSE(Device()->HasOffScreenColour());

  Begin(kBlack);  // depth and stencil cleared too
  DrawQuad(0, 0, 16, 24, kRed);
  graphics->EndScene();
  const auto drawn = ReadBack();
  EXPECT_EQ(At(drawn, 15, 23), kRed);
  EXPECT_EQ(At(drawn, 16, 23), kBlack);
  ASSERT_TRUE(graphics->Present());
  gpu::Texture* copy = graphics->GetFrameCopy(0);
  ASSERT_NE(copy, nullptr);
  gpu::Surface* surface = nullptr;
  ASSERT_EQ(copy->GetSurfaceLevel(0, &surface), gpu::eResult::Ok);
  std::vector<uint32_t> texels, window;
  ASSERT_EQ(Device()->ReadRenderTarget(surface, &texels), gpu::eResult::Ok);
  EXPECT_EQ(texels, drawn);
  ASSERT_EQ(Device()->ReadWindow(&window), gpu::eResult::Ok);
  EXPECT_EQ(window, drawn);
  EXPECT_FALSE(Device()->HasOffScreenColour());

  Begin(kBlack);
  DrawQuad(0, 0, 16, 24, kRed);
  ASSERT_EQ(Device()->SetRenderState(gpu::eRenderState::ZEnable, 1), gpu::eResult::Ok);
  DrawQuad(20, 0, 8, 8, kBlue);
  graphics->EndScene();
  EXPECT_TRUE(Device()->HasOffScreenColour());
  EXPECT_FALSE(Device()->DrawsFramesIntoWindow());
  const auto left = ReadBack();
  EXPECT_EQ(At(left, 15, 23), kRed);
  EXPECT_EQ(At(left, 27, 7), kBlue);
  EXPECT_EQ(At(left, 28, 7), kBlack);
  ASSERT_TRUE(graphics->Present());
  ASSERT_EQ(Device()->ReadWindow(&window), gpu::eResult::Ok);
  EXPECT_EQ(window, left);
}

// A reset to the buffers the device already has leaves them as new ones of
// another size start: nothing of the frame drawn before it shows.
TEST_F(Dx9DrawTest, AResetToTheSameBuffersStartsThemAfresh) {
  gpu::PresentParams other = Device()->GetPresentParams();
  const gpu::PresentParams same = other;
  other.backBufferWidth = kWidth / 2;
  ASSERT_EQ(Device()->Reset(other), gpu::eResult::Ok);
  other.backBufferWidth = kWidth;
  ASSERT_EQ(Device()->Reset(other), gpu::eResult::Ok);  // new storage of this size
  const auto fresh = ReadBack();
  // Device calls only: the graphics' own draws keep buffers that a reset refuses.
  ASSERT_EQ(Device()->BeginScene(), gpu::eResult::Ok);
  ASSERT_EQ(Device()->Clear(gpu::eClear::Target | gpu::eClear::ZBuffer | gpu::eClear::Stencil, kRed, 0.5f, 7),
            gpu::eResult::Ok);
  ASSERT_EQ(Device()->EndScene(), gpu::eResult::Ok);
  ASSERT_EQ(At(ReadBack(), 5, 5), kRed);
  ASSERT_EQ(Device()->Reset(same), gpu::eResult::Ok);
  EXPECT_EQ(ReadBack(), fresh);
}

// An effect that draws the previous frame back over the screen, as a
// cross-fade does: it asks for the copy at the start of every frame it runs,
// and sees exactly the frame presented before, whether or not the frame
// before that asked too.
TEST_F(Dx9DrawTest, EffectReadsThePreviousFrameExactly) {
  const auto drawPreviousFrame = [&] {
    gpu::Texture* copy = graphics->GetFrameCopy(0);
    ASSERT_NE(copy, nullptr);
    Begin(kBlack);
    ASSERT_EQ(Device()->SetTexture(0, copy), gpu::eResult::Ok);
    Vertex2D v[6];
    Quad(v, 0, 0, kWidth, kHeight, kWhite);
    graphics->DrawVertex2D(v, 6, 3);
    ASSERT_EQ(Device()->SetTexture(0, nullptr), gpu::eResult::Ok);
  };
  struct Frame {
    uint32_t colour;    // of the quad this frame presents
    bool effect;        // the frame first draws the previous one back
  };
  const Frame frames[] = {{kRed, false}, {kBlue, true}, {kWhite, true}, {kRed, false}, {kBlue, false}, {kWhite, true}};
  std::vector<uint32_t> previous;
  for (size_t f = 0; f < sizeof(frames) / sizeof(frames[0]); ++f) {
    SCOPED_TRACE(f);
    if (frames[f].effect) {
      drawPreviousFrame();
      ASSERT_FALSE(HasFailure());
      graphics->EndScene();
      EXPECT_EQ(ReadBack(), previous);
      ASSERT_TRUE(graphics->BeginScene());
    } else {
      Begin(kBlack);
    }
    // Each frame's own picture, over what the effect left.
    DrawQuad(float(4 * f), 2, 10, 12, frames[f].colour);
    graphics->EndScene();
    previous = ReadBack();
    ASSERT_TRUE(graphics->Present());
  }
}

// Two textures: stage 1 blends the stage-0 result over its texture by that result's alpha.
TEST_F(Dx9DrawTest, TwoTextureDrawBlendsByCurrentAlpha) {
  std::unique_ptr<gpu::Texture> textures[2];
  const uint32_t colours[2] = {kRed, 0xFF00FF00u};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(Device()->CreateTexture(4, 4, 1, gpu::eUsage::RenderTarget, gpu::eFormat::A8R8G8B8,
                                      gpu::ePool::Default, &textures[i]),
              gpu::eResult::Ok);
    gpu::Surface* level = nullptr;
    ASSERT_EQ(textures[i]->GetSurfaceLevel(0, &level), gpu::eResult::Ok);
    ASSERT_EQ(Device()->SetRenderTarget(level), gpu::eResult::Ok);
    ASSERT_EQ(Device()->Clear(gpu::eClear::Target, colours[i], 1.0f, 0), gpu::eResult::Ok);
  }
  gpu::Surface* back = nullptr;
  ASSERT_EQ(Device()->GetBackBuffer(&back), gpu::eResult::Ok);
  ASSERT_EQ(Device()->SetRenderTarget(back), gpu::eResult::Ok);
  Begin(kBlack);
  Device()->SetTexture(0, textures[0].get());
  Device()->SetTexture(1, textures[1].get());
  FatVertex2D v[4];
  const float corners[4][2] = {{-0.5f, -0.5f}, {31.5f, -0.5f}, {-0.5f, 47.5f}, {31.5f, 47.5f}};
  for (int i = 0; i < 4; ++i) v[i] = {corners[i][0], corners[i][1], 0, 1, 0x80FFFFFFu, 0.5f, 0.5f, 0.5f, 0.5f};
  const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
  graphics->DrawFatIndexVertex2D(v, 4, indices, 6, 3);
  DrawQuad(40, 0, 8, 8, kBlue);  // stage 0 was unbound and stage 1 switched off again
  graphics->EndScene();
  const auto p = ReadBack();
  EXPECT_EQ(At(p, 10, 10), 0xFF807F00u);
  EXPECT_EQ(At(p, 44, 4), kBlue);
}

TEST_F(Dx9DrawTest, TransformedVerticesLandWhereScreenSpaceOnesWould) {
  // Edges half a pixel off the pixel centres: x 15.5..47.5, y 11.5..35.5.
  const float l = 2 * 15.5f / kWidth - 1, r = 2 * 47.5f / kWidth - 1;
  const float t = 1 - 2 * 11.5f / kHeight, b = 1 - 2 * 35.5f / kHeight;
  Vertex3D v[6] = {{l, t, 0.5f, kRed, 0, 0}, {r, t, 0.5f, kRed, 0, 0}, {l, b, 0.5f, kRed, 0, 0},
                   {l, b, 0.5f, kRed, 0, 0}, {r, t, 0.5f, kRed, 0, 0}, {r, b, 0.5f, kRed, 0, 0}};
  struct Case {
    float shift;  // world translation along x, in clip units
    int left, right;
  };
  const Case cases[] = {{0.0f, 16, 47}, {0.25f, 24, 55}};
  for (const Case& c : cases) {
    Begin(kBlack);
    math::Mat4 world;
    world.m[3][0] = c.shift;
    graphics->SetTransform(0, world);
    graphics->SetTransform(1, math::Mat4());
    graphics->SetTransform(2, math::Mat4());
    Vertex3D copy[6];
    std::copy(v, v + 6, copy);
    graphics->DrawVertex3D(copy, 6, 3);
    graphics->EndScene();
    const auto p = ReadBack();
    EXPECT_EQ(At(p, c.left, 12), kRed) << c.shift;
    EXPECT_EQ(At(p, c.right, 35), kRed) << c.shift;
    EXPECT_EQ(At(p, c.left - 1, 20), kBlack) << c.shift;
    EXPECT_EQ(At(p, c.right + 1, 20), kBlack) << c.shift;
    EXPECT_EQ(At(p, c.left + 4, 11), kBlack) << c.shift;
    EXPECT_EQ(At(p, c.left + 4, 36), kBlack) << c.shift;
  }
}

TEST_F(Dx9DrawTest, LetterboxBarsForPixelOffsets) {
  struct Case {
    int32_t x, y;
    int blackX, clearX, blackY, clearY;  // a column and a row inside and just outside a bar
  };
  const Case cases[] = {
      {8, 0, 7, 8, -1, -1},   // pillarbox: columns 0..7 and 56..63
      {0, 6, -1, -1, 5, 6},   // letterbox: rows 0..5 and 40..47
  };
  for (const Case& c : cases) {
    graphics->SetPixelOffsets(c.x, c.y);
    Begin(kWhite);
    graphics->EndScene();
    const auto p = ReadBack();
    if (c.blackX >= 0) {
      EXPECT_EQ(At(p, c.blackX, 20), kBlack);
      EXPECT_EQ(At(p, c.clearX, 20), kWhite);
      EXPECT_EQ(At(p, kWidth - 1 - c.blackX, 20), kBlack);
      EXPECT_EQ(At(p, kWidth - 1 - c.clearX, 20), kWhite);
    }
    if (c.blackY >= 0) {
      EXPECT_EQ(At(p, 20, c.blackY), kBlack);
      EXPECT_EQ(At(p, 20, c.clearY), kWhite);
      EXPECT_EQ(At(p, 20, 40), kBlack);
      EXPECT_EQ(At(p, 20, 39), kWhite);
    }
    EXPECT_EQ(Graphics::Screen().m_PixelOffsetX, c.x);
    EXPECT_EQ(Graphics::Screen().m_PixelOffsetY, c.y);
  }
}

}  // namespace
