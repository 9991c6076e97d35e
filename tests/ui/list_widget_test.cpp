// The list widget on the recording device: layout of tables and grids (the
// empty table, titled columns, items per grid row, stretched and reduced
// columns), header rows made and removed, keys through save and load, the
// rows API, hit tests, selection with its sound and hooks, disabled items,
// the pinned header, slider binding and HideControls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_list_widget.h"
#include "engine/ui/ui_slider.h"
#include "tests/ui/panel_test_support.h"

namespace {

using math::Vec2;
using ui::ListCell;
using ui::ListRow;
using ui::UIListWidget;
using Flag = ui::eListFlag;

constexpr float kFrame = 1.0f / 60.0f;

// The fixture keeps just one loaded widget, in m_Loaded, so a list pointer from LoadAs dies at the
// next LoadAs call. A test that loads twice must copy out what it still needs first.
class ListWidgetTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // Pictures whose size sets the measured width of a cell: 1000 x 500 screen pixels.
    for (int w : {200, 300, 600}) Solid("w" + std::to_string(w) + ".png", static_cast<uint32_t>(w), 20);
    // The sound log is shared between tests, and the selection test compares the whole log, so
    // entries left by an earlier test would break it.
    widgettest::Sounds().clear();
  }
  // A table of rows 0.1 high at the screen's top-left, 0.5 high, no spacing.
  UIListWidget* FixedTable(const std::string& keys) {
    // The extra keys are spliced in before the closing brace. An empty string leaves a trailing
    // comma, which Lua accepts. With the list at the origin and no spacing, data row i covers y
    // from 0.1 * i to 0.1 * (i + 1), which the pointer positions in the tests rely on.
    return LoadAs<UIListWidget>("{ Type = 'list', Name = 'l', Pos = {0, 0}, Size = {1, 0.5}, AutoRowHeight = 0, "
                                "RowHeight = 0.1, RowSpacing = 0, ColumnSpacing = 0, " + keys + " }");
  }
  // Appends rows named "row0", "row1" and so on. The number is a single character counted up from
  // '0', so the names are digits for up to ten rows.
  static void Fill(UIListWidget* list, int rows) {
    for (int i = 0; i < rows; ++i) list->AddRow(u"row" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  }
  // The out pointer must be a vector of strings, and the test must have given each row its
  // m_UserValue. Selecting the row with value 2 appends "+2", deselecting it "-2".
  static void OnSelect(ListCell* cell, bool selected, UIListWidget*, void* out) {
    static_cast<std::vector<std::string>*>(out)->push_back(std::string(selected ? "+" : "-") +
                                                           std::to_string(cell->m_UserValue));
  }
  // Records the rows in drawing order. The pointers are borrowed, so they hold only as long as the
  // list keeps those rows.
  static void OnRowBegin(ListRow* row, const Vec2&, const Vec2&, UIListWidget*, void* out) {
    static_cast<std::vector<ListRow*>*>(out)->push_back(row);
  }
};

TEST_F(ListWidgetTest, AnEmptyTableHasOneColumnNoRowsAndTheDefaultFlags) {
  UIListWidget* list = LoadAs<UIListWidget>("{ Type = 'list', Name = 'l', Size = {0.5, 0.5} }");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetType(), ui::eWidgetKind::List);
  EXPECT_EQ(list->m_ListType, ui::eListType::Table);
  EXPECT_EQ(list->GetColumns().size(), 1u);
  EXPECT_EQ(list->GetColumnCount(), 1);
  EXPECT_TRUE(list->GetRows().empty());
  // The comparison is exact, so another flag set by default fails here. It also shows that neither
  // FixedColumnWidth nor FixedRowHeight is on by default: sizes are measured unless a layout says
  // otherwise.
  EXPECT_EQ(list->m_Flags, uint32_t{Flag::CanScrollVert | Flag::CanSort});
  EXPECT_EQ(list->m_TextAlign, ui::eListTextAlign::Bottom);
  // Unknown names fall back to table and bottom.
  list = LoadAs<UIListWidget>("{ Type = 'list', ListType = 'wheel', TextAlignmentType = 'aside', ColumnAlignH1 = 'x' }");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_ListType, ui::eListType::Table);
  EXPECT_EQ(list->m_TextAlign, ui::eListTextAlign::Bottom);
  // An alignment name that is not known gives 0, while 'right' gives 2 in the next test.
  EXPECT_EQ(list->GetColumns()[0].m_AlignH, 0);
}

