// The sample panel of arranging, dial, reel and drag widgets from the packed
// archive: every kind comes out of the factory with the game's pictures, the
// row closes up round a hidden button, the reel rolls, and the star badge
// gives an outline that follows its points, all without a line of bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_gadget_widgets.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_object_edge.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/util/log_capture.h"

namespace {

TEST(SampleGadgetWidgets, ThePanelLoadsFromTheArchiveWithoutComplaint) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
  Graphics::SetScreenSize(1024, 768);
  testutil::LogCapture log;
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.RemoveAllPanels();
  {
    ui::UIWidget* panel = manager.AddPanel("ui/gadgets.ui");
    ASSERT_NE(panel, nullptr);
    auto* row = dynamic_cast<ui::UIAutoarrangeWidget*>(panel->FindChild("buttons"));
    auto* gauge = dynamic_cast<ui::UIDialWidget*>(panel->FindChild("gauge"));
    auto* reel = dynamic_cast<ui::UIRollerWidget*>(panel->FindChild("reel"));
    auto* grip = dynamic_cast<ui::UIDragWidget*>(panel->FindChild("grip"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(reel, nullptr);
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(gauge->m_StateImages[ui::UIDialWidget::kDialSlot].HoldsImage());
    ASSERT_EQ(reel->EntryCount(), 5);
    for (const auto* entry : reel->m_Entries) EXPECT_TRUE(entry->m_Sprite.HoldsImage()) << entry->m_Name;

    // Centred in the middle of the row once the second button is gone.
    row->FindChild("second")->SetVisible(false);
    EXPECT_NEAR(row->FindChild("first")->GetLocalPos().x, 0.07f, 1e-5f);
    EXPECT_NEAR(row->FindChild("third")->GetLocalPos().x, 0.21f, 1e-5f);

    reel->m_Target = 3;
    for (int i = 0; i < 100 && reel->m_Target >= 0; ++i) manager.Tick(0.05f);
    EXPECT_EQ(reel->m_Current, 3);
    manager.Tick(0.0f);
    manager.Render(math::Vec2(0.0f, 0.0f), 1.0f);

    // The star's outline keeps near its box, reaching out to the points and
    // in to the notches: it follows the opaque pixels, not the rectangle.
    ui::UIWidget* badge = panel->FindChild("badge");
    ui::UIObjectEdge edge;
    edge.GenerateForWidget(badge, 2.0f, 0.0f, true, math::ObjectEdge::kRays);
    ASSERT_EQ(edge.m_Points.size(), 180u);
    const math::Vec2 size = badge->GetSize();
    float nearest = 1.0f, farthest = 0.0f;
    for (const math::Vec2& p : edge.m_Points) {
      const float cx = p.x / size.x - 0.5f, cy = p.y / size.y - 0.5f, r = std::sqrt(cx * cx + cy * cy);
      EXPECT_LT(r, 0.55f) << "a point off the badge";
      nearest = std::min(nearest, r);
      farthest = std::max(farthest, r);
    }
    EXPECT_GT(farthest, 0.4f);
    EXPECT_LT(nearest, 0.15f);
  }
  EXPECT_EQ(log.At(util::MSG_BADDATA), std::vector<std::string>{});
  EXPECT_EQ(log.At(util::MSG_ERROR), std::vector<std::string>{});
  manager.RemoveAllPanels();
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  v.UnmountAll();
}

}  // namespace
