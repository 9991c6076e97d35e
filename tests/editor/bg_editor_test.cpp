// The background editor and its own brushes (waypoints, prefabs, tiles,
// layers): opened and closed by F2, driven by keys, clicks and the wheel, the
// scene or prefab written out and read back.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/background/bg_decal.h"
#include "engine/editor/bg_element_brush.h"
#include "engine/editor/spline_brush.h"
#include "engine/editor/vfx_drop_brush.h"
#include "engine/input/key_codes.h"
#include "tests/editor/bg_editor_test_support.h"

namespace {

using background::BGEditor;
using background::BGScene;
using bgeditortest::BGEditorTest;
using editortest::ScriptedDialog;
using math::Vec2;

// Covers the developer switch, the brush table and what closing has to undo. The switch is static
// and outlives a scene, so the test sets it explicitly before each part.
TEST_F(BGEditorTest, F2OpensTheEditorWithItsBrushesAndASecondF2ClosesItShowingTheUIAgain) {
  BGScene::SetDeveloperBuild(false);
  scene = std::make_unique<BGScene>();
  EXPECT_FALSE(Tap(SDLK_F2));
  EXPECT_EQ(scene->GetEditor(), nullptr) << "a release build opens nothing";

  BGScene::SetDeveloperBuild(true);
  OpenScene("Background = { " + Decal("rock", Vec2(0.1f, 0.1f), Vec2(0.1f, 0.1f)) + " }");
  // The static current pointer and the scene's own editor must agree; closing the editor has to
  // clear both, as checked at the end.
  EXPECT_EQ(BGEditor::GetCurrent(), Editor());
  EXPECT_EQ(Editor()->m_HelpText, BGEditor::kHelp);
  EXPECT_EQ(Editor()->m_FileFolder, m_Dir / "user/editor/");
  EXPECT_TRUE(std::filesystem::is_directory(m_Dir / "user/editor")) << "made for the dialogs";
  // The cell is 32 pixels in screen fractions, so the two values differ on the 1000 by 500 test
  // screen: 0.032 across and 0.064 down.
  EXPECT_FLOAT_EQ(Editor()->m_GridCell.x, 32.0f / 1000.0f);
  EXPECT_FLOAT_EQ(Editor()->m_GridCell.y, 32.0f / 500.0f);
  struct Registered {
    const char* name;
    int32_t key;
  };
  // Names and keys in order of registration, which the loop compares by index. A brush added,
  // removed or moved in the editor needs the same change here.
  const std::vector<Registered> table = {{"Spline", '5'},   {"Waypoint", 'W'}, {"Prefab", input::kKeyF1 + 6},
                                         {"Decal", '1'},    {"Background", '2'}, {"Part2D", '3'},
                                         {"Biped", '4'},    {"Softbody", '6'}, {"Drops", '7'},
                                         {"VAnim", '8'},    {"Layers", 'L'}};
  // Asserted before the loop, so that a shorter brush table ends the test and is not indexed past
  // its end.
  ASSERT_EQ(Editor()->m_Brushes.Count(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(Editor()->m_Brushes.ValueAt(static_cast<uint32_t>(i))->m_Name, table[i].name);
    EXPECT_EQ(Editor()->m_Brushes.ValueAt(static_cast<uint32_t>(i))->m_Key, table[i].key) << table[i].name;
  }
  Tap(SDLK_7);
  EXPECT_NE(dynamic_cast<editor::VFXDropBrush*>(Brush()), nullptr) << "the drops brush on 7";
  // Ends the drops brush; otherwise the check that F8 starts no brush would find this one.
  Tap(SDLK_SPACE);

  // F8 has no action: no brush, no dialog, the scene as it was.
  EXPECT_FALSE(Tap(SDLK_F8));
  EXPECT_EQ(Brush(), nullptr);
  EXPECT_TRUE(ScriptedDialog::Get().calls.empty());
  EXPECT_EQ(Count(*scene), 1u);

  // U switches the UI and its input off. The editor is then closed in that state on purpose,
  // because closing has to bring the UI back by itself.
  EXPECT_TRUE(Tap(SDLK_u));
  EXPECT_FALSE(Manager().m_InputEnabled);
  Tap(SDLK_F2);
  EXPECT_EQ(scene->GetEditor(), nullptr);
  EXPECT_EQ(BGEditor::GetCurrent(), nullptr);
  EXPECT_TRUE(Manager().m_InputEnabled) << "closing the editor shows the UI again";
}

// One right click deletes one thing. The same point is clicked twice to show the order: the decal
// covers 0.2 to 0.3 and hides waypoint 1 at 0.25 until it is gone.
TEST_F(BGEditorTest, ARightClickWithoutABrushDeletesTheElementFirstThenALoneWaypointThenAPath) {
  OpenScene("Background = { " + Decal("rock", Vec2(0.2f, 0.2f), Vec2(0.1f, 0.1f)) +
            " }, Waypoints = { { Pos = { 0.25, 0.25 }, ID = 1 }, { Pos = { 0.7, 0.7 }, ID = 2 } },"
            " Paths = { { ID = 4, Nodes = { { 0.1, 0.9 }, { 0.9, 0.9 } } } }");
  ASSERT_EQ(scene->GetWaypoints().size(), 2u);
  EXPECT_FALSE(RightClick(Vec2(0.5f, 0.4f))) << "nothing there";

  EXPECT_TRUE(RightClick(Vec2(0.25f, 0.25f)));
  EXPECT_EQ(Count(*scene), 0u);
  EXPECT_EQ(scene->GetWaypoints().size(), 2u) << "the waypoint under the element stays";
  EXPECT_TRUE(RightClick(Vec2(0.25f, 0.25f)));
  EXPECT_EQ(scene->GetWaypoints().size(), 1u) << "now the lone waypoint goes";
  // The screen is 1000 pixels wide, so 10.0f / 1000.0f is ten pixels. This click and the next
  // bracket the edge of the waypoint's box, which is measured in pixels and not in screen
  // fractions.
  EXPECT_FALSE(RightClick(Vec2(0.7f + 10.0f / 1000.0f, 0.7f))) << "10 pixels off its box";
  EXPECT_TRUE(RightClick(Vec2(0.7f + 2.0f / 1000.0f, 0.7f))) << "inside its 3-pixel box";
  EXPECT_TRUE(scene->GetWaypoints().empty());
  // Halfway between the path's two nodes, so the line itself is hit and not just its ends.
  EXPECT_TRUE(RightClick(Vec2(0.5f, 0.9f)));
  EXPECT_TRUE(scene->GetPaths().empty());

  std::unique_ptr<BGScene> saved = SaveAndReload();
  EXPECT_EQ(Count(*saved), 0u);
  EXPECT_TRUE(saved->GetWaypoints().empty());
  EXPECT_TRUE(saved->GetPaths().empty());
}

// Number 2 is in use, so the first click gets 1 and the second 3. The list is kept in order of
// number, which is why the new waypoint 1 stands at index 0 ahead of the one from the file.
TEST_F(BGEditorTest, TheWaypointBrushAddsTheLowestFreeNumberAndItsRightClickNeverDeletesElements) {
  OpenScene("Background = { " + Decal("rock", Vec2(0.4f, 0.4f), Vec2(0.2f, 0.2f)) +
            " }, Waypoints = { { Pos = { 0.1, 0.1 }, ID = 2 } }");
  Tap(SDLK_w);
  ASSERT_NE(dynamic_cast<background::WayPointBrush*>(Brush()), nullptr);
  EXPECT_TRUE(Brush()->m_HelpText.empty());
  // This point lies on the decal, which must not keep the waypoint from being added.
  Click(Vec2(0.45f, 0.45f));
  Click(Vec2(0.8f, 0.2f));
  ASSERT_EQ(scene->GetWaypoints().size(), 3u);
  EXPECT_EQ(scene->GetWaypoints()[0]->m_ID, 1);
  EXPECT_FLOAT_EQ(scene->GetWaypoints()[0]->m_Pos.x, 0.45f);
  EXPECT_EQ(scene->GetWaypoints()[2]->m_ID, 3);

  // The brush takes each right click, hit or miss. If it passed a miss on, the editor's own right
  // click would delete the decal under the pointer.
  EXPECT_TRUE(RightClick(Vec2(0.5f, 0.5f))) << "taken, over the element and away from waypoints";
  EXPECT_EQ(Count(*scene), 1u);
  EXPECT_EQ(scene->GetWaypoints().size(), 3u);
  EXPECT_TRUE(RightClick(Vec2(0.8f, 0.2f)));
  EXPECT_EQ(scene->GetWaypoints().size(), 2u);

  std::unique_ptr<BGScene> saved = SaveAndReload();
  ASSERT_EQ(saved->GetWaypoints().size(), 2u);
  EXPECT_EQ(saved->GetWaypoints()[0]->m_ID, 1);
  EXPECT_NEAR(saved->GetWaypoints()[0]->m_Pos.y, 0.45f, 1e-5f);
  EXPECT_EQ(saved->GetWaypoints()[1]->m_ID, 2);
  EXPECT_EQ(Count(*saved), 1u);
}

// The region needs two clicks and then a file name. Cancelling the dialog undoes neither the brush
// nor the first corner, so the user can repeat the second click alone.
TEST_F(BGEditorTest, ThePrefabBrushFixesACornerKeepsItThroughACancelledDialogAndWritesTheRegion) {
  OpenScene("Background = { " + Decal("inside", Vec2(0.2f, 0.2f), Vec2(0.1f, 0.1f)) +
            Decal("outside", Vec2(0.8f, 0.8f), Vec2(0.1f, 0.1f)) + " }");
  Tap(SDLK_F7);
  auto* brush = dynamic_cast<background::PrefabSaveBrush*>(Brush());
  ASSERT_NE(brush, nullptr);
  // Right on the decal "inside", which would be deleted if the click reached the editor.
  EXPECT_TRUE(RightClick(Vec2(0.25f, 0.25f))) << "taken, deleting nothing";
  EXPECT_EQ(Count(*scene), 2u);

  Click(Vec2(0.1f, 0.1f));
  EXPECT_TRUE(brush->m_CornerFixed);
  EXPECT_TRUE(ScriptedDialog::Get().calls.empty()) << "the first click only fixes the corner";
  Click(Vec2(0.5f, 0.5f));  // cancelled: no answer queued
  ASSERT_EQ(ScriptedDialog::Get().calls.size(), 1u);
  const ScriptedDialog::Call& call = ScriptedDialog::Get().calls[0];
  EXPECT_TRUE(call.save);
  EXPECT_EQ(call.title, "Save Prefab File");
  EXPECT_EQ(call.extension, "lua");
  EXPECT_EQ(call.folder, m_Dir / "user/editor/");
  // Compared with the pointer taken at the start, so a new brush of the same class would not pass.
  ASSERT_EQ(Brush(), brush) << "kept";
  EXPECT_TRUE(brush->m_CornerFixed);
  EXPECT_FLOAT_EQ(brush->m_First.x, 0.1f);

  const std::string path = m_Dir / "prefab.lua";
  // The scripted dialog hands out queued answers, and an empty queue counts as cancelled. The
  // answer must therefore be queued before the click that opens the dialog.
  ScriptedDialog::Get().answers.push_back(path);
  Click(Vec2(0.5f, 0.5f));
  EXPECT_EQ(ScriptedDialog::Get().calls.size(), 2u);
  EXPECT_EQ(Brush(), nullptr) << "done once written";
  std::unique_ptr<BGScene> prefab = Reload(path);
  // The region runs from 0.1 to 0.5 on both axes, so "inside" at 0.2 is written and "outside" at
  // 0.8 is not.
  ASSERT_EQ(Count(*prefab), 1u);
  const background::BGElement* e = All(*prefab)[0];
  EXPECT_EQ(e->GetResourceName(), "pic.png");
  // Positions are stored relative to the second corner, so an element up and left of it gets
  // negative values: 0.2 - 0.5 = -0.3.
  EXPECT_NEAR(e->m_Pos.x, 0.2f - 0.5f, 1e-5f) << "relative to the far corner";
  EXPECT_EQ(Count(*scene), 2u) << "the scene keeps its elements";
}

// Goes through three states in turn: no background, a grid of one tile, and a background image
// without a grid. The right click answers differently in the last two, so the order of the steps
// matters.
TEST_F(BGEditorTest, OnASceneWithoutTilesTheFirstPickBecomesTheOneTileAndARightClickRemovesIt) {
  ListPanels();
  std::vector<uint32_t> texels(64 * 32, 0xFF336699u);
  std::filesystem::create_directories(m_Dir / "backgrounds");
  // A picture of 64 by 32 pixels, so that the tile size derived from it below can be told from a
  // default.
  WriteImage("backgrounds/stone.tga", gpu::eImageFileFormat::Tga, texels, 64, 32, false);
  Solid("backgrounds/moss.png", 8, 8);
  OpenScene("");
  ASSERT_FALSE(scene->HasTiles());
  Tap(SDLK_2);
  auto* brush = dynamic_cast<background::BackgroundBrush*>(Brush());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->m_Name, "Background");
  EXPECT_EQ(brush->m_HelpText, "Toggle [CTRL] to change placement mode. Currently  SINGLE TILE");
  auto* list = dynamic_cast<editor::UISpriteSet*>(Editor()->GetSelection());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_Title, "Backgrounds");
  ASSERT_EQ(list->GetEntries().size(), 2u);
  EXPECT_EQ(list->GetEntries()[0], "backgrounds/stone.tga") << "the TGA files first";

