// Makes the sample clips with our own encoder:
//   videogen OUTDIR   ->   OUTDIR/video/test_stripes.ogv, OUTDIR/video/test_alpha.oga,
//                         OUTDIR/video/win_confetti.oga, OUTDIR/video/score_star.oga,
//                         OUTDIR/video/spell_charge.oga, OUTDIR/video/spell_full.oga,
//                         OUTDIR/video/goal_done.oga, OUTDIR/video/fx_ember.oga,
//                         OUTDIR/video/fx_lightning_down.oga, OUTDIR/video/fx_lightning_up.oga,
//                         OUTDIR/video/menu_vix.oga, OUTDIR/video/menu_jorr.oga
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/imagegen/hero_art.h"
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

// A slot's glow while its spell charges: a pale ring that widens and thins.
videowrite::ClipSpec SpellChargeClip() {
  constexpr int32_t kSide = 32;
  return CoverClip(kSide, kSide, [](int32_t n, int32_t x, int32_t y) -> uint32_t {
    const float radius = 4.0f + static_cast<float>(n);
    const float d = std::hypot(static_cast<float>(x) + 0.5f - kSide * 0.5f, static_cast<float>(y) + 0.5f - kSide * 0.5f);
    return std::fabs(d - radius) < 2.0f ? 0xC0E0FFu : 0u;
  });
}

// A slot turning full: a white disc that bursts out and fades to gold rays.
videowrite::ClipSpec SpellFullClip() {
  constexpr int32_t kSide = 32;
  return CoverClip(kSide, kSide, [](int32_t n, int32_t x, int32_t y) -> uint32_t {
    const float dx = static_cast<float>(x) + 0.5f - kSide * 0.5f;
    const float dy = static_cast<float>(y) + 0.5f - kSide * 0.5f;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (n < 5) return d <= 3.0f * static_cast<float>(n + 1) ? 0xFFFFFFu : 0u;
    const bool ray = std::fabs(dx) < 1.5f || std::fabs(dy) < 1.5f || std::fabs(std::fabs(dx) - std::fabs(dy)) < 1.5f;
    return ray && d <= static_cast<float>(kSide / 2) ? 0xF8D040u : 0u;
  });
}

// A goal done: a green tick drawn stroke by stroke.
videowrite::ClipSpec GoalDoneClip() {
  constexpr int32_t kSide = 32;
  return CoverClip(kSide, kSide, [](int32_t n, int32_t x, int32_t y) -> uint32_t {
    const int32_t reach = 4 + n * 2;
    // The short stroke falls from (6, 16) to (13, 23), the long one rises to (26, 8).
    const bool shortStroke = x >= 6 && x <= 13 && std::abs((y - 16) - (x - 6)) <= 1 && x - 6 <= reach;
    const bool longStroke = x >= 13 && x <= 26 && std::abs((23 - y) - (x - 13) * 15 / 13) <= 1 && x - 6 <= reach;
    return shortStroke || longStroke ? 0x40D050u : 0u;
  });
}

// The ember spell landing: sparks thrown out from the centre along twelve
// spokes, cooling from yellow through orange to a dull red as they fly.
videowrite::ClipSpec EmberClip() {
  constexpr int32_t kSide = 32, kSpokes = 12;
  static constexpr uint32_t kHeat[] = {0xFFE060u, 0xFFA030u, 0xF06020u, 0xB03018u};
  return CoverClip(kSide, kSide, [](int32_t n, int32_t x, int32_t y) -> uint32_t {
    const float dx = static_cast<float>(x) + 0.5f - kSide * 0.5f;
    const float dy = static_cast<float>(y) + 0.5f - kSide * 0.5f;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (n < 3) return d <= 2.0f + 2.0f * static_cast<float>(n) ? kHeat[0] : 0u;
    const float reach = static_cast<float>(n);
    for (int32_t k = 0; k < kSpokes; ++k) {
      // Every other spoke flies a little slower, so the ring breaks up.
      const float r = reach * (k % 2 == 0 ? 1.0f : 0.75f);
      const float angle = 6.2831853f * static_cast<float>(k) / kSpokes;
      const float sx = std::sin(angle) * r, sy = -std::cos(angle) * r;
      if (std::fabs(dx - sx) < 1.5f && std::fabs(dy - sy) < 1.5f) return kHeat[std::min(3, n / 4)];
    }
    return 0u;
  });
}

