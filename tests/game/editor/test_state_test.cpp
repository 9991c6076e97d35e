// The developer test state driven by the mouse and key events its listener
// receives, over the glow grid it starts with (no cells) and one the test
// gives cells; and the debug menu every board keeps, through the rows its
// list hands to the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/well.h"
#include "demos/bms/editor/test_state.h"
#include "engine/ui/ui_manager.h"
#include "tests/game/board/well_fixture.h"
#include "tests/ui/sprite_test_support.h"

namespace {

// Index 0 is the left button and 1 the right in these tests. Only the index and the down flag are
// set; the other fields keep their defaults.
input::ButtonState Button(int32_t index) {
  input::ButtonState button;
  button.m_Index = index;
  button.m_Down = true;
  return button;
}

input::MouseInfo At(float x, float y) {
  input::MouseInfo mouse;
  mouse.m_Position = math::Vec2(x, y);
  return mouse;
}

// Sets both the down and the changed flag, so the event describes a key that has just gone down
// rather than one that is merely held.
input::KeyState KeyOf(int32_t code) {
  input::KeyState key;
  key.m_Code = code;
  key.m_Down = true;
  key.m_Changed = true;
  return key;
}

// Builds a fresh test state for each test inside the sprite fixture's lifetime: created after the
// base setup and destroyed before the base teardown. Events go straight to the state's handlers,
// so no window or input queue takes part.
class KL3TestStateTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // A failed ASSERT in the base setup returns only from that function, so without this check the
    // state would be built on a half-prepared fixture.
    if (HasFatalFailure()) return;
    state = std::make_unique<KL3TestState>(nullptr);
  }
  void TearDown() override {
    state.reset();
    SpriteTest::TearDown();
  }
  // The screen point at the centre of a grid cell through the state's view.
  math::Vec2 CellCentre(int32_t x, int32_t y) const {
    // Cell (2, 1) has its centre at the origin plus 2.5 cell widths and 1.5 cell heights.
    // Subtracting the scroll position and multiplying by the zoom turns that into a screen point.
    // Both are read at call time, so the result follows a view that a test has moved.
    const KL3TileGlow& grid = state->GetGrid();
    const math::Vec2 world(grid.m_Origin.x + grid.m_CellSize.x * (static_cast<float>(x) + 0.5f),
                           grid.m_Origin.y + grid.m_CellSize.y * (static_cast<float>(y) + 0.5f));
    return (world - state->GetScroller().m_Position) * state->GetScroller().m_Zoom;
  }
  // Sends the button-down event that acts on cells. Dragging the view is tested through
  // MouseButtonPressed instead, so the two handlers must not be swapped.
  void Hold(int32_t button, const math::Vec2& at) { state->MouseButtonDown(Button(button), At(at.x, at.y)); }

  std::unique_ptr<KL3TestState> state;
};

TEST_F(KL3TestStateTest, WithoutCellsClicksChangeNothingAndRKeepsAnEmptyGrid) {
  KL3TestScroll& scroller = state->GetScroller();
  EXPECT_FLOAT_EQ(scroller.m_ZoomMin, KL3TestState::kZoomMin);
  EXPECT_FLOAT_EQ(scroller.m_ZoomMax, KL3TestState::kZoomMax);
  EXPECT_FLOAT_EQ(scroller.m_BoundsMax.x, 3.0f);
  EXPECT_FLOAT_EQ(scroller.m_BoundsMax.y, 3.0f);
  EXPECT_EQ(scroller.m_Owner, state.get());
  EXPECT_TRUE(state->GetLayout().empty()) << "no panel layout of its own";

  KL3TileGlow& grid = state->GetGrid();
  EXPECT_EQ(grid.GetWidth(), 0);
  EXPECT_EQ(grid.GetHeight(), 0);
  // Tries both buttons at three points. With a width and height of 0 no point can hit a cell, so
  // the lookup must return null and the click must cope with that.
  for (int32_t button : {0, 1}) {
    for (const math::Vec2& at : {math::Vec2(0.0f, 0.0f), math::Vec2(0.5f, 0.5f), math::Vec2(0.99f, 0.2f)}) {
      int32_t x = -1, y = -1;
      EXPECT_EQ(state->CellAtScreen(at, &x, &y), nullptr);
      Hold(button, at);
    }
  }
  state->KeyDown(KeyOf(KL3TestState::kKeyR));
  EXPECT_EQ(grid.GetWidth(), 0);
  EXPECT_EQ(grid.GetHeight(), 0);
  EXPECT_TRUE(state->Tick(0.2f));
  EXPECT_EQ(grid.GetFrame(), 2) << "the grid ticks with the state";
}

