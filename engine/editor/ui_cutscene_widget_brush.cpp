/*
 * Builds the settings panel for one cutscene element and carries values both ways between the two.
 * Panel handlers write straight into the element's live fields, and Refresh reads those fields
 * back into the widgets, positions and sizes as whole pixels. Editing position, size, rotation or
 * sound sets no key by itself: OnKey stores the current values at the timeline's frame. Easings
 * differ, since EasingStep edits the key already standing at that frame. A widget name picked from
 * the list goes to OnSelect, which refits the existing keys to the newly bound widget.
 */
#include "engine/editor/ui_cutscene_widget_brush.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/editor/editor_textselect.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/math/ease.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_manager.h"

namespace cutscene {

using math::Vec2;
using Handler = ui::UIWidget::EventHandler;

namespace {

const Vec2 kCell(-1.0f, -1.0f);

void SetText(ui::UIWidget* widget, const std::string& text) {
  if (widget != nullptr) widget->SetText(text);
}

// The cast cuts towards zero: 0.3 of a 1366 pixel width is 409.8 and shows as 409. Only the text
// loses the remainder; the element keeps its exact fraction until a field is edited.
void SetInteger(ui::UIWidget* widget, float value) {
  if (widget != nullptr) widget->SetTextF("%i", static_cast<int>(value));
}

std::string TextOf(const ui::UIWidget* widget) { return widget != nullptr ? widget->GetText() : std::string(); }

// Depth first, in tree order.
void CollectNames(const ui::UIWidget* widget, std::vector<std::string>& out) {
  // The widget passed in is not listed, only its descendants, and a name that occurs twice is
  // entered twice.
  for (uint32_t i = 0; i < widget->Count(); ++i) {
    const ui::UIWidget* child = widget->GetChild(i);
    out.push_back(child->GetName());
    CollectNames(child, out);
  }
}

}  // namespace

// Without a target BeginPanel returns null and the widget pointers stay null; Refresh then returns
// at once.
UIEditWidgetBrush::UIEditWidgetBrush(editor::EditorMain* owner) : UICutsceneBrush(owner) {
  UIBrushPanel* p = BeginPanel(kHelp, kPanelName);
  if (p == nullptr) return;
  const Vec2 wide = p->SpanSize(2, 1);
  const Vec2 one = p->SpanSize(1, 1);
  const Handler pixels(this, &UIEditWidgetBrush::OnPixels);
  const Handler easing(this, &UIEditWidgetBrush::OnEasingEvent);
  const Handler flag(this, &UIEditWidgetBrush::OnFlag);
  // A label's index is its row, and the controls below repeat those row numbers by hand: Sound is
  // entry 5 and SoundInput sits in row 5. Adding a row means changing the loop's bound as well.
  const char* labels[][2] = {{"Name", "Name"},          {"WidgetTxt", "Widget"},
                             {"PositionTxt", "Position"}, {"SizeTxt", "Size"},
                             {"RotationTxt", "Rotation"}, {"SoundTxt", "Sound"},
                             {"PosEasingTxt", "Pos Easing"}, {"SizeEasingTxt", "Size Easing"},
                             {"RotEasingTxt", "Rotation Easing"}, {"WithChildrenTxt", "Recursive"},
                             {"AdditiveTxt", "Additive"}, {"MovableTxt", "Movable"}};
  for (int32_t row = 0; row < 12; ++row) p->AddLabel(labels[row][0], labels[row][1], p->CellPosition(0, row), kCell);
  m_Name = p->AddTextInput("NameInput", p->CellPosition(1, 0), wide, Handler(this, &UIEditWidgetBrush::OnName));
  p->AddButton("ResetPos", "ResetPos", p->CellPosition(1, 1), kCell, Handler(this, &UIEditWidgetBrush::OnResetPos));
  m_SetWidget =
      p->AddButton("SetWidget", "SetWidget", p->CellPosition(2, 1), wide, Handler(this, &UIEditWidgetBrush::OnSetWidget));
  m_PosX = p->AddTextInput("PosX", p->CellPosition(1, 2), kCell, pixels);
  m_PosY = p->AddTextInput("PosY", p->CellPosition(2, 2), kCell, pixels);
  p->AddLabel("pos_px", "px", p->CellPosition(3, 2), kCell);
  m_SizeX = p->AddTextInput("SizeX", p->CellPosition(1, 3), kCell, pixels);
  m_SizeY = p->AddTextInput("SizeY", p->CellPosition(2, 3), kCell, pixels);
  p->AddLabel("size_px", "px", p->CellPosition(3, 3), kCell);
  m_Rotation = p->AddTextInput("Rotation", p->CellPosition(1, 4), kCell, Handler(this, &UIEditWidgetBrush::OnRotation));
  m_SoundInput = p->AddTextInput("SoundInput", p->CellPosition(1, 5), wide, Handler(this, &UIEditWidgetBrush::OnSound));
  // Must keep the order of m_Easings (Pos, Size, Rotation), because one index picks both the
  // widget names and the track. The rows land at 6, 7 and 8, beside their labels.
  const char* easingNames[][3] = {{"PosEasingFunc", "PosEasingMode", "PosEasingParam1"},
                                  {"SizeEasingFunc", "SizeEasingMode", "SizeEasingParam1"},
                                  {"RotEasingFunc", "RotEasingMode", "RotEasingParam1"}};
  for (int32_t i = 0; i < 3; ++i) {
    Easing& e = m_Easings[i];
    e.m_Curve = p->AddButton(easingNames[i][0], easingNames[i][0], p->CellPosition(1, 6 + i), one, easing);
    e.m_Mode = p->AddButton(easingNames[i][1], easingNames[i][1], p->CellPosition(2, 6 + i), one, easing);
    e.m_Param = p->AddTextInput(easingNames[i][2], p->CellPosition(3, 6 + i), kCell, easing);
  }
  m_WithChildren = p->AddCheckBox("WithChildren", p->CellPosition(1, 9), flag, false);
  m_Additive = p->AddCheckBox("Additive", p->CellPosition(1, 10), flag, false);
  m_Movable = p->AddCheckBox("Movable", p->CellPosition(1, 11), flag, false);
  ShowPanel();
  Refresh();
}

// Runs before the base destructor, so text focus is dropped before the panel is removed.
UIEditWidgetBrush::~UIEditWidgetBrush() { DropTextFocus(); }

// ---- the panel ----

void UIEditWidgetBrush::Refresh() {
  if (m_Target == nullptr || m_Panel == nullptr) return;
  UICutsceneElement& e = *m_Target;
  // The stored name shows only while a widget is really bound; otherwise the button carries the
  // prompt.
  SetText(m_SetWidget, e.GetWidget() != nullptr ? e.m_WidgetName : std::string("Set Widget"));
  const Vec2 px = Graphics::Screen().RenderPixels();
  SetInteger(m_PosX, e.m_Pos.x * px.x);
  SetInteger(m_PosY, e.m_Pos.y * px.y);
  SetInteger(m_SizeX, e.m_Size.x * px.x);
  SetInteger(m_SizeY, e.m_Size.y * px.y);
  SetInteger(m_Rotation, e.m_Rotation);
  SetText(m_Name, e.m_Name);
  if (m_WithChildren != nullptr) m_WithChildren->SetChecked(e.m_WithChildren);
  if (m_Additive != nullptr) m_Additive->SetChecked(e.m_Additive);
  if (m_Movable != nullptr) m_Movable->SetChecked(e.m_Movable);
  std::string sound;
  const UICutsceneEditor* editor = Editor();
  const int32_t frame = editor != nullptr ? editor->GetFrame() : 0;
  TimelineAbstractBase* track = e.GetTimeline().FindTimeline("Sound");
  // The sound shows only for a key on exactly this frame, else the field is blank. m_Sound is left
  // alone, so key 4 still writes the sound last entered.
  if (track == nullptr || !track->HasKeyAt(frame) || !e.GetTimeline().GetString("Sound", frame, sound)) sound.clear();
  SetText(m_SoundInput, sound);
  for (Easing& easing : m_Easings) EasingStep(easing, Change::None);
}

// Blanks the easing's texts, applies the change to the key at the current frame, then shows the
// result. With no key there, it stops after the blanking. Change::None only displays.
void UIEditWidgetBrush::EasingStep(Easing& easing, Change change) {
  SetText(easing.m_Curve, "");
  SetText(easing.m_Mode, "");
  // A parameter change reads its number from this field further down, so the text must survive
  // until then.
  if (change != Change::Param) SetText(easing.m_Param, "");
  UICutsceneEditor* editor = Editor();
  if (m_Target == nullptr || editor == nullptr) return;
  CutsceneTimeline& timeline = m_Target->GetTimeline();
  const int32_t frame = editor->GetFrame();
  KeyEasing value;
  if (!timeline.GetKeyEasing(easing.m_Track, frame, value)) return;
  if (change != Change::None) {
    auto ease = static_cast<uint32_t>(value.m_Easing);
    if (change == Change::Curve) ease = math::NextEaseType(ease, 1);
    if (change == Change::Mode) ease = math::NextEaseMode(ease);
    if (change == Change::Param) value.m_EasingParam1 = static_cast<float>(std::atof(TextOf(easing.m_Param).c_str()));
    value.m_Easing = static_cast<int32_t>(ease);
    timeline.SetKeyEasing(easing.m_Track, frame, value);
  }
  // The brackets mark where to split: a text like "Cubic[In]" has them at 5 and 8, giving "Cubic"
  // for the curve and the 2 characters from 6, "In", for the mode. Without a bracket the whole
  // text goes to the curve and the mode stays blank.
  const std::string text = math::FormatEase(static_cast<uint32_t>(value.m_Easing), "[", "]");
  const size_t open = text.find('[');
  const size_t close = text.find(']', open == std::string::npos ? 0 : open);
  SetText(easing.m_Curve, text.substr(0, open));
  if (open != std::string::npos) SetText(easing.m_Mode, text.substr(open + 1, close - open - 1));
  if (easing.m_Param != nullptr) easing.m_Param->SetTextF("%.3f", static_cast<double>(value.m_EasingParam1));
}

// The three easings share this handler, so the sender's pointer tells which track and which part
// to change.
void UIEditWidgetBrush::OnEasing(ui::UIWidget* widget) {
  for (Easing& easing : m_Easings) {
    if (widget == easing.m_Curve) EasingStep(easing, Change::Curve);
    if (widget == easing.m_Mode) EasingStep(easing, Change::Mode);
    if (widget == easing.m_Param) EasingStep(easing, Change::Param);
  }
}

void UIEditWidgetBrush::OpenWidgetList() {
  UICutsceneEditor* editor = Editor();
  UICutscene* cutscene = editor != nullptr ? editor->GetCutscene() : nullptr;
  UICutsceneHolder* holder = cutscene != nullptr ? cutscene->GetHolder() : nullptr;
  // The holder's panel is dereferenced below, so a panel that is no longer live ends the call
  // here.
  if (holder == nullptr || !holder->HasLivePanel()) return;
  std::vector<std::string> names;
  CollectNames(holder->m_Panel, names);
  if (editor::TextSelect* list = m_Owner->OpenTextSelection(this, "Widgets")) list->SetEntries(names, false);
}

// ---- panel handlers ----

void UIEditWidgetBrush::OnName(int32_t, ui::UIWidget* widget) {
  if (m_Target == nullptr) return;
  m_Target->SetName(TextOf(widget));
  if (UICutsceneEditor* editor = Editor()) editor->RenameSelectedTrack();
  // OnKey ignores keys while a text field has focus; dropping it lets the number keys set keys
  // again.
  DropTextFocus();
}

void UIEditWidgetBrush::OnResetPos(int32_t, ui::UIWidget*) {
  if (m_Target == nullptr) return;
  m_Target->Bind();
  // The element's values may differ after binding, so the fields are read again.
  Refresh();
}

void UIEditWidgetBrush::OnSetWidget(int32_t, ui::UIWidget*) { OpenWidgetList(); }

// Serves four fields and turns pixels back into fractions: 320 entered in PosX at a width of 1280
// stores 0.25. Text that does not start with a number counts as 0.
void UIEditWidgetBrush::OnPixels(int32_t, ui::UIWidget* widget) {
  if (m_Target == nullptr) return;
  const Vec2 px = Graphics::Screen().RenderPixels();
  const auto value = static_cast<float>(std::atoi(TextOf(widget).c_str()));
  if (widget == m_PosX) m_Target->m_Pos.x = value / px.x;
  if (widget == m_PosY) m_Target->m_Pos.y = value / px.y;
  if (widget == m_SizeX) m_Target->m_Size.x = value / px.x;
  if (widget == m_SizeY) m_Target->m_Size.y = value / px.y;
}

void UIEditWidgetBrush::OnRotation(int32_t, ui::UIWidget* widget) {
  // Whole degrees only: "12.7" becomes 12.
  if (m_Target != nullptr) m_Target->m_Rotation = static_cast<float>(std::atoi(TextOf(widget).c_str()));
}

void UIEditWidgetBrush::OnSound(int32_t, ui::UIWidget* widget) { m_Sound = TextOf(widget); }

void UIEditWidgetBrush::OnFlag(int32_t, ui::UIWidget* widget) {
  if (m_Target == nullptr) return;
  if (widget == m_WithChildren) m_Target->SetWithChildren(m_WithChildren->IsChecked());
  if (widget == m_Additive) m_Target->m_Additive = m_Additive->IsChecked();
  if (widget == m_Movable) m_Target->m_Movable = m_Movable->IsChecked();
}

// ---- keys and pointer ----

bool UIEditWidgetBrush::OnKey(int32_t key) {
  UICutsceneEditor* editor = Editor();
  // While a field is being typed in, digits belong to its text and must not set keys.
  if (m_Target == nullptr || editor == nullptr || HasTextFocus()) return false;
  CutsceneTimeline& timeline = m_Target->GetTimeline();
  const int32_t frame = editor->GetFrame();
  switch (key) {
    case '1':
      // Keys hold the position before the layout's shift, which playback adds again.
      timeline.SetVec2Key("Pos", frame, m_Target->m_Pos - m_Target->m_ParentOffset);
      break;
    case '2':
      timeline.SetVec2Key("Size", frame, m_Target->m_Size);
      break;
    case '3':
      timeline.SetFloatKey("Rotation", frame, m_Target->m_Rotation);
      break;
    case '4':
      timeline.SetStringKey("Sound", frame, m_Sound);
      break;
    case 'T':
      OpenWidgetList();
      break;
    default:
      return false;
  }
  // Shows the new key's easing and sound, which were blank if the frame had no key before.
  Refresh();
  return true;
}

void UIEditWidgetBrush::OnVerticalStep(int32_t direction) {
  if (m_Target == nullptr) return;
  // One degree per step, on the live element only; key 3 stores it.
  m_Target->m_Rotation += static_cast<float>(direction);
  Refresh();
}

void UIEditWidgetBrush::Render(const Vec2& origin, float scale) {
  const Vec2 cursor = GetCursorPos();
  if (m_Target != nullptr) {
    // These edits come before DrawOutline, so the outline already shows the new place and size.
    if (input::IsCtrlDown()) m_Target->m_Pos = cursor;
    if (input::IsShiftDown()) m_Target->m_Size += cursor - m_LastCursor;
    m_Target->DrawOutline(origin, scale);
  }
  // Updated even without Shift, so that pressing it adds only the movement since the last Render.
  // From 0.40 to 0.43 the width grows by 0.03, with no jump from earlier movement.
  m_LastCursor = cursor;
}

void UIEditWidgetBrush::OnSelect(const std::string& widgetName) {
  if (m_Target == nullptr) return;
  // Taken before SetWidgetName, since rebinding can replace the bound position and size.
  const Vec2 oldSize = m_Target->m_BoundSize;
  const Vec2 oldPos = m_Target->m_BoundPos;
  m_Target->SetWidgetName(widgetName);
  // Size keys are scaled by new size over old size, so an old size of zero cannot be used. With x
  // going from 0.2 to 0.5 and width from 0.2 to 0.4, "Pos" keys move by 0.3 + 0.1 = 0.4 and "Size"
  // keys double.
  if (oldSize.x > 0.0f && oldSize.y > 0.0f && m_Target->GetWidget() != nullptr) {
    FitKeysToWidget(m_Target->GetTimeline(), oldPos, oldSize, m_Target->m_BoundPos, m_Target->m_Size, true, true);
  }
  Refresh();
}

}  // namespace cutscene
