// The sample slideshow panel and the code panels' skin from the packed
// archive: the panel and banner classes out of the factory with the game's
// pictures, the panel's band, its show and hide animations played to
// their ends, and a code panel finding every skin picture, all without
// a line of bad data.
#include <gtest/gtest.h>

#include "engine/cutscene/ui_panel_widget.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_code_panel.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_panel_layer.h"
#include "engine/ui/ui_slider.h"
#include "engine/vfs/vfs.h"
#include "engine/vfx/ui_banner_widget.h"
#include "tests/game/content/content_archive.h"
#include "tests/util/log_capture.h"

namespace {

// The archive mounted, the null device, the panel and banner widgets in the
// factory; every test ends without a line of bad data or error.
class SamplePanels : public ::testing::Test {
 protected:
  void SetUp() override {
    vfs::VFS& v = vfs::VFS::Instance();
    v.UnmountAll();
    ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
    manager.RemoveAllPanels();
    ui::RegisterPanelWidget();
    ui::RegisterBannerWidget();
  }
  void TearDown() override {
    manager.RemoveAllPanels();
    manager.SetWidgetMaker(ui::eWidgetKind::Panel, nullptr);
    manager.SetWidgetMaker(ui::eWidgetKind::Banner, nullptr);
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    EXPECT_EQ(log.At(util::MSG_BADDATA).size(), 0u);
    EXPECT_EQ(log.At(util::MSG_ERROR).size(), 0u);
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    vfs::VFS::Instance().UnmountAll();
  }

  testutil::LogCapture log;
  ui::UIManager& manager = ui::UIManager::Instance();
};

TEST_F(SamplePanels, TheSlideshowAndTheCodePanelSkinLoadFromTheArchive) {
  {
    auto* panel = dynamic_cast<ui::UIPanelWidget*>(manager.AddPanel("ui/slideshow.ui"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_IntroAnim, "slideshow_in");
    EXPECT_EQ(panel->m_ExitAnim, "slideshow_out");
    EXPECT_EQ(panel->m_BackdropWidget, "shade");
    auto* slides = dynamic_cast<ui::UIBannerWidget*>(panel->FindChild("slides"));
    ASSERT_NE(slides, nullptr);
    ASSERT_EQ(slides->GetEntries().size(), 3u);
    for (const auto& layer : slides->GetLayers()) EXPECT_TRUE(layer.m_Sprite->HoldsImage());

    ui::UIPanelLayer& layers = ui::UIPanelLayer::Instance();
    layers.LoadData();
    EXPECT_EQ(layers.GetLayer("slideshow"), 5);

    // Each way the panel plays its animation to the end, then settles.
    panel->Hide();
    EXPECT_TRUE(panel->IsPlaying());
    for (int i = 0; i < 20 && panel->IsPlaying(); ++i) manager.Tick(0.1f);
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_FALSE(panel->IsVisible());
    panel->Show();
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(panel->IsPlaying());
    for (int i = 0; i < 12; ++i) manager.Tick(0.5f);
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_EQ(slides->GetCurrent(), 2);
    manager.Render(math::Vec2(0.0f, 0.0f), 1.0f);

    ui::UICodePanel code;
    code.m_RemovePanelOnTeardown = true;
    ASSERT_NE(code.CreatePanel("skin", math::Vec2(0.1f, 0.1f), nullptr), nullptr);
    EXPECT_TRUE(code.GetPanel()->m_StateImages[0].HoldsImage());
    ui::UIWidget* button = code.AddButton("b", "Button", code.CellPosition(0, 0), math::Vec2(-1, -1), {});
    ui::UIWidget* input = code.AddTextInput("t", code.CellPosition(0, 1), math::Vec2(-1, -1), {});
    ui::UICheckBox* box = code.AddCheckBox("c", code.CellPosition(0, 2), {}, true);
    ui::UISlider* slider = code.AddSlider("s", code.CellPosition(0, 3), math::Vec2(-1, -1), {});
    ASSERT_TRUE(button && input && box && slider);
    for (int32_t slot : {0, 1, 2}) EXPECT_TRUE(button->m_StateImages[slot].HoldsImage()) << slot;
    EXPECT_TRUE(input->m_StateImages[0].HoldsImage());
    EXPECT_TRUE(box->HasImage(ui::UICheckBox::kCheckedSlot));
    EXPECT_TRUE(box->HasImage(ui::UICheckBox::kUncheckedSlot));
    EXPECT_GT(box->GetSize().x, 0.0f);
    EXPECT_TRUE(slider->m_StateImages[0].HoldsImage());
    code.Fit(true);
    manager.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  }
  manager.RemoveAllPanels();
}

// The slideshow's animations hold atlas entries named after its widgets: a
// second showing, over the panel loaded again after every panel went, must
// draw the new widgets and never the freed ones (the sanitizer build watches).
TEST_F(SamplePanels, TheSlideshowPlaysTwiceOverAPanelLoadedAgain) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto* panel = dynamic_cast<ui::UIPanelWidget*>(manager.AddPanel("ui/slideshow.ui"));
    ASSERT_NE(panel, nullptr);
    panel->Show();
    for (int i = 0; i < 12 && panel->IsPlaying(); ++i) {
      manager.Tick(0.5f);
      manager.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    }
    EXPECT_FALSE(panel->IsPlaying());
    panel->Hide();
    for (int i = 0; i < 20 && panel->IsPlaying(); ++i) {
      manager.Tick(0.1f);
      manager.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    }
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_FALSE(panel->IsVisible());
    manager.RemoveAllPanels();
  }
}

}  // namespace
