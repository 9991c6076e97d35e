/*
 * Lays timelines out as rows under a scrub slider and turns keys and pointer events into frame
 * changes, selection and key edits. Render stores each row's geometry in the row itself, and the
 * pointer methods test against that stored geometry, so hits match what was last drawn. The slider
 * reaches the current frame through OnScrub, the navigation keys through SetFrame, and both report
 * it with NotifyFrame. A press fills the drag state of one row and selects that row, because
 * OnMouseDrag and OnMouseRelease look only at the selected one. The panel's widgets hold handlers
 * that point at this object, so the destructor has to take them off.
 */
#include "engine/editor/cutscene_timeline_editor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/dd/manager.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/render/font.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_slider.h"
#include "engine/util/string_utils.h"

namespace cutscene {

using math::Vec2;
using Handler = ui::UIWidget::EventHandler;

namespace {

constexpr const char* kPanelName = "editor_timeline";
constexpr const char* kPanelFile = "framework/editor_timeline.ui";
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kDimmed = 0xFF787878u;
constexpr uint32_t kCurrentFrameColour = 0x64FFFF00u;
constexpr int32_t kPageStep = 30;
constexpr int32_t kPageLimit = 300;
constexpr int32_t kWindowStep = 5;

// One pixel as a fraction of the screen, the unit for spacing in Render. A screen without a size
// counts as 800 by 600, which gives 0.00125 by about 0.00167, so the layout still gets usable
// gaps.
Vec2 Pixel() {
  const GraphicsScreen& s = Graphics::Screen();
  return Vec2(s.m_Width > 0 ? s.m_InvWidth : 1.0f / 800.0f, s.m_Height > 0 ? s.m_InvHeight : 1.0f / 600.0f);
}

bool Inside(const Vec2& p, const Vec2& min, const Vec2& max) {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

void Unbind(ui::UIWidget* widget, int32_t event) {
  if (widget != nullptr) widget->SetEventHandler(event, Handler());
}

}  // namespace

CutsceneTimelineEditor::CutsceneTimelineEditor(void* host) : m_Host(host) {
  if (!ui::UIManager::IsAlive()) return;
  ui::UIManager& manager = ui::UIManager::Instance();
  // An already loaded panel is reused; the file is read only when no panel of that name exists.
  m_Panel = manager.FindPanel(kPanelName);
  if (m_Panel == nullptr) m_Panel = manager.AddPanel(kPanelFile);
  if (m_Panel == nullptr) return;
  m_Panel->Show();
  // Measured once, here. IsPointOverPanel and the cut-off in Render rely on these bounds and do
  // not notice a panel that moves later.
  m_PanelMin = m_Panel->GetPosition();
  m_PanelMax = m_PanelMin + m_Panel->GetSize();
  m_Scrub = m_Panel->FindSlider("scrub");
  if (m_Scrub != nullptr)
    m_Scrub->SetEventHandler(ui::eWidgetEvent::SliderChange, Handler(this, &CutsceneTimelineEditor::OnScrub));
  if (ui::UIWidget* up = m_Panel->FindChildByName("ArrowUp"))
    up->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &CutsceneTimelineEditor::OnArrowUp));
  if (ui::UIWidget* down = m_Panel->FindChildByName("ArrowDown"))
    down->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &CutsceneTimelineEditor::OnArrowDown));
  m_ScrubText = m_Panel->FindChildByName("ScrubTxt");
}

CutsceneTimelineEditor::~CutsceneTimelineEditor() {
  m_Rows.clear();
  // Looked up again: the UI may have deleted the panel before its host went.
  if (!ui::UIManager::IsAlive() || m_Panel == nullptr || !ui::UIManager::Instance().IsPanel(m_Panel)) return;
  // The slider is one of the panel's widgets, so it may be touched only after the check above has
  // passed. Each handler keeps a pointer to this editor and must not outlive it.
  Unbind(m_Scrub, ui::eWidgetEvent::SliderChange);
  Unbind(m_Panel->FindChildByName("ArrowUp"), ui::eWidgetEvent::LmbRelease);
  Unbind(m_Panel->FindChildByName("ArrowDown"), ui::eWidgetEvent::LmbRelease);
}

