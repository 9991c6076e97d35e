/*
 * Draws the cutscene editor's timeline and turns mouse, key and entry input into changes to
 * objects and keyframes. The panel hands its four rows a sliding slice of the video's object list,
 * and the rows use the panel's time window to convert between pointer position and frame. Changes
 * of time go through the video and then UpdateScrub, which copies keyframe state back onto the
 * objects and refills the entries. A row's drag raises a flag on the panel that holds this copying
 * back until release. The rows live in a UI panel that can outlast the timeline, so the destructor
 * cuts their pointers.
 */
#include "engine/editor/video_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/cutscene/vid_keyframe.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video_vis.h"
#include "engine/dd/manager.h"
#include "engine/editor/base/editor_brush.h"
#include "engine/editor/video_editor.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/math/ease.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_slider.h"

namespace cutscene {

using math::Vec2;
using Handler = ui::UIWidget::EventHandler;

namespace {

// Both panels are looked up by name first and loaded from their file only when that lookup fails,
// so a panel left hidden by an earlier timeline is used again.
constexpr const char* kObjectPanel = "editor_videobj";
constexpr const char* kTimelinePanel = "editor_timeline";
constexpr const char* kObjectPanelFile = "framework/editor_videobj.ui";
constexpr const char* kTimelinePanelFile = "framework/editor_timeline.ui";
// OnText tells these entries apart by name, so an entry added here also needs a branch there.
// EasingEntry is absent because it only displays the easing.
constexpr const char* kTextEntries[] = {"NameEntry",   "XEntry",     "YEntry",     "RotEntry",
                                        "ScaleXEntry", "ScaleYEntry", "ImageEntry", "SFXEntry",
                                        "EventEntry",  "EasingParamEntry"};
constexpr const char* kCheckBoxes[] = {"VisibleEntry",   "FlippedEntry", "AdditiveEntry",
                                       "ClickableEntry", "CanMaskEntry", "IsMaskEntry"};
// Indexed by m_EasingTrack, which the E key wraps modulo 4; the order must match that of a
// keyframe's m_Easings.
constexpr const char* kTrackPrefix[] = {"pos: ", "rot: ", "scl: ", "clr: "};
constexpr uint32_t kRowColour = 0xFFFF0000u;
constexpr uint32_t kSelectedRowColour = 0xFF96FF96u;
constexpr uint32_t kDisabledRowColour = 0xFF323232u;

ui::UIManager& Manager() { return ui::UIManager::Instance(); }

// The IsAlive test comes first so that the manager's instance is not asked for once the UI has
// gone.
bool HasTextFocus() { return ui::UIManager::IsAlive() && Manager().GetFocusedText() != nullptr; }

// Drops the fraction rather than rounding: 12.9 gives "12" and -0.5 gives "0".
std::string Integer(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
  return text;
}

void SetText(ui::UIWidget* widget, const std::string& text) {
  if (widget != nullptr) widget->SetText(text);
}

// The cast yields null for a missing widget as well as for one of another kind, so either is
// quietly skipped.
void SetChecked(ui::UIWidget* widget, bool on) {
  if (auto* box = dynamic_cast<ui::UICheckBox*>(widget)) box->SetChecked(on);
}

bool IsChecked(const ui::UIWidget* widget) {
  const auto* box = dynamic_cast<const ui::UICheckBox*>(widget);
  return box != nullptr && box->IsChecked();
}

// The frame a time of the window falls on; rounded, as the window's ends are whole seconds.
int32_t NearestFrame(float seconds) { return static_cast<int32_t>(std::lround(seconds / VideoTimeline::kFrame)); }

}  // namespace

// ---- rows ----

TimelineObjectWidget::TimelineObjectWidget(ui::UIWidget* parent, const std::string& name) : UIWidget(parent, name) {}

// Maps the pointer's share of the row's width to a time in the panel's window, then truncates to a
// frame, so a frame owns the stretch up to the next one. With a window from 0 to 3 seconds, a
// pointer 0.51 of the way along is at 1.53 seconds, or 45.9 frames, which gives 45. Without
// clamping, a pointer off the row gives a frame outside the window. The result is -1 when there is
// no panel or the row has no width.
int32_t TimelineObjectWidget::FrameUnder(const Vec2& pointer, bool clamp) const {
  if (m_Panel == nullptr || m_Size.x <= 0.0f) return -1;
  float fraction = (pointer.x - m_Position.x) / m_Size.x;
  if (clamp) fraction = std::clamp(fraction, 0.0f, 1.0f);
  return static_cast<int32_t>((m_Panel->m_WindowSpan * fraction + m_Panel->m_WindowStart) / VideoTimeline::kFrame);
}

VidKeyframe* TimelineObjectWidget::KeyframeUnder(const Vec2& pointer) const {
  if (m_Object == nullptr) return nullptr;
  const int32_t frame = FrameUnder(pointer, false);
  for (VidKeyframe* k : m_Object->m_Keyframes.GetKeyframes())
    if (k->m_Frame == frame) return k;
  return nullptr;
}

// A blocked frame leaves the keyframe where it last fitted. Dragging from 10 across an occupied 12
// stops it at 11, and it jumps to 13 once the pointer gets there. This keeps a drag from putting
// two keyframes of one object on the same frame.
void TimelineObjectWidget::DragTo(const Vec2& pointer) {
  if (m_Dragged == nullptr || m_Object == nullptr) return;
  const int32_t frame = FrameUnder(pointer, true);
  for (const VidKeyframe* k : m_Object->m_Keyframes.GetKeyframes())
    if (k != m_Dragged && k->m_Frame == frame) return;
  m_Dragged->m_Frame = frame;
  // The frame was changed directly on the keyframe, so the set has to be rebuilt to take account
  // of it.
  m_Object->m_Keyframes.Rebuild();
}

void TimelineObjectWidget::EndDrag() {
  m_Dragged = nullptr;
  if (m_Panel != nullptr) m_Panel->m_Dragging = false;
}

// The drag polls the editor's pointer here, so the keyframe keeps following even when the pointer
// has left the row.
bool TimelineObjectWidget::Tick(float dt) {
  if (m_Dragged != nullptr && m_Video != nullptr && m_Video->GetEditor() != nullptr)
    DragTo(m_Video->GetEditor()->GetPointer());
  return UIWidget::Tick(dt);
}

bool TimelineObjectWidget::Render(bool force) {
  const editor::EditorMain* e = m_Video != nullptr ? m_Video->GetEditor() : nullptr;
  if (e == nullptr || m_Panel == nullptr || e->GetSelection() != nullptr) return UIWidget::Render(force);
  uint32_t colour = kRowColour;
  if (m_Object != nullptr && m_Object == m_Video->m_Selected) colour = kSelectedRowColour;
  // Tested after the selection so that the disabled colour wins when both apply.
  if (m_Object != nullptr && !m_Object->m_Enabled) colour = kDisabledRowColour;
  dd::Manager& dd = dd::Manager::Instance();
  dd.AddBox2D(m_Position, m_Position + m_Size, colour, false);
  if (m_Object == nullptr) return UIWidget::Render(force);
  FontManager::Instance().PrintColor(Vec2(0.001f, m_Position.y), 0xFFFFFFFFu, "%s", m_Object->m_Name.c_str());
  const int32_t first = NearestFrame(m_Panel->m_WindowStart);
  const int32_t last = NearestFrame(m_Panel->m_WindowStart + m_Panel->m_WindowSpan);
  // Width of one frame on the row: with a span of 3 seconds it is a ninetieth of the row. A box
  // starts at its frame's time and runs to the next, the same stretch FrameUnder assigns to that
  // frame.
  const float width = m_Size.x * VideoTimeline::kFrame / m_Panel->m_WindowSpan;
  for (const VidKeyframe* k : m_Object->m_Keyframes.GetKeyframes()) {
    if (k->m_Frame < first || k->m_Frame > last) continue;
    const float x = m_Position.x + m_Panel->WindowFraction(static_cast<float>(k->m_Frame) * VideoTimeline::kFrame) * m_Size.x;
    dd.AddBox2D(Vec2(x, m_Position.y), Vec2(x + width, m_Position.y + m_Size.y), colour, true);
  }
  return UIWidget::Render(force);
}

// Starts a drag, and only for a left press with Shift held on an enabled object's row. Such a
// press is consumed even when it hits no keyframe, and it still selects the object. Other presses
// go to the base widget; the ordinary click actions wait for the release.
bool TimelineObjectWidget::OnMousePress(const Vec2& point, bool right) {
  if (right || !HitTest(point) || !m_Active || !m_Visible) return UIWidget::OnMousePress(point, right);
  if (!input::IsShiftDown() || m_Dragged != nullptr || m_Object == nullptr || !m_Object->m_Enabled ||
      m_Video == nullptr)
    return UIWidget::OnMousePress(point, right);
  m_Video->m_Selected = m_Object;
  if (VidKeyframe* k = KeyframeUnder(point)) {
    // The video is moved to the keyframe before m_Dragging is raised, so the drag starts with the
    // current frame on the grabbed keyframe.
    m_Video->SeekToFrame(k->m_Frame);
    m_Dragged = k;
    if (editor::EditorMain* e = m_Video->GetEditor()) e->SetBrush(nullptr);
    if (m_Panel != nullptr) m_Panel->m_Dragging = true;
  }
  return true;
}

// A running drag is finished first, whichever button is released and wherever the pointer is.
// Otherwise the release acts on the row under the pointer, or on the name strip to its left, and
// anything else goes to the base widget.
bool TimelineObjectWidget::OnMouseRelease(const Vec2& point, bool right) {
  if (m_Dragged != nullptr) {
    if (m_Video != nullptr && m_Video->m_Selected != nullptr) {
      // Needs a selection; without one the keyframe stays where the last Tick put it.
      DragTo(point);
    }
    // Must come before UpdateScrub: while m_Dragging is set, that call skips the rebuild and the
    // copying of keyframe values to the objects.
    EndDrag();
    if (m_Panel != nullptr) m_Panel->UpdateScrub();
    return true;
  }
  VideoEditor* e = m_Panel != nullptr ? m_Panel->GetEditor() : nullptr;
  if (e == nullptr || m_Video == nullptr || !m_Visible || !m_Active) return UIWidget::OnMouseRelease(point, right);
  if (HitTest(point)) {
    if (m_Object == nullptr || !m_Object->m_Enabled) return UIWidget::OnMouseRelease(point, right);
    if (right && input::IsCtrlDown()) {
      // With a brush active the click is consumed but the object is kept.
      if (e->GetBrush() != nullptr) return true;
      // The snapshot is taken before anything changes, so it holds the object as it was before
      // removal.
      e->TakeSnapshot();
      if (m_Video->m_Selected == m_Object) m_Video->m_Selected = nullptr;
      // The object is only flagged here, not freed. The row and the selection let go of it at
      // once, and ClampFirstRow shows a flagged object as an empty row for as long as it stays in
      // the list.
      m_Object->m_FlaggedForRemoval = true;
      m_Object = nullptr;
      return true;
    }
    if (right) {
      if (VidKeyframe* k = KeyframeUnder(point)) {
        e->TakeSnapshot();
        m_Object->m_Keyframes.RemoveKeyframe(k);
      }
      // A right click that misses the keyframes is still consumed, and takes no snapshot.
      return true;
    }
    // The time moves onto a clicked keyframe before EditObject is called, so editing begins at
    // that keyframe's frame. A click between keyframes leaves the time alone.
    m_Video->m_Selected = m_Object;
    if (VidKeyframe* k = KeyframeUnder(point)) {
      m_Video->SeekToFrame(k->m_Frame);
      m_Panel->UpdateScrub();
    }
    e->EditObject(m_Object);
    e->OrderBrush(VideoEditor::eFollowUp::Keyframe, m_Object);
    return true;
  }
  // The name printed left of the row.
  const bool besideRow = point.x >= 0.001f && point.x < m_Position.x && point.y >= m_Position.y &&
                         point.y <= m_Position.y + m_Size.y;
  // Unlike the row itself, the name strip does not test m_Enabled, so a disabled object can still
  // be edited or removed from here. An active brush blocks both.
  if (!besideRow || m_Object == nullptr || e->GetBrush() != nullptr) return UIWidget::OnMouseRelease(point, right);
  if (right) {
    e->TakeSnapshot();
    m_Object->m_FlaggedForRemoval = true;
  } else {
    e->EditObject(m_Object);
  }
  return true;
}

// ---- the panel ----

VideoTimeline::VideoTimeline(Video* video) : m_Video(video) {
  // The panels come first: ClampFirstRow fills the rows they create, and UpdateScrub writes to the
  // slider and frame text they provide.
  BuildObjectPanel();
  BuildTimelinePanel();
  ClampFirstRow();
  UpdateScrub();
  m_HelpText = kHelp;
}

VideoTimeline::~VideoTimeline() {
  if (!ui::UIManager::IsAlive()) return;
  // Looked up again: the panels may have gone with the UI before the editor.
  if (ui::UIWidget* panel = Manager().FindPanel(kTimelinePanel)) {
    // The rows belong to the UI panel, which is hidden rather than destroyed. Clearing their
    // pointers makes their input and drawing code fall back to the plain widget instead of
    // reaching into a timeline that no longer exists.
    for (int32_t i = 1; i <= kRows; ++i) {
      if (auto* row = dynamic_cast<TimelineObjectWidget*>(panel->FindChildF("TIMELINE_%i", static_cast<int>(i)))) {
        row->m_Object = nullptr;
        row->m_Panel = nullptr;
        row->m_Video = nullptr;
        row->m_Dragged = nullptr;
      }
    }
    panel->Hide();
  }
  if (ui::UIWidget* panel = Manager().FindPanel(kObjectPanel)) panel->Hide();
}

// Null both without an editor and when the video's editor is of another kind, so callers must test
// the result.
VideoEditor* VideoTimeline::GetEditor() const {
  return m_Video != nullptr ? dynamic_cast<VideoEditor*>(m_Video->GetEditor()) : nullptr;
}

ui::UIWidget* VideoTimeline::Entry(const char* name) const {
  return m_ObjectPanel != nullptr ? m_ObjectPanel->FindChildByName(name) : nullptr;
}

// A name missing from the panel file is skipped, leaving that entry without a handler.
void VideoTimeline::Bind(const char* name, int32_t event, void (VideoTimeline::*method)(int32_t, ui::UIWidget*)) {
  if (ui::UIWidget* widget = Entry(name)) widget->SetEventHandler(event, Handler(this, method));
}

void VideoTimeline::BuildObjectPanel() {
  m_ObjectPanel = Manager().FindPanel(kObjectPanel);
  if (m_ObjectPanel == nullptr) m_ObjectPanel = Manager().AddPanel(kObjectPanelFile);
  if (m_ObjectPanel == nullptr) return;
  m_ObjectPanel->Show();
  for (const char* name : kTextEntries) Bind(name, ui::eWidgetEvent::TextEnter, &VideoTimeline::OnText);
  Bind("ResetBtn", ui::eWidgetEvent::LmbRelease, &VideoTimeline::OnReset);
  for (const char* name : kCheckBoxes) Bind(name, ui::eWidgetEvent::LmbRelease, &VideoTimeline::OnCheck);
}

void VideoTimeline::BuildTimelinePanel() {
  m_TimelinePanel = Manager().FindPanel(kTimelinePanel);
  if (m_TimelinePanel == nullptr) m_TimelinePanel = Manager().AddPanel(kTimelinePanelFile);
  if (m_TimelinePanel == nullptr) return;
  m_TimelinePanel->Show();
  m_PanelPos = m_TimelinePanel->GetPosition();
  m_PanelSize = m_TimelinePanel->GetSize();
  m_Scrub = m_TimelinePanel->FindSlider("scrub");
  if (m_Scrub != nullptr) m_Scrub->SetEventHandler(ui::eWidgetEvent::SliderChange, Handler(this, &VideoTimeline::OnSlider));
  // Rows take the slider's left edge and width, so a given time falls at the same x on the slider
  // and on the rows. The fallback figures lay the rows out when the panel has no slider.
  const Vec2 sliderLocal = m_Scrub != nullptr ? m_Scrub->GetLocalPos() : Vec2(0.1f, 0.0f);
  const float sliderWidth = m_Scrub != nullptr ? m_Scrub->GetSize().x : 0.8f;
  for (int32_t i = 1; i <= kRows; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "TIMELINE_%i", static_cast<int>(i));
    // Rows left in a reused panel are adopted and given this timeline's pointers, the ones the
    // previous timeline cleared.
    auto* row = dynamic_cast<TimelineObjectWidget*>(m_TimelinePanel->FindChildByName(name));
    if (row == nullptr) {
      row = new TimelineObjectWidget(m_TimelinePanel, name);
      if (!m_TimelinePanel->AddChild(row)) {
        // The row still belongs to this function when AddChild refuses it. Its slot in m_Rows then
        // stays null, which is why loops over the rows test for null.
        delete row;
        continue;
      }
    }
    row->m_Panel = this;
    row->m_Video = m_Video;
    // Rows start 0.04 apart and are 0.03 high, so row 1 sits at 0.04 and row 4 at 0.16, with a gap
    // of 0.01 between neighbours.
    row->SetPosition(Vec2(sliderLocal.x, 0.04f * static_cast<float>(i)));
    row->SetSize(Vec2(sliderWidth, 0.03f));
    m_Rows[i - 1] = row;
  }
  if (ui::UIWidget* up = m_TimelinePanel->FindChildByName("ArrowUp"))
    up->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &VideoTimeline::OnArrowUp));
  if (ui::UIWidget* down = m_TimelinePanel->FindChildByName("ArrowDown"))
    down->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &VideoTimeline::OnArrowDown));
  m_ScrubText = m_TimelinePanel->FindChildByName("ScrubTxt");
  m_TimelinePanel->Show();
}

