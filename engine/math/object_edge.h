#pragma once
// Outlines of shapes on screen, found by probing the shape with point-inside
// tests: a list of points (relative to the shape's corner) that effects pick
// from to run along the edge of a rectangle, a widget or a sprite.

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace math {

class ObjectEdgeBase {
 public:
  virtual ~ObjectEdgeBase() = default;
  virtual bool IsInside(const Vec2& point) const = 0;
  // The top-left corner.
  virtual Vec2 GetPosition() const = 0;
  virtual Vec2 GetSize() const = 0;
  // Strictly outside the bounding rectangle.
  virtual bool IsOutside(const Vec2& point) const;
};

class ObjEdgeRect : public ObjectEdgeBase {
 public:
  ObjEdgeRect(const Vec2& position, const Vec2& size) : m_Position(position), m_Size(size) {}
  bool IsInside(const Vec2& point) const override;
  Vec2 GetPosition() const override { return m_Position; }
  Vec2 GetSize() const override { return m_Size; }

  Vec2 m_Position;
  Vec2 m_Size;
};

class ObjectEdge {
 public:
  // The generators, by kind number; any number not listed scans.
  static constexpr int32_t kScan = 0;
  static constexpr int32_t kTrace = 1;
  static constexpr int32_t kRays = 2;
  static constexpr int32_t kRaysAlt = 3;
  static constexpr int32_t kOutline = 4;

  virtual ~ObjectEdge() = default;
  // Step in pixels (degrees for the rays), offset in pixels.
  virtual void Generate(const ObjectEdgeBase& shape, float step, float offset, bool smooth, int32_t kind);
  virtual void GenerateRect(const Vec2& position, const Vec2& size, float step, float offset, bool smooth);

  void AddPoint(const Vec2& point);
  // One stored point picked with rand(); (0, 0) when there is none.
  Vec2 GetRandomPoint() const;

  std::vector<Vec2> m_Points;
  Vec2 m_Min{0.0f, 0.0f};
  Vec2 m_Max{0.0f, 0.0f};

 private:
  void GenerateOutline(const ObjectEdgeBase& shape, float step, float offset);
  void GenerateRays(const ObjectEdgeBase& shape, float step, float offset, bool smooth);
  void GenerateTrace(const ObjectEdgeBase& shape, float step, float offset);
  void GenerateScan(const ObjectEdgeBase& shape, float step, float offset, bool smooth);
  Vec2 CastRay(const ObjectEdgeBase& shape, const Vec2& direction, float step, float offset, bool smooth) const;
};

}  // namespace math
