// A small widget tree drawn on the GL device and read back: a button in its
// normal and its pointer-over state, a cross-fade at its midpoint, and a
// cached child shown through half of its cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/mouse.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_widget.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using math::Vec2;
using ui::UIWidget;

using uipixeltest::kBackground;

class WidgetPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const auto& [name, colour] : std::vector<std::pair<std::string, uint32_t>>{
             {"red.png", 0xFFFF0000u}, {"green.png", 0xFF00FF00u}, {"blue.png", 0xFF0000FFu}, {"white.png", 0xFFFFFFFFu}})
      WriteImage(name, gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, colour), 8, 8, false);
  }
  void TearDown() override {
    m_Root.reset();
    UIPixelTest::TearDown();
  }
  UIWidget* Add(const std::string& name, Vec2 position, Vec2 size, const char* normal, const char* over) {
    auto* w = new UIWidget(m_Root.get(), name);
    w->Init(name, position, size);
    EXPECT_TRUE(m_Root->AddChild(w));
    if (normal) w->SetImage(0, normal);
    if (over) w->SetImage(1, over);
    return w;
  }

  std::unique_ptr<UIWidget> m_Root;
};

TEST_F(WidgetPixelTest, StatesACrossFadeMidpointAndAClippedCachedChild) {
  m_Root = std::make_unique<UIWidget>(nullptr, "panel");
  m_Root->Init("panel", Vec2(0, 0), Vec2(1, 1));
  Add("idle", Vec2(0.0f, 0.0f), Vec2(0.25f, 0.5f), "red.png", "green.png");
  UIWidget* hover = Add("hover", Vec2(0.25f, 0.0f), Vec2(0.25f, 0.5f), "red.png", "green.png");
  UIWidget* fade = Add("fade", Vec2(0.5f, 0.0f), Vec2(0.25f, 0.5f), "red.png", "blue.png");
  UIWidget* cached = Add("cached", Vec2(0.75f, 0.0f), Vec2(0.25f, 0.5f), nullptr, nullptr);
  auto* inner = new UIWidget(cached, "inner");
  inner->Init("inner", Vec2(0, 0), Vec2(0.25f, 0.5f));
  ASSERT_TRUE(cached->AddChild(inner));
  inner->SetImage(0, "white.png");
  hover->SetStateRaw(1);
  fade->m_StateFadeTime = 0.5f;
  fade->SetStateRaw(1);
  cached->SetCached(true);
  cached->SetCacheRegion(Vec2(0.0f, 0.0f), Vec2(0.5f, 1.0f));

  ASSERT_TRUE(device.graphics->BeginScene());
  device.graphics->SetDefaultRenderStates();
  device.graphics->SetDefaultTextureStages();
  m_Root->Tick(0.25f);  // the fade half-way; the cache drawn
  ASSERT_NE(cached->GetRenderCache(), nullptr);
  device.graphics->SetDefaultRenderStates();
  device.graphics->Clear(kBackground, 1.0f, 0, true, true, true);
  EXPECT_TRUE(m_Root->Render(false));
  device.graphics->EndScene();
  const std::vector<uint32_t> pixels = device.ReadBack();
  ASSERT_EQ(pixels.size(), size_t{uipixeltest::kW} * uipixeltest::kH);

  EXPECT_EQ(At(pixels, 16, 16), 0xFFFF0000u);  // normal
  EXPECT_EQ(At(pixels, 48, 16), 0xFF00FF00u);  // pointer over
  const uint32_t mid = At(pixels, 80, 16);     // red at half alpha over blue
  EXPECT_NEAR(int((mid >> 16) & 0xFF), 128, 4);
  EXPECT_EQ((mid >> 8) & 0xFF, 0u);
  EXPECT_NEAR(int(mid & 0xFF), 128, 4);
  EXPECT_EQ(At(pixels, 104, 16), 0xFFFFFFFFu);  // the visible half of the cache
  EXPECT_EQ(At(pixels, 122, 16), kBackground);  // the clipped half
  EXPECT_EQ(At(pixels, 104, 48), kBackground);  // below every widget
}

}  // namespace