// Keeps m_FirstRow in range and deals the objects out to the rows again. Six objects over four
// rows allow a first row of 0 to 2; with four or fewer it is held at 0. Rows past the end of the
// list get no object. Run it after any change to m_FirstRow or the object list.
void VideoTimeline::ClampFirstRow() {
  const int32_t count = m_Video != nullptr ? static_cast<int32_t>(m_Video->m_Objects.size()) : 0;
  m_FirstRow = std::clamp(m_FirstRow, 0, std::max(0, count - kRows));
  for (int32_t i = 0; i < kRows; ++i) {
    if (m_Rows[i] == nullptr) continue;
    const int32_t index = m_FirstRow + i;
    VidObjBase* object = index < count ? m_Video->m_Objects[static_cast<size_t>(index)] : nullptr;
    if (object != nullptr && object->m_FlaggedForRemoval) object = nullptr;
    // m_Dragged points into the row's former object, so it must not survive a change of object.
    if (m_Rows[i]->m_Object != object) m_Rows[i]->m_Dragged = nullptr;
    m_Rows[i]->m_Object = object;
  }
}

VidObjBase* VideoTimeline::Selected() const { return m_Video != nullptr ? m_Video->m_Selected : nullptr; }

VidKeyframe* VideoTimeline::SelectedKeyframe() const {
  const VidObjBase* o = Selected();
  return o != nullptr ? o->FindKeyframeAtTime() : nullptr;
}

