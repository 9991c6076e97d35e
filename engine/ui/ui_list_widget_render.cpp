// The list's drawing, pointer handling, selection and slider scrolling.
#include <algorithm>
#include <cmath>

#include "engine/ui/ui_list_widget.h"
#include "engine/ui/ui_slider.h"

namespace ui {

namespace {

// An absolute tolerance: in position units where edges are compared, and in steps where WholeSteps
// rounds a quotient.
constexpr float kEdge = 0.00001f;

// The cast is unchecked, so the pointer must already be known to be a slider. BindSliders tests
// the kind of the vertical one before it stores it.
UISliderBase* AsSlider(UIWidget* widget) { return static_cast<UISliderBase*>(widget); }

// Whole steps of the pitch in the extent, a quotient just below a whole number counting as it.
int32_t WholeSteps(float extent, float pitch) {
  // A pitch of about zero gives no steps; dividing by it could yield an infinity, and converting
  // that to an integer is undefined.
  if (std::fabs(pitch) <= kEdge) return 0;
  const float q = extent / pitch;
  // For example, a quotient of 3.999995 becomes 4.000005 and counts as 4, while 3.9 stays 3. A
  // negative quotient gives 0.
  return std::max(0, static_cast<int32_t>(std::floor(q + kEdge)));
}

}  // namespace

std::vector<ListRow*> UIListWidget::VisibleOrder() {
  std::vector<ListRow*> order;
  const int32_t count = static_cast<int32_t>(m_Rows.size());
  // The index may be out of range here, for instance after rows were removed. At the row count the
  // list yields no data rows.
  int32_t start = std::clamp(m_FirstVisible, 0, count);
  // A scrolled table keeps its header on top; the index counts the data rows scrolled away.
  if (m_ListType == eListType::Table && HasHeaderRow() && start > 0) {
    order.push_back(m_Rows.front().get());
    // Skips the header's own slot. With the header at 0 and m_FirstVisible at 2, drawing order is
    // row 0, then rows 3, 4 and on, so data rows 1 and 2 are the ones scrolled away.
    ++start;
  }
  for (int32_t i = start; i < count; ++i) order.push_back(m_Rows[static_cast<size_t>(i)].get());
  return order;
}

// The tests run in order of precedence: disabled beats selected, and selected beats hovered.
// Enabling and hovering are judged per cell, but selection belongs to the row, so all enabled
// cells of a selected row show as selected. RenderCell later picks the background from m_State.
void UIListWidget::UpdateItemStates() {
  auto state = [this](const ListCell& cell, const ListRow& row) {
    if (!cell.m_Enabled) return static_cast<int32_t>(eListItemState::Disabled);
    if (row.IsSelected()) return static_cast<int32_t>(eListItemState::Selected);
    if (&cell == m_HoveredItem) return static_cast<int32_t>(eListItemState::Over);
    return static_cast<int32_t>(eListItemState::Off);
  };
  for (auto& row : m_Rows) {
    row->m_State = state(*row, *row);
    for (auto& cell : row->m_Cells) cell->m_State = state(*cell, *row);
  }
}

void UIListWidget::CallRowBegin(ListRow* row, const math::Vec2& topLeft, const math::Vec2& extent) {
  if (m_OnRowBegin) m_OnRowBegin(row, topLeft, extent, this, m_OnRowBeginValue);
  if (m_OnRowBeginDelegate.IsBound()) m_OnRowBeginDelegate(row, topLeft, extent, this);
}

void UIListWidget::CallRowEnd(ListRow* row, const math::Vec2& topLeft, const math::Vec2& extent) {
  if (m_OnRowEnd) m_OnRowEnd(row, topLeft, extent, this, m_OnRowEndValue);
  if (m_OnRowEndDelegate.IsBound()) m_OnRowEndDelegate(row, topLeft, extent, this);
}

bool UIListWidget::Render(bool force) {
  // A list scrolled away from its start already has something cut, even if everything from there
  // on fits.
  bool vertOverflow = m_FirstVisible > 0;
  bool horzOverflow = m_FirstColumn > 0;
  const bool shown = UIWidget::Render(force);
  if (shown) {
    // Widths and heights must be current before anything is placed, and the layout comes before
    // the scroll index is limited to the rows that exist.
    UpdateLayout(false);
    m_FirstVisible = std::min(m_FirstVisible, static_cast<int32_t>(m_Rows.size()));
    const math::Vec2 lo = m_Position, hi = m_Position + m_Size;
    math::Vec2 cursor = lo;
    const bool table = m_ListType == eListType::Table;
    // These are plain pointers to rows owned by m_Rows, so the rows must stay in place while the
    // loop and the hooks it calls are running.
    const std::vector<ListRow*> order = VisibleOrder();
    for (size_t n = 0; n < order.size(); ++n) {
      ListRow* row = order[n];
      const float itemHeight = HasFlag(eListFlag::VariableHeight) ? row->m_Height : m_RowHeight;
      // The first row is exempt, so a row taller than the whole list is still drawn. A later row
      // is drawn only if its full height fits; the first that does not ends the loop.
      if (n > 0 && (!(cursor.y > lo.y - kEdge) || !(cursor.y < hi.y - itemHeight + kEdge))) {
        vertOverflow = true;
        break;
      }
      m_FirstColumn = std::min(m_FirstColumn, static_cast<int32_t>(row->m_Cells.size()));
      const float width = row->m_Width;
      const int32_t index = static_cast<int32_t>(n);
      if (!table) {
        CallRowBegin(row, cursor, math::Vec2(width, itemHeight));
        RenderCell(*row, cursor, math::Vec2(width, itemHeight), index, 0);
        CallRowEnd(row, cursor, cursor + math::Vec2(width, itemHeight));
        cursor.x += width + m_ColumnSpacing;
        if (!(cursor.x > lo.x - kEdge) || cursor.x >= hi.x - width + kEdge) {
          cursor.x = lo.x;
          cursor.y += itemHeight + m_RowSpacing;
          horzOverflow = true;
        }
        continue;
      }
      const float bottom = cursor.y + itemHeight;
      CallRowBegin(row, cursor, math::Vec2(hi.x, bottom));
      // The row is itself the cell of column 0 and is drawn whatever its width. The further cells
      // in m_Cells therefore start at column 1.
      RenderCell(*row, cursor, math::Vec2(width, itemHeight), index, 0);
      float x = cursor.x + width + m_ColumnSpacing;
      for (size_t c = 0; c < row->m_Cells.size(); ++c) {
        ListCell& cell = *row->m_Cells[c];
        // Cells are drawn whole or not at all. In a list from 0 to 100 with spacing 5 and widths
        // 40, 30 and 30, the second cell starts at 45 and fits; the third would start at 80, past
        // the limit of 70, so the row stops there.
        if (x >= hi.x - cell.m_Width + kEdge) {
          horzOverflow = true;
          break;
        }
        RenderCell(cell, math::Vec2(x, cursor.y), math::Vec2(cell.m_Width, itemHeight), index, static_cast<int32_t>(c) + 1);
        x += cell.m_Width + m_ColumnSpacing;
      }
      CallRowEnd(row, cursor, math::Vec2(hi.x, bottom));
      cursor.x = lo.x;
      cursor.y += itemHeight + m_RowSpacing;
    }
    // Without this flag the sliders' visibility is left alone, as it is when the base class
    // reports that nothing was drawn.
    if (HasFlag(eListFlag::HideControls)) {
      if (m_HorzSlider) m_HorzSlider->SetVisible(horzOverflow);
      if (m_VertSlider) m_VertSlider->SetVisible(vertOverflow);
    }
  }
  return shown;
}

void UIListWidget::RenderCell(ListCell& cell, const math::Vec2& P, const math::Vec2& S, int32_t /*row*/,
                              int32_t column) {
  // The hook runs before the cell's image, colour, alignment and state are read, so what it
  // changes in them shows in this same draw.
  if (m_OnCellBegin) m_OnCellBegin(&cell, P, S, this, m_OnCellBeginValue);
  const ListColumn* col = GetColumn(column);
  const int32_t alignH = col ? col->m_AlignH : 0, alignV = col ? col->m_AlignV : 0;
  const float L = ShowsText() ? LineHeight(cell) : 0.0f;
  UIWidgetText& box = cell.m_TextBox;
  const bool textLeft = m_TextAlign == eListTextAlign::Left, textRight = m_TextAlign == eListTextAlign::Right;
  const bool textTop = m_TextAlign == eListTextAlign::Top, textBottom = m_TextAlign == eListTextAlign::Bottom;
  // Only an image held now counts. One known just by its name leaves the cell laid out as text
  // alone.
  const bool hasImage = cell.m_Image.HoldsImage();
  math::Vec2 imagePos = P, imageSize(0.0f, 0.0f);
  if (hasImage) {
    cell.m_Image.GetSize(&imageSize, 1.0f);
    const float w = imageSize.x, h = imageSize.y;
    // With P.x 10, S.x 100 and an image 40 wide, left gives 10, right gives 70 and centre gives
    // 40.
    imagePos.x = alignH == 1 ? P.x : alignH == 2 ? P.x + S.x - w : (S.x - w) * 0.5f + P.x;
    // Half the text's width plus one border. Moving a centred image by this much centres image and
    // text as a pair: text 60 wide with border 2 moves the image by 32.
    const float shift = box.m_TextSize.x * 0.5f + box.m_BorderSize.x;
    if (textLeft) imagePos.x += shift;
    if (textRight) imagePos.x -= shift;
    if (alignV == 1) {
      imagePos.y = P.y + (textTop ? L : 0.0f);
    } else if (alignV == 2) {
      imagePos.y = P.y + S.y - h - (textBottom ? L : 0.0f);
    } else {
      imagePos.y = (S.y - h - (textBottom ? L : 0.0f)) * 0.5f + P.y + (textTop ? L : 0.0f);
    }
    cell.m_Image.Setup(imagePos, imageSize, 0.0f, 0xFFFFFFFFu);
    cell.m_Image.Render();
  }
  if (box.GetFont() && ShowsText()) {
    box.m_Colour = cell.m_TextColour;
    if (hasImage) {
      const float w = imageSize.x, h = imageSize.y;
      if (textRight) {
        // The box uses the same codes as the columns, so 1 sets the text against its left edge,
        // next to the image. An image 40 wide at 30 in a cell from 0 to 100 leaves a box from 70,
        // 30 wide. The 0.01 floor keeps the width positive when the image fills the cell.
        box.m_HJust = 1, box.m_VJust = 0;
        box.SetRect(math::Vec2(imagePos.x + w, P.y), math::Vec2(std::max(P.x + S.x - (imagePos.x + w), 0.01f), std::max(L, S.y)));
      } else if (textLeft) {
        box.m_HJust = 2, box.m_VJust = 0;
        box.SetRect(P, math::Vec2(std::max(imagePos.x - P.x, 0.01f), std::max(L, S.y)));
      } else if (textTop) {
        // Code 2 rests the text on the bottom of its box, which reaches down to the top of the
        // image but is at least one line high.
        box.m_HJust = 0, box.m_VJust = 2;
        box.SetRect(P, math::Vec2(S.x, std::max(L, imagePos.y - P.y)));
      } else {
        box.m_VJust = 1;
        box.SetRect(math::Vec2(P.x, P.y + h), math::Vec2(S.x, L));
      }
    } else {
      // An override of -1 means none, because 0 is a real value (centre). Overrides are used only
      // for cells drawn without an image.
      box.m_HJust = cell.m_AlignHOverride >= 0 ? cell.m_AlignHOverride : alignH;
      box.m_VJust = cell.m_AlignVOverride >= 0 ? cell.m_AlignVOverride : alignV;
      box.SetRect(P, S);
    }
    // The four sprites are shared by all cells, so each use has to set position and size again.
    // The clamp keeps an odd state from indexing outside the array.
    UISprite& background = m_ItemBackgrounds[std::clamp(cell.m_State, 0, eListItemState::Count - 1)];
    if (background.HoldsImage()) {
      // The width follows the text, not the cell: text 60 wide with border 2 gives 64. It is drawn
      // before the box so that the text lies on top.
      background.Setup(box.m_TextPos, math::Vec2(box.m_TextSize.x + 2.0f * box.m_BorderSize.x, S.y), 0.0f, 0xFFFFFFFFu);
      background.Render();
    }
    box.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  }
  if (m_OnCellEnd) m_OnCellEnd(&cell, P, S, this, m_OnCellEndValue);
}

// --- pointer ---

bool UIListWidget::OnMouseMove(const math::Vec2& previous, const math::Vec2& current) {
  const bool result = UIWidget::OnMouseMove(previous, current);
  // HitRow returns the row, so the hovered item is the row's own cell, whichever column the
  // pointer is over.
  m_HoveredItem = HitRow(current, false);
  m_HoveredRow = m_HoveredItem ? m_HoveredItem->GetRow() : nullptr;
  return result;
}

bool UIListWidget::OnMousePress(const math::Vec2& point, bool right) {
  const bool result = UIWidget::OnMousePress(point, right);
  if (!right) {
    m_HoveredItem = HitRow(point, false);
    m_HoveredRow = m_HoveredItem ? m_HoveredItem->GetRow() : nullptr;
    if (m_HoveredItem && m_OnPress) m_OnPress(m_HoveredItem, point, 0, this, m_OnPressValue);
  }
  return result;
}

bool UIListWidget::OnMouseRelease(const math::Vec2& point, bool right) {
  if (!m_Active || !m_Visible) return false;
  const bool result = UIWidget::OnMouseRelease(point, right);
  ListCell* item = HitCell(point, false);
  if (!item) return result;
  // Leaves before the selection is touched, so a release on a disabled cell keeps what was
  // selected. The test is on the cell hit, not on its row.
  if (!item->m_Enabled) return false;
  if (!HasFlag(eListFlag::MultiSelect)) ClearSelection();
  ListRow* row = item->GetRow();
  // With MultiSelect, where nothing was cleared above, this toggles: a selected row (0) goes back
  // to -1 and the hooks receive false.
  row->m_Selection = row->m_Selection == -1 ? 0 : -1;
  const bool selected = row->IsSelected();
  if (m_OnSelect || m_OnSelectDelegate.IsBound()) {
    if (s_PlaySound) s_PlaySound("button_press", 1.0f);
  }
  if (m_OnSelect) m_OnSelect(item, selected, this, m_OnSelectValue);
  if (m_OnSelectDelegate.IsBound()) m_OnSelectDelegate(item, selected, this);
  return result;
}

// --- hit testing and counting ---

ListRow* UIListWidget::HitRow(const math::Vec2& p, bool allowHeader) {
  const math::Vec2 lo = m_Position, hi = m_Position + m_Size;
  if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) return nullptr;
  UpdateLayout(false);
  if (m_ListType == eListType::Grid) {
    const float itemWidth = m_Columns.front().m_Width;
    for (int32_t r = 0;; ++r) {
      for (int32_t c = 0; c < m_ColumnCount; ++c) {
        // Items fill row by row from the first visible one. With 4 columns and m_FirstVisible at
        // 8, row 1 and column 2 give item 14. A point in the spacing between items matches none.
        const int32_t index = r * m_ColumnCount + m_FirstVisible + c;
        if (index >= static_cast<int32_t>(m_Rows.size())) return nullptr;
        const float x = lo.x + (m_ColumnSpacing + itemWidth) * static_cast<float>(c);
        const float y = lo.y + (m_RowHeight + m_RowSpacing) * static_cast<float>(r);
        if (y + m_RowHeight >= hi.y) return nullptr;
        if (p.x >= x && p.x <= x + itemWidth && p.y >= y && p.y <= y + m_RowHeight) {
          ListRow* row = m_Rows[static_cast<size_t>(index)].get();
          return row->m_Header && !allowHeader ? nullptr : row;
        }
      }
      // With no columns the inner loop never runs, so neither of its exits could end the outer
      // loop.
      if (m_ColumnCount <= 0) return nullptr;
    }
  }
  float y = lo.y;
  // Walks the same order as Render, so a scrolled table's header is found at the top, where it is
  // drawn.
  for (ListRow* row : VisibleOrder()) {
    const float h = HasFlag(eListFlag::VariableHeight) ? row->m_Height : m_RowHeight;
    if (y + h >= hi.y + kEdge) return nullptr;
    if (p.y >= y && p.y <= y + h) return row->m_Header && !allowHeader ? nullptr : row;
    y += h + m_RowSpacing;
  }
  return nullptr;
}

