/*
 * Turns points placed with the mouse into settings of the selected particle group. On each tick
 * NodeBrush fetches that group, has the subclass move the current node in UpdateNodes and then
 * writes the nodes into the group with Apply, so a change shows while the mouse moves. Clicks only
 * step the current index, and once it reaches the node count the tick writes nothing more.
 * Force2Brush treats nodes as points around the group centre, Box2Brush as sizes around fixed
 * places, and the kinds at the end differ mainly in how Apply scales the nodes.
 */
#include "engine/editor/part_node_brush.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/dd/manager.h"
#include "engine/editor/part_system_editor.h"
#include "engine/part2d/part2d_force.h"
#include "engine/render/font_manager.h"

namespace part2d {

using math::Vec2;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

Vec2 ToView(const Vec2& point, const Vec2& origin, float scale) { return (point - origin) * scale; }

float Distance(const Vec2& a, const Vec2& b) { return (a - b).Length(); }

// The text goes through %s, so a percent sign in a label is printed as it is.
void PrintLabel(const Vec2& at, const std::string& label) {
  if (!label.empty()) FontManager::Instance().PrintCentered(at, "%s", label.c_str());
}

}  // namespace

// ---- the nodes ----

NodeBrush::NodeBrush(editor::EditorMain* owner, int32_t nodes)
    : EditorBrush(owner), m_Nodes(static_cast<size_t>(std::max(nodes, 1)), Vec2(0.0f, 0.0f)) {}

int32_t NodeBrush::LastShownNode() const { return std::min(m_Current, NodeCount() - 1); }

void NodeBrush::Tick(float /*dt*/) {
  // After the last click m_Current equals the node count and would index past the end of m_Nodes.
  if (m_Current >= NodeCount()) return;
  Part2DGroup* group = EditedGroup();
  if (group == nullptr) return;
  const Vec2 centre = PartEditor::Current()->GroupCentre(*group);
  UpdateNodes(*group, centre);
  Apply(*group, centre);
}

void NodeBrush::OnLeftClick() {
  if (m_Current < NodeCount()) ++m_Current;
  if (m_Current >= NodeCount()) m_Done = true;
}

// The node stepped back to follows the cursor again, and the next tick resets those after it.
bool NodeBrush::OnRightClick(const Vec2& /*position*/) {
  if (m_Current > 0) --m_Current;
  return false;
}

// ---- points ----

Force2Brush::Force2Brush(editor::EditorMain* owner, int32_t nodes) : NodeBrush(owner, nodes) { m_HelpText = kHelp; }

void Force2Brush::UpdateNodes(Part2DGroup& /*group*/, const Vec2& centre) {
  m_Nodes[static_cast<size_t>(m_Current)] = GetCursorPos();
  // Apply reads every node, so those not placed yet sit on the centre and count as zero.
  for (size_t i = static_cast<size_t>(m_Current) + 1; i < m_Nodes.size(); ++i) m_Nodes[i] = centre;
}

void Force2Brush::Render(const Vec2& origin, float scale) {
  Part2DGroup* group = EditedGroup();
  if (group == nullptr) return;
  const Vec2 centre = ToView(PartEditor::Current()->GroupCentre(*group), origin, scale);
  for (int32_t i = 0; i <= LastShownNode(); ++i) {
    const Vec2 node = ToView(m_Nodes[static_cast<size_t>(i)], origin, scale);
    dd::Manager::Instance().AddLine2D(centre, node, kRed, true);
    PrintLabel((centre + node) * 0.5f, GetNodeLabel(i));
  }
}

// ---- sizes ----

Box2Brush::Box2Brush(editor::EditorMain* owner, int32_t nodes) : NodeBrush(owner, nodes) { m_HelpText = kHelp; }

void Box2Brush::UpdateNodes(Part2DGroup& /*group*/, const Vec2& /*centre*/) {
  // With the origin at (0.25, 0.25) and the cursor at (0.35, 0.45) the size becomes (0.1, 0.2);
  // the side the cursor is on does not matter.
  const Vec2 reach = GetNodeOrigin(m_Current) - GetCursorPos();
  m_Nodes[static_cast<size_t>(m_Current)] = Vec2(std::fabs(reach.x), std::fabs(reach.y));
  for (size_t i = static_cast<size_t>(m_Current) + 1; i < m_Nodes.size(); ++i) m_Nodes[i] = Vec2(0.0f, 0.0f);
}

