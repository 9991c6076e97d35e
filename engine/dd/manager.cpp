/*
 * Queues 2-D debug shapes in screen fractions, 0 to 1 across and down, and draws them in one pass.
 * The Add calls fill slots in per-shape queues held by a single Manager; Render walks the queues,
 * and the shapes turn themselves into lines and triangles through a shared DrawContext. That
 * context gathers vertices in one array, so lines must be sent off before a fill starts. Render
 * ends by emptying the queues, so a shape has to be added again for every Render that should show
 * it.
 */
#include "engine/dd/manager.h"

#include <algorithm>
#include <cmath>

#include "engine/math/matrix.h"
#include "engine/math/spline2d.h"
#include "engine/util/logger.h"

namespace dd {
namespace {

constexpr float kCircleStep = 0.39269876f;  // pi / 8
constexpr int32_t kFanSteps = 20;
constexpr float kDegrees = 3.14159265f / 180.0f;

// Returns true so that it can sit behind && in the Add calls: the message is logged only when the
// queue is already full, and the caller then returns.
bool Refuse() {
  KL3_LOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---");
  return true;
}

// True when both points lie beyond the same edge. It may keep something invisible: a line from
// (-0.5, 0.4) to (0.4, -0.5) misses the screen at the corner but passes, which costs only a wasted
// slot.
bool BothOff(const math::Vec2& a, const math::Vec2& b) {
  return (a.x < 0 && b.x < 0) || (a.x > 1 && b.x > 1) || (a.y < 0 && b.y < 0) || (a.y > 1 && b.y > 1);
}

bool EllipseOff(const math::Vec2& c, float rx, float ry) {
  return c.x + rx < 0 || c.y + ry < 0 || c.x - rx > 1 || c.y - ry > 1;
}

}  // namespace

// Does no bounds check; Line and Triangle make room before calling it.
void DrawContext::Put(const math::Vec2& p, uint32_t colour) {
  const GraphicsScreen& screen = Graphics::Screen();
  Vertex2D& v = m_Vertices[m_Pending++];
  v.x = p.x * m_Width + float(screen.m_PixelOffsetX);
  v.y = float(screen.m_PixelOffsetY) + p.y * m_Height;
  v.z = 0.0f;
  v.rhw = 1.0f;
  v.colour = colour;
  v.u = v.v = 0.0f;
}

void DrawContext::FlushLines() {
  if (m_Pending > 0 && m_Graphics) m_Graphics->DrawVertex2D(m_Vertices, m_Pending, 1);
  m_Pending = 0;
}

void DrawContext::Line(const math::Vec2& a, const math::Vec2& b, uint32_t colour) {
  // Room is made before either end is stored, so a line is never split between two batches.
  if (m_Pending + 2 >= m_Capacity) FlushLines();
  Put(a, colour);
  Put(b, colour);
}

// Lines and triangles share the vertex array but are drawn by different calls, so waiting lines go
// out first. The fill then starts with an empty array.
void DrawContext::BeginFill() { FlushLines(); }

void DrawContext::Triangle(const math::Vec2& a, const math::Vec2& b, const math::Vec2& c, uint32_t colour) {
  // A triangle that does not fit is dropped, not flushed. The largest fill here is a fan, 20
  // triangles or 60 vertices.
  if (m_Pending + 3 > m_Capacity) return;
  Put(a, colour);
  Put(b, colour);
  Put(c, colour);
}

void DrawContext::EndFill() {
  if (m_Pending > 0 && m_Graphics) m_Graphics->DrawVertex2D(m_Vertices, m_Pending, 3);
  std::fill(m_Vertices, m_Vertices + m_Pending, Vertex2D{});
  m_Pending = 0;
}

void Line2D::Draw(DrawContext& c) {
  c.Line(m_From, m_To, m_Colour);
  if (m_Arrow) {
    c.Line(m_To, m_Barbs[0], m_Colour);
    c.Line(m_To, m_Barbs[1], m_Colour);
  }
}

void Box2D::Draw(DrawContext& c) {
  const math::Vec2 d = m_B - m_A;
  // With A (0.2, 0.3) and B (0.6, 0.5), ax and by are both (0.6, 0.3), ay and bx both (0.2, 0.5).
  // Two edges leave A and two leave B, which closes the outline whichever opposite corners were
  // given.
  const math::Vec2 ax(m_A.x + d.x, m_A.y), ay(m_A.x, m_A.y + d.y);
  const math::Vec2 bx(m_B.x - d.x, m_B.y), by(m_B.x, m_B.y - d.y);
  if (m_Filled) {
    c.BeginFill();
    c.Triangle(m_A, ax, m_B, m_FillColour);
    c.Triangle(m_A, m_B, ay, m_FillColour);
    c.EndFill();
  }
  c.Line(m_A, ax, m_Colour);
  c.Line(m_A, ay, m_Colour);
  c.Line(m_B, bx, m_Colour);
  c.Line(m_B, by, m_Colour);
}

void Circle2D::Draw(DrawContext& c) {
  math::Vec2 points[17];
  // The radius is a fraction of the screen height, so x is shrunk to keep the circle round. At 800
  // by 600 a radius of 0.1 gives 0.075 * 800 = 60 pixels across and 0.1 * 600 = 60 down.
  const float aspect = c.m_Width > 0 ? c.m_Height / c.m_Width : 1.0f;
  for (int32_t k = 0; k <= 16; ++k) {
    const float a = float(k) * kCircleStep;
    points[k] = m_Centre + math::Vec2(std::cos(a) * m_Radius * aspect * m_Scale.x, std::sin(a) * m_Radius * m_Scale.y);
  }
  if (m_Filled) {
    c.BeginFill();
    for (int32_t k = 0; k < 16; ++k) c.Triangle(m_Centre, points[k], points[k + 1], kFillColour);
    c.EndFill();
  }
  for (int32_t k = 0; k < 16; ++k) c.Line(points[k], points[k + 1], m_Colour);
}

void Fan2D::Draw(DrawContext& c) {
  math::Vec2 points[kFanSteps + 1];
  const float aspect = c.m_Width > 0 ? c.m_Height / c.m_Width : 1.0f;
  for (int32_t k = 0; k <= kFanSteps; ++k) {
    // Zero degrees points up and angles grow clockwise: 90 gives (1, 0), to the right. A sweep of
    // any size is cut into 20 slices, so 0 to 90 advances 4.5 degrees a step.
    const float a = (m_First + (m_Last - m_First) * float(k) / float(kFanSteps)) * kDegrees;
    points[k] = m_Centre + math::Vec2(std::sin(a) * m_Radius * aspect, -std::cos(a) * m_Radius);
  }
  if (m_Filled) {
    c.BeginFill();
    for (int32_t k = 0; k < kFanSteps; ++k) c.Triangle(m_Centre, points[k], points[k + 1], m_FillColour);
    c.EndFill();
  }
  for (int32_t k = 0; k < kFanSteps; ++k) c.Line(points[k], points[k + 1], m_Colour);
  c.Line(m_Centre, points[0], m_Colour);
  c.Line(m_Centre, points[kFanSteps], m_Colour);
}

void Spline2::Draw(DrawContext& c) {
  if (!m_Spline) return;
  const int32_t n = m_Spline->GetPointCount();
  if (n < 2) return;
  const bool closed = m_Spline->m_Closed != 0;
  const int32_t segments = closed ? n : n - 1;
  // At least one step, so a count of zero neither divides by zero nor leaves the segment undrawn.
  const int32_t steps = std::max(1, m_Spline->m_DrawSteps);
  auto place = [&](const math::Vec2& q) { return (q - m_Origin) * m_Scale; };
  auto point = [&](int32_t i) {
    // Adding n before the second remainder handles negative indices: with four points, -1 becomes
    // 3. An open spline repeats its end point instead.
    if (closed) i = ((i % n) + n) % n;
    else i = std::clamp(i, 0, n - 1);
    return m_Spline->GetPoint(i)->m_Pos;
  };
  for (int32_t i = 0; i < segments; ++i) {
    const math::Vec2 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1);
    // Open, the point past the end repeats the last one.
    const math::Vec2 p3 = (!closed && i + 2 > n - 1) ? p2 : point(i + 2);
    math::Vec2 last = p1;
    for (int32_t k = 1; k <= steps; ++k) {
      const math::Vec2 q = math::Spline2D::EvaluateSegment(m_Spline->GetKind(), p0, p1, p2, p3, float(k) / float(steps));
      c.Line(place(last), place(q), m_Colour);
      last = q;
    }
  }
  if (m_ShowPoints) {
    // Half the side of a point marker: 5 pixels each way on an 800 by 600 screen at scale 1,
    // growing with the screen and the scale.
    const math::Vec2 h(m_Scale * 5.0f / 800.0f, m_Scale * 5.0f / 600.0f);
    for (int32_t i = 0; i < n; ++i) {
      const math::Vec2 p = place(m_Spline->GetPoint(i)->m_Pos);
      const math::Vec2 a = p - h, b = p + h;
      c.Line(a, math::Vec2(b.x, a.y), m_Colour);
      c.Line(math::Vec2(b.x, a.y), b, m_Colour);
      c.Line(b, math::Vec2(a.x, b.y), m_Colour);
      c.Line(math::Vec2(a.x, b.y), a, m_Colour);
    }
  }
}

