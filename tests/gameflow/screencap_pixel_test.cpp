// The screenshot tool on the GL device: a frozen two-colour picture with a
// stroke painted over it, saved as a JPEG by the next frame, decoded and
// compared with what was on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/screencap_tool.h"
#include "engine/input/mouse.h"
#include "engine/render/image_cache.h"
#include "engine/ui/ui_manager.h"
#include "tests/render/image_file_support.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using uipixeltest::kH;
using uipixeltest::kW;

class FolderHost : public gameflow::GameFlowHost {
 public:
  bool HasApp() override { return true; }
  bool GetSaveFolder(std::string* folder) override {
    *folder = m_Folder;
    return true;
  }
  std::string m_Folder;
};

class ScreenCapPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    host.m_Folder = m_Dir.Path() + "/";
    gameflow::GameFlowManager::Instance().SetHost(&host);
  }
  void TearDown() override {
    tool.reset();
    ui::UIManager::Instance().RemoveAllPanels();
    for (input::MouseInfo& m : input::Mouse::Instance().m_Mice) m.m_Buttons[0].m_Down = false;
    gameflow::GameFlowManager::Instance().SetHost(nullptr);
    UIPixelTest::TearDown();
  }
  // Blue on the left half, green on the right.
  static bool Halves() {
    Vertex2D* v = Graphics::GetVertexBuffer2D();
    uint32_t n = Graphics::BuildQuad(v, math::Vec2(0, 0), math::Vec2(0.5f, 1), math::Vec2(0, 0), math::Vec2(1, 1),
                                     0xFF0000FFu);
    n += Graphics::BuildQuad(v + n, math::Vec2(0.5f, 0), math::Vec2(0.5f, 1), math::Vec2(0, 0), math::Vec2(1, 1),
                             0xFF00FF00u);
    Graphics::Instance()->SetTexture(0, nullptr);
    Graphics::Instance()->DrawVertex2D(v, n, 3);
    return true;
  }
  static void Near(uint32_t got, uint32_t want) {
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFFu), static_cast<int>((want >> shift) & 0xFFu), 40)
          << std::hex << got << " for " << want;
    }
  }

  FolderHost host;
  std::unique_ptr<gameflow::ScreenCapTool> tool;
};

TEST_F(ScreenCapPixelTest, TheSavedJpegShowsTheFrozenPictureAndTheStroke) {
  DrawFrame(&Halves);
  tool = std::make_unique<gameflow::ScreenCapTool>();
  ASSERT_TRUE(tool->FromBackBuffer());
  ASSERT_NE(tool->GetPaintTarget(), nullptr);
  // Low on the screen, clear of the tool's buttons: four fingers a pixel apart
  // draw one band from a quarter to three quarters across, wide enough to
  // come through the JPEG. The strokes are painted when the frame is drawn.
  input::Mouse& mouse = input::Mouse::Instance();
  for (float x : {0.25f, 0.75f}) {
    for (int32_t i = 0; i < 4; ++i) {
      input::MouseInfo& finger = mouse.m_Mice[i];
      finger.m_Position = math::Vec2(x, (53.5f + static_cast<float>(i)) / kH);
      finger.m_Buttons[0].m_Down = x > 0.5f;
    }
    tool->Tick(0.02f);
  }
  ASSERT_TRUE(tool->Save());
  const std::vector<uint32_t> shown = DrawFrame([&] {
    tool->Render();
    return true;
  });
  const std::string file = tool->GetLastSaved() + ".jpg";
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  const gpu::DecodedImage image = rendertest::DecodeFile(file);
  ASSERT_EQ(image.m_Width, static_cast<uint32_t>(kW));
  ASSERT_EQ(image.m_Height, static_cast<uint32_t>(kH));
  const std::vector<uint32_t> saved = rendertest::Texels(image);
  const int32_t strokeY = 55;
  struct Point {
    int32_t x, y;
    uint32_t colour;
  };
  for (const Point& p : {Point{8, kH - 2, 0xFF0000FFu}, Point{kW - 8, kH - 2, 0xFF00FF00u},
                         Point{kW / 2 - 10, strokeY, 0xFFFF0000u}, Point{kW / 2 + 10, strokeY, 0xFFFF0000u}}) {
    Near(At(shown, p.x, p.y), p.colour);
    Near(saved[static_cast<size_t>(p.y) * kW + p.x] | 0xFF000000u, p.colour);
  }
}

}  // namespace
