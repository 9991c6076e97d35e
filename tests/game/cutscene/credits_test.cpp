// The credits screen over the sample layout on a test clock: lines wrap
// through the ten rows in order and count their cycles, version conditions
// keep or drop a line, headers take their styles, every entry reads the file
// again; and the game's credits with the sample script, its sounds, its way
// back, and their end by themselves once every line has gone by.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/app/credits_state.h"
#include "demos/bms/cutscene/credits_ui.h"
#include "engine/lang/lang_manager.h"
#include "engine/lang/strman.h"
#include "engine/math/color.h"
#include "engine/ui/ui_version_replacer.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/cutscene/cutscene_fixture.h"

namespace {

class CreditsTest : public kl3test::StateContentTest {
 protected:
  void TearDown() override {
    m_Credits.reset();
    UIVersionReplacer::Instance().AddVersion("", true);
    StateContentTest::TearDown();
  }
  CreditState& Make(const std::string& script) {
    m_Dir.Write("credits.lua", script);
    m_Credits = std::make_unique<CreditState>(nullptr, m_Dir / "credits.lua");
    return *m_Credits;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& entry : m_Credits->GetEntries()) texts.push_back(entry->m_Widget->GetText());
    return texts;
  }

  std::unique_ptr<CreditState> m_Credits;
};

