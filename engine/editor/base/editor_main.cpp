/*
 * Passes keys, pointer events, ticks and drawing through layers: the modal file dialog, the
 * plug-in, the current brush and the editor's own hooks, where an earlier layer can keep input
 * from the later ones. Dialogs, brushes and plug-ins can end themselves by setting a flag, and
 * Tick deletes them once their own code has returned. Render stores the origin and scale that
 * pointer snapping uses until the next frame. Undo and redo reload numbered snapshot files, whose
 * index and prefix are static and so outlive a single editor.
 */
#include "engine/editor/base/editor_main.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/editor/base/editor_brush.h"
#include "engine/editor/base/editor_file_dialog.h"
#include "engine/editor/base/editor_plugin.h"
#include "engine/editor/base/game_base.h"
#include "engine/editor/base/ui_selection.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/platform/system/file_dialog.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"

namespace editor {

namespace {

// The desktop's chooser, with the defaults the game's script dialogs use.
std::string DesktopFileDialog(bool save, const std::string& extension, const std::string& title,
                              const std::string& folder) {
  platform::FileDialogRequest request;
  request.m_Save = save;
  request.m_Title = title;
  request.m_Folder = folder.empty() ? "." : folder;
  request.m_Filter = "All Files (*.*)|*";
  request.m_DefaultExtension = extension;
  return platform::ShowFileDialog(request);
}

// One pixel of the render size in screen units.
float PixelWidth() {
  // An inverse of zero or less falls back to a 1024 by 768 screen, so the grid cell made from it
  // in the constructor is never zero.
  const float inv = Graphics::Screen().m_InvWidth;
  return inv > 0.0f ? inv : 1.0f / 1024.0f;
}
float PixelHeight() {
  const float inv = Graphics::Screen().m_InvHeight;
  return inv > 0.0f ? inv : 1.0f / 768.0f;
}

// Whole cells toward zero, as the grid is measured from its origin.
float SnapAxis(float pointer, float renderOrigin, float gridOrigin, float cell) {
  // A cell of zero or less turns snapping off for this axis instead of dividing by it.
  if (cell <= 0.0f) return pointer;
  const float w = renderOrigin + pointer;
  // The integer cast cuts the fraction. Pointer 0.6, render origin 0.1, grid origin 0 and cell
  // 0.25 give w = 0.7, or 2.8 cells, cut to 2; the result is 0.5 - 0.1 = 0.4, again relative to
  // the render origin.
  const float cells = static_cast<float>(static_cast<int64_t>((w - gridOrigin) / cell));
  return cells * cell + gridOrigin - renderOrigin;
}

}  // namespace

std::string EditorMain::s_SnapshotFolder;
std::string EditorMain::s_SnapshotPrefix = "auto";
int32_t EditorMain::s_SnapshotIndex = 0;
// The upper bound for Redo; it stays put while Undo lowers the index.
int32_t EditorMain::s_SnapshotCount = 0;
EditorMain::FileDialogFn EditorMain::s_FileDialog = &DesktopFileDialog;
bool EditorMain::s_ShuttingDown = false;

EditorMain::EditorMain(GameBase* game)
    : m_Game(game), m_GridCell(10.0f * PixelWidth(), 10.0f * PixelHeight()) {
  m_Brushes.m_OwnsValues = 1;
  m_Brushes.m_IgnoreCase = 1;
  m_KeyRepeat.m_Duration = m_KeyRepeat.m_Remaining = 0.0f;
  s_SnapshotPrefix = "auto";
  const int32_t index = s_SnapshotIndex;
  TakeSnapshot();
  // TakeSnapshot moves the index only with a snapshot folder and a game. Without them
  // m_OpeningSnapshot keeps its initial value and SetSnapshotPrefix has nothing to rewrite.
  if (s_SnapshotIndex > index) m_OpeningSnapshot = index;
  ui::UIManager::Instance().SetTextFocus(nullptr);
}

EditorMain::~EditorMain() {
  m_FileDialog.reset();
  delete m_Plugin;
  m_Plugin = nullptr;
  delete m_Brush;
  m_Brush = nullptr;
  delete m_Selection;
  m_Selection = nullptr;
  if (!s_ShuttingDown) ui::SpriteSet::Instance().ReleaseImages(false);
}

// Null brings back the desktop chooser. AskFileThen compares against that same default to decide
// whether its own dialog may be needed.
void EditorMain::SetFileDialog(FileDialogFn dialog) { s_FileDialog = dialog ? dialog : &DesktopFileDialog; }

std::string EditorMain::SnapshotPath(int32_t index) {
  // An empty folder switches snapshots off: taking, undoing and redoing all stop on an empty path.
  // Otherwise index 7 with prefix "auto" gives "auto_007" in the folder.
  if (s_SnapshotFolder.empty()) return {};
  char name[64];
  std::snprintf(name, sizeof(name), "%03i", static_cast<int>(index));
  std::string folder = s_SnapshotFolder;
  if (folder.back() != '/') folder += '/';
  return folder + s_SnapshotPrefix + "_" + name;
}

// ---- brushes ----

void EditorMain::RegisterBrush(const std::string& name, int32_t key, CreateBrushFn creator) {
  auto* data = new CreateBrushData{name, key, creator};
  // The map owns what it accepts; an entry it refuses must be freed here.
  if (!m_Brushes.Add(name, data)) delete data;
}

bool EditorMain::HasBrushForKey(int32_t key) const {
  for (uint32_t i = 0; i < m_Brushes.Count(); ++i) {
    const CreateBrushData* data = m_Brushes.ValueAt(i);
    if (data && data->m_Creator && data->m_Key == key) return true;
  }
  return false;
}

// The first entry with this key wins when several share it. The caller owns the result, which is
// null when no entry matches or the creator returns null.
EditorBrush* EditorMain::CreateBrush(int32_t key) {
  for (uint32_t i = 0; i < m_Brushes.Count(); ++i) {
    const CreateBrushData* data = m_Brushes.ValueAt(i);
    if (!data || !data->m_Creator || data->m_Key != key) continue;
    EditorBrush* brush = data->m_Creator(this);
    if (brush) brush->m_Name = data->m_Name;
    return brush;
  }
  return nullptr;
}

// Takes ownership of the brush, and null just ends the current one. The old brush is deleted
// first, so the argument must never be the brush already set.
void EditorMain::SetBrush(EditorBrush* brush) {
  m_RepeatPressWhileHeld = false;
  delete m_Brush;
  m_Brush = nullptr;
  if (m_Selection) m_Selection->SetBrush(brush);
  m_Brush = brush;
  // A negative remainder means the wait is over, so a held key acts on the new brush at once.
  if (GetKeyRepeatDelay() > 0.0f) m_KeyRepeat.m_Remaining = -1.0f;
  OnBrushChanged();
}

// Ends both without OnBrushChanged or OnBrushFinished, unlike a brush that finishes in Tick.
void EditorMain::DropBrushAndSelection() {
  delete m_Selection;
  m_Selection = nullptr;
  delete m_Brush;
  m_Brush = nullptr;
}

// ---- plug-ins ----

void EditorMain::AttachPlugin(EditorPlugin* plugin) {
  // The old plug-in is closed and deleted before the new one is stored, so only one is ever
  // attached; a null argument stops after that.
  ClosePlugin(true);
  m_Plugin = plugin;
  if (!m_Plugin) return;
  m_Plugin->OnAttached();
  m_Plugin->Activate();
}

// An unforced call only marks the plug-in, which lets it ask for its own end while its code is
// still running. Tick then forces the close, as does a second unforced call.
void EditorMain::ClosePlugin(bool force) {
  if (!m_Plugin) return;
  if (force || m_Plugin->m_ClosePending) {
    m_Plugin->OnClose();
    delete m_Plugin;
    m_Plugin = nullptr;
    return;
  }
  m_Plugin->m_ClosePending = true;
}

void EditorMain::Activate() {
  const float delay = GetKeyRepeatDelay();
  if (delay > 0.0f) {
    m_KeyRepeat.m_Duration = delay;
    m_KeyRepeat.m_Remaining = -1.0f;
  }
}

// ---- the frame ----

void EditorMain::Tick(float dt) {
  if (GetKeyRepeatDelay() > 0.0f) m_KeyRepeat.m_Remaining -= dt;
  // Deleted here and not in Accept, which runs inside the dialog's own button handler.
  if (m_FileDialog && m_FileDialog->IsFinished()) m_FileDialog.reset();
  if (m_Plugin) {
    m_Plugin->Tick(dt);
    if (m_Plugin->m_ClosePending) {
      ClosePlugin(true);
      // The brush and the selection are not ticked in the frame that closes a plug-in.
      return;
    }
    if (m_Plugin->ExclusiveTick()) return;
  }
  if (m_Brush) {
    m_Brush->Tick(dt);
    if (m_Brush->IsDone()) {
      SetBrush(nullptr);
      // Taken once the brush is gone and before OnBrushFinished, so anything that hook changes
      // comes after the snapshot.
      if (m_Autosave) TakeSnapshot();
      OnBrushFinished();
    }
  }
  if (m_Selection) {
    m_Selection->Tick(dt);
    if (m_Selection->IsGone()) {
      delete m_Selection;
      m_Selection = nullptr;
    }
  }
}

void EditorMain::Render(const math::Vec2& origin, float scale) {
  if (m_Plugin) {
    m_Plugin->Render(origin, scale);
    if (m_Plugin->ExclusiveRender()) return;
  }
  if (IsSelectionPanelShown()) return;
  // Kept for SnapPointer and the brushes' GetCursorPos. The early returns above leave the values
  // of the last frame that got this far.
  m_RenderOrigin = origin;
  m_RenderScale = scale;
  RenderUnder(origin, scale);
  if (m_Brush) m_Brush->Render(origin, scale);
  if (m_ShowHelp) {
    // Help texts are shown as they are: a '%' in a brush or file name is no format.
    FontManager& fonts = FontManager::Instance();
    if (m_Brush) {
      fonts.Print(m_Brush->m_HelpPos, "%s", m_Brush->m_HelpText.c_str());
    } else {
      fonts.Print(m_HelpPos, "%s", m_HelpText.c_str());
      if (!m_HelpLine.empty()) {
        fonts.Print(math::Vec2(m_HelpPos.x, m_HelpPos.y - 0.03f), "%s", m_HelpLine.c_str());
      }
    }
  }
  RenderOver(origin, scale);
}

bool EditorMain::IsSelectionPanelShown() const { return m_Selection && m_Selection->IsPanelVisible(); }

bool EditorMain::ShowsDebugOverlay() const {
  // Any selection hides the overlay, even one whose panel is not visible. After that a plug-in can
  // force the overlay on, or an exclusive one keep it off, before the D key's toggle counts.
  if (m_Selection) return false;
  if (m_Plugin) {
    if (m_Plugin->ShowsDebugOverlay()) return true;
    if (m_Plugin->ExclusiveRender()) return false;
  }
  return m_ShowDebug;
}

bool EditorMain::BrushUsesPointerCamera() const { return m_Brush && m_Brush->UsesPointerCamera(); }

// ---- keys ----

bool EditorMain::OnKeyDown(int32_t key) {
  if (EditorFileDialog* dialog = GetFileDialog()) {
    // The dialog is modal: no brush or editor key while it is up.
    if (key == input::kKeyEscape) dialog->Cancel();
    // False while a field has the focus, the same answer as for a focused field without a dialog,
    // so typing is not reported as handled.
    return !ui::UIManager::Instance().GetFocusedText();
  }
  if (ui::UIManager::Instance().GetFocusedText()) return false;
  if (m_Brush && m_Brush->OnKey(key)) return true;
  if (m_Plugin && !m_Plugin->IgnoresKeys()) m_Plugin->OnKeyDown(key);
  // What the plug-in did with the key does not matter here; only ConsumesInput keeps it from the
  // editor.
  if (m_Plugin && m_Plugin->ConsumesInput()) return true;
  if (OnKey(key)) return true;
  // Undo and redo wait until no brush is active, since they reload the game's state. With a brush,
  // Ctrl+X and Ctrl+Z go on as ordinary keys.
  if (!m_Brush && input::IsCtrlDown()) {
    if (key == 'X') {
      Redo();
      return true;
    }
    if (key == 'Z') {
      Undo();
      return true;
    }
  }
  switch (key) {
    case input::kKeyReturn:
      if (m_Brush) m_Brush->OnEnterKey();
      return true;
    case input::kKeyShift:
      if (m_Brush) m_Brush->OnShiftKey();
      return true;
    case input::kKeyControl:
      if (m_Brush) m_Brush->OnCtrlKey();
      return true;
    case input::kKeySpace:
      DropBrushAndSelection();
      if (m_Autosave) TakeSnapshot();
      return true;
    case 'D':
      m_ShowDebug = !m_ShowDebug;
      return true;
    case 'G':
      // Ctrl+G is still consumed, but leaves the grid setting alone.
      if (!input::IsCtrlDown()) m_SnapToGrid = !m_SnapToGrid;
      return true;
    case 'H':
      m_ShowHelp = !m_ShowHelp;
      return true;
    case 'U': {
      ui::UIManager& manager = ui::UIManager::Instance();
      manager.m_InputEnabled = !manager.m_InputEnabled;
      return true;
    }
    case 'V':
      if (m_Selection) m_Selection->Hide();
      return true;
    case input::kKeyF1 + 8:  // F9
      DropBrushAndSelection();
      SaveFileDialog();
      return true;
    case input::kKeyF10:
      DropBrushAndSelection();
      LoadFileDialog();
      return true;
    default:
      break;
  }
  // Checked before the current brush is ended, so an unknown key leaves it running. Keys of the
  // switch above never get here: a brush registered for 'D' cannot be started this way.
  if (!HasBrushForKey(key)) return false;
  // The old brush goes before the creator runs, so the new one is built with no brush set.
  // OnBrushChanged therefore runs twice, first without a brush.
  SetBrush(nullptr);
  SetBrush(CreateBrush(key));
  return true;
}

void EditorMain::OnKeyHeld(int32_t key) {
  if (GetFileDialog() || ui::UIManager::Instance().GetFocusedText()) return;
  if (m_Plugin && !m_Plugin->IgnoresKeys()) m_Plugin->OnKeyHeld(key);
  if (m_Plugin && m_Plugin->ConsumesInput()) return;
  const float delay = GetKeyRepeatDelay();
  // Tick counts the one timer shared by all keys, and a step needs it below zero. With a duration
  // of 0.5 and ticks of 0.125 the remainder is exactly 0 after four, so the next step comes after
  // the fifth.
  if (delay > 0.0f && m_KeyRepeat.m_Remaining >= 0.0f) return;
  const float t = util::FrameTimer::Instance().m_FrameTime;
  switch (key) {
    case input::kKeyLeft:
      if (m_Brush) m_Brush->OnHorizontalStep(-1.0f);
      break;
    case input::kKeyRight:
      if (m_Brush) m_Brush->OnHorizontalStep(1.0f);
      break;
    case input::kKeyUp:
      if (m_Brush) m_Brush->OnVerticalStep(-1);
      break;
    case input::kKeyDown:
      if (m_Brush) m_Brush->OnVerticalStep(1);
      break;
    case input::kKeyInsert:
      // Scaled by the frame time, so without a repeat delay the speed does not follow the frame
      // rate.
      if (m_Brush) m_Brush->OnAdjust(0.2f * t);
      break;
    case input::kKeyDelete:
      if (m_Brush) m_Brush->OnAdjust(-0.2f * t);
      break;
    default:
      // Returns past the restart below, so holding some other key does not delay the arrows.
      return;
  }
  if (delay > 0.0f) m_KeyRepeat.m_Remaining = m_KeyRepeat.m_Duration;
}

// ---- the pointer ----

void EditorMain::SnapPointer() {
  if (!m_SnapToGrid) return;
  m_Pointer.x = SnapAxis(m_Pointer.x, m_RenderOrigin.x, m_GridOrigin.x, m_GridCell.x);
  m_Pointer.y = SnapAxis(m_Pointer.y, m_RenderOrigin.y, m_GridOrigin.y, m_GridCell.y);
}

void EditorMain::OnMouseMove(const math::Vec2& previous, const math::Vec2& position) {
  m_Pointer = position;
  SnapPointer();
  // The plug-in gets the raw positions, while a brush reads the snapped m_Pointer through its
  // owner. The shift drag below is a raw difference too.
  if (m_Plugin && !m_Plugin->IgnoresMouse()) m_Plugin->OnMouseMove(previous, position);
  if (m_Plugin && m_Plugin->ConsumesInput()) return;
  if (m_Brush) m_Brush->OnMouseMove();
  if (m_Brush && input::IsShiftDown()) m_Brush->OnShiftDrag(position - previous);
}

void EditorMain::OnMouseHeld(int32_t button, const math::Vec2& position) {
  if (GetFileDialog()) return;
  if (m_Plugin && !m_Plugin->IgnoresMouse()) m_Plugin->OnMouseHeld(button, position);
  if (m_Plugin && m_Plugin->ConsumesInput()) return;
  const bool paints = m_Brush && m_Brush->PaintsWhileHeld();
  // A painting brush may take the held right button here; if it declines, the event goes on as a
  // press, which reaches a brush only for button 0.
  if (paints && button == 1 && m_Brush->OnRightClick(position)) return;
  if (m_RepeatPressWhileHeld || paints) OnMousePress(button, position);
}

void EditorMain::OnMousePress(int32_t button, const math::Vec2& position) {
  if (GetFileDialog()) return;
  m_Pointer = position;
  SnapPointer();
  if (m_Plugin && !m_Plugin->IgnoresMouse()) m_Plugin->OnMousePress(button, position);
  if (m_Plugin && m_Plugin->ConsumesInput()) return;
  if (button != 0 || IsSelectionPanelShown()) return;
  if (m_Brush) m_Brush->OnLeftPress();
}

bool EditorMain::OnMouseRelease(int32_t button, const math::Vec2& position) {
  if (GetFileDialog()) return true;
  m_Pointer = position;
  SnapPointer();
  if (m_Plugin && !m_Plugin->IgnoresMouse()) m_Plugin->OnMouseRelease(button, position);
  if (m_Plugin && m_Plugin->ConsumesInput()) return true;
  // Tested after the plug-in has seen the release and m_Pointer is updated, but before any brush
  // or editor click, so a click on a widget does not also edit what lies under it.
  if (ui::UIManager::Instance().IsPointOverUI(position)) return false;
  if (button == 1) {
    if (m_Brush && m_Brush->OnRightClick(position)) return true;
    return OnRightClick(position);
  }
  if (button != 0 || IsSelectionPanelShown()) return false;
  // A brush always takes the left click; the editor's own OnLeftClick runs only without one. For
  // the right button the brush may decline and leave it to the editor.
  if (m_Brush) {
    m_Brush->OnLeftClick();
    return true;
  }
  return OnLeftClick(position);
}

void EditorMain::OnMouseWheel(int32_t steps, const math::Vec2& position) {
  if (EditorFileDialog* dialog = GetFileDialog()) {
    if (steps > 0) dialog->ScrollUp(0, nullptr);
    if (steps < 0) dialog->ScrollDown(0, nullptr);
    return;
  }
  if (m_Plugin && !m_Plugin->IgnoresMouse()) m_Plugin->OnMouseWheel(steps, position);
  if (m_Plugin && m_Plugin->ConsumesInput()) return;
  if (IsSelectionPanelShown()) {
    // The panel counts the other way: wheel steps of +1 scroll it by -1.
    m_Selection->Scroll(-steps);
    return;
  }
  if (m_Brush) m_Brush->OnHorizontalStep(5.0f * static_cast<float>(steps));
}

// ---- files ----

void EditorMain::ReportFile(bool ok, const char* what, const std::string& path) {
  if (ok) {
    // A success clears the message of an earlier failure, which Render shows while no brush is
    // active.
    m_HelpLine.clear();
    return;
  }
  KL3_LOG(MSG_ERROR, "Editor could not ", what, " ", path);
  m_HelpLine = std::string("Could not ") + what + " " + path;
}

void EditorMain::AskFileThen(bool save, const std::string& extension, const std::string& title,
                             const std::string& folder, FileAnswer answer) {
  // A replaced chooser is called even on a machine without a desktop one; only the default gives
  // way to the editor's own dialog.
  if (s_FileDialog != &DesktopFileDialog || platform::HasDesktopFileDialog()) {
    const std::string path = s_FileDialog(save, extension, title, folder);
    // Here the answer runs before this call returns; with the editor's dialog it runs later, from
    // Accept. In both cases a cancel means it never runs.
    if (!path.empty()) answer(path);
    return;
  }
  // A second request replaces an open dialog, as a new list replaces the old.
  m_FileDialog.reset();
  // The answers made below capture this editor. The dialog that holds them belongs to it and is
  // reset first in the destructor, so they cannot outlive it.
  m_FileDialog = std::make_unique<EditorFileDialog>(save, title, folder, extension, std::move(answer));
}

EditorFileDialog* EditorMain::GetFileDialog() const {
  // A finished dialog counts as closed even before Tick deletes it, so input reaches the editor
  // again at once.
  return m_FileDialog && !m_FileDialog->IsFinished() ? m_FileDialog.get() : nullptr;
}

void EditorMain::SaveFileDialog() {
  if (m_Plugin && m_Plugin->OwnsFileDialogs()) {
    m_Plugin->SaveFileDialog();
    return;
  }
  AskFileThen(true, m_FileExtension, "Save level File", m_FileFolder, [this](const std::string& path) {
    // Paths of three characters or fewer are ignored without a message, and BeforeSave can refuse
    // the rest.
    if (path.size() <= 3 || !BeforeSave(path)) return;
    ReportFile(m_Game && m_Game->SaveFile(path), "save", path);
    AfterSave();
  });
}

void EditorMain::LoadFileDialog() {
  if (m_Plugin && m_Plugin->OwnsFileDialogs()) {
    m_Plugin->LoadFileDialog();
    return;
  }
  AskFileThen(false, m_FileExtension, "Load level File", m_FileFolder, [this](const std::string& path) {
    // BeforeLoad can still refuse while the current level is intact, since Clear comes after it.
    if (path.size() <= 3 || !BeforeLoad(path)) return;
    bool ok = false;
    if (m_Game) {
      m_Game->Clear();
      ok = m_Game->Load(path);
    }
    ReportFile(ok, "load", path);
    AfterLoad();
    ResetSnapshots();
  });
}

// ---- snapshots ----
// The index points past the newest snapshot, which holds the current state:
// undo loads the one before it, redo the one after.

void EditorMain::TakeSnapshot() {
  const std::string path = SnapshotPath(s_SnapshotIndex);
  if (path.empty() || !m_Game) return;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (!m_Game->SaveFile(path)) KL3_LOG(MSG_ERROR, "Editor could not write the snapshot ", path);
  ++s_SnapshotIndex;
  // Cuts off what could be redone. With five snapshots and two undos the index is 3; a new one
  // overwrites file 3 and sets index and count to 4, putting the old file 4 out of Redo's reach.
  s_SnapshotCount = s_SnapshotIndex;
}

void EditorMain::SetSnapshotPrefix(const std::string& prefix) {
  s_SnapshotPrefix = prefix;
  // Only while the opening snapshot is still the newest: the constructor wrote it under "auto", so
  // it is saved again under the new prefix, where Undo will look for it.
  if (m_OpeningSnapshot < 0 || s_SnapshotIndex != m_OpeningSnapshot + 1 || !m_Game) return;
  m_Game->SaveFile(SnapshotPath(m_OpeningSnapshot));
}

void EditorMain::Undo() {
  const int32_t current = s_SnapshotIndex - 1;
  // Below 1 the only snapshot is the current state. From index 3, current is 2: the index drops to
  // 2 and snapshot 1 is loaded.
  if (current < 1 || !m_Game || SnapshotPath(0).empty()) return;
  s_SnapshotIndex = current;
  m_Game->Load(SnapshotPath(current - 1));
}

void EditorMain::Redo() {
  const int32_t current = s_SnapshotIndex - 1;
  // Nothing is newer when the index equals the count. After that undo, index 2 of 3 passes, the
  // index returns to 3 and snapshot 2 is loaded.
  if (current + 1 >= s_SnapshotCount || !m_Game || SnapshotPath(0).empty()) return;
  ++s_SnapshotIndex;
  m_Game->Load(SnapshotPath(current + 1));
}

}  // namespace editor
