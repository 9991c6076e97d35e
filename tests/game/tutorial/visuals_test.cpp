// Where a tutorial step's positions land, the camera it holds, and what the
// player sees of it on the recording device: the darkening, the arrows that
// follow the zoom or keep their size, and the text box that stays over the
// next step when that one says nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/tutorial/manager.h"
#include "demos/bms/tutorial/step.h"
#include "demos/bms/tutorial/utils.h"
#include "demos/bms/tutorial/visuals.h"
#include "engine/render/graphics.h"
#include "engine/ui/touch_scroll.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfx/vfx_lighting.h"
#include "tests/game/level/display_fixture.h"
#include "tests/game/tutorial/support.h"
#include "tests/game/ui/popup_settle.h"
#include "tests/util/log_capture.h"

namespace {

// The step that Run feeds to the manager. Tests that write multiples of it, such as Run(2 *
// kFrame), are naming an exact number of ticks rather than a stretch of time.
constexpr float kFrame = 1.0f / 60.0f;

// Builds a position from the same notation the step tables use, so the tests below can write
// block[2.9,3] instead of filling in the fields.
KL3Coord Coord(const std::string& text) {
  KL3Coord coord;
  KL3Coord::ParseText(text, coord);
  return coord;
}

class TutorialVisualsTest : public displaytest::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // lines below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    // These names must match the ArrowName and LightName written in the step tables below.
    Solid("arrow.png", 32, 64);
    Solid("light.png", 64, 64);
  }
  void TearDown() override {
    // The screen is shared by every test in the process, and one test here shifts it by 100
    // pixels. Resetting it in TearDown also covers a test that stopped early at an ASSERT.
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    // Load handed the manager a raw pointer to the board, so the manager lets go of its level
    // before the base class takes the fixture down.
    KL3TutorialManager::Instance().Clear();
    DisplayTest::TearDown();
  }
  // Wraps the given steps in the Lua table, reads it, then starts level 1, which is why every step
  // in this file carries LevelID = 1. The order matters: the file has to be there before LoadData,
  // and the data before LoadLevel picks its steps from it. A test may call it again to start over
  // with other steps.
  void Load(const std::string& steps) {
    m_Dir.Write("infos/tutorials.lua", "Tutorials = {\n" + steps + "\n}\n");
    KL3TutorialData::Instance().LoadData();
    KL3TutorialManager::Instance().LoadLevel(1, board.get());
  }
  // Writes the layout of the text box, with the two children the tests look up by name: the step's
  // words and the tap hint below them. A test that wants a text box calls this before Load; one
  // that doesn't gets a null GetTextPanel.
  void WriteTextBox() {
    m_Dir.Write("ui/tutorial_text.ui",
                "Panel = { Name = \"tutorial_text\", Pos = { 0, 0 }, Size = { 0.4, 0.2 }, Children = {\n"
                "  { Name = \"tutorial_txt\", Pos = { 0, 0 }, Size = { 0.4, 0.1 }, Localize = false },\n"
                "  { Name = \"tap_exit\", Pos = { 0, 0.1 }, Size = { 0.4, 0.1 } },\n} }\n");
  }
  static void Run(float seconds) {
    // The small margin keeps rounding in the summed time from adding a tick: thirty steps of 1/60
    // may end just under 0.5, and a plain t < seconds would then run a thirty-first. It is far
    // shorter than a frame, so it never drops a tick that is due.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) KL3TutorialManager::Instance().Tick(kFrame);
  }
  // Asks the manager anew on each call, so no test keeps a visuals object from before a Load. The
  // pointer is not checked, so call it only once a level has been loaded.
  static KL3TutorialDefaultVis& Vis() { return *KL3TutorialManager::Instance().GetVisuals(); }
  // The centre in board coordinates, before any scroll offset or zoom. The cell must hold a block,
  // since the result of GetBlock is used unchecked.
  math::Vec2 BlockCentre(int32_t x, int32_t y) const {
    const wx::WXBlock* block = board->GetBlock(x, y);
    return block->m_Position + block->m_Size * 0.5f;
  }
};

