// Popups: loading by name in any letter case, the show and hide queues and
// their order, blocking and Escape, the yes/no and prompt dialogs, widgets
// bound to popups, keyboard navigation, and the show and hide animations of
// the animation file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_mover.h"
#include "tests/gameflow/popup_flow_support.h"
#include "tests/util/log_capture.h"

namespace {

using gameflow::UIPopup;

// Drives the popup manager as a running screen does: a show or hide is requested, a tick carries
// it out, and widget or navigation events then act on the popup. The fixture writes three small
// layouts to disk, and the manager reads one only when a test first asks for it. Most tests
// therefore call Tick between a request and the check that it took effect; presses on close
// buttons are the exception and hide at once. Answers collects the replies of dialogs, whose
// handlers point back at it, so it has to outlive the dialog's use.
struct Answers {
  void Yes(int32_t, ui::UIWidget*) { said.push_back("yes"); }
  void No(int32_t, ui::UIWidget*) { said.push_back("no"); }
  std::vector<std::string> said;
};

class PopupTest : public popuptest::PopupFlowTest {
 protected:
  // Only files are written here and no popup is loaded yet, so a test can still delete or add a
  // layout before it is first used.
  void SetUp() override {
    PopupFlowTest::SetUp();
    // Two of the three children close the popup: closebutton by its name and cross by its tag. The
    // child called other has neither and serves as the counterexample.
    PopupFile("ui/notice.ui", "Notice", Child("closebutton") + Child("other") + Child("cross", ", Tags = 'button[close]'"));
    // YesWidget has a _txt child and NoWidget has none, which covers both places a caption can go:
    // into the child if there is one, otherwise onto the button itself.
    PopupFile("ui/yesno.ui", "YesNo",
              Child("YesWidget", ", Children = { " + Child("YesWidget_txt") + " }") + Child("NoWidget") +
                  Child("YesNoText"));
    PopupFile("ui/prompt.ui", "Prompt",
              Child("namebox") + Child("messagebox") + Child("btn_ok", ", Children = { " + Child("btn_ok_txt") + " }"));
  }
  void Tick() { Popups().Tick(0.05f); }
  // Asks for a dialog with both answers wired to the given Answers. The result is null when the
  // manager refuses, which the tests on broken layouts rely on. The default name differs in case
  // from the file yesno.ui and is still found.
  UIPopup* YesNo(Answers& answers, const std::string& name = "YesNo") {
    gameflow::UIPopupManager::YesNoRequest request;
    request.m_Text = u"Sure?";
    request.m_Yes = gameflow::UIPopupManager::Handler(&answers, &Answers::Yes);
    request.m_No = gameflow::UIPopupManager::Handler(&answers, &Answers::No);
    request.m_PopupName = name;
    return Popups().StartYesNo(request);
  }

  testutil::LogCapture log;
};

TEST_F(PopupTest, PopupsLoadOnDemandInAnyLetterCaseAndStartHidden) {
  UIPopup* popup = Popups().FindPopup("NOTICE", false, true);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->m_Root, nullptr);
  EXPECT_EQ(popup->m_Name, "Notice");
  // The file keeps the spelling that was asked for, while m_Name comes from the Name inside the
  // layout.
  EXPECT_EQ(popup->m_File, "ui/NOTICE.ui");
  EXPECT_FALSE(popup->m_Root->IsVisible());
  EXPECT_FALSE(popup->IsOnScreen());
  // With the last argument false the lookup does not load anything, so a hit proves that the popup
  // was already there.
  EXPECT_EQ(Popups().FindPopup("notice", false, false), popup);
  // Adding a file that is already loaded gives back the existing popup, so the list stays at one
  // entry.
  EXPECT_EQ(Popups().AddPopup("ui/NOTICE.ui", "closebutton"), popup);
  EXPECT_EQ(Popups().m_Popups.size(), 1u);
}

