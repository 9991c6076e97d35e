// The in-level display's minimap popup and its off-screen arrows over the
// packed screens, on a test clock: one popup at a time, what counts as on
// screen, and the arrows fading while a button is held.

#include <gtest/gtest.h>

#include <memory>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/level/well_uifx.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/video_set_source.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/mouse.h"
#include "engine/part2d/effect_sets.h"
#include "engine/ui/ui_manager.h"
#include "engine/wx/wx_block_data.h"
#include "tests/game/board/tiles_fixture.h"
#include "tests/game/content/content_scene_fixture.h"

namespace {

// Runs the real in-level display over a small hand-made board and checks its popup map, its
// on-screen test and its two arrows. SetUp loads the block and level data and builds the board,
// then each test gets a display through MakeDisplay and drives it by direct calls. Time passes for
// the arrows only through the ticks a test makes, and the held button is written straight into the
// shared mouse, so TearDown has to let it go.
class MinimapPopupTest : public gametest::ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    if (HasFatalFailure()) return;
    KL3Utils::SetHost(&host);
    // The display's panel holds video widgets.
    ui::RegisterVideoWidget();
    cutscene::RegisterSetVideoSource();
    wx::WXBlockData::Instance().LoadData();
    KL3LevelData::Instance().LoadData();
    board = std::make_unique<KL3Well>();
    board->m_LevelID = 1;
    // The grid comes first because CreateEmpty is given the cell size it holds.
    board->m_Tiles.Create(10, 8, true);
    board->CreateEmpty(10, 8, 0, board->m_Tiles.m_CellSize);
  }
  void TearDown() override {
    SetButton(false);
    // The display was built on a bare pointer to the board, so it goes before the board does.
    hud.reset();
    board.reset();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    vfx::SetVideoSource::Register(nullptr);
    // The host is a member of this fixture, so the global pointer to it must not outlive the test.
    KL3Utils::SetHost(nullptr);
    ContentSceneTest::TearDown();
  }
  static void SetButton(bool down) { input::Mouse::Instance().m_Mice[0].m_Buttons[0].m_Down = down; }
  // Uses EXPECT because ASSERT cannot return from a function with a result, hence the separate
  // null check. A second call destroys the earlier display and leaves references to it dangling.
  KL3WellUIFX& MakeDisplay() {
    hud = std::make_unique<KL3WellUIFX>(board.get());
    EXPECT_NE(hud->GetRoot(), nullptr);
    if (hud->GetRoot() != nullptr) hud->GetRoot()->Show();
    return *hud;
  }

  tiletest::ConstantsHost host;
  std::unique_ptr<KL3Well> board;
  std::unique_ptr<KL3WellUIFX> hud;
};

TEST_F(MinimapPopupTest, TwoPressesOpenOnePopupWithTheBoardMapInItsBox) {
  KL3WellUIFX& display = MakeDisplay();
  ASSERT_NE(display.GetRoot()->FindChild("mini_map"), nullptr);
  display.OpenMinimap();
  KL3WellMap* first = display.GetMinimap();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->m_Enabled);
  display.OpenMinimap();
  EXPECT_EQ(display.GetPopupCount(), 1u);
  EXPECT_EQ(display.GetMinimap(), first) << "the second press found the popup open";

  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("minimap");
  ASSERT_NE(panel, nullptr);
  ui::UIWidget* box = panel->FindChild("minimap_box");
  ASSERT_NE(box, nullptr);
  auto* widget = dynamic_cast<KL3MapWidget*>(box->FindChild("__MAP_POPUP"));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->GetWellMap(), first);
  // No frame has run here, so the rectangle is brought up to date by hand before it is read.
  first->UpdateRect();
  EXPECT_FLOAT_EQ(first->GetTopLeft().x, box->GetPosition().x) << "the map fills the box";
  EXPECT_FLOAT_EQ(first->GetBottomRight().y, box->GetPosition().y + box->GetSize().y);
}

TEST_F(MinimapPopupTest, UnderTheDisplaysWidgetsOrInTheBottomStripIsOffScreen) {
  KL3WellUIFX& display = MakeDisplay();
  ui::UIWidget* button = display.GetRoot()->FindChild("mini_map");
  ASSERT_NE(button, nullptr);
  // Offset 0 and zoom 1: board units are screen units.
  EXPECT_FALSE(display.IsOnScreen(button->GetPosition(), button->GetSize())) << "under a widget";
  const math::Vec2 small(0.02f, 0.02f);
  // The small box still lies wholly inside the screen, so the bottom strip is what is tested here,
  // not the screen's edge.
  EXPECT_FALSE(display.IsOnScreen(math::Vec2(0.5f, 0.86f), small)) << "centre below 0.85";
  EXPECT_FALSE(display.IsOnScreen(math::Vec2(1.2f, 0.5f), small));
  EXPECT_FALSE(display.IsOnScreen(math::Vec2(-0.3f, 0.5f), small));
}

TEST_F(MinimapPopupTest, WithoutExitAndHeroNoArrowIsDrawnAndNothingIsHit) {
  KL3WellUIFX& display = MakeDisplay();
  display.RenderArrows(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_FALSE(display.IsExitArrowShown());
  EXPECT_FALSE(display.IsPlayerArrowShown());
  EXPECT_EQ(display.HitTestArrows(math::Vec2(0.5f, 0.5f)), KL3WellUIFX::kHitNothing);
  EXPECT_EQ(display.HitTestArrows(math::Vec2(0.0f, 0.0f)), KL3WellUIFX::kHitNothing);
}

TEST_F(MinimapPopupTest, HoldingAButtonForTheFadeTimeHalvesTheArrowsAndReleasingRestoresThem) {
  KL3WellUIFX& display = MakeDisplay();
  SetButton(true);
  // 45 frames make 0.75 s and the 5 after them about 0.83 s, so the change must fall between the
  // two.
  for (int i = 0; i < 45; ++i) display.Tick(1.0f / 60.0f);
  EXPECT_EQ(display.GetExitArrow().m_Colour, 0xFFFFFFFFu) << "0.75 s: not yet";
  for (int i = 0; i < 5; ++i) display.Tick(1.0f / 60.0f);
  // Only the alpha byte drops, from 0xFF to 0x80; the colour bytes stay white.
  EXPECT_EQ(display.GetExitArrow().m_Colour, 0x80FFFFFFu);
  EXPECT_EQ(display.GetPlayerArrow().m_Colour, 0x80FFFFFFu);
  SetButton(false);
  // The release shows in the arrows only once the display ticks; one frame is enough, with no fade
  // back.
  display.Tick(1.0f / 60.0f);
  EXPECT_EQ(display.GetExitArrow().m_Colour, 0xFFFFFFFFu) << "opaque at once";
  EXPECT_EQ(display.GetPlayerArrow().m_Colour, 0xFFFFFFFFu);
}

}  // namespace
