// The swear-word filter: loading its word lists, whole-word and substring
// masking, and masks that match their own patterns.
#include <gtest/gtest.h>

#include <string>

#include "engine/lang/swear.h"
#include "engine/util/utf8.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using testutil::LogCapture;
using testutil::TempDir;

// A, B and a third element that must never take part.
const char* const kWordList = R"(
Swear = {
  { From = { "darn", "h?ck", "q", "\195\164rger" }, FromSubstr = "blast", To = "****" },
  { From = "zonk" },
  { From = { "third" }, FromSubstr = { "third" }, To = "3" },
}
)";

struct FilterCase {
  const char* input;
  bool checkLastWord;
  const char* expected;
};

const FilterCase kFilterCases[] = {
    {"darn it now", false, "**** it now"},
    {"DaRn it", false, "**** it"},
    {"Darns it", false, "**** it"},          // plural, ending masked with the word
    {"darnS it", false, "**** it"},
    {"darnss it", false, "darnss it"},       // one trailing s only
    {"darn, it", false, "darn, it"},         // the comma belongs to the word
    {"say darn", false, "say darn"},         // last word may still be typed
    {"say darn", true, "say ****"},
    {"heck hack hck heeck x", false, "**** **** hck heeck x"},  // '?' is exactly one character
    {"q is q", true, "q is q"},              // one-character words stay
    {"\xC3\xA4rger x", false, "**** x"},     // non-ASCII pattern, stored as UTF-16
    {"\xC3\x84rger x", false, "\xC3\x84rger x"},  // and folded only for A-Z
    {"blast, it", false, "****, it"},        // substrings see through punctuation
    {"xxBLASTyy blastblast", false, "xx****yy ********"},
    {"bazonkers", false, "ba-ers"},          // second element: its words as substrings, default mask
    {"third third", true, "third third"},    // the third element never takes part
    {"darn  darn", true, "****  ****"},      // empty words between two spaces
    {"", true, ""},
};

class SwearTest : public ::testing::Test {
 protected:
  // Loads a word list written into the test's folder.
  bool LoadText(lang::Swear& swear, const std::string& text) {
    return swear.Load(m_Dir.Write("swear.lua", text));
  }
  static std::string Filter(const lang::Swear& swear, const char* input, bool checkLastWord) {
    std::u16string out = u"left over";
    swear.Filter(util::Utf8ToWide(input), out, checkLastWord);
    return util::WideToUtf8(out);
  }

  TempDir m_Dir;
};

TEST_F(SwearTest, MasksWholeWordsThenSubstrings) {
  lang::Swear swear;
  ASSERT_TRUE(LoadText(swear, kWordList));
  for (const FilterCase& c : kFilterCases) {
    EXPECT_EQ(Filter(swear, c.input, c.checkLastWord), c.expected) << c.input;
  }
}

TEST_F(SwearTest, LoadingKeepsNonEmptyWordsAndDropsUselessElements) {
  lang::Swear swear;
  ASSERT_TRUE(LoadText(swear, R"(
Swear = {
  "not a table",
  { From = {}, FromSubstr = { "lost" } },
  { From = { "", 12, "ok", {}, true }, FromSubstr = { "", "sub" } },
  { From = "", To = "x" },
  { From = "single", To = "!!" },
}
)"));
  const auto& entries = swear.GetEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].m_From, (std::vector<std::u16string>{u"12", u"ok"}));
  EXPECT_EQ(entries[0].m_FromSubstr, (std::vector<std::u16string>{u"sub"}));
  EXPECT_EQ(entries[0].m_To, u"-");
  EXPECT_EQ(entries[1].m_From, (std::vector<std::u16string>{u"single"}));
  EXPECT_EQ(entries[1].m_To, u"!!");
  // The dropped element's substring list went with it.
  EXPECT_EQ(Filter(swear, "lost ok", true), "lost -");

  // A second file appends behind the first two, where it never takes part.
  ASSERT_TRUE(swear.Load(m_Dir.Write("more.lua", R"(Swear = { { From = "more" } })")));
  EXPECT_EQ(swear.GetEntries().size(), 3u);
  EXPECT_EQ(Filter(swear, "more more", true), "more more");
}

TEST_F(SwearTest, MissingOrBrokenFileLeavesTextAlone) {
  for (const char* body : {static_cast<const char*>(nullptr), "Swear = { { From = ", "Swear = 5"}) {
    LogCapture log;
    lang::Swear swear;
    const std::string path = body ? m_Dir.Write("bad.lua", body) : m_Dir / "missing.lua";
    const bool loaded = swear.Load(path);
    // A file that runs but defines no list is loaded, with nothing in it.
    EXPECT_EQ(loaded, body && std::string(body) == "Swear = 5") << (body ? body : "missing");
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load swear words " + path + "!"), loaded ? 0 : 1);
    EXPECT_TRUE(swear.GetEntries().empty());
    EXPECT_EQ(Filter(swear, "darn it darn", true), "darn it darn");
  }
}

TEST_F(SwearTest, MasksThatMatchTheirOwnPatternsEnd) {
  // Each mask would be found again where it was put, for ever, if the scan
  // went back over it: a whole word inside its own mask, a substring pattern
  // that matches its mask, and a wildcard that matches every character.
  struct {
    const char* list;
    const char* input;
    const char* expected;
  } cases[] = {
      {R"(Swear = { { From = "darn", To = "a darn" } })", "oh darn x darn", "oh a darn x a darn"},
      {R"(Swear = { { From = "zzz", FromSubstr = "bl?st", To = "blest" } })", "blast x blast", "blest x blest"},
      {R"(Swear = { { From = "zzz" }, { From = "?", To = "**" } })", "ab c", "********"},
  };
  for (const auto& c : cases) {
    lang::Swear swear;
    ASSERT_TRUE(LoadText(swear, c.list));
    EXPECT_EQ(Filter(swear, c.input, true), c.expected) << c.list;
  }
}

TEST(SwearMatch, PatternsMatchCharacterByCharacter) {
  EXPECT_TRUE(lang::Swear::MatchWord(u"HeCk", u"h?ck"));
  EXPECT_FALSE(lang::Swear::MatchWord(u"heck", u"hec"));
  EXPECT_FALSE(lang::Swear::MatchWord(u"h?ck", u"heck"));  // '?' is a wildcard only in the pattern
  EXPECT_EQ(lang::Swear::FindPattern(u"aXbaxb", u"x?", 0), 1u);
  EXPECT_EQ(lang::Swear::FindPattern(u"aXbaxb", u"x?", 2), 4u);
  EXPECT_EQ(lang::Swear::FindPattern(u"ab", u"abc", 0), std::u16string::npos);
  EXPECT_EQ(lang::Swear::FindPattern(u"ab", u"", 0), std::u16string::npos);
}

}  // namespace