void VideoTimeline::Tick(float) {
  if (m_Video == nullptr || m_Video->GetEditor() == nullptr) return;
  ClampFirstRow();
  // The entries are refilled only when the selection differs from what was last shown. Handlers
  // set m_LastShown to null to force this on the next Tick while an object is selected.
  if (m_Video->m_Selected != m_LastShown) {
    m_LastShown = m_Video->m_Selected;
    RefreshPanel();
  }
}

void VideoTimeline::ShowKeyframeWidgets(bool on) {
  for (const char* name : {"SFXEntry", "EventEntry", "EasingEntry", "EasingParamEntry"})
    if (ui::UIWidget* w = Entry(name)) w->SetVisible(on);
  for (const char* name : kCheckBoxes)
    if (ui::UIWidget* w = Entry(name)) w->SetVisible(on);
}

// Fills the entries from the selected object and, if one lies exactly on the current frame, its
// keyframe. Without that keyframe its widgets are hidden and keep their old text. An object
// without a visual fills nothing, but text focus is dropped in either case.
void VideoTimeline::RefreshPanel() {
  VidObjBase* o = Selected();
  if (m_Video != nullptr && m_Video->GetEditor() != nullptr && m_ObjectPanel != nullptr && o != nullptr &&
      o->m_Visual != nullptr) {
    const Vec2 px = Graphics::Screen().RenderPixels();
    const Vec2 pos = o->GetViewPosition();
    const Vec2 scale = o->GetViewScale();
    SetText(Entry("NameEntry"), o->m_Name);
    SetText(Entry("RotEntry"), Integer(o->m_Rotation));
    SetText(Entry("ScaleXEntry"), Integer(scale.x * 100.0f));
    SetText(Entry("ScaleYEntry"), Integer(scale.y * 100.0f));
    SetText(Entry("ImageEntry"), o->m_Visual->m_ResourceName);
    // Positions are stored as fractions of the render size and shown in pixels: 0.25 on a screen
    // 1000 pixels wide reads 250. OnText does the reverse.
    SetText(Entry("XEntry"), Integer(pos.x * px.x));
    SetText(Entry("YEntry"), Integer(pos.y * px.y));
    SetChecked(Entry("VisibleEntry"), o->m_Visible);
    SetChecked(Entry("FlippedEntry"), o->m_Flipped);
    SetChecked(Entry("AdditiveEntry"), o->m_Additive);
    SetChecked(Entry("ClickableEntry"), o->m_CanClick);
    SetChecked(Entry("CanMaskEntry"), o->m_CanMask);
    SetChecked(Entry("IsMaskEntry"), o->m_Visual->m_Mask);
    const VidKeyframe* k = o->FindKeyframeAtTime();
    if (k != nullptr) {
      const KeyEasing& easing = k->m_Easings[m_EasingTrack];
      const auto value = static_cast<uint32_t>(easing.m_Easing);
      SetText(Entry("SFXEntry"), k->m_TriggerSound);
      SetText(Entry("EventEntry"), k->m_TriggerEvent);
      // One integer holds both the curve and its mode, so each name is looked up from its own
      // masked bits.
      SetText(Entry("EasingEntry"), std::string(kTrackPrefix[m_EasingTrack]) + math::GetEaseName(value & math::kEaseTypeMask) +
                                        " (" + math::GetEaseModeName(value & math::kEaseModeMask) + ")");
      char text[32];
      std::snprintf(text, sizeof text, "%.3f", static_cast<double>(easing.m_EasingParam1));
      SetText(Entry("EasingParamEntry"), text);
    }
    ShowKeyframeWidgets(k != nullptr);
  }
  if (ui::UIManager::IsAlive()) Manager().SetTextFocus(nullptr);
}

