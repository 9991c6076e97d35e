// Draws the sample images of the game's content:
//   imagegen <folder> [<cursor folder>]
// The plain pictures go to <folder>/images, the sprite-set pictures, the
// widgets' state pictures and skin frame and the
// console's band to <folder>/ui_img, the bitmap font's sheets to
// <folder>/fonts, the vector-animation textures to <folder>/vanim, the biped
// bones to <folder>/bipeds, the particle and light pictures and the score
// digits to <folder>/effects, the special effects' fan to <folder>/img and the
// localised banner to
// <folder>/<language>/; the pointers (".cur", ".ani" and the software
// cursor's ".png") to the cursor folder when one is given.
// Plain shapes, gradients, a tile set and the backdrop scenes' tiles and
// decals, written with the engine's own image
// writers so the content never carries opaque binary files.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/gpu/image_codec.h"
#include "tools/cursorwrite/cursor_writer.h"

namespace {

struct Canvas {
  uint32_t m_Width;
  uint32_t m_Height;
  std::vector<uint32_t> m_Texels;

  Canvas(uint32_t w, uint32_t h, uint32_t fill) : m_Width(w), m_Height(h), m_Texels(size_t{w} * h, fill) {}
  void Set(int32_t x, int32_t y, uint32_t c) {
    if (x >= 0 && y >= 0 && uint32_t(x) < m_Width && uint32_t(y) < m_Height) m_Texels[size_t(y) * m_Width + x] = c;
  }
  template <typename Inside>
  void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c, Inside inside) {
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x)
        if (inside(x - x0, y - y0)) Set(x, y, c);
  }
  void Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c) {
    Fill(x0, y0, x1, y1, c, [](int32_t, int32_t) { return true; });
  }
  bool Save(const std::string& path, int32_t kind, bool alpha) const {
    if (gpu::SaveImageFile(path, kind, gpu::TexelView::Packed(m_Texels.data(), m_Width, m_Height, alpha))) return true;
    std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
    return false;
  }
};

uint32_t Rgb(double r, double g, double b, uint32_t a = 255) {
  auto c = [](double v) { return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255)); };
  return a << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Hue across, light to dark down; 300 x 200 so the texture must be padded.
Canvas Gradient() {
  Canvas c(300, 200, 0);
  for (uint32_t y = 0; y < c.m_Height; ++y) {
    for (uint32_t x = 0; x < c.m_Width; ++x) {
      const double h = 6.0 * x / c.m_Width, v = 1.0 - 0.7 * y / c.m_Height;
      const double f = h - std::floor(h);
      const double rgb[6][3] = {{1, f, 0}, {1 - f, 1, 0}, {0, 1, f}, {0, 1 - f, 1}, {f, 0, 1}, {1, 0, 1 - f}};
      const double* p = rgb[static_cast<int>(h) % 6];
      c.Set(int32_t(x), int32_t(y), Rgb(p[0] * v, p[1] * v, p[2] * v));
    }
  }
  return c;
}

// A disc, a triangle and a ring on a clear background, with soft edges.
Canvas Shapes() {
  Canvas c(128, 128, 0);
  for (int32_t y = 0; y < 128; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      const double disc = 26 - std::hypot(x - 36.0, y - 36.0);
      if (disc > 0) c.Set(x, y, Rgb(0.9, 0.2, 0.2, disc >= 1 ? 255 : uint32_t(disc * 255)));
      if (y >= 70 && y < 118 && std::abs(x - 36) * 2 <= (y - 70)) c.Set(x, y, Rgb(0.2, 0.8, 0.3));
      const double ring = std::hypot(x - 92.0, y - 92.0);
      if (ring > 18 && ring < 28) c.Set(x, y, Rgb(0.2, 0.4, 0.9, 200));
    }
  }
  c.Rect(72, 12, 116, 56, Rgb(0.95, 0.85, 0.3, 128));
  return c;
}

