// The UI manager as the UI's listener: which widget receives each pointer,
// key and gesture event (the capture, then the open drop-down list, then the
// edited text box, then the panels from the top down), the focus, capture,
// drag and pressed-list state the widgets use, and the tooltips of the tips
// panel.
#include <algorithm>
#include <cmath>

#include "engine/input/key_codes.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"

namespace ui {

namespace {

// Divided by the screen size before use, because positions here are fractions of the screen: on a
// 1280 by 800 screen it gives 0.025 and 0.04.
constexpr float kTipOffsetPixels = 32.0f;

}  // namespace

// --- focus, capture, drag, pressed lists ---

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
    // Points at a member inside the widget, so it is valid only as long as the widget is;
    // OnWidgetDestroyed clears it by comparing this same address.
    m_FocusedText = &widget->m_Text;
    m_FocusedText->SelectAll();
    return;
  }
  m_ActiveWidget = nullptr;
  m_DraggedWidget = nullptr;
  m_FocusedText = nullptr;
}

// Walks from the text's owner up to the root. One hidden widget or active mover on that path
// suspends typing, but the focus stays, so input resumes once the path is visible and still.
bool UIManager::IsTextInputActive() const {
  if (!Routing() || !m_FocusedText || !m_FocusedText->m_Owner) return false;
  for (const UIWidget* w = m_FocusedText->m_Owner; w; w = w->GetParent()) {
    if (!w->IsVisible() || w->HasActiveMover()) return false;
  }
  return true;
}

void UIManager::BeginDrag(UIWidget* widget) {
  // A repeated call for the same widget keeps the first start position; storing it again during
  // the drag would make a failed drop return to a point on the way.
  if (widget == m_DraggedWidget) return;
  m_DraggedWidget = widget;
  if (widget) m_DragStart = widget->m_Position;
}

// The flag turns SetCapture and ReleaseCapture into no-ops while the holder handles its release,
// so the handler can neither recurse into another release nor replace the holder. The holder is
// not touched afterwards, since its handler may destroy it.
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
  // Null takes the capture away from whoever has it, so the holder must still get a release.
  // MouseButtonReleased names the holder instead, because it has already delivered the release
  // itself.
  if (!widget) {
    UIWidget* holder = m_CapturedWidget;
    if (holder) SendCaptureRelease(holder);
    m_CapturedWidget = nullptr;
  } else if (widget == m_CapturedWidget) {
    m_CapturedWidget = nullptr;
  }
}

void UIManager::SetEnabled(bool on) {
  // Comes before the flags change, so a widget in the middle of a press gets its release and does
  // not stay captured while input is off.
  if (!on) ReleaseCapture(nullptr);
  input::KeyboardListener::m_Enabled = on;
  input::MouseListener::m_Enabled = on;
}

// A widget may be listed more than once; WasPressed needs one entry, and ClearPressed and
// OnWidgetDestroyed remove all copies. PointerList clamps the index, so pointer 12 uses list 10
// and -1 uses list 0.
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
  // Listeners are told first, while the routing state still names the widget. After that every
  // field holding its address is cleared; a field added to the manager that stores a widget needs
  // a line here too.
  m_WidgetNotify[0].Notify(widget);
  if (m_ActiveWidget == widget) m_ActiveWidget = nullptr;
  if (m_KeyboardFocus == widget) m_KeyboardFocus = nullptr;
  if (m_PopupWidget == widget) m_PopupWidget = nullptr;
  if (m_DraggedWidget == widget) m_DraggedWidget = nullptr;
  if (m_CapturedWidget == widget) m_CapturedWidget = nullptr;
  if (m_CurTipWidget == widget) m_CurTipWidget = nullptr;
  if (m_TipsPanel == widget) m_TipsPanel = nullptr;
  if (m_FocusedText == &widget->m_Text) m_FocusedText = nullptr;
  for (std::vector<UIWidget*>& list : m_Pressed) list.erase(std::remove(list.begin(), list.end(), widget), list.end());
  // A panel deleted by its owner leaves the list with it.
  m_Panels.erase(std::remove(m_Panels.begin(), m_Panels.end(), widget), m_Panels.end());
}

// --- queries ---

