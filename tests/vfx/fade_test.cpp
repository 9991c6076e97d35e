// Screen fades on the recording device: every named fade from nothing to the
// whole image in place, the pieces midway, columns and rows raised to two,
// and the registry's names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/vfx/fade.h"
#include "tests/ui/sprite_test_support.h"

namespace {

using math::Vec2;

const char* const kNames[] = {
    "Alpha",          "Zoom",           "SlideRight",      "SlideLeft",        "SlideDown",       "SlideUp",
    "PanRight",       "PanLeft",        "PanDown",         "PanUp",            "CurtainRight",    "CurtainLeft",
    "CurtainDown",    "CurtainUp",      "SliceDownRight",  "SliceDownLeft",    "SliceDownRandom", "SliceUpRight",
    "SliceUpLeft",    "SliceUpRandom",  "SliceCrossRight", "SliceCrossLeft",   "SliceRightDown",  "SliceRightUp",
    "SliceRightRandom", "SliceLeftDown", "SliceLeftUp",    "SliceLeftRandom",  "SliceCrossDown",  "SliceCrossUp",
    "BoxRight",       "BoxLeft",        "BoxDown",         "BoxUp",            "BoxOutRight",     "BoxOutLeft",
    "BoxOutDown",     "BoxOutUp",
};

// One drawn piece read back from its six vertices, in unit coordinates of the screen.
struct Piece {
  Vec2 min, max;      // on screen
  Vec2 uvMin, uvMax;  // texture
  uint32_t alphaMin = 255, alphaMax = 0;
};

class FadeTest : public spritetest::SpriteTest {
 protected:
  // The destination rectangle and texture rectangle every case draws into.
  const Vec2 D{0.1f, 0.2f}, S{0.5f, 0.4f}, T0{0.25f, 0.5f}, T1{0.75f, 1.0f};

  std::vector<Piece> Draw(vfx::Fade& fade, float progress) {
    graphics->m_Calls.clear();
    fade.Render(progress, D, S, T0, T1);
    std::vector<Piece> pieces;
    for (const NullDrawCall& call : graphics->m_Calls) {
      EXPECT_EQ(call.m_Kind, 3);
      EXPECT_EQ(call.m_VertexCount, 6u);
      Piece p{Vec2(1e9f, 1e9f), Vec2(-1e9f, -1e9f), Vec2(1e9f, 1e9f), Vec2(-1e9f, -1e9f)};
      for (const Vertex2D& v : call.m_Vertices2D) {
        // The device's vertices sit half a pixel up and left of the pixel edges.
        const Vec2 at((v.x + 0.5f) / 1000.0f, (v.y + 0.5f) / 500.0f);
        p.min = Vec2(std::min(p.min.x, at.x), std::min(p.min.y, at.y));
        p.max = Vec2(std::max(p.max.x, at.x), std::max(p.max.y, at.y));
        p.uvMin = Vec2(std::min(p.uvMin.x, v.u), std::min(p.uvMin.y, v.v));
        p.uvMax = Vec2(std::max(p.uvMax.x, v.u), std::max(p.uvMax.y, v.v));
        p.alphaMin = std::min(p.alphaMin, v.colour >> 24);
        p.alphaMax = std::max(p.alphaMax, v.colour >> 24);
        EXPECT_EQ(v.colour & 0x00FFFFFFu, 0x00FFFFFFu) << "white";
      }
      pieces.push_back(p);
    }
    return pieces;
  }
  // Where a screen point of the rectangle samples the image, when the image stands in place.
  Vec2 InPlace(const Vec2& screen) const {
    return Vec2(T0.x + (T1.x - T0.x) * (screen.x - D.x) / S.x, T0.y + (T1.y - T0.y) * (screen.y - D.y) / S.y);
  }
};

TEST_F(FadeTest, EveryFadeDrawsNothingAtTheStartAndTheWholeImageInPlaceAtTheEnd) {
  ASSERT_EQ(vfx::Fade::GetFactory().Count(), 38u);
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    std::unique_ptr<vfx::Fade> fade(vfx::Fade::Create(name, 8, 6));
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->m_FadeAlpha);
    EXPECT_TRUE(Draw(*fade, 0.0f).empty());
    const std::vector<Piece> pieces = Draw(*fade, 1.0f);
    ASSERT_FALSE(pieces.empty());
    float area = 0.0f;
    for (const Piece& p : pieces) {
      EXPECT_EQ(p.alphaMin, 255u);
      EXPECT_GE(p.min.x, D.x - 1e-4f);
      EXPECT_GE(p.min.y, D.y - 1e-4f);
      EXPECT_LE(p.max.x, D.x + S.x + 1e-4f);
      EXPECT_LE(p.max.y, D.y + S.y + 1e-4f);
      const Vec2 a = InPlace(p.min), b = InPlace(p.max);
      EXPECT_NEAR(p.uvMin.x, a.x, 1e-4f);
      EXPECT_NEAR(p.uvMin.y, a.y, 1e-4f);
      EXPECT_NEAR(p.uvMax.x, b.x, 1e-4f);
      EXPECT_NEAR(p.uvMax.y, b.y, 1e-4f);
      area += (p.max.x - p.min.x) * (p.max.y - p.min.y);
    }
    // The pieces tile the rectangle without overlap.
    EXPECT_NEAR(area, S.x * S.y, 1e-4f);
  }
}

