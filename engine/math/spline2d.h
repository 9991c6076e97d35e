#pragma once
// A 2-D curve through control points, one Catmull-Rom (or straight) piece per segment, with
// cached segment lengths for lookups by distance and for projecting a position onto it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vector.h"

namespace math {

class Spline2D {
 public:
  struct Kind {
    enum Val : int32_t { CatmullRom = 0, Hermite = 1, Linear = 2 };
  };

  struct Point {
    Vec2 m_Pos;
    float m_Length = -1.0f;  // of the segment to the next point; -1 while stale
    uint32_t m_User = 0;
  };

  explicit Spline2D(uint32_t maxPoints);
  virtual ~Spline2D();
  Spline2D(const Spline2D&) = delete;
  Spline2D& operator=(const Spline2D&) = delete;

  virtual void Clear();

  void AddPoint(const Vec2& pos);
  // An index outside 0..count-1 appends.
  void InsertPoint(int32_t index, const Vec2& pos);
  void SetPoint(int32_t index, const Vec2& pos);
  void RemovePoint(int32_t index);
  Point* GetPoint(int32_t index);
  const Point* GetPoint(int32_t index) const;
  int32_t GetPointCount() const { return static_cast<int32_t>(m_Points.size()); }

  static Vec2 EvaluateSegment(int32_t kind, const Vec2& p0, const Vec2& p1, const Vec2& p2,
                              const Vec2& p3, float t);
  Vec2 GetSegmentPoint(int32_t segment, float t) const;
  void ComputeSegmentLength(int32_t segment);
  float GetLength();
  Vec2 GetPointAtDistance(float distance);

  // A radius of 0 or less uses the spline's default radius for the query.
  bool FindPoint(const Vec2& pos, int32_t* index, float radius) const;
  bool ProjectOnSegments(const Vec2& pos, int32_t* index, Vec2* foot, float radius) const;
  bool FindClosest(const Vec2& pos, float* distance, float radius);
  bool HitTest(const Vec2& pos, Vec2* point, float radius);

  int32_t GetKind() const { return m_Kind; }
  float GetYScale() const { return m_YScale; }
  int32_t GetLengthSteps() const { return m_LengthSteps; }
  // Both change every length, so the whole cache goes stale.
  void SetKind(int32_t kind);
  void SetYScale(float yScale);

  uint32_t m_MaxPoints;
  int32_t m_DrawSteps = 10;
  float m_PickRadius = 0.02f;
  float m_ProjectRadius = 0.02f;
  uint8_t m_Closed = 0;  // only the debug drawing joins the ends

 private:
  void ControlPoints(int32_t segment, const Vec2** p0, const Vec2** p1, const Vec2** p2,
                     const Vec2** p3) const;
  float SegmentLength(int32_t segment);
  // A Catmull-Rom segment depends on the points from one before it to two after it.
  void MarkStaleAround(int32_t first, int32_t last);
  void MarkAllStale();

  int32_t m_LengthSteps = 20;
  float m_YScale = 1.0f;
  std::vector<std::unique_ptr<Point>> m_Points;
  float m_TotalLength = -1.0f;
  int32_t m_Kind = Kind::CatmullRom;
};

// The form every owner instantiates; the sample array is reserved for evenly spaced samples.
class SplineCache2D : public Spline2D {
 public:
  SplineCache2D(float spacing, uint32_t maxPoints);
  ~SplineCache2D() override;

  void Clear() override;

 private:
  std::vector<Vec2> m_Samples;
  float m_Spacing;
};

}  // namespace math
