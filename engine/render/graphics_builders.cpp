// The vertex builders of the 2-D drawers. They read the process-wide screen
// values only, so everything here can be checked without a device.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/color.h"
#include "engine/math/spline2d.h"
#include "engine/render/graphics.h"
#include "engine/render/surface.h"

namespace {

struct Frame {
  float w, h, x0, y0;
};

// Read afresh by each builder, so a changed render size or margin takes effect with the next shape
// built.
Frame Current() {
  const GraphicsScreen& s = Graphics::Screen();
  return {static_cast<float>(s.m_Width), static_cast<float>(s.m_Height), static_cast<float>(s.m_PixelOffsetX),
          static_cast<float>(s.m_PixelOffsetY)};
}

// The z of 0 leaves the depth to the device; an rhw of 1 marks a position that needs no
// perspective division.
Vertex2D Vert(float x, float y, uint32_t colour, float u, float v) { return Vertex2D{x, y, 0.0f, 1.0f, colour, u, v}; }

math::Vec2 Normalised(math::Vec2 v) {
  v.Normalize();
  return v;
}

// The six vertices of an axis-aligned pixel rectangle; colours per corner.
uint32_t WriteRect(Vertex2D* out, float left, float top, float right, float bottom, const math::Vec2& uv0,
                   const math::Vec2& uv1, uint32_t tl, uint32_t tr, uint32_t br, uint32_t bl) {
  // Both triangles run clockwise on screen and share the diagonal from top-left to bottom-right,
  // so the last two vertices are copies.
  out[0] = Vert(left, bottom, bl, uv0.x, uv1.y);
  out[1] = Vert(left, top, tl, uv0.x, uv0.y);
  out[2] = Vert(right, bottom, br, uv1.x, uv1.y);
  out[3] = Vert(right, top, tr, uv1.x, uv0.y);
  out[4] = out[2];
  out[5] = out[1];
  return 6;
}

uint32_t RectQuad(Vertex2D* out, const math::Vec2& p, const math::Vec2& size, const math::Vec2& uv0,
                  const math::Vec2& uv1, uint32_t tl, uint32_t tr, uint32_t br, uint32_t bl) {
  const Frame f = Current();
  float x0, y0, width, height;
  // Snapping rounds the two edges and takes the size from them, so rectangles that share an edge
  // still meet. At a width of 100, x 0.104 and size 0.104 give edges 10 and 21, a width of 11,
  // where rounding the size alone would give 10.
  if (Graphics::Screen().m_SnapToPixels) {
    x0 = std::floor(f.w * p.x + 0.5f);
    y0 = std::floor(f.h * p.y + 0.5f);
    width = std::floor(f.w * (p.x + size.x) + 0.5f) - x0;
    height = std::floor(f.h * (p.y + size.y) + 0.5f) - y0;
  } else {
    x0 = f.w * p.x;
    y0 = f.h * p.y;
    width = f.w * size.x;
    height = f.h * size.y;
  }
  // Direct3D 9 puts pixel centres at whole coordinates; the half pixel taken off makes texels fall
  // on pixels. An edge at 0 becomes -0.5 before the margin is added.
  const float left = x0 - 0.5f + f.x0, top = y0 - 0.5f + f.y0;
  return WriteRect(out, left, top, x0 + width - 0.5f + f.x0, y0 + height - 0.5f + f.y0, uv0, uv1, tl, tr, br, bl);
}

// Sines and cosines of the disc's 17 rim angles, made once.
struct DiscTable {
  // Entry 16 is the full turn back to entry 0, so the last slice can read k + 1 without wrapping
  // the index.
  float sine[17];
  float cosine[17];
  DiscTable() {
    const float a = 3.14159f / 8.0f;
    for (int k = 0; k <= 16; ++k) {
      sine[k] = std::sin(static_cast<float>(k) * a);
      cosine[k] = std::cos(static_cast<float>(k) * a);
    }
  }
};
const DiscTable g_Disc;

// A direction halved for the pie, brought back inside the unit square first.
math::Vec2 PieDirection(float degrees) {
  const float r = degrees * math::kDegToRad;
  // 0 degrees gives (0, -0.5), straight up since y grows downwards, and 90 gives (-0.5, 0), to the
  // left. Growing angles therefore turn counter-clockwise, and BuildPie negates its own to go
  // clockwise.
  math::Vec2 d(-std::sin(r), -std::cos(r));
  if (std::fabs(d.x) > 1.0f) {
    d = d / std::fabs(d.x);
  } else if (std::fabs(d.y) > 1.0f) {
    d = d / std::fabs(d.y);
  }
  return d * 0.5f;
}

// A t of 0 gives a and 1 gives b; t is not clamped here.
uint32_t PackLerp(const math::Vec4& a, const math::Vec4& b, float t) {
  return math::ColorToARGB(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                           a.w + (b.w - a.w) * t);
}

}  // namespace

