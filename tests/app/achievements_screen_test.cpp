// The display side of the achievements: level suffixes, icon variants and
// progress texts; the unlock popup shown one record at a time; the screen's
// row mode with its scroll buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/achievements.h"
#include "engine/input/mouse.h"
#include "engine/ui/ui_scroll_list.h"
#include "tests/app/rms_support.h"
#include "tests/gameflow/popup_flow_support.h"

namespace {

// Runs the achievements against popup layouts written to a temporary directory and reads the
// results back from the widgets. SetUp loads the records and triggers below into shared data sets
// and writes the unlock popup's layout; a test adds RowScreen or ListScreen before it opens the
// screen. Setting a counter or keyword wakes the triggers, and OpenScreen fills the widgets from
// the resulting state. A popup's show or hide takes effect when the popup manager ticks, so tests
// tick it before they check what is on screen. TearDown empties the shared state again.
const char* const kAchievements = R"(
Achievements = {
  { Name = "killer", Header = "ACH_KILLER", Body = "ACH_KILLER_BODY", Icon = "killer[_off|_on]", Priority = 1 },
  { Name = "b", Header = "ACH_B", Body = "ACH_B_BODY", Icon = "bee", Priority = 3 },
  { Name = "big", Header = "ACH_BIG", Icon = "big[_off]", Priority = 3 },
  { Name = "twice", Header = "ACH_TWICE" },
  { Name = "hid", Header = "ACH_HID", Hidden = true },
  { Name = "plain", Header = "ACH_PLAIN", Body = "ACH_PLAIN_BODY" },
}
)";

// The records cover different cases: "b" has two levels on one counter, "twice" has two triggers
// that both stand for level 1, and "big" and "plain" have no trigger, so they have no progress to
// show.
const char* const kTriggers = R"(
AchievementTriggers = {
  { Name = "killer", CounterAbove = "kills[10]" },
  { Name = "b", CounterAbove = "hits[5]" },
  { Name = "b[2]", CounterAbove = "hits[10]" },
  { Name = "twice", CounterAbove = "kills[10]" },
  { Name = "twice", CounterAbove = "kills[20]" },
  { Name = "hid", KeywordsInc = "seen" },
}
)";

// The widget names the popup and the rows look for, with their text as given.
std::string Text(const std::string& name, const std::string& extra = "") {
  // Each piece ends in a comma so that calls can be joined into one Children list, and extra goes
  // inside the braces as further fields. With Localize off the widget gives back the text key
  // itself, which is what the tests compare.
  return "{ Name = '" + name + "', Pos = { 0.1, 0.1 }, Size = { 0.2, 0.05 }, Localize = false" + extra + " },";
}

// Makes IconImage callable from the tests and turns the virtual display choices into plain fields,
// so one test can switch between the styles. Clicks on the share buttons are recorded in m_Shared
// in the order they arrive.
class Exposed : public Achievements {
 public:
  using Achievements::IconImage;
  void OnTweetClicked(AchievementInfo* record) override { m_Shared.push_back("tweet " + record->m_Name); }
  void OnFacebookClicked(AchievementInfo* record) override { m_Shared.push_back("fb " + record->m_Name); }
  std::vector<std::string> m_Shared;
  bool UseLockedIcon() override { return m_LockedIcon; }
  bool UseLockedBody() override { return m_LockedBody; }
  bool ProgressOfWorkingTier() override { return m_WorkingTier; }
  bool m_WorkingTier = false;
  bool m_LockedIcon = false;
  bool m_LockedBody = false;
};

class ScreenTest : public popuptest::PopupFlowTest {
 protected:
  void SetUp() override {
    PopupFlowTest::SetUp();
    m_Host.m_Store = &m_Store;
    m_Store.m_Header.m_CurrentProfile = 0;
    // The manager is shared between tests, and this setting lets a popup be shown while another is
    // still up or moving.
    Popups().m_RefuseWhileBusy = false;
    std::filesystem::create_directories(m_Dir / "infos");
    m_Dir.Write("infos/achievements.lua", kAchievements);
    m_Dir.Write("infos/achievementtriggers.lua", kTriggers);
    AchievementData::Instance().LoadData();
    AchievementTriggerData::Instance().LoadData();
    PopupFile("ui/achievement.ui", "achievement",
              Text("achievement_header") + Text("Achievement_body") + Text("Achievement_icon") +
                  Text("achievement_close"));
  }
  void TearDown() override {
    ResetPopups();
    // The files go before the reloads, which then leave the shared sets without this test's
    // records.
    std::filesystem::remove(m_Dir / "infos/achievements.lua");
    std::filesystem::remove(m_Dir / "infos/achievementtriggers.lua");
    AchievementData::Instance().LoadData();
    AchievementTriggerData::Instance().LoadData();
    PopupFlowTest::TearDown();
  }

