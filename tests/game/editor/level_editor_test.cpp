// The game's level editor over a game board of cleared floor tiles: brushes
// are made by their keys as the board hands keys on, the pointer is given in
// the board's units (origin 0, scale 1), and what a brush did is saved
// through the board's own level file and read back into a fresh board.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/board_video.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/water.h"
#include "demos/bms/board/well.h"
#include "demos/bms/editor/level_editor.h"
#include "engine/editor/editor_textselect.h"
#include "engine/input/key_codes.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/vfs/vfs.h"
#include "tests/game/board/walker_fixture.h"
#include "tests/game/board/well_fixture.h"
#include "tests/platform/held_keys.h"
#include "tests/vfs/archive_fixture.h"

namespace {

using welltest::WellTest;

// Shared base for the editor tests below. A test makes a board with Open, picks a brush with Key,
// moves the pointer with PointAt, drives the brush directly and then checks the board itself or
// the copy from Reloaded.
class KL3LevelEditorTest : public WellTest {
 protected:
  // The editor-key switch, the backup folder and the mounted archives are process-wide, so they
  // are put back here; otherwise one test's archives or developer keys would still be there for
  // the next. The base teardown runs last.
  void TearDown() override {
    KL3Well::SetEditorKeys(false);
    wx::WXWell::SetEditorBackupFolder("");
    vfs::VFS::Instance().UnmountAll();
    WellTest::TearDown();
  }
  // The board has to exist first because the editor is built on its raw pointer. Setting m_Editor
  // is what lets Editor, Key and PointAt work, so call Open before them.
  KL3WellEditor& Open(int32_t w, int32_t h) {
    MakeBoard(w, h);
    auto* editor = new KL3WellEditor(board.get());
    board->m_Editor = editor;
    return *editor;
  }
  KL3WellEditor& Editor() const { return *static_cast<KL3WellEditor*>(board->m_Editor); }
  // Goes through the editor's own key handling, so the key-to-brush mapping is tested too. The
  // result is null when the key made no brush or one of another type, which is why callers assert
  // on it before use.
  template <typename Brush>
  Brush* Key(int32_t key) {
    Editor().OnKeyDown(key);
    return dynamic_cast<Brush*>(Editor().GetBrush());
  }
  // Aims at the middle of the cell, half a cell in from its corner, so rounding at an edge cannot
  // pick a neighbour. It moves just the pointer: tests of area brushes call CollectTiles
  // afterwards to refresh m_Tiles.
  void PointAt(int32_t x, int32_t y) {
    Editor().OnPointerMoved(board->m_Tiles.GetCellPosition(x, y) + board->m_Tiles.m_CellSize * 0.5f);
  }
  // Turns tiles into text such as "2,3", keeping their order, so a comparison also checks the
  // order of collection and a failure prints readable cells.
  static std::vector<std::string> Cells(const std::vector<KL3Tile*>& tiles) {
    std::vector<std::string> cells;
    for (const KL3Tile* t : tiles) cells.push_back(std::to_string(t->m_X) + "," + std::to_string(t->m_Y));
    return cells;
  }
  // The board saved as a level file and read into a fresh board.
  std::unique_ptr<KL3Well> Reloaded() {
    // The checks here are EXPECT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value. After a failed save or load the caller still gets a board, though perhaps
    // not a filled one.
    const std::string path = m_Dir / "edited.lua";
    EXPECT_TRUE(board->SaveToFile(path));
    auto copy = std::make_unique<KL3Well>();
    EXPECT_TRUE(copy->Load(path));
    return copy;
  }
};

TEST_F(KL3LevelEditorTest, RadiusPicksTheRoundSetAndStopsAtEight) {
  Open(12, 12);
  auto* web = Key<KL3CoverBrush>('4');
  ASSERT_NE(web, nullptr);
  PointAt(3, 3);
  web->CollectTiles();
  EXPECT_EQ(Cells(web->m_Tiles), (std::vector<std::string>{"2,2", "3,2", "2,3", "3,3"}))
      << "radius 1 is a 2x2 block up and left";
  web->OnLeftPress();

  web->OnKey(input::kKeyDown);
  EXPECT_EQ(web->m_Radius, 0);
  // A second Down at radius 0 shows that the radius stops there and does not go negative.
  web->OnKey(input::kKeyDown);
  EXPECT_EQ(web->m_Radius, 0);
  PointAt(8, 8);
  web->CollectTiles();
  EXPECT_EQ(Cells(web->m_Tiles), (std::vector<std::string>{"8,8"}));
  web->OnLeftPress();
  // Ten presses from 0 overshoot the limit on purpose; the key still counts as handled once the
  // radius has stopped growing. No click follows, so the large radius leaves no webs behind.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(web->OnKey(input::kKeyUp));
  EXPECT_EQ(web->m_Radius, KL3TileSetBrush::kMaxRadius);

  auto copy = Reloaded();
  int webs = 0;
  // Four webs from the 2x2 block and one from radius 0 make five. The total rules out stray webs,
  // and the loop after it checks that the five are in the right cells.
  for (const KL3Tile& tile : copy->m_Tiles.m_Tiles) webs += tile.HasWeb() ? 1 : 0;
  EXPECT_EQ(webs, 5);
  for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {2, 3}, {3, 3}, {8, 8}})
    EXPECT_TRUE(copy->m_Tiles.GetTile(x, y)->HasWeb()) << x << "," << y;
}