uint32_t Graphics::BuildQuad(Vertex2D* out, const math::Vec2& position, const math::Vec2& size, const math::Vec2& uv0,
                             const math::Vec2& uv1, uint32_t colour) {
  return RectQuad(out, position, size, uv0, uv1, colour, colour, colour, colour);
}

uint32_t Graphics::BuildQuadColors(Vertex2D* out, const math::Vec2& position, const math::Vec2& size,
                                   const math::Vec2& uv0, const math::Vec2& uv1, uint32_t topLeft, uint32_t topRight,
                                   uint32_t bottomRight, uint32_t bottomLeft) {
  return RectQuad(out, position, size, uv0, uv1, topLeft, topRight, bottomRight, bottomLeft);
}

uint32_t Graphics::BuildQuadCorners(Vertex2D* out, const math::Vec2* corners, const math::Vec2* uvs,
                                    const uint32_t* colours) {
  // In the same order as the corners: top-left, bottom-left, top-right, bottom-right.
  static const math::Vec2 kUnit[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
  static const uint32_t kWhite[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  if (!uvs) uvs = kUnit;
  if (!colours) colours = kWhite;
  const Frame f = Current();
  auto corner = [&](int i) {
    return Vert(f.w * corners[i].x - 0.5f + f.x0, f.h * corners[i].y - 0.5f + f.y0, colours[i], uvs[i].x, uvs[i].y);
  };
  // Corners are given top-left, bottom-left, top-right, bottom-right.
  out[0] = corner(1);
  // Taking the corners as 1, 0, 3, 2 gives the same vertex layout and winding as WriteRect.
  out[1] = corner(0);
  out[2] = corner(3);
  out[3] = corner(2);
  out[4] = out[2];
  out[5] = out[1];
  return 6;
}

uint32_t Graphics::BuildOrientedQuad(Vertex2D* out, int32_t quarterTurns, const math::Vec2& position,
                                     const math::Vec2& size, const math::Vec2& uv0, const math::Vec2& uv1,
                                     uint32_t colour) {
  // Exchanging the uv corners mirrors the texture on both axes, which is a half turn; the
  // rectangle itself stays as it is.
  if (quarterTurns == 2) return BuildQuad(out, position, size, uv1, uv0, colour);
  if (quarterTurns != 1 && quarterTurns != 3) return BuildQuad(out, position, size, uv0, uv1, colour);
  const GraphicsScreen& s = Screen();
  // A quarter turn swaps the pixel sides, so each fraction is converted to the other axis. At
  // 1600x900 a size of (0.5, 0.2), 800 by 180 pixels, becomes across 0.1125 and down 0.889, 180 by
  // 800 pixels. The top-left position is kept.
  const float across = size.y * s.m_HeightOverWidth, down = size.x * s.m_WidthOverHeight;
  const math::Vec2 corners[4] = {position, {position.x, position.y + down}, {position.x + across, position.y},
                                 {position.x + across, position.y + down}};
  // Three turns run the texture's top edge up the left side; one turn is the
  // same with the corners exchanged, which puts it on the right.
  const math::Vec2 a = quarterTurns == 3 ? uv0 : uv1, b = quarterTurns == 3 ? uv1 : uv0;
  const math::Vec2 uvs[4] = {{b.x, a.y}, {a.x, a.y}, {b.x, b.y}, {a.x, b.y}};
  // Passed explicitly because BuildQuadCorners would otherwise draw in white.
  const uint32_t colours[4] = {colour, colour, colour, colour};
  return BuildQuadCorners(out, corners, uvs, colours);
}

uint32_t Graphics::BuildRotatedQuad(Vertex2D* out, const math::Vec2& centre, const math::Vec2& size, float degrees,
                                    const math::Vec2& uv0, const math::Vec2& uv1, uint32_t colour) {
  const Frame f = Current();
  const GraphicsScreen& scr = Screen();
  const float r = degrees * 0.01745f;
  // The cosine is taken as the sine a quarter period further on.
  const float s = std::sin(r), c = std::sin(r + 1.57079f);
  const float hw = size.x * 0.5f, hh = size.y * 0.5f;
  // The offsets are fractions of different axes, so a part that moves to the other axis is scaled
  // by the aspect ratio; without that the quad would shear as it turns. At 1600x900 and 90
  // degrees, an offset of 0.1 to the right (160 pixels) ends 160 pixels up, so positive angles
  // turn counter-clockwise.
  auto corner = [&](float dx, float dy, float u, float v) {
    return Vert((centre.x + dx * c + dy * s * scr.m_HeightOverWidth) * f.w + f.x0,
                (centre.y - dx * s * scr.m_WidthOverHeight + dy * c) * f.h + f.y0, colour, u, v);
  };
  out[0] = corner(-hw, -hh, uv0.x, uv0.y);
  out[1] = corner(hw, -hh, uv1.x, uv0.y);
  out[2] = corner(hw, hh, uv1.x, uv1.y);
  out[3] = out[0];
  out[4] = out[2];
  out[5] = corner(-hw, hh, uv0.x, uv1.y);
  return 6;
}

uint32_t Graphics::BuildLineQuad(Vertex2D* out, const math::Vec2& p0, const math::Vec2& p1, float thickness,
                                 uint32_t colour, const math::Vec2& uv0, const math::Vec2& uv1) {
  const Frame f = Current();
  const math::Vec2 n = Normalised(math::Vec2(p0.y - p1.y, p1.x - p0.x));
  // The offset goes to both sides of the line, so the drawn width is twice the thickness. At a
  // render width of 1000, a horizontal line of thickness 0.002 reaches 2 pixels up and 2 down.
  const math::Vec2 o(f.w * thickness * n.x, f.w * thickness * n.y);
  const math::Vec2 a(f.w * p0.x + f.x0, f.h * p0.y + f.y0), b(f.w * p1.x + f.x0, f.h * p1.y + f.y0);
  auto at = [&](const math::Vec2& p, float u, float v) { return Vert(p.x, p.y, colour, u, v); };
  // Here u runs across the line, and v runs along it from uv1.y at p0 to uv0.y at p1.
  out[0] = at(a - o, uv0.x, uv1.y);
  out[1] = at(b + o, uv1.x, uv0.y);
  out[2] = at(a + o, uv1.x, uv1.y);
  out[3] = out[0];
  out[4] = at(b - o, uv0.x, uv0.y);
  out[5] = out[1];
  return 6;
}

// With v fixed at 0.5, u goes from 0 to 1 across the thickness, so the texture can shape the
// line's cross-section, and nothing varies along its length.
uint32_t Graphics::BuildLine(Vertex2D* out, const math::Vec2& p0, const math::Vec2& p1, float thickness,
                             uint32_t colour) {
  // The middle row of whatever texture is bound.
  return BuildLineQuad(out, p0, p1, thickness, colour, math::Vec2(0.0f, 0.5f), math::Vec2(1.0f, 0.5f));
}

uint32_t Graphics::BuildDisc(Vertex2D* out, const math::Vec2& centre, float radius, uint32_t inner, uint32_t outer,
                             const math::Vec2& uv0, const math::Vec2& uv1) {
  const Frame f = Current();
  // The radius is scaled by the width on both axes, which keeps the disc round in pixels at any
  // aspect ratio.
  const float cx = f.w * centre.x + f.x0, cy = f.h * centre.y + f.y0, r = radius * f.w;
  const Vertex2D middle = Vert(cx, cy, inner, (uv0.x + uv1.x) * 0.5f, (uv0.y + uv1.y) * 0.5f);
  auto rim = [&](int k) {
    const float c = g_Disc.cosine[k], s = g_Disc.sine[k];
    // Sine and cosine are moved from -1..1 to 0..1, so the disc cuts the inscribed ellipse out of
    // the uv rectangle.
    return Vert(cx + r * c, cy + r * s, outer, uv0.x + (c + 1.0f) * 0.5f * (uv1.x - uv0.x),
                uv0.y + (s + 1.0f) * 0.5f * (uv1.y - uv0.y));
  };
  // A triangle list cannot share the centre, so each 22.5-degree slice repeats it; the caller's
  // array needs room for 48 vertices.
  for (int k = 0; k < 16; ++k) {
    out[k * 3] = middle;
    out[k * 3 + 1] = rim(k);
    out[k * 3 + 2] = rim(k + 1);
  }
  return 48;
}

void Graphics::BuildPie(const math::Vec2& centre, const math::Vec2& size, float baseAngle, float startAngle,
                        float endAngle, uint32_t colour, const math::Vec2& uvScale, Vertex2D* vertices,
                        uint16_t* indices, uint32_t* vertexCount, uint32_t* indexCount) {
  *vertexCount = 0;
  *indexCount = 0;
  // Rounded up so that a partial step still gets a slice: 0 to 95 degrees makes 10 steps.
  int32_t steps = static_cast<int32_t>(std::ceil((endAngle - startAngle) / 10.0f));
  // Reached when the end is not above the start, as in a sweep past 360. From 350 to 20 the
  // difference of 330 becomes 30, which is 3 steps. Equal angles leave 0 steps: two vertices and
  // no triangle.
  if (steps <= 0) {
    // The short way round between the two angles.
    float d = startAngle - endAngle;
    if (d > 180.0f) {
      d = 360.0f - d;
    } else if (d < -180.0f) {
      d += 360.0f;
    }
    steps = static_cast<int32_t>(std::ceil(d / 10.0f));
  }
  const Frame f = Current();
  uint32_t n = 0;
  vertices[n++] = Vert(centre.x * f.w + f.x0, centre.y * f.h + f.y0, colour, uvScale.x * 0.5f, uvScale.y * 0.5f);
  for (int32_t i = 0; i <= steps; ++i) {
    float u = startAngle + 10.0f * static_cast<float>(i);
    // The last rim point is pulled back to the exact end, so 0 to 95 stops at 95 and not at 100.
    // In the sweep from 350 to 20 the last point would be 380, and 20 is the same direction.
    if (i == steps && endAngle < startAngle + 10.0f * static_cast<float>(steps)) u = endAngle;
    // The position is turned by the base angle but the texture coordinate is not, so the picture
    // turns together with the pie.
    const math::Vec2 a = PieDirection(baseAngle - u), b = PieDirection(-u);
    vertices[n++] = Vert((centre.x + size.x * a.x) * f.w + f.x0, (centre.y + size.y * a.y) * f.h + f.y0, colour,
                         (b.x + 0.5f) * uvScale.x, (b.y + 0.5f) * uvScale.y);
  }
  uint32_t k = 0;
  // The arrays need steps + 2 vertices and 3 * steps indices; no capacity is checked here. A full
  // circle takes 38 vertices and 108 indices.
  for (uint32_t i = 1; i + 1 < n; ++i) {
    indices[k++] = 0;
    indices[k++] = static_cast<uint16_t>(i);
    indices[k++] = static_cast<uint16_t>(i + 1);
  }
  *vertexCount = n;
  *indexCount = k;
}

uint32_t Graphics::BuildTrail(const math::Vec2& origin, float scale, const math::Vec2* points, uint32_t pointCount,
                              const math::Vec2& centreUStartV, const math::Vec2& edgeUEndV,
                              const math::Vec4& startColour, const math::Vec4& endColour, float startWidth,
                              float endWidth, Vertex2D* out, uint32_t capacity) {
  // Each segment takes 12 vertices, and the total must stay below the capacity: two points need a
  // capacity of at least 13.
  if (pointCount < 2 || 12 * pointCount - 12 >= capacity) return 0;
  const Frame f = Current();
  const float centreU = centreUStartV.x, edgeU = edgeUEndV.x, v0 = centreUStartV.y, v1 = edgeUEndV.y;
  // Dividing by the number of points keeps t below 1: with 5 points the last segment runs from 0.6
  // to 0.8, so colour and v stop at 0.8 of the way to their end values.
  const float count = static_cast<float>(pointCount);
  math::Vec2 previous;  // zero: the trail starts in a point
  Vertex2D* v = out;
  for (uint32_t i = 0; i + 1 < pointCount; ++i) {
    const float t0 = static_cast<float>(i) / count, t1 = static_cast<float>(i + 1) / count;
    const math::Vec2 pa = (points[i] - origin) * scale, pb = (points[i + 1] - origin) * scale;
    const math::Vec2 n = Normalised(math::Vec2(pa.y - pb.y, pb.x - pa.x));
    const float width = startWidth + t0 * (endWidth - startWidth);
    const math::Vec2 o(scale * f.w * n.x * width, scale * f.h * n.y * width);
    const math::Vec2 a(pa.x * f.w + f.x0, pa.y * f.h + f.y0), b(pb.x * f.w + f.x0, pb.y * f.h + f.y0);
    const float va = v0 + t0 * (v1 - v0), vb = v0 + t1 * (v1 - v0);
    const uint32_t ca = PackLerp(startColour, endColour, t0), cb = PackLerp(startColour, endColour, t1);
    // A segment is two quads, one on each side of the centre line: centreU lies on the line and
    // edgeU on both rims, so the texture is mirrored about the middle.
    auto atA = [&](const math::Vec2& p, float u) { return Vert(p.x, p.y, ca, u, va); };
    auto atB = [&](const math::Vec2& p, float u) { return Vert(p.x, p.y, cb, u, vb); };
    *v++ = atB(b - o, edgeU);
    *v++ = atB(b, centreU);
    *v++ = atA(a, centreU);
    *v++ = atB(b - o, edgeU);
    *v++ = atA(a, centreU);
    *v++ = atA(a - previous, edgeU);
    *v++ = atB(b, centreU);
    *v++ = atB(b + o, edgeU);
    *v++ = atA(a + previous, edgeU);
    *v++ = atB(b, centreU);
    *v++ = atA(a + previous, edgeU);
    *v++ = atA(a, centreU);
    // The next segment starts with the offset this one ended with, so the two share their rim
    // points and the ribbon has no gaps.
    previous = o;
  }
  return 12 * (pointCount - 1);
}

uint32_t Graphics::BuildSplineStrip(const math::Vec2& origin, float scale, const math::SplineCache2D* spline,
                                    float startV, const Surface* surface, Vertex2D* out, uint32_t capacity,
                                    int32_t firstPoint, int32_t lastPoint, float* finalV) {
  // These early exits leave finalV unwritten, so the caller must have set it beforehand.
  if (!spline || !surface || spline->GetPointCount() < 2 || capacity < 6) return 0;
  const int32_t count = spline->GetPointCount();
  const int32_t first = std::clamp(firstPoint, 0, count - 1);
  // If the last point is not beyond the first, the loop below does not run: 0 vertices, and finalV
  // receives startV.
  const int32_t last = lastPoint < 0 ? count - 1 : std::min(lastPoint, count - 1);
  const Frame f = Current();
  uint32_t dx = 0, dy = 0;
  surface->GetPadding(&dx, &dy);
  const float wt = static_cast<float>(surface->m_Width), ht = static_cast<float>(surface->m_Height);
  // The padding is taken off so that only the picture's part of the texture is sampled. With a
  // width of 64 and a padding of 14, the picture is 50 wide and uEdge is 0.78125.
  const float wi = wt - static_cast<float>(dx), hi = ht - static_cast<float>(dy);
  const float hw = wi / f.w * 0.5f, uEdge = wi / wt, vFactor = hi / ht;
  // One pixel along the strip moves v by one picture row, so a picture 100 rows high repeats every
  // 100 pixels. Dividing by the scale stretches that to 200 pixels at scale 2.
  float vStep = 1.0f / hi;
  if (scale > 0.0f) vStep /= scale;
  const int32_t steps = spline->m_DrawSteps;
  // Clamping repeats the end points, which gives the first and last segments the outer neighbours
  // that EvaluateSegment takes.
  auto point = [&](int32_t i) { return spline->GetPoint(std::clamp(i, 0, count - 1))->m_Pos; };
  auto pixels = [&](const math::Vec2& p) {
    const math::Vec2 s = (p - origin) * scale;
    return math::Vec2(s.x * f.w + f.x0, s.y * f.h + f.y0);
  };
  const float widthOverHeight = Screen().m_WidthOverHeight;
  math::Vec2 prev = point(first), prevNormal;
  bool firstStep = true;
  float v = startV;
  uint32_t written = 0;
  for (int32_t k = first; k < last; ++k) {
    for (int32_t j = 1; j <= steps; ++j) {
      const math::Vec2 q = math::Spline2D::EvaluateSegment(spline->GetKind(), point(k - 1), point(k), point(k + 1),
                                                           point(k + 2), static_cast<float>(j) / steps);
      math::Vec2 n = Normalised(math::Vec2(prev.y - q.y, q.x - prev.x));
      // The offsets below multiply y by the render height; this factor turns that into the width,
      // so the band is equally wide in pixels in every direction.
      n.y *= widthOverHeight;
      // Point 0 has no step before it, so its edge takes this step's own normal. Later steps begin
      // with the previous normal, which joins the quads without gaps.
      if (firstStep && first == 0) prevNormal = n;
      firstStep = false;
      const math::Vec2 a = pixels(prev), b = pixels(q);
      const math::Vec2 ob(scale * f.w * n.x * hw, scale * f.h * n.y * hw);
      const math::Vec2 oa(scale * f.w * prevNormal.x * hw, scale * f.h * prevNormal.y * hw);
      // v falls along the strip, and 2 is added once it is below -1 so that it does not keep
      // growing downwards: -1.2 continues as 0.8. This happens only at the start of a quad, so no
      // quad spans the jump.
      const float vNear = v < -1.0f ? v + 2.0f : v;
      const float vFar = vNear - (a - b).Length() * vStep;
      Vertex2D* o = out + written;
      o[0] = Vert(b.x - ob.x, b.y - ob.y, 0xFFFFFFFFu, 0.0f, vFar * vFactor);
      o[1] = Vert(b.x + ob.x, b.y + ob.y, 0xFFFFFFFFu, uEdge, vFar * vFactor);
      o[2] = Vert(a.x - oa.x, a.y - oa.y, 0xFFFFFFFFu, 0.0f, vNear * vFactor);
      o[3] = o[1];
      o[4] = Vert(a.x + oa.x, a.y + oa.y, 0xFFFFFFFFu, uEdge, vNear * vFactor);
      o[5] = o[2];
      written += 6;
      v = vFar;
      prevNormal = n;
      prev = q;
      // Stops when another quad would not fit: a capacity of 20 ends at 18 vertices. The check at
      // the top guarantees room for the first quad.
      if (capacity < written + 6) {
        if (finalV) *finalV = v;
        return written;
      }
    }
  }
  // Passing this value as the startV of a following strip continues the texture where this one
  // ended.
  if (finalV) *finalV = v;
  return written;
}

math::Vec2 Graphics::RotateVec2(const math::Vec2& v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  const GraphicsScreen& scr = Screen();
  // The aspect factors keep the length in pixels. At 1600x900 a quarter turn takes (0.1, 0), 160
  // pixels right, to about (0, 0.178), 160 pixels down, so positive angles turn clockwise, the
  // opposite of BuildRotatedQuad.
  return math::Vec2(c * v.x - s * v.y * scr.m_HeightOverWidth, s * v.x * scr.m_WidthOverHeight + c * v.y);
}

void Graphics::SnapToPixel(math::Vec2* v) {
  const Frame f = Current();
  // Rounds to the nearest whole pixel and goes back to screen units: at a width of 800, 0.3007
  // becomes 241 pixels, or 0.30125. The render size must already be set, since it is the divisor.
  v->x = std::floor(v->x * f.w + 0.5f) * (1.0f / f.w);
  v->y = std::floor(v->y * f.h + 0.5f) * (1.0f / f.h);
}

bool Graphics::FitToAspect(float sourceWidth, float sourceHeight, float targetWidth, float targetHeight, float* x,
                           float* width, float tolerance) {
  // Whenever the result is false, x and width are left as they were.
  if (!x && !width) return false;
  if (sourceWidth == 0.0f || sourceHeight == 0.0f || targetWidth == 0.0f || targetHeight == 0.0f) return false;
  if (sourceWidth == targetWidth && sourceHeight == targetHeight) return false;
  // Written as a negated comparison so that a NaN ratio also counts as nothing to fit.
  if (!(std::fabs(sourceWidth / sourceHeight - targetWidth / targetHeight) > tolerance)) return false;
  // This is the source width once its height fills the target. For 800x600 in 1600x900 it is 1200,
  // so k is 0.75 and a full-width area (0, 1) becomes x 0.125, width 0.75. A wider source gives k
  // above 1 and runs over both sides.
  const float e = sourceWidth * (targetHeight / sourceHeight);
  const float k = e * (1.0f / targetWidth);
  if (x) *x = k * *x + (1.0f / targetWidth) * (targetWidth - e) * 0.5f;
  if (width) *width *= k;
  return true;
}

bool Graphics::FitToAspect(float sourceWidth, float sourceHeight, float targetWidth, float targetHeight,
                           math::Vec2* position, math::Vec2* size, float tolerance) {
  // Only the x parts are handed on; y and the height do not change.
  return FitToAspect(sourceWidth, sourceHeight, targetWidth, targetHeight, position ? &position->x : nullptr,
                     size ? &size->x : nullptr, tolerance);
}

bool Graphics::CopyPixelRows(uint8_t* destination, const uint8_t* source, uint32_t pixelsPerRow, uint32_t rows,
                             uint32_t pitch, uint32_t bytesPerPixel) {
  const size_t rowBytes = size_t{pixelsPerRow} * bytesPerPixel;
  if (rowBytes > pitch) return false;
  // Without padding the rows lie back to back in both buffers, so one copy does them all.
  if (rowBytes == pitch) {
    std::memcpy(destination, source, size_t{rows} * pitch);
    return true;
  }
  // The destination advances by the pitch and the source by the packed row; padding bytes are not
  // written. Three 4-byte pixels with a pitch of 16 copy 12 bytes and skip 4.
  for (uint32_t r = 0; r < rows; ++r) std::memcpy(destination + size_t{r} * pitch, source + r * rowBytes, rowBytes);
  return true;
}
