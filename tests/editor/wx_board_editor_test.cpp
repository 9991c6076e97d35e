// The board's level editor and its token brush, driven as the board drives
// them: keys (Ctrl held through the window layer), pointer presses and
// releases in screen units, the test clock; saves go through a scripted file
// dialog and are loaded back into a fresh board.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/dd/manager.h"
#include "engine/editor/editor_textselect.h"
#include "engine/editor/wx_editor.h"
#include "engine/input/key_codes.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/platform/held_keys.h"
#include "tests/util/log_capture.h"
#include "tests/wx/wx_fixture.h"

namespace {

using wxtest::TestWell;

// A block the brush may not delete: only the editor's own deletion removes it.
class KeptBlock : public wx::WXBlock {
 public:
  using WXBlock::WXBlock;
  bool CanEditorDelete() const override { return false; }
};

// An editor whose token brush is offered no record at all.
class NoTokensEditor : public wx::WXEditor {
 public:
  using WXEditor::WXEditor;
  TokenFilter GetTokenFilter(const std::string& /*brushName*/) const override {
    return [](const wx::WXBlockInfo&) { return false; };
  }
};

// An editor whose token brush is offered three records, named out of the data set's order.
class ThreeTokensEditor : public wx::WXEditor {
 public:
  using WXEditor::WXEditor;
  TokenFilter GetTokenFilter(const std::string& /*brushName*/) const override {
    return [](const wx::WXBlockInfo& info) {
      const std::string& name = info.m_Name.m_Name;
      // The order of these comparisons has no effect on the list: the filter only answers yes or
      // no for each record, and the sequence comes from the data set.
      return name == "big" || name == "token_red" || name == "token_green";
    };
  }
};

// Has to live outside the fixture because the dialog hook is a plain function pointer and cannot
// carry a test's state. SetUp fills it again for each test.
std::string s_SavePath;
// Ignores what the editor asks for and answers at once, so F9 saves without a window or a user.
std::string AnswerSavePath(bool, const std::string&, const std::string&, const std::string&) { return s_SavePath; }

class WXBoardEditorTest : public wxtest::WXTest {
 protected:
  // The base goes first because m_Dir comes from it. A failed ASSERT in the base only leaves the
  // base's function, so the check is needed to stop here as well.
  void SetUp() override {
    WXTest::SetUp();
    if (HasFatalFailure()) return;
    dd::Manager::Instance().Clear();
    s_SavePath = (m_Dir / "saved_level.lua");
    editor::EditorMain::SetFileDialog(&AnswerSavePath);
  }
  // The editor closes while its board still exists, before the base's teardown. The dialog hook
  // and the held keys are process-wide and would otherwise reach into the next test.
  void TearDown() override {
    if (well) well->CloseEditor();
    dd::Manager::Instance().Clear();
    editor::EditorMain::SetFileDialog(nullptr);
    m_Keys.reset();
    WXTest::TearDown();
  }

