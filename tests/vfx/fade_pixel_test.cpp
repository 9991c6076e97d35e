// Fades drawn on the GL device at fixed progress: a quadrant picture read back
// against what each fade must show at that point.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/ui/ui_sprite.h"
#include "engine/vfx/fade.h"
#include "tests/vfx/quadrant_picture.h"

namespace {

using math::Vec2;

using vfxtest::kBottomLeft;
using vfxtest::kBottomRight;
using vfxtest::kTopLeft;
using vfxtest::kTopRight;
using vfxtest::kBlack;

// Each channel within a few steps.
bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 4) return false;
  }
  return true;
}

uint32_t Half(uint32_t c) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) out |= (((c >> shift) & 0xFF) / 2) << shift;
  return out;
}

class FadePixelTest : public vfxtest::QuadrantPixelTest {
 protected:
  std::vector<uint32_t> Draw(const char* name, int columns, int rows, float progress) {
    return DrawPicture([&](ui::UISprite& picture) {
      std::unique_ptr<vfx::Fade> fade(vfx::Fade::Create(name, columns, rows));
      ASSERT_NE(fade, nullptr);
      picture.BindTexture(0);
      fade->Render(progress, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    });
  }
};

TEST_F(FadePixelTest, FadesAtFixedProgressShowWhatTheyMust) {
  struct Probe {
    int32_t x, y;
    uint32_t colour;
  };
  struct Case {
    const char* name;
    int columns, rows;
    float progress;
    std::vector<Probe> probes;
  } cases[] = {
      // The whole picture in place.
      {"Zoom", 8, 6, 1.0f, {{4, 4, kTopLeft}, {59, 4, kTopRight}, {4, 43, kBottomLeft}, {59, 43, kBottomRight}}},
      // Half across black.
      {"Alpha", 8, 6, 0.5f, {{4, 4, Half(kTopLeft)}, {59, 43, Half(kBottomRight)}}},
      // Of two strips the first has dropped all the way in, the second not started.
      {"SliceDownRight", 2, 6, 0.5f, {{4, 4, kTopLeft}, {28, 43, kBottomLeft}, {36, 4, kBlack}, {59, 43, kBlack}}},
      // Of two columns of boxes the first has grown to full size.
      {"BoxRight", 2, 2, 0.5f, {{4, 4, kTopLeft}, {28, 43, kBottomLeft}, {36, 20, kBlack}}},
      // Uncovered from the top, the alpha running down from full to clear.
      {"PanDown", 8, 6, 0.5f, {{4, 24, Half(kBottomLeft)}, {59, 47, kBlack}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> pixels = Draw(c.name, c.columns, c.rows, c.progress);
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight));
    for (const Probe& p : c.probes) {
      const uint32_t seen = pixels[size_t(p.y * kWidth + p.x)] | 0xFF000000u;
      EXPECT_TRUE(Near(seen, p.colour)) << p.x << "," << p.y << " shows " << std::hex << seen << " not " << p.colour;
    }
  }
}

}  // namespace