TEST_F(TutorialVisualsTest, CoordinatesTurnIntoBoardOrScreenPoints) {
  // An offset other than zero and a zoom other than one make a forgotten subtraction or scale
  // visible. With them, world[0.3,0.4] converts to ((0.3 - 0.2) * 2, (0.4 - 0.1) * 2) = (0.2,
  // 0.6).
  const math::Vec2 o(0.2f, 0.1f);
  const float z = 2.0f;
  const math::Vec2 root = Display().GetRoot()->FindChild("slot_01")->GetPosition();
  const math::Vec2 tileTL = board->m_Tiles.GetCellPosition(1, 2);
  const math::Vec2 block23 = BlockCentre(2, 3);
  // Cell numbers lose their fraction toward zero: 2.9 names column 2, and -0.5 names column 0
  // rather than -1. Widget offsets count in 1366ths of the width and 768ths of the height, so
  // 136.6 and 76.8 both come to 0.1; they are added to the widget's position, or stand alone when
  // no widget has that name.
  struct Case {
    const char* text;
    // True asks for the point as seen on screen, with offset and zoom applied to board positions.
    // Screen and widget points are on the screen already, so their rows expect neither.
    bool convert;
    math::Vec2 expected;
  } cases[] = {
      {"block[2.9,3]", false, block23},
      {"block[2.9,3]", true, (block23 - o) * z},
      {"block[-0.5,1]", false, BlockCentre(0, 1)},
      {"blocktl[2,3]", false, board->GetBlock(2, 3)->m_Position},
      {"world[0.3,0.4]", false, math::Vec2(0.3f, 0.4f)},
      {"world[0.3,0.4]", true, (math::Vec2(0.3f, 0.4f) - o) * z},
      {"screen[0.25,0.5]", true, math::Vec2(0.25f, 0.5f)},
      {"widget_slot_01[136.6,76.8]", true, root + math::Vec2(0.1f, 0.1f)},
      {"widget_no_such[136.6,76.8]", true, math::Vec2(0.1f, 0.1f)},
      {"tile[1,2]", false, tileTL + board->m_Tiles.m_CellSize * 0.5f},
      {"tiletl[1,2]", true, (tileTL - o) * z},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.convert ? " converted" : ""));
    math::Vec2 out;
    KL3TutorialUtils::TranslateCoord(out, Coord(c.text), board.get(), o, z, c.convert);
    EXPECT_NEAR(out.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(out.y, c.expected.y, 1e-5f);
  }
}

TEST_F(TutorialVisualsTest, AScreenPointTakesTheDrawingOffsetBackOut) {
  // The shift is taken out as a share of the render width: on a screen 1000 pixels wide, 0.5 would
  // become 0.4. Only x is shifted, so y must come back unchanged, and the zoom of 3 passed below
  // must have no effect.
  Graphics::Screen().m_PixelOffsetX = 100;
  const math::Vec2 size = Graphics::Screen().RenderPixels();
  math::Vec2 out;
  KL3TutorialUtils::TranslateCoord(out, Coord("screen[0.5,0.5]"), board.get(), math::Vec2(0.0f, 0.0f), 3.0f, true);
  EXPECT_NEAR(out.x, 0.5f - 100.0f / size.x, 1e-6f);
  EXPECT_NEAR(out.y, 0.5f, 1e-6f);
}

TEST_F(TutorialVisualsTest, AnEmptyCellLogsAndKeepsTheRawNumbers) {
  board->RemoveBlock(board->GetBlock(4, 4), true);
  for (const char* text : {"block[4,4]", "tile[40,4]"}) {
    SCOPED_TRACE(text);
    // A new capture for each text, so the count of one belongs to that single call.
    testutil::LogCapture log;
    math::Vec2 out;
    KL3TutorialUtils::TranslateCoord(out, Coord(text), board.get(), math::Vec2(0.0f, 0.0f), 1.0f, false);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Block not found"), 1);
    // The first letter tells the two texts apart: block[4,4] keeps 4, tile[40,4] keeps 40.
    EXPECT_FLOAT_EQ(out.x, text[0] == 'b' ? 4.0f : 40.0f);
    EXPECT_FLOAT_EQ(out.y, 4.0f);
  }
}

