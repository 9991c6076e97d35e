// Replacing, trimming, formatting, grouped numbers, joining, bracket splits and the tokenizer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/string_utils.h"

namespace {

using Tokens = std::vector<std::string>;

// Most helpers are checked through tables: a loop hands each row to the function and compares the
// result with the row's expected text. Output parameters start out as "stale" where a function
// must overwrite them. The current language number is shared state, so the test that changes it
// puts the old value back. The tokenizer is run through the free Tokenize function, with and
// without a callback, and through a Tokenizer object set up by hand.
TEST(StringUtils, ReplaceAllEndsAndSkipsInsertedText) {
  struct Case {
    std::string text, search, replacement, expected;
  } cases[] = {
      {"a-b-c", "-", "+", "a+b+c"},
      {"aaa", "a", "aa", "aaaaaa"},      // replacement holds the search text: must end
      {"xx", "x", "yx", "yxyx"},
      {"abab", "ab", "", ""},
      {"aXbX", "X", "Xa", "aXabXa"},     // inserted text plus what follows is not matched again
      {"none here", "zz", "q", "none here"},
      {"abc", "", "q", "abc"},           // an empty search text changes nothing
  };
  for (const Case& c : cases) {
    // ReplaceAll edits its argument in place, so it works on a copy of the constant row.
    std::string s = c.text;
    util::ReplaceAll(s, c.search, c.replacement);
    EXPECT_EQ(s, c.expected) << c.text << " / " << c.search;
  }
  // The same call on UTF-16 text: each accented letter is doubled once, although the replacement
  // contains the search text.
  std::u16string w = u"\u00e9-\u00e9";
  util::ReplaceAll(w, u"\u00e9", u"\u00e9\u00e9");
  EXPECT_EQ(w, u"\u00e9\u00e9-\u00e9\u00e9");
}

TEST(StringUtils, TimeTexts) {
  // 125 is 2 * 60 + 5. Seconds are padded to two digits, but the leading minutes are not.
  EXPECT_EQ(util::FormatMinutesSeconds(125), "2:05");
  EXPECT_EQ(util::FormatMinutesSeconds(59), "0:59");
  EXPECT_EQ(util::FormatMinutesSeconds(600), "10:00");
  // 3725 is 3600 + 2 * 60 + 5; once hours lead the text, the minutes are padded as well.
  EXPECT_EQ(util::FormatHoursMinutesSeconds(3725), "1:02:05");
  EXPECT_EQ(util::FormatHoursMinutesSeconds(86399), "23:59:59");
}

TEST(StringUtils, LowerCaseTouchesOnlyAsciiCapitals) {
  EXPECT_EQ(util::ToLower("Scripts/MAIN.Lua_9"), "scripts/main.lua_9");
  EXPECT_EQ(util::ToLower("\xC3\x89t\xC3\xA9"), "\xC3\x89t\xC3\xA9");  // UTF-8 bytes stay
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {{"Data", "data", true}, {"UI/X.png", "ui/x.PNG", true}, {"", "", true}, {"data", "dat", false},
               {"@", "`", false}, {"[", "{", false}, {"\xC3\x89", "\xC3\xA9", false}};
  // '@' and '`' differ only in bit 0x20, just as 'A' and 'a' do, and so do '[' and '{'. They lie
  // right beside the letters, so a comparison that merely ignores that bit would wrongly call them
  // equal. The last row does the same with a UTF-8 byte, 0x89 against 0xA9.
  for (const Case& c : cases) EXPECT_EQ(util::EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(StringUtils, TrimmingBlanksAndTabs) {
  struct Case {
    std::string text, left, right, both;
  } cases[] = {
      {"  a b\t ", "a b\t ", "  a b", "a b"},
      {"\t\t", "", "", ""},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {"x", "x", "x", "x"},
      {"\nx\n", "\nx\n", "\nx\n", "\nx\n"},  // only blanks and tabs count
  };
  for (const Case& c : cases) {
    // The square brackets make leading and trailing blanks visible in a failure message.
    EXPECT_EQ(util::TrimLeft(c.text), c.left) << '[' << c.text << ']';
    EXPECT_EQ(util::TrimRight(c.text), c.right) << '[' << c.text << ']';
    EXPECT_EQ(util::Trim(c.text), c.both) << '[' << c.text << ']';
  }
}

TEST(StringUtils, FormatHasNoLengthLimit) {
  EXPECT_EQ(util::Format("%s=%d %.2f", "x", -4, 1.5), "x=-4 1.50");
  const std::string longText(10000, 'q');
  const std::string out = util::Format("<%s|%s>", longText.c_str(), longText.c_str());
  // The three extra characters are '<', '|' and '>'.
  EXPECT_EQ(out.size(), 2 * longText.size() + 3);
  EXPECT_EQ(out.front(), '<');
  EXPECT_EQ(out.back(), '>');
  // '<' is at index 0 and the first text fills 1 to 10000, so the bar stands at 10001.
  EXPECT_EQ(out[10001], '|');
  // The narrow argument is read as UTF-8: three bytes become one UTF-16 unit.
  EXPECT_EQ(util::FormatWide("%s %d", "\xE4\xB8\x80", 7), u"\u4e00 7");
}

TEST(StringUtils, GroupedIntegers) {
  struct Case {
    int64_t value;
    char separator;
    // Groups are counted from the right, so size 2 turns 1234567 into 1.23.45.67. The sign is no
    // digit: -999 gets no separator. A group size of 0 or a zero separator turns grouping off.
    int32_t group;
    std::string expected;
  } cases[] = {
      {1234567, ',', 3, "1,234,567"},
      {1000, ',', 3, "1,000"},
      {999, ',', 3, "999"},
      {0, ',', 3, "0"},
      {-1234, ',', 3, "-1,234"},
      {-999, ',', 3, "-999"},
      {123456, ',', 3, "123,456"},
      {1234567, ',', 0, "1234567"},
      {1234567, 0, 3, "1234567"},
      {1234567, '.', 2, "1.23.45.67"},
      {INT32_MIN, ',', 3, "-2,147,483,648"},
      {INT32_MAX, ' ', 3, "2 147 483 647"},
  };
  for (const Case& c : cases) {
    // The cast below would change a value outside the 32-bit range, so such a row would be checked
    // by the 64-bit function alone.
    if (c.value >= INT32_MIN && c.value <= INT32_MAX) {
      EXPECT_EQ(util::FormatIntGrouped(static_cast<int32_t>(c.value), c.separator, c.group), c.expected);
    }
    EXPECT_EQ(util::FormatInt64Grouped(c.value, c.separator, c.group), c.expected);
  }
  // The magnitude of INT64_MIN is one more than INT64_MAX, so it cannot be had by negating the
  // value in int64_t.
  EXPECT_EQ(util::FormatInt64Grouped(INT64_MIN, ',', 3), "-9,223,372,036,854,775,808");
  EXPECT_EQ(util::FormatInt64Grouped(INT64_MAX, ',', 3), "9,223,372,036,854,775,807");
  EXPECT_EQ(util::IntToString(-1234567, false), "-1234567");
  EXPECT_EQ(util::IntToString(-1234567, true), "-1,234,567");
  // The shift needs a 64-bit operand: 1 << 40 does not fit a 32-bit int.
  EXPECT_EQ(util::Int64ToString(int64_t{1} << 40, false), "1099511627776");
  EXPECT_EQ(util::Int64ToString(int64_t{1} << 40, true), "1,099,511,627,776");
}

TEST(StringUtils, LanguageChoosesTheSeparator) {
  struct Case {
    int32_t language;
    std::string expected;
  } cases[] = {
      {0, "1,234,567"}, {1, "1,234,567"}, {2, "1.234.567"}, {3, "1 234 567"},  {4, "1.234.567"},
      {5, "1.234.567"}, {6, "1,234,567"}, {7, "1,234,567"}, {8, "1.234.567"},  {9, "1 234 567"},
      {10, "1.234.567"}, {11, "1 234 567"}, {12, "1 234 567"}, {13, "1,234,567"}, {18, "1,234,567"},
      {-1, "1,234,567"},
  };
  const int32_t saved = util::CurrentLanguageNumber();
  for (const Case& c : cases) {
    util::SetCurrentLanguageNumber(c.language);
    EXPECT_EQ(util::FormatIntForLanguage(1234567), c.expected) << "language " << c.language;
  }
  // A failed EXPECT_EQ does not leave the loop, so this line is still reached and later tests see
  // the old language.
  util::SetCurrentLanguageNumber(saved);
}

TEST(StringUtils, JoinStrings) {
  EXPECT_EQ(util::JoinStrings({}, ", "), "");
  EXPECT_EQ(util::JoinStrings({"a"}, ", "), "a");
  // An empty element keeps its place, so two separators stand in a row.
  EXPECT_EQ(util::JoinStrings({"a", "", "c"}, ", "), "a, , c");
  EXPECT_EQ(util::JoinStrings({"x", "y"}, ""), "xy");
}

TEST(StringUtils, SplitBracket) {
  struct Case {
    // The name ends at the first opening bracket, and the inner text runs to the bracket that
    // closes it: "a[b[c]]" gives "a" and "b[c]". Text after the closing bracket is dropped. With
    // nothing before the bracket, or no closing one after it, the whole text is the name and the
    // inner part is empty.
    std::string text, name, inner;
  } cases[] = {
      {"a[b]c", "a", "b"}, {"[b]", "[b]", ""},      {"a[b", "a[b", ""},
      {"a[b[c]]", "a", "b[c]"}, {"a]b[c", "a]b[c", ""}, {"plain", "plain", ""},
      {"a[]", "a", ""},
  };
  for (const Case& c : cases) {
    std::string name = "stale", inner = "stale";
    util::SplitBracket(c.text, name, inner, '[', ']');
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(inner, c.inner) << c.text;
  }
}

TEST(StringUtils, TokenizeWithQuotesAndBrackets) {
  struct Case {
    std::string text, separators;
    bool trim;
    // Characters are read in pairs of opener and closer, so "''[]()" names three pairs. Separators
    // inside a pair do not split, and the pair itself stays in the token. Nesting counts: in
    // "f(a,(b,c)),d" the first ')' closes only the inner bracket.
    std::string quotes;
    Tokens expected;
  } cases[] = {
      {"x:1, y[(1,2)] |  z", ",:|", true, "''[]()", {"x", "1", "y[(1,2)]", "z"}},
      {"'a,b',c", ",:|", true, "''[]()", {"'a,b'", "c"}},
      {",a,,b,", ",", false, "", {"a", "b"}},
      {"a , b", ",", false, "", {"a ", " b"}},
      {"a , b", ",", true, "", {"a", "b"}},
      {"f(a,(b,c)),d", ",", false, "()", {"f(a,(b,c))", "d"}},
      {"f(a,b,d", ",", false, "()", {"f(a,b,d"}},         // unclosed bracket runs to the end
      {"'open,quote", ",", false, "''", {"'open,quote"}},  // unclosed quote too
      {"a,b", ",", false, "''", {"a", "b"}},
      {"", ",", true, "", {}},
      {"   ", ",", true, "", {}},
      {"sp[1.5],label['x,y'],pos[(1;2)],loop", ",", false, "''[]()",
       {"sp[1.5]", "label['x,y']", "pos[(1;2)]", "loop"}},
  };
  for (const Case& c : cases) {
    // The old entry must be gone afterwards, which shows that Tokenize replaces the list instead
    // of adding to it.
    Tokens out = {"stale"};
    util::Tokenize(out, c.text, c.separators, c.trim, c.quotes);
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST(StringUtils, TokenizerKeepsEmptyTokensButNotAfterTheLastSeparator) {
  util::Tokenizer t;
  t.m_Text = ",a,,b,";
  t.m_Separators = ",";
  t.m_KeepEmpty = 1;
  Tokens out;
  util::Tokenizer::Split(out, t);
  // The empty pieces before the first comma and between the middle two are kept; the end of the
  // text after the last comma adds none. The parentheses stop the macro from splitting its
  // arguments at the commas in the braces.
  EXPECT_EQ(out, (Tokens{"", "a", "", "b"}));
}

TEST(StringUtils, TokenizerHandsTokensToTheCallback) {
  struct Seen {
    Tokens tokens;
  } seen;
  // The lambda captures nothing and reaches the record through the user pointer. The cast is
  // unchecked, so the pointer given to Tokenize must be a Seen.
  auto callback = [](const std::string& token, Tokens& out, void* user) {
    static_cast<Seen*>(user)->tokens.push_back(token);
    out.push_back("<" + token + ">");
  };
  Tokens out;
  util::Tokenize(out, "a| b |c", "|", true, "", callback, &seen);
  EXPECT_EQ(seen.tokens, (Tokens{"a", "b", "c"}));
  // The list holds only what the callback pushed, so with a callback the plain tokens are not
  // added as well.
  EXPECT_EQ(out, (Tokens{"<a>", "<b>", "<c>"}));
}

}  // namespace
