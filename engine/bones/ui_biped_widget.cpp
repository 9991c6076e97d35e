/*
 * Shows a biped animation inside a widget's rectangle. Loading or changing the figure marks the
 * layout dirty, and so does Tick when the position or size differs from that of the last layout.
 * Render then works out scale and anchor once, before drawing, and clears the mark. The instance
 * keeps the layout scale between frames, and the render scale is applied only while drawing.
 */
#include "engine/bones/ui_biped_widget.h"

#include <algorithm>

#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"

namespace ui {

namespace {

namespace helper = script::ScriptHelper;

bool Moved(const math::Vec2& a, const math::Vec2& b) { return a.x != b.x || a.y != b.y; }

}  // namespace

UIBipedWidget::UIBipedWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Biped;
}

void UIBipedWidget::SetBiped(const std::string& name) {
  if (name.empty()) {
    m_Biped.Clear();
  } else {
    // Naming the current animation again changes nothing here, but the reload below still runs and
    // restarts the clock.
    m_Biped.SetAnimation(name, false);
    m_Biped.ReloadSprites();
  }
  m_LayoutDirty = true;
}

bool UIBipedWidget::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  const std::string name = helper::GetTableString(table, "Biped", "");
  m_BipedOffset = helper::GetTableVec2(table, "BipedOffset", math::Vec2(0.0f, 0.0f));
  m_BipedScale = helper::GetTableFloat(table, "BipedScale", 1.0f);
  m_CenterBiped = helper::GetTableInt(table, "CenterBiped", 0) != 0;
  SetBiped(name);
  return true;
}

bool UIBipedWidget::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  w.WriteString("Biped", m_Biped.GetAnimationName());
  w.WriteVec2("BipedOffset", m_BipedOffset);
  w.WriteFloat("BipedScale", m_BipedScale);
  w.WriteInt("CenterBiped", m_CenterBiped ? 1 : 0);
  return true;
}

bool UIBipedWidget::Tick(float dt) {
  if (!UIWidget::Tick(dt)) return false;
  m_Biped.Tick(dt);
  if (!m_LayoutDirty && (Moved(m_Position, m_LastPosition) || Moved(m_Size, m_LastSize))) m_LayoutDirty = true;
  return true;
}

float UIBipedWidget::FitScale() {
  if (!HasArea()) return 1.0f;
  // The posed box is measured at the instance's scale, so that must be 1 here; LayOut overwrites
  // it with the result.
  m_Biped.m_Scale = 1.0f;
  math::Vec2 storedMin(0.0f, 0.0f), storedMax(0.0f, 0.0f), posedMin, posedMax;
  m_Biped.GetAnimBounds(&storedMin, &storedMax);
  m_Biped.GetBounds(&posedMin, &posedMax);
  const float w = std::max(storedMax.x - storedMin.x, posedMax.x - posedMin.x);
  const float h = std::max(storedMax.y - storedMin.y, posedMax.y - posedMin.y);
  // An axis the figure has no extent on sets no limit.
  float scale = 0.0f;
  if (w > 0.0f) scale = m_Size.x / w;
  // The tighter axis wins: a figure of 100 by 200 in a widget of 200 by 300 allows 2 and 1.5, so
  // the scale is 1.5.
  if (h > 0.0f) scale = scale > 0.0f ? std::min(scale, m_Size.y / h) : m_Size.y / h;
  return scale > 0.0f ? scale : 1.0f;
}

void UIBipedWidget::LayOut() {
  m_Biped.m_Scale = m_BipedScale > 0.0f ? m_BipedScale : FitScale();
  const float middle = m_Position.x + m_Size.x * 0.5f;
  if (!m_CenterBiped) {
    m_Biped.m_Position = math::Vec2(middle, m_Position.y + m_Size.y);
  } else if (HasArea()) {
    // The stored box is of the unscaled figure; the posed one is drawn at the scale.
    math::Vec2 storedMin(0.0f, 0.0f), storedMax(0.0f, 0.0f), posedMin, posedMax;
    m_Biped.GetAnimBounds(&storedMin, &storedMax);
    m_Biped.GetBounds(&posedMin, &posedMax);
    const float e = std::max((storedMax.y - storedMin.y) * m_Biped.m_Scale, posedMax.y - posedMin.y);
    // With the widget at y 0 and 300 high, a figure 200 high is anchored at 250, which leaves 50
    // below it.
    m_Biped.m_Position = math::Vec2(middle, m_Position.y + (m_Size.y + e) * 0.5f);
  }
  m_LastPosition = m_Position;
  m_LastSize = m_Size;
  m_LayoutDirty = false;
}

bool UIBipedWidget::Render(bool force) {
  if (!UIWidget::Render(force)) return false;
  if (m_LayoutDirty) LayOut();
  const float scale = m_Biped.m_Scale;
  // The layout scale is put back after drawing; otherwise a render scale of 0.5 would halve the
  // figure again on each frame.
  m_Biped.m_Scale = scale * m_RenderScale;
  m_Biped.Render(m_BipedOffset + m_RenderOffset);
  m_Biped.m_Scale = scale;
  return true;
}

void UIBipedWidget::ReloadResources() {
  m_Biped.ResetBoneSprites();
  UIWidget::ReloadResources();
}

UIWidget* UIBipedWidget::CreateNew() {
  auto* w = new UIBipedWidget(m_Parent, MakeCloneName());
  CopyTo(*w);
  w->m_BipedOffset = m_BipedOffset;
  w->m_BipedScale = m_BipedScale;
  w->m_CenterBiped = m_CenterBiped;
  // Comes after the copied settings; without an animation the empty name clears the clone's
  // figure.
  w->SetBiped(m_Biped.GetAnimation() ? m_Biped.GetAnimationName() : std::string());
  return w;
}

}  // namespace ui