// ---- rows ----

void CutsceneTimelineEditor::AddRow(const std::string& name, CutsceneTimeline* timeline, void* userValue) {
  if (timeline == nullptr) return;
  auto row = std::make_unique<Row>();
  // The row keeps this bare pointer and later methods use it unchecked, so the timeline must
  // outlive the row: call RemoveRow before deleting it.
  row->m_Timeline = timeline;
  row->m_UserValue = userValue;
  row->m_Name = name;
  // Starting layout until the first Render, which sets these values again from the window and the
  // font. Only the width is kept, and it fixes the right edge of the row's bounds.
  row->m_View.m_Width = 0.9f;
  row->m_View.m_RowsHeight = 0.02f;
  row->m_View.m_Height = 0.02f;
  row->m_View.m_VisibleFrames = 100;
  row->m_View.m_SingleRow = true;
  // Minus one stands for no frame, because 0 is a real frame.
  row->m_Drag.m_StartFrame = row->m_Drag.m_CurrentFrame = -1;
  m_Rows.push_back(std::move(row));
}

// Destroys the first row on this timeline and does nothing when there is none. Row pointers handed
// out earlier for it become invalid. m_Selected is an index and keeps its number, so a caller that
// wants a particular row selected afterwards should select it again.
void CutsceneTimelineEditor::RemoveRow(const CutsceneTimeline* timeline) {
  const auto it = std::find_if(m_Rows.begin(), m_Rows.end(),
                               [timeline](const std::unique_ptr<Row>& r) { return r->m_Timeline == timeline; });
  if (it != m_Rows.end()) m_Rows.erase(it);
}

void CutsceneTimelineEditor::SelectByName(const std::string& name) {
  // Set before the search, so that a name without a match leaves nothing selected. With duplicate
  // names the first row wins.
  m_Selected = -1;
  for (size_t i = 0; i < m_Rows.size(); ++i) {
    if (util::EqualsIgnoreCase(m_Rows[i]->m_Name, name)) {
      m_Selected = static_cast<int32_t>(i);
      return;
    }
  }
}

// Back to an empty editor at frame 0. The frame callback stays registered but is not called, and
// the reorder flag is raised so that the host's next TakeRowsReordered returns true.
void CutsceneTimelineEditor::Clear() {
  m_Rows.clear();
  m_FirstRow = m_Frame = m_WindowStart = m_Selected = 0;
  m_WindowLength = kDefaultWindow;
  m_Filter.clear();
  m_ExpandSelected = true;
  m_RowsReordered = true;
}

// Drops drags in progress without finishing them: EndDrag is not called.
void CutsceneTimelineEditor::ResetDrags() {
  for (const auto& row : m_Rows) {
    row->m_Drag = TimelineDrag();
    row->m_Drag.m_StartFrame = row->m_Drag.m_CurrentFrame = -1;
  }
}

CutsceneTimelineEditor::Row* CutsceneTimelineEditor::FindRowAt(const Vec2& point) {
  for (const auto& row : m_Rows) {
    if (Inside(point, row->m_NameMin, row->m_NameMax)) return row.get();
  }
  return nullptr;
}

CutsceneTimelineEditor::Row* CutsceneTimelineEditor::GetSelectedRow() {
  // The index can be out of range: SelectByName leaves -1 without a match, and Select stores
  // whatever it is given.
  if (m_Selected < 0 || m_Selected >= GetRowCount()) return nullptr;
  return m_Rows[static_cast<size_t>(m_Selected)].get();
}

