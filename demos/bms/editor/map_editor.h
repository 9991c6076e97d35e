#pragma once
// The developer's editor of the world map: one brush (key 1) places level
// waypoints at the pointer, inserts a level (Ctrl) or a gate (Shift) into the
// nearest gap of the path and removes the waypoint under a right click; the
// framework's F9 and F10 save and load the map file. While it is open the map
// stands still and shows its waypoints' debug boxes.

#include <cstdint>

#include "demos/bms/map/map_editing.h"
#include "engine/editor/base/editor_brush.h"
#include "engine/editor/base/editor_main.h"
#include "engine/math/vector.h"

class KL3Map;

// The map reaches its editor through this port; the application installs it.
class KL3MapEditorPort : public KL3MapEditingPort {
 public:
  std::unique_ptr<editor::EditorMain> Open(KL3Map* map) override;
  bool Press(editor::EditorMain* editor, int32_t button, const math::Vec2& point) override;
};

class KL3MapEditor : public editor::EditorMain {
 public:
  static constexpr const char* kHelp = "[1]: Place Waypoint \n[F9]: Save map \n[F10]:Load map \n";

  explicit KL3MapEditor(KL3Map* map);

  // The map hands presses only: the click is the press and its release at
  // once. False when no brush took it, so that the press pans the map.
  bool MouseButtonPressed(int32_t button, const math::Vec2& point);
  void KeyPressed(int32_t key) { OnKeyDown(key); }

  KL3Map* GetMap() const { return m_Map; }

 private:
  KL3Map* m_Map;
};

class KL3WaypointBrush : public editor::EditorBrush {
 public:
  static constexpr const char* kHelp =
      "LMB: Place Waypoint. +CTRL to insert +SHIFT to insert gate\nRMB: Remove object\nC:  Center view on last "
      "waypoint\n";
  static constexpr uint32_t kCursorColour = 0xFFFFFFFFu;
  static constexpr uint32_t kGapColour = 0xFFFF0000u;

  explicit KL3WaypointBrush(KL3MapEditor* editor);

  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftClick() override;
  bool OnRightClick(const math::Vec2& position) override;
  bool OnKey(int32_t key) override;

  // The index i of the waypoints i and i + 1 whose segment is nearest to the point; -1 with fewer than two.
  int32_t NearestGap(const math::Vec2& point) const;

  KL3MapEditor* m_Editor;
};