UIWidget* UIManager::FindWidgetAt(const math::Vec2& p, bool childrenOnly, const UIWidget* excluded) const {
  if (!m_RoutingEnabled) return nullptr;
  if (m_CapturedWidget && m_CapturedWidget != excluded) {
    for (size_t i = m_CapturedWidget->Count(); i-- > 0;) {
      if (UIWidget* hit = m_CapturedWidget->GetChild(static_cast<uint32_t>(i))->FindWidgetAt(p, false)) return hit;
    }
    // With a capture the holder is the answer even when the point lies outside it, and
    // childrenOnly plays no part.
    return m_CapturedWidget;
  }
  for (size_t i = m_Panels.size(); i-- > 0;) {
    UIWidget* panel = m_Panels[i];
    // The excluded widget is compared with the capture holder and the panels, not with their
    // children, so a child passed here can still be returned.
    if (panel == excluded || !panel->IsEnabledInTree()) continue;
    for (size_t c = panel->Count(); c-- > 0;) {
      if (UIWidget* hit = panel->GetChild(static_cast<uint32_t>(c))->FindWidgetAt(p, false)) return hit;
    }
    // Tested after the children, because they lie over their panel. With childrenOnly a bare spot
    // of this panel does not end the search, and the panels beneath it are tried.
    if (!childrenOnly && panel->HitTest(p)) return panel;
  }
  return nullptr;
}

bool UIManager::IsPointOverUI(const math::Vec2& p) const {
  if (!m_RoutingEnabled) return false;
  if (m_CapturedWidget) return true;
  return std::any_of(m_Panels.rbegin(), m_Panels.rend(),
                     [&](const UIWidget* w) { return w->IsEnabledInTree() && w->IsBlockingAt(p); });
}

bool UIManager::IsRectOverUI(const math::Vec2& corner1, const math::Vec2& corner2, bool interactiveOnly) const {
  if (!m_RoutingEnabled) return false;
  return std::any_of(m_Panels.rbegin(), m_Panels.rend(),
                     [&](const UIWidget* w) { return w->OverlapsRect(corner1, corner2 - corner1, interactiveOnly); });
}

bool UIManager::IsPointOverImage(const math::Vec2& p) const {
  if (!m_RoutingEnabled) return false;
  if (m_CapturedWidget) return true;
  return std::any_of(m_Panels.rbegin(), m_Panels.rend(),
                     [&](const UIWidget* w) { return w->IsEnabledInTree() && w->IsImageAt(p); });
}

// --- routing ---

template <typename Call>
bool UIManager::AskPanels(Call call) {
  // By index: a handler's console line may add or remove panels.
  for (size_t i = m_Panels.size(); i-- > 0;) {
    // The index is checked again because a handler can shrink the list: if the call for index 4
    // leaves two panels, 3 and 2 are skipped and the walk goes on at 1.
    if (i < m_Panels.size() && call(m_Panels[i])) return true;
  }
  return false;
}

template <typename Call>
void UIManager::MovePass(const math::Vec2& p, Call call) {
  for (size_t i = m_Panels.size(); i-- > 0;) {
    if (i >= m_Panels.size()) continue;
    UIWidget* panel = m_Panels[i];
    if (!panel->IsVisible()) continue;
    call(panel);
    if (panel->m_BlockAll && panel->HitTest(p)) return;
  }
}

void UIManager::MouseButtonPressed(const math::Vec2& p, int32_t button) {
  if (!Routing()) return;
  // Button 1 alone counts as right, so a middle press, button 2, travels on as a left one.
  const bool right = button == 1;
  // The list describes one press. It is emptied before any widget is asked, so WasPressed cannot
  // answer from an earlier press.
  ClearPressed(0);
  if (m_CapturedWidget) {
    m_CapturedWidget->OnMousePress(p, right);
    return;
  }
  if (m_PopupWidget) {
    if (!m_PopupWidget->HitTest(p)) {
      if (m_PopupWidget->IsPopupOpen()) {
        // A press outside an open list only closes it.
        m_PopupWidget->ClosePopup();
        m_PopupWidget = nullptr;
        return;
      }
    } else {
      m_PopupWidget->OnMousePress(p, right);
      return;
    }
  }
  if (m_FocusedText && m_FocusedText->ContainsPoint(p)) {
    m_FocusedText->PlaceCaret(p);
    // The panels are not asked about this press, so the owner is recorded here for WasPressed to
    // find.
    PushPressed(m_FocusedText->m_Owner, 0);
    return;
  }
  AskPanels([&](UIWidget* w) { return w->OnMousePress(p, right); });
}

