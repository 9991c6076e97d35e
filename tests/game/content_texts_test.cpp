// The game's own texts and font settings as the packed archive carries them:
// every language offers the same keys and placeholders as English, and the
// font rows name faces that were packed; the word filter has its list.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "engine/lang/lang_manager.h"
#include "engine/lang/lang_script.h"
#include "engine/lang/strman.h"
#include "engine/lang/swear.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/util/utf8.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content_archive.h"
#include "tests/util/temp_dir.h"

namespace {

// The archive alone, with an empty working folder so no disk file joins in.
class GameTexts : public ::testing::Test {
 protected:
  // The old working folder is remembered before the switch, because TearDown has to return to it.
  // UnmountAll drops what an earlier test may have left mounted in the shared VFS.
  void SetUp() override {
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
  }
  // The working folder is restored here because m_Dir, a member, is destroyed only after TearDown,
  // and the process should no longer stand in it by then.
  void TearDown() override {
    vfs::VFS::Instance().UnmountAll();
    std::filesystem::current_path(m_Previous);
  }

  // Returns a set, so a translation may reorder or repeat its placeholders: "%PARAM2% %PARAM1%
  // %PARAM2%" equals "%PARAM1% %PARAM2%". The digits are optional, so a bare %PARAM% counts too.
  // The text becomes UTF-8 first because std::regex has no ready traits for char16_t.
  static std::set<std::string> Placeholders(const std::u16string& text) {
    const std::string utf8 = util::WideToUtf8(text);
    static const std::regex param("%PARAM[0-9]*%");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(utf8.begin(), utf8.end(), param); it != std::sregex_iterator(); ++it) {
      found.insert(it->str());
    }
    return found;
  }

  testutil::TempDir m_Dir;
  std::filesystem::path m_Previous;
};

TEST_F(GameTexts, EveryLanguageMatchesEnglish) {
  const lang::LangManager langs;
  std::set<std::string> names;
  // A set sorts the names, so the order in which the languages are reported does not matter.
  for (const lang::LangInfo* info : langs.GetLanguages()) names.insert(info->m_Name);
  EXPECT_EQ(names, (std::set<std::string>{"brazilian_portuguese", "english", "french", "german", "italian",
                                          "spanish"}));

  lang::StrMan english;
  ASSERT_EQ(lang::LoadLanguageStrings("english", langs, english), "english");
  EXPECT_EQ(english.GetString("GAME_TITLE", u""), u"Brindlemoor Saga");
  EXPECT_GE(english.Count(), 30u);

  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    lang::StrMan other;
    // The returned name has to be the requested one; another name would mean that a different
    // language was loaded.
    ASSERT_EQ(lang::LoadLanguageStrings(name, langs, other), name);
    EXPECT_EQ(other.GetString("GAME_TITLE", u""), u"Brindlemoor Saga");
    // With unique keys, equal counts plus the lookup of each English key below also rule out a key
    // that only the translation has.
    EXPECT_EQ(other.Count(), english.Count());
    for (uint32_t i = 0; i < english.Count(); ++i) {
      const lang::StrEntry* entry = english.ValueAt(i);
      const lang::StrEntry* translated = other.Find(entry->m_Key);
      ASSERT_NE(translated, nullptr) << entry->m_Key;
      EXPECT_EQ(Placeholders(translated->m_Text), Placeholders(entry->m_Text)) << entry->m_Key;
    }
    EXPECT_EQ(langs.GetCharSet(name), 0);
    EXPECT_FALSE(langs.IsEastAsian(name));
    EXPECT_EQ(langs.GetBaseLanguage(name), name);
  }
}

TEST_F(GameTexts, FontRowsNamePackedFaces) {
  lang::ScriptState state = lang::RunDataScript("fonts/fonts.lua");
  ASSERT_NE(state, nullptr);
  int files = 0;
  {
    // The inner block releases the Lua objects before state closes at the end of the test.
    LuaPlus::LuaObject english = state->GetGlobal("FONTS").RawGetByName("english");
    ASSERT_TRUE(english.IsTable());
    for (int i = 1; i <= english.GetN(); ++i) {
      LuaPlus::LuaObject file = english.RawGetByIndex(i).RawGetByName("File");
      // Rows without a File string are passed over; the check on files at the end keeps the test
      // from passing when no row was examined.
      if (!file.IsString()) continue;
      ++files;
      EXPECT_TRUE(vfs::VFS::Instance().FileExists(file.GetString())) << file.GetString();
    }
  }
  EXPECT_GE(files, 1);
}

// The packed word list loads and masks its words, whole and inside others.
TEST_F(GameTexts, TheWordFilterMasksThePackedList) {
  lang::Swear swear;
  ASSERT_TRUE(swear.Load("scripts/swear.lua"));
  // Two entries mask three different words below, so entries and words are not one to one. The
  // mask is four stars whatever the word's length, and "hack" stays as it is.
  ASSERT_EQ(swear.GetEntries().size(), 2u);
  std::u16string out;
  swear.Filter(u"Drats and hack, then xxdagnabbitxx fiddlesticks too", out, true);
  EXPECT_EQ(out, u"**** and hack, then xx****xx **** too");
}

}  // namespace