// Brings everything that depends on the time or the window into line; call it after changing
// either. During a drag only the frame text, the window and the slider are updated.
void VideoTimeline::UpdateScrub() {
  if (m_Video == nullptr) return;
  if (m_ScrubText != nullptr) m_ScrubText->SetTextF("Frame: %i", static_cast<int>(m_Video->GetFrame()));
  // Callers may step m_WindowStart freely and rely on this clamp. It needs m_WindowSpan to be no
  // longer than kLatestTime, since std::clamp is undefined when the upper bound is below the
  // lower.
  m_WindowStart = std::clamp(m_WindowStart, 0.0f, Video::kLatestTime - m_WindowSpan);
  if (!m_Dragging) {
    m_Video->Rebuild(false, false, false);
    const int32_t frame = m_Video->GetFrame();
    for (VidObjBase* o : m_Video->m_Objects) {
      // Image and flags are held, not blended: with keyframes at 0 and 30, frame 20 shows those of
      // frame 0. An object with no keyframe yet at this time keeps what it has.
      const VidKeyframe* k = o->m_Keyframes.FindAtOrBefore(frame);
      if (k == nullptr) continue;
      o->SetImage(k->m_Image);
      o->m_Visible = k->m_IsVisible;
      o->m_Flipped = k->m_IsFlipped;
      o->m_Additive = k->m_IsAdditive;
    }
    RefreshPanel();
  }
  if (auto* slider = dynamic_cast<ui::UISliderBase*>(m_Scrub)) slider->SetValue(WindowFraction(m_Video->m_Time));
}

