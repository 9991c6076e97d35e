// The sample list panel from the packed archive: the scroll list comes out of
// the factory with its sample, both bars and both buttons attached, fills a
// grid of entries that scrolls both ways, and loads without a line of bad data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_slider.h"
#include "tests/game/content/content_scene_fixture.h"

namespace {

using Role = ui::eScrollListControl;

class SampleList : public gametest::ContentSceneTest {
 protected:
  void TearDown() override {
    ui::UIManager::Instance().RemoveAllPanels();
    ContentSceneTest::TearDown();
  }
};

TEST_F(SampleList, ThePanelLoadsWithItsControlsAndScrollsBothWays) {
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.RemoveAllPanels();
  {
    ui::UIWidget* panel = manager.AddPanel("ui/list.ui");
    ASSERT_NE(panel, nullptr);
    auto* list = dynamic_cast<ui::UIScrollList*>(panel->FindChild("entries"));
    ASSERT_NE(list, nullptr);
    std::vector<int> entries(36);
    for (size_t i = 0; i < entries.size(); ++i) {
      entries[i] = static_cast<int>(i);
      list->AddItem(&entries[i], -1, nullptr);
    }
    list->SetItemHandler(
        ui::eScrollListEvent::ItemBind,
        [](ui::UIScrollList*, ui::UIWidget* w, void* data, void*) { w->SetText("#" + std::to_string(*static_cast<int*>(data))); },
        nullptr);
    manager.Tick(0.02f);
    EXPECT_EQ(list->GetControlWidget(Role::Sample), panel->FindChild("entry"));
    EXPECT_EQ(list->GetControlWidget(Role::VertScrollBar), panel->FindChild("vert_bar"));
    EXPECT_EQ(list->GetControlWidget(Role::HorzScrollBar), panel->FindChild("horz_bar"));
    EXPECT_EQ(list->GetControlWidget(Role::VertNextBtn), panel->FindChild("next"));
    EXPECT_EQ(list->GetControlWidget(Role::VertPrevBtn), panel->FindChild("prev"));
    // Six columns, six rows, three of each in view.
    EXPECT_EQ(list->GetColumnCount(), 6);
    EXPECT_EQ(list->GetRowCount(), 6);
    EXPECT_GT(list->GetScrollRange().x, 0.0f);
    EXPECT_GT(list->GetScrollRange().y, 0.0f);
    ASSERT_NE(list->GetItemWidget(7), nullptr);
    EXPECT_EQ(list->GetItemWidget(7)->GetText(), "#7");
    EXPECT_FALSE(panel->FindChild("prev")->IsVisible());  // at the top: nothing before

    // The bars move the list; the list keeps its buttons in step.
    auto* bar = dynamic_cast<ui::UISliderBase*>(panel->FindChild("vert_bar"));
    ASSERT_NE(bar, nullptr);
    bar->SetValue(1.0f);
    for (int i = 0; i < 5; ++i) manager.Tick(0.02f);
    EXPECT_FLOAT_EQ(list->GetScrollFraction().y, 1.0f);
    EXPECT_NE(list->GetItemWidget(30), nullptr);  // first column, last row
    EXPECT_TRUE(panel->FindChild("prev")->IsVisible());
    EXPECT_FALSE(panel->FindChild("next")->IsVisible());
    manager.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  }
  EXPECT_EQ(log.At(util::MSG_BADDATA), std::vector<std::string>{});
  EXPECT_EQ(log.At(util::MSG_ERROR), std::vector<std::string>{});
}

}  // namespace
