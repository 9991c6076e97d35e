// The about screen on the sample layout: the version reads "Version 1.01",
// each link button opens its localised address through the desktop's opener
// and leaves the popup open, the close button and a press outside close it,
// and a layout missing the version or some buttons shows the rest; the
// settings' About button opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/app/branding.h"
#include "demos/bms/menus/about_ui.h"
#include "demos/bms/menus/main_menu_settings_ui.h"
#include "engine/lang/strman.h"
#include "tests/game/social/social_screens_support.h"

namespace {

constexpr const char* kAbout = KL3AboutUI::kPopupName;

class AboutTest : public kl3test::SocialScreenTest {
 protected:
  void SetUp() override {
    SocialScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) +
                                                    "/demos/bms/generated/localization/german.bin"));
    m_Screen = std::make_unique<KL3AboutUI>();
  }
  void TearDown() override {
    m_Screen.reset();
    SocialScreenTest::TearDown();
  }
  void Open() { ASSERT_TRUE(ShowSettled(*m_Screen)); }
  // Takes the widget out of the sample layout before the screen shows it.
  static void Remove(const std::string& name) {
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(kAbout, false, true);
    ASSERT_NE(popup, nullptr);
    ui::UIWidget* widget = popup->GetWidget(name);
    ASSERT_NE(widget, nullptr) << name;
    widget->GetParent()->RemoveChild(widget, true, true);
  }

  struct Link {
    const char* button;
    const char* address;
  };
  // The German addresses: the localised texts decide, not the program.
  static constexpr Link kLinks[] = {
      {"Video", "https://example.org/brindlemoor/de/trailer"},
      {"POLICY", "https://example.org/brindlemoor/de/privacy"},
      {"TERMS", "https://example.org/brindlemoor/de/terms"},
      {"OTHER_VENDREL_GAMES", "https://example.org/vendrel/de/pc-games"},
  };

  std::unique_ptr<KL3AboutUI> m_Screen;
};

TEST_F(AboutTest, TheVersionReadsOneOhOneAndEachButtonOpensItsAddressLeavingThePopupOpen) {
  Open();
  EXPECT_EQ(Get(kAbout, "VersionNumber")->GetSourceText(), "Version 1.01");
  size_t opened = 0;
  for (const Link& link : kLinks) {
    SCOPED_TRACE(link.button);
    ASSERT_TRUE(Press(kAbout, link.button));
    const std::vector<std::string> records = m_Opener.WaitForRecords(++opened);
    ASSERT_EQ(records.size(), opened);
    EXPECT_EQ(std::count(records.begin(), records.end(), link.address), 1);
    kl3test::SettlePopups();
    EXPECT_TRUE(m_Screen->IsShown());
  }
  // Showing again writes the same version.
  m_Screen->Show();
  EXPECT_EQ(Get(kAbout, "VersionNumber")->GetSourceText(), "Version 1.01");
}

TEST_F(AboutTest, TheCloseButtonAndAPressOutsideClose) {
  for (bool outside : {false, true}) {
    SCOPED_TRACE(outside);
    Open();
    CloseBy(outside, *m_Screen, kAbout);
    EXPECT_FALSE(m_Screen->IsShown());
  }
  EXPECT_TRUE(m_Opener.RecordsAfterAWhile().empty());
}

TEST_F(AboutTest, ALayoutWithoutTheVersionOrSomeButtonsShowsTheRest) {
  Remove("VersionNumber");
  Remove("Video");
  Remove("OTHER_VENDREL_GAMES");
  Open();
  ASSERT_TRUE(Press(kAbout, "TERMS"));
  EXPECT_EQ(m_Opener.WaitForRecords(1), std::vector<std::string>{"https://example.org/brindlemoor/de/terms"});
  ASSERT_TRUE(Press(kAbout, "POLICY"));
  EXPECT_EQ(m_Opener.WaitForRecords(2).size(), 2u);
  ASSERT_TRUE(Press(kAbout, "closebutton"));
  kl3test::SettlePopups();
  EXPECT_FALSE(m_Screen->IsShown());
}

TEST_F(AboutTest, TheSettingsAboutButtonOpensTheScreenWhileTheBrandingEnablesLinks) {
  const bool enabled = KL3Branding::Instance().EnableURLs;
  KL3Branding::Instance().EnableURLs = true;
  {
    KL3MainMenuSettingsUI settings;
    settings.Show();
    kl3test::SettlePopups();
    ASSERT_TRUE(Press(KL3MainMenuSettingsUI::kPopupName, "About"));
    kl3test::SettlePopups();
    ASSERT_NE(settings.GetAboutUI(), nullptr);
    EXPECT_TRUE(settings.GetAboutUI()->IsShown());
    EXPECT_EQ(Get(kAbout, "VersionNumber")->GetSourceText(), "Version 1.01");
  }
  KL3Branding::Instance().EnableURLs = enabled;
}

}  // namespace