void VideoTimeline::Seek(int32_t frame) {
  if (m_Video == nullptr) return;
  m_Video->SeekToFrame(frame);
  UpdateScrub();
}

bool VideoTimeline::OnKeyDown(int32_t key) {
  // While an entry is being typed into, letters such as E or F must reach it instead of acting as
  // commands. Past this test the method returns true, even for a key without a case.
  if (HasTextFocus()) return false;
  VidObjBase* o = Selected();
  const int32_t frame = m_Video != nullptr ? m_Video->GetFrame() : 0;
  switch (key) {
    case input::kKeyPageUp:
      if (o == nullptr) break;
      // Searching from one frame earlier passes over a keyframe on the current frame. With
      // keyframes at 0 and 10 and the time at 10, the search from 9 finds 0; starting at 10 would
      // never move.
      if (const VidKeyframe* k = o->m_Keyframes.FindAtOrBefore(frame - 1)) {
        Seek(k->m_Frame);
      } else {
        UpdateScrub();
      }
      break;
    case input::kKeyPageDown:
      if (o == nullptr) break;
      if (const VidKeyframe* k = o->m_Keyframes.FindAfter(frame)) {
        Seek(k->m_Frame);
      } else {
        UpdateScrub();
      }
      break;
    case input::kKeyEnd:
      --m_FirstRow;
      ClampFirstRow();
      break;
    case input::kKeyHome:
      ++m_FirstRow;
      ClampFirstRow();
      break;
    case input::kKeyLeft:
      Seek(frame - 1);
      break;
    case input::kKeyRight:
      Seek(frame + 1);
      break;
    case 'E': {
      VidKeyframe* k = SelectedKeyframe();
      if (k == nullptr) break;
      if (input::IsCtrlDown()) {
        // Ctrl changes only which of the four tracks the panel shows and edits; the keyframe is
        // untouched.
        m_EasingTrack = (m_EasingTrack + 1) % 4;
      } else {
        KeyEasing& easing = k->m_Easings[m_EasingTrack];
        const auto value = static_cast<uint32_t>(easing.m_Easing);
        uint32_t type = value & math::kEaseTypeMask;
        uint32_t mode = value & math::kEaseModeMask;
        if (input::IsShiftDown()) {
          // Steps through four modes held in two bits: 0x3000 plus 0x1000 is 0x4000, which the
          // mask turns back into 0. The curve type is kept and joined on again below.
          mode = (mode + 0x1000u) & 0x3000u;
        } else {
          type = (type + 1) % math::EaseType::Count;
        }
        easing.m_Easing = static_cast<int32_t>(type | mode);
        o->m_Keyframes.Rebuild();
      }
      RefreshPanel();
      break;
    }
    case 'F': {
      VideoEditor* e = GetEditor();
      // No keyframe is set while a brush is active. The snapshot below is taken only once these
      // tests pass, so a refused key leaves none behind.
      if (o == nullptr || e == nullptr || e->GetBrush() != nullptr) break;
      e->TakeSnapshot();
      SetKeyframeAtCurrentFrame(o);
      RefreshPanel();
      break;
    }
    case 'O':
      m_WindowStart -= 1.0f;
      UpdateScrub();
      break;
    case 'P':
      m_WindowStart += 1.0f;
      UpdateScrub();
      break;
    case 'S':
      if (VideoEditor* e = GetEditor(); e != nullptr && o != nullptr) e->EditObject(o);
      break;
    case input::kKeyPadAdd:
      if (o != nullptr && m_Video != nullptr) m_Video->MoveObjectUp(o);
      break;
    case input::kKeyPadSubtract:
      if (o != nullptr && m_Video != nullptr) m_Video->MoveObjectDown(o);
      break;
    default:
      break;
  }
  return true;
}