ListCell* UIListWidget::HitCell(const math::Vec2& p, bool allowHeader) {
  ListRow* row = HitRow(p, allowHeader);
  // In a grid, or in a row without further cells, the row itself is the cell; a miss passes on as
  // null.
  if (!row || m_ListType != eListType::Table || row->m_Cells.empty()) return row;
  float right = m_Position.x + row->m_Width;
  if (p.x <= right) return row;
  for (auto& cell : row->m_Cells) {
    // The spacing before a cell counts as part of it. With widths 40, 30 and 30 and spacing 5 the
    // limits are 40, 75 and 110, so 42 hits the second cell. Anything beyond the last limit falls
    // to the last cell.
    right += m_ColumnSpacing + cell->m_Width;
    if (right > p.x) return cell.get();
  }
  return row->m_Cells.back().get();
}

int32_t UIListWidget::GetVisibleRowCount(int32_t first) {
  UpdateLayout(false);
  if (!m_Rows.empty() && HasFlag(eListFlag::VariableHeight)) {
    const int32_t saved = m_FirstVisible;
    // VisibleOrder reads the scroll index from the member, so it is swapped for the call and put
    // back at once.
    m_FirstVisible = first;
    const std::vector<ListRow*> order = VisibleOrder();
    m_FirstVisible = saved;
    float rest = m_Size.y, largest = 0.0f;
    int32_t count = 0;
    for (ListRow* row : order) {
      const float pitch = m_RowSpacing + row->m_Height;
      largest = std::max(largest, pitch);
      if (rest - pitch < 0.0f) return count;
      rest -= pitch;
      ++count;
    }
    // Room left after the last row is filled with imagined rows of the largest pitch, so the
    // result can exceed the rows present. Pitches 20 and 30 in a height of 100 leave 50, which
    // adds one more and gives 3.
    return count + WholeSteps(rest, largest);
  }
  float height = m_RowHeight;
  if (!(height > 0.0f)) height = DataLineHeight();
  if (m_RowHeight <= 0.0f && height <= 0.0f) return 0;
  return WholeSteps(m_Size.y, m_RowSpacing + height);
}

