#pragma once
// The developer editor bound to one edited object for its whole life. The
// object owns it, hands it its tick, drawing and input while it exists, and
// deletes it when editing is switched off. The editor runs at most one brush
// at a time (created by its registered key), shows a help text, saves and
// loads the object through file dialogs, writes numbered snapshots after
// edits for undo and redo, snaps the pointer to a grid and can host one
// nested editor (a plug-in) that sees the input first.
//
// Positions are screen units (0..1 both ways); the object is drawn with a
// render origin and scale, so the object position under screen point p is
// origin + p / scale. Keys are virtual-key codes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/num/named_set.h"

namespace math {
class SplineCache2D;
}

namespace editor {

class EditorBrush;
class EditorFileDialog;
class EditorMain;
class EditorPlugin;
class GameBase;
class TextSelect;
class UISelection;
class UISpriteSet;

// Makes a new brush for the editor; may answer null.
using CreateBrushFn = EditorBrush* (*)(EditorMain* editor);

class EditorMain {
 public:
  struct CreateBrushData {
    std::string m_Name;
    int32_t m_Key = 0;
    CreateBrushFn m_Creator = nullptr;
  };

  // The open and save dialogs: (save, default extension, title, initial
  // folder) -> the chosen path, empty when cancelled. Tests put a scripted
  // answer in place of the desktop's chooser.
  using FileDialogFn = std::string (*)(bool save, const std::string& extension, const std::string& title,
                                       const std::string& folder);

  static constexpr const char* kDefaultHelp =
      "Editor Help [H]:\t\t\t\t\t\t\n(F9): Save\t\t\t\t\t\t\t\t\n(F10): Load\t\t\t\t\t\t\t\n";

  explicit EditorMain(GameBase* game);
  virtual ~EditorMain();
  EditorMain(const EditorMain&) = delete;
  EditorMain& operator=(const EditorMain&) = delete;

  virtual void Tick(float dt);
  virtual void Render(const math::Vec2& origin, float scale);
  // True when the key was used.
  virtual bool OnKeyDown(int32_t key);
  // Every update while a key is down.
  virtual void OnKeyHeld(int32_t key);
  virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position);
  // Every update while a button is down (0 left, 1 right, 2 middle).
  virtual void OnMouseHeld(int32_t button, const math::Vec2& position);
  virtual void OnMousePress(int32_t button, const math::Vec2& position);
  virtual bool OnMouseRelease(int32_t button, const math::Vec2& position);
  virtual void OnMouseWheel(int32_t steps, const math::Vec2& position);
  // After the host created the editor, and when it is attached as a plug-in.
  virtual void Activate();
  // Just before the host deletes the editor.
  virtual void OnClose() {}
  virtual void OnBrushChanged() {}
  virtual void OnBrushFinished() {}
  virtual void SaveFileDialog();
  virtual void LoadFileDialog();
  // A spline brush hands over its spline (two points or more) when it ends.
  virtual void AddSpline(math::SplineCache2D* /*spline*/) {}
  // False cancels the save or load.
  virtual bool BeforeSave(const std::string& /*path*/) { return true; }
  virtual bool BeforeLoad(const std::string& /*path*/) { return true; }
  virtual void AfterSave() {}
  virtual void AfterLoad() {}
  virtual bool OnRightClick(const math::Vec2& /*position*/) { return false; }
  virtual bool OnLeftClick(const math::Vec2& /*position*/) { return false; }
  // True consumes the key.
  virtual bool OnKey(int32_t /*key*/) { return false; }
  virtual void RenderUnder(const math::Vec2& /*origin*/, float /*scale*/) {}
  virtual void RenderOver(const math::Vec2& /*origin*/, float /*scale*/) {}
  // Seconds between held-key actions; 0 or less does not throttle.
  virtual float GetKeyRepeatDelay() const { return -1.0f; }

