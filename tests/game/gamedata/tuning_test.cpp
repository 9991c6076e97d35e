// The tuning-parameter sheet: the CSV export of the data files as stored,
// compared byte for byte, and overrides written into the loaded records,
// with what each refused key logs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/gamedata/app_parameters.h"
#include "demos/bms/gamedata/utils_data.h"
#include "engine/script/script_constants.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/game/gamedata/game_data_fixture.h"

namespace {

using kl3test::GameDataTest;

// ExportToVaruderu does two things: it puts a constant into the export, and it opens the constant
// to overrides. QUIET and GIFT_NUM_FRIENDS lack it, so the first must be absent from the sheet and
// the second must refuse a new value. ValueStr gives a text constant and Data a number, and SAID
// holds quotes and a comma to try the CSV quoting.
const char* const kConstants = R"(Constants = {
  { Name = "X", ValueStr = "abc", ExportToVaruderu = 1 },
  { Name = "TWO", Data = 2, ExportToVaruderu = 1 },
  { Name = "HALVES", Data = 2.5, ExportToVaruderu = 1 },
  { Name = "QUIET", Data = 7 },
  { Name = "SAID", ValueStr = 'he said "hi", twice', ExportToVaruderu = 1 },
  { Name = "MAX_LIVES", Data = 5, ExportToVaruderu = 1 },
  { Name = "CHARACTER_SKIN_1", ValueStr = "char1_", ExportToVaruderu = 1 },
  { Name = "BASE_URL", ValueStr = "https://game.example/", ExportToVaruderu = 1 },
  { Name = "GIFT_NUM_FRIENDS", Data = 8 },
})";
// Two events are enough, since the export lists the entries of the file and not the fields of the
// record.
const char* const kScores = R"(Score = {
  { Event = "TurnsLeft", Score = 250 },
  { Event = "ChainMultiplier", Score = 1.25 },
})";
// The second level has no ID and gets no rows in the export, unlike the offer without an ID below.
const char* const kLevels = R"(LevelData = {
  { ID = 12, LevelFile = "levels/twelve.lua", WinCon = "points[2000],kill[3]", LoseCon = "moves", Score1Star = 1000, Score2Star = 2000, Score3Star = 3000 },
  { LevelFile = "levels/nameless.lua", Score1Star = 5 },
})";
// The second offer has no ID, so the offer set refuses it at load, but the export still writes its
// rows under ID 0.
const char* const kOffers = R"(IAP = {
  { ID = 3, ProductID = "bms.lives.5", LogicParameter = 2, LocalizedPriceValue = 0.99, DisplayPriority = 4, ShowTopPerformer = true },
  { ProductID = "bms.nothing" },
})";
// The file's Quest2ID lands in m_QuestIDs[1], and an override reaches the same slot under the
// field name Quest2.
const char* const kGates = R"(Gates = { { ID = 1, Quest1ID = 101, Quest2ID = 102, Quest3ID = 103 } })";
const char* const kSpells = R"(Power = { { Name = "Fireball", ActivationCost = 250, Size = 3 } })";
const char* const kWalkers = R"(Walker = { { Name = "mossbeetle", BaseType = "walker", HP = 10 } })";
const char* const kSpawners = R"(Spawner = { { Name = "nest", Spawn = "mossbeetle", SpawnInterval = 1.5 } })";

// Gives each test small sheets with known values, loaded into the game's own singletons, so that
// both the stored files and the live records can be checked.
class TuningTest : public GameDataTest {
 protected:
  // The base class goes first because it sets up the folder and copies the fixture files. The
  // sheets then replace the copies of the same name, and the reload has to come last to pick them
  // up.
  void SetUp() override {
    GameDataTest::SetUp();
    WriteFile("infos/constants.lua", kConstants);
    WriteFile("infos/data_scores.lua", kScores);
    WriteFile("infos/leveldata.lua", kLevels);
    WriteFile("infos/iap.lua", kOffers);
    WriteFile("infos/gates.lua", kGates);
    WriteFile("infos/power.lua", kSpells);
    WriteFile("infos/walker.lua", kWalkers);
    WriteFile("infos/spawner.lua", kSpawners);
    Reload();
  }
  // Back in the starting folder the sets read no file and stay empty.
  void TearDown() override {
    // The base has to run before the reload. In the other order the singletons would load this
    // test's files once more and carry their records into the tests that follow.
    GameDataTest::TearDown();
    Reload();
  }
  // The sets and the constants live in singletons that outlast a test, so an override stays in
  // force until this runs. The script constants have a load call of their own.
  static void Reload() {
    KL3Utils::ReloadAllData();
    script::ScriptConstants::Instance().LoadData();
  }
  // Finds the level again at each call, because a reload may replace the record and leave an older
  // reference dangling. Level 12 must be loaded, since the result is dereferenced at once.
  static KL3LevelInfo& Level12() { return *KL3LevelData::Instance().FindByID(12); }
  // The name must be one of those in kConstants, since the result of the search is dereferenced
  // straight away.
  static script::ScriptConstants::ValueSet& Constant(const char* name) {
    return *script::ScriptConstants::Instance().Find(name);
  }

