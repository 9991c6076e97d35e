// Stack slots, argument lists, protected calls, running chunks and where
// precompiled chunks are accepted from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/script/lua_args.h"
#include "engine/script/lua_function_call.h"
#include "tests/script/lua_test_util.h"
#include "tests/support/temp_sweep.h"

namespace {

namespace fs = std::filesystem;
using kl3test::LuaStateTest;
using LuaPlus::eChunkSource;
using LuaPlus::LuaArgs;
using LuaPlus::LuaFunctionCall;
using LuaPlus::LuaObject;
using LuaPlus::LuaStackSlot;
using LuaPlus::LuaState;

class LuaStackTest : public LuaStateTest {};

// Each default is the opposite of what the test expects, so a Probe that did not run fails every
// check.
struct SeenArgs {
  int count = -1;
  bool firstIsNumber = false;
  bool firstIsString = false;
  bool firstHandleIsString = true;
  bool secondIsString = false;
  bool beyondIsNil = true;
  double beyondNumber = -1;
};
SeenArgs g_Seen;
// Copies its findings into g_Seen, because the argument slots are gone once the function has
// returned.
int Probe(LuaState* state) {
  LuaArgs args(state);
  g_Seen.count = args.Count();
  g_Seen.firstIsNumber = args[1].IsNumber();
  g_Seen.firstIsString = args[1].IsString();
  g_Seen.firstHandleIsString = LuaObject(args[1]).IsString();
  g_Seen.secondIsString = args[2].IsString();
  // The call passes two arguments, so slot 3 lies above the top. Lua tells such a missing value
  // from nil, hence false here, while reading it as a number gives 0.
  g_Seen.beyondIsNil = args[3].IsNil();
  g_Seen.beyondNumber = args[3].GetNumber();
  return 0;
}

TEST_F(LuaStackTest, ArgumentsOfANativeFunctionAreSlotsFromOne) {
  state->GetGlobals().Register("probe", &Probe);
  ASSERT_EQ(state->DoString("probe(5, 'x')"), 0) << ErrorText();
  EXPECT_EQ(g_Seen.count, 2);
  EXPECT_TRUE(g_Seen.firstIsNumber);
  // A number passes the slot's string test, unlike the handle's.
  EXPECT_TRUE(g_Seen.firstIsString);
  EXPECT_FALSE(g_Seen.firstHandleIsString);
  EXPECT_TRUE(g_Seen.secondIsString);
  EXPECT_FALSE(g_Seen.beyondIsNil);
  EXPECT_EQ(g_Seen.beyondNumber, 0);
}

TEST_F(LuaStackTest, SlotsReadAndConvertInPlace) {
  LuaStackSlot twelve = state->PushInteger(12);
  EXPECT_EQ(twelve.GetIndex(), 1);
  // Like lua_tolstring, this replaces the number in its stack slot with its text. Such a slot must
  // not be used as a key during a traversal.
  EXPECT_STREQ(twelve.GetString(), "12");
  EXPECT_EQ(lua_type(L(), 1), LUA_TSTRING);  // converted on the stack
  EXPECT_EQ(twelve.GetInteger(), 12);

  // A null pointer becomes nil and still takes one stack slot.
  EXPECT_TRUE(state->PushString(nullptr).IsNil());
  EXPECT_EQ(state->PushNumber(-7.75).GetInteger(), -7);
  EXPECT_FALSE(state->PushBoolean(false).GetBoolean());
  int payload = 0;
  LuaStackSlot light = state->PushLightUserData(&payload);
  EXPECT_TRUE(light.IsUserData());
  EXPECT_EQ(light.GetUserData(), &payload);
  // One slot for each push: 12, nil, -7.75, false and the light userdata.
  EXPECT_EQ(state->GetTop(), 5);
  EXPECT_EQ(state->StackTop().GetIndex(), 5);

  // Above the top there is no value at all.
  LuaStackSlot beyond = state->Stack(9);
  EXPECT_FALSE(beyond.IsNil());
  EXPECT_FALSE(beyond.IsNumber());
  EXPECT_FALSE(beyond.IsString());
  EXPECT_EQ(beyond.GetNumber(), 0);
  EXPECT_EQ(beyond.GetString(), nullptr);
  EXPECT_EQ(beyond.GetUserData(), nullptr);
  // A handle has no state for a missing value, so it takes the empty slot as nil.
  EXPECT_TRUE(LuaObject(beyond).IsNil());

  state->Pop();
  EXPECT_EQ(state->GetTop(), 4);
  state->SetTop(6);
  EXPECT_TRUE(state->Stack(6).IsNil());
  // A negative argument counts from the top: with 6 values, -3 keeps 6 - 3 + 1 = 4.
  state->SetTop(-3);
  EXPECT_EQ(state->GetTop(), 4);
}

TEST_F(LuaStackTest, FieldReadsPushTheirResult) {
  state->GetGlobals().Register("setmt", [](LuaState* s) {
    // Needs exactly two arguments, as the metatable is taken from the top. The one call below
    // passes two.
    lua_setmetatable(s->GetCState(), 1);
    return 1;
  });
  ASSERT_EQ(state->DoString("t = setmt({10, 20, name = 'n'}, {__index = {extra = 'e'}})"), 0);
  LuaStackSlot t = state->GetGlobalSlot("t");
  ASSERT_TRUE(t.IsTable());
  // Every read adds its result to the stack and leaves t at index 1, so t stays usable through all
  // of them.
  EXPECT_STREQ(t.GetByName("extra").GetString(), "e");
  EXPECT_TRUE(t.RawGetByName("extra").IsNil());
  // A slot counted from the top still names the table after the key is pushed.
  EXPECT_STREQ(state->Stack(-3).RawGetByName("name").GetString(), "n");
  EXPECT_EQ(t.RawGetByIndex(2).GetInteger(), 20);
  // The table, 'e', nil, 'n' and 20. The nil of the failed raw read counts as well.
  EXPECT_EQ(state->GetTop(), 5);
  EXPECT_STREQ(state->GetGlobalsSlot().RawGetByName("t").RawGetByIndex(1).GetString(), "10");

  // GetGlobalSlot honours the globals' __index, the handle's GetGlobal does not.
  state->SetTop(0);
  // Puts the globals table at index 1. The chunk's result lands above it, where lua_setmetatable
  // takes it as the metatable.
  lua_pushvalue(L(), LUA_GLOBALSINDEX);
  ASSERT_EQ(state->DoString("return {__index = {fallback = 1}}"), 0);
  lua_setmetatable(L(), 1);
  state->SetTop(0);
  EXPECT_EQ(state->GetGlobalSlot("fallback").GetInteger(), 1);
  // The same name through both paths: the slot version reaches the metatable, the handle version
  // reads the table raw.
  EXPECT_TRUE(state->GetGlobal("fallback").IsNil());
}

TEST_F(LuaStackTest, NextWalksATableOnTheStack) {
  ASSERT_EQ(state->DoString("return {1, 2, x = 3}"), 0);
  int pairs = 0;
  double sum = 0;
  // A nil key starts the traversal. Each Next pops the key and pushes the following key and its
  // value.
  state->PushNil();
  while (state->Next(1) != 0) {
    ++pairs;
    sum += state->StackTop().GetNumber();
    // Removes the value and leaves the key for the next call. Popping both would take away its
    // place in the table.
    state->Pop();
  }
  EXPECT_EQ(pairs, 3);
  EXPECT_EQ(sum, 6);
  // The last Next consumes the key and pushes nothing, so just the table is left.
  EXPECT_EQ(state->GetTop(), 1);
}

int DeepStack(LuaState* state) {
  // The first request is within the limit and returns. The second one raises, with its text as
  // part of the message.
  state->CheckStack(100, "fits");
  state->CheckStack(9000, "too deep");
  return 0;
}

TEST_F(LuaStackTest, CheckStackRaisesPastItsLimitAndPCallReportsTheStatus) {
  state->GetGlobals().Register("deep", &DeepStack);
  ASSERT_EQ(state->DoString("deep()"), 1);
  EXPECT_NE(ErrorText().find("stack overflow (too deep)"), std::string::npos) << ErrorText();
  state->SetTop(0);
  state->GetGlobalSlot("deep");
  // PCall passes on Lua's own status, where DoString reports any failure as 1. The error value
  // takes the place of the function, so the stack holds one value.
  EXPECT_EQ(state->PCall(0, 0, 0), LUA_ERRRUN);
  EXPECT_EQ(state->GetTop(), 1);
}

TEST_F(LuaStackTest, DoStringKeepsResultsAndDoBufferDiscardsThem) {
  ASSERT_EQ(state->DoString("return 1, 2"), 0);
  ASSERT_EQ(state->GetTop(), 2);
  EXPECT_EQ(state->Stack(1).GetInteger(), 1);
  EXPECT_EQ(state->Stack(2).GetInteger(), 2);

  const char text[] = "return 1, 2";
  // The size leaves out the terminating zero, which is not part of the chunk. The two values on
  // the stack stay those of the DoString above.
  EXPECT_EQ(state->DoBuffer(text, sizeof text - 1, "chunk", eChunkSource::User), 0);
  EXPECT_EQ(state->GetTop(), 2);
}

struct FailureCase {
  const char* chunk;
  const char* raised;  // the whole error value
  const char* logged;  // the one MSG_SCRIPT line
};

TEST_F(LuaStackTest, FailuresReturnOneAndLeaveTheErrorOnTop) {
  const FailureCase cases[] = {
      {"x = = 1", "[string \"x = = 1\"]:1: unexpected symbol near '='", "[string \"x = = 1\"]:1: unexpected symbol"},
      {"local a = 1\nnofunc()", "[string \"local a = 1...\"]:2: attempt to call global 'nofunc' (a nil value)",
       "attempt to call global 'nofunc' (a nil value)"},
  };
  for (const FailureCase& c : cases) {
    log.Clear();
    state->SetTop(0);
    // A value below the call shows that a failure leaves exactly one more, the error, and does not
    // clear the stack.
    state->PushInteger(99);
    ASSERT_EQ(state->DoString(c.chunk), 1) << c.chunk;
    EXPECT_EQ(state->GetTop(), 2);
    EXPECT_EQ(ErrorText(), c.raised);
    // Checked before the DoBuffer call, which runs the same faulty chunk and would log again.
    EXPECT_EQ(log.At(util::MSG_SCRIPT), (std::vector<std::string>{c.logged}));

    state->SetTop(1);
    ASSERT_EQ(state->DoBuffer(c.chunk, std::strlen(c.chunk), nullptr, eChunkSource::Game), 1);
    EXPECT_EQ(state->GetTop(), 2);
    // rfind from position 0 tests the prefix. A null chunk name shows up as "?" in the message.
    EXPECT_EQ(ErrorText().rfind("[string \"?\"]:", 0), 0u) << ErrorText();
  }
}

// Precompiled chunks run in developer states only, so the chunk tests use one.
class LuaChunkTest : public LuaStateTest {
 protected:
  void SetUp() override {
    LuaStateTest::SetUp();
    // The base fixture's state is replaced with one from Create(true), which accepts precompiled
    // chunks from the game.
    LuaPlus::LuaState::Destroy(state);
    state = LuaPlus::LuaState::Create(true);
    ASSERT_NE(state, nullptr);
    // Short: error messages shorten long file names.
    static int counter = 0;
    dir = testsupport::TestTempPath("c" + std::to_string(counter++));
    // An earlier run that ended before TearDown can have left its files here.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    LuaStateTest::TearDown();
  }
  // Compiles source text with our luac in the given byte order; returns the chunk.
  std::string Compile(const std::string& source, char order, const char* options = "") {
    const fs::path src = dir / "in.lua";
    // The name depends on the byte order, so the output for one order does not overwrite the
    // other.
    const fs::path out = dir / (std::string("out") + (order == '>' ? "be" : "le") + ".luac");
    // The stream is a temporary and closes at the end of the statement, so the source is on disk
    // before luac starts.
    std::ofstream(src) << source;
    // The quotes matter for the order: a bare < or > would be a redirection to the shell.
    const std::string cmd = std::string("'") + KL3_BINARY_DIR + "/third_party/lua51/luac' " + options + " -b '" +
                            order + "' -o '" + out.string() + "' '" + src.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return ReadFile(out);
  }
  static std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir;
};

// i = 3 is skipped, so t gets five entries. t[1] is 256 ^^ 255 = 511, t[5] comes from i = 6 and is
// 1536 ^^ 255 = 1791. 511 + 1791 * 2 gives 4093. 0xffffffff comes out as -1.
const char kChunkSource[] =
    "local t = {} for i = 1, 6 do if i == 3 then continue end t[#t + 1] = (i << 8) ^^ 0xff end "
    "result = t[1] + t[5] * 2 .. ':' .. 1.5 .. ':' .. 0xffffffff .. ':' .. #t";

TEST_F(LuaChunkTest, PrecompiledChunksLoadInEitherByteOrder) {
  ASSERT_EQ(state->DoString(kChunkSource), 0) << ErrorText();
  const std::string expected = state->GetGlobal("result").GetString();
  EXPECT_EQ(expected, "4093:1.5:-1:5");
  for (char order : {'<', '>'}) {
    const std::string chunk = Compile(kChunkSource, order);
    ASSERT_GT(chunk.size(), 12u);
    EXPECT_EQ(chunk[6], order == '<' ? 1 : 0);  // the byte-order flag
    // Clears the value left by the previous run, so the comparison below can pass only if the
    // chunk set it again.
    ASSERT_EQ(state->DoString("result = nil"), 0);
    ASSERT_EQ(state->DoBuffer(chunk.data(), chunk.size(), "chunk", eChunkSource::Game), 0)
        << order << ": " << ErrorText();
    EXPECT_EQ(std::string(state->GetGlobal("result").GetString()), expected) << order;
  }
  // Any other flag is a damaged header.
  std::string damaged = Compile(kChunkSource, '<');
  damaged[6] = 2;
  EXPECT_EQ(state->DoBuffer(damaged.data(), damaged.size(), "damaged", eChunkSource::Game), 1);
  EXPECT_NE(ErrorText().find("bad header"), std::string::npos) << ErrorText();
}

TEST_F(LuaChunkTest, TheListingNamesTheBitwiseOpcodes) {
  const fs::path src = dir / "ops.lua";
  // The operands come from the varargs and are unknown to the compiler, so each operator needs its
  // own instruction in the listing.
  std::ofstream(src) << "local a, b = ... return a & b, a | b, a ^^ b, a << b, a >> b";
  const fs::path listing = dir / "ops.txt";
  // -p stops luac after parsing, so no output file is written, and -l prints the listing.
  const std::string cmd = std::string("'") + KL3_BINARY_DIR + "/third_party/lua51/luac' -p -l '" + src.string() +
                          "' > '" + listing.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = ReadFile(listing);
  for (const char* op : {"BAND", "BOR", "BXOR", "BSHL", "BSHR"}) EXPECT_NE(text.find(op), std::string::npos) << op;
}

TEST_F(LuaChunkTest, PrecompiledChunksFromOutsideTheGameAreRefused) {
  const std::string chunk = Compile("ran = true", '<');
  EXPECT_EQ(state->DoBuffer(chunk.data(), chunk.size(), "download.luac", eChunkSource::User), 1);
  EXPECT_NE(ErrorText().find("download.luac: precompiled chunk refused"), std::string::npos) << ErrorText();
  EXPECT_EQ(log.At(util::MSG_ERROR).size(), 1u);
  // The refusal comes before anything runs, so the global is still unset.
  EXPECT_TRUE(state->GetGlobal("ran").IsNil());

  const fs::path file = dir / "user.luac";
  std::ofstream(file, std::ios::binary) << chunk;
  EXPECT_EQ(state->DoFile(file.c_str(), eChunkSource::User), 1);
  EXPECT_TRUE(state->GetGlobal("ran").IsNil());
  // A command line is text whatever it holds.
  EXPECT_EQ(state->DoString(chunk.c_str()), 1);
  EXPECT_TRUE(state->GetGlobal("ran").IsNil());

  // The same file and state as before with the other source, so the source alone decides here.
  EXPECT_EQ(state->DoFile(file.c_str(), eChunkSource::Game), 0) << ErrorText();
  EXPECT_TRUE(state->GetGlobal("ran").GetBoolean());
}

TEST_F(LuaChunkTest, AContentStateRefusesPrecompiledChunksFromEverySource) {
  const std::string chunk = Compile("ran = true", '<');
  const fs::path file = dir / "game.luac";
  std::ofstream(file, std::ios::binary) << chunk;
  LuaState* content = LuaState::Create(false);
  ASSERT_NE(content, nullptr);
  // In a state from Create(false) the source makes no difference, neither for buffers nor for
  // files.
  for (eChunkSource::Val source : {eChunkSource::Game, eChunkSource::User}) {
    content->SetTop(0);
    EXPECT_EQ(content->DoBuffer(chunk.data(), chunk.size(), "level.lua", source), 1) << source;
    EXPECT_EQ(content->DoFile(file.c_str(), source), 1) << source;
    EXPECT_NE(std::string(lua_tostring(content->GetCState(), -1)).find("precompiled chunk refused"), std::string::npos);
    EXPECT_TRUE(content->GetGlobal("ran").IsNil()) << source;
  }
  LuaState::Destroy(content);
  // The developer state of the fixture still runs the game's own.
  EXPECT_EQ(state->DoFile(file.c_str(), eChunkSource::Game), 0) << ErrorText();
  EXPECT_TRUE(state->GetGlobal("ran").GetBoolean());
}

TEST_F(LuaChunkTest, DoFileRunsTextFromAnySourceAndNamesTheFile) {
  const fs::path good = dir / "good.lua";
  std::ofstream(good) << "value = 41 + 1 return 'discarded'";
  // DoFile drops the chunk's results like DoBuffer does, hence the empty stack below.
  EXPECT_EQ(state->DoFile(good.c_str(), eChunkSource::User), 0) << ErrorText();
  EXPECT_EQ(state->GetTop(), 0);
  EXPECT_EQ(state->GetGlobal("value").GetInteger(), 42);

  const fs::path bad = dir / "bad.lua";
  std::ofstream(bad) << "\nnofunc()";
  EXPECT_EQ(state->DoFile(bad.c_str(), eChunkSource::Game), 1);
  EXPECT_EQ(ErrorText(), bad.string() + ":2: attempt to call global 'nofunc' (a nil value)");
  state->SetTop(0);

  const fs::path missing = dir / "missing.lua";
  EXPECT_EQ(state->DoFile(missing.c_str(), eChunkSource::Game), 1);
  EXPECT_EQ(ErrorText(), "cannot open " + missing.string());
}

TEST_F(LuaStackTest, FunctionCallsPushArgumentsInOrderAndReturnTheResultSlot) {
  ASSERT_EQ(state->DoString("function pair() return 7, 8 end "
                            "function fail() local x = nil return x.y end "
                            "function echo(n, b, p, t) return n + 1, b, p, t.x end"),
            0);
  state->PushInteger(1);  // something below, to see where the results land

  // -1 keeps all results. The returned slot is the first of them: above the 1 at index 1, 7 lands
  // at 2 and 8 at 3.
  LuaStackSlot pair = LuaFunctionCall(state->GetGlobal("pair")).Run(-1);
  EXPECT_EQ(pair.GetIndex(), 2);
  EXPECT_EQ(pair.GetInteger(), 7);
  EXPECT_EQ(state->Stack(3).GetInteger(), 8);
  EXPECT_EQ(state->GetTop(), 3);

  // A failed call also returns a slot, holding the error message where the result would be. A
  // caller has to look at its type to notice.
  LuaStackSlot failed = LuaFunctionCall(state->GetGlobal("fail")).Run();
  EXPECT_EQ(failed.GetIndex(), 4);
  ASSERT_TRUE(failed.IsString());
  EXPECT_NE(std::string(failed.GetString()).find("attempt to index local 'x' (a nil value)"), std::string::npos);
  EXPECT_EQ(state->GetTop(), 4);

  int payload = 0;
  ASSERT_EQ(state->DoString("return {x = 'field'}"), 0);
  LuaObject table(state->StackTop());
  // The handle keeps the table alive after it has left the stack.
  state->Pop();
  // The order of << is the parameter order: n = 41, b = true, p = &payload, t = table. echo
  // returns 42, true, the pointer and 'field' in consecutive slots starting at echoed.
  LuaStackSlot echoed = (LuaFunctionCall(state->GetGlobal("echo")) << 41 << true << &payload << table).Run(4);
  EXPECT_EQ(echoed.GetInteger(), 42);
  EXPECT_TRUE(state->Stack(echoed.GetIndex() + 1).GetBoolean());
  EXPECT_EQ(state->Stack(echoed.GetIndex() + 2).GetUserData(), &payload);
  EXPECT_STREQ(state->Stack(echoed.GetIndex() + 3).GetString(), "field");
}

}  // namespace