TEST_F(CreditsTest, ThreeLinesWrapThroughTheTenRowsInOrderAndCountACyclePerLastLine) {
  CreditState& credits = Make(R"(CREDITS = { "#Alpha", "*Beta", "Gamma" })");
  ASSERT_TRUE(credits.OnEnter());
  ASSERT_EQ(credits.GetEntries().size(), 10u);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Alpha", "Beta", "Gamma", "Alpha", "Beta",
                                               "Gamma", "Alpha"}));
  EXPECT_EQ(credits.GetCycles(), 3);
  // Headers without a font of their own are pale yellow; other lines white.
  EXPECT_EQ(credits.GetEntries()[0]->m_Widget->m_Text.m_Colour, math::ColorToARGB(1.0f, 1.0f, 0.5f, 1.0f));
  EXPECT_EQ(credits.GetEntries()[1]->m_Widget->m_Text.m_Colour, math::ColorToARGB(1.0f, 1.0f, 0.5f, 1.0f));
  EXPECT_EQ(credits.GetEntries()[2]->m_Widget->m_Text.m_Colour, math::ColorToARGB(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_LT(credits.GetEndOffset(), 0.0f);

  // Over one crossing every row wraps once, the first at once, and takes the next line.
  std::vector<std::string> before = Texts(), handed;
  constexpr float kDt = 0.1f;
  for (float t = 0.0f; t < credits.GetCycleDuration() - kDt / 2; t += kDt) {
    credits.Tick(kDt);
    const std::vector<std::string> now = Texts();
    for (size_t i = 0; i < now.size(); ++i) {
      if (now[i] != before[i]) handed.push_back(now[i]);
    }
    before = now;
  }
  EXPECT_EQ(handed, (std::vector<std::string>{"Beta", "Gamma", "Alpha", "Beta", "Gamma", "Alpha", "Beta", "Gamma",
                                              "Alpha", "Beta"}));
  EXPECT_EQ(credits.GetCycles(), 6);
  // A row half way through its crossing stands half way between the edges.
  const CreditEntry& row = *credits.GetEntries()[5];
  const float p = row.m_Timer.GetProgress();
  EXPECT_NEAR(row.m_Widget->GetPosition().y, 1.0f + p * (credits.GetEndOffset() - 1.0f), 1e-4f);
  credits.OnExit();
}

TEST_F(CreditsTest, AVersionConditionKeepsOrDropsItsLineWithoutTheBracket) {
  struct Case {
    const char* text;
    const char* tag;  // active version, "" for none
    bool kept;
    const char* shown;
    int32_t style;
  };
  const Case cases[] = {
      {"Ferry folk [!ce]", "", true, "Ferry folk", 0},
      {"Ferry folk [!ce]", "ce", false, "", 0},
      {"*Night watch[ce]", "ce", true, "Night watch", 1},
      {"*Night watch[ce]", "", false, "", 1},
      {"#[ce] stays", "", true, "[ce] stays", 2},
      {"100% of 5%s", "", true, "100% of 5%s", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.tag);
    UIVersionReplacer::Instance().AddVersion(c.tag, true);
    CreditLine line;
    EXPECT_EQ(CreditState::ParseLine(c.text, line), c.kept);
    EXPECT_EQ(line.m_Style, c.style);
    if (c.kept) {
      EXPECT_EQ(line.m_Text, c.shown);
    }
  }

  UIVersionReplacer::Instance().AddVersion("ce", true);
  CreditState& credits = Make(R"(CREDITS = { "One", "Two[!ce]", 3, "Four[ce]" })");
  ASSERT_TRUE(credits.OnEnter());
  ASSERT_EQ(credits.GetLines().size(), 3u);
  EXPECT_EQ(credits.GetLines()[1].m_Text, "");  // a number is no line
  EXPECT_EQ(credits.GetLines()[2].m_Text, "Four");
  credits.OnExit();
}

TEST_F(CreditsTest, EachEntryReadsTheFileAgainAndStartsFromTheSameSpread) {
  CreditState& credits = Make(R"(CREDITS = { "a", "b", "c", "d" }
    FONTS = { BigHeader = { Font = "Title", Scale = 2, Color = { 1, 0, 0, 1 } }, Default = { Scale = 3 } })");
  ASSERT_TRUE(credits.OnEnter());
  const std::vector<std::string> first = Texts();
  std::vector<float> spread;
  for (const auto& entry : credits.GetEntries()) spread.push_back(entry->m_Timer.m_Remaining);
  EXPECT_EQ(credits.GetStyle(CreditState::eStyle::BigHeader).m_Font, "Title");
  EXPECT_FLOAT_EQ(credits.GetStyle(CreditState::eStyle::BigHeader).m_Color[1], 0.0f);
  EXPECT_EQ(credits.GetStyle(CreditState::eStyle::Default).m_Font, "");
  EXPECT_FLOAT_EQ(credits.GetStyle(CreditState::eStyle::Default).m_Scale, 3.0f);
  EXPECT_FLOAT_EQ(credits.GetStyle(CreditState::eStyle::SmallHeader).m_Scale, 1.0f);
  for (int i = 0; i < 30; ++i) credits.Tick(0.1f);
  credits.OnExit();
  EXPECT_NE(Texts(), first);

  ASSERT_TRUE(credits.OnEnter());
  EXPECT_EQ(Logged(util::MSG_INIT, "LUA Script loaded from " + m_Dir / "credits.lua"), 2);
  EXPECT_EQ(Texts(), first);
  EXPECT_EQ(credits.GetCycles(), 2);
  for (size_t i = 0; i < spread.size(); ++i) EXPECT_FLOAT_EQ(credits.GetEntries()[i]->m_Timer.m_Remaining, spread[i]);
  credits.OnExit();

  // A file that does not run: the message, no lines, and the rows keep their texts.
  m_Dir.Write("credits.lua", "CREDITS = {");
  ASSERT_TRUE(credits.OnEnter());
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load Credits !"), 1);
  EXPECT_TRUE(credits.GetLines().empty());
  EXPECT_EQ(Texts(), first);
  credits.OnExit();
}

TEST_F(CreditsTest, TheGamesCreditsPlayTheirSoundsKeepTheStandardThanksAndLeadBack) {
  auto* credits = Add(KL3CreditsState::kName, new KL3CreditsState(nullptr));
  Add("map", new gameflow::UIState(nullptr, ""));
  Add("menu", new gameflow::UIState(nullptr, ""));
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();

  struct Case {
    const char* from;
    const char* back;
  };
  for (const Case c : {Case{"map", "map"}, Case{"menu", "menu"}}) {
    SCOPED_TRACE(c.from);
    flow.m_Transitions.Clear();
    flow.JumpToState(c.from);
    flow.JumpToState(KL3CreditsState::kName);
    EXPECT_EQ(credits->GetSting(), "sting_hush");
    EXPECT_EQ(credits->GetMusic(), "theme_main");
    // The sting sounds now; the track follows it.
    EXPECT_GT(m_Manager.GetMusicLength(), 0.0f);
    EXPECT_TRUE(m_Manager.IsCurrentMusic("theme_main"));
    bool thanks = false;
    for (const CreditLine& line : credits->GetLines()) thanks = thanks || line.m_Text == "THANK_YOU_GAMENAME_TXT";
    EXPECT_TRUE(thanks);
    ui::UIWidget* time = credits->GetWidget("TimePlayed");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetText(), "");
    credits->Tick(0.5f);
    EXPECT_TRUE(credits->PressWidget("ReturnWidget", 0, 0));
    EXPECT_EQ(TransitionTarget(), c.back);
  }
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA)[0];
  // The script's tables were let go before their state closed.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "still bound when their state closed"), 0);
}

