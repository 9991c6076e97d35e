/*
 * Keeps one record per cursor name and shows the current one either as a hardware cursor or as a
 * sprite drawn at the mouse position. Init fills the set from a folder, then lets the Lua table
 * attach sprites and possibly switch to software mode. Each frame needs Update and then Render,
 * because Render clears the flag that stops a second Update in the same frame. After Release,
 * m_Released makes SetCursor, Update, Render and the mode switches return at once until Init runs
 * again.
 */
#include "engine/app/window_cursor.h"

#include "engine/app/game_rms.h"
#include "engine/app/win32_functions.h"
#include "engine/input/mouse.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/script/script_helper.h"
#include "engine/script/state_holder.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/disk.h"
#include "engine/util/file_list.h"
#include "engine/util/logger.h"
#include "engine/util/path.h"
#include "engine/util/string_utils.h"

namespace {

// The ending is compared without regard to case, so "arrow_XL" is a variant. A bare "_xl" has
// nothing before the ending and counts as an ordinary name.
bool IsLargeVariant(const std::string& name) {
  if (name.size() <= 3) return false;
  const std::string tail = name.substr(name.size() - 3);
  return (tail[0] == '_') && (tail[1] == 'x' || tail[1] == 'X') && (tail[2] == 'l' || tail[2] == 'L');
}

}  // namespace

WindowCursor& WindowCursor::Instance() {
  static WindowCursor s_Cursor;
  return s_Cursor;
}

WindowCursor::WindowCursor() {
  m_Cursors.m_OwnsValues = 1;
  m_Cursors.m_IgnoreCase = 1;
  m_Cursors.m_LogDuplicates = 0;
  m_Large = Win32Functions::CheckVersion();
}

WindowCursor::~WindowCursor() { Release(); }

bool WindowCursor::SystemCursorChosen() {
  GameRMS* rms = GameRMS::Instance();
  return rms && rms->IsSystemCursor();
}

void WindowCursor::Init(const std::string& folder) {
  m_Released = false;
  // "ani" comes first, so when a name exists with both extensions the animated file wins and the
  // "cur" file is skipped by the Find test.
  for (const char* extension : {"ani", "cur"}) {
    util::FileList files;
    files.Find(folder + "*." + extension);
    for (int32_t i = 0; i < files.GetCount(); ++i) {
      const std::string name = files.GetBaseName(i);
      // Large variants get no record of their own; they are picked up below under the plain name,
      // so "arrow_xl.cur" serves "arrow".
      if (name.empty() || name == "." || IsLargeVariant(name) || m_Cursors.Find(name)) continue;
      auto* record = new CursorData();
      record->m_Name = name;
      if (m_Large) {
        const std::string large = folder + name + "_xl." + extension;
        if (util::FileExists(large)) record->m_Cursor = platform::HardwareCursor::Load(large);
      }
      if (!record->m_Cursor) {
        record->m_Cursor = platform::HardwareCursor::Load(files.GetPath(i));
        // Only a cursor loaded from its plain file can become the fallback; one that got its large
        // variant leaves m_Fallback as it is.
        if (record->m_Cursor && !m_Fallback) m_Fallback = record;
      }
      m_Cursors.Add(name, record);
      // The first record added becomes current even if its cursor failed to load;
      // ApplyHardwareCursor then turns to the fallback.
      if (!m_Current) m_Current = record;
    }
  }
  if (m_Cursors.Count() == 0) {
    util::FileList files;
    files.Find(folder + "*.png");
    for (int32_t i = 0; i < files.GetCount(); ++i) {
      const std::string name = files.GetBaseName(i);
      // These records carry a name but no hardware cursor. They exist so that SetCursor and the
      // Lua table can find them.
      if (name.empty() || m_Cursors.Find(name)) continue;
      auto* record = new CursorData();
      record->m_Name = name;
      m_Cursors.Add(name, record);
      if (!m_Current) m_Current = record;
    }
  }
  if (!m_Current) KL3_LOG(MSG_ERROR, "No valid cursors loaded!!");
  // This must come before the software cursors are read: that step may turn on software mode,
  // which hides the system pointer again.
  ResetShowCount();
  LoadSoftwareCursors(folder);
  ApplyHardwareCursor();
}

