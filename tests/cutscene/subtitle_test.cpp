// Subtitle sets read from their data file and shown by the player in its
// display groups over a clock the test gives.
#include "engine/cutscene/cutscene_subtitle.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/lang/strman.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_widget.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using cutscene::CutsceneSubtitle;
using cutscene::SubtitleData;

class SubtitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    m_Text.Init("story_text", math::Vec2(0.0f, 0.0f), math::Vec2(0.5f, 0.1f));
    m_Text.SetFont("regular");
    m_Text.SetFontScale(0.8f);
  }
  void TearDown() override {
    m_Player.reset();
    Graphics::Shutdown();
  }
  void Load(const std::string& lines) { m_Data.LoadFile(m_Dir.Write("subtitles.lua", "Subtitles = {\n" + lines + "\n}\n")); }
  // The player with the text widget as group 0, on the set of that name.
  CutsceneSubtitle& Player(const std::string& set) {
    m_Player = std::make_unique<CutsceneSubtitle>(&m_Data);
    m_Player->InitGroup(0, &m_Text);
    m_Player->SetSubtitle(set);
    return *m_Player;
  }

  testutil::TempDir m_Dir;
  SubtitleData m_Data;
  ui::UIWidget m_Text{nullptr, "story_text"};
  std::unique_ptr<CutsceneSubtitle> m_Player;
};

TEST_F(SubtitleTest, LinesJoinTheirSetInFileOrderAndKeepTheirDefaults) {
  Load("{ Name = 'intro', Text = 'one', Start = 2, End = 4 },\n"
       "{ Name = 'gate', Text = 'elsewhere', End = 1 },\n"
       "{ Name = 'INTRO', Text = 'two', Font = 'bold', Scale = 2, ID = 1, SoundFile = 'hello' },\n"
       "'not a table',\n"
       "{ Text = 'no set' },\n"
       "{ Name = 'intro', SoundFile = '../outside', Font = '/abs' },");
  EXPECT_EQ(m_Data.GetRecords().Count(), 2u);
  const cutscene::SubtitleInfo* intro = m_Data.Find("Intro");
  ASSERT_NE(intro, nullptr);
  ASSERT_EQ(intro->m_Lines.size(), 3u);
  EXPECT_EQ(intro->m_Lines[0].m_Text, "one");
  EXPECT_FLOAT_EQ(intro->m_Lines[0].m_Scale, -1.0f);
  EXPECT_EQ(intro->m_Lines[0].m_GroupId, 0);
  EXPECT_EQ(intro->m_Lines[1].m_Font, "bold");
  EXPECT_EQ(intro->m_Lines[1].m_GroupId, 1);
  EXPECT_EQ(intro->m_Lines[1].m_SoundFile, "hello");
  // Names that would leave the file system's folders are refused.
  EXPECT_EQ(intro->m_Lines[2].m_SoundFile, "");
  EXPECT_EQ(intro->m_Lines[2].m_Font, "");
  // A file that does not load leaves nothing behind, as the set is made anew.
  testutil::LogCapture log;
  m_Data.LoadFile(m_Dir / "missing.lua");
  EXPECT_EQ(m_Data.GetRecords().Count(), 0u);
}

TEST_F(SubtitleTest, ALineShowsInsideItsWindowOnly) {
  Load("{ Name = 'a', Text = 'two to four', Start = 2, End = 4 },\n"
       "{ Name = 'a', Text = 'never', Start = 5 },\n"
       "{ Name = 'a', Text = 'other group', Start = 0, End = 10, ID = 1 },");
  CutsceneSubtitle& p = Player("a");
  const struct {
    float t;
    const char* text;
  } cases[] = {{1.9f, ""}, {2.0f, "two to four"}, {3.99f, "two to four"}, {4.0f, ""}, {6.0f, ""}};
  for (const auto& c : cases) {
    p.Update(c.t);
    EXPECT_EQ(m_Text.GetText(), c.text) << c.t;
  }
}

