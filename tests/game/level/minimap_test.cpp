// The board minimap on the recording device: which cells it draws, the scale
// of its capture, its icons, what a click does (in a small map too) and the
// capture coming back after the device lost it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/level/minimap.h"
#include "engine/render/graphics.h"
#include "engine/ui/touch_scroll.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/walkers/player_fixture.h"
#include "tests/render/recording_image_cache.h"

namespace {

using playertest::PlayerTest;
using walkertest::TestEnemy;

class MinimapTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    if (HasFatalFailure()) return;
    Graphics::Instance()->SetImageCachePool(std::make_unique<rendertest::RecordingPool>());
    LoadGround(10, 8);
    // A hole block in the top-left corner: only its inner cell is far from floor.
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 3; ++x) Hole(x, y);
  }
  void TearDown() override {
    map.reset();
    if (Graphics* graphics = Graphics::Instance()) graphics->SetImageCachePool(nullptr);
    PlayerTest::TearDown();
  }
  KL3WellMap& MakeMap() {
    map = std::make_unique<KL3WellMap>(board.get(), nullptr);
    map->m_Enabled = true;
    map->Build();
    return *map;
  }
  // A frame as the game runs it: the tick, then the drawing inside the scene.
  void Frame(KL3WellMap& m) {
    m.Tick(0.0f);
    ASSERT_TRUE(graphics->BeginScene());
    m.Render();
    graphics->EndScene();
  }
  // The scroller's target for a cell, as FocusCell asks for it.
  math::Vec2 FocusTarget(int32_t x, int32_t y) const {
    const TouchScroll& scroll = *board->m_Scroll;
    const math::Vec2 want = board->m_Tiles.GetCellPosition(x, y) - math::Vec2(0.5f, 0.5f) / board->GetZoom();
    return math::Vec2(std::clamp(want.x, scroll.GetScrollMin().x, scroll.GetScrollMax().x),
                      std::clamp(want.y, scroll.GetScrollMin().y, scroll.GetScrollMax().y));
  }
  math::Vec2 CellCentre(int32_t x, int32_t y) const {
    return map->GetTopLeft() + math::Vec2((static_cast<float>(x) + 0.5f) * map->GetStep().x,
                                          (static_cast<float>(y) + 0.5f) * map->GetStep().y);
  }

  std::unique_ptr<KL3WellMap> map;
};

TEST_F(MinimapTest, TenByEightBoardIsCapturedAtTheBoardScaleWithHolesOutlinedOnlyNextToFloor) {
  KL3WellMap& m = MakeMap();
  const float p = Graphics::Instance()->GetScale();
  EXPECT_FLOAT_EQ(m.GetScale(), std::min(1024.0f / 8.0f, 1024.0f / 10.0f) / p);
  EXPECT_EQ(m.GetCapture(), nullptr) << "building hands the capture back; the next tick makes it";
  EXPECT_EQ(m.GetCell(0, 0), KL3WellMap::eCell::Nothing) << "a hole among holes";
  EXPECT_EQ(m.GetCell(1, 1), KL3WellMap::eCell::Nothing);
  EXPECT_EQ(m.GetCell(2, 1), KL3WellMap::eCell::Outline) << "a hole next to floor";
  EXPECT_EQ(m.GetCell(2, 2), KL3WellMap::eCell::Outline);
  EXPECT_EQ(m.GetCell(5, 5), KL3WellMap::eCell::Floor);

  // The widgets tick before the frame's scene, where the device draws
  // nothing: the capture is made then and drawn into as the map is drawn.
  m.Tick(0.0f);
  auto* capture = static_cast<rendertest::RecordingCache*>(m.GetCapture());
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->m_Width, 1024u);
  EXPECT_EQ(capture->m_Begins, 0) << "not drawn into outside a scene";
  Frame(m);
  EXPECT_EQ(m.GetCapture(), capture);
  EXPECT_EQ(capture->m_Begins, 1);
  EXPECT_FALSE(capture->rendering);
  EXPECT_TRUE(capture->m_Valid);
  Frame(m);
  EXPECT_EQ(capture->m_Begins, 1) << "drawn once";

  // The device lost the target: the next frame renders the floor again.
  capture->m_Valid = false;
  Frame(m);
  ASSERT_NE(m.GetCapture(), nullptr);
  EXPECT_TRUE(m.GetCapture()->m_Valid) << "only drawing it ends lost";
}