// Every line of the game's credits is a text of the string tables, so each
// language shows its own credits, the first rows as soon as they open.
TEST_F(CreditsTest, TheGamesCreditsSpeakTheChosenLanguage) {
  auto* credits = Add(KL3CreditsState::kName, new KL3CreditsState(nullptr));
  Add("menu", new gameflow::UIState(nullptr, ""));
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  lang::StrMan& strings = lang::StrMan::Instance();
  strings.Reset();
  std::vector<std::u16string> shown[2];
  const char* languages[] = {"english", "german"};
  for (int l = 0; l < 2; ++l) {
    SCOPED_TRACE(languages[l]);
    ASSERT_EQ(lang::LoadLanguageStrings(languages[l], lang::LangManager::Instance(), strings), languages[l]);
    flow.JumpToState("menu");
    flow.JumpToState(KL3CreditsState::kName);
    const std::vector<CreditLine>& lines = credits->GetLines();
    ASSERT_GT(lines.size(), credits->GetEntries().size());
    for (const CreditLine& line : lines) {
      if (!line.m_Text.empty()) {
        EXPECT_TRUE(strings.Has(line.m_Text)) << line.m_Text;
      }
    }
    for (size_t i = 0; i < credits->GetEntries().size(); ++i) {
      const std::u16string text = credits->GetEntries()[i]->m_Widget->m_Text.GetShownText();
      const std::string& key = lines[i].m_Text;
      if (!key.empty()) {
        EXPECT_EQ(text, strings.GetString(key, u"")) << key;
      }
      shown[l].push_back(text);
    }
  }
  EXPECT_NE(shown[0], shown[1]);
  strings.Reset();
}

// The game's credits go by once: no row takes a line again after the last
// one, and once the last line has crossed the screen the credits lead back
// where they were opened from, no button pressed.
TEST_F(CreditsTest, TheGamesCreditsGoByOnceAndThenLeadBackByThemselves) {
  auto* credits = Add(KL3CreditsState::kName, new KL3CreditsState(nullptr));
  Add("map", new gameflow::UIState(nullptr, ""));
  Add("menu", new gameflow::UIState(nullptr, ""));
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  const auto texts = [credits] {
    std::vector<std::string> all;
    for (const auto& entry : credits->GetEntries()) all.push_back(entry->m_Widget->GetText());
    return all;
  };
  for (const char* from : {"map", "menu"}) {
    SCOPED_TRACE(from);
    flow.m_Transitions.Clear();
    flow.JumpToState(from);
    flow.JumpToState(KL3CreditsState::kName);
    const std::vector<CreditLine>& lines = credits->GetLines();
    ASSERT_GT(lines.size(), credits->GetEntries().size());
    std::vector<std::string> shown = texts();
    constexpr float kDt = 0.05f;
    float t = 0.0f, lastLineShown = -1.0f;
    for (; TransitionTarget().empty() && t < 60.0f; t += kDt) {
      const std::vector<std::string> before = texts();
      credits->Tick(kDt);
      const std::vector<std::string> now = texts();
      for (size_t i = 0; i < now.size(); ++i)
        if (now[i] != before[i] && !now[i].empty()) shown.push_back(now[i]);
      if (lastLineShown < 0.0f && credits->GetCycles() > 0) lastLineShown = t;
    }
    // Every line once, in order (empty lines leave no trace), and no more.
    std::vector<std::string> expected;
    for (const CreditLine& line : lines)
      if (!line.m_Text.empty()) expected.push_back(line.m_Text);
    std::vector<std::string> seen;
    for (const std::string& text : shown)
      if (!text.empty()) seen.push_back(text);
    EXPECT_EQ(seen, expected);
    // The last line crosses the screen in one cycle after it is handed out.
    EXPECT_EQ(TransitionTarget(), from);
    EXPECT_GT(lastLineShown, 0.0f);
    EXPECT_NEAR(t - lastLineShown, credits->GetCycleDuration(), 0.2f);
  }
}

// The collector's edition with its credits switched on by the branding.
class CollectorsCredits : public KL3CreditsState {
 public:
  CollectorsCredits() : KL3CreditsState(nullptr) {}
  bool ShowsCECredits() override { return true; }
};

TEST_F(CreditsTest, TheCollectorsEditionThanksWithItsOwnLineFromTheFirstSpread) {
  CollectorsCredits credits;
  ASSERT_TRUE(credits.OnEnter());
  int thanks = 0;
  for (const CreditLine& line : credits.GetLines()) {
    EXPECT_NE(line.m_Text, KL3CreditsState::kThanksKey);
    // No string table is loaded here: the built-in text stands in.
    thanks += line.m_Text == "Thank you for playing!";
  }
  EXPECT_EQ(thanks, 1);
  credits.OnExit();
}

}  // namespace