// Four 64 x 64 tiles, each with a border and its own mark.
Canvas Tiles() {
  Canvas c(256, 64, 0);
  const uint32_t base[4] = {Rgb(0.55, 0.35, 0.2), Rgb(0.3, 0.6, 0.3), Rgb(0.3, 0.4, 0.7), Rgb(0.6, 0.6, 0.6)};
  const uint32_t mark = Rgb(1, 1, 0.9);
  for (int32_t t = 0; t < 4; ++t) {
    const int32_t x0 = t * 64;
    c.Rect(x0, 0, x0 + 64, 64, Rgb(0.15, 0.15, 0.15));
    c.Rect(x0 + 3, 3, x0 + 61, 61, base[t]);
    switch (t) {
      case 0:  // a cross
        c.Rect(x0 + 28, 12, x0 + 36, 52, mark);
        c.Rect(x0 + 12, 28, x0 + 52, 36, mark);
        break;
      case 1:  // a ring
        c.Fill(x0, 0, x0 + 64, 64, mark, [](int32_t x, int32_t y) {
          const double d = std::hypot(x - 31.5, y - 31.5);
          return d > 12 && d < 19;
        });
        break;
      case 2:  // a diamond
        c.Fill(x0, 0, x0 + 64, 64, mark, [](int32_t x, int32_t y) { return std::abs(x - 32) + std::abs(y - 32) < 18; });
        break;
      default:  // three bars
        for (int32_t b = 0; b < 3; ++b) c.Rect(x0 + 14, 16 + b * 12, x0 + 50, 22 + b * 12, mark);
    }
  }
  return c;
}

// Four solid quarters, for tests that compare drawn pixels.
Canvas Quadrants() {
  Canvas c(64, 64, 0);
  c.Rect(0, 0, 32, 32, 0xFFFF0000u);
  c.Rect(32, 0, 64, 32, 0xFF00FF00u);
  c.Rect(0, 32, 32, 64, 0xFF0000FFu);
  c.Rect(32, 32, 64, 64, 0xFFFFFFFFu);
  return c;
}

// A soft sky, stored as JPEG.
Canvas Backdrop() {
  Canvas c(256, 128, 0);
  for (uint32_t y = 0; y < c.m_Height; ++y)
    for (uint32_t x = 0; x < c.m_Width; ++x)
      c.Set(int32_t(x), int32_t(y), Rgb(0.35 + 0.4 * y / 128.0, 0.55 + 0.3 * y / 128.0, 0.95 - 0.1 * x / 256.0));
  return c;
}

// Eight 16 x 16 frames in four columns and two rows, each a solid colour of
// its own with a dark one-texel border, so a drawn frame can be told apart.
constexpr uint32_t kFrameColours[8] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                       0xFFFF00FFu, 0xFF00FFFFu, 0xFFFFFFFFu, 0xFFFF8000u};

Canvas WalkSheet() {
  Canvas c(64, 32, 0xFF202020u);
  for (int32_t f = 0; f < 8; ++f) {
    const int32_t x0 = (f % 4) * 16, y0 = (f / 4) * 16;
    c.Rect(x0 + 1, y0 + 1, x0 + 15, y0 + 15, kFrameColours[f]);
  }
  return c;
}

// A 48 x 48 picture in a 64 x 64 file: the magenta margin on the right and
// bottom is what the sprite's clip cuts away.
Canvas ClippedGem() {
  Canvas c(64, 64, 0xFFFF00FFu);
  c.Rect(0, 0, 48, 48, 0xFF0000FFu);
  c.Fill(0, 0, 48, 48, 0xFFFFFF00u, [](int32_t x, int32_t y) { return std::abs(x - 24) + std::abs(y - 24) < 16; });
  return c;
}

// Red on the left, blue on the right: mirrored, the sides change places.
Canvas Arrow() {
  Canvas c(32, 32, 0xFFFF0000u);
  c.Rect(16, 0, 32, 32, 0xFF0000FFu);
  c.Fill(0, 0, 32, 32, 0xFFFFFFFFu, [](int32_t x, int32_t y) { return x >= 8 && x < 24 && std::abs(y - 16) < x / 3; });
  return c;
}

Canvas Badge() {
  Canvas c(32, 32, 0xFF306030u);
  c.Rect(4, 4, 28, 28, 0xFFE0C040u);
  return c;
}

// The banner of one language: its colour and a bar per letter of its name.
Canvas Banner(uint32_t colour, int32_t bars) {
  Canvas c(64, 16, colour);
  for (int32_t b = 0; b < bars; ++b) c.Rect(4 + b * 8, 4, 8 + b * 8, 12, 0xFFFFFFFFu);
  return c;
}

