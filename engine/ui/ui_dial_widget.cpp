#include <algorithm>

#include "engine/math/vector.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_gadget_widgets.h"

namespace ui {

namespace helper = script::ScriptHelper;

namespace {

constexpr float kDefaultTurnRate = 180.0f;  // degrees per second

}  // namespace

UIDialWidget::UIDialWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Dial;
  m_Heading.Set(kDefaultTurnRate, 0.0f);
}

float UIDialWidget::PositionToAngle(float position) const {
  float p = std::clamp(position, 0.0f, 1.0f);
  if (m_Reversed) p = 1.0f - p;
  float angle = -m_MaxAngle * 0.5f + m_MaxAngle * p;
  math::WrapAngle(angle);
  return angle;
}

float UIDialWidget::AngleToPosition(float angle) const {
  if (!(m_MaxAngle > 0.0f)) return 0.0f;
  math::WrapAngle(angle);
  if (angle > 180.0f) angle -= 360.0f;
  const float p = std::clamp((angle + m_MaxAngle * 0.5f) / m_MaxAngle, 0.0f, 1.0f);
  return m_Reversed ? 1.0f - p : p;
}

bool UIDialWidget::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  m_AngleOffset = std::clamp(helper::GetTableFloat(table, "AngleOffset", 0.0f), -360.0f, 360.0f);
  m_MaxAngle = std::clamp(helper::GetTableFloat(table, "MaxAngle", 180.0f), 1.0f, 360.0f);
  m_DialOffset = helper::GetTableVec2(table, "DialOffset", math::Vec2(0.0f, 0.0f));
  m_DialAxis = helper::GetTableVec2(table, "DialAxis", math::Vec2(0.0f, 0.0f));
  m_Reversed = helper::GetTableBool(table, "IsReversed", false);
  m_Heading.SetAngle(PositionToAngle(helper::GetTableFloat(table, "DialPos", 0.5f)));
  const float speed = helper::GetTableFloat(table, "DialSpeed", kDefaultTurnRate);
  if (speed > 0.0f) m_Heading.m_TurnRate = speed;
  const std::string image = helper::GetTableString(table, "DialImg", "");
  if (!image.empty()) {
    m_StateImages[kDialSlot].Set(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  }
  return true;
}

bool UIDialWidget::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  w.WriteFloat("AngleOffset", m_AngleOffset);
  w.WriteFloat("MaxAngle", m_MaxAngle);
  w.WriteVec2("DialOffset", m_DialOffset);
  w.WriteVec2("DialAxis", m_DialAxis);
  w.WriteInt("IsReversed", m_Reversed ? 1 : 0);
  w.WriteFloat("DialPos", AngleToPosition(m_Heading.m_Target));
  w.WriteFloat("DialSpeed", m_Heading.m_TurnRate);
  w.WriteString("DialImg", m_StateImages[kDialSlot].GetName());
  return true;
}

bool UIDialWidget::Tick(float dt) {
  const bool shown = UIWidget::Tick(dt);
  m_StateImages[kDialSlot].Tick(dt);
  m_Heading.Update(dt);
  return shown;
}

bool UIDialWidget::Render(bool force) {
  if (!UIWidget::Render(force)) return true;
  UISprite& dial = m_StateImages[kDialSlot];
  if (!dial.HoldsImage()) return true;
  math::Vec2 pivot = m_Position + m_Size * 0.5f + m_DialOffset;
  float angle = m_AngleOffset + m_Heading.m_Angle;
  if (m_DialAxis.x != 0.0f || m_DialAxis.y != 0.0f) pivot -= Graphics::RotateVec2(m_DialAxis, angle * -0.01745f);
  math::WrapAngle(angle);
  math::Vec2 native(0.0f, 0.0f);
  dial.GetSize(&native, 1.0f);
  SetupImage(dial, pivot, native, angle, m_Color);
  dial.RenderRotated();
  return true;
}

UIWidget* UIDialWidget::CreateNew() {
  auto* w = new UIDialWidget(m_Parent, MakeCloneName());
  CopyTo(*w);
  w->m_Heading = m_Heading;
  w->m_AngleOffset = m_AngleOffset;
  w->m_MaxAngle = m_MaxAngle;
  w->m_DialOffset = m_DialOffset;
  w->m_DialAxis = m_DialAxis;
  w->m_Reversed = m_Reversed;
  return w;
}

}  // namespace ui