  // Makes a new board on each call, so a test may call it twice and start over with another size.
  // The editor is put straight into m_Editor, and the template argument lets a test swap in an
  // editor with its own token filter.
  template <typename Editor = wx::WXEditor>
  Editor& OpenEditor(int32_t w, int32_t h) {
    MakeWell(w, h);
    auto* e = new Editor(well.get());
    well->m_Editor = e;
    return *e;
  }
  // The cast holds because OpenEditor accepts WXEditor and classes derived from it, and the tests
  // set m_Editor nowhere else.
  wx::WXEditor& Editor() const { return *static_cast<wx::WXEditor*>(well->m_Editor); }
  // The board's key path: the editor gets every key but the developer key.
  void Key(int32_t key) { well->KeyPressed(key); }
  // The key stays down until it is released here or TearDown drops m_Keys, so it applies to all
  // Key calls that follow.
  void HoldCtrl(bool down) {
    if (!m_Keys) m_Keys = std::make_unique<testutil::HeldKeys>();
    m_Keys->Hold(SDLK_LCTRL, down);
  }
  // The centre of a cell on the screen.
  math::Vec2 CellCentre(int32_t x, int32_t y) const {
    // CellToScreen gives the cell's corner; half of a one-cell span moves it inwards, which keeps
    // a click clear of the border with the neighbouring cells.
    return well->CellToScreen(x, y) + well->CellSpanToScreen(1, 1) * 0.5f;
  }
  void PointAt(int32_t x, int32_t y) { well->m_Editor->OnPointerMoved(CellCentre(x, y)); }
  // The move comes first because the brush's OnLeftClick takes no position and works from the last
  // pointer move. Button 0 is the left one, button 1 the right one.
  void LeftClick(int32_t x, int32_t y) {
    PointAt(x, y);
    well->MouseButtonPressedEx(0, 0, CellCentre(x, y));
    well->MouseButtonReleasedEx(0, 0, CellCentre(x, y));
  }
  void RightClick(int32_t x, int32_t y) {
    PointAt(x, y);
    well->MouseButtonPressedEx(0, 1, CellCentre(x, y));
    well->MouseButtonReleasedEx(0, 1, CellCentre(x, y));
  }
  // Key "1" and the first tick: the brush with its first preview.
  wx::WXBlockBrush* OpenBrush() {
    // The key alone opens the brush; choosing a token and making the preview wait for the tick.
    // Without Step a test would find no preview yet.
    Key('1');
    Step();
    // Null if the tick closed the brush again, so callers assert on the result before using it.
    return dynamic_cast<wx::WXBlockBrush*>(well->m_Editor->GetBrush());
  }
  // F9 through the scripted dialog, then the file into a fresh board of
  // the size it records (the framework's board takes its grid from the game).
  std::unique_ptr<TestWell> SaveAndReload() {
    // The function key codes are consecutive, so F1 + 8 is F9.
    Key(input::kKeyF1 + 8);
    auto copy = std::make_unique<TestWell>();
    // Both stay 0 if the file does not run or has no usable Config. The expectation below then
    // reports it, while std::max still gives a board of at least 1x1 to load into.
    int32_t w = 0, h = 0;
    LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
    if (state != nullptr && script::ScriptHelper::DoFile(state, s_SavePath, true)) {
      const LuaPlus::LuaObject config =
          script::ScriptHelper::GetTableObject(script::ScriptHelper::GetGlobalTable(state, "wx"), "Config");
      w = script::ScriptHelper::GetTableInt(config, "Width", 0);
      h = script::ScriptHelper::GetTableInt(config, "Height", 0);
    }
    // The table objects belong to this state, so the sizes are copied out as plain integers before
    // it goes.
    if (state != nullptr) LuaPlus::LuaState::Destroy(state);
    EXPECT_GT(w, 0) << s_SavePath;
    copy->CreateEmpty(std::max(w, 1), std::max(h, 1), 0, wx::WXWell::DefaultCellSize());
    EXPECT_TRUE(copy->Load(s_SavePath)) << s_SavePath;
    return copy;
  }

  std::unique_ptr<testutil::HeldKeys> m_Keys;
};

// Z and X take away a row and a column, A and S add one. From 4x3, the first Z gives height 2 and
// the second is refused; three X give widths 3, 2 and 2 again.
TEST_F(WXBoardEditorTest, SizeKeysKeepTwoRowsAndColumnsAndStepByTenWithCtrl) {
  OpenEditor(4, 3);
  Key('Z');
  EXPECT_EQ(well->GetHeight(), 2);
  Key('Z');
  EXPECT_EQ(well->GetHeight(), 2) << "two rows stay";
  Key('X');
  Key('X');
  Key('X');
  EXPECT_EQ(well->GetWidth(), 2);
  Key('A');
  Key('S');
  EXPECT_EQ(well->GetWidth(), 3);
  EXPECT_EQ(well->GetHeight(), 3);

  OpenEditor(10, 11);
  // Placed in the last old column, next to where the new ones appear, so a resize that shifted or
  // dropped edge cells would show.
  Put("token_red", 9, 0);
  HoldCtrl(true);
  // Ten columns in one press: 10 becomes 20. The A below likewise takes the height from 11 to 21.
  Key('S');
  EXPECT_EQ(well->GetWidth(), 20);
  EXPECT_NE(well->GetBlock(9, 0), nullptr) << "the old cells stay";
  for (int32_t x = 10; x < 20; ++x)
    for (int32_t y = 0; y < 11; ++y) EXPECT_EQ(well->CellAt(x, y), nullptr) << x << "," << y;
  Key('A');
  EXPECT_EQ(well->GetHeight(), 21);
  // Z and X with Ctrl are undo and redo: one press never also drops ten.
  Key('Z');
  Key('X');
  EXPECT_EQ(well->GetHeight(), 21);
  EXPECT_EQ(well->GetWidth(), 20);

  auto copy = SaveAndReload();
  EXPECT_EQ(copy->GetWidth(), 20);
  EXPECT_EQ(copy->GetHeight(), 21);
  ASSERT_NE(copy->GetBlock(9, 0), nullptr);
  EXPECT_EQ(copy->GetBlock(9, 0)->GetInfo()->m_Name.m_Name, "token_red");
}

TEST_F(WXBoardEditorTest, BrushPlacesOnFreeCellsOnlyAndSavesWhatItPlaced) {
  OpenEditor(5, 5);
  wx::WXBlockBrush* brush = OpenBrush();
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(brush->m_Preview, nullptr);
  EXPECT_EQ(brush->m_TokenName, "token_blue") << "the data set's first record";
  EXPECT_EQ(brush->m_HelpText, wx::WXBlockBrush::kHelp);

  LeftClick(1, 2);
  wx::WXBlock* placed = well->GetBlock(1, 2);
  ASSERT_NE(placed, nullptr);
  EXPECT_NE(brush->m_Preview, nullptr) << "a fresh preview follows";
  EXPECT_NE(brush->m_Preview, placed);

  // Comparing pointers shows whether a click placed anything: a placement leaves a different
  // preview, a refused click leaves the same one.
  wx::WXBlock* preview = brush->m_Preview;
  LeftClick(1, 2);
  EXPECT_EQ(brush->m_Preview, preview) << "an occupied cell keeps the preview";
  EXPECT_EQ(well->GetBlock(1, 2), placed);

  brush->SetToken("big");
  ASSERT_NE(brush->m_Preview, nullptr);
  // Capturing starts after the token change, so the count below covers the refused click alone.
  testutil::LogCapture log;
  preview = brush->m_Preview;
  // The board's columns are 0 to 4, and a 2x2 at column 4 would also need column 5. At (3, 3) it
  // covers 3 and 4 both ways and just fits.
  LeftClick(4, 0);
  EXPECT_EQ(brush->m_Preview, preview) << "a 2x2 at the last column is refused";
  EXPECT_EQ(well->CellAt(4, 0), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "would leave the 5x5 board"), 1);
  LeftClick(3, 3);
  EXPECT_NE(well->GetBlock(4, 4), nullptr);

