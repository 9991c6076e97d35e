/*
 * Turns pointer, wheel and layout input into a fraction of the track and draws the knob there. A
 * press on the track starts a drag and takes the manager's capture; held frames, drops and the
 * release convert the pointer through one helper that also fires the change event. The stored
 * value stays continuous during a drag, and stops are applied when it is read, so drawing and
 * saving use the snapped value. The knob is a sprite in one of the base widget's state image
 * slots, and its size also widens the area that accepts the pointer.
 */
#include "engine/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/mouse.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"

namespace ui {

namespace helper = script::ScriptHelper;

UISliderBase::UISliderBase(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {}

UISlider::UISlider(UIWidget* parent, const std::string& name) : UISliderBase(parent, name) {
  m_Kind = eWidgetKind::Slider;
}

UIVerSlider::UIVerSlider(UIWidget* parent, const std::string& name) : UISliderBase(parent, name) {
  m_Kind = eWidgetKind::VerSlider;
}

void UISliderBase::SetValue(float value) { m_Value = std::clamp(value, 0.0f, 1.0f); }

float UISliderBase::GetValue(bool exact) const {
  const int32_t n = m_StepCount;
  if (exact || n <= 0) return m_Value;
  if (n == 1) return 0.5f;
  const float stops = static_cast<float>(n - 1);
  return std::floor(m_Value * stops + 0.5f) / stops;
}

void UISliderBase::SnapToStep() { m_Value = std::clamp(GetValue(false), 0.0f, 1.0f); }

void UISliderBase::SetKnobImage(const std::string& name) {
  if (name.empty()) return;
  UISprite& knob = m_StateImages[kKnobSlot];
  knob.Set(name, m_UV1, m_UV2, false);
  if (!knob.HoldsImage()) return;
  knob.Tick(0.0f);
  FitKnob();
}

// Scales both axes by one factor so the knob spans the track's thickness and keeps its
// proportions: 0.02 by 0.04 on a horizontal track 0.06 high becomes 0.03 by 0.06. The side along
// the track goes first, because the factor divides by the side that is overwritten next.
void UISliderBase::FitKnob() {
  UISprite& knob = m_StateImages[kKnobSlot];
  knob.GetSize(&m_KnobSize, 1.0f);
  if (!m_FitButton || !knob.HoldsImage()) return;
  if (!IsVertical() && m_KnobSize.y > 0.0f) {
    m_KnobSize.x *= m_Size.y / m_KnobSize.y;
    m_KnobSize.y = m_Size.y;
  } else if (IsVertical() && m_KnobSize.x > 0.0f) {
    m_KnobSize.y *= m_Size.x / m_KnobSize.x;
    m_KnobSize.x = m_Size.x;
  }
}

bool UISliderBase::Load(const LuaPlus::LuaObject& t) {
  UIWidget::Load(t);
  SetKnobImage(helper::GetTableString(t, "SliderIcon", ""));
  m_FollowWhileDown = helper::GetTableBool(t, "FollowWhileDown", m_FollowWhileDown);
  m_UseMouseWheel = helper::GetTableBool(t, "UseMouseWheel", m_UseMouseWheel);
  m_MouseWheelSpeed = helper::GetTableFloat(t, "MouseWheelSpeed", m_MouseWheelSpeed);
  m_EnableInput = helper::GetTableBool(t, "EnableInput", m_EnableInput);
  SetValue(helper::GetTableFloat(t, "SliderValue", 0.0f));
  const int32_t steps = helper::GetTableInt(t, "SliderStepC", 0);
  // Must follow SetValue, since it snaps the value just read. With an unchanged count the raw
  // value stays, and GetValue still rounds it.
  if (steps != m_StepCount) {
    m_StepCount = steps;
    if (steps > 0) SnapToStep();
  }
  m_HideDisabled = helper::GetTableBool(t, "HideDisabled", false);
  m_FitButton = helper::GetTableBool(t, "FitButton", false);
  // Needed again because SetKnobImage ran before FitButton was read.
  FitKnob();
  return true;
}

bool UISliderBase::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  w.WriteFloat("SliderValue", m_StepCount < 1 ? m_Value : GetValue(false));
  w.WriteVec2("SliderSize", m_KnobSize);
  w.WriteFloat("MouseWheelSpeed", m_MouseWheelSpeed);
  w.WriteInt("UseMouseWheel", m_UseMouseWheel ? 1 : 0);
  if (m_StepCount > 0) w.WriteInt("SliderStepC", m_StepCount);
  if (!m_EnableInput) w.WriteInt("EnableInput", 0);
  if (m_StateImages[kKnobSlot].HoldsImage()) w.WriteString("SliderIcon", m_StateImages[kKnobSlot].GetName());
  if (m_HideDisabled) w.WriteInt("HideDisabled", 1);
  if (m_FitButton) w.WriteInt("FitButton", 1);
  return true;
}

// Relies on a positive track length, which OnMousePress checks before it starts a drag. Points
// beyond either end are clamped by SetValue, and the event fires even if the value did not change.
void UISliderBase::ApplyPointer(const math::Vec2& p) {
  SetValue(IsVertical() ? (p.y - m_Position.y) / m_Size.y : (p.x - m_Position.x) / m_Size.x);
  FireEvent(eWidgetEvent::SliderChange);
}

// Children are asked first, and one that takes the press keeps a drag from starting here. The
// press does not move the value; the first held frame or the release does.
bool UISliderBase::OnMousePress(const math::Vec2& p, bool right) {
  if (!m_Active || !m_Visible) return false;
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    if (m_Nodes[i].m_Value->OnMousePress(p, right)) return true;
  }
  if (!HitTest(p)) return false;
  m_Dragging = m_EnableInput && Length() > 0.0f;
  if (!m_Dragging) return m_BlockAll;
  m_Manager->SetCapture(this);
  return true;
}