int32_t UIListWidget::GetVisibleColumnCount(int32_t first) {
  UpdateLayout(false);
  float sum = 0.0f;
  int32_t count = 0;
  for (size_t i = static_cast<size_t>(std::max(first, 0)); i < m_Columns.size(); ++i) {
    sum += m_ColumnSpacing + m_Columns[i].m_Width;
    if (sum > m_Size.x) break;
    ++count;
  }
  return count;
}

// --- ticking and the sliders ---

void UIListWidget::BindSliders() {
  UIWidget* root = GetRoot();
  if (!root) root = this;
  if (!m_HorzSliderName.empty() && HasFlag(eListFlag::CanScrollHorz)) {
    m_HorzSlider = root->FindSlider(m_HorzSliderName);
  }
  if (!m_VertSliderName.empty() && HasFlag(eListFlag::CanScrollVert)) {
    UIWidget* found = root->FindChildByName(m_VertSliderName);
    m_VertSlider = found && found->GetType() == eWidgetKind::VerSlider ? found : nullptr;
  }
  // Cleared even when no slider was found, so Tick does not search again every frame.
  m_BindPending = false;
  // A last value of -1 marks the first sync after binding, in which SyncSliders writes the list's
  // position to the slider instead of reading it.
  m_LastHorzValue = m_LastVertValue = -1.0f;
}

