/*
 * Shows one picture out of a ring of entries and rolls from it to a target entry one step at a
 * time, sliding the old picture out while its neighbour slides in. Load fills the entries and
 * leaves the widget at rest; while a target index is set, Tick counts the step timer down, moves
 * the current index by one when it runs out and clears target and direction on arrival. Render
 * reads the same timer and direction to place the two pictures. A current index of -1 stands for
 * an empty ring, and Tick and Render test for it before indexing the entries.
 */
#include <algorithm>

#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_gadget_widgets.h"
#include "engine/ui/ui_manager.h"

namespace ui {

namespace helper = script::ScriptHelper;

UIRollerWidget::UIRollerWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Roller;
}

UIRollerWidget::~UIRollerWidget() {
  for (Entry* e : m_Entries) delete e;
}

void UIRollerWidget::AddEntry(const std::string& imageName) {
  auto* e = new Entry();
  e->m_Name = imageName;
  e->m_Sprite.Set(imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  m_Entries.push_back(e);
}

bool UIRollerWidget::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  m_Current = helper::GetTableInt(table, "Current", 0);
  m_DirSetting = helper::GetTableInt(table, "Dir", 1);
  const float duration = helper::GetTableFloat(table, "Duration", 1.0f);
  if (duration > 0.0f) m_StepTimer.m_Duration = m_StepTimer.m_Remaining = duration;
  const LuaPlus::LuaObject entries = table.GetByName("Entries");
  if (entries.IsTable()) {
    const int count = entries.GetCount();
    for (int i = 1; i <= count; ++i) {
      const LuaPlus::LuaObject name = entries.RawGetByIndex(i);
      if (name.IsString()) AddEntry(name.GetString());
    }
  }
  // Empty is handled first because clamp needs its upper bound, count - 1, not to be below 0.
  m_Current = m_Entries.empty() ? -1 : std::clamp(m_Current, 0, EntryCount() - 1);
  m_Target = -1;
  m_Direction = 0;
  return true;
}

bool UIRollerWidget::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  w.WriteInt("Current", m_Current);
  w.WriteInt("Dir", m_DirSetting);
  w.WriteFloat("Duration", m_StepTimer.m_Duration);
  w.BeginTable("Entries");
  for (const Entry* e : m_Entries) w.WriteLine("%s,", script::WriteLua::QuoteString(e->m_Name).c_str());
  w.EndTable(true);
  return true;
}

// Counts steps round the ring; with 5 entries, 4 to 1 is 2 forward or 3 backward. A direction
// already chosen is kept, otherwise the shorter way is written back, forward on a tie.
int32_t UIRollerWidget::StepsTo(int32_t from, int32_t to, int32_t& direction, bool useDirection) const {
  if (from == to) return 0;
  const int32_t n = EntryCount();
  int32_t forward = to - from, backward = from - to;
  if (forward < 0) forward += n;
  if (backward < 0) backward += n;
  if (useDirection && direction != 0) return direction > 0 ? forward : backward;
  direction = backward < forward ? -1 : 1;
  return std::min(forward, backward);
}

bool UIRollerWidget::Tick(float dt) {
  for (Entry* e : m_Entries) e->m_Sprite.Tick(dt);
  if (m_Current >= 0 && m_Target >= 0) {
    // With 4 steps left a Duration of 1 passes in 0.25 seconds, with 3 left in 0.33.
    const int32_t steps = StepsTo(m_Current, m_Target, m_Direction, true);
    // The further to go, the faster each step.
    m_StepTimer.m_Remaining -= dt * static_cast<float>(steps);
    if (m_StepTimer.m_Remaining < 0.0f) {
      if (m_Direction == 0) m_Direction = m_DirSetting;
      const int32_t n = EntryCount();
      // Adding n before the second % keeps the index in range going backward: from 0 with 5
      // entries, -1 becomes 4.
      if (m_Direction != 0) m_Current = ((m_Current + (m_Direction > 0 ? 1 : -1)) % n + n) % n;
      if (m_Current == m_Target || m_Direction == 0) {
        m_Direction = 0;
        m_Target = -1;
      } else {
        m_StepTimer.m_Remaining = m_StepTimer.m_Duration;
      }
    }
  }
  return UIWidget::Tick(dt);
}

void UIRollerWidget::DrawEntry(int32_t index, float shift) {
  const int32_t n = EntryCount();
  UISprite& sprite = m_Entries[static_cast<size_t>((index % n + n) % n)]->m_Sprite;
  SetupImage(sprite, m_Position + math::Vec2(0.0f, shift), m_Size, 0.0f, m_Color);
  math::Vec2 clipMin = m_Position, clipMax = m_Position + m_Size;
  MapRect(clipMin, clipMax);
  sprite.RenderClipped(clipMin, clipMax);
}

bool UIRollerWidget::Render(bool force) {
  if (!force && (!m_Visible || m_Manager->GetDraggedWidget() == this)) return false;
  if (m_Current < 0 || m_Entries.empty()) return false;
  if (m_Direction == 0 || m_StepTimer.HasElapsed()) {
    UISprite& sprite = m_Entries[static_cast<size_t>(m_Current)]->m_Sprite;
    SetupImage(sprite, m_Position, m_Size, 0.0f, m_Color);
    return sprite.Render();
  }
  const float t = m_StepTimer.GetProgress(), h = m_Size.y;
  // Snapping would make the two halves of a step jitter against each other.
  bool& snap = Graphics::Screen().m_SnapToPixels;
  const bool wasSnapping = snap;
  snap = false;
  if (m_Direction > 0) {
    // At t = 0.25 and h = 100 the current picture is shifted by 25 and the next by -75, so they
    // stay edge to edge.
    DrawEntry(m_Current, t * h);
    DrawEntry(m_Current + 1, t * h - h);
  } else {
    DrawEntry(m_Current, -t * h);
    DrawEntry(m_Current - 1, h - t * h);
  }
  snap = wasSnapping;
  return true;
}

UIWidget* UIRollerWidget::CreateNew() {
  auto* w = new UIRollerWidget(m_Parent, MakeCloneName());
  CopyTo(*w);
  // The entries are built anew, because each roller deletes its own in the destructor.
  for (const Entry* e : m_Entries) w->AddEntry(e->m_Name);
  w->m_Current = m_Current;
  w->m_Target = m_Target;
  w->m_DirSetting = m_DirSetting;
  w->m_Direction = m_Direction;
  w->m_StepTimer.m_Duration = m_StepTimer.m_Duration;
  w->m_StepTimer.m_Remaining = m_StepTimer.m_Remaining;
  return w;
}

}  // namespace ui
