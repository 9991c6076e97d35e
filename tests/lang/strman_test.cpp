// The string manager: reading binary string tables (damaged ones too), the
// loading rules for languages and the extra folder, lookups, %PARAM%
// formatting and the save-text escapes; and the writer our tables come from.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/lang/str_table_writer.h"
#include "engine/lang/strman.h"
#include "engine/util/utf8.h"
#include "lang_fixture.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using langtest::Record;
using langtest::Table;
using langtest::U32;
using testutil::LogCapture;
using testutil::TempDir;
using namespace std::literals;

// The tests match this text against captured MSG_ERROR output. It marks damage found inside a
// table, while a file refused outright logs "Unable to load Language file" instead.
constexpr const char* kLocError = "Error in reading Loc file!";

// RememberLongest is a free function with no object to write to, so the length lands in this
// global. It outlives a test, so set it to zero before each load that is measured.
uint32_t g_Longest = 0;
void RememberLongest(uint32_t length) { g_Longest = length; }

// GoogleTest builds a new fixture object for every test, so each starts with its own folder and
// manager. Within one test the manager keeps its entries until something empties it.
class StrManTest : public ::testing::Test {
 protected:
  // Returns the path of the written file, ready to hand to a load. Writing the same name again
  // replaces the contents, which the reload tests rely on.
  std::string Write(const std::string& name, const std::string& bytes) { return m_Dir.Write(name, bytes); }
  std::string Text(const char* key) const { return util::WideToUtf8(m_Man.GetString(key, u"<none>")); }

  TempDir m_Dir;
  lang::StrMan m_Man;
};