// A forked bolt that grows frame by frame from one end of a tall frame to the
// other (down: from the top, up: from the bottom), flickers at full length
// and thins out. The zigzag is fixed, so each frame only reveals more of it.
videowrite::ClipSpec LightningClip(bool down) {
  static constexpr int32_t kW = 24, kH = 48;
  return CoverClip(kW, kH, [down](int32_t n, int32_t x, int32_t y) -> uint32_t {
    // Where the bolt's head is, measured from where it starts.
    const int32_t reach = std::min(kH, (n + 1) * kH / 5);
    const int32_t along = down ? y : kH - 1 - y;
    if (along >= reach) return 0u;
    // The bolt's column at this height: a zigzag of 6-texel legs.
    const int32_t leg = along / 6;
    const int32_t within = along % 6;
    const int32_t swing = (leg % 2 == 0 ? within : 6 - within) - 3;
    const int32_t centre = kW / 2 + swing * ((leg % 3) + 1) / 2;
    // Past full length it flickers (every other frame) and thins out.
    const int32_t width = n < 8 ? 2 : 1;
    if (n >= 9 && n % 2 == 1) return 0u;
    if (std::abs(x - centre) < width) return n < 8 ? 0xF0F8FFu : 0xA0C8FFu;
    // A short fork off every third leg.
    if (leg % 3 == 1 && within < 4 && x == centre + within + 1) return 0x80B0FFu;
    return 0u;
  });
}

// The traveller's card on the title: the hero's round portrait, drawn as the
// still one is, nodding gently, blinking once and with a gleam running round
// the gold ring, 2.5 s to a loop. The alpha is the portrait's own soft edge.
videowrite::ClipSpec PortraitClip(bool heroine) {
  constexpr int32_t kSide = 128, kFrames = 30;
  videowrite::ClipSpec spec = videowrite::AlphaClip(kSide, kSide, 2.5f, 12);
  spec.m_Frames = kFrames;
  spec.m_Draw = [heroine](int32_t n, std::vector<uint32_t>& px) {
    const double turn = static_cast<double>(n) / kFrames;
    static constexpr double kBlink[kFrames] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                               0, 0, 0, 0, 0, 0.5, 1, 1, 0.5, 0, 0, 0, 0, 0, 0};
    const imagegen::Picture p =
        imagegen::HeroPortrait(heroine, 1.5 * std::sin(turn * 6.283185307179586), kBlink[n], turn);
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) {
        const size_t i = static_cast<size_t>(y) * kSide + static_cast<size_t>(x);
        const double a = std::clamp(p.m_A[i], 0.0, 1.0);
        // Clear texels take the ring's gold, so the encoder's smoothing leaves no dark fringe.
        const imagegen::Colour c = a > 0.0 ? p.m_Px[i] : imagegen::Colour{0.86, 0.66, 0.28};
        auto channel = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
        const uint32_t grey = channel(a);
        const size_t row = static_cast<size_t>(y) * kSide * 2;
        px[row + static_cast<size_t>(x)] = channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
        px[row + kSide + static_cast<size_t>(x)] = grey << 16 | grey << 8 | grey;
      }
    }
  };
  return spec;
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
      {"spell_charge.oga", SpellChargeClip()},
      {"spell_full.oga", SpellFullClip()},
      {"goal_done.oga", GoalDoneClip()},
      {"fx_ember.oga", EmberClip()},
      {"fx_lightning_down.oga", LightningClip(true)},
      {"fx_lightning_up.oga", LightningClip(false)},
      {"menu_vix.oga", PortraitClip(true)},
      {"menu_jorr.oga", PortraitClip(false)},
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