TEST_F(KL3TestStateTest, OnAGridWithCellsTheButtonsLightAndCloseCellsAndRStartsOver) {
  KL3TileGlow& grid = state->GetGrid();
  grid.Resize(4, 3);
  int32_t x = -1, y = -1;
  ASSERT_NE(state->CellAtScreen(CellCentre(2, 1), &x, &y), nullptr);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
  // Valid columns are 0 to 3, so this point lies half a cell beyond the right edge.
  EXPECT_EQ(state->CellAtScreen(CellCentre(4, 1), &x, &y), nullptr) << "past the last column";
  EXPECT_EQ(state->CellAtScreen(math::Vec2(0.0f, 0.0f), &x, &y), nullptr) << "before the grid's origin";

  Hold(0, CellCentre(2, 1));
  EXPECT_TRUE(grid.GetCell(2, 1)->HasMasks()) << "the left button starts the light";
  Hold(1, CellCentre(1, 1));
  // The cell is opened first, so that finding it closed afterwards shows the effect of the click
  // and not a state it already had.
  grid.SetCellOpen(0, 0, true);
  Hold(1, CellCentre(0, 0));
  EXPECT_TRUE(grid.GetCell(0, 0)->m_Closed) << "the right button closes a cell";
  EXPECT_FALSE(grid.GetCell(1, 1)->HasMasks());

  // The view moved and zoomed: the same cell is found where it now shows.
  state->GetScroller().m_Position = math::Vec2(0.05f, 0.02f);
  state->GetScroller().m_Zoom = 2.0f;
  ASSERT_NE(state->CellAtScreen(CellCentre(3, 2), &x, &y), nullptr);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 2);

  // Escape and other keys are ignored; R makes every cell new at the same size.
  state->KeyDown(KeyOf(27));
  state->KeyDown(KeyOf('Q'));
  // The light started in this cell by the earlier left click must survive both keys; otherwise the
  // reset check after R would prove nothing.
  EXPECT_TRUE(grid.GetCell(2, 1)->HasMasks());
  state->KeyDown(KeyOf(KL3TestState::kKeyR));
  EXPECT_EQ(grid.GetWidth(), 4);
  EXPECT_EQ(grid.GetHeight(), 3);
  for (int32_t cx = 0; cx < 4; ++cx) {
    for (int32_t cy = 0; cy < 3; ++cy) {
      const KL3TileGlow::Cell* cell = grid.GetCell(cx, cy);
      EXPECT_FALSE(cell->HasMasks() || cell->m_Full) << cx << "," << cy;
    }
  }
}

TEST_F(KL3TestStateTest, TheLeftButtonDragsTheViewAndTheWheelZoomsEachWay) {
  KL3TestScroll& scroller = state->GetScroller();
  EXPECT_FALSE(scroller.IsDragging());
  // The right button comes first, while nothing is being dragged, so a drag seen here could only
  // come from it.
  state->MouseButtonPressed(Button(1), At(0.5f, 0.5f));
  EXPECT_FALSE(scroller.IsDragging()) << "only the left button takes the view";
  state->MouseButtonPressed(Button(0), At(0.5f, 0.5f));
  EXPECT_TRUE(scroller.IsDragging()) << "busy while the touch lasts";
  state->MouseButtonReleased(Button(0), At(0.5f, 0.5f));
  EXPECT_FALSE(scroller.IsDragging());
  state->MouseButtonPressed(Button(0), At(0.5f, 0.5f));
  state->MouseLeave(At(1.0f, 0.5f));
  EXPECT_FALSE(scroller.IsDragging()) << "leaving the window ends the touch";

  // Only the sign of the direction counts: a step of 2 gives the same speed as a single step
  // would, not twice as much.
  for (auto [direction, speed] : {std::pair{-1, -KL3TestState::kWheelZoom}, {2, KL3TestState::kWheelZoom}}) {
    // The previous pass leaves the scroller zooming, so its state is put back for the second
    // direction to start from idle too.
    scroller.m_State = TouchScroll::eState::Idle;
    scroller.m_TouchAllowed = true;
    state->MouseWheel(direction, At(0.25f, 0.75f));
    EXPECT_EQ(scroller.m_State, TouchScroll::eState::Zooming) << direction;
    EXPECT_FLOAT_EQ(scroller.m_ZoomSpeed, speed) << direction;
    EXPECT_FLOAT_EQ(scroller.m_ZoomPivotScreen.x, 0.25f);
  }
}

// The menu is built by Make rather than in the setup, so a test can write its effect files
// beforehand. Items needs Make to have run, and it returns the live entry list, not a copy.
class KL3DebugTest : public spritetest::SpriteTest {
 protected:
  void TearDown() override {
    debug.reset();
    SpriteTest::TearDown();
  }
  KL3Debug& Make() {
    debug = std::make_unique<KL3Debug>(nullptr);
    return *debug;
  }
  std::vector<std::string>& Items() const { return debug->GetList().m_Entries; }
  // Looks the panel up by name each time, so it also shows when the panel is gone, by returning
  // null.
  static ui::UIWidget* Panel() { return ui::UIManager::Instance().FindPanel(KL3DebugList::kPanelName); }

