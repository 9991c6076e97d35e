// Languages: the offered ones are the string tables present, their settings
// come from fonts/fonts.lua (borrowed when a language has none), and only an
// offered name is ever turned into a path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/lang/lang_manager.h"
#include "engine/lang/strman.h"
#include "engine/num/hash.h"
#include "engine/util/utf8.h"
#include "lang_fixture.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using langtest::Table;
using testutil::LogCapture;
using testutil::TempDir;

// The lists and the settings script are found relative to the working
// folder, as the game finds them beside its executable.
class LangManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Previous = std::filesystem::current_path();
    std::filesystem::create_directories(m_Dir / "localization");
    std::filesystem::create_directories(m_Dir / "fonts");
    std::filesystem::current_path(m_Dir.Path());
  }
  void TearDown() override { std::filesystem::current_path(m_Previous); }

  void Tables(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      m_Dir.Write("localization/" + name + ".bin", Table({{u"NAME", util::Utf8ToWide(name)}}));
    }
  }
  void Fonts(const std::string& body) { m_Dir.Write("fonts/fonts.lua", body); }

  TempDir m_Dir;
  std::filesystem::path m_Previous;
};

TEST_F(LangManagerTest, SettingsComeFromTheFontsTable) {
  Tables({"cs0", "negative", "korean_x", "japan", "china", "taiwan", "plain", "eastnochar", "nofonts"});
  Fonts(R"(
FONTS = {
  cs0 = { CharSet = 0, LineSpace = 3, HeightCalculationMethod = 1, BaseLanguage = "Base" },
  negative = { CharSet = -5, LineSpace = 4 },
  korean_x = { MapTo = "EastAsia_Fonts", BaseLanguage = "korean", LineSpace = 7 },
  japan = { MapTo = "eastasia", BaseLanguage = "JAPANESE" },
  china = { MapTo = "eastasia", BaseLanguage = "chinese" },
  taiwan = { MapTo = "eastasia", BaseLanguage = "taiwanese" },
  plain = { MapTo = "english", LineSpace = 9 },
  eastnochar = { MapTo = "eastasia" },
  [1] = "rows of no language",
}
)");
  const lang::LangManager langs;
  struct {
    const char* name;
    const char* base;
    int32_t charSet;
    int32_t lineSpace;
    bool eastAsian;
    int32_t height;
  } cases[] = {
      {"cs0", "Base", 0, 3, false, 1},
      {"negative", "negative", 1, 4, false, 0},  // stored, but answered as 1
      {"korean_x", "korean", 129, 2, true, 0},   // its own LineSpace is ignored without CharSet
      {"japan", "JAPANESE", 128, 2, true, 0},
      {"china", "chinese", 136, 2, true, 0},
      {"taiwan", "taiwanese", 134, 2, true, 0},
      {"plain", "plain", 1, 0, false, 0},
      {"eastnochar", "eastnochar", 1, 0, true, 0},  // east-asian, but no known base language
      {"NoFonts", "nofonts", 1, 0, false, 0},      // no entry and nothing to borrow from
      {"unknown", "unknown", 1, 0, false, 0},      // not offered at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(langs.GetBaseLanguage(c.name), c.base);
    EXPECT_EQ(langs.GetCharSet(c.name), c.charSet);
    EXPECT_EQ(langs.GetLineSpace(c.name), c.lineSpace);
    EXPECT_EQ(langs.IsEastAsian(c.name), c.eastAsian);
    EXPECT_EQ(langs.GetHeightCalculationMethod(c.name), c.height);
  }
  EXPECT_EQ(langs.Find("negative")->m_CharSet, -5);
  EXPECT_EQ(langs.GetLanguages().size(), 9u);
}

