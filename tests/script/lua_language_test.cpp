// The script language's own additions: bitwise operators, lower-case hexadecimal
// integers, `continue` in every loop kind, and the table-size option.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>

#include "tests/script/lua_test_util.h"

namespace {

using kl3test::LuaStateTest;

class LuaLanguageTest : public LuaStateTest {};

// The expected value is a double because results go up to 4294967295, beyond a signed 32-bit
// integer.
struct OperatorCase {
  const char* expression;
  double expected;
};

// Each expression is evaluated twice: as written, which the compiler folds, and
// with every numeral passed through a function, which the virtual machine computes.
TEST_F(LuaLanguageTest, BitwiseOperatorsFoldAndComputeAlike) {
  // Operands lose their fraction and keep their low 32 bits, and the result is unsigned: -2.5
  // becomes -2, which reads as 4294967294. Shift counts wrap at 32, so 1 << 33 is 1 << 1. These
  // operators bind tighter than arithmetic: 1 + 2 << 3 is 1 + 16, and 2 * 3 & 1 is 2 * 1. Among
  // themselves they go left to right, so 6 | 1 & 3 is 7 & 3. Power and unary minus bind tighter
  // still: 2 ^ 3 ^^ 1 is 8 ^^ 1 = 9.
  const OperatorCase cases[] = {
      {"5 & 3", 1},           {"5 | 3", 7},
      {"5 ^^ 3", 6},          {"1 << 4", 16},
      {"256 >> 4", 16},       {"-1 & 255", 255},
      {"-1 >> 28", 15},       {"1 << 31", 2147483648.0},
      {"1 << 32", 1},         {"1 << 33", 2},
      {"3.9 & 7", 3},         {"-2.5 | 0", 4294967294.0},
      {"4294967296 | 0", 0},  {"4294967297 | 0", 1},
      {"1e20 | 0", 0},        {"1 + 2 << 3", 17},
      {"2 * 3 & 1", 2},       {"6 | 1 & 3", 3},
      {"2 ^ 3 ^^ 1", 9},      {"-1 & 3", 3},
      {"0xffffffff >> 16", 65535},
  };
  // The hexadecimal form comes first, or "0xff" would match as the numeral 0 alone. A minus sign
  // stays outside: "-1 & 255" becomes "-N(1) & N(255)".
  const std::regex numeral(R"(0x[0-9a-f]+|\d+(\.\d+)?(e\d+)?)");
  for (const OperatorCase& c : cases) {
    const std::string computed = std::regex_replace(c.expression, numeral, "N($&)");
    EXPECT_EQ(Eval(c.expression).GetNumber(), c.expected) << c.expression;
    // N is a parameter that receives the identity function, so the compiler cannot know the
    // operands and has to emit the operation.
    EXPECT_EQ(Eval("(function(N) return " + computed + " end)(function(x) return x end)").GetNumber(),
              c.expected)
        << computed;
  }
  // Comparison binds less tightly: x & 1 == 1 is (x & 1) == 1.
  ASSERT_EQ(state->DoString("x = 3"), 0);
  // Grouped the other way, x & (1 == 1) would apply & to a boolean and raise an error. With x = 2
  // the left side is 0, so the comparison is false.
  EXPECT_TRUE(Eval("x & 1 == 1").GetBoolean());
  ASSERT_EQ(state->DoString("x = 2"), 0);
  EXPECT_FALSE(Eval("x & 1 == 1").GetBoolean());
}

struct OperandErrorCase {
  const char* chunk;
  const char* message;  // as logged, without the position
};

// The raised text carries the chunk name and line, while the log gets the bare message, in exactly
// one line for each error.
TEST_F(LuaLanguageTest, NonNumberOperandsRaiseTheArithmeticErrorOnce) {
  const OperandErrorCase cases[] = {
      // A numeric string converts, so the error names the other operand.
      {"return '5' & 3", "attempt to perform arithmetic on a number value"},
      {"return 3 & '5'", "attempt to perform arithmetic on a string value"},
      {"return 'a' | 1", "attempt to perform arithmetic on a string value"},
      {"return nil << 1", "attempt to perform arithmetic on a nil value"},
      {"local t = {} return 1 >> t", "attempt to perform arithmetic on local 't' (a table value)"},
      {"return g ^^ 1", "attempt to perform arithmetic on global 'g' (a nil value)"},
  };
  for (const OperandErrorCase& c : cases) {
    // Clearing the log for each case makes the line count below belong to that case alone.
    log.Clear();
    const int top = state->GetTop();
    ASSERT_EQ(state->DoString(c.chunk), 1) << c.chunk;
    const std::string raised = ErrorText();
    EXPECT_EQ(raised, std::string("[string \"") + c.chunk + "\"]:1: " + c.message);
    const auto lines = log.At(util::MSG_SCRIPT);
    ASSERT_EQ(lines.size(), 1u) << c.chunk;
    EXPECT_EQ(lines[0], c.message);
    state->SetTop(top);
  }
}

// Only the x decides: after "0x" the digits may be in either case and 0xffffffff is -1, while "0X"
// gives the unsigned 4294967295. Leading zeros do not mean octal.
TEST_F(LuaLanguageTest, LowerCaseHexadecimalLiteralsAreSigned32BitIntegers) {
  const OperatorCase cases[] = {
      {"0xff", 255},        {"0xffffffff", -1}, {"0x7fffffff", 2147483647}, {"0x80000000", -2147483648.0},
      {"0xAbC", 2748},      {"0x0", 0},         {"0XFFFFFFFF", 4294967295.0}, {"0X10", 16},
      {"0x10 + 0x1", 17},   {"-0x1", -1},       {"007", 7},                 {"0.5", 0.5},
  };
  for (const OperatorCase& c : cases) EXPECT_EQ(Eval(c.expression).GetNumber(), c.expected) << c.expression;

  // A 9th digit begins a new token.
  ASSERT_EQ(state->DoString("return 0x123456789"), 1);
  EXPECT_NE(ErrorText().find("near '9'"), std::string::npos) << ErrorText();
  state->SetTop(0);
  ASSERT_EQ(state->DoString("return 0xffz"), 1);
  EXPECT_NE(ErrorText().find("near 'z'"), std::string::npos) << ErrorText();
}

// Loop heads and tails for each kind; BODY runs four times with i = 1..4.
struct LoopKind {
  const char* name;
  const char* head;
  const char* tail;
};
// The while and repeat heads raise i before the body starts, so `continue` cannot skip the step
// and loop forever. The generic loop calls iter with limit 4 and start 0, which yields 1 to 4 and
// then nil.
const LoopKind kLoops[] = {
    {"while", "local i = 0 while i < 4 do i = i + 1 ", " end"},
    {"repeat", "local i = 0 repeat i = i + 1 ", " until i >= 4"},
    {"numeric for", "for i = 1, 4 do ", " end"},
    {"generic for", "for i in iter, 4, 0 do ", " end"},
};

// Builds a chunk that runs the body in the given loop and calls the collected closures only after
// the loop has ended. Each closure must by then own its value, or a reused stack slot would show
// in the output. The chunk returns the joined text and the number of steps.
std::string LoopChunk(const LoopKind& loop, const std::string& body) {
  return "local function iter(n, i) if i < n then return i + 1 end end "
         "local out, steps, fs = '', 0, {} " +
         std::string(loop.head) + body + loop.tail +
         " for k = 1, #fs do out = out .. fs[k]() .. ',' end return out, steps";
}

// A loop body and the text its closures must produce; the step count is 4 for every body.
struct ContinueCase {
  const char* body;
  const char* out;
};

// In the second case x starts at i * 10 and only odd steps reach the addition, which gives 11, 20,
// 31 and 40. The closure shares x with the body, so it sees the change made after it was created.
TEST_F(LuaLanguageTest, ContinueGoesOnWithTheNextStepOfEveryLoopKind) {
  const ContinueCase cases[] = {
      // The statements after `continue` run for odd i only; the loop still ends after i = 4.
      {"steps = steps + 1 if i % 2 == 0 then continue end local k = i fs[#fs + 1] = function() return k end", "1,3,"},
      // A closure made before `continue` keeps its own copy of the body's local.
      {"steps = steps + 1 local x = i * 10 fs[#fs + 1] = function() return x end "
       "if i % 2 == 0 then continue end x = x + 1",
       "11,20,31,40,"},
      // Leaving a nested block that holds a captured local closes it too.
      {"steps = steps + 1 if i > 0 then local y = i fs[#fs + 1] = function() return y end continue end fs = nil",
       "1,2,3,4,"},
      // `continue` in an inner loop belongs to that loop.
      {"steps = steps + 1 local j = 0 while j < 3 do j = j + 1 if j == 2 then continue end "
       "local v = i * 10 + j fs[#fs + 1] = function() return v end end",
       "11,13,21,23,31,33,41,43,"},
  };
  for (const LoopKind& loop : kLoops) {
    for (const ContinueCase& c : cases) {
      const std::string chunk = LoopChunk(loop, c.body);
      const int top = state->GetTop();
      ASSERT_EQ(state->DoString(chunk.c_str()), 0) << loop.name << ": " << ErrorText();
      EXPECT_STREQ(state->Stack(top + 1).GetString(), c.out) << loop.name << ": " << c.body;
      // Four steps show that `continue` neither leaves the loop early nor repeats a step.
      EXPECT_EQ(state->Stack(top + 2).GetInteger(), 4) << loop.name << ": " << c.body;
      state->SetTop(top);
    }
  }
}

TEST_F(LuaLanguageTest, RepeatConditionSeesTheBodyAfterContinue) {
  // `continue` jumps to the condition, where `done` is still in scope. It is false for n = 0 and n
  // = 1 and true for n = 2; that pass still raises n, so the result is 3.
  ASSERT_EQ(state->DoString("local n = 0 repeat local done = n >= 2 n = n + 1 if n < 10 then continue end "
                            "until done return n"),
            0);
  EXPECT_EQ(state->StackTop().GetInteger(), 3);
}

struct CompileCase {
  const char* chunk;
  const char* message;  // null: it compiles
};

// A function inside a loop starts afresh, so the loop around it does not count. `continue` is a
// reserved word and cannot name a variable or follow a dot, but the same word in a string key is
// fine.
TEST_F(LuaLanguageTest, ContinueCompilesOnlyAsTheLastStatementOfALoopBody) {
  const CompileCase cases[] = {
      {"continue", "no loop to continue"},
      {"if true then continue end", "no loop to continue"},
      {"while true do local f = function() continue end end", "no loop to continue"},
      {"while true do continue x = 1 end", "'end' expected"},
      {"for i = 1, 2 do continue; end", nullptr},
      {"local continue = 1", "'<name>' expected"},
      {"local t = {} t.continue = 1", "'<name>' expected"},
      {"local t = {} t['continue'] = 1 return t['continue']", nullptr},
  };
  for (const CompileCase& c : cases) {
    const int top = state->GetTop();
    // Only compiles the chunk, so the endless loops among the cases never run.
    const int result = luaL_loadstring(L(), c.chunk);
    if (c.message) {
      ASSERT_NE(result, 0) << c.chunk;
      EXPECT_NE(ErrorText().find(c.message), std::string::npos) << c.chunk << ": " << ErrorText();
    } else {
      EXPECT_EQ(result, 0) << c.chunk << ": " << ErrorText();
    }
    state->SetTop(top);
  }
}

// The raised error ends with the offending token, and the logged line stops before it.
TEST_F(LuaLanguageTest, SyntaxErrorsAreLoggedWithoutTheToken) {
  ASSERT_EQ(state->DoString("continue"), 1);
  EXPECT_EQ(ErrorText(), "[string \"continue\"]:1: no loop to continue near '<eof>'");
  const auto lines = log.At(util::MSG_SCRIPT);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[string \"continue\"]:1: no loop to continue");
}

TEST(LuaLanguage, TableFunctionsHonourTheOldSizeField) {
  LuaPlus::LuaState* state = LuaPlus::LuaState::Create(true);
  ASSERT_NE(state, nullptr);
  // The size comes from the field n when there is one, 5 for an otherwise empty table, and from
  // setn for u, 7 despite its two elements. Without either, the elements are counted.
  ASSERT_EQ(state->DoString("local t = {n = 5} local u = {1, 2} table.setn(u, 7) "
                            "return table.getn(t), table.getn(u), table.getn({1, 2, 3})"),
            0)
      << lua_tostring(state->GetCState(), -1);
  EXPECT_EQ(state->Stack(1).GetInteger(), 5);
  EXPECT_EQ(state->Stack(2).GetInteger(), 7);
  EXPECT_EQ(state->Stack(3).GetInteger(), 3);
  LuaPlus::LuaState::Destroy(state);
}

// The fraction is dropped before the range matters: 2147483647.9 still fits an int, and
// 2147483648.0 does not. The two targets have separate limits, so 3e9 overflows int but fits the
// 64-bit integer. Infinities and NaN give the smallest value in both. A plain C++ cast has no
// defined result for such values.
TEST(LuaNumberConversion, ValuesOutsideTheTargetRangeGiveTheSmallestInteger) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double value;
    int asInt;
    ptrdiff_t asInteger;
  } cases[] = {
      {1.5, 1, 1},
      {-1.5, -1, -1},
      {2147483647.9, INT_MAX, 2147483647},
      {-2147483648.0, INT_MIN, -2147483648LL},
      {2147483648.0, INT_MIN, 2147483648LL},
      {-2147483649.0, INT_MIN, -2147483649LL},
      {3e9, INT_MIN, 3000000000LL},
      {4294967295.0, INT_MIN, 4294967295LL},
      {1e19, INT_MIN, PTRDIFF_MIN},
      {-1e300, INT_MIN, PTRDIFF_MIN},
      {inf, INT_MIN, PTRDIFF_MIN},
      {-inf, INT_MIN, PTRDIFF_MIN},
      {nan, INT_MIN, PTRDIFF_MIN},
  };
  for (const auto& c : cases) {
    int i = 0;
    lua_Integer n = 0;
    // These are macros that assign to their first argument, so they need a variable to write to.
    lua_number2int(i, c.value);
    lua_number2integer(n, c.value);
    EXPECT_EQ(i, c.asInt) << c.value;
    EXPECT_EQ(n, c.asInteger) << c.value;
  }
}