TEST_F(PopupTest, ShowsAndHidesAreQueuedAndCarriedOutInTheNextTick) {
  std::vector<std::string> shown;
  // The listener is registered under key 1 and holds a pointer to the local vector. It has to be
  // removed under the same key before the test ends, or the shared manager would keep a dangling
  // pointer.
  Popups().m_Events[gameflow::UIPopupManager::kShown].Add(
      1, [](UIPopup* p, int32_t, void* u) { static_cast<std::vector<std::string>*>(u)->push_back(p->m_Name); },
      &shown);
  UIPopup* notice = Popups().ShowPopup("notice", 0, 0, false, false);
  ASSERT_NE(notice, nullptr);
  // Asking again for a popup that is already queued returns the same popup and adds no second
  // entry.
  EXPECT_EQ(Popups().ShowPopup("notice", 0, 0, false, false), notice);
  EXPECT_EQ(Popups().m_ShowQueue.size(), 1u);
  EXPECT_FALSE(Shown(notice));
  Tick();
  EXPECT_TRUE(Shown(notice));
  EXPECT_EQ(shown, (std::vector<std::string>{"Notice"}));
  EXPECT_TRUE(notice->m_Root->m_BlockAll);

  // A hide waits for the next tick as well; without animations it is at once then.
  Popups().HidePopup("notice", 0, 0, false);
  EXPECT_TRUE(Shown(notice));
  Tick();
  EXPECT_FALSE(Shown(notice));

  // A show and a hide in one frame cancel: the popup stays hidden.
  Popups().ShowPopup("notice", 0, 0, false, false);
  Popups().HidePopup("notice", 0, 0, false);
  // The hide takes the waiting show out of the queue, so the next tick has nothing to carry out.
  EXPECT_TRUE(Popups().m_ShowQueue.empty());
  Tick();
  EXPECT_FALSE(Shown(notice));
  Popups().m_Events[gameflow::UIPopupManager::kShown].Remove(1);
}

TEST_F(PopupTest, CloseButtonsByNameAndByTagHideThePopupAtOnce) {
  for (const char* closer : {"closebutton", "cross"}) {
    UIPopup* notice = Popups().ShowPopup("notice", 0, 0, false, false);
    Tick();
    ASSERT_TRUE(Shown(notice));
    // No tick follows the press: a close button hides the popup directly and does not go through
    // the hide queue.
    ASSERT_TRUE(notice->GetWidget(closer)->FireEvent(ui::eWidgetEvent::LmbRelease));
    EXPECT_FALSE(Shown(notice)) << closer;
  }
  // FireEvent reports whether a handler took the event, and false shows that a plain child was
  // given none.
  EXPECT_FALSE(Popups().FindPopup("notice", false, false)->GetWidget("other")->FireEvent(ui::eWidgetEvent::LmbRelease));
}

TEST_F(PopupTest, ShowsAreRefusedWhileTheFlowIsBusyUnlessAllowed) {
  Manager().JumpToState(Add("menu"));
  Add("map");
  // The long transition keeps the flow busy for the rest of the test.
  Manager().TransitionToState("map", 5.0f);
  ASSERT_TRUE(Manager().IsBusy());
  EXPECT_EQ(Popups().ShowPopup("notice", 0, 0, false, false), nullptr);
  // The refused show has still loaded the popup, so it can be found here without loading. Its own
  // flag then lets it through although the flow is busy.
  Popups().FindPopup("notice", false, false)->m_ShowWhileBusy = true;
  EXPECT_NE(Popups().ShowPopup("notice", 0, 0, false, false), nullptr);
  // This switch lifts the refusal for the whole manager, so the dialog shows without a flag of its
  // own.
  Popups().m_RefuseWhileBusy = false;
  Answers answers;
  EXPECT_NE(YesNo(answers), nullptr);
}

TEST_F(PopupTest, AYesNoPopupAnswersOnceHidesAndBlocksMeanwhile) {
  Answers answers;
  UIPopup* popup = YesNo(answers);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Popups().IsPopupActive());  // queued: Escape is already swallowed
  Tick();
  ASSERT_TRUE(Shown(popup));
  EXPECT_EQ(popup->GetWidget("YesWidget_txt")->GetText(), "Yes");
  // The caption went to the _txt child, so the button's own text stays empty. NoWidget has no such
  // child and carries its text itself.
  EXPECT_EQ(popup->GetWidget("YesWidget")->GetText(), "");
  EXPECT_EQ(popup->GetWidget("NoWidget")->GetText(), "No");
  EXPECT_EQ(popup->GetWidget("YesNoText")->GetText(), "Sure?");
  UIPopup* blocking = nullptr;
  // The second argument receives the popup that blocks, which lets a caller tell which one it is.
  EXPECT_TRUE(Popups().IsPopupActive(true, &blocking, false));
  EXPECT_EQ(blocking, popup);

  ASSERT_TRUE(popup->GetWidget("YesWidget")->FireEvent(ui::eWidgetEvent::LmbRelease));
  Tick();
  EXPECT_EQ(answers.said, (std::vector<std::string>{"yes"}));
  EXPECT_FALSE(Shown(popup));
  EXPECT_FALSE(Popups().IsPopupActive(true, nullptr, false));

  // Escape with closeIt presses the no button.
  YesNo(answers);
  Tick();
  EXPECT_TRUE(Popups().IsPopupActive(false, nullptr, true));
  Tick();
  EXPECT_EQ(answers.said, (std::vector<std::string>{"yes", "no"}));
  EXPECT_FALSE(Shown(popup));
}

