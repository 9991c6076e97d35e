// Where lines may break: the Latin, Russian and Japanese rules, the search
// back from a candidate end, and the choice of rule by language name.
#include <gtest/gtest.h>

#include <string>

#include "engine/lang/lang_manager.h"
#include "engine/lang/rules.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"

namespace {

struct BreakCase {
  const char16_t* text;
  int32_t position;
  bool latin;
  bool russian;
};

// One table for both alphabetic rules, so their differences stand side by side.
const BreakCase kAlphabeticCases[] = {
    {u"well-known", 5, true, true},         // after a hyphen
    {u"well-known", 4, false, false},       // before a hyphen
    {u"well\u2013known", 5, true, true},    // en dash counts as a hyphen
    {u"well\u2013known", 4, false, false},
    {u"Hi there !", 8, false, false},       // the space before '!'
    {u"Hi there !", 9, false, false},       // '!' after a space
    {u"Hi there ?", 8, false, false},
    {u"one two", 3, true, true},            // before a space
    {u"one two", 4, true, true},            // after a space
    {u"12345", 2, false, false},
    {u"...", 1, false, false},
    {u"1.5", 2, true, true},                // digit after a dot
    {u"1.5", 1, true, true},
    {u"ab", 1, false, false},
    {u"\u0434\u0430", 1, true, false},      // Cyrillic letters are not single-byte letters
    {u"\u00E9\u00E9", 1, true, false},      // nor are accented Latin ones
    {u"a- !", 2, true, false},              // Latin asks about the hyphen first, Russian the space
    {u"!a", 0, true, true},                 // nothing before the start
};

TEST(BreakRules, AlphabeticRulesAnswerPerCase) {
  const lang::Rule_GenericLatin latin;
  const lang::Rule_GenericRussian russian;
  for (const BreakCase& c : kAlphabeticCases) {
    SCOPED_TRACE(util::WideToUtf8(c.text) + " @" + std::to_string(c.position));
    EXPECT_EQ(latin.CanBreakAt(c.text, c.position), c.latin);
    EXPECT_EQ(russian.CanBreakAt(c.text, c.position), c.russian);
  }
}

struct KinsokuCase {
  const char16_t* text;
  int32_t position;
  bool allowed;
};

const KinsokuCase kKinsokuCases[] = {
    {u"\u6F22\u3002", 1, false},          // ideographic full stop may not start a line
    {u"\u30AB\u30FC", 1, false},          // nor the prolonged sound sign
    {u"\u300C\u6F22", 1, false},          // left corner bracket may not end one
    {u"\u6F22\u5B57", 1, false},          // two kanji
    {u"\u30AB\u30BF", 1, false},          // two katakana
    {u"\u3042\u3044", 1, false},          // two hiragana
    {u"\u6F22\u30AB", 1, true},           // kanji then katakana
    {u"\u6F22\u306D\u308B", 1, false},    // the listed word after a kanji
    {u"\u6F22\u306D", 1, true},           // only its first half
    {u"\u3042\u6F22", 1, true},           // hiragana then kanji
    {u"\u2026\u2026", 1, false},          // ellipses stay together
    {u"\u2026\u6F22", 1, true},
    {u"a1", 1, false},                    // digits cling to both sides
    {u"\u6F22a", 1, true},
    {u"\u3002", 0, false},                // the start table applies even at the start
    {u"\u6F22", 0, true},
};

TEST(BreakRules, KinsokuAnswersPerCase) {
  const lang::Rule_KinsokuShori kinsoku;
  for (const KinsokuCase& c : kKinsokuCases) {
    SCOPED_TRACE(util::WideToUtf8(c.text) + " @" + std::to_string(c.position));
    EXPECT_EQ(kinsoku.CanBreakAt(c.text, c.position), c.allowed);
  }
}

TEST(BreakRules, FindBreakWalksBackToTheLastAllowedPosition) {
  const lang::Rule_GenericLatin latin;
  // Neither side of the " !" may break, nor inside "there": back to after "Hi ".
  EXPECT_EQ(latin.FindBreak(u"Hi there !", 0, 9), 3);
  EXPECT_EQ(latin.FindBreak(u"Hi there now", 0, 10), 9);
  // No allowed position after the start: the candidate stands.
  EXPECT_EQ(latin.FindBreak(u"abcdefgh", 0, 5), 5);
  EXPECT_EQ(latin.FindBreak(u"ab cdefgh", 3, 6), 6);  // the search never reaches the line start

  const lang::Rule_KinsokuShori kinsoku;
  EXPECT_EQ(kinsoku.FindBreak(u"\u6F22\u5B57\u30AB\u30CA", 0, 3), 2);
  // A past-the-end position holds no character and never indexes out of the text.
  EXPECT_TRUE(latin.CanBreakAt(u"ab", 2));
  EXPECT_FALSE(kinsoku.CanBreakAt(u"\u300C", 1));
}

TEST(BreakRules, LetterTableCoversTheAlphabeticScripts) {
  for (char16_t c : std::u16string(u"aZ\u00E9\u00DF\u0416\u044F\u03A9\u05D0\u0628\u0E01\uAC00\u6F22\u30AB")) {
    EXPECT_TRUE(lang::IsWideLetter(c)) << std::hex << int(c);
  }
  for (char16_t c : std::u16string(u"09 -.!\u00D7\u00F7\u2013\u3002\u300C")) {
    EXPECT_FALSE(lang::IsWideLetter(c)) << std::hex << int(c);
  }
}

TEST(BreakRules, LanguageNameChoosesTheRuleAndNumber) {
  struct {
    const char* name;
    const char* rule;
    int32_t number;
  } cases[] = {
      {"japanese", "kinsoku", 6}, {"JAPANESE", "kinsoku", 6}, {"Japanese", "kinsoku", 6},
      {"japanese_old", "latin", 6},  // a longer name is not Japanese, though it numbers as such
      {"russian", "russian", 12},    {"RUSSIAN", "russian", 12},
      {"german", "latin", 4},        {"klingon", "latin", 0},
  };
  lang::Rules& rules = lang::Rules::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rules.SetLanguage(c.name);
    EXPECT_EQ(rules.GetLanguage(), c.name);
    const lang::RuleData* rule = rules.GetRule();
    ASSERT_NE(rule, nullptr);
    const char* kind = dynamic_cast<const lang::Rule_KinsokuShori*>(rule)    ? "kinsoku"
                       : dynamic_cast<const lang::Rule_GenericRussian*>(rule) ? "russian"
                       : dynamic_cast<const lang::Rule_GenericLatin*>(rule)   ? "latin"
                                                                               : "none";
    EXPECT_STREQ(kind, c.rule);
    EXPECT_EQ(rule->m_Hint, -1);
    EXPECT_EQ(util::CurrentLanguageNumber(), c.number);
  }
  rules.SetLanguage("english");
  EXPECT_EQ(rules.FindBreak(u"Hi there !", 0, 9), 3);
  EXPECT_EQ(util::CurrentLanguageNumber(), 0);
}

TEST(LanguageNumbers, FirstRowTheNameBeginsWith) {
  struct {
    const char* name;
    int32_t number;
  } cases[] = {
      {"english", 0},    {"English_UK", 0}, {"ENGLISH", 0}, {"danish", 1},     {"french", 3},
      {"italian", 5},    {"korean", 7},     {"polish", 9},  {"swedish", 11},   {"indonesian", 13},
      {"tagalog", 15},   {"thai", 17},      {"vietnamese", 18}, {"GermanSwiss", 4},
      {"eng", 0},        {"klingon", 0},    {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(lang::LangManager::GetLanguageIndex(c.name), c.number) << c.name;
}

}  // namespace