  // Three numbered rows and the two scroll buttons.
  void RowScreen() {
    std::string rows;
    for (int n = 1; n <= 3; ++n) {
      char suffix[12];
      // The precision pads to two digits, so row 1 looks for "achievement_header01". Twelve bytes
      // hold the longest int with its sign and terminator.
      std::snprintf(suffix, sizeof(suffix), "%.2d", n);
      rows += Text(std::string("achievement_header") + suffix) + Text(std::string("achievement_body") + suffix) +
              Text(std::string("achievement_progress") + suffix, ", Type = 'progress'") +
              Text(std::string("achievement_icon") + suffix);
    }
    PopupFile("ui/show_achievement.ui", "show_achievement",
              rows + Text("achievement_scrollup") + Text("achievement_scrolldown") + Text("achievement_close"));
  }
  // A list whose sample item holds the entry's widgets, three items in view.
  void ListScreen() {
    const std::string sample = "{ Name = 'entry', Pos = { 0, 0 }, Size = { 0.5, 0.1 }, Children = { " +
                               Text("achievement_header") + Text("achievement_body") +
                               Text("achievement_progress", ", Type = 'progress'") + Text("achievement_icon") +
                               Text("achievement_tweet") + Text("achievement_fb") + " } },";
    PopupFile("ui/show_achievement.ui", "show_achievement",
              sample + "{ Name = 'scrolllist', Type = 'scrolllist', Pos = { 0.1, 0.1 }, Size = { 0.5, 0.3 }, "
                       "Sample = 'entry', CanScrollVert = 1, VisColC = 1, VisRowC = 3, ColC = 1 }," +
                  Text("achievement_close"));
  }
  // Gives null while there is no screen or when its layout has no list, as in row mode.
  ui::UIScrollList* List() {
    ui::UIWidget* root = m_A.GetScreen() ? m_A.GetScreen()->m_Root : nullptr;
    return root ? static_cast<ui::UIScrollList*>(root->FindScrollList("scrolllist")) : nullptr;
  }
  std::string ItemText(int32_t index, const std::string& child) {
    ui::UIWidget* item = List()->GetItemWidget(index);
    ui::UIWidget* w = item ? item->FindChildByName(child) : nullptr;
    return w ? w->GetText() : "<none>";
  }
  std::string PopupText(const std::string& name) {
    ui::UIWidget* w = m_A.GetUnlockPopup() ? m_A.GetUnlockPopup()->GetWidget(name) : nullptr;
    return w ? w->GetText() : "<none>";
  }
  ui::UIWidget* ScreenWidget(const std::string& name) {
    return m_A.GetScreen() ? m_A.GetScreen()->GetWidget(name) : nullptr;
  }
  // Calls the release handler directly, without hit testing or a visibility check, so it also
  // works on a button that is currently hidden. The scroll tests rely on that to step past the
  // point where a button disappears.
  static void Click(ui::UIWidget* w) {
    ASSERT_NE(w, nullptr);
    w->m_Handlers[ui::eWidgetEvent::LmbRelease](ui::eWidgetEvent::LmbRelease, w);
  }
  static AchievementInfo* Record(const std::string& name) { return AchievementData::Instance().Find(name); }
  std::string Progress(const std::string& name, float* fraction = nullptr) {
    std::string text;
    m_A.GetProgress(text, Record(name), fraction);
    return text;
  }
  // The hide is only a request until the manager ticks; without the tick the popup would still
  // count as shown and ShowNextUnlock would return null.
  void HideUnlockPopup() {
    Popups().HidePopup(m_A.GetUnlockPopup()->m_Name, 0, 0, true);
    Popups().Tick(0.05f);
  }

  rmstest::TestHost m_Host;
  rmstest::TestStore m_Store;
  // Declared last and so destroyed first, while the host and the store are still there.
  Exposed m_A;
};

