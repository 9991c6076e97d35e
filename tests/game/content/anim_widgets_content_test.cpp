// The sample panel of animated widgets from the packed archive: both kinds
// come out of the factory with the game's own animations and pictures, the
// vector animation follows the pointer and the keeper is fitted into his
// frame, all without a line of bad data.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/bones/ui_anim_widgets.h"
#include "engine/bones/ui_biped_widget.h"
#include "engine/bones/ui_vanim_widget.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/util/log_capture.h"

namespace {

TEST(SampleAnimationWidgets, ThePanelLoadsFromTheArchiveWithoutComplaint) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
  Graphics::SetScreenSize(1024, 768);
  testutil::LogCapture log;
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.RemoveAllPanels();
  bones::InstallAnimationWidgets();
  {
    ui::UIWidget* panel = manager.AddPanel("ui/animations.ui");
    ASSERT_NE(panel, nullptr);
    auto* critter = dynamic_cast<ui::UIVAnimWidget*>(panel->FindChild("critter"));
    auto* keeper = dynamic_cast<ui::UIBipedWidget*>(panel->FindChild("keeper"));
    ASSERT_NE(critter, nullptr);
    ASSERT_NE(keeper, nullptr);

    manager.Tick(0.0f);
    EXPECT_EQ((std::set<std::string>{"sway", "flag"}).count(critter->m_Instance.GetName()), 1u)
        << critter->m_Instance.GetName();
    EXPECT_FALSE(critter->m_Instance.GetObjects().empty());
    critter->SetStateRaw(1);
    manager.Tick(0.01f);
    EXPECT_EQ(critter->m_Instance.GetName(), "glowbug");

    ASSERT_NE(keeper->m_Biped.GetAnimation(), nullptr);
    ASSERT_EQ(keeper->m_Biped.GetBones().size(), 5u);
    for (const auto& bone : keeper->m_Biped.GetBones()) {
      EXPECT_NE(bone->m_Sprite.GetImage(), nullptr) << bone->m_Name;
    }
    manager.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_FALSE(keeper->m_LayoutDirty);
    const math::Vec2 at = keeper->GetPosition(), size = keeper->GetSize();
    EXPECT_NEAR(keeper->m_Biped.m_Position.x, at.x + size.x * 0.5f, 1e-5f);
    EXPECT_NEAR(keeper->m_Biped.m_Position.y, at.y + size.y, 1e-5f);
    // Fitted: the figure, measured unscaled, fills one side of the frame.
    math::Vec2 lo, hi;
    keeper->m_Biped.GetAnimBounds(&lo, &hi);
    const float scale = keeper->m_Biped.m_Scale;
    EXPECT_GT(scale, 1.0f) << "the keeper is smaller than his frame";
    EXPECT_LE((hi.x - lo.x) * scale, size.x + 1e-5f);
    EXPECT_LE((hi.y - lo.y) * scale, size.y + 1e-5f);
  }
  EXPECT_EQ(log.At(util::MSG_BADDATA), std::vector<std::string>{});
  EXPECT_EQ(log.At(util::MSG_ERROR), std::vector<std::string>{});
  manager.RemoveAllPanels();
  manager.SetWidgetMaker(ui::eWidgetKind::VAnim, nullptr);
  manager.SetWidgetMaker(ui::eWidgetKind::Biped, nullptr);
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  v.UnmountAll();
}

}  // namespace