// The console's band: dark blue, lighter towards the top.
Canvas Blue() {
  Canvas c(64, 64, 0);
  for (uint32_t y = 0; y < c.m_Height; ++y)
    for (uint32_t x = 0; x < c.m_Width; ++x) c.Set(int32_t(x), int32_t(y), Rgb(0.0, 0.0, 0.75 - 0.35 * y / 64.0));
  return c;
}

// A button face in one of its states: a vertical gradient between two
// shades with a one-pixel rim; pressed, the face sits one pixel lower.
Canvas ButtonFace(double r, double g, double b, bool pressed) {
  Canvas c(64, 24, 0);
  const int32_t drop = pressed ? 1 : 0;
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const bool rim = x == 0 || x == 63 || y == drop || y == 23;
      if (y < drop) continue;
      const double shade = rim ? 0.45 : 1.0 - 0.3 * (y - drop) / 23.0;
      c.Set(x, y, Rgb(r * shade, g * shade, b * shade));
    }
  }
  return c;
}

// A frame for skinned panels: a light border two pixels wide round a dark face.
Canvas SkinFrame() {
  Canvas c(32, 32, Rgb(0.12, 0.14, 0.2));
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x)
      if (x < 2 || y < 2 || x > 29 || y > 29) c.Set(x, y, Rgb(0.8, 0.75, 0.55));
  return c;
}

// A small inline icon for texts: a gold coin with a darker rim on clear ground.
Canvas CoinIcon() {
  Canvas c(32, 32, 0);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      const double d = std::hypot(x - 15.5, y - 15.5);
      if (d < 15.0) c.Set(x, y, d < 12.0 ? Rgb(1.0, 0.82, 0.2) : Rgb(0.7, 0.5, 0.1));
    }
  }
  return c;
}

// The bitmap font's glyph sheet: the digits 0 to 9 as seven-segment figures,
// each 10 x 14 in a cell 12 wide, on clear ground; the alternate sheet in red.
Canvas Digits(uint32_t colour) {
  // Segments a..g of each digit, one bit each.
  static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  Canvas c(128, 16, 0);
  for (int32_t d = 0; d < 10; ++d) {
    const int32_t x = d * 12, s = kSegments[d];
    if (s & 0x01) c.Rect(x + 1, 0, x + 9, 2, colour);
    if (s & 0x02) c.Rect(x + 8, 1, x + 10, 7, colour);
    if (s & 0x04) c.Rect(x + 8, 7, x + 10, 13, colour);
    if (s & 0x08) c.Rect(x + 1, 12, x + 9, 14, colour);
    if (s & 0x10) c.Rect(x, 7, x + 2, 13, colour);
    if (s & 0x20) c.Rect(x, 1, x + 2, 7, colour);
    if (s & 0x40) c.Rect(x + 1, 6, x + 9, 8, colour);
  }
  return c;
}

// The score numbers' strip: 700 x 64, the digits 0 to 9 as seven-segment
// figures in cells of the widths effects/score_number.lua gives, then a
// thousands separator and a minus sign; white on clear ground, so the numbers
// take their colour from the vertices.
Canvas ScoreDigits() {
  static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  static const int32_t kEdges[] = {0, 64, 111, 178, 236, 297, 357, 412, 475, 530, 592, 618, 700};
  const uint32_t white = 0xFFFFFFFFu;
  Canvas c(700, 64, 0);
  for (int32_t d = 0; d < 10; ++d) {
    const int32_t l = kEdges[d] + 6, r = kEdges[d + 1] - 6, t = 4, b = 60, m = 32, s = kSegments[d];
    if (s & 0x01) c.Rect(l, t, r, t + 8, white);
    if (s & 0x02) c.Rect(r - 8, t, r, m, white);
    if (s & 0x04) c.Rect(r - 8, m, r, b, white);
    if (s & 0x08) c.Rect(l, b - 8, r, b, white);
    if (s & 0x10) c.Rect(l, m, l + 8, b, white);
    if (s & 0x20) c.Rect(l, t, l + 8, m, white);
    if (s & 0x40) c.Rect(l, m - 4, r, m + 4, white);
  }
  c.Rect(kEdges[10] + 8, 48, kEdges[11] - 8, 62, white);
  c.Rect(kEdges[11] + 12, 28, kEdges[12] - 12, 36, white);
  return c;
}

