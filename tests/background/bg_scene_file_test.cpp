// Scene files: what a load reads and converts, what a save writes back,
// damaged files, the numbering of paths and waypoints, element lookups and
// the editor hand-off.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/background/bg_decal.h"
#include "engine/background/bg_scene.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "tests/background/bg_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using background::BGDecal;
using background::BGElement;
using background::BGScene;
using math::Vec2;

// Loads scenes from Lua text in a temporary folder, then checks the tiles, paths, elements and
// waypoints they hold, the text a save produces, and lookups and edits on scenes built by hand.
// Files are loaded by bare name and saved by full path in the same folder, so a saved file can be
// loaded straight back. Expected coordinates follow from the render size, 1366 by 768 unless a
// test changes it. The editor and custom kind tests also register factories that are shared by all
// scenes, so their registrations come before the calls that depend on them.
class BGSceneFileTest : public bgtest::BGSceneTest {
 protected:
  void SetUp() override {
    BGSceneTest::SetUp();
    Solid("a.png", 16, 16);
    // Unlike the square a.png, this image is twice as wide as high, so an extent taken from it
    // shows a swap of the two axes.
    Solid("b.png", 32, 16);
  }
};

// Sound and damaged entries are mixed on purpose. The second tile has no x or y and takes the cell
// of its place in the list, (1, 0). The number 5 and the tile at (9, 9), outside the 3 by 2 grid,
// set no cell. Path 9 has no nodes and is dropped. Only the first two Background entries name a
// known kind.
constexpr const char* kFullScene = R"({
  Info = { Min = { 0, 0 }, Max = { 5, 5 }, Width = 3, Height = 2, TileSize = { 0.25, 0.5 },
           OrigWidth = 1366, OrigHeight = 768 },
  BackgroundTiles = { { Img = "a.png", x = 0, y = 0, Rot = 1 }, { Img = "b.png" }, 5,
                      { Img = "b.png", x = 2, y = 1 }, { Img = "a.png", x = 9, y = 9 } },
  Paths = { { ID = 4, Nodes = { { 0.1, 0.1 }, { 0.3, 0.2 } } }, { ID = -1, Nodes = { { 0.5, 0.5 }, { 0.6, 0.6 } } },
            { ID = -1, Nodes = { { 0.7, 0.1 }, "x", { 0.8, 0.2 } } }, { ID = 9 } },
  Background = { { Type = "DeCaL", SpriteImg = "a.png", Pos = { 0.1, 0.2 }, Size = { 0.2, 0.1 }, Sort = -1,
                   ID = "back", Alpha = 0.5, Additive = 1 },
                 { Type = "pandecal", SpriteImg = "b.png", Pos = { 0.4, 0.4 }, Size = { 0.1, 0.1 }, Dir = { 0.1, 0 },
                   Sort = 2, Rotation = 30, ID = "pan" },
                 { Type = "nosuch", Pos = { 0.1, 0.1 } }, { Pos = { 1, 1 } }, 7, { Type = "partsystem" } },
  Waypoints = { { Pos = { 0.5, 0.5 }, ID = 2 }, { Pos = { 0.2, 0.2 }, ID = 1 }, { Pos = { 0.9, 0.9 }, ID = 4 },
                { Pos = { 0.3, 0.3 } }, "skip" },
})";