void UIManager::MouseButtonReleased(const math::Vec2& p, int32_t button) {
  if (!Routing()) return;
  const bool right = button == 1;
  if (UIWidget* holder = m_CapturedWidget) {
    holder->OnMouseRelease(p, right);
    // Named, not null, because the release was just delivered. If the handler gave the capture to
    // another widget, the two differ and the new holder keeps it.
    ReleaseCapture(holder);
    return;
  }
  if (m_PopupWidget && m_PopupWidget->HitTest(p)) {
    m_PopupWidget->OnMouseRelease(p, right);
    return;
  }
  // An unclaimed release ends the press here; after a claimed one the list is left to the widgets
  // or the next press.
  if (!AskPanels([&](UIWidget* w) { return w->OnMouseRelease(p, right); })) ClearPressed(0);
}

void UIManager::MouseDoubleClick(const math::Vec2& p, int32_t button) {
  if (!Routing()) return;
  const bool right = button == 1;
  if (m_CapturedWidget) {
    m_CapturedWidget->OnMouseDoubleClick(p, right);
  } else if (m_PopupWidget && m_PopupWidget->HitTest(p)) {
    m_PopupWidget->OnMouseDoubleClick(p, right);
  } else if (m_FocusedText && m_FocusedText->ContainsPoint(p)) {
    m_FocusedText->SelectAll();
  } else {
    AskPanels([&](UIWidget* w) { return w->OnMouseDoubleClick(p, right); });
  }
}

void UIManager::MouseButtonDown(const math::Vec2& p, int32_t button) {
  if (!Routing()) return;
  // A held button hides the tip.
  if (m_CurTipWidget) {
    m_CurTipWidget->SetVisible(false);
    m_CurTipWidget = nullptr;
    m_CurTipID.clear();
  }
  if (m_CapturedWidget) {
    m_CapturedWidget->OnMouseDown(p, button);
  } else if (m_PopupWidget && m_PopupWidget->HitTest(p)) {
    m_PopupWidget->OnMouseDown(p, button);
  } else {
    AskPanels([&](UIWidget* w) { return w->OnMouseDown(p, button); });
  }
}

void UIManager::MouseButtonRepeat(const math::Vec2& p, int32_t button) {
  if (!Routing()) return;
  const bool right = button == 1;
  if (m_CapturedWidget) {
    m_CapturedWidget->OnMouseRepeat(p, right);
  } else if (m_PopupWidget && m_PopupWidget->HitTest(p)) {
    m_PopupWidget->OnMouseRepeat(p, right);
  } else {
    AskPanels([&](UIWidget* w) { return w->OnMouseRepeat(p, right); });
  }
}

void UIManager::MouseButtonHold(const math::Vec2& p, int32_t button) {
  if (!Routing()) return;
  const bool right = button == 1;
  // The open list has no precedence for holds or for the wheel: without a capture the panels are
  // asked directly.
  if (m_CapturedWidget) m_CapturedWidget->OnMouseHold(p, right);
  else AskPanels([&](UIWidget* w) { return w->OnMouseHold(p, right); });
}

void UIManager::MouseWheel(int32_t step, const math::Vec2& p) {
  if (!Routing()) return;
  if (m_CapturedWidget) m_CapturedWidget->OnMouseWheel(step, p);
  else AskPanels([&](UIWidget* w) { return w->OnMouseWheel(step, p); });
}

void UIManager::MouseRest(const math::Vec2& p) {
  if (!Routing()) return;
  if (m_CapturedWidget) {
    m_CapturedWidget->OnMouseStill(p);
    return;
  }
  // Every panel hears it, blocked or not.
  AskPanels([&](UIWidget* w) {
    w->OnMouseStill(p);
    return false;
  });
}

void UIManager::MouseDrag(const math::Vec2& start, const math::Vec2& p) {
  if (!Routing()) return;
  if (m_CapturedWidget) {
    m_CapturedWidget->OnMouseDrag(start, p);
  } else if (m_FocusedText && m_FocusedText->ContainsPoint(start)) {
    m_FocusedText->DragSelect(start, p);
  } else if (m_DraggedWidget) {
    m_DraggedWidget->OnMouseDrag(start, p);
  } else {
    AskPanels([&](UIWidget* w) { return w->OnMouseDrag(start, p); });
  }
}

void UIManager::MouseDrop(const math::Vec2& /*start*/, const math::Vec2& p) {
  if (!Routing()) return;
  if (m_CapturedWidget) {
    m_CapturedWidget->OnMouseDrop(0, p, m_DraggedWidget);
    return;
  }
  UIWidget* dragged = m_DraggedWidget;
  if (AskPanels([&](UIWidget* w) { return w->OnMouseDrop(0, p, dragged); })) return;
  // Handlers may have deleted the dragged widget or ended the drag although none claimed the drop,
  // so the member is read again and the earlier copy is not used.
  if (!m_DraggedWidget) return;
  dragged = m_DraggedWidget;
  if (!dragged->FireEvent(eWidgetEvent::Drop)) {
    // Nobody took it: back to where the drag started.
    const UIWidget* parent = dragged->GetParent();
    // SetPosition is given a position relative to the parent: a start of (0.5, 0.4) under a parent
    // at (0.2, 0.1) becomes (0.3, 0.3).
    dragged->SetPosition(parent ? m_DragStart - parent->GetPosition() : m_DragStart);
  }
  // The drop event may have deleted it, which clears the dragged widget too.
  m_DraggedWidget = nullptr;
}

