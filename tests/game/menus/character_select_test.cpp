// The traveller and hero select screen on the sample layout: with no
// traveller only the new slot; with five no new slot; a new traveller's name
// trimmed; a hero drawn for a traveller who never chose; removing the current
// one of three; the girl box stored at once; confirming.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "demos/bms/menus/character_select_ui.h"
#include "engine/app/game_rms.h"
#include "engine/ui/ui_manager.h"
#include "tests/game/menus/settings_support.h"

namespace {

// Receives the screen's confirm signal in the tests below. The count tells a signal that never
// came (0) from one sent once (1) or repeated.
struct Confirmations {
  void On() { ++m_Count; }
  int m_Count = 0;
};

class CharacterSelectTest : public kl3test::ScreenContentTest {
 protected:
  void SetUp() override {
    ScreenContentTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // screen would be built on a half-made fixture.
    if (HasFatalFailure()) return;
    m_Screen = std::make_unique<KL3CharacterSelectUI>();
  }
  void TearDown() override {
    // The screen goes first, while what the base fixture set up for it still stands.
    m_Screen.reset();
    ScreenContentTest::TearDown();
  }
  static ui::UIWidget* C(const std::string& name) { return Get(KL3CharacterSelectUI::kPopupName, name); }
  // Slots count from 1 and store profiles from 0, so slot 2 shows GetProfile(1). The "0" is fixed
  // text, so n has to stay a single digit.
  static bool SlotShown(int32_t n) { return Shown(C("profile0" + std::to_string(n))); }
  static std::string SlotName(int32_t n) { return C("profile0" + std::to_string(n) + "_name")->GetSourceText(); }
  // Read from the store's header rather than from the widgets, so a test can hold the screen
  // against what was really saved.
  int32_t Count() const { return m_Store->m_Header.m_ProfileCount; }
  // The create form's name field, typed into.
  void CreateProfile(const std::string& name) {
    ui::UIWidget* field = Get(KL3CharacterSelectUI::kCreatePopupName, "profile_name");
    // A failure here ends only this helper, not the calling test; the callers' checks of Count()
    // then stop the test.
    ASSERT_NE(field, nullptr);
    field->SetText(name);
    ASSERT_TRUE(Press(KL3CharacterSelectUI::kCreatePopupName, "btn_ok"));
  }

  std::unique_ptr<KL3CharacterSelectUI> m_Screen;
};

TEST_F(CharacterSelectTest, WithNoTravellerOnlyTheNewSlotShowsAndConfirmOpensTheForm) {
  // The fixture starts with one traveller, at index 0. Removing it before Show() lets the screen's
  // first refresh see an empty store.
  m_Store->DeleteProfile(0);
  m_Screen->Show();
  EXPECT_TRUE(SlotShown(1));
  for (int32_t n = 2; n <= 5; ++n) EXPECT_FALSE(SlotShown(n)) << n;
  EXPECT_EQ(SlotName(1), "CREATE_PROFILE_TXT");
  EXPECT_TRUE(Shown(C("profile01_new")));
  EXPECT_FALSE(Shown(C("profile01_selected")));
  EXPECT_FALSE(Shown(C("profile01_deselected")));
  EXPECT_FALSE(Shown(C("delete_profile")));
  EXPECT_FALSE(Shown(C("profile_hero")));
  EXPECT_FALSE(m_Screen->GetBoyBox()->IsChecked());
  EXPECT_FALSE(m_Screen->GetGirlBox()->IsChecked());

  Confirmations confirmed;
  auto connection = m_Screen->m_OnConfirmed.Connect(util::Delegate<void()>(&confirmed, &Confirmations::On));
  EXPECT_TRUE(Press(C("charconfirm_btn")));
  // With nobody to confirm, the button opens the create form instead of sending the signal.
  EXPECT_EQ(confirmed.m_Count, 0);
  EXPECT_TRUE(Queued(KL3CharacterSelectUI::kCreatePopupName));
  ui::UIWidget* field = Get(KL3CharacterSelectUI::kCreatePopupName, "profile_name");
  EXPECT_EQ(field->GetSourceText(), "Vix");
  // Compares addresses, so it holds only if this very field has the keyboard focus, not another
  // with equal text.
  EXPECT_EQ(ui::UIManager::Instance().GetFocusedText(), &field->m_Text);
}

TEST_F(CharacterSelectTest, ANewTravellersNameIsTrimmedAndWithFiveThereIsNoNewSlot) {
  m_Screen->Show();
  EXPECT_TRUE(Press(C("profile02")));
  EXPECT_TRUE(Queued(KL3CharacterSelectUI::kCreatePopupName));
  CreateProfile("  Bram  ");
  ASSERT_EQ(Count(), 2);
  EXPECT_STREQ(m_Store->GetProfile(1)->m_Name, "Bram");
  EXPECT_EQ(m_Store->m_Header.m_CurrentProfile, 1) << "the new traveller is current";
  EXPECT_EQ(SlotName(2), "Bram");
  EXPECT_TRUE(Shown(C("profile02_selected")));
  EXPECT_TRUE(Shown(C("profile01_deselected")));
  EXPECT_TRUE(Shown(C("profile03_new")));

  // The form's widgets are filled and pressed directly, without pressing a new slot each time. The
  // first traveller, Bram and these three make five.
  for (const char* name : {"Cole", "Dara", "Esk"}) CreateProfile(name);
  ASSERT_EQ(Count(), 5);
  for (int32_t n = 1; n <= 5; ++n) {
    EXPECT_TRUE(SlotShown(n)) << n;
    EXPECT_FALSE(Shown(C("profile0" + std::to_string(n) + "_new"))) << n;
  }
  EXPECT_EQ(SlotName(5), "Esk");
}

TEST_F(CharacterSelectTest, ATravellerWithoutAHeroGetsOneAtRandomOnTheFirstRefresh) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    // Needed on each pass, because the previous Show() stored a hero and a traveller who has one
    // gets no draw.
    Current().PlayerGender = KL3CharacterSelectUI::kNoHero;
    std::srand(seed);
    const int32_t expected = std::rand() % 2 == 0 ? KL3CharacterSelectUI::kGirl : KL3CharacterSelectUI::kBoy;
    // Seeding again rewinds the generator, so the screen draws the same number that gave the
    // expected hero: even for the girl, odd for the boy. This holds only while the screen's draw
    // is the first rand() call after this line.
    std::srand(seed);
    m_Screen->Show();
    EXPECT_EQ(Current().PlayerGender, expected);
    EXPECT_EQ(m_Screen->GetGirlBox()->IsChecked(), expected == KL3CharacterSelectUI::kGirl);
    EXPECT_EQ(m_Screen->GetBoyBox()->IsChecked(), expected == KL3CharacterSelectUI::kBoy);
    m_Screen->Close();
  }
}