TEST_F(BGSceneFileTest, LoadReadsTilesPathsElementsAndWaypoints) {
  BGScene scene;
  ASSERT_TRUE(scene.Load(Scene("full.lua", kFullScene)));
  EXPECT_EQ(scene.GetFileName(), "full.lua");

  ASSERT_TRUE(scene.HasTiles());
  EXPECT_EQ(scene.GetColumns(), 3);
  EXPECT_EQ(scene.GetRows(), 2);
  EXPECT_FLOAT_EQ(scene.m_TileSize.x, 0.25f);
  // The grid sets the extent, whatever Info said.
  EXPECT_FLOAT_EQ(scene.m_Max.x, 0.75f);
  // Two rows of 0.5 give 1.0, and three columns of 0.25 give the 0.75 above, in place of the 5 by
  // 5 in Info.
  EXPECT_FLOAT_EQ(scene.m_Max.y, 1.0f);
  struct TileCase {
    int32_t x, y;
    const char* img;
    int32_t rot;
  };
  // Besides the three cells set by the file, two that it never names are checked: they exist, with
  // an empty name and no image.
  for (const TileCase& t : {TileCase{0, 0, "a.png", 1}, TileCase{1, 0, "b.png", 0}, TileCase{2, 1, "b.png", 0},
                            TileCase{2, 0, "", 0}, TileCase{0, 1, "", 0}}) {
    const background::BGTile* tile = scene.TileAt(t.x, t.y);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->m_Img, t.img) << t.x << "," << t.y;
    EXPECT_EQ(tile->m_Rot, t.rot);
    EXPECT_EQ(tile->m_Sprite.m_QuarterTurns, t.rot);
    EXPECT_EQ(tile->m_Sprite.GetImage() != nullptr, *t.img != '\0');
  }

  // -1 takes the next numbers after the last; the last ID ends as the highest.
  std::vector<int32_t> ids;
  // Path 4 is read first, yet the two unnumbered paths become 1 and 2: a given ID does not move
  // the counter while the file is being read. The list is kept in ascending ID order, not in file
  // order.
  for (const auto& p : scene.GetPaths()) ids.push_back(p->m_ID);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(scene.GetLastPathID(), 4);
  // Index 1 is path 2, the one with "x" between two good nodes. The bad node is kept as a point,
  // so the path still has three.
  EXPECT_EQ(scene.GetPaths()[1]->m_Spline.GetPointCount(), 3) << "a node that is no pair reads as (0, 0)";
  EXPECT_TRUE(math::Vec2Equal(scene.GetPaths()[1]->m_Spline.GetPoint(1)->m_Pos, Vec2(0.0f, 0.0f)));

  // The sign of Sort picks the list: -1 goes to the back, 2 to the front. The remaining four
  // entries make nothing.
  ASSERT_EQ(scene.GetBackElements().size(), 1u);
  ASSERT_EQ(scene.GetFrontElements().size(), 1u);
  const auto* back = dynamic_cast<const BGDecal*>(scene.GetBackElements()[0]);
  ASSERT_NE(back, nullptr);
  // The file spells it "DeCaL"; kind names are matched without regard to case.
  EXPECT_EQ(back->GetKind(), background::eBGElementKind::Decal);
  EXPECT_EQ(back->m_ID, "back");
  EXPECT_FLOAT_EQ(back->m_Alpha, 0.5f);
  EXPECT_TRUE(back->m_Additive);
  EXPECT_TRUE(back->m_SizeFromFile);
  // Half the larger side, 0.2.
  EXPECT_FLOAT_EQ(back->m_Radius.x, 0.1f);
  EXPECT_EQ(scene.GetFrontElements()[0]->GetTypeName(), "pandecal");

  std::vector<int32_t> wps;
  // IDs 2, 1 and 4 are read in that order and held sorted. The waypoint without an ID fills the
  // gap at 3, and the string entry is skipped.
  for (const auto& w : scene.GetWaypoints()) wps.push_back(w->m_ID);
  EXPECT_EQ(wps, (std::vector<int32_t>{1, 2, 3, 4})) << "the unnumbered one takes the lowest free ID";
}

TEST_F(BGSceneFileTest, ProgressIsReportedForEveryTilePathElementAndWaypoint) {
  // Static so that the callback, a lambda without captures, can reach it. It is set to zero apart
  // from its initialiser because a static keeps its value if the test runs again in the same
  // process.
  static int calls = 0;
  calls = 0;
  BGScene scene;
  scene.m_ProgressCallback = [](int32_t user) { calls += user; };
  // The scene hands this value back with each report, so with 1 the sum is the number of reports.
  scene.m_ProgressUser = 1;
  ASSERT_TRUE(scene.Load(Scene("full.lua", kFullScene)));
  // Start, 4 tiles (the non-table and the one outside count too, as read),
  // the image step, 3 paths, 6 element entries, 4 waypoints.
  EXPECT_EQ(calls, 1 + 4 + 1 + 3 + 6 + 4);
}

// The second save is compared with the first save, not with kFullScene, because loading already
// drops bad entries and numbers the unnumbered ones. From then on, loading and saving must change
// nothing.
TEST_F(BGSceneFileTest, SaveThenLoadAtTheSameSizeGivesTheSameScene) {
  BGScene scene;
  ASSERT_TRUE(scene.Load(Scene("full.lua", kFullScene)));
  ASSERT_TRUE(scene.SaveFile(m_Dir / "saved.lua"));
  const std::string first = Text("saved.lua");
  EXPECT_NE(first.find("BGScene =\n{\n\tInfo =\n"), std::string::npos) << first;
  EXPECT_NE(first.find("\t\tOrigWidth = 1366,\n\t\tOrigHeight = 768,\n"), std::string::npos);
  EXPECT_NE(first.find("{ 0.100000, 0.100000 }, \n"), std::string::npos) << "nodes one per line";
  EXPECT_EQ(first.back(), '\n');
  EXPECT_EQ(first.substr(first.size() - 2), "}\n") << "the root ends without a comma";
  // The source text lists "back" before "pan", so this order comes from the save, not from the
  // file.
  EXPECT_LT(first.find("ID = \"pan\""), first.find("ID = \"back\"")) << "front elements first";

  BGScene again;
  ASSERT_TRUE(again.Load("saved.lua"));
  ASSERT_TRUE(again.SaveFile(m_Dir / "again.lua"));
  EXPECT_EQ(Text("again.lua"), first);
  ASSERT_EQ(again.GetFrontElements().size(), 1u);
  const BGElement* pan = again.GetFrontElements()[0];
  // The file holds six decimals, so values are compared within a small tolerance.
  EXPECT_NEAR(pan->m_Pos.x, 0.4f, 1e-6f);
  EXPECT_NEAR(pan->m_Rotation, 30.0f, 1e-6f);
  EXPECT_NEAR(pan->m_Dir.x, 0.1f, 1e-6f);
  EXPECT_EQ(again.GetWaypoints().size(), 4u);
  EXPECT_EQ(again.TileAt(0, 0)->m_Img, "a.png");
}

