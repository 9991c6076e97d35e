/*
 * Writes canvases and raw bytes to files and keeps two program-wide lists, one of the paths
 * written and one of the areas to draw. Save and WriteBytes both make the parent folder first and
 * add the path only once the write has succeeded; a failure goes to stderr and comes back as
 * false. Area objects add themselves to the second list, and Areas hands out a sorted copy of it.
 * Colours are packed with alpha in the top byte, then red, green and blue.
 */
#include "tools/imagegen/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace imagegen {

namespace {

std::vector<std::string>& WrittenList() {
  static std::vector<std::string> s_Written;
  return s_Written;
}

// Built on first use, because Area objects in other source files may be constructed before this
// file's own statics.
std::vector<AreaEntry>& AreaList() {
  static std::vector<AreaEntry> s_Areas;
  return s_Areas;
}

bool MakeParent(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() || MakeFolder(parent.string());
}

}  // namespace

bool Canvas::Save(const std::string& path, int32_t kind, bool alpha) const {
  if (MakeParent(path) && gpu::SaveImageFile(path, kind, gpu::TexelView::Packed(m_Texels.data(), m_Width, m_Height, alpha))) {
    WrittenList().push_back(path);
    return true;
  }
  std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
  return false;
}

uint32_t Rgb(double r, double g, double b, uint32_t a) {
  // Clamping first keeps a shade from spilling into the next byte; 0.5 gives 127.5, rounded to
  // 128. The alpha is not clamped, so it must not exceed 255.
  auto c = [](double v) { return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255)); };
  return a << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

void Canvas::Ring(int32_t x0, int32_t y0, int32_t x1, int32_t y1, double thickness, uint32_t c) {
  const double cx = 0.5 * (x0 + x1), cy = 0.5 * (y0 + y1);
  const double ax = 0.5 * (x1 - x0), ay = 0.5 * (y1 - y0);
  const double bx = ax - thickness, by = ay - thickness;
  const auto inside = [](double dx, double dy, double rx, double ry) {
    // A band as thick as the half-axis leaves no inner oval, so the ring becomes a filled oval;
    // the test also prevents a division by zero.
    return rx > 0.0 && ry > 0.0 && (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0;
  };
  // Four by four samples a texel.
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      int32_t hits = 0;
      for (int32_t sy = 0; sy < 4; ++sy)
        for (int32_t sx = 0; sx < 4; ++sx) {
          const double dx = x + (sx + 0.5) / 4.0 - cx, dy = y + (sy + 0.5) / 4.0 - cy;
          if (inside(dx, dy, ax, ay) && !inside(dx, dy, bx, by)) ++hits;
        }
      if (hits == 0) continue;
      // The share of the 16 samples hit scales the colour's own alpha: 8 hits at 255 give 128. Set
      // replaces the texel and does not blend.
      const uint32_t alpha = static_cast<uint32_t>(std::lround((c >> 24) * hits / 16.0));
      Set(x, y, alpha << 24 | (c & 0x00FFFFFFu));
    }
}

bool MakeFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Judged by the error code, since create_directories also returns false when the folder already
  // exists.
  if (!ec) return true;
  std::fprintf(stderr, "imagegen: cannot make %s\n", folder.c_str());
  return false;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!MakeParent(path)) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (out) {
    WrittenList().push_back(path);
    return true;
  }
  std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
  return false;
}

Canvas SoftDot(int32_t size) {
  Canvas c(static_cast<uint32_t>(size), static_cast<uint32_t>(size), 0);
  const double middle = (size - 1) / 2.0, half = size / 2.0;
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      // Capped at 1 so the corners stay clear; beyond the rim the curve below would leave zero
      // again.
      const double d = std::fmin(1.0, std::hypot(x - middle, y - middle) / half);
      const double a = (1.0 - d) * (1.0 - d) * (1.0 + 2.0 * d);  // smooth to zero at the rim
      c.Set(x, y, Rgb(1, 1, 1, static_cast<uint32_t>(std::lround(255 * a))));
    }
  }
  return c;
}

// A four-pointed star: the sum of the distances shrinks along the axes.
double StarAlpha(double dx, double dy, double radius) {
  const double d = std::sqrt(dx * dy) + 0.35 * std::hypot(dx, dy);
  return std::fmax(0.0, 1.0 - d / radius);
}

const std::vector<std::string>& Written() { return WrittenList(); }

Area::Area(const char* name, Writer writer) { AreaList().push_back({name, writer}); }

std::vector<AreaEntry> Areas() {
  std::vector<AreaEntry> areas = AreaList();
  std::sort(areas.begin(), areas.end(), [](const AreaEntry& a, const AreaEntry& b) { return a.name < b.name; });
  return areas;
}

}  // namespace imagegen
