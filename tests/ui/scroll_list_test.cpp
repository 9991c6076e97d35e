// The scroll list: grid arithmetic, the pooled cells bound through handler 0,
// item changes that keep the view, releases, sorting, attaching controls by
// name and kind; the scroll queue, bars, wheel (also through the window
// layer), autoscroll, cyclic lists, clipped cells, controls at the ends, and
// clicks and the item events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/window/window.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_slider.h"
#include "tests/platform/sdl_events.h"
#include "tests/ui/panel_test_support.h"
#include "tests/ui/window_pointer_support.h"

namespace {

using math::Vec2;
using ui::UIScrollList;
using ui::UIWidget;
using Event = ui::eScrollListEvent;
using Role = ui::eScrollListControl;

// Drives UIScrollList through panels written as data and checks which items stand on show, in what
// order, and which handlers fire. A test builds a panel, fills the list with pointers into the
// fixture's value array and ticks it; orders to scroll, sort or insert are given between ticks,
// and the view is read after the next one. Handlers are plain function pointers, so the fixture
// travels as their user data and they append to its vectors. A second fixture adds a window, whose
// queued toolkit events reach the same list. Positions, sizes and offsets are fractions of the
// screen: cells of 0.1 in a list of 0.3 make three rows.
constexpr float kFrame = 1.0f / 60.0f;

// Holds the values the items point at and the records the handlers write. m_Panel is a plain
// pointer to a panel the manager owns, so it and the pointers found through it are dead after
// RemoveAllPanels, until Build sets it again.
class ScrollListTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // Sized once, before any list is filled: the items keep addresses of these elements, and a
    // later resize could move them. Element i holds i, so a recorded value names its item.
    m_Values.resize(400);
    for (size_t i = 0; i < m_Values.size(); ++i) m_Values[i] = static_cast<int>(i);
    // The counter is static and outlives a test, so each test has to start it at zero.
    s_Releases = 0;
  }

  // A panel of the whole screen holding a sample cell "cell" (the given size)
  // and the list "list" at (0.1, 0.1) with the given keys, plus more children.
  UIScrollList* Build(const std::string& keys, const std::string& cellSize = "0.2, 0.1",
                      const std::string& others = "") {
    File("ui/list.ui", "Panel = { Name = 'p', Size = { 1, 1 }, Children = {\n"
                       "  { Name = 'cell', Pos = { 0.7, 0.7 }, Size = { " + cellSize + " } },\n"
                       "  { Name = 'list', Type = 'scrolllist', Pos = { 0.1, 0.1 }, Sample = 'cell', " + keys + " },\n" +
                       others + "} }");
    m_Panel = Manager().AddPanel("ui/list.ui");
    if (!m_Panel) return nullptr;
    auto* list = dynamic_cast<UIScrollList*>(m_Panel->FindChild("list"));
    // The fixture is the handler's user data, and OnBind casts it back. A test that sets its own
    // ItemBind handler replaces this one and then records no binds.
    if (list) list->SetItemHandler(Event::ItemBind, &OnBind, this);
    return list;
  }
  // Starts at element 0 on each call. The list refuses data it already holds, so Fill(2) followed
  // by Fill(6) leaves six items, not eight.
  void Fill(UIScrollList* list, int count) {
    for (int i = 0; i < count; ++i) list->AddItem(&m_Values[static_cast<size_t>(i)], -1, &CountRelease);
  }
  void Tick(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) m_Panel->Tick(dt);
  }
  // The argument must be an address that came from m_Values, since it is read as an int without a
  // check.
  static int Value(const void* data) { return *static_cast<const int*>(data); }
  // The values of the items on show, column by column as they stand on screen.
  static std::vector<int> Visible(const UIScrollList* list) {
    std::vector<UIScrollList::Cell*> cells;
    list->CollectShownCells(cells);
    // Pool order says nothing about screen order, so the cells are sorted by x and then by y. Two
    // x values within 1e-4 count as one column; otherwise a rounding difference between cells of a
    // column would decide their order before y is looked at.
    std::sort(cells.begin(), cells.end(), [](const auto* a, const auto* b) {
      const Vec2 p = a->m_Widget->GetPosition(), q = b->m_Widget->GetPosition();
      return p.x < q.x - 1e-4f || (std::fabs(p.x - q.x) <= 1e-4f && p.y < q.y);
    });
    std::vector<int> values;
    for (const auto* c : cells) values.push_back(Value(c->m_Item->m_UserData));
    return values;
  }
  // With one column this is also the index of the first item in view.
  static int FirstRow(const UIScrollList* list) {
    int32_t c = 0, r = 0;
    list->GetFirstVisibleCell(&c, &r);
    return r;
  }

  // Leaves two traces: the value in m_Binds shows when and in which order items were bound, and
  // the text on the widget shows which item a pooled cell now stands for.
  static void OnBind(UIScrollList*, UIWidget* widget, void* data, void* self) {
    static_cast<ScrollListTest*>(self)->m_Binds.push_back(Value(data));
    widget->SetText(std::to_string(Value(data)));
  }
  // The release callback gets the item's data and no user pointer, so it cannot reach the fixture
  // and counts in a static.
  static void CountRelease(void*) { ++s_Releases; }
  // Writes "event:value" for every item event it is set for.
  template <int E>
  static void Note(UIScrollList*, UIWidget*, void* data, void* self) {
    // A handler is not told which event called it, so the event number is compiled in: Note<4>
    // called for item 6 writes "4:6".
    static_cast<ScrollListTest*>(self)->m_Events.push_back(std::to_string(E) + ":" + std::to_string(Value(data)));
  }
  void NoteEvents(UIScrollList* list, std::initializer_list<int> events) {
    for (int e : events) {
      // Indexed by the event number, so e must lie in 0 to 7. Entry 0 is null because event 0 is
      // the binding, which OnBind handles; passing 0 here would take that handler away.
      static constexpr UIScrollList::ItemHandler kNotes[] = {nullptr,  &Note<1>, &Note<2>, &Note<3>,
                                                             &Note<4>, &Note<5>, &Note<6>, &Note<7>};
      list->SetItemHandler(e, kNotes[e], this);
    }
  }
  // The centre of the cell showing the item.
  static Vec2 At(const UIScrollList* list, int index) {
    // An item that is not on show has no widget. The answer is then (-1, -1), a point off the
    // screen, which no cell covers.
    const UIWidget* w = list->GetItemWidget(index);
    return w ? w->GetPosition() + w->GetSize() * 0.5f : Vec2(-1, -1);
  }

  UIWidget* m_Panel = nullptr;
  std::vector<int> m_Values;
  std::vector<int> m_Binds;
  std::vector<std::string> m_Events;
  static int s_Releases;
};
int ScrollListTest::s_Releases = 0;

