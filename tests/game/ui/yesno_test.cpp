// The game's yes/no questions on the sample popup: texts and labels arrive
// as given (UTF-8 converted once), yes reaches its handler, and no or the
// close box with no handler only closes the popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/ui/popup.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/content/content_scene_fixture.h"
#include "tests/game/ui/popup_settle.h"

namespace {

// Each test opens a question through KL3Popup, runs frames with SettlePopups so the queued show or
// hide takes effect, then reads the widgets or presses one. Answers is the receiver the handlers
// are bound to: it records each call in order, so a test can tell one call from none or from two.
struct Answers {
  void Yes(int32_t, ui::UIWidget*) { said.push_back("yes"); }
  void No(int32_t, ui::UIWidget*) { said.push_back("no"); }
  std::vector<std::string> said;
};

class YesNoTest : public gametest::ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    Popups().m_RefuseWhileBusy = false;
  }
  // Popups go first, while the panels and the base fixture's set-up still exist.
  void TearDown() override {
    Popups().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    ContentSceneTest::TearDown();
  }
  static gameflow::UIPopupManager& Popups() { return gameflow::UIPopupManager::Instance(); }
  // A null popup or one without a root counts as not shown, so a failed lookup cannot crash the
  // check.
  static bool Shown(const gameflow::UIPopup* popup) { return popup && popup->m_Root && popup->m_Root->IsVisible(); }
};

// "Ü" is two bytes in UTF-8; converting those bytes a second time would make four, and the
// comparison would fail.
TEST_F(YesNoTest, NonAsciiTextAndLabelsArriveUnchanged) {
  const std::string text = "Über die Brücke nach Łódź — ¿sí? 月";
  gameflow::UIPopup* popup = KL3Popup::ShowYesNo(text, {}, {}, "Jä", "Nö", true, true);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetWidget("YesNoText")->GetSourceText(), text);
  EXPECT_EQ(popup->GetWidget("YesWidget")->GetSourceText(), "Jä");
  EXPECT_EQ(popup->GetWidget("NoWidget")->GetSourceText(), "Nö");
  EXPECT_EQ(popup->GetWidget("YesNoHeading")->GetSourceText(), "");
  kl3test::SettlePopups();
  EXPECT_TRUE(Shown(popup));
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty());
}

TEST_F(YesNoTest, YesReachesItsHandlerAndANullNoOnlyCloses) {
  Answers answers;
  const KL3Popup::Handler yes(&answers, &Answers::Yes);
  for (const char* button : {"YesWidget", "NoWidget", "close_btn"}) {
    SCOPED_TRACE(button);
    // The recorder is shared by all three passes; without this the "yes" of the first would still
    // be there for "NoWidget".
    answers.said.clear();
    gameflow::UIPopup* popup = KL3Popup::ShowMessage(u"QUIT_YESNO", yes, {}, u"YES_TXT", u"NO_TXT", true, true);
    ASSERT_NE(popup, nullptr);
    kl3test::SettlePopups();
    ASSERT_TRUE(Shown(popup));
    ASSERT_TRUE(popup->GetWidget(button)->FireEvent(ui::eWidgetEvent::LmbRelease));
    kl3test::SettlePopups();
    // The popup is read after closing, so this relies on the manager keeping the object alive once
    // hidden.
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(answers.said, std::string(button) == "YesWidget" ? std::vector<std::string>{"yes"}
                                                                : std::vector<std::string>{});
  }
}

TEST_F(YesNoTest, AQuestionWithoutItsPopupGivesNull) {
  EXPECT_EQ(KL3Popup::ShowMessage(u"QUIT_YESNO", {}, {}, u"YES_TXT", u"NO_TXT", true, true, "no_such_popup"), nullptr);
  // The failure has to be logged exactly once, besides the null result.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "No valid yes/no box created!"), 1);
}

}  // namespace
