// The scroll list's keys, items, grid, cell pool and binding; scrolling and
// input are in ui_scroll_list_scroll.cpp.
#include "engine/ui/ui_scroll_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"
#include "engine/util/profiling_groups.h"
#include "engine/util/scoped_value.h"

namespace ui {

namespace helper = script::ScriptHelper;

namespace {

using Flag = eScrollListFlag;
using Role = eScrollListControl;
constexpr float kEps = math::kEpsilon;

// Flags in the order SaveExtra writes them, with their keys and defaults.
struct FlagKey {
  const char* m_Key;
  uint32_t m_Bit;
  bool m_Default;
};
// Load and SaveExtra both walk this table, so a flag added here is read and written without
// further code.
constexpr FlagKey kFlagKeys[] = {
    {"CanScrollVert", Flag::CanScrollVert, false},   {"CanScrollHorz", Flag::CanScrollHorz, false},
    {"CanSort", Flag::CanSort, true},                 {"UseMaxRowCount", Flag::UseMaxRowCount, false},
    {"SmoothScroll", Flag::SmoothScroll, true},       {"HideControls", Flag::HideControls, true},
    {"DisableControls", Flag::DisableControls, true}, {"AutoVisColC", Flag::AutoVisColC, false},
    {"AutoVisRowC", Flag::AutoVisRowC, false},        {"UseMouseWheel", Flag::UseMouseWheel, true},
    {"SelectOnMouseDown", Flag::SelectOnMouseDown, false}, {"ResizableVert", Flag::ResizableVert, false},
    {"ResizableHorz", Flag::ResizableHorz, false},    {"CenterItemVert", Flag::CenterItemVert, false},
    {"CenterItemHorz", Flag::CenterItemHorz, false},  {"Cyclic", Flag::Cyclic, false},
    {"ChildrenBlock", Flag::ChildrenBlock, false},
};

// Control keys by role; the sample and the touch scroll are read in every list.
constexpr const char* kControlKeys[Role::Count] = {"Sample",      "HorzScrollBar", "VertScrollBar", "HorzNextBtn",
                                                   "HorzPrevBtn", "VertNextBtn",   "VertPrevBtn",   "TouchScroll"};

bool IsHorizontalRole(int32_t role) {
  return role == Role::HorzScrollBar || role == Role::HorzNextBtn || role == Role::HorzPrevBtn;
}
bool IsVerticalRole(int32_t role) {
  return role == Role::VertScrollBar || role == Role::VertNextBtn || role == Role::VertPrevBtn;
}
// Needs the four button roles to stay consecutive in the enum, from HorzNextBtn to VertPrevBtn.
bool IsButtonRole(int32_t role) { return role >= Role::HorzNextBtn && role <= Role::VertPrevBtn; }

// Rounds up, so 7 items at 3 a line give (7 + 2) / 3 = 3 lines; a divisor of 0 or less gives 0
// instead of dividing.
int32_t CeilDiv(int32_t a, int32_t b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// Counts from data: negative ones make no sense and would size arrays below zero.
int32_t ReadCount(const LuaPlus::LuaObject& t, const char* key, int32_t fallback, const std::string& list) {
  const int32_t value = helper::GetTableInt(t, key, fallback);
  if (value >= 0) return value;
  KL3_LOG(MSG_BADDATA, "scroll list ", list, ": ", key, " ", value, " is below 0, using ", fallback);
  return fallback;
}

// A merge sort that only ever asks whether the right element belongs strictly
// before the left one, so a comparison that is not a strict order (a user
// function answering false for equal items) still yields a permutation.
template <typename T, typename Before>
void StableMergeSort(std::vector<T>& items, Before before) {
  // Works bottom-up: runs of 1, 2, 4 and so on are merged in pairs into scratch, which then trades
  // places with items. With 5 elements at width 2, the last run starts at 4 and both mid and hi
  // clamp to 5, so its one element is just moved across. Elements must be movable and default
  // constructible, which unique_ptr is.
  const size_t n = items.size();
  std::vector<T> scratch(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) {
        // The left element wins unless before says otherwise, which is what keeps equal elements
        // in order.
        if (before(items[b], items[a])) scratch[out++] = std::move(items[b++]);
        else scratch[out++] = std::move(items[a++]);
      }
      while (a < mid) scratch[out++] = std::move(items[a++]);
      while (b < hi) scratch[out++] = std::move(items[b++]);
    }
    items.swap(scratch);
  }
}

int32_t g_NextListenerId = 0x534C0000;  // "SL" and a running number

}  // namespace

UIScrollList::UIScrollList(UIWidget* parent, const std::string& name, uint32_t flags)
    : UIWidget(parent, name), m_Flags(flags), m_ListenerId(g_NextListenerId++) {
  m_Kind = eWidgetKind::ScrollList;
}

UIScrollList::~UIScrollList() {
  // The callback registered in SetControlWidget holds a bare pointer to this list, so it must go
  // before the list does.
  if (m_Registered && UIManager::IsAlive()) UIManager::Instance().m_WidgetNotify[0].Remove(m_ListenerId);
  for (auto& item : m_Items) {
    if (item->m_Release) item->m_Release(item->m_UserData);
  }
  m_Items.clear();
  // Spare widgets are out of the tree; the others go with the item container.
  for (auto& cell : m_SpareCells) delete cell->m_Widget;
  m_SpareCells.clear();
  m_Cells.clear();
}

bool UIScrollList::Init(const std::string& name, const math::Vec2& localPosition, const math::Vec2& size) {
  UIWidget::Init(name, localPosition, size);
  Clear();
  return true;
}

// --- keys ---

