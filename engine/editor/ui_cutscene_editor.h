#pragma once
// The editor of a UI cutscene while the game runs: elements are made (N),
// picked and deleted on the canvas or on their timeline rows, hidden (X),
// bound to widgets of the cutscene's panel, placed, sized and turned, and
// keyed at the timeline's current frame by four brushes: L chooses the
// panel, 1 the element's settings (ui_cutscene_widget_brush.h), 2 its colour
// keys, 3 copies another element's animation (ui_cutscene_clone_brush.h).
// Positions are fractions of the render size, shown as whole pixels.

#include <cstdint>
#include <string>

#include "engine/cutscene/ui_cutscene.h"
#include "engine/editor/base/editor_brush.h"
#include "engine/editor/base/editor_plugin.h"
#include "engine/editor/color_picker_brush.h"
#include "engine/editor/cutscene_timeline_editor.h"
#include "engine/editor/video_editor.h"
#include "engine/ui/ui_code_panel.h"

namespace cutscene {

class UICutsceneEditor : private EntryGameHolder, public editor::EditorPlugin, public UICutsceneEditorLink {
 public:
  static constexpr const char* kHelp =
      "UI CUTSCENE EDITOR\n\t\t\t\t\t\t\t\nN : New Widget\t\t\t\t\nL : Load the UI panel\t\t\n"
      "S : Show/Hide the actual ui\nZ : Zoom screen\t\t\t\n\t\t\t\t\t\t\t\n1 : Setup widget data \n"
      "2 : Setup widget Color keys\n3 : Clona animation\n";
  static constexpr const char* kDeleteQuestion = "Delete UI Group?";

  UICutsceneEditor(int32_t owner, UICutscene* cutscene);
  ~UICutsceneEditor() override;

  void Tick(float dt) override;
  void Render(const math::Vec2& origin, float scale) override;
  bool OnKeyDown(int32_t key) override;
  void OnKeyHeld(int32_t key) override;
  void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override;
  void OnMouseHeld(int32_t button, const math::Vec2& position) override;
  void OnMousePress(int32_t button, const math::Vec2& position) override;
  bool OnMouseRelease(int32_t button, const math::Vec2& position) override;
  void OnMouseWheel(int32_t steps, const math::Vec2& position) override;
  void Activate() override;
  void OnClose() override;
  virtual void Reset();

  void OnElementsCleared() override { Reset(); }
  void OnElementsLoaded() override { SetCutscene(m_Cutscene); }
  void MoveToFrame(int32_t frame) override { m_Timeline.SetFrame(frame); }

  void SetCutscene(UICutscene* cutscene);
  void OnTimelineFrame(int32_t frame);
  void RenameSelectedTrack();
  // The "Yesno" popup; the handler runs only on Yes.
  // False when the question could not be shown.
  static bool AskYesNo(const std::string& text, const ui::UIWidget::EventHandler& yes,
                       const ui::UIWidget::EventHandler& no = ui::UIWidget::EventHandler());

  UICutscene* GetCutscene() const { return m_Cutscene; }
  UICutsceneElement* GetSelected() const { return m_Selected; }
  void SetSelected(UICutsceneElement* element) { m_Selected = element; }
  CutsceneTimelineEditor& GetTimeline() { return m_Timeline; }
  int32_t GetFrame() const { return m_Timeline.GetFrame(); }

  // The number the next new element's name takes; shared by every editor of the run.
  static int32_t s_ElementCounter;
  // Saves go to that folder's dialog (the developer build gives the user folder's editor/).
  static void SetDialogFolder(const std::string& folder) { s_DialogFolder = folder; }

 private:
  static void FrameChanged(int32_t frame, void* self);
  void NewElement();
  void DeleteSelected(int32_t event, ui::UIWidget* widget);
  void KeepSelected(int32_t event, ui::UIWidget* widget);
  // The delete question is open; its answers call back into this editor.
  bool m_Asking = false;
  // A right press asks to delete the element; a left one picks it.
  void PickElement(UICutsceneElement* element, int32_t button);
  // The element named like the timeline's selected row, when that row changed.
  void FollowTimelineSelection(int32_t before);

  UICutscene* m_Cutscene;
  UICutsceneElement* m_Selected = nullptr;
  CutsceneTimelineEditor m_Timeline;
  std::string m_HelpCopy;
  static int32_t s_LastFrame;
  static bool s_LastFrameSet;
  static std::string s_DialogFolder;
};

// A code-built panel in the "Default" font.
class UIBrushPanel : public ui::UICodePanel {
 public:
  std::string GetFontName() override { return "Default"; }
};

// The base of the element brushes: the editor's selected element at creation
// and an optional panel removed with the brush.
class UICutsceneBrush : public editor::EditorBrush {
 public:
  explicit UICutsceneBrush(editor::EditorMain* owner);
  ~UICutsceneBrush() override;

  void OnLeftClick() override;
  virtual void OnPanelBuilt() {}

  UICutsceneEditor* Editor() const;
  UICutsceneElement* GetTarget() const { return m_Target; }
  UIBrushPanel* GetPanel() const { return m_Panel; }
  ui::UIWidget* PanelWidget(const std::string& name) const;

 protected:
  UIBrushPanel* BuildPanel(const std::string& name);
  // Sets the help text; without a target the brush ends and no panel is built (null).
  UIBrushPanel* BeginPanel(const char* help, const std::string& name);
  // At the screen's top left, fitted to its contents and shown.
  void ShowPanel();
  static void DropTextFocus();
  static bool HasTextFocus();

  UIBrushPanel* m_Panel = nullptr;
  UICutsceneElement* m_Target = nullptr;
  math::Vec2 m_LastCursor{0.0f, 0.0f};
};

// L: the cutscene's panel, chosen from the UI manager's panels.
class UISetUIBrush : public UICutsceneBrush {
 public:
  explicit UISetUIBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& /*origin*/, float /*scale*/) override {}
  void OnSelect(const std::string& name) override;
};

// 2: colour keys of the selected element.
class UIColorBrush : public editor::ColorPickerBrush {
 public:
  static constexpr const char* kHelp = "LMB: Click on the wheel / color to select colors\n1:\tKey Color\n";

  explicit UIColorBrush(editor::EditorMain* owner);

  void OnColorChanged(float r, float g, float b, float a) override;
  void OnColorChosen(float r, float g, float b, float a) override;
  bool OnKey(int32_t key) override;

  math::Vec4 m_Colour{0.0f, 0.0f, 0.0f, 0.0f};
  UICutsceneElement* m_Target = nullptr;
};

// Follows a widget change: every "Pos" key moves by (new position - old
// position) + (new size - old size) / 2, every "Size" key scales by new size /
// old size, each when asked.
void FitKeysToWidget(CutsceneTimeline& timeline, const math::Vec2& oldPos, const math::Vec2& oldSize,
                     const math::Vec2& newPos, const math::Vec2& newSize, bool movePos, bool scaleSize);

// Makes the UI cutscenes open this editor; its saves start in the folder.
void InstallUICutsceneEditor(const std::string& dialogFolder);

}  // namespace cutscene