TEST_F(ScreenTest, UnlocksShowOneAtATimeHighestPriorityFirst) {
  std::vector<std::string> shown;
  // The callback has no captures because it gets its target through the user pointer, so shown has
  // to outlive the calls.
  m_A.OnShown().Add(1, [](AchievementInfo* r, int32_t, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(r->m_Name);
  }, &shown);
  m_A.Tick(0.0f);  // registers the popup
  ASSERT_NE(m_A.GetUnlockPopup(), nullptr);
  ASSERT_TRUE(m_A.m_Notifications);
  m_A.UnlockAchievement(Record("plain"), 1);
  m_A.Tick(0.0f);
  Popups().Tick(0.05f);
  ASSERT_TRUE(m_A.GetUnlockPopup()->IsOnScreen());
  EXPECT_EQ(PopupText("achievement_header"), "ACH_PLAIN");

  // Queued while the popup is on screen.
  m_A.UnlockAchievement(Record("killer"), 1);
  m_A.UnlockAchievement(Record("b"), 2);
  m_A.UnlockAchievement(Record("big"), 1);
  EXPECT_EQ(m_A.ShowNextUnlock(), nullptr);
  for (const char* expected : {"big", "b", "killer"}) {
    HideUnlockPopup();
    AchievementInfo* next = m_A.ShowNextUnlock();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_Name, expected);
    EXPECT_EQ(m_A.ShowNextUnlock(), nullptr) << "the show is still queued";
    Popups().Tick(0.05f);
    // "b" was unlocked straight at level 2, so the header and body keys both get the "_2" ending.
    if (next->m_Name == "b") {
      EXPECT_EQ(PopupText("achievement_header"), "ACH_B_2");
      EXPECT_EQ(PopupText("Achievement_body"), "ACH_B_BODY_2");
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"plain", "big", "b", "killer"}));
  HideUnlockPopup();
  EXPECT_EQ(m_A.ShowNextUnlock(), nullptr);
}

TEST_F(ScreenTest, WithoutAPopupLayoutUnlocksStopQueueing) {
  // Without the layout the first tick cannot register the popup and turns m_Notifications off. The
  // unlock itself is still recorded; only the queue stays empty.
  std::filesystem::remove(m_Dir / "ui/achievement.ui");
  m_A.Tick(0.0f);
  EXPECT_EQ(m_A.GetUnlockPopup(), nullptr);
  EXPECT_FALSE(m_A.m_Notifications);
  m_A.UnlockAchievement(Record("b"), 1);
  EXPECT_TRUE(m_A.GetPendingPopups().empty());
  EXPECT_TRUE(m_A.IsTriggered("b", 1));
}

TEST_F(ScreenTest, SuffixesAndIconVariants) {
  // Starts non-empty to show that a locked record clears the string rather than leaving it alone.
  std::string suffix = "x";
  EXPECT_EQ(m_A.GetUnlockLevel(Record("b"), &suffix), 0);
  EXPECT_EQ(suffix, "");
  m_A.UnlockAchievement(Record("b"), 2);
  EXPECT_EQ(m_A.GetUnlockLevel(Record("b"), &suffix), 2);
  EXPECT_EQ(suffix, "_2");
  // The level goes between the base name and the variant: "killer[_off|_on]" with "_2" gives
  // "killer_2_on". A pattern with a single variant uses it for the locked state and the bare name
  // once unlocked. A plain name such as "bee" gets "_locked" only when that style is on, the
  // record is locked and there is no level suffix.
  struct Case {
    const char* record;
    const char* suffix;
    bool unlocked;
    bool lockedIcon;
    const char* image;
  } cases[] = {
      {"killer", "", false, false, "killer_off"}, {"killer", "", true, false, "killer_on"},
      {"killer", "_2", true, false, "killer_2_on"}, {"big", "", true, false, "big"},
      {"big", "", false, false, "big_off"},       {"b", "", false, true, "bee_locked"},
      {"b", "_2", false, true, "bee_2"},           {"b", "", true, true, "bee"},
      {"b", "", false, false, "bee"},
  };
  for (const Case& c : cases) {
    m_A.m_LockedIcon = c.lockedIcon;
    EXPECT_EQ(m_A.IconImage(Record(c.record), c.suffix, c.unlocked, true), c.image) << c.record << c.suffix;
  }
  // The popup never takes the locked form.
  m_A.m_LockedIcon = true;
  EXPECT_EQ(m_A.IconImage(Record("b"), "", false, false), "bee");
}

