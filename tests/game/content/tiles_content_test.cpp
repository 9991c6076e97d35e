// The sample levels and the tile set "default" as the build packs them: every
// level loads with its tiles, the sheets have the layout the drawing cuts,
// and a board draws each sheet with one call.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/bms/board/well.h"
#include "engine/render/image.h"
#include "engine/ui/sprite_set.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_block_vis.h"
#include "engine/wx/wx_vfx.h"
#include "tests/game/content/content_scene_fixture.h"

namespace {

// Loads levels from the packed content into a real board and checks both the tile state and the
// draw calls the null device records. SetUp registers the token and tile sprites and loads the
// block data before it builds the board, and the tests then load their levels into that board.
// Draws are told apart by the image bound to the first texture stage.
class SampleLevelsTest : public gametest::ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so the failure has to be
    // checked here before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("tokens/sprites.lua", true));
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("tiles/sprites.lua", true));
    wx::WXBlockData::Instance().LoadData();
    board = std::make_unique<KL3Well>();
  }
  void TearDown() override {
    // The board goes first, while the block pool and the base fixture's state still exist.
    board.reset();
    wx::WXBlockVis::ClearPool();
    ContentSceneTest::TearDown();
  }
  // Counts over everything recorded since m_Calls was last cleared, so a test clears it just
  // before the drawing it measures.
  int CountDrawsWith(const Image* image) const {
    int n = 0;
    for (const NullDrawCall& call : graphics->m_Calls) n += call.m_Textures[0] == image ? 1 : 0;
    return n;
  }

  std::unique_ptr<KL3Well> board;
};

TEST_F(SampleLevelsTest, EveryLevelLoadsWithItsTilesAndBlocks) {
  struct Case {
    const char* file;
    int32_t width, height;
    int webs, ices, oozes, holes;
    const char* border;
  };
  const Case cases[] = {
      {"levels/level_001.lua", 5, 4, 0, 0, 0, 2, "stone"},
      {"levels/level_002.lua", 5, 5, 2, 3, 1, 1, "moss"},
      {"levels/level_old.lua", 3, 3, 1, 0, 0, 1, "stone"},
  };
  // One board takes the levels in turn, so leftovers would show too: level_002 has an ooze, and
  // level_old after it must count none.
  for (const Case& c : cases) {
    ASSERT_TRUE(board->Load(c.file)) << c.file;
    EXPECT_EQ(board->GetWidth(), c.width) << c.file;
    EXPECT_EQ(board->GetHeight(), c.height) << c.file;
    EXPECT_EQ(board->m_BorderName, c.border) << c.file;
    int webs = 0, ices = 0, oozes = 0, holes = 0, blocks = 0;
    for (const KL3Tile& tile : board->m_Tiles.m_Tiles) {
      webs += tile.HasWeb();
      ices += tile.HasIce();
      oozes += tile.HasOoze();
      holes += tile.IsHole();
      EXPECT_GE(tile.m_SubType, 1);
      EXPECT_LE(tile.m_SubType, 3);
    }
    for (int32_t y = 0; y < c.height; ++y)
      for (int32_t x = 0; x < c.width; ++x) blocks += board->CellAt(x, y) != nullptr;
    EXPECT_EQ(webs, c.webs) << c.file;
    EXPECT_EQ(ices, c.ices) << c.file;
    EXPECT_EQ(oozes, c.oozes) << c.file;
    EXPECT_EQ(holes, c.holes) << c.file;
    EXPECT_GT(blocks, 0) << c.file;
  }
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
}

TEST_F(SampleLevelsTest, TheDefaultSheetsHoldFiveSquaresByThreeRowsAndDrawOnceEach) {
  for (int32_t sheet = 0; sheet < KL3Tiles::kSheets; ++sheet) {
    Image* image = board->m_Tiles.GetSheet(sheet).m_Sprite.GetImage();
    ASSERT_NE(image, nullptr) << sheet;
    // Five columns by three rows of 72-pixel squares: 5 x 72 = 360 and 3 x 72 = 216.
    EXPECT_EQ(image->m_Width, 360u);
    EXPECT_EQ(image->m_Height, 216u);
  }
  // A name that holds a path is refused, and the set in use stays as it was.
  EXPECT_FALSE(board->m_Tiles.SetTileSet("../secret"));
  EXPECT_FALSE(board->m_Tiles.SetTileSet("c:\\tiles"));
  EXPECT_EQ(board->m_Tiles.m_TileSetName, "default");

  ASSERT_TRUE(board->Load("levels/level_002.lua"));
  graphics->m_Calls.clear();
  board->m_Tiles.RenderUnderBlocks(math::Vec2(0.0f, 0.0f), 1.0f);
  board->m_Tiles.RenderOverBlocks(math::Vec2(0.0f, 0.0f), 1.0f);
  // The level has layers 1 and 2 only: the sheets of 3 and 4 draw nothing.
  for (int32_t sheet = 1; sheet < KL3Tiles::kSheets; ++sheet)
    EXPECT_EQ(CountDrawsWith(board->m_Tiles.GetSheet(sheet).m_Sprite.GetImage()), sheet == 3 || sheet == 4 ? 0 : 1)
        << "sheet " << sheet;
  // Layer 2 lies on the top row only: 5 tiles of 9 pieces, two triangles each.
  const NullDrawCall* layer2 = nullptr;
  // The pointer leads into m_Calls, so nothing may be drawn or cleared until the vertex count is
  // read.
  for (const NullDrawCall& call : graphics->m_Calls)
    if (call.m_Textures[0] == board->m_Tiles.GetSheet(2).m_Sprite.GetImage()) layer2 = &call;
  ASSERT_NE(layer2, nullptr);
  // 5 x 9 x 6 = 270: each piece has six vertices of its own, with none shared between its two
  // triangles.
  EXPECT_EQ(layer2->m_VertexCount, 5u * 9u * 6u);
}

TEST_F(SampleLevelsTest, TheTileEffectsBurstWithTheSampleParticles) {
  ASSERT_TRUE(board->Load("levels/level_001.lua"));
  ASSERT_NE(board->m_VFX, nullptr);
  for (const char* name : {"tile_burst", "ice_burst", "ooze_burst"}) {
    ASSERT_NE(board->m_VFX->GetParticleSystem(name), nullptr) << name;
    board->m_VFX->PlayParticlesAtCell(name, 1, 1, 5);
  }
  // One frame is run with the bursts started, so that errors from updating them reach the log as
  // well.
  board->Tick(1.0f / 60.0f);
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
}

}  // namespace