TEST_F(FadeTest, SlicesDropInOneAfterAnother) {
  // 8 columns at a quarter: strip k has come 0.5 - k/7 of its way; 4..7 have not started.
  std::unique_ptr<vfx::Fade> fade(vfx::Fade::Create("SliceDownRight", 8, 6));
  const std::vector<Piece> pieces = Draw(*fade, 0.25f);
  ASSERT_EQ(pieces.size(), 4u);
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(k);
    const float t = 0.5f - static_cast<float>(k) / 7.0f;
    const Piece& p = pieces[k];
    EXPECT_NEAR(p.min.x, D.x + S.x * static_cast<float>(k) / 8.0f, 1e-4f);
    EXPECT_NEAR(p.max.x - p.min.x, S.x / 8.0f, 1e-4f);
    // Coming down from above: the strip's lower part shows at the top of the rectangle.
    EXPECT_NEAR(p.min.y, D.y, 1e-4f);
    EXPECT_NEAR(p.max.y, D.y + S.y * t, 1e-4f);
    EXPECT_NEAR(p.uvMin.y, T0.y + (T1.y - T0.y) * (1.0f - t), 1e-4f);
    EXPECT_NEAR(p.uvMax.y, T1.y, 1e-4f);
    EXPECT_EQ(p.alphaMin, static_cast<uint32_t>(std::lround(t * 255.0f)));
  }
}

TEST_F(FadeTest, ZoomHalfWayShowsTheImageOneAndAHalfTimesItsSizeAboutTheCentre) {
  std::unique_ptr<vfx::Fade> fade(vfx::Fade::Create("Zoom", 8, 6));
  const std::vector<Piece> pieces = Draw(*fade, 0.5f);
  ASSERT_EQ(pieces.size(), 1u);
  const Piece& p = pieces[0];
  EXPECT_NEAR(p.min.x, D.x, 1e-4f);
  EXPECT_NEAR(p.max.y, D.y + S.y, 1e-4f);
  // The rectangle shows the middle 1/1.5 of the image.
  EXPECT_NEAR(p.uvMin.x, T0.x + (T1.x - T0.x) / 6.0f, 1e-4f);
  EXPECT_NEAR(p.uvMax.x, T1.x - (T1.x - T0.x) / 6.0f, 1e-4f);
  EXPECT_NEAR(p.uvMin.y, T0.y + (T1.y - T0.y) / 6.0f, 1e-4f);
  EXPECT_EQ(p.alphaMin, 128u);
  EXPECT_EQ(p.alphaMax, 128u);
}

TEST_F(FadeTest, SlidesUncoverTheStillImageAndPansMoveItIn) {
  struct Case {
    const char* name;
    float screenFrom, screenTo;  // x across the rectangle, 0..1
    float uvFrom, uvTo;          // u across the texture rectangle, 0..1
  } cases[] = {
      {"SlideRight", 0.0f, 0.5f, 0.0f, 0.5f},
      {"PanRight", 0.0f, 0.5f, 0.5f, 1.0f},
      {"SlideLeft", 0.5f, 1.0f, 0.5f, 1.0f},
      {"PanLeft", 0.5f, 1.0f, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<vfx::Fade> fade(vfx::Fade::Create(c.name, 8, 6));
    const std::vector<Piece> pieces = Draw(*fade, 0.25f);
    ASSERT_EQ(pieces.size(), 1u);
    const Piece& p = pieces[0];
    EXPECT_NEAR(p.min.x, D.x + S.x * c.screenFrom, 1e-4f);
    EXPECT_NEAR(p.max.x, D.x + S.x * c.screenTo, 1e-4f);
    EXPECT_NEAR(p.uvMin.x, T0.x + (T1.x - T0.x) * c.uvFrom, 1e-4f);
    EXPECT_NEAR(p.uvMax.x, T0.x + (T1.x - T0.x) * c.uvTo, 1e-4f);
    // Half alpha behind, the leading edge still clear.
    EXPECT_EQ(p.alphaMin, 0u);
    EXPECT_EQ(p.alphaMax, 128u);
  }
}

TEST_F(FadeTest, ColumnsAndRowsBelowTwoAreRaisedToTwo) {
  struct Case {
    const char* name;
    int columns, rows;
    size_t pieces;
  } cases[] = {
      {"SliceDownRight", 1, 1, 2}, {"CurtainDown", 8, 0, 2}, {"BoxRight", 0, 1, 4},
      {"BoxOutUp", 3, -2, 6},      {"SliceRightUp", 8, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<vfx::Fade> fade(vfx::Fade::Create(c.name, c.columns, c.rows));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(Draw(*fade, 1.0f).size(), c.pieces);
  }
}

TEST_F(FadeTest, UnknownNamesGiveNothingAndRandomPicksAlwaysGiveAFade) {
  EXPECT_EQ(vfx::Fade::Create("Dissolve", 8, 6), nullptr);
  EXPECT_EQ(vfx::Fade::Create("", 8, 6), nullptr);
  std::unique_ptr<vfx::Fade> lower(vfx::Fade::Create("zoom", 8, 6));
  EXPECT_NE(lower, nullptr) << "names are matched without regard to case";
  std::srand(47);
  for (int i = 0; i < 50; ++i) {
    std::unique_ptr<vfx::Fade> fade(vfx::Fade::CreateRandom(8, 6));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->m_Columns, 8);
    EXPECT_EQ(fade->m_Rows, 6);
  }
}

}  // namespace