namespace {

// The queue's next slot, made when the queue first grows this long.
template <typename Shape>
Shape& NextSlot(std::vector<Shape>& queue, uint32_t* count) {
  if (queue.size() <= *count) queue.emplace_back();
  return queue[(*count)++];
}

}  // namespace

Manager& Manager::Instance() {
  static Manager s_Manager;
  return s_Manager;
}

Manager::Manager() = default;

Manager::~Manager() = default;

void Manager::AddLine2D(const math::Vec2& from, const math::Vec2& to, uint32_t colour, bool arrow) {
  // The limit is tested before visibility, so a full queue logs even for a line that is off
  // screen.
  if (m_LineCount >= kMaxLines && Refuse()) return;
  if (BothOff(from, to)) return;
  Line2D& l = NextSlot(m_Lines, &m_LineCount);
  l.m_Colour = colour;
  l.m_From = from;
  l.m_To = to;
  l.m_Arrow = arrow;
  if (arrow) {
    const math::Vec2 d = to - from;
    // A perpendicular as long as the line, so the head scales with it. From (0.1, 0.5) to (0.5,
    // 0.5) the barbs end at (0.42, 0.46) and (0.42, 0.54).
    const math::Vec2 n(d.y, -d.x);
    l.m_Barbs[0] = to - d * 0.2f + n * 0.1f;
    l.m_Barbs[1] = to - d * 0.2f - n * 0.1f;
  }
}