  KL3AppParameters m_Parameters;
};

// The export reads the data files themselves and not the loaded records, so overrides in force do
// not leak into the sheet.
TEST_F(TuningTest, TheExportWritesEveryMarkedConstantScoreLevelAndOfferAsStored) {
  // The loaded record changes; the export shows the file's value all the same.
  Level12().m_Score1Star = 1;
  ASSERT_TRUE(m_Parameters.ExportParameters());
  // Keys run section, ID where there is one, type letter, field, with n for numbers and s for
  // text. Number formats differ by section: the constant 2 is written as 2 and 2.5 as 2.500000,
  // while scores have six decimals even when whole, as in 250.000000. Flags become 1 or 0, a quote
  // inside text is doubled, and the last row ends without a line break.
  const std::string expected =
      "\"Parameter Key\",\"Parameter Value\",\"Experience\",\"Enabled\"\n"
      "\"gc#s#X\",\"abc\",\"Standard\",\"Yes\"\n"
      "\"gc#n#TWO\",\"2\",\"Standard\",\"Yes\"\n"
      "\"gc#n#HALVES\",\"2.500000\",\"Standard\",\"Yes\"\n"
      "\"gc#s#SAID\",\"he said \"\"hi\"\", twice\",\"Standard\",\"Yes\"\n"
      "\"gc#n#MAX_LIVES\",\"5\",\"Standard\",\"Yes\"\n"
      "\"gc#s#CHARACTER_SKIN_1\",\"char1_\",\"Standard\",\"Yes\"\n"
      "\"gc#s#BASE_URL\",\"https://game.example/\",\"Standard\",\"Yes\"\n"
      "\"scoring#n#TurnsLeft\",\"250.000000\",\"Standard\",\"Yes\"\n"
      "\"scoring#n#ChainMultiplier\",\"1.250000\",\"Standard\",\"Yes\"\n"
      "\"lvl#12#s#WinCon\",\"points[2000],kill[3]\",\"Standard\",\"Yes\"\n"
      "\"lvl#12#s#LoseCon\",\"moves\",\"Standard\",\"Yes\"\n"
      "\"lvl#12#n#Score1Star\",\"1000\",\"Standard\",\"Yes\"\n"
      "\"lvl#12#n#Score2Star\",\"2000\",\"Standard\",\"Yes\"\n"
      "\"lvl#12#n#Score3Star\",\"3000\",\"Standard\",\"Yes\"\n"
      "\"iap#3#n#LogicParameter\",\"2\",\"Standard\",\"Yes\"\n"
      "\"iap#3#n#LocalizedPriceValue\",\"0.990000\",\"Standard\",\"Yes\"\n"
      "\"iap#3#n#DisplayPriority\",\"4\",\"Standard\",\"Yes\"\n"
      "\"iap#3#n#ShowTopPerformer\",\"1\",\"Standard\",\"Yes\"\n"
      "\"iap#0#n#LogicParameter\",\"0\",\"Standard\",\"Yes\"\n"
      "\"iap#0#n#LocalizedPriceValue\",\"0.000000\",\"Standard\",\"Yes\"\n"
      "\"iap#0#n#DisplayPriority\",\"0\",\"Standard\",\"Yes\"\n"
      "\"iap#0#n#ShowTopPerformer\",\"0\",\"Standard\",\"Yes\"";
  EXPECT_EQ(ReadFile(KL3AppParameters::kExportFile), expected);
}