  // Picked from the list by its picture.
  const ui::UIWidget* picture = list->GetCell(0).m_Picture;
  ASSERT_NE(picture, nullptr);
  const Vec2 at = picture->GetPosition() + picture->GetSize() * 0.5f;
  // Pressed and released through the UI manager at the picture's centre, so the list's own hit
  // test and its call to the brush are covered, unlike in tests that call OnSelect.
  Manager().MouseButtonPressed(at, 0);
  Manager().MouseButtonReleased(at, 0);
  Frame();
  ASSERT_TRUE(scene->HasTiles());
  EXPECT_EQ(scene->GetColumns(), 1);
  EXPECT_EQ(scene->GetRows(), 1);
  // The tile takes the picture's own width in pixels over the screen width: 64 / 1000 = 0.064.
  EXPECT_FLOAT_EQ(scene->m_TileSize.x, 64.0f / 1000.0f);
  ASSERT_NE(scene->TileAt(0, 0), nullptr);
  EXPECT_EQ(scene->TileAt(0, 0)->m_Img, "backgrounds/stone.tga");
  EXPECT_NE(scene->TileAt(0, 0)->m_Sprite.GetImage(), nullptr) << "the TGA loads";
  EXPECT_EQ(brush->m_Name, "backgrounds/stone.tga");
  EXPECT_TRUE(brush->m_Preview.HoldsImage());

