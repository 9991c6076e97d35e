// The sample achievements from the packed content: their data files, the
// triggers played through, the unlock popup and both screen layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/achievements.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_scroll_list.h"
#include "tests/app/rms_support.h"
#include "tests/game/content/content_scene_fixture.h"

namespace {

// The screen from the list layout of the sample content.
class ListAchievements : public Achievements {
 public:
  const char* GetShowAchievementFile() override { return "ui/show_achievement_list.ui"; }
};

class AchievementsContentTest : public gametest::ContentSceneTest {
 protected:
  // The base fixture is set up first, then the store and its profile, and the two data tables are
  // loaded last, before a test makes its Achievements object.
  void SetUp() override {
    ContentSceneTest::SetUp();
    m_Host.m_Store = &m_Store;
    m_Store.m_Header.m_CurrentProfile = 0;
    // The popup manager is a singleton, so this flag would carry over into later tests; TearDown
    // clears the popups and sets it back to true.
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
    AchievementData::Instance().LoadData();
    AchievementTriggerData::Instance().LoadData();
  }
  void TearDown() override {
    gameflow::UIPopupManager::Instance().Clear();
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = true;
    ui::UIManager::Instance().RemoveAllPanels();
    ContentSceneTest::TearDown();
  }
  static std::string Text(gameflow::UIPopup* popup, const std::string& name) {
    ui::UIWidget* w = popup ? popup->GetWidget(name) : nullptr;
    return w ? w->GetText() : "<none>";
  }

  rmstest::TestHost m_Host;
  rmstest::TestStore m_Store;
};

TEST_F(AchievementsContentTest, TheSampleTriggersPlayThroughToTheirUnlocks) {
  EXPECT_EQ(AchievementData::Instance().GetRecords().Count(), 11u);
  EXPECT_EQ(AchievementTriggerData::Instance().GetRecords().Count(), 15u);
  Achievements a;
  a.SetKeyword("played");
  EXPECT_TRUE(a.IsTriggered("first_steps", 1));
  for (int i = 0; i < 25; ++i) a.IncCounter("critters");
  EXPECT_EQ(a.GetUnlockLevel(AchievementData::Instance().Find("critter_catcher"), nullptr), 2);
  a.SetCounter("gems", 100);
  EXPECT_TRUE(a.IsTriggered("badge_keeper", 1));  // through the collector's action
  // The order matters: "cheated" is set before the win, and the win that follows must then not
  // unlock "careful".
  a.SetKeyword("cheated");
  a.SetKeyword("level_won");
  EXPECT_FALSE(a.IsTriggered("careful", 1));
  a.SetKeyword("found_gate");
  EXPECT_TRUE(a.IsTriggered("secret_gate", 1));
  EXPECT_TRUE(a.IsTriggered("explorer", 1));
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);

  // The popup of the sample layout shows the highest priority first, the hidden explorer.
  std::string shown;
  // The lambda captures nothing and gets its target through the user pointer, so shown must
  // outlive the calls. It is registered before Tick, which is where the popup opens.
  a.OnShown().Add(1, [](AchievementInfo* r, int32_t, void* user) { *static_cast<std::string*>(user) = r->m_Name; },
                  &shown);
  // Several achievements are unlocked by now and wait together. A tick of zero seconds is enough
  // to open the first popup.
  a.Tick(0.0f);
  ASSERT_NE(a.GetUnlockPopup(), nullptr);
  EXPECT_EQ(shown, "explorer");
  EXPECT_EQ(Text(a.GetUnlockPopup(), "achievement_header"), "ACH_EXPLORER");
  EXPECT_EQ(Text(a.GetUnlockPopup(), "Achievement_body"), "ACH_EXPLORER_BODY");
}

// A gate's keyword names the region it leads out of: the Ashmire is reached
// through Fernhollow's gate, not the Ashmire's own.
TEST_F(AchievementsContentTest, IntoTheAshmireComesWithFernhollowsGate) {
  Achievements a;
  // The Ashmire's own keyword is set first, so a trigger that wrongly listened to it would fail
  // the check before Fernhollow's is set.
  a.SetKeyword("region_unlocked_ashmire");
  EXPECT_FALSE(a.IsTriggered("ashmire_reached", 1));
  a.SetKeyword("region_unlocked_fernhollow");
  EXPECT_TRUE(a.IsTriggered("ashmire_reached", 1));
}

