// The how-to-play pages over the packed screens: the arrows at either end of
// the five pages, a page past the count showing the last one, a single page
// without arrows, each page's text and picture, and an outside press closing
// like the close button.
#include <gtest/gtest.h>

#include <string>

#include "demos/bms/menus/how_to_play_ui.h"
#include "demos/bms/ui/ui_base.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/mouse.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/cutscene/cutscene_fixture.h"
#include "tests/game/ui/popup_settle.h"

namespace {

// Members outlive TearDown, so the popup manager is cleared while the help screen object still
// exists.
class HowToPlayTest : public kl3test::StateContentTest {
 protected:
  void SetUp() override {
    StateContentTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so the failure has to be
    // checked here before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/howtoplay_sprites.lua", true));
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
  }
  void TearDown() override {
    gameflow::UIPopupManager::Instance().Clear();
    StateContentTest::TearDown();
  }
  static bool Shown(ui::UIWidget* widget) { return widget && widget->IsVisible(); }
  // A null widget gives false, so ASSERT_TRUE around a press also catches a missing button. Popups
  // are settled before returning, so callers can check the resulting state at once.
  static bool Press(ui::UIWidget* widget) {
    const bool fired = widget && widget->FireEvent(ui::eWidgetEvent::LmbRelease);
    kl3test::SettlePopups();
    return fired;
  }
  // Looks the popup up on each call and gives null when there is none.
  ui::UIWidget* Child(const char* name) { return help.GetPopup() ? help.GetPopup()->GetWidget(name) : nullptr; }
  void Open(int32_t page) {
    help.Show(page, true);
    kl3test::SettlePopups();
    ASSERT_TRUE(help.IsShown());
  }
  // Which arrows show, as "<>" with a dash for a hidden one.
  std::string Arrows() {
    // The std::string around the first piece is needed: both choices are plain character pointers,
    // which cannot be added together.
    return std::string(Shown(help.GetPreviousButton()) ? "<" : "-") + (Shown(help.GetNextButton()) ? ">" : "-");
  }

  KL3HowToPlayUI help;
};

TEST_F(HowToPlayTest, FivePagesHaveNoLeftArrowOnTheFirstAndNoRightArrowOnTheLast) {
  Open(1);
  ASSERT_NE(help.GetNextButton(), nullptr);
  ASSERT_NE(help.GetPreviousButton(), nullptr);
  EXPECT_EQ(Arrows(), "->");
  EXPECT_EQ(Child("how_to_play_txt")->GetSourceText(), "how_to_play_txt_1");
  EXPECT_EQ(Child("how_to_play_img")->m_StateImages[0].GetName(), "how_to_play_img_1");
  // Three presses from page 1 reach pages 2, 3 and 4, the ones with a neighbour on both sides.
  // Page 5 is checked apart because its right arrow is hidden.
  for (int32_t page = 2; page <= 4; ++page) {
    ASSERT_TRUE(Press(help.GetNextButton()));
    EXPECT_EQ(help.GetPage(), page);
    EXPECT_EQ(Arrows(), "<>") << page;
  }
  ASSERT_TRUE(Press(help.GetNextButton()));
  EXPECT_EQ(help.GetPage(), 5);
  EXPECT_EQ(Arrows(), "<-");
  EXPECT_EQ(Child("how_to_play_txt")->GetSourceText(), "how_to_play_txt_5");
  for (int32_t state = 0; state < 3; ++state)
    EXPECT_EQ(Child("how_to_play_img")->m_StateImages[static_cast<size_t>(state)].GetName(), "how_to_play_img_5");
  ASSERT_TRUE(Press(help.GetPreviousButton()));
  EXPECT_EQ(help.GetPage(), 4);
  EXPECT_EQ(Arrows(), "<>");
}

TEST_F(HowToPlayTest, APageBeyondTheCountShowsTheLastAndASinglePageShowsNeitherArrow) {
  Open(6);
  EXPECT_EQ(help.GetPage(), 5);
  EXPECT_EQ(Arrows(), "<-");
  EXPECT_EQ(Child("how_to_play_txt")->GetSourceText(), "how_to_play_txt_5");
  // Shown again without closing first: the open screen must move from page 5 to the new page, and
  // -3 is raised to 1.
  Open(-3);
  EXPECT_EQ(help.GetPage(), 1);
  EXPECT_EQ(Arrows(), "->");

  // With a count of one, page 1 is both first and last, so both arrows go.
  m_Clock.m_Constants.HOW_TO_PLAY_PAGE_COUNT.SetFloat(1.0f);
  Open(1);
  EXPECT_EQ(Arrows(), "--");
  EXPECT_EQ(help.GetPage(), 1);
}

TEST_F(HowToPlayTest, AnOutsidePressFiresTheClosedListLikeTheCloseButton) {
  struct Counter {
    int32_t n = 0;
    void Count() { ++n; }
  } closed;
  const KL3DelegateList0::Connection connection = help.m_OnClosed.Connect(util::Delegate<void()>(&closed, &Counter::Count));
  Open(2);
  ASSERT_TRUE(Press(Child("closebutton")));
  EXPECT_EQ(closed.n, 1);
  EXPECT_FALSE(help.IsShown());

  // The count goes on from 1, so 2 below means that the outside press fired the list exactly once.
  Open(2);
  // A manager of the test's own, holding only this screen, takes the press by position instead of
  // through a widget's event.
  KL3UIManager presses;
  presses.Add(&help);
  input::ButtonState button;
  input::MouseInfo mouse;
  mouse.m_Position = math::Vec2(0.05f, 0.05f);  // beside the frame
  presses.MouseButtonPressedEx(0, button, mouse);
  kl3test::SettlePopups();
  presses.Remove(&help);
  EXPECT_EQ(closed.n, 2);
  EXPECT_FALSE(help.IsShown());
}

}  // namespace