bool UIScrollList::Load(const LuaPlus::LuaObject& t) {
  UIWidget::Load(t);
  // The flags passed to the constructor do not survive a load; the table and the defaults in
  // kFlagKeys decide them afresh.
  m_Flags = 0;
  // In these four counts 0 means not asked for, and ComputeGrid then derives the number from the
  // room or from the items.
  m_AskedCols = ReadCount(t, "ColC", 0, m_Name);
  m_AskedRows = ReadCount(t, "RowC", 0, m_Name);
  m_AskedVisCols = ReadCount(t, "VisColC", 0, m_Name);
  m_AskedVisRows = ReadCount(t, "VisRowC", 0, m_Name);
  m_ScrollSpeed = helper::GetTableFloat(t, "ScrollSpeed", 0.5f);
  m_WheelStep = helper::GetTableInt(t, "MouseWheelSpeed", 1);
  m_AutoscrollTime = helper::GetTableFloat(t, "AutoscrollTime", -1.0f);
  if (m_AutoscrollTime > 0.0f) m_AutoscrollTimer.m_Duration = m_AutoscrollTimer.m_Remaining = m_AutoscrollTime;
  // The default of -1 marks a spacing as not given, which leaves ComputeSpacing to share out the
  // free room. An explicit 0 counts as given.
  m_Spacing.x = helper::GetTableFloat(t, "SpacingX", -1.0f);
  m_Spacing.y = helper::GetTableFloat(t, "SpacingY", -1.0f);
  m_SpacingGivenX = m_Spacing.x > -kEps;
  m_SpacingGivenY = m_Spacing.y > -kEps;
  m_Border.x = std::max(0.0f, helper::GetTableFloat(t, "BorderX", 0.0f));
  m_Border.y = std::max(0.0f, helper::GetTableFloat(t, "BorderY", 0.0f));
  for (const FlagKey& f : kFlagKeys) {
    if (helper::GetTableBool(t, f.m_Key, f.m_Default)) m_Flags |= f.m_Bit;
  }
  // A list growing one way only fills along the other.
  const bool vert = HasFlag(Flag::CanScrollVert), horz = HasFlag(Flag::CanScrollHorz);
  // With vertical scrolling only, new items must add rows, so the column count is the fixed one
  // and UseMaxRowCount has to be off. Horizontal only is the mirror case, and a list scrolling
  // both ways keeps what the table says.
  if (vert && !horz && HasFlag(Flag::UseMaxRowCount)) {
    m_Flags &= ~uint32_t{Flag::UseMaxRowCount};
    RaiseLayoutDirty();
  } else if (horz && !vert && !HasFlag(Flag::UseMaxRowCount)) {
    m_Flags |= Flag::UseMaxRowCount;
    RaiseLayoutDirty();
  }
  for (int32_t role = 0; role < Role::Count; ++role) {
    if ((IsHorizontalRole(role) && !horz) || (IsVerticalRole(role) && !vert)) continue;
    m_ControlNames[role] = helper::GetTableString(t, kControlKeys[role], "");
  }
  // The names are looked up in the next Tick rather than here, so the named widgets need not be in
  // the tree yet.
  m_ControlsPending = true;
  // Cut cells are drawn through render targets; without them the list moves by whole cells.
  Graphics* graphics = Graphics::Instance();
  if (graphics && !graphics->SupportsRenderTargets() && HasFlag(Flag::SmoothScroll)) {
    m_Flags &= ~uint32_t{Flag::SmoothScroll};
    RaiseLayoutDirty();
  }
  return true;
}

bool UIScrollList::Save(script::WriteLua& writer) {
  // The cells are made at run time and never saved.
  UIWidget* container = m_Container;
  // Taken out for the length of the save only; m_Container keeps pointing at it meanwhile, so it
  // must go back whether or not the save succeeded.
  if (container) RemoveChild(container, false, false);
  const bool saved = UIWidget::Save(writer);
  if (container) AddChild(container);
  return saved;
}

bool UIScrollList::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  // The counts as asked for are written, not the ones ComputeGrid worked out, so a 0 stays
  // automatic after a reload.
  w.WriteUInt("RowC", static_cast<uint32_t>(m_AskedRows));
  w.WriteUInt("ColC", static_cast<uint32_t>(m_AskedCols));
  w.WriteUInt("VisRowC", static_cast<uint32_t>(m_AskedVisRows));
  w.WriteUInt("VisColC", static_cast<uint32_t>(m_AskedVisCols));
  w.WriteFloat("ScrollSpeed", m_ScrollSpeed);
  w.WriteInt("MouseWheelSpeed", m_WheelStep);
  if (m_AutoscrollTime > 0.0f) w.WriteFloat("AutoscrollTime", m_AutoscrollTime);
  // A derived spacing is left out: written, it would come back as given and no longer follow the
  // list's size.
  if (m_SpacingGivenX) w.WriteFloat("SpacingX", m_Spacing.x);
  if (m_SpacingGivenY) w.WriteFloat("SpacingY", m_Spacing.y);
  w.WriteFloat("BorderX", m_Border.x);
  w.WriteFloat("BorderY", m_Border.y);
  const auto name = [this](int32_t role) { return m_Controls[role] ? m_Controls[role]->GetName() : m_ControlNames[role]; };
  w.WriteString("Sample", name(Role::Sample));
  if (HasFlag(Flag::CanScrollVert)) {
    for (int32_t role : {Role::VertScrollBar, Role::VertNextBtn, Role::VertPrevBtn}) w.WriteString(kControlKeys[role], name(role));
  }
  if (HasFlag(Flag::CanScrollHorz)) {
    for (int32_t role : {Role::HorzScrollBar, Role::HorzNextBtn, Role::HorzPrevBtn}) w.WriteString(kControlKeys[role], name(role));
  }
  w.WriteString("TouchScroll", name(Role::TouchScroll));
  for (const FlagKey& f : kFlagKeys) w.WriteInt(f.m_Key, HasFlag(f.m_Bit) ? 1 : 0);
  return true;
}

// --- the tree ---

void UIScrollList::CollectChildren(std::vector<UIWidget*>& list, bool recursive) const {
  if (!recursive) list.clear();
  for (const Node& n : m_Nodes) {
    if (n.m_Value == m_Container) continue;
    list.push_back(n.m_Value);
    if (recursive) n.m_Value->CollectChildren(list, true);
  }
}

void UIScrollList::GrowBounds(math::Vec2& min, math::Vec2& max) const {
  min = math::Vec2(std::min(min.x, m_Position.x), std::min(min.y, m_Position.y));
  max = math::Vec2(std::max(max.x, m_Position.x + m_Size.x), std::max(max.y, m_Position.y + m_Size.y));
  for (const Node& n : m_Nodes) {
    // Cells can hang over the edge while scrolling, so the container would stretch the bounds past
    // the list itself.
    if (n.m_Value != m_Container) n.m_Value->GrowBounds(min, max);
  }
}

UIWidget* UIScrollList::CreateNew() {
  auto* w = new UIScrollList(m_Parent, MakeCloneName(), m_Flags);
  // The lines below copy the layout settings but no items: the list that holds an item calls its
  // release on the user data, and a second holder would release it twice.
  CopyTo(*w);
  w->m_Spacing = m_Spacing;
  w->m_SpacingGivenX = m_SpacingGivenX;
  w->m_SpacingGivenY = m_SpacingGivenY;
  w->m_Origin = m_Origin;
  w->m_Border = m_Border;
  w->m_AskedVisRows = m_AskedVisRows;
  w->m_AskedVisCols = m_AskedVisCols;
  w->m_AskedCols = m_AskedCols;
  w->m_AskedRows = m_AskedRows;
  w->m_ScrollSpeed = m_ScrollSpeed;
  w->m_WheelStep = m_WheelStep;
  w->m_CellsDirty = true;
  w->m_ControlsPending = true;
  // The clone looks its controls up again by their current names.
  for (int32_t role = 0; role < Role::Count; ++role) {
    w->m_ControlNames[role] = m_Controls[role] ? m_Controls[role]->GetName() : m_ControlNames[role];
  }
  w->RebuildCells();
  return w;
}

UIWidget* UIScrollList::CloneTree() {
  UIWidget* copy = CreateNew();
  for (const Node& n : m_Nodes) {
    // The copy makes its own container in EnsureContainer, so cloning this one would bring along
    // cells its pool does not know.
    if (n.m_Value == m_Container) continue;
    UIWidget* c = n.m_Value->CloneTree();
    c->m_Parent = nullptr;
    c->SetName(n.m_Value->GetName());
    if (!copy->AddChild(c)) delete c;
  }
  return copy;
}

void UIScrollList::ForEachCellWidget(void (*call)(UIWidget* widget, void* data), void* data) {
  for (auto& cell : m_SpareCells) call(cell->m_Widget, data);
}