// The special effects' fan: five blades round a hub, 64 x 64.
Canvas Fan() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = x - 31.5, dy = y - 31.5, d = std::hypot(dx, dy);
      const double blade = std::fmod(std::atan2(dy, dx) + 7.0 * M_PI, 2.0 * M_PI / 5.0);
      if (d < 6.0) c.Set(x, y, Rgb(0.3, 0.3, 0.35));
      else if (d < 30.0 && blade < 0.6) c.Set(x, y, Rgb(0.55, 0.75, 0.95));
    }
  }
  return c;
}

bool MakeFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec) return true;
  std::fprintf(stderr, "imagegen: cannot make %s\n", folder.c_str());
  return false;
}

// Vector-animation textures: a leaf with a darker vein and a soft glow whose
// alpha falls off from the centre (drawn additively).
Canvas Leaf() {
  Canvas c(64, 64, Rgb(0.2, 0.6, 0.2));
  c.Rect(30, 0, 34, 64, Rgb(0.1, 0.35, 0.1));
  return c;
}

Canvas Glow() {
  Canvas c(32, 32, 0);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      const double d = std::hypot(x - 15.5, y - 15.5) / 16.0;
      c.Set(x, y, Rgb(1.0, 0.9, 0.5, static_cast<uint32_t>(std::lround(255 * std::fmax(0.0, 1.0 - d)))));
    }
  }
  return c;
}


// An arrow pointing up and left from its tip at (0, 0), white with a black
// rim, scale pixels per unit of a 16-unit design.
Canvas ArrowPointer(uint32_t scale) {
  const int32_t side = int32_t(16 * scale);
  Canvas c{static_cast<uint32_t>(side), static_cast<uint32_t>(side), 0};
  auto inside = [&](int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= side || y >= side) return false;
    const double u = (x + 0.5) / scale, v = (y + 0.5) / scale;
    // The head is a wedge down to v = 11; the tail a slanted bar below it.
    const bool head = v < 11.5 && u < v * 0.62 + 0.6;
    const bool tail = v >= 8.0 && v < 15.0 && u > (v - 8.0) * 0.45 + 3.2 && u < (v - 8.0) * 0.45 + 5.6;
    return head || tail;
  };
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      if (!inside(x, y)) continue;
      const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      c.Set(x, y, rim ? Rgb(0, 0, 0) : Rgb(1, 1, 1));
    }
  return c;
}

// A ring for the busy pointer, its lit quarter turned by step of four.
Canvas BusyRing(uint32_t scale, int step) {
  const int32_t side = int32_t(16 * scale);
  Canvas c{static_cast<uint32_t>(side), static_cast<uint32_t>(side), 0};
  const double mid = side / 2.0, outer = side * 0.45, inner = side * 0.28;
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      const double dx = x + 0.5 - mid, dy = y + 0.5 - mid, d = std::hypot(dx, dy);
      if (d < inner || d > outer) continue;
      const int quarter = (static_cast<int>(std::floor((std::atan2(dy, dx) + M_PI) / (M_PI / 2))) % 4 + 4) % 4;
      c.Set(x, y, quarter == step ? Rgb(1.0, 0.85, 0.2) : Rgb(0.25, 0.3, 0.55));
    }
  return c;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (out) return true;
  std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
  return false;
}

std::vector<uint8_t> Still(const Canvas& c, uint16_t hotX, uint16_t hotY) {
  return cursorwrite::StillCursor(c.m_Width, c.m_Height, c.m_Texels, hotX, hotY);
}

// The four steps of the busy ring, a tenth of a second each (sixtieths).
std::vector<uint8_t> Busy(uint32_t scale) {
  std::vector<std::vector<uint8_t>> frames;
  for (int step = 0; step < 4; ++step) frames.push_back(Still(BusyRing(scale, step), uint16_t(8 * scale), uint16_t(8 * scale)));
  return cursorwrite::AnimatedCursor(frames, {6, 6, 6, 6}, {0, 1, 2, 3});
}

