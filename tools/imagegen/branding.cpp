// The splash pages shown while the game loads, under branding/: 2048 x 1024
// pictures whose top-left 1366 x 768 is shown. The maker's page (its mark and
// name), then the game's title over the moor at dusk, then over the moor by
// night. The clipped remainder of each picture is one flat
// colour of its own, so a cross-fade over the whole texture reads back there
// as the mean of the two colours. Beside them the window's icon.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kShownW = 1366, kShownH = 768;
// The faces the game ships (Debian's DejaVu, fonts-dejavu-core).
constexpr const char* kSerifBold = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Colour {
  double r, g, b;
};
Colour Mix(Colour a, Colour b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The shown part in floating point, blended into with coverage.
struct Picture {
  std::vector<Colour> m_Px = std::vector<Colour>(size_t{kShownW} * kShownH);
  Colour& At(int32_t x, int32_t y) { return m_Px[size_t(y) * kShownW + x]; }
  void Blend(int32_t x, int32_t y, Colour c, double alpha) {
    if (x < 0 || y < 0 || x >= kShownW || y >= kShownH || alpha <= 0.0) return;
    Colour& p = At(x, y);
    p = Mix(p, c, std::min(alpha, 1.0));
  }
  // Fills where the signed distance `d(x, y)` is negative, with a one-pixel soft edge.
  template <typename Distance>
  void Shape(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour c, Distance d, double alpha = 1.0) {
    for (int32_t y = std::max(y0, 0); y < std::min(y1, kShownH); ++y)
      for (int32_t x = std::max(x0, 0); x < std::min(x1, kShownW); ++x)
        Blend(x, y, c, alpha * std::clamp(0.5 - d(x + 0.5, y + 0.5), 0.0, 1.0));
  }
  void Disc(double cx, double cy, double r, Colour c, double alpha = 1.0) {
    Shape(int32_t(cx - r - 2), int32_t(cy - r - 2), int32_t(cx + r + 2), int32_t(cy + r + 2), c,
          [&](double x, double y) { return std::hypot(x - cx, y - cy) - r; }, alpha);
  }
};

// Text through FreeType: one line centred on `cx` with its baseline at `baseline`.
class Pen {
 public:
  explicit Pen(const char* face) {
    m_Ok = FT_Init_FreeType(&m_Lib) == 0 && FT_New_Face(m_Lib, face, 0, &m_Face) == 0;
    if (!m_Ok) std::fprintf(stderr, "imagegen: cannot open the face %s\n", face);
  }
  ~Pen() {
    if (m_Face) FT_Done_Face(m_Face);
    if (m_Lib) FT_Done_FreeType(m_Lib);
  }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  bool Ok() const { return m_Ok; }

  // Letter spacing in pixels; a shadow is drawn first, offset and soft.
  void Line(Picture& p, const std::string& text, uint32_t px, double cx, int32_t baseline, Colour fill, Colour edge,
            double spacing = 0.0) {
    if (!m_Ok) return;
    FT_Set_Pixel_Sizes(m_Face, 0, px);
    const double width = Advance(text, spacing);
    const int32_t left = int32_t(std::lround(cx - width / 2));
    Draw(p, text, left + int32_t(px / 24 + 2), baseline + int32_t(px / 24 + 2), {0, 0, 0}, 0.55, 2, spacing);
    Draw(p, text, left, baseline, edge, 1.0, std::max<int32_t>(2, int32_t(px / 30)), spacing);
    Draw(p, text, left, baseline, fill, 1.0, 0, spacing);
  }

 private:
  double Advance(const std::string& text, double spacing) {
    double w = 0.0;
    for (char ch : text)
      if (FT_Load_Char(m_Face, FT_ULong(uint8_t(ch)), FT_LOAD_DEFAULT) == 0) w += m_Face->glyph->advance.x / 64.0 + spacing;
    return w - spacing;
  }
  // Each glyph's coverage, grown by `grow` pixels for an outline.
  void Draw(Picture& p, const std::string& text, int32_t x, int32_t baseline, Colour c, double alpha, int32_t grow,
            double spacing) {
    double pen = x;
    for (char ch : text) {
      if (FT_Load_Char(m_Face, FT_ULong(uint8_t(ch)), FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = m_Face->glyph;
      const FT_Bitmap& b = g->bitmap;
      const int32_t gx = int32_t(pen) + g->bitmap_left, gy = baseline - g->bitmap_top;
      auto cover = [&](int32_t bx, int32_t by) {
        if (bx < 0 || by < 0 || bx >= int32_t(b.width) || by >= int32_t(b.rows)) return 0.0;
        return b.buffer[size_t(by) * size_t(b.pitch) + size_t(bx)] / 255.0;
      };
      for (int32_t by = -grow; by < int32_t(b.rows) + grow; ++by)
        for (int32_t bx = -grow; bx < int32_t(b.width) + grow; ++bx) {
          double a = cover(bx, by);
          for (int32_t dy = -grow; dy <= grow && a < 1.0; ++dy)
            for (int32_t dx = -grow; dx <= grow; ++dx)
              if (dx * dx + dy * dy <= grow * grow) a = std::max(a, cover(bx + dx, by + dy));
          p.Blend(gx + bx, gy + by, c, alpha * a);
        }
      pen += g->advance.x / 64.0 + spacing;
    }
  }

  FT_Library m_Lib = nullptr;
  FT_Face m_Face = nullptr;
  bool m_Ok = false;
};

double Hash(int32_t x, int32_t y) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (h ^ (h >> 16)) / 4294967295.0;
}

// The maker's page: a lantern-and-moor mark in a gold ring over a deep red
// field with a soft light behind it, the maker's name and a line beneath.
void MakerPage(Picture& p, Pen& serif, Pen& sans) {
  const double cx = 683.0, cy = 300.0;
  for (int32_t y = 0; y < kShownH; ++y)
    for (int32_t x = 0; x < kShownW; ++x) {
      const double d = std::hypot((x - cx) / 900.0, (y - cy) / 700.0);
      p.At(x, y) = Mix({0.62, 0.2, 0.12}, {0.18, 0.04, 0.04}, std::min(1.0, d * 1.4));
    }
  const Colour gold{0.96, 0.78, 0.36}, dark{0.25, 0.06, 0.05};
  // The ring and the disc inside it.
  p.Shape(0, 0, kShownW, kShownH, gold, [&](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - 150.0) - 10.0; });
  p.Disc(cx, cy, 134.0, {0.34, 0.09, 0.07});
  // Inside: a crescent moon over two hills.
  p.Disc(cx + 40, cy - 50, 42.0, gold);
  p.Disc(cx + 58, cy - 62, 38.0, {0.34, 0.09, 0.07});
  p.Shape(int32_t(cx - 140), int32_t(cy - 20), int32_t(cx + 140), int32_t(cy + 140), gold, [&](double x, double y) {
    const double inside = std::hypot(x - cx, y - cy) - 126.0;
    const double hill = (cy + 40 - 28 * std::cos((x - cx) / 45.0)) - y;
    return std::max(inside, hill);
  });
  // A standing stone in the hills' dip, dark against the gold.
  p.Shape(int32_t(cx - 30), int32_t(cy - 40), int32_t(cx + 30), int32_t(cy + 80), dark, [&](double x, double y) {
    return std::max(std::fabs(x - cx) - 14.0 + (y - (cy - 10)) * 0.06, std::fabs(y - (cy + 25)) - 40.0);
  });
  serif.Line(p, "VENDREL", 110, cx, 590, gold, dark, 14.0);
  sans.Line(p, "p r e s e n t s", 30, cx, 660, {0.98, 0.9, 0.75}, dark);
}

// The moor at dusk or by night: a sky, stars, a moon, three ranges of hills
// and a keep on the farthest ridge with a lit window, the road winding down.
void MoorPage(Picture& p, Pen& serif, Pen& sans, bool night) {
  const Colour skyTop = night ? Colour{0.03, 0.05, 0.16} : Colour{0.16, 0.2, 0.45};
  const Colour skyLow = night ? Colour{0.15, 0.2, 0.38} : Colour{0.98, 0.62, 0.36};
  for (int32_t y = 0; y < kShownH; ++y)
    for (int32_t x = 0; x < kShownW; ++x) {
      p.At(x, y) = Mix(skyTop, skyLow, std::pow(y / 520.0, 1.4));
      if (y < 420 && Hash(x, y) > 0.9993) p.At(x, y) = Mix(p.At(x, y), {1, 1, 0.9}, night ? 0.9 : 0.4);
    }
  const double mx = night ? 1190.0 : 300.0, my = night ? 390.0 : 380.0;
  const Colour moon = night ? Colour{0.96, 0.95, 0.85} : Colour{1.0, 0.86, 0.55};
  p.Disc(mx, my, 140.0, moon, 0.12);
  p.Disc(mx, my, 70.0, moon);
  // Ranges from far to near, each darker; the farthest carries the keep.
  struct Range {
    double base, height, wave;
    Colour c;
  };
  const Range ranges[] = {
      {470, 60, 180, night ? Colour{0.12, 0.15, 0.28} : Colour{0.55, 0.35, 0.42}},
      {560, 70, 140, night ? Colour{0.08, 0.12, 0.2} : Colour{0.36, 0.3, 0.32}},
      {660, 60, 110, night ? Colour{0.05, 0.08, 0.12} : Colour{0.2, 0.24, 0.16}},
  };
  for (size_t i = 0; i < 3; ++i) {
    const Range& r = ranges[i];
    auto ridge = [&](double x) { return r.base - r.height * (0.6 * std::sin(x / r.wave + i * 2.1) + 0.4 * std::sin(x / (r.wave * 0.43) + i)); };
    p.Shape(0, int32_t(r.base - r.height - 2), kShownW, kShownH, r.c, [&](double x, double y) { return ridge(x) - y; });
    if (i == 0) {
      // The keep: a tower with battlements and a lit window.
      const double kx = 980.0, ky = ridge(kx);
      p.Shape(int32_t(kx - 60), int32_t(ky - 190), int32_t(kx + 60), int32_t(ky + 10), r.c, [&](double x, double y) {
        const double body = std::max(std::fabs(x - kx) - 34.0, std::max(ky - 150 - y, y - ky - 5));
        const double merlon = std::max(std::fabs(std::fmod(x - kx + 40.0, 20.0) - 10.0) - 5.0,
                                       std::max(std::fabs(x - kx) - 40.0, std::max(ky - 172 - y, y - ky + 140)));
        return std::min(body, merlon);
      });
      p.Shape(int32_t(kx - 8), int32_t(ky - 120), int32_t(kx + 8), int32_t(ky - 90), {1.0, 0.8, 0.4},
              [&](double x, double y) { return std::max(std::fabs(x - kx) - 6.0, std::fabs(y - (ky - 105)) - 12.0); });
    }
  }
  // The road: a pale band winding from the keep's hill down to the front.
  p.Shape(0, 480, kShownW, kShownH, night ? Colour{0.3, 0.3, 0.36} : Colour{0.78, 0.66, 0.48}, [](double x, double y) {
    const double t = (y - 480.0) / 288.0;
    const double centre = 900.0 - 380.0 * t + 120.0 * std::sin(t * 5.0);
    return std::fabs(x - centre) - (4.0 + 70.0 * t * t);
  }, 0.85);
  // The title on a soft dark band so it reads over any sky.
  for (int32_t y = 90; y < 330; ++y)
    for (int32_t x = 0; x < kShownW; ++x) p.Blend(x, y, {0, 0, 0}, 0.28 * std::sin((y - 90) / 240.0 * M_PI));
  const Colour gold{0.99, 0.83, 0.4}, edge{0.3, 0.12, 0.04};
  serif.Line(p, "Brindlemoor", 140, 683.0, 230, gold, edge, 2.0);
  sans.Line(p, "S A G A", 44, 683.0, 300, {1.0, 0.95, 0.85}, edge);
}

bool Save(const Picture& p, Colour flat, const std::string& path) {
  Canvas c(2048, 1024, Rgb(flat.r, flat.g, flat.b));
  for (int32_t y = 0; y < kShownH; ++y)
    for (int32_t x = 0; x < kShownW; ++x) {
      const Colour& v = p.m_Px[size_t(y) * kShownW + x];
      c.Set(x, y, Rgb(v.r, v.g, v.b));
    }
  return c.Save(path, kPng, false);
}

// The window's icon: a 64 x 64 amber disc on a clear ground with a pale
// three-pointed star in it.
Canvas Icon() {
  Canvas c(64, 64, Rgb(0.0, 0.0, 0.0, 0));
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = x + 0.5 - 32.0, dy = y + 0.5 - 32.0;
      if (std::hypot(dx, dy) >= 30.0) continue;
      const double reach = 14.0 + 8.0 * std::cos(3 * std::atan2(dy, dx));
      c.Set(x, y, std::hypot(dx, dy) < reach ? Rgb(0.95, 0.92, 0.8) : Rgb(0.85, 0.45, 0.1));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(branding) {
  Pen serif(kSerifBold), sans(kSans);
  if (!serif.Ok() || !sans.Ok()) return false;
  Picture maker, dusk, night;
  MakerPage(maker, serif, sans);
  MoorPage(dusk, serif, sans, false);
  MoorPage(night, serif, sans, true);
  return Save(maker, {0.6, 0.15, 0.1}, root + "/branding/page1.png") &&
         Save(dusk, {0.1, 0.5, 0.2}, root + "/branding/page2.png") &&
         Save(night, {0.1, 0.2, 0.6}, root + "/branding/page3.png") &&
         Icon().Save(root + "/branding/icon.png", kPng, true);
}
