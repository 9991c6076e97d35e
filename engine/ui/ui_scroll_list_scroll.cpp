// The scroll list's scroll position and queue, its bars, buttons and touch
// scroll, cell clipping, pointer and wheel input, selection and item events.
#include <algorithm>
#include <cmath>

#include "engine/input/keyboard.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_slider.h"

namespace ui {

namespace {

using Flag = eScrollListFlag;
using Role = eScrollListControl;
using Event = eScrollListEvent;
// Moves the list and turns pointer input into item events, with m_Fraction as the shared scroll
// position. Requests from buttons, wheel, autoscroll and the application become jobs in m_Jobs;
// UpdateScroll works on the front job, and reads the bars and touch scroll only while no job
// waits. A change of position sets m_ItemsDirty, and offsets and the first visible cell are
// derived from m_Fraction on demand. Pointer events are matched against the active cells, and the
// resulting selection reaches the application through FireItemEvent.
constexpr float kEps = math::kEpsilon;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

UISliderBase* AsBar(UIWidget* widget) { return static_cast<UISliderBase*>(widget); }

}  // namespace

// --- offsets and cells ---

math::Vec2 UIScrollList::GetScrollOffset() const {
  math::Vec2 offset(m_Fraction.x * m_ScrollRange.x, m_Fraction.y * m_ScrollRange.y);
  // A touch scroll may pull the list past its ends.
  if (!m_TouchLink) offset = math::Vec2(std::max(0.0f, offset.x), std::max(0.0f, offset.y));
  return offset;
}

// Divides the offset by the pitch, cell size plus spacing: with cells of 90 and spacing of 10, an
// offset of 250 gives column 2. Both results stay 0 while no cell size is known.
void UIScrollList::GetFirstVisibleCell(int32_t* column, int32_t* row) const {
  *column = *row = 0;
  if (!GetCellSize(nullptr)) return;
  const math::Vec2 offset = GetScrollOffset();
  *column = CountSteps(offset.x, m_CellSize.x + m_Spacing.x);
  *row = CountSteps(offset.y, m_CellSize.y + m_Spacing.y);
}

math::Vec2 UIScrollList::ItemOffset(int32_t index) const { return GetItemPosition(index) - m_Border; }

// --- the queue ---

void UIScrollList::ScrollToOffset(const math::Vec2& offset, bool append, bool immediate, float directionX,
                                  float directionY) {
  if (m_GridDirty && m_HasHadItems) RecomputeLayout();
  // Without append even a half-finished job is dropped; the list then goes on from the fraction it
  // had reached.
  if (!append) m_Jobs.clear();
  ScrollJob job;
  job.m_TargetOffset = offset;
  job.m_Direction = math::Vec2(directionX, directionY);
  job.m_Immediate = immediate || !HasFlag(Flag::SmoothScroll);
  m_Jobs.push_back(job);
}

// Steps count cells and are only stored here. The target is worked out when the job reaches the
// front, so two queued "next" steps from row 3 aim at row 4 and then, from there, at row 5.
void UIScrollList::QueueStep(int32_t stepX, int32_t stepY, bool immediate, bool autoscroll) {
  ScrollJob job;
  job.m_StepX = stepX;
  job.m_StepY = stepY;
  job.m_Immediate = immediate;
  job.m_Autoscroll = autoscroll;
  m_Jobs.push_back(job);
}

void UIScrollList::ScrollVertNext() { QueueStep(0, 1, !HasFlag(Flag::SmoothScroll), false); }
void UIScrollList::ScrollVertPrev() { QueueStep(0, -1, !HasFlag(Flag::SmoothScroll), false); }
void UIScrollList::ScrollHorzNext() { QueueStep(1, 0, !HasFlag(Flag::SmoothScroll), false); }
void UIScrollList::ScrollHorzPrev() { QueueStep(-1, 0, !HasFlag(Flag::SmoothScroll), false); }

// Turns a step or an offset into a target fraction per axis, once per job and from the position at
// that moment. An axis without scroll range keeps its current fraction as the target.
void UIScrollList::PrepareScrollJob(ScrollJob& job) {
  const math::Vec2 r = m_ScrollRange, f = m_Fraction;
  job.m_TargetFraction = f;
  job.m_Prepared = true;
  // The target already equals the current fraction here, so a job prepared with no cells has
  // nowhere to go and ends without moving the list.
  if (m_Cells.empty()) return;
  if (job.m_StepX != 0 || job.m_StepY != 0) {
    int32_t c0 = 0, r0 = 0;
    GetFirstVisibleCell(&c0, &r0);
    const int32_t c = c0 + job.m_StepX, w = r0 + job.m_StepY;
    const bool cyclic = HasFlag(Flag::Cyclic);
    int32_t index = -1;
    if (cyclic) index = CellToIndexWrapped(c, w);
    else if (m_Cols > 0 && m_Rows > 0) index = CellToIndex(std::clamp(c, 0, m_Cols - 1), std::clamp(w, 0, m_Rows - 1));
    job.m_Direction = math::Vec2(job.m_StepX < 0 ? -1.0f : 1.0f, job.m_StepY < 0 ? -1.0f : 1.0f);
    // A cell that does not exist scrolls to the content's origin.
    job.m_TargetOffset = index >= 0 && index < GetItemCount() ? ItemOffset(index) : math::Vec2();
    if (!cyclic) {
      // A step beyond the last column or row aims at the end of the range, even if the clamped
      // cell holds no item and the target above fell back to the origin.
      if (c > m_Cols - 1 && job.m_StepX >= 1) job.m_TargetOffset.x = r.x;
      if (w > m_Rows - 1 && job.m_StepY >= 1) job.m_TargetOffset.y = r.y;
    }
  } else {
    // A direction of zero means "whichever way the target lies": an offset of 50 in a range of 200
    // is 0.25, so from fraction 0.6 the result is -1. The range test comes first to avoid dividing
    // by zero.
    const auto choose = [](float dir, float target, float range, float fraction) {
      if (std::fabs(dir) >= kEps) return dir;
      if (range <= 0.0f) return 1.0f;
      return target / range > fraction ? 1.0f : -1.0f;
    };
    job.m_Direction.x = choose(job.m_Direction.x, job.m_TargetOffset.x, r.x, f.x);
    job.m_Direction.y = choose(job.m_Direction.y, job.m_TargetOffset.y, r.y, f.y);
  }
  if (r.x > 0.0f) job.m_TargetFraction.x = Clamp01(job.m_TargetOffset.x / r.x);
  if (r.y > 0.0f) job.m_TargetFraction.y = Clamp01(job.m_TargetOffset.y / r.y);
}

// Brings a fraction back into 0..1: 1.25 becomes 0.25 and -0.25 becomes 0.75. Exactly 1 is left
// alone, so the end of the range is not turned into its start.
void UIScrollList::WrapFraction(float* value) {
  if (*value > 1.0f) *value -= std::floor(*value);
  else if (*value < 0.0f) *value += std::floor(-*value) + 1.0f;
}

// Keeps the attached controls equal to m_Fraction after a job has moved it. Otherwise
// FollowControls would take their old values for player input once the queue is empty, and pull
// the list back.
void UIScrollList::PushFraction() {
  if (UIWidget* bar = m_Controls[Role::HorzScrollBar]) AsBar(bar)->SetValue(m_Fraction.x);
  if (UIWidget* bar = m_Controls[Role::VertScrollBar]) AsBar(bar)->SetValue(m_Fraction.y);
  if (m_TouchLink) m_TouchLink->SetScrollFraction(m_Fraction);
}

void UIScrollList::FollowControls(const math::Vec2& range) {
  bool changed = false;
  // A bar moved by the player; without smooth scrolling the list rests on whole cells.
  const auto follow = [&](UIWidget* bar, float* fraction, float rangeAxis, float step) {
    if (!bar) return;
    const float v = AsBar(bar)->GetValue(false);
    if (math::NearlyEqual(v, *fraction)) return;
    *fraction = v;
    // Rounds down to whole cells: a bar at 0.5 over a range of 250 asks for 125, which holds one
    // step of 100, so the fraction becomes 100 / 250 = 0.4.
    if (!HasFlag(Flag::SmoothScroll)) {
      const int32_t n = CountSteps(rangeAxis * v, step);
      *fraction = std::fabs(rangeAxis) <= kEps ? 0.0f : static_cast<float>(n) * step / rangeAxis;
    }
    m_ItemsDirty = changed = true;
  };
  if (HasFlag(Flag::CanScrollVert)) {
    follow(m_Controls[Role::VertScrollBar], &m_Fraction.y, range.y, m_CellSize.y + m_Spacing.y);
  }
  if (HasFlag(Flag::CanScrollHorz)) {
    follow(m_Controls[Role::HorzScrollBar], &m_Fraction.x, range.x, m_CellSize.x + m_Spacing.x);
  }
  if (!m_TouchLink) return;
  // The bar's change has to reach the touch scroll before its fraction is read, or the older touch
  // value would overwrite it just below.
  if (changed) m_TouchLink->SetScrollFraction(m_Fraction);
  const math::Vec2 t = m_TouchLink->GetScrollFraction();
  if (HasFlag(Flag::CanScrollHorz) && !math::NearlyEqual(t.x, m_Fraction.x)) {
    m_Fraction.x = t.x;
    m_ItemsDirty = true;
    if (UIWidget* bar = m_Controls[Role::HorzScrollBar]) AsBar(bar)->SetValue(t.x);
  }
  if (HasFlag(Flag::CanScrollVert) && !math::NearlyEqual(t.y, m_Fraction.y)) {
    m_Fraction.y = t.y;
    m_ItemsDirty = true;
    if (UIWidget* bar = m_Controls[Role::VertScrollBar]) AsBar(bar)->SetValue(t.y);
  }
}

void UIScrollList::ProcessQueue(float dt, const math::Vec2& r) {
  // Converts units per second to fractions per second: a speed of 0.5 over a range of 2 is 0.25.
  // The tiny value for an axis without range is above zero on purpose, since the strict "closer
  // than one step" test in advance could not succeed with a step of zero, and the job would never
  // finish.
  const math::Vec2 speed(r.x > 0.0f ? m_ScrollSpeed / r.x : 0.00001f, r.y > 0.0f ? m_ScrollSpeed / r.y : 0.00001f);
  const bool cyclic = HasFlag(Flag::Cyclic);
  while (!m_Jobs.empty()) {
    ScrollJob& job = m_Jobs.front();
    if (!job.m_Prepared) PrepareScrollJob(job);
    const auto advance = [&](float* f, float s, float dir, float target) {
      float candidate = dir >= 0.0f ? *f + s : *f - s;
      if (cyclic) WrapFraction(&candidate);
      // Opposite signs mean this step would pass the target: from 0.48 with a step of 0.05 the
      // candidate is 0.53, beyond a target of 0.5, so the fraction lands on 0.5 exactly.
      const bool crossed = (candidate - target) * (*f - target) < 0.0f;
      const bool arrived = job.m_Immediate || crossed || std::fabs(*f - target) < s;
      *f = arrived ? target : candidate;
      return arrived;
    };
    const bool x = advance(&m_Fraction.x, speed.x * dt, job.m_Direction.x, job.m_TargetFraction.x);
    const bool y = advance(&m_Fraction.y, speed.y * dt, job.m_Direction.y, job.m_TargetFraction.y);
    // Copied because pop_front destroys the job that the reference points to.
    const bool immediate = job.m_Immediate;
    m_LastJobAutoscroll = job.m_Autoscroll;
    if (x && y) m_Jobs.pop_front();
    PushFraction();
    m_ItemsDirty = true;
    // Jumps are worked off in one update until the queue is empty or a gradual job has taken its
    // step; a gradual job gets one step per update.
    if (!immediate) break;
  }
}

void UIScrollList::UpdateAutoscroll(float dt) {
  if (m_AutoscrollTime <= 0.0f) return;
  math::Counter& timer = m_AutoscrollTimer;
  // Movement from another source restarts the wait. After an autoscroll step the countdown runs on
  // during the move, but the next step is queued only once m_ItemsDirty is clear.
  if (m_ItemsDirty && !m_LastJobAutoscroll) timer.m_Remaining = timer.m_Duration;
  else timer.m_Remaining -= dt;
  if (m_ItemsDirty || timer.m_Remaining >= 0.0f) return;
  timer.m_Remaining = timer.m_Duration;
  const bool immediate = !HasFlag(Flag::SmoothScroll);
  // Vertical wins when both axes can scroll.
  if (HasFlag(Flag::CanScrollVert)) QueueStep(0, 1, immediate, true);
  else if (HasFlag(Flag::CanScrollHorz)) QueueStep(1, 0, immediate, true);
}

bool UIScrollList::UpdateScroll(float dt) {
  const math::Vec2 before = m_Fraction;
  // Applies with a touch scroll too. A list pulled to -0.1 is set to 0 here and gets -0.1 back
  // from FollowControls, so the pull survives; with a job queued, the motion starts from 0
  // instead.
  m_Fraction = math::Vec2(Clamp01(m_Fraction.x), Clamp01(m_Fraction.y));
  const math::Vec2 r = m_ScrollRange;
  if (m_Jobs.empty()) FollowControls(r);
  else ProcessQueue(dt, r);
  UpdateAutoscroll(dt);
  if (!m_TouchLink) {
    m_Fraction = math::Vec2(Clamp01(m_Fraction.x), Clamp01(m_Fraction.y));
  } else if (HasFlag(Flag::Cyclic)) {
    WrapFraction(&m_Fraction.x);
    WrapFraction(&m_Fraction.y);
  }
  if (HasFlag(Flag::HideControls | Flag::DisableControls)) UpdateControlStates();
  return !math::Vec2Equal(before, m_Fraction);
}

// Bars need a scroll range, and the previous and next buttons also need room left on their side:
// at fraction 0 "previous" is off and "next" is on.
void UIScrollList::UpdateControlStates() {
  const math::Vec2 r = m_ScrollRange, f = m_Fraction;
  SetControlState(Role::VertScrollBar, r.y > kEps);
  SetControlState(Role::VertPrevBtn, r.y > kEps && f.y > kEps);
  SetControlState(Role::VertNextBtn, r.y > kEps && f.y < 1.0f - kEps);
  SetControlState(Role::HorzScrollBar, r.x > kEps);
  SetControlState(Role::HorzPrevBtn, r.x > kEps && f.x > kEps);
  SetControlState(Role::HorzNextBtn, r.x > kEps && f.x < 1.0f - kEps);
}

void UIScrollList::SetControlState(int32_t role, bool on) {
  UIWidget* w = m_Controls[role];
  if (!w) return;
  // Hiding takes precedence when both flags are set.
  if (HasFlag(Flag::HideControls)) {
    if (w->IsVisible() != on) w->SetVisible(on);
  } else if (HasFlag(Flag::DisableControls)) {
    if (w->IsEnabledInTree() != on) w->SetActive(on);
  }
}

// --- scrolling to items ---

int32_t UIScrollList::TargetAlong(int32_t cell, int32_t first, int32_t last, int32_t count, float* direction) const {
  *direction = 0.0f;
  // A direction of 0 tells ScrollToItem that the cell is in view and this axis need not move.
  if (cell >= first && cell <= last) return first;
  // One less than the number of cells in view. With 2 to 4 visible this is 2, so cell 7 gives
  // target 5 and becomes the last one shown.
  const int32_t shown = last - first;
  if (!HasFlag(Flag::Cyclic) || count <= 0) {
    *direction = cell < first ? -1.0f : 1.0f;
    return cell < first ? cell : cell - shown;
  }
  // Distances round the ring from the nearer edge of the view. With 10 cells and 6 to 8 in view,
  // cell 0 is 2 ahead and 6 behind, so the list goes forward to (0 - 2) wrapped, which is 8, and
  // shows 8, 9, 0. A tie goes backward.
  const int32_t forward = (((cell - last) % count) + count) % count;
  const int32_t backward = (((first - cell) % count) + count) % count;
  if (forward < backward) {
    *direction = 1.0f;
    // Wrapped back into the grid when it would fall before the first cell.
    return (((cell - shown) % count) + count) % count;
  }
  *direction = -1.0f;
  return cell;
}

void UIScrollList::ScrollToItem(int32_t index, bool immediate) {
  // Also catches the -1 that a failed search by data passes on.
  if (index < 0 || index >= GetItemCount()) return;
  int32_t col = 0, row = 0, c0 = 0, r0 = 0;
  IndexToCell(index, &col, &row);
  GetFirstVisibleCell(&c0, &r0);
  // The extra columns and rows are left out of the view's extent, so an item in them does not
  // count as visible. The max keeps at least one cell.
  const int32_t lastCol = std::max(c0, c0 + m_VisCols - m_ExtraCols - 1);
  const int32_t lastRow = std::max(r0, r0 + m_VisRows - m_ExtraRows - 1);
  float dx = 0.0f, dy = 0.0f;
  int32_t tc = col, tr = row;
  // A gradual move goes only as far as needed to bring the item into view; an immediate one aims
  // the item's own cell at the first visible place on both axes.
  if (!immediate) {
    tc = TargetAlong(col, c0, lastCol, m_Cols, &dx);
    tr = TargetAlong(row, r0, lastRow, m_Rows, &dy);
  }
  const int32_t target = CellToIndex(tc, tr);
  math::Vec2 offset = target >= 0 && target < GetItemCount() ? ItemOffset(target) : math::Vec2();
  // An axis on which the item is already in view stays where it is.
  const math::Vec2 current = GetScrollOffset();
  if (!immediate && dx == 0.0f) offset.x = current.x;
  if (!immediate && dy == 0.0f) offset.y = current.y;
  ScrollToOffset(offset, false, immediate, dx, dy);
}

void UIScrollList::ScrollToItemData(const void* data, bool immediate) { ScrollToItem(FindItemIndex(data), immediate); }

// Picks a cell near the first pooled one and asks ScrollToItem for it. Only the sign of the
// direction counts, adding one cell on each axis that can scroll: column 3 with a clip minimum of
// 0.6 becomes 4, and 5 when moving right.
void UIScrollList::SnapToCell(const math::Vec2& d) {
  if (m_Cells.empty()) return;
  const Cell* cell = m_Cells.front().get();
  if (!cell->m_Item) return;
  int32_t col = 0, row = 0;
  IndexToCell(FindItem(cell->m_Item), &col, &row);
  // Less than half of the first cell in view: the next one is nearer.
  if (cell->m_ClipMin.x > 0.5f) ++col;
  if (cell->m_ClipMin.y > 0.5f) ++row;
  if (HasFlag(Flag::CanScrollHorz)) col += d.x > kEps ? 1 : d.x < -kEps ? -1 : 0;
  if (HasFlag(Flag::CanScrollVert)) row += d.y > kEps ? 1 : d.y < -kEps ? -1 : 0;
  ScrollToItem(HasFlag(Flag::Cyclic) ? CellToIndexWrapped(col, row) : CellToIndexClamped(col, row), false);
}

// --- clipping ---

bool UIScrollList::ComputeCellClip(Cell* cell) const {
  cell->m_ClipMin = math::Vec2(0.0f, 0.0f);
  cell->m_ClipMax = math::Vec2(1.0f, 1.0f);
  const UIWidget* w = cell->m_Widget;
  const math::Vec2 p = w->GetPosition();
  const math::Vec2 s = Resizable() ? w->GetSize() : m_CellSize;
  // The clip is a fraction of the cell's size, so an empty cell has to leave before the divisions.
  if (s.x <= 0.0f || s.y <= 0.0f) return false;
  const math::Vec2 lo = m_Position, hi = m_Position + m_Size;
  bool clipped = false;
  const auto axis = [&](float pos, float size, float l, float h, float* min, float* max) {
    // A cell at 10 of size 40 in a list starting at 20 gets a minimum of 0.25; one at 90 in a list
    // ending at 110 gets a maximum of 0.5. A cell wholly outside ends with both values at 1 or
    // both at 0, an empty region.
    if (pos <= l - kEps || pos >= h + kEps) {
      *min = Clamp01((l - pos) / size);
      clipped = true;
    }
    if (pos + size <= l - kEps || pos + size >= h + kEps) {
      *max = Clamp01(1.0f - (pos + size - h) / size);
      clipped = true;
    }
  };
  axis(p.x, s.x, lo.x, hi.x, &cell->m_ClipMin.x, &cell->m_ClipMax.x);
  axis(p.y, s.y, lo.y, hi.y, &cell->m_ClipMin.y, &cell->m_ClipMax.y);
  return clipped;
}

// Has to run after the widgets are placed, as the clip is taken from their positions. Cells that
// are inactive, uncut or in a list without smooth scrolling draw without the cache.
void UIScrollList::UpdateCellClips() {
  const bool smooth = HasFlag(Flag::SmoothScroll);
  for (auto& cell : m_Cells) {
    UIWidget* w = cell->m_Widget;
    const bool clipped = cell->m_Active && smooth && ComputeCellClip(cell.get());
    w->SetCached(clipped);
    if (clipped) w->SetCacheRegion(cell->m_ClipMin, cell->m_ClipMax);
  }
}

// --- the pointer ---

UIScrollList::Cell* UIScrollList::FindCellAt(const math::Vec2& point) const {
  for (const auto& cell : m_Cells) {
    if (cell->m_Active && cell->m_Widget->IsEnabledInTree() && cell->m_Widget->HitTest(point)) return cell.get();
  }
  return nullptr;
}

// Compares squared lengths, which avoids a square root. Without a touch scroll there is no drag to
// tell apart from a click, so distance does not matter.
bool UIScrollList::IsClick(const math::Vec2& point) const {
  if (!m_TouchLink) return true;
  const math::Vec2 d = point - m_PressPosition;
  return d.x * d.x + d.y * d.y <= kClickSlop * kClickSlop;
}

bool UIScrollList::IsItemShown(const Item* item) const { return item && GetItemWidgetByData(item->m_UserData); }

bool UIScrollList::OnMousePress(const math::Vec2& point, bool right) {
  const bool handled = UIWidget::OnMousePress(point, right);
  if (handled && HasFlag(Flag::ChildrenBlock)) return true;
  if (!HitTest(point)) return handled;
  Cell* cell = FindCellAt(point);
  if (!cell) return handled;
  m_Pressed = true;
  // Both are kept: the item serves the drag-out and deselect events, the cell the click test on
  // release.
  m_RecordedItem = cell->m_Item;
  m_PressedCell = cell;
  m_PressPosition = point;
  if (HasFlag(Flag::SelectOnMouseDown)) SetSelectedItem(cell->m_Item, right ? Event::ItemRightClick : Event::ItemLeftClick);
  return handled;
}

bool UIScrollList::OnMouseMove(const math::Vec2& previous, const math::Vec2& point) {
  const bool handled = UIWidget::OnMouseMove(previous, point);
  if (handled && HasFlag(Flag::ChildrenBlock)) return true;
  // Leaving the list is judged before the change of item: the pointer is over
  // no item once it is out, and would otherwise never count as dragged out.
  if (m_Pressed && !HitTest(point)) {
    // Read before the event fires, because the handler may itself replace handlers.
    const bool dragOut = m_Handlers[Event::ItemDragOut].m_Func != nullptr;
    FireShownItemEvent(Event::ItemDragOut, m_RecordedItem);
    if (dragOut && m_TouchLink) m_TouchLink->Stop();
    // Makes drag-out fire at most once per press.
    m_Pressed = false;
  }
  const Cell* cell = FindCellAt(point);
  Item* item = cell ? cell->m_Item : nullptr;
  // Also follows the pointer when no button is down, so m_RecordedItem is the item last under it.
  if (item != m_RecordedItem) {
    m_Pressed = false;
    if (HasFlag(Flag::SelectOnMouseDown)) FireShownItemEvent(Event::ItemDeselect, m_RecordedItem);
    m_RecordedItem = item;
  }
  return handled;
}

bool UIScrollList::OnMouseRelease(const math::Vec2& point, bool right) {
  const bool inside = HitTest(point);
  const bool handled = inside && UIWidget::OnMouseRelease(point, right);
  // The press is over on every path, so its state is cleared before the returns and before a
  // handler can run.
  m_Pressed = false;
  Cell* pressed = m_PressedCell;
  m_PressedCell = nullptr;
  if (handled && HasFlag(Flag::ChildrenBlock)) return true;
  if (HasFlag(Flag::SelectOnMouseDown)) {
    if (pressed && pressed->m_Item) {
      // The item may have left the list since the press; then there is nothing to deselect and the
      // cells are only marked for an update.
      if (FindItem(pressed->m_Item) >= 0) FireShownItemEvent(Event::ItemDeselect, pressed->m_Item);
      else m_ItemsDirty = true;
    }
  } else if (inside) {
    Cell* cell = FindCellAt(point);
    // Press and release must meet the same cell, and the item it holds at the release is selected.
    if (cell && cell == pressed && cell->m_Item && IsClick(point)) {
      SetSelectedItem(cell->m_Item, right ? Event::ItemRightClick : Event::ItemLeftClick);
    }
  }
  return handled;
}

bool UIScrollList::OnMouseWheel(int32_t delta, const math::Vec2& point) {
  const bool result = UIWidget::OnMouseWheel(delta, point);
  if (!m_Active || !m_Visible || !IsEnabledInTree() || !HasFlag(Flag::UseMouseWheel) || delta == 0) return result;
  const bool vert = HasFlag(Flag::CanScrollVert), horz = HasFlag(Flag::CanScrollHorz);
  // Ctrl turns the wheel sideways when both axes scroll; a list that scrolls only horizontally
  // needs no key.
  const bool alongX = horz && (!vert || input::IsCtrlDown());
  if (!alongX && !vert) return result;
  // Waiting moves are dropped so that the wheel acts from the current position and turns do not
  // pile up.
  m_Jobs.clear();
  const int32_t step = delta > 0 ? -m_WheelStep : m_WheelStep;
  QueueStep(alongX ? step : 0, alongX ? 0 : step, !HasFlag(Flag::SmoothScroll), false);
  return result;
}

// --- selection and events ---

void UIScrollList::SelectItemData(void* data, int32_t event) { SetSelectedItem(ItemAt(FindItemIndex(data)), event); }

void UIScrollList::SetSelectedItem(Item* item, int32_t event) {
  // The old item is told first, while m_SelectedItem still names it. Selecting the same item again
  // sends no deselect but does fire its event again.
  if (m_SelectedItem && m_SelectedItem != item && m_Handlers[Event::ItemDeselect].m_Func) {
    FireShownItemEvent(Event::ItemDeselect, m_SelectedItem);
  }
  m_SelectedItem = item;
  if (!item) return;
  // An event without a handler falls back to ItemSelect. A click that has its own handler
  // therefore does not raise m_OnSelect, which FireItemEvent sends for ItemSelect alone.
  if (event < 0 || event >= Event::Count || event == Event::ItemSelect || !m_Handlers[event].m_Func) {
    event = Event::ItemSelect;
  }
  FireShownItemEvent(event, item);
}

void UIScrollList::FireShownItemEvent(int32_t event, Item* item) {
  if (!item) return;
  FireItemEvent(event, item, GetItemWidgetByData(item->m_UserData), true);
}

void UIScrollList::FireItemEvent(int32_t event, Item* item, UIWidget* widget, bool playSound) {
  // An item without a widget or an event without a handler ends here, before the sound and before
  // m_OnSelect.
  if (event < 0 || event >= Event::Count || !item || !widget || !m_Handlers[event].m_Func) return;
  if (m_PlaySoundEvent && playSound && !m_EventSounds[event].empty() && s_PlaySound) {
    s_PlaySound(m_EventSounds[event], 1.0f);
  }
  const Handler& h = m_Handlers[event];
  h.m_Func(this, widget, item->m_UserData, h.m_Data);
  if (event == Event::ItemSelect) m_OnSelect.Notify(this);
}

}  // namespace ui
