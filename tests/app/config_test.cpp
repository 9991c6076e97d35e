// "config.ini": the defaults when it is missing or broken, what each field
// changes, the language choice and its string table, and the version tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_support.h"
#include "engine/app/config.h"
#include "engine/vfs/archive_writer.h"
#include "engine/vfs/vfs.h"
#include "tests/util/log_capture.h"

namespace {

using apptest::AppFixture;
using apptest::Calls;
using apptest::TestApp;
using Tags = std::vector<std::string>;

class ConfigTest : public AppFixture {};

TEST(SplitVersionTags, TrimsAndDropsEmptyPieces) {
  struct Case {
    std::string text;
    Tags tags;
  };
  // Comma, semicolon, bar and plus separate tags. Blanks are trimmed at the ends of a piece only,
  // so "one two" stays one tag.
  const Case cases[] = {
      {"a, b;;c|d+e", {"a", "b", "c", "d", "e"}},
      {"", {}},
      {" ;, |+ ", {}},
      {"\tpc\t", {"pc"}},
      {"one two", {"one two"}},
  };
  for (const Case& c : cases) EXPECT_EQ(app::SplitVersionTags(c.text), c.tags) << c.text;
}

TEST_F(ConfigTest, AMissingOrBrokenFileLeavesEveryDefaultWithOneErrorLine) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    int errors;
    int told;  // bad-data lines naming the file's missing table
  };
  // The cases fall into three groups. A file that cannot be read, parsed or run gives one error;
  // one that runs but leaves no Config table gives one bad-data line; a table with fields of the
  // wrong type gives neither, and those fields simply count as not set.
  const Case cases[] = {
      {"missing", nullptr, 1, 0},
      {"broken", "Config = { SaveFile = ", 1, 0},
      {"a failing chunk", "error('no')", 1, 0},
      {"empty", "", 0, 1},
      {"no table", "Settings = { SaveFile = 'x' }", 0, 1},
      {"not a table", "Config = 7", 0, 1},
      {"fields of other types",
       "Config = { SaveFile = 5, SaveFolder = {}, LogTimestamp = 'yes', VersionTags = 3, RemapConsole = 'F2',"
       " Language = true, ForceLang = 'true', ForceWidth = 'wide' }",
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Restart() leaves the previous case's file in place. Removing a file that is not there is no
    // error, so the first case passes here too.
    std::filesystem::remove(m_Dir / "config.ini");
    if (c.text) WriteConfig(c.text);
    // Made before the capture starts, so the counts below cover loading and start-up, not
    // construction.
    TestApp& app = App();
    testutil::LogCapture log;
    ASSERT_TRUE(Start());
    EXPECT_EQ(app.GetConfiguredSaveFileName(), "vendrel");
    EXPECT_EQ(app.GetRMS()->GetSavePath(), m_Dir.Path() + "/test_vendrel.rms");
    EXPECT_FALSE(util::Logger::Instance().m_TimeStamps);
    EXPECT_EQ(app.GetConfigString("Language", "auto"), "auto");
    EXPECT_EQ(app.GetConfigInt("ForceWidth", 0), 0);
    EXPECT_FALSE(app.GetConfigBool("ForceLang", false));
    // Asks with true as the fallback, which shows that a missing field returns the caller's value
    // and not a fixed false.
    EXPECT_TRUE(app.GetConfigBool("DisableRenderTargets", true));
    EXPECT_EQ(apptest::Count(m_Calls, "SetConsoleKey 0"), 0);
    // rfind with position 0 returns 0 only if the entry begins with the prefix, so this rules out
    // a console key of any value.
    for (const std::string& call : m_Calls) EXPECT_NE(call.rfind("SetConsoleKey", 0), 0u) << call;
    // The edition and platform tags are there even when the file supplies none.
    EXPECT_EQ(m_UI.m_Tags, (Tags{"se", "pc"}));
    EXPECT_EQ(log.Count(util::MSG_ERROR, "config.ini"), c.errors);
    EXPECT_EQ(log.Count(util::MSG_BADDATA, "config.ini: Config is"), c.told);
    EXPECT_EQ(log.Count(util::MSG_WARNING, "Config"), 0);
  }
}