bool UISliderBase::OnMouseDown(const math::Vec2& p, int32_t button) {
  if (m_EnableInput && m_Dragging && (m_FollowWhileDown || HitTest(p))) {
    ApplyPointer(p);
    if (m_BlockAll) return true;
  }
  // Without m_BlockAll the children still see the held button, even after the slider has applied
  // it.
  if (m_BlockAll) return false;
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    if (m_Nodes[i].m_Value->OnMouseDown(p, button)) return true;
  }
  return false;
}

bool UISliderBase::OnMouseRelease(const math::Vec2& p, bool right) {
  // Done before the early returns, so a slider hidden or deactivated during a drag still gives the
  // capture back.
  if (m_Manager->GetCapturedWidget() == this) m_Manager->ReleaseCapture(this);
  if (!m_Active || !m_Visible) return false;
  if (m_IgnoreRelease) {
    m_Dragging = false;
    return m_BlockAll && HitTest(p);
  }
  bool applied = false;
  // A drag may end anywhere on screen, so its last point counts without a hit test and the
  // children are not offered the release.
  if (m_Dragging && Length() > 0.0f) {
    ApplyPointer(p);
    applied = true;
  } else {
    for (size_t i = 0; i < m_Nodes.size(); ++i) {
      if (m_Nodes[i].m_Value->OnMouseRelease(p, right)) return true;
    }
    if (!HitTest(p)) return false;
  }
  m_Dragging = false;
  const bool handled = FireEvent(right ? eWidgetEvent::RmbRelease : eWidgetEvent::LmbRelease);
  if (handled || applied) return true;
  return m_BlockAll && HitTest(p);
}

bool UISliderBase::OnMouseDrop(int32_t button, const math::Vec2& p, UIWidget* dragged) {
  (void)button;
  (void)dragged;
  if (!m_Active || !m_Visible || !m_Dragging) return false;
  // The drop carries one point: where the drag started is the manager's.
  const math::Vec2 start = m_Manager->GetDragStart();
  if (!m_FollowWhileDown && !HitTest(p)) return false;
  if (m_EnableInput) ApplyPointer(p);
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    if (m_Nodes[i].m_Value->OnMouseDrag(start, p)) return true;
  }
  return m_BlockAll || (m_Dragging && m_EnableInput);
}

