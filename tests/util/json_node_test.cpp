// Server replies parsed into node trees: structure, numbers, strings, leniency and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/util/json_node.h"

namespace {

using util::eJsonType;
using util::JsonNode;

struct TreeDeleter {
  // Deleting the root releases the whole tree, so tests hand only a root to a Tree and borrow the
  // nodes below it. A unique_ptr skips its deleter when null, so a refused parse needs no special
  // handling.
  void operator()(JsonNode* n) const { JsonNode::Delete(n); }
};
using Tree = std::unique_ptr<JsonNode, TreeDeleter>;

// The text is often a temporary that is gone before the nodes are read, so names and string values
// must not point into it. A refused text gives an empty Tree.
Tree Parse(const std::string& text) { return Tree(JsonNode::Parse(text.c_str())); }

TEST(JsonNode, BuildsTheTreeOfAServerReply) {
  // The ID is 2^53 + 1, the first whole number a double cannot hold. The integer must therefore
  // come from the digits themselves: it keeps ...993 while the double rounds to ...992.
  const Tree root = Parse(
      " {\"Result\":true,\"ID\":9007199254740993,\"user\":{\"Name\":\"Ann\",\"tags\":[\"a\",null,false]},"
      "\"list\":[10,20,30],\"dup\":1,\"DUP\":2}");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->m_Type, eJsonType::Object);
  EXPECT_EQ(root->m_Name, nullptr);
  // Both "dup" and "DUP" count, which makes six members.
  ASSERT_EQ(JsonNode::GetArraySize(root.get()), 6);

  const JsonNode* result = JsonNode::GetObjectItem(root.get(), "result");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->m_Type, eJsonType::True);
  EXPECT_EQ(result->m_ValueInt, 1);

  const JsonNode* id = JsonNode::GetObjectItem(root.get(), "id");
  ASSERT_NE(id, nullptr);
  EXPECT_STREQ(id->m_Name, "ID");
  EXPECT_EQ(id->m_ValueInt, INT64_C(9007199254740993));
  EXPECT_EQ(id->m_ValueDouble, 9007199254740992.0);

  const JsonNode* user = JsonNode::GetObjectItem(root.get(), "USER");
  ASSERT_NE(user, nullptr);
  EXPECT_STREQ(JsonNode::GetObjectItem(user, "name")->m_ValueString, "Ann");
  const JsonNode* tags = JsonNode::GetObjectItem(user, "Tags");
  ASSERT_EQ(JsonNode::GetArraySize(tags), 3);
  EXPECT_EQ(JsonNode::GetArrayItem(tags, 1)->m_Type, eJsonType::Null);
  EXPECT_EQ(JsonNode::GetArrayItem(tags, 2)->m_Type, eJsonType::False);
  // Siblings are linked backwards as well: the third tag's m_Prev is the very node that index 1
  // returns.
  EXPECT_EQ(JsonNode::GetArrayItem(tags, 2)->m_Prev, JsonNode::GetArrayItem(tags, 1));

  const JsonNode* list = JsonNode::GetObjectItem(root.get(), "list");
  // A negative index is treated as 0, whereas one past the end gives null.
  EXPECT_EQ(JsonNode::GetArrayItem(list, -5)->m_ValueInt, 10);
  EXPECT_EQ(JsonNode::GetArrayItem(list, 0)->m_ValueInt, 10);
  EXPECT_EQ(JsonNode::GetArrayItem(list, 2)->m_ValueInt, 30);
  EXPECT_EQ(JsonNode::GetArrayItem(list, 3), nullptr);

  // Duplicate keys stay in text order; lookup finds the first.
  EXPECT_EQ(JsonNode::GetObjectItem(root.get(), "Dup")->m_ValueInt, 1);
  // Names must match over their full length: neither a shorter "du" nor a longer "dupe" finds
  // "dup".
  EXPECT_EQ(JsonNode::GetObjectItem(root.get(), "du"), nullptr);
  EXPECT_EQ(JsonNode::GetObjectItem(root.get(), "dupe"), nullptr);
  EXPECT_EQ(JsonNode::GetObjectItem(root.get(), nullptr), nullptr);
  // A null name finds a child without one.
  EXPECT_EQ(JsonNode::GetObjectItem(list, nullptr), JsonNode::GetArrayItem(list, 0));
}