TEST_F(ListWidgetTest, TitledColumnsMakeAHeaderRowThatAGridDrops) {
  UIListWidget* list = LoadAs<UIListWidget>(
      "{ Type = 'list', Size = {1, 0.5}, ColumnC = 3, ColumnHeaders = 1, ColumnTitle1 = 'Name', "
      "ColumnTitle2 = 'Level', ColumnTitle3 = 'Score', ColumnAlignH3 = 'right', ColumnAlignV2 = 'Top' }");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRows().size(), 1u);
  EXPECT_TRUE(list->GetRows()[0]->m_Header);
  // A row is itself the cell of column 0, and m_Cells holds the cells of the columns after it.
  // Three columns therefore give two entries, and column c is found at m_Cells[c - 1].
  EXPECT_EQ(list->GetRows()[0]->m_Cells.size(), 2u);
  EXPECT_EQ(list->GetColumnTitle(0), u"Name");
  EXPECT_EQ(list->GetColumnTitle(1), u"Level");
  EXPECT_EQ(list->GetColumnTitleUtf8(2), "Score");
  EXPECT_EQ(list->GetColumnTitle(3), u"") << "past the cells";
  // The layout keys number columns from 1 and the code from 0, so ColumnAlignH3 lands in
  // GetColumns()[2].
  EXPECT_EQ(list->GetColumns()[2].m_AlignH, 2);
  EXPECT_EQ(list->GetColumns()[1].m_AlignV, 1);
  // Data rows go after the header and get a cell per column.
  ListRow* row = list->AddRow(u"Ann");
  EXPECT_EQ(list->GetRows()[1].get(), row);
  EXPECT_EQ(row->m_Cells.size(), 2u);
  // Column 2 is the last of three and is stored in m_Cells[1]. Column 3 does not exist, so the
  // next call is refused instead of adding a cell.
  EXPECT_TRUE(list->SetCellText(row, 2, u"900"));
  EXPECT_FALSE(list->SetCellText(row, 3, u"x"));
  EXPECT_EQ(list->GetDataRowCount(), 1);
  // Data row indexes skip the header: data row 0 is GetRows()[1] while there is a header, and
  // GetRows()[0] without one.
  EXPECT_EQ(list->GetDataRow(0), row);
  EXPECT_FALSE(list->RemoveRow(list->GetRows()[0].get())) << "the header is not a data row";
  // A new column in a table with headers gets its title and a cell in every row.
  list->AddColumn(u"Time");
  EXPECT_EQ(list->GetColumnTitle(3), u"Time");
  EXPECT_EQ(row->m_Cells.size(), 3u);

  list->SetListType(ui::eListType::Grid);
  list->UpdateLayout(false);
  // Only the header goes. The data row survives the change of type as the same object, which is
  // why the old row pointer can still be removed below.
  ASSERT_EQ(list->GetRows().size(), 1u);
  EXPECT_FALSE(list->GetRows()[0]->m_Header);
  EXPECT_EQ(list->GetColumnTitle(0), u"");
  EXPECT_TRUE(list->RemoveRow(row));
  EXPECT_TRUE(list->GetRows().empty());
}