void Manager::AddBox2D(const math::Vec2& a, const math::Vec2& b, uint32_t colour, bool filled) {
  if (m_BoxCount >= kMaxBoxes && Refuse()) return;
  if (BothOff(a, b)) return;
  Box2D& box = NextSlot(m_Boxes, &m_BoxCount);
  box.m_Colour = box.m_FillColour = colour;
  box.m_A = a;
  box.m_B = b;
  box.m_Filled = filled;
}

void Manager::AddCircle2D(const math::Vec2& centre, float radius, uint32_t colour, bool filled,
                          const math::Vec2& scale) {
  if (m_CircleCount >= kMaxCircles && Refuse()) return;
  if (EllipseOff(centre, radius * scale.x, radius * scale.y)) return;
  Circle2D& c = NextSlot(m_Circles, &m_CircleCount);
  c.m_Colour = colour;
  c.m_Centre = centre;
  c.m_Radius = radius;
  c.m_Scale = scale;
  c.m_Filled = filled;
}

void Manager::AddFan2D(const math::Vec2& centre, float radius, float angle1, float angle2, uint32_t colour,
                       bool filled, uint32_t fillColour) {
  if (m_FanCount >= kMaxFans && Refuse()) return;
  if (EllipseOff(centre, radius, radius)) return;
  Fan2D& f = NextSlot(m_Fans, &m_FanCount);
  f.m_Colour = colour;
  f.m_Centre = centre;
  f.m_Radius = radius;
  // Sorting the angles means the sweep never wraps through zero: 350 and 10 give the 340 degrees
  // between them. For the narrow fan across the top, pass -10 and 10.
  f.m_First = std::min(angle1, angle2);
  f.m_Last = std::max(angle1, angle2);
  f.m_Filled = filled;
  f.m_FillColour = fillColour;
}

