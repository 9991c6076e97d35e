// Every sample level on the level screen at three window sizes: each floor
// cell can be brought into the part of the screen the board keeps, where no
// widget that takes presses lies over it, and a board the player may not
// scroll yet shows every cell at once, as does one that scrolls when it
// starts, and again once the level editor closes or the final level's
// script hands the board over; the goals' pictures and counts stay above
// the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/level/well_logic_ending.h"
#include "demos/bms/level/well_uifx.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/render/graphics.h"
#include "engine/ui/touch_scroll.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/content/content_level_fixture.h"
#include "tests/util/temp_dir.h"

namespace {

struct WindowSize {
  int32_t width;
  int32_t height;
};
constexpr WindowSize kSizes[] = {{1024, 600}, {1366, 768}, {1920, 1080}};
constexpr int32_t kLevels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, -2, -3};

class BoardLayoutTest : public gametest::ContentLevelTest {
 protected:
  void SetUp() override {
    ContentLevelTest::SetUp();
    if (HasFatalFailure()) return;
    KL3WalkerData::Instance().LoadData();
  }
  void TearDown() override {
    KL3Utils::SetUnlockAll(false);
    ContentLevelTest::TearDown();
  }

  // The level at the window size, with the level screen up as play shows it.
  void Load(int32_t level, const WindowSize& size) {
    board.reset();
    ui::UIManager::Instance().RemoveAllPanels();
    // As the game starts with width[..] and height[..]: the window and the design size.
    Graphics::SetScreenSize(size.width, size.height);
    gameflow::ScreenScale::Instance().SetReferenceSize(static_cast<float>(size.width), static_cast<float>(size.height));
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(level));
    ui::UIWidget* screen = ui::UIManager::Instance().FindPanel(KL3WellUIFX::kPanel);
    ASSERT_NE(screen, nullptr);
    screen->Show();
    ASSERT_NE(board->m_Scroll, nullptr);
    ASSERT_NE(board->GetUIFX(), nullptr);
    ASSERT_TRUE(board->GetUIFX()->GetFreeArea(&areaMin, &areaMax));
    areaMin = board->m_Scroll->m_ViewAreaMin;
    areaMax = board->m_Scroll->m_ViewAreaMax;
  }

  // The camera positions on one axis that put the span [lo, hi) of the board
  // inside the free area's span, limits aside.
  static void Need(float lo, float hi, float areaLo, float areaHi, float zoom, float* first, float* last) {
    *first = hi - areaHi / zoom;
    *last = lo - areaLo / zoom;
  }

  // Checks every floor cell; with `fixed` the camera may not move, so every
  // cell must be in the free area wherever within its limits the camera rests.
  void CheckCells(const std::string& where, bool fixed) {
    const TouchScroll& scroll = *board->m_Scroll;
    const float zoom = scroll.m_Zoom;
    const math::Vec2 lo = scroll.GetScrollMin(), hi = scroll.GetScrollMax();
    const math::Vec2 cell = board->m_CellSize;
    int32_t cells = 0;
    for (int32_t y = 0; y < board->m_Tiles.m_Height; ++y) {
      for (int32_t x = 0; x < board->m_Tiles.m_Width; ++x) {
        const KL3Tile* tile = board->m_Tiles.GetTile(x, y);
        if (tile == nullptr || tile->IsHole()) continue;
        ++cells;
        const math::Vec2 at = board->GetCellPosition(x, y);
        math::Vec2 first, last;
        Need(at.x, at.x + cell.x, areaMin.x, areaMax.x, zoom, &first.x, &last.x);
        Need(at.y, at.y + cell.y, areaMin.y, areaMax.y, zoom, &first.y, &last.y);
        const std::string what = where + " cell " + std::to_string(x) + "," + std::to_string(y);
        constexpr float kSlack = 1e-4f;
        if (fixed) {
          EXPECT_TRUE(first.x <= lo.x + kSlack && last.x >= hi.x - kSlack && first.y <= lo.y + kSlack &&
                      last.y >= hi.y - kSlack)
              << what << ": off the free area while the camera is fixed (camera " << lo.x << "," << lo.y << " to "
              << hi.x << "," << hi.y << ", zoom " << zoom << ")";
        } else {
          EXPECT_TRUE(std::max(first.x, lo.x) <= std::min(last.x, hi.x) + kSlack &&
                      std::max(first.y, lo.y) <= std::min(last.y, hi.y) + kSlack)
              << what << ": no scroll within the limits brings it into the free area";
        }
        // Where the camera shows it, nothing that takes presses covers it.
        const math::Vec2 camera(std::clamp(std::max(first.x, lo.x), lo.x, hi.x), std::clamp(std::max(first.y, lo.y), lo.y, hi.y));
        const math::Vec2 a = (at - camera) * zoom, b = (at + cell - camera) * zoom;
        EXPECT_TRUE(a.x >= -kSlack && a.y >= -kSlack && b.x <= 1.0f + kSlack && b.y <= 1.0f + kSlack)
            << what << ": outside the window (free area " << areaMin.x << "," << areaMin.y << " " << areaMax.x << "," << areaMax.y << ") at " << a.x << "," << a.y << " " << b.x << "," << b.y;
        const math::Vec2 inset(1e-3f, 1e-3f);
        EXPECT_FALSE(ui::UIManager::Instance().IsRectOverUI(a + inset, b - inset, true))
            << what << ": under " << Covering(a + inset, b - inset);
      }
    }
    EXPECT_GT(cells, 0) << where;
  }

  // Every floor cell where the camera now stands lies in the free area.
  void CheckCellsShown() {
    const TouchScroll& scroll = *board->m_Scroll;
    for (int32_t y = 0; y < board->m_Tiles.m_Height; ++y) {
      for (int32_t x = 0; x < board->m_Tiles.m_Width; ++x) {
        const KL3Tile* tile = board->m_Tiles.GetTile(x, y);
        if (tile == nullptr || tile->IsHole()) continue;
        const math::Vec2 a = (board->GetCellPosition(x, y) - scroll.m_Position) * scroll.m_Zoom;
        const math::Vec2 b = a + board->m_CellSize * scroll.m_Zoom;
        constexpr float kSlack = 1e-4f;
        EXPECT_TRUE(a.x >= areaMin.x - kSlack && a.y >= areaMin.y - kSlack && b.x <= areaMax.x + kSlack &&
                    b.y <= areaMax.y + kSlack)
            << "cell " << x << "," << y << " at " << a.x << "," << a.y << " " << b.x << "," << b.y << ", zoom "
            << scroll.m_Zoom;
      }
    }
  }

  // The visible widgets that take presses over a rectangle, for the messages.
  static void Covering(const ui::UIWidget* widget, const math::Vec2& a, const math::Vec2& b, std::string* names) {
    if (widget == nullptr || !widget->IsVisible()) return;
    const math::Vec2 at = widget->GetPosition(), end = at + widget->GetSize();
    if (widget->IsInteractive() && at.x < b.x && a.x < end.x && at.y < b.y && a.y < end.y) *names += widget->GetName() + " ";
    for (uint32_t i = 0; i < widget->Count(); ++i) Covering(widget->GetChild(i), a, b, names);
  }
  static std::string Covering(const math::Vec2& a, const math::Vec2& b) {
    std::string names;
    Covering(ui::UIManager::Instance().FindPanel(KL3WellUIFX::kPanel), a, b, &names);
    return names;
  }

  math::Vec2 areaMin, areaMax;
};