void WindowCursor::LoadSoftwareCursors(const std::string& folder) {
  if (util::FileExists(folder + "sprites.lua")) ui::SpriteSet::Instance().AddSet(folder + "sprites.lua", false);
  script::StateHolder state;
  if (!state.Load(folder + "cursors.lua")) return;
  // The handles into the state go out of scope before the state closes.
  ReadSoftwareCursors(state);
  state.CloseState();
}

// Adds sprites to records that Init already made; it creates none, so an entry with an unknown
// name is only logged. Entries are read from index 1, as Lua counts.
void WindowCursor::ReadSoftwareCursors(script::StateHolder& state) {
  LuaPlus::LuaObject table = state.GetTable("Cursors");
  const int count = table.IsTable() ? table.GetCount() : 0;
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = table.GetByIndex(i);
    if (!entry.IsTable()) continue;
    const std::string name = script::ScriptHelper::GetTableString(entry, "Name", "");
    if (name.empty()) continue;
    CursorData* record = m_Cursors.Find(name);
    if (!record) {
      KL3_LOG(MSG_WARNING, "Cursor entry '", name, "' is not defined");
      continue;
    }
    const std::string image = script::ScriptHelper::GetTableString(entry, "Image", "");
    if (image.empty()) continue;
    const int offsetX = script::ScriptHelper::GetTableInt(entry, "OffsetX", 0);
    const int offsetY = script::ScriptHelper::GetTableInt(entry, "OffsetY", 0);
    const int clipX = script::ScriptHelper::GetTableInt(entry, "ClipX", 0);
    const int clipY = script::ScriptHelper::GetTableInt(entry, "ClipY", 0);
    // Set once an entry names an image, even if that image then fails to load, so the settings
    // below are still read.
    m_HasSoftwareCursors = true;
    record->m_Sprite.Set(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    Image* picture = record->m_Sprite.GetImage();
    if (!picture) continue;
    const GraphicsScreen& screen = Graphics::Screen();
    // The hot spot is stored as a fraction of the screen because Render subtracts it from the
    // mouse position: an offset of 16 with an inverse width of 1/1600 gives 0.01.
    record->m_HotSpot = math::Vec2(static_cast<float>(offsetX) * screen.m_InvWidth,
                                   static_cast<float>(offsetY) * screen.m_InvHeight);
    if ((clipX > 0 || clipY > 0) && picture->m_Width > 0 && picture->m_Height > 0) {
      // Clipping shows only the top left part of the picture: ClipX 24 on a picture 32 wide moves
      // the right edge to 0.75. A clip of zero, or one as large as the picture, leaves that edge
      // alone.
      if (clipX > 0 && static_cast<uint32_t>(clipX) < picture->m_Width)
        record->m_Sprite.m_TexBottomRight.x = static_cast<float>(clipX) / static_cast<float>(picture->m_Width);
      if (clipY > 0 && static_cast<uint32_t>(clipY) < picture->m_Height)
        record->m_Sprite.m_TexBottomRight.y = static_cast<float>(clipY) / static_cast<float>(picture->m_Height);
    }
  }
  if (m_HasSoftwareCursors) {
    LuaPlus::LuaObject settings = state.GetTable("Settings");
    const bool force = settings.IsTable() && script::ScriptHelper::GetTableBool(settings, "ForceCursors", false);
    const bool prefer = settings.IsTable() && script::ScriptHelper::GetTableBool(settings, "PreferCursors", false);
    // Without an explicit AllowToggle, toggling is allowed when software cursors are merely
    // preferred and refused when they are forced.
    m_AllowToggle = settings.IsTable() ? script::ScriptHelper::GetTableBool(settings, "AllowToggle", prefer && !force)
                                       : (prefer && !force);
    if (force || prefer) SetSoftwareMode(true);
    // Mouse trails are never on here, so they never call for the sprite.
  }
}

