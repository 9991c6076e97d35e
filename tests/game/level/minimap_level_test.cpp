// The in-level display of the hero's sample level as the build packs it,
// started by InitLevel: two clicks on its "mini_map" button open one popup;
// the exit hidden under the display's buttons and the hero in the bottom
// strip each get an arrow at the free area's border, the arrows are drawn
// where they are placed and answer a press, and a press on one flies the
// camera to what it points at, at the zoom the view had. The level that
// teaches the minimap shows it a board worth a map.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/level/minimap.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/walkers/player.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/mouse.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/touch_scroll.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/frame_timer.h"
#include "engine/wx/wx_camera_cutscene.h"
#include "tests/game/content/content_level_fixture.h"

namespace {

using math::Vec2;

constexpr int32_t kHeroLevel = 4;

class MinimapLevelTest : public gametest::ContentLevelTest {
 protected:
  void SetUp() override {
    ContentLevelTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* set : {"walkers/sprites.lua", "ui_img/minimap_sprites.lua"})
      ASSERT_TRUE(ui::SpriteSet::Instance().AddSet(set, true)) << set;
    KL3WalkerData::Instance().LoadData();
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(kHeroLevel));
    display = board->GetUIFX();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->GetRoot(), nullptr);
    // The game state shows the display once the level runs.
    display->GetRoot()->Show();
    hero = board->GetPlayer();
    ASSERT_NE(hero, nullptr);
    exit = board->m_ExitBlock;
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(board->m_Scroll, nullptr);
  }

  // Frames of 1/60 s until play runs with no camera flight, at most 15 s.
  bool RunIntoPlay() {
    auto playing = [&] { return board->GetGameState() == eWellState::Play && board->m_CameraCutscene == nullptr; };
    for (int i = 0; i < 15 * 60 && !playing(); ++i) {
      util::FrameTimer::Instance().m_TotalTime += 1.0f / 60.0f;
      board->Tick(1.0f / 60.0f);
    }
    return playing();
  }
  // The camera placed so that a board point shows at a screen point; the
  // arrows drawn for that view.
  void LookAt(const Vec2& world, const Vec2& screen) {
    board->m_Scroll->m_Position = world - screen / board->GetZoom();
    display->RenderArrows(board->GetScrollOffset(), board->GetZoom());
  }
  Vec2 ExitSize() const {
    return Vec2(board->m_CellSize.x * static_cast<float>(exit->m_CellWidth),
                board->m_CellSize.y * static_cast<float>(exit->m_CellHeight));
  }
  Vec2 ExitCentre() const {
    return board->GetCellPosition(exit->m_TargetCell[0], exit->m_TargetCell[1]) + ExitSize() * 0.5f;
  }
  Vec2 ToScreen(const Vec2& world) const { return (world - board->GetScrollOffset()) * board->GetZoom(); }
  // The middle of the draws made with a sprite's texture, in screen units, and their number.
  int32_t DrawnWith(const ui::UISprite& sprite, Vec2* middle) const {
    int32_t count = 0;
    for (const NullDrawCall& call : graphics->m_Calls) {
      if (call.m_Textures[0] == nullptr || call.m_Textures[0] != sprite.GetImage() || call.m_Vertices2D.empty())
        continue;
      ++count;
      Vec2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
      for (const Vertex2D& v : call.m_Vertices2D) {
        lo = Vec2(std::min(lo.x, v.x), std::min(lo.y, v.y));
        hi = Vec2(std::max(hi.x, v.x), std::max(hi.y, v.y));
      }
      *middle = Vec2((lo.x + hi.x) * 0.5f / static_cast<float>(Graphics::Screen().m_Width),
                     (lo.y + hi.y) * 0.5f / static_cast<float>(Graphics::Screen().m_Height));
    }
    return count;
  }
  void ExpectInFreeAreaBand(const Vec2& p, const char* what) const {
    // The free area of the sample screen is (0.12, 0.1)-(0.88, 0.84); an
    // arrow sits on its border, pulled in by half its height.
    EXPECT_GT(p.x, 0.05f) << what;
    EXPECT_LT(p.x, 0.95f) << what;
    EXPECT_GT(p.y, 0.03f) << what;
    EXPECT_LT(p.y, 0.91f) << what;
  }

  KL3WellUIFX* display = nullptr;
  KL3WalkerPlayer* hero = nullptr;
  KL3Block* exit = nullptr;
};

TEST_F(MinimapLevelTest, TwoClicksOnTheMinimapButtonOpenOnePopup) {
  ui::UIWidget* button = display->GetRoot()->FindChild("mini_map");
  ASSERT_NE(button, nullptr);
  input::Mouse& mouse = input::Mouse::Instance();
  mouse.OnMouseMove(button->GetPosition() + button->GetSize() * 0.5f, 0);
  ASSERT_EQ(ui::UIManager::Instance().FindPanel("minimap"), nullptr);
  for (int click = 0; click < 2; ++click) {
    mouse.OnMousePress(0, 0);
    mouse.OnMouseRelease(0, 0);
    // A frame between the clicks: the popup shows over the screen.
    gameflow::UIPopupManager::Instance().Tick(1.0f / 60.0f);
    ui::UIManager::Instance().Tick(1.0f / 60.0f);
    EXPECT_EQ(display->GetPopupCount(), 1u) << "after click " << click + 1;
  }
  ASSERT_NE(display->GetMinimap(), nullptr) << "the button's release opened the map";
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("minimap");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsVisible());
  ASSERT_NE(panel->FindChild("minimap_box"), nullptr);
  EXPECT_NE(panel->FindChild("minimap_box")->FindChild("__MAP_POPUP"), nullptr);
  mouse.OnMouseMove(Vec2(-5.0f, -5.0f), 0);
}

