// The banner widget on the recording device with a clock of the test's own:
// three images cycling, the index wrapping, layers kept while they fade and
// dropped after, fades by name, and the images forced on top drawn only in
// the second pass and only with a camera.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/abstract_camera.h"
#include "engine/vfx/ui_banner_widget.h"
#include "tests/cutscene/lua_text.h"
#include "tests/ui/sprite_test_support.h"

namespace {

using math::Vec2;

class StillCamera : public camera::AbstractCamera {
 public:
  StillCamera()
      : AbstractCamera(math::Vec3(0, 0, 0), math::Vec3(0, 0, 1), math::Vec3(0, 1, 0), 30.0f, 1.0f, 1.0f, 10.0f) {}
  bool Begin(bool) override { return true; }
  bool End() override { return true; }
};

class BannerTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    for (const char* name : {"a.png", "b.png", "c.png"}) Solid(name, 16, 8);
    ui::RegisterBannerWidget();
    std::srand(47);
  }
  void TearDown() override {
    m_Banners.clear();
    ui::UIManager::Instance().m_Camera = nullptr;
    ui::UIManager::Instance().SetWidgetMaker(ui::eWidgetKind::Banner, nullptr);
    SpriteTest::TearDown();
  }
  ui::UIBannerWidget* Load(const std::string& keys) {
    testutil::LuaText lua("W = { Type = 'banner', Name = 'b', Pos = {0.1, 0.1}, Size = {0.4, 0.3}, " + keys + " }");
    EXPECT_TRUE(lua.Ran());
    ui::UIWidget* made = ui::UIManager::Instance().CreateWidgetFromTable(nullptr, lua.Global("W"));
    auto* banner = dynamic_cast<ui::UIBannerWidget*>(made);
    EXPECT_NE(banner, nullptr) << "the factory makes the banner class";
    if (!banner) {
      delete made;
      return nullptr;
    }
    m_Banners.emplace_back(banner);
    return banner;
  }
  ui::UIBannerWidget* Three() { return Load("Images = { 'a.png', 'b.png', 'c.png' }"); }
  // Each layer's image and whether its fade is complete.
  static std::vector<std::string> Layers(const ui::UIBannerWidget& banner) {
    std::vector<std::string> out;
    for (const ui::UIBannerWidget::Layer& layer : banner.GetLayers()) {
      out.push_back(layer.m_Sprite->GetName() + (layer.m_Timer.m_Remaining < 0.0f ? " done" : " fading"));
    }
    return out;
  }
  size_t Draws(const std::function<void()>& draw) {
    graphics->m_Calls.clear();
    draw();
    return graphics->m_Calls.size();
  }

  std::vector<std::unique_ptr<ui::UIBannerWidget>> m_Banners;
};

TEST_F(BannerTest, ThreeImagesCycleEveryFiveSecondsEachFadingInOverOne) {
  ui::UIBannerWidget* banner = Three();
  ASSERT_NE(banner, nullptr);
  ASSERT_EQ(banner->GetEntries().size(), 3u);
  EXPECT_EQ(banner->GetEntries()[1].m_Fade, "Random");
  // At 0 s: the first image whole, the second on its way.
  EXPECT_EQ(banner->GetCurrent(), 1);
  EXPECT_EQ(Layers(*banner), (std::vector<std::string>{"a.png done", "b.png fading"}));
  banner->Tick(0.5f);
  EXPECT_NEAR(banner->GetLayers().back().m_Timer.GetProgress(), 0.5f, 1e-5f);
  banner->Tick(0.51f);  // past 1 s
  EXPECT_EQ(Layers(*banner), (std::vector<std::string>{"a.png done", "b.png done"}));
  banner->Tick(3.989f);
  EXPECT_EQ(banner->GetCurrent(), 1);
  banner->Tick(0.002f);  // past 5 s: the third comes in over the other two
  EXPECT_EQ(banner->GetCurrent(), 2);
  EXPECT_EQ(Layers(*banner), (std::vector<std::string>{"a.png done", "b.png done", "c.png fading"}));
  banner->Tick(0.1f);  // the oldest goes: two layers stay
  EXPECT_EQ(Layers(*banner), (std::vector<std::string>{"b.png done", "c.png fading"}));
  banner->Tick(4.9f);
  EXPECT_EQ(banner->GetCurrent(), 2);
  banner->Tick(0.002f);  // past 10 s: round to the first again
  EXPECT_EQ(banner->GetCurrent(), 0);
  EXPECT_EQ(Layers(*banner).back(), "a.png fading");
}