TEST_F(ListWidgetTest, AGridOfFixedWidthItemsWrapsThreeToARow) {
  UIListWidget* list = LoadAs<UIListWidget>("{ Type = 'list', ListType = 'GRID', Size = {0.65, 0.5}, AutoColumnWidth = 0, "
                                            "ColumnWidth = 0.2, ColumnSpacing = 0.01 }");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_ListType, ui::eListType::Grid);
  Fill(list, 7);
  list->UpdateLayout(false);
  EXPECT_EQ(list->GetColumnCount(), 3) << "3 x 0.2 + 2 x 0.01 = 0.62 fits in 0.65";
  // Seven items at three to a row fill two rows and start a third. A fourth item per row would
  // need 4 x 0.2 + 3 x 0.01 = 0.83, more than 0.65.
  EXPECT_EQ(list->m_GridRowCount, 3);
  // Automatic widths share the width among the items per row.
  list = LoadAs<UIListWidget>("{ Type = 'list', ListType = 'grid', Size = {0.65, 0.5}, ColumnC = 3, ColumnSpacing = 0.01 }");
  ASSERT_NE(list, nullptr);
  list->UpdateLayout(true);
  // The gaps come off before the width is shared: (0.65 - 2 x 0.01) / 3 = 0.21. No items are
  // needed for this.
  EXPECT_NEAR(list->GetColumns()[0].m_Width, 0.21f, 1e-6f);
}

TEST_F(ListWidgetTest, MeasuredColumnsStretchToTheWidthAndShrinkOnlyWhenAllowed) {
  struct Case {
    int first, second;  // picture widths in pixels
    bool reduce;
    float wantFirst, wantSecond;
  };
  // One gap of 0.01 leaves 0.99 for the two columns. Pictures of 200 and 300 pixels measure 0.2
  // and 0.3, and both are scaled by 0.99 / 0.5 to 0.396 and 0.594, keeping their proportion. Two
  // of 0.6 add up to 1.2, which is too wide: they stay at 0.6 unless reducing is allowed, and then
  // shrink by 0.99 / 1.2 to 0.495 each.
  const Case cases[] = {
      {200, 300, false, 0.2f * 0.99f / 0.5f, 0.3f * 0.99f / 0.5f},
      {600, 600, false, 0.6f, 0.6f},
      {600, 600, true, 0.6f * 0.99f / 1.2f, 0.6f * 0.99f / 1.2f},
  };
  for (const Case& c : cases) {
    UIListWidget* list = LoadAs<UIListWidget>(std::string("{ Type = 'list', Size = {1, 0.5}, ColumnC = 2, ColumnSpacing = 0.01, "
                                                          "AllowReduceWidth = ") + (c.reduce ? "1" : "0") + " }");
    ASSERT_NE(list, nullptr);
    // The text is empty so that the pictures alone decide the measured sizes.
    ListRow* row = list->AddRow(u"");
    list->SetCellImage(row, 0, "w" + std::to_string(c.first) + ".png");
    list->SetCellImage(row, 1, "w" + std::to_string(c.second) + ".png");
    list->UpdateLayout(false);
    EXPECT_NEAR(list->GetColumns()[0].m_Width, c.wantFirst, 1e-5f) << c.first << " " << c.reduce;
    EXPECT_NEAR(list->GetColumns()[1].m_Width, c.wantSecond, 1e-5f) << c.second << " " << c.reduce;
    // The row is the cell of the first column, so its m_Width is that column's width and not the
    // width of the whole row.
    EXPECT_NEAR(row->m_Width, c.wantFirst, 1e-5f);
    // 20 pixels on a screen 500 high are 0.04.
    EXPECT_NEAR(list->m_RowHeight, 0.04f, 1e-6f) << "the pictures' height";
  }
}