TEST_F(KL3LevelEditorTest, UpAndDownMoveEveryAreaBrushByOne) {
  Open(6, 6);
  // Brushes start at radius 1, so one Up gives 2 and two Downs give 0. The arrows go to the editor
  // and not to the brush, which shows that the editor passes them on.
  for (int32_t key : {'2', '3', '4', '7', '8'}) {
    auto* brush = Key<KL3TileSetBrush>(key);
    ASSERT_NE(brush, nullptr) << key;
    EXPECT_TRUE(brush->UsesPointerCamera());
    Editor().OnKeyDown(input::kKeyUp);
    EXPECT_EQ(brush->m_Radius, 2) << key;
    Editor().OnKeyDown(input::kKeyDown);
    Editor().OnKeyDown(input::kKeyDown);
    EXPECT_EQ(brush->m_Radius, 0) << key;
  }
}

TEST_F(KL3LevelEditorTest, LayerModeKeepsItsLayerWithinZeroToFiveAndSetsIt) {
  Open(6, 6);
  // Keys '3' and '2' both make a KL3TileBrush; m_LayerMode tells them apart. With '3' a press sets
  // the chosen layer, with '2' it raises the layer by one.
  auto* layers = Key<KL3TileBrush>('3');
  ASSERT_NE(layers, nullptr);
  EXPECT_TRUE(layers->m_LayerMode);
  EXPECT_TRUE(layers->PaintsWhileHeld());
  EXPECT_TRUE(layers->OnKey(input::kKeyLeft));
  EXPECT_EQ(layers->m_Layer, 0);
  layers->OnKey(input::kKeyLeft);
  EXPECT_EQ(layers->m_Layer, 0);
  // Seven steps right from layer 0 would reach 7, so ending at 5 proves the upper limit.
  for (int i = 0; i < 7; ++i) layers->OnKey(input::kKeyRight);
  EXPECT_EQ(layers->m_Layer, 5);
  layers->m_Layer = 3;
  // Radius 0 keeps the press to the pointer's cell, so the neighbouring tiles stay cleared for the
  // later checks.
  layers->m_Radius = 0;
  PointAt(1, 1);
  layers->CollectTiles();
  layers->OnLeftPress();
  EXPECT_EQ(Tile(1, 1).m_Layer, 3);

  auto* raise = Key<KL3TileBrush>('2');
  ASSERT_NE(raise, nullptr);
  EXPECT_FALSE(raise->PaintsWhileHeld());
  raise->m_Radius = 0;
  PointAt(1, 1);
  raise->CollectTiles();
  raise->OnLeftPress();
  // The layer brush left this tile at 3, so one raise makes it 4.
  EXPECT_EQ(Tile(1, 1).m_Layer, 4);
  PointAt(2, 2);
  raise->CollectTiles();
  raise->OnLeftPress();
  EXPECT_EQ(Tile(2, 2).m_Layer, 0) << "a cleared tile stays cleared";
  // Cell (4, 4) gets a block so that erasing has both a tile and its content to remove.
  ASSERT_TRUE(board->PlaceBlock(Block("token_red"), 4, 4, false));
  PointAt(4, 4);
  raise->CollectTiles();
  // The target is the collected tile (4, 4); the position passed in is just a default vector.
  EXPECT_TRUE(raise->OnRightClick(math::Vec2()));
  EXPECT_TRUE(Tile(4, 4).IsHole());
  EXPECT_EQ(board->GetBlock(4, 4), nullptr) << "the block on an erased tile goes";

  auto copy = Reloaded();
  EXPECT_EQ(copy->m_Tiles.GetTile(1, 1)->m_Layer, 4);
  // An erased tile may come back as no tile or as a hole, and both count. The null test has to
  // stand first, as the second half dereferences the tile.
  EXPECT_TRUE(copy->m_Tiles.GetTile(4, 4) == nullptr || copy->m_Tiles.GetTile(4, 4)->IsHole());
}