TEST_F(ScrollListTest, GridArithmetic) {
  // One layout: the keys and size that go in, and the counts that must come out. The cell is the
  // default 0.2 by 0.1, so a height of 0.3 shows three rows even where the grid has fewer.
  struct Case {
    const char* keys;
    const char* listSize;
    int items;
    int rows, cols, visRows, visCols;
    float spacingX;  // negative: not checked
  };
  // In the first case two cells take 0.4 of 0.5, and the remaining 0.1 is shared by three gaps:
  // before, between and after them. Five items in two columns then need three rows.
  const Case cases[] = {
      // Five items two cells wide: three rows, the last holding one.
      {"CanScrollVert = true", "0.5, 0.3", 5, 3, 2, 3, 2, (0.5f - 0.4f) / 3.0f},
      // A fixed row count: columns grow, filled column by column.
      {"CanScrollHorz = true, RowC = 2", "0.5, 0.3", 5, 2, 3, 3, 2, -1.0f},
      // Three visible columns of 0.2 in 1.0: (1 - 0.6) / 4 between them.
      {"CanScrollVert = true, VisColC = 3", "1.0, 0.3", 6, 2, 3, 3, 3, 0.1f},
      // Fewer items than visible columns shrink them.
      {"CanScrollVert = true, VisColC = 4, AutoVisColC = true", "1.0, 0.3", 2, 1, 2, 3, 2, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    UIScrollList* list = Build(std::string(c.keys) + ", SmoothScroll = false, Size = { " + c.listSize + " }");
    ASSERT_NE(list, nullptr);
    Fill(list, c.items);
    Tick();
    EXPECT_EQ(list->GetRowCount(), c.rows);
    EXPECT_EQ(list->GetColumnCount(), c.cols);
    EXPECT_EQ(list->GetVisibleRowCount(), c.visRows);
    EXPECT_EQ(list->GetVisibleColumnCount(), c.visCols);
    // The spacing is compared for the cases that state one; -1 marks the others.
    if (c.spacingX >= 0.0f) {
      EXPECT_NEAR(list->GetSpacing().x, c.spacingX, 1e-5f);
    }
    // The next Build writes the same file and adds a panel with the same names, so the old one has
    // to go first. The list pointer of this round ends here.
    Manager().RemoveAllPanels();
  }
  // With two fixed rows an index runs down a column first: index = column * 2 + row. Five items
  // fill columns 0 and 1 and the top of column 2.
  UIScrollList* list = Build("CanScrollHorz = true, RowC = 2, SmoothScroll = false, Size = { 0.5, 0.3 }");
  Fill(list, 5);
  Tick();
  int32_t col = -1, row = -1;
  list->IndexToCell(1, &col, &row);  // items 0 and 1 share the first column
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(list->CellToIndex(2, 0), 4);
  EXPECT_EQ(list->CellToIndex(2, 1), 5);  // in the grid, past the items
  EXPECT_EQ(list->CellToIndex(3, 0), -1);
  // Both coordinates wrap in the grid of three columns and two rows: column -1 becomes 2, row 2
  // becomes 0, and 2 * 2 + 0 is 4.
  EXPECT_EQ(list->CellToIndexWrapped(-1, 2), 4);
  EXPECT_EQ(UIScrollList::CountSteps(0.3f, 0.1f), 3);  // 2.9999998 counts as 3
  EXPECT_EQ(UIScrollList::CountSteps(0.29f, 0.1f), 2);
  // A step of zero has no count; it must give 0 and not a division by zero.
  EXPECT_EQ(UIScrollList::CountSteps(1.0f, 0.0f), 0);
}

TEST_F(ScrollListTest, TheFlowLayoutGivesResizableItemsTheirOwnWidths) {
  // Widths are known only after binding, so the column count cannot come from the sample's size.
  // It depends on the widths the handler sets below.
  UIScrollList* list = Build("CanScrollVert = true, ResizableHorz = true, Size = { 0.5, 0.3 }");
  // The bind handler sizes each widget: widths 0.1 and 0.2 by turns.
  list->SetItemHandler(
      Event::ItemBind,
      [](UIScrollList*, UIWidget* w, void* data, void*) { w->SetSize(Vec2(Value(data) % 2 ? 0.2f : 0.1f, 0.1f)); },
      this);
  Fill(list, 6);
  Tick();
  // Three fit in 0.5 (0.1 + 0.2 + 0.1), but with each column as wide as its
  // widest item three columns take 0.6: two remain.
  EXPECT_EQ(list->GetColumnCount(), 2);
  EXPECT_EQ(list->GetRowCount(), 3);
  const float sx = list->GetSpacing().x;
  // With two columns, items 0, 2 and 4 are 0.1 wide and items 1, 3 and 5 are 0.2, so a row takes
  // 0.3 and the other 0.2 is split over three gaps.
  EXPECT_NEAR(sx, (0.5f - 0.3f) / 3.0f, 1e-5f);
  const float x0 = list->GetItemWidget(0)->GetPosition().x, x1 = list->GetItemWidget(1)->GetPosition().x;
  EXPECT_NEAR(x1 - x0, 0.1f + sx, 1e-5f);
  EXPECT_NEAR(list->GetItemWidget(2)->GetPosition().x, x0, 1e-5f);
  EXPECT_NEAR(list->GetItemWidget(3)->GetPosition().x, x1, 1e-5f);
  EXPECT_NEAR(list->GetItemWidget(4)->GetPosition().y - list->GetItemWidget(2)->GetPosition().y, 0.1f, 1e-5f);
}

TEST_F(ScrollListTest, PooledCellsAreBoundThroughHandlerZero) {
  UIScrollList* list = Build("CanScrollVert = true, SpacingY = 0, Size = { 0.2, 0.3 }");
  Fill(list, 10);
  Tick();
  // Three rows in view and two more for smooth scrolling past a set spacing.
  EXPECT_EQ(list->GetCells().size(), 5u);
  EXPECT_EQ(list->GetItemContainer()->Count(), 5u);
  // Only items in view are bound; the two spare cells stay unbound, which is why item 3 has no
  // widget yet.
  EXPECT_EQ(m_Binds, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list->GetItemWidget(2)->GetText(), "2");
  EXPECT_EQ(list->GetItemWidget(3), nullptr);
  EXPECT_FALSE(m_Panel->FindChild("cell")->IsVisible());  // the sample only serves to be copied
  m_Binds.clear();
  Tick(5);
  EXPECT_TRUE(m_Binds.empty());  // nothing changed, nothing bound again
  // The offset is a distance, here one row of 0.1. With the third argument true the list is there
  // after one tick; with false it travels over many frames.
  list->ScrollToOffset(Vec2(0, 0.1f), false, true, 0, 0);
  Tick();
  EXPECT_EQ(Visible(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list->GetItemWidget(3)->GetText(), "3");
  EXPECT_EQ(list->GetItemContainer()->Count(), 5u);
  // Invalidating marks the cells, and the binding follows in the next tick. That is why the record
  // can be cleared after this call and still receive 1, 2, 3 below.
  list->InvalidateItems();
  m_Binds.clear();
  Tick();
  EXPECT_EQ(m_Binds, (std::vector<int>{1, 2, 3}));
}

TEST_F(ScrollListTest, InsertingBeforeTheViewKeepsTheSameItemsInView) {
  UIScrollList* list = Build("CanScrollVert = true, SmoothScroll = false, SpacingY = 0, Size = { 0.2, 0.3 }");
  Fill(list, 10);
  Tick();
  // With true the item goes to the top of the view. With false the list would move just far enough
  // to show it, and the view would be 1, 2, 3.
  list->ScrollToItem(3, true);
  Tick();
  ASSERT_EQ(Visible(list), (std::vector<int>{3, 4, 5}));
  // Element 100 is not among the ten items, so it is accepted. It pushes item 3 to index 4, and
  // the offset has to grow by one row for the view to stay on 3, 4, 5.
  list->AddItem(&m_Values[100], 0, nullptr);
  Tick();
  EXPECT_EQ(Visible(list), (std::vector<int>{3, 4, 5}));
  list->RemoveItem(0);
  Tick();
  EXPECT_EQ(Visible(list), (std::vector<int>{3, 4, 5}));
  // A second item with the same data is refused.
  list->AddItem(&m_Values[4], -1, nullptr);
  // Ten items, plus the inserted one, less the removed one; the refused duplicate adds nothing.
  EXPECT_EQ(list->GetItemCount(), 10);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Trying to add an existing item! Ignored."), 1);
}

TEST_F(ScrollListTest, ClearReleasesEachItemOnceAndRemoveReleasesNone) {
  UIScrollList* list = Build("CanScrollVert = true, Size = { 0.2, 0.3 }");
  Fill(list, 6);
  Tick();
  // Removal by index and by data both hand the item back without the release callback; whoever
  // removes an item keeps charge of its data. Of six items four remain for Clear to release.
  list->RemoveItem(2);
  list->RemoveItemData(&m_Values[4]);
  list->RemoveItem(17);  // out of range
  EXPECT_EQ(s_Releases, 0);
  EXPECT_EQ(list->GetItemCount(), 4);
  list->Clear();
  EXPECT_EQ(s_Releases, 4);
  EXPECT_EQ(list->GetItemCount(), 0);
  // The cells were bound to items that are now gone, so this tick must empty them and not read the
  // old data.
  Tick();
  std::vector<UIScrollList::Cell*> shown;
  list->CollectShownCells(shown);
  EXPECT_TRUE(shown.empty());
  Manager().RemoveAllPanels();  // nothing left to release twice
  EXPECT_EQ(s_Releases, 4);
}

TEST_F(ScrollListTest, SortingFollowsTheFunctionAndToleratesANonStrictOne) {
  UIScrollList* list = Build("CanScrollVert = true, Size = { 0.2, 0.3 }");
  Fill(list, 8);
  // Less-or-equal: the largest value first.
  list->SetSortFunction([](void* a, void* b, void*) { return Value(a) <= Value(b); }, nullptr);
  Tick();
  EXPECT_EQ(Value(list->GetItemData(0)), 7);
  EXPECT_EQ(Value(list->GetItemData(7)), 0);
  EXPECT_EQ(Visible(list).front(), 7);

  // Answering false for equal items is no strict order; the list stays whole.
  list->Clear();
  // The values become 0, 1, 2, 0, 1, 2 and so on, a hundred of each, so the sort meets many equal
  // pairs. They are changed while the list is empty, so no sorted item changes under it.
  for (int i = 0; i < 300; ++i) m_Values[static_cast<size_t>(i)] = (i * 7) % 3;
  Fill(list, 300);
  list->SetSortFunction([](void* a, void* b, void*) { return Value(a) > Value(b); }, nullptr);
  Tick();
  // Collects addresses, not values: 300 different ones prove that no item was lost or doubled,
  // which the ascending values alone would not show.
  std::set<const void*> seen;
  for (int i = 0; i < 300; ++i) {
    seen.insert(list->GetItemData(i));
    if (i > 0) {
      EXPECT_LE(Value(list->GetItemData(i - 1)), Value(list->GetItemData(i))) << i;
    }
  }
  EXPECT_EQ(seen.size(), 300u);
}

TEST_F(ScrollListTest, ControlsAreAttachedByNameOnlyWhenOfTheRightKind) {
  // The four names cover four outcomes: a widget of the wrong kind, a name that does not exist, a
  // plain widget that will do as a button, and a proper slider for a direction the list does not
  // scroll in.
  UIScrollList* list = Build(
      "CanScrollVert = true, VertScrollBar = 'box', VertNextBtn = 'nowhere', VertPrevBtn = 'prev', "
      "HorzScrollBar = 'hbar', Size = { 0.2, 0.3 }",
      "0.2, 0.1",
      "{ Name = 'box', Type = 'checkbox', Pos = { 0.8, 0.1 }, Size = { 0.05, 0.05 } },\n"
      "{ Name = 'hbar', Type = 'slider', Pos = { 0.8, 0.2 }, Size = { 0.1, 0.05 } },\n"
      "{ Name = 'prev', Pos = { 0.8, 0.3 }, Size = { 0.05, 0.05 } },\n");
  Fill(list, 10);
  Tick();
  EXPECT_EQ(list->GetControlWidget(Role::VertScrollBar), nullptr);  // a check box is no bar
  EXPECT_EQ(list->GetControlWidget(Role::VertNextBtn), nullptr);
  EXPECT_EQ(list->GetControlWidget(Role::HorzScrollBar), nullptr);  // not read: no horizontal scrolling
  EXPECT_EQ(list->GetControlWidget(Role::VertPrevBtn), m_Panel->FindChild("prev"));
  EXPECT_GE(log.Count(util::MSG_BADDATA, "box"), 1);
  EXPECT_GE(log.Count(util::MSG_BADDATA, "nowhere"), 1);
  // A deleted control is forgotten.
  UIWidget* prev = m_Panel->FindChild("prev");
  m_Panel->RemoveChild(prev, true, true);
  EXPECT_EQ(list->GetControlWidget(Role::VertPrevBtn), nullptr);
  // Ticks once more after the deletion, since updating the controls would touch the freed button
  // if the list still held it.
  Tick();
}

TEST_F(ScrollListTest, SavedKeysLoadBackWithoutTheCells) {
  UIScrollList* list = Build("CanScrollVert = true, SmoothScroll = false, Cyclic = true, VisRowC = 3, SpacingY = 0.01, "
                             "AutoscrollTime = 2, MouseWheelSpeed = 2, VertNextBtn = 'next', Size = { 0.2, 0.3 }",
                             "0.2, 0.1", "{ Name = 'next', Pos = { 0.8, 0.1 }, Size = { 0.05, 0.05 } },\n");
  Fill(list, 6);
  Tick();
  const std::string saved = Saved(*list);
  // The container and its cells are built by the list itself. Saved as children they would be
  // loaded and then built a second time.
  EXPECT_EQ(saved.find(UIScrollList::kContainerName), std::string::npos);
  std::unique_ptr<UIWidget> copy = FromTable("{ " + saved + " }");
  auto* loaded = dynamic_cast<UIScrollList*>(copy.get());
  ASSERT_NE(loaded, nullptr) << saved;
  EXPECT_EQ(loaded->GetFlags(), list->GetFlags());
  // The count asked for in the data is kept apart from the one the layout works out, so saving
  // returns the request and not a result that depends on the items.
  EXPECT_EQ(loaded->m_AskedVisRows, 3);
  EXPECT_EQ(loaded->m_WheelStep, 2);
  EXPECT_FLOAT_EQ(loaded->m_AutoscrollTime, 2.0f);
  // Saving the loaded copy must give the same text, which also covers keys that are not compared
  // one by one above.
  EXPECT_EQ(Saved(*loaded), saved);
  std::vector<UIWidget*> children;
  list->CollectChildren(children, false);
  EXPECT_TRUE(children.empty());  // the item container is the list's own
}

TEST_F(ScrollListTest, ASmoothJobMovesAtTheScrollSpeedAndStopsOnItsTarget) {
  // Six rows of 0.1 in 0.3: a range of 0.3; 0.5 units per second.
  UIScrollList* list = Build("CanScrollVert = true, SpacingY = 0, Size = { 0.2, 0.3 }");
  std::vector<std::string> notes;
  list->m_OnScrollStart.Add(1, [](UIScrollList*, int32_t, void* n) { static_cast<std::vector<std::string>*>(n)->push_back("start"); }, &notes);
  list->m_OnScrollStop.Add(1, [](UIScrollList*, int32_t, void* n) { static_cast<std::vector<std::string>*>(n)->push_back("stop"); }, &notes);
  Fill(list, 6);
  Tick();
  ASSERT_NEAR(list->GetScrollRange().y, 0.3f, 1e-5f);
  // The third argument is false, so this queues a job that moves the view a little in each tick.
  list->ScrollToOffset(Vec2(0, 0.3f), false, false, 0, 0);
  Tick();
  // One frame covers 0.5 / 60 units; divided by the range of 0.3 that is the fraction moved.
  EXPECT_NEAR(list->GetScrollFraction().y, 0.5f / 0.3f / 60.0f, 1e-5f);  // about 0.0278
  int frames = 1;
  // Counting starts at 1 for the tick already made. The bound of 100 turns a job that never
  // finishes into a failure and not a hang.
  while (list->GetQueuedJobCount() > 0 && frames < 100) {
    Tick();
    ++frames;
  }
  EXPECT_NEAR(frames, 36, 1);  // 1 / 0.0278
  EXPECT_FLOAT_EQ(list->GetScrollFraction().y, 1.0f);
  // Two idle ticks give a repeated start or stop the chance to show up in the notes.
  Tick(2);
  EXPECT_EQ(notes, (std::vector<std::string>{"start", "stop"}));
}

TEST_F(ScrollListTest, ABarSnapsANonSmoothListToWholeRows) {
  UIScrollList* list = Build("CanScrollVert = true, SmoothScroll = false, SpacingY = 0, VertScrollBar = 'bar', "
                             "Size = { 0.2, 0.5 }",
                             "0.2, 0.25", "{ Name = 'bar', Type = 'verslider', Pos = { 0.4, 0.1 }, Size = { 0.03, 0.5 } },\n");
  Fill(list, 6);
  Tick();
  // Six rows of 0.25 are 1.5 high and 0.5 is in view. The range of 1.0 makes fractions and offsets
  // the same numbers, with one row at each 0.25.
  ASSERT_NEAR(list->GetScrollRange().y, 1.0f, 1e-5f);
  auto* bar = dynamic_cast<ui::UISliderBase*>(list->GetControlWidget(Role::VertScrollBar));
  ASSERT_NE(bar, nullptr);
  // 0.46 / 0.25 is 1.84 rows. The list settles on row 1, the last whole row reached, and not on
  // row 2, the nearest.
  bar->SetValue(0.46f);
  Tick();
  EXPECT_FLOAT_EQ(list->GetScrollFraction().y, 0.25f);
  EXPECT_EQ(Visible(list).front(), 1);
  // And the list moves the bar.
  list->ScrollVertNext();
  Tick();
  EXPECT_FLOAT_EQ(bar->GetValue(true), 0.5f);
}

TEST_F(ScrollListTest, AutoscrollAdvancesOneRowAfterEachRestOfItsTime) {
  UIScrollList* list = Build("CanScrollVert = true, SmoothScroll = false, AutoscrollTime = 3, SpacingY = 0, "
                             "Size = { 0.2, 0.3 }");
  Fill(list, 10);
  // 2.5 seconds in all, short of the first step at three. The checks stand away from the moment of
  // a step, so a frame of rounding in the summed time does not matter.
  Tick(25, 0.1f);
  EXPECT_EQ(FirstRow(list), 0);
  Tick(15, 0.1f);  // 4 s
  EXPECT_EQ(FirstRow(list), 1);
  Tick(20, 0.1f);  // 6 s: not yet three seconds since the last step
  EXPECT_EQ(FirstRow(list), 1);
  Tick(10, 0.1f);
  EXPECT_EQ(FirstRow(list), 2);
}

TEST_F(ScrollListTest, ACyclicListWrapsAround) {
  UIScrollList* list = Build("CanScrollVert = true, SmoothScroll = false, Cyclic = true, SpacingY = 0, "
                             "Size = { 0.2, 0.3 }");
  Fill(list, 4);
  Tick();
  // Without wrapping the range would be 0.4 - 0.3 = 0.1. A cyclic list can start its view at any
  // of the four rows, so the range is the full height.
  EXPECT_NEAR(list->GetScrollRange().y, 0.4f, 1e-5f);  // the whole content
  // A step back from row 0 lands on row 3, and the view runs on over the seam to items 0 and 1.
  list->ScrollVertPrev();
  Tick();
  EXPECT_EQ(Visible(list), (std::vector<int>{3, 0, 1}));
  EXPECT_EQ(list->GetItemWidget(0)->GetText(), "0");
  list->ScrollVertNext();
  Tick();
  EXPECT_EQ(Visible(list), (std::vector<int>{0, 1, 2}));
}

TEST_F(ScrollListTest, PartlyVisibleCellsDrawThroughCachesCutToTheirVisiblePart) {
  UseCountingPool();
  UIScrollList* list = Build("CanScrollVert = true, SpacingY = 0, Size = { 0.2, 0.3 }");
  Fill(list, 10);
  Tick();
  // Half a row: items 0 to 3 are in view, with the first and the last cut and the two between
  // whole.
  list->ScrollToOffset(Vec2(0, 0.05f), false, true, 0, 0);
  Tick();
  UIWidget* top = list->GetItemWidget(0);
  UIWidget* middle = list->GetItemWidget(1);
  UIWidget* bottom = list->GetItemWidget(3);
  ASSERT_TRUE(top && middle && bottom);
  EXPECT_TRUE(top->m_Cached);
  // Elements 1 and 3 of the region are its upper and lower edge as fractions of the cell. The top
  // cell keeps 0.5 to 1 and the bottom one 0 to 0.5.
  EXPECT_NEAR(top->m_CacheRegion[1], 0.5f, 1e-4f);
  EXPECT_NEAR(top->m_CacheRegion[3], 1.0f, 1e-4f);
  EXPECT_FALSE(middle->m_Cached);
  EXPECT_TRUE(bottom->m_Cached);
  EXPECT_NEAR(bottom->m_CacheRegion[1], 0.0f, 1e-4f);
  EXPECT_NEAR(bottom->m_CacheRegion[3], 0.5f, 1e-4f);
  // Back on whole rows nothing is cut.
  list->ScrollToOffset(Vec2(0, 0.1f), false, true, 0, 0);
  Tick();
  EXPECT_FALSE(list->GetItemWidget(1)->m_Cached);
  // Item 3 was cut a moment ago and now stands whole, so its cell has to drop the cache again.
  EXPECT_FALSE(list->GetItemWidget(3)->m_Cached);
}

TEST_F(ScrollListTest, ControlsWithNothingToDoAreHiddenOrDisabled) {
  const std::string controls =
      "{ Name = 'bar', Type = 'verslider', Pos = { 0.4, 0.1 }, Size = { 0.03, 0.3 } },\n"
      "{ Name = 'next', Pos = { 0.4, 0.5 }, Size = { 0.05, 0.05 } },\n"
      "{ Name = 'prev', Pos = { 0.4, 0.6 }, Size = { 0.05, 0.05 } },\n";
  const std::string keys = "CanScrollVert = true, SmoothScroll = false, SpacingY = 0, VertScrollBar = 'bar', "
                           "VertNextBtn = 'next', VertPrevBtn = 'prev', Size = { 0.2, 0.3 }";
  UIScrollList* list = Build(keys, "0.2, 0.1", controls);
  UIWidget* bar = m_Panel->FindChild("bar");
  UIWidget* next = m_Panel->FindChild("next");
  UIWidget* prev = m_Panel->FindChild("prev");
  Fill(list, 2);  // fits: nothing to scroll
  Tick();
  EXPECT_FALSE(bar->IsVisible() || next->IsVisible() || prev->IsVisible());
  // Items 0 and 1 are refused as duplicates, so the list now holds six, three more than fit. At
  // the top there is nothing before the view, and the previous button stays hidden.
  Fill(list, 6);
  Tick();
  EXPECT_TRUE(bar->IsVisible() && next->IsVisible());
  EXPECT_FALSE(prev->IsVisible());
  next->FireEvent(ui::eWidgetEvent::LmbRelease);  // the button steps the list
  Tick();
  EXPECT_EQ(FirstRow(list), 1);
  // Far past the range of 0.3, so the offset is held at the end, where the next button has nothing
  // left to do.
  list->ScrollToOffset(Vec2(0, 1.0f), false, true, 0, 0);
  Tick();
  EXPECT_TRUE(prev->IsVisible());
  EXPECT_FALSE(next->IsVisible());

  // The bar and button pointers above die with the panel, so the controls are looked up again by
  // name below.
  Manager().RemoveAllPanels();
  list = Build(keys + ", HideControls = false", "0.2, 0.1", controls);
  Fill(list, 6);
  Tick();
  EXPECT_TRUE(m_Panel->FindChild("prev")->IsVisible());
  EXPECT_FALSE(m_Panel->FindChild("prev")->IsActive());
  EXPECT_TRUE(m_Panel->FindChild("next")->IsActive());
}

TEST_F(ScrollListTest, ScrollingToAnItemMovesOnlyWhenItIsOutOfView) {
  UIScrollList* list = Build("CanScrollVert = true, SmoothScroll = false, SpacingY = 0, Size = { 0.2, 0.3 }");
  Fill(list, 10);
  Tick();
  list->ScrollToItem(1, false);
  Tick();
  EXPECT_EQ(FirstRow(list), 0);
  // The view is 0 to 2. Showing item 3 takes one row, which leaves 1 to 3 in view; it does not put
  // item 3 at the top.
  list->ScrollToItem(3, false);  // just below the last visible row
  Tick();
  EXPECT_EQ(FirstRow(list), 1);
  list->ScrollToItemData(&m_Values[0], false);
  Tick();
  EXPECT_EQ(FirstRow(list), 0);
}

TEST_F(ScrollListTest, ClicksSelectAndFireTheItemEvents) {
  UIScrollList* list = Build("CanScrollVert = true, SmoothScroll = false, SpacingY = 0, Size = { 0.2, 0.3 }");
  std::vector<int> selected;
  list->m_OnSelect.Add(1, [](UIScrollList* l, int32_t, void* s) { static_cast<std::vector<int>*>(s)->push_back(Value(l->GetSelectedItemData())); }, &selected);
  NoteEvents(list, {Event::ItemSelect, Event::ItemDeselect});
  Fill(list, 10);
  Tick();
  // Press and release are given apart, so a click can start on one item and end on another. Button
  // 0 is the left one and 1 the right.
  const auto click = [&](Vec2 down, Vec2 up, int button) {
    Manager().MouseButtonPressed(down, button);
    Manager().MouseButtonReleased(up, button);
  };
  click(At(list, 1), At(list, 1), 0);  // no handler 5: event 1
  click(At(list, 0), At(list, 2), 0);  // released over another: nothing
  EXPECT_EQ(m_Events, (std::vector<std::string>{"1:1"}));
  EXPECT_EQ(selected, (std::vector<int>{1}));
  // Handlers set earlier stay in place. With event 5 handled, a left click fires it instead of
  // event 1; each new selection is preceded by event 2 for the item that loses it.
  NoteEvents(list, {Event::ItemLeftClick, Event::ItemRightClick});
  click(At(list, 2), At(list, 2), 0);
  click(At(list, 0), At(list, 0), 1);
  EXPECT_EQ(m_Events, (std::vector<std::string>{"1:1", "2:1", "5:2", "2:2", "6:0"}));
  EXPECT_EQ(list->GetSelectedItemData(), &m_Values[0]);
  EXPECT_EQ(selected, (std::vector<int>{1}));  // the notification goes with event 1
}

// A stand-in for the touch-scroll widget: it only remembers what it is told.
class FakeTouch : public UIWidget, public ui::UIScrollTouchLink {
 public:
  // The base constructor takes a parent and a name, so the kind the list knows a touch scroll by
  // is set by hand.
  explicit FakeTouch(UIWidget* parent) : UIWidget(parent, "touch") { m_Kind = ui::eWidgetKind::TouchScroll; }
  void SetScrollList(UIScrollList* list) override { m_List = list; }
  void Stop() override { ++m_Stops; }
  Vec2 GetScrollFraction() const override { return m_Fraction; }
  // Stores the fraction as it comes, without limits, so a test can place it past either end.
  void SetScrollFraction(const Vec2& f) override { m_Fraction = f; }
  UIScrollList* m_List = nullptr;
  int m_Stops = 0;
  Vec2 m_Fraction;
};

TEST_F(ScrollListTest, WithATouchScrollAFivePixelMoveIsNoClickAndLeavingStopsIt) {
  UIScrollList* list = Build("CanScrollVert = true, SpacingY = 0, Size = { 0.2, 0.3 }");
  auto* touch = new FakeTouch(m_Panel);
  touch->Init("touch", Vec2(0.1f, 0.1f), Vec2(0.2f, 0.3f));
  ASSERT_TRUE(m_Panel->AddChild(touch));
  list->SetControlWidget(Role::TouchScroll, touch);
  EXPECT_EQ(touch->m_List, list);
  NoteEvents(list, {Event::ItemSelect, Event::ItemDragOut});
  Fill(list, 10);
  Tick();
  const Vec2 p = At(list, 1);
  // Both moves stay inside the same cell, which is 0.2 wide. The distance alone decides whether
  // the release counts as a click.
  const Vec2 fivePixels(5.0f / 800.0f, 0.0f), threePixels(3.0f / 800.0f, 0.0f);
  Manager().MouseButtonPressed(p, 0);
  Manager().MouseButtonReleased(p + fivePixels, 0);
  EXPECT_TRUE(m_Events.empty());
  Manager().MouseButtonPressed(p, 0);
  Manager().MouseButtonReleased(p + threePixels, 0);
  EXPECT_EQ(m_Events, (std::vector<std::string>{"1:1"}));

  // The touch scroll moves the list; the list follows it.
  touch->m_Fraction = Vec2(0.0f, 0.5f / 0.7f);
  Tick();
  EXPECT_EQ(FirstRow(list), 5);
  // Pressed on an item and dragged out of the list: event 4, and the touch scroll stops.
  const Vec2 q = At(list, 6), out(0.6f, 0.6f);
  Manager().MouseButtonPressed(q, 0);
  Manager().MouseMove(q, q + threePixels);
  EXPECT_EQ(touch->m_Stops, 0);
  Manager().MouseMove(q + threePixels, out);
  EXPECT_EQ(m_Events.back(), "4:6");
  EXPECT_EQ(touch->m_Stops, 1);
  Manager().MouseButtonReleased(out, 0);
  // Moving to another item first ends the press: nothing fires on the way out.
  Manager().MouseButtonPressed(q, 0);
  Manager().MouseMove(q, At(list, 5));
  Manager().MouseMove(At(list, 5), out);
  Manager().MouseButtonReleased(out, 0);
  // Still the click "1:1" and the drag "4:6"; the last press added nothing.
  EXPECT_EQ(m_Events.size(), 2u);
  // The touch scroll's pull past the ends is kept, not clamped away.
  touch->m_Fraction = Vec2(0.0f, -0.1f);
  // A fraction of -0.1 of the range of 0.7 is an offset of about -0.07.
  Tick();
  EXPECT_LT(list->GetScrollOffset().y, 0.0f);
}

TEST_F(ScrollListTest, BadInputFallsBackWithoutDividingByZero) {
  // No sample: no cells, nothing shown.
  UIScrollList* list = Build("CanScrollVert = true, Sample = '', Size = { 0.2, 0.3 }");
  Fill(list, 5);
  Tick(3);
  EXPECT_TRUE(list->GetCells().empty());
  EXPECT_EQ(list->GetItemWidget(0), nullptr);
  list->ScrollVertNext();
  list->OnMouseWheel(-1, Vec2(0.2f, 0.2f));
  Tick(3);
  // Also fails if the fraction became NaN, since NaN equals nothing.
  EXPECT_FLOAT_EQ(list->GetScrollFraction().y, 0.0f);

  // Everything fits: a range of 0 in both directions.
  Manager().RemoveAllPanels();
  list = Build("CanScrollVert = true, CanScrollHorz = true, Size = { 0.5, 0.5 }");
  Fill(list, 2);
  Tick();
  EXPECT_FLOAT_EQ(list->GetScrollRange().y, 0.0f);
  // A fraction is the offset over the range, so with a range of 0 this order would give infinity
  // or NaN if it were divided through.
  list->ScrollToOffset(Vec2(0.3f, 0.3f), false, false, 0, 0);
  list->ScrollVertNext();
  list->ScrollHorzPrev();
  Tick(10);
  EXPECT_TRUE(std::isfinite(list->GetScrollFraction().x) && std::isfinite(list->GetScrollFraction().y));
  // A job with nowhere to go has to leave the queue; one that stayed would hold up those behind
  // it.
  EXPECT_EQ(list->GetQueuedJobCount(), 0u);
  EXPECT_EQ(Visible(list), (std::vector<int>{0, 1}));

  // An empty grid and a bad count in the data.
  Manager().RemoveAllPanels();
  list = Build("CanScrollVert = true, ColC = -2, Size = { 0.5, 0.3 }");
  EXPECT_EQ(list->m_AskedCols, 0);
  EXPECT_GE(log.Count(util::MSG_BADDATA, "ColC"), 1);
  list->ScrollToItem(0, false);
  list->SnapToCell(Vec2(0, 1));
  Tick(3);
  // No tick lies between filling and clearing, so the items go before they were ever laid out, and
  // the step after that meets an empty grid.
  Fill(list, 1);
  list->Clear();
  list->ScrollVertNext();
  Tick(3);
  EXPECT_FLOAT_EQ(list->GetScrollFraction().y, 0.0f);
}

// --- through the window layer ---

class ScrollListWindowTest : public ScrollListTest {
 protected:
  // Window pixels divided by these give the list's coordinates: x 80 is 0.2 and y 50 is 0.25.
  static constexpr int32_t kW = 400, kH = 200;
  void SetUp() override {
    ScrollListTest::SetUp();
    // The video driver is chosen before the window is made, as SDL reads that choice when its
    // video part starts. The flush below drops events that making the window queued, so Pump
    // starts with the test's own.
    testutil::UseDummyVideo();
    ASSERT_TRUE(m_Window.Create("kl3 scroll list test", 0, 0, kW, kH, false)) << platform::Window::LastError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    m_Window.Destroy();
    ScrollListTest::TearDown();
  }
  // Pushed events wait in SDL's queue until this runs, so a test pushes, pumps and then ticks.
  void Pump() { widgettest::PumpPointer(m_Window, kW, kH); }
  platform::Window m_Window;
};

TEST_F(ScrollListWindowTest, AWheelNotchMovesANonSmoothListOneRowAtOnce) {
  UIScrollList* list = Build("CanScrollVert = true, SmoothScroll = false, SpacingY = 0, Size = { 0.2, 0.3 }");
  NoteEvents(list, {Event::ItemSelect});
  Fill(list, 10);
  Tick();
  // PushWheel takes no position, so the pointer has to be over the list first. It stays there for
  // the second notch.
  testutil::PushMotion(80, 50);  // (0.2, 0.25): over the list
  testutil::PushWheel(-1);       // towards the player: down the list
  Pump();
  Tick();
  EXPECT_EQ(FirstRow(list), 1);
  testutil::PushWheel(1);
  Pump();
  Tick();
  EXPECT_EQ(FirstRow(list), 0);
  // A click through the toolkit selects the item under the pointer.
  testutil::PushMotion(80, 50);
  testutil::PushButton(SDL_BUTTON_LEFT, true);
  testutil::PushButton(SDL_BUTTON_LEFT, false);
  Pump();
  // The list is back at row 0 and starts at y 0.1 with rows of 0.1, so y 0.25 falls in the second
  // row: item 1.
  EXPECT_EQ(m_Events, (std::vector<std::string>{"1:1"}));
}

}  // namespace