TEST_F(ListWidgetTest, KeysSurviveSaveAndLoadWithBooleansAsZeroAndOne) {
  UIListWidget* list = LoadAs<UIListWidget>(
      "{ Type = 'list', Name = 'l', Size = {0.8, 0.5}, ColumnC = 2, ColumnHeaders = 1, ColumnTitle1 = 'A', "
      "ColumnTitle2 = 'B', AutoColumnWidth = 0, ColumnWidth1 = 0.3, ColumnWidth2 = 0.25, ColumnAlignH2 = 'left', "
      "CanScrollHorz = 1, HorzScrollBar = 'h', VertScrollBar = 'v', EnableMultiSelect = 1, HideControls = 1, "
      "AutoRowHeight = 0, RowHeight = 0.07, DataColor = {1, 0, 0, 1}, ItemBgOff = 'w200.png' }");
  ASSERT_NE(list, nullptr);
  const std::string saved = Saved(*list);
  // Some of these keys were not in the source table: CanSort and VariableHeight are written with
  // their defaults. The picture name loses its extension, from "w200.png" to "w200".
  for (const char* key : {"ListType = \"table\"", "ColumnHeaders = 1", "CanScrollHorz = 1", "AutoColumnWidth = 0",
                          "EnableMultiSelect = 1", "HideControls = 1", "CanSort = 1", "VariableHeight = 0",
                          "ColumnC = 2", "ColumnTitle2 = \"B\"", "ColumnWidth1 = 0.3", "ColumnAlignH2 = \"left\"",
                          "HorzScrollBar = \"h\"", "VertScrollBar = \"v\"", "RowHeight = 0.07", "ItemBgOff = \"w200\""}) {
    EXPECT_NE(saved.find(key), std::string::npos) << key << "\n" << saved;
  }
  // Loading again lets go of the first list.
  const auto flags = list->m_Flags;
  // Save writes the keys without the braces around them, so they are added here to make a table
  // again.
  UIListWidget* again = LoadAs<UIListWidget>("{\n" + saved + "}");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->m_Flags, flags);
  EXPECT_EQ(again->GetColumnTitle(1), u"B");
  EXPECT_FLOAT_EQ(again->GetColumns()[1].m_Width, 0.25f);
  // The layout gives red, green, blue and alpha as fractions; the stored colour has alpha in its
  // top byte, so opaque red is 0xFFFF0000.
  EXPECT_EQ(again->m_DataColour, 0xFFFF0000u);
  // The backgrounds are written as bare names (sprite-set names); every other key comes back the same.
  std::string resaved = Saved(*again);
  // Compares from ItemBgOver to the end of the text, so the keys written ahead of it are not
  // covered by this line. If the key were missing, substr would throw and the test would fail.
  EXPECT_EQ(resaved.substr(resaved.find("ItemBgOver")), saved.substr(saved.find("ItemBgOver")));
  // A grid writes its single column without a number.
  UIListWidget* grid = LoadAs<UIListWidget>("{ Type = 'list', ListType = 'grid', DisableText = 1, ColumnAlignV = 'bottom' }");
  ASSERT_NE(grid, nullptr);
  const std::string g = Saved(*grid);
  EXPECT_NE(g.find("DisableText = 1"), std::string::npos) << g;
  EXPECT_NE(g.find("ColumnAlignV = \"bottom\""), std::string::npos) << g;
  // A grid has no header row, so the key is left out entirely instead of being written as 0.
  EXPECT_EQ(g.find("ColumnHeaders"), std::string::npos) << g;
}

TEST_F(ListWidgetTest, HitTestsFindRowsAndCellsAndAClonedListIsDeep) {
  // The columns cover x from 0 to 0.3, 0.3 to 0.5 and 0.5 to 0.7. The last 0.3 of the widget's
  // width belongs to no column.
  UIListWidget* list = FixedTable("ColumnC = 3, AutoColumnWidth = 0, ColumnWidth1 = 0.3, ColumnWidth2 = 0.2, ColumnWidth3 = 0.2");
  ASSERT_NE(list, nullptr);
  Fill(list, 3);
  ListRow* second = list->GetDataRow(1);
  EXPECT_EQ(list->HitRow(Vec2(0.5f, 0.15f), false), second);
  // A hit in the first column returns the row itself, since the row is that column's cell.
  EXPECT_EQ(list->HitCell(Vec2(0.1f, 0.15f), false), second);
  EXPECT_EQ(list->HitCell(Vec2(0.4f, 0.15f), false), second->m_Cells[0].get());
  EXPECT_EQ(list->HitCell(Vec2(0.6f, 0.15f), false), second->m_Cells[1].get());
  EXPECT_EQ(list->HitCell(Vec2(0.9f, 0.15f), false), second->m_Cells[1].get()) << "past the last: the last";
  // Three rows end at y = 0.3 while the widget reaches 0.5, so this point is inside the list but
  // on no row.
  EXPECT_EQ(list->HitRow(Vec2(0.5f, 0.35f), false), nullptr) << "below the rows";
  EXPECT_EQ(list->HitRow(Vec2(1.2f, 0.15f), false), nullptr) << "outside the widget";

  // Storing 0 marks the row as selected, without events or sound; the clone is checked for it
  // below.
  list->GetDataRow(0)->m_Selection = 0;
  std::unique_ptr<ui::UIWidget> clone(list->CreateNew());
  auto* copy = dynamic_cast<UIListWidget*>(clone.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetRows().size(), 3u);
  EXPECT_NE(copy->GetDataRow(1), second);
  EXPECT_EQ(copy->GetDataRow(1)->m_Text, u"row1");
  // The copied cells must point at the copied row. An owner still pointing into the first list
  // would dangle once that list is destroyed.
  EXPECT_EQ(copy->GetDataRow(1)->m_Cells[0]->m_Owner, copy->GetDataRow(1));
  EXPECT_TRUE(copy->GetDataRow(0)->IsSelected());
  EXPECT_FLOAT_EQ(copy->GetColumns()[0].m_Width, 0.3f);
}

