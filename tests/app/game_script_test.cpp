// The font rebuild from a font description file: which entry a language
// takes, aliases, the values read, and the failures that leave every font
// as it was.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/game_script.h"
#include "engine/render/font_manager.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

// The rows of english each set a trap: Default has a Hinting outside the accepted range, Title has
// a Height of its own that its MapTo must override, and Local is for localisation only. french
// leads to german and german to english, a chain of two, so a lookup that followed more than one
// step would show up as a font of height 18.
const char* const kFonts = R"(
FONTS = {
  english = { { Name = "Default", Face = "DejaVu Sans", File = "DejaVuSans.TTF", Height = 18, Hinting = 4,
                Color = { 0.5, 0.25, 1, 1 }, LineSpace = 3, LinePreOffset = 2, Border = true,
                BorderColor = { 1, 0, 0, 1 }, BorderThickness = 2.5, Highlights = { { 0, 1, 0, 1 } } },
              { Name = "Title", MapTo = "Default", Height = 99 },
              { Name = "Local", IsLocFont = true } },
  english_hd = { { Name = "Default", File = "DejaVuSans.TTF", Height = 36, Hinting = 2 },
                 { Name = "NoFile", Height = 5 } },
  default = { { Name = "Default", File = "DejaVuSans.TTF", Height = 11 } },
  german = { MapTo = "english" },
  french = { MapTo = "german" },
}
)";

class GameScriptFontsTest : public ::testing::Test {
 protected:
  // The font manager is a singleton that outlives the fixture, so it is emptied before and after
  // each test. Otherwise a "Default" left by an earlier test could satisfy a lookup here.
  GameScriptFontsTest() { FontManager::Instance().Shutdown(); }
  ~GameScriptFontsTest() override { FontManager::Instance().Shutdown(); }

  // Each call writes the same fonts.lua again, so a test can swap in another text. The result is
  // that of ResetFonts: whether a usable entry was found, not whether it made a font.
  bool Reset(const std::string& language, const std::string& suffix, const char* text = kFonts) {
    return m_Script.ResetFonts(m_Dir.Write("fonts.lua", text), language, suffix);
  }
  static Font* Get(const std::string& name) { return FontManager::Instance().GetFont(name); }

  testutil::TempDir m_Dir;
  GameScript m_Script;
};

TEST_F(GameScriptFontsTest, TheLanguageEntryIsChosenWithSuffixDefaultAndOneRedirect) {
  struct Case {
    const char* language;
    const char* suffix;
    bool done;
    int32_t height;  // of "Default"; 0: no such font
  };
  const Case cases[] = {
      {"english", "_hd", true, 36},  // the suffixed entry first
      {"english", "_xx", true, 18},  // the plain one when it is missing
      {"", "", true, 11},            // no language reads "default"
      {"german", "", true, 18},      // MapTo on the entry redirects
      {"french", "", true, 0},       // ... once: german's own MapTo is not followed
      {"klingon", "", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + c.suffix);
    // A reset does not remove fonts its entry leaves unnamed. Without this, the french and klingon
    // cases would still find the Default of height 18 made by the german case.
    FontManager::Instance().Shutdown();
    // french counts as done although no font appears: its redirect finds the german entry, which
    // holds only a MapTo and no rows. klingon has no entry at all, so that reset fails.
    EXPECT_EQ(Reset(c.language, c.suffix), c.done);
    Font* font = Get("Default");
    EXPECT_EQ(font != nullptr, c.height != 0);
    if (font) {
      EXPECT_EQ(font->m_Height, c.height);
      EXPECT_EQ(FontManager::Instance().GetDefaultFont(), font);
    }
  }
}