TEST_F(AchievementsContentTest, BothScreenLayoutsListTheVisibleAchievements) {
  Achievements rows;
  rows.OpenScreen();
  ASSERT_NE(rows.GetScreen(), nullptr);
  gameflow::UIPopup* screen = rows.GetScreen();
  // Rows 01 and 04 are the first and last of the four on screen. The list starts at its top, so of
  // the two scroll buttons only the one for down shows.
  EXPECT_EQ(Text(screen, "achievement_header01"), "ACH_FIRST_STEPS");
  EXPECT_EQ(Text(screen, "achievement_header04"), "ACH_BADGES");
  ASSERT_NE(screen->GetWidget("achievement_scrolldown"), nullptr);
  EXPECT_TRUE(screen->GetWidget("achievement_scrolldown")->IsVisible());  // ten visible, four rows
  EXPECT_FALSE(screen->GetWidget("achievement_scrollup")->IsVisible());
  // No row's text or counter lies under a scroll button.
  const auto overlap = [](const ui::UIWidget* a, const ui::UIWidget* b) {
    // Two boxes overlap only if they do so on both axes. The comparisons are strict, so touching
    // edges count as apart: spans 0 to 10 and 10 to 20 fail at 10 < 10.
    const math::Vec2 a0 = a->GetPosition(), a1 = a0 + a->GetSize(), b0 = b->GetPosition(), b1 = b0 + b->GetSize();
    return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y;
  };
  for (const char* button : {"achievement_scrollup", "achievement_scrolldown"})
    for (int row = 1; row <= 4; ++row)
      for (const char* part : {"achievement_header0", "achievement_body0", "achievement_progress0"}) {
        const ui::UIWidget* w = screen->GetWidget(part + std::to_string(row));
        ASSERT_NE(w, nullptr) << part << row;
        EXPECT_FALSE(overlap(w, screen->GetWidget(button))) << part << row << " under " << button;
      }

  ListAchievements list;
  list.OpenScreen();
  ASSERT_NE(list.GetScreen(), nullptr);
  auto* scroll = static_cast<ui::UIScrollList*>(list.GetScreen()->m_Root->FindScrollList("scrolllist"));
  ASSERT_NE(scroll, nullptr);
  // Ten of the 11 records: the hidden explorer is left out until it is unlocked. "found_gate"
  // unlocks it, and opening the screen again brings the count to 11.
  EXPECT_EQ(scroll->GetItemCount(), 10);
  list.SetKeyword("found_gate");
  list.OpenScreen();
  // The pointer fetched before the second OpenScreen is read again here, so this relies on the
  // screen keeping its list widget and refilling it.
  EXPECT_EQ(scroll->GetItemCount(), 11);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
}

// The rows' medals and bars and the screen's buttons stand inside the frame
// picture's rim and clear of each other.
TEST_F(AchievementsContentTest, TheRowScreensMedalsBarsAndButtonsLieInsideItsFrameApart) {
  Achievements rows;
  rows.OpenScreen();
  ASSERT_NE(rows.GetScreen(), nullptr);
  const ui::UIWidget* frame = rows.GetScreen()->m_Root;
  ASSERT_NE(frame, nullptr);
  // The frame picture is stretched over the panel: 2 of its 32 texels a side are rim.
  constexpr float kRim = 2.0f / 32.0f;
  // The rim is a share of the frame's size on each side: 2/32 is 0.0625, so a frame 320 wide
  // starting at 0 leaves 20 to 300 for the widgets.
  const math::Vec2 inner0 = frame->GetPosition() + frame->GetSize() * kRim;
  const math::Vec2 inner1 = frame->GetPosition() + frame->GetSize() * (1.0f - kRim);
  std::vector<std::string> names = {"achievement_scrollup", "achievement_scrolldown", "achievement_close"};
  // The row number completes the name, as in "achievement_icon01". With the three buttons this
  // makes 3 + 4 * 2 = 11 widgets.
  for (int row = 1; row <= 4; ++row)
    for (const char* part : {"achievement_icon0", "achievement_progress0"}) names.push_back(part + std::to_string(row));
  std::vector<const ui::UIWidget*> widgets;
  for (const std::string& name : names) {
    const ui::UIWidget* w = rows.GetScreen()->GetWidget(name);
    ASSERT_NE(w, nullptr) << name;
    const math::Vec2 a = w->GetPosition(), b = a + w->GetSize();
    EXPECT_TRUE(a.x >= inner0.x && a.y >= inner0.y && b.x <= inner1.x && b.y <= inner1.y)
        << name << " at " << a.x << "," << a.y << " to " << b.x << "," << b.y;
    // widgets keeps the order of names, and the assertion above stops the test at a missing
    // widget, so names[i] labels the right one in the messages below.
    widgets.push_back(w);
  }
  // Starting j at i + 1 tests each pair once and keeps a widget from being compared with itself,
  // which would always count as an overlap. Eleven widgets make 55 pairs.
  for (size_t i = 0; i < widgets.size(); ++i)
    for (size_t j = i + 1; j < widgets.size(); ++j) {
      const math::Vec2 a0 = widgets[i]->GetPosition(), a1 = a0 + widgets[i]->GetSize();
      const math::Vec2 b0 = widgets[j]->GetPosition(), b1 = b0 + widgets[j]->GetSize();
      EXPECT_FALSE(a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y) << names[i] << " over " << names[j];
    }
}

}  // namespace
