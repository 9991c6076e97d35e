// A scene of 3x3 tiles and one decal of each kind drawn on the GL device at
// a fixed camera after a fixed number of frames, read back and checked at
// chosen pixels: tiles drawn without blending and one texel in from their
// edges (their outermost texels only with clamped textures), and each
// decal's own colour where its motion has put it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/background/bg_decal.h"
#include "engine/background/bg_scene.h"
#include "engine/num/random.h"
#include "tests/background/scene_pixel_support.h"

namespace {

using background::BGDecal;
using background::BGScene;
using math::Vec2;

constexpr int32_t kSide = 96;  // three 32-pixel tiles each way
constexpr uint32_t kRing = 0xFFFF00FFu;
constexpr uint32_t kTileColours[9] = {0x80C02020u, 0x8020C020u, 0x802020C0u, 0x80C0C020u, 0x8020C0C0u,
                                      0x80C020C0u, 0x80806040u, 0x80406080u, 0x80608040u};
constexpr uint32_t kPlain = 0xFFFFFFFFu, kSpin = 0xFF000000u, kBob = 0xFFFF8000u, kPan = 0xFF00FFFFu;
constexpr uint32_t kScrollLeft = 0xFF0000FFu, kScrollRight = 0xFFFFFF00u, kGlow = 0xFF404040u;

class BGScenePixelTest : public bgtest::ScenePixelTest {
 protected:
  void SetUp() override {
    Open(kSide, kSide);
    if (IsSkipped() || HasFatalFailure()) return;
    num::Random::Instance().Seed(39);
    std::srand(39);
    // 8 x 8 tiles: a one-texel ring round a half-transparent inside.
    for (int t = 0; t < 9; ++t) {
      std::vector<uint32_t> texels(64);
      for (int i = 0; i < 64; ++i) {
        const int x = i % 8, y = i / 8;
        texels[i] = (x == 0 || y == 0 || x == 7 || y == 7) ? kRing : kTileColours[t];
      }
      WriteImage("tile" + std::to_string(t) + ".png", gpu::eImageFileFormat::Png, texels, 8, 8, true);
    }
    Solid("plain.png", kPlain);
    Solid("spin.png", kSpin);
    Solid("bob.png", kBob);
    Solid("pan.png", kPan);
    Solid("glow.png", kGlow);
    std::vector<uint32_t> halves(64);
    for (int i = 0; i < 64; ++i) halves[i] = (i % 8) < 4 ? kScrollLeft : kScrollRight;
    WriteImage("scroll.png", gpu::eImageFileFormat::Png, halves, 8, 8, false);
  }

  void Solid(const std::string& name, uint32_t colour) {
    WriteImage(name, gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, colour), 8, 8, false);
  }

  // One frame as an owner draws it: tick, back pass, front pass.
  void Frame(BGScene& scene, float dt) {
    BeginFrame();
    if (HasFatalFailure()) return;
    scene.Tick(dt);
    scene.Render(1.0f);
    scene.RenderFront(1.0f);
    EndFrame();
  }
};

uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  return pixels[size_t(iy) * kSide + size_t(ix)] & 0x00FFFFFFu;
}

// A decal of the kind, 12 pixels square, centred in the tile.
std::string Decal(const char* type, const char* image, int column, int row, const char* extra = "") {
  const float x = (32.0f * column + 10.0f) / kSide, y = (32.0f * row + 10.0f) / kSide;
  return std::string("{ Type = '") + type + "', SpriteImg = '" + image + "', Pos = { " + std::to_string(x) + ", " +
         std::to_string(y) + " }, Size = { 0.125, 0.125 }, " + extra + " },\n";
}