TEST_F(LangManagerTest, LanguagesWithoutAnEntryBorrowFromAContainedName) {
  Tables({"english", "english_uk", "Old_English_Scots", "german_ch", "xx"});
  Fonts(R"(
FONTS = {
  english = { MapTo = "EASTASIA", CharSet = 7, LineSpace = 3, BaseLanguage = "anglo",
              HeightCalculationMethod = 1 },
}
)");
  const lang::LangManager langs;
  for (const char* name : {"english_uk", "old_english_scots"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(langs.GetBaseLanguage(name), "anglo");
    EXPECT_EQ(langs.GetCharSet(name), 7);
    EXPECT_EQ(langs.GetLineSpace(name), 3);
    EXPECT_TRUE(langs.IsEastAsian(name));
    EXPECT_EQ(langs.GetHeightCalculationMethod(name), 0);  // never borrowed
  }
  // Nothing offered is part of these names; and a borrower never lends.
  for (const char* name : {"german_ch", "xx"}) {
    EXPECT_EQ(langs.GetBaseLanguage(name), name);
    EXPECT_EQ(langs.GetCharSet(name), 1);
  }
  EXPECT_EQ(langs.GetHeightCalculationMethod("english"), 1);
}

TEST_F(LangManagerTest, MissingSettingsLeaveTheDefaults) {
  Tables({"english", "english_uk"});
  for (const char* fonts : {static_cast<const char*>(nullptr), "FONTS = 3", "this is not lua"}) {
    SCOPED_TRACE(fonts ? fonts : "no file");
    if (fonts) Fonts(fonts);
    const lang::LangManager langs;
    ASSERT_EQ(langs.GetLanguages().size(), 2u);
    for (const lang::LangInfo* info : langs.GetLanguages()) {
      EXPECT_EQ(info->m_BaseLanguage, info->m_Name);
      EXPECT_EQ(info->m_CharSet, 1);
      EXPECT_EQ(info->m_LineSpace, 0);
      EXPECT_FALSE(info->m_EastAsian);
      EXPECT_EQ(info->m_File, "localization/" + info->m_Name + ".bin");
    }
  }
}

TEST_F(LangManagerTest, OnlyOfferedNamesAreAccepted) {
  Tables({"German", "english"});
  const lang::LangManager langs;
  EXPECT_TRUE(langs.HasLanguage("german"));
  EXPECT_TRUE(langs.HasLanguage("GERMAN"));
  ASSERT_NE(langs.FindOffered("german"), nullptr);
  EXPECT_EQ(langs.FindOffered("german")->m_Name, "german");
  // This name shares the case-blind hash of "german": the set alone would take it.
  const char* crafted = "../PYE2EZ4";
  ASSERT_EQ(num::HashString(crafted, true), num::HashString("german", true));
  EXPECT_NE(langs.Find(crafted), nullptr);
  for (const char* name : {crafted, "klingon", "", "../german", "localization/german", "german.bin", "german\n"}) {
    EXPECT_FALSE(langs.HasLanguage(name)) << name;
  }
}

TEST_F(LangManagerTest, LoadingFallsBackToEnglishThenTheFirstOffered) {
  Tables({"english", "german"});
  m_Dir.Write("localization/broken.bin", "not a table");
  // A table outside the listed folder, which a crafted name would reach.
  m_Dir.Write("secret.bin", Table({{u"NAME", u"secret"}}));
  const lang::LangManager langs;
  struct {
    const char* wanted;
    const char* loaded;
    int warnings;
  } cases[] = {
      {"german", "german", 0},
      {"GERMAN", "german", 0},
      {"broken", "english", 1},
      {"../secret", "english", 1},
      {"../PYE2EZ4", "english", 1},
      {"", "english", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wanted);
    LogCapture log;
    lang::StrMan strings;
    EXPECT_EQ(lang::LoadLanguageStrings(c.wanted, langs, strings), c.loaded);
    EXPECT_EQ(util::WideToUtf8(strings.GetString("NAME", u"")), c.loaded);
    EXPECT_EQ(log.Count(util::MSG_WARNING, "Could not load language "), c.warnings);
    EXPECT_EQ(log.Count(util::MSG_COMMENT, "Defaulting to default language english"), c.warnings);
  }

  std::filesystem::remove(m_Dir / "localization/english.bin");
  std::filesystem::remove(m_Dir / "localization/german.bin");
  m_Dir.Write("localization/french.bin", Table({{u"NAME", u"french"}}));
  const lang::LangManager noEnglish;
  lang::StrMan strings;
  // english is offered no more; the first offered table that loads is taken.
  const std::string loaded = lang::LoadLanguageStrings("german", noEnglish, strings);
  EXPECT_EQ(loaded, "french");
  EXPECT_EQ(strings.GetString("NAME", u""), u"french");

  std::filesystem::remove(m_Dir / "localization/french.bin");
  std::filesystem::remove(m_Dir / "localization/broken.bin");
  const lang::LangManager none;
  EXPECT_TRUE(none.GetLanguages().empty());
  EXPECT_EQ(lang::LoadLanguageStrings("english", none, strings), "");
}

}  // namespace

TEST_F(LangManagerTest, SettingsComeFromTheFontsFileThatIsSet) {
  Tables({"english"});
  Fonts("FONTS = { english = { CharSet = 3 } }");
  m_Dir.Write("fonts/other.lua", "FONTS = { english = { CharSet = 9, BaseLanguage = \"anglo\" } }");
  EXPECT_EQ(lang::LangManager::GetFontsFile(), "fonts/fonts.lua");
  lang::LangManager::SetFontsFile("fonts/other.lua");
  {
    const lang::LangManager langs;
    EXPECT_EQ(langs.GetCharSet("english"), 9);
    EXPECT_EQ(langs.GetBaseLanguage("english"), "anglo");
  }
  // An empty name keeps the file that is set; the default reads the default file again.
  lang::LangManager::SetFontsFile("");
  EXPECT_EQ(lang::LangManager::GetFontsFile(), "fonts/other.lua");
  lang::LangManager::SetFontsFile("fonts/fonts.lua");
  const lang::LangManager langs;
  EXPECT_EQ(langs.GetCharSet("english"), 3);
  EXPECT_EQ(langs.GetBaseLanguage("english"), "english");

  // The program's instance reads its languages again when another file is named.
  lang::LangManager& program = lang::LangManager::Instance();
  lang::LangManager::SetFontsFile("fonts/other.lua");
  EXPECT_EQ(program.GetCharSet("english"), 9);
  lang::LangManager::SetFontsFile("fonts/fonts.lua");
  EXPECT_EQ(program.GetCharSet("english"), 3);
}