TEST_F(ListWidgetTest, SingleSelectionKeepsOneMultiSelectionTogglesAndDisabledItemsRefuse) {
  UIListWidget* list = FixedTable("");
  ASSERT_NE(list, nullptr);
  Fill(list, 3);
  for (int i = 0; i < 3; ++i) list->GetDataRow(i)->m_UserValue = i;
  std::vector<std::string> events;
  list->m_OnSelect = &OnSelect;
  list->m_OnSelectValue = &events;
  const Vec2 row0(0.5f, 0.05f), row1(0.5f, 0.15f), row2(0.5f, 0.25f);
  list->OnMouseRelease(row0, false);
  list->OnMouseRelease(row1, false);
  list->OnMouseRelease(row1, false);
  // Moving a single selection reports only the newly selected row: row 0 is deselected without a
  // "-0". Releasing on the row already selected reports it again.
  EXPECT_EQ(events, (std::vector<std::string>{"+0", "+1", "+1"})) << "a single selection always selects";
  EXPECT_FALSE(list->GetDataRow(0)->IsSelected());
  EXPECT_TRUE(list->GetDataRow(1)->IsSelected());
  // One sound for each release that selects, the repeated one included.
  EXPECT_EQ(widgettest::Sounds(), (std::vector<std::string>{"button_press", "button_press", "button_press"}));

  list->GetDataRow(2)->m_Enabled = false;
  EXPECT_FALSE(list->OnMouseRelease(row2, false));
  EXPECT_TRUE(list->GetDataRow(1)->IsSelected()) << "nothing changed";
  EXPECT_EQ(events.size(), 3u);

  // Row 1 is still selected when the mode changes, so the release on row 0 adds to the selection
  // and the release on row 1 takes row 1 out.
  list->SetFlag(Flag::MultiSelect, true);
  list->OnMouseRelease(row0, false);
  list->OnMouseRelease(row1, false);
  EXPECT_EQ(events.back(), "-1");
  EXPECT_TRUE(list->GetDataRow(0)->IsSelected());
  EXPECT_FALSE(list->GetDataRow(1)->IsSelected());

  // States: disabled, selected, hovered, off.
  list->OnMouseMove(row0, row1);
  // The move changes what is hovered; m_State is read only after this call has worked it out
  // again. At this point row 2 is disabled, row 0 selected and row 1 under the pointer.
  list->UpdateItemStates();
  EXPECT_EQ(list->GetDataRow(2)->m_State, ui::eListItemState::Disabled);
  EXPECT_EQ(list->GetDataRow(0)->m_State, ui::eListItemState::Selected);
  EXPECT_EQ(list->GetDataRow(1)->m_State, ui::eListItemState::Over);
  // The new position is below the last row but still inside the widget, so no row is hovered any
  // more.
  list->OnMouseMove(row1, Vec2(0.5f, 0.45f));
  list->UpdateItemStates();
  EXPECT_EQ(list->GetDataRow(1)->m_State, ui::eListItemState::Off);

  // Without a hook the release selects silently; an inactive list refuses.
  widgettest::Sounds().clear();
  list->m_OnSelect = nullptr;
  list->OnMouseRelease(row1, false);
  EXPECT_TRUE(widgettest::Sounds().empty());
  list->SetActive(false);
  EXPECT_FALSE(list->OnMouseRelease(row1, false));
}