  std::unique_ptr<BGScene> saved = SaveAndReload("tiled.lua");
  ASSERT_TRUE(saved->HasTiles());
  EXPECT_EQ(saved->TileAt(0, 0)->m_Img, "backgrounds/stone.tga");

  // Saving ended the brush, so it is started again and its pointer fetched anew below; the old one
  // must not be used.
  Tap(SDLK_2);
  Tap(SDLK_v);  // the list hidden: clicks reach the brush
  brush = dynamic_cast<background::BackgroundBrush*>(Brush());
  ASSERT_NE(brush, nullptr);
  EXPECT_FALSE(RightClick(Vec2(0.01f, 0.01f))) << "a grid: the cell is cleared, the click not taken";
  EXPECT_EQ(scene->TileAt(0, 0)->m_Img, "");
  // Clearing the cell left an empty grid standing. Setting an image and then freeing the tiles
  // brings the scene to the state without a grid that the next click needs.
  scene->SetBackgroundImage("backgrounds/stone.tga");
  ASSERT_TRUE(scene->HasTiles());
  scene->FreeTiles();
  EXPECT_TRUE(RightClick(Vec2(0.01f, 0.01f))) << "no grid: the background is cleared";
  EXPECT_FALSE(scene->HasTiles());
  // Written under a second name, so this reload cannot pick up the file with the tile.
  saved = SaveAndReload("cleared.lua");
  EXPECT_FALSE(saved->HasTiles());
}

