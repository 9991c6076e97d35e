/*
 * Runs what the text and sprite lists share: the panel, the scroll offset and the UI manager's
 * input flag. The constructor notes that flag, ShowPanel switches it on, and Hide or the
 * destructor puts it back. OpenPanel has to come before ShowPanel and BindControls, which work on
 * the panel it found. Choose passes an entry to the brush, while the Exit button hides the list
 * and marks the brush as done.
 */
#include "engine/editor/base/ui_selection.h"

#include <algorithm>

#include "engine/editor/base/editor_brush.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"

namespace editor {

UISelection::UISelection(EditorBrush* brush, const std::string& title)
    : m_Brush(brush), m_Title(title), m_SavedInputEnabled(ui::UIManager::Instance().m_InputEnabled) {}

UISelection::~UISelection() {
  ui::UIManager::Instance().m_InputEnabled = m_SavedInputEnabled;
  if (m_Panel) m_Panel->SetVisible(false);
}

void UISelection::Hide() {
  ui::UIManager::Instance().m_InputEnabled = m_SavedInputEnabled;
  if (m_Panel) m_Panel->SetVisible(false);
}

bool UISelection::IsPanelVisible() const { return m_Panel && m_Panel->IsVisible(); }

bool UISelection::IsGone() const { return !IsPanelVisible() || m_Finished; }

void UISelection::Exit() {
  Hide();
  if (m_Brush) m_Brush->m_Done = true;
}

void UISelection::OpenPanel(const std::string& name, const std::string& file) {
  ui::UIManager& manager = ui::UIManager::Instance();
  m_Panel = manager.FindPanel(name);
  if (!m_Panel) m_Panel = manager.AddPanel(file);
}

void UISelection::ShowPanel() {
  if (!m_Panel) return;
  ui::UIManager& manager = ui::UIManager::Instance();
  m_Panel->SetVisible(true);
  manager.BringPanelToFront(m_Panel);
  // The panel answers the mouse even when the editor switched the UI off.
  manager.m_InputEnabled = true;
}

void UISelection::Choose(const std::string& entry) {
  if (!m_Brush) return;
  m_Brush->OnSelect(entry);
  m_Chosen = true;
}

// The handlers point at this list while the panel outlives it, so UnbindControls has to run before
// the list is deleted. Needs m_Panel to be set; controls absent from the layout are skipped.
void UISelection::BindControls() {
  using Handler = ui::UIWidget::EventHandler;
  m_Up = m_Panel->FindChild("ArrowUp");
  m_Down = m_Panel->FindChild("ArrowDown");
  m_ExitButton = m_Panel->FindChild("Exit");
  if (m_Up) m_Up->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &UISelection::OnArrow));
  if (m_Down) m_Down->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &UISelection::OnArrow));
  if (m_ExitButton) m_ExitButton->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &UISelection::OnExit));
}

void UISelection::UnbindControls() {
  for (ui::UIWidget* w : {m_Up, m_Down, m_ExitButton}) {
    if (w) w->SetEventHandler(ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler());
  }
}

// The inner max keeps the upper bound at 0 when all entries fit. With 12 entries, 10 shown and a
// step of 5, a forward scroll from 0 stops at 2.
void UISelection::StepScroll(int32_t direction, int32_t step, int32_t count, int32_t shown) {
  m_Scroll = std::clamp(m_Scroll + (direction < 0 ? -step : step), 0, std::max(0, count - shown));
}

void UISelection::OnArrow(int32_t /*event*/, ui::UIWidget* widget) { Scroll(widget == m_Up ? -1 : 1); }

void UISelection::OnExit(int32_t /*event*/, ui::UIWidget* /*widget*/) { Exit(); }

}  // namespace editor
