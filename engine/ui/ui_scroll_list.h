#pragma once
// A list of any length shown through a small pool of widgets: the application
// hands in opaque item pointers, the list lays them out in a grid of rows and
// columns, gives cloned copies of a designer-made sample widget only to the
// cells in view, and asks the application (handler 0) to fill a widget each
// time it is bound to an item. Scroll bars, next/previous buttons and a
// touch-scroll widget elsewhere in the panel are attached by name.
//
// The scroll position is a fraction 0..1 of the scroll range per axis; moves
// are queued (buttons, wheel, autoscroll, the application) and either jump or
// advance at the scroll speed. Cells cut by the list's edge draw through
// their render caches, cut to the visible part.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/num/notify_event.h"
#include "engine/ui/ui_widget.h"

namespace ui {

class UIScrollList;

// What the list asks of the touch-scroll widget (kind 23) it drives; that
// widget's class implements it.
class UIScrollTouchLink {
 public:
  virtual ~UIScrollTouchLink() = default;
  virtual void SetScrollList(UIScrollList* list) = 0;
  // Ends any motion.
  virtual void Stop() = 0;
  virtual math::Vec2 GetScrollFraction() const = 0;
  // Also ends any drag or glide.
  virtual void SetScrollFraction(const math::Vec2& fraction) = 0;
};

struct eScrollListFlag {
  enum Val : uint32_t {
    CanScrollVert = 0x1,
    CanScrollHorz = 0x2,
    CanSort = 0x4,
    UseMaxRowCount = 0x8,
    SmoothScroll = 0x10,
    HideControls = 0x20,
    DisableControls = 0x40,
    AutoVisColC = 0x80,
    AutoVisRowC = 0x100,
    UseMouseWheel = 0x200,
    SelectOnMouseDown = 0x400,
    ResizableHorz = 0x800,
    ResizableVert = 0x1000,
    CenterItemHorz = 0x2000,
    CenterItemVert = 0x4000,
    Cyclic = 0x8000,
    ChildrenBlock = 0x10000,
  };
};

// Item handler slots; 3 and 7 are never fired (a handler at 3 only makes the list interactive).
struct eScrollListEvent {
  enum Val : int32_t { ItemBind, ItemSelect, ItemDeselect, Unfired3, ItemDragOut, ItemLeftClick, ItemRightClick, Unfired7, Count };
};

// Roles of the attached widgets.
struct eScrollListControl {
  enum Val : int32_t { Sample, HorzScrollBar, VertScrollBar, HorzNextBtn, HorzPrevBtn, VertNextBtn, VertPrevBtn, TouchScroll, Count };
};

class UIScrollList : public UIWidget {
 public:
  using ItemHandler = void (*)(UIScrollList* list, UIWidget* widget, void* itemData, void* handlerData);
  // Item a goes before item b exactly when it answers false.
  using SortFunc = bool (*)(void* a, void* b, void* sortData);
  using ItemRelease = void (*)(void* data);

  struct Cell;
  struct Item {
    UIScrollList* m_Owner = nullptr;
    void* m_UserData = nullptr;
    ItemRelease m_Release = nullptr;
    Cell* m_Cell = nullptr;  // resizable layouts
    math::Vec2 m_Size;
    math::Vec2 m_Position;  // relative to the list, resizable layouts
    bool m_NeedsBind = true;
    bool m_NeedsMeasure = true;
    bool m_Shown = false;
  };
  struct Cell {
    UIWidget* m_Widget = nullptr;
    bool m_Active = false;
    Item* m_Item = nullptr;
    math::Vec2 m_ClipMin{0.0f, 0.0f};
    math::Vec2 m_ClipMax{1.0f, 1.0f};
  };
  struct ScrollJob {
    int32_t m_StepX = 0;
    int32_t m_StepY = 0;
    math::Vec2 m_TargetFraction;
    math::Vec2 m_TargetOffset;
    math::Vec2 m_Direction{1.0f, 1.0f};
    bool m_Prepared = false;
    bool m_Immediate = false;
    bool m_Autoscroll = false;
  };

  static constexpr const char* kContainerName = "__ITEM_CONTAINER";
  // A release within this of the press still counts as a click when a touch
  // scroll is attached: four pixels of an 800-pixel-wide screen.
  static constexpr float kClickSlop = 4.0f * 0.00125f;

  explicit UIScrollList(UIWidget* parent = nullptr, const std::string& name = std::string(), uint32_t flags = 0);
  ~UIScrollList() override;

  bool Init(const std::string& name, const math::Vec2& localPosition, const math::Vec2& size) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Save(script::WriteLua& writer) override;
  bool SaveExtra(script::WriteLua& writer) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  void CollectChildren(std::vector<UIWidget*>& list, bool recursive) const override;
  void GrowBounds(math::Vec2& min, math::Vec2& max) const override;
  UIWidget* CreateNew() override;
  UIWidget* CloneTree() override;
  void ReloadResources() override;
  void CollectImageNames(num::NamedSet<IMAGE_COUNT*>& counts, bool parentHidden) override;
  void ResetImages() override;
  void ReloadFont() override;
  bool IsBlockingAt(const math::Vec2& point) const override;
  UIWidget* GetHoveredWidget() override;
  bool IsInteractive() const override;
  bool OnMousePress(const math::Vec2& point, bool right) override;
  bool OnMouseMove(const math::Vec2& previous, const math::Vec2& point) override;
  bool OnMouseRelease(const math::Vec2& point, bool right) override;
  bool OnMouseWheel(int32_t delta, const math::Vec2& point) override;