TEST_F(PopupTest, BrokenDialogsAreRefusedWithTheirMessages) {
  Answers answers;
  // This layout has both buttons but lacks YesNoText, which is enough for the dialog to be
  // refused.
  PopupFile("ui/bare.ui", "Bare", Child("YesWidget") + Child("NoWidget"));
  EXPECT_EQ(YesNo(answers, "bare"), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "The Yes/No box is missing required widgets!"), 1);
  EXPECT_EQ(YesNo(answers, "missing"), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "No valid yes/no box created!"), 1);
  // A popup whose file does not load stays without root: it never shows.
  EXPECT_EQ(Popups().ShowPopup("missing", 0, 0, false, false), nullptr);
  // Both refused popups, bare and missing, keep their entry, and asking for missing a second time
  // adds no third.
  EXPECT_EQ(Popups().m_Popups.size(), 2u);

  // Removing the file works only because no one has asked for the prompt yet; a loaded popup would
  // no longer need it.
  std::filesystem::remove(m_Dir / "ui/prompt.ui");
  EXPECT_EQ(Popups().StartPrompt(u"T", u"M", u"OK", {}, false, true, true), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "No valid prompt box created!"), 1);
  EXPECT_TRUE(log.At(util::MSG_FATAL).empty());
}

// The screens start anew in one process, as between two runs of a screen or
// an editor: a popup over a panel that went is forgotten with its answers,
// and a layout that was missing when first asked for loads once it is there.
TEST_F(PopupTest, PopupsGoWithTheirPanelsAndALayoutMissingBeforeLoadsOnceItIsThere) {
  Answers answers;
  UIPopup* asked = YesNo(answers);
  ASSERT_NE(asked, nullptr);
  Tick();
  ASSERT_TRUE(Shown(asked));
  // This request fails because the file does not exist yet. The same name has to succeed further
  // down, so the failure must not be remembered past the reset.
  EXPECT_EQ(YesNo(answers, "later"), nullptr);

  Reset();
  EXPECT_EQ(Popups().FindPopup("YesNo", false, false), nullptr);
  EXPECT_EQ(Popups().GetTopPopup(), nullptr);
  EXPECT_FALSE(Popups().IsPopupActive(true, nullptr, false));
  // A tick after the reset must neither touch the forgotten dialog nor deliver an answer for it.
  Tick();
  EXPECT_TRUE(answers.said.empty());

  PopupFile("ui/later.ui", "Later", Child("YesWidget") + Child("NoWidget") + Child("YesNoText"));
  UIPopup* later = YesNo(answers, "later");
  ASSERT_NE(later, nullptr);
  Tick();
  ASSERT_TRUE(Shown(later));
  ASSERT_TRUE(later->GetWidget("YesWidget")->FireEvent(ui::eWidgetEvent::LmbRelease));
  Tick();
  // Only the new dialog replies. A leftover handler of the first one would show up as an extra
  // entry.
  EXPECT_EQ(answers.said, std::vector<std::string>{"yes"});
}

