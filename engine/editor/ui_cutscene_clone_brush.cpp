/*
 * Copies animation tracks from a source element, picked by name, onto the element that was
 * selected when the brush opened. The constructor builds a panel whose options are read only when
 * the CloneAnim button is pressed. CloneAnimFn then copies the ticked tracks, fits position and
 * size keys to the target's widget if asked, shifts the keys in time and marks the brush done.
 */
#include "engine/editor/ui_cutscene_clone_brush.h"

#include <cstdlib>
#include <vector>

#include "engine/editor/editor_textselect.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace cutscene {

using math::Vec2;
using Handler = ui::UIWidget::EventHandler;

namespace {

const Vec2 kCell(-1.0f, -1.0f);

// The widget's rectangle, grown to its children's bounds when the element takes them.
void WidgetBox(const UICutsceneElement& element, Vec2& pos, Vec2& size) {
  pos = element.GetWidget()->GetPosition();
  // GrowBounds works on two corners, so the size becomes a far corner here and is turned back into
  // a size at the end.
  Vec2 far = pos + element.GetWidget()->GetSize();
  if (element.m_WithChildren) element.GetWidget()->GrowBounds(pos, far);
  size = far - pos;
}

}  // namespace

UICutsceneCloneAnim::UICutsceneCloneAnim(editor::EditorMain* owner) : UICutsceneBrush(owner) {
  UIBrushPanel* p = BeginPanel(kHelp, kPanelName);
  // No element was selected; BeginPanel has already marked the brush done.
  if (p == nullptr) return;
  const Vec2 wide = p->SpanSize(2, 1);
  p->AddLabel("FromElementTxt", "SELECT AN ELEMENT!", p->CellPosition(0, 0), wide);
  p->AddButton("FromElement", "FromElement", p->CellPosition(2, 0), wide,
               Handler(this, &UICutsceneCloneAnim::OnFromElement));
  p->AddLabel("OffsetFramesTxt", "Offset frames", p->CellPosition(0, 1), wide);
  // The field and the boxes below have empty handlers: CloneAnimFn looks them up by name when it
  // runs.
  p->AddTextInput("OffsetFrames", p->CellPosition(2, 1), kCell, Handler());
  // The box names must match those CloneAnimFn passes to Checked; a name that is not found
  // silently yields the fallback there.
  const struct {
    const char* label;
    const char* text;
    const char* box;
    int32_t row;
    bool on;
  } boxes[] = {{"AdjustPosTxt", "Relative Position", "RelativePos", 2, false},
               {"AdjustSizeTxt", "Relative size", "RelativeSize", 3, false},
               {"ClonePosTxt", "Clone Position", "ClonePos", 5, true},
               {"CloneSizeTxt", "Clone Size", "CloneSize", 6, true},
               {"CloneRotationTxt", "Clone Rotation", "CloneRotation", 7, true},
               {"CloneColorTxt", "Clone Color", "CloneColor", 8, true}};
  for (const auto& b : boxes) {
    p->AddLabel(b.label, b.text, p->CellPosition(0, b.row), wide);
    p->AddCheckBox(b.box, p->CellPosition(2, b.row), Handler(), b.on);
  }
  p->AddButton("CloneAnim", "CloneAnim", p->CellPosition(0, 9), p->SpanSize(4, 2),
               Handler(this, &UICutsceneCloneAnim::OnCloneAnim));
  ShowPanel();
}

void UICutsceneCloneAnim::OnFromElement(int32_t, ui::UIWidget*) {
  UICutsceneEditor* editor = Editor();
  UICutscene* cutscene = editor != nullptr ? editor->GetCutscene() : nullptr;
  // With fewer than two elements there is no other one to copy from.
  if (cutscene == nullptr || cutscene->GetElements().size() < 2) return;
  std::vector<std::string> names;
  for (const UICutsceneElement* e : cutscene->GetElements()) {
    if (e != m_Target) names.push_back(e->m_Name);
  }
  if (editor::TextSelect* list = m_Owner->OpenTextSelection(this, "Widgets")) list->SetEntries(names, false);
}

void UICutsceneCloneAnim::OnSelect(const std::string& name) {
  // Only the name is kept and it is looked up again when cloning, so a source deleted meanwhile is
  // reported as missing.
  m_Source = name;
  if (ui::UIWidget* button = PanelWidget("FromElement")) button->SetText(name);
}

bool UICutsceneCloneAnim::Checked(const char* name, bool fallback) const {
  // The cast gives null both for a missing widget and for one that is no check box.
  const auto* box = dynamic_cast<const ui::UICheckBox*>(PanelWidget(name));
  return box != nullptr ? box->IsChecked() : fallback;
}

void UICutsceneCloneAnim::CloneAnimFn() {
  UICutsceneEditor* editor = Editor();
  UICutscene* cutscene = editor != nullptr ? editor->GetCutscene() : nullptr;
  UICutsceneElement* source = cutscene != nullptr ? cutscene->FindElement(m_Source) : nullptr;
  if (m_Target == nullptr) return;
  // The brush is not marked done here, so the user can pick a source and press the button again.
  if (source == nullptr) {
    gameflow::UIPopupManager::Instance().ShowPopupNarrow("SOURCE NEEDED", "You need a valid element to copy FROM",
                                                         "OK_TXT", Handler(), false, true, true);
    KL3_LOG(MSG_ERROR, "You need to clone FROM something");
    return;
  }
  const bool relativePos = Checked("RelativePos", false);
  const bool relativeSize = Checked("RelativeSize", false);
  const ui::UIWidget* offsetField = PanelWidget("OffsetFrames");
  // "12" gives 12 and "-5" gives -5; an empty field or plain words give 0, which means no shift.
  const int32_t offset = offsetField != nullptr ? std::atoi(offsetField->GetText().c_str()) : 0;
  CutsceneTimeline& to = m_Target->GetTimeline();
  CutsceneTimeline& from = source->GetTimeline();
  // Fitting compares two widget rectangles. If either element has no widget, the keys are copied
  // unfitted even with a relative box ticked.
  const bool bothBound = m_Target->GetWidget() != nullptr && source->GetWidget() != nullptr;
  Vec2 sourcePos, sourceSize, targetPos, targetSize;
  if (bothBound) {
    WidgetBox(*source, sourcePos, sourceSize);
    WidgetBox(*m_Target, targetPos, targetSize);
  }
  if (Checked("ClonePos", true)) {
    // Copy first, then fit: FitKeysToWidget edits the keys found in the target's own track, so the
    // source stays unchanged.
    to.CloneTimeline("Pos", from.FindTimeline("Pos"));
    if (relativePos && bothBound) FitKeysToWidget(to, sourcePos, sourceSize, targetPos, targetSize, true, false);
  }
  if (Checked("CloneSize", true)) {
    to.CloneTimeline("Size", from.FindTimeline("Size"));
    if (relativeSize && bothBound) FitKeysToWidget(to, sourcePos, sourceSize, targetPos, targetSize, false, true);
  }
  if (Checked("CloneRotation", true)) to.CloneTimeline("Rotation", from.FindTimeline("Rotation"));
  if (Checked("CloneColor", true)) to.CloneTimeline("Color", from.FindTimeline("Color"));
  if (offset != 0) {
    // Runs over every track of the target, including those that were not copied just now.
    for (uint32_t i = 0; i < to.GetTrackCount(); ++i) {
      if (TimelineAbstractBase* track = to.GetTrackAt(i)) track->ShiftKeys(offset);
    }
  }
  to.Update();
  m_Done = true;
}

}  // namespace cutscene