TEST_F(ConfigTest, EachFieldReachesItsReader) {
  // Has no slash at the end, so the save path expected below also shows that one is put in
  // between.
  const std::string folder = m_Dir / "saves";
  WriteConfig("Config = { SaveFile = 'slot2', SaveFolder = '" + folder +
              "', LogTimestamp = true, RemapConsole = 113, VersionTags = 'a, b;;c|d+e;b',"
              " ForceWidth = 1024, Language = 'dutch', ForceLang = true }");
  ASSERT_TRUE(Start());
  TestApp& app = App();
  EXPECT_EQ(app.GetConfiguredSaveFileName(), "slot2");
  EXPECT_EQ(app.GetSaveFileName(), "test_slot2.rms");
  EXPECT_EQ(app.GetRMS()->GetSavePath(), folder + "/test_slot2.rms");
  EXPECT_TRUE(util::Logger::Instance().m_TimeStamps);
  EXPECT_EQ(apptest::Count(m_Calls, "SetConsoleKey 113"), 1);
  // The file lists b twice, but it is registered once, at its first place and after the built-in
  // tags.
  EXPECT_EQ(m_UI.m_Tags, (Tags{"se", "pc", "a", "b", "c", "d", "e"}));
  EXPECT_EQ(app.GetConfigInt("ForceWidth", 0), 1024);
  // Not in the file, so the fallback comes back although its neighbour ForceWidth is set.
  EXPECT_EQ(app.GetConfigInt("ForceHeight", 0), 0);
  EXPECT_EQ(std::string(app.GetRMS()->GetLanguage()), "dutch");
  EXPECT_EQ(apptest::Count(m_Calls, "CallScript SetupLanguage(dutch)"), 1);
}

TEST_F(ConfigTest, ASecondLoadWhileTheStoreExistsDoesNothing) {
  WriteConfig("Config = { SaveFile = 'one' }");
  m_Dir.Write("other.ini", "Config = { SaveFile = 'two' }");
  App().LoadConfig("config.ini");
  // Emptied after the first load, so any entry found below can only come from the second.
  m_Calls.clear();
  App().LoadConfig("other.ini");
  EXPECT_TRUE(m_Calls.empty());
  EXPECT_EQ(App().GetConfiguredSaveFileName(), "one");
}