// Three kinds of missing input are combined: no constant is marked, the level file is gone, and
// the offer file has no IAP table. A section without data adds no rows and does not make the
// export fail.
TEST_F(TuningTest, WithoutMarkedConstantsOrAFileTheOtherSectionsAreStillWritten) {
  WriteFile("infos/constants.lua", R"(Constants = { { Name = "QUIET", Data = 7 } })");
  std::filesystem::remove(m_Dir / "infos/leveldata.lua");
  // The script itself is valid and merely defines another table, so this covers a missing table
  // and not a syntax error.
  WriteFile("infos/iap.lua", "Offers = {}");
  // A longer file from before is cut to what this export writes.
  WriteFile(KL3AppParameters::kExportFile, std::string(4000, 'x'));
  ASSERT_TRUE(m_Parameters.ExportParameters());
  EXPECT_EQ(ReadFile(KL3AppParameters::kExportFile),
            "\"Parameter Key\",\"Parameter Value\",\"Experience\",\"Enabled\"\n"
            "\"scoring#n#TurnsLeft\",\"250.000000\",\"Standard\",\"Yes\"\n"
            "\"scoring#n#ChainMultiplier\",\"1.250000\",\"Standard\",\"Yes\"");
}

TEST_F(TuningTest, AnExportThatCannotCreateItsFileFailsAndTheNextOneWrites) {
  // A folder bearing the name of the export file blocks its creation on any platform, with no need
  // to change access rights.
  std::filesystem::create_directory(m_Dir / KL3AppParameters::kExportFile);
  EXPECT_FALSE(m_Parameters.ExportParameters());
  EXPECT_EQ(Logged(util::MSG_ERROR, "Unable to create varuderu_params.csv"), 1);
  // The folder is still empty, so a plain remove clears it. The same object then exports again,
  // which shows that a failed attempt leaves nothing behind that blocks the next.
  std::filesystem::remove(m_Dir / KL3AppParameters::kExportFile);
  EXPECT_TRUE(m_Parameters.ExportParameters());
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // text begins with the header.
  EXPECT_EQ(ReadFile(KL3AppParameters::kExportFile).rfind("\"Parameter Key\"", 0), 0u);
}

