// Developer states: the value dump, its sinks, the clock and the process helpers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/script/lua_state.h"
#include "engine/script/lua_state_out_file.h"
#include "tests/script/lua_test_util.h"
#include "tests/support/temp_sweep.h"

namespace fs = std::filesystem;
using LuaPlus::LuaObject;
using LuaPlus::LuaState;

namespace {

// Binary mode keeps each \r\n as written. A file that is missing gives an empty string, which lets
// a caller poll for one that has yet to appear.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a developer state and an empty dump folder named after the test.
class DevStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state = LuaState::Create(true);
    ASSERT_NE(state, nullptr);
    // A value left on the stack means that setting up the state went wrong, and the top one is
    // printed as the reason.
    ASSERT_EQ(state->GetTop(), 0) << lua_tostring(state->GetCState(), -1);
    m_Folder = testsupport::TestTempPath(std::string("dump_") +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name is the same on every run, so leftovers of an earlier run have to go first.
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    LuaState::SetDumpFolder(m_Folder.string());
  }
  void TearDown() override {
    LuaState::Destroy(state);
    // The dump folder is a static setting that outlives the state, so it is cleared for whatever
    // runs next.
    LuaState::SetDumpFolder("");
    fs::remove_all(m_Folder);
  }

  // Runs a chunk and gives its first result as text ("nil" for nil).
  std::string Run(const std::string& chunk) {
    // With the stack emptied first, the chunk's first result is at index 1.
    state->SetTop(0);
    if (state->DoString(chunk.c_str()) != 0) return "error: " + std::string(lua_tostring(state->GetCState(), -1));
    if (state->GetTop() == 0 || lua_isnil(state->GetCState(), 1)) return "nil";
    size_t size = 0;
    // Numbers convert to text here but booleans do not and come out as "(not text)", which is why
    // many chunks below use tostring. Passing the size keeps zero bytes inside a string.
    const char* text = lua_tolstring(state->GetCState(), 1, &size);
    return text ? std::string(text, size) : "(not text)";
  }

  kl3test::LogCapture log;
  LuaState* state = nullptr;
  fs::path m_Folder;
};

