#pragma once
// Debug drawing: lines, boxes, circles, fans and splines queued in screen
// units during a frame and drawn in one go on top of everything, then
// forgotten. Shapes wholly off screen are dropped when queued; each kind has a
// fixed capacity, and what does not fit is refused as a programmer error.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/graphics.h"

namespace math {
class SplineCache2D;
}

namespace dd {

class Manager;

// Where the primitives put their vertices.
struct DrawContext {
  static constexpr uint32_t kCapacity = 3000;
  Graphics* m_Graphics = nullptr;
  Vertex2D* m_Vertices = nullptr;
  uint32_t m_Capacity = kCapacity;
  uint32_t m_Pending = 0;
  float m_Width = 0.0f;
  float m_Height = 0.0f;

  void Line(const math::Vec2& a, const math::Vec2& b, uint32_t colour);
  // A filled shape: the pending lines go first, its triangles in one draw.
  void BeginFill();
  void Triangle(const math::Vec2& a, const math::Vec2& b, const math::Vec2& c, uint32_t colour);
  void EndFill();
  void FlushLines();

 private:
  void Put(const math::Vec2& p, uint32_t colour);
};

class PrimitiveBase2D {
 public:
  virtual ~PrimitiveBase2D() = default;
  virtual void Draw(DrawContext& context) = 0;
};

class Line2D : public PrimitiveBase2D {
 public:
  void Draw(DrawContext& context) override;
  uint32_t m_Colour = 0;
  math::Vec2 m_From, m_To;
  bool m_Arrow = false;
  math::Vec2 m_Barbs[2];
};

class Box2D : public PrimitiveBase2D {
 public:
  void Draw(DrawContext& context) override;
  uint32_t m_Colour = 0;
  math::Vec2 m_A, m_B;
  bool m_Filled = false;
  uint32_t m_FillColour = 0;
};

class Circle2D : public PrimitiveBase2D {
 public:
  static constexpr uint32_t kFillColour = 0x3AFF3A3A;
  void Draw(DrawContext& context) override;
  uint32_t m_Colour = 0;
  math::Vec2 m_Centre;
  float m_Radius = 0.0f;
  math::Vec2 m_Scale{1.0f, 1.0f};
  bool m_Filled = false;
};

class Spline2 : public PrimitiveBase2D {
 public:
  void Draw(DrawContext& context) override;
  uint32_t m_Colour = 0;
  math::Vec2 m_Origin;
  const math::SplineCache2D* m_Spline = nullptr;  // not owned; lives until the render
  float m_Width = 0.0f;
  float m_Scale = 1.0f;
  bool m_ShowPoints = false;
};

class Fan2D : public PrimitiveBase2D {
 public:
  void Draw(DrawContext& context) override;
  uint32_t m_Colour = 0;
  math::Vec2 m_Centre;
  float m_Radius = 0.0f;
  float m_First = 0.0f;  // degrees, first <= last; 0 points up, clockwise
  float m_Last = 0.0f;
  bool m_Filled = false;
  uint32_t m_FillColour = 0;
};

class Manager {
 public:
  static constexpr uint32_t kMaxLines = 25000;
  static constexpr uint32_t kMaxBoxes = 24000;
  static constexpr uint32_t kMaxCircles = 5000;
  static constexpr uint32_t kMaxSplines = 400;
  static constexpr uint32_t kMaxFans = 100;

  static Manager& Instance();
  ~Manager();
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  void AddLine2D(const math::Vec2& from, const math::Vec2& to, uint32_t colour, bool arrow);
  void AddBox2D(const math::Vec2& a, const math::Vec2& b, uint32_t colour, bool filled);
  void AddCircle2D(const math::Vec2& centre, float radius, uint32_t colour, bool filled,
                   const math::Vec2& scale = math::Vec2(1.0f, 1.0f));
  void AddFan2D(const math::Vec2& centre, float radius, float angle1, float angle2, uint32_t colour, bool filled,
                uint32_t fillColour);
  void AddSpline2(const math::SplineCache2D* spline, float width, uint32_t colour, bool showPoints,
                  const math::Vec2& origin, float scale);
  // Draws everything queued on the graphics instance, then empties the queues.
  void Render();

  uint32_t GetLineCount() const { return m_LineCount; }
  uint32_t GetBoxCount() const { return m_BoxCount; }
  uint32_t GetCircleCount() const { return m_CircleCount; }
  uint32_t GetSplineCount() const { return m_SplineCount; }
  uint32_t GetFanCount() const { return m_FanCount; }
  const Line2D& GetLine(uint32_t i) const { return m_Lines[i]; }
  const Box2D& GetBox(uint32_t i) const { return m_Boxes[i]; }
  const Circle2D& GetCircle(uint32_t i) const { return m_Circles[i]; }
  const Fan2D& GetFan(uint32_t i) const { return m_Fans[i]; }
  // Empties the queues without drawing.
  void Clear();

 private:
  Manager();

  // Grown as shapes are queued, up to the limits, and kept for the next
  // frames: most runs queue none, and a queue made whole up front is paged in
  // at start-up.
  std::vector<Line2D> m_Lines;
  std::vector<Box2D> m_Boxes;
  std::vector<Circle2D> m_Circles;
  std::vector<Spline2> m_Splines;
  std::vector<Fan2D> m_Fans;
  uint32_t m_LineCount = 0;
  uint32_t m_BoxCount = 0;
  uint32_t m_CircleCount = 0;
  uint32_t m_SplineCount = 0;
  uint32_t m_FanCount = 0;
  DrawContext m_Context;
  std::unique_ptr<Vertex2D[]> m_VertexArray;
};

}  // namespace dd