// The cells in the tree are reached through the item container by the base;
// the spare ones are out of it.
void UIScrollList::ReloadResources() {
  ForEachCellWidget([](UIWidget* w, void*) { w->ReloadResources(); }, nullptr);
  UIWidget::ReloadResources();
}

void UIScrollList::CollectImageNames(num::NamedSet<IMAGE_COUNT*>& counts, bool parentHidden) {
  ForEachCellWidget(
      [](UIWidget* w, void* c) { w->CollectImageNames(*static_cast<num::NamedSet<IMAGE_COUNT*>*>(c), true); }, &counts);
  UIWidget::CollectImageNames(counts, parentHidden);
}

void UIScrollList::ResetImages() {
  ForEachCellWidget([](UIWidget* w, void*) { w->ResetImages(); }, nullptr);
  UIWidget::ResetImages();
}

void UIScrollList::ReloadFont() {
  ForEachCellWidget([](UIWidget* w, void*) { w->ReloadFont(); }, nullptr);
  UIWidget::ReloadFont();
}

bool UIScrollList::IsBlockingAt(const math::Vec2& point) const {
  if (UIWidget::IsBlockingAt(point)) return true;
  // The list's own rectangle is tested first, so the part of a cell that hangs over the edge does
  // not block anything.
  if (!m_Visible || !HitTest(point)) return false;
  return std::any_of(m_Cells.begin(), m_Cells.end(),
                     [&](const auto& c) { return c->m_Active && c->m_Widget->IsBlockingAt(point); });
}

UIWidget* UIScrollList::GetHoveredWidget() {
  if (!m_Visible) return UIWidget::GetHoveredWidget();
  for (auto& cell : m_Cells) {
    if (!cell->m_Active || !cell->m_Widget->IsEnabledInTree()) continue;
    if (UIWidget* hovered = cell->m_Widget->GetHoveredWidget()) return hovered;
  }
  return UIWidget::GetHoveredWidget();
}

bool UIScrollList::IsInteractive() const {
  if (UIWidget::IsInteractive()) return true;
  using E = eScrollListEvent;
  return !m_ClickThru && (m_Handlers[E::ItemSelect].m_Func || m_Handlers[E::Unfired3].m_Func ||
                          m_Handlers[E::ItemDragOut].m_Func);
}

// --- controls ---

void UIScrollList::ResolveControls() {
  UIWidget* root = GetRoot();
  for (int32_t role = 0; role < Role::Count; ++role) {
    if ((IsHorizontalRole(role) && !HasFlag(Flag::CanScrollHorz)) ||
        (IsVerticalRole(role) && !HasFlag(Flag::CanScrollVert)) || m_ControlNames[role].empty()) {
      continue;
    }
    UIWidget* found = root->FindChildByName(m_ControlNames[role]);
    if (!found) KL3_LOG(MSG_BADDATA, "scroll list ", m_Name, ": no widget ", m_ControlNames[role], " for ", kControlKeys[role]);
    SetControlWidget(role, found);
  }
  EnsureContainer();
  // Cleared even if some names were missing, so the search is not repeated, nor the message
  // logged, in every frame.
  m_ControlsPending = false;
}

void UIScrollList::EnsureContainer() {
  if (m_Container) return;
  auto* container = new UIWidget(this, kContainerName);
  container->Init(kContainerName, math::Vec2(0.0f, 0.0f), m_Size);
  if (!AddChild(container)) {
    delete container;
    return;
  }
  m_Container = container;
}

// Puts a widget into a role, or empties the role when widget is null or of the wrong kind. The
// order matters: the old button loses its handler before the slot is overwritten, and the deletion
// callback is registered once, with the first widget accepted.
void UIScrollList::SetControlWidget(int32_t role, UIWidget* widget) {
  if (role < 0 || role >= Role::Count) return;
  UIScrollTouchLink* link = nullptr;
  if (widget) {
    const int32_t kind = widget->GetType();
    bool fits = true;
    if (role == Role::HorzScrollBar) fits = kind == eWidgetKind::Slider;
    else if (role == Role::VertScrollBar) fits = kind == eWidgetKind::VerSlider;
    else if (role == Role::TouchScroll) fits = kind == eWidgetKind::TouchScroll && (link = dynamic_cast<UIScrollTouchLink*>(widget));
    if (!fits) {
      KL3_LOG(MSG_BADDATA, "scroll list ", m_Name, ": ", widget->GetName(), " (", widget->GetTypeName(),
              ") cannot serve as ", kControlKeys[role]);
      widget = nullptr;
    }
  }
  if (IsButtonRole(role) && m_Controls[role]) m_Controls[role]->SetEventHandler(eWidgetEvent::LmbRelease, EventHandler());
  m_Controls[role] = widget;
  if (role == Role::TouchScroll) m_TouchLink = link;
  if (role == Role::Sample) {
    RaiseLayoutDirty();
    // MeasureItem needs a widget to try content on, so it gets a private clone outside the tree
    // and neither the sample nor a shown cell is disturbed.
    m_MeasureWidget.reset(widget ? widget->CloneTree() : nullptr);
    if (m_MeasureWidget) m_MeasureWidget->m_Parent = nullptr;
    m_CellSize = widget ? widget->GetSize() : math::Vec2();
    if (widget) widget->SetVisible(false);
  }
  if (!widget) return;
  if (IsButtonRole(role)) widget->SetEventHandler(eWidgetEvent::LmbRelease, EventHandler(this, &UIScrollList::OnControlButton));
  if (link) link->SetScrollList(this);
  if (!m_Registered) {
    m_Registered = true;
    m_Manager->m_WidgetNotify[0].Add(
        m_ListenerId, [](UIWidget* w, int32_t, void* list) { static_cast<UIScrollList*>(list)->OnControlDeleted(w); },
        this);
  }
}

UIWidget* UIScrollList::GetControlWidget(int32_t role) const {
  return role >= 0 && role < Role::Count ? m_Controls[role] : nullptr;
}

void UIScrollList::OnControlDeleted(UIWidget* widget) {
  for (int32_t role = 0; role < Role::Count; ++role) {
    // One widget may hold several roles, so the loop goes on after a match. Losing the sample
    // leaves m_CellSize and the measuring clone as they are, but AcquireCell can then hand out
    // spare cells only.
    if (m_Controls[role] != widget) continue;
    m_Controls[role] = nullptr;
    if (role == Role::TouchScroll) m_TouchLink = nullptr;
  }
}

void UIScrollList::OnControlButton(int32_t, UIWidget* widget) {
  if (!widget) return;
  if (widget == m_Controls[Role::HorzNextBtn]) ScrollHorzNext();
  else if (widget == m_Controls[Role::HorzPrevBtn]) ScrollHorzPrev();
  else if (widget == m_Controls[Role::VertNextBtn]) ScrollVertNext();
  else if (widget == m_Controls[Role::VertPrevBtn]) ScrollVertPrev();
}

void UIScrollList::AddFlags(uint32_t mask) {
  if (m_Flags & mask) return;
  m_Flags |= mask;
  RaiseLayoutDirty();
}