TEST_F(TutorialVisualsTest, TheCameraGlidesToTheStepsPointUnlessItIsWithinATenth) {
  TouchScroll& scroll = *board->m_Scroll;
  scroll.SetState(TouchScroll::eState::Idle, true);
  // The world point now at the middle of the view, a little to the side.
  const math::Vec2 middle = scroll.m_Position + math::Vec2(0.5f, 0.5f) * (1.0f / board->GetZoom());
  // Moves only x away from the middle of the view, so dx is the whole distance the camera is asked
  // to cover.
  const auto at = [&](float dx) {
    KL3Coord coord;
    coord.m_X = middle.x + dx;
    coord.m_Y = middle.y;
    return coord;
  };
  // The near point goes first: once the far one has set the scroll moving, an Idle state could no
  // longer show that a call was ignored.
  KL3TutorialUtils::CenterCamera(at(0.09f), *board);
  EXPECT_EQ(scroll.m_State, TouchScroll::eState::Idle) << "close enough: left alone";
  KL3TutorialUtils::CenterCamera(at(0.2f), *board);
  EXPECT_EQ(scroll.m_State, TouchScroll::eState::ScrollingTo);
}

TEST_F(TutorialVisualsTest, TheDarkeningStopsAtHalfAndArrowsAtBlocksAloneFollowTheZoom) {
  Load(R"({ Name = "lit", LevelID = 1, TutorialType = "MatchBlocks", LightName = "light.png",
            LightPositions = "block[1,1] block[2,1]", ArrowName = "arrow.png",
            ArrowPositions = "screen[0.5,0.5] block[1,1]" },)");
  Run(2.0f);
  EXPECT_FLOAT_EQ(Vis().GetAlpha(), 1.0f);
  ASSERT_NE(Vis().GetLightScene(), nullptr);
  EXPECT_EQ(Vis().GetLightScene()->m_Lights.size(), 3u) << "both blocks and the spare light off the board";
  EXPECT_EQ(Vis().GetTextPanel(), nullptr) << "no text box without a layout";

  // The device keeps adding to its record, so it is emptied before each Render whose drawing is
  // checked.
  graphics->m_Calls.clear();
  KL3TutorialManager::Instance().Render(math::Vec2(0.0f, 0.0f), 1.0f);
  // The fade has reached its full 1, yet the scene is darkened by only half.
  EXPECT_FLOAT_EQ(Vis().GetLightScene()->m_Intensity, 0.5f);
  EXPECT_FALSE(graphics->m_Calls.empty()) << "lights and arrows draw without the text box";
  // Copies, not references, because the next Render at zoom 2 resizes these same arrows.
  const math::Vec2 screenAt1 = Vis().GetArrows()[0]->m_Size;
  const math::Vec2 blockAt1 = Vis().GetArrows()[1]->m_Size;
  KL3TutorialManager::Instance().Render(math::Vec2(0.0f, 0.0f), 2.0f);
  EXPECT_FLOAT_EQ(Vis().GetArrows()[0]->m_Size.x, screenAt1.x);
  EXPECT_FLOAT_EQ(Vis().GetArrows()[1]->m_Size.x, blockAt1.x * 2.0f);
  EXPECT_FLOAT_EQ(Vis().GetArrows()[1]->m_Size.y, blockAt1.y * 2.0f);
  const math::Vec2 at = Vis().GetArrows()[1]->m_Position;
  EXPECT_NEAR(at.x, BlockCentre(1, 1).x * 2.0f, 1e-5f);

  // Ending the turn completes the MatchBlocks step and starts its fade.
  board->EndTurn();
  Run(0.5f);
  // Half a second at 0.8 a second takes 0.4 off the full 1. The tolerance of 0.02 leaves room for
  // one tick more or less, which is worth about 0.013.
  EXPECT_NEAR(Vis().GetAlpha(), 0.6f, 0.02f) << "fading out at 0.8 a second";
  graphics->m_Calls.clear();
  KL3TutorialManager::Instance().Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_FALSE(graphics->m_Calls.empty()) << "still drawn while it fades";
  // The remaining 0.6 needs 0.75 seconds to fade, so after one more second nothing may be drawn.
  Run(1.0f);
  graphics->m_Calls.clear();
  KL3TutorialManager::Instance().Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