TEST_F(KL3LevelEditorTest, WaterWaitsForACornerInAnotherColumnAndRow) {
  Open(6, 6);
  auto* water = Key<KL3WaterBrush>('5');
  ASSERT_NE(water, nullptr);
  PointAt(1, 1);
  // The first press fixes the start corner at (1, 1), and m_AwaitingStart turns false.
  water->OnLeftPress();
  EXPECT_FALSE(water->m_AwaitingStart);
  // (1, 4) shares the start's column and (4, 1) shares its row, so neither spans an area. Both
  // presses are ignored and the brush keeps waiting with the same start.
  PointAt(1, 4);
  water->OnLeftPress();
  PointAt(4, 1);
  water->OnLeftPress();
  EXPECT_TRUE(board->m_Waters.empty());
  EXPECT_FALSE(water->IsDone());
  water->OnSelect("GREEN");
  EXPECT_EQ(water->m_Color, 1);
  // (4, 4) differs from the start in column and row, so this press makes the water and finishes
  // the brush. Cell (2, 3) lies between the two corners.
  PointAt(4, 4);
  water->OnLeftPress();
  ASSERT_EQ(board->m_Waters.size(), 1u);
  EXPECT_TRUE(water->IsDone());
  EXPECT_TRUE(board->m_Waters[0]->IsWaterCell(2, 3));
  // An unknown colour name does not keep the last choice: m_Color goes from 1 to 2.
  water->OnSelect("no such colour");
  EXPECT_EQ(water->m_Color, 2);

  auto copy = Reloaded();
  ASSERT_EQ(copy->m_Waters.size(), 1u);
  EXPECT_TRUE(copy->m_Waters[0]->IsWaterCell(2, 3));
}

TEST_F(KL3LevelEditorTest, BordersAreOfferedByTheirClosedPieceAndCutAtTheFirstUnderscore) {
  // The empty middle entry must be skipped, not turned into a bare "_closed".
  m_Dir.Write("infos/borders.lua", "Borders = { \"wall1\", \"\", \"wall2\" }\n");
  std::vector<std::string> sprites;
  ASSERT_TRUE(KL3SetBorder::ReadBorderSprites(KL3WellEditor::kBordersFile, sprites));
  EXPECT_EQ(sprites, (std::vector<std::string>{"wall1_closed", "wall2_closed"}));
  // "rock_wall_closed" becomes "rock", not "rock_wall", because the first underscore cuts. "_odd"
  // stays whole, since a cut at its start would leave an empty name, and "plain" has nothing to
  // cut.
  for (auto [entry, border] : {std::pair{"wall1_closed", "wall1"}, {"rock_wall_closed", "rock"}, {"_odd", "_odd"},
                               {"plain", "plain"}})
    EXPECT_EQ(KL3SetBorder::BorderFromSprite(entry), border) << entry;
  std::vector<std::string> none;
  EXPECT_FALSE(KL3SetBorder::ReadBorderSprites("infos/missing.lua", none));

  Open(6, 6);
  // The list is emptied before 'W' is pressed, so the chooser finds nothing to offer when it is
  // made.
  m_Dir.Write("infos/borders.lua", "Borders = { }\n");
  KL3SetBorder* empty = Key<KL3SetBorder>('W');
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->IsDone()) << "no border: the chooser ends at its next tick";
  // The tick drops the finished brush from the editor, so the pointer kept above must not be used
  // after it.
  Editor().Tick(wxtest::kDt);
  EXPECT_EQ(Editor().GetBrush(), nullptr);
  // A chooser made by hand can be given a selection directly, even though the border file is empty
  // by now.
  KL3SetBorder chooser(&Editor());
  chooser.OnSelect("wall2_closed");
  EXPECT_EQ(board->m_BorderName, "wall2");
  EXPECT_TRUE(chooser.IsDone());
}

// A video script with settings and no objects, which is enough for the loader to give a non-null
// m_Video.
constexpr const char* kEmptyVideo = "VideoSettings = { AbsoluteRes = 1 }\nVideoObjects = { }\n";

