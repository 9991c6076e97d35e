/*
 * Lines up its own children through the shared registry, in a group named for this widget. Loading
 * and each child added or removed rebuild the group from the children's layout positions, while
 * showing or hiding a child normally just arranges the measured group again. StoreLayout marks the
 * group as stale, so the next visibility change rebuilds it too.
 */
#include <algorithm>

#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_auto_arrange.h"
#include "engine/ui/ui_gadget_widgets.h"

namespace ui {

namespace helper = script::ScriptHelper;

int32_t UIAutoarrangeWidget::s_GroupCounter = 0;

UIAutoarrangeWidget::UIAutoarrangeWidget(UIWidget* parent, const std::string& name)
    : UIWidget(parent, name), m_GroupName(std::to_string(s_GroupCounter++)) {
  m_Kind = eWidgetKind::AutoArrange;
}

UIAutoarrangeWidget::~UIAutoarrangeWidget() {
  // The registry may be destroyed before the last widgets at exit, so Instance is asked only while
  // it lives.
  if (UIAutoArrange::IsAlive()) UIAutoArrange::Instance().RemoveGroup(m_GroupName);
}

bool UIAutoarrangeWidget::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  m_Method = UIAutoArrange::MethodFromName(helper::GetTableString(table, "AlignMethod", "expand"));
  m_Axis = UIAutoArrange::DirectionFromName(helper::GetTableString(table, "AlignType", "vert"));
  Rearrange();
  return true;
}

bool UIAutoarrangeWidget::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  w.WriteString("AlignMethod", UIAutoArrange::MethodName(m_Method));
  w.WriteString("AlignType", UIAutoArrange::DirectionName(m_Axis));
  return true;
}

bool UIAutoarrangeWidget::Rearrange() {
  UIAutoArrange& registry = UIAutoArrange::Instance();
  if (m_RegroupPending) {
    m_RegroupPending = false;
    registry.RemoveGroup(m_GroupName);
  }
  // Adding a widget captures its home position, so a fresh group is needed to see a changed
  // layout. Measuring waits until all children are in.
  registry.AddGroup(m_GroupName, m_Method, m_Axis);
  for (uint32_t i = 0; i < Count(); ++i) registry.AddWidget(m_GroupName, GetChild(i), false);
  registry.Measure(m_GroupName);
  return registry.Arrange(m_GroupName);
}

void UIAutoarrangeWidget::OnChildAdded(UIWidget*) { Rearrange(); }

void UIAutoarrangeWidget::OnChildRemoved() { Rearrange(); }

void UIAutoarrangeWidget::StoreLayout() {
  UIWidget::StoreLayout();
  m_RegroupPending = true;
}

void UIAutoarrangeWidget::OnChildVisibilityChanged(UIWidget*) {
  if (m_RegroupPending) Rearrange();
  else UIAutoArrange::Instance().Arrange(m_GroupName);
  ShowWhenAnyChildShows();
}

void UIAutoarrangeWidget::ShowWhenAnyChildShows() {
  bool any = false;
  for (uint32_t i = 0; i < Count() && !any; ++i) any = GetChild(i)->IsVisible();
  // The container follows its children: it shows while at least one of them does, and hides when
  // it has none.
  SetVisible(any);
}

UIWidget* UIAutoarrangeWidget::CreateNew() {
  auto* w = new UIAutoarrangeWidget(m_Parent, MakeCloneName());
  CopyTo(*w);
  // The clone needs a group name of its own, or either widget could replace or remove the other's
  // group.
  w->m_GroupName = MakeCloneName();
  w->m_Method = m_Method;
  w->m_Axis = m_Axis;
  return w;
}

}  // namespace ui
