#include "engine/ui/ui_dropdown.h"

#include <algorithm>

#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/utf8.h"

namespace ui {

namespace helper = script::ScriptHelper;

UIDropDown::UIDropDown(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::DropDown;
}

UIDropDown::~UIDropDown() {
  if (m_Manager && m_Manager->m_PopupWidget == this) m_Manager->m_PopupWidget = nullptr;
}

bool UIDropDown::AddItem(const std::string& utf8) {
  auto entry = std::make_unique<UIWidgetText>();
  entry->SetFont(m_Text.GetFontName());
  entry->SetHJust("left");
  entry->m_Colour = m_Text.m_Colour;
  entry->m_Owner = this;
  entry->SetRect(EntryPos(GetItemCount()), m_Size);
  entry->SetText(util::Utf8ToWide(utf8));
  UIWidgetText& added = *entry;
  m_Entries.push_back(std::move(entry));
  if (m_SelectedIndex < 0) {
    m_SelectedIndex = 0;
    if (m_UseSourceText) SetText(utf8);
    else SetTextW(added.GetShownText());
  }
  return true;
}

void UIDropDown::Select(int32_t index, bool fire) {
  m_SelectedIndex = index;
  if (index >= 0 && index < GetItemCount() && !m_CoversCompletely) {
    const UIWidgetText& entry = GetItem(index);
    SetTextW(m_UseSourceText ? entry.GetSourceText() : entry.GetShownText());
  }
  if (m_Manager->m_PopupWidget == this) m_Manager->m_PopupWidget = nullptr;
  if (fire) FireEvent(eWidgetEvent::Selected);
}

void UIDropDown::SelectByText(const std::u16string& text) {
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    if (GetItem(i).GetSourceText() == text) {
      Select(i, false);
      return;
    }
  }
}

void UIDropDown::SelectByText(const std::string& utf8) { SelectByText(util::Utf8ToWide(utf8)); }

void UIDropDown::LoadSlot(int32_t slot, const std::string& name) {
  const bool widgetRect = m_LinkedSize;
  m_StateImages[slot].Set(name, widgetRect ? m_UV1 : math::Vec2(0.0f, 0.0f), widgetRect ? m_UV2 : math::Vec2(1.0f, 1.0f),
                          false);
  m_StateImages[slot].Tick(0.0f);
}

void UIDropDown::SetDropButton(const std::string& name) {
  LoadSlot(kButtonSlot, name);
  UISprite& button = m_StateImages[kButtonSlot];
  if (!button.HoldsImage()) {
    m_ButtonPos = m_Position;
    m_ButtonSize = m_Size;
    return;
  }
  if (m_LinkedSize) m_ButtonSize = math::Vec2(m_Size.y, m_Size.y);
  else button.GetSize(&m_ButtonSize, 1.0f);
  m_ButtonPos = math::Vec2(m_Position.x + m_Size.x - m_ButtonSize.x, m_Position.y);
}

void UIDropDown::SetListBackground(const std::string& name) { LoadSlot(kListSlot, name); }

bool UIDropDown::Load(const LuaPlus::LuaObject& t) {
  UIWidget::Load(t);
  const LuaPlus::LuaObject options = helper::GetTableObject(t, "Options");
  if (options.IsBound() && options.IsTable()) {
    const int count = options.GetCount();
    for (int i = 1; i <= count; ++i) {
      const LuaPlus::LuaObject entry = options.RawGetByIndex(i);
      if (entry.IsString()) AddItem(entry.GetString());
    }
  }
  m_CoversCompletely = helper::GetTableBool(t, "CoversCompletely", false);
  m_LinkedSize = helper::GetTableBool(t, "LinkedSize", true);
  m_UseSourceText = helper::GetTableBool(t, "UseOrigText", false);
  const std::string button = helper::GetTableString(t, "DropButton", "");
  if (!button.empty()) SetDropButton(button);
  const std::string background = helper::GetTableString(t, "DropBG", "");
  if (!background.empty()) SetListBackground(background);
  return true;
}

bool UIDropDown::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  if (m_StateImages[kButtonSlot].HoldsImage()) w.WriteString("DropButton", m_StateImages[kButtonSlot].GetName());
  if (m_StateImages[kListSlot].HoldsImage()) w.WriteString("DropBG", m_StateImages[kListSlot].GetName());
  w.WriteInt("CoversCompletely", m_CoversCompletely ? 1 : 0);
  w.WriteInt("LinkedSize", m_LinkedSize ? 1 : 0);
  w.WriteInt("UseOrigText", m_UseSourceText ? 1 : 0);
  w.BeginTable("Options");
  for (const auto& entry : m_Entries) {
    w.WriteLine("%s,", script::WriteLua::QuoteString(util::WideToUtf8(entry->GetSourceText())).c_str());
  }
  w.EndTable(true);
  return true;
}

math::Vec2 UIDropDown::EntryPos(int32_t index) const {
  return math::Vec2(m_Position.x + kEntryIndent * m_Size.x, m_Position.y + m_Size.y * static_cast<float>(index + 1)) -
         m_ListOffset;
}

