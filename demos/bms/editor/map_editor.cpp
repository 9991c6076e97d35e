/*
 * Lets a developer edit the world map's waypoint path through one brush, registered when the
 * editor is built. Clicks from the map pass through MouseButtonPressed to the selected brush,
 * which reads the pointer itself and changes the map's own waypoint list. The list order is the
 * path order, so insertion works on the gaps between neighbours, and left clicks and successful
 * removals end by renumbering the waypoints. Render and the inserting click share NearestGap, so
 * the gap drawn is the one a click at that spot would fill.
 */
#include "demos/bms/editor/map_editor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "demos/bms/map/map.h"
#include "demos/bms/map/map_editing.h"
#include "demos/bms/map/map_waypoint.h"
#include "engine/dd/manager.h"
#include "engine/input/keyboard.h"
#include "engine/ui/ui_manager.h"

namespace {

constexpr float kCursorPixels = 5.0f;

// Projects p onto the line through a and b, then clamps the result to the segment so that points
// beyond an end measure to that end. With a (0,0), b (10,0) and p (13,4), t is 1.3 and becomes 1,
// the remainder is (3,4) and the distance 5.
float SegmentDistance(const math::Vec2& p, const math::Vec2& a, const math::Vec2& b) {
  const math::Vec2 ab = b - a;
  const float length2 = ab.x * ab.x + ab.y * ab.y;
  float t = 0.0f;
  // Two waypoints on the same spot give a zero length; t then stays 0 and the distance is simply
  // that to a, without dividing by zero.
  if (length2 > 0.0f) t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2, 0.0f, 1.0f);
  const math::Vec2 d = p - (a + ab * t);
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// The cast relies on this function being registered only by KL3MapEditor's constructor, so the
// owner is that type.
editor::EditorBrush* MakeWaypointBrush(editor::EditorMain* owner) {
  return new KL3WaypointBrush(static_cast<KL3MapEditor*>(owner));
}

}  // namespace

KL3MapEditor::KL3MapEditor(KL3Map* map) : EditorMain(map), m_Map(map) {
  m_HelpText = kHelp;
  RegisterBrush("KL3WaypointBrush", '1', &MakeWaypointBrush);
}

bool KL3MapEditor::MouseButtonPressed(int32_t button, const math::Vec2& point) {
  if (GetBrush() == nullptr) return false;
  OnMousePress(button, point);
  OnMouseRelease(button, point);
  return true;
}

std::unique_ptr<editor::EditorMain> KL3MapEditorPort::Open(KL3Map* map) { return std::make_unique<KL3MapEditor>(map); }
// The map opens no other editor.
bool KL3MapEditorPort::Press(editor::EditorMain* editor, int32_t button, const math::Vec2& point) {
  return static_cast<KL3MapEditor*>(editor)->MouseButtonPressed(button, point);
}

KL3WaypointBrush::KL3WaypointBrush(KL3MapEditor* editor) : EditorBrush(editor), m_Editor(editor) {
  m_Name = "KL3WaypointBrush";
  m_HelpText = kHelp;
}

int32_t KL3WaypointBrush::NearestGap(const math::Vec2& point) const {
  const KL3MapObjectList& list = m_Editor->GetMap()->GetWaypoints();
  int32_t best = -1;
  float bestDistance = 1e11f;
  for (int32_t i = 0; i + 1 < list.Count(); ++i) {
    const float d = SegmentDistance(point, list.At(i)->GetPosition(), list.At(i + 1)->GetPosition());
    // The strict comparison keeps the earlier gap when two are equally near, as happens around a
    // shared waypoint.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void KL3WaypointBrush::Render(const math::Vec2& origin, float scale) {
  const math::Vec2 cursor = GetCursorPos();
  const math::Vec2 screen = (cursor - origin) * scale;
  dd::Manager& dd = dd::Manager::Instance();
  dd.AddCircle2D(screen, KL3MapPixels(kCursorPixels, 0.0f).x, kCursorColour, false);
  if (!input::IsCtrlDown() && !input::IsShiftDown()) return;
  const int32_t gap = NearestGap(cursor);
  if (gap < 0) return;
  const KL3MapObjectList& list = m_Editor->GetMap()->GetWaypoints();
  for (int32_t i : {gap, gap + 1}) dd.AddLine2D((list.At(i)->GetPosition() - origin) * scale, screen, kGapColour, false);
}

// Ctrl is tested first, so holding both keys inserts a level, not a gate. With fewer than two
// waypoints there is no gap, and a click with either key adds nothing.
void KL3WaypointBrush::OnLeftClick() {
  KL3Map* map = m_Editor->GetMap();
  KL3MapObjectList& list = map->GetWaypoints();
  const math::Vec2 cursor = GetCursorPos();
  const bool ctrl = input::IsCtrlDown();
  const bool shift = input::IsShiftDown();
  if (!ctrl && !shift) {
    auto* waypoint = new KL3MapWaypointLevel(map);
    waypoint->SetPosition(cursor);
    list.Add(waypoint);
    waypoint->AssignNewId();
  } else if (const int32_t gap = NearestGap(cursor); gap >= 0) {
    KL3MapWaypoint* waypoint = ctrl ? static_cast<KL3MapWaypoint*>(new KL3MapWaypointLevel(map))
                                    : static_cast<KL3MapWaypoint*>(new KL3MapWaypointGate(map));
    waypoint->SetPosition(cursor);
    // Gap 2 lies between waypoints 2 and 3, so the new one goes in at index 3 and the old 3 moves
    // to 4.
    list.Insert(gap + 1, waypoint);
    waypoint->AssignNewId();
  }
  map->RenumberWaypoints();
}

// The waypoint is only marked dead, which leaves the list unchanged while the loop walks it. Dead
// ones are skipped, so a second click can reach another waypoint underneath.
bool KL3WaypointBrush::OnRightClick(const math::Vec2& /*position*/) {
  KL3Map* map = m_Editor->GetMap();
  KL3MapObjectList& list = map->GetWaypoints();
  if (!list.m_Enabled) return false;
  const math::Vec2 cursor = GetCursorPos();
  for (KL3MapWaypoint* waypoint : list.Items()) {
    if (!waypoint->m_Dead && waypoint->HitTest(cursor)) {
      waypoint->m_Dead = true;
      map->RenumberWaypoints();
      return true;
    }
  }
  return false;
}

// C counts as handled even on an empty path, where the view stays put.
bool KL3WaypointBrush::OnKey(int32_t key) {
  if (key != 'C') return false;
  const KL3MapObjectList& list = m_Editor->GetMap()->GetWaypoints();
  if (list.Count() > 0) m_Editor->GetMap()->CentreOn(list.At(list.Count() - 1)->GetPosition());
  return true;
}