// Once the magic matches, AddLangBin returns true even if the rest is damaged. Success therefore
// does not mean that the whole table was read; only the log tells.
TEST_F(StrManTest, DamagedTablesKeepWhatCameBeforeTheDamage) {
  const std::string good = Table({{u"ONE", u"1"}, {u"TWO", u"22"}});
  const std::string magic = good.substr(0, 4);
  // Here errors is the number of kLocError messages and count the entries left. A file ending
  // right after a complete key length, as in good + U32(7), is read without complaint, but three
  // stray bytes, too few for a length, log one error. Both keep the two good records.
  struct {
    const char* what;
    std::string bytes;
    int errors;
    uint32_t count;
  } cases[] = {
      {"only the magic", magic, 1, 0},
      {"whole table", good, 0, 2},
      {"dangling key length", good + U32(7), 0, 2},
      {"key of 4096 units", good + Record(4096, u"K", 1, u"x"), 1, 2},
      {"text of 4096 units", good + Record(1, u"K", 4096, u"x"), 1, 2},
      {"key cut short", good + U32(5) + "ab", 1, 2},
      {"text length cut short", good + U32(1) + "K", 1, 2},
      {"text cut short", good + Record(1, u"K", 3, u"x"), 1, 2},
      {"three bytes after a record", good + "abc", 1, 2},
      {"empty key and empty text are skipped", Table({{u"", u"lost"}, {u"NOTEXT", u""}, {u"ONE", u"1"}}), 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    // The cases share one manager. Without this, entries from the case before would stay, and the
    // last case would count two entries instead of one.
    m_Man.Clear();
    EXPECT_TRUE(m_Man.AddLangBin(Write("t.bin", c.bytes)));
    EXPECT_EQ(log.Count(util::MSG_ERROR, kLocError), c.errors);
    EXPECT_EQ(m_Man.Count(), c.count);
    if (c.count > 0) {
      EXPECT_EQ(Text("one"), "1");
    }
  }
}

// A refused file returns false, logs one error naming its path and leaves the loaded entries as
// they were.
TEST_F(StrManTest, FilesThatAreNoTablesAreRefused) {
  m_Man.AddLangBin(Write("keep.bin", Table({{u"KEEP", u"kept"}})));
  // Two of these are too short to hold the four-byte magic, and the third begins with four other
  // bytes.
  const std::string cases[] = {"", "bco", "lcob" + U32(1) + "K"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    LogCapture log;
    const std::string path = Write("bad" + std::to_string(i) + ".bin", cases[i]);
    EXPECT_FALSE(m_Man.AddLangBin(path)) << i;
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load Language file " + path + "!"), 1);
  }
  LogCapture log;
  EXPECT_FALSE(m_Man.AddLangBin(m_Dir / "missing.bin"));
  // The / operator binds tighter than +, so the path is built first and then joined between the
  // two pieces of text.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load Language file " + m_Dir / "missing.bin" + "!"), 1);
  EXPECT_EQ(Text("KEEP"), "kept");
}

TEST_F(StrManTest, FirstKeyWinsIgnoringCaseAndNulsEndKeysAndTexts) {
  // The explicit length of 7 is needed because a string built from the pointer alone would end at
  // the first NUL, and the record would never carry the units behind it.
  const std::u16string cutKey(u"CUT\0OFF", 7);
  const std::u16string nulText(u"\0hidden", 7);
  m_Man.AddLangBin(Write("a.bin", Table({{u"Title", u"first"},
                                         {u"TITLE", u"second"},
                                         {cutKey, u"cut"},
                                         {u"BLANK", nulText},
                                         {u"\u00C4RGER", u"umlaut"}})));
  // AddLangBin adds to what is loaded. The second table's "title" loses to the entry already
  // there, and only NEW goes in.
  m_Man.AddLangBin(Write("b.bin", Table({{u"title", u"other file"}, {u"NEW", u"new"}})));
  EXPECT_EQ(Text("title"), "first");
  EXPECT_EQ(Text("TiTlE"), "first");
  EXPECT_EQ(Text("cut"), "cut");
  // Text takes a C string, so the argument ends at its NUL too and the lookup asks for "CUT".
  EXPECT_EQ(Text("CUT\0OFF"), "cut");  // the key ends at its first NUL
  EXPECT_EQ(m_Man.GetString("BLANK", u"<none>"), u"");  // an empty text is a text
  EXPECT_EQ(Text("\xC3\x84RGER"), "umlaut");  // keys are kept in UTF-8
  EXPECT_EQ(Text("\xC3\xA4RGER"), "<none>");  // and fold only A-Z
  EXPECT_EQ(Text("NEW"), "new");
  EXPECT_EQ(m_Man.Find("title")->m_Key, "Title");
  // The five are Title, CUT, BLANK, the umlaut key and NEW. The entry also keeps the spelling it
  // was first stored with, although lookups ignore case.
  EXPECT_EQ(m_Man.Count(), 5u);
}

// The second argument of LoadFile forces a reread, the third keeps the entries already loaded.
TEST_F(StrManTest, LoadFileRereadsOnlyWhenForcedAndKeepsOnlyWhenAsked) {
  const std::string english = Write("english.bin", Table({{u"A", u"a1"}, {u"B", u"b1"}}));
  const std::string other = Write("other.bin", Table({{u"A", u"a2"}, {u"C", u"c2"}}));
  EXPECT_TRUE(m_Man.LoadFile(english, false, false));
  EXPECT_EQ(m_Man.GetCurrentFile(), english);

  // Only the file on disk changes here, so the old texts found below prove that the next load did
  // not read it again.
  Write("english.bin", Table({{u"A", u"changed"}}));
  std::string upper = english;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(m_Man.LoadFile(upper, false, false));  // the same file, by case-blind name
  EXPECT_EQ(Text("A"), "a1");
  EXPECT_EQ(Text("B"), "b1");
  EXPECT_TRUE(m_Man.LoadFile(english, true, true));  // forced: emptied first, keep or not
  EXPECT_EQ(Text("A"), "changed");
  EXPECT_EQ(Text("B"), "<none>");

  EXPECT_TRUE(m_Man.LoadFile(other, false, true));  // kept entries win over the new table's
  // Keeping uses the same first-key-wins rule as adding: "changed" stays in front of the new
  // table's "a2", and only C is new.
  EXPECT_EQ(Text("A"), "changed");
  EXPECT_EQ(Text("C"), "c2");
  EXPECT_EQ(m_Man.GetCurrentFile(), other);
  // The other table is current by now, so this reads english.bin again without force and, not
  // asked to keep, drops C.
  EXPECT_TRUE(m_Man.LoadFile(english, false, false));
  EXPECT_EQ(Text("C"), "<none>");

  LogCapture log;
  const std::string late = m_Dir / "late.bin";
  EXPECT_FALSE(m_Man.LoadFile(late, false, false));
  EXPECT_EQ(m_Man.Count(), 0u);  // emptied before the failed read
  // A failed table is not current, so asking again reads it once it is there.
  EXPECT_EQ(m_Man.GetCurrentFile(), "");
  // Had the failed path been remembered as current, this call would return true without reading
  // anything.
  EXPECT_FALSE(m_Man.LoadFile(late, false, false));
  Write("late.bin", Table({{u"LATE", u"here"}}));
  EXPECT_TRUE(m_Man.LoadFile(late, false, false));
  EXPECT_EQ(Text("LATE"), "here");

  // Emptied, the table is no longer current: asking for it reads it again.
  m_Man.Clear();
  EXPECT_EQ(m_Man.GetCurrentFile(), "");
  EXPECT_TRUE(m_Man.LoadFile(late, false, false));
  EXPECT_EQ(Text("LATE"), "here");
}

TEST_F(StrManTest, ExtraFolderMergesBehindTheMainTable) {
  std::filesystem::create_directories(m_Dir / "main");
  std::filesystem::create_directories(m_Dir / "extra");
  const std::string main = Write("main/german.bin", Table({{u"SHARED", u"main"}, {u"MAIN", u"m"}}));
  Write("extra/german.bin", Table({{u"SHARED", u"extra"}, {u"EXTRA", u"e"}}));
  Write("extra/french.bin", Table({{u"FR", u"f"}}));
  const std::string french = Write("main/french.bin", Table({{u"MAIN", u"fm"}}));

  // No extra folder is set yet, so only the main table's entries are there.
  m_Man.LoadFile(main, false, false);
  EXPECT_EQ(Text("EXTRA"), "<none>");
  // The file merged is the one in the extra folder with the current table's file name, here
  // german.bin. It goes in second, so SHARED keeps the main text.
  m_Man.SetExtraFolder(m_Dir / "extra/");  // merged at once
  EXPECT_EQ(Text("EXTRA"), "e");
  EXPECT_EQ(Text("SHARED"), "main");
  m_Man.Clear();
  m_Man.SetExtraFolder(m_Dir / "EXTRA/");  // the same folder: nothing is read
  EXPECT_EQ(m_Man.Count(), 0u);

  EXPECT_TRUE(m_Man.LoadFile(french, false, false));  // every load brings its counterpart
  // The extra folder survives Clear, so this text comes from extra/french.bin.
  EXPECT_EQ(Text("FR"), "f");
  EXPECT_EQ(Text("MAIN"), "fm");

  // Unlike Clear, Reset forgets the extra folder as well, so the load below brings the main table
  // alone.
  m_Man.Reset();
  EXPECT_EQ(m_Man.Count(), 0u);
  EXPECT_EQ(m_Man.GetCurrentFile(), "");
  EXPECT_EQ(m_Man.GetExtraFolder(), "");
  m_Man.LoadFile(main, false, false);
  EXPECT_EQ(Text("EXTRA"), "<none>");
}

TEST_F(StrManTest, LongestTextHookHearsEveryRecordLength) {
  m_Man.SetLongestTextHook(&RememberLongest);
  g_Longest = 0;
  // The skipped record's length counts as well.
  m_Man.AddLangBin(Write("a.bin", Table({{u"A", u"abc"}, {u"", std::u16string(9, u'x')}, {u"B", u"x"}})));
  // The lengths are 3, 9 and 1. RememberLongest overwrites rather than compares, so a plain call
  // per record would leave 1 here; the manager has to pick out the longest itself.
  EXPECT_EQ(g_Longest, 9u);
  g_Longest = 0;
  m_Man.AddLangBin(Write("b.bin", Table({})));  // nothing read: not called
  EXPECT_EQ(g_Longest, 0u);
}

TEST_F(StrManTest, LookupsFallBackInTheirOwnOrder) {
  m_Man.AddLangBin(Write("t.bin", Table({{u"YES", u"Ja"}, {u"NO", u"Nein"}})));
  // GetEither tries both keys, then shows the second key, or the first if the second is empty.
  // GetTextOr shows its fallback, or the key if the fallback is empty.
  struct {
    std::u16string got;
    std::u16string expected;
  } cases[] = {
      {m_Man.GetString("yes", u"d"), u"Ja"},
      {m_Man.GetString("maybe", u"d"), u"d"},
      {m_Man.GetString("", u"d"), u"d"},
      {m_Man.GetStringOr(u"No", u"d"), u"Nein"},
      {m_Man.GetStringOr(u"", u"d"), u"d"},
      {m_Man.GetStringOr(u"nope", u"d"), u"d"},
      {m_Man.GetEither("YES", "NO"), u"Ja"},
      {m_Man.GetEither("X", "NO"), u"Nein"},
      {m_Man.GetEither("X", "Y"), u"Y"},
      {m_Man.GetEither("X", ""), u"X"},
      {m_Man.GetEither("", ""), u""},
      {m_Man.GetTextOr("YES", "f"), u"Ja"},
      {m_Man.GetTextOr("X", "f"), u"f"},
      {m_Man.GetTextOr("X", ""), u"X"},
      {m_Man.GetTextOr("", "f"), u""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

// A key asked for and missing is bad data, told once per key; probes, plain
// widget texts and an empty manager stay quiet.
TEST_F(StrManTest, AMissingKeyIsLoggedOncePerKey) {
  {
    LogCapture log;
    EXPECT_EQ(m_Man.GetString("gnote_x_body", u""), u"");
    EXPECT_EQ(log.Size(), 0u);
  }
  m_Man.AddLangBin(Write("t.bin", Table({{u"YES", u"Ja"}})));
  LogCapture log;
  // Three rounds make twelve misses but only four messages, one per key. GetEither reports just
  // its second key, so none_1 is absent from the list below.
  for (int i = 0; i < 3; ++i) {
    m_Man.GetString("gnote_x_body", u"");
    m_Man.FormatParam("tb_not_full_size", "1");
    m_Man.GetStringOr(u"gnote_y_header", u"");
    m_Man.GetEither("none_1", "none_2");
  }
  EXPECT_FALSE(m_Man.Has("gnote_z"));
  EXPECT_TRUE(m_Man.Has("yes"));
  m_Man.GetStringOr(u"850", u"");
  m_Man.GetStringOr(u"Level 4", u"");
  m_Man.GetStringOr(u"YES", u"");
  m_Man.GetTextOr("quiet_key", "fallback");
  EXPECT_EQ(log.At(util::MSG_BADDATA).size(), 4u);
  for (const char* key : {"gnote_x_body", "tb_not_full_size", "gnote_y_header", "none_2"})
    EXPECT_EQ(log.Count(util::MSG_BADDATA, std::string("No text for the key ") + key + " in the string tables"), 1) << key;
  // A table read again reports afresh.
  m_Man.Clear();
  m_Man.AddLangBin(Write("t.bin", Table({{u"YES", u"Ja"}})));
  m_Man.GetString("gnote_x_body", u"");
  // One message dates from before Clear and one from after it, as the same capture is still
  // running.
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "gnote_x_body"), 2);
}

TEST_F(StrManTest, FormattingReplacesPlaceholdersAsEachFormAsks) {
  m_Man.AddLangBin(Write("t.bin", Table({{u"TWO", u"%PARAM% and %PARAM%"},
                                         {u"NUM", u"%PARAM2%-%PARAM1%-%PARAM2%-%PARAM3%"},
                                         {u"PAIR", u"%PARAM1%+%PARAM2%"},
                                         {u"GOLD", u"Gold"},
                                         {u"NEST", u"x%PARAM%y"},
                                         {u"\u00DC", u"\u00FC%PARAM%"}})));
  EXPECT_EQ(m_Man.FormatParam("TWO", "GOLD"), u"GOLD and %PARAM%");  // never looked up
  EXPECT_EQ(m_Man.FormatParamUTF8("TWO", "\xC3\xA9"), "\xC3\xA9 and %PARAM%");
  EXPECT_EQ(m_Man.FormatParamUTF8("\xC3\x9C", "!"), "\xC3\xBC!");
  // Arguments fill the placeholders from left to right, and the surplus "c" is ignored.
  EXPECT_EQ(m_Man.FormatParamsInTurn("TWO", {"a", "b", "c"}), u"a and b");
  // Values are looked up as keys here, unlike in FormatParam, and an empty argument leaves its
  // placeholder standing.
  EXPECT_EQ(m_Man.FormatParamsInTurn("TWO", {"GOLD", ""}), u"Gold and %PARAM%");
  // A value that brings a placeholder of its own takes the next argument.
  EXPECT_EQ(m_Man.FormatParamsInTurn("TWO", {"NEST", "1", "2"}), u"x1y and 2");
  // Each number is replaced only where it first occurs, so the second %PARAM2% stays.
  EXPECT_EQ(m_Man.FormatParams("NUM", {"a", "GOLD", "c"}), u"Gold-a-%PARAM2%-c");
  // The first empty argument ends the replacing, so GOLD and c are not used either. In the next
  // case "a" still goes in before the stop.
  EXPECT_EQ(m_Man.FormatParams("NUM", {"", "GOLD", "c"}), u"%PARAM2%-%PARAM1%-%PARAM2%-%PARAM3%");
  EXPECT_EQ(m_Man.FormatParams("NUM", {"a", "", "c"}), u"%PARAM2%-a-%PARAM2%-%PARAM3%");
  // A value bringing a placeholder stays as it is.
  EXPECT_EQ(m_Man.FormatParams("PAIR", {"%PARAM2%", "b"}), u"%PARAM2%+b");
  // A missing key shows as itself, placeholders untouched.
  EXPECT_EQ(m_Man.FormatParam("MISSING_%PARAM%", "v"), u"MISSING_v");
  EXPECT_EQ(m_Man.FormatParamUTF8("MISSING", "v"), "MISSING");
  EXPECT_EQ(m_Man.FormatParams("MISSING_%PARAM1%", {"v"}), u"MISSING_%PARAM1%");
  EXPECT_EQ(m_Man.FormatParamsInTurn("MISSING_%PARAM%", {"v"}), u"MISSING_%PARAM%");
}

TEST(SaveTextEscapes, TagsReplaceBreaksBackslashesAndQuotes) {
  EXPECT_EQ(lang::EscapeText(std::string("a\r\nb\nc\\d\"e")), "a<LB>b<LB>c<BL>d<QUOTE>e");
  // Both kinds of line break become <LB>, which always turns back into \r\n. A lone \n therefore
  // does not survive a round trip, and the text compared below uses \r\n only.
  EXPECT_EQ(lang::UnescapeText(std::string("a<LB>b<LB>c<BL>d<QUOTE>e")), "a\r\nb\r\nc\\d\"e");
  EXPECT_EQ(lang::EscapeText(std::u16string(u"\u00E9\n\"")), u"\u00E9<LB><QUOTE>");
  EXPECT_EQ(lang::UnescapeText(std::u16string(u"<BL><QUOTE><LB>")), u"\\\"\r\n");
  const std::string text = "say \"hi\"\r\nC:\\dir";
  EXPECT_EQ(lang::UnescapeText(lang::EscapeText(text)), text);
}

TEST_F(StrManTest, WrittenSourcesReadBackThroughTheManager) {
  std::vector<std::string> errors;
  // The byte order mark, the comment line and the blank line yield no entries. Spaces around the
  // key and before the text are dropped, and only the first '=' separates, so the one in "e =)"
  // belongs to the text.
  const auto entries = lang::ParseStringSource(
      "\xEF\xBB\xBF# comment\r\n"
      "GAME_TITLE = Brindlemoor Saga\r\n"
      "\n"
      "  MULTI=  two\\nlines\\tand\\\\ \\s\n"
      "UMLAUT = Gr\xC3\xBC\xC3\x9F""e =)\n",
      errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(entries.size(), 3u);
  m_Man.LoadFile(Write("english.bin", langtest::ToBytes(lang::BuildStringTable(entries))), false, false);
  EXPECT_EQ(Text("GAME_TITLE"), "Brindlemoor Saga");
  // The text ends in two spaces: a plain one after the backslash, and one written as \s.
  EXPECT_EQ(Text("multi"), "two\nlines\tand\\  ");
  // The literal is split before the "e" because a hex escape takes every hex digit that follows,
  // and would swallow it.
  EXPECT_EQ(Text("UMLAUT"), "Gr\xC3\xBC\xC3\x9F""e =)");
}

TEST(StringSource, ProblemsAreReportedByLine) {
  struct {
    // A string_view carries its length, so the case with a NUL inside reaches the parser whole.
    std::string_view source;
    const char* error;
  } cases[] = {
      {"no equals sign", "line 1: no '='"},
      {"\n = text", "line 2: empty key"},
      {"KEY =", "line 1: empty text"},
      {"KEY = bad \\q escape", "line 1: unknown escape"},
      {"KEY = trailing \\", "line 1: unknown escape"},
      {"KEY = \xC3", "line 1: not valid UTF-8"},
      {"K\xFF = t", "line 1: not valid UTF-8"},
      {"A = 1\nb = 2\na = 3", "line 3: key a repeats line 1"},
      {"KEY = a\0b"sv, "line 1: NUL character"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    lang::ParseStringSource(c.source, errors);
    ASSERT_EQ(errors.size(), 1u) << c.source;
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
  }
  std::vector<std::string> errors;
  const std::string longText = "K = " + std::string(4096, 'x');
  // A text of 4096 units is rejected and yields no entry, while 4095 is accepted. The loader test
  // above likewise treats a stored length of 4096 as damage.
  EXPECT_TRUE(lang::ParseStringSource(longText, errors).empty());
  ASSERT_EQ(errors.size(), 1u);
  errors.clear();
  EXPECT_EQ(lang::ParseStringSource("K = " + std::string(4095, 'x'), errors).size(), 1u);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