// The target ':string' makes the call return the dump as its result. In the string case Lua reads
// \200 as a decimal escape, byte 0xC8, and the dump writes it as \xc8; the quote and the backslash
// are escaped too. A nil value gives empty text rather than nil, which Run would show as "nil".
TEST_F(DevStateTest, ValuesAreDumpedAsLuaText) {
  const struct {
    const char* call;
    const char* text;
  } kCases[] = {
      {"LuaDumpObject(':string', 't', {1, 2, x = 3})", "t = {\r\n\t1,\r\n\t2, \r\n\tx = 3,\r\n}\r\n\r\n\r\n"},
      // The array form needs entries 1 and 2.
      {"LuaDumpObject(':string', 't', {[1] = 'a'})", "t = {\r\n\t[1] = \"a\",\r\n}\r\n\r\n\r\n"},
      // Sorted: numbers, then strings by byte; bare names, bracketed others.
      {"LuaDumpObject(':string', 't', {['a b'] = 1, ab1 = 2, [7] = 3, _x = 4})",
       "t = {\r\n\t[7] = 3,\r\n\t_x = 4,\r\n\t[\"a b\"] = 1,\r\n\tab1 = 2,\r\n}\r\n\r\n\r\n"},
      {"LuaDumpObject(':string', 's', 'a\\nb\\200\"\\\\')", "s = \"a\\nb\\xc8\\\"\\\\\"\r\n"},
      {"LuaDumpObject(':string', 'n', 0.5)", "n = 0.5\r\n"},
      {"LuaDumpObject(':string', 9, true)", "[9] = true\r\n"},
      {"LuaDumpObject(':string', 't', {a = {1, 2}})",
       "t = {\r\n\ta = \r\n\t{\r\n\t\t1,\r\n\t\t2,\r\n\t},\r\n}\r\n\r\n\r\n"},
      // A limit of 0 puts everything on one line.
      {"LuaDumpObject(':string', 't', {1, 2}, true, 0, 0)", " t = { 1, 2,}"},
      {"LuaDumpObject(':string', 't', nil)", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(Run(std::string("return ") + c.call), c.text) << c.call;
}

TEST_F(DevStateTest, FunctionsAreCommentsOnlyWithTheirFlag) {
  const std::string chunk = std::string(11, '\n') + "function f() end";
  ASSERT_EQ(state->DoBuffer(chunk.data(), chunk.size(), "@tools/probe.lua", LuaPlus::eChunkSource::Game), 0);
  EXPECT_EQ(Run("return LuaDumpObject(':string', 'f', f, true, 0, -1, true)"),
            "-- f = '!!!FUNCTION!!! @tools/probe.lua 12'\r\n");
  // Without the flag a function on its own gives empty text, and inside a table its entry is
  // dropped while the others stay.
  EXPECT_EQ(Run("return LuaDumpObject(':string', 'f', f)"), "");
  EXPECT_EQ(Run("return LuaDumpObject(':string', 't', {g = f, n = 1}, true, 0, -1, true)"),
            "t = {\r\n-- g = '!!!FUNCTION!!! @tools/probe.lua 12'\r\n,\r\n\tn = 1,\r\n}\r\n\r\n\r\n");
  EXPECT_EQ(Run("return LuaDumpObject(':string', 't', {g = f, n = 1})"), "t = {\r\n\tn = 1,\r\n}\r\n\r\n\r\n");
}

TEST_F(DevStateTest, GlobalsLeaveOutTheGlobalsTable) {
  ASSERT_EQ(state->DoString("answer = 42"), 0);
  LuaPlus::LuaStateOutString out;
  EXPECT_TRUE(state->WriteGlobals(out, LuaPlus::eDumpFlags::Sort, -1));
  const std::string text = out.GetBuffer();
  EXPECT_NE(text.find("answer = 42\r\n"), std::string::npos);
  EXPECT_NE(text.find("string = {"), std::string::npos);
  // The globals table holds itself under _G, so writing that entry would dump the table inside
  // itself.
  EXPECT_EQ(text.find("_G = "), std::string::npos);
}

TEST_F(DevStateTest, FileTargetsStayInsideTheDumpFolder) {
  // A leading '+' appends instead of replacing. Each dump to a file ends with one more \n than the
  // same dump to ':string', hence the bare \n before "u" and at the end.
  EXPECT_EQ(Run("LuaDumpObject('dump.lua', 't', {1, 2}) LuaDumpObject('+dump.lua', 'u', 5)"), "nil");
  EXPECT_EQ(ReadAll(m_Folder / "dump.lua"), "t = {\r\n\t1,\r\n\t2,\r\n}\r\n\r\n\r\n\nu = 5\r\n\n");
  EXPECT_EQ(Run("marker = 'here' LuaDumpGlobals('globals.lua')"), "nil");
  const std::string globals = ReadAll(m_Folder / "globals.lua");
  EXPECT_NE(globals.find("marker = \"here\"\r\n"), std::string::npos);
  EXPECT_EQ(globals.find("LuaDumpGlobals"), std::string::npos);  // functions only with their flag
  // Covers a step to the parent, an absolute path, a parent step behind the '+', and one hidden
  // behind a subfolder. Each must be refused with exactly one error.
  for (const char* name : {"../outside.lua", "/tmp/kl3_outside.lua", "+../outside.lua", "sub/../../outside.lua"}) {
    log.Clear();
    EXPECT_EQ(Run(std::string("return LuaDumpObject('") + name + "', 'x', 1)"), "nil") << name;
    EXPECT_EQ(log.At(util::MSG_ERROR).size(), 1u) << name;
  }
  EXPECT_FALSE(fs::exists(m_Folder.parent_path() / "outside.lua"));
  EXPECT_FALSE(fs::exists("/tmp/kl3_outside.lua"));
  // A target that cannot be opened writes nothing.
  EXPECT_EQ(Run("return LuaDumpObject('missing/x.lua', 'x', 1)"), "nil");
  EXPECT_FALSE(fs::exists(m_Folder / "missing"));
  LuaState::SetDumpFolder("");
  // Run gives "nil" for a successful file dump too, so only the look at the disk below proves that
  // nothing was written without a dump folder.
  EXPECT_EQ(Run("return LuaDumpObject('dump2.lua', 'x', 1)"), "nil");
  EXPECT_FALSE(fs::exists(m_Folder / "dump2.lua"));
}

TEST_F(DevStateTest, StreamsAndTheDebuggerOutputAreTargets) {
  const std::string path = (m_Folder / "stream.lua").string();
  // The chunk closes the stream itself, so the text has reached the file before it is read back.
  EXPECT_EQ(Run("local f = io.open('" + path + "', 'w') LuaDumpObject(f, 'a', 1) LuaDumpGlobals(f) f:close()"), "nil");
  const std::string text = ReadAll(path);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(text.rfind("a = 1\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("math = {"), std::string::npos);
  // A table and a number are no targets; the calls must return quietly and let the script go on.
  EXPECT_EQ(Run("LuaDumpObject('@', 'a', 1) LuaDumpObject({}, 'a', 1) LuaDumpGlobals(7) return 'went on'"), "went on");
}

TEST_F(DevStateTest, CWritersReportTargetsThatCannotBeOpened) {
  const LuaObject value = state->GetGlobal("string");
  LuaObject key(state);
  key.AssignInteger(state, 1);
  // The folder "no" does not exist, so opening the file fails and each writer returns false. The
  // '@' target needs no file and succeeds.
  const std::string missing = (m_Folder / "no" / "such.lua").string();
  EXPECT_FALSE(state->WriteGlobalsToFile(missing.c_str(), 0, -1));
  EXPECT_FALSE(state->WriteObjectToFile(missing.c_str(), key, value, 0, 0, -1));
  EXPECT_FALSE(state->WriteNamedObjectToFile(missing.c_str(), "s", value, 0, 0, -1));
  EXPECT_TRUE(state->WriteObjectToFile("@", key, value, 0, 0, -1));
}

TEST_F(DevStateTest, KeysThatCannotBeOrderedRaiseTheLanguageError) {
  // Sorting has to compare the two keys, and Lua has no order for booleans or tables. The second
  // result of pcall is the error message.
  EXPECT_EQ(Run("return select(2, pcall(LuaDumpObject, ':string', 't', {[true] = 1, [false] = 2}))"),
            "attempt to compare two boolean values");
  EXPECT_EQ(Run("return select(2, pcall(LuaDumpObject, ':string', 't', {[{}] = 1, [{}] = 2}))"),
            "attempt to compare two table values");
  // Unsorted, nothing is compared.
  EXPECT_NE(Run("return LuaDumpObject(':string', 't', {[true] = 1, [false] = 2}, false)").find("= 1"),
            std::string::npos);
}

TEST_F(DevStateTest, AFormattedWriteHookWritesItsOwnTable) {
  // The hook replaces the table's text only: the dump still writes "t = " before it and the line
  // end after it. The two tabs come from LuaFileIndent, and the hook is handed the depth, the sort
  // choice and the function flag.
  EXPECT_EQ(Run("local t = setmetatable({}, {FormattedWrite = function(sink, tbl, sort, d, m, fns)"
                "  LuaFilePrint(sink, '<%d:%s:%s>', d, tostring(sort), tostring(fns)) LuaFileIndent(sink, 2) end})"
                "return LuaDumpObject(':string', 't', t, false)"),
            "t = <0:false:false>\t\t\r\n");
  // The helpers accept only a sink of a hook under way.
  EXPECT_EQ(Run("LuaFilePrint(nil, 'x') LuaFileIndent({}, 3) return 'went on'"), "went on");
}

TEST(LuaStateOutFile, SinksTakeAnyLengthAndClampTheirTabs) {
  LuaPlus::LuaStateOutString out;
  EXPECT_STREQ(out.GetBuffer(), "");
  const std::string longText(5000, 'y');
  // The result has 5002 characters, so the sink must not cut at some fixed buffer size.
  out.Print("%s|%d", longText.c_str(), 7);
  EXPECT_EQ(out.GetBuffer(), longText + "|7");
  LuaPlus::LuaStateOutString tabs;
  // One call writes at most 499 tabs, and a negative count writes none, so both calls together
  // leave 499.
  tabs.Indent(600);
  tabs.Indent(-4);
  EXPECT_EQ(std::string(tabs.GetBuffer()), std::string(499, '\t'));

  const fs::path path = testsupport::TestTempPath("sink.txt");
  LuaPlus::LuaStateOutFile file;
  ASSERT_TRUE(file.Open(path.c_str()));
  file.Print("one");
  ASSERT_TRUE(file.Open(("+" + path.string()).c_str()));  // closes the first, appends
  file.Print("two");
  file.Close();
  EXPECT_EQ(ReadAll(path), "onetwo");
  EXPECT_FALSE(file.Open("/nonexistent-folder/x.txt"));
  // This test has no fixture folder to clear, so it removes its own file.
  fs::remove(path);
}

// By shell rules, "1>&2 2>&1" leaves both streams on the original error stream. Reading "err" back
// therefore shows that popen itself joins errors to the pipe when the command asks for it; with
// "1>&2" alone nothing arrives.
TEST_F(DevStateTest, PopenReadsOutputAndMergesErrorsOnRequest) {
  const struct {
    const char* command;
    const char* output;
  } kCases[] = {
      {"echo out", "out\n"},
      {"echo err 1>&2", ""},
      {"echo err 1>&2 2>&1", "err\n"},
      {"echo out; echo err 1>&2 2>&1", "out\nerr\n"},
  };
  for (const auto& c : kCases) {
    // Long brackets pass the command to Lua without any escaping.
    EXPECT_EQ(Run(std::string("local f = io.popen([[") + c.command + "]], 'r') local t = f:read('*a') "
                  "assert(f:close()) return t"),
              c.output)
        << c.command;
  }
  // A mode other than plain reading or writing is refused with nil, a message that starts with the
  // command, and the error number.
  EXPECT_EQ(Run("local f, message, code = io.popen('echo x', 'rw') return tostring(f) .. '|' .. message .. '|' .. code"),
            "nil|echo x: Invalid argument|22");

  const fs::path written = m_Folder / "written.txt";
  EXPECT_EQ(Run("local f = io.popen([[cat > '" + written.string() + "']], 'w') f:write('typed') return f:close()"),
            "(not text)");  // true
  // Closing does not wait for the command.
  for (int i = 0; i < 200 && ReadAll(written) != "typed"; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above gives the command up to 200 waits of 10 ms, about two seconds, to finish
  // writing.
  EXPECT_EQ(ReadAll(written), "typed");
}

TEST_F(DevStateTest, ExecuteGivesTheExitCode) {
  // The result is the plain exit code: a raw wait status would give 768 for "exit 3". A shell
  // reports 127 for a command it cannot find.
  const struct {
    const char* command;
    const char* code;
  } kCases[] = {{"true", "0"}, {"exit 3", "3"}, {"kl3-no-such-command-here", "127"}, {"echo hidden", "0"}};
  for (const auto& c : kCases)
    EXPECT_EQ(Run(std::string("return tostring(os.execute([[") + c.command + "]]))"), c.code) << c.command;
  // Without a command, a nonzero answer says that a shell is available.
  EXPECT_EQ(Run("return tostring(os.execute() ~= 0)"), "true");
}

TEST_F(DevStateTest, TheClockCountsSeconds) {
  // The wait is 0.3 seconds, so a clock in milliseconds would give about 300 and fail the upper
  // bound. The bounds are wide to allow for a slow machine.
  EXPECT_EQ(Run("local a = GetTickCount() os.execute('sleep 0.3') local d = GetTickCount() - a "
                "return tostring(d > 0.25 and d < 2)"),
            "true");
}

// A state created with false must lack the dump functions and the clock, and also the standard os
// and io libraries.
TEST(LuaLibraryAdditions, GameStatesHaveNone) {
  LuaState* game = LuaState::Create(false);
  ASSERT_NE(game, nullptr);
  for (const char* name : {"GetTickCount", "LuaDumpObject", "LuaDumpGlobals", "LuaDumpFile", "os", "io"})
    EXPECT_TRUE(game->GetGlobal(name).IsNil()) << name;
  LuaState::Destroy(game);
}

}  // namespace
