// Parsing the small name lists of data fields, and lookups by case-blind hash.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/util/hash.h"
#include "engine/util/name_list.h"

namespace {

// Feeds short texts to the entry and list types and compares the names, values and hashes they
// produce. An entry splits one item into a name and an optional bracketed value, and its type
// decides how that value is read. A list cuts a longer text into items, with separators that
// differ between list types, and answers lookups by comparing name hashes. Names gathers the entry
// names in stored order, so the same check works for every list type used here.
template <typename List>
std::vector<std::string> Names(const List& list) {
  std::vector<std::string> names;
  for (const auto& e : list.m_Entries) names.push_back(e.m_Name);
  return names;
}

TEST(NameEntryParse, NameAndBracketedValue) {
  // The same text goes through three entry types, which must agree on where the name ends. The
  // value runs from the first opening bracket to the last closing one, so "a[[2]]" gives "[2]".
  // Without a usable pair the whole text is the name.
  const struct {
    const char* text;
    const char* name;
    // The leading whole number: 1.75 and 1e999 both give 1, text gives 0, and numbers out of range
    // stop at INT_MIN or INT_MAX.
    int asInt;
    // Overflow stops at the largest finite float and "nan" becomes 0, so a parsed value here is
    // never infinite or NaN.
    float asFloat;
    const char* asValue;
  } cases[] = {
      {"Fire[3]", "Fire", 3, 3.0f, "3"},
      {"[5]", "[5]", 0, 0.0f, ""},  // a bracket at the start opens nothing
      {"a[5", "a[5", 0, 0.0f, ""},
      {"a]5[", "a]5[", 0, 0.0f, ""},
      {"a[x|y]", "a", 0, 0.0f, "x|y"},
      {"a[1.75]", "a", 1, 1.75f, "1.75"},
      {"a[[2]]", "a", 0, 0.0f, "[2]"},
      {"a[99999999999]", "a", INT_MAX, 99999999999.0f, "99999999999"},
      {"a[-99999999999]", "a", INT_MIN, -99999999999.0f, "-99999999999"},
      {"a[1e999]", "a", 1, 3.4028235e38f, "1e999"},
      {"a[nan]", "a", 0, 0.0f, "nan"},
      {"", "", 0, 0.0f, ""},
  };
  for (const auto& c : cases) {
    util::NameIntEntry i;
    util::NameFloatEntry f;
    util::NameValueEntry v;
    i.Parse(c.text);
    f.Parse(c.text);
    v.Parse(c.text);
    EXPECT_EQ(i.m_Name, c.name) << c.text;
    EXPECT_EQ(i.m_Value, c.asInt) << c.text;
    EXPECT_EQ(f.m_Value, c.asFloat) << c.text;
    EXPECT_EQ(v.m_Value, c.asValue) << c.text;
    // An empty name gets the fixed hash 0xFFFFFFFF instead of a computed one.
    const uint32_t hash = *c.name ? util::HashString(c.name, true) : 0xFFFFFFFFu;
    EXPECT_EQ(i.m_Hash, hash) << c.text;
    EXPECT_EQ(v.m_Hash, hash) << c.text;
  }
}

TEST(NameEntryParse, FloatsAndFormat) {
  util::NameFloatsEntry e;
  // Commas and bars both separate numbers, and the run "|," counts as one separator. The
  // unreadable x still takes a place as 0, which keeps later values at their index.
  e.Parse("p[1, 2.5|,x| -3]");
  EXPECT_EQ(e.m_Name, "p");
  EXPECT_EQ(e.m_Values, (std::vector<float>{1.0f, 2.5f, 0.0f, -3.0f}));
  // Parsing into a used entry must drop the four values from before.
  e.Parse("q");
  EXPECT_TRUE(e.m_Values.empty());

  util::NameValueEntry v;
  v.Parse("a[b]");
  EXPECT_EQ(v.Format(), "a[b]");
  // With its two brackets the text is 1000 + 1044 + 2 = 2046 characters, the longest that Format
  // returns. One more character gives an empty string, not a shortened one.
  v.m_Name = std::string(1000, 'n');
  v.m_Value = std::string(1044, 'v');
  EXPECT_EQ(v.Format().size(), 2046u);
  v.m_Value.push_back('v');
  EXPECT_EQ(v.Format(), "");
}

TEST(NameLists, SplitIntoItems) {
  util::NameIntList ints;
  ints.Parse("Fire[3]|Ice[2], Wind");
  ASSERT_EQ(Names(ints), (std::vector<std::string>{"Fire", "Ice", "Wind"}));
  EXPECT_EQ(ints.m_Entries[0].m_Value, 3);
  EXPECT_EQ(ints.m_Entries[1].m_Value, 2);
  EXPECT_EQ(ints.m_Entries[2].m_Value, 0);

  util::NameList names;
  names.Parse(" , ,a,  b  ");
  EXPECT_EQ(Names(names), (std::vector<std::string>{"a", "b"}));
  // The list hash is taken over the raw text, blanks and empty items included, so two texts with
  // the same names can differ in hash.
  EXPECT_EQ(names.m_Hash, util::HashString(" , ,a,  b  ", true));
  EXPECT_EQ(names.Join(), "a, b");
  names.Parse("x");
  EXPECT_EQ(Names(names), (std::vector<std::string>{"x"}));  // parsing replaces

  // A bar inside brackets belongs to the value, but a comma splits even there: "a[1,2]" falls into
  // "a[1" and "2]", neither of which has a complete pair. An empty item between two commas is
  // kept, while a bar at the end adds none.
  const struct {
    const char* text;
    std::vector<std::string> names;
    std::vector<std::string> values;
  } valueCases[] = {
      {"a[x|y], b[z]", {"a", "b"}, {"x|y", "z"}},
      {"x,,y", {"x", "", "y"}, {"", "", ""}},
      {"a[1,2]", {"a[1", "2]"}, {"", ""}},
      {"a|b[c]|", {"a", "b"}, {"", "c"}},
      {"  k[v]  ", {"k"}, {"v"}},
      {"", {}, {}},
  };
  for (const auto& c : valueCases) {
    util::NameValueList list;
    list.Parse(c.text);
    EXPECT_EQ(Names(list), c.names) << c.text;
    std::vector<std::string> values;
    for (const auto& e : list.m_Entries) values.push_back(e.m_Value);
    EXPECT_EQ(values, c.values) << c.text;
  }
  util::NameValueList joined;
  joined.Parse("a[1] | b[2]");
  // Join writes commas whatever separator was parsed.
  EXPECT_EQ(joined.Join(), "a[1], b[2]");

  util::NameFloatsList floats;
  // In this list blanks and semicolons separate items too, and commas inside brackets stay with
  // the values. A semicolon between numbers does not separate them: "30;40" yields just 30.
  floats.Parse("start[10, 20] end[30;40], x[1] ;,; plain");
  ASSERT_EQ(Names(floats), (std::vector<std::string>{"start", "end", "x", "plain"}));
  EXPECT_EQ(floats.m_Entries[0].m_Values, (std::vector<float>{10.0f, 20.0f}));
  EXPECT_EQ(floats.m_Entries[1].m_Values, (std::vector<float>{30.0f}));
  EXPECT_EQ(floats.m_Entries[2].m_Values, (std::vector<float>{1.0f}));
  EXPECT_TRUE(floats.m_Entries[3].m_Values.empty());
}

TEST(NameLists, RandomPicksDrawEveryNameAndNothingFromAnEmptyList) {
  util::NameList names;
  EXPECT_EQ(names.PickRandom(), "");
  names.Parse("a, b|c");
  std::srand(3);
  std::set<std::string> seen;
  // If the three names are equally likely, the chance that 60 draws miss one of them is about 8 in
  // 100 billion.
  for (int i = 0; i < 60; ++i) seen.insert(names.PickRandom());
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

TEST(NameLists, LookupsIgnoreCaseAndTheLastOfANameWins) {
  util::NameList names;
  EXPECT_FALSE(names.Contains(""));
  names.Parse("Key, Other");
  EXPECT_TRUE(names.Contains("KEY"));
  EXPECT_FALSE(names.Contains("Ke"));
  // Contains refuses an empty name, whereas Find further down accepts one when the list holds an
  // empty item.
  EXPECT_FALSE(names.Contains(""));
  util::NameEntry probe;
  probe.Set("oTHER");
  EXPECT_TRUE(names.ContainsEntry(probe));

  util::NameValueList values;
  // "a" and "A" share a hash, so a lookup has two candidates and must return the later one.
  values.Parse("a[first], b[x], A[second]");
  ASSERT_NE(values.Find("a"), nullptr);
  EXPECT_EQ(values.Find("a")->m_Value, "second");
  EXPECT_EQ(values.Find("c"), nullptr);
  values.Parse("x,,y");
  ASSERT_NE(values.Find(""), nullptr);  // the empty item is found by the empty name
  EXPECT_EQ(values.Find(""), &values.m_Entries[1]);

  util::NameIntList ints;
  ints.Parse("Fire[1]|fire[7]");
  // A lookup through an entry uses the hash that Set computed, so the list can be searched without
  // passing the text again.
  probe.Set("FIRE");
  ASSERT_NE(ints.Find(probe), nullptr);
  EXPECT_EQ(ints.Find(probe)->m_Value, 7);

  util::NameFloatsList floats;
  floats.Parse("p[1] P[2]");
  ASSERT_NE(floats.Find("p"), nullptr);
  EXPECT_EQ(floats.Find("p")->m_Values, std::vector<float>{2.0f});
  EXPECT_EQ(floats.Find("q"), nullptr);
}

}  // namespace