TEST(JsonNode, KeepsEveryValueOfALargeReply) {
  // Enough nodes to fill many blocks, and one text larger than any block.
  const std::string longText(200000, 'x');
  std::string text = "{\"long\":\"" + longText + "\",\"items\":[";
  constexpr int kItems = 20000;
  for (int i = 0; i < kItems; ++i) {
    // Only the first item goes without a leading comma, giving {"n":0,"s":"v0"},{"n":1,"s":"v1"}
    // and so on. The index sits in both members, so a lost, moved or overwritten node shows up.
    text += (i ? ",{\"n\":" : "{\"n\":") + std::to_string(i) + ",\"s\":\"v" + std::to_string(i) + "\"}";
  }
  text += "]}";
  const Tree root = Parse(text);
  ASSERT_TRUE(root);
  EXPECT_EQ(JsonNode::GetObjectItem(root.get(), "long")->m_ValueString, longText);
  const JsonNode* items = JsonNode::GetObjectItem(root.get(), "items");
  ASSERT_EQ(JsonNode::GetArraySize(items), kItems);
  int i = 0;
  // Following m_Next visits each item once and checks that the links keep text order.
  for (const JsonNode* item = items->m_Child; item; item = item->m_Next, ++i) {
    ASSERT_EQ(JsonNode::GetObjectItem(item, "n")->m_ValueInt, i);
    ASSERT_EQ(JsonNode::GetObjectItem(item, "s")->m_ValueString, "v" + std::to_string(i));
  }
}

// The integer is compared with m_ValueInt and the number with m_ValueDouble.
struct NumberCase {
  const char* text;
  int64_t integer;
  double number;
};

TEST(JsonNode, ReadsNumbersWithAnExactIntegerBesideTheDouble) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The integer is the value cut toward zero after the exponent is applied: "-2.5" gives -2 and
  // "25e-1" gives 2. Leading zeros are accepted, a lone "-" reads as 0, and "1e" without exponent
  // digits stays 1.
  const NumberCase cases[] = {
      {"0", 0, 0.0},
      {"-0", 0, 0.0},
      {"-", 0, 0.0},
      {"123", 123, 123.0},
      {"0123", 123, 123.0},
      {"-42", -42, -42.0},
      {"1.0", 1, 1.0},
      {"1e0", 1, 1.0},
      {"1.", 1, 1.0},
      {"1e", 1, 1.0},
      {"2E+2", 200, 200.0},
      {"-2.5", -2, -2.5},
      {"1.7", 1, 1.7},
      {"0.3", 0, 0.3},
      {"-.5", 0, -0.5},
      {"25e-1", 2, 2.5},
      {"9007199254740993", INT64_C(9007199254740993), 9007199254740992.0},
      {"9223372036854775807", kMax, 9223372036854775807.0},
      {"-9223372036854775808", kMin, -9223372036854775808.0},
      // Beyond the 64-bit range the integer saturates and the number stays the literal's.
      {"9223372036854775808", kMax, 9223372036854775808.0},
      {"-9223372036854775809", kMin, -9223372036854775809.0},
      {"123456789012345678901234567890", kMax, 123456789012345678901234567890.0},
      {"1e300", kMax, 1e300},
      {"-1e300", kMin, -1e300},
      {"1e400", kMax, kInf},
      {"-1e400", kMin, -kInf},
      {"1e-400", 0, 0.0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Tree n = Parse(c.text);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->m_Type, eJsonType::Number);
    EXPECT_EQ(n->m_ValueInt, c.integer);
    // The comparison is exact, so the double must be the one nearest to the literal. It does not
    // tell -0.0 from 0.0, since the two compare equal.
    EXPECT_EQ(n->m_ValueDouble, c.number);
  }
}

struct StringCase {
  const char* text;
  const char* value;
};