// The step's own spell clears the block its arrow points at: until the refill
// lands the arrow is not drawn, and no frame logs the empty cell.
TEST_F(TutorialVisualsTest, AnArrowAtABlockWaitsWhileItsCellIsEmpty) {
  Load(R"({ Name = "spell", LevelID = 1, TutorialType = "MatchBlocks", ArrowName = "arrow.png",
            ArrowPositions = "blocktl[1,1]" },)");
  Run(2.0f);
  graphics->m_Calls.clear();
  KL3TutorialManager::Instance().Render(math::Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_FALSE(graphics->m_Calls.empty()) << "the arrow at its block";
  const math::Vec2 at = Vis().GetArrows()[0]->m_Position;

  board->RemoveBlock(board->GetBlock(1, 1), true);
  // Opened after the removal, so it hears only what the Render calls log. Three frames are drawn
  // because an error here would repeat on each of them.
  testutil::LogCapture log;
  graphics->m_Calls.clear();
  for (int32_t frame = 0; frame < 3; ++frame) KL3TutorialManager::Instance().Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Block not found"), 0);
  EXPECT_TRUE(graphics->m_Calls.empty()) << "no arrow drawn at the empty cell";
  EXPECT_FLOAT_EQ(Vis().GetArrows()[0]->m_Position.x, at.x) << "not moved to the raw numbers";
}

TEST_F(TutorialVisualsTest, AStepWithoutTextKeepsTheLastTextBoxAtItsOwnPosition) {
  WriteTextBox();
  Load(R"({ Name = "speaks", LevelID = 1, TutorialType = "MatchBlocks", ChainedTutorial = "quiet",
            LocText = "First words", TextPosition = "screen[0.1,0.2]", ShowTapToClose = true },
          { Name = "quiet", LevelID = 1, TutorialType = "MatchBlocks", TextPosition = "screen[0.6,0.7]" },)");
  Run(2 * kFrame);
  // Kept across both steps, to show later that the second one uses this very widget and not a new
  // box.
  ui::UIWidget* panel = Vis().GetTextPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->FindChild("tutorial_txt")->GetText(), "First words");
  EXPECT_FALSE(panel->IsVisible()) << "shown only while it is drawn";
  KL3TutorialManager::Instance().Render(board->GetScrollOffset(), board->GetZoom());
  EXPECT_TRUE(panel->FindChild("tap_exit")->IsVisible());

  Run(0.5f);
  board->EndTurn();
  Run(kFrame * 2);
  ASSERT_EQ(KL3TutorialManager::Instance().GetCurrent()->GetInfo().m_Name.m_Name, "quiet");
  KL3TutorialManager::Instance().Render(board->GetScrollOffset(), board->GetZoom());
  EXPECT_EQ(Vis().GetTextPanel(), panel);
  EXPECT_EQ(panel->FindChild("tutorial_txt")->GetText(), "First words");
  // The place comes from the quiet step's own TextPosition although the words are still those of
  // the first step, whose box stood at 0.1, 0.2.
  EXPECT_NEAR(panel->GetPosition().x, 0.6f, 1e-6f);
  EXPECT_NEAR(panel->GetPosition().y, 0.7f, 1e-6f);
  EXPECT_FALSE(panel->FindChild("tap_exit")->IsVisible()) << "the hint follows the step";

  // The panel is still used after Clear, so this relies on Clear hiding the box and not destroying
  // it.
  KL3TutorialManager::Instance().Clear();
  EXPECT_FALSE(panel->IsVisible());
}

