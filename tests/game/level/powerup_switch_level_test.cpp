// The powerup bar's switch on the packed level screen: its picture, the
// spell-charge button its scene shows, is drawn inside the switch's own
// widget at the top of the bar, not in the middle of the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/level/powerup_bar.h"
#include "demos/bms/level/well_uifx.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/video_set_source.h"
#include "engine/part2d/effect_sets.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/content/content_level_fixture.h"

namespace {

using math::Vec2;

class PowerupSwitchLevelTest : public gametest::ContentLevelTest {
 protected:
  void SetUp() override {
    ContentLevelTest::SetUp();
    if (HasFatalFailure()) return;
    ui::RegisterVideoWidget();
    cutscene::RegisterSetVideoSource();
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/store_sprites.lua", true));
    KL3WalkerData::Instance().LoadData();
  }
  void TearDown() override {
    board.reset();
    ui::UIManager::Instance().RemoveAllPanels();
    // The cached scenes hold sprites of this test's pictures.
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    vfx::SetVideoSource::Register(nullptr);
    ContentLevelTest::TearDown();
  }

  // The bounds of the draws made with a sprite's texture, in screen units; false without one.
  bool DrawnWith(const char* name, Vec2* lo, Vec2* hi) const {
    ui::UISprite sprite;
    sprite.SetImage(name);
    if (sprite.GetImage() == nullptr) return false;
    *lo = Vec2(1e9f, 1e9f);
    *hi = Vec2(-1e9f, -1e9f);
    bool any = false;
    for (const NullDrawCall& call : graphics->m_Calls) {
      if (call.m_Textures[0] == nullptr || call.m_Textures[0] != sprite.GetImage()) continue;
      for (const Vertex2D& v : call.m_Vertices2D) {
        const Vec2 p(v.x / static_cast<float>(Graphics::Screen().m_Width),
                     v.y / static_cast<float>(Graphics::Screen().m_Height));
        *lo = Vec2(std::min(lo->x, p.x), std::min(lo->y, p.y));
        *hi = Vec2(std::max(hi->x, p.x), std::max(hi->y, p.y));
        any = true;
      }
    }
    return any;
  }
};

TEST_F(PowerupSwitchLevelTest, TheSwitchPictureIsDrawnInsideTheSwitch) {
  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(4));
  KL3WellUIFX* display = board->GetUIFX();
  ASSERT_NE(display, nullptr);
  ui::UIWidget* root = display->GetRoot();
  ASSERT_NE(root, nullptr);
  root->Show();
  // The display's first tick sets the bar up.
  display->Tick(1.0f / 60.0f);
  ui::UIWidget* toggle = root->FindChild("powerup_switch");
  ASSERT_NE(toggle, nullptr);
  ASSERT_TRUE(toggle->IsVisible());
  const Vec2 at = toggle->GetPosition(), end = at + toggle->GetSize();
  graphics->m_Calls.clear();
  toggle->Render(true);
  Vec2 lo, hi;
  ASSERT_TRUE(DrawnWith("iap_spellcharge_01", &lo, &hi));
  // The closed switch's scene bobs its button by a hundredth of the screen.
  constexpr float kBob = 0.02f;
  EXPECT_TRUE(lo.x >= at.x - kBob && lo.y >= at.y - kBob && hi.x <= end.x + kBob && hi.y <= end.y + kBob)
      << "drawn at " << lo.x << "," << lo.y << " " << hi.x << "," << hi.y << ", the switch at " << at.x << "," << at.y
      << " " << end.x << "," << end.y;
}

}  // namespace