void Box2Brush::Render(const Vec2& origin, float scale) {
  if (EditedGroup() == nullptr) return;
  for (int32_t i = 0; i <= LastShownNode(); ++i) {
    const Vec2 at = GetNodeOrigin(i);
    const Vec2 half = m_Nodes[static_cast<size_t>(i)] * 0.5f;
    dd::Manager::Instance().AddBox2D(ToView(at - half, origin, scale), ToView(at + half, origin, scale), kRed, false);
    PrintLabel(ToView(at, origin, scale), GetNodeLabel(i));
  }
}

// ---- the kinds ----

void InitialForceBrush::Apply(Part2DGroup& group, const Vec2& centre) {
  // Sorted per axis, so the order of the clicks does not matter: with the centre at (0.5, 0.5),
  // nodes (0.6, 0.4) and (0.4, 0.7) give speeds from (-0.3, -0.3) to (0.3, 0.6).
  const Vec2 low(std::min(m_Nodes[0].x, m_Nodes[1].x), std::min(m_Nodes[0].y, m_Nodes[1].y));
  const Vec2 high(std::max(m_Nodes[0].x, m_Nodes[1].x), std::max(m_Nodes[0].y, m_Nodes[1].y));
  group.SetSpeeds((low - centre) * kSpeedScale, (high - centre) * kSpeedScale, 0.0f);
}

Vec2 ParticleSizeBrush::GetNodeOrigin(int32_t node) const {
  return Vec2(static_cast<float>(node / 2) * 0.5f + 0.25f, static_cast<float>(node % 2) * 0.5f + 0.25f);
}

std::string ParticleSizeBrush::GetNodeLabel(int32_t node) const {
  static const char* const kLabels[] = {"Min From", "Max From", "Min To", "Max To"};
  return node >= 0 && node < 4 ? kLabels[node] : "";
}

void ParticleSizeBrush::Apply(Part2DGroup& group, const Vec2& /*centre*/) {
  group.SetSizes(m_Nodes[0], m_Nodes[1], m_Nodes[2], m_Nodes[3]);
}

GravityBrush::GravityBrush(editor::EditorMain* owner) : Force2Brush(owner, 1) { m_HelpText = kHelp; }

void GravityBrush::Apply(Part2DGroup& group, const Vec2& centre) {
  P2DForceLinear* linear = nullptr;
  // Apply runs on every tick, so the first linear force found is reused; creating one each time
  // would pile them up.
  for (P2DForce* force : group.m_Forces) {
    if (force->m_Kind == eForceKind::Linear) {
      linear = static_cast<P2DForceLinear*>(force);
      break;
    }
  }
  if (linear == nullptr) linear = static_cast<P2DForceLinear*>(group.CreateForce("linear"));
  if (linear != nullptr) linear->m_Force = (m_Nodes[0] - centre) * kForceScale;
}

std::string LifespanBrush::GetNodeLabel(int32_t node) const {
  const Part2DGroup* group = EditedGroup();
  if (group == nullptr) return {};
  char text[64];
  if (node == 0) {
    std::snprintf(text, sizeof text, "Min life range %1.2f", static_cast<double>(group->m_LifeMin));
  } else {
    std::snprintf(text, sizeof text, "Max life range %1.2f", static_cast<double>(group->m_LifeMax));
  }
  return text;
}

void LifespanBrush::Apply(Part2DGroup& group, const Vec2& centre) {
  // A node 0.1 from the centre gives a life of 5.
  group.m_LifeMin = Distance(centre, m_Nodes[0]) * kLifeScale;
  group.m_LifeMax = Distance(centre, m_Nodes[1]) * kLifeScale;
}

StretchPartBrush::StretchPartBrush(editor::EditorMain* owner) : Force2Brush(owner, 1) { m_HelpText = kHelp; }

// Unlike the base, this does not step back: the single node is the first one already.
bool StretchPartBrush::OnRightClick(const Vec2& /*position*/) {
  if (Part2DGroup* group = EditedGroup()) group->m_StretchSpeed = 0.0f;
  m_Done = true;
  return false;
}

void StretchPartBrush::Apply(Part2DGroup& group, const Vec2& centre) {
  group.m_StretchSpeed = Distance(m_Nodes[0], centre) * kStretchScale;
}

}  // namespace part2d
