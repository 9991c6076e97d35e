/*
 * Samples the edge of a shape, known only by its position, size and inside test, into a list of
 * points. Generate clears the list and lets one of four methods refill it: a walk around a grid of
 * cells, rays from the centre, the outline of the box, or scans from its four sides. They store
 * points relative to the shape's position through AddPoint, which also grows the bounds. Step and
 * offset count pixels and are divided by PixelW or PixelH to give screen units; for the rays, step
 * also sets the angle in degrees.
 */
#include "engine/math/object_edge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/math/screen_metrics.h"

namespace math {

namespace {

constexpr float kRayDegToRad = 3.14159265358979f / 180.0f;

// The floor of 1 keeps the divisions valid while the screen size is 0.
float PixelW() { return static_cast<float>(std::max<uint32_t>(GetScreenMetrics().m_Width, 1u)); }
float PixelH() { return static_cast<float>(std::max<uint32_t>(GetScreenMetrics().m_Height, 1u)); }

// The trace's neighbours in counter-clockwise order on screen (y grows down):
// up-left, left, down-left, down, down-right, right, up-right, up.
constexpr int32_t kNeighbourX[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
// Paired by index with kNeighbourX. Adding 1 modulo 8 turns counter-clockwise, adding 7 turns
// clockwise.
constexpr int32_t kNeighbourY[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int32_t kUpRight = 6;

int32_t NeighbourIndex(int32_t dx, int32_t dy) {
  for (int32_t k = 0; k < 8; ++k)
    if (kNeighbourX[k] == dx && kNeighbourY[k] == dy) return k;
  // Reached only for an offset that is not a neighbour's; GenerateTrace passes the cell it has
  // just left, which is always adjacent.
  return 0;
}

struct Grid {
  int32_t columns = 0, rows = 0;
  std::vector<uint8_t> cells;
  bool At(int32_t j, int32_t i) const {
    // Cells beyond the grid count as empty, so a shape that fills its box still has an edge to
    // follow.
    if (j < 0 || i < 0 || j >= columns || i >= rows) return false;
    return cells[static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)] != 0;
  }
};

struct Cell {
  int32_t j = 0, i = 0;
};

// The next boundary cell after the backtrack neighbour: past the inside
// neighbours to an outside one, then on to the first inside one.
bool TraceStep(const Grid& grid, const Cell& cur, int32_t backtrack, Cell* next) {
  bool metOutside = false;
  // The backtrack cell itself comes last, at n = 8, so the walk can turn round at the tip of a
  // line one cell wide.
  for (int32_t n = 1; n <= 8; ++n) {
    const int32_t k = (backtrack + n) % 8;
    const bool inside = grid.At(cur.j + kNeighbourX[k], cur.i + kNeighbourY[k]);
    if (!metOutside) {
      if (!inside) metOutside = true;
    } else if (inside) {
      *next = Cell{cur.j + kNeighbourX[k], cur.i + kNeighbourY[k]};
      return true;
    }
  }
  // The backtrack cell is inside, so this is reached only when no neighbour is outside.
  return false;
}

// The first step has no backtrack: turn clockwise from up-right until an
// inside neighbour has been passed and an outside one is reached.
bool FirstTraceStep(const Grid& grid, const Cell& cur, Cell* next) {
  bool passedInside = false;
  int32_t k = kUpRight;
  for (int32_t n = 0; n < 8; ++n, k = (k + 7) % 8) {
    const bool inside = grid.At(cur.j + kNeighbourX[k], cur.i + kNeighbourY[k]);
    if (inside) {
      passedInside = true;
    } else if (passedInside) {
      break;
    }
  }
  // Turns counter-clockwise again from the outside neighbour, which leads to the inside one just
  // passed. Without a break, k is back at up-right after eight turns.
  for (int32_t n = 0; n < 8; ++n) {
    const int32_t c = (k + n) % 8;
    if (grid.At(cur.j + kNeighbourX[c], cur.i + kNeighbourY[c])) {
      *next = Cell{cur.j + kNeighbourX[c], cur.i + kNeighbourY[c]};
      return true;
    }
  }
  // A lone cell has no inside neighbour; the trace then keeps its start point only.
  return false;
}

}  // namespace

// Looks at the bounding box only, and a point on its border is not outside.
bool ObjectEdgeBase::IsOutside(const Vec2& p) const {
  const Vec2 a = GetPosition(), b = a + GetSize();
  return p.x < a.x || p.y < a.y || p.x > b.x || p.y > b.y;
}

bool ObjEdgeRect::IsInside(const Vec2& p) const {
  const Vec2 b = m_Position + m_Size;
  return m_Position.x <= p.x && p.x <= b.x && m_Position.y <= p.y && p.y <= b.y;
}

void ObjectEdge::AddPoint(const Vec2& p) {
  // The first point replaces the zero bounds set by Generate; otherwise the origin would be
  // counted into the box.
  if (m_Points.empty()) {
    m_Min = m_Max = p;
  } else {
    m_Min = Vec2(std::min(m_Min.x, p.x), std::min(m_Min.y, p.y));
    m_Max = Vec2(std::max(m_Max.x, p.x), std::max(m_Max.y, p.y));
  }
  m_Points.push_back(p);
}

Vec2 ObjectEdge::GetRandomPoint() const {
  // Also keeps the modulo below from dividing by zero.
  if (m_Points.empty()) return Vec2(0.0f, 0.0f);
  return m_Points[static_cast<size_t>(std::rand()) % m_Points.size()];
}

void ObjectEdge::Generate(const ObjectEdgeBase& shape, float step, float offset, bool smooth, int32_t kind) {
  m_Points.clear();
  m_Min = m_Max = Vec2(0.0f, 0.0f);
  switch (kind) {
    case kTrace: GenerateTrace(shape, step, offset); break;
    case kRays:
    case kRaysAlt: GenerateRays(shape, step, offset, smooth); break;
    case kOutline: GenerateOutline(shape, step, offset); break;
    default: GenerateScan(shape, step, offset, smooth); break;
  }
}

void ObjectEdge::GenerateRect(const Vec2& position, const Vec2& size, float step, float offset, bool smooth) {
  Generate(ObjEdgeRect(position, size), step, offset, smooth, kOutline);
}

void ObjectEdge::GenerateOutline(const ObjectEdgeBase& shape, float step, float offset) {
  const Vec2 p = shape.GetPosition();
  // Offset pixels to the sides, but always one pixel above and below.
  const Vec2 o(offset / PixelW(), 1.0f / PixelH());
  // e is the size of the enlarged box, from which the four loops take their ends.
  const Vec2 a = p - o, b = p + shape.GetSize() + o, e = b - a;
  // A step below one pixel counts as one, since a step of 0 would never end the loops.
  const float sx = std::max(step, 1.0f) / PixelW(), sy = std::max(step, 1.0f) / PixelH();
  // Goes down the left side, right along the bottom, up the right side and back along the top.
  // Each loop stops short of its far corner, which the next one adds as its first point, so no
  // corner is doubled.
  for (int32_t n = 0; static_cast<float>(n) * sy < e.y; ++n) AddPoint(Vec2(a.x, a.y + static_cast<float>(n) * sy) - p);
  for (int32_t n = 0; static_cast<float>(n) * sx < e.x; ++n) AddPoint(Vec2(a.x + static_cast<float>(n) * sx, b.y) - p);
  for (int32_t n = 0; e.y - static_cast<float>(n) * sy > 0.0f; ++n)
    AddPoint(Vec2(b.x, a.y + e.y - static_cast<float>(n) * sy) - p);
  for (int32_t n = 0; e.x - static_cast<float>(n) * sx > 0.0f; ++n)
    AddPoint(Vec2(a.x + e.x - static_cast<float>(n) * sx, a.y) - p);
}

Vec2 ObjectEdge::CastRay(const ObjectEdgeBase& shape, const Vec2& d, float step, float offset, bool smooth) const {
  const Vec2 c = shape.GetPosition() + shape.GetSize() * 0.5f;
  const float increment = (step > 0.0f ? step : 1.0f) / PixelW();
  bool entered = false;
  Vec2 previous = c;
  for (int32_t n = 0;; ++n) {
    // Multiplying by n instead of adding up increments keeps rounding errors from growing along
    // the ray.
    const float t = static_cast<float>(n) * increment;
    Vec2 q = c + d * t;
    if (!entered) {
      // The centre may lie in a hole, so the ray must have been inside once before leaving counts
      // as an edge.
      entered = shape.IsInside(q);
    } else if (!shape.IsInside(q) || shape.IsOutside(q)) {
      // The midpoint of the last inside probe and the first one beyond the edge halves the
      // possible error.
      if (smooth) q = (q + previous) * 0.5f;
      return q + d * (offset / PixelW());
    }
    previous = q;
    // No edge within one screen unit: the farthest probe stands for it.
    if (static_cast<float>(n + 1) * increment > 1.0f) return q;
  }
}

void ObjectEdge::GenerateRays(const ObjectEdgeBase& shape, float step, float offset, bool smooth) {
  // Whole degrees, at least 1: a step of 2.5 becomes 3 and gives 120 rays.
  const int32_t angleStep = std::max(1, static_cast<int32_t>(std::ceil(step)));
  const Vec2 p = shape.GetPosition();
  for (int32_t angle = 0; angle < 360; angle += angleStep) {
    const float r = static_cast<float>(angle) * kRayDegToRad;
    // Angle 0 points up and 90 to the left, so the points run counter-clockwise on screen, as in
    // the outline.
    AddPoint(CastRay(shape, Vec2(-std::sin(r), -std::cos(r)), step, offset, smooth) - p);
  }
}

void ObjectEdge::GenerateTrace(const ObjectEdgeBase& shape, float step, float offset) {
  const Vec2 p = shape.GetPosition(), s = shape.GetSize(), half = s * 0.5f;
  const float cw = std::max(step, 1.0f) / PixelW(), ch = std::max(step, 1.0f) / PixelH();
  Grid grid;
  // Rounded up, so a partial cell at the far side still gets a column or row.
  grid.columns = std::max(0, static_cast<int32_t>(std::ceil(s.x / cw)));
  grid.rows = std::max(0, static_cast<int32_t>(std::ceil(s.y / ch)));
  if (grid.columns == 0 || grid.rows == 0) return;
  grid.cells.assign(static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows), 0);
  bool found = false;
  Cell start;
  // From the middle row down, then from the top: the start lies on the
  // first row at or below the middle that holds the shape.
  for (int32_t r = 0; r < grid.rows; ++r) {
    // Five rows are visited as 2, 3, 4, 0, 1. The scan goes on after the first hit because the
    // walk needs the whole grid filled.
    const int32_t i = (grid.rows / 2 + r) % grid.rows;
    for (int32_t j = 0; j < grid.columns; ++j) {
      const bool inside = shape.IsInside(p + Vec2(static_cast<float>(j) * cw, static_cast<float>(i) * ch));
      grid.cells[static_cast<size_t>(i) * static_cast<size_t>(grid.columns) + static_cast<size_t>(j)] = inside;
      if (inside && !found) {
        found = true;
        start = Cell{j, i};
      }
    }
  }
  if (!found) return;
  const float push = offset / PixelW();
  auto add = [&](const Cell& cell) {
    // Already relative to the shape's position, so p is not subtracted here.
    Vec2 q(static_cast<float>(cell.j) * cw, static_cast<float>(cell.i) * ch);
    const Vec2 v = q - half;
    const float length = v.Length();
    // Moves the point away from the middle of the box: a length of 0.1 and a push of 0.01 scale v
    // by 1.1. A point exactly in the middle has no direction and stays.
    if (length > 0.0f) q = half + v * ((length + push) / length);
    AddPoint(q);
  };
  add(start);
  // Bounds the walk in case it never settles near its start.
  const size_t limit = 8u * static_cast<size_t>(grid.columns + grid.rows);
  Cell cur = start, back;
  bool first = true;
  int32_t nearStart = 0;
  for (;;) {
    Cell next;
    const bool stepped = first ? FirstTraceStep(grid, cur, &next)
                               : TraceStep(grid, cur, NeighbourIndex(back.j - cur.j, back.i - cur.i), &next);
    if (!stepped) break;
    first = false;
    const int32_t distance = std::abs(next.j - start.j) + std::abs(next.i - start.i);
    // Counts successive steps that end within two cells of the start, measured as columns plus
    // rows; one step farther away resets it.
    nearStart = distance <= 2 ? nearStart + 1 : 0;
    // Two such steps in a row close the loop. The minimum of five points stops the first steps,
    // which are naturally near the start, from ending it at once.
    if (m_Points.size() >= 5 && (nearStart >= 2 || m_Points.size() > limit)) break;
    add(next);
    back = cur;
    cur = next;
  }
}

void ObjectEdge::GenerateScan(const ObjectEdgeBase& shape, float step, float offset, bool smooth) {
  const Vec2 p = shape.GetPosition(), s = shape.GetSize();
  const float w = s.x, h = s.y;
  const float sx = std::max(step, 1.0f) / PixelW(), sy = std::max(step, 1.0f) / PixelH();
  const float ox = offset / PixelW(), oy = offset / PixelH();
  // With such a negative height the row loop below would not run at all.
  if (h + sy <= 0.0f) {
    GenerateOutline(shape, step, offset);
    return;
  }
  auto inside = [&](float x, float y) { return shape.IsInside(p + Vec2(x, y)); };
  std::vector<Vec2> left, right, top, bottom;
  for (int32_t row = 0; static_cast<float>(row) * sy < h + sy; ++row) {
    const float y = static_cast<float>(row) * sy;
    // Here a positive offset moves points inward, toward the middle of the box, while the other
    // kinds push them outward.
    const float yy = y > h * 0.5f ? y - oy : y + oy;
    float previous = 0.0f;
    bool hit = false;
    Vec2 l;
    for (int32_t n = 0; static_cast<float>(n) * sx < w; ++n) {
      const float x = static_cast<float>(n) * sx;
      if (inside(x, y)) {
        // previous is the last probe that missed, so smoothing places the point between the miss
        // and the hit.
        l = Vec2(smooth ? (x + ox + previous) * 0.5f : x + ox, yy);
        hit = true;
        break;
      }
      previous = x;
    }
    if (!hit) continue;
    left.push_back(l);
    // A left point that the offset has moved out of the box gets no partner on the right.
    if (l.x < 0.0f || !(l.x < w)) continue;
    previous = w;
    // Searches from the right edge and stops at the left point, so a very narrow row may yield a
    // left point only.
    for (int32_t n = 0; w - static_cast<float>(n) * sx > l.x; ++n) {
      const float x = w - static_cast<float>(n) * sx;
      if (inside(x, y)) {
        right.push_back(Vec2(smooth ? (x - ox + previous) * 0.5f : x - ox, yy));
        break;
      }
      previous = x;
    }
  }
  if (left.empty() && right.empty()) {
    GenerateOutline(shape, step, offset);
    return;
  }
  auto column = [&](float x) { return x > w * 0.5f ? x - ox : x + ox; };
  if (!left.empty() && !right.empty()) {
    // Rows were scanned from the top, so front() is the highest point of each side; the columns
    // between them close the gap along the top.
    for (int32_t n = 0; left.front().x + static_cast<float>(n) * sx < right.front().x; ++n) {
      const float x = left.front().x + static_cast<float>(n) * sx;
      float previous = 0.0f;
      for (int32_t m = 0; static_cast<float>(m) * sy < h; ++m) {
        const float y = static_cast<float>(m) * sy;
        if (inside(x, y)) {
          top.push_back(Vec2(column(x), smooth ? (y + oy + previous) * 0.5f : y + oy));
          break;
        }
        previous = y;
      }
    }
    // The search for the bottom, which runs upward, ends at the last top point. Without top
    // points, -1 lets it cover the full height.
    const float floor = top.empty() ? -1.0f : top.back().y;
    // back() is the lowest point of each side, so these columns close the gap along the bottom.
    for (int32_t n = 0; left.back().x + static_cast<float>(n) * sx < right.back().x; ++n) {
      const float x = left.back().x + static_cast<float>(n) * sx;
      float previous = h;
      for (int32_t m = 0; h - static_cast<float>(m) * sy > floor; ++m) {
        const float y = h - static_cast<float>(m) * sy;
        if (inside(x, y)) {
          bottom.push_back(Vec2(column(x), smooth ? (y - oy + previous) * 0.5f : y - oy));
          break;
        }
        previous = y;
      }
    }
  }
  // Left runs downward and bottom to the right; right and top were collected downward and
  // rightward, so they are added in reverse to complete one counter-clockwise loop.
  for (const Vec2& q : left) AddPoint(q);
  for (const Vec2& q : bottom) AddPoint(q);
  for (auto it = right.rbegin(); it != right.rend(); ++it) AddPoint(*it);
  for (auto it = top.rbegin(); it != top.rend(); ++it) AddPoint(*it);
}

}  // namespace math