void VideoTimeline::ToggleRowUnderPointer(const Vec2& pointer) {
  for (TimelineObjectWidget* row : m_Rows) {
    if (row == nullptr || row->m_Object == nullptr || !row->HitTest(pointer)) continue;
    row->m_Object->m_Enabled = !row->m_Object->m_Enabled;
    // The selection is dropped whether the row was switched off or on, so a toggled object has to
    // be picked again.
    if (m_Video != nullptr && m_Video->m_Selected == row->m_Object) m_Video->m_Selected = nullptr;
  }
}

void VideoTimeline::Render() {
  const VideoEditor* e = GetEditor();
  // Visibility is set ahead of the early return, so the panels are hidden when there is no editor.
  if (m_TimelinePanel != nullptr) m_TimelinePanel->SetVisible(e != nullptr);
  if (m_ObjectPanel != nullptr) m_ObjectPanel->SetVisible(e != nullptr && Selected() != nullptr);
  if (e == nullptr || !Manager().m_InputEnabled || e->GetSelection() != nullptr) return;
  FontManager& fonts = FontManager::Instance();
  if (m_Scrub != nullptr) {
    const Vec2 p = m_Scrub->GetPosition();
    const Vec2 s = m_Scrub->GetSize();
    // Screen coordinates here are fractions of the height, so five pixels are converted before
    // lifting the labels above the slider.
    const float up = 5.0f / Graphics::Screen().RenderPixels().y;
    fonts.PrintCentered(Vec2(p.x, p.y - up), "%i", static_cast<int>(NearestFrame(m_WindowStart)));
    fonts.PrintCentered(Vec2(p.x + s.x, p.y - up), "%i", static_cast<int>(NearestFrame(m_WindowStart + m_WindowSpan)));
    const float x = p.x + WindowFraction(m_Video->m_Time) * s.x;
    dd::Manager::Instance().AddLine2D(Vec2(x, p.y), Vec2(x, p.y + m_PanelSize.y), 0xFFFFFFFFu, false);
  }
  if (e->m_ShowHelp) fonts.Print(Vec2(0.61f, 0.45f), "%s", m_HelpText.c_str());
}