  // The first registration of a name stays; names ignore case.
  void RegisterBrush(const std::string& name, int32_t key, CreateBrushFn creator);
  bool HasBrushForKey(int32_t key) const;
  EditorBrush* CreateBrush(int32_t key);
  // Ends (deletes) the active brush and makes the given one active; null ends it.
  void SetBrush(EditorBrush* brush);
  EditorBrush* GetBrush() const { return m_Brush; }
  void AttachPlugin(EditorPlugin* plugin);
  // Without force only marks the plug-in; the next tick closes it.
  void ClosePlugin(bool force);
  EditorPlugin* GetPlugin() const { return m_Plugin; }
  // The open list is replaced; the brush receives the chosen entry.
  UISpriteSet* OpenSpriteSelection(EditorBrush* brush, const std::string& title);
  TextSelect* OpenTextSelection(EditorBrush* brush, const std::string& title);
  UISelection* GetSelection() const { return m_Selection; }
  void TakeSnapshot();
  void Undo();
  void Redo();
  void SnapPointer();
  bool ShowsDebugOverlay() const;
  bool BrushUsesPointerCamera() const;
  // A list is open and its panel shows: the editor then draws nothing of its own.
  bool IsSelectionPanelShown() const;
  // Derived editors name their snapshots in their constructors; the opening
  // snapshot, written under "auto", is written again under the new name so
  // that undo can reach it.
  void SetSnapshotPrefix(const std::string& prefix);

  // For hosts that only know where the pointer is now.
  void OnPointerMoved(const math::Vec2& position) {
    const math::Vec2 previous = m_LastMove;
    m_LastMove = position;
    OnMouseMove(previous, position);
  }

  GameBase* GetGame() const { return m_Game; }
  const math::Vec2& GetPointer() const { return m_Pointer; }
  const math::Vec2& GetRenderOrigin() const { return m_RenderOrigin; }
  float GetRenderScale() const { return m_RenderScale; }
  const std::string& GetHelpLine() const { return m_HelpLine; }

  // Snapshots are written only once a folder is given (the developer build
  // gives the user folder's editor/autosave/); the prefix is shared by the
  // editors of the run, as are the index and count.
  static void SetSnapshotFolder(const std::string& folder) { s_SnapshotFolder = folder; }
  static const std::string& GetSnapshotFolder() { return s_SnapshotFolder; }
  static int32_t GetSnapshotIndex() { return s_SnapshotIndex; }
  static int32_t GetSnapshotCount() { return s_SnapshotCount; }
  static void ResetSnapshots() { s_SnapshotIndex = s_SnapshotCount = 0; }
  // Empty when snapshots are off.
  static std::string SnapshotPath(int32_t index);
  static void SetFileDialog(FileDialogFn dialog);
  // The open or save dialog, answered through the callback: at once from the desktop's
  // chooser (or a test's), or once the editor's own dialog is confirmed when
  // no desktop chooser is installed. Never called when cancelled.
  using FileAnswer = std::function<void(const std::string& path)>;
  void AskFileThen(bool save, const std::string& extension, const std::string& title, const std::string& folder,
                   FileAnswer answer);
  // The editor's own dialog while it is open, else null.
  EditorFileDialog* GetFileDialog() const;
  // While set, closing an editor leaves the sprite images alone.
  static void SetShuttingDown(bool on) { s_ShuttingDown = on; }

  EditorBrush* m_Brush = nullptr;
  GameBase* m_Game;
  EditorPlugin* m_Plugin = nullptr;
  math::Vec2 m_Pointer{0.0f, 0.0f};
  bool m_SnapToGrid = false;
  math::Vec2 m_GridOrigin{0.0f, 0.0f};
  math::Vec2 m_GridCell;
  std::string m_HelpText = kDefaultHelp;
  math::Vec2 m_HelpPos{0.01f, 0.1f};
  bool m_ShowHelp = true;
  bool m_RepeatPressWhileHeld = true;
  bool m_ShowDebug = true;
  UISelection* m_Selection = nullptr;
  math::Vec2 m_RenderOrigin{0.0f, 0.0f};
  float m_RenderScale = 1.0f;
  num::NamedSet<CreateBrushData*> m_Brushes;
  std::string m_FileExtension = "lua";
  std::string m_FileFolder;
  bool m_Autosave = false;
  math::Counter m_KeyRepeat{0.0f};

 protected:
  // Deletes the list and the brush without any hook (Space, F9, F10).
  void DropBrushAndSelection();
  // A failed save or load is shown under the help text until the next one.
  void ReportFile(bool ok, const char* what, const std::string& path);

 private:
  static std::string s_SnapshotFolder;
  static std::string s_SnapshotPrefix;
  static int32_t s_SnapshotIndex;
  static int32_t s_SnapshotCount;
  static FileDialogFn s_FileDialog;
  static bool s_ShuttingDown;

  math::Vec2 m_LastMove{0.0f, 0.0f};
  std::string m_HelpLine;
  std::unique_ptr<EditorFileDialog> m_FileDialog;
  // The index the constructor's snapshot took, -1 without one.
  int32_t m_OpeningSnapshot = -1;
};

}  // namespace editor