  // --- items ---
  // Before the index; a negative or too large index appends.
  void AddItem(void* data, int32_t index, ItemRelease release);
  // The release function is not called: the data stays the caller's.
  void RemoveItem(int32_t index);
  void RemoveItemData(void* data);
  // Calls each item's release function.
  void Clear();
  void Sort();
  void SetSortFunction(SortFunc func, void* sortData);
  void SetItemHandler(int32_t event, ItemHandler handler, void* handlerData);
  // Shown items are bound (and measured) again.
  void InvalidateItems();
  int32_t GetItemCount() const { return static_cast<int32_t>(m_Items.size()); }
  void* GetItemData(int32_t index) const;
  int32_t FindItemIndex(const void* data) const;
  bool HasItemData(const void* data) const { return FindItemIndex(data) >= 0; }
  UIWidget* GetItemWidget(int32_t index) const;
  UIWidget* GetItemWidgetByData(const void* data) const;
  void CollectShownCells(std::vector<Cell*>& list) const;
  // Column by column from the first visible cell; outside the grid -1, or skipped with validOnly.
  void GetVisibleIndices(std::vector<int32_t>& list, bool validOnly) const;
  void* GetSelectedItemData() const;

  // --- geometry ---
  bool GetCellSize(math::Vec2* size) const;
  const math::Vec2& GetContentSize() const { return m_ContentSize; }
  const math::Vec2& GetScrollRange() const { return m_ScrollRange; }
  math::Vec2 GetItemPosition(int32_t index) const;
  bool GetItemSize(int32_t index, math::Vec2* size) const;
  void IndexToCell(int32_t index, int32_t* column, int32_t* row) const;
  int32_t CellToIndex(int32_t column, int32_t row) const;
  int32_t CellToIndexClamped(int32_t column, int32_t row) const;
  int32_t CellToIndexWrapped(int32_t column, int32_t row) const;
  // Whole steps of b in a, forgiving a hair's breadth short of the next one.
  static int32_t CountSteps(float a, float b);
  int32_t GetRowCount() const { return m_Rows; }
  int32_t GetColumnCount() const { return m_Cols; }
  int32_t GetVisibleRowCount() const { return m_VisRows; }
  int32_t GetVisibleColumnCount() const { return m_VisCols; }
  const math::Vec2& GetSpacing() const { return m_Spacing; }
  const std::vector<std::unique_ptr<Cell>>& GetCells() const { return m_Cells; }
  UIWidget* GetItemContainer() const { return m_Container; }

  void AddFlags(uint32_t mask);
  void RemoveFlags(uint32_t mask);
  bool HasFlag(uint32_t mask) const { return (m_Flags & mask) != 0; }
  uint32_t GetFlags() const { return m_Flags; }
  void SetControlWidget(int32_t role, UIWidget* widget);
  UIWidget* GetControlWidget(int32_t role) const;
  void UpdateWidgets();

  // --- scrolling ---
  void ScrollToOffset(const math::Vec2& offset, bool append, bool immediate, float directionX, float directionY);
  void ScrollToItem(int32_t index, bool immediate);
  void ScrollToItemData(const void* data, bool immediate);
  void SnapToCell(const math::Vec2& direction);
  void ScrollVertNext();
  void ScrollVertPrev();
  void ScrollHorzNext();
  void ScrollHorzPrev();
  void SelectItemData(void* data, int32_t event);
  math::Vec2 GetScrollOffset() const;
  void GetFirstVisibleCell(int32_t* column, int32_t* row) const;
  const math::Vec2& GetScrollFraction() const { return m_Fraction; }
  // Returns whether the fraction changed.
  bool UpdateScroll(float dt);
  bool IsScrolling() const { return m_Scrolling; }
  size_t GetQueuedJobCount() const { return m_Jobs.size(); }

  // Sent with the list: selection (GetSelectedItemData gives the item), scroll
  // started, stopped, and every update it keeps moving.
  num::NotifyEvent<UIScrollList> m_OnSelect;
  num::NotifyEvent<UIScrollList> m_OnScrollStart;
  num::NotifyEvent<UIScrollList> m_OnScrollStop;
  num::NotifyEvent<UIScrollList> m_OnScrolling;
  // Played on the item events, empty for none.
  std::string m_EventSounds[eScrollListEvent::Count];

  int32_t m_AskedRows = 0;
  int32_t m_AskedCols = 0;
  int32_t m_AskedVisRows = 0;
  int32_t m_AskedVisCols = 0;
  float m_ScrollSpeed = 0.5f;  // units per second
  int32_t m_WheelStep = 1;
  float m_AutoscrollTime = -1.0f;
  math::Vec2 m_Border;