// One case is one key and value sent on its own, checked by the field it leaves behind and by the
// exact error lines.
TEST_F(TuningTest, EachOverrideKeyChangesItsFieldOrIsRefusedWithItsMessage) {
  // %g drops trailing zeros, so 1500 and 1.25 print just as the table writes them.
  const auto number = [](float value) { return util::Format("%g", static_cast<double>(value)); };
  const auto score1 = [&] { return number(static_cast<float>(Level12().m_Score1Star)); };
  // Some refusals are silent and some are logged, and the table fixes which. An unknown section,
  // an unknown level field, a number field sent as text and an override of ChainMultiplier change
  // nothing and log nothing. Text fields of levels and offers, unmarked constants and address
  // constants are refused with a message.
  const struct {
    const char* key;
    // Numbers are read from the front of the text: "1500.9 stars" gives 1500.9, which a
    // whole-number field cuts to 1500. "x" and "inf" are not accepted as numbers, and 1e12 is a
    // number but too large for the field.
    const char* value;
    // A function and not a value, because the field must be read after the override, from the
    // records that are live by then.
    std::function<std::string()> field;
    // For a refused key this is the value from the sheets above, such as 1000 for Score1Star.
    const char* after;
    std::vector<std::string> errors;  // every error line, in order
  } cases[] = {
      {"lvl#12#n#Score1Star", "1500", score1, "1500", {}},
      {"lvl#12#n#Score1Star", "1500.9 stars", score1, "1500", {}},
      {"lvl#12#n#Score1Star", "x", score1, "1000", {"Invalid number x"}},
      // A number field given as text is passed over in silence.
      {"lvl#12#s#Score1Star", "1500", score1, "1000", {}},
      {"lvl#abc#n#Score1Star", "5", score1, "1000",
       {"Invalid number abc", "Invalid level id Key = lvl#abc#n#Score1Star"}},
      {"lvl#12#n#Score1Star", "340282346638528859811704183484516925440", score1, "1000", {}},
      {"lvl#12#n#Score1Star", "1e12", score1, "1000", {"Number out of range Key = lvl#12#n#Score1Star"}},
      {"lvl#12#n#Score1Star", "inf", score1, "1000", {"Invalid number inf"}},
      {"lvl#12#x#Score1Star", "5", score1, "1000", {"Invalid type x Key = lvl#12#x#Score1Star"}},
      {"lvl#99#n#Score1Star", "5", score1, "1000", {"Level not found ID = 99 Key = lvl#99#n#Score1Star"}},
      {"lvl#12#n", "5", score1, "1000", {"Invalid format Key = lvl#12#n"}},
      {"lvl#12#s#LevelFile", "../../elsewhere.lua", [] { return Level12().m_LevelFile; }, "levels/twelve.lua",
       {"Text fields take no override Key = lvl#12#s#LevelFile"}},
      {"lvl#12#s#WinCon", "points[1]", [] { return Level12().m_WinCon.Join(); }, "points[2000], kill[3]",
       {"Text fields take no override Key = lvl#12#s#WinCon"}},
      {"lvl#12#n#NoSuchField", "5", score1, "1000", {}},
      {"gc#n#MAX_LIVES", "9", [&] { return number(Constant("MAX_LIVES").m_Data); }, "9", {}},
      {"gc#s#CHARACTER_SKIN_1", "gold_", [] { return Constant("CHARACTER_SKIN_1").m_ValueStr; }, "gold_", {}},
      {"gc#n#NO_SUCH", "3", [&] { return number(Constant("MAX_LIVES").m_Data); }, "5",
       {"Invalid constant name Key = gc#n#NO_SUCH"}},
      {"gc#n#GIFT_NUM_FRIENDS", "3", [&] { return number(Constant("GIFT_NUM_FRIENDS").m_Data); }, "8",
       {"Constant not open to overrides Key = gc#n#GIFT_NUM_FRIENDS"}},
      {"gc#s#BASE_URL", "http://elsewhere.example/", [] { return Constant("BASE_URL").m_ValueStr; },
       "https://game.example/", {"Address constants take no override Key = gc#s#BASE_URL"}},
      {"gc#q#MAX_LIVES", "9", [&] { return number(Constant("MAX_LIVES").m_Data); }, "5",
       {"Invalid constant type q Key = gc#q#MAX_LIVES"}},
      {"gc#MAX_LIVES", "9", [&] { return number(Constant("MAX_LIVES").m_Data); }, "5",
       {"Invalid constant format Key = gc#MAX_LIVES"}},
      {"scoring#n#TurnsLeft", "12.9", [&] { return number(static_cast<float>(KL3ScoringData::Instance().Get()->m_TurnsLeft)); },
       "12", {}},
      {"scoring#n#ChainMultiplier", "9", [&] { return number(KL3ScoringData::Instance().Get()->m_ChainMultiplier); },
       "1.25", {}},
      {"gate#1#n#Quest2", "77", [&] { return number(static_cast<float>(KL3GateData::Instance().FindByID(1)->m_QuestIDs[1])); },
       "77", {}},
      {"spell#FIREBALL#n#ActivationCost", "40",
       [&] { return number(static_cast<float>(KL3SpellData::Instance().Find("fireball")->m_ActivationCost)); }, "40", {}},
      {"walker#ghost#n#HP", "3", [&] { return number(static_cast<float>(KL3WalkerData::Instance().Find("mossbeetle")->m_HP)); },
       "10", {"Walker not found ID = ghost Key = walker#ghost#n#HP"}},
      {"spawner#nest#n#SpawnInterval", "0.5", [&] { return number(KL3SpawnerData::Instance().Find("nest")->m_SpawnInterval); },
       "0.5", {}},
      {"iap#3#n#ShowTopPerformer", "0", [] { return std::to_string(KL3IapData::Instance().FindByID(3)->m_ShowTopPerformer); },
       "0", {}},
      {"iap#3#n#LogicParameter", "2.5", [&] { return number(KL3IapData::Instance().FindByID(3)->m_LogicParameter); }, "2.5", {}},
      {"iap#3#s#ProductID", "bms.free", [] { return KL3IapData::Instance().FindByID(3)->m_ProductID; }, "bms.lives.5",
       {"Text fields take no override Key = iap#3#s#ProductID"}},
      {"unknown#n#x", "1", score1, "1000", {}},
  };
  for (const auto& c : cases) {
    // Restores the values of the files, so no case sees the override of the one before and the
    // rows may stand in any order.
    Reload();
    // The clearing has to follow the reload, because loading these sheets logs errors of its own,
    // such as the one for the offer without an ID. They would otherwise be counted against the
    // case.
    log.Clear();
    m_Parameters.OnParametersReceived({{c.key, c.value}});
    EXPECT_EQ(c.field(), c.after) << c.key << " = " << c.value;
    std::vector<std::string> errors;
    for (const std::string& line : log.At(util::MSG_ERROR)) {
      // A log line carries a prefix that ends in "> ". The text after those two characters is
      // compared, and a line without the prefix is kept whole.
      const size_t text = line.find("> ");
      errors.push_back(text == std::string::npos ? line : line.substr(text + 2));
    }
    // Whole lists are compared, so an extra message, a missing one or a changed order fails the
    // case.
    EXPECT_EQ(errors, c.errors) << c.key << " = " << c.value;
  }
}