bool CutsceneTimelineEditor::IsPointOverPanel(const Vec2& point) const {
  return m_Panel != nullptr && Inside(point, m_PanelMin, m_PanelMax);
}

// ---- the current frame ----

void CutsceneTimelineEditor::NotifyFrame() {
  if (m_FrameChanged != nullptr) m_FrameChanged(m_Frame, m_FrameChangedData);
}

void CutsceneTimelineEditor::SetFrame(int32_t frame) {
  // Both ends belong to the window: from 30 with length 90, frames 30 to 120 are allowed.
  m_Frame = std::clamp(frame, m_WindowStart, m_WindowStart + m_WindowLength);
  NotifyFrame();
  if (auto* slider = dynamic_cast<ui::UISliderBase*>(m_Scrub)) {
    // The inverse of OnScrub: frame 75 in a window from 30 with length 90 puts the slider at 45 /
    // 90 = 0.5.
    slider->SetValue(static_cast<float>(m_Frame - m_WindowStart) / static_cast<float>(m_WindowLength));
  }
}

void CutsceneTimelineEditor::OnScrub(int32_t, ui::UIWidget* widget) {
  auto* slider = dynamic_cast<ui::UISliderBase*>(widget);
  if (slider == nullptr) return;
  // Adding a half before the floor rounds to the nearest frame. With length 90 and start 30, a
  // slider at 0.504 gives 45.36, then 45, and so frame 75. The slider is already where the user
  // put it, so it is not set again.
  m_Frame = static_cast<int32_t>(std::floor(slider->GetValue(true) * static_cast<float>(m_WindowLength) + 0.5f)) +
            m_WindowStart;
  NotifyFrame();
}

void CutsceneTimelineEditor::OnArrowUp(int32_t, ui::UIWidget*) { m_FirstRow = std::max(0, m_FirstRow - 1); }

void CutsceneTimelineEditor::OnArrowDown(int32_t, ui::UIWidget*) {
  if (m_FirstRow < GetRowCount() - 5) ++m_FirstRow;
}

void CutsceneTimelineEditor::Tick(float) {
  if (auto* slider = dynamic_cast<ui::UISliderBase*>(m_Scrub)) {
    const Row* row = GetSelectedRow();
    // While a key of the selected row is being dragged the slider ignores input, so one pointer
    // movement cannot move the key and scrub as well.
    slider->m_EnableInput = row == nullptr || !row->m_Drag.m_Active;
  }
  if (m_ScrubText != nullptr) {
    m_ScrubText->SetTextF("%i..%i : %i", static_cast<int>(m_WindowStart),
                          static_cast<int>(m_WindowStart + m_WindowLength), static_cast<int>(m_Frame));
  }
}

// ---- drawing ----