  // Outside the grid nothing happens.
  well->m_Editor->OnPointerMoved(CellCentre(7, 1));
  // Called directly, because LeftClick would first move the pointer to a cell of its own.
  brush->OnLeftClick();
  // A 2x2 pulled back onto the board from column 7 would cover columns 3 and 4, so an empty (4, 1)
  // shows that the position is not clamped.
  EXPECT_EQ(well->GetBlock(4, 1), nullptr);

  auto copy = SaveAndReload();
  ASSERT_NE(copy->GetBlock(1, 2), nullptr);
  EXPECT_EQ(copy->GetBlock(1, 2)->GetInfo()->m_Name.m_Name, "token_blue");
  ASSERT_NE(copy->GetBlock(3, 3), nullptr);
  EXPECT_EQ(copy->GetBlock(3, 3)->GetInfo()->m_Name.m_Name, "big");
  // Both cells must give the same pointer: a block of several cells is loaded as one block.
  EXPECT_EQ(copy->GetBlock(4, 4), copy->GetBlock(3, 3));
}

TEST_F(WXBoardEditorTest, RightClicksRemoveBlocksTheBrushMayNotDelete) {
  OpenEditor(4, 4);
  // Built by hand so that the block has the overriding type.
  auto* kept = new KeptBlock(well.get(), Info("token_green"));
  ASSERT_TRUE(well->PlaceBlock(kept, 2, 2, false));
  Put("token_red", 0, 0);

  wx::WXBlockBrush* brush = OpenBrush();
  ASSERT_NE(brush, nullptr);
  PointAt(2, 2);
  // False means not handled. The same click sent through the board below then passes from the
  // brush to the editor.
  EXPECT_FALSE(brush->OnRightClick(CellCentre(2, 2))) << "the brush leaves it to the editor";
  EXPECT_NE(well->GetBlock(2, 2), nullptr);
  RightClick(2, 2);
  EXPECT_EQ(well->GetBlock(2, 2), nullptr) << "the editor's own deletion kills it";
  RightClick(0, 0);
  EXPECT_EQ(well->GetBlock(0, 0), nullptr);
  EXPECT_EQ(well->m_Editor->GetBrush(), brush);
  EXPECT_FALSE(Editor().OnRightClick(CellCentre(1, 1))) << "nothing there";

  auto copy = SaveAndReload();
  EXPECT_EQ(copy->GetBlock(2, 2), nullptr);
  EXPECT_EQ(copy->GetBlock(0, 0), nullptr);
}

TEST_F(WXBoardEditorTest, PreviewBoxSpansTheRecordsCells) {
  OpenEditor(6, 6);
  wx::WXBlockBrush* brush = OpenBrush();
  ASSERT_NE(brush, nullptr);
  brush->SetToken("big");
  PointAt(1, 2);
  dd::Manager& dd = dd::Manager::Instance();
  // Drops anything drawn so far, so the single box counted below can only come from Render.
  dd.Clear();
  brush->Render(well->GetScrollOffset(), well->GetZoom());
  ASSERT_EQ(dd.GetBoxCount(), 1u);
  const dd::Box2D& box = dd.GetBox(0);
  EXPECT_EQ(box.m_Colour, wx::WXBlockBrush::kCellBoxColour);
  const math::Vec2 from = well->CellToScreen(1, 2);
  // The far corner is the corner of the cell just past the block: 1 + 2 and 2 + 2 for a 2x2 at (1,
  // 2).
  const math::Vec2 to = well->CellToScreen(3, 4);
  EXPECT_NEAR(box.m_A.x, from.x, 1e-5f);
  EXPECT_NEAR(box.m_A.y, from.y, 1e-5f);
  EXPECT_NEAR(box.m_B.x, to.x, 1e-5f);
  EXPECT_NEAR(box.m_B.y, to.y, 1e-5f);
}