TEST_F(PopupTest, APromptTakesItsTextsSwallowsEscapeAndCountsAsAMessageBox) {
  Answers answers;
  UIPopup* prompt = Popups().StartPrompt(u"Title", u"Message", u"OK", gameflow::UIPopupManager::Handler(&answers, &Answers::Yes),
                                         false, true, true);
  ASSERT_NE(prompt, nullptr);
  // A prompt that is merely queued already counts as shown, before any tick.
  EXPECT_TRUE(Popups().IsAnyPopupShown());
  Tick();
  EXPECT_EQ(prompt->GetWidget("namebox")->GetText(), "Title");
  EXPECT_EQ(prompt->GetWidget("messagebox")->GetText(), "Message");
  EXPECT_EQ(prompt->GetWidget("btn_ok_txt")->GetText(), "OK");
  EXPECT_EQ(Popups().CountOpenMessageBoxes(), 1);
  // The screens' Escape: swallowed, and the prompt stays.
  EXPECT_TRUE(Popups().IsPopupActive());
  // The tick would carry out a hide queued by the Escape above. The prompt is still there
  // afterwards, unlike the yes/no dialog, which Escape answers with no.
  Tick();
  EXPECT_TRUE(Shown(prompt));
  ASSERT_TRUE(prompt->GetWidget("btn_ok")->FireEvent(ui::eWidgetEvent::LmbRelease));
  Tick();
  EXPECT_FALSE(Shown(prompt));
  EXPECT_EQ(answers.said, (std::vector<std::string>{"yes"}));
  EXPECT_FALSE(Popups().IsAnyPopupShown());
}

TEST_F(PopupTest, BoundWidgetsShowTheirPopupOnceBound) {
  ui::UIWidget* button = Make(nullptr, "info", {0.1f, 0.1f}, {0.1f, 0.1f});
  int before = 0;
  // The callback runs when the button is pressed and gets &before as its object, so the counter
  // shows how often it ran.
  Popups().SetWidgetPopup(button, "notice", &before, [](void* o, int32_t) { ++*static_cast<int*>(o); }, 0, 0);
  // The second binding is refused with a message and the first stays in force. That is why prompt
  // is never even loaded.
  Popups().SetWidgetPopup(button, "prompt", nullptr, nullptr, 0, 0);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "There's already a popup registered for info"), 1);
  ASSERT_TRUE(button->FireEvent(ui::eWidgetEvent::LmbRelease));
  Tick();
  EXPECT_EQ(before, 1);
  EXPECT_TRUE(Shown(Popups().FindPopup("notice", false, false)));
  EXPECT_EQ(Popups().FindPopup("prompt", false, false), nullptr);
}

TEST_F(PopupTest, VerticalNavigationWrapsBothWays) {
  UIPopup* notice = Popups().ShowPopup("notice", 0, 0, false, false);
  Tick();
  // The order of these calls sets the indices: closebutton is 0, other is 1 and cross is 2.
  for (const char* name : {"closebutton", "other", "cross"}) notice->AddNavButton(name);
  // Vertical -1 from index 0 wraps to 2, and +1 from there wraps back to 0. Each move plays one
  // rollover sound.
  Popups().OnUIEvent(0, -1, 0);
  EXPECT_EQ(notice->m_SelectedButton, 2);
  Popups().OnUIEvent(0, 1, 0);
  EXPECT_EQ(notice->m_SelectedButton, 0);
  EXPECT_EQ(host.m_Sounds, (std::vector<std::string>{"button_rollover", "button_rollover"}));
  // Action 1 presses the selected button: here the close button.
  Popups().OnUIEvent(0, 0, 1);
  EXPECT_FALSE(Shown(notice));
}

TEST_F(PopupTest, AnimationsMoveFadeAndSoundOnShowAndHideThePopupAtTheirEnd) {
  // EndAnimations lists Out twice, so whichever entry is picked the result is the same. Nothing is
  // a number and not a list, so it resolves to an empty name.
  File("infos/anims.lua",
       "In = { { From = { 0, -1 }, To = { 0, 0 }, Duration = 0.2, Audio = 'whoosh', XFade = { 0, 1 } },\n"
       "       { Duration = 0.1, XFade = { -1, 0 } } }\n"
       "Out = { { To = { 1, 0 }, Duration = 0.2 } }\n"
       "StartAnimations = { 'In' }\nEndAnimations = { 'Out', 'Out' }\nNothing = 3\n");
  ASSERT_TRUE(Animations().LoadFile("infos/anims.lua"));
  EXPECT_EQ(Animations().Resolve("Nothing"), "");
  EXPECT_EQ(Animations().Resolve("EndAnimations"), "Out");
  UIPopup* notice = Popups().ShowPopup("notice", 0, 0, false, false);
  Tick();
  ASSERT_TRUE(Shown(notice));
  // The first step's move and fade; the second step has no move and no fade.
  EXPECT_EQ(notice->m_Root->m_Movers.size(), 2u);
  // The root already stands at the From position of the first step before any of its movers has
  // ticked.
  EXPECT_FLOAT_EQ(notice->m_Root->GetPosition().y, -1.0f);
  EXPECT_EQ(host.m_Sounds, (std::vector<std::string>{"whoosh"}));
  // A hide while the show animation still runs does nothing; the movers run one after another.
  Popups().HidePopup("notice", 0, 0, false);
  EXPECT_TRUE(Popups().m_HideQueue.empty());
  // Thirty ticks of 0.05 make 1.5 seconds, well past the 0.2 second move and 0.2 second fade even
  // when they run in turn.
  for (int i = 0; i < 30; ++i) notice->m_Root->Tick(0.05f);
  EXPECT_FALSE(notice->m_Root->HasActiveMover());
  EXPECT_NEAR(notice->m_Root->GetPosition().y, 0.0f, 1e-5f);

  Popups().HidePopup("notice", 0, 0, false);
  Tick();
  EXPECT_TRUE(Shown(notice));  // stays for its hide animation
  for (int i = 0; i < 30; ++i) notice->m_Root->Tick(0.05f);
  // The end of the Out move hides the popup by itself: only the root was ticked, not the manager.
  EXPECT_FALSE(Shown(notice));
}