TEST_F(BGEditorTest, TheBackgroundBrushPaintsByModeTurnsAndResizesTheGrid) {
  Solid("a.png", 8, 8);
  Solid("b.png", 8, 8);
  // One column and two rows of cells 0.1 wide and 0.2 high, so the grid covers 0 to 0.1 across and
  // 0 to 0.4 down.
  OpenScene("Info = { Width = 1, Height = 2, TileSize = { 0.1, 0.2 } },"
            " BackgroundTiles = { { Img = 'a.png', x = 0, y = 0 }, { Img = 'a.png', x = 0, y = 1 } }");
  Tap(SDLK_2);
  auto* brush = dynamic_cast<background::BackgroundBrush*>(Brush());
  ASSERT_NE(brush, nullptr);
  // The image list is hidden so that the clicks below go to the brush and not to the list.
  Tap(SDLK_v);
  brush->OnSelect("b.png");
  EXPECT_EQ(scene->GetColumns(), 1) << "a grid stays when an image is picked";

  // Left turns a quarter down (wrapping to 3), the wheel a quarter up.
  EXPECT_FALSE(Tap(SDLK_LEFT));
  EXPECT_EQ(brush->m_Rotation, 3);
  Wheel(1);
  Wheel(1);
  // Two steps up from 3 pass through 0: 3, 0, 1.
  EXPECT_EQ(brush->m_Rotation, 1);
  // Row 0.3 / 0.2 = 1.5, cut to 1, and column 0.05 / 0.1 cut to 0. The tile also stores the
  // brush's rotation of 1.
  Click(Vec2(0.05f, 0.3f));
  EXPECT_EQ(scene->TileAt(0, 1)->m_Img, "b.png");
  EXPECT_EQ(scene->TileAt(0, 1)->m_Rot, 1);
  EXPECT_EQ(scene->TileAt(0, 0)->m_Img, "a.png") << "single tile";

  // Resize mode: Shift+Left on one column is taken and changes nothing.
  EXPECT_TRUE(Tap(SDLK_m));
  EXPECT_EQ(brush->m_HelpText, background::BackgroundBrush::kResizeHelp);
  // Shift removes a line on the arrow's side and Ctrl adds one there. The last column cannot be
  // removed, yet the key still counts as taken.
  EXPECT_TRUE(TapWith(SDLK_LSHIFT, SDLK_LEFT));
  EXPECT_EQ(scene->GetColumns(), 1);
  EXPECT_EQ(brush->m_Rotation, 1) << "no turns while resizing";
  EXPECT_FALSE(Tap(SDLK_RIGHT)) << "an arrow without Ctrl or Shift is not taken";
  struct Step {
    SDL_Keycode modifier, key;
    int32_t columns, rows;
  };
  // The steps build on each other from 1 by 2, so they cannot be reordered. The painted tile goes
  // from (0, 1) to (1, 1) with the column added on the left and to (1, 0) with the top row
  // removed.
  for (const Step& s : {Step{SDLK_LCTRL, SDLK_LEFT, 2, 2}, Step{SDLK_LCTRL, SDLK_DOWN, 2, 3},
                        Step{SDLK_LSHIFT, SDLK_UP, 2, 2}, Step{SDLK_LCTRL, SDLK_RIGHT, 3, 2}}) {
    EXPECT_TRUE(TapWith(s.modifier, s.key));
    EXPECT_EQ(scene->GetColumns(), s.columns);
    EXPECT_EQ(scene->GetRows(), s.rows);
  }
  // A column came in on the left, a row went at the top: the painted cell is now (1, 0).
  EXPECT_EQ(scene->TileAt(1, 0)->m_Img, "b.png");
  EXPECT_EQ(scene->TileAt(0, 0)->m_Img, "");
  Click(Vec2(0.05f, 0.05f));
  EXPECT_EQ(scene->TileAt(0, 0)->m_Img, "") << "clicks paint nothing while resizing";

  // Back to placing: the mode moved on from single tile to an entire column.
  EXPECT_TRUE(Tap(SDLK_m));
  EXPECT_EQ(brush->m_HelpText, "Toggle [CTRL] to change placement mode. Currently  ENTIRE COLUMN");
  // Column 0.25 / 0.1 cut to 2, the one added on the right. Both of its rows are painted, and its
  // neighbour at (1, 1) stays empty.
  Click(Vec2(0.25f, 0.05f));
  EXPECT_EQ(scene->TileAt(2, 0)->m_Img, "b.png");
  EXPECT_EQ(scene->TileAt(2, 1)->m_Img, "b.png");
  EXPECT_EQ(scene->TileAt(1, 1)->m_Img, "");
  // Two taps because another mode lies between the entire column and all tiles.
  Tap(SDLK_LCTRL);
  Tap(SDLK_LCTRL);
  EXPECT_EQ(brush->m_HelpText, "Toggle [CTRL] to change placement mode. Currently  ALL TILES");
  Click(Vec2(0.05f, 0.05f));

  std::unique_ptr<BGScene> saved = SaveAndReload();
  // The size is asserted first because TileAt below is read for each cell of a 3 by 2 grid.
  ASSERT_EQ(saved->GetColumns(), 3);
  ASSERT_EQ(saved->GetRows(), 2);
  for (int32_t x = 0; x < 3; ++x) {
    for (int32_t y = 0; y < 2; ++y) EXPECT_EQ(saved->TileAt(x, y)->m_Img, "b.png") << x << "," << y;
  }
}