// ---- entries ----

void VideoTimeline::OnText(int32_t, ui::UIWidget* widget) {
  VidObjBase* o = Selected();
  if (o == nullptr || widget == nullptr) return;
  // Makes the next Tick refill the entries, so a rejected or reformatted value is replaced by the
  // one the object really has.
  m_LastShown = nullptr;
  const std::string name = widget->GetName();
  const std::string text = widget->GetText();
  // atoi gives 0 for text that is not a number, so such text in a position or rotation entry sets
  // 0.
  const int value = std::atoi(text.c_str());
  const Vec2 px = Graphics::Screen().RenderPixels();
  const Vec2 pos = o->GetViewPosition();
  const Vec2 scale = o->GetViewScale();
  if (name == "NameEntry") {
    o->m_Name = text;
  } else if (name == "XEntry") {
    // Both coordinates are stored together, so the one not typed is taken from the view position.
    o->m_Position = Vec2(static_cast<float>(value) * (1.0f / px.x), pos.y);
  } else if (name == "YEntry") {
    o->m_Position = Vec2(pos.x, static_cast<float>(value) * (1.0f / px.y));
  } else if (name == "RotEntry") {
    o->m_Rotation = static_cast<float>(value);
  } else if (name == "ScaleXEntry") {
    // Percentages below 2 are ignored, which also catches text that is not a number and keeps the
    // scale from reaching zero or going negative.
    if (value >= 2) o->m_Scale = Vec2(static_cast<float>(value) / 100.0f, scale.y);
  } else if (name == "ScaleYEntry") {
    if (value >= 2) o->m_Scale = Vec2(scale.x, static_cast<float>(value) / 100.0f);
  } else if (name == "ImageEntry") {
    o->SetImage(text);
  } else if (VidKeyframe* k = o->FindKeyframeAtTime()) {
    if (name == "SFXEntry") {
      Manager().SetTextFocus(nullptr);
      k->m_TriggerSound = text;
    } else if (name == "EventEntry") {
      Manager().SetTextFocus(nullptr);
      k->m_TriggerEvent = text;
    } else if (name == "EasingParamEntry") {
      k->m_Easings[m_EasingTrack].m_EasingParam1 = static_cast<float>(std::atof(text.c_str()));
      o->m_Keyframes.Rebuild();
    }
  }
}

