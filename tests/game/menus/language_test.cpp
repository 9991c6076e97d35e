// The language select screen on the sample layout: each of the eighteen
// buttons switches the texts at once and keeps its language in the profile,
// the icons follow the language in use without reopening, an entry whose
// button or icon is missing is skipped, and accept only closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/bms/menus/language_ui.h"
#include "engine/app/game_rms.h"
#include "engine/lang/lang_manager.h"
#include "engine/lang/strman.h"
#include "engine/util/utf8.h"
#include "tests/game/menus/settings_support.h"

namespace {

constexpr uint32_t kBright = 0xFFFFFFFFu;

class LanguageTest : public kl3test::ScreenContentTest {
 protected:
  void SetUp() override {
    ScreenContentTest::SetUp();
    if (HasFatalFailure()) return;
    m_Screen = std::make_unique<KL3SelectLanguageUI>();
  }
  void TearDown() override {
    m_Screen.reset();
    ScreenContentTest::TearDown();
  }
  static ui::UIWidget* L(const std::string& name) { return Get("language", name); }
  // The names of the entries whose icon is bright.
  std::vector<std::string> Bright() const {
    std::vector<std::string> names;
    for (const KL3SelectLanguageUI::Entry& entry : m_Screen->GetEntries()) {
      if (entry.m_Icon && entry.m_Icon->m_Color == kBright) names.push_back(entry.m_Language);
    }
    return names;
  }

  std::unique_ptr<KL3SelectLanguageUI> m_Screen;
};

TEST_F(LanguageTest, EachButtonSwitchesTheTextsAtOnceKeepsItsNameAndOnlyTheLanguageInUseIsBright) {
  m_Store->SetLanguage("english");
  m_Screen->Show();
  ASSERT_EQ(m_Screen->GetEntries().size(), 18u);
  EXPECT_EQ(Bright(), std::vector<std::string>{"english"});
  const lang::StrMan& texts = lang::StrMan::Instance();
  for (const KL3SelectLanguageUI::Choice& choice : KL3SelectLanguageUI::kChoices) {
    SCOPED_TRACE(choice.m_WidgetName);
    ASSERT_TRUE(Press(L(choice.m_WidgetName)));
    EXPECT_EQ(Current().GetLanguageOverride(), choice.m_Language);
    // A language without a table of its own falls back to English; those with
    // one (German, and those whose table is made from the English texts) are used.
    const std::string chosen = choice.m_Language;
    const bool german = chosen == "german";
    const std::string inUse = lang::LangManager::Instance().HasLanguage(chosen) ? chosen : "english";
    EXPECT_EQ(m_Store->GetLanguage(), inUse);
    EXPECT_EQ(texts.GetTextOr("YES_TXT", ""), german ? u"Ja" : u"Yes");
    // The open screen's own texts follow at once.
    EXPECT_EQ(L("language_title")->GetText(), util::WideToUtf8(texts.GetTextOr("SETTINGS_LANGUAGE", "")));
    EXPECT_EQ(L("language_title")->GetText(), german ? "Sprache" : "Language");
    EXPECT_EQ(Bright(), std::vector<std::string>{inUse});
  }
  ASSERT_TRUE(Press(L("PORTUGUESE_BR")));
  EXPECT_EQ(Current().GetLanguageOverride(), "brazilian_portuguese");
  EXPECT_TRUE(Current().SaveNeeded);
}

TEST_F(LanguageTest, AnEntryWithoutItsButtonOrIconIsSkippedAndTheOthersWork) {
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup("language", false, true);
  ASSERT_NE(popup, nullptr);
  ui::UIWidget* french = popup->GetWidget("FRENCH");
  ui::UIWidget* germanIcon = popup->GetWidget("GERMAN_icon");
  ASSERT_NE(french, nullptr);
  ASSERT_NE(germanIcon, nullptr);
  french->GetParent()->RemoveChild(french, true, true);
  germanIcon->GetParent()->RemoveChild(germanIcon, true, true);

  m_Screen->Show();
  for (const KL3SelectLanguageUI::Entry& entry : m_Screen->GetEntries()) {
    SCOPED_TRACE(entry.m_WidgetName);
    const bool skipped = entry.m_WidgetName == "FRENCH" || entry.m_WidgetName == "GERMAN";
    EXPECT_EQ(entry.m_Button == nullptr || entry.m_Icon == nullptr, skipped);
  }
  EXPECT_FALSE(Press(L("GERMAN"))) << "no handler without its icon";
  EXPECT_EQ(Current().GetLanguageOverride(), "");
  EXPECT_TRUE(Press(L("ITALIAN")));
  EXPECT_EQ(Current().GetLanguageOverride(), "italian");
}

TEST_F(LanguageTest, AcceptOnlyCloses) {
  m_Screen->Show();
  ASSERT_NE(m_Screen->GetAcceptButton(), nullptr);
  kl3test::SettlePopups();
  ASSERT_TRUE(L("accept_btn")->GetRoot()->IsVisible());
  const std::string before = m_Store->GetLanguage();
  EXPECT_TRUE(Press(m_Screen->GetAcceptButton()));
  EXPECT_EQ(m_Screen->GetPopup(), nullptr);
  kl3test::SettlePopups();
  EXPECT_FALSE(L("accept_btn")->GetRoot()->IsVisible());
  EXPECT_EQ(m_Store->GetLanguage(), before);
  EXPECT_EQ(Current().GetLanguageOverride(), "");
}

// Every flag and its button stand on the frame's dark face, clear of its
// light rim (2 of the picture's 32 texels a side, blended half a texel further
// in when stretched), and a flag stands clear of its button.
TEST_F(LanguageTest, EveryFlagAndButtonLiesInsideTheFrame) {
  m_Screen->Show();
  const ui::UIWidget* frame = L("frame");
  ASSERT_NE(frame, nullptr);
  constexpr float kRim = 2.5f / 32.0f;
  const math::Vec2 inner0 = frame->GetPosition() + frame->GetSize() * kRim;
  const math::Vec2 inner1 = frame->GetPosition() + frame->GetSize() * (1.0f - kRim);
  ASSERT_EQ(m_Screen->GetEntries().size(), 18u);
  for (const KL3SelectLanguageUI::Entry& entry : m_Screen->GetEntries()) {
    SCOPED_TRACE(entry.m_WidgetName);
    ASSERT_NE(entry.m_Icon, nullptr);
    ASSERT_NE(entry.m_Button, nullptr);
    for (const ui::UIWidget* w : {entry.m_Icon, entry.m_Button}) {
      const math::Vec2 a = w->GetPosition(), b = a + w->GetSize();
      EXPECT_TRUE(a.x >= inner0.x && a.y >= inner0.y && b.x <= inner1.x && b.y <= inner1.y)
          << w->GetName() << " at " << a.x << "," << a.y << " to " << b.x << "," << b.y << " inside " << inner0.x << ","
          << inner0.y << " to " << inner1.x << "," << inner1.y;
    }
    EXPECT_LE(entry.m_Icon->GetPosition().x + entry.m_Icon->GetSize().x, entry.m_Button->GetPosition().x);
  }
}

}  // namespace