TEST_F(ConfigTest, TheLanguageComesFromTheSaveTheConfigurationOrTheSystem) {
  struct Case {
    const char* name;
    std::string language;
    bool forced;
    std::string stored;
    bool storedKnown;
    std::string result;
  };
  // A forced configuration wins; otherwise a saved language the text port knows, then the
  // configured one. "auto" in any case of letters means the system language, which the window
  // double gives as "german". So a saved "dutch" with "auto" gives "dutch" if known and "german"
  // if not.
  const Case cases[] = {
      {"auto, nothing saved", "auto", false, "", false, "german"},
      {"AUTO in capitals", "AUTO", false, "", false, "german"},
      {"configured, nothing saved", "french", false, "", false, "french"},
      {"a known saved language", "french", false, "dutch", true, "dutch"},
      {"an unknown saved language, auto", "auto", false, "dutch", false, "german"},
      {"an unknown saved language, configured", "french", false, "dutch", false, "french"},
      {"forced auto beats the save", "auto", true, "dutch", true, "german"},
      {"forced configured beats the save", "french", true, "dutch", true, "french"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteConfig("Config = { Language = '" + c.language + "', ForceLang = " + (c.forced ? "true" : "false") + " }");
    // Set on every round, to an empty list too, because Restart() leaves the text double's
    // languages alone.
    m_Text.m_Languages = c.storedKnown ? std::vector<std::string>{c.stored} : std::vector<std::string>{};
    // Has to come before LoadConfig, since the store copies this value when it is created.
    App().m_StoredLanguage = c.stored;
    App().LoadConfig("config.ini");
    EXPECT_EQ(std::string(App().GetRMS()->GetLanguage()), c.result);
    EXPECT_EQ(apptest::Count(m_Calls, "LoadLanguageStrings " + c.result), 1);
  }
}

TEST_F(ConfigTest, TheLanguageWhoseTableLoadedIsTheSavedOne) {
  struct Case {
    const char* name;
    std::string configured;
    std::string loaded;  // "*": the one asked for
    std::string saved;
  };
  // The table is asked for as "french", yet the save keeps the configured spelling "French" when
  // that table loads. A fallback replaces the saved name with its own, and with no table at all
  // the choice stays.
  const Case cases[] = {
      {"the chosen one, as configured", "French", "*", "French"},
      {"a fallback", "french", "english", "english"},
      {"none at all", "french", "", "french"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteConfig("Config = { Language = '" + c.configured + "' }");
    m_Text.m_LoadedLanguage = c.loaded;
    App().LoadConfig("config.ini");
    // Asked for in lower case.
    EXPECT_EQ(apptest::Count(m_Calls, "LoadLanguageStrings french"), 1);
    EXPECT_EQ(std::string(App().GetRMS()->GetLanguage()), c.saved);
  }
}

TEST_F(ConfigTest, VersionTagsFollowTheEditionAndTheBuild) {
  struct Case {
    const char* name;
    bool ce, deluxe, survey, stream, archive, uses;
    Tags tags;
  };
  // The edition comes first, then survey, arc and stream, then the platform, then the file's own
  // tags. The last case switches tags off altogether, so even the file's "x" is left out.
  const Case cases[] = {
      {"standard", false, false, false, false, false, true, {"se", "pc", "x"}},
      {"deluxe", false, true, false, false, false, true, {"deluxe", "pc", "x"}},
      {"collector's edition wins", true, true, false, false, false, true, {"ce", "pc", "x"}},
      {"every build tag", false, false, true, true, true, true, {"se", "survey", "arc", "stream", "pc", "x"}},
      {"no version tags", true, false, true, true, true, false, {}},
  };
  // Any mounted archive earns the tag: a one-file archive of the test's own.
  vfs::ArchiveWriter writer;
  ASSERT_TRUE(writer.AddEntry("note.txt", "x", 1, vfs::ArchiveWriter::eStorage::Plain));
  const std::string archive = m_Dir / "tags.arc";
  ASSERT_TRUE(writer.WriteFile(archive));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteConfig("Config = { VersionTags = 'x' }");
    TestApp& app = App();
    app.m_CollectorsEdition = c.ce;
    app.m_Deluxe = c.deluxe;
    app.m_Survey = c.survey;
    app.m_Stream = c.stream;
    app.m_UsesVersionTags = c.uses;
    if (c.archive) {
      // The file system is a single shared instance, so the archive can be mounted here and the
      // application will see it during Start.
      ASSERT_NE(vfs::VFS::Instance().AddArchive(archive), nullptr);
    }
    ASSERT_TRUE(Start());
    // Restart() does not unmount, so an archive left in place would give later cases the "arc"
    // tag. The tags are already registered by now, so the check below is unaffected.
    vfs::VFS::Instance().UnmountAll();
    EXPECT_EQ(m_UI.m_Tags, c.tags);
  }
}

TEST_F(ConfigTest, TheFirstStartRegistersTheSameTagsAsAReload) {
  // "pc" is also a built-in tag, so the file's copy must not add a second one: the result is se,
  // pc, night.
  WriteConfig("Config = { VersionTags = 'night;pc' }");
  ASSERT_TRUE(Start());
  const Tags first = m_UI.m_Tags;
  EXPECT_EQ(first, (Tags{"se", "pc", "night"}));
  App().RequestReload();
  App().Tick();
  // The reload has to start from an empty list; adding to the old one would leave six tags instead
  // of three.
  EXPECT_EQ(m_UI.m_Tags, first);

  // A file changed before the reload replaces the old tags.
  WriteConfig("Config = { VersionTags = 'day' }");
  App().RequestReload();
  App().Tick();
  // "night" is gone, so the file was read again and not just its earlier values reused.
  EXPECT_EQ(m_UI.m_Tags, (Tags{"se", "pc", "day"}));
}

}  // namespace