TEST_F(ScreenTest, ProgressTextsAndFractions) {
  float fraction = 0.0f;
  m_A.SetCounter("kills", 3);
  EXPECT_EQ(Progress("killer", &fraction), "3/10 ");
  EXPECT_FLOAT_EQ(fraction, 0.3f);
  // The bar is 3 of 20, the higher threshold of the counter; adding up both triggers would have
  // given 6 of 30, or 0.2.
  EXPECT_EQ(Progress("twice", &fraction), "3/10 3/20 ");  // the counter counts once
  EXPECT_FLOAT_EQ(fraction, 0.15f);
  m_A.SetCounter("kills", 12);
  // The count shown is capped at the threshold, so 12 kills read as 10 of 10 and the bar stops at
  // 1.
  EXPECT_EQ(Progress("killer", &fraction), "10/10 ");
  EXPECT_FLOAT_EQ(fraction, 1.0f);
  EXPECT_EQ(Progress("plain", &fraction), "");
  // A fraction of -1 marks a record without any counter, which is different from a bar at zero.
  EXPECT_FLOAT_EQ(fraction, -1.0f);
  EXPECT_EQ(m_A.FormatProgress(nullptr, nullptr, 5, 0, true), "");
}

// Tiered: each tier's own count and bar, the one being worked for, then the
// last tier's once every tier is earned; two counters of one tier stay one tier.
TEST_F(ScreenTest, ProgressOfTheWorkingTier) {
  m_A.m_WorkingTier = true;
  struct Case {
    int32_t hits, kills;
    const char* name;
    const char* text;
    float fraction;
  };
  // The cases share m_A, so tiers earned in one case are still earned in the next, which is why
  // the hits for "b" rise. At 7 hits the first tier is done and the bar counts towards 10; at 12
  // both are done and the last tier's bar stays full.
  const Case cases[] = {
      {3, 0, "b", "3/5 ", 0.6f},     {7, 0, "b", "7/10 ", 0.7f},   {12, 0, "b", "10/10 ", 1.0f},
      {0, 3, "twice", "3/10 3/20 ", 0.15f}, {0, 3, "killer", "3/10 ", 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.hits));
    m_A.SetCounter("hits", c.hits);
    m_A.SetCounter("kills", c.kills);
    float fraction = 0.0f;
    EXPECT_EQ(Progress(c.name, &fraction), c.text);
    EXPECT_FLOAT_EQ(fraction, c.fraction);
  }
}