void UIScrollList::RemoveFlags(uint32_t mask) {
  if (!(m_Flags & mask)) return;
  m_Flags &= ~mask;
  RaiseLayoutDirty();
}

// Nothing is computed here; the next Tick that gets as far as the layout redoes the grid first and
// then the cell pool, which is sized from it.
void UIScrollList::RaiseLayoutDirty() { m_CellsDirty = m_GridDirty = true; }

// --- items ---

int32_t UIScrollList::FindItem(const Item* item) const {
  for (size_t i = 0; i < m_Items.size(); ++i) {
    if (m_Items[i].get() == item) return static_cast<int32_t>(i);
  }
  return -1;
}

UIScrollList::Item* UIScrollList::ItemAt(int32_t index) const {
  // Any index outside the list gives null, including the -1 from CellToIndex and the too large
  // ones from a half-filled last line, so callers need no range check of their own.
  return index >= 0 && index < GetItemCount() ? m_Items[static_cast<size_t>(index)].get() : nullptr;
}

void UIScrollList::AddItem(void* data, int32_t index, ItemRelease release) {
  // The user data pointer is the item's identity, so each may be in the list once. A refused
  // duplicate is not released here.
  if (FindItemIndex(data) >= 0) {
    KL3_LOG(MSG_WARNING, "Trying to add an existing item! Ignored.");
    return;
  }
  // Offset and first visible cell are read before the insert, as they describe the view that is to
  // be kept.
  math::Vec2 offset = GetScrollOffset();
  int32_t c0 = 0, r0 = 0;
  GetFirstVisibleCell(&c0, &r0);
  auto item = std::make_unique<Item>();
  item->m_Owner = this;
  item->m_UserData = data;
  item->m_Release = release;
  const int32_t count = GetItemCount();
  const int32_t at = index < 0 || index >= count ? count : index;
  m_Items.insert(m_Items.begin() + at, std::move(item));
  m_ItemsDirty = m_GridDirty = m_HasHadItems = true;
  if (HasFlag(Flag::CanSort)) m_SortDirty = true;
  if (!GetCellSize(nullptr)) return;
  // Keep the items in view where they are.
  int32_t col = 0, row = 0;
  // The grid still has its old rows and columns here. With cells 40 high and row 3 first in view,
  // an item landing in row 1 raises offset.y by 40.
  IndexToCell(at, &col, &row);
  if (col < c0) offset.x += m_CellSize.x;
  if (row < r0) offset.y += m_CellSize.y;
  ScrollToOffset(offset, false, true, 0.0f, 0.0f);
}

void UIScrollList::RemoveItem(int32_t index) {
  Item* item = ItemAt(index);
  if (!item) return;
  int32_t col = 0, row = 0, c0 = 0, r0 = 0;
  IndexToCell(index, &col, &row);
  GetFirstVisibleCell(&c0, &r0);
  math::Vec2 offset = GetScrollOffset();
  if (item->m_Cell) ReleaseCell(item->m_Cell);
  // Nothing may keep pointing at the item once it is gone.
  for (auto& cell : m_Cells) {
    if (cell->m_Item == item) {
      cell->m_Item = nullptr;
      cell->m_Active = false;
    }
  }
  if (m_RecordedItem == item) m_RecordedItem = nullptr;
  if (m_SelectedItem == item) m_SelectedItem = nullptr;
  m_Items.erase(m_Items.begin() + index);
  m_ItemsDirty = m_GridDirty = true;
  if (m_CellSize.x > 0.0f && m_CellSize.y > 0.0f) {
    if (col < c0) offset.x -= m_CellSize.x;
    if (row < r0) offset.y -= m_CellSize.y;
    ScrollToOffset(offset, false, true, 0.0f, 0.0f);
    if (HasFlag(Flag::CanSort)) m_SortDirty = true;
  }
}

void UIScrollList::RemoveItemData(void* data) { RemoveItem(FindItemIndex(data)); }

void UIScrollList::Clear() {
  for (auto& cell : m_Cells) {
    cell->m_Item = nullptr;
    cell->m_Active = false;
    cell->m_Widget->SetVisible(false);
  }
  // In a resizable list a cell belongs to an item, so the cells go back to the spares. A uniform
  // list keeps its fixed set hidden for the next items.
  if (Resizable()) {
    while (!m_Cells.empty()) ReleaseCell(m_Cells.back().get());
  }
  std::vector<std::unique_ptr<Item>> items;
  // The items are moved out first, so a release callback that asks the list finds it empty. The
  // Item objects live until this function returns, by which time the pointers to them below are
  // cleared.
  items.swap(m_Items);
  for (auto& item : items) {
    if (item->m_Release) item->m_Release(item->m_UserData);
  }
  m_Fraction = math::Vec2();
  m_Jobs.clear();
  m_Pressed = false;
  m_RecordedItem = nullptr;
  m_PressedCell = nullptr;
  m_SelectedItem = nullptr;
  m_GridDirty = m_ItemsDirty = true;
}

void UIScrollList::SetSortFunction(SortFunc func, void* sortData) {
  m_SortFunc = func;
  m_SortData = sortData;
  if (HasFlag(Flag::CanSort)) m_SortDirty = true;
}

void UIScrollList::Sort() {
  m_SortDirty = false;
  if (!m_SortFunc || m_Items.size() < 2) return;
  // The function answers false when a goes first.
  StableMergeSort(m_Items, [this](const std::unique_ptr<Item>& a, const std::unique_ptr<Item>& b) {
    // False from the function becomes true here and puts the right-hand item first. Items the
    // function treats as equal thus keep their order only if it answers true for them.
    return !m_SortFunc(a->m_UserData, b->m_UserData, m_SortData);
  });
  m_ItemsDirty = true;
  // Row and column sizes depend on which item falls into them, so a new order means a new grid; a
  // uniform grid depends on the number of items but not on their order.
  if (Resizable()) m_GridDirty = true;
}

void UIScrollList::SetItemHandler(int32_t event, ItemHandler handler, void* handlerData) {
  if (event < 0 || event >= eScrollListEvent::Count) return;
  m_Handlers[event] = Handler{handler, handlerData};
}

void UIScrollList::InvalidateItems() {
  const bool resizable = Resizable();
  for (auto& item : m_Items) {
    item->m_NeedsBind = true;
    if (resizable) item->m_NeedsMeasure = true;
  }
  m_ItemsDirty = true;
  if (HasFlag(Flag::CanSort)) m_SortDirty = true;
}

void* UIScrollList::GetItemData(int32_t index) const {
  const Item* item = ItemAt(index);
  return item ? item->m_UserData : nullptr;
}

int32_t UIScrollList::FindItemIndex(const void* data) const {
  for (size_t i = 0; i < m_Items.size(); ++i) {
    if (m_Items[i]->m_UserData == data) return static_cast<int32_t>(i);
  }
  return -1;
}

UIWidget* UIScrollList::GetItemWidget(int32_t index) const {
  const Item* item = ItemAt(index);
  return item ? GetItemWidgetByData(item->m_UserData) : nullptr;
}