TEST_F(BannerTest, IndicesWrapAndAFadingLayerIsNeverDropped) {
  ui::UIBannerWidget* banner = Three();
  ASSERT_NE(banner, nullptr);
  struct Case {
    int32_t asked, shown;
    size_t layers;  // after the call
  } cases[] = {{-1, 2, 3}, {7, 1, 4}, {1, 1, 4}, {-4, 2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(banner->ShowIndex(c.asked, false, "Alpha"), c.shown);
    EXPECT_EQ(banner->GetLayers().size(), c.layers);
  }
  // Only the first is complete: the rest still fade and stay.
  banner->Tick(0.1f);
  EXPECT_EQ(banner->GetLayers().size(), 4u);
  banner->Tick(1.0f);
  EXPECT_EQ(banner->GetLayers().size(), 2u);
  EXPECT_EQ(banner->ShowIndex(0, true, ""), 0);
  EXPECT_LT(banner->GetLayers().back().m_Timer.m_Remaining, 0.0f) << "immediate: complete at once";

  ui::UIBannerWidget* empty = Load("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->ShowIndex(0, true, ""), -1);
  empty->Tick(20.0f);
  EXPECT_TRUE(empty->GetLayers().empty());
  EXPECT_EQ(Draws([&] { empty->Render(false); }), 0u);
}

TEST_F(BannerTest, FadesComeByNameAndUnknownNamesFallBackToARandomOne) {
  ui::UIBannerWidget* banner = Three();
  ASSERT_NE(banner, nullptr);
  std::unique_ptr<vfx::Fade> alpha = banner->CreateFade("Alpha");
  EXPECT_NE(dynamic_cast<vfx::AlphaFade*>(alpha.get()), nullptr);
  for (const char* name : {"Random", "NoSuchFade", "random"}) {
    std::unique_ptr<vfx::Fade> fade = banner->CreateFade(name);
    ASSERT_NE(fade, nullptr) << name;
    EXPECT_EQ(fade->m_Columns, 8);
    EXPECT_EQ(fade->m_Rows, 6);
  }
  // A complete layer drawn by alpha covers the widget's rectangle with its own picture.
  ui::UIBannerWidget* one = Load("");
  ASSERT_NE(one, nullptr);
  one->SetEntries({ui::BannerEntry{"b.png", "Alpha"}});
  ASSERT_EQ(Draws([&] { one->Render(false); }), 1u);
  const NullDrawCall& call = graphics->m_Calls[0];
  EXPECT_EQ(call.m_Textures[0], one->GetLayers().back().m_Sprite->GetImage());
  float minX = 1e9f, maxX = -1e9f;
  for (const Vertex2D& v : call.m_Vertices2D) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
  EXPECT_NEAR(minX, 99.5f, 0.01f);  // half a pixel up and left of the pixel edges
  EXPECT_NEAR(maxX, 499.5f, 0.01f);
}

TEST_F(BannerTest, ImagesForcedOnTopAreDrawnOnlyInTheSecondPassAndOnlyWithACamera) {
  StillCamera camera;
  struct Case {
    const char* keys;
    bool camera;
    bool firstPass, secondPass;
  } cases[] = {
      {"", false, true, false},
      {"", true, true, false},
      {"ForceOnTop = true,", false, false, false},
      {"ForceOnTop = true,", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.camera ? " with a camera" : ""));
    ui::UIBannerWidget* banner = Load(std::string(c.keys) + " Images = { 'a.png' }");
    ASSERT_NE(banner, nullptr);
    ui::UIManager::Instance().m_Camera = c.camera ? &camera : nullptr;
    EXPECT_EQ(Draws([&] { banner->Render(false); }) > 0, c.firstPass);
    EXPECT_EQ(Draws([&] { banner->RenderOverlay(); }) > 0, c.secondPass);
    banner->SetVisible(false);
    EXPECT_EQ(Draws([&] { banner->Render(false); banner->RenderOverlay(); }), 0u);
  }
}

}  // namespace