bool UISliderBase::OnMouseWheel(int32_t delta, const math::Vec2& p) {
  if (!m_Active || !m_Visible || !HitTest(p)) return false;
  if (m_EnableInput && m_UseMouseWheel) {
    if (m_Manager->m_KeyboardFocus && m_Manager->m_KeyboardFocus != this) return false;
    // Steps from the raw value, so small steps add up between stops: with five stops and a delta
    // of 1, three steps of 0.05 from 0.5 reach 0.65, which reads as 0.75.
    SetValue(m_Value + m_MouseWheelSpeed * static_cast<float>(delta));
    FireEvent(eWidgetEvent::SliderChange);
  }
  return UIWidget::OnMouseWheel(delta, p);
}

bool UISliderBase::Tick(float dt) {
  m_StateImages[kKnobSlot].Tick(dt);
  const bool shown = UIWidget::Tick(dt);
  const math::Vec2 mouse = input::Mouse::Instance().GetPosition(0);
  // Keeps the value following a pointer that has left the slider by calling the held-button
  // handler from here.
  if (m_EnableInput && m_FollowWhileDown && m_Dragging && !HitTest(mouse)) {
    OnMouseDown(mouse, 0);
  } else if (m_FitButton && m_StateImages[kKnobSlot].HoldsImage()) {
    const float across = IsVertical() ? m_Size.x : m_Size.y;
    const float knob = IsVertical() ? m_KnobSize.x : m_KnobSize.y;
    if (std::fabs(across - knob) > 0.00001f) FitKnob();
  }
  return shown;
}

// The knob's centre can reach either end of the track, so half the knob hangs over and must accept
// the pointer too: a track from 0.2 to 0.6 with a knob 0.04 long takes 0.18 to 0.62. A masked
// widget keeps to the base test.
bool UISliderBase::HitTest(const math::Vec2& p) const {
  if (UIWidget::HitTest(p)) return true;
  if (m_UseMask) return false;
  math::Vec2 min = m_Position, max = m_Position + m_Size;
  if (IsVertical()) {
    min.y -= m_KnobSize.y * 0.5f;
    max.y += m_KnobSize.y * 0.5f;
  } else {
    min.x -= m_KnobSize.x * 0.5f;
    max.x += m_KnobSize.x * 0.5f;
  }
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

void UISliderBase::OnPostRender() {
  if (!m_Active && m_HideDisabled) return;
  const float v = GetValue(false);
  math::Vec2 at;
  if (IsVertical()) {
    // Half the knob is subtracted along the track because the sprite is placed by its top left
    // corner while the value marks the knob's centre.
    at = math::Vec2(m_Position.x + (m_Size.x - m_KnobSize.x) * 0.5f, m_Position.y + v * m_Size.y - m_KnobSize.y * 0.5f);
  } else {
    at = math::Vec2(m_Position.x + v * m_Size.x - m_KnobSize.x * 0.5f, m_Position.y + (m_Size.y - m_KnobSize.y) * 0.5f);
  }
  UISprite& knob = m_StateImages[kKnobSlot];
  SetupImage(knob, at, m_KnobSize, 0.0f, m_Color);
  knob.Render();
}

void UISliderBase::CopySliderTo(UISliderBase& t) const {
  CopyTo(t);
  t.m_Value = m_Value;
  t.m_StepCount = m_StepCount;
  t.m_KnobSize = m_KnobSize;
  t.m_EnableInput = m_EnableInput;
  t.m_HideDisabled = m_HideDisabled;
  t.m_FitButton = m_FitButton;
}

UIWidget* UISlider::CreateNew() {
  auto* w = new UISlider(m_Parent, MakeCloneName());
  CopySliderTo(*w);
  return w;
}

UIWidget* UIVerSlider::CreateNew() {
  auto* w = new UIVerSlider(m_Parent, MakeCloneName());
  CopySliderTo(*w);
  return w;
}

}  // namespace ui