  std::unique_ptr<KL3Debug> debug;
};

TEST_F(KL3DebugTest, OptionsOpenHiddenAndOnlyTestPartsysChangesTheList) {
  KL3Debug& menu = Make();
  const std::vector<std::string> options{"Test Partsys", "Test SwapMode", "Quit"};
  EXPECT_EQ(Items(), options);
  EXPECT_EQ(menu.GetCurrentMenu().m_Name, KL3Debug::kOptions);
  EXPECT_EQ(menu.GetList().GetRows().size(), static_cast<size_t>(KL3Debug::kRows));
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel(), menu.GetList().GetPanel());
  EXPECT_FALSE(Panel()->IsVisible()) << "built hidden";
  EXPECT_FALSE(menu.IsVisible());

  // These choices become the current menu by name but leave the rows as they were.
  for (const char* item : {"Test SwapMode", "Quit", ""}) {
    menu.GetList().OnItemSelected(item);
    EXPECT_EQ(Items(), options) << item;
    EXPECT_EQ(menu.GetCurrentMenu().m_Name, item);
  }
  EXPECT_EQ(menu.GetCurrentMenu().m_Hash, num::HashedName::kEmptyHash);

  // The lower-case spelling still selects the entry, so menu names match without regard to case.
  menu.GetList().OnItemSelected("test partsys");
  EXPECT_TRUE(Items().empty()) << "no effects folder: no files";
  EXPECT_FALSE(Panel()->IsVisible());

  menu.SetVisible(true);
  EXPECT_TRUE(Panel()->IsVisible());
  menu.SetVisible(false);
  EXPECT_FALSE(Panel()->IsVisible());
}

TEST_F(KL3DebugTest, TestPartsysListsTheEffectFilesFromTheTopAndAChosenOneIsKept) {
  std::filesystem::create_directories(m_Dir / "effects");
  // Writes fx10.p2d to fx21.p2d. The text file has the wrong extension and effects.p2d lies beside
  // the folder, not in it, so exactly 12 entries are expected.
  for (int i = 0; i < 12; ++i) m_Dir.Write("effects/fx" + std::to_string(i + 10) + ".p2d", "");
  m_Dir.Write("effects/notes.txt", "");
  m_Dir.Write("effects.p2d", "");
  KL3Debug& menu = Make();
  menu.ShowMenu(num::HashedName(KL3Debug::kTestPartsys));
  ASSERT_EQ(Items().size(), 12u);
  for (const std::string& item : Items()) EXPECT_EQ(item.rfind(".p2d"), item.size() - 4) << item;

  KL3DebugList& list = menu.GetList();
  list.ScrollDown(0, nullptr);
  EXPECT_EQ(list.GetFirst(), 1);
  menu.ShowMenu(num::HashedName(KL3Debug::kTestPartsys));
  EXPECT_EQ(list.GetFirst(), 0) << "a new list starts at the top";

  // Copied before the selection, because Items refers to the list that the selection handler may
  // refill.
  const std::string chosen = Items()[3];
  list.OnItemSelected(chosen);
  EXPECT_EQ(menu.GetSelectedFile(), chosen);
  EXPECT_EQ(Items().size(), 12u) << "a file is only recorded";
  // Unlike an entry of the options menu, a chosen file does not become the current menu.
  EXPECT_EQ(menu.GetCurrentMenu().m_Name, KL3Debug::kTestPartsys);

  debug.reset();
  EXPECT_EQ(Panel(), nullptr) << "the menu takes its panel with it";
}

using KL3BoardDebugTest = welltest::WellTest;

TEST_F(KL3BoardDebugTest, EveryBoardKeepsAHiddenDebugMenuForItsLife) {
  MakeBoard(4, 4);
  KL3Debug* menu = board->GetDebug();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetWell(), board.get());
  EXPECT_EQ(menu->GetCurrentMenu().m_Name, KL3Debug::kOptions);
  // One tick and one render run first, so the panel is checked after the board has worked, not
  // just after it was built.
  board->Tick(wxtest::kDt);
  board->Render(board->GetScrollOffset(), board->GetZoom());
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(KL3DebugList::kPanelName);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsVisible()) << "nothing shows it";
  board.reset();
  // The panel is searched for again by name, since the earlier pointer dangles once the board has
  // gone.
  EXPECT_EQ(ui::UIManager::Instance().FindPanel(KL3DebugList::kPanelName), nullptr);
}

}  // namespace
