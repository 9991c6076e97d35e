/*
 * Hosts one particle system inside a UI widget, which owns it. SetPartFile replaces the system,
 * Tick feeds and advances it, and either Render or RenderOverlay draws it, depending on
 * m_ForceOnTop.
 */
#include "engine/part2d/ui_part2d_widget.h"

#include "engine/part2d/part2d.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"

namespace part2d {

namespace {

ui::UIWidget* MakeParticleWidget(ui::UIWidget* parent) { return new ui::UIPart2DWidget(parent, std::string()); }

}  // namespace

void InstallParticleWidget() {
  ui::UIManager::Instance().SetWidgetMaker(ui::eWidgetKind::Part2D, &MakeParticleWidget);
}

}  // namespace part2d

namespace ui {

namespace helper = script::ScriptHelper;

UIPart2DWidget::UIPart2DWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Part2D;
}

// Part2D is only declared in the header, so the delete belongs here, where the type is complete.
// Deleting null is harmless.
UIPart2DWidget::~UIPart2DWidget() { delete m_System; }

bool UIPart2DWidget::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  const std::string file = helper::GetTableString(table, "Partsys", "");
  m_ForceOnTop = helper::GetTableBool(table, "ForceOnTop", false);
  SetPartFile(file);
  return true;
}

void UIPart2DWidget::SetPartFile(const std::string& file) {
  if (m_System && file == m_System->m_Name) {
    KL3_LOG(MSG_WARNING, "Trying to re-set the file. Reset instead?");
    return;
  }
  delete m_System;
  m_System = nullptr;
  if (file.empty()) return;
  m_System = new part2d::Part2D();
  m_System->Load(file);
}

bool UIPart2DWidget::Tick(float dt) {
  UIWidget::Tick(dt);
  if (m_System) {
    // Emitting comes first, so particles born in this frame also get this frame's update.
    m_System->Emit(dt, m_Position, m_Size, true);
    m_System->Update(dt);
  }
  return true;
}

void UIPart2DWidget::DrawSystem() {
  if (m_System && m_Manager->m_Camera) m_System->Render(m_RenderOffset, m_RenderScale);
}

bool UIPart2DWidget::Render(bool /*force*/) {
  if (!m_Visible) return false;
  // Drawn before the children, which therefore appear over the particles. With m_ForceOnTop the
  // system waits for RenderOverlay, so it is not drawn twice.
  if (!m_ForceOnTop) DrawSystem();
  RenderChildren(false);
  return true;
}

void UIPart2DWidget::RenderOverlay() {
  if (!m_ForceOnTop || !m_Visible) return;
  DrawSystem();
  UIWidget::RenderOverlay();
}

UIWidget* UIPart2DWidget::CreateNew() {
  auto* w = new UIPart2DWidget(m_Parent, MakeCloneName());
  CopyTo(*w);
  return w;
}

bool UIPart2DWidget::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  // Without a system neither key is written, and Load then falls back to no file and ForceOnTop
  // off.
  if (m_System) {
    w.WriteString("Partsys", m_System->m_Name);
    w.WriteInt("ForceOnTop", m_ForceOnTop ? 1 : 0);
  }
  return true;
}

}  // namespace ui