TEST_F(WXBoardEditorTest, NoAcceptedRecordIsLoggedAndClosesTheBrush) {
  OpenEditor<NoTokensEditor>(4, 4);
  testutil::LogCapture log;
  // The key opens the brush even when there is nothing to offer; the empty list is noticed at the
  // first tick, which closes it.
  Key('1');
  ASSERT_NE(well->m_Editor->GetBrush(), nullptr);
  Step();
  EXPECT_EQ(well->m_Editor->GetBrush(), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "No valid tokens were registered!"), 1);
}

TEST_F(WXBoardEditorTest, EnterListsTheAcceptedTokensInDataOrderAndAChosenRowIsPlaced) {
  // The editor's own list layout, as the game ships it.
  std::ifstream in(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/framework/editor_selection.ui");
  std::stringstream layout;
  layout << in.rdbuf();
  // The list's layout must be in the test's own folder before Return opens the list.
  std::filesystem::create_directories(m_Dir / "framework");
  m_Dir.Write("framework/editor_selection.ui", layout.str());

  OpenEditor<ThreeTokensEditor>(5, 5);
  wx::WXBlockBrush* brush = OpenBrush();
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->m_TokenName, "token_green") << "the first accepted record";
  Key(input::kKeyReturn);
  auto* list = dynamic_cast<editor::TextSelect*>(well->m_Editor->GetSelection());
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->GetPanel(), nullptr);
  EXPECT_EQ(list->GetPanel()->GetSourceText(), "Select Token Type");
  // This order differs both from the filter's own sequence and from the alphabet, which would put
  // "big" first.
  EXPECT_EQ(list->GetEntries(), (std::vector<std::string>{"token_green", "token_red", "big"}))
      << "filtered, in the data set's order, unsorted";
  ASSERT_NE(list->GetRow(2), nullptr);
  EXPECT_EQ(list->GetRow(2)->GetText(), "big");
  EXPECT_EQ(list->GetRow(3)->GetText(), "") << "rows past the list stay empty";

  ui::UIWidget* row = list->GetRow(2);
  const math::Vec2 centre = row->GetPos(true, true) + row->GetSize() * 0.5f;
  // The row is a widget, so the click goes to the UI manager and not through the board's mouse
  // handlers.
  ui::UIManager::Instance().MouseButtonPressed(centre, 0);
  ui::UIManager::Instance().MouseButtonReleased(centre, 0);
  EXPECT_EQ(brush->m_TokenName, "big");
  ASSERT_NE(brush->m_Preview, nullptr);
  EXPECT_EQ(brush->m_Preview->m_CellWidth, 2);
  Step();
  EXPECT_EQ(well->m_Editor->GetSelection(), nullptr) << "a choice closes the list";
  EXPECT_EQ(well->m_Editor->GetBrush(), brush) << "and keeps the brush";

  LeftClick(1, 1);
  // Placed at (1, 1), the 2x2 reaches (2, 2), so checking that cell also checks the saved size.
  auto copy = SaveAndReload();
  ASSERT_NE(copy->GetBlock(2, 2), nullptr);
  EXPECT_EQ(copy->GetBlock(2, 2)->GetInfo()->m_Name.m_Name, "big");
}

TEST_F(WXBoardEditorTest, BrushKeysToggleAutoAndLeaveOthersToTheEditor) {
  OpenEditor(4, 4);
  wx::WXBlockBrush* brush = OpenBrush();
  ASSERT_NE(brush, nullptr);
  // Without a brush A would add a row; an active brush takes the key for itself.
  Key('A');
  EXPECT_TRUE(brush->IsAuto());
  EXPECT_TRUE(brush->PaintsWhileHeld());
  EXPECT_EQ(well->GetHeight(), 4) << "no size key while a brush is active";
  Key('Z');
  EXPECT_EQ(well->GetHeight(), 4);
  // False hands the key on to the editor, while the arrow keys below count as handled by the
  // brush.
  EXPECT_FALSE(brush->OnKey('Q'));
  for (int32_t key : {input::kKeyLeft, input::kKeyRight, input::kKeyUp, input::kKeyDown})
    EXPECT_TRUE(brush->OnKey(key)) << key;
}

}  // namespace