void Manager::AddSpline2(const math::SplineCache2D* spline, float width, uint32_t colour, bool showPoints,
                         const math::Vec2& origin, float scale) {
  if (m_SplineCount >= kMaxSplines && Refuse()) return;
  Spline2& s = NextSlot(m_Splines, &m_SplineCount);
  // Only the pointer is kept, so the spline must stay alive until the next Render or Clear, and it
  // is drawn as it stands then. Null takes a slot but draws nothing.
  s.m_Spline = spline;
  s.m_Width = width;
  s.m_Colour = colour;
  s.m_ShowPoints = showPoints;
  s.m_Origin = origin;
  s.m_Scale = scale;
}

// Resets the counts alone; the vectors keep their slots for reuse.
void Manager::Clear() { m_LineCount = m_BoxCount = m_CircleCount = m_SplineCount = m_FanCount = 0; }

void Manager::Render() {
  Graphics* g = Graphics::Instance();
  m_Context.m_Pending = 0;
  m_Context.m_Capacity = DrawContext::kCapacity;
  m_Context.m_Graphics = g;
  // With no graphics the queues are still emptied, otherwise they would fill up and start refusing
  // shapes.
  if (!g) {
    Clear();
    return;
  }
  m_Context.m_Width = float(Graphics::Screen().m_Width);
  m_Context.m_Height = float(Graphics::Screen().m_Height);
  // Allocated at the first Render that has graphics, then kept for later ones.
  if (!m_VertexArray) m_VertexArray.reset(new Vertex2D[DrawContext::kCapacity]());
  m_Context.m_Vertices = m_VertexArray.get();
  g->SetTransform(0, math::Mat4());
  g->SetTexture(0, nullptr);
  g->SetRenderState(5, 0);
  g->SetRenderState(4, 0);
  g->SetRenderState(3, 0);
  g->SetRenderState(0, 1);
  g->SetRenderState(6, 7);
  g->SetRenderState(7, 8);
  g->SetTexStage(0, 4, 3);
  g->SetTexStage(0, 0, 7);
  g->SetTexStage(0, 1, 9);
  g->SetTexStage(0, 5, 3);
  g->SetTexStage(0, 2, 7);
  g->SetTexStage(0, 3, 9);
  g->SetTexStage(1, 4, 6);
  for (uint32_t i = 0; i < m_LineCount; ++i) m_Lines[i].Draw(m_Context);
  for (uint32_t i = 0; i < m_SplineCount; ++i) m_Splines[i].Draw(m_Context);
  for (uint32_t i = 0; i < m_BoxCount; ++i) m_Boxes[i].Draw(m_Context);
  for (uint32_t i = 0; i < m_CircleCount; ++i) m_Circles[i].Draw(m_Context);
  for (uint32_t i = 0; i < m_FanCount; ++i) m_Fans[i].Draw(m_Context);
  // Sends the outlines still waiting after the last shape; the next Render resets the pending
  // count and would lose them.
  m_Context.FlushLines();
  Clear();
}

}  // namespace dd