void UIManager::HideOtherTips(const UIWidget* keep) {
  if (!m_TipsPanel) return;
  for (uint32_t i = 0; i < m_TipsPanel->Count(); ++i) {
    UIWidget* tip = m_TipsPanel->GetChild(i);
    if (tip != keep) tip->SetVisible(false);
  }
}

// Runs three passes, moves, then leaves, then enters, so a widget being left hears it before
// another is entered. A capture, or the popup widget under the pointer, ends the call earlier, and
// then hover, tips and m_PointerPosition are not updated.
void UIManager::MouseMove(const math::Vec2& previous, const math::Vec2& p) {
  if (!Routing()) return;
  if (m_CapturedWidget) {
    m_CapturedWidget->OnMouseMove(previous, p);
    return;
  }
  if (m_PopupWidget && m_PopupWidget->HitTest(p)) {
    m_PopupWidget->OnMouseMove(previous, p);
    return;
  }
  m_PointerPosition = p;
  MovePass(p, [&](UIWidget* w) { w->OnMouseMove(previous, p); });
  MovePass(p, [](UIWidget* w) { w->FireMouseLeave(); });
  if (m_CurTipWidget) HideOtherTips(m_CurTipWidget);
  UIWidget* oldTip = m_CurTipWidget;
  m_CurTipID.clear();
  m_CurTipWidget = nullptr;
  // Hovered widgets with a tip write its name; the last one visited wins.
  MovePass(p, [](UIWidget* w) { w->FireMouseEnter(); });
  if (m_TipsPanel && !m_CurTipID.empty()) {
    m_CurTipWidget = m_TipsPanel->FindChild(m_CurTipID);
    // The lookup may name the tips panel itself, which must not be shown and moved as if it were a
    // tip.
    if (m_CurTipWidget == m_TipsPanel) m_CurTipWidget = nullptr;
  }
  if (m_CurTipWidget) {
    m_TipDelay.m_Duration = m_TipDelay.m_Remaining = 0.0f;
    // A tip that stays is shown again at once. A new one is only logged here and left for TickTips
    // to show and place.
    if (m_CurTipWidget == oldTip) {
      HideOtherTips(m_CurTipWidget);
      m_CurTipWidget->SetVisible(true);
    } else {
      KL3_LOG(MSG_COMMENT, "TIP: new tip set. Name = ", m_CurTipWidget->GetName());
      KL3_LOG(MSG_COMMENT, "TIP: m_CurTipID = ", m_CurTipID);
      if (m_TipsPanel) {
        KL3_LOG(MSG_COMMENT, "TIP: tips panel children count = ", m_TipsPanel->Count());
        KL3_LOG(MSG_COMMENT, "TIP: tips panel name = ", m_TipsPanel->GetName());
      } else {
        KL3_LOG(MSG_COMMENT, "TIP: panel is null!");
      }
    }
  }
  if (oldTip && oldTip != m_CurTipWidget) oldTip->SetVisible(false);
}

void UIManager::TickTips(float seconds) {
  if (m_CurTipWidget) {
    m_TipDelay.Tick(seconds);
    if (m_TipDelay.HasElapsed()) {
      UIWidget* tip = m_CurTipWidget;
      tip->SetVisible(true);
      const GraphicsScreen& screen = Graphics::Screen();
      const float dx = screen.m_Width ? kTipOffsetPixels / static_cast<float>(screen.m_Width) : 0.0f;
      const float dy = screen.m_Height ? kTipOffsetPixels / static_cast<float>(screen.m_Height) : 0.0f;
      math::Vec2 at = m_PointerPosition + math::Vec2(dx, dy);
      // Has to run before GetSize, since the fitted size decides on which side of the pointer the
      // tip goes.
      tip->FitSizeToText(true, 0.0f, true);
      const math::Vec2 size = tip->GetSize();
      // A tip that would cross the edge moves to the other side of the pointer: pointer 0.9, width
      // 0.2 and offset 0.025 reach 1.125, so x becomes 0.675.
      if (at.x + size.x > 1.0f) at.x = m_PointerPosition.x - size.x - dx;
      if (at.y + size.y > 1.0f) at.y = m_PointerPosition.y - size.y - dy;
      // A tip that fits on neither side starts at the edge: pointer 0.5, width 0.6 and offset
      // 0.025 give -0.125 after the flip, which becomes 0.
      at = math::Vec2(std::max(at.x, 0.0f), std::max(at.y, 0.0f));
      tip->SetScreenPosition(at);
    }
  }
  if (m_TipsPanel) m_TipsPanel->Tick(seconds);
}

