// The sample particle cutscene on the GL device: played with a seeded
// generator to frame 45, drawn and read back, and held against the picture
// its live particles should make, each a square of its ramp colour blended
// the way its group blends (added, or over what is below).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/cutscene/part_cutscene.h"
#include "engine/math/color.h"
#include "engine/num/random.h"
#include "engine/ui/sprite_set.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using math::Vec2;
using uipixeltest::kH;
using uipixeltest::kW;

// Plays the scene to a fixed frame, copies its live particles into pixel squares and draws it in
// the same callback, so the squares describe exactly what was rendered. A software blend of those
// squares then gives the expected picture. Pixels near any square's edge are left out, and the
// others must agree with the device within a small tolerance per channel. The order of the squares
// matters because blending depends on it.
constexpr float kFrame = 0.033333335f;
// Side of the test pictures in pixels. A particle of size 1 is drawn this large, so one of size
// 0.5 covers 16 pixels.
constexpr int32_t kTexture = 32;

struct Rgb {
  float r = 0.0f, g = 0.0f, b = 0.0f;
};

// One drawn particle in pixels.
struct Square {
  // Edges are kept as fractions of a pixel and may lie outside the picture.
  float x0, y0, x1, y1;
  uint32_t argb;
  bool additive;
};

class PartCutscenePixelTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked before anything here relies on its setup.
    if (IsSkipped() || HasFatalFailure()) return;
    ui::SetImageLoadingDeferred(false);
    std::filesystem::create_directories(m_Dir / "effects");
    std::filesystem::create_directories(m_Dir / "cutscenes");
    for (const char* name : {"effects/spark.png", "effects/light_star.png", "effects/default_part.png"}) {
      // Solid white leaves the particle's ramp colour unchanged, which lets the reference do
      // without texture sampling.
      WriteImage(name, gpu::eImageFileFormat::Png, std::vector<uint32_t>(kTexture * kTexture, 0xFFFFFFFFu), kTexture,
                 kTexture, true);
    }
    std::filesystem::copy_file(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/cutscenes/fireflies.lua",
                               m_Dir / "cutscenes/fireflies.lua");
    // As if a UI cutscene authored for this screen had loaded last.
    cutscene::g_NativeSize.m_Width = static_cast<float>(kW);
    cutscene::g_NativeSize.m_Height = static_cast<float>(kH);
    num::Random::Instance().Seed(45);
  }
  void TearDown() override {
    // Members are destroyed after TearDown, so without this the scene would outlive the sprites
    // and the base class's teardown.
    m_Scene.reset();
    cutscene::g_NativeSize = cutscene::NativeSize();
    ui::SpriteSet::Instance().Clear();
    UIPixelTest::TearDown();
  }

  std::unique_ptr<cutscene::ParticleSystem> m_Scene;
};

std::vector<Square> Squares(const cutscene::ParticleSystem& scene) {
  std::vector<Square> out;
  for (const cutscene::ParticleCutsceneGroup* group : scene.GetGroups()) {
    for (int32_t i = 0; i < group->GetCapacity(); ++i) {
      const vfx::CyclicFX::Particle& p = group->GetParticles()[i];
      if (!p.IsLive()) continue;
      // Progress can be below zero, and the ramps are to be sampled from 0 upwards.
      const float t = std::max(p.timer.GetProgress(), 0.0f);
      const uint32_t argb =
          math::ColorToARGB(group->m_ColourRamps[0].Sample(t), group->m_ColourRamps[1].Sample(t),
                            group->m_ColourRamps[2].Sample(t), group->m_ColourRamps[3].Sample(t));
      // The factor of 1 is the scale passed to Render; the two have to match.
      const Vec2 centre = (group->m_Offset + p.position) * 1.0f;
      const float hw = p.size.x * kTexture * 0.5f, hh = p.size.y * kTexture * 0.5f;
      // Groups in list order and then slots in pool order, which is the order the reference
      // assumes for drawing.
      out.push_back({centre.x * kW - hw, centre.y * kH - hh, centre.x * kW + hw, centre.y * kH + hh, argb,
                     group->m_Additive});
    }
  }
  return out;
}

