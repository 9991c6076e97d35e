// The sample levels' backdrops at three window sizes: the background scene
// and the parallax scene take the board's area whenever the board is set up
// (a level loaded, the board grown in the editor), and the backdrop of the
// level's region covers the whole window wherever the camera may stand, at
// the closest and the farthest zoom, so no level is played over black.

#include <gtest/gtest.h>

#include <string>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/render/graphics.h"
#include "engine/ui/touch_scroll.h"
#include "engine/ui/ui_manager.h"
#include "tests/game/content/content_level_fixture.h"

namespace {

struct WindowSize {
  int32_t width;
  int32_t height;
};
constexpr WindowSize kSizes[] = {{1366, 768}, {1024, 600}, {1920, 1080}};
constexpr int32_t kLevels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, -2, -3};

class BoardBackdropTest : public gametest::ContentLevelTest {
 protected:
  void SetUp() override {
    ContentLevelTest::SetUp();
    if (HasFatalFailure()) return;
    KL3WalkerData::Instance().LoadData();
    KL3Utils::SetUnlockAll(true);
  }
  void TearDown() override {
    KL3Utils::SetUnlockAll(false);
    ContentLevelTest::TearDown();
  }

  void Load(int32_t level, const WindowSize& size) {
    board.reset();
    ui::UIManager::Instance().RemoveAllPanels();
    Graphics::SetScreenSize(size.width, size.height);
    gameflow::ScreenScale::Instance().SetReferenceSize(static_cast<float>(size.width), static_cast<float>(size.height));
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(level));
    ASSERT_NE(board->m_Scroll, nullptr);
  }

  math::Vec2 BoardSize() const {
    return math::Vec2(static_cast<float>(board->m_Width) * board->m_CellSize.x,
                      static_cast<float>(board->m_Height) * board->m_CellSize.y);
  }

  void ExpectAreaIsTheBoard(const std::string& where) {
    const math::Vec2 size = BoardSize();
    EXPECT_FLOAT_EQ(board->m_Background.m_Min.x, 0.0f) << where;
    EXPECT_FLOAT_EQ(board->m_Background.m_Min.y, 0.0f) << where;
    EXPECT_FLOAT_EQ(board->m_Background.m_Max.x, size.x) << where;
    EXPECT_FLOAT_EQ(board->m_Background.m_Max.y, size.y) << where;
    EXPECT_FLOAT_EQ(board->m_Parallax.GetExtentMin().x, 0.0f) << where;
    EXPECT_FLOAT_EQ(board->m_Parallax.GetExtentMin().y, 0.0f) << where;
    EXPECT_FLOAT_EQ(board->m_Parallax.GetExtentMax().x, size.x) << where;
    EXPECT_FLOAT_EQ(board->m_Parallax.GetExtentMax().y, size.y) << where;
  }

  // Whether the backdrop's draws since the list was emptied cover the point (pixels).
  bool Covered(float x, float y) const {
    const auto inside = [x, y](const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
      const auto side = [x, y](const Vertex2D& p, const Vertex2D& q) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
      };
      const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
      return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
    };
    for (const NullDrawCall& call : graphics->m_Calls) {
      if (call.m_Textures[0] == nullptr) continue;
      const std::vector<Vertex2D>& v = call.m_Vertices2D;
      const bool strip = call.m_Kind == 4;
      for (size_t i = 0; i + 2 < v.size(); i += strip ? 1 : 3)
        if (inside(v[i], v[i + 1], v[i + 2])) return true;
    }
    return false;
  }

  // The backdrop drawn with the camera at one corner of its limits covers the
  // window: a grid of points, the corners' pixels among them.
  void ExpectWindowCovered(const math::Vec2& camera, const std::string& where) {
    graphics->m_Calls.clear();
    board->RenderBackground(camera, board->m_Scroll->m_Zoom);
    const GraphicsScreen& screen = Graphics::Screen();
    const float w = static_cast<float>(screen.m_Width), h = static_cast<float>(screen.m_Height);
    constexpr int32_t kSteps = 12;
    int32_t bare = 0;
    for (int32_t i = 0; i <= kSteps; ++i)
      for (int32_t j = 0; j <= kSteps; ++j)
        if (!Covered(0.5f + (w - 1.0f) * static_cast<float>(i) / kSteps, 0.5f + (h - 1.0f) * static_cast<float>(j) / kSteps))
          ++bare;
    EXPECT_EQ(bare, 0) << where << ": camera " << camera.x << "," << camera.y << " zoom " << board->m_Scroll->m_Zoom;
  }
};

TEST_F(BoardBackdropTest, TheScenesTakeTheBoardsAreaAtEveryWindowSizeAndWhenTheBoardGrows) {
  for (const WindowSize& size : kSizes) {
    for (const int32_t level : kLevels) {
      const std::string where =
          "level " + std::to_string(level) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
      Load(level, size);
      if (HasFatalFailure()) return;
      // The region's picture itself is smaller than most boards: the board's
      // area is what bounds the scene, not the picture's.
      EXPECT_TRUE(board->m_Background.HasTiles()) << where;
      ExpectAreaIsTheBoard(where);
      board->Resize(board->m_Width + 2, board->m_Height + 1);
      ExpectAreaIsTheBoard(where + ", grown");
    }
  }
}

TEST_F(BoardBackdropTest, EverySampleLevelsBackdropCoversTheWindowWhereverTheCameraStands) {
  const float zooms[] = {KL3Utils::GetConstant(&KL3GameConstants::MIN_SCALE),
                         KL3Utils::GetConstant(&KL3GameConstants::MAX_SCALE)};
  for (const WindowSize& size : kSizes) {
    for (const int32_t level : kLevels) {
      Load(level, size);
      if (HasFatalFailure()) return;
      for (const float zoom : zooms) {
        const std::string where = "level " + std::to_string(level) + " at " + std::to_string(size.width) + "x" +
                                  std::to_string(size.height) + ", zoom " + std::to_string(zoom);
        board->m_Scroll->ZoomTo(zoom, true, true);
        const math::Vec2 lo = board->m_Scroll->GetScrollMin(), hi = board->m_Scroll->GetScrollMax();
        for (const math::Vec2& camera : {lo, hi, math::Vec2(lo.x, hi.y), math::Vec2(hi.x, lo.y)})
          ExpectWindowCovered(camera, where);
      }
    }
  }
}

}  // namespace
