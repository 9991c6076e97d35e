/*
 * Edits a UI cutscene by keeping three things in step: its elements, the rows of a timeline panel
 * and the current selection. Each row carries an element's name, its timeline and the element
 * itself, and selections made in the timeline are matched back to elements by name. Input goes to
 * the base editor first, which may open or close a brush; the timeline then gets mouse input and
 * held keys only while no brush is open. Frame changes reach the cutscene and the open brush.
 * Deleting an element goes through a yes/no popup whose answer arrives later.
 */
#include "engine/editor/ui_cutscene_editor.h"

#include <cstdio>
#include <vector>

#include "engine/editor/editor_textselect.h"
#include "engine/editor/ui_cutscene_clone_brush.h"
#include "engine/editor/ui_cutscene_widget_brush.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/lang/strman.h"
#include "engine/math/color.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"

namespace cutscene {

using math::Vec2;
using Handler = ui::UIWidget::EventHandler;

// Shared by every editor of this class, so numbering goes on from one editor to the next.
int32_t UICutsceneEditor::s_ElementCounter = 1;
// The frame seen by the latest Tick, also shared. The flag below makes the very first Tick record
// a frame without reporting a change.
int32_t UICutsceneEditor::s_LastFrame = 0;
bool UICutsceneEditor::s_LastFrameSet = false;
std::string UICutsceneEditor::s_DialogFolder;

namespace {

editor::EditorBrush* MakeSetUIBrush(editor::EditorMain* e) { return new UISetUIBrush(e); }
editor::EditorBrush* MakeWidgetBrush(editor::EditorMain* e) { return new UIEditWidgetBrush(e); }
editor::EditorBrush* MakeColorBrush(editor::EditorMain* e) { return new UIColorBrush(e); }
editor::EditorBrush* MakeCloneBrush(editor::EditorMain* e) { return new UICutsceneCloneAnim(e); }
editor::EditorMain* MakeEditor(UICutscene* cutscene) { return new UICutsceneEditor(0, cutscene); }

std::u16string Text(const std::string& key) {
  // The key itself is the fallback, so a missing translation shows the key instead of nothing.
  return lang::StrMan::Instance().GetString(key, util::Utf8ToWide(key));
}

// Null when the owner is null or another kind of editor.
UICutsceneEditor* EditorOf(editor::EditorMain* owner) { return dynamic_cast<UICutsceneEditor*>(owner); }

}  // namespace

// ---- the editor ----

UICutsceneEditor::UICutsceneEditor(int32_t /*owner*/, UICutscene* cutscene)
    : EntryGameHolder(cutscene), EditorPlugin(&m_EntryGame), m_Cutscene(cutscene), m_Timeline(this) {
  m_HelpText = kHelp;
  m_HelpCopy = kHelp;
  // Read once, here: the folder has to be set before the editor is made.
  m_FileFolder = s_DialogFolder;
  // A held button is no new press: a repeat would restart key drags and ask again to delete.
  m_RepeatPressWhileHeld = false;
  RegisterBrush("UISetUIBrush", 'L', &MakeSetUIBrush);
  RegisterBrush("UIEditWidgetBrush", '1', &MakeWidgetBrush);
  RegisterBrush("UIColorBrush", '2', &MakeColorBrush);
  RegisterBrush("UICutsceneCloneAnim", '3', &MakeCloneBrush);
  SetCutscene(cutscene);
}

UICutsceneEditor::~UICutsceneEditor() {
  // The brushes point at elements and panels: they go before the rest.
  SetBrush(nullptr);
  // An open delete question would answer into this editor once it is gone.
  if (m_Asking) gameflow::UIPopupManager::Instance().HidePopup("Yesno", 0, 0, true);
  // At shutdown the manager may be gone, or may no longer know this panel, so both are checked
  // before hiding it.
  if (m_Timeline.GetPanel() != nullptr && ui::UIManager::IsAlive() &&
      ui::UIManager::Instance().IsPanel(m_Timeline.GetPanel()))
    m_Timeline.GetPanel()->Hide();
}

void UICutsceneEditor::SetCutscene(UICutscene* cutscene) {
  m_Cutscene = cutscene;
  // The timeline calls back with this pointer, which FrameChanged casts back to the editor.
  m_Timeline.SetFrameCallback(&UICutsceneEditor::FrameChanged, this);
  // A second call (after a load) shows the cutscene's elements afresh.
  if (m_Timeline.GetRowCount() > 0) m_Timeline.Clear();
  // After a load the old pointer may refer to an element that has been replaced, so it is dropped
  // before the new ones are read.
  m_Selected = nullptr;
  if (m_Cutscene == nullptr) return;
  for (UICutsceneElement* element : m_Cutscene->GetElements()) {
    // The element goes along as the row's user value; hiding with X reads it back from there.
    m_Timeline.AddRow(element->m_Name, &element->GetTimeline(), element);
  }
  if (!m_Cutscene->GetElements().empty()) {
    m_Selected = m_Cutscene->GetElements().front();
    // Rows were added in element order, so row 0 belongs to the front element selected above.
    m_Timeline.Select(0);
  }
}

void UICutsceneEditor::Reset() {
  m_Timeline.Clear();
  m_Selected = nullptr;
  SetBrush(nullptr);
}

void UICutsceneEditor::FrameChanged(int32_t frame, void* self) {
  static_cast<UICutsceneEditor*>(self)->OnTimelineFrame(frame);
}

void UICutsceneEditor::OnTimelineFrame(int32_t frame) {
  // The cutscene moves first, so the brush sees the elements as they are at the new frame.
  if (m_Cutscene != nullptr) m_Cutscene->SetFrame(frame);
  if (m_Brush != nullptr) m_Brush->OnFrameChanged(frame);
}

void UICutsceneEditor::RenameSelectedTrack() {
  CutsceneTimelineEditor::Row* row = m_Timeline.GetSelectedRow();
  if (m_Selected == nullptr || row == nullptr) return;
  // Rows find their elements by name, so a renamed element must pass its new name to its row. The
  // selected row has to be the one of the selected element.
  row->m_Name = m_Selected->m_Name;
  m_Timeline.SelectByName(row->m_Name);
}

// Returns at once, telling only whether the popup opened; the answer comes later through one of
// the handlers.
bool UICutsceneEditor::AskYesNo(const std::string& text, const Handler& yes, const Handler& no) {
  gameflow::UIPopupManager::YesNoRequest request;
  request.m_Text = util::Utf8ToWide(text);
  request.m_Yes = yes;
  request.m_No = no;
  request.m_YesLabel = Text("YES_TXT");
  request.m_NoLabel = Text("NO_TXT");
  // The destructor hides the popup by this same name.
  request.m_PopupName = "Yesno";
  return gameflow::UIPopupManager::Instance().StartYesNo(request) != nullptr;
}

// ---- elements ----

void UICutsceneEditor::NewElement() {
  // Needs a cutscene; OnKeyDown calls this only when there is one.
  auto* element = new UICutsceneElement(m_Cutscene);
  m_Cutscene->AddElement(element);
  m_Selected = element;
  m_Timeline.SelectByName(element->m_Name);
  char name[32];
  // Gives GROUP_1, GROUP_2 and so on, counting up even when earlier groups have been deleted.
  std::snprintf(name, sizeof name, "GROUP_%i", static_cast<int>(s_ElementCounter++));
  element->SetName(name);
  // Added after SetName, because the row takes the name at this point.
  m_Timeline.AddRow(element->m_Name, &element->GetTimeline(), element);
  // The new row is the last one: with four rows, index 3 is selected.
  m_Timeline.Select(m_Timeline.GetRowCount() - 1);
}

void UICutsceneEditor::KeepSelected(int32_t, ui::UIWidget*) { m_Asking = false; }

void UICutsceneEditor::DeleteSelected(int32_t, ui::UIWidget*) {
  m_Asking = false;
  // The selection can be lost while the question is open, since Tick drops a hidden element.
  if (m_Selected == nullptr || m_Cutscene == nullptr) return;
  // The row refers to the element's timeline, so it must go before the element is deleted. The
  // selection is cleared afterwards, as it would point at a deleted element.
  m_Timeline.RemoveRow(&m_Selected->GetTimeline());
  m_Timeline.ResetDrags();
  m_Cutscene->DeleteElement(m_Selected);
  m_Selected = nullptr;
  m_Timeline.Select(-1);
}

void UICutsceneEditor::PickElement(UICutsceneElement* element, int32_t button) {
  m_Selected = element;
  // Button 1 asks to delete the element; any other button selects its row. The element becomes the
  // selection before the question, since DeleteSelected acts on m_Selected when the answer comes.
  if (button == 1) {
    // Remembers an open question, so that the destructor can close it.
    m_Asking = AskYesNo(kDeleteQuestion, Handler(this, &UICutsceneEditor::DeleteSelected),
                        Handler(this, &UICutsceneEditor::KeepSelected));
  } else {
    m_Timeline.SelectByName(element->m_Name);
  }
}

void UICutsceneEditor::FollowTimelineSelection(int32_t before) {
  // Acts only if the index differs from the one read before the input. If it was 0 and a press
  // selects row 2, the element named by row 2 is selected; an unknown name leaves the selection
  // alone.
  if (m_Timeline.GetSelectedIndex() == before || m_Cutscene == nullptr) return;
  if (CutsceneTimelineEditor::Row* row = m_Timeline.GetSelectedRow()) {
    if (UICutsceneElement* element = m_Cutscene->FindElement(row->m_Name)) m_Selected = element;
  }
}

// ---- input ----

bool UICutsceneEditor::OnKeyDown(int32_t key) {
  // Read before the base call, which may itself open or close a brush.
  const bool hadBrush = m_Brush != nullptr;
  const bool used = EditorMain::OnKeyDown(key);
  // Undo and redo reload the cutscene; the same press must not also reach the timeline.
  if (used && !hadBrush && input::IsCtrlDown() && (key == 'Z' || key == 'X')) return true;
  // Letters typed into a text field must not act as commands here or reach the timeline.
  if (ui::UIManager::Instance().GetFocusedText() != nullptr) return used;
  // Tested afresh: the base call may just have opened a brush with this key. Apart from a
  // successful X, the commands below do not stop the key from going on to the timeline.
  if (m_Brush == nullptr && m_Cutscene != nullptr) {
    switch (key) {
      case 'N':
        NewElement();
        break;
      case 'S':
        m_Cutscene->m_ShowPanelInEditor = !m_Cutscene->m_ShowPanelInEditor;
        break;
      case 'Z':
        m_Cutscene->m_CentredEditorView = !m_Cutscene->m_CentredEditorView;
        break;
      case 'X': {
        // The outlines are drawn where the elements show, so the pointer is tested as it is.
        UICutsceneElement* element = m_Cutscene->ElementAt(GetPointer());
        if (element == nullptr) {
          // With no element under the pointer, a timeline row under it is taken instead, so a
          // hidden element can be shown again from its row.
          if (CutsceneTimelineEditor::Row* row = m_Timeline.FindRowAt(GetPointer()))
            element = static_cast<UICutsceneElement*>(row->m_UserValue);
        }
        if (element != nullptr) {
          element->m_Hidden = !element->m_Hidden;
          return true;
        }
        break;
      }
      default:
        break;
    }
  }
  // Set on each key press to match the brush, because the timeline still receives the key while a
  // brush is open.
  m_Timeline.SetKeysDisabled(m_Brush != nullptr);
  const int32_t before = m_Timeline.GetSelectedIndex();
  m_Timeline.OnKeyDown(key);
  FollowTimelineSelection(before);
  return used;
}

void UICutsceneEditor::OnKeyHeld(int32_t key) {
  EditorMain::OnKeyHeld(key);
  // Checked after the base call, so a brush opened by this very input already keeps it from the
  // timeline. The mouse handlers follow the same order.
  if (m_Brush == nullptr) m_Timeline.OnKeyHeld(key);
}

void UICutsceneEditor::OnMouseMove(const Vec2& previous, const Vec2& position) {
  EditorMain::OnMouseMove(previous, position);
  if (m_Brush == nullptr) m_Timeline.OnMouseMove(position);
}

void UICutsceneEditor::OnMouseHeld(int32_t button, const Vec2& position) {
  EditorMain::OnMouseHeld(button, position);
  if (m_Brush == nullptr) m_Timeline.OnMouseDrag(position);
}

void UICutsceneEditor::OnMousePress(int32_t button, const Vec2& position) {
  EditorMain::OnMousePress(button, position);
  if (m_Brush != nullptr || m_Cutscene == nullptr) return;
  // The panel is tested first, so a press on it does not also pick an element lying behind it.
  if (m_Timeline.IsPointOverPanel(position)) {
    if (button == 1) {
      // Button 1 on a row asks to delete that row's element and stops there. On a part of the
      // panel without a row, the press goes on to the timeline.
      if (CutsceneTimelineEditor::Row* row = m_Timeline.FindRowAt(position)) {
        if (UICutsceneElement* element = m_Cutscene->FindElementOwning(row->m_Timeline)) {
          PickElement(element, 1);
          return;
        }
      }
    }
    const int32_t before = m_Timeline.GetSelectedIndex();
    m_Timeline.OnMousePress(button, position);
    FollowTimelineSelection(before);
    return;
  }
  if (UICutsceneElement* element = m_Cutscene->ElementAt(position)) PickElement(element, button);
}

bool UICutsceneEditor::OnMouseRelease(int32_t button, const Vec2& position) {
  const bool used = EditorMain::OnMouseRelease(button, position);
  if (m_Brush != nullptr) return used;
  return m_Timeline.OnMouseRelease(position);
}

void UICutsceneEditor::OnMouseWheel(int32_t steps, const Vec2& position) {
  EditorMain::OnMouseWheel(steps, position);
  if (m_Brush == nullptr) m_Timeline.OnMouseWheel(steps, position);
}

// ---- the frame ----

void UICutsceneEditor::Tick(float dt) {
  // A hidden element cannot stay selected, so X on the selected one also clears the selection.
  if (m_Selected != nullptr && m_Selected->m_Hidden) m_Selected = nullptr;
  EditorMain::Tick(dt);
  m_Timeline.Tick(dt);
  if (m_Timeline.TakeRowsReordered() && m_Cutscene != nullptr &&
      m_Timeline.GetRowCount() == static_cast<int32_t>(m_Cutscene->GetElements().size())) {
    // Only a full set of rows reorders: the cutscene deletes elements no name keeps.
    std::vector<std::string> order;
    // The rows' names in their new order are what the cutscene sorts its elements by, so each must
    // still match its element's name.
    for (const auto& row : m_Timeline.GetRows()) order.push_back(row->m_Name);
    m_Cutscene->ReorderElements(order);
  }
  const int32_t frame = m_Timeline.GetFrame();
  if (!s_LastFrameSet) {
    s_LastFrame = frame;
    s_LastFrameSet = true;
  }
  // Tells an open brush of a frame that differs from the one seen in the previous Tick.
  if (frame != s_LastFrame && m_Brush != nullptr) m_Brush->OnFrameChanged(frame);
  s_LastFrame = frame;
}

void UICutsceneEditor::Render(const Vec2& origin, float scale) {
  EditorMain::Render(origin, scale);
  if (m_Cutscene != nullptr) {
    for (const auto& row : m_Timeline.GetRows()) {
      // Copied before each drawing, so a row dims or brightens as soon as its element is hidden or
      // shown.
      if (UICutsceneElement* element = m_Cutscene->FindElementOwning(row->m_Timeline)) row->m_Dimmed = element->m_Hidden;
    }
  }
  m_Timeline.Render();
  // Drawn after the timeline.
  if (m_Selected != nullptr) m_Selected->DrawOutline(origin, scale);
}

void UICutsceneEditor::Activate() {
  EditorMain::Activate();
  if (m_Timeline.GetPanel() != nullptr) m_Timeline.GetPanel()->Show();
}

void UICutsceneEditor::OnClose() {
  // The panel is only hidden, so Activate can show it again.
  if (m_Timeline.GetPanel() != nullptr && ui::UIManager::Instance().IsPanel(m_Timeline.GetPanel()))
    m_Timeline.GetPanel()->Hide();
}

// ---- the brushes' base ----

UICutsceneBrush::UICutsceneBrush(editor::EditorMain* owner) : EditorBrush(owner) {
  // Taken once, when the brush opens; a later change of selection does not move the brush to
  // another element. It is null if nothing was selected.
  if (UICutsceneEditor* e = Editor()) m_Target = e->GetSelected();
  m_LastCursor = GetCursorPos();
}

// The brush owns its panel; deleting null is harmless for brushes that built none.
UICutsceneBrush::~UICutsceneBrush() { delete m_Panel; }

UICutsceneEditor* UICutsceneBrush::Editor() const { return EditorOf(m_Owner); }

void UICutsceneBrush::OnLeftClick() {
  // A click on the UI itself keeps the text focus, so a field in the panel can be clicked and
  // typed into. A click elsewhere drops it.
  if (m_Owner == nullptr || ui::UIManager::Instance().IsPointOverImage(m_Owner->GetPointer())) return;
  DropTextFocus();
}

void UICutsceneBrush::DropTextFocus() {
  if (ui::UIManager::IsAlive()) ui::UIManager::Instance().SetTextFocus(nullptr);
}

bool UICutsceneBrush::HasTextFocus() {
  return ui::UIManager::IsAlive() && ui::UIManager::Instance().GetFocusedText() != nullptr;
}

UIBrushPanel* UICutsceneBrush::BuildPanel(const std::string& name) {
  // The old panel goes before a new one is created, possibly under the same name.
  delete m_Panel;
  m_Panel = new UIBrushPanel();
  m_Panel->m_RemovePanelOnTeardown = true;
  m_Panel->CreatePanel(name, Vec2(0.0f, 0.0f), nullptr);
  return m_Panel;
}

// For a brush's constructor: returns the empty panel to fill, or null without a selected element.
// In that case the brush is already marked done and the constructor should simply return.
UIBrushPanel* UICutsceneBrush::BeginPanel(const char* help, const std::string& name) {
  m_HelpText = help;
  if (m_Target == nullptr) {
    m_Done = true;
    return nullptr;
  }
  return BuildPanel(name);
}

// Call once the widgets have been added: it places and fits the panel, then runs OnPanelBuilt.
void UICutsceneBrush::ShowPanel() {
  if (m_Panel == nullptr || m_Panel->GetPanel() == nullptr) return;
  m_Panel->GetPanel()->SetPosition(Vec2(0.01f, 0.01f));
  m_Panel->Fit(false);
  OnPanelBuilt();
}

ui::UIWidget* UICutsceneBrush::PanelWidget(const std::string& name) const {
  ui::UIWidget* panel = m_Panel != nullptr ? m_Panel->GetPanel() : nullptr;
  // Null without a panel or without a child of that name, so callers have to check.
  return panel != nullptr ? panel->FindChildByName(name) : nullptr;
}

// ---- L: the panel ----

UISetUIBrush::UISetUIBrush(editor::EditorMain* owner) : UICutsceneBrush(owner) {
  std::vector<std::string> names;
  for (const ui::UIWidget* panel : ui::UIManager::Instance().GetPanels()) names.push_back(panel->GetName());
  // The chosen name comes back through OnSelect.
  if (editor::TextSelect* list = m_Owner->OpenTextSelection(this, "UIs")) list->SetEntries(names, false);
}

void UISetUIBrush::OnSelect(const std::string& name) {
  UICutsceneEditor* e = Editor();
  ui::UIWidget* panel = name.empty() ? nullptr : ui::UIManager::Instance().FindPanel(name);
  // The cutscene receives the file the panel came from, not the panel's name. With an empty or
  // unknown name nothing changes, but the brush is still marked done.
  if (panel != nullptr && e != nullptr && e->GetCutscene() != nullptr) e->GetCutscene()->SetUIFile(panel->m_SourceFile);
  m_Done = true;
}

// ---- 2: colour keys ----

UIColorBrush::UIColorBrush(editor::EditorMain* owner) : ColorPickerBrush(owner) {
  m_HelpText = kHelp;
  // This brush derives from the colour picker and not from UICutsceneBrush, so it has to fetch the
  // selected element itself.
  if (UICutsceneEditor* e = EditorOf(owner)) m_Target = e->GetSelected();
}

// Only remembers the colour for the next key; OnColorChosen also applies it to the element.
void UIColorBrush::OnColorChanged(float r, float g, float b, float a) { m_Colour = math::Vec4(r, g, b, a); }

void UIColorBrush::OnColorChosen(float r, float g, float b, float a) {
  m_Colour = math::Vec4(r, g, b, a);
  if (m_Target != nullptr) m_Target->m_Colour = math::ColorToARGB(r, g, b, a);
}

bool UIColorBrush::OnKey(int32_t key) {
  UICutsceneEditor* e = EditorOf(m_Owner);
  if (key != '1' || m_Target == nullptr || e == nullptr) return false;
  // Writes the remembered colour at the current frame of the "Color" track. The element's own
  // m_Colour is not touched here.
  m_Target->GetTimeline().SetVec4Key("Color", e->GetFrame(), m_Colour);
  return true;
}

// ---- shared by the brushes ----

void FitKeysToWidget(CutsceneTimeline& timeline, const Vec2& oldPos, const Vec2& oldSize, const Vec2& newPos,
                     const Vec2& newSize, bool movePos, bool scaleSize) {
  if (movePos) {
    if (TimelineVec2Key* pos = timeline.FindVec2Track("Pos")) {
      // The distance the rectangle's centre moved. From position (0, 0) with size (10, 10) to (20,
      // 0) with (30, 10), it is (20, 0) plus half of (20, 0), so (30, 0). Each key moves by the
      // same amount, which keeps the shape of the path.
      const Vec2 delta = (newPos - oldPos) + (newSize - oldSize) * 0.5f;
      for (auto& key : pos->EditKeys()) key.m_Value += delta;
    }
  }
  // The old size is a divisor, so a zero on either axis leaves both axes unscaled.
  if (scaleSize && oldSize.x != 0.0f && oldSize.y != 0.0f) {
    if (TimelineVec2Key* size = timeline.FindVec2Track("Size")) {
      for (auto& key : size->EditKeys()) {
        // Each axis scales by its own ratio: a key width of 4 with the widget going from 10 to 30
        // becomes 12.
        key.m_Value = Vec2(key.m_Value.x * newSize.x / oldSize.x, key.m_Value.y * newSize.y / oldSize.y);
      }
    }
  }
}

// ---- installation ----

void InstallUICutsceneEditor(const std::string& dialogFolder) {
  // Both settings are static and serve every editor opened later; the constructor copies the
  // folder, so editors already open keep theirs.
  UICutsceneEditor::SetDialogFolder(dialogFolder);
  UICutscene::SetEditorFactory(&MakeEditor);
}

}  // namespace cutscene