TEST_F(GameScriptFontsTest, ADescriptionGivesItsValuesAndAliasesIgnoreTheRest) {
  ASSERT_TRUE(Reset("english", ""));
  Font* font = Get("Default");
  ASSERT_NE(font, nullptr);
  // The file name is stored in lower case, while the face name below keeps its capitals.
  EXPECT_EQ(font->m_File, "dejavusans.ttf");
  EXPECT_EQ(font->m_Face, "DejaVu Sans");
  EXPECT_EQ(font->m_Hinting, 0) << "4 is out of range";
  // The row gives no Weight, so this is the value used in its absence.
  EXPECT_EQ(font->m_Weight, 500);
  EXPECT_EQ(font->m_LineSpace, 3);
  EXPECT_EQ(font->m_LinePreOffset, 2);
  EXPECT_TRUE(font->m_Border);
  // The colour is packed as alpha, red, green, blue from the high byte down: { 1, 0, 0, 1 } gives
  // FF, FF, 00, 00.
  EXPECT_EQ(font->m_BorderColor, 0xFFFF0000u);
  EXPECT_FLOAT_EQ(font->m_BorderThickness, 2.5f);
  EXPECT_FLOAT_EQ(font->m_Color.r, 0.5f);
  EXPECT_FLOAT_EQ(font->m_Color.g, 0.25f);
  EXPECT_FLOAT_EQ(font->m_Highlight.g, 1.0f) << "default highlight is yellow";
  EXPECT_FLOAT_EQ(font->m_Highlight.b, 0.0f);
  // The Highlights list of the row fills this vector and leaves m_Highlight at its default.
  ASSERT_EQ(font->m_ExtraHighlights.size(), 1u);
  EXPECT_FLOAT_EQ(font->m_ExtraHighlights[0].g, 1.0f);
  // The alias finds its target and keeps none of its own values.
  EXPECT_EQ(Get("Title"), font);
  // With fewer than two languages, a localisation font is skipped.
  EXPECT_EQ(Get("Local"), nullptr);
  // Rebuilding the hinting of another entry.
  ASSERT_TRUE(Reset("english", "_hd"));
  EXPECT_EQ(Get("Default")->m_Hinting, 2);
  // english_hd has no Title row, so the alias made by the first reset has to survive the second
  // and still lead to the Default font.
  EXPECT_EQ(Get("Title"), Get("Default")) << "fonts the entry does not name stay";
  EXPECT_EQ(Get("NoFile"), nullptr) << "a row naming no file makes no font";
}

TEST_F(GameScriptFontsTest, ABrokenFileChangesNoFontAndLogsOneError) {
  ASSERT_TRUE(Reset("english", ""));
  Font* before = Get("Default");
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"broken", "FONTS = { english = {", "Unable to load font data "},
      {"no FONTS", "OTHER = {}", ". No active FONTS object!"},
      {"no entry", "FONTS = { german = {} }", ". No active language english!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture lives for one pass of the loop, so the counts below belong to a single case.
    testutil::LogCapture log;
    EXPECT_FALSE(Reset("english", "", c.text));
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load font data "), 1);
    EXPECT_EQ(log.Count(util::MSG_ERROR, c.error), 1);
    EXPECT_EQ(Get("Default"), before);
    // The pointer alone would not reveal a font edited in place, so the height from the first,
    // good file is compared too.
    EXPECT_EQ(Get("Default")->m_Height, 18);
    EXPECT_EQ(FontManager::Instance().GetDefaultFont(), before);
  }
}

TEST_F(GameScriptFontsTest, SettersLeaveUnknownFontsAlone) {
  m_Script.SetFontColor("nobody", 1, 1, 1, 1);
  m_Script.SetFontBorder("nobody", true, 1, 1);
  m_Script.AddFontHighlight("nobody", 1, 1, 1, 1);
  EXPECT_EQ(Get("nobody"), nullptr);
  m_Script.CreateOrUpdateFont("Body", "a.ttf", 0, 14, 700, true);
  Font* body = Get("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->m_Weight, 700);
  EXPECT_TRUE(body->m_DropShadow);
  // The second call asks for a height of 30, but the existing font keeps its 14. A caller cannot
  // resize a font by naming it again.
  m_Script.CreateOrUpdateFont("Body", "b.ttf", 0, 30, 400, false);
  EXPECT_EQ(Get("Body"), body) << "an existing font is updated, not made again";
  EXPECT_EQ(body->m_Height, 14);
}

}  // namespace
