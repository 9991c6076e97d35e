/*
 * Layers optional tick and render hooks over the plain widget; without a hook, both calls simply
 * report true.
 */
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_small_widgets.h"

namespace ui {

UIFlexEffect::UIFlexEffect(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::FlexEffect;
}

bool UIFlexEffect::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  return true;
}

bool UIFlexEffect::Tick(float dt) {
  UIWidget::Tick(dt);
  return m_TickHook ? m_TickHook(dt) : true;
}

bool UIFlexEffect::Render(bool force) {
  UIWidget::Render(force);
  // Without force, a hidden widget or the one being dragged skips its hook.
  if (!force && (!m_Visible || m_Manager->GetDraggedWidget() == this)) return false;
  return m_RenderHook ? m_RenderHook(force) : true;
}

}  // namespace ui