UIWidget* UIScrollList::GetItemWidgetByData(const void* data) const {
  for (const auto& cell : m_Cells) {
    if (cell->m_Active && cell->m_Item && cell->m_Item->m_UserData == data) return cell->m_Widget;
  }
  return nullptr;
}

void UIScrollList::CollectShownCells(std::vector<Cell*>& list) const {
  for (const auto& cell : m_Cells) {
    if (cell->m_Active && cell->m_Item) list.push_back(cell.get());
  }
}

void UIScrollList::GetVisibleIndices(std::vector<int32_t>& list, bool validOnly) const {
  int32_t c0 = 0, r0 = 0;
  GetFirstVisibleCell(&c0, &r0);
  for (int32_t c = 0; c < m_VisCols; ++c) {
    for (int32_t r = 0; r < m_VisRows; ++r) {
      const int32_t index = HasFlag(Flag::Cyclic) ? CellToIndexWrapped(c0 + c, r0 + r) : CellToIndex(c0 + c, r0 + r);
      // The last line may be half empty: 7 items in 3 columns make 3 rows, and column 2 of row 2
      // is index 8. Such places are reported as -1 unless validOnly is set.
      if (index >= 0 && index >= GetItemCount()) {
        if (!validOnly) list.push_back(-1);
        continue;
      }
      if (index >= 0 || !validOnly) list.push_back(index);
    }
  }
}

void* UIScrollList::GetSelectedItemData() const { return m_SelectedItem ? m_SelectedItem->m_UserData : nullptr; }

// --- geometry ---

bool UIScrollList::GetCellSize(math::Vec2* size) const {
  if (size) *size = m_CellSize;
  return m_CellSize.x > 0.0f && m_CellSize.y > 0.0f;
}

math::Vec2 UIScrollList::GetItemPosition(int32_t index) const {
  const Item* item = ItemAt(index);
  if (!item) return math::Vec2();
  // m_Position is relative to the scrolled view, so the offset is added back. Taking off one
  // spacing puts the result on the same footing as the uniform case below, which leaves out the
  // leading gap.
  if (Resizable()) return item->m_Position + GetScrollOffset() - m_Spacing;
  int32_t col = 0, row = 0;
  IndexToCell(index, &col, &row);
  const math::Vec2 step = m_CellSize + m_Spacing;
  return m_Origin + math::Vec2(static_cast<float>(col) * step.x, static_cast<float>(row) * step.y);
}

bool UIScrollList::GetItemSize(int32_t index, math::Vec2* size) const {
  const Item* item = ItemAt(index);
  if (Resizable() && item) {
    *size = item->m_Size;
    return true;
  }
  *size = m_CellSize;
  return size->x > 0.0f && size->y > 0.0f;
}

void UIScrollList::IndexToCell(int32_t index, int32_t* column, int32_t* row) const {
  *column = *row = 0;
  if (m_Rows <= 0 || m_Cols <= 0 || index < 0) return;
  // UseMaxRowCount fills down each column. With 3 rows, index 7 is column 2, row 1; without the
  // flag and with 3 columns it is column 1, row 2.
  if (HasFlag(Flag::UseMaxRowCount)) {
    *column = index / m_Rows;
    *row = index % m_Rows;
  } else {
    *column = index % m_Cols;
    *row = index / m_Cols;
  }
}

int32_t UIScrollList::CellToIndex(int32_t column, int32_t row) const {
  if (column < 0 || column >= m_Cols || row < 0 || row >= m_Rows) return -1;
  return HasFlag(Flag::UseMaxRowCount) ? row + column * m_Rows : column + row * m_Cols;
}

int32_t UIScrollList::CellToIndexClamped(int32_t column, int32_t row) const {
  if (m_Rows <= 0 || m_Cols <= 0) return -1;
  return CellToIndex(std::clamp(column, 0, m_Cols - 1), std::clamp(row, 0, m_Rows - 1));
}

int32_t UIScrollList::CellToIndexWrapped(int32_t column, int32_t row) const {
  if (m_Rows <= 0 || m_Cols <= 0) return -1;
  // The remainder of a negative number is negative in C++, so the size is added before the second
  // %: column -1 of 4 becomes 3.
  column = ((column % m_Cols) + m_Cols) % m_Cols;
  row = ((row % m_Rows) + m_Rows) % m_Rows;
  return CellToIndex(column, row);
}

int32_t UIScrollList::CountSteps(float a, float b) {
  if (b >= -kEps && b <= kEps) return 0;
  const float q = a / b;
  if (!std::isfinite(q)) return 0;
  // The quotient is limited before the cast, as converting a float outside the int range is
  // undefined.
  constexpr float kLimit = static_cast<float>(std::numeric_limits<int32_t>::max() / 2);
  if (q > kLimit) return static_cast<int32_t>(kLimit);
  if (q < -kLimit) return -static_cast<int32_t>(kLimit);
  // Rounding can leave a quotient a hair under a whole number, and plain truncation would lose a
  // cell that fits. Just under 3 gives 3, while 2.5 gives 2.
  const float next = std::floor(q) + 1.0f;
  if (next - q < kEps) return static_cast<int32_t>(next);
  return static_cast<int32_t>(q);
}

// --- the grid ---

void UIScrollList::ComputeFlowSizes(float length, int32_t asked) {
  const bool byRows = HasFlag(Flag::UseMaxRowCount);
  const auto along = [byRows](const Item& i) { return byRows ? i.m_Size.y : i.m_Size.x; };
  const auto across = [byRows](const Item& i) { return byRows ? i.m_Size.x : i.m_Size.y; };
  const int32_t n = GetItemCount();
  int32_t per = 0;
  float sum = 0.0f;
  // First guess for the items in one line. With a length of 100 and sizes 40, 30 and 50, the third
  // would reach 120, so per is 2. An asked count overrides the length.
  while (per < n) {
    const float next = along(*m_Items[static_cast<size_t>(per)]);
    if (asked > 0 ? per >= asked : (per > 0 && sum + next >= length + kEps)) break;
    sum += next;
    ++per;
  }
  per = std::max(per, 1);
  std::vector<float> slots, lines;
  for (;;) {
    const int32_t lineCount = CeilDiv(n, per);
    slots.assign(static_cast<size_t>(per), 0.0f);
    lines.assign(static_cast<size_t>(lineCount), 0.0f);
    for (int32_t i = 0; i < n; ++i) {
      const Item& item = *m_Items[static_cast<size_t>(i)];
      float& slot = slots[static_cast<size_t>(i % per)];
      float& line = lines[static_cast<size_t>(i / per)];
      slot = std::max(slot, along(item));
      line = std::max(line, across(item));
    }
    float total = 0.0f;
    for (float s : slots) total += s;
    // The guess saw only the first items, while a slot is as large as its largest item in any
    // line. With sizes 40, 30, 50 and 60 and a length of 100, two slots need 50 and 60, together
    // 110, so per drops to 1. The loop ends because a line of one is accepted at any size.
    if (asked == 0 && total > length && per >= 2) {
      --per;
      continue;
    }
    break;
  }
  if (byRows) {
    m_Rows = per;
    m_RowHeights = std::move(slots);
    m_ColWidths = std::move(lines);
  } else {
    m_Cols = per;
    m_ColWidths = std::move(slots);
    m_RowHeights = std::move(lines);
  }
}