bool UIDropDown::OnMouseRelease(const math::Vec2& p, bool right) {
  (void)right;
  if (!m_Active || !m_Visible || !HitTest(p)) return false;
  if (m_Open) {
    for (int32_t i = 0; i < GetItemCount(); ++i) {
      const math::Vec2 at = EntryPos(i);
      if (p.x >= at.x && p.x <= at.x + m_Size.x && p.y >= at.y && p.y <= at.y + m_Size.y) {
        m_Open = false;
        Select(i, true);
        return true;
      }
    }
  }
  const bool onButton = p.x >= m_ButtonPos.x && p.x <= m_ButtonPos.x + m_ButtonSize.x && p.y >= m_ButtonPos.y &&
                        p.y <= m_ButtonPos.y + m_ButtonSize.y;
  const math::Vec2 far = m_Position + m_Size + m_ButtonSize;
  const bool onWidget = m_CoversCompletely && p.x >= m_Position.x && p.x <= far.x && p.y >= m_Position.y && p.y <= far.y;
  if (onButton || onWidget) {
    m_Open = !m_Open;
    if (m_Open) {
      m_Manager->m_PopupWidget = this;
      m_Manager->BringPanelToFront(GetRoot());
      const float bottom = m_Position.y + m_Size.y * static_cast<float>(GetItemCount() + 1);
      m_ListOffset = math::Vec2(0.0f, bottom > 1.0f ? std::min(bottom - 1.0f, m_Position.y) : 0.0f);
    } else if (m_Manager->m_PopupWidget == this) {
      // Closed by its button: no longer the popup, so presses elsewhere route normally.
      m_Manager->m_PopupWidget = nullptr;
    }
    return true;
  }
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    if (m_Nodes[i].m_Value->OnMouseDown(p, right ? 1 : 0)) return true;
  }
  return false;
}

bool UIDropDown::OnMouseDown(const math::Vec2& p, int32_t /*button*/) { return m_Active && m_Visible && HitTest(p); }

bool UIDropDown::HitTest(const math::Vec2& p) const {
  if (!m_Open) return UIWidget::HitTest(p);
  const math::Vec2 at = m_Position - m_ListOffset;
  const float height = m_Size.y * static_cast<float>(GetItemCount() + 1);
  return p.x >= at.x && p.x <= at.x + m_Size.x && p.y >= at.y && p.y <= at.y + height;
}

bool UIDropDown::Render(bool force) {
  if (!UIWidget::Render(force)) return false;
  UISprite& button = m_StateImages[kButtonSlot];
  SetupImage(button, m_ButtonPos, m_ButtonSize, 0.0f, m_Color);
  button.Render();
  if (!m_Open || m_Entries.empty()) return true;
  const float n = static_cast<float>(GetItemCount());
  UISprite& list = m_StateImages[kListSlot];
  SetupImage(list, math::Vec2(m_Position.x, m_Position.y + m_Size.y) - m_ListOffset, math::Vec2(m_Size.x, n * m_Size.y),
             0.0f, m_Color);
  list.Render();
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    UIWidgetText& entry = *m_Entries[static_cast<size_t>(i)];
    entry.SetRect(EntryPos(i), m_Size);
    entry.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  }
  return true;
}

bool UIDropDown::Tick(float dt) {
  m_StateImages[kButtonSlot].Tick(dt);
  m_StateImages[kListSlot].Tick(dt);
  return UIWidget::Tick(dt);
}

void UIDropDown::SetPosition(const math::Vec2& localPosition) {
  m_ButtonPos = m_ButtonPos + (localPosition - GetLocalPos());
  UIWidget::SetPosition(localPosition);
}

bool UIDropDown::HasStateImage() const { return m_StateImages[kListSlot].HoldsImage(); }

void UIDropDown::SetText(const std::string& utf8) {
  if (!m_CoversCompletely) UIWidget::SetText(utf8);
}

void UIDropDown::SetTextW(const std::u16string& text) {
  if (!m_CoversCompletely) UIWidget::SetTextW(text);
}

void UIDropDown::RefreshText() {
  UIWidget::RefreshText();
  for (auto& entry : m_Entries) entry->RefreshText();
}

void UIDropDown::ReloadFont() {
  UIWidget::ReloadFont();
  for (auto& entry : m_Entries) entry->SetFont(entry->GetFontName());
}

UIWidget* UIDropDown::CreateNew() {
  auto* w = new UIDropDown(m_Parent, MakeCloneName());
  CopyTo(*w);
  w->m_SelectedIndex = m_SelectedIndex;
  w->m_Open = m_Open;
  w->m_ButtonPos = m_ButtonPos;
  w->m_ButtonSize = m_ButtonSize;
  w->m_CoversCompletely = m_CoversCompletely;
  w->m_LinkedSize = m_LinkedSize;
  w->m_UseSourceText = m_UseSourceText;
  for (const auto& entry : m_Entries) w->AddItem(util::WideToUtf8(entry->GetSourceText()));
  return w;
}

}  // namespace ui