TEST_F(BGScenePixelTest, TilesAndOneDecalOfEachKindAtAFixedCameraAndTime) {
  std::string tiles;
  for (int t = 0; t < 9; ++t) tiles += "{ Img = 'tile" + std::to_string(t) + ".png' }, ";
  m_Dir.Write("bgpixel.lua",
              "BGScene = { Info = { Width = 3, Height = 3, TileSize = { 0.333334, 0.333334 } },\n"
              " BackgroundTiles = { " + tiles + "},\n Background = {\n" +
                  Decal("decal", "plain.png", 0, 0) + Decal("rotdecal", "spin.png", 1, 0, "Dir = { 0.1, 0 }") +
                  Decal("bobdecal", "bob.png", 2, 0, "Dir = { 0.05, 0 }") +
                  Decal("uvdecal", "scroll.png", 0, 1, "Dir = { 0.25, 0 }") + Decal("glowdecal", "glow.png", 1, 1) +
                  Decal("pandecal", "pan.png", 2, 1, "Dir = { 0.0625, 0 }") + "} }\n");
  BGScene scene;
  ASSERT_TRUE(scene.Load("bgpixel.lua"));
  ASSERT_EQ(scene.GetFrontElements().size(), 6u);
  scene.m_Camera = Vec2(0.0f, 0.0f);
  for (int f = 0; f < 4; ++f) Frame(scene, 0.25f);
  std::vector<uint32_t> pixels = device.ReadBack();
  ASSERT_EQ(pixels.size(), size_t{kSide} * kSide);

  // Tiles: every edge pixel shows the inside colour at full strength, with no
  // blending over the black clear and no ring.
  for (int t = 0; t < 9; ++t) {
    const float x0 = 32.0f * (t % 3), y0 = 32.0f * (t / 3);
    const uint32_t inside = kTileColours[t] & 0x00FFFFFFu;
    for (const Vec2& p : {Vec2(x0, y0 + 2), Vec2(x0 + 31, y0 + 2), Vec2(x0 + 2, y0), Vec2(x0 + 29, y0 + 31)}) {
      EXPECT_EQ(At(pixels, p.x + 0.5f, p.y + 0.5f), inside) << "tile " << t << " at " << p.x << "," << p.y;
    }
  }

  auto centre = [&](const background::BGElement* e) { return e->ScreenCentre(scene.m_Camera, 1.0f) * kSide; };
  const auto& front = scene.GetFrontElements();
  // The front list is in file order (all Sort 0): decal, spin, bob, scroll, glow, pan.
  EXPECT_EQ(At(pixels, centre(front[0]).x, centre(front[0]).y), kPlain & 0xFFFFFFu);
  EXPECT_NEAR(front[1]->m_Rotation, 30.0f, 1e-3f);
  EXPECT_EQ(At(pixels, centre(front[1]).x, centre(front[1]).y), kSpin & 0xFFFFFFu);
  const auto* bob = static_cast<const BGDecal*>(front[2]);
  const Vec2 bobAt = centre(bob) + Vec2(0.05f * std::sin(bob->m_Phase) * 0.1f * kSide, 0.0f);
  EXPECT_EQ(At(pixels, bobAt.x, bobAt.y), kBob & 0xFFFFFFu);
  // Scrolled by half its width: the picture's right half now on the left.
  const Vec2 scroll = centre(front[3]);
  EXPECT_EQ(At(pixels, scroll.x - 3.0f, scroll.y), kScrollRight & 0xFFFFFFu);
  EXPECT_EQ(At(pixels, scroll.x + 3.0f, scroll.y), kScrollLeft & 0xFFFFFFu);
  // Glow adds its colour at the pulse's opacity to the tile under it.
  const float a = front[4]->GetAlpha();
  EXPECT_GE(a, 0.5f);
  EXPECT_LE(a, 1.0f);
  const uint32_t glow = At(pixels, centre(front[4]).x, centre(front[4]).y), tile = kTileColours[4];
  for (int shift : {16, 8, 0}) {
    const int expected = std::min(255, static_cast<int>((tile >> shift) & 0xFF) + static_cast<int>(0x40 * a));
    EXPECT_NEAR(static_cast<int>((glow >> shift) & 0xFF), expected, 2) << "channel " << shift;
  }
  EXPECT_NEAR(front[5]->m_Pos.x * kSide, 32.0f * 2 + 10.0f + 6.0f, 1e-3f) << "a second at 6 pixels a second";
  EXPECT_EQ(At(pixels, centre(front[5]).x, centre(front[5]).y), kPan & 0xFFFFFFu);

  // With clamped textures the whole picture is drawn: its ring at the edges.
  scene.m_ClampedTileTextures = true;
  Frame(scene, 0.0f);
  pixels = device.ReadBack();
  for (int t = 0; t < 9; ++t) {
    const float x0 = 32.0f * (t % 3), y0 = 32.0f * (t / 3);
    EXPECT_EQ(At(pixels, x0 + 0.5f, y0 + 2.5f), kRing & 0xFFFFFFu) << "tile " << t;
    EXPECT_EQ(At(pixels, x0 + 8.5f, y0 + 4.5f), kTileColours[t] & 0xFFFFFFu) << "tile " << t;
  }
}

}  // namespace