// A save stores the render size it was made at, and a load at another size converts by the ratio
// of the two. Here widths shrink by 1024/1366, about 0.75, while centres stay, so m_Pos.x moves
// right by half of the lost width. Heights are the same on both sides and do not change.
TEST_F(BGSceneFileTest, SavedAtOneWidthAndLoadedAtAnotherElementsKeepTheirCentres) {
  Render(1024, 768);
  BGScene scene;
  ASSERT_TRUE(scene.Load(Scene("one.lua", R"({ Info = { Width = 1, Height = 1 },
      Background = { { Type = "decal", SpriteImg = "a.png", Pos = { 0.3, 0.4 }, Size = { 0.2, 0.1 } } },
      Paths = { { ID = 1, Nodes = { { 0.5, 0.25 }, { 0.75, 0.5 } } } },
      Waypoints = { { Pos = { 0.6, 0.3 }, ID = 1 } } })")));
  const BGElement* before = scene.GetFrontElements().at(0);
  // Taken after the load at 1024, because that load already converts the numbers in the text. The
  // later checks compare with these and not with 0.3 and 0.2.
  const Vec2 pos = before->m_Pos, size = before->m_Size, centre = pos + size * 0.5f;
  const Vec2 node = scene.GetPaths().at(0)->m_Spline.GetPoint(0)->m_Pos;
  ASSERT_TRUE(scene.SaveFile(m_Dir / "at1024.lua"));

  Render(1366, 768);
  BGScene loaded;
  ASSERT_TRUE(loaded.Load("at1024.lua"));
  EXPECT_EQ(loaded.m_OrigWidth, 1024);
  const BGElement* after = loaded.GetFrontElements().at(0);
  EXPECT_NEAR(after->m_Size.x, size.x * 1024.0f / 1366.0f, 1e-5f);
  EXPECT_NEAR(after->m_Size.y, size.y, 1e-5f);
  EXPECT_NEAR(after->m_Pos.x + after->m_Size.x * 0.5f, centre.x, 1e-5f);
  EXPECT_NEAR(after->m_Pos.y + after->m_Size.y * 0.5f, centre.y, 1e-5f);
  // Nodes and waypoints went back to reference units: at the reference size
  // they read as written, and they no longer drift with each cycle.
  EXPECT_NEAR(loaded.GetPaths().at(0)->m_Spline.GetPoint(0)->m_Pos.x, 0.5f, 1e-5f);
  // The text names no original size and was read at 1024, so the node's 0.5 became 0.5 * 1366 /
  // 1024, about 0.667. The save turned it back into 0.5.
  EXPECT_NEAR(node.x, 0.5f * 1366.0f / 1024.0f, 1e-5f);
  EXPECT_NEAR(loaded.GetWaypoints().at(0)->m_Pos.x, 0.6f, 1e-5f);
}

TEST_F(BGSceneFileTest, SavingReportsAFileThatCannotBeOpened) {
  BGScene scene;
  testutil::LogCapture log;
  EXPECT_FALSE(scene.SaveFile(m_Dir / "no/such/folder/scene.lua"));
  // A scene that never loaded anything can still be saved.
  EXPECT_TRUE(scene.SaveFile(m_Dir / "fine.lua"));
}

// One file text with what a fresh scene must hold after trying to load it. The four sizes are in
// the order front, back, paths, waypoints. The value 9 for columns is what a scene reports when no
// grid was read from the file.
struct DamagedCase {
  const char* name;
  const char* text;  // the whole file
  bool loads;
  size_t front, back, paths, waypoints;
  bool tiles;
  int32_t columns;
};

// A section or entry of the wrong type is skipped and the rest is still read; only a text that
// does not run as Lua makes Load return false.
TEST_F(BGSceneFileTest, DamagedFilesLoadWhatTheyCanWithoutACrash) {
  // An Info table, even one with unusable keys, is enough to make the default grid, which is why
  // that row alone expects tiles. Without Info the tile list is ignored, while a waypoint with
  // only an ID is still made. In the row of bad elements, "vanims" does not pass for the kind
  // "vanim", and 'DECAL' with Sort -2 is the one back element.
  const DamagedCase cases[] = {
      {"empty file", "", true, 0, 0, 0, 0, false, 9},
      {"root not a table", "BGScene = 5", true, 0, 0, 0, 0, false, 9},
      {"sections of wrong types", "BGScene = { Info = 'x', Background = 'y', Paths = 3, Waypoints = true }", true,
       0, 0, 0, 0, false, 9},
      {"no Info reads no tiles",
       "BGScene = { BackgroundTiles = { { Img = 'a.png', x = 0, y = 0 } }, Waypoints = { { ID = 3 } } }", true, 0,
       0, 0, 1, false, 9},
      {"Info keys of wrong types keep the defaults",
       "BGScene = { Info = { Width = 'wide', Height = {}, TileSize = 'big', Min = 'a', OrigWidth = 'x' } }", true,
       0, 0, 0, 0, true, 9},
      {"entries that are not tables or name no kind",
       "BGScene = { Background = { 1, 'two', { Type = 3 }, { Type = '' }, { Type = 'nosuch' }, { Type = 'vanims' },"
       " { Type = 'DECAL', Sort = -2 } }, Paths = { 1, { Nodes = 5 } }, Waypoints = { 'w' } }",
       true, 0, 1, 0, 0, false, 9},
      {"a grid beyond the bounds is refused", "BGScene = { Info = { Width = 100000, Height = 100000 } }", true, 0, 0,
       0, 0, false, 9},
      {"negative sizes resize nothing", "BGScene = { Info = { Width = -3, Height = 2 } }", true, 0, 0, 0, 0, false,
       9},
      {"a file that does not run", "BGScene = {", false, 0, 0, 0, 0, false, 9},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    testutil::LogCapture log;
    // A new scene for each row, so the defaults seen are those of an untouched scene and not what
    // the row before left.
    BGScene scene;
    m_Dir.Write("damaged.lua", c.text);
    EXPECT_EQ(scene.Load("damaged.lua"), c.loads);
    EXPECT_EQ(scene.GetFrontElements().size(), c.front);
    EXPECT_EQ(scene.GetBackElements().size(), c.back);
    EXPECT_EQ(scene.GetPaths().size(), c.paths);
    EXPECT_EQ(scene.GetWaypoints().size(), c.waypoints);
    EXPECT_EQ(scene.HasTiles(), c.tiles);
    EXPECT_EQ(scene.GetColumns(), c.columns);
    if (!c.loads) {
      EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load Background damaged.lua!"), 1);
    }
    // This check is tied to the word "refused" in the row's name; renaming the row would silently
    // drop it.
    if (std::string(c.name).find("refused") != std::string::npos) {
      EXPECT_EQ(log.Count(util::MSG_BADDATA, "refused"), 1);
    }
  }
}

// The old content must survive, so a load may clear the scene only once the file has been read
// successfully.
TEST_F(BGSceneFileTest, AFailedLoadLeavesTheSceneAsItWas) {
  BGScene scene;
  ASSERT_TRUE(scene.Load(Scene("full.lua", kFullScene)));
  testutil::LogCapture log;
  EXPECT_FALSE(scene.Load("missing.lua"));
  EXPECT_EQ(scene.GetFrontElements().size(), 1u);
  EXPECT_EQ(scene.GetPaths().size(), 3u);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load Background missing.lua!"), 1);
}

TEST_F(BGSceneFileTest, SuffixGeometrySwitchAndImagesOff) {
  Solid("forest.01_hd.png", 8, 8);
  BGScene scene;
  // The suffix goes in front of the extension of each tile image name, so "forest.01.png" becomes
  // "forest.01_hd.png". The first dot belongs to the name and must not be taken for the extension.
  scene.m_ImageSuffix = "_hd";
  ASSERT_TRUE(scene.Load(Scene("s.lua", R"({ Info = { Width = 1, Height = 1 },
      BackgroundTiles = { { Img = "forest.01.png" } } })")));
  EXPECT_EQ(scene.TileAt(0, 0)->m_Img, "forest.01_hd.png") << "before the last dot only";
  EXPECT_NE(scene.TileAt(0, 0)->m_Sprite.GetImage(), nullptr);

  BGScene fixed;
  // With the switch off, Width, Height and TileSize in Info are ignored: the grid stays 9 by 9 and
  // its tiles stay 512 pixels wide, about 0.375 of the screen.
  fixed.SetReadTileGeometry(false);
  ASSERT_TRUE(fixed.Load(Scene("g.lua", "{ Info = { Width = 2, Height = 3, TileSize = { 0.1, 0.1 } } }")));
  EXPECT_EQ(fixed.GetColumns(), 9);
  EXPECT_EQ(fixed.GetRows(), 9);
  EXPECT_NEAR(fixed.m_TileSize.x, 512.0f / 1366.0f, 1e-6f);

  BGScene image;
  // BackgroundImg outranks the 2 by 2 grid given beside it. The single cell takes the size of the
  // image, 32 by 16 pixels, and the extent follows.
  ASSERT_TRUE(image.Load(Scene("d.lua", R"({ Info = { Width = 2, Height = 2, BackgroundImg = "b.png" } })")));
  EXPECT_EQ(image.GetColumns(), 1) << "the background image became a 1 by 1 grid";
  EXPECT_NEAR(image.m_Max.x, 32.0f / 1366.0f, 1e-6f);
  EXPECT_NEAR(image.m_Max.y, 16.0f / 768.0f, 1e-6f);
  EXPECT_EQ(image.TileAt(0, 0)->m_Img, "b.png");

  // Without images the grid and the background image stay as they are.
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  ASSERT_EQ(state->DoString("T = { Info = { Width = 4, Height = 4, BackgroundImg = 'a.png' },"
                            " Waypoints = { { ID = 5 } } }"),
            0);
  {
    // The table lives in a block of its own so that this handle is gone before its Lua state is
    // destroyed below.
    const LuaPlus::LuaObject table = state->GetGlobal("T");
    // False loads without images. The width of 4 and 'a.png' are passed over, but the waypoint
    // list is still read.
    image.LoadData(table, false);
  }
  LuaPlus::LuaState::Destroy(state);
  EXPECT_EQ(image.GetColumns(), 1);
  EXPECT_EQ(image.TileAt(0, 0)->m_Img, "b.png");
  EXPECT_EQ(image.GetWaypoints().size(), 1u);

  BGScene missing;
  ASSERT_TRUE(missing.Load(Scene("e.lua", "{ Info = { Width = 2, Height = 2 } }")));
  missing.SetBackgroundImage("none.png");
  EXPECT_FALSE(missing.HasTiles()) << "a name that yields no image leaves no tiles";
  const Vec2 max = missing.m_Max;
  // With neither tiles nor a background image there is nothing to measure, so the extent keeps its
  // earlier value.
  missing.UpdateBounds();
  EXPECT_TRUE(math::Vec2Equal(missing.m_Max, max)) << "and the bounds stay";
}

// A resize copies cells through an offset: new cell (x, y) takes old cell (x + 1, y + 1) for the
// offset (1, 1). The tile from (2, 1) therefore moves to (1, 0), and its own m_X has to change
// with it.
TEST_F(BGSceneFileTest, ResizeKeepsOffsetCellsAndFixedTileSizes) {
  BGScene scene;
  ASSERT_TRUE(scene.ResizeTileGrid(3, 3, Vec2(0.1f, 0.1f), 0, 0));
  scene.SetTile(2, 1, "a.png", 3, true);
  // The last argument decides whether a name already in the cell may be replaced.
  scene.SetTile(2, 1, "b.png", 0, false);  // the name stays without force
  EXPECT_EQ(scene.TileAt(2, 1)->m_Img, "a.png");
  // A fixed width in pixels overrides the width passed to the resize: 683 / 1366 = 0.5. No fixed
  // height is set, so 0.1 is used as given.
  scene.m_FixedTileWidth = 683;
  ASSERT_TRUE(scene.ResizeTileGrid(2, 2, Vec2(0.1f, 0.1f), 1, 1));
  EXPECT_FLOAT_EQ(scene.m_TileSize.x, 0.5f);
  EXPECT_FLOAT_EQ(scene.m_TileSize.y, 0.1f);
  EXPECT_EQ(scene.TileAt(1, 0)->m_Img, "a.png") << "old cell (2, 1)";
  EXPECT_EQ(scene.TileAt(1, 0)->m_Rot, 3);
  EXPECT_EQ(scene.TileAt(1, 0)->m_X, 1);
  EXPECT_EQ(scene.TileAt(0, 0)->m_Img, "");
  // Two columns of 0.5.
  EXPECT_FLOAT_EQ(scene.m_Max.x, 1.0f);
  // A refused size must return before the old grid is touched; the columns and the tile are
  // checked again to show it.
  EXPECT_FALSE(scene.ResizeTileGrid(1025, 1, Vec2(0.1f, 0.1f), 0, 0));
  EXPECT_EQ(scene.GetColumns(), 2);
  EXPECT_EQ(scene.TileAt(1, 0)->m_Img, "a.png");
}

TEST_F(BGSceneFileTest, IdsAndLookups) {
  BGScene scene;
  math::SplineCache2D line(0.001f, 50);
  line.AddPoint(Vec2(0.1f, 0.5f));
  line.AddPoint(Vec2(0.9f, 0.5f));
  EXPECT_TRUE(scene.AddPath(line, 7));
  // The given 7 did not move the counter, so -1 yields 1, and the new path is placed before path
  // 7.
  EXPECT_TRUE(scene.AddPath(line, -1));
  EXPECT_EQ(scene.GetPaths()[0]->m_ID, 1);
  EXPECT_EQ(scene.GetPaths()[1]->m_ID, 7);
  // Both paths run along y = 0.5, so the first in the list, path 1, is found. A point 0.01 away
  // still hits and one 0.1 away misses.
  EXPECT_EQ(scene.FindPathAt(Vec2(0.5f, 0.51f)), scene.GetPaths()[0].get());
  EXPECT_EQ(scene.FindPathAt(Vec2(0.5f, 0.6f)), nullptr);
  // Only one path goes, although both pass through the point.
  EXPECT_TRUE(scene.DeletePathAt(Vec2(0.5f, 0.5f)));
  EXPECT_EQ(scene.GetPaths().size(), 1u);

  for (int32_t id : {1, 2, 4}) scene.AddWaypoint(Vec2(0.1f * static_cast<float>(id), 0.2f), id);
  // The lowest free number is used, first the gap at 3 and then 5, after the highest.
  EXPECT_EQ(scene.AddWaypoint(Vec2(0.5f, 0.5f), -1)->m_ID, 3);
  EXPECT_EQ(scene.AddWaypoint(Vec2(0.5f, 0.5f), -1)->m_ID, 5);
  // Within three pixels on both axes, bounds included.
  EXPECT_EQ(scene.FindWaypointAt(Vec2(0.2f + 2.9f / 1366.0f, 0.2f - 2.9f / 768.0f), false)->m_ID, 2);
  EXPECT_EQ(scene.FindWaypointAt(Vec2(0.2f + 4.0f / 1366.0f, 0.2f), false), nullptr);
  // True takes the waypoint out of the scene and gives it to the caller, who must delete it; the
  // unique_ptr does that here.
  std::unique_ptr<background::BGWaypoint> taken(scene.FindWaypointAt(Vec2(0.4f, 0.2f), true));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->m_ID, 4);
  // Three numbered and two unnumbered waypoints were added, and one was taken out.
  EXPECT_EQ(scene.GetWaypoints().size(), 4u);

  BGScene full;
  for (int32_t id = 1; id <= 254; ++id) full.AddWaypoint(Vec2(0.0f, 0.0f), id);
  // The last number is then used a second time, so IDs in a full scene are no longer unique.
  EXPECT_EQ(full.AddWaypoint(Vec2(0.0f, 0.0f), -1)->m_ID, 254) << "254 when every ID is taken";

  // Elements by point and ID: the front list first, last added first.
  auto decal = [&](const char* id, Vec2 pos, float sort, bool selectable = true, bool visible = true) {
    auto* d = new BGDecal(&scene);
    d->m_ID = id;
    d->m_Pos = pos;
    d->m_Size = Vec2(0.2f, 0.2f);
    d->m_Sort = sort;
    d->m_Selectable = selectable;
    d->m_Visible = visible;
    scene.AddElement(d);
    return d;
  };
  // The only one with a negative Sort, so it goes to the back list. At (0, 0) with size 0.2 it
  // still covers the point (0.15, 0.15) tested below.
  BGDecal* back = decal("same", Vec2(0.0f, 0.0f), -1.0f, true, false);
  BGDecal* lowFront = decal("same", Vec2(0.1f, 0.1f), 3.0f);
  BGDecal* highFront = decal("high", Vec2(0.1f, 0.1f), 1.0f);
  BGDecal* hidden = decal("hidden", Vec2(0.1f, 0.1f), 5.0f, true, false);
  decal("locked", Vec2(0.1f, 0.1f), 6.0f, false);
  EXPECT_EQ(scene.GetFrontElements()[0], highFront) << "ascending Sort";
  // Two elements carry the ID "same"; the front list is searched before the back one.
  EXPECT_EQ(scene.FindElement("same"), lowFront);
  EXPECT_EQ(scene.FindElement("nobody"), nullptr);
  std::vector<BGElement*> under;
  // True leaves out hidden front elements, so "hidden" is missing here and comes first in the
  // second list. "locked" has the highest Sort but is not selectable and appears in neither.
  scene.ElementsAt(Vec2(0.15f, 0.15f), &under, true);
  EXPECT_EQ(under, (std::vector<BGElement*>{lowFront, highFront, back})) << "hidden back elements still count";
  under.clear();
  scene.ElementsAt(Vec2(0.15f, 0.15f), &under, false);
  EXPECT_EQ(under, (std::vector<BGElement*>{hidden, lowFront, highFront, back}));
  // Deletes the topmost selectable element, counting hidden ones: "hidden" with Sort 5 goes, and
  // "locked" with Sort 6 stays.
  EXPECT_TRUE(scene.DeleteElementAt(Vec2(0.15f, 0.15f)));
  EXPECT_EQ(scene.FindElement("hidden"), nullptr) << "the locked one above is passed over";
  // Removing hands the element back without deleting it, so the test deletes it below. The second
  // call finds nothing and returns false while the pointer is still valid.
  EXPECT_TRUE(scene.RemoveElement(back));
  EXPECT_FALSE(scene.RemoveElement(back));
  delete back;
  EXPECT_EQ(scene.GetBackElements().size(), 0u);
}

// The region from 0.4 to 1.0 gives the copy an extent of 0.6. Positions are measured from the far
// corner, so 0.5 becomes 0.5 - 1.0 = -0.5. The decal at (2, 2) lies outside and is left behind.
TEST_F(BGSceneFileTest, CopyRegionCopiesOverlappingElementsRelativeToTheFarCorner) {
  BGScene scene;
  auto* inside = new background::BGRotDecal(&scene);
  inside->m_Pos = Vec2(0.5f, 0.5f);
  inside->m_Size = Vec2(0.1f, 0.1f);
  inside->m_SpriteImg = "a.png";
  scene.AddElement(inside);
  auto* outside = new BGDecal(&scene);
  outside->m_Pos = Vec2(2.0f, 2.0f);
  outside->m_Size = Vec2(0.1f, 0.1f);
  scene.AddElement(outside);
  std::unique_ptr<BGScene> copy = scene.CopyRegion(Vec2(0.4f, 0.4f), Vec2(1.0f, 1.0f));
  EXPECT_NEAR(copy->m_Max.x, 0.6f, 1e-6f);
  // The copy has no tile grid, only elements.
  EXPECT_EQ(copy->GetColumns(), 0);
  ASSERT_EQ(copy->GetFrontElements().size(), 1u);
  const BGElement* e = copy->GetFrontElements()[0];
  EXPECT_EQ(e->GetTypeName(), "rotdecal");
  // Each copied element must point to the new scene and not to its source, which may be gone
  // before the copy.
  EXPECT_EQ(e->GetScene(), copy.get());
  EXPECT_NEAR(e->m_Pos.x, -0.5f, 1e-6f);
  EXPECT_NEAR(e->m_Origin.y, -0.5f, 1e-6f);
  EXPECT_EQ(e->GetResourceName(), "a.png");
}

// An editor that writes down what reaches it.
class FakeEditor : public editor::EditorMain {
 public:
  explicit FakeEditor(editor::GameBase* game) : EditorMain(game) {}
  // Static because the factory is a lambda without captures and passes only the scene to the
  // constructor. It must point to a live vector before an editor gets its first call, as the
  // methods write through it unchecked.
  static std::vector<std::string>* s_Log;
  void Tick(float) override { s_Log->push_back("tick"); }
  void Render(const Vec2&, float) override { s_Log->push_back("render"); }
  bool OnKeyDown(int32_t key) override {
    s_Log->push_back("key " + std::to_string(key));
    return true;
  }
  void OnKeyHeld(int32_t) override { s_Log->push_back("held"); }
  void OnMouseHeld(int32_t, const Vec2&) override { s_Log->push_back("drag"); }
  void OnMouseMove(const Vec2&, const Vec2&) override { s_Log->push_back("move"); }
  // Returns false where OnKeyDown returns true, so the test can tell that the scene passes the
  // editor's own answers on.
  bool OnMouseRelease(int32_t, const Vec2&) override {
    s_Log->push_back("release");
    return false;
  }
  void OnMousePress(int32_t, const Vec2&) override { s_Log->push_back("press"); }
  void OnMouseWheel(int32_t, const Vec2&) override { s_Log->push_back("wheel"); }
  void Activate() override { s_Log->push_back("activate"); }
  void OnClose() override { s_Log->push_back("close"); }
  void OnBrushChanged() override { s_Log->push_back("end brush"); }
};
std::vector<std::string>* FakeEditor::s_Log = nullptr;

// The editor key is 0x71, logged as "key 113". It does nothing until the developer switch is on,
// then opens the editor, and on the second press closes it. Between the two, each call on the
// scene must reach the editor in the order made.
TEST_F(BGSceneFileTest, TheEditorKeyOpensAndClosesTheEditorOnlyInDeveloperBuilds) {
  std::vector<std::string> log;
  FakeEditor::s_Log = &log;
  // Set on the class, not on one scene, and needed before the key can open an editor.
  BGScene::SetEditorFactory([](BGScene* s) -> editor::EditorMain* { return new FakeEditor(s); });
  background::CustomComponentFactory::Instance().Register(
      "Ripple", 0x52, nullptr, [](editor::EditorMain*) -> editor::EditorBrush* { return nullptr; });
  // Registered with neither an element maker nor a brush maker, so its key must stay unknown to
  // the editor.
  background::CustomComponentFactory::Instance().Register("Quiet", 0x51, nullptr, nullptr);

  BGScene scene;
  EXPECT_FALSE(scene.OnKeyDown(0x71));
  EXPECT_EQ(scene.GetEditor(), nullptr) << "not a developer build";
  // With no editor open the scene leaves the press unhandled.
  EXPECT_FALSE(scene.OnMousePress(0, Vec2(0.5f, 0.5f)));
  scene.OnMouseWheel(1, Vec2(0.5f, 0.5f));
  EXPECT_TRUE(log.empty());

  BGScene::SetDeveloperBuild(true);
  EXPECT_TRUE(scene.OnKeyDown(0x71));
  ASSERT_NE(scene.GetEditor(), nullptr);
  // Only the registration with a brush maker reaches the editor.
  EXPECT_TRUE(scene.GetEditor()->HasBrushForKey(0x52));
  EXPECT_FALSE(scene.GetEditor()->HasBrushForKey(0x51));
  // The editor's OnMousePress returns nothing, so this true is the scene's own; the false on the
  // next line is the fake's answer.
  EXPECT_TRUE(scene.OnMousePress(0, Vec2(0.5f, 0.5f)));
  EXPECT_FALSE(scene.OnMouseRelease(0, Vec2(0.5f, 0.5f)));
  EXPECT_TRUE(scene.OnMouseMove(0, Vec2(0.5f, 0.5f)));
  scene.OnMouseDrag(0, Vec2(0.5f, 0.5f));
  scene.OnMouseWheel(1, Vec2(0.5f, 0.5f));
  scene.OnKeyHeld(0x41);
  scene.Tick(0.1f);
  scene.RenderFront(1.0f);
  EXPECT_TRUE(scene.SaveFile(m_Dir / "edited.lua"));
  EXPECT_FALSE(scene.OnKeyDown(0x71)) << "closed, nothing takes the key";
  EXPECT_EQ(scene.GetEditor(), nullptr);
  // The key that opens the editor is also passed to it, right after "activate". The key that
  // closes it is not: the log ends with "close" and holds no second "key 113".
  EXPECT_EQ(log, (std::vector<std::string>{"activate", "key 113", "press", "release", "move", "drag",
                                           "wheel", "held", "tick", "render", "end brush", "close"}));
  // The log is a local vector, so the static pointer must not outlive this test.
  FakeEditor::s_Log = nullptr;
}

// Create looks up a kind by name without regard to case and gives the caller ownership of the
// element, or null when nothing matches. Built-in kinds report their standard spelling, while
// registered ones keep the spelling they were asked for.
TEST_F(BGSceneFileTest, KindNamesAndCustomComponents) {
  BGScene scene;
  struct KindCase {
    const char* type;
    int32_t kind;  // -1: nothing made
  };
  // "splash" makes nothing here only because its registration comes further down; the order of the
  // two parts matters.
  for (const KindCase& k : {KindCase{"decal", 1}, KindCase{"DeCaL", 1}, KindCase{"UVDECAL", 2},
                            KindCase{"bobdecal", 3}, KindCase{"rotdecal", 4}, KindCase{"glowdecal", 5},
                            KindCase{"pandecal", 6}, KindCase{"partsys", 0}, KindCase{"Biped", 7},
                            KindCase{"vanim", 8}, KindCase{"softbody", 9}, KindCase{"splash", -1}, KindCase{"", -1}}) {
    std::unique_ptr<BGElement> e(BGElement::Create(&scene, k.type));
    EXPECT_EQ(e ? e->GetKind() : -1, k.kind) << k.type;
    if (e) {
      EXPECT_EQ(e->GetTypeName(), BGElement::KindName(k.kind));
    }
  }
  EXPECT_EQ(BGElement::TypeFromName("SoftBody"), background::eBGElementKind::Softbody);
  EXPECT_EQ(BGElement::TypeFromName("splash"), background::eBGElementKind::None);
  // The drops are the one custom kind made without a registration.
  std::unique_ptr<BGElement> drops(BGElement::Create(&scene, "vfxdrop"));
  ASSERT_NE(drops, nullptr);
  EXPECT_EQ(drops->GetKind(), background::eBGElementKind::Custom);
  // Asked for as "vfxdrop", yet it reports its own spelling, unlike "SPLASH" below.
  EXPECT_EQ(drops->GetTypeName(), "VFXDrop");

  // The maker returns an ordinary decal. That the result still reports the custom kind and the
  // requested name shows that Create sets both on whatever the maker returns.
  background::CustomComponentFactory::Instance().Register(
      "Splash", 0, [](BGScene* s) -> BGElement* { return new BGDecal(s); }, nullptr);
  background::CustomComponentFactory::Instance().Register("Empty", 0, [](BGScene*) -> BGElement* { return nullptr; },
                                                           nullptr);
  std::unique_ptr<BGElement> custom(BGElement::Create(&scene, "SPLASH"));
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->GetKind(), background::eBGElementKind::Custom);
  EXPECT_EQ(custom->GetTypeName(), "SPLASH");
  // A registered maker may decline by returning null, and Create must pass that on instead of
  // using the result.
  EXPECT_EQ(BGElement::Create(&scene, "Empty"), nullptr);
  // The clone has to carry the name along, since a plain BGDecal would otherwise report its
  // built-in kind.
  std::unique_ptr<BGElement> clone(custom->Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetTypeName(), "SPLASH");
}

}  // namespace