void CutsceneTimelineEditor::Render() {
  FontManager& fonts = FontManager::Instance();
  Font* font = fonts.GetDefaultFont();
  if (m_Scrub == nullptr || font == nullptr) return;
  if (!m_Filter.empty()) fonts.Print(Vec2(0.0f, 0.0f), "Editing property %s", m_Filter.c_str());
  const Vec2 pixel = Pixel();
  const float line = font->GetLineHeight() + pixel.y;
  const int32_t count = GetRowCount();
  // The list starts one row above the selection: with row 4 selected, rows 3 to 8 are drawn if
  // there are that many. Without a selection, -1 - 1 is clamped to row 0.
  m_FirstRow = std::clamp(m_Selected - 1, 0, count);
  dd::Manager& dd = dd::Manager::Instance();
  float top = m_Scrub->GetPosition().y + m_Scrub->GetSize().y * 0.5f;
  const int32_t last = std::min(count, m_FirstRow + kShownRows);
  for (int32_t i = m_FirstRow; i < last; ++i) {
    Row& row = *m_Rows[static_cast<size_t>(i)];
    TimelineView& view = row.m_View;
    view.m_Filter = util::NameList();
    view.m_Filter.Parse(m_Filter);
    top += line;
    view.m_Origin = Vec2(m_Scrub->GetPosition().x, top);
    view.m_FirstVisibleFrame = m_WindowStart;
    view.m_VisibleFrames = m_WindowLength;
    const bool expanded = i == m_Selected && m_ExpandSelected;
    view.m_SingleRow = !expanded;
    // Only the selected row can open up, with one line per track: four tracks take four line
    // heights, a closed row takes one.
    view.m_RowsHeight = expanded ? static_cast<float>(row.m_Timeline->GetTrackCount()) * line : line;
    view.m_Height = view.m_RowsHeight;
    view.m_Bounds[0] = view.m_Origin.x;
    view.m_Bounds[1] = top;
    view.m_Bounds[2] = view.m_Origin.x + view.m_Width;
    view.m_Bounds[3] = top + view.m_RowsHeight;
    view.m_LabelPosition = Vec2(10.0f * pixel.x, top + line * 0.5f);
    // Rows whose label falls below the panel are not drawn, but their layout is still stored, as
    // the pointer methods read it.
    if (view.m_LabelPosition.y < m_PanelMax.y) {
      row.m_Timeline->Draw(view);
      const std::string name = (i == m_Selected ? ">" : "") + row.m_Name;
      fonts.PrintColor(Vec2(view.m_LabelPosition.x, top), row.m_Dimmed ? kDimmed : kWhite, "%s", name.c_str());
    }
    const float separator = view.m_Bounds[3] + 2.0f * pixel.y;
    dd.AddLine2D(Vec2(0.0f, separator), Vec2(1.0f, separator), kWhite, false);
    // The box for clicks on the name, 100 pixels wide and as tall as the row down to its
    // separator. FindRowAt and OnMousePress use it.
    row.m_NameMin = Vec2(0.0f, top);
    row.m_NameMax = Vec2(100.0f * pixel.x, separator);
    if (i == 0) {
      const TimelineKeyBox column = row.m_Timeline->KeyRect(m_Frame, 1, view);
      dd.AddBox2D(Vec2(column.m_Min.x, m_Scrub->GetPosition().y), Vec2(column.m_Max.x, 1.0f), kCurrentFrameColour,
                  true);
    }
    top = separator;
  }
}

// ---- keys ----

int32_t CutsceneTimelineEditor::FindKeyFrom(int32_t direction) const {
  util::NameList filter;
  for (const auto& row : m_Rows) {
    const int32_t frame = row->m_Timeline->FindNearestKeyFrame(m_Frame, direction, filter);
    // Row order comes before distance: going forward from frame 10, a key at 80 in the first row
    // is returned even if the second row has one at 20.
    if (frame >= 0) return frame;
  }
  return -1;
}