TEST_F(ListWidgetTest, ThePressHookGetsTheItemUnderThePointer) {
  UIListWidget* list = FixedTable("");
  ASSERT_NE(list, nullptr);
  Fill(list, 2);
  // Static so that the lambda can write to it without capturing anything.
  static ListCell* pressed = nullptr;
  list->m_OnPress = [](ListCell* item, const Vec2&, int32_t, UIListWidget*, void*) { pressed = item; };
  list->OnMousePress(Vec2(0.5f, 0.15f), false);
  EXPECT_EQ(pressed, list->GetDataRow(1));
  // The first press left its row here, so without the reset the next check could not tell whether
  // the hook ran again.
  pressed = nullptr;
  list->OnMousePress(Vec2(0.5f, 0.05f), true);
  EXPECT_EQ(pressed, nullptr) << "the right button presses nothing";
}

// A panel holding the list "l" with headers, four data rows of 0.1 in a
// view of 0.4 and both sliders.
class ListPanelTest : public ListWidgetTest {
 protected:
  // Loads the panel and ticks it once, so tests see a list that has been through a frame. Returns
  // null if the panel or the list is missing, which callers must check. The header takes one of
  // the four bands in view, so three data rows fit and a fourth is cut.
  UIListWidget* Build(int dataRows) {
    File("ui/l.ui",
         "Panel = { Name = 'p', Size = { 1, 1 }, Children = {\n"
         "  { Name = 'l', Type = 'list', Pos = {0, 0}, Size = {0.6, 0.4}, AutoRowHeight = 0, RowHeight = 0.1, "
         "RowSpacing = 0, ColumnSpacing = 0, ColumnC = 2, ColumnHeaders = 1, ColumnTitle1 = 'A', ColumnTitle2 = 'B', "
         "AutoColumnWidth = 0, ColumnWidth1 = 0.3, ColumnWidth2 = 0.3, CanScrollHorz = 1, HideControls = 1, "
         "VertScrollBar = 'v', HorzScrollBar = 'h' },\n"
         "  { Name = 'v', Type = 'verslider', Pos = {0.7, 0}, Size = {0.05, 0.4} },\n"
         "  { Name = 'h', Type = 'slider', Pos = {0, 0.5}, Size = {0.6, 0.05} },\n"
         "} }");
    m_Panel = Manager().AddPanel("ui/l.ui");
    if (!m_Panel) return nullptr;
    auto* list = dynamic_cast<UIListWidget*>(m_Panel->FindChild("l"));
    if (!list) return nullptr;
    Fill(list, dataRows);
    m_Panel->Tick(kFrame);
    return list;
  }
  // Renders once and returns the rows drawn, from top to bottom. The vector is local and the list
  // keeps its address in m_OnRowBeginValue, so the hook has to be removed before returning; a
  // later Render would otherwise write through a dead pointer.
  std::vector<ListRow*> Drawn(UIListWidget* list) {
    std::vector<ListRow*> rows;
    list->m_OnRowBegin = &OnRowBegin;
    list->m_OnRowBeginValue = &rows;
    list->Render(true);
    list->m_OnRowBegin = nullptr;
    return rows;
  }
  // Borrowed: the manager holds the panel, and the fixture's reset removes it.
  ui::UIWidget* m_Panel = nullptr;
};