 private:
  struct Handler {
    ItemHandler m_Func = nullptr;
    void* m_Data = nullptr;
  };

  bool Resizable() const { return HasFlag(eScrollListFlag::ResizableHorz | eScrollListFlag::ResizableVert); }
  math::Vec2 Available() const { return m_Size - m_Border * 2.0f; }
  int32_t FindItem(const Item* item) const;
  Item* ItemAt(int32_t index) const;
  void RaiseLayoutDirty();

  // layout (ui_scroll_list.cpp)
  void ResolveControls();
  void AttachControl(int32_t role, UIWidget* widget);
  void DetachControl(int32_t role);
  void OnControlDeleted(UIWidget* widget);
  void EnsureContainer();
  void ComputeGrid();
  void ComputeFlowSizes(float length, int32_t asked);
  void ComputeSpacing();
  void ComputeContentSize();
  void RecomputeLayout();
  void RebuildCells();
  Cell* AcquireCell();
  void ReleaseCell(Cell* cell);
  void UpdateUniformWidgets();
  void UpdateResizableWidgets();
  void MeasureItem(Item* item);
  void BindCell(Cell* cell, Item* item, const math::Vec2& position);
  // The spare cells' widgets, which are out of the tree.
  void ForEachCellWidget(void (*call)(UIWidget* widget, void* data), void* data);
  void OnControlButton(int32_t event, UIWidget* widget);

  // scrolling and input (ui_scroll_list_scroll.cpp)
  void PrepareScrollJob(ScrollJob& job);
  void QueueStep(int32_t stepX, int32_t stepY, bool immediate, bool autoscroll);
  void FollowControls(const math::Vec2& range);
  void ProcessQueue(float dt, const math::Vec2& range);
  void UpdateAutoscroll(float dt);
  void UpdateControlStates();
  void SetControlState(int32_t role, bool on);
  bool ComputeCellClip(Cell* cell) const;
  void UpdateCellClips();
  Cell* FindCellAt(const math::Vec2& point) const;
  bool IsClick(const math::Vec2& point) const;
  bool IsItemShown(const Item* item) const;
  void SetSelectedItem(Item* item, int32_t event);
  void FireItemEvent(int32_t event, Item* item, UIWidget* widget, bool playSound);
  // With the item's shown widget; nothing when it is not shown.
  void FireShownItemEvent(int32_t event, Item* item);
  // The bars and the touch scroll follow the fraction.
  void PushFraction();
  static void WrapFraction(float* value);
  int32_t TargetAlong(int32_t cell, int32_t first, int32_t last, int32_t count, float* direction) const;
  // The offset that brings an item's cell to the first visible place.
  math::Vec2 ItemOffset(int32_t index) const;

  uint32_t m_Flags = 0;
  UIWidget* m_Controls[eScrollListControl::Count] = {};
  std::string m_ControlNames[eScrollListControl::Count];
  UIScrollTouchLink* m_TouchLink = nullptr;
  math::Counter m_AutoscrollTimer{0.0f};
  Handler m_Handlers[eScrollListEvent::Count];
  SortFunc m_SortFunc = nullptr;
  void* m_SortData = nullptr;

  std::vector<std::unique_ptr<Item>> m_Items;
  std::vector<std::unique_ptr<Cell>> m_Cells;
  std::vector<std::unique_ptr<Cell>> m_SpareCells;
  std::deque<ScrollJob> m_Jobs;

  int32_t m_Rows = 0;
  int32_t m_Cols = 0;
  int32_t m_VisRows = 0;
  int32_t m_VisCols = 0;
  int32_t m_ExtraRows = 0;
  int32_t m_ExtraCols = 0;
  math::Vec2 m_Fraction;
  math::Vec2 m_Spacing{-1.0f, -1.0f};
  bool m_SpacingGivenX = false;
  bool m_SpacingGivenY = false;
  math::Vec2 m_CellSize;
  math::Vec2 m_ContentSize;
  math::Vec2 m_ScrollRange;
  math::Vec2 m_Origin;
  std::vector<float> m_RowHeights;
  std::vector<float> m_ColWidths;

  bool m_CellsDirty = true;
  bool m_ItemsDirty = true;
  bool m_GridDirty = false;
  bool m_SortDirty = false;
  bool m_ControlsPending = false;
  bool m_HasHadItems = false;
  bool m_Scrolling = false;
  bool m_Moving = false;
  bool m_LastJobAutoscroll = false;

  UIWidget* m_Container = nullptr;
  std::unique_ptr<UIWidget> m_MeasureWidget;
  bool m_Registered = false;
  int32_t m_ListenerId = 0;

  bool m_Pressed = false;
  Item* m_RecordedItem = nullptr;
  Cell* m_PressedCell = nullptr;
  math::Vec2 m_PressPosition;
  Item* m_SelectedItem = nullptr;
};

}  // namespace ui
