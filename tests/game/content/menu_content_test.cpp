// The sample menu from the packed archive on the GL device: its panel loads
// through the UI manager, draws its buttons from the generated state pictures,
// hides what advertises other products, lights a button under the pointer, and
// a press on a button runs its line in the console.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/gameflow/game_link_manager.h"
#include "engine/gameflow/ui_game_link.h"
#include "engine/input/mouse.h"
#include "engine/platform/gpu/image_codec.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/render/image_file_support.h"
#include "tests/render/render_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using math::Vec2;

constexpr int32_t kW = 1366, kH = 768;

class MenuContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    device.StartScreen(kW, kH);
    if (HasFatalFailure()) return;
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    input::Mouse::Instance().m_Mice[0].m_Position = Vec2(-5.0f, -5.0f);
    gameflow::InstallUIHooks();
    console::Console::Instance().Init("scripts/console.lua", "none");
  }
  void TearDown() override {
    console::Console::Instance().Shutdown();
    ui::UIManager& ui = ui::UIManager::Instance();
    ui.RemoveAllPanels();
    ui.m_ProcessNewPanel = nullptr;
    ui.m_IsBackgroundPanel = nullptr;
    if (device.graphics) {
      res::ResMan::Instance().DeleteAll();
      device.Stop();
    }
    vfs::VFS::Instance().UnmountAll();
  }

  // A texel of a picture in the archive.
  static uint32_t Texel(const std::string& path, uint32_t x, uint32_t y) { return gametest::ArchiveTexel(path, x, y); }
  std::vector<uint32_t> Draw() {
    ui::UIManager& ui = ui::UIManager::Instance();
    EXPECT_TRUE(device.graphics->BeginScene());
    device.graphics->SetDefaultRenderStates();
    device.graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
    ui.Tick(0.0f);
    ui.Render(Vec2(0.0f, 0.0f), 1.0f);
    device.graphics->EndScene();
    return device.ReadBack();
  }
  static void ExpectNear(uint32_t got, uint32_t want, const char* where) {
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>((got >> shift) & 0xFFu), b = static_cast<int>((want >> shift) & 0xFFu);
      EXPECT_NEAR(a, b, 12) << where << std::hex << " got " << got << " want " << want;
    }
  }

  rendertest::ProgramDevice device;
};

TEST_F(MenuContentTest, TheMenuDrawsItsButtonsAndAPressRunsItsLine) {
  testutil::LogCapture log;
  // No links loaded: what advertises them is hidden.
  gameflow::GameLinkData::Instance().GetRecords().Clear();
  ui::UIManager& ui = ui::UIManager::Instance();
  ui::UIWidget* menu = ui.AddPanel("ui/menu.ui");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(log.Count(util::MSG_SCRIPT, "menu: loaded"), 1);  // on_load, once the tree stands
  ui::UIWidget* play = menu->FindChild("PLAY");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->FindTag("row")->m_Value, "1");
  EXPECT_FALSE(menu->FindChild("more_games")->IsVisible());

  const std::vector<uint32_t> pixels = Draw();
  ASSERT_EQ(pixels.size(), size_t{kW} * kH);
  const auto at = [&](Vec2 p) {
    return pixels[static_cast<size_t>(p.y * kH) * kW + static_cast<size_t>(p.x * kW)] | 0xFF000000u;
  };
  // Left of the middle of each button (clear of its text), the middle row of its picture.
  const Vec2 inPlay(0.4f, 0.3f), inOptions(0.4f, 0.45f);
  ExpectNear(at(inPlay), Texel("ui_img/button_normal.png", 19, 11) | 0xFF000000u, "play");
  ExpectNear(at(inOptions), Texel("ui_img/button_normal.png", 19, 11) | 0xFF000000u, "options");
  ExpectNear(at(Vec2(0.05f, 0.05f)), 0xFF000000u, "outside the backdrop");
  ExpectNear(at(Vec2(0.93f, 0.93f)), 0xFF000000u, "the hidden upsell badge");

  // The pointer over a button shows its over picture; a press and release run its line.
  input::Mouse& mouse = input::Mouse::Instance();
  mouse.OnMouseMove(inOptions, 0);
  ExpectNear(Draw()[static_cast<size_t>(inOptions.y * kH) * kW + static_cast<size_t>(inOptions.x * kW)] | 0xFF000000u,
             Texel("ui_img/button_over.png", 19, 11) | 0xFF000000u, "options under the pointer");
  mouse.OnMousePress(0, 0);
  mouse.OnMouseRelease(0, 0);
  EXPECT_EQ(log.Count(util::MSG_SCRIPT, "menu: options"), 1);
  EXPECT_EQ(log.Count(util::MSG_SCRIPT, "menu: play"), 0);
  EXPECT_EQ(log.At(util::MSG_BADDATA).size(), 0u);
}

// The button pictures are 24 rows in a 32-row texture. A widget that names no
// texture rectangle shows the picture alone, never the padding's black rows
// under it; a rectangle the layout gives is kept as given.
TEST_F(MenuContentTest, AButtonWithoutATextureRectangleShowsItsPictureWithoutThePadding) {
  struct Case {
    Vec2 from, to;
    float bottom;
  } cases[] = {{Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), 0.75f}, {Vec2(0.0f, 0.0f), Vec2(1.0f, 0.75f), 0.75f},
               {Vec2(0.0f, 0.0f), Vec2(1.0f, 0.5f), 0.5f}};
  for (const Case& c : cases) {
    ui::UISprite sprite;
    ASSERT_TRUE(sprite.Set("ui_img/button_normal.png", c.from, c.to, false));
    ASSERT_NE(sprite.GetImage(), nullptr);
    EXPECT_FLOAT_EQ(sprite.m_TexBottomRight.x, 1.0f);
    EXPECT_FLOAT_EQ(sprite.m_TexBottomRight.y, c.bottom) << c.to.y;
  }
}

}  // namespace