TEST_F(BoardLayoutTest, EveryFloorCellOfEverySampleLevelCanBePressedAtEveryWindowSize) {
  for (const WindowSize& size : kSizes) {
    for (const int32_t level : kLevels) {
      for (const bool unlocked : {false, true}) {
        const std::string where = "level " + std::to_string(level) + " at " + std::to_string(size.width) + "x" +
                                  std::to_string(size.height) + (unlocked ? " (scrolling)" : " (fixed camera)");
        SCOPED_TRACE(where);
        KL3Utils::SetUnlockAll(unlocked);
        Load(level, size);
        if (HasFatalFailure()) return;
        // The free area itself is clear of every widget that takes presses:
        // the spell slots, the side menu, the goals and the buttons.
        EXPECT_FALSE(ui::UIManager::Instance().IsRectOverUI(areaMin, areaMax, true))
            << where << ": " << Covering(areaMin, areaMax) << areaMin.x << "," << areaMin.y << " " << areaMax.x << ","
            << areaMax.y;
        // Scrolling or not, the start view shows every cell: a new player
        // does not know yet that the board scrolls.
        CheckCells(where, true);
      }
    }
  }
}

// The editor fits its view to the whole window; closed, with a row added and
// with or without a file loaded (which brings a new scroller), it gives the
// board back its place in the free area, where the player can press it.
TEST_F(BoardLayoutTest, OnceTheLevelEditorClosesEveryFloorCellIsInTheFreeArea) {
  const testutil::TempDir folder;
  for (const bool reload : {false, true}) {
    SCOPED_TRACE(reload ? "a file loaded in the editor" : "the editor opened and closed");
    Load(1, kSizes[1]);
    if (HasFatalFailure()) return;
    board->OpenEditor();
    ASSERT_NE(board->m_Editor, nullptr);
    board->Resize(board->m_Width, board->m_Height + 1);
    if (reload) {
      const std::string file = folder / "edited.lua";
      ASSERT_TRUE(board->SaveToFile(file));
      board->Clear();
      ASSERT_TRUE(board->Load(file));
    }
    board->CloseEditor();
    ASSERT_EQ(board->m_Editor, nullptr);
    CheckCellsShown();
  }
}