// As an int, 3e9, 2^31 and 1e300 would all become the smallest integer, which is also the true
// value of -2^31. The keys must not be merged through that conversion.
TEST_F(LuaLanguageTest, KeysAndConstantsBeyondIntStayDistinctNumbers) {
  ASSERT_EQ(state->DoString("n = 4000000000 t = {} t[3e9] = 7 t[-3e9] = 8 t[2^31] = 9 t[-2^31] = 10 "
                            "t[1e300] = 11 t[-1/0] = 12 t[4294967295] = 13"),
            0)
      << ErrorText();
  const struct {
    const char* expression;
    double expected;
  } cases[] = {
      {"n", 4000000000.0},     {"t[3e9]", 7},        {"t[-3e9]", 8},       {"t[2147483648]", 9},
      {"t[-2147483648]", 10},  {"t[1e300]", 11},     {"t[-1/0]", 12},      {"t[0XFFFFFFFF]", 13},
      {"t[3e9 + 1] or -1", -1}, {"#t", 0},
  };
  // The upper-case 0XFFFFFFFF is needed to reach key 4294967295, since the lower-case form means
  // -1. The key 3e9 + 1 was never set, so the lookup falls back to -1. The length is 0 because
  // nothing is stored at index 1.
  for (const auto& c : cases) EXPECT_EQ(Eval(c.expression).GetNumber(), c.expected) << c.expression;
  // A NaN key is refused as before, with the language's own error.
  EXPECT_EQ(state->DoString("t[0/0] = 1"), 1);
  EXPECT_NE(ErrorText().find("table index is NaN"), std::string::npos) << ErrorText();
}

}  // namespace
