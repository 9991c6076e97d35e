#include "engine/ui/ui_manager.h"

#include <algorithm>

#include "engine/input/mouse.h"
#include "engine/ui/ui_widget.h"

namespace ui {

void UIManager::SetActiveWidget(UIWidget* widget) {
  if (widget == m_ActiveWidget) return;
  if (m_FocusedText) m_FocusedText->LoseFocus();
  m_FocusedText = nullptr;
  m_ActiveWidget = widget;
}

void UIManager::SetTextFocus(UIWidget* widget) {
  if (widget && widget->m_Text.IsEditable()) {
    m_ActiveWidget = widget;
    m_DraggedWidget = nullptr;
    m_FocusedText = &widget->m_Text;
    m_FocusedText->SelectAll();
    return;
  }
  m_ActiveWidget = nullptr;
  m_DraggedWidget = nullptr;
  m_FocusedText = nullptr;
}

void UIManager::BeginDrag(UIWidget* widget) {
  if (widget == m_DraggedWidget) return;
  m_DraggedWidget = widget;
  if (widget) m_DragStart = widget->m_Position;
}

void UIManager::SendCaptureRelease(UIWidget* holder) {
  m_InCaptureRelease = true;
  holder->OnMouseRelease(input::Mouse::Instance().GetPosition(0), false);
  m_InCaptureRelease = false;
}

void UIManager::SetCapture(UIWidget* widget) {
  if (m_InCaptureRelease || widget == m_CapturedWidget) return;
  if (m_CapturedWidget) SendCaptureRelease(m_CapturedWidget);
  m_CapturedWidget = widget;
}

void UIManager::ReleaseCapture(UIWidget* widget) {
  if (m_InCaptureRelease) return;
  if (!widget) {
    UIWidget* holder = m_CapturedWidget;
    if (holder) SendCaptureRelease(holder);
    m_CapturedWidget = nullptr;
  } else if (widget == m_CapturedWidget) {
    m_CapturedWidget = nullptr;
  }
}

void UIManager::PushPressed(UIWidget* widget, int32_t pointer) {
  if (widget) m_Pressed[PointerList(pointer)].push_back(widget);
}

bool UIManager::WasPressed(const UIWidget* widget, int32_t pointer) const {
  if (!widget) return false;
  const std::vector<UIWidget*>& list = m_Pressed[PointerList(pointer)];
  return std::find(list.begin(), list.end(), widget) != list.end();
}

void UIManager::ClearPressed(int32_t pointer) { m_Pressed[PointerList(pointer)].clear(); }

void UIManager::GetVisibleArea(math::Vec2* min, math::Vec2* max) const {
  *min = math::Vec2(0.0f, 0.0f);
  *max = math::Vec2(1.0f, 1.0f);
  if (m_VisibleArea) m_VisibleArea(min, max);
}

void UIManager::OnWidgetDestroyed(UIWidget* widget) {
  m_WidgetNotify[0].Notify(widget);
  if (m_ActiveWidget == widget) m_ActiveWidget = nullptr;
  if (m_KeyboardFocus == widget) m_KeyboardFocus = nullptr;
  if (m_PopupWidget == widget) m_PopupWidget = nullptr;
  if (m_DraggedWidget == widget) m_DraggedWidget = nullptr;
  if (m_CapturedWidget == widget) m_CapturedWidget = nullptr;
  if (m_CurTipWidget == widget) m_CurTipWidget = nullptr;
  if (m_FocusedText == &widget->m_Text) m_FocusedText = nullptr;
  for (std::vector<UIWidget*>& list : m_Pressed) list.erase(std::remove(list.begin(), list.end(), widget), list.end());
}

}  // namespace ui