// The check above sees the widgets: the goal icons over the top of the board
// and the settings button take presses.
TEST_F(BoardLayoutTest, TheGoalIconsAndTheSettingsButtonCountAsTakingPresses) {
  Load(4, kSizes[1]);
  if (HasFatalFailure()) return;
  ui::UIWidget* screen = ui::UIManager::Instance().FindPanel(KL3WellUIFX::kPanel);
  for (const char* name : {"goal_0", "pause_settings"}) {
    const ui::UIWidget* widget = screen->FindChild(name);
    ASSERT_NE(widget, nullptr) << name;
    const math::Vec2 at = widget->GetPosition(), end = at + widget->GetSize();
    EXPECT_TRUE(ui::UIManager::Instance().IsRectOverUI(at, end, true)) << name;
    EXPECT_FALSE(at.x < areaMax.x && areaMin.x < end.x && at.y < areaMax.y && areaMin.y < end.y) << name;
  }
}

// The goals' arrows, pictures, ticks and counts stand above the board's area
// at every window size, counts included though they take no presses: a
// number drawn over the top row hides it.
TEST_F(BoardLayoutTest, TheGoalsAndTheirCountsStandAboveTheBoard) {
  for (const WindowSize& size : kSizes) {
    Load(4, size);
    if (HasFatalFailure()) return;
    ui::UIWidget* screen = ui::UIManager::Instance().FindPanel(KL3WellUIFX::kPanel);
    for (int32_t i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i);
      for (const std::string& name : {"goal_arrow_" + n, "goal_" + n, "goal_" + n + "_completed", "goal_counter_" + n}) {
        const ui::UIWidget* widget = screen->FindChild(name);
        ASSERT_NE(widget, nullptr) << name;
        const math::Vec2 at = widget->GetPosition(), end = at + widget->GetSize();
        EXPECT_LE(end.y, areaMin.y + 1e-4f) << name << " at " << size.width << "x" << size.height << ": reaches "
                                            << end.y << ", the board from " << areaMin.y;
        EXPECT_GE(at.y, -1e-4f) << name;
      }
    }
  }
}

// The final level's script brings its actors in close up, then hands the
// board over with every cell in sight again.
TEST_F(BoardLayoutTest, TheFinalLevelHandsOverWithEveryCellInSight) {
  for (const WindowSize& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Load(8, size);
    if (HasFatalFailure()) return;
    auto* ending = dynamic_cast<KL3WellLogicEnding*>(board->GetLogic());
    ASSERT_NE(ending, nullptr);
    constexpr float kDt = 1.0f / 60.0f;
    for (int i = 0; i < 20 * 60 && ending->m_Step < 5; ++i) {
      ending->Tick(kDt);
      board->m_Scroll->Update(kDt);
    }
    ASSERT_EQ(ending->m_Step, 5) << "the sibling has come";
    for (int i = 0; i < 3 * 60; ++i) board->m_Scroll->Update(kDt);
    CheckCellsShown();
  }
}

}  // namespace