void UIScrollList::ComputeGrid() {
  const int32_t n = GetItemCount();
  if (n == 0) {
    m_Rows = m_Cols = 0;
    return;
  }
  const math::Vec2 avail = Available();
  m_VisCols = m_AskedVisCols;
  // At least one column is shown even when the cell is wider than the list. In a resizable
  // direction the count stays 0 here and becomes the full number of columns below.
  if (m_VisCols == 0 && !HasFlag(Flag::ResizableHorz)) m_VisCols = std::max(1, CountSteps(avail.x, m_CellSize.x));
  m_VisRows = m_AskedVisRows;
  if (m_VisRows == 0 && !HasFlag(Flag::ResizableVert)) m_VisRows = std::max(1, CountSteps(avail.y, m_CellSize.y));
  const bool resizable = Resizable();
  if (HasFlag(Flag::UseMaxRowCount)) {
    if (resizable) ComputeFlowSizes(avail.y, m_AskedRows);
    else m_Rows = m_AskedRows ? m_AskedRows : m_VisRows;
    m_Rows = std::max(m_Rows, 1);
    m_Cols = CeilDiv(n, m_Rows);
    // Trimmed only after the columns are counted: 3 items with 5 rows asked give 1 column, then 3
    // rows.
    m_Rows = std::min(n, m_Rows);
  } else {
    if (resizable) ComputeFlowSizes(avail.x, m_AskedCols);
    else m_Cols = m_AskedCols ? m_AskedCols : m_VisCols;
    m_Cols = std::max(m_Cols, 1);
    m_Rows = CeilDiv(n, m_Cols);
    m_Cols = std::min(n, m_Cols);
  }
  if (m_VisCols == 0) m_VisCols = m_Cols;
  if (m_VisRows == 0) m_VisRows = m_Rows;
  if (resizable) {
    m_ColWidths.resize(static_cast<size_t>(m_Cols), m_CellSize.x);
    m_RowHeights.resize(static_cast<size_t>(m_Rows), m_CellSize.y);
  }
  // With automatic spacing, fewer columns than fit lower the visible count, so ComputeSpacing
  // spreads the ones there are over the whole width.
  if (HasFlag(Flag::AutoVisColC) && !m_SpacingGivenX) m_VisCols = std::min(m_AskedVisCols ? m_AskedVisCols : m_VisCols, m_Cols);
  if (HasFlag(Flag::AutoVisRowC) && !m_SpacingGivenY) m_VisRows = std::min(m_AskedVisRows ? m_AskedVisRows : m_VisRows, m_Rows);
  if (HasFlag(Flag::AutoVisColC) && !HasFlag(Flag::UseMaxRowCount) && n < m_VisCols) m_VisCols = m_Cols = n;
  if (HasFlag(Flag::AutoVisRowC) && HasFlag(Flag::UseMaxRowCount) && n < m_VisRows) m_VisRows = m_Rows = n;
}

void UIScrollList::ComputeSpacing() {
  const math::Vec2 avail = Available();
  const auto used = [](bool resizable, const std::vector<float>& sizes, int32_t visible, bool given, bool autoVis,
                       int32_t count, float cell) {
    if (resizable) {
      float sum = 0.0f;
      for (size_t i = 0; i < sizes.size() && i < static_cast<size_t>(visible); ++i) sum += sizes[i];
      return sum;
    }
    if (given && autoVis && count < visible) return cell * static_cast<float>(count);
    return cell * static_cast<float>(visible);
  };
  const float w = used(HasFlag(Flag::ResizableHorz), m_ColWidths, m_VisCols, m_SpacingGivenX,
                       HasFlag(Flag::AutoVisColC), m_Cols, m_CellSize.x);
  const float h = used(HasFlag(Flag::ResizableVert), m_RowHeights, m_VisRows, m_SpacingGivenY,
                       HasFlag(Flag::AutoVisRowC), m_Rows, m_CellSize.y);
  m_Origin = m_Border;
  if (!m_SpacingGivenX) {
    // The free room is split into one gap more than there are columns: 320 wide with three cells
    // of 100 leaves 20, so each of the 4 gaps is 5.
    m_Spacing.x = (avail.x - w) / static_cast<float>(m_VisCols + 1);
    // Unless a number was asked for, all columns of a resizable direction count as visible and may
    // be wider than the room, which would make the gap negative.
    if (HasFlag(Flag::ResizableHorz) && HasFlag(Flag::UseMaxRowCount) && HasFlag(Flag::CanScrollHorz)) m_Spacing.x = 0.0f;
  } else if (HasFlag(Flag::AutoVisColC) && m_Cols < m_VisCols) {
    // Centres the few columns there are: 400 of room, two cells of 100 and a spacing of 10 leave
    // 180, so the origin moves in by 90.
    m_Origin.x = m_Border.x + (avail.x - w - m_Spacing.x * static_cast<float>(m_Cols)) * 0.5f;
  }
  if (!m_SpacingGivenY) {
    m_Spacing.y = (avail.y - h) / static_cast<float>(m_VisRows + 1);
    if (HasFlag(Flag::ResizableVert) && !HasFlag(Flag::UseMaxRowCount) && HasFlag(Flag::CanScrollVert)) m_Spacing.y = 0.0f;
  } else if (HasFlag(Flag::AutoVisRowC) && m_Rows < m_VisRows) {
    m_Origin.y = m_Border.y + (avail.y - h - m_Spacing.y * static_cast<float>(m_Rows)) * 0.5f;
  }
}

void UIScrollList::ComputeContentSize() {
  const auto total = [](bool resizable, const std::vector<float>& sizes, int32_t count, float cell, float spacing) {
    float sum = static_cast<float>(count + 1) * spacing;
    if (!resizable) return sum + static_cast<float>(count) * cell;
    for (float s : sizes) sum += s;
    return sum;
  };
  m_ContentSize.x = total(HasFlag(Flag::ResizableHorz), m_ColWidths, m_Cols, m_CellSize.x, m_Spacing.x);
  m_ContentSize.y = total(HasFlag(Flag::ResizableVert), m_RowHeights, m_Rows, m_CellSize.y, m_Spacing.y);
  if (HasFlag(Flag::Cyclic)) {
    // A cyclic list has no end, so a full lap is the range. Otherwise only the overhang can be
    // scrolled: content of 340 in 200 gives 140.
    m_ScrollRange = m_ContentSize;
  } else {
    const math::Vec2 avail = Available();
    m_ScrollRange = math::Vec2(std::max(0.0f, m_ContentSize.x - avail.x), std::max(0.0f, m_ContentSize.y - avail.y));
  }
}