void WindowCursor::SetCursor(const std::string& name, bool force) {
  if (m_Released || !m_Enabled || SystemCursorChosen()) return;
  CursorData* record = m_Cursors.Find(name);
  // An unknown name keeps the current cursor. Asking for the current one again does nothing unless
  // forced, which applies it once more.
  if (!record || (record == m_Current && !force)) return;
  m_Current = record;
  if (m_SystemPointerShown && !m_SoftwareMode) ApplyHardwareCursor();
}

// Tries the current record, then the fallback, then passes null. The second step matters for
// records without a hardware cursor.
void WindowCursor::ApplyHardwareCursor() {
  if (m_Released) return;
  if (m_Current && m_Current->m_Cursor) {
    platform::ApplyCursor(m_Current->m_Cursor.get());
  } else if (m_Fallback && m_Fallback->m_Cursor) {
    platform::ApplyCursor(m_Fallback->m_Cursor.get());
  } else {
    platform::ApplyCursor(nullptr);
  }
}

void WindowCursor::ResetShowCount() {
  // The toolkit keeps a plain shown flag, not a counter.
  m_SystemPointerShown = platform::ShowSystemPointer(true);
}

void WindowCursor::SetSystemPointerVisible(bool show, bool /*force*/) {
  if (m_Released) return;
  // m_Visible records the wish even when the system pointer is already in that state. It also
  // governs the sprite in software mode, so a caller that only wants the pointer hidden must put
  // m_Visible back, as Update does.
  m_Visible = show;
  if (show != m_SystemPointerShown) m_SystemPointerShown = platform::ShowSystemPointer(show);
}

void WindowCursor::SetSoftwareMode(bool on) {
  if (m_Released || on == m_SoftwareMode) return;
  // Leaving software mode hands the sprite's visibility over to the system pointer; entering it
  // always starts with the sprite visible.
  const bool wasVisible = m_Visible;
  m_Visible = on;
  m_SoftwareMode = on;
  if (!on) {
    SetSystemPointerVisible(wasVisible, true);
  } else {
    // Hides the system pointer at once instead of waiting for the next frame. If this frame's
    // Update has already run, the call returns early and the next one does it.
    Update(0.0f);
  }
}

void WindowCursor::Update(float frameTime) {
  if (m_Released || m_Ticked) return;
  m_Ticked = true;
  if (SystemCursorChosen()) return;
  if (m_SoftwareMode) {
    if (m_SystemPointerShown) {
      const bool visible = m_Visible;
      SetSystemPointerVisible(false, true);
      m_Visible = visible;
    }
    if (m_Visible && m_Current && m_Current->m_Sprite.GetImage()) m_Current->m_Sprite.Tick(frameTime);
  } else if (m_Enabled && m_SystemPointerShown) {
    // Every frame, so the game's cursor survives the system's own changes.
    ApplyHardwareCursor();
    platform::TickCursor(frameTime);
  }
}

void WindowCursor::Render() {
  if (m_Released) return;
  // Cleared before the drawing tests, so a frame that draws no sprite still lets the next Update
  // run.
  m_Ticked = false;
  if (!m_Current || !m_SoftwareMode || !m_Enabled || !m_Visible) return;
  ui::UISprite& sprite = m_Current->m_Sprite;
  if (!sprite.GetImage()) return;
  sprite.m_Position = input::Mouse::Instance().GetPosition(0) - m_Current->m_HotSpot;
  sprite.Render();
}

// The raw pointers refer to records owned by the set, so they are dropped along with it.
void WindowCursor::Release() {
  m_Released = true;
  m_Cursors.Clear();
  m_Current = nullptr;
  m_Fallback = nullptr;
}