// A row's title and text name the tier its bar counts towards: the first
// until it is earned, then the next, worded as not yet done until it is.
TEST_F(ScreenTest, ATieredRowsWordsFollowTheTierOfItsBar) {
  RowScreen();
  m_A.m_WorkingTier = true;
  m_A.m_LockedBody = true;
  struct Case {
    int32_t hits;
    const char* header;
    const char* body;
    const char* bar;
  };
  const Case cases[] = {
      {3, "ACH_B", "ACH_B_BODY_locked", "3/5 "},
      {7, "ACH_B_2", "ACH_B_BODY_2_locked", "7/10 "},
      {12, "ACH_B_2", "ACH_B_BODY_2", "10/10 "},
  };
  // The screen is opened again without being closed, so each OpenScreen has to refill the rows
  // from the current state. Row 02 is "b" because it is the second visible record and the list is
  // not scrolled.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hits);
    m_A.SetCounter("hits", c.hits);
    m_A.OpenScreen();
    ASSERT_NE(m_A.GetScreen(), nullptr);
    EXPECT_EQ(ScreenWidget("achievement_header02")->GetText(), c.header);
    EXPECT_EQ(ScreenWidget("achievement_body02")->GetText(), c.body);
    EXPECT_EQ(ScreenWidget("achievement_progress02")->GetText(), c.bar);
  }
}
TEST_F(ScreenTest, RowModeFillsThreeRowsAndScrollsThroughFive) {
  RowScreen();
  // Three kills leave "killer" locked, so its row shows a partly filled bar.
  m_A.SetCounter("kills", 3);
  m_A.OpenScreen();
  ASSERT_NE(m_A.GetScreen(), nullptr);
  Popups().Tick(0.05f);
  EXPECT_TRUE(m_A.GetScreen()->IsOnScreen());
  ui::UIWidget* up = ScreenWidget("achievement_scrollup");
  ui::UIWidget* down = ScreenWidget("achievement_scrolldown");
  ui::UIWidget* bar = ScreenWidget("achievement_progress01");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(ScreenWidget("achievement_header01")->GetText(), "ACH_KILLER");
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_EQ(bar->GetText(), "3/10 ");
  EXPECT_TRUE(ScreenWidget("achievement_progress02")->IsVisible());  // b: two levels, nothing counted yet
  EXPECT_EQ(ScreenWidget("achievement_progress02")->GetText(), "0/5 0/10 ");
  EXPECT_TRUE(down->IsVisible());
  EXPECT_FALSE(up->IsVisible());

  // Five visible records (the hidden one is left out): down shows at 0 and 1.
  Click(down);
  EXPECT_EQ(m_A.GetScrollPos(), 1);
  EXPECT_TRUE(down->IsVisible());
  EXPECT_TRUE(up->IsVisible());
  EXPECT_EQ(ScreenWidget("achievement_header01")->GetText(), "ACH_B");
  // Position 2 puts "big", "twice" and "plain" in the three rows, which is the end of the five
  // visible records, so the Down button hides.
  Click(down);
  EXPECT_EQ(m_A.GetScrollPos(), 2);
  EXPECT_FALSE(down->IsVisible());
  EXPECT_EQ(ScreenWidget("achievement_header03")->GetText(), "ACH_PLAIN");
  EXPECT_FALSE(ScreenWidget("achievement_progress03")->IsVisible());  // no counter: the bar hides
  // The step stops at the number of records, hidden ones counted: a row past the end empties but keeps its body.
  Click(down);
  EXPECT_EQ(m_A.GetScrollPos(), 3);
  EXPECT_EQ(ScreenWidget("achievement_header02")->GetText(), "ACH_PLAIN");
  EXPECT_EQ(ScreenWidget("achievement_header03")->GetText(), "");
  EXPECT_EQ(ScreenWidget("achievement_body03")->GetText(), "ACH_PLAIN_BODY");
  Click(down);
  EXPECT_EQ(m_A.GetScrollPos(), 3);
  // One click more than the three steps needed, so the last one checks that the position does not
  // go below zero.
  for (int i = 0; i < 4; ++i) Click(up);
  EXPECT_EQ(m_A.GetScrollPos(), 0);
  EXPECT_FALSE(up->IsVisible());

  // Once unlocked the hidden record is listed when the screen opens again.
  m_A.SetKeyword("seen");
  m_A.OpenScreen();
  EXPECT_EQ(m_A.GetScrollPos(), 0);
  // With six visible records, position 3 is now the last full page: "twice", "hid" and "plain", in
  // data file order.
  for (int i = 0; i < 3; ++i) Click(down);
  EXPECT_EQ(m_A.GetScrollPos(), 3);
  EXPECT_EQ(ScreenWidget("achievement_header02")->GetText(), "ACH_HID");
  EXPECT_FALSE(down->IsVisible());
}

// The wheel over the rows scrolls them a row a notch, no further down than
// the Down button goes; elsewhere, or with the screen gone, it leaves them be.
TEST_F(ScreenTest, TheWheelOverTheRowsScrollsThemAsTheButtonsDo) {
  RowScreen();
  m_A.OpenScreen();
  ASSERT_NE(m_A.GetScreen(), nullptr);
  Popups().Tick(0.05f);
  ASSERT_TRUE(m_A.GetScreen()->IsOnScreen());
  input::Mouse& mouse = input::Mouse::Instance();
  struct Step {
    float x, y;
    int32_t notch;
    int32_t pos;
  };
  // The row widgets span 0.1 to 0.3 across and 0.1 to 0.15 down, so the first point is over them
  // and (0.9, 0.9) is not. A negative notch scrolls down. The position stays within 0 to 2, since
  // five visible records less three rows leave two steps.
  const Step steps[] = {
      {0.2f, 0.12f, -1, 1}, {0.2f, 0.12f, -1, 2}, {0.2f, 0.12f, -1, 2},  // five visible records, three rows
      {0.9f, 0.9f, 1, 2},   {0.2f, 0.12f, 1, 1},  {0.2f, 0.12f, 1, 0},  {0.2f, 0.12f, 1, 0},
  };
  for (const Step& s : steps) {
    mouse.OnMouseMove(math::Vec2(s.x, s.y), 0);
    mouse.OnMouseWheel(s.notch, 0);
    EXPECT_EQ(m_A.GetScrollPos(), s.pos) << s.x << "," << s.y << " notch " << s.notch;
  }
  EXPECT_EQ(ScreenWidget("achievement_header01")->GetText(), "ACH_KILLER");
  // Scrolling away from the top again gives the position a value other than zero, so the check
  // after the hide can tell an ignored wheel from a reset.
  mouse.OnMouseWheel(-1, 0);
  EXPECT_EQ(ScreenWidget("achievement_header01")->GetText(), "ACH_B");
  Popups().HidePopup(m_A.GetScreen()->m_Name, 0, 0, true);
  Popups().Tick(0.05f);
  mouse.OnMouseWheel(-1, 0);
  EXPECT_EQ(m_A.GetScrollPos(), 1);
}