// The game reads its constants through KL3GameConstants, so an override has to get there and not
// just change the script constant.
TEST_F(TuningTest, AConstantOverrideReachesTheGameConstantOfThatName) {
  KL3GameConstants constants;
  constants.RegisterDefaults();
  // Pins the starting value from the sheet, so that the 8 below can only come from the override.
  ASSERT_EQ(constants.MAX_LIVES.GetInt(), 5);
  // The constants object was set up before the override and still shows the new value without
  // being registered again. One call may also carry keys of different sections, here a constant
  // and a level.
  m_Parameters.OnParametersReceived({{"gc#n#MAX_LIVES", "8"}, {"lvl#12#n#Score3Star", "4500"}});
  EXPECT_EQ(constants.MAX_LIVES.GetInt(), 8);
  EXPECT_EQ(Level12().m_Score3Star, 4500);
}

TEST_F(TuningTest, TheDiagnosticListingNamesTheLoadedValues) {
  // The changed value differs from the 2000 in the file, so finding it in the listing shows that
  // the dump reads the loaded records, where the export reads the files.
  Level12().m_Score2Star = 2222;
  m_Parameters.DumpData();
  const std::vector<std::string> lines = log.At(util::MSG_COMMENT);
  std::string text;
  // The lines are joined without their prefixes, so one expected text can span neighbouring lines
  // and check their order as well.
  for (const std::string& line : lines) text += line.substr(line.find("> ") + 2) + "\n";
  // The win condition appears as "points[2000], kill[3]", with a space the file does not have,
  // because it is put together again from the parsed list. The export keeps the spelling of the
  // file.
  for (const char* expected : {"DumpData Begin\nConstants\n", "Level data\nlvl#12#WinCon#points[2000], kill[3]\n",
                               "lvl#12#Score2Star#2222\n", "Scoring data\nBlockDestroyed:",
                               "Iap data\niap#3#ProductID#bms.lives.5\n", "DumpData End\n"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

// The sample content's sheet, from the packed archive.
class SampleSheetTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // Without the loose copies, the data for the sheet has to come from the archive mounted next.
    std::filesystem::remove_all(m_Dir / "infos");
    // A fatal failure in SetUp keeps gtest from running the test body, so a missing archive is
    // reported here and not as a wrong sheet.
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
  }
};

// No set is loaded first, which works because the export goes to the stored files on its own.
TEST_F(SampleSheetTest, TheSampleSheetStartsWithTheMarkedConstantsAndCarriesEveryLevelAndOffer) {
  KL3AppParameters parameters;
  ASSERT_TRUE(parameters.ExportParameters());
  const std::string text = ReadFile(KL3AppParameters::kExportFile);
  // Cutting at the first scoring row compares the whole constant section, so an extra marked
  // constant fails too. If that row were missing, the full text would be compared and would not
  // match.
  EXPECT_EQ(text.substr(0, text.find("\n\"scoring#n#BlockDestroyed\"")),
            "\"Parameter Key\",\"Parameter Value\",\"Experience\",\"Enabled\"\n"
            "\"gc#n#MAX_LIVES\",\"5\",\"Standard\",\"Yes\"\n"
            "\"gc#n#LIFE_RECHARGE_SPEED\",\"1200\",\"Standard\",\"Yes\"\n"
            "\"gc#n#ACHIEVEMENT_POPUP_SHOWTIME\",\"4.500000\",\"Standard\",\"Yes\"\n"
            "\"gc#s#CHARACTER_SKIN_2\",\"char2_\",\"Standard\",\"Yes\"");
  // Sample rows stand in for the long rest of the sheet. They include a level with the negative ID
  // -1, which is exported like the others, and they leave out the last two columns.
  for (const char* row : {"\"lvl#1#n#Score1Star\",\"2000\"", "\"lvl#-1#s#LoseCon\",\"turns[15]\"",
                          "\"iap#2#n#ShowTopPerformer\",\"1\"", "\"iap#4#n#LocalizedPriceValue\",\"2.990000\""}) {
    EXPECT_NE(text.find(row), std::string::npos) << row;
  }
}

}  // namespace