void CutsceneTimelineEditor::OnKeyDown(int32_t key) {
  const int32_t count = GetRowCount();
  // Disabling the keys blocks only selection, reordering and window resizing. Stepping, key jumps
  // and paging below still work.
  if (!m_KeysDisabled) {
    switch (key) {
      case input::kKeyUp:
        if (m_Selected > 0 && count >= 2) {
          if (input::IsCtrlDown() && m_Selected < count) {
            // Only the owning pointers change places, so Row pointers stay valid. The index moves
            // with the row afterwards, which keeps the moved row selected.
            std::swap(m_Rows[static_cast<size_t>(m_Selected)], m_Rows[static_cast<size_t>(m_Selected - 1)]);
            m_RowsReordered = true;
          }
          // A drag belongs to the selected row. Left active on a row that loses the selection, it
          // would get no more drag or release events.
          ResetDrags();
          --m_Selected;
        }
        return;
      case input::kKeyDown:
        if (count >= 2 && m_Selected < count - 1) {
          // With nothing selected there is no row to move, so the key just selects row 0.
          if (input::IsCtrlDown() && m_Selected >= 0) {
            std::swap(m_Rows[static_cast<size_t>(m_Selected)], m_Rows[static_cast<size_t>(m_Selected + 1)]);
            m_RowsReordered = true;
          }
          ResetDrags();
          ++m_Selected;
        }
        return;
      case 'X':
        m_WindowLength += input::IsCtrlDown() ? -kWindowStep : kWindowStep;
        return;
      default:
        break;
    }
  }
  switch (key) {
    case input::kKeyPageUp:
    case input::kKeyPageDown: {
      const int32_t frame = FindKeyFrom(key == input::kKeyPageDown ? 1 : -1);
      if (frame >= 0) m_Frame = frame;
      break;
    }
    case input::kKeyLeft:
      if (m_Frame > 0) --m_Frame;
      break;
    case input::kKeyRight:
      ++m_Frame;
      break;
    case 'O':
      // Pages back 30 frames without going below 0: 60 becomes 30, and 20 becomes 0.
      m_WindowStart = m_WindowStart <= kPageStep ? 0 : m_WindowStart - kPageStep;
      break;
    case 'P':
      // The limit is tested before the step, so paging from 0 reaches 300 and stops there.
      if (m_WindowStart < kPageLimit) m_WindowStart += kPageStep;
      break;
    default:
      return;
  }
  m_WindowLength = std::clamp(m_WindowLength, kMinWindow, kMaxWindow);
  if (m_Selected >= 0 && m_Selected < m_FirstRow) m_FirstRow = m_Selected;
  if (m_Selected > m_FirstRow + 5) m_FirstRow = m_Selected - 5;
  // Each key handled in this switch ends here, so a frame that left the window through a step or a
  // page is pulled back to its edge, then reported and shown on the slider.
  SetFrame(m_Frame);
}

// ---- the pointer ----

void CutsceneTimelineEditor::OnMousePress(int32_t button, const Vec2& pointer) {
  Row* hit = nullptr;
  int32_t hitIndex = -1;
  for (size_t i = 0; i < m_Rows.size(); ++i) {
    Row& row = *m_Rows[i];
    // Keys are tested before the name box of the same row, and the first row that reports a hit
    // ends the search.
    if (row.m_Timeline->BeginDrag(pointer, row.m_View, row.m_Drag)) {
      hit = &row;
      hitIndex = static_cast<int32_t>(i);
      break;
    }
    if (Inside(pointer, row.m_NameMin, row.m_NameMax)) {
      // A press on a name ends here whatever the button, but only the left one selects.
      if (button == 0) m_Selected = static_cast<int32_t>(i);
      return;
    }
  }
  if (hit == nullptr) return;
  if (button == 1) {
    // BeginDrag has already filled the drag state, which supplies the track and frame of the key
    // to delete. The state is then reset, or the next pointer movement could go on dragging a
    // removed key.
    hit->m_Drag.m_Track->RemoveKeyAtFrame(hit->m_Drag.m_StartFrame);
    hit->m_Drag = TimelineDrag();
    hit->m_Drag.m_StartFrame = hit->m_Drag.m_CurrentFrame = -1;
  } else {
    // Needed for the drag to continue, since the later pointer events go to the selected row.
    m_Selected = hitIndex;
  }
}

void CutsceneTimelineEditor::OnMouseDrag(const Vec2& pointer) {
  Row* row = GetSelectedRow();
  if (row == nullptr || !row->m_Drag.m_Active) return;
  row->m_Timeline->UpdateDrag(pointer, row->m_View, row->m_Drag);
}

bool CutsceneTimelineEditor::OnMouseRelease(const Vec2& pointer) {
  Row* row = GetSelectedRow();
  if (row == nullptr || !row->m_Drag.m_Active) return false;
  // The result comes from the timeline; without an active drag the release is reported as false.
  return row->m_Timeline->EndDrag(pointer, row->m_View, row->m_Drag);
}

}  // namespace cutscene
