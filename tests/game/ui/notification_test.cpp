// The in-game notifications over the sample layouts on a test clock: which
// descriptions the queue keeps, what the popup shows, the order and timing
// of three in a row with their hide animations, a notice waiting while a
// popup holds the screen, the reset, and the settings
// screen's five check boxes over the profile's flags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/menus/notification_settings_ui.h"
#include "demos/bms/save/save.h"
#include "demos/bms/ui/notification_ui.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_animations.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"
#include "tests/game/save/save_support.h"
#include "tests/util/temp_dir.h"

namespace {

constexpr float kDt = 0.05f;

std::string Sample(const std::string& path) {
  return testutil::TempDir::Read(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/" + path);
}

class NotificationTest : public kl3test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
    for (const char* file : {"ui/notification.ui", "ui/notification_settings.ui", "infos/popup_anim.lua"}) {
      WriteFile(file, Sample(file));
    }
    WriteFile("ui_img/medal.png",
              testutil::TempDir::Read(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/ui_img/ach_steps_on.png"));
    ASSERT_TRUE(gameflow::UIPopupAnimations::Instance().LoadFile("infos/popup_anim.lua"));
    lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/localization/english.bin");
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
    notices = std::make_unique<KL3NotificationManager>();
  }
  void TearDown() override {
    settings.reset();
    notices.reset();
    gameflow::UIPopupManager::Instance().Clear();
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = true;
    ui::UIManager::Instance().RemoveAllPanels();
    gameflow::UIPopupAnimations::Instance().LoadFile("infos/none.lua");
    lang::StrMan::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    SaveTest::TearDown();
  }

  // One frame of the game: the queue, then the popups and their movers.
  void Frame() {
    notices->Tick(kDt);
    gameflow::UIPopupManager::Instance().Tick(kDt);
    ui::UIManager::Instance().Tick(kDt);
    m_Time += kDt;
  }
  gameflow::UIPopup* Popup() const {
    KL3NotificationPopup* ui = notices->GetCurrentPopup();
    return ui ? ui->GetPopup() : nullptr;
  }
  ui::UIWidget* Child(const std::string& name) const { return Popup() ? Popup()->GetWidget(name) : nullptr; }
  std::string Text(const std::string& name) const { return Child(name) ? Child(name)->GetText() : "<none>"; }

  std::unique_ptr<KL3NotificationManager> notices;
  std::unique_ptr<KL3NotificationSettingsUI> settings;
  float m_Time = 0.0f;
};

TEST_F(NotificationTest, BuiltInKindsFillTheirTextsAndOtherKindsStartEmpty) {
  struct Case {
    int32_t kind;
    const char* header;
    const char* body;
    const char* icon;
    bool unique;
  };
  const Case cases[] = {
      {0, "gnote_out_of_turns_header", "gnote_out_of_turns_body", "iap_add_turns_01", true},
      {3, "gnote_full_lives_header", "FULL_LIVES_TXT", "iap_add_lives_01", true},
      {5, "oops_txt", "wrong_key_txt", "goal_icon_key_01", false},
      {9, "gnote_no_connection_header", "gnote_no_connection_body", "map_update_icon", true},
      {27, "", "gnote_no_ingame_friends", "userimg", true},
      {30, "gnote_unclaimed_bonus_header", "gnote_unclaimed_bonus_body", "map_mail_icon", true},
      {4, "", "", "", false},
      {26, "", "", "", false},
      {36, "", "", "", false},
  };
  for (const Case& c : cases) {
    const KL3NotificationDesc d(c.kind);
    EXPECT_EQ(d.m_Kind, c.kind);
    EXPECT_EQ(d.m_HeaderKey, c.header) << c.kind;
    EXPECT_EQ(d.m_BodyKey, c.body) << c.kind;
    EXPECT_EQ(d.m_Icon, c.icon) << c.kind;
    EXPECT_EQ(d.m_Unique, c.unique) << c.kind;
    EXPECT_TRUE(d.m_HeaderText.empty() && d.m_BodyText.empty());
  }
  EXPECT_EQ(KL3NotificationDesc().m_Kind, 36);
}

TEST_F(NotificationTest, AUniqueKindIsKeptOnceWhileItShowsAndAWrongKeyEveryTime) {
  // Nothing shows: both stay.
  notices->Queue(0);
  notices->Queue(0);
  EXPECT_EQ(notices->GetQueued(), (std::vector<int32_t>{0, 0}));
  notices->Reset();
  EXPECT_TRUE(notices->GetQueued().empty());

  notices->Queue(0);
  Frame();
  ASSERT_NE(notices->GetCurrentPopup(), nullptr);
  EXPECT_EQ(notices->GetCurrentPopup()->GetKind(), 0);
  EXPECT_TRUE(notices->GetQueued().empty());
  // The shown one is of the kind: neither is queued.
  notices->Queue(0);
  notices->Queue(0);
  EXPECT_TRUE(notices->GetQueued().empty());
  // A queued one of the kind keeps out a second as well.
  notices->Queue(9);
  notices->Queue(9);
  EXPECT_EQ(notices->GetQueued(), (std::vector<int32_t>{9}));
  notices->Queue(5);
  notices->Queue(5);
  EXPECT_EQ(notices->GetQueued(), (std::vector<int32_t>{9, 5, 5}));
}

TEST_F(NotificationTest, ThePopupShowsIconHeaderAndBodyAndLeavesTheInputBelow) {
  KL3NotificationDesc wrongKey(5);
  wrongKey.m_HeaderText = u"Not this one";
  wrongKey.m_Icon = "ui_img/medal.png";
  notices->Queue(wrongKey);
  Frame();
  ASSERT_NE(Popup(), nullptr);
  EXPECT_FALSE(Popup()->m_BlockInput);
  EXPECT_TRUE(Popup()->m_Root->IsVisible());
  // The text given wins over the key; the body's key is looked up.
  EXPECT_EQ(Text("header"), "Not this one");
  EXPECT_EQ(Text("body"), "That key does not fit this cage.");
  ASSERT_NE(Child("icon"), nullptr);
  EXPECT_TRUE(Child("icon")->IsVisible());
  for (int32_t state = 0; state < 3; ++state) EXPECT_EQ(Child("icon")->m_StateImages[state].GetImageName(), "ui_img/medal.png");

  // A raiser's kind with nothing set: empty texts and no icon.
  notices->Reset();
  notices->Queue(KL3NotificationDesc(26));
  Frame();
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(notices->GetCurrentPopup()->GetKind(), 26);
  EXPECT_EQ(Text("header"), "");
  EXPECT_EQ(Text("body"), "");
  EXPECT_FALSE(Child("icon")->IsVisible());

  // What a raiser sets is all it shows.
  notices->Reset();
  KL3NotificationDesc error(26);
  error.m_HeaderText = u"Error";
  error.m_BodyText = u"Invalid cage_key objective";
  notices->Queue(error);
  Frame();
  EXPECT_EQ(Text("header"), "Error");
  EXPECT_EQ(Text("body"), "Invalid cage_key objective");
  EXPECT_FALSE(Child("icon")->IsVisible());
}

TEST_F(NotificationTest, ThreeInARowShowOneAfterAnotherForTheirLifetimeAndTheirHideAnimation) {
  struct Heard {
    bool shown;
    int32_t kind;
    float time;
  };
  struct Listener {
    std::vector<Heard> heard;
    const float* time = nullptr;
    void Shown(KL3NotificationDesc* d) { heard.push_back({true, d->m_Kind, *time}); }
    void Hidden(KL3NotificationDesc* d) { heard.push_back({false, d->m_Kind, *time}); }
  } listener;
  listener.time = &m_Time;
  auto shown = notices->m_OnShown.Connect(util::Delegate<void(KL3NotificationDesc*)>(&listener, &Listener::Shown));
  auto hidden = notices->m_OnHidden.Connect(util::Delegate<void(KL3NotificationDesc*)>(&listener, &Listener::Hidden));

  for (int32_t kind : {6, 7, 8}) notices->Queue(kind);
  for (int i = 0; i < 400 && (notices->GetCurrentPopup() || !notices->GetQueue().empty()); ++i) {
    gameflow::UIPopup* before = Popup();
    Frame();
    // A new one shows only once the one before has left the screen.
    if (before && Popup() && Popup() != before) ADD_FAILURE() << "two popups";
  }
  EXPECT_EQ(notices->GetCurrentPopup(), nullptr);
  ASSERT_EQ(listener.heard.size(), 6u);
  const float lifetime = KL3Utils::GetConstant(&KL3GameConstants::NOTIFICATION_LIFETIME);
  EXPECT_FLOAT_EQ(lifetime, 3.0f);
  for (size_t n = 0; n < 3; ++n) {
    const Heard& on = listener.heard[2 * n];
    const Heard& off = listener.heard[2 * n + 1];
    EXPECT_TRUE(on.shown);
    EXPECT_FALSE(off.shown);
    EXPECT_EQ(on.kind, 6 + static_cast<int32_t>(n));
    EXPECT_EQ(off.kind, on.kind);
    EXPECT_NEAR(off.time - on.time, lifetime, 2 * kDt);
    if (n > 0) {
      // The slide-out (0.25 s) runs before the next one comes in, with a few
      // frames for the hide to be queued, started and noticed as over.
      const float gap = on.time - listener.heard[2 * n - 1].time;
      EXPECT_GE(gap, 0.25f - kDt / 2) << n;
      EXPECT_LE(gap, 0.25f + 6 * kDt) << n;
    }
  }
}

// One message at a time: a notice waits while a popup that takes every
// press (the reward) shows or is on its way, and comes once it has gone; a
// popup that leaves the screen its input holds nothing back.
TEST_F(NotificationTest, ANoticeWaitsWhileAPopupHoldsTheScreen) {
  WriteFile("ui/reward.ui", Sample("ui/reward.ui"));
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  gameflow::UIPopup* reward = popups.ShowPopup("reward", 0, 0, false, false);
  ASSERT_NE(reward, nullptr);
  notices->Queue(28);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(reward->IsOnScreen());
  EXPECT_EQ(notices->GetCurrentPopup(), nullptr) << "under the reward";
  EXPECT_TRUE(notices->IsBusy());
  reward->Hide(0, 0, true);
  for (int i = 0; i < 20 && notices->GetCurrentPopup() == nullptr; ++i) Frame();
  ASSERT_NE(notices->GetCurrentPopup(), nullptr);
  EXPECT_EQ(notices->GetCurrentPopup()->GetKind(), 28);
}

TEST_F(NotificationTest, ResetEmptiesTheQueueAndTheNextShowsAtOnce) {
  for (int32_t kind : {0, 3, 11}) notices->Queue(kind);
  Frame();
  ASSERT_NE(Popup(), nullptr);
  notices->Reset();
  EXPECT_EQ(notices->GetCurrentPopup(), nullptr);
  EXPECT_TRUE(notices->GetQueued().empty());
  EXPECT_FLOAT_EQ(notices->GetTimer().m_Duration, 3.0f);
  EXPECT_LT(notices->GetTimer().m_Remaining, 0.0f);
  notices->Queue(28);
  Frame();
  ASSERT_NE(notices->GetCurrentPopup(), nullptr);
  EXPECT_EQ(notices->GetCurrentPopup()->GetKind(), 28);
  for (int i = 0; i < 20; ++i) Frame();
  ASSERT_NE(Popup(), nullptr);
  EXPECT_TRUE(Popup()->m_Root->IsVisible());
  EXPECT_EQ(Text("body"), "The board cannot be shuffled.");
}

// ---- the settings screen ----

class NotificationSettingsTest : public NotificationTest {
 protected:
  // What a release over the box does: it flips and reports.
  static void Click(ui::UICheckBox* box) {
    box->SetChecked(!box->IsChecked());
    box->FireEvent(ui::eWidgetEvent::LmbRelease);
  }
  std::vector<bool> Flags() {
    std::vector<bool> flags;
    for (int32_t i = 0; i < KL3NotificationSettingsUI::kBoxes; ++i) flags.push_back(Current().GetLocalNotification(i));
    return flags;
  }
};

TEST_F(NotificationSettingsTest, TheBoxesFollowAndSetTheProfilesFlagsWhichSurviveARestart) {
  Current().SetLocalNotification(1, false);
  Current().SetLocalNotification(3, false);
  settings = std::make_unique<KL3NotificationSettingsUI>();
  ASSERT_TRUE(settings->Show());
  for (int32_t i = 0; i < KL3NotificationSettingsUI::kBoxes; ++i) {
    ASSERT_NE(settings->GetBox(i), nullptr) << i;
    EXPECT_EQ(settings->GetBox(i)->IsChecked(), i != 1 && i != 3) << i;
  }
  const std::vector<bool> before = Flags();
  Current().SaveNeeded = false;
  Click(settings->GetBox(2));
  EXPECT_FALSE(Current().GetLocalNotification(2));
  EXPECT_TRUE(Current().SaveNeeded);
  Click(settings->GetBox(2));
  EXPECT_EQ(Flags(), before) << "twice is no change";

  Click(settings->GetBox(0));
  Click(settings->GetBox(1));
  const std::vector<bool> chosen{false, true, true, false, true};
  EXPECT_EQ(Flags(), chosen);
  m_Store->Save();
  EXPECT_NE(testutil::TempDir::Read(SavePath()).find("LocalNotification_3"), std::string::npos);
  settings.reset();
  NewStore();
  EXPECT_EQ(Flags(), chosen);
}

TEST_F(NotificationSettingsTest, ALayoutWithoutTheThirdBoxLeavesFlagTwoUnboundAndTheRestWorking) {
  // Box three is a plain widget here: only a check box counts.
  std::string layout = Sample("ui/notification_settings.ui");
  const std::string loop = "for n = 1, 5 do";
  ASSERT_NE(layout.find(loop), std::string::npos);
  layout.replace(layout.find(loop), loop.size(),
                 "rows[#rows + 1] = { Name = 'notif_03_checkbox', Pos = { 0, 0 }, Size = { 0.03, 0.05 } }\n"
                 "local kept = { 1, 2, 4, 5 }\n"
                 "for k = 1, 4 do local n = kept[k]");
  WriteFile("ui/notification_settings.ui", layout);
  settings = std::make_unique<KL3NotificationSettingsUI>();
  ASSERT_TRUE(settings->Show());
  EXPECT_EQ(settings->GetBox(2), nullptr);
  ASSERT_NE(settings->GetPopup()->GetWidget("notif_03_checkbox"), nullptr);
  for (int32_t i : {0, 1, 3, 4}) {
    ASSERT_NE(settings->GetBox(i), nullptr) << i;
    Click(settings->GetBox(i));
  }
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, true, false, false}));
}

}  // namespace