// Writes to the object, not to its keyframe. Visible, flipped and additive are therefore set again
// from the keyframe by the next UpdateScrub outside a drag.
void VideoTimeline::OnCheck(int32_t, ui::UIWidget* widget) {
  VidObjBase* o = Selected();
  if (o == nullptr || widget == nullptr) return;
  m_LastShown = nullptr;
  const std::string name = widget->GetName();
  const bool on = IsChecked(widget);
  if (name == "VisibleEntry") o->m_Visible = on;
  if (name == "FlippedEntry") o->m_Flipped = on;
  if (name == "AdditiveEntry") o->m_Additive = on;
  if (name == "ClickableEntry") o->m_CanClick = on;
  if (name == "CanMaskEntry") o->m_CanMask = on;
  if (name == "IsMaskEntry" && o->m_Visual != nullptr) o->m_Visual->m_Mask = on;
}

// Every visual kind's reset is empty, so the button only asks for a refresh.
void VideoTimeline::OnReset(int32_t, ui::UIWidget*) {
  if (Selected() != nullptr) m_LastShown = nullptr;
}

void VideoTimeline::OnSlider(int32_t, ui::UIWidget* widget) {
  auto* slider = dynamic_cast<ui::UISliderBase*>(widget);
  if (slider == nullptr || m_Video == nullptr) return;
  // The slider covers only the window: with a start of 2 seconds and a span of 3, the middle means
  // 3.5 seconds.
  m_Video->SetTime(m_WindowStart + m_WindowSpan * slider->GetValue(true));
  UpdateScrub();
}

void VideoTimeline::OnArrowUp(int32_t, ui::UIWidget*) {
  // May step below 0 for a moment; ClampFirstRow brings it back and refills the rows.
  --m_FirstRow;
  ClampFirstRow();
}

void VideoTimeline::OnArrowDown(int32_t, ui::UIWidget*) {
  ++m_FirstRow;
  ClampFirstRow();
}

}  // namespace cutscene
