/*
 * Shows one of its state pictures and flips a flag when a release lands on it. Mouse and button
 * releases both end in ToggleOnRelease, which offers them to the children before testing the box
 * itself. Render picks the picture from the flag each time, so changing the flag is enough to
 * change what is drawn.
 */
#include "engine/ui/ui_checkbox.h"

#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"

namespace ui {

UICheckBox::UICheckBox(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::CheckBox;
}

bool UICheckBox::Load(const LuaPlus::LuaObject& t) {
  UIWidget::Load(t);
  namespace helper = script::ScriptHelper;
  m_Checked = helper::GetTableBool(t, "IsChecked", false);
  const math::Vec2 tl(0.0f, 0.0f), br(1.0f, 1.0f);
  m_StateImages[kUncheckedSlot].Set(helper::GetTableString(t, "UncheckedImg", ""), tl, br, false);
  m_StateImages[kCheckedSlot].Set(helper::GetTableString(t, "CheckedImg", ""), tl, br, false);
  return true;
}

bool UICheckBox::Tick(float dt) {
  const bool shown = UIWidget::Tick(dt);
  m_StateImages[kCheckedSlot].Tick(dt);
  m_StateImages[kUncheckedSlot].Tick(dt);
  return shown;
}

bool UICheckBox::Render(bool force) {
  // A forced render draws the box even when it is hidden or being dragged.
  if (!force && (!m_Visible || m_Manager->GetDraggedWidget() == this)) return false;
  m_TipHovered = false;
  int32_t slot = m_Checked ? kCheckedSlot : kUncheckedSlot;
  // An inactive box without a disabled picture goes on showing its checked or unchecked one.
  if (!m_Active && m_StateImages[kDisabledSlot].HoldsImage()) slot = kDisabledSlot;
  UISprite& image = m_StateImages[slot];
  SetupImage(image, m_Position, m_Size, m_Rotation, m_Color);
  image.Render();
  // The children come after the box's picture, so they are drawn over it.
  for (size_t i = 0; i < m_Nodes.size(); ++i) m_Nodes[i].m_Value->RenderAt(m_RenderOffset, m_RenderScale, force);
  return true;
}

// The right-button flag travels as 1 or 0 and is turned back into a bool for the children; either
// mouse button flips the box.
bool UICheckBox::OnMouseRelease(const math::Vec2& p, bool right) { return ToggleOnRelease(p, right ? 1 : 0, false); }

bool UICheckBox::OnButtonRelease(const math::Vec2& p, int32_t pointer) { return ToggleOnRelease(p, pointer, true); }

bool UICheckBox::ToggleOnRelease(const math::Vec2& p, int32_t argument, bool byButton) {
  if (!m_Active || !m_Visible) return false;
  // The children are asked before the hit test, so one lying outside the box still gets its
  // release.
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    UIWidget* child = m_Nodes[i].m_Value;
    if (byButton ? child->OnButtonRelease(p, argument) : child->OnMouseRelease(p, argument != 0)) return true;
  }
  if (!HitTest(p)) return false;
  // The flag flips before the event fires, so a handler reading IsChecked sees the new state.
  m_Checked = !m_Checked;
  PlayClickSound();
  FireEvent(eWidgetEvent::LmbRelease);
  return true;
}

UIWidget* UICheckBox::CreateNew() {
  auto* w = new UICheckBox(m_Parent, MakeCloneName());
  CopyTo(*w);
  w->m_Checked = m_Checked;
  return w;
}

bool UICheckBox::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  w.WriteInt("IsChecked", m_Checked ? 1 : 0);
  w.WriteString("UncheckedImg", m_StateImages[kUncheckedSlot].GetName());
  w.WriteString("CheckedImg", m_StateImages[kCheckedSlot].GetName());
  return true;
}

}  // namespace ui