// Takes base names without folder or extension. Call it before the key that makes the video brush,
// because the brush's list is filled from the files present then.
void WriteVideos(const testutil::TempDir& dir, std::initializer_list<const char*> names) {
  std::filesystem::create_directories(dir / "cutscenes");
  for (const char* name : names) dir.Write(std::string("cutscenes/") + name + ".lua", kEmptyVideo);
}

TEST_F(KL3LevelEditorTest, VideoBrushPlacesScalesAndRemovesVideosThatTheLevelFileKeeps) {
  WriteVideos(m_Dir, {"glow_a", "glow_b"});
  Open(6, 6);
  auto* brush = Key<KL3VideoBrush>('6');
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->m_HelpText, KL3VideoBrush::kHelp);
  EXPECT_TRUE(brush->UsesPointerCamera());
  auto* list = dynamic_cast<editor::TextSelect*>(Editor().GetSelection());
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names = list->GetEntries();
  // The order in which a directory is listed is not fixed, so the names are sorted before
  // comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"glow_a", "glow_b"})) << "base names of the cutscenes";
  KL3VisVideo* preview = brush->GetVideoPreview();
  ASSERT_NE(preview, nullptr) << "a board visual of kind video";
  EXPECT_EQ(preview->m_TypeName, KL3VisVideo::kKindName);
  brush->OnSelect("glow_b");
  EXPECT_EQ(preview->m_FileName, "glow_b");
  EXPECT_NE(preview->m_Video, nullptr) << "the preview plays the chosen video";

  // Without Ctrl the preview follows the pointer's cell; with it, moving
  // right and down by a cell enlarges it by the mean of the cell's sides.
  PointAt(1, 1);
  // Rendering is what moves the preview to the pointer's cell, so the position is checked after
  // it.
  brush->Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(preview->m_X, 1);
  EXPECT_EQ(preview->m_Y, 1);
  const math::Vec2 cell = board->m_Tiles.m_CellSize;
  {
    // The held key is limited to this block, because the placing clicks further down need the
    // preview to follow the pointer again.
    testutil::HeldKeys keys;
    keys.Hold(SDLK_LCTRL, true);
    PointAt(2, 2);
    brush->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    // The pointer went from the middle of (1, 1) to the middle of (2, 2), one cell width right and
    // one height down. With sides of 0.06 and 0.04, for example, the scale would become 1.05.
    EXPECT_NEAR(preview->m_Scale, 1.0f + (cell.x + cell.y) * 0.5f, 1e-5f);
    EXPECT_EQ(preview->m_X, 1) << "scaling keeps the preview in place";
    // Starting from a small scale, the move two cells up and left shrinks it down to the lower
    // limit.
    preview->m_Scale = 0.1f;
    PointAt(0, 0);
    brush->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(preview->m_Scale, KL3VideoBrush::kMinScale) << "never through zero";
    // A scale other than the default 1 lets the check after reloading tell a saved value from a
    // fallback.
    preview->m_Scale = 1.5f;
  }

  PointAt(3, 2);
  // The press places the preview object itself on (3, 2) and makes a new one for the next click,
  // so the old pointer now means a placed video and is still read below.
  brush->OnLeftPress();
  ASSERT_NE(brush->GetVideoPreview(), nullptr);
  EXPECT_NE(brush->GetVideoPreview(), preview) << "a fresh preview";
  EXPECT_EQ(brush->GetVideoPreview()->m_FileName, "glow_b") << "of the same video";
  PointAt(4, 4);
  brush->OnLeftPress();
  // A tick of zero length brings the object list up to date without letting time pass. Two items
  // are the two placed videos; the waiting preview is not counted.
  board->m_Objects.Tick(0.0f);
  ASSERT_EQ(board->m_Objects.Items().size(), 2u);
  EXPECT_EQ(preview->m_X, 3);
  EXPECT_EQ(preview->m_Y, 2);

  // The pointer is still on (4, 4), so the second video is removed and the one on (3, 2) is left
  // to be saved.
  EXPECT_TRUE(brush->OnRightClick(math::Vec2())) << "the video on the pointer's cell goes";
  PointAt(0, 0);
  EXPECT_FALSE(brush->OnRightClick(math::Vec2())) << "no video there: the board editor's click follows";
  EXPECT_TRUE(brush->OnKey(input::kKeyReturn));
  EXPECT_NE(Editor().GetSelection(), nullptr) << "Enter opens the list again";

  auto copy = Reloaded();
  // One item shows that neither the removed video nor the brush's preview reached the level file.
  ASSERT_EQ(copy->m_Objects.Items().size(), 1u);
  auto* video = dynamic_cast<KL3VisVideo*>(copy->m_Objects.Items().front());
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->m_X, 3);
  EXPECT_EQ(video->m_Y, 2);
  EXPECT_EQ(video->m_FileName, "glow_b");
  EXPECT_FLOAT_EQ(video->m_Scale, 1.5f);
  EXPECT_NE(video->m_Video, nullptr) << "the loaded level shows it again";
}