// arrow.cur and its large variant; busy.ani and its large variant; the
// pictures of the software cursor; and "point", which has a picture only.
bool WriteCursors(const std::string& folder) {
  const int32_t png = gpu::eImageFileFormat::Png;
  return WriteBytes(folder + "/arrow.cur", Still(ArrowPointer(2), 0, 0)) &&
         WriteBytes(folder + "/arrow_xl.cur", Still(ArrowPointer(4), 0, 0)) &&
         WriteBytes(folder + "/busy.ani", Busy(2)) && WriteBytes(folder + "/busy_xl.ani", Busy(4)) &&
         ArrowPointer(2).Save(folder + "/arrow.png", png, true) &&
         BusyRing(2, 0).Save(folder + "/busy.png", png, true) &&
         ArrowPointer(3).Save(folder + "/point.png", png, true);
}

// Particle pictures, white so the colour ramps tint them: a soft dot whose
// alpha falls off smoothly from the centre, a spark with a bright core and
// four thin rays, and four 16 x 16 frames of a twinkle that grows and fades.
Canvas SoftDot(int32_t size = 32) {
  Canvas c(static_cast<uint32_t>(size), static_cast<uint32_t>(size), 0);
  const double middle = (size - 1) / 2.0, half = size / 2.0;
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      const double d = std::fmin(1.0, std::hypot(x - middle, y - middle) / half);
      const double a = (1.0 - d) * (1.0 - d) * (1.0 + 2.0 * d);  // smooth to zero at the rim
      c.Set(x, y, Rgb(1, 1, 1, static_cast<uint32_t>(std::lround(255 * a))));
    }
  }
  return c;
}

Canvas Spark() {
  Canvas c(32, 32, 0);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      const double dx = std::fabs(x - 15.5) / 16.0, dy = std::fabs(y - 15.5) / 16.0;
      const double core = std::fmax(0.0, 1.0 - std::hypot(dx, dy) * 3.0);
      const double rays = std::fmax(std::fmax(0.0, 1.0 - dx) * std::fmax(0.0, 1.0 - dy * 12.0),
                                    std::fmax(0.0, 1.0 - dy) * std::fmax(0.0, 1.0 - dx * 12.0));
      const double a = std::fmin(1.0, core + rays);
      c.Set(x, y, Rgb(1, 1, 0.85 + 0.15 * core, static_cast<uint32_t>(std::lround(255 * a))));
    }
  }
  return c;
}

// A four-pointed star: the sum of the distances shrinks along the axes.
double StarAlpha(double dx, double dy, double radius) {
  const double d = std::sqrt(dx * dy) + 0.35 * std::hypot(dx, dy);
  return std::fmax(0.0, 1.0 - d / radius);
}

constexpr int32_t kTwinkleFrames = 4;

Canvas Twinkle() {
  Canvas c(16 * kTwinkleFrames, 16, 0);
  const double radius[kTwinkleFrames] = {3.0, 5.5, 7.5, 5.0};
  const double bright[kTwinkleFrames] = {0.6, 0.9, 1.0, 0.7};
  for (int32_t f = 0; f < kTwinkleFrames; ++f) {
    for (int32_t y = 0; y < 16; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        const double a = StarAlpha(std::fabs(x - 7.5), std::fabs(y - 7.5), radius[f]) * bright[f];
        c.Set(f * 16 + x, y, Rgb(1, 1, 1, static_cast<uint32_t>(std::lround(255 * a))));
      }
    }
  }
  return c;
}

// The light scene's pictures: a white star whose points reach the edge, and
// the darkness the alpha-grid lights clear (opaque black).
Canvas LightStar() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double a = StarAlpha(std::fabs(x - 31.5), std::fabs(y - 31.5), 30.0);
      c.Set(x, y, Rgb(1, 1, 1, static_cast<uint32_t>(std::lround(255 * a))));
    }
  }
  return c;
}