TEST(JsonNode, DecodesEscapesAndSurrogatePairsIntoUtf8) {
  const StringCase cases[] = {
      {R"("plain")", "plain"},
      {R"("")", ""},
      {R"("q\"b\\s\/e")", "q\"b\\s/e"},
      {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {R"("\q\')", "q'"},
      {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\ud840\udc00")", "\xF0\xA0\x80\x80"},
      // What cannot be written is dropped, and a second escape read for it goes too.
      {R"("a\u0000b")", "ab"},
      {R"("a\udc00b")", "ab"},
      {R"("a\ud83db")", "ab"},
      {R"("a\ud83d\u0041b")", "ab"},
      {R"("a\u12G")", "aG"},
      // The end of the text closes the string, also inside an escape.
      {R"("open)", "open"},
      {R"("ab\)", "ab"},
      {R"("ab\u12)", "ab"},
      {R"("ab\ud83d\ude)", "ab"},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Tree n = Parse(c.text);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->m_Type, eJsonType::String);
    EXPECT_STREQ(n->m_ValueString, c.value);
  }
  // Escapes in member names decode the same way.
  const Tree obj = Parse(R"({"k\u00e9y":1})");
  ASSERT_TRUE(obj);
  EXPECT_STREQ(obj->m_Child->m_Name, "k\xC3\xA9y");
}

TEST(JsonNode, ReadsOneValueAndIgnoresWhatFollows) {
  struct Case {
    const char* text;
    int32_t type;
    int32_t children;
  };
  // Control bytes such as \x01 and \x1f are skipped like blanks. The literal holding \x02 is split
  // because C++ would otherwise take the following 1 into the hex escape. Keywords match by their
  // letters alone, so "nullx" still reads as null.
  const Case cases[] = {
      {"5 xyz", eJsonType::Number, 0},
      {"nullx", eJsonType::Null, 0},
      {"truex", eJsonType::True, 0},
      {"false,", eJsonType::False, 0},
      {"[1] [2]", eJsonType::Array, 1},
      {"[ ]", eJsonType::Array, 0},
      {"{ }", eJsonType::Object, 0},
      {"\x01\x1f [\x02" "1\x20]", eJsonType::Array, 1},
      {"{\"a\" :\n[ 1 , 2 ] , \"b\":{}}garbage", eJsonType::Object, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Tree n = Parse(c.text);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->m_Type, c.type);
    EXPECT_EQ(JsonNode::GetArraySize(n.get()), c.children);
  }
}

TEST(JsonNode, RefusesMalformedText) {
  // "[1.]" fails although "1." passes on its own: the number ends before the point, which is
  // ignored as trailing text at the top level but is neither a comma nor a bracket inside an
  // array. Likewise ".5" is refused while "-.5" is read.
  const char* cases[] = {
      "",          "   ",        "[1,2,]",     "{\"a\" 1}", "{\"a\":1,}",  "{1:2}",    "[1 2]",
      "[",         "[1,",        "{\"a\":",    "{\"a\"",    "tru",         "nul",      "fals",
      ".5",        "+1",         "]",          "[1,,2]",    "{,}",         "[1.]",     "{\"a\":1 \"b\":2}",
      "[[[]]",     "{\"a\":[1}", "[\"a\"x]",   "\x7f",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(JsonNode::Parse(text), nullptr);
  }
  // This calls the parser directly because the Parse helper would build a std::string from null,
  // which is undefined.
  EXPECT_EQ(JsonNode::Parse(nullptr), nullptr);
}

TEST(JsonNode, LimitsNestingInsteadOfOverflowingTheStack) {
  // Wraps a 1 in the given number of levels; a depth of 2 with brackets gives [[1]].
  auto nested = [](int depth, const char* open, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += "1";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  const Tree deepest = Parse(nested(JsonNode::kMaxDepth, "[", "]"));
  ASSERT_TRUE(deepest);
  const JsonNode* n = deepest.get();
  // One step down per level must end exactly on the innermost number.
  for (int i = 0; i < JsonNode::kMaxDepth; ++i) n = n->m_Child;
  EXPECT_EQ(n->m_ValueInt, 1);

  // One level more is refused, for arrays and objects alike. The last text opens two levels per
  // repeat, so alternating the kinds must not get round the limit.
  EXPECT_EQ(Parse(nested(JsonNode::kMaxDepth + 1, "[", "]")), nullptr);
  EXPECT_EQ(Parse(nested(JsonNode::kMaxDepth + 1, "{\"k\":", "}")), nullptr);
  EXPECT_EQ(Parse(nested(1000000, "[", "]")), nullptr);
  EXPECT_EQ(Parse(nested(1000000, "[{\"k\":", "}]")), nullptr);
}

}  // namespace