TEST_F(KL3LevelEditorTest, VideoListShowsPackedThenLooseCutscenesEachOnce) {
  // Archives first in their search order, then the disk; a loose copy of a
  // packed cutscene (in another case) is the same file to the loader.
  vfs::VFS& files = vfs::VFS::Instance();
  // Only glow_b belongs in the list from this archive: notes.txt is not a script and glow_x lies
  // in another folder.
  ASSERT_NE(files.AddArchive(testutil::WriteBytes(m_Dir / "a.arc", testutil::BuildArchive({
                                                      {"cutscenes/glow_b.lua", kEmptyVideo},
                                                      {"cutscenes/notes.txt", "x"},
                                                      {"effects/glow_x.lua", kEmptyVideo},
                                                  }))),
            nullptr);
  ASSERT_NE(files.AddArchive(testutil::WriteBytes(m_Dir / "b.arc",
                                                  testutil::BuildArchive({{"cutscenes/glow_a.lua", kEmptyVideo}}))),
            nullptr);
  WriteVideos(m_Dir, {"GLOW_A", "glow_c"});
  Open(6, 6);
  auto* brush = Key<KL3VideoBrush>('6');
  ASSERT_NE(brush, nullptr);
  auto* list = dynamic_cast<editor::TextSelect*>(Editor().GetSelection());
  ASSERT_NE(list, nullptr);
  // The order is the point here, so nothing is sorted: glow_b from the first archive, glow_a from
  // the second, then glow_c from disk. The loose GLOW_A is dropped as a repeat of the packed
  // glow_a.
  const std::vector<std::string> expected{"glow_b", "glow_a", "glow_c"};
  EXPECT_EQ(list->GetEntries(), expected);

  brush->OnSelect("glow_b");
  ASSERT_NE(brush->GetVideoPreview(), nullptr);
  EXPECT_NE(brush->GetVideoPreview()->m_Video, nullptr) << "a packed-only cutscene plays";

  // Enter opens a new list, so the selection is fetched again instead of using the earlier
  // pointer.
  EXPECT_TRUE(brush->OnKey(input::kKeyReturn));
  list = dynamic_cast<editor::TextSelect*>(Editor().GetSelection());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetEntries(), expected) << "Enter fills the list afresh";
}

TEST_F(KL3LevelEditorTest, BoardVideosFromOlderOrDamagedFilesFallBackToScaleOne) {
  WriteVideos(m_Dir, {"glow_a"});
  // "Old" has neither a video name nor a scale, while "Bad" names a real video but has a negative
  // scale.
  m_Dir.Write("videos.lua", "Old = { Type = \"video\", x = 1, y = 2 }\n"
                            "Bad = { Type = \"video\", Video = \"glow_a\", Scale = -2, x = 0, y = 0 }\n");
  MakeBoard(4, 4);
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(script::ScriptHelper::DoFile(state, "videos.lua", true));
  KL3VisVideo old(board.get());
  old.Load(script::ScriptHelper::GetGlobalTable(state, "Old"));
  EXPECT_EQ(old.m_FileName, "");
  EXPECT_EQ(old.m_Video, nullptr);
  EXPECT_FLOAT_EQ(old.m_Scale, 1.0f);
  // Capture starts after the first load, so the count of one belongs to "Bad" alone.
  testutil::LogCapture log;
  KL3VisVideo bad(board.get());
  bad.Load(script::ScriptHelper::GetGlobalTable(state, "Bad"));
  EXPECT_FLOAT_EQ(bad.m_Scale, 1.0f);
  EXPECT_NE(bad.m_Video, nullptr);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "has scale"), 1);
  LuaPlus::LuaState::Destroy(state);
}

