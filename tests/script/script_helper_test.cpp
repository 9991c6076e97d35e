// Engine-bound states, running script files through the file system, and the
// two getter families with their defaults.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <set>
#include <string>

#include "engine/script/checked_fields.h"
#include "engine/script/lua_table_iterator.h"
#include "engine/script/script_helper.h"
#include "engine/util/memory_reader.h"
#include "engine/util/scoped_value.h"
#include "tests/script/script_fixture.h"

namespace {

using LuaPlus::LuaObject;
using LuaPlus::LuaStackSlot;
using LuaPlus::LuaState;
namespace helper = script::ScriptHelper;

// Gives a test a content state, a way to run a chunk in it and readers for the globals the chunk
// leaves behind. TearDown destroys whatever the state member then holds, so a test that needs
// another kind of state destroys this one first and stores the replacement in the same member.
class ScriptHelperTest : public kl3test::ScriptFileTest {
 protected:
  void SetUp() override {
    ScriptFileTest::SetUp();
    state = helper::CreateState(false);
    ASSERT_NE(state, nullptr);
  }
  void TearDown() override {
    LuaState::Destroy(state);
    ScriptFileTest::TearDown();
  }
  // A fatal assertion leaves just the function it stands in, so after a failing chunk the calling
  // test goes on with its next line. The chunk is printed to tell which one it was.
  void Run(const std::string& chunk) { ASSERT_EQ(state->DoString(chunk.c_str()), 0) << chunk; }
  // Anything that is not a number, a missing global included, reads as -999, which no test here
  // expects. A chunk that did not run therefore cannot pass for one that set 0 or 1.
  double Global(const char* name) {
    const LuaObject value = state->GetGlobal(name);
    return value.IsNumber() ? value.GetNumber() : -999.0;
  }
  std::string GlobalText(const char* name) { return helper::ToString(state->GetGlobal(name), "(none)"); }

