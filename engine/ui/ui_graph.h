#pragma once
// A line chart of a series of values inside the widget's rectangle: the area
// under the line as perspective-corrected trapezoids, optional columns at some
// nodes, horizontal level lines, the line as a dense row of point sprites,
// and pins on chosen nodes. The chart rises from its baseline to its values
// and drops back with an accelerating speed, firing "graph_risen" and
// "graph_dropped" at the end of each movement.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/tr_sprite.h"
#include "engine/ui/ui_widget.h"

namespace ui {

class UIGraph : public UIWidget {
 public:
  struct eState {
    enum Val : int32_t { Rising, Dropping, Risen, Dropped };
  };
  struct LevelLine {
    float m_Value = 0.0f;
    float m_Y = 0.0f;  // screen y of the value, kept with the node heights
    math::Vec4 m_Colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_Additive = false;
  };
  struct Pin {
    int32_t m_Node = 0;
    math::Vec4 m_Colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_Additive = false;
  };

  explicit UIGraph(UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool SaveExtra(script::WriteLua& writer) override;

  // The plot from where the widget is now; later moves leave it there.
  void Layout();
  void UpdateHeights();
  // Starts the movement from wherever the progress is; the speed keeps growing.
  void Rise() { m_State = eState::Rising; }
  void Drop() { m_State = eState::Dropping; }
  void AddLevelLine(float value, const math::Vec4& colour, bool additive);
  void AddPin(int32_t node, const math::Vec4& colour, bool additive);
  void SetNodes(const std::vector<float>& nodes);

  float m_HeightSpeed = 1.0f;
  float m_HeightAcceleration = 1.0f;
  bool m_RangeAuto = true;
  math::Vec2 m_Range{0.0f, 100.0f};  // value at the baseline, value at the top
  math::Vec2 m_TLOffset{0.0f, 0.0f};
  math::Vec2 m_BROffset{0.0f, 0.0f};
  std::vector<float> m_Nodes{0.0f, 0.0f};
  float m_ZeroHeight = 0.0f;
  TrSprite m_Fill;
  TrSprite m_Point;
  math::Vec2 m_PointSize{0.0f, 0.0f};
  TrSprite m_Column;
  float m_ColumnWidth = 0.0f;
  math::Vec4 m_ColumnColour{1.0f, 1.0f, 1.0f, 1.0f};
  int32_t m_ColumnEvery = 1000;
  TrSprite m_Level;
  float m_LevelHeight = 0.0f;
  float m_LevelShift = 0.0f;
  TrSprite m_Mark;
  math::Vec2 m_MarkSize{0.0f, 0.0f};

  math::Vec2 m_PlotOrigin{0.0f, 0.0f};
  math::Vec2 m_PlotSize{0.0f, 0.0f};
  bool m_Valid = false;
  std::vector<float> m_Heights{0.0f, 0.0f};
  float m_Progress = 0.0f;
  float m_Speed = 1.0f;
  int32_t m_State = eState::Dropped;
  std::vector<LevelLine> m_LevelLines;
  std::vector<Pin> m_Pins;

 private:
  // The value's screen y at full height.
  float ValueY(float value, float span) const;
};

}  // namespace ui
