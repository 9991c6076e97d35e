/*
 * Edits to points, kind or y scale do no measuring: they mark the affected segment lengths stale
 * with -1, and the next query that needs a length recomputes it and keeps it. Sampling runs
 * through ControlPoints, which picks four neighbours, and EvaluateSegment, which blends them.
 * Distance lookups walk the segment lengths, while FindClosest goes the other way, from a position
 * to a distance. Because queries fill the cache, even GetLength changes the object, so threads
 * sharing a spline need a lock.
 */
#include "engine/math/spline2d.h"

#include <cmath>

namespace math {

Spline2D::Spline2D(uint32_t maxPoints) : m_MaxPoints(maxPoints) {}

Spline2D::~Spline2D() = default;

void Spline2D::Clear() {
  m_Points.clear();
  m_TotalLength = -1.0f;
}

void Spline2D::AddPoint(const Vec2& pos) { InsertPoint(-1, pos); }

// A full spline drops the new point without telling the caller. Point i shapes segments i-2 to
// i+1, so a change at 5 makes segments 3, 4, 5 and 6 stale.
void Spline2D::InsertPoint(int32_t index, const Vec2& pos) {
  if (m_Points.size() >= m_MaxPoints) return;
  auto point = std::make_unique<Point>();
  point->m_Pos = pos;
  if (index < 0 || index >= GetPointCount()) index = GetPointCount();
  m_Points.insert(m_Points.begin() + index, std::move(point));
  MarkStaleAround(index - 2, index + 1);
}

void Spline2D::SetPoint(int32_t index, const Vec2& pos) {
  if (index < 0 || index >= GetPointCount()) return;
  m_Points[index]->m_Pos = pos;
  MarkStaleAround(index - 2, index + 1);
}

void Spline2D::RemovePoint(int32_t index) {
  if (index < 0 || index >= GetPointCount()) return;
  m_Points.erase(m_Points.begin() + index);
  // The point that took its place now ends the window of the segment two before it.
  MarkStaleAround(index - 2, index);
}

// Each point has its own allocation, so the pointer survives inserts and removals of other points.
// Move a point with SetPoint instead: writing m_Pos here leaves the cached lengths as they were.
Spline2D::Point* Spline2D::GetPoint(int32_t index) {
  return index >= 0 && index < GetPointCount() ? m_Points[index].get() : nullptr;
}

const Spline2D::Point* Spline2D::GetPoint(int32_t index) const {
  return index >= 0 && index < GetPointCount() ? m_Points[index].get() : nullptr;
}

void Spline2D::SetKind(int32_t kind) {
  m_Kind = kind;
  MarkAllStale();
}

void Spline2D::SetYScale(float yScale) {
  m_YScale = yScale;
  MarkAllStale();
}

// Clips the range to existing points, so callers may pass indices past either end. The total is
// dropped even when no segment is in range.
void Spline2D::MarkStaleAround(int32_t first, int32_t last) {
  if (first < 0) first = 0;
  for (int32_t i = first; i <= last && i < GetPointCount(); ++i) m_Points[i]->m_Length = -1.0f;
  m_TotalLength = -1.0f;
}

void Spline2D::MarkAllStale() { MarkStaleAround(0, GetPointCount()); }

Vec2 Spline2D::EvaluateSegment(int32_t kind, const Vec2& p0, const Vec2& p1, const Vec2& p2,
                               const Vec2& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  Vec2 out;
  if (kind == Kind::Linear) {
    out.x = p1.x + (p2.x - p1.x) * t;
    out.y = p1.y + (p2.y - p1.y) * t;
  } else if (kind == Kind::Hermite) {
    const float h1 = 2.0f * t3 - 3.0f * t2 + 1.0f, h2 = t3 - 2.0f * t2 + t;
    const float h3 = 3.0f * t2 - 2.0f * t3, h4 = t3 - t2;
    out.x = p1.x * h1 + (p2.x - p0.x) * 0.5f * h2 + p2.x * h3 + (p3.x - p1.x) * 0.5f * h4;
    out.y = p1.y * h1 + (p2.y - p0.y) * 0.5f * h2 + p2.y * h3 + (p3.y - p1.y) * 0.5f * h4;
  } else {
    const float b0 = t2 - t3 * 0.5f - t * 0.5f, b1 = 1.5f * t3 - 2.5f * t2 + 1.0f;
    const float b2 = t * 0.5f + 2.0f * t2 - 1.5f * t3, b3 = t3 * 0.5f - t2 * 0.5f;
    out.x = p0.x * b0 + p1.x * b1 + p2.x * b2 + p3.x * b3;
    out.y = p0.y * b0 + p1.y * b1 + p2.y * b2 + p3.y * b3;
  }
  return out;
}

// Needs segment in 0..count-2. A missing neighbour at either end is replaced by the end point
// itself: with three points, segment 1 uses points 0, 1, 2, 2.
void Spline2D::ControlPoints(int32_t segment, const Vec2** p0, const Vec2** p1, const Vec2** p2,
                             const Vec2** p3) const {
  const int32_t n = GetPointCount();
  *p0 = &m_Points[segment > 0 ? segment - 1 : 0]->m_Pos;
  *p1 = &m_Points[segment]->m_Pos;
  *p2 = &m_Points[segment + 1]->m_Pos;
  *p3 = segment + 2 < n ? &m_Points[segment + 2]->m_Pos : *p2;
}

Vec2 Spline2D::GetSegmentPoint(int32_t segment, float t) const {
  const int32_t n = GetPointCount();
  // A single point has no segment, so the result is the origin and not that point.
  if (n < 2) return Vec2{};
  if (segment < 0) return m_Points[0]->m_Pos;
  if (segment >= n - 1) return m_Points[n - 1]->m_Pos;
  const Vec2 *p0, *p1, *p2, *p3;
  ControlPoints(segment, &p0, &p1, &p2, &p3);
  if (t < 0.0f) return *p1;
  if (t > 1.0f) return *p2;
  return EvaluateSegment(m_Kind, *p0, *p1, *p2, *p3, t);
}

// Adds up m_LengthSteps straight chords, with y divided by the y scale: at scale 2, a straight
// segment from (0,0) to (0,2) measures 1.
void Spline2D::ComputeSegmentLength(int32_t segment) {
  if (segment < 0 || segment >= GetPointCount() - 1) return;
  const Vec2 *p0, *p1, *p2, *p3;
  ControlPoints(segment, &p0, &p1, &p2, &p3);
  const float step = static_cast<float>(1.0 / m_LengthSteps);
  const float yFactor = static_cast<float>(1.0 / m_YScale);
  float length = 0.0f;
  Vec2 previous = *p1;
  for (int32_t k = 1; k <= m_LengthSteps; ++k) {
    const Vec2 sample = EvaluateSegment(m_Kind, *p0, *p1, *p2, *p3, k * step);
    const float dx = sample.x - previous.x, dy = yFactor * (sample.y - previous.y);
    length += std::sqrt(dx * dx + dy * dy);
    previous = sample;
  }
  m_Points[segment]->m_Length = length;
}

// Callers keep segment below count-1; the last point starts no segment, so its length would stay
// -1.
float Spline2D::SegmentLength(int32_t segment) {
  if (m_Points[segment]->m_Length < 0.0f) ComputeSegmentLength(segment);
  return m_Points[segment]->m_Length;
}

float Spline2D::GetLength() {
  // Zero is a valid cached total (fewer than two points, or all on one spot), hence the test for
  // >= 0.
  if (m_TotalLength >= 0.0f) return m_TotalLength;
  float total = 0.0f;
  for (int32_t i = 0; i + 1 < GetPointCount(); ++i) total += SegmentLength(i);
  m_TotalLength = total;
  return total;
}

Vec2 Spline2D::GetPointAtDistance(float distance) {
  const int32_t n = GetPointCount();
  if (n < 2) return Vec2{};
  if (distance <= 0.0f) return m_Points[0]->m_Pos;
  // This call also refreshes the segment lengths used below. The negated test sends a NaN distance
  // to the last point too.
  if (!(GetLength() > distance)) return m_Points[n - 1]->m_Pos;
  float remaining = distance;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const float length = SegmentLength(i);
    // With lengths 3 and 5, distance 4 leaves 1 in segment 1, so t = 0.2. The strict test skips
    // zero-length segments and so avoids dividing by 0. On a bent segment t follows the true arc
    // length only roughly.
    if (remaining < length) return GetSegmentPoint(i, remaining / length);
    remaining -= length;
  }
  // Only rounding of the running sum can bring the walk here.
  return m_Points[n - 1]->m_Pos;
}