TEST_F(MinimapLevelTest, AnExitUnderTheDisplaysButtonsGetsAnArrowThatIsDrawnAndHit) {
  // In the middle of the screen the exit is in view: no arrow.
  LookAt(ExitCentre(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(board->FindOffscreenExit(), nullptr);
  EXPECT_FALSE(display->IsExitArrowShown());

  // Under the minimap button, its centre inside the screen's on-screen part.
  ui::UIWidget* button = display->GetRoot()->FindChild("mini_map");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->IsShownInTree());
  const Vec2 under = button->GetPosition() + button->GetSize() * 0.5f;
  ASSERT_LE(under.y, 0.85f);
  graphics->m_Calls.clear();
  LookAt(ExitCentre(), under);
  EXPECT_FALSE(display->IsOnScreen(ExitCentre() - ExitSize() * 0.5f, ExitSize()));
  EXPECT_EQ(board->FindOffscreenExit(), exit);
  ASSERT_TRUE(display->IsExitArrowShown());

  // Toward the lower right, on the free area's right side.
  const ui::UISprite& arrow = display->GetExitArrow();
  ASSERT_NE(arrow.GetImage(), nullptr) << "the arrow's picture is a sprite of the packed sets";
  ExpectInFreeAreaBand(arrow.m_Position, "exit arrow");
  EXPECT_GT(arrow.m_Position.x, 0.7f);
  EXPECT_GT(arrow.m_Position.y, 0.5f);
  EXPECT_GT(arrow.m_Rotation, 0.0f);
  EXPECT_LT(arrow.m_Rotation, 90.0f);
  Vec2 drawn;
  EXPECT_EQ(DrawnWith(arrow, &drawn), 1);
  EXPECT_NEAR(drawn.x, arrow.m_Position.x, 0.01f) << "drawn about its position";
  EXPECT_NEAR(drawn.y, arrow.m_Position.y, 0.01f);
  EXPECT_EQ(display->HitTestArrows(arrow.m_Position), KL3WellUIFX::kHitGoalArrow);
  EXPECT_EQ(display->HitTestArrows(Vec2(0.5f, 0.5f)), KL3WellUIFX::kHitNothing);
}

TEST_F(MinimapLevelTest, AHeroInTheBottomStripGetsAnArrowThoughPartlyVisible) {
  const Vec2 world = hero->GetWorldPosition();
  const float half = board->m_CellSize.y * static_cast<float>(hero->m_CellsWide) * 0.5f;
  LookAt(world, Vec2(0.2f, 0.8f));
  EXPECT_FALSE(display->IsPlayerArrowShown()) << "above the strip the hero is in view";

  graphics->m_Calls.clear();
  LookAt(world, Vec2(0.2f, 0.9f));
  ASSERT_LT(ToScreen(world - Vec2(0.0f, half)).y, 1.0f) << "the hero's top shows on the screen";
  ASSERT_TRUE(display->IsPlayerArrowShown());
  const ui::UISprite& arrow = display->GetPlayerArrow();
  ASSERT_NE(arrow.GetImage(), nullptr);
  ExpectInFreeAreaBand(arrow.m_Position, "player arrow");
  EXPECT_GT(arrow.m_Position.y, 0.6f) << "on the free area's bottom side";
  EXPECT_LT(arrow.m_Position.x, 0.5f);
  Vec2 drawn;
  EXPECT_EQ(DrawnWith(arrow, &drawn), 1);
  EXPECT_NEAR(drawn.x, arrow.m_Position.x, 0.01f);
  EXPECT_NEAR(drawn.y, arrow.m_Position.y, 0.01f);
  EXPECT_EQ(display->HitTestArrows(arrow.m_Position), KL3WellUIFX::kHitPlayerArrow);
}

TEST_F(MinimapLevelTest, APressOnAnArrowFliesTheCameraToTheHeroOrTheHiddenExit) {
  ASSERT_TRUE(RunIntoPlay());
  const Vec2 world = hero->GetWorldPosition();
  LookAt(world, Vec2(0.2f, 0.9f));
  ASSERT_TRUE(display->IsPlayerArrowShown());
  board->MouseButtonPressedEx(0, 0, display->GetPlayerArrow().m_Position);
  ASSERT_NE(board->m_CameraCutscene, nullptr) << "the press on the hero's arrow starts a flight";
  ASSERT_FALSE(board->m_CameraCutscene->m_Waypoints.empty());
  const Vec2 end = board->m_CameraCutscene->m_Waypoints.back();
  EXPECT_FLOAT_EQ(end.x, world.x);
  EXPECT_FLOAT_EQ(end.y, world.y);
  delete board->m_CameraCutscene;
  board->m_CameraCutscene = nullptr;

  // The goal arrow: the flight goes to the first goal target out of view.
  ui::UIWidget* button = display->GetRoot()->FindChild("mini_map");
  ASSERT_NE(button, nullptr);
  LookAt(ExitCentre(), button->GetPosition() + button->GetSize() * 0.5f);
  ASSERT_TRUE(display->IsExitArrowShown());
  const Vec2 press = display->GetExitArrow().m_Position;
  ASSERT_EQ(display->HitTestArrows(press), KL3WellUIFX::kHitGoalArrow);
  board->MouseButtonPressedEx(0, 0, press);
  ASSERT_NE(board->m_CameraCutscene, nullptr) << "the press on the exit's arrow starts a flight";
  const Vec2 target = board->m_CameraCutscene->m_Waypoints.back();
  const auto& goals = board->GetGoalTargets();
  const auto hidden = std::find_if(goals.begin(), goals.end(), [](const auto& goal) { return !goal.m_Visible; });
  ASSERT_NE(hidden, goals.end());
  const Vec2 cell = board->GetCellPosition(hidden->m_Tile->m_X, hidden->m_Tile->m_Y);
  EXPECT_FLOAT_EQ(target.x, cell.x);
  EXPECT_FLOAT_EQ(target.y, cell.y);
}

// The level starts fitted to the free area; a flight to the hero keeps that
// zoom to its end, so no row is left under the bars once it is over.
TEST_F(MinimapLevelTest, AFlightToTheHeroKeepsTheZoomTheViewHad) {
  ASSERT_TRUE(RunIntoPlay());
  const float zoom = board->GetZoom();
  board->FlyCamera({board->ViewCentre(), hero->GetWorldPosition()});
  for (int i = 0; i < 15 * 60 && board->m_CameraCutscene != nullptr; ++i) {
    util::FrameTimer::Instance().m_TotalTime += 1.0f / 60.0f;
    board->Tick(1.0f / 60.0f);
  }
  ASSERT_EQ(board->m_CameraCutscene, nullptr) << "the flight ended";
  EXPECT_NEAR(board->GetZoom(), zoom, 1e-4f);
}

// The minimap is taught where a player needs it: on a board that runs past
// the screen at the play zoom, with things on it to find, in a shape of its
// own. Level 2's board of 36 plain cells had none of these.
class MinimapStepLevelTest : public gametest::ContentLevelTest {
 protected:
  void TearDown() override {
    KL3TutorialData::Instance().GetRecords().Clear();
    ContentLevelTest::TearDown();
  }
};

TEST_F(MinimapStepLevelTest, TheMinimapIsTaughtOnABoardLargerThanTheScreenWithThingsToFindInItsOwnShape) {
  for (const char* set : {"walkers/sprites.lua", "ui_img/minimap_sprites.lua"})
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet(set, true)) << set;
  KL3WalkerData::Instance().LoadData();
  KL3SpawnerData::Instance().LoadData();
  KL3TutorialData& steps = KL3TutorialData::Instance();
  steps.LoadData();
  std::vector<int32_t> levels;
  for (uint32_t i = 0; i < steps.Count(); ++i)
    if (steps.At(i)->m_Type == eTutorialType::OpenMinimap) levels.push_back(steps.At(i)->m_LevelID);
  ASSERT_FALSE(levels.empty()) << "a step teaches the minimap";
  for (const int32_t level : levels) {
    SCOPED_TRACE(level);
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(level));
    ASSERT_GT(board->GetZoom(), 0.0f);
    const float play = KL3Utils::GetConstant(&KL3GameConstants::DEFAULT_SCALE);
    const Vec2 span = board->CellSpanToScreen(board->GetWidth(), board->GetHeight()) * (play / board->GetZoom());
    EXPECT_TRUE(span.x > 1.0f || span.y > 1.0f) << "the board spans " << span.x << " x " << span.y
                                                << " screens at the play zoom";
    KL3WellMap map(board.get(), nullptr);
    map.m_Enabled = true;
    map.Build();
    std::set<std::string> icons;
    for (const auto& icon : map.GetIcons()) icons.insert(icon->m_Name);
    EXPECT_EQ(icons.count("map_entrance"), 1u) << "the way in";
    EXPECT_EQ(icons.count("map_switch"), 1u);
    const bool walker = std::any_of(icons.begin(), icons.end(), [](const std::string& name) {
      return name.rfind("map_baby_", 0) == 0 || name.rfind("map_boss_", 0) == 0;
    });
    EXPECT_TRUE(walker) << "a foe to find";
    int32_t outline = 0;
    for (int32_t y = 0; y < board->GetHeight(); ++y)
      for (int32_t x = 0; x < board->GetWidth(); ++x) outline += map.GetCell(x, y) == KL3WellMap::eCell::Outline;
    EXPECT_GT(outline, 0) << "the floor's edge where the board is not a plain rectangle";
  }
}

}  // namespace