TEST_F(CharacterSelectTest, RemovingTheCurrentOfThreeMakesTheFirstCurrent) {
  ASSERT_TRUE(m_Store->AddProfile("Bram", "english", ""));
  ASSERT_TRUE(m_Store->AddProfile("Cole", "english", ""));
  m_Screen->Show();
  // Picking a slot changes the current traveller at once, without the confirm button.
  EXPECT_TRUE(Press(C("profile02")));
  EXPECT_EQ(m_Store->m_Header.m_CurrentProfile, 1);
  EXPECT_TRUE(Press(C("delete_profile")));
  EXPECT_EQ(Get("Yesno", "YesNoText")->GetSourceText(), "REALLY_DELETE_PROFILE_TXT");
  EXPECT_TRUE(Press("Yesno", "YesWidget"));
  ASSERT_EQ(Count(), 2);
  // Cole moves down from index 2 to 1, so an index merely left at 1 would have made Cole current.
  // It goes back to 0, which is Wren.
  EXPECT_EQ(m_Store->m_Header.m_CurrentProfile, 0);
  EXPECT_EQ(SlotName(1), "Wren");
  EXPECT_EQ(SlotName(2), "Cole");
  EXPECT_TRUE(Shown(C("profile01_selected")));
  // Two travellers take slots 1 and 2, the new slot follows as the third, and the rest stay
  // hidden.
  EXPECT_TRUE(Shown(C("profile03_new")));
  EXPECT_FALSE(SlotShown(4));
}

TEST_F(CharacterSelectTest, TheGirlBoxStoresTheHeroAtOnceAndConfirmClosesAndTellsTheMenu) {
  // A hero set before Show() keeps the random draw out of this test.
  Current().PlayerGender = KL3CharacterSelectUI::kBoy;
  m_Screen->Show();
  EXPECT_TRUE(m_Screen->GetBoyBox()->IsChecked());
  EXPECT_TRUE(Toggle(m_Screen->GetGirlBox()));
  EXPECT_EQ(Current().PlayerGender, KL3CharacterSelectUI::kGirl);
  EXPECT_TRUE(m_Screen->GetGirlBox()->IsChecked());
  EXPECT_FALSE(m_Screen->GetBoyBox()->IsChecked());

  kl3test::SettlePopups();
  Confirmations confirmed;
  auto connection = m_Screen->m_OnConfirmed.Connect(util::Delegate<void()>(&confirmed, &Confirmations::On));
  EXPECT_TRUE(Press(C("charconfirm_btn")));
  EXPECT_EQ(confirmed.m_Count, 1);
  EXPECT_EQ(Current().PlayerGender, KL3CharacterSelectUI::kGirl);
  // The popup's root is checked only after settling, since closing may still be under way right
  // after the press.
  kl3test::SettlePopups();
  EXPECT_FALSE(Popup(KL3CharacterSelectUI::kPopupName)->m_Root->IsVisible());
}

}  // namespace