// Returns the first point in order within the radius, not the nearest. Dividing y by the y scale
// measures as the segment lengths do.
bool Spline2D::FindPoint(const Vec2& pos, int32_t* index, float radius) const {
  if (radius <= 0.0f) radius = m_PickRadius;
  for (int32_t i = 0; i < GetPointCount(); ++i) {
    const float dx = pos.x - m_Points[i]->m_Pos.x, dy = (pos.y - m_Points[i]->m_Pos.y) / m_YScale;
    if (std::sqrt(dx * dx + dy * dy) < radius) {
      if (index) *index = i;
      return true;
    }
  }
  return false;
}

// Tests the straight chords between points, not the curve, and takes the first hit in order. For a
// chord from (0,0) to (4,0) and position (1,1), u = 4/16 = 0.25 and the foot is (1,0).
bool Spline2D::ProjectOnSegments(const Vec2& pos, int32_t* index, Vec2* foot, float radius) const {
  if (GetPointCount() < 2) return false;
  if (radius <= 0.0f) radius = m_ProjectRadius;
  for (int32_t i = 0; i + 1 < GetPointCount(); ++i) {
    const Vec2& a = m_Points[i]->m_Pos;
    const Vec2& b = m_Points[i + 1]->m_Pos;
    const Vec2 s = b - a;
    const float ss = s.Dot(s);
    if (ss == 0.0f) continue;  // two points on one spot have no chord
    const float u = s.Dot(pos - a) / ss;
    if (!(u > 0.0f && u < 1.0f)) continue;
    const Vec2 f = a + s * u;
    if ((pos - f).Length() < radius) {
      if (index) *index = i;
      if (foot) *foot = f;
      return true;
    }
  }
  return false;
}