void UIScrollList::RecomputeLayout() {
  // Leaves m_GridDirty set, so the layout is tried again in later Ticks until a cell size is
  // known.
  if (m_CellSize.x < kEps || m_CellSize.y < kEps) return;
  const int32_t oldRows = m_VisRows, oldCols = m_VisCols;
  ComputeGrid();
  // Must follow ComputeGrid, whose counts it divides by, and come before the extra cells are
  // added, as those would make the gaps too small.
  ComputeSpacing();
  // Smooth scrolling shows a part of one more cell (two when the edge has a margin).
  const bool smooth = HasFlag(Flag::SmoothScroll);
  m_ExtraCols = m_ExtraRows = 0;
  if (HasFlag(Flag::CanScrollHorz) && smooth && m_VisCols < m_Cols) {
    m_ExtraCols = m_Border.x > kEps || m_SpacingGivenX ? 2 : 1;
  }
  if (HasFlag(Flag::CanScrollVert) && smooth && m_VisRows < m_Rows) {
    m_ExtraRows = m_Border.y > kEps || m_SpacingGivenY ? 2 : 1;
  }
  m_VisCols += m_ExtraCols;
  m_VisRows += m_ExtraRows;
  ComputeContentSize();
  // oldRows and oldCols include the extra cells of the last layout, so the comparison is made
  // after this one's are added.
  if (m_VisRows != oldRows || m_VisCols != oldCols) m_CellsDirty = true;
  if (m_Container) m_Container->SetSize(m_Size);
  m_ItemsDirty = true;
  m_GridDirty = false;
}

// --- the cell pool ---

void UIScrollList::RebuildCells() {
  // Here cells are fetched and returned item by item in UpdateResizableWidgets, so there is no
  // fixed number to fill.
  if (Resizable()) {
    if (m_Controls[Role::Sample]) m_Controls[Role::Sample]->SetVisible(false);
    m_ItemsDirty = true;
    m_CellsDirty = false;
    return;
  }
  // One cell for each visible place, extras included: 4 columns by 3 rows want 12. Items are
  // assigned later by UpdateUniformWidgets, so new cells start hidden.
  const size_t wanted = static_cast<size_t>(std::max(0, m_VisCols)) * static_cast<size_t>(std::max(0, m_VisRows));
  while (m_Cells.size() > wanted) ReleaseCell(m_Cells.front().get());
  while (m_Cells.size() < wanted) {
    Cell* cell = AcquireCell();
    // No sample or no container. The dirty mark is dropped all the same, and setting a sample
    // raises it again.
    if (!cell) break;
    cell->m_Widget->SetVisible(false);
  }
  m_CellsDirty = false;
}

UIScrollList::Cell* UIScrollList::AcquireCell() {
  EnsureContainer();
  if (!m_Container) return nullptr;
  // Spares are reused before the sample is cloned, so scrolling back and forth does not build
  // widget trees anew.
  if (!m_SpareCells.empty()) {
    std::unique_ptr<Cell> cell = std::move(m_SpareCells.back());
    m_SpareCells.pop_back();
    if (!m_Container->AddChild(cell->m_Widget)) {
      // A Cell does not own its widget; outside the tree it must be deleted by hand, as in the
      // destructor.
      delete cell->m_Widget;
      return nullptr;
    }
    m_Cells.push_back(std::move(cell));
    return m_Cells.back().get();
  }
  UIWidget* sample = m_Controls[Role::Sample];
  if (!sample) return nullptr;
  UIWidget* widget = sample->CloneTree();
  widget->m_Parent = nullptr;
  if (!m_Container->AddChild(widget)) {
    delete widget;
    return nullptr;
  }
  auto cell = std::make_unique<Cell>();
  cell->m_Widget = widget;
  m_Cells.push_back(std::move(cell));
  return m_Cells.back().get();
}

void UIScrollList::ReleaseCell(Cell* cell) {
  auto it = std::find_if(m_Cells.begin(), m_Cells.end(), [cell](const auto& c) { return c.get() == cell; });
  if (it == m_Cells.end()) return;
  if (m_Container) m_Container->RemoveChild(cell->m_Widget, false, true);
  cell->m_Widget->SetCached(false);
  // The link is cut on both sides, or the item would later move a cell that now belongs to
  // another.
  if (cell->m_Item && cell->m_Item->m_Cell == cell) cell->m_Item->m_Cell = nullptr;
  cell->m_Item = nullptr;
  cell->m_Active = false;
  if (m_PressedCell == cell) m_PressedCell = nullptr;
  // The Cell object moves to the spares and stays alive, so pointers to it stay valid, but m_Cells
  // shifts: do not release while iterating over it.
  m_SpareCells.push_back(std::move(*it));
  m_Cells.erase(it);
}

// --- binding ---

void UIScrollList::BindCell(Cell* cell, Item* item, const math::Vec2& position) {
  Item* previous = cell->m_Item;
  cell->m_Item = item;
  cell->m_Active = item != nullptr;
  UIWidget* w = cell->m_Widget;
  if (w->IsVisible() != cell->m_Active) w->SetVisible(cell->m_Active);
  w->SetPosition(position);
  // The handler runs when the cell gets another item or the item was invalidated. Scrolling alone
  // moves the widget and stops here.
  if (!item || (item == previous && !item->m_NeedsBind)) return;
  FireItemEvent(eScrollListEvent::ItemBind, item, w, true);
  item->m_NeedsBind = false;
}

void UIScrollList::UpdateWidgets() {
  // Cleared first, so a bind handler that invalidates the items gets another pass in the next
  // Tick.
  m_ItemsDirty = false;
  if (Resizable()) UpdateResizableWidgets();
  else UpdateUniformWidgets();
}

void UIScrollList::UpdateUniformWidgets() {
  if (!GetCellSize(nullptr) || m_Cells.empty()) return;
  const math::Vec2 step = m_CellSize + m_Spacing;
  int32_t c0 = 0, r0 = 0;
  GetFirstVisibleCell(&c0, &r0);
  // Of two extra cells one goes before the first visible column, to fill the margin, and the other
  // after the last.
  if (m_ExtraCols == 2 && m_Border.x > kEps) --c0;
  if (m_ExtraRows == 2 && m_Border.y > kEps) --r0;
  // Place of cell c0, r0 in the list. With a step of 110, c0 = 2, an offset of 250, a spacing of
  // 10 and an origin of 0 it is 220 - 250 + 10 = -20, so the first column is partly cut.
  const math::Vec2 base =
      math::Vec2(static_cast<float>(c0) * step.x, static_cast<float>(r0) * step.y) - GetScrollOffset() + m_Spacing + m_Origin;
  const bool cyclic = HasFlag(Flag::Cyclic);
  size_t k = 0;
  for (int32_t c = 0; c < m_VisCols; ++c) {
    for (int32_t r = 0; r < m_VisRows && k < m_Cells.size(); ++r) {
      Cell* cell = m_Cells[k++].get();
      const int32_t index = cyclic ? CellToIndexWrapped(c0 + c, r0 + r) : CellToIndex(c0 + c, r0 + r);
      const math::Vec2 p = base + math::Vec2(static_cast<float>(c) * step.x, static_cast<float>(r) * step.y);
      // A cell wholly outside is bound to nothing, which hides it; one cut by the edge stays.
      const bool outside = p.x + m_CellSize.x < kEps || p.x > m_Size.x - kEps || p.y + m_CellSize.y < kEps ||
                           p.y > m_Size.y - kEps;
      BindCell(cell, outside ? nullptr : ItemAt(index), p);
    }
  }
}