TEST_F(MinimapTest, IconsMarkExitCagesKeysAndEveryWalkerButTheHero) {
  PlaceAt("exit", 8, 1);
  PlaceAt("cage", 3, 6);
  PlaceAt("key", 6, 2, 2);
  Hero(5, 5);
  Add<TestEnemy>("plain", 4, 4, "a", 1);
  Add<TestEnemy>("plain", 7, 4, "b", 9);
  Add<TestEnemy>("plain", 7, 6, "c", 14);
  Add<TestEnemy>("plain", 8, 6, "d", 99);
  KL3WellMap& m = MakeMap();
  std::vector<std::string> names;
  for (const auto& icon : m.GetIcons()) names.push_back(icon->m_Name);
  const std::vector<std::string> expected = {"map_entrance",   "map_exit",          "map_cage_key_02",
                                             "map_baby_spider", "map_boss_hexmire", "map_baby_sandworm",
                                             "map_minigame"};
  EXPECT_EQ(names, expected);
  ASSERT_EQ(m.GetIcons().size(), expected.size());
  EXPECT_FLOAT_EQ(m.GetIcons()[2]->m_Scale, 20.0f);
  EXPECT_FALSE(m.GetIcons()[3]->m_Centred);
  EXPECT_EQ(m.GetIcons()[3]->m_X, 4);
}

// In a small map, as the pause menu's, an icon covers no more than its own
// cell, and stands on it: the map's rectangle below the board's last row,
// under the exit in the corner, takes no press.
TEST_F(MinimapTest, InASmallMapAnIconCoversOnlyItsCell) {
  PlaceAt("exit", 9, 7);
  Hero(5, 5);
  ui::UIWidget box(nullptr, "box");
  box.SetPosition(math::Vec2(0.4f, 0.4f));
  box.SetSize(math::Vec2(0.2f, 0.2f));
  map = std::make_unique<KL3WellMap>(board.get(), &box);
  map->m_Enabled = true;
  map->Build();
  map->Tick(0.0f);
  EXPECT_TRUE(map->OnClick(CellCentre(9, 7))) << "the exit's cell";
  for (const float row : {8.1f, 8.5f, 9.0f}) {
    const math::Vec2 below(CellCentre(9, 0).x, map->GetTopLeft().y + row * map->GetStep().y);
    ASSERT_LT(below.y, map->GetBottomRight().y);
    EXPECT_FALSE(map->OnClick(below)) << "row " << row;
  }
}

TEST_F(MinimapTest, ClicksScrollToCellsAndIconsAndAHoleIsUsedButBeyondTheBoardIsNot) {
  PlaceAt("key", 6, 2, 1);
  Hero(5, 5);
  KL3WellMap& m = MakeMap();
  m.Tick(0.0f);
  ASSERT_NE(board->m_Scroll, nullptr);
  const math::Vec2 start = board->m_Scroll->m_ScrollTarget;

  EXPECT_TRUE(m.OnClick(CellCentre(1, 1))) << "a hole counts as used";
  EXPECT_EQ(board->m_Scroll->m_ScrollTarget.x, start.x) << "but scrolls nowhere";
  EXPECT_EQ(board->m_Scroll->m_ScrollTarget.y, start.y);

  // Inside the map's rectangle, below the last row of the 8-row board.
  const math::Vec2 below(CellCentre(4, 0).x, m.GetTopLeft().y + 8.5f * m.GetStep().y);
  ASSERT_LT(below.y, m.GetBottomRight().y);
  EXPECT_FALSE(m.OnClick(below));
  EXPECT_FALSE(m.OnClick(math::Vec2(0.05f, 0.5f))) << "outside the rectangle";

  EXPECT_TRUE(m.OnClick(CellCentre(7, 6)));
  EXPECT_FLOAT_EQ(board->m_Scroll->m_ScrollTarget.x, FocusTarget(7, 6).x);
  EXPECT_FLOAT_EQ(board->m_Scroll->m_ScrollTarget.y, FocusTarget(7, 6).y);

  // The key's icon stands on the middle of its cell.
  EXPECT_TRUE(m.OnClick(CellCentre(6, 2)));
  EXPECT_FLOAT_EQ(board->m_Scroll->m_ScrollTarget.x, FocusTarget(6, 2).x);
  EXPECT_FLOAT_EQ(board->m_Scroll->m_ScrollTarget.y, FocusTarget(6, 2).y);
}

TEST_F(MinimapTest, WithoutAHeroOrSwitchedOffTheMapAnswersNothing) {
  KL3WellMap& m = MakeMap();
  EXPECT_FALSE(m.OnClick(CellCentre(5, 5))) << "no hero";
  Hero(5, 5);
  m.m_Enabled = false;
  EXPECT_FALSE(m.OnClick(CellCentre(5, 5)));
  KL3MapWidget widget;
  EXPECT_FALSE(widget.OnMouseRelease(CellCentre(5, 5), false)) << "a widget without a map";
}

}  // namespace