TEST_F(PopupTest, ABrokenAnimationFileLeavesPopupsWithoutAnimations) {
  // The closing brace is left out on purpose so that the script fails to parse.
  File("infos/broken.lua", "StartAnimations = { 'In' \n");
  EXPECT_FALSE(Animations().LoadFile("infos/broken.lua"));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load Script from infos/broken.lua!"), 1);
  EXPECT_EQ(Animations().Resolve("StartAnimations"), "");
  UIPopup* notice = Popups().ShowPopup("notice", 0, 0, false, false);
  // Moves the root away first, so that the check for x = 0 proves the show placed it and not that
  // it never moved.
  notice->m_Root->SetPosition(math::Vec2(0.3f, 0.3f));
  Tick();
  EXPECT_TRUE(Shown(notice));
  EXPECT_TRUE(notice->m_Root->m_Movers.empty());
  EXPECT_FLOAT_EQ(notice->m_Root->GetPosition().x, 0.0f);  // placed at the origin
  Popups().HidePopup("notice", 0, 0, false);
  Tick();
  EXPECT_FALSE(Shown(notice));
  EXPECT_TRUE(log.At(util::MSG_FATAL).empty());
}

TEST_F(PopupTest, ATransitionButtonHidesItsPopupAndStartsARandomTransition) {
  Manager().JumpToState(Add("menu"));
  Add("map");
  UIPopup* notice = Popups().ShowPopup("notice", 0, 0, false, false);
  Tick();
  // Wires the button to lead to map. The next line names a widget the layout lacks, which is
  // logged and otherwise ignored.
  notice->SetupTransition("other", "map", "", 0, 0);
  notice->SetupTransition("nothing", "map", "", 0, 0);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "No ui Widget nothing exists in the pupup Notice"), 1);
  ASSERT_TRUE(notice->GetWidget("other")->FireEvent(ui::eWidgetEvent::LmbRelease));
  // The press does both things at once: the popup is gone without a tick and the transition is
  // already running.
  EXPECT_FALSE(Shown(notice));
  EXPECT_TRUE(Manager().m_Transitions.IsRunning());
  EXPECT_TRUE(FramesUntil("map"));
  // Hiding everything at once leaves no popup on screen and none on top.
  Popups().ShowPopup("notice", 0, 0, false, true);
  Tick();
  EXPECT_EQ(Popups().GetTopPopup(), notice);
  EXPECT_EQ(Popups().FindByRoot(notice->m_Root), notice);
  Popups().HideAllPopups(false, 0, 0);
  EXPECT_EQ(Popups().CountOpenPopups(true), 0);
  EXPECT_EQ(Popups().GetTopPopup(), nullptr);
  // The popups go, their roots stay loaded: their buttons no longer reach the deleted popup.
  ui::UIWidget* other = notice->GetWidget("other");
  ui::UIWidget* closer = notice->GetWidget("closebutton");
  Popups().Clear();
  EXPECT_FALSE(other->FireEvent(ui::eWidgetEvent::LmbRelease));
  EXPECT_FALSE(closer->FireEvent(ui::eWidgetEvent::LmbRelease));
}

}  // namespace