TEST_F(TutorialVisualsTest, EveryLightOfAStepIsInItsModeOnEitherLightScene) {
  vfx::VFXLightSceneFactory& factory = vfx::VFXLightSceneFactory::Instance();
  // The device's own choice comes back however the test ends.
  struct KindRestore {
    vfx::VFXLightSceneFactory& factory;
    int32_t kind;
    ~KindRestore() { factory.m_DefaultKind = kind; }
  } restore{factory, factory.m_DefaultKind};
  using Kind = vfx::VFXLightSceneFactory::eKind;
  for (int32_t kind : {Kind::Default, Kind::AlphaGrid}) {
    SCOPED_TRACE(kind);
    // Set before Load, so that the light scene made for this pass is of the kind under test; the
    // cast below confirms which one was made.
    factory.m_DefaultKind = kind;
    Load(R"({ Name = "lit", LevelID = 1, TutorialType = "MatchBlocks", LightName = "light.png",
              LightPositions = "block[1,1] block[2,1]", ChainedTutorial = "relit" },
            { Name = "relit", LevelID = 1, TutorialType = "MatchBlocks", LightName = "light.png",
              LightPositions = "block[3,3]" },)");
    Run(2.0f);
    ASSERT_NE(Vis().GetLightScene(), nullptr);
    const bool alphaGrid = dynamic_cast<vfx::VFXLightSceneAlphaGrid*>(Vis().GetLightScene()) != nullptr;
    EXPECT_EQ(alphaGrid, kind == Kind::AlphaGrid);
    ASSERT_EQ(Vis().GetLightScene()->m_Lights.size(), 3u);
    for (const vfx::VFXLightObj* light : Vis().GetLightScene()->m_Lights)
      EXPECT_EQ(light->GetMode(), KL3TutorialDefaultVis::kLightMode);
    if (!alphaGrid) {
      // What the handle points to depends on the scene, so it is read as a light map record only
      // when the scene is not an alpha grid.
      const auto* record = static_cast<const vfx::LightingScene::Light*>(
          const_cast<vfx::VFXLightObj*>(Vis().GetLightScene()->m_Lights[0])->GetHandle());
      EXPECT_EQ(record->flagB, KL3TutorialDefaultVis::kLightMode) << "kept in the light map's record";
    }

    // The next step's lights join the fading ones in the same mode.
    board->EndTurn();
    // Two frames let the next step appear while the first step's lights are still fading, so the
    // list holds lights of both.
    Run(2.0f * kFrame);
    ASSERT_EQ(tutorialtest::ShownStep(), "relit");
    // Counts only lights that are not fading out; the size of the list would include those left
    // from the first step.
    size_t lit = 0;
    for (const vfx::VFXLightObj* light : Vis().GetLightScene()->m_Lights) {
      EXPECT_EQ(light->GetMode(), KL3TutorialDefaultVis::kLightMode);
      lit += light->m_FadingOut ? 0u : 1u;
    }
    EXPECT_EQ(lit, 2u) << "its block and the spare light";
    KL3TutorialManager::Instance().Clear();
  }
}

// The box loaded with every other panel before the level's display goes in
// front of that display when its step speaks, so the goal counters never draw
// over it; the board's pass shows it for the interface's pass only.
TEST_F(TutorialVisualsTest, TheTextBoxStandsInFrontOfTheInLevelDisplayForTheInterfacesPass) {
  WriteTextBox();
  m_Dir.Write("ui/hud.ui", "Panel = { Name = \"hud\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
                           "  { Name = \"goal_counter_0\", Pos = { 0.35, 0.12 }, Size = { 0.07, 0.04 } },\n} }\n");
  ui::UIManager& manager = ui::UIManager::Instance();
  // Added before the display, so the box starts out behind it and the index check below can pass
  // only if the step has moved it forward.
  ui::UIWidget* box = manager.AddPanel("ui/tutorial_text.ui");
  ASSERT_NE(box, nullptr);
  box->SetVisible(false);
  ui::UIWidget* hud = manager.AddPanel("ui/hud.ui");
  ASSERT_NE(hud, nullptr);
  hud->SetVisible(true);
  Load(R"({ Name = "speaks", LevelID = 1, TutorialType = "MatchBlocks", LocText = "Welcome",
            TextPosition = "screen[0.3,0.08]", ShowTapToClose = true },)");
  Run(0.5f);
  // The step takes over the panel that is already loaded instead of adding a second one.
  ASSERT_EQ(Vis().GetTextPanel(), box);
  EXPECT_GT(manager.GetPanelIndex(box), manager.GetPanelIndex(hud)) << "in front of the display";
  EXPECT_FALSE(box->IsVisible()) << "takes no press between frames";
  KL3TutorialManager::Instance().Render(board->GetScrollOffset(), board->GetZoom());
  EXPECT_TRUE(box->IsVisible()) << "shown for the interface's pass";
  EXPECT_NEAR(box->GetPosition().x, 0.3f, 1e-6f);
  KL3TutorialManager::Instance().EndInterfacePass();
  EXPECT_FALSE(box->IsVisible());
  EXPECT_TRUE(hud->IsVisible());
}