TEST_F(ScreenTest, ListModeAddsEachVisibleRecordOnceAndSharesTheClickedOne) {
  ListScreen();
  m_A.UnlockAchievement(Record("killer"), 1);
  m_A.OpenScreen();
  ui::UIScrollList* list = List();
  ASSERT_NE(list, nullptr);
  // The five are every record except "hid", which is hidden and still locked.
  ASSERT_EQ(list->GetItemCount(), 5);
  list->Tick(0.0f);
  EXPECT_EQ(ItemText(0, "achievement_header"), "ACH_KILLER");
  EXPECT_EQ(ItemText(1, "achievement_body"), "ACH_B_BODY");
  ui::UIWidget* tweet = list->GetItemWidget(0)->FindChildByName("achievement_tweet");
  // The share buttons show only on unlocked records: "killer" was unlocked above and "b" was not.
  EXPECT_TRUE(tweet->IsVisible());
  EXPECT_FALSE(list->GetItemWidget(1)->FindChildByName("achievement_fb")->IsVisible());  // b is locked
  Click(tweet);
  Click(list->GetItemWidget(0)->FindChildByName("achievement_fb"));
  EXPECT_EQ(m_A.m_Shared, (std::vector<std::string>{"tweet killer", "fb killer"}));

  // The hidden record joins once unlocked; the others are not added again.
  m_A.SetKeyword("seen");
  m_A.OpenScreen();
  // The same list pointer is used after the second OpenScreen, which adds to the existing list
  // instead of building a new one. "hid" comes before "plain" in the data but lands at index 5,
  // after the items already there.
  ASSERT_EQ(list->GetItemCount(), 6);
  EXPECT_EQ(static_cast<AchievementInfo*>(list->GetItemData(5))->m_Name, "hid");
}

TEST_F(ScreenTest, AReopenedScreenBindsItsCloseButtonAgain) {
  RowScreen();
  m_A.OpenScreen();
  ASSERT_NE(m_A.GetScreen(), nullptr);
  const auto settle = [] {
    // Forty ticks of 0.05 make two seconds of popup time, enough for the show or hide to finish
    // before the state is checked.
    for (int i = 0; i < 40; ++i) Popups().Tick(0.05f);
  };
  settle();
  ASSERT_TRUE(m_A.GetScreen()->IsOnScreen());
  ui::UIWidget* close = ScreenWidget("achievement_close");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->FireEvent(ui::eWidgetEvent::LmbRelease));
  settle();
  EXPECT_FALSE(m_A.GetScreen()->IsOnScreen());
  // Meanwhile another screen took the button for itself and let go of it.
  close->SetEventHandler(ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler());
  m_A.OpenScreen();
  settle();
  ASSERT_TRUE(m_A.GetScreen()->IsOnScreen());
  EXPECT_TRUE(close->FireEvent(ui::eWidgetEvent::LmbRelease));
  settle();
  EXPECT_FALSE(m_A.GetScreen()->IsOnScreen());
}

TEST_F(ScreenTest, AScreenWithoutItsLayoutShowsNothing) {
  // SetUp writes only the unlock popup's layout, so the screen has no file to load here and
  // OpenScreen must leave neither a screen nor an open popup behind.
  m_A.OpenScreen();
  EXPECT_EQ(m_A.GetScreen(), nullptr);
  EXPECT_EQ(Popups().CountOpenPopups(true), 0);
}

TEST_F(ScreenTest, LockedBodies) {
  RowScreen();
  m_A.m_LockedBody = true;
  // One record on each side of the choice: the unlocked "killer" keeps its plain body key, while
  // the locked "b" gets the "_locked" ending.
  m_A.UnlockAchievement(Record("killer"), 1);
  m_A.OpenScreen();
  ASSERT_NE(m_A.GetScreen(), nullptr);
  EXPECT_EQ(ScreenWidget("achievement_body01")->GetText(), "ACH_KILLER_BODY");
  EXPECT_EQ(ScreenWidget("achievement_body02")->GetText(), "ACH_B_BODY_locked");
}

}  // namespace
