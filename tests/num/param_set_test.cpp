// The one-line text form of parameter sets: every value kind read, written and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "engine/num/param_set.h"

namespace {

using num::ParamSet;
using Kind = ParamSet::eKind;

// The entries sorted by name, as name (flag), name='text', name=float/int or name=(x;y).
std::string Describe(const ParamSet& set) {
  // Sorting makes the result independent of the set's walk order. It goes by character code, so
  // digits and '[' come before lower-case letters.
  std::map<std::string, std::string> sorted;
  for (uint32_t i = 0; i < set.Count(); ++i) {
    const ParamSet::ParamSetData* e = set.EntryAt(i);
    // Starts empty so that a flag, which matches no case below, contributes its bare name. Text
    // beyond 127 characters would be cut by snprintf.
    char buf[128] = "";
    switch (e->m_Kind) {
      case Kind::String: std::snprintf(buf, sizeof buf, "='%s'", e->m_String.c_str()); break;
      // Shows both stored forms, the float and the integer derived from it: 2.5 truncated reads
      // 2.5/2.
      case Kind::Number: std::snprintf(buf, sizeof buf, "=%g/%d", e->m_Float, e->m_Int); break;
      case Kind::Pair: std::snprintf(buf, sizeof buf, "=(%g;%g)", e->m_PairX, e->m_PairY); break;
      default: break;
    }
    sorted[e->m_Name] = e->m_Name + buf;
  }
  std::string out;
  for (const auto& [name, text] : sorted) out += (out.empty() ? "" : "|") + text;
  return out;
}

// Written text cut at top-level commas, so it compares whatever order the set walks in.
std::multiset<std::string> Pieces(const std::string& text) {
  std::multiset<std::string> out;
  int depth = 0;
  std::string cur;
  for (char c : text) {
    if (c == '[') ++depth;
    if (c == ']') --depth;
    // Commas inside brackets belong to a value, so "d['x, y']" stays one piece.
    if (c == ',' && depth == 0) {
      out.insert(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last piece has no comma after it. Empty text gives no pieces at all, not one empty piece.
  if (!text.empty()) out.insert(cur);
  return out;
}

TEST(ParamSetTest, ReadsEveryKindAndWritesItBack) {
  // Covers spaces around a name, a comma inside quotes, an apostrophe inside a quoted string and a
  // float barely above a whole number.
  ParamSet set("a[1],b[2.5], c ,d['x, y'],e[(1;2)],f[-3],g['it's'],h[2.000001]", 0);
  EXPECT_EQ(Describe(set), "a=1/1|b=2.5/2|c|d='x, y'|e=(1;2)|f=-3/-3|g='it's'|h=2/2");
  EXPECT_EQ(set.GetInt("a", -1), 1);
  EXPECT_EQ(set.GetFloat("b", -1), 2.5f);
  EXPECT_EQ(set.GetInt("b", -1), 2);
  EXPECT_TRUE(set.GetFlag("c", false));
  EXPECT_EQ(set.Find("d")->m_String, "x, y");
  EXPECT_EQ(set.GetPair("e", math::Vec2(0, 0)).y, 2.0f);

  std::string text;
  EXPECT_TRUE(set.ToString(text));
  // h was read as 2.000001 but is written without decimals as h[2], while b keeps its fraction and
  // gets six places.
  EXPECT_EQ(Pieces(text), (std::multiset<std::string>{"a[1]", "b[2.500000]", "c", "d['x, y']",
                                                      "e[(1.000000;2.000000)]", "f[-3]", "g['it's']", "h[2]"}));
  ParamSet again(text, 0);
  EXPECT_EQ(Describe(again), "a=1/1|b=2.5/2|c|d='x, y'|e=(1;2)|f=-3/-3|g='it's'|h=2/2");

  ParamSet empty;
  // ToString must replace what the string held; for an empty set it leaves the string empty and
  // still returns true.
  text = "stale";
  EXPECT_TRUE(empty.ToString(text));
  EXPECT_EQ(text, "");
}

TEST(ParamSetTest, TextQuirks) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"a:1", "1|a"},                               // ':' separates: two flags
      {"A[1],a[2]", "A=1/1"},                       // names ignore case; the first wins
      {"e[(1,2,3)],f[(4)]", ""},                    // a pair needs exactly two parts
      {"x[.5],y[7.25],z[7]", "x=0/0|y=7.25/7|z=7/7"},  // a leading '.' does not make a float
      {"[a],b[]", "[a]|b"},                         // a leading bracket is all name
      {"s[' a, b ']|t['']", "s=' a, b '|t=''"},
      {"n[(0.5; 0.25)],m[(1,2)]", "m=(1;2)|n=(0.5;0.25)"},
      {"big[99999999999]", "big=2.14748e+09/2147483647"},  // saturates instead of overflowing
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(ParamSet(c.text, 0)), c.expected) << c.text;
}

TEST(ParamSetTest, RoundingModeDecidesTheIntegerForm) {
  // As the expected values show, mode 0 drops the fraction, mode 1 rounds halves upwards (2.5 to
  // 3, -2.5 to -2), mode 2 goes up to the next whole number (2.1 to 3) and mode 7 acts like 0.
  // Values too large for an integer end at its nearest limit.
  struct Case { int32_t mode; float value; int32_t expected; };
  const Case cases[] = {{0, 2.5f, 2},   {1, 2.5f, 3},  {2, 2.5f, 3},  {0, -2.5f, -2},
                        {1, -2.5f, -2}, {2, -2.5f, -2}, {1, 2.4f, 2}, {2, 2.1f, 3},
                        {7, 2.9f, 2},   {0, 1e20f, 2147483647},        {1, -1e20f, -2147483647 - 1}};
  for (const Case& c : cases) {
    ParamSet set("", c.mode);
    set.SetFloat("v", c.value, false);
    EXPECT_EQ(set.GetInt("v", 0), c.expected) << "mode " << c.mode << " value " << c.value;
  }
}

TEST(ParamSetTest, SettersKeepEntriesOfOtherKindsAndWithoutOverwrite) {
  // One entry of each kind: a pair, a string, a number and a flag.
  ParamSet set("n[(1;2)],s['x'],k[4],f", 0);
  set.SetInt("n", 5, true);        // pair stays a pair
  set.SetString("k", "y", true);   // number stays
  set.SetFloat("k", 9.5f, false);  // no overwrite
  set.SetFlag("s");                // any existing entry stays
  // Even with overwrite a flag stays a flag, because overwriting replaces values only within the
  // same kind.
  set.SetPair("f", 1, 1, true);
  EXPECT_EQ(Describe(set), "f|k=4/4|n=(1;2)|s='x'");
  // "s" exists but holds a string, so the integer getter returns the fallback.
  EXPECT_EQ(set.GetInt("s", 42), 42);
  EXPECT_FALSE(set.GetFlag("k", false));
  EXPECT_TRUE(set.GetFlag("missing", true));

  // Same kind with overwrite, so the value changes, while the entry keeps its first spelling "k".
  set.SetFloat("K", 9.5f, true);
  set.SetString("s", "z", true);
  EXPECT_EQ(set.SetPair("n", 3, 4, true)->m_PairX, 3.0f);
  // The returned entry can be of another kind, so a caller has to check m_Kind before using the
  // pair fields.
  EXPECT_EQ(set.SetPair("s", 3, 4, true)->m_Kind, Kind::String);  // the entry that stayed
  EXPECT_EQ(Describe(set), "f|k=9.5/9|n=(3;4)|s='z'");

  // With false the new text is added to the present entries: k keeps 9.5 and only "new" joins.
  // With true, as below, the old entries are dropped first.
  set.Parse("k[1],new", false);  // parsing never overwrites
  EXPECT_EQ(Describe(set), "f|k=9.5/9|n=(3;4)|new|s='z'");
  set.Parse("only", true);
  EXPECT_EQ(Describe(set), "only");
}

TEST(ParamSetTest, CopyTakesEntriesAndRounding) {
  ParamSet source("a[1.5],b['t'],c[(1;2)],d", 1);
  // Starts with an entry and a rounding mode of its own, so the checks show that Copy replaces
  // both and does not merge.
  ParamSet copy("old", 0);
  copy.Copy(source);
  EXPECT_EQ(copy.GetRounding(), 1);
  EXPECT_EQ(Describe(copy), Describe(source));
  copy.SetFloat("x", 0.5f, false);
  // Mode 1 turns 0.5 into 1; the mode 0 that this set was built with would have given 0.
  EXPECT_EQ(copy.GetInt("x", -1), 1);  // rounds the copied way
  source.Clear();
  // Read after the source was cleared, so a shared entry would no longer be there.
  EXPECT_EQ(copy.Find("b")->m_String, "t");  // the entries are copies
}

TEST(ParamSetTest, NonFiniteNumbersAndPairsReadBackAsWritten) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ParamSet set;
  set.SetFloat("up", inf, false);
  set.SetFloat("down", -inf, false);
  set.SetFloat("none", nan, false);
  // The sign of a NaN is not written: this one comes out as "nan" like the positive one.
  set.SetFloat("negnone", -nan, false);
  set.SetPair("p", inf, nan, false);
  set.SetPair("q", -inf, 2.5f, false);
  std::string text;
  ASSERT_TRUE(set.ToString(text));
  EXPECT_EQ(Pieces(text), (std::multiset<std::string>{"up[inf]", "down[-inf]", "none[nan]", "negnone[nan]",
                                                       "p[(inf;nan)]", "q[(-inf;2.500000)]"}));
  const ParamSet back(text);
  EXPECT_EQ(back.GetFloat("up", 0), inf);
  EXPECT_EQ(back.GetFloat("down", 0), -inf);
  // NaN compares unequal even to itself, so these checks need isnan instead of EXPECT_EQ.
  EXPECT_TRUE(std::isnan(back.GetFloat("none", 0)));
  EXPECT_TRUE(std::isnan(back.GetFloat("negnone", 0)));
  // The fallbacks differ, 0 and 1, so the two sides could not match if the entry were missing from
  // both sets.
  EXPECT_EQ(back.GetInt("up", 0), set.GetInt("up", 1)) << "the integer form follows the float as before";
  EXPECT_EQ(back.GetPair("p", {}).x, inf);
  EXPECT_TRUE(std::isnan(back.GetPair("p", {}).y));
  EXPECT_EQ(back.GetPair("q", {}).x, -inf);
  // Words that only start like them stay what they were: integer text reads as 0.
  EXPECT_EQ(Describe(ParamSet("a[info],b[nano],c[Infinity],d[+NAN],e[12]")), "a=0/0|b=0/0|c=inf/2147483647|d=nan/0|e=12/12");
}

}  // namespace