bool Spline2D::FindClosest(const Vec2& pos, float* distance, float radius) {
  if (radius <= 0.0f) radius = m_ProjectRadius;
  // Caps the widening. With radius 0.02, 20 steps and length 0.9 the limit is 0.09, so radii 0.02
  // to 0.08 are tried. The first try runs whatever the limit.
  float limit = radius * m_LengthSteps;
  const float tenth = 0.1f * GetLength();
  if (tenth < limit) limit = tenth;

  // Widen the chord search step by step; only the segment it finds is sampled.
  int32_t segment = -1;
  Vec2 foot;
  for (int32_t k = 1;; ++k) {
    if (ProjectOnSegments(pos, &segment, &foot, k * radius)) break;
    segment = -1;
    if (!((k + 1) * radius < limit)) break;
  }
  if (segment < 0) return false;

  const Vec2 *p0, *p1, *p2, *p3;
  ControlPoints(segment, &p0, &p1, &p2, &p3);
  const int32_t n = m_LengthSteps;
  const float inv = static_cast<float>(1.0 / n);
  bool haveBest = false;
  float best = 0.0f, param = 0.0f;
  Vec2 a = EvaluateSegment(m_Kind, *p0, *p1, *p2, *p3, 0.0f);
  for (int32_t k = 1; k <= n; ++k) {
    const Vec2 b = EvaluateSegment(m_Kind, *p0, *p1, *p2, *p3, static_cast<float>(k) / n);
    const Vec2 s = b - a;
    const float ss = s.Dot(s);
    if (ss > 0.0f) {
      const float u = s.Dot(pos - a) / ss;
      if (u >= 0.0f && u <= 1.0f) {
        const Vec2 f = a + s * u;
        const float d = (pos - f).Length();
        if (!haveBest || d < best) {
          haveBest = true;
          best = d;
          // Chord k covers parameters (k-1)/n to k/n; a foot halfway along chord 6 of 20 gives
          // 0.025 + 0.25 = 0.275.
          param = ((f - a).Length() / s.Length()) * inv + inv * (k - 1);
        }
      }
    }
    a = b;
  }
  // Widening only picks a segment whose curve may bow away from its chord; the hit itself must
  // still lie within the original radius.
  if (!haveBest || best > radius) return false;

  if (distance) {
    float sum = 0.0f;
    for (int32_t i = 0; i < segment; ++i) sum += SegmentLength(i);
    *distance = sum + SegmentLength(segment) * param;
  }
  return true;
}

// The point is rebuilt from the distance, so it lies on the curve and may differ slightly from the
// nearest chord foot.
bool Spline2D::HitTest(const Vec2& pos, Vec2* point, float radius) {
  float distance = 0.0f;
  const bool found = FindClosest(pos, &distance, radius);
  if (found && point) *point = GetPointAtDistance(distance);
  return found;
}

SplineCache2D::SplineCache2D(float spacing, uint32_t maxPoints) : Spline2D(maxPoints), m_Spacing(spacing) {}

SplineCache2D::~SplineCache2D() = default;

void SplineCache2D::Clear() {
  Spline2D::Clear();
  m_Samples.clear();
  // clear() alone keeps the capacity; this asks for the memory back.
  m_Samples.shrink_to_fit();
}

}  // namespace math