TEST_F(PartCutscenePixelTest, FrameFortyFiveOfTheFirefliesMatchesItsParticles) {
  m_Scene = std::make_unique<cutscene::ParticleSystem>();
  ASSERT_TRUE(m_Scene->Load("cutscenes/fireflies.lua"));
  ASSERT_EQ(m_Scene->GetGroups().size(), 2u);
  m_Scene->Start();
  m_Scene->SetTime(0.0f);
  std::vector<Square> squares;
  const std::vector<uint32_t> pixels = DrawFrame([&] {
    // 45 steps of 1.0001 frames add up to 45.0045, just past the boundary, so rounding cannot
    // leave the scene at frame 44. The ticks are forced and do not depend on the play state.
    for (int i = 0; i < 45; ++i) m_Scene->Tick(kFrame * 1.0001f, true);
    // Taken after the last tick and before drawing; a tick in between would move the particles
    // away from the squares.
    squares = Squares(*m_Scene);
    m_Scene->Render(Vec2(0.0f, 0.0f), 1.0f);
    return true;
  });
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kW * kH));
  for (const cutscene::ParticleCutsceneGroup* group : m_Scene->GetGroups()) EXPECT_EQ(group->GetCurrentFrame(), 45);
  ASSERT_GT(squares.size(), 30u);

  // The reference: every square blended in drawing order onto black.
  std::vector<Rgb> reference(static_cast<size_t>(kW * kH));
  std::vector<bool> nearEdge(static_cast<size_t>(kW * kH), false);
  for (const Square& s : squares) {
    const float a = static_cast<float>(s.argb >> 24) / 255.0f;
    const Rgb c{static_cast<float>((s.argb >> 16) & 0xFFu) / 255.0f, static_cast<float>((s.argb >> 8) & 0xFFu) / 255.0f,
                static_cast<float>(s.argb & 0xFFu) / 255.0f};
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const float cx = x + 0.5f, cy = y + 0.5f;
        const bool inX = cx >= s.x0 - 1.0f && cx <= s.x1 + 1.0f, inY = cy >= s.y0 - 1.0f && cy <= s.y1 + 1.0f;
        if (!inX || !inY) continue;
        const size_t at = static_cast<size_t>(y) * kW + x;
        // Leaves out a band of one pixel on both sides of each edge. With x0 = 10.2, pixels 9 and
        // 10 are marked, and pixel 11, with its centre at 11.5, is the first one blended. The mark
        // is permanent, even where other squares cover the pixel, and a square under two pixels
        // wide is nothing but edge.
        if (cx < s.x0 + 1.0f || cx > s.x1 - 1.0f || cy < s.y0 + 1.0f || cy > s.y1 - 1.0f) {
          nearEdge[at] = true;  // which side of the edge the rasteriser puts it is its own business
          continue;
        }
        Rgb& d = reference[at];
        // With alpha 0.5, a full channel over 0.4 gives 0.9 when added and 0.7 when blended over.
        const float keep = s.additive ? 1.0f : 1.0f - a;
        // Limited to 1 after every square, not once at the end, because a later square must start
        // from the limited value.
        d.r = std::min(1.0f, c.r * a + d.r * keep);
        d.g = std::min(1.0f, c.g * a + d.g * keep);
        d.b = std::min(1.0f, c.b * a + d.b * keep);
      }
    }
  }
  int wrong = 0, lit = 0, checked = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const size_t at = static_cast<size_t>(y) * kW + x;
      if (nearEdge[at]) continue;
      ++checked;
      const uint32_t got = At(pixels, x, y);
      const Rgb& want = reference[at];
      const int wr = static_cast<int>(std::lround(want.r * 255.0f)), wg = static_cast<int>(std::lround(want.g * 255.0f)),
                wb = static_cast<int>(std::lround(want.b * 255.0f));
      const int gr = static_cast<int>((got >> 16) & 0xFFu), gg = static_cast<int>((got >> 8) & 0xFFu),
                gb = static_cast<int>(got & 0xFFu);
      lit += (wr + wg + wb) > 30 ? 1 : 0;
      // Allows 4 steps of 255 per channel, since the reference blends in floats and rounds only
      // once.
      if (std::abs(wr - gr) > 4 || std::abs(wg - gg) > 4 || std::abs(wb - gb) > 4) {
        // Reports the first five wrong pixels in detail and counts the rest.
        if (++wrong <= 5) {
          ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " got " << got << " want " << wr << "," << wg << ","
                        << wb;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(lit, 20);  // the frame shows particles, not only black
  // Many squares could mark most of the picture as edge; more than half must really have been
  // compared.
  EXPECT_GT(checked, kW * kH / 2);
}

}  // namespace
