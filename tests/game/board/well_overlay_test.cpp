// What the board draws over its blocks for the hero and the developer: the
// hero's planned route in translucent white (the cell under the hero left
// clear), and, when the developer switches them on, the route's length and
// the pointer's screen and world position with the block and tile under it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/board/graph.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "engine/input/mouse.h"
#include "engine/render/font_manager.h"
#include "tests/game/walkers/player_fixture.h"

namespace {

constexpr uint32_t kRouteColour = 0x96FFFFFFu;

class WellOverlayTest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    if (HasFatalFailure()) return;
    // The route's pieces, so that each draws.
    Solid("img/piece.png", 8, 8);
    std::string sprites;
    for (const char* name : {"path_horizontal", "path_vertical", "arrow_left", "arrow_right", "arrow_up", "arrow_down",
                             "Path_Top_Left", "Path_Top_Right", "Path_Bottom_Left", "Path_Bottom_Right"})
      sprites += std::string("{ Name = \"") + name + "\", ImageFile = \"img/piece.png\", SpriteC = 1 },\n";
    Script("piece_sprites.lua", sprites);
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("piece_sprites.lua", false));
    LoadGround(6, 6);
    hero = Hero(0, 3);
    m_SavedPointer = input::Mouse::Instance().m_Mice[0].m_Position;
  }
  void TearDown() override {
    input::Mouse::Instance().m_Mice[0].m_Position = m_SavedPointer;
    PlayerTest::TearDown();
  }

  // The draws of one pass over the blocks in the route's colour.
  int32_t RouteDraws() {
    graphics->m_Calls.clear();
    board->RenderOverBlocks(math::Vec2(0.0f, 0.0f), 1.0f);
    int32_t n = 0;
    for (const NullDrawCall& call : graphics->m_Calls)
      if (!call.m_Vertices2D.empty() && call.m_Vertices2D.front().colour == kRouteColour) ++n;
    return n;
  }
  // The developer texts one pass over the blocks queues.
  std::vector<FontManager::DebugText> Texts() {
    const size_t before = FontManager::Instance().GetDebugTexts().size();
    board->RenderOverBlocks(math::Vec2(0.0f, 0.0f), 1.0f);
    const auto& all = FontManager::Instance().GetDebugTexts();
    return std::vector<FontManager::DebugText>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }

  playertest::TestHero* hero = nullptr;
  math::Vec2 m_SavedPointer;
};

TEST_F(WellOverlayTest, TheHerosPlannedRouteIsDrawnInTranslucentWhiteWithTheHerosCellClear) {
  EXPECT_EQ(RouteDraws(), 0) << "no route yet";
  hero->MoveToCell(4, 3, false);
  KL3Path* route = board->GetPlayerWalkPath();
  ASSERT_NE(route, nullptr);
  ASSERT_EQ(route->GetCells().size(), 5u);
  // Every cell ahead of the one the hero is on; that one is drawn fully transparent.
  const int32_t ahead = static_cast<int32_t>(route->GetCells().size()) - route->GetIndex() - 1;
  ASSERT_GT(ahead, 1);
  EXPECT_EQ(RouteDraws(), ahead);
}

TEST_F(WellOverlayTest, TheDeveloperTextsFollowTheirSwitchesAndThePointer) {
  hero->MoveToCell(4, 3, false);
  const math::Vec2 pointer(0.3f, 0.2f);
  input::Mouse::Instance().m_Mice[0].m_Position = pointer;
  EXPECT_TRUE(Texts().empty()) << "both switches off";

  board->m_ShowPathInfo = true;
  std::vector<FontManager::DebugText> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].m_Text, "Path length = 4\n Match estimate = 0");
  EXPECT_FLOAT_EQ(texts[0].m_Position.x, 0.01f);
  EXPECT_FLOAT_EQ(texts[0].m_Position.y, 0.48f);
  EXPECT_EQ(texts[0].m_Colour, 0xFFFFFFFFu);

  board->m_ShowPathInfo = false;
  board->m_ShowCoords = true;
  int32_t x = 0, y = 0;
  board->WorldToCell(pointer, &x, &y);
  const KL3Tile* tile = board->m_Tiles.GetTileAtPos(pointer);
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(board->GetBlockAtPos(pointer), nullptr);
  texts = Texts();
  ASSERT_EQ(texts.size(), 4u);
  const struct {
    std::string text;
    float y;
  } expected[] = {
      {"Screen coords: [x = 0.3000] [y = 0.2000]", 0.52f},
      {"World coords: [x = 0.3000] [y = 0.2000]", 0.54f},
      {"Block info: [x = " + std::to_string(x) + "] [y = " + std::to_string(y) + "]", 0.5f},
      {"Tile info: [layer = " + std::to_string(tile->m_Layer) + "] [subtype = " + std::to_string(tile->m_SubType) +
           "] [x = " + std::to_string(tile->m_X) + "] [y = " + std::to_string(tile->m_Y) + "]",
       0.56f},
  };
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].m_Text, expected[i].text);
    EXPECT_FLOAT_EQ(texts[i].m_Position.y, expected[i].y) << expected[i].text;
  }

  // Off the board there is neither a block nor a tile to tell of.
  input::Mouse::Instance().m_Mice[0].m_Position = math::Vec2(0.99f, 0.99f);
  ASSERT_EQ(board->m_Tiles.GetTileAtPos(math::Vec2(0.99f, 0.99f)), nullptr);
  EXPECT_EQ(Texts().size(), 2u);
}

}  // namespace