  LuaState* state = nullptr;
};

// Comparing whole sets catches both a missing function and an extra global, such as a standard
// library table that has slipped into the state.
TEST_F(ScriptHelperTest, StateHasOnlyTheFourEngineFunctions) {
  std::set<std::string> names;
  for (LuaPlus::LuaTableIterator it(state->GetGlobals()); it.IsValid(); it.Next()) {
    EXPECT_TRUE(it.GetValue().IsNativeFunction()) << it.GetKey().GetString();
    names.insert(it.GetKey().GetString());
  }
  EXPECT_EQ(names, (std::set<std::string>{"LOG", "_ALERT", "print", "dofile"}));
}

// The arguments are joined without a separator, and nil, booleans, tables and functions add
// nothing: print('a', 1, nil, true, 'b') gives "a1b". When no argument is printable, no message is
// written at all, not even a blank one.
TEST_F(ScriptHelperTest, PrintJoinsStringsAndNumbersAndSkipsTheRest) {
  const struct {
    const char* chunk;
    const char* logged;  // null: nothing at all
  } cases[] = {
      {"print('a', 1, nil, true, 'b')", "a1b"},
      {"LOG('x', 2.5)", "x2.5"},
      {"_ALERT('n=', -3, {}, print)", "n=-3"},
      {"print()", nullptr},
      {"print(nil, {})", nullptr},
  };
  for (const auto& c : cases) {
    log.Clear();
    Run(c.chunk);
    const std::vector<std::string> lines = log.At(util::MSG_SCRIPT);
    if (c.logged == nullptr) {
      EXPECT_TRUE(lines.empty()) << c.chunk;
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.chunk;
      EXPECT_EQ(lines[0], c.logged) << c.chunk;
    }
  }
}

// A text longer than the logger's buffer is written whole, in one message.
TEST_F(ScriptHelperTest, ALongTextIsLoggedWhole) {
  // The two halves use different letters, so lost, repeated or swapped parts show: for 1030 the
  // text is 515 times a, then 515 times b.
  for (const size_t length : {size_t{1000}, size_t{1030}, size_t{5000}}) {
    log.Clear();
    const std::string text = std::string(length / 2, 'a') + std::string(length - length / 2, 'b');
    Run("LOG('" + text + "')");
    std::string joined;
    for (const std::string& piece : log.At(util::MSG_SCRIPT)) joined += piece;
    EXPECT_EQ(joined, text) << length;
  }
}

// Both spellings exist with different contents, so the value of loaded tells which file was
// opened. This needs a file system that keeps names differing in case apart.
TEST_F(ScriptHelperTest, DofileReadsLowerCasedPathsAndReturnsNothing) {
  WriteFile("infos/x.lua", "loaded = 1");
  WriteFile("Infos/X.lua", "loaded = 2");
  // The table constructor collects whatever dofile returns, so a length of 0 shows that no value
  // came back.
  Run("n = #{ dofile('Infos/X.lua') }");
  EXPECT_EQ(Global("loaded"), 1);
  EXPECT_EQ(Global("n"), 0);

  // A missing or unusable argument is logged and does not raise a Lua error: Run demands that the
  // chunk succeeds, and the assignment to n still has to happen.
  for (const char* bad : {"dofile()", "dofile(3)", "dofile({})"}) {
    log.Clear();
    Run(std::string("n = #{ ") + bad + " }");
    EXPECT_EQ(Logged(util::MSG_SCRIPT, "Unable to load file!"), 1) << bad;
    EXPECT_EQ(Global("n"), 0) << bad;
  }
}

// Relative paths are lower-cased unless the third argument asks to keep the case, while paths from
// the root are used as given. Thus "Data/X.lua" opens data/x.lua, but the same file named through
// m_Dir opens Data/X.lua.
TEST_F(ScriptHelperTest, DoFileCaseRules) {
  WriteFile("Data/X.lua", "which = 'upper'");
  WriteFile("data/x.lua", "which = 'lower'");
  ASSERT_TRUE(helper::DoFile(state, m_Dir / "Data/X.lua"));  // from the root: case kept
  EXPECT_EQ(GlobalText("which"), "upper");
  ASSERT_TRUE(helper::DoFile(state, "Data/X.lua"));
  EXPECT_EQ(GlobalText("which"), "lower");

  // A missing file names the path as it was looked up.
  const struct {
    const char* path;
    bool keepCase;
    const char* named;
  } cases[] = {
      {"Missing/A.lua", false, "Unable to load script file missing/a.lua"},
      {"Missing/A.lua", true, "Unable to load script file Missing/A.lua"},
      {"/No/Such.lua", false, "Unable to load script file /No/Such.lua"},
  };
  // The logged name is the one after the case rule was applied, so these rows also test
  // lower-casing without any file on disk.
  for (const auto& c : cases) {
    log.Clear();
    EXPECT_FALSE(helper::DoFile(state, c.path, c.keepCase)) << c.path;
    EXPECT_EQ(Logged(util::MSG_SCRIPT, c.named), 1) << c.path;
  }

  log.Clear();
  EXPECT_FALSE(helper::DoFile(state, ""));
  EXPECT_EQ(Logged(util::MSG_ERROR, "Failed to load script file . Program may become unstable."), 1);
}

// In a developer state; a content state refuses every precompiled chunk.
TEST_F(ScriptHelperTest, CompiledSiblingIsPreferredWhileSwitchedOn) {
  // The fixture's content state is destroyed before the member is overwritten, as nothing else
  // here would destroy it. TearDown then takes care of the new one.
  LuaState::Destroy(state);
  state = helper::CreateState(true);
  ASSERT_NE(state, nullptr);
  const struct {
    bool useCompiled;
    bool haveCompiled;
    const char* ran;
  } cases[] = {
      {true, true, "compiled"},
      {true, false, "text"},
      {false, true, "text"},
  };
  for (const auto& c : cases) {
    // The first round leaves a compiled file behind. Without this removal the second, which
    // expects "text" because no sibling exists, would find it and run "compiled".
    std::filesystem::remove(m_Dir / "a.luac");
    WriteFile("a.lua", "which = 'text'");
    if (c.haveCompiled) WriteFile("a.luac", kl3test::Compile("which = 'compiled'"));
    // The switch is global to the helper, so it is set for one round and put back when the scope
    // ends. The check after the loop confirms that it is off again.
    util::ScopedValue<bool> use(&helper::UseCompiledScripts, c.useCompiled);
    // Clearing the global keeps a value from the previous round from passing as the result of a
    // load that ran nothing.
    Run("which = nil");
    EXPECT_TRUE(helper::DoFile(state, "a.lua"));
    EXPECT_EQ(GlobalText("which"), c.ran) << c.useCompiled << c.haveCompiled;
  }
  EXPECT_FALSE(helper::UseCompiledScripts);
}

// DoBlock compiles and runs a chunk held in memory. A syntax error and a run-time error both give
// false and the same single line naming the record, and both must leave the stack height
// unchanged. A successful block writes the load message instead, so exactly one of the two lines
// appears per block.
TEST_F(ScriptHelperTest, BlockFailuresAreLoggedAndLeaveTheStackAsItWas) {
  const struct {
    const char* source;
    bool ok;
  } cases[] = {
      {"x = 1", true},
      {"x = = 1", false},            // syntax
      {"local t = nil; t.x = 1", false},  // run time
      {"", true},
  };
  for (const auto& c : cases) {
    log.Clear();
    util::MemoryReader record;
    record.m_Name = "infos/block.lua";
    record.m_Data = new uint8_t[std::strlen(c.source) + 1];
    std::memcpy(record.m_Data, c.source, std::strlen(c.source) + 1);
    // The size leaves out the terminator that was copied along: "x = 1" has size 5 in a buffer of
    // 6 bytes.
    record.m_Size = static_cast<uint32_t>(std::strlen(c.source));
    const int top = state->GetTop();
    EXPECT_EQ(helper::DoBlock(state, record), c.ok) << c.source;
    EXPECT_EQ(state->GetTop(), top) << c.source;
    EXPECT_EQ(Logged(util::MSG_SCRIPT, "Unable to parse script file infos/block.lua"), c.ok ? 0 : 1) << c.source;
    EXPECT_EQ(Logged(util::MSG_INIT, "LUA Script loaded from infos/block.lua"), c.ok ? 1 : 0) << c.source;
  }
}

// The allocator is called the way Lua calls it: a null block with a new size allocates, a block
// with a larger size grows, and a new size of 0 frees and returns null. Several rounds are run so
// that memory from an earlier one has a chance to come back and show whether it was zeroed.
TEST(ScriptHelperAllocate, FreshBlocksAreZeroedAndGrownBlocksKeepTheirBytes) {
  for (int round = 0; round < 4; ++round) {
    auto* p = static_cast<unsigned char*>(helper::Allocate(nullptr, nullptr, 0, 200, nullptr, 0));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(p[i], 0) << "byte " << i;
    std::memset(p, 0xAB, 200);
    p = static_cast<unsigned char*>(helper::Allocate(nullptr, p, 200, 400, nullptr, 0));
    ASSERT_NE(p, nullptr);
    // Bytes 0 and 199 are the two ends of the old 200-byte block, so a copy that stops short on
    // growing to 400 is noticed.
    EXPECT_EQ(p[0], 0xAB);
    EXPECT_EQ(p[199], 0xAB);
    // Freed dirty, so a reused block would show if the zeroing were missing.
    EXPECT_EQ(helper::Allocate(nullptr, p, 400, 0, nullptr, 0), nullptr);
  }
}

// One table read through both families.
class GetterTest : public ScriptHelperTest {
 protected:
  // The base set-up comes first because Run needs its state. The raw string leaves the backslashes
  // to Lua, which reads them as decimal bytes: \195\169 becomes the two UTF-8 bytes of an accented
  // e, and \255\254 is not valid UTF-8.
  void SetUp() override {
    ScriptHelperTest::SetUp();
    Run(R"(t = {
      i = 7.99, n = -2.9, s = "7", five = 5, two = 2, half = 0.5, one = 1, yes = true, no = false,
      word = "true", huge = 1e300, nhuge = -1e300, inf = 1/0, ninf = -1/0, nan = 0/0,
      v3 = {1, 2, 3}, v4a = {1, 2, 3, 'a'}, v4 = {1, 2, 3, 4}, mixed = {1, 2, z = 3},
      xy = {x = 1, y = 2}, tx = {10, 'x'}, bad = "\255\254", accent = "h\195\169", nul = "a\0b",
    })");
    table = state->GetGlobal("t");
  }
  // The handle points into the state, so it is let go before the base class destroys that state.
  void TearDown() override {
    table.Reset();
    ScriptHelperTest::TearDown();
  }
  // Pushes the table for the getters that read from the stack. The entry stays there after the
  // read, so a test that counts or repeats such reads resets the top itself.
  LuaStackSlot Slot() { return table.Push(); }