void UIScrollList::UpdateResizableWidgets() {
  const int32_t n = GetItemCount();
  if (n == 0) return;
  const bool byRows = HasFlag(Flag::UseMaxRowCount), cyclic = HasFlag(Flag::Cyclic);
  const math::Vec2 offset = GetScrollOffset();
  const math::Vec2 start = m_Origin + m_Spacing;
  const auto width = [this](int32_t c) { return c >= 0 && c < static_cast<int32_t>(m_ColWidths.size()) ? m_ColWidths[static_cast<size_t>(c)] : m_CellSize.x; };
  const auto height = [this](int32_t r) { return r >= 0 && r < static_cast<int32_t>(m_RowHeights.size()) ? m_RowHeights[static_cast<size_t>(r)] : m_CellSize.y; };
  std::vector<char> shown(static_cast<size_t>(n), 0);
  math::Vec2 cursor = start;
  bool wrapped = false;
  // A cyclic list may need a second lap to fill the room after its last item, so the walk can go
  // round twice; the limit of 2n stops it when nothing in the list is in view.
  for (int32_t placed = 0, i = 0; placed <= 2 * n; ++placed, ++i) {
    if (i >= n) {
      if (!cyclic) break;
      i = 0;
      wrapped = true;
    }
    // Each item has a single cell and so can be shown once; meeting a shown one on the second lap
    // ends the walk.
    if (wrapped && shown[static_cast<size_t>(i)]) break;
    Item* item = m_Items[static_cast<size_t>(i)].get();
    int32_t col = 0, row = 0;
    IndexToCell(i, &col, &row);
    // Each new line starts at the left again, except on the second lap of a horizontally scrolling
    // list, where the cursor runs on from the end of the first.
    if (col == 0 && !(wrapped && HasFlag(Flag::CanScrollHorz))) cursor.x = start.x;
    if (row == 0 && !(wrapped && HasFlag(Flag::CanScrollVert))) cursor.y = start.y;
    math::Vec2 p = cursor - offset;
    if (HasFlag(Flag::ResizableHorz) && HasFlag(Flag::CenterItemHorz)) p.x += (width(col) - item->m_Size.x) * 0.5f;
    if (HasFlag(Flag::ResizableVert) && HasFlag(Flag::CenterItemVert)) p.y += (height(row) - item->m_Size.y) * 0.5f;
    // Stored for items out of view too, since GetItemPosition reads it.
    item->m_Position = p;
    const bool inside = !(p.x + item->m_Size.x < kEps || p.x > m_Size.x - kEps || p.y + item->m_Size.y < kEps ||
                          p.y > m_Size.y - kEps);
    if (inside) shown[static_cast<size_t>(i)] = 1;
    if (byRows) {
      cursor.y += height(row) + m_Spacing.y;
      if (row == m_Rows - 1 || i == n - 1) cursor.x += width(col) + m_Spacing.x;
    } else {
      cursor.x += width(col) + m_Spacing.x;
      if (col == m_Cols - 1 || i == n - 1) cursor.y += height(row) + m_Spacing.y;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    Item* item = m_Items[static_cast<size_t>(i)].get();
    item->m_Shown = shown[static_cast<size_t>(i)] != 0;
    if (!item->m_Shown) {
      if (item->m_Cell) ReleaseCell(item->m_Cell);
      continue;
    }
    if (!item->m_Cell) {
      Cell* cell = AcquireCell();
      if (!cell) continue;
      item->m_Cell = cell;
      // A reused cell may still show another item's content.
      item->m_NeedsBind = true;
    }
    Cell* cell = item->m_Cell;
    cell->m_Item = item;
    cell->m_Active = true;
    cell->m_Widget->SetPosition(item->m_Position);
    if (!cell->m_Widget->IsVisible()) cell->m_Widget->SetVisible(true);
    if (item->m_NeedsBind) {
      FireItemEvent(eScrollListEvent::ItemBind, item, cell->m_Widget, true);
      item->m_NeedsBind = false;
    }
  }
}

void UIScrollList::MeasureItem(Item* item) {
  const Handler& bind = m_Handlers[eScrollListEvent::ItemBind];
  const math::Vec2 before = item->m_Size;
  if (!bind.m_Func || !m_MeasureWidget) {
    item->m_Size = m_CellSize;
  } else {
    // The bind handler sizes the widget to its content.
    m_MeasureWidget->SetSize(m_CellSize);
    // The handler is called directly with a widget that is in no tree, so it runs for items out of
    // view as well and cannot count on the widget having a parent.
    bind.m_Func(this, m_MeasureWidget.get(), item->m_UserData, bind.m_Data);
    const math::Vec2 size = m_MeasureWidget->GetSize();
    item->m_Size = math::Vec2(HasFlag(Flag::ResizableHorz) ? size.x : m_CellSize.x,
                              HasFlag(Flag::ResizableVert) ? size.y : m_CellSize.y);
  }
  if (!math::NearlyEqual(before.x, item->m_Size.x) || !math::NearlyEqual(before.y, item->m_Size.y)) m_GridDirty = true;
  item->m_NeedsMeasure = false;
}

// --- the frame ---

bool UIScrollList::Tick(float dt) {
  util::ProfilingScope profile("UIScrollList_Tick");
  if (m_ControlsPending) ResolveControls();
  // A hidden list does no work; the dirty marks stay and are dealt with when it is shown.
  if (!m_Visible) return true;
  // From here the order is fixed: sorting decides which item is where, measuring may mark the
  // grid, the grid sets the counts for the cell pool, and m_ScrollRange is then up to date for
  // UpdateScroll.
  if (HasFlag(Flag::CanSort) && m_SortDirty) Sort();
  if (Resizable()) {
    for (auto& item : m_Items) {
      if (m_ItemsDirty || item->m_NeedsMeasure) MeasureItem(item.get());
    }
  }
  // Tests m_HasHadItems rather than a count, so that removing the last item still clears the grid.
  if (m_GridDirty && m_HasHadItems) RecomputeLayout();
  if (m_CellsDirty && m_HasHadItems) RebuildCells();
  const bool moved = UpdateScroll(dt);
  // The old and new state together give the event: start on the first moving frame, scrolling on
  // the following ones, stop on the first still one.
  const bool before = m_Scrolling;
  m_Scrolling = moved;
  if (moved && !before) m_OnScrollStart.Notify(this);
  else if (moved && before) m_OnScrolling.Notify(this);
  else if (!moved && before) m_OnScrollStop.Notify(this);
  // Read before UpdateWidgets clears m_ItemsDirty, so that the clips are renewed also when items
  // changed without scrolling.
  m_Moving = m_Scrolling || m_ItemsDirty;
  if (m_ItemsDirty) UpdateWidgets();
  if (m_Moving) UpdateCellClips();
  return UIWidget::Tick(dt);
}

// Vertical lists go without snapping at rest too, horizontal ones only while m_Moving is set.
bool UIScrollList::Render(bool force) {
  // Snapped glyphs would jitter against the smoothly moving cells.
  if ((m_Moving && HasFlag(Flag::CanScrollHorz)) || HasFlag(Flag::CanScrollVert)) {
    util::ScopedValue<bool> snap(&Graphics::Screen().m_SnapToPixels, false);
    return UIWidget::Render(force);
  }
  return UIWidget::Render(force);
}

}  // namespace ui