// The decals cover 0.2 to 0.4 and 0.3 to 0.5, so 0.35 lies in both and 0.8 in neither. One starts
// in each of the scene's two lists, which lets the test move one across zero.
TEST_F(BGEditorTest, TheLayerBrushSelectsOnlyWhatIsUnderThePointerAndMovesItAcrossZero) {
  OpenScene("Background = { " + Decal("low", Vec2(0.2f, 0.2f), Vec2(0.2f, 0.2f), -0.5f) +
            Decal("high", Vec2(0.3f, 0.3f), Vec2(0.2f, 0.2f), 3.0f) + " }");
  Tap(SDLK_l);
  auto* brush = dynamic_cast<background::LayerBrush*>(Brush());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->m_HelpText, background::LayerBrush::kHelp);

  MoveTo(Vec2(0.8f, 0.8f));
  Frame();
  // An index of -1 stands for no candidate, so it has to be checked before it is used on
  // m_Candidates.
  EXPECT_EQ(brush->m_Index, -1);
  Click(Vec2(0.8f, 0.8f));
  EXPECT_EQ(brush->m_Selected, nullptr);
  // With nothing selected the arrows are still taken but change no layer.
  EXPECT_TRUE(Tap(SDLK_UP));
  EXPECT_TRUE(Tap(SDLK_DOWN));
  EXPECT_EQ(scene->GetBackElements().size(), 1u);
  EXPECT_FLOAT_EQ(scene->GetBackElements()[0]->m_Sort, -0.5f);

  // Both under the pointer: the front one first, the wheel steps to the other.
  MoveTo(Vec2(0.35f, 0.35f));
  Frame();
  ASSERT_EQ(brush->m_Candidates.size(), 2u);
  EXPECT_EQ(brush->m_Candidates[brush->m_Index]->m_ID, "high");
  Wheel(1);
  EXPECT_EQ(brush->m_Candidates[brush->m_Index]->m_ID, "low");
  Wheel(1);
  EXPECT_EQ(brush->m_Candidates[brush->m_Index]->m_ID, "high") << "wraps";
  // Right steps through the candidates and reports the key as not taken, while Up and Down are
  // taken.
  EXPECT_FALSE(Tap(SDLK_RIGHT));
  EXPECT_EQ(brush->m_Candidates[brush->m_Index]->m_ID, "low") << "Right steps too";
  // The click selects the candidate at the current index, here "low", and not simply the front
  // one.
  Click(Vec2(0.35f, 0.35f));
  ASSERT_NE(brush->m_Selected, nullptr);
  EXPECT_EQ(brush->m_Selected->m_ID, "low");
  // One step is 1, so -0.5 becomes 0.5. Crossing zero moves the element from the back list to the
  // front list.
  EXPECT_TRUE(Tap(SDLK_UP));
  EXPECT_TRUE(scene->GetBackElements().empty()) << "0.5 is in the front list";
  ASSERT_EQ(scene->GetFrontElements().size(), 2u);
  // The front list is kept in rising order of layer, so 0.5 goes in before 3.
  EXPECT_EQ(scene->GetFrontElements()[0]->m_ID, "low");
  TapWith(SDLK_LALT, SDLK_UP);
  EXPECT_FLOAT_EQ(brush->m_Selected->m_Sort, 1.5f) << "Alt makes no step of 10 here";

  std::unique_ptr<BGScene> saved = SaveAndReload();
  ASSERT_EQ(saved->GetFrontElements().size(), 2u);
  EXPECT_EQ(saved->GetFrontElements()[0]->m_ID, "low");
  EXPECT_FLOAT_EQ(saved->GetFrontElements()[0]->m_Sort, 1.5f);
}

// Ending the brush is what hands the spline to the scene; the clicks alone add no path.
TEST_F(BGEditorTest, ASplineEndedWithSpaceBecomesTheScenesNextPath) {
  OpenScene("Paths = { { ID = 3, Nodes = { { 0.1, 0.1 }, { 0.2, 0.1 } } } }");
  Tap(SDLK_5);
  ASSERT_NE(dynamic_cast<editor::SplineBrush*>(Brush()), nullptr);
  Click(Vec2(0.2f, 0.5f));
  Click(Vec2(0.5f, 0.6f));
  Click(Vec2(0.8f, 0.5f));
  Tap(SDLK_SPACE);
  ASSERT_EQ(scene->GetPaths().size(), 2u);
  // One above the path number in the file, 3 + 1 = 4. Waypoints differ: they would fill the free
  // number 1 first.
  EXPECT_EQ(scene->GetPaths()[1]->m_ID, 4);
  std::unique_ptr<BGScene> saved = SaveAndReload();
  ASSERT_EQ(saved->GetPaths().size(), 2u);
  // Three clicks give three points, and the reload shows that they are stored with the path.
  EXPECT_EQ(saved->GetPaths()[1]->m_Spline.GetPointCount(), 3);
}

}  // namespace