void UIListWidget::SyncSliders() {
  const bool headers = m_ListType == eListType::Table && HasHeaderRow();
  if (m_VertSlider && HasFlag(eListFlag::CanScrollVert)) {
    UISliderBase* bar = AsSlider(m_VertSlider);
    const float v = bar->GetValue(false);
    if (v != m_LastVertValue) {
      const bool grid = m_ListType == eListType::Grid;
      if (grid) UpdateLayout(false);
      const int32_t total = (grid ? m_GridRowCount : static_cast<int32_t>(m_Rows.size())) - (headers ? 1 : 0);
      // The visible count includes the header, so it is added back. A header and 20 data rows with
      // 6 rows visible give 20 - 6 + 1 = 15 hidden.
      const int32_t hidden = total - GetVisibleRowCount(m_FirstVisible) + (headers ? 1 : 0);
      const int32_t perRow = grid ? std::max(m_ColumnCount, 1) : 1;
      if (m_LastVertValue >= 0.0f) {
        // The slider's value is a fraction of the hidden rows, rounded to the nearest. In a grid
        // with 6 hidden rows of 4 items, 0.5 gives row 3 and so item 12, always the start of a
        // row. A negative hidden count ends at 0.
        m_FirstVisible = std::max(0, static_cast<int32_t>(std::floor(static_cast<float>(hidden) * v + 0.5f)) * perRow);
      } else {
        bar->SetValue(hidden > 0 ? static_cast<float>(m_FirstVisible / perRow) / static_cast<float>(hidden) : 0.0f);
      }
      // This keeps the value read before any SetValue above. If that call changed the slider, the
      // next tick sees a difference and reads the position back: row 3 of 8 hidden is written as
      // 0.375 and returns as 3.
      m_LastVertValue = v;
    }
  }
  if (m_HorzSlider && HasFlag(eListFlag::CanScrollHorz) && m_ListType == eListType::Table) {
    UISliderBase* bar = AsSlider(m_HorzSlider);
    const float v = bar->GetValue(false);
    if (v != m_LastHorzValue) {
      UpdateLayout(false);
      const int32_t hidden = m_ColumnCount - GetVisibleColumnCount(m_FirstColumn);
      if (m_LastHorzValue >= 0.0f) {
        m_FirstColumn = std::max(0, static_cast<int32_t>(std::floor(static_cast<float>(hidden) * v + 0.5f)));
      } else {
        bar->SetValue(hidden > 0 ? static_cast<float>(m_FirstColumn) / static_cast<float>(hidden) : 0.0f);
      }
      m_LastHorzValue = v;
    }
  }
}

bool UIListWidget::Tick(float dt) {
  // Runs before the base class's tick, so binding happens even when that returns false and the
  // rest is skipped.
  if (m_BindPending) BindSliders();
  if (!UIWidget::Tick(dt)) return false;
  UpdateItemStates();
  for (UISprite& s : m_ItemBackgrounds) s.Tick(dt);
  for (auto& row : m_Rows) {
    row->m_Image.Tick(dt);
    if (m_ListType == eListType::Table) {
      for (auto& cell : row->m_Cells) cell->m_Image.Tick(dt);
    }
  }
  SyncSliders();
  return true;
}

}  // namespace ui
