// Makes the sample clips with our own encoder:
//   videogen OUTDIR   ->   OUTDIR/video/test_stripes.ogv, OUTDIR/video/test_alpha.oga,
//                         OUTDIR/video/win_confetti.oga, OUTDIR/video/score_star.oga
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/videowrite/video_writer.h"

namespace {

// An alpha clip of one second at 15 frames: the colour on the left half, its
// coverage (white where drawn) on the right, as the player expects of ".oga".
// The shape function answers the colour of a texel, or 0 where nothing is drawn.
template <typename Shape>
videowrite::ClipSpec CoverClip(int32_t width, int32_t height, Shape shape) {
  videowrite::ClipSpec spec = videowrite::AlphaClip(width, height, 1.0f, 15);
  spec.m_Draw = [width, height, shape](int32_t n, std::vector<uint32_t>& px) {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t colour = shape(n, x, y);
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width) * 2;
        px[row + static_cast<size_t>(x)] = colour;
        px[row + static_cast<size_t>(width + x)] = colour != 0 ? 0xFFFFFFu : 0u;
      }
    }
  };
  return spec;
}

// Coloured flakes falling down the screen, each on its own column and speed.
videowrite::ClipSpec ConfettiClip() {
  constexpr int32_t kW = 64, kH = 36, kFlakes = 24;
  static constexpr uint32_t kColours[] = {0xF03030u, 0x30C040u, 0x3060F0u, 0xF0D020u, 0xD040D0u};
  return CoverClip(kW, kH, [](int32_t n, int32_t x, int32_t y) -> uint32_t {
    for (int32_t k = 0; k < kFlakes; ++k) {
      const int32_t fx = (k * 37 + 5) % kW;
      const int32_t fy = (k * 13 + n * (2 + k % 3)) % kH;
      if (x >= fx && x < fx + 2 && y >= fy && y < fy + 2) return kColours[k % 5];
    }
    return 0u;
  });
}

// A golden five-pointed star that grows from nothing to the full frame.
videowrite::ClipSpec StarClip() {
  constexpr int32_t kSide = 32;
  return CoverClip(kSide, kSide, [](int32_t n, int32_t x, int32_t y) -> uint32_t {
    const float grow = std::min(1.0f, static_cast<float>(n + 1) / 8.0f);
    const float dx = static_cast<float>(x) + 0.5f - kSide * 0.5f;
    const float dy = static_cast<float>(y) + 0.5f - kSide * 0.5f;
    const float angle = std::atan2(dx, -dy);
    // The outline swings between the inner and outer radius five times a turn.
    const float wave = 0.5f + 0.5f * std::cos(5.0f * angle);
    const float radius = grow * kSide * 0.5f * (0.45f + 0.55f * wave);
    return std::sqrt(dx * dx + dy * dy) <= radius ? 0xF8D040u : 0u;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: videogen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "video";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  struct Clip {
    const char* m_Name;
    videowrite::ClipSpec m_Spec;
  };
  const Clip clips[] = {
      {"test_stripes.ogv", videowrite::StripeClip(64, 36, 2.0f, 15, true)},
      {"test_alpha.oga", videowrite::AlphaClip(64, 36, 1.0f, 15)},
      {"win_confetti.oga", ConfettiClip()},
      {"score_star.oga", StarClip()},
  };
  for (const Clip& clip : clips) {
    const std::vector<uint8_t> bytes = videowrite::EncodeClip(clip.m_Spec);
    const std::string path = (folder / clip.m_Name).string();
    if (bytes.empty() || !videowrite::WriteFile(path, bytes)) {
      std::fprintf(stderr, "videogen: cannot make %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