TEST_F(SubtitleTest, AGroupMovesOnToLaterLinesOnly) {
  Load("{ Name = 'a', Text = 'first', Start = 0, End = 3 },\n"
       "{ Name = 'a', Text = 'second', Start = 2, End = 5 },");
  CutsceneSubtitle& p = Player("a");
  const struct {
    float t;
    const char* text;
  } cases[] = {{2.5f, "first"}, {3.0f, "second"}, {2.5f, "second"}, {5.0f, ""}, {2.5f, "first"}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (i == 4) p.SetSubtitle("a");  // a new pick starts from the first line again
    p.Update(cases[i].t);
    EXPECT_EQ(m_Text.GetText(), cases[i].text) << cases[i].t;
  }
}

TEST_F(SubtitleTest, FontAndScaleFallBackToTheGroupsOwnAndComeBackWhenHidden) {
  Load("{ Name = 'a', Text = 'big', Font = 'bold', Scale = 2, Start = 0, End = 1 },\n"
       "{ Name = 'a', Text = 'own font', Scale = 3, Start = 1, End = 2 },\n"
       "{ Name = 'a', Text = 'own scale', Font = 'thin', Scale = -1, Start = 2, End = 3 },");
  CutsceneSubtitle& p = Player("a");
  const struct {
    float t;
    const char* text;
    const char* font;
    float scale;
  } cases[] = {{0.5f, "big", "bold", 2.0f},
               {1.5f, "own font", "regular", 3.0f},
               {2.5f, "own scale", "thin", 0.8f},
               {0.5f, "own scale", "thin", 0.8f},  // an earlier line does not come back
               {4.0f, "", "regular", 0.8f}};       // hidden: the group's own again
  for (const auto& c : cases) {
    p.Update(c.t);
    EXPECT_EQ(m_Text.GetText(), c.text) << c.t;
    EXPECT_EQ(m_Text.GetFontName(), c.font) << c.t;
    EXPECT_FLOAT_EQ(m_Text.GetTextScale(), c.scale) << c.t;
  }
  EXPECT_TRUE(p.GetDisplayed().empty());
}

// A line written as a key of the string tables shows the table's text, in a
// widget that looks nothing up itself; one the tables lack shows as written.
TEST_F(SubtitleTest, ALineThatIsAKeyShowsItsTableText) {
  lang::StrMan& texts = lang::StrMan::Instance();
  texts.Add("STORY_LINE", new lang::StrEntry{u"The road goes on.", "STORY_LINE"});
  m_Text.m_Text.m_Localize = false;
  Load("{ Name = 'a', Text = 'STORY_LINE', End = 1 },\n{ Name = 'a', Text = 'Plain words.', Start = 1, End = 2 },");
  CutsceneSubtitle& p = Player("a");
  p.Update(0.5f);
  EXPECT_EQ(m_Text.GetText(), "The road goes on.");
  p.Update(1.5f);
  EXPECT_EQ(m_Text.GetText(), "Plain words.");
  texts.Clear();
}

TEST_F(SubtitleTest, TextsStayTextAndGroupsAreRegisteredOnce) {
  Load("{ Name = 'a', Text = '100%s %d%%', End = 1 },");
  CutsceneSubtitle& p = Player("a");
  p.Update(0.0f);
  EXPECT_EQ(m_Text.GetText(), "100%s %d%%");
  testutil::LogCapture log;
  ui::UIWidget other(nullptr, "other");
  p.InitGroup(0, &other);
  EXPECT_EQ(log.Count(util::MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---"), 1);
  EXPECT_EQ(p.FindGroup(0)->m_Widget, &m_Text);
  // A name without a set leaves the player idle.
  p.SetSubtitle("nothing");
  EXPECT_EQ(p.GetSet(), nullptr);
  p.Update(0.5f);
  EXPECT_EQ(m_Text.GetText(), "");
}

}  // namespace