  LuaObject table;
};

// Numbers are cut toward zero, so 7.99 gives 7 and -2.9 gives -2. Values beyond the target type,
// infinities included, stop at its limits, and NaN becomes 0, not the default. The string "7" is
// not converted: like a boolean, a table or a missing key it gives the default, -1.
TEST_F(GetterTest, NumbersAgreeInBothFamiliesAndSaturate) {
  const struct {
    const char* key;
    int asInt;
    float asFloat;
  } cases[] = {
      {"i", 7, 7.99f},         {"n", -2, -2.9f},         {"s", -1, -1.0f},          {"missing", -1, -1.0f},
      {"yes", -1, -1.0f},      {"huge", INT_MAX, FLT_MAX}, {"nhuge", INT_MIN, -FLT_MAX}, {"inf", INT_MAX, FLT_MAX},
      {"ninf", INT_MIN, -FLT_MAX}, {"nan", 0, 0.0f},     {"v3", -1, -1.0f},
  };
  const int top = state->GetTop();
  for (const auto& c : cases) {
    EXPECT_EQ(helper::GetTableInt(table, c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(helper::GetTableFloat(table, c.key, -1.0f), c.asFloat) << c.key;
    EXPECT_EQ(helper::GetTableInt(Slot(), c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(helper::GetTableFloat(Slot(), c.key, -1.0f), c.asFloat) << c.key;
    state->SetTop(top);
  }
  // A double can hold 1e300, so here the value comes back unchanged where the int and float
  // getters saturate.
  EXPECT_EQ(helper::GetTableDouble(table, "huge", 0.0), 1e300);
  EXPECT_EQ(helper::GetTableDouble(Slot(), "s", 4.5), 4.5);
  EXPECT_EQ(helper::GetTableDouble(table, "s", 4.5), 4.5);
  // A stack read leaves nothing behind but the table the test pushed.
  EXPECT_EQ(state->GetTop(), top + 1);
}

// The families differ on numbers. As a boolean, a handle read takes 2 and 5 as true, while a stack
// read takes 1 but not 2 or 5; 0.5 is false in both. As a string, a handle read gives the default
// for a number, while a stack read turns 0.5 into "0.5". Do not merge the two paths without
// keeping these results.
TEST_F(GetterTest, BooleansAndStringsFollowEachFamilysRule) {
  const struct {
    const char* key;
    bool handleBool, stackBool;
    const char* handleText;
    const char* stackText;
  } cases[] = {
      {"two", true, false, "def", "2"},    {"one", true, true, "def", "1"},
      {"half", false, false, "def", "0.5"}, {"yes", true, true, "def", "def"},
      {"no", false, false, "def", "def"},  {"word", true, true, "true", "true"},
      {"five", true, false, "def", "5"},   {"missing", true, true, "def", "def"},
  };
  for (const auto& c : cases) {
    // The default is true, so a rule that falls back to it cannot pass for false.
    EXPECT_EQ(helper::GetTableBool(table, c.key, true), c.handleBool) << c.key;
    EXPECT_EQ(helper::GetTableBool(Slot(), c.key, true), c.stackBool) << c.key;
    EXPECT_EQ(helper::GetTableString(table, c.key, "def"), c.handleText) << c.key;
    EXPECT_EQ(helper::GetTableString(Slot(), c.key, "def"), c.stackText) << c.key;
  }
  // With the default turned to false the result turns too, so the true for "word" in the table
  // above was the default and not the text 'true' being understood.
  EXPECT_FALSE(helper::GetTableBool(table, "word", false));
  // The expected string is built with an explicit length because a plain literal would end at the
  // zero byte. The getter must likewise carry Lua's length and not stop at the first zero.
  EXPECT_EQ(helper::GetTableString(table, "nul", ""), std::string("a\0b", 3));
}

// The entry count, named keys included, must match the vector's size, or the whole default is
// returned. Once it matches, components are read by index and a component that is not a number
// keeps its own default: {10, 'x'} gives (10, 5). The table {x=1, y=2} has two entries but nothing
// at 1 and 2, so both components fall back.
TEST_F(GetterTest, VectorsNeedExactlyTheirEntryCount) {
  const math::Vec2 d2(0.0f, 5.0f);
  const struct {
    const char* key;
    math::Vec2 expected;
  } cases2[] = {
      {"tx", {10.0f, 5.0f}}, {"xy", {0.0f, 5.0f}}, {"mixed", d2}, {"v3", d2}, {"five", d2}, {"missing", d2},
  };
  for (const auto& c : cases2) {
    const math::Vec2 h = helper::GetTableVec2(table, c.key, d2);
    const math::Vec2 s = helper::GetTableVec2(Slot(), c.key, d2);
    EXPECT_TRUE(h.x == c.expected.x && h.y == c.expected.y) << c.key << " " << h.x << "," << h.y;
    EXPECT_TRUE(s.x == c.expected.x && s.y == c.expected.y) << c.key << " " << s.x << "," << s.y;
  }
  const math::Vec3 v3 = helper::GetTableVec3(table, "v3", math::Vec3(9, 9, 9));
  EXPECT_TRUE(v3.x == 1 && v3.y == 2 && v3.z == 3);
  // The same table failed as a Vec2 above because its named z makes three entries. As a Vec3 the
  // count fits, and indices 1 and 2 are used.
  const math::Vec3 m3 = helper::GetTableVec3(table, "mixed", math::Vec3(9, 8, 7));
  EXPECT_TRUE(m3.x == 1 && m3.y == 2 && m3.z == 7) << "entry 3 is missing, so z keeps the default";
  const math::Vec4 d4(6, 7, 8, 9);
  const math::Vec4 a = helper::GetTableVec4(table, "v3", d4);
  EXPECT_TRUE(a.x == 6 && a.y == 7 && a.z == 8 && a.w == 9);
  // Four entries with a string in last place: the count fits, so x, y and z are taken and w alone
  // keeps its 9.
  const math::Vec4 b = helper::GetTableVec4(table, "v4a", d4);
  EXPECT_TRUE(b.x == 1 && b.y == 2 && b.z == 3 && b.w == 9);
  const math::Vec4 c = helper::GetTableVec4(table, "v4", d4);
  EXPECT_TRUE(c.x == 1 && c.y == 2 && c.z == 3 && c.w == 4);
}

// A checked vector either holds two numbers or gives the whole default, with
// the one line that says so: {10, 'x'} must not set x alone.
TEST_F(GetterTest, CheckedVectorsOfTheWrongKindKeepTheWholeDefault) {
  // The handle refers to the live table and not to a copy, so fields added to t now are visible
  // through it.
  Run("t.pair = {3, 4}; t.xlast = {'x', 0.5}");
  const math::Vec2 d(-1.0f, 5.0f);
  const struct {
    const char* key;
    math::Vec2 expected;
    // Whether the line is expected. A missing key is not a value of the wrong kind, so it gives
    // the default silently.
    bool told;
  } cases[] = {
      {"pair", {3.0f, 4.0f}, false}, {"missing", d, false}, {"tx", d, true},   {"xlast", d, true},
      {"v3", d, true},               {"xy", d, true},       {"five", d, true}, {"s", d, true},
  };
  for (const auto& c : cases) {
    log.Clear();
    const math::Vec2 got = helper::GetCheckedVec2(table, c.key, d);
    // ToCheckedVec2 takes a value that is already fetched and must agree with GetCheckedVec2,
    // which looks it up itself. Both read the same key, so the count of one below also proves that
    // the second read stays quiet.
    const math::Vec2 given = helper::ToCheckedVec2(table, c.key, helper::GetTableObject(table, c.key), d);
    EXPECT_TRUE(got.x == c.expected.x && got.y == c.expected.y) << c.key << " " << got.x << "," << got.y;
    EXPECT_TRUE(given.x == c.expected.x && given.y == c.expected.y) << c.key << " " << given.x << "," << given.y;
    // Once per key and state, however many reads.
    EXPECT_EQ(log.Count(util::MSG_BADDATA, "where a table of two numbers belongs; the default is kept"), c.told ? 1 : 0)
        << c.key;
  }
}

// Text that is present but not valid UTF-8 does not fall back to the default, while a number does,
// since it is no string in this family.
TEST_F(GetterTest, WideStringsAreCheckedUtf8) {
  EXPECT_EQ(helper::GetTableStringW(table, "accent", u"def"), u"h\u00e9");
  EXPECT_EQ(helper::GetTableStringW(table, "bad", u"def"), u"");
  EXPECT_EQ(helper::GetTableStringW(table, "five", u"def"), u"def");
}

// Covers a handle to a number, a handle bound to no state, a stack slot holding a number and a
// slot without a state. The getters return the default for these, so callers can chain lookups
// without testing each step.
TEST_F(GetterTest, AnythingButATableGivesTheDefault) {
  const LuaObject number = helper::GetTableObject(table, "five");
  const LuaObject unbound;
  for (const LuaObject* not_table : {&number, &unbound}) {
    EXPECT_EQ(helper::GetTableInt(*not_table, "five", 3), 3);
    EXPECT_EQ(helper::GetTableString(*not_table, "s", "d"), "d");
    EXPECT_TRUE(helper::GetTableObject(*not_table, "five").IsNil());
  }
  EXPECT_FALSE(helper::GetTableObject(unbound, "five").IsBound());
  const int top = state->GetTop();
  const LuaStackSlot onNumber = number.Push();
  EXPECT_EQ(helper::GetTableInt(onNumber, "five", 3), 3);
  EXPECT_EQ(helper::GetTableString(onNumber, "five", "d"), "d");
  EXPECT_EQ(helper::CountEntries(onNumber), 0);
  EXPECT_EQ(helper::GetTableInt(LuaStackSlot(nullptr, 0), "five", 3), 3);
  // The count takes in the named z, giving 3 where Lua's length operator would give 2.
  EXPECT_EQ(helper::CountEntries(helper::GetTableObject(table, "mixed").Push()), 3);
  state->SetTop(top);

  // A null state, a value of the wrong kind and a global that does not exist each lead to the
  // caller's default.
  EXPECT_EQ(helper::GetGlobalTableFloat(nullptr, "t", "i", 2.0f), 2.0f);
  EXPECT_EQ(helper::GetGlobalTableFloat(state, "t", "i", 2.0f), 7.99f);
  EXPECT_EQ(helper::GetGlobalTableFloat(state, "t", "s", 2.0f), 2.0f);
  EXPECT_EQ(helper::GetGlobalTableFloat(state, "nothing", "i", 2.0f), 2.0f);
}

// The same reads run with the switch off and on. With it on, the absent keys are reported in
// reading order together with the type that was asked for, by both getter families.
TEST_F(GetterTest, MissingKeysAreReportedOnlyWhenAsked) {
  const int top = state->GetTop();
  for (bool warn : {false, true}) {
    util::ScopedValue<bool> on(&helper::WarnMissingKeys, warn);
    log.Clear();
    helper::GetTableInt(table, "MoveLimit", 0);
    helper::GetTableVec3(table, "Color", math::Vec3());
    helper::GetTableString(table, "Name", "");
    helper::GetTableBool(Slot(), "Flag", false);
    helper::GetTableInt(table, "i", 0);  // present: never reported
    std::vector<std::string> lines = log.At(util::MSG_BADDATA);
    std::vector<std::string> expected;
    if (warn) expected = {"MoveLimit[int]", "Color[Vec3]", "Name[string]", "Flag[bool]"};
    // Sizes are settled fatally first, because the loop indexes expected by the position in lines.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      // What stands before the last "> " in a line is left out of the comparison, which covers the
      // key and type alone.
      EXPECT_EQ(lines[i].substr(lines[i].rfind("> ") + 2), expected[i]);
    }
    // A string asked of something that is not a table is not a missing key.
    log.Clear();
    helper::GetTableString(helper::GetTableObject(table, "five"), "Name", "");
    EXPECT_TRUE(log.At(util::MSG_BADDATA).empty());
  }
  state->SetTop(top);
}

}  // namespace
