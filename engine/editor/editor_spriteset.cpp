/*
 * Fills a fixed grid of picture widgets with a scrolling part of a list of sprite names and passes
 * a clicked name on as the choice. Loading and scrolling methods change m_Entries or m_Scroll and
 * then call Refresh, which rewrites every cell from those two. The panel's widgets are borrowed:
 * Refresh resizes them and binds handlers to this object, and the destructor undoes both. Closing
 * after a choice is left to Tick.
 */
#include "engine/editor/editor_spriteset.h"

#include <algorithm>

#include "engine/editor/base/editor_brush.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_widget.h"
#include "engine/vfs/vfs.h"
#include "engine/util/logger.h"

namespace editor {

namespace {

using Handler = ui::UIWidget::EventHandler;
constexpr int32_t kClick = ui::eWidgetEvent::LmbRelease;

void Bind(ui::UIWidget* widget, const Handler& handler) {
  if (widget) widget->SetEventHandler(kClick, handler);
}

// The sprite's size fitted into the cell, keeping its proportions; false
// when the sprite has no image to measure.
bool FitSprite(const std::string& name, const math::Vec2& cell, math::Vec2* size) {
  // The longer side of the frame fills the cell and the other shrinks: a 200 by 100 frame has r =
  // 2 and gets full width and half height, while 50 by 100 has r = 0.5 and gets half width and
  // full height. On failure the output is left untouched.
  ui::SpriteInstance* sprite = ui::SpriteSet::Instance().GetSprite(name);
  if (!sprite || !sprite->m_Image) return false;
  math::Vec2 frame;
  sprite->GetFrameSize(&frame);
  if (frame.x <= 0.0f || frame.y <= 0.0f) return false;
  const float r = frame.x / frame.y;
  *size = r > 1.0f ? math::Vec2(cell.x, cell.y / r) : math::Vec2(cell.x * r, cell.y);
  return true;
}

}  // namespace

UISpriteSet::UISpriteSet(EditorBrush* brush, const std::string& title) : UISelection(brush, title) {
  OpenPanel("editor_panel", "framework/editor_panel.ui");
  if (!m_Panel) return;
  for (int32_t i = 0; i < kCells; ++i) {
    m_Cells[i].m_Picture = m_Panel->FindChildF("Entry%i", i + 1);
    m_Cells[i].m_Caption = m_Panel->FindChildF("Text%i", i + 1);
    // Must be read before Refresh fits the pictures to their sprites, as it is the full cell that
    // FitSprite works from.
    if (m_Cells[i].m_Picture) m_CellSize = m_Cells[i].m_Picture->GetSize();
  }
}

UISpriteSet::~UISpriteSet() {
  UnbindControls();
  for (Cell& cell : m_Cells) {
    if (!cell.m_Picture) continue;
    Bind(cell.m_Picture, Handler());
    // Another list on this panel takes its cell size from these pictures, so they must be back at
    // full size first. EditorMain therefore deletes the old list before it creates the next one.
    cell.m_Picture->SetSize(m_CellSize);
  }
}

void UISpriteSet::Show(bool /*flag*/) {
  if (!m_Panel) return;
  ShowPanel();
  BindControls();
}

void UISpriteSet::Clear() { m_Entries.clear(); }

void UISpriteSet::Refresh() {
  for (int32_t i = 0; i < kCells; ++i) {
    ui::UIWidget* picture = m_Cells[i].m_Picture;
    ui::UIWidget* caption = m_Cells[i].m_Caption;
    if (!picture) continue;
    // Cell i shows entry m_Scroll + i: scrolled by 6, the first cell shows entry 6.
    const size_t n = static_cast<size_t>(m_Scroll + i);
    if (n < m_Entries.size()) {
      const std::string& name = m_Entries[n];
      (caption ? caption : picture)->SetText(name);
      picture->SetImage(0, name);
      // Bound on each refresh because an empty cell loses its handler below and may hold a sprite
      // again after scrolling.
      Bind(picture, Handler(this, &UISpriteSet::OnPicture));
      math::Vec2 size;
      if (FitSprite(name, m_CellSize, &size)) picture->SetSize(size);
    } else {
      // An empty cell shows no picture rather than a missing one.
      picture->SetImage(0, std::string());
      picture->SetText(std::string());
      Bind(picture, Handler());
      if (caption) caption->SetText(std::string());
    }
  }
}

void UISpriteSet::Tick(float /*dt*/) {
  if (!m_Chosen) return;
  // Cleared before hiding, so one choice hides the panel once.
  m_Chosen = false;
  Hide();
}

void UISpriteSet::Scroll(int32_t direction) {
  StepScroll(direction, kScrollStep, static_cast<int32_t>(m_Entries.size()), kCells);
  Refresh();
}

void UISpriteSet::SetEntries(const std::vector<std::string>& entries, bool clearFirst) {
  if (clearFirst) Clear();
  m_Entries = entries;
  Refresh();
}

void UISpriteSet::AddFiles(const std::string& pattern, bool clearFirst) {
  if (clearFirst) Clear();
  // False asks for names that are not cut down to their base names, the argument TextSelect passes
  // as baseNamesOnly.
  for (std::string& name : vfs::VFS::Instance().ListNames(pattern, false)) m_Entries.push_back(std::move(name));
  Refresh();
}

void UISpriteSet::LoadSpriteList(const std::string& path, bool clearFirst) {
  if (clearFirst) Clear();
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  if (!state || !script::ScriptHelper::DoFile(state, path)) {
    KL3_LOG(MSG_ERROR, "Unable to load Script from ", path, "!");
  } else {
    const LuaPlus::LuaObject sprites = script::ScriptHelper::GetGlobalTable(state, "Sprites");
    if (sprites.IsTable()) {
      ui::SpriteSet& set = ui::SpriteSet::Instance();
      for (int32_t i = 1;; ++i) {
        const LuaPlus::LuaObject entry = sprites.RawGetByIndex(i);
        // Lua arrays count from 1 and the first nil ends the list, so entries after a gap are not
        // read. An entry that is not a table is merely skipped.
        if (entry.IsNil()) break;
        if (!entry.IsTable()) continue;
        const std::string name = script::ScriptHelper::GetTableString(entry, "Name", "");
        ui::SpriteInstance* sprite = set.GetSprite(name);
        if (!sprite || sprite->Has(ui::eSpriteFlags::Failed)) continue;
        // Images are loaded on demand here, and a name is listed only once its sprite has one, so
        // FitSprite has something to measure.
        if (!sprite->m_Image) sprite->LoadImage();
        if (sprite->m_Image) m_Entries.push_back(name);
      }
    }
  }
  // Reached after a failed script too, so the state is always released. The Lua objects above went
  // out of scope with their block, before the state they refer to is destroyed.
  if (state) LuaPlus::LuaState::Destroy(state);
  Refresh();
}

void UISpriteSet::OnPicture(int32_t /*event*/, ui::UIWidget* widget) {
  // The name is read back from image 0, the slot Refresh filled with the entry, so no cell index
  // is needed.
  if (widget) Choose(widget->m_StateImages[0].GetName());
}

}  // namespace editor
