// The list's data, keys, saving and layout; ui_list_widget_render.cpp draws,
// selects and scrolls it.
#include "engine/ui/ui_list_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/math/color.h"
#include "engine/render/font.h"
#include "engine/render/font_manager.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/tr_sprite.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"

namespace ui {

namespace helper = script::ScriptHelper;

namespace {

// Listener ids of lists, apart from those other widgets use.
int32_t g_NextListListener = 0x4C000000;

// The position of a name is the number stored in m_ListType, so the order here must follow the
// enum. The same holds for the alignments below and for the state keys, which are indexed by item
// state.
const char* const kListTypes[] = {"table", "grid"};
const char* const kTextAligns[] = {"right", "left", "bottom", "top"};
const char* const kStateKeys[eListItemState::Count] = {"ItemBgOff", "ItemBgOver", "ItemBgSelected", "ItemBgDisabled"};

// Compares without regard to case and returns the index of the match, so "GRID" gives 1; an
// unknown name gives the fallback.
template <size_t N>
int32_t FromName(const std::string& name, const char* const (&names)[N], int32_t fallback) {
  for (size_t i = 0; i < N; ++i) {
    if (util::EqualsIgnoreCase(name, names[i])) return static_cast<int32_t>(i);
  }
  return fallback;
}

// Horizontal: centre, left, right; vertical: centre, top, bottom; else centre.
int32_t AlignFromName(const std::string& name, bool vertical) {
  if (util::EqualsIgnoreCase(name, vertical ? "top" : "left")) return 1;
  if (util::EqualsIgnoreCase(name, vertical ? "bottom" : "right")) return 2;
  return 0;
}

uint32_t ToArgb(const math::Vec4& c) { return math::ColorToARGB(c.x, c.y, c.z, c.w); }

// The picture's file name without folder and extension.
std::string BareName(const std::string& path) {
  std::string name = path;
  // The folder goes first, so that a dot in a folder name is not taken for the extension:
  // "ui.v2/row" gives "row", and "ui/row.bg.tga" gives "row.bg".
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  return name;
}

void SetSpriteImage(UISprite& sprite, const std::string& name) {
  // An empty name means no picture, so whatever the sprite held is released.
  if (name.empty()) {
    sprite.ReleaseImage();
    return;
  }
  sprite.Set(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

}  // namespace

// --- cells ---

ListRow* ListCell::GetRow() { return m_Owner ? m_Owner : static_cast<ListRow*>(this); }
// A cell without an owner is taken to be the row itself, which doubles as its own column 0. The
// cast is valid only then, so any other cell needs m_Owner set before this is called.
const ListRow* ListCell::GetRow() const { return m_Owner ? m_Owner : static_cast<const ListRow*>(this); }

// Copies everything but m_Owner, which the caller must point at the new row. The picture is set
// again by name, and the text box gets its source text once its settings are in place.
void ListCell::CopyCell(const ListCell& o) {
  m_Text = o.m_Text;
  m_Tag = o.m_Tag;
  m_UserValue = o.m_UserValue;
  m_AlignHOverride = o.m_AlignHOverride;
  m_AlignVOverride = o.m_AlignVOverride;
  m_TextColour = o.m_TextColour;
  m_Enabled = o.m_Enabled;
  SetSpriteImage(m_Image, o.m_Image.GetName());
  m_TextBox.CopyFrom(o.m_TextBox);
  m_TextBox.SetText(o.m_TextBox.GetSourceText());
  m_Width = o.m_Width;
  m_State = o.m_State;
}

// --- the list ---

UIListWidget::UIListWidget(UIWidget* parent, const std::string& name, int32_t listType, uint32_t flags)
    : UIWidget(parent, name), m_ListType(listType), m_Flags(flags), m_ListenerId(g_NextListListener++) {
  m_Kind = eWidgetKind::List;
  m_ColumnFont = m_DataFont = GetFontName();
  // Column 0 exists from the start and is never removed; the layout relies on m_Columns.front().
  m_Columns.push_back(ListColumn{});
  const math::Vec2 px = OnePixel();
  m_ColumnSpacing = 5.0f * px.x;
  m_RowSpacing = 5.0f * px.y;
  if (m_Manager) {
    // The manager holds a raw pointer to this list, which is why the destructor has to take the
    // listener out again.
    m_Manager->m_WidgetNotify[0].Add(
        m_ListenerId, [](UIWidget* w, int32_t, void* list) { static_cast<UIListWidget*>(list)->OnWidgetDestroyed(w); },
        this);
  }
}

UIListWidget::~UIListWidget() {
  // The manager may already be gone when the last widgets are destroyed.
  if (UIManager::IsAlive()) UIManager::Instance().m_WidgetNotify[0].Remove(m_ListenerId);
  m_HoveredRow = nullptr;
  m_HoveredItem = nullptr;
  m_Rows.clear();
}

// The sliders are separate widgets that the list only points to, so the pointers must be dropped
// when one of them dies.
void UIListWidget::OnWidgetDestroyed(UIWidget* widget) {
  if (widget == m_HorzSlider) m_HorzSlider = nullptr;
  if (widget == m_VertSlider) m_VertSlider = nullptr;
}

const char* UIListWidget::ListTypeName(int32_t type) { return type == eListType::Grid ? "grid" : "table"; }

const char* UIListWidget::TextAlignName(int32_t type) {
  // Numbers outside the table read as "bottom", the same default Load uses.
  return type >= 0 && type < 4 ? kTextAligns[type] : "bottom";
}

// Orders by code unit, not by language: "B" comes before "a". The result is reduced to -1, 0 or 1.
int32_t UIListWidget::CompareText(const std::u16string& a, const std::u16string& b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool UIListWidget::Init(const std::string& name, const math::Vec2& localPosition, const math::Vec2& size) {
  if (!UIWidget::Init(name, localPosition, size)) return false;
  ClearRows();
  UpdateLayout(true);
  return true;
}

ListColumn* UIListWidget::GetColumn(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(m_Columns.size()) ? &m_Columns[static_cast<size_t>(index)]
                                                                        : nullptr;
}

// Picks the header or data font by the row's m_Header, so that flag must be set before the call. A
// negative override means none: the column's alignment applies then, or 0 if there is no such
// column.
void UIListWidget::ApplyCellFont(ListCell& cell, int32_t column) {
  UIWidgetText& box = cell.m_TextBox;
  box.SetFont(cell.GetRow()->m_Header ? m_ColumnFont : m_DataFont);
  box.SetFontScale(GetTextScale());
  const ListColumn* c = GetColumn(column);
  box.m_HJust = cell.m_AlignHOverride >= 0 ? cell.m_AlignHOverride : c ? c->m_AlignH : 0;
  box.m_VJust = cell.m_AlignVOverride >= 0 ? cell.m_AlignVOverride : c ? c->m_AlignV : 0;
  box.RefreshText();
}

std::unique_ptr<ListCell> UIListWidget::MakeCell(ListRow* owner, int32_t column, uint32_t colour) {
  auto cell = std::make_unique<ListCell>();
  // The owner has to be set before ApplyCellFont, which asks the cell for its row.
  cell->m_Owner = owner;
  cell->m_TextColour = colour;
  ApplyCellFont(*cell, column);
  return cell;
}

// In a table, every row gains a cell to match the new column, the header included. A grid has one
// shared ListColumn, so there only the count goes up.
bool UIListWidget::AddColumn(const std::u16string& title) {
  if (m_ListType == eListType::Table) {
    m_Columns.push_back(ListColumn{});
    const int32_t column = static_cast<int32_t>(m_Columns.size()) - 1;
    for (auto& row : m_Rows) row->m_Cells.push_back(MakeCell(row.get(), column, m_DataColour));
    if (HasFlag(eListFlag::ColumnHeaders) && HasHeaderRow() && !title.empty()) {
      // Column numbers run one ahead of m_Cells, so the size after the push is the number of the
      // new column.
      SetColumnTitle(title, static_cast<int32_t>(m_Rows.front()->m_Cells.size()));
    }
  }
  ++m_ColumnCount;
  m_LastHorzValue = -1.0f;
  m_LayoutDirty = true;
  return true;
}

void UIListWidget::SetColumnTitle(const std::u16string& text, int32_t column) {
  if (!HasFlag(eListFlag::ColumnHeaders) || !HasHeaderRow()) return;
  ListRow* header = m_Rows.front().get();
  ListCell* cell = header;
  // Column 0, or a negative one, means the header row itself; column 2 is m_Cells[1]. A column
  // past the last is ignored.
  if (column > 0) {
    if (column > static_cast<int32_t>(header->m_Cells.size())) return;
    cell = header->m_Cells[static_cast<size_t>(column - 1)].get();
  }
  cell->m_Text = text;
  UIWidgetText& box = cell->m_TextBox;
  box.SetFontScale(GetTextScale());
  const float height = HasFlag(eListFlag::VariableHeight) ? header->m_Height : m_RowHeight;
  if (cell->m_Width > 0.0f && height > 0.0f) {
    box.SetRect(box.m_BoxPos, math::Vec2(cell->m_Width, height));
  } else {
    box.SetRect(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    m_LayoutDirty = true;
  }
  box.SetText(text);
}

std::u16string UIListWidget::GetColumnTitle(int32_t column) const {
  // Without a header row there is nothing to read, so the title is empty; a grid never has one.
  if (m_ListType == eListType::Grid || !HasFlag(eListFlag::ColumnHeaders) || !HasHeaderRow()) return {};
  const ListRow* header = m_Rows.front().get();
  if (column <= 0) return header->m_Text;
  if (column > static_cast<int32_t>(header->m_Cells.size())) return {};
  return header->m_Cells[static_cast<size_t>(column - 1)]->m_Text;
}

std::string UIListWidget::GetColumnTitleUtf8(int32_t column) const { return util::WideToUtf8(GetColumnTitle(column)); }

// --- rows ---

ListRow* UIListWidget::AddRow(const std::u16string& text, int32_t at) {
  auto row = std::make_unique<ListRow>();
  row->m_TextColour = m_DataColour;
  ApplyCellFont(*row, 0);
  if (m_ListType == eListType::Table) {
    // Column 0 is the row itself, so a table of three columns gives each row two cells.
    for (int32_t c = 1; c < m_ColumnCount; ++c) row->m_Cells.push_back(MakeCell(row.get(), c, m_DataColour));
  }
  ListRow* made = row.get();
  const int32_t first = HasHeaderRow() ? 1 : 0;
  const int32_t count = static_cast<int32_t>(m_Rows.size());
  // The position counts data rows, so a header stays on top. With a header and three data rows, at
  // = 1 inserts at index 2, while a negative number or anything above 3 appends.
  const int32_t index = at < 0 || at + first > count ? count : at + first;
  m_Rows.insert(m_Rows.begin() + index, std::move(row));
  // The pointer taken before the insert still holds, because the vector moves the unique_ptr and
  // not the row.
  SetCellText(made, 0, text);
  m_LayoutDirty = true;
  return made;
}

// Null for a missing row or an out-of-range column; the setters below turn that into false.
ListCell* UIListWidget::GetCell(ListRow* row, int32_t column) {
  if (!row || column < 0) return nullptr;
  if (column == 0) return row;
  return column <= static_cast<int32_t>(row->m_Cells.size()) ? row->m_Cells[static_cast<size_t>(column - 1)].get()
                                                              : nullptr;
}

bool UIListWidget::SetCellText(ListRow* row, int32_t column, const std::u16string& text) {
  ListCell* cell = GetCell(row, column);
  if (!cell) return false;
  cell->m_Text = text;
  cell->m_TextBox.SetText(text);
  m_LayoutDirty = true;
  return true;
}

bool UIListWidget::SetCellImage(ListRow* row, int32_t column, const std::string& image) {
  ListCell* cell = GetCell(row, column);
  if (!cell) return false;
  SetSpriteImage(cell->m_Image, image);
  m_LayoutDirty = true;
  return true;
}

bool UIListWidget::SetCellEnabled(ListRow* row, int32_t column, bool enabled) {
  ListCell* cell = GetCell(row, column);
  if (!cell) return false;
  // No new layout is needed, since the enabled state plays no part in measuring.
  cell->m_Enabled = enabled;
  return true;
}

bool UIListWidget::RemoveRow(ListRow* row) {
  for (auto it = m_Rows.begin(); it != m_Rows.end(); ++it) {
    // The pointer is compared before it is read, so a null pointer or one to a row no longer in
    // the list just gives false. The header cannot be removed this way.
    if (it->get() != row || row->m_Header) continue;
    // The hover pointers refer into the row and must go before it is destroyed.
    if (m_HoveredRow == row) m_HoveredRow = nullptr, m_HoveredItem = nullptr;
    m_Rows.erase(it);
    m_LayoutDirty = true;
    return true;
  }
  return false;
}

int32_t UIListWidget::GetDataRowCount() const {
  return static_cast<int32_t>(m_Rows.size()) - (HasHeaderRow() ? 1 : 0);
}

ListRow* UIListWidget::GetDataRow(int32_t index) const {
  // With a header, data row 0 is m_Rows[1].
  const int32_t at = index + (HasHeaderRow() ? 1 : 0);
  return index >= 0 && at < static_cast<int32_t>(m_Rows.size()) ? m_Rows[static_cast<size_t>(at)].get() : nullptr;
}

// Drops the header along with the data and goes back to a single column, which keeps its
// alignment. If the flag still asks for a header, the next layout makes a fresh one.
void UIListWidget::ClearRows() {
  m_HoveredRow = nullptr;
  m_HoveredItem = nullptr;
  m_Rows.clear();
  m_Columns.resize(1);
  m_ColumnCount = 1;
  m_GridRowCount = 0;
  m_FirstVisible = m_FirstColumn = 0;
  m_LayoutDirty = true;
}

void UIListWidget::ClearSelection() {
  for (auto& row : m_Rows) row->m_Selection = -1;
}

// --- keys ---

bool UIListWidget::Load(const LuaPlus::LuaObject& t) {
  UIWidget::Load(t);
  // The keys decide every flag from here on; those passed to the constructor are discarded.
  m_Flags = 0;
  m_ListType = FromName(helper::GetTableString(t, "ListType", "table"), kListTypes, eListType::Table);
  m_TextAlign = FromName(helper::GetTableString(t, "TextAlignmentType", "bottom"), kTextAligns, eListTextAlign::Bottom);
  for (int32_t s = 0; s < eListItemState::Count; ++s) {
    SetSpriteImage(m_ItemBackgrounds[s], helper::GetTableString(t, kStateKeys[s], ""));
  }
  const math::Vec2 px = OnePixel();
  m_RowSpacing = helper::GetTableFloat(t, "RowSpacing", 5.0f * px.y);
  m_ColumnSpacing = helper::GetTableFloat(t, "ColumnSpacing", 5.0f * px.x);
  const math::Vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
  m_DataFont = helper::GetTableString(t, "DataFont", GetFontName());
  m_DataColour = ToArgb(helper::GetTableVec4(t, "DataColor", white));
  // Sets the bit when the key's value equals whenTrue. This lets the "Auto" keys drive the
  // opposite "Fixed" bits: AutoRowHeight = false sets FixedRowHeight, while true or a missing key
  // leaves it clear.
  auto flag = [&](const char* key, bool fallback, uint32_t bit, bool whenTrue) {
    if (helper::GetTableBool(t, key, fallback) == whenTrue) m_Flags |= bit;
  };
  flag("CanScrollVert", true, eListFlag::CanScrollVert, true);
  flag("CanSort", true, eListFlag::CanSort, true);
  flag("AutoRowHeight", true, eListFlag::FixedRowHeight, false);
  flag("AutoColumnWidth", true, eListFlag::FixedColumnWidth, false);
  flag("EnableMultiSelect", false, eListFlag::MultiSelect, true);
  flag("HideControls", false, eListFlag::HideControls, true);
  const bool table = m_ListType == eListType::Table;
  if (table) {
    m_ColumnFont = helper::GetTableString(t, "ColumnFont", GetFontName());
    m_ColumnColour = ToArgb(helper::GetTableVec4(t, "ColumnColor", white));
    flag("ColumnHeaders", false, eListFlag::ColumnHeaders, true);
    flag("CanScrollHorz", false, eListFlag::CanScrollHorz, true);
    flag("VariableHeight", false, eListFlag::VariableHeight, true);
    flag("AllowReduceWidth", false, eListFlag::AllowReduceWidth, true);
  } else {
    flag("DisableText", false, eListFlag::DisableText, true);
  }
  // A grid with a fixed column width skips ColumnC, because the layout works out how many columns
  // fit.
  if (table || !HasFlag(eListFlag::FixedColumnWidth)) {
    const int32_t columns = helper::GetTableInt(t, "ColumnC", 1);
    // Starts at 1 because column 0 already exists: a ColumnC of 3 adds two.
    for (int32_t i = 1; i < columns; ++i) AddColumn(std::u16string());
  }
  if (HasFlag(eListFlag::CanScrollVert)) {
    // Only the name is read here; m_BindPending marks the slider itself as still to be bound.
    m_VertSliderName = helper::GetTableString(t, "VertScrollBar", "");
    if (!m_VertSliderName.empty()) m_BindPending = true;
  }
  if (HasFlag(eListFlag::CanScrollHorz)) {
    m_HorzSliderName = helper::GetTableString(t, "HorzScrollBar", "");
    if (!m_HorzSliderName.empty()) m_BindPending = true;
  }
  if (HasFlag(eListFlag::FixedRowHeight)) m_RowHeight = helper::GetTableFloat(t, "RowHeight", 0.0f);
  // A table numbers these keys from 1, as in "ColumnWidth1", while a grid uses them without a
  // number. A missing alignment key leaves the column's alignment unchanged.
  auto columnKeys = [&](ListColumn& c, const std::string& suffix) {
    if (HasFlag(eListFlag::FixedColumnWidth)) c.m_Width = helper::GetTableFloat(t, "ColumnWidth" + suffix, 0.0f);
    const std::string h = helper::GetTableString(t, "ColumnAlignH" + suffix, "");
    if (!h.empty()) c.m_AlignH = AlignFromName(h, false);
    const std::string v = helper::GetTableString(t, "ColumnAlignV" + suffix, "");
    if (!v.empty()) c.m_AlignV = AlignFromName(v, true);
  };
  if (table) {
    for (size_t i = 0; i < m_Columns.size(); ++i) columnKeys(m_Columns[i], std::to_string(i + 1));
  } else {
    columnKeys(m_Columns.front(), "");
  }
  // The forced layout also creates the header row; without one, the SetColumnTitle calls below
  // would do nothing.
  UpdateLayout(true);
  if (table && HasFlag(eListFlag::ColumnHeaders)) {
    UpdateLayout(false);
    for (int32_t i = 0; i < m_ColumnCount; ++i) {
      // Keys count from 1 and columns from 0, so ColumnTitle1 belongs to column 0.
      const std::string title = helper::GetTableString(t, "ColumnTitle" + std::to_string(i + 1), "");
      if (!title.empty()) SetColumnTitle(util::Utf8ToWide(title), i);
    }
  }
  return true;
}

bool UIListWidget::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  // Pending changes are laid out first, so that the header row and the column count written below
  // are current.
  UpdateLayout(false);
  auto flag = [&](const char* key, bool on) { w.WriteInt(key, on ? 1 : 0); };
  w.WriteString("ListType", ListTypeName(m_ListType));
  w.WriteString("TextAlignmentType", TextAlignName(m_TextAlign));
  // Only the bare file name is stored, without folder or extension.
  for (int32_t s = 0; s < eListItemState::Count; ++s) w.WriteString(kStateKeys[s], BareName(m_ItemBackgrounds[s].GetName()));
  w.WriteFloat("RowSpacing", m_RowSpacing);
  w.WriteFloat("ColumnSpacing", m_ColumnSpacing);
  if (!m_DataFont.empty()) w.WriteString("DataFont", m_DataFont);
  w.WriteVec4("DataColor", math::ARGBToColor(m_DataColour));
  flag("CanScrollVert", HasFlag(eListFlag::CanScrollVert));
  flag("CanSort", HasFlag(eListFlag::CanSort));
  // The key is the opposite of the flag, mirroring Load.
  flag("AutoRowHeight", !HasFlag(eListFlag::FixedRowHeight));
  flag("EnableMultiSelect", HasFlag(eListFlag::MultiSelect));
  flag("HideControls", HasFlag(eListFlag::HideControls));
  const bool table = m_ListType == eListType::Table;
  if (!table) flag("DisableText", HasFlag(eListFlag::DisableText));
  if (table) {
    if (!m_ColumnFont.empty()) w.WriteString("ColumnFont", m_ColumnFont);
    w.WriteVec4("ColumnColor", math::ARGBToColor(m_ColumnColour));
    flag("ColumnHeaders", HasFlag(eListFlag::ColumnHeaders));
    flag("CanScrollHorz", HasFlag(eListFlag::CanScrollHorz));
    flag("AutoColumnWidth", !HasFlag(eListFlag::FixedColumnWidth));
    flag("VariableHeight", HasFlag(eListFlag::VariableHeight));
    flag("AllowReduceWidth", HasFlag(eListFlag::AllowReduceWidth));
    UpdateLayout(false);
    w.WriteInt("ColumnC", m_ColumnCount);
  }
  // A bound slider gives its current name; until one is bound, the name read by Load is written
  // back, so it is not lost.
  if (HasFlag(eListFlag::CanScrollVert)) w.WriteString("VertScrollBar", m_VertSlider ? m_VertSlider->GetName() : m_VertSliderName);
  if (HasFlag(eListFlag::CanScrollHorz)) w.WriteString("HorzScrollBar", m_HorzSlider ? m_HorzSlider->GetName() : m_HorzSliderName);
  if (HasFlag(eListFlag::FixedRowHeight)) w.WriteFloat("RowHeight", m_RowHeight);
  auto columnKeys = [&](const ListColumn& c, const std::string& suffix) {
    if (HasFlag(eListFlag::FixedColumnWidth)) w.WriteFloat("ColumnWidth" + suffix, c.m_Width);
    w.WriteString("ColumnAlignH" + suffix, UIWidgetText::HJustName(c.m_AlignH));
    w.WriteString("ColumnAlignV" + suffix, UIWidgetText::VJustName(c.m_AlignV));
  };
  if (!table) {
    if (!m_Columns.empty()) columnKeys(m_Columns.front(), "");
  } else {
    for (size_t i = 0; i < m_Columns.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      if (HasFlag(eListFlag::ColumnHeaders)) w.WriteString("ColumnTitle" + n, GetColumnTitleUtf8(static_cast<int32_t>(i)));
      columnKeys(m_Columns[i], n);
    }
  }
  return true;
}

// --- clone and refreshes ---

UIWidget* UIListWidget::CreateNew() {
  // The constructor gives the clone its own listener id, so both lists hear of a destroyed slider
  // on their own.
  auto* w = new UIListWidget(m_Parent, MakeCloneName(), m_ListType, m_Flags);
  CopyTo(*w);
  w->m_ColumnFont = m_ColumnFont;
  w->m_DataFont = m_DataFont;
  w->m_ColumnColour = m_ColumnColour;
  w->m_DataColour = m_DataColour;
  for (int32_t s = 0; s < eListItemState::Count; ++s) SetSpriteImage(w->m_ItemBackgrounds[s], m_ItemBackgrounds[s].GetName());
  w->m_TextAlign = m_TextAlign;
  w->m_ColumnSpacing = m_ColumnSpacing;
  w->m_RowSpacing = m_RowSpacing;
  w->m_RowHeight = m_RowHeight;
  w->m_ColumnCount = m_ColumnCount;
  w->m_GridRowCount = m_GridRowCount;
  w->m_FirstVisible = m_FirstVisible;
  w->m_FirstColumn = m_FirstColumn;
  // The sliders are shared, not cloned: both lists point at the same widgets.
  w->m_HorzSlider = m_HorzSlider;
  w->m_VertSlider = m_VertSlider;
  w->m_HorzSliderName = m_HorzSliderName;
  w->m_VertSliderName = m_VertSliderName;
  w->m_BindPending = m_BindPending;
  w->m_LastHorzValue = m_LastHorzValue;
  w->m_LastVertValue = m_LastVertValue;
  w->m_Compare = m_Compare;
  w->m_OnSelect = m_OnSelect, w->m_OnSelectValue = m_OnSelectValue, w->m_OnSelectDelegate = m_OnSelectDelegate;
  w->m_OnPress = m_OnPress, w->m_OnPressValue = m_OnPressValue;
  w->m_OnRowBegin = m_OnRowBegin, w->m_OnRowBeginValue = m_OnRowBeginValue, w->m_OnRowBeginDelegate = m_OnRowBeginDelegate;
  w->m_OnRowEnd = m_OnRowEnd, w->m_OnRowEndValue = m_OnRowEndValue, w->m_OnRowEndDelegate = m_OnRowEndDelegate;
  w->m_OnCellBegin = m_OnCellBegin, w->m_OnCellBeginValue = m_OnCellBeginValue;
  w->m_OnCellEnd = m_OnCellEnd, w->m_OnCellEndValue = m_OnCellEndValue;
  w->m_Columns = m_Columns;
  // Rows and cells are copied in depth, since each list owns its own. The header comes along with
  // its flag. The hovered row is left out, as it points into this list's rows.
  for (const auto& row : m_Rows) {
    auto copy = std::make_unique<ListRow>();
    copy->CopyCell(*row);
    copy->m_Header = row->m_Header;
    copy->m_Selection = row->m_Selection;
    copy->m_Height = row->m_Height;
    for (const auto& cell : row->m_Cells) {
      auto c = std::make_unique<ListCell>();
      c->CopyCell(*cell);
      // CopyCell leaves the owner out; without this line GetRow would treat the cell as a row.
      c->m_Owner = copy.get();
      copy->m_Cells.push_back(std::move(c));
    }
    w->m_Rows.push_back(std::move(copy));
  }
  w->m_LayoutDirty = true;
  return w;
}

void UIListWidget::RefreshText() {
  UIWidget::RefreshText();
  for (auto& row : m_Rows) {
    row->m_TextBox.RefreshText();
    for (auto& cell : row->m_Cells) cell->m_TextBox.RefreshText();
  }
}

void UIListWidget::ResetImages() {
  UIWidget::ResetImages();
  // The name is copied into a string of its own, because the sprite it comes from is the one being
  // changed.
  for (UISprite& s : m_ItemBackgrounds) SetSpriteImage(s, std::string(s.GetName()));
  for (auto& row : m_Rows) {
    SetSpriteImage(row->m_Image, std::string(row->m_Image.GetName()));
    for (auto& cell : row->m_Cells) SetSpriteImage(cell->m_Image, std::string(cell->m_Image.GetName()));
  }
  m_LayoutDirty = true;
}

void UIListWidget::ReloadFont() {
  UIWidget::ReloadFont();
  for (auto& row : m_Rows) {
    // Setting the same name again makes the box take up the reloaded font, while each cell keeps
    // its own choice.
    row->m_TextBox.SetFont(row->m_TextBox.GetFontName());
    for (auto& cell : row->m_Cells) cell->m_TextBox.SetFont(cell->m_TextBox.GetFontName());
  }
  // A reloaded font may have another line height, so the rows have to be measured again.
  m_LayoutDirty = true;
}

// --- layout ---

float UIListWidget::DataLineHeight() const {
  // Without a font the height is 0, and callers must be ready for that.
  Font* font = m_DataFont.empty() ? nullptr : FontManager::Instance().GetFont(m_DataFont);
  return font ? font->GetLineHeight() * GetTextScale() : 0.0f;
}

float UIListWidget::LineHeight(const ListCell& cell) const {
  // Uses the font and scale of the cell's own box, so header cells are measured with the header
  // font.
  const Font* font = cell.m_TextBox.GetFont();
  return font ? font->GetLineHeight() * cell.m_TextBox.GetScale() : 0.0f;
}

// Works out the room one cell needs for picture and text, then widens the column and raises the
// height target if they are smaller. Neither is ever reduced here, so UpdateLayout has to clear
// them beforehand.
void UIListWidget::MeasureCell(ListCell& cell, ListColumn& column, float* heightTarget) {
  // A fixed size counts only when it is above 0; with 0 the cell is measured in spite of the flag.
  const bool fixedW = HasFlag(eListFlag::FixedColumnWidth) && column.m_Width > 0.0f;
  const bool fixedH = HasFlag(eListFlag::FixedRowHeight) && *heightTarget > 0.0f;
  if (fixedW && fixedH) return;
  math::Vec2 size(0.0f, 0.0f);
  if (cell.m_Image.HoldsImage()) cell.m_Image.GetSize(&size, 1.0f);
  const math::Vec2 image = size;
  if (!cell.m_Text.empty() && ShowsText()) {
    const float L = LineHeight(cell);
    UIWidgetText& box = cell.m_TextBox;
    box.SetFontScale(GetTextScale());
    // The text is laid out within the fixed column width if there is one, otherwise within the
    // width of the whole list.
    box.SetRect(math::Vec2(0.0f, 0.0f), math::Vec2(fixedW ? column.m_Width : m_Size.x, fixedH ? *heightTarget : m_Size.y));
    box.RefreshText();
    const float T = box.m_TextSize.x + 2.0f * box.m_BorderSize.x;
    const float U = box.m_TextSize.y + 2.0f * box.m_BorderSize.y;
    if (m_TextAlign == eListTextAlign::Right || m_TextAlign == eListTextAlign::Left) {
      // Picture and text side by side, the text getting at least the picture's width. A 16 x 16
      // picture and a 40 x 12 text with a border of 2 and a line height of 14 need 60 x 16.
      size = math::Vec2(image.x + std::max(T, image.x), std::max({image.y, U, L}));
    } else {
      // Picture and text stacked: the same cell needs 44 x 32 here. An empty-looking text still
      // takes a full line.
      size = math::Vec2(std::max(image.x, T), image.y + std::max(U, L));
    }
  }
  cell.m_Width = size.x;
  if (!fixedW) column.m_Width = std::max(column.m_Width, size.x);
  if (!fixedH) *heightTarget = std::max(*heightTarget, size.y);
}

// Brings the header row in line with its flag, measures every cell, spreads the column widths,
// hands them back to the cells and finally limits the scroll position. Without force it runs only
// when something has marked the layout dirty.
void UIListWidget::UpdateLayout(bool force) {
  if (!force && !m_LayoutDirty) return;
  m_LayoutDirty = false;
  const bool table = m_ListType == eListType::Table;
  if (table && HasFlag(eListFlag::ColumnHeaders)) {
    if (!HasHeaderRow()) {
      auto header = std::make_unique<ListRow>();
      // Set before ApplyCellFont, which would otherwise choose the data font.
      header->m_Header = true;
      header->m_TextColour = m_ColumnColour;
      ApplyCellFont(*header, 0);
      for (int32_t c = 1; c < m_ColumnCount; ++c) header->m_Cells.push_back(MakeCell(header.get(), c, m_ColumnColour));
      m_Rows.insert(m_Rows.begin(), std::move(header));
    }
  } else if (HasHeaderRow()) {
    // The hover must not outlive the header row it points to.
    if (m_HoveredRow == m_Rows.front().get()) m_HoveredRow = nullptr, m_HoveredItem = nullptr;
    m_Rows.erase(m_Rows.begin());
  }
  // Sizes from the last layout are cleared, or rows and columns could grow but never shrink when
  // their content does.
  if (!HasFlag(eListFlag::FixedRowHeight)) m_RowHeight = 0.0f;
  if (!HasFlag(eListFlag::FixedColumnWidth)) {
    for (ListColumn& c : m_Columns) c.m_Width = 0.0f;
  }
  const bool variable = HasFlag(eListFlag::VariableHeight);
  for (auto& row : m_Rows) {
    // Normally all rows share m_RowHeight and so take the height of the tallest; with
    // VariableHeight each row collects its own.
    float* target = &m_RowHeight;
    if (variable) {
      row->m_Height = 0.0f;
      target = &row->m_Height;
    }
    MeasureCell(*row, m_Columns.front(), target);
    if (!table) continue;
    // Cell i belongs to column i + 1, and the second test stops at the last column.
    for (size_t i = 0; i < row->m_Cells.size() && i + 1 < m_Columns.size(); ++i) {
      MeasureCell(*row->m_Cells[i], m_Columns[i + 1], target);
    }
  }
  if (!HasFlag(eListFlag::FixedColumnWidth)) {
    if (!table) {
      const int32_t n = m_ColumnCount;
      // A grid splits its width evenly, whatever the items measured: width 1 with four columns and
      // a spacing of 0.02 gives (1 - 0.06) / 4 = 0.235 each.
      if (n > 0) m_Columns.front().m_Width = (m_Size.x - m_ColumnSpacing * static_cast<float>(n - 1)) / static_cast<float>(n);
    } else {
      float sum = 0.0f;
      for (const ListColumn& c : m_Columns) sum += c.m_Width;
      // Columns narrower than the list are stretched to fill it; wider ones are squeezed only with
      // AllowReduceWidth and otherwise run over the edge. The test for a positive sum prevents a
      // division by zero when all cells are empty.
      if (sum > 0.0f && (HasFlag(eListFlag::AllowReduceWidth) || sum < m_Size.x)) {
        // One factor keeps the proportions: widths 0.1 and 0.3 with a spacing of 0.02 in a list
        // 0.82 wide give 0.8 / 0.4 = 2, so they become 0.2 and 0.6.
        const float k = (m_Size.x - static_cast<float>(m_Columns.size() - 1) * m_ColumnSpacing) / sum;
        for (ListColumn& c : m_Columns) c.m_Width *= k;
      }
    }
  }
  for (auto& row : m_Rows) {
    // The cell widths found while measuring are replaced by the final column widths, so cells of
    // one column line up.
    row->m_Width = m_Columns.front().m_Width;
    if (!table) continue;
    for (size_t i = 0; i < row->m_Cells.size() && i + 1 < m_Columns.size(); ++i) row->m_Cells[i]->m_Width = m_Columns[i + 1].m_Width;
  }
  const int32_t rows = static_cast<int32_t>(m_Rows.size());
  if (!table) {
    if (HasFlag(eListFlag::FixedColumnWidth)) {
      const float w = m_Columns.front().m_Width;
      // Adds columns while one more still fits, with at least one in any case. Width 0.2 and
      // spacing 0.02 in a list 1 wide give 4, as a fifth would need 1.08. A width of 0 ends the
      // loop at once, which could otherwise run on without end.
      int32_t k = 1;
      while (w > 0.0f && static_cast<float>(k + 1) * w + static_cast<float>(k) * m_ColumnSpacing < m_Size.x) ++k;
      m_ColumnCount = k;
    }
    // Rounds up, so a part-filled last line counts: 10 items in 4 columns make 3 lines.
    m_GridRowCount = m_ColumnCount > 0 ? (rows + m_ColumnCount - 1) / m_ColumnCount : 0;
    // In a grid m_FirstVisible counts items, so the limit is the first item of the last line, 8
    // for three lines of four. In a table it counts data rows.
    m_FirstVisible = std::clamp(m_FirstVisible, 0, std::max(m_GridRowCount - 1, 0) * m_ColumnCount);
  } else {
    m_GridRowCount = rows - (HasHeaderRow() ? 1 : 0);
    m_FirstVisible = std::clamp(m_FirstVisible, 0, std::max(m_GridRowCount - 1, 0));
  }
  // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow.
  m_FirstColumn = std::clamp(m_FirstColumn, 0, std::max(m_ColumnCount - 1, 0));
}

}  // namespace ui