TEST_F(KL3LevelEditorTest, DeveloperKeyOpensTheLevelEditorAndBacksTheBoardUp) {
  MakeBoard(5, 5);
  // The same key is pressed three times: it is ignored while editor keys are off, then opens the
  // editor, then closes it.
  board->KeyPressed(112);
  EXPECT_EQ(board->m_Editor, nullptr) << "release builds open nothing";
  KL3Well::SetEditorKeys(true);
  // Set before the editor opens, since the editor takes its starting folder from it.
  wx::WXWell::SetEditorBackupFolder(m_Dir.Path());
  board->KeyPressed(112);
  ASSERT_NE(dynamic_cast<KL3WellEditor*>(board->m_Editor), nullptr);
  EXPECT_EQ(board->m_Editor->m_FileFolder, m_Dir.Path()) << "saves start in the user folder";
  // 'A' grows the board from height 5 to 6. The backup read below has height 6 too, so it holds
  // the edited board and not the one from before.
  board->KeyPressed('A');
  EXPECT_EQ(board->GetHeight(), 6);
  board->KeyPressed(112);
  EXPECT_EQ(board->m_Editor, nullptr);
  const std::string backup = m_Dir / wx::WXWell::kEditorBackupFile;
  auto copy = std::make_unique<KL3Well>();
  ASSERT_TRUE(copy->Load(backup));
  EXPECT_EQ(copy->GetHeight(), 6);
}

}  // namespace

namespace {

wx::WXVisBase* MakeCritter(wx::WXWell* well) {
  auto* walker = new walkertest::TestEnemy(well, "critter");
  walker->SetAnim(std::make_unique<walkertest::FakeAnim>());
  return walker;
}

class KL3CritterBrushTest : public walkertest::WalkerTest {
 protected:
  // A fatal failure in the base SetUp returns from that function alone, so it is checked here
  // before going on with a half-made fixture.
  void SetUp() override {
    WalkerTest::SetUp();
    if (HasFatalFailure()) return;
    wx::WXVisBase::RegisterType("TESTCRITTER", &MakeCritter);
    // The kinds are out of alphabetical order and one has CanAdd = false, so the brush's list has
    // to both sort and filter to come out as "ant", "zebra".
    m_Dir.Write("infos/walker.lua", R"(Walker = {
  { Name = "zebra", BaseType = "TESTCRITTER", AnimBase = "t_" },
  { Name = "hero", BaseType = "TESTCRITTER", AnimBase = "t_", CanAdd = false },
  { Name = "ant", BaseType = "TESTCRITTER", AnimBase = "t_" },
})");
    // Has to follow the write, as this is the step that reads the new walker file.
    KL3WalkerData::Instance().LoadData();
  }
};

TEST_F(KL3CritterBrushTest, EachClickPlacesACritterAndReadiesTheNext) {
  LoadGround(6, 6);
  board->m_Editor = new KL3WellEditor(board.get());
  board->m_Editor->OnKeyDown('9');
  auto* brush = dynamic_cast<KL3ObjBrush*>(board->m_Editor->GetBrush());
  ASSERT_NE(brush, nullptr);
  auto* list = dynamic_cast<editor::TextSelect*>(board->m_Editor->GetSelection());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetEntries(), (std::vector<std::string>{"ant", "zebra"})) << "addable kinds, sorted";
  EXPECT_EQ(brush->m_Preview, nullptr);
  brush->OnSelect("zebra");
  ASSERT_NE(brush->m_Preview, nullptr);

  // Counted after a kind was chosen and taken as a base, so objects already on the loaded ground
  // do not matter.
  const size_t before = board->m_Objects.Items().size();
  for (int32_t x : {1, 3}) {
    // Remembers the object about to be placed: the press leaves it on the board and puts a new one
    // in m_Preview.
    wx::WXVisBase* preview = brush->m_Preview;
    board->m_Editor->OnPointerMoved(board->m_Tiles.GetCellPosition(x, 2) + board->m_Tiles.m_CellSize * 0.5f);
    brush->OnLeftPress();
    ASSERT_NE(brush->m_Preview, nullptr) << "a fresh preview of the same kind";
    EXPECT_NE(brush->m_Preview, preview);
    EXPECT_EQ(brush->m_Preview->m_Data, "zebra");
    EXPECT_EQ(preview->m_X, x);
  }
  board->m_Objects.Tick(0.0f);
  EXPECT_EQ(board->m_Objects.Items().size(), before + 2);
  brush->OnSelect("nobody");
  EXPECT_EQ(brush->m_Preview, nullptr) << "an unknown kind leaves no preview";
  // With no preview there is nothing to place, so the press must neither crash nor change the
  // count.
  brush->OnLeftPress();
  EXPECT_EQ(board->m_Objects.Items().size(), before + 2);
}

}  // namespace