TEST_F(ListPanelTest, TheSlidersBindByNameAndScrollTheRowsUnderAPinnedHeader) {
  UIListWidget* list = Build(5);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->m_VertSlider, m_Panel->FindChild("v"));
  ASSERT_EQ(list->m_HorzSlider, m_Panel->FindChild("h"));
  EXPECT_EQ(list->GetVisibleRowCount(0), 4);
  auto* bar = static_cast<ui::UISliderBase*>(list->m_VertSlider);
  // Header + 5 rows in a view of 4: hidden = 5 - 4 + 1 = 2; half way is one row down.
  bar->SetValue(0.5f);
  // The slider's value reaches m_FirstVisible during the tick, so the position must not be read
  // before it.
  m_Panel->Tick(kFrame);
  EXPECT_EQ(list->m_FirstVisible, 1);
  const std::vector<ListRow*> rows = Drawn(list);
  // The header takes one band and leaves three for data rows 1, 2 and 3.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[0]->m_Header) << "the header stays on top";
  EXPECT_EQ(rows[1], list->GetDataRow(1));
  EXPECT_TRUE(list->m_VertSlider->IsVisible()) << "scrolled: the bar shows";
  // The pinned header is hit as the first band; row 1 is under it.
  EXPECT_EQ(list->HitRow(Vec2(0.1f, 0.05f), true), rows[0]);
  // The second argument says whether the header can be hit. Without it the header's band gives
  // nothing, not the data row scrolled away beneath it.
  EXPECT_EQ(list->HitRow(Vec2(0.1f, 0.05f), false), nullptr);
  EXPECT_EQ(list->HitRow(Vec2(0.1f, 0.15f), false), list->GetDataRow(1));
  bar->SetValue(1.0f);
  m_Panel->Tick(kFrame);
  // At the end of the slider both hidden rows are passed: data rows 2, 3 and 4 fill the three
  // bands under the header, so the last row can be reached.
  EXPECT_EQ(list->m_FirstVisible, 2);

  // A destroyed slider is forgotten.
  m_Panel->RemoveChild(list->m_HorzSlider, true, true);
  // The list holds its sliders by plain pointer and does not own them, so the pointer must be
  // cleared when the panel destroys one, or the next use would touch freed memory.
  EXPECT_EQ(list->m_HorzSlider, nullptr);
}

TEST_F(ListPanelTest, PointerEventsThroughTheManagerHoverAndSelectRows) {
  UIListWidget* list = Build(3);
  ASSERT_NE(list, nullptr);
  std::vector<std::string> events;
  for (int i = 0; i < 3; ++i) list->GetDataRow(i)->m_UserValue = i;
  list->m_OnSelect = &OnSelect;
  list->m_OnSelectValue = &events;
  const Vec2 row2(0.1f, 0.35f);  // under the header and rows 0 and 1
  Manager().MouseMove(Vec2(0.9f, 0.9f), row2);
  EXPECT_EQ(list->m_HoveredItem, list->GetDataRow(2));
  Manager().MouseButtonPressed(row2, 0);
  Manager().MouseButtonReleased(row2, 0);
  // The press alone adds no event; the release selects, and the pair gives exactly one entry.
  EXPECT_EQ(events, std::vector<std::string>{"+2"});
  // The header is never selected.
  Manager().MouseButtonPressed(Vec2(0.1f, 0.05f), 0);
  Manager().MouseButtonReleased(Vec2(0.1f, 0.05f), 0);
  EXPECT_EQ(events.size(), 1u);
  // A click on the header also leaves the existing selection alone.
  EXPECT_TRUE(list->GetDataRow(2)->IsSelected());
}

TEST_F(ListPanelTest, WithHideControlsBarsShowOnlyWhenSomethingIsCut) {
  UIListWidget* list = Build(3);
  ASSERT_NE(list, nullptr);
  // Called for its Render, which updates the visibility of the bars; the returned rows are not
  // needed. Header and three rows take 4 x 0.1 = 0.4, exactly the height of the view, and an exact
  // fit counts as uncut.
  Drawn(list);
  EXPECT_FALSE(list->m_VertSlider->IsVisible()) << "header and three rows fit";
  EXPECT_FALSE(list->m_HorzSlider->IsVisible()) << "two columns of 0.3 fit in 0.6";
  // Set directly and drawn without a tick, because a tick would take the position from the slider
  // again. One row scrolled off the top is enough to show the bar.
  list->m_FirstVisible = 1;
  Drawn(list);
  EXPECT_TRUE(list->m_VertSlider->IsVisible());
  list->m_FirstVisible = 0;
  // The first two columns already fill the width of 0.6, so any third one runs over the edge. With
  // the scroll position back at 0, the vertical bar hides again.
  list->AddColumn(u"C");
  Drawn(list);
  EXPECT_TRUE(list->m_HorzSlider->IsVisible()) << "a third column is cut";
  EXPECT_FALSE(list->m_VertSlider->IsVisible());
}

}  // namespace