// The minimap step opens the minimap over the board: its words stand in
// front of it and its arrow points at the minimap's close button, drawn over
// the interface, not under the popup in the board's pass.
TEST_F(TutorialVisualsTest, TheMinimapStepsWordsAndArrowShowOverTheMinimapAtItsCloseButton) {
  WriteTextBox();
  m_Dir.Write("ui/minimap.ui", "Panel = { Name = \"minimap\", Pos = { 0, 0 }, Size = { 1, 1 }, BlockAll = true, Children = {\n"
                               "  { Name = \"close_btn\", Pos = { 0.8, 0.1 }, Size = { 0.06, 0.08 } },\n} }\n");
  // A minimap step of an earlier test without this layout left it marked broken.
  ui::UIManager::Instance().m_BrokenFiles.Clear();
  // Popups live in a shared manager, so any left by an earlier test would upset the count of one
  // below.
  gameflow::UIPopupManager::Instance().Clear();
  Load(R"({ Name = "map", LevelID = 1, TutorialType = "OpenMinimap", LocText = "Close it to go on.",
            TextPosition = "screen[0.3,0.08]", ArrowName = "arrow.png", ArrowPositions = "widget_close_btn[0,-76.8]" },)");
  Run(0.5f);
  kl3test::SettlePopups();
  ASSERT_EQ(Display().GetPopupCount(), 1u);
  ui::UIManager& manager = ui::UIManager::Instance();
  ui::UIWidget* minimap = manager.FindPanel("minimap");
  ASSERT_NE(minimap, nullptr);
  ASSERT_NE(Vis().GetTextPanel(), nullptr);
  EXPECT_GT(manager.GetPanelIndex(Vis().GetTextPanel()), manager.GetPanelIndex(minimap)) << "the words over the map";

  graphics->m_Calls.clear();
  KL3TutorialManager::Instance().Render(board->GetScrollOffset(), board->GetZoom());
  EXPECT_TRUE(graphics->m_Calls.empty()) << "nothing under the popup in the board's pass";
  KL3TutorialManager::Instance().EndInterfacePass();
  EXPECT_FALSE(graphics->m_Calls.empty()) << "the arrow, over the interface";
  ASSERT_EQ(Vis().GetArrows().size(), 1u);
  const math::Vec2 at = Vis().GetArrows()[0]->m_Position;
  const math::Vec2 close = minimap->FindChild("close_btn")->GetPosition();
  // The arrow's offset of -76.8 is a tenth of the screen height upward, hence the button's own x
  // and its y less 0.1.
  EXPECT_NEAR(at.x, close.x, 1e-5f);
  EXPECT_NEAR(at.y, close.y - 0.1f, 1e-5f);
}

TEST_F(TutorialVisualsTest, EachSpeakingStepGivesTheTapHintItsTextOnce) {
  WriteTextBox();
  Load(R"({ Name = "speaks", LevelID = 1, TutorialType = "MatchBlocks", ChainedTutorial = "again",
            LocText = "First words", ShowTapToClose = true },
          { Name = "again", LevelID = 1, TutorialType = "MatchBlocks", LocText = "Second words",
            ShowTapToClose = true },)");
  Run(2 * kFrame);
  ui::UIWidget* panel = Vis().GetTextPanel();
  ASSERT_NE(panel, nullptr);
  // The layout gives tap_exit no text, so whatever is found here was put there by the step. The
  // copy is compared after the second step, when appending would have made it longer.
  const std::string hint = panel->FindChild("tap_exit")->GetText();
  EXPECT_FALSE(hint.empty());
  board->EndTurn();
  Run(2 * kFrame);
  ASSERT_EQ(tutorialtest::ShownStep(), "again");
  EXPECT_EQ(panel->FindChild("tutorial_txt")->GetText(), "Second words");
  EXPECT_EQ(panel->FindChild("tap_exit")->GetText(), hint) << "replaced, not added to";
}