// A 512 x 512 backdrop tile: ground of its own hue with soft diagonal bands,
// a darker rim and a corner mark, so a turned or misplaced tile shows.
Canvas SceneTile(double r, double g, double b) {
  Canvas c(512, 512, 0);
  for (int32_t y = 0; y < 512; ++y) {
    for (int32_t x = 0; x < 512; ++x) {
      const double band = 0.85 + 0.15 * std::sin((x + y) * 0.03);
      const double rim = (x < 6 || y < 6 || x >= 506 || y >= 506) ? 0.6 : 1.0;
      c.Set(x, y, Rgb(r * band * rim, g * band * rim, b * band * rim));
    }
  }
  c.Rect(24, 24, 88, 40, Rgb(1, 1, 0.9));
  return c;
}

// Decal pictures: a soft cloud, a star, a leaf shape and a ripple strip
// that repeats across (for scrolling).
Canvas Cloud() {
  Canvas c(128, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      const double d = std::hypot((x - 63.5) / 64.0, (y - 31.5) / 32.0);
      const double a = std::fmax(0.0, 1.0 - d);
      c.Set(x, y, Rgb(1, 1, 1, static_cast<uint32_t>(std::lround(255 * std::fmin(1.0, a * 1.6)))));
    }
  }
  return c;
}

Canvas Star() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = x - 31.5, dy = y - 31.5;
      const double angle = std::atan2(dy, dx), d = std::hypot(dx, dy);
      const double reach = 14.0 + 14.0 * std::pow(std::fabs(std::cos(2.5 * angle)), 3.0);
      if (d < reach) c.Set(x, y, Rgb(1, 0.85, 0.3));
    }
  }
  return c;
}

// Biped bones, each drawn upright with its tip at the top: a shaded band
// with a darker outline, so mirroring and turning can be seen.
Canvas BoneBand(uint32_t w, uint32_t h, double r, double g, double b) {
  Canvas c(w, h, 0);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x + 1 == w || y + 1 == h;
      const double shade = 0.6 + 0.4 * x / (w - 1);
      c.Set(int32_t(x), int32_t(y), edge ? Rgb(r * 0.4, g * 0.4, b * 0.4) : Rgb(r * shade, g * shade, b * shade));
    }
  }
  return c;
}

Canvas LeafDecal() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double u = (x - 31.5) / 30.0, v = (y - 31.5) / 14.0;
      if (u * u + v * v * (1.0 + u * u) < 1.0) c.Set(x, y, Rgb(0.3, 0.65 + 0.2 * u, 0.25));
    }
  }
  return c;
}

// A round head with one eye toward the front.
Canvas BoneHead() {
  Canvas c(14, 14, 0);
  for (int32_t y = 0; y < 14; ++y)
    for (int32_t x = 0; x < 14; ++x)
      if (std::hypot(x - 6.5, y - 6.5) < 6.8) c.Set(x, y, Rgb(0.95, 0.8, 0.6));
  c.Rect(9, 5, 11, 7, Rgb(0.1, 0.1, 0.2));
  return c;
}

// A lantern hanging from its ring at the top.
Canvas BoneLantern() {
  Canvas c(10, 12, 0);
  c.Rect(4, 0, 6, 3, Rgb(0.3, 0.3, 0.3));
  c.Rect(1, 3, 9, 12, Rgb(0.35, 0.25, 0.1));
  c.Rect(2, 4, 8, 11, Rgb(1.0, 0.85, 0.3));
  return c;
}

bool WriteBipedBones(const std::string& folder) {
  const int32_t png = gpu::eImageFileFormat::Png;
  return BoneBand(12, 32, 0.3, 0.5, 0.9).Save(folder + "/torso.png", png, true) &&
         BoneBand(16, 34, 0.5, 0.3, 0.6).Save(folder + "/robe.png", png, true) &&
         BoneBand(6, 20, 0.9, 0.6, 0.3).Save(folder + "/arm.png", png, true) &&
         BoneHead().Save(folder + "/head.png", png, true) && BoneLantern().Save(folder + "/lantern.png", png, true);
}