// --- keyboard ---

void UIManager::KeyUp(const input::KeyState& key) {
  if (!Routing()) return;
  // IsTextInputActive has checked that the text and its owner exist, which the FireEvent call
  // below relies on. While text is edited the panels get no key, Enter included.
  if (IsTextInputActive()) {
    int32_t event = -1;
    if (key.m_Code == input::kKeyTab) event = eWidgetEvent::TabKey;
    else if (key.m_Code == input::kKeyUp) event = eWidgetEvent::UpKey;
    else if (key.m_Code == input::kKeyDown) event = eWidgetEvent::DownKey;
    if (event >= 0) m_FocusedText->m_Owner->FireEvent(event);
    return;
  }
  int32_t event = -1;
  if (key.m_Code == input::kKeyReturn) event = eWidgetEvent::TextEnter;
  else if (key.m_Code == input::kKeyLeft) event = eWidgetEvent::LeftKey;
  else if (key.m_Code == input::kKeyRight) event = eWidgetEvent::RightKey;
  if (event < 0) return;
  AskPanels([event](UIWidget* w) { return w->IsEnabledInTree() && w->FireEvent(event); });
}

void UIManager::KeyDown(const input::KeyState& key) {
  if (IsTextInputActive()) m_FocusedText->KeyDown(key);
}

void UIManager::KeyHeld(const input::KeyState& key) {
  if (IsTextInputActive()) m_FocusedText->KeyHeld(key);
}

void UIManager::CharEntered(int32_t character) {
  if (IsTextInputActive()) m_FocusedText->CharEntered(character);
}

// --- the listener bases ---

void UIManager::MouseButtonPressed(const input::ButtonState& b, const input::MouseInfo& m) {
  MouseButtonPressed(m.m_Position, b.m_Index);
}
void UIManager::MouseButtonReleased(const input::ButtonState& b, const input::MouseInfo& m) {
  MouseButtonReleased(m.m_Position, b.m_Index);
}
void UIManager::MouseDoubleClick(const input::ButtonState& b, const math::Vec2& pressPosition) {
  MouseDoubleClick(pressPosition, b.m_Index);
}
void UIManager::MouseButtonDown(const input::ButtonState& b, const input::MouseInfo& m) {
  MouseButtonDown(m.m_Position, b.m_Index);
}
void UIManager::MouseButtonHold(const input::ButtonState& b, const input::MouseInfo& m) {
  MouseButtonHold(m.m_Position, b.m_Index);
}
void UIManager::MouseWheel(int32_t direction, const input::MouseInfo& m) { MouseWheel(direction, m.m_Position); }
void UIManager::MouseHover(const input::MouseInfo& m) { MouseRest(m.m_Position); }
void UIManager::MouseDrag(const math::Vec2& origin, const input::MouseInfo& m) { MouseDrag(origin, m.m_Position); }
void UIManager::MouseDragEnd(const math::Vec2& origin, const input::MouseInfo& m) { MouseDrop(origin, m.m_Position); }

void UIManager::GestureBegin(float x, float y, int32_t id) {
  if (id != 0) return;
  m_GesturePoint = math::Vec2(x, y);
  MouseButtonPressed(m_GesturePoint, 0);
}

void UIManager::GestureEnd(float x, float y, int32_t id) {
  if (id != 0) return;
  m_GesturePoint = math::Vec2(x, y);
  MouseButtonReleased(m_GesturePoint, 0);
}

void UIManager::GestureMove(float x, float y, int32_t id) {
  if (id != 0) return;
  const math::Vec2 from = m_GesturePoint;
  m_GesturePoint = math::Vec2(x, y);
  MouseMove(from, m_GesturePoint);
}

void UIManager::GestureZoom(float x, float y, float amount) {
  // The fraction is dropped toward zero: 1.8 gives 1 and -1.8 gives -1, while 0.6 still sends a
  // wheel event of step 0.
  MouseWheel(static_cast<int32_t>(std::trunc(amount)), math::Vec2(x, y));
}

}  // namespace ui