// The text box stands at its step's position unless it would hide a cell the
// step asks for there; then it goes to the top of the screen, or to the
// bottom where the top would hide that cell too.
TEST_F(TutorialVisualsTest, TheTextBoxLeavesTheCellsItsStepAsksForInSightAndOtherwiseStaysAtItsPosition) {
  WriteTextBox();
  struct Area {
    math::Vec2 min, max;
  };
  // The area two rectangles share, zero when they are apart or only touch. Both sides have to be
  // tested: for rectangles apart in both directions, say w = -0.1 and h = -0.2, the bare product
  // would be a positive 0.02.
  const auto overlap = [](const Area& a, const Area& b) {
    const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
  };
  // Board coordinates, which can be compared with the box's screen position only because the
  // Render below uses offset zero and zoom one.
  const auto cell = [&](int32_t x, int32_t y) {
    const wx::WXBlock* block = board->GetBlock(x, y);
    return Area{block->m_Position, block->m_Position + block->m_Size};
  };
  ASSERT_NE(board->GetBlock(1, 1), nullptr);
  const Area asked = cell(1, 1);
  // Puts the box's corner exactly on the cell's corner, so a box left there would cover it. The
  // text has six decimals, which is why the comparisons below allow 1e-6.
  const std::string over = "screen[" + std::to_string(asked.min.x) + "," + std::to_string(asked.min.y) + "]";
  // Three ways a step can ask for a cell, by unlocking, lighting or pointing at it, and a fourth
  // row with the same position and no cell, to show that the box moves for the cell alone.
  struct Case {
    const char* name;
    std::string marks;
    std::string position;
    bool asks;
  } cases[] = {
      {"unlocks", "UnlockedBlocks = \"a[1,1]\"", over, true},
      {"lights", "LightName = \"light.png\", LightPositions = \"block[1,1]\"", over, true},
      {"points at", "ArrowName = \"arrow.png\", ArrowPositions = \"blocktl[1,1]\"", over, true},
      {"asks nothing", "", over, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With no marks the step ends in a spare comma, which Lua accepts in a table.
    Load("{ Name = \"speaks\", LevelID = 1, TutorialType = \"MatchBlocks\", LocText = \"Here\", TextPosition = \"" +
         c.position + "\", " + c.marks + " },");
    Run(0.5f);
    ASSERT_EQ(tutorialtest::ShownStep(), "speaks");
    ui::UIWidget* panel = Vis().GetTextPanel();
    ASSERT_NE(panel, nullptr);
    KL3TutorialManager::Instance().Render(math::Vec2(0.0f, 0.0f), 1.0f);
    const Area box{panel->GetPosition(), panel->GetPosition() + panel->GetSize()};
    // Where the box would stand had it not been moved.
    const Area wanted{asked.min, asked.min + panel->GetSize()};
    if (c.asks) {
      EXPECT_EQ(overlap(box, asked), 0.0f) << "the step's own cell is hidden";
      EXPECT_NEAR(box.min.x, wanted.min.x, 1e-6f) << "moved up or down only";
      // Only two heights are allowed once the box moves: its top edge at 0, or its bottom edge at
      // 1.
      EXPECT_TRUE(box.min.y == 0.0f || std::abs(box.max.y - 1.0f) < 1e-5f) << box.min.y;
    } else {
      EXPECT_NEAR(box.min.x, wanted.min.x, 1e-6f);
      EXPECT_NEAR(box.min.y, wanted.min.y, 1e-6f) << "nothing asked: the step's own position";
    }
    KL3TutorialManager::Instance().EndInterfacePass();
    // Drops the step and its box, so the next row does not begin with this one's words still on
    // show.
    KL3TutorialManager::Instance().Clear();
  }
}

}  // namespace