Canvas Ripple() {
  Canvas c(128, 32, 0);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      const double w = 0.5 + 0.5 * std::sin(x * 2.0 * 3.14159265 / 64.0 + y * 0.2);
      c.Set(x, y, Rgb(0.4 + 0.4 * w, 0.6 + 0.3 * w, 0.9, static_cast<uint32_t>(120 + 100 * w)));
    }
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: imagegen <folder> [<cursor folder>]\n");
    return 2;
  }
  const std::string root = argv[1];
  const std::string folder = root + "/images", sprites = root + "/ui_img";
  const std::string vanim = root + "/vanim", effects = root + "/effects";
  const std::string fonts = root + "/fonts", img = root + "/img";
  if (!MakeFolder(fonts) || !MakeFolder(img) || !MakeFolder(folder) || !MakeFolder(sprites) || !MakeFolder(vanim) || !MakeFolder(effects) ||
      !MakeFolder(root + "/english") || !MakeFolder(root + "/german"))
    return 1;
  const int32_t png = gpu::eImageFileFormat::Png;
  const bool ok = WalkSheet().Save(sprites + "/walk_sheet.png", png, false) &&
                  ClippedGem().Save(sprites + "/gem_clipped.png", png, false) &&
                  Arrow().Save(sprites + "/arrow.png", png, false) && Badge().Save(sprites + "/badge.png", png, false) &&
                  Blue().Save(sprites + "/blue.png", png, false) &&
                  ButtonFace(0.25, 0.45, 0.9, false).Save(sprites + "/button_normal.png", png, false) &&
                  ButtonFace(0.4, 0.65, 1.0, false).Save(sprites + "/button_over.png", png, false) &&
                  ButtonFace(0.2, 0.35, 0.7, true).Save(sprites + "/button_click.png", png, true) &&
                  ButtonFace(0.5, 0.5, 0.5, false).Save(sprites + "/button_disabled.png", png, false) &&
                  SkinFrame().Save(sprites + "/skin_frame.png", png, false) &&
                  CoinIcon().Save(sprites + "/coin_icon.png", png, true) &&
                  Digits(0xFFFFFFFFu).Save(fonts + "/digits.png", png, true) &&
                  Digits(0xFFE03020u).Save(fonts + "/digits_alt.png", png, true) &&
                  Banner(0xFF2040A0u, 7).Save(root + "/english/banner.png", png, false) &&
                  Banner(0xFFA02020u, 6).Save(root + "/german/banner.png", png, false) &&
                  Gradient().Save(folder + "/gradient.png", gpu::eImageFileFormat::Png, false) &&
                  Shapes().Save(folder + "/shapes.png", gpu::eImageFileFormat::Png, true) &&
                  Tiles().Save(folder + "/tiles.png", gpu::eImageFileFormat::Png, false) &&
                  Quadrants().Save(folder + "/quadrants.png", gpu::eImageFileFormat::Png, false) &&
                  Backdrop().Save(folder + "/backdrop.jpg", gpu::eImageFileFormat::Jpg, false) &&
                  Leaf().Save(vanim + "/leaf.png", png, false) && Glow().Save(vanim + "/glow.png", png, true) &&
                  SoftDot().Save(effects + "/default_part.png", png, true) &&
                  Spark().Save(effects + "/spark.png", png, true) && Twinkle().Save(effects + "/twinkle.png", png, true) &&
                  SoftDot(64).Save(effects + "/light_disc.png", png, true) &&
                  LightStar().Save(effects + "/light_star.png", png, true) &&
                  Canvas(64, 64, 0xFF000000u).Save(sprites + "/black_bg.png", png, false) &&
                  ScoreDigits().Save(effects + "/score_digits.png", png, true) && Fan().Save(img + "/fan.png", png, true) &&
                  SceneTile(0.45, 0.6, 0.3).Save(folder + "/bg_tile_grass.png", png, false) &&
                  SceneTile(0.55, 0.45, 0.3).Save(folder + "/bg_tile_earth.png", png, false) &&
                  SceneTile(0.3, 0.45, 0.65).Save(folder + "/bg_tile_water.png", png, false) &&
                  Cloud().Save(folder + "/bg_cloud.png", png, true) && Star().Save(folder + "/bg_star.png", png, true) &&
                  LeafDecal().Save(folder + "/bg_leaf.png", png, true) &&
                  Ripple().Save(folder + "/bg_ripple.png", png, true);
  if (!ok || !MakeFolder(root + "/bipeds") || !WriteBipedBones(root + "/bipeds")) return 1;
  if (argc == 3 && (!MakeFolder(argv[2]) || !WriteCursors(argv[2]))) return 1;
  return 0;
}
