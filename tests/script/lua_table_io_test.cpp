// The Lua table writer's text, its escaping, and reading such text back with
// the cursor reader in a state that can do nothing but build tables.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "engine/script/lua_table_iterator.h"
#include "engine/script/read_lua.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/memory_file.h"
#include "tests/script/script_fixture.h"

namespace {

using script::ReadLua;
using script::WriteLua;

// Checks the text WriteLua produces and what ReadLua makes of such text. The writer tests run
// small programs against a memory file through Written and compare the whole output, while the
// file tests look at what reaches the disk and the log. The reader tests go through a cursor: a
// file is opened, tables are entered and left in matching pairs, and getters read fields of the
// current table or hand back the caller's default. The last tests run text that calls functions,
// loops forever or eats memory, and then a large save that must still load.
util::MemoryFile* Memory(WriteLua& w) { return static_cast<util::MemoryFile*>(w.GetFile()); }

std::string TextOf(WriteLua& w) {
  util::MemoryFile* file = Memory(w);
  return std::string(reinterpret_cast<const char*>(file->Data()), file->Size());
}

// What a writer program puts into a fresh memory file.
std::string Written(const std::function<void(WriteLua&)>& program, bool tabs = true) {
  // Tabs are chosen before the file is opened, so they hold from the first line. TextOf copies the
  // bytes into a string of its own, so the result does not depend on the writer, which ends with
  // this function.
  WriteLua w;
  w.SetTabs(tabs);
  w.OpenMemory();
  program(w);
  return TextOf(w);
}

TEST(WriteLuaText, LinesAndIndentation) {
  // EndTable's flag decides between "}," and "}", and closing at depth 0 leaves the depth at 0. A
  // null and an empty name both give a bare brace. One level is one tab or three spaces, so x at
  // depth 2 without tabs gets six spaces. Printf adds neither indentation nor a line end, while
  // WriteLine adds both, which is why the tab of "-- note" lands in the middle of a line.
  const struct {
    const char* what;
    std::function<void(WriteLua&)> program;
    bool tabs;
    std::string text;
  } cases[] = {
      {"unnamed at depth 0", [](WriteLua& w) { w.BeginTable(nullptr); w.EndTable(true); }, true, "{\n},\n"},
      {"empty name", [](WriteLua& w) { w.BeginTable(""); w.EndTable(false); }, true, "{\n}\n"},
      {"end at depth 0", [](WriteLua& w) { w.EndTable(false); w.EndTable(true); }, true, "}\n},\n"},
      {"named at depth 1",
       [](WriteLua& w) { w.BeginTable(nullptr); w.BeginTable("Keywords"); w.WriteInt("Val", 3); w.EndTable(true); },
       true, "{\n\tKeywords =\n\t{\n\t\tVal = 3,\n\t},\n"},
      {"spaces at depth 2",
       [](WriteLua& w) { w.BeginTable("A"); w.BeginTable(nullptr); w.WriteInt("x", -7); },
       false, "A =\n{\n   {\n      x = -7,\n"},
      {"numbers",
       [](WriteLua& w) {
         // Floats are written with six decimals, so 0.1f comes out as 0.100000 and its binary tail
         // is lost. Only values that fit six decimals can be compared exactly after a round trip.
         w.WriteFloat("x", 0.1f);
         w.WriteFloat("y", 1.5f);
         w.WriteUInt("u", 4294967295u);
         w.WriteUInt64("big", 18446744073709551615ull);
         w.WriteInt64("neg", INT64_MIN);
         w.WriteVec2("p", math::Vec2(1.0f, -2.5f));
         w.WriteVec4("c", math::Vec4(0.0f, 0.25f, 0.5f, 1.0f));
       },
       true,
       "x = 0.100000,\ny = 1.500000,\nu = 4294967295,\nbig = 18446744073709551615,\nneg = -9223372036854775808,\n"
       "p = { 1.000000, -2.500000 },\nc = { 0.000000, 0.250000, 0.500000, 1.000000 },\n"},
      {"raw text",
       [](WriteLua& w) { w.BeginTable("T"); w.Printf("{ %d, %d }, ", 1, 2); w.WriteLine("-- %s", "note"); },
       true, "T =\n{\n{ 1, 2 }, \t-- note\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Written(c.program, c.tabs), c.text) << c.what;

  // Past 255 levels the indentation stays at 255.
  const std::string deep = Written([](WriteLua& w) {
    // The tables stay open, so the field is written at depth 300, well past the cap.
    for (int i = 0; i < 300; ++i) w.BeginTable(nullptr);
    w.WriteInt("deep", 1);
  });
  // The leading line break makes the count exact: with 256 tabs the character before the last 255
  // would be a tab and the comparison would fail.
  const std::string tail = "\n" + std::string(255, '\t') + "deep = 1,\n";
  // The sizes are unsigned, so a text shorter than the tail would wrap the subtraction in substr
  // to a huge position.
  ASSERT_GT(deep.size(), tail.size());
  EXPECT_EQ(deep.substr(deep.size() - tail.size()), tail);
}

TEST(WriteLuaText, StringsAndKeysAreEscaped) {
  // Control bytes use three decimal digits because a digit may follow: the zero byte before '1'
  // becomes \000 and then 1, where a short \0 would swallow the 1 and read back as byte 1. UTF-8
  // bytes pass unchanged. A key stays bare if it is a plain name, stays as it is if the whole of
  // it is a bracketed integer, and is otherwise quoted in brackets, as reserved words and "[3]] =
  // 1 x" are.
  const struct {
    std::string key;
    std::string value;
    std::string line;
  } cases[] = {
      {"Path", "C:\\a\"b", "Path = \"C:\\\\a\\\"b\",\n"},
      {"Text", "one\ntwo\r\n", "Text = \"one\\ntwo\\r\\n\",\n"},
      {"Ctl", std::string("a\0" "1\x01\t\x7f", 6), "Ctl = \"a\\0001\\001\\t\\127\",\n"},
      {"Utf", "h\xc3\xa9", "Utf = \"h\xc3\xa9\",\n"},
      {"Level 1", "x", "[\"Level 1\"] = \"x\",\n"},
      {"end", "x", "[\"end\"] = \"x\",\n"},
      {"continue", "x", "[\"continue\"] = \"x\",\n"},
      {"[3]", "x", "[3] = \"x\",\n"},
      {"[-3]", "x", "[-3] = \"x\",\n"},
      {"[3]] = 1 x", "x", "[\"[3]] = 1 x\"] = \"x\",\n"},
      {"1abc", "x", "[\"1abc\"] = \"x\",\n"},
      {"", "x", "[\"\"] = \"x\",\n"},
      {"_ok9", "", "_ok9 = \"\",\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written([&](WriteLua& w) { w.WriteString(c.key, c.value); }), c.line) << c.key;
  }
  // Table names follow the same key rules as fields.
  EXPECT_EQ(Written([](WriteLua& w) { w.BeginTable("my table"); }), "[\"my table\"] =\n{\n");
  // UTF-16 input is turned into UTF-8 before it is written, so U+00E9 becomes the bytes C3 A9, and
  // the quote and line break are escaped as in WriteString.
  EXPECT_EQ(Written([](WriteLua& w) { w.WriteStringW("W", u"\u00e9\"\n"); }), "W = \"\xc3\xa9\\\"\\n\",\n");
}

TEST(WriteLuaText, LongStringsAreDroppedWithTheirKey) {
  kl3test::LogCapture log;
  // The longest value that is still accepted; the message below gives 14951 bytes for one more, so
  // the limit is 14950.
  const std::string limit(WriteLua::kMaxStringLength, 'a');
  EXPECT_EQ(Written([&](WriteLua& w) { w.WriteString("s", limit); }), "s = \"" + limit + "\",\n");
  EXPECT_TRUE(log.At(util::MSG_WARNING).empty());
  EXPECT_EQ(Written([&](WriteLua& w) { w.WriteString("s", limit + "a"); }), "");
  // The drop is reported, naming the key.
  const std::vector<std::string> warnings = log.At(util::MSG_WARNING);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("value of s is 14951 bytes long"), std::string::npos) << warnings[0];
  // The limit is on the value as given, so escaping cannot push it over.
  const std::string quotes(WriteLua::kMaxStringLength, '"');
  // Each quote becomes two characters, and the frame adds eight: five for the key, the equals sign
  // and the opening quote, three for the closing quote, the comma and the line break. That is 2 *
  // 14950 + 8 = 29908.
  EXPECT_EQ(Written([&](WriteLua& w) { w.WriteString("s", quotes); }).size(), 2 * quotes.size() + 8);
}

TEST(WriteLuaFile, NothingIsWrittenWithoutAnOpenFile) {
  kl3test::LogCapture log;
  testutil::TempDir dir;
  WriteLua idle;
  idle.WriteInt("x", 1);  // no file: nothing to crash on
  idle.Close();

  WriteLua w;
  ASSERT_TRUE(w.Open(dir / "out.lua"));
  // A second Open is refused with a warning and the first file stays in use, so the table below
  // still goes to out.lua.
  EXPECT_FALSE(w.Open(dir / "other.lua"));
  w.BeginTable("T");
  w.WriteInt("x", 1);
  w.EndTable(false);
  // The file is closed before its text is read from disk. The write after it must leave no trace
  // in out.lua.
  w.Close();
  w.WriteInt("late", 2);
  EXPECT_EQ(testutil::TempDir::Read(dir / "out.lua"), "T =\n{\n\tx = 1,\n}\n");
  // The one warning is the refused Open, so the writes without a file, before and after, were
  // silent.
  EXPECT_EQ(log.At(util::MSG_WARNING).size(), 1u);

  WriteLua broken;
  EXPECT_FALSE(broken.Open(dir / "no/such/folder/out.lua"));
  broken.WriteInt("x", 1);
  EXPECT_FALSE(broken.Open(dir / "out2.lua"));  // the failed file stays attached
  const std::vector<std::string> warnings = log.At(util::MSG_WARNING);
  // The log has gathered warnings since the start of the test: the refused second Open, the folder
  // that does not exist, and the Open on the writer whose first attempt failed.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("WriteLua file already open: unable to open at " + (dir / "other.lua")), std::string::npos);
  EXPECT_NE(warnings[1].find("Unable to open WriteLua file at "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "out2.lua"));
}

// OpenText always uses the same file name, so a second call in a test replaces the earlier text.
// The relative name works because the base fixture makes its own temporary folder the current
// directory.
class ReadLuaTest : public kl3test::ScriptFileTest {
 protected:
  // Opens the text as a file of the test's folder.
  bool OpenText(ReadLua& r, const std::string& text) {
    WriteFile("saved.lua", text);
    return r.Open("saved.lua", 0);
  }
};

TEST_F(ReadLuaTest, WrittenValuesReadBackExactly) {
  // Holds the zero byte, quotes, control characters and bytes that are not valid UTF-8, so a value
  // has to survive as plain bytes of known length.
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
  const std::string hostile[] = {
      everyByte, "\"; Saved = nil; x = \"", "]]--[[", "back\\slash\\", "line\nbreak\r\n", "", "h\xc3\xa9",
  };
  WriteLua w;
  w.OpenMemory();
  w.BeginTable("Saved");
  w.WriteInt("min", INT_MIN);
  w.WriteInt("max", INT_MAX);
  w.WriteUInt("umax", UINT_MAX);
  w.WriteInt64("clock", -4102444800ll);
  // This is 2^53 + 1, the first whole number a double cannot hold. The text keeps all its digits,
  // and the loss to 9007199254740992 happens when Lua reads it.
  w.WriteInt64("huge", 9007199254740993ll);
  w.WriteFloat("f", -1234.5f);
  w.WriteFloat("nan", NAN);
  w.WriteFloat("inf", INFINITY);
  w.WriteVec2("v", math::Vec2(0.25f, -8.0f));
  w.WriteInt("end", 1);
  w.WriteInt("a key\n\"x\"", 2);
  w.BeginTable("Items");
  for (size_t i = 0; i < std::size(hostile); ++i) {
    w.BeginTable(nullptr);
    w.WriteString("Text", hostile[i]);
    w.WriteInt("Index", static_cast<int>(i));
    w.EndTable(true);
  }
  w.EndTable(true);
  w.WriteInt("after", 5);
  w.EndTable(false);

  ReadLua r;
  // The reader is given the writer's own memory file, so the writer is kept open and in scope
  // here.
  ASSERT_TRUE(r.OpenMemory(Memory(w), 0)) << TextOf(w);
  ASSERT_TRUE(r.EnterTable("Saved"));
  int i = 0;
  uint32_t u = 0;
  float f = 0.0f;
  math::Vec2 v;
  r.GetInt("min", i, 0);
  // The default passed to each getter differs from the value expected, so a field that was not
  // found cannot pass for one that was.
  EXPECT_EQ(i, INT_MIN);
  r.GetInt("max", i, 0);
  EXPECT_EQ(i, INT_MAX);
  r.GetUInt("umax", u, 0);
  EXPECT_EQ(u, UINT_MAX);
  // Wider than 32 bits, whole; past 2^53 the number is the nearest double.
  double d = 0.0;
  r.GetDouble("clock", d, 0.0);
  EXPECT_EQ(d, -4102444800.0);
  r.GetDouble("huge", d, 0.0);
  EXPECT_EQ(d, 9007199254740992.0);
  r.GetDouble("Items", d, 3.5);
  EXPECT_EQ(d, 3.5) << "a table is no number";
  r.GetFloat("f", f, 0.0f);
  EXPECT_EQ(f, -1234.5f);
  // Non-finite numbers load (and saturate) instead of breaking the file.
  r.GetFloat("nan", f, 7.0f);
  // The default of 7 does not appear: the field exists and counts as a number, so NaN turns into 0
  // and infinity into the largest float.
  EXPECT_EQ(f, 0.0f);
  r.GetFloat("inf", f, 7.0f);
  EXPECT_EQ(f, FLT_MAX);
  r.GetVec2("v", v, math::Vec2());
  EXPECT_TRUE(v.x == 0.25f && v.y == -8.0f);
  r.GetInt("end", i, 0);
  EXPECT_EQ(i, 1);
  r.GetInt("a key\n\"x\"", i, 0);
  EXPECT_EQ(i, 2);
  r.GetInt("after", i, 0);
  EXPECT_EQ(i, 5);

  ASSERT_TRUE(r.EnterTable("Items"));
  ASSERT_EQ(r.GetCount(), static_cast<int>(std::size(hostile)));
  // Indices start at 0, one below Lua's own. LeaveTable brings the cursor back to Items; without
  // it the next index would be looked up inside the item just read.
  for (int k = 0; k < r.GetCount(); ++k) {
    ASSERT_TRUE(r.EnterTableIndex(k));
    std::string text;
    r.GetString("Text", text, "(missing)");
    EXPECT_EQ(text, hostile[k]) << k;
    r.GetInt("Index", i, -1);
    EXPECT_EQ(i, k);
    EXPECT_TRUE(r.LeaveTable());
  }
  // Only Saved was defined: no string broke out to assign a global.
  int globals = 0;
  // The count can be this strict because the reader's state has no library tables or functions
  // among its globals.
  for (LuaPlus::LuaTableIterator it(r.GetState()->GetGlobals()); it.IsValid(); it.Next()) ++globals;
  EXPECT_EQ(globals, 1);
}

TEST_F(ReadLuaTest, FilesOfTheEarlierFormReadBack) {
  ReadLua r;
  ASSERT_TRUE(OpenText(r, "Saved =\n{\n\tPath = \"C:/games/x\",\n\tQuote = \"say \\\"hi\\\"\",\n\tCount = 3,\n}\n"));
  ASSERT_TRUE(r.EnterTable("Saved"));
  std::string path, quote;
  int count = 0;
  r.GetString("Path", path, "");
  r.GetString("Quote", quote, "");
  r.GetInt("Count", count, 0);
  EXPECT_EQ(path, "C:/games/x");
  EXPECT_EQ(quote, "say \"hi\"");
  EXPECT_EQ(count, 3);
  // A number reads as its text, a string is no number.
  r.GetString("Count", path, "");
  EXPECT_EQ(path, "3");
  r.GetInt("Path", count, -1);
  EXPECT_EQ(count, -1);
}

TEST_F(ReadLuaTest, CursorEntersAndLeavesTables) {
  ReadLua r;
  ASSERT_TRUE(OpenText(r, "List = { {a = 1}, {a = 2}, 'text', name = 'x' }\nValue = 4"));
  EXPECT_FALSE(r.EnterTable("Value"));
  EXPECT_FALSE(r.EnterTable("Nothing"));
  ASSERT_TRUE(r.EnterTable("List"));
  // GetCount takes in named fields too: three list entries and name make 4.
  EXPECT_EQ(r.GetCount(), 4);
  int a = 0;
  ASSERT_TRUE(r.EnterTableIndex(1));
  r.GetInt("a", a, 0);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(r.GetCount(), 1);
  ASSERT_TRUE(r.LeaveTable());
  // Not a table, past the end, negative: refused, and the reader stays put.
  for (int index : {2, 4, 5, -1, INT_MAX}) {
    EXPECT_FALSE(r.EnterTableIndex(index)) << index;
    EXPECT_EQ(r.GetCount(), 4) << index;
  }
  EXPECT_FALSE(r.EnterTable("name"));
  EXPECT_EQ(r.GetCount(), 4);
  ASSERT_TRUE(r.LeaveTable());
  EXPECT_FALSE(r.LeaveTable());
  // Back on the globals: a global table can be entered again.
  ASSERT_TRUE(r.EnterTable("List"));
  EXPECT_TRUE(r.LeaveTable());

  // Every enter is paid back by its leave: the stack does not creep.
  const int top = r.GetState()->GetTop();
  for (int k = 0; k < 2000; ++k) {
    ASSERT_TRUE(r.EnterTable("List"));
    ASSERT_TRUE(r.EnterTableIndex(0));
    EXPECT_FALSE(r.EnterTable("missing"));
    ASSERT_TRUE(r.LeaveTable());
    ASSERT_TRUE(r.LeaveTable());
  }
  EXPECT_EQ(r.GetState()->GetTop(), top);
}

TEST_F(ReadLuaTest, AReaderWithoutAFileGivesDefaults) {
  ReadLua r;
  int i = 0;
  std::string s;
  EXPECT_FALSE(r.EnterTable("x"));
  EXPECT_FALSE(r.EnterTableIndex(0));
  EXPECT_FALSE(r.LeaveTable());
  // Without a state the count is 0, so a loop over the entries simply does not run.
  EXPECT_EQ(r.GetCount(), 0);
  r.GetInt("x", i, 7);
  r.GetString("x", s, "d");
  EXPECT_EQ(i, 7);
  EXPECT_EQ(s, "d");

  EXPECT_FALSE(r.Open("missing.lua", 0));
  EXPECT_EQ(Logged(util::MSG_ERROR, "\t Error loading script file missing.lua"), 1);
  EXPECT_FALSE(r.OpenMemory(nullptr, 0));
}

TEST_F(ReadLuaTest, UnsignedFieldsSaturate) {
  ReadLua r;
  ASSERT_TRUE(OpenText(r, "T = { big = 5e9, neg = -1, nan = 0/0, top = 4294967295, mid = 3000000000.7 }"));
  ASSERT_TRUE(r.EnterTable("T"));
  // Values are clamped, not wrapped: 5e9 gives 4294967295 and -1 gives 0. NaN gives 0, the
  // fraction of 3000000000.7 is cut off, and only the absent key yields the default of 17.
  const struct {
    const char* key;
    uint32_t value;
  } cases[] = {{"big", UINT_MAX}, {"neg", 0}, {"nan", 0}, {"top", UINT_MAX}, {"mid", 3000000000u}, {"none", 17}};
  for (const auto& c : cases) {
    // Starts at 1, which no case expects, so a getter that leaves its output untouched fails.
    uint32_t u = 1;
    r.GetUInt(c.key, u, 17);
    EXPECT_EQ(u, c.value) << c.key;
  }
}

TEST_F(ReadLuaTest, SavedTextCanOnlyBuildTables) {
  // Each text calls a library function the reader's state lacks, so it stops with an error and
  // Open fails, even where a plain table assignment follows.
  const char* refused[] = {
      "print('x') T = {}", "dofile('other.lua') T = {}", "T = { n = #tostring(1) }", "T = string.rep('a', 9)",
  };
  for (const char* text : refused) {
    // Cleared each round, so the counts below belong to this text alone.
    log.Clear();
    ReadLua r;
    EXPECT_FALSE(OpenText(r, text)) << text;
    EXPECT_EQ(Logged(util::MSG_SCRIPT, "print('x')"), 0) << "nothing may reach the log from the file";
    EXPECT_EQ(Logged(util::MSG_ERROR, "\t Error loading script file saved.lua"), 1) << text;
  }

  // Only a developer state runs precompiled chunks, from the game's own files; a saved file may not hold one.
  const std::string compiled = kl3test::Compile("T = { x = 1 }");
  WriteFile("saved.lua", compiled);
  ReadLua r;
  EXPECT_FALSE(r.Open("saved.lua", 0));
  // The same chunk goes in through memory, so both ways into the reader must refuse it.
  util::MemoryFile memory;
  memory.Open("memory", 0);
  memory.Write(compiled.data(), static_cast<uint32_t>(compiled.size()));
  EXPECT_FALSE(r.OpenMemory(&memory, 0));
  EXPECT_EQ(Logged(util::MSG_ERROR, "\t Error loading script file from memory"), 1);

  // saved.lua still holds the compiled chunk. The state made with false refuses it and T stays
  // nil; the one made with true runs it. The test destroys both states itself.
  LuaPlus::LuaState* content = script::ScriptHelper::CreateState(false);
  EXPECT_FALSE(script::ScriptHelper::DoFile(content, "saved.lua"));
  EXPECT_TRUE(script::ScriptHelper::GetGlobalTable(content, "T").IsNil());
  LuaPlus::LuaState::Destroy(content);
  LuaPlus::LuaState* developer = script::ScriptHelper::CreateState(true);
  EXPECT_TRUE(script::ScriptHelper::DoFile(developer, "saved.lua"));
  EXPECT_TRUE(script::ScriptHelper::GetGlobalTable(developer, "T").IsTable());
  LuaPlus::LuaState::Destroy(developer);
}

TEST_F(ReadLuaTest, HostileTextStopsAtItsBoundsWithOneLineAndDefaults) {
  // The allocating loop only writes slots 2 to 5, so old tables become garbage and the instruction
  // budget ends it. The doubling string needs 26 steps from one byte to 2^26 = 67108864, and the
  // growing table keeps all its entries, so these two meet the memory cap first.
  const struct {
    const char* what;
    const char* text;
    std::string logged;
  } cases[] = {
      {"endless loop", "T = { x = 1 } while true do end",
       "Saved Lua text ran past its instruction budget of 20000000: saved.lua"},
      {"endless loop that allocates", "T = { x = 1 } local i = 0 while true do i = i + 1 T[i % 4 + 2] = {} end",
       "Saved Lua text ran past its instruction budget of 20000000: saved.lua"},
      {"doubling string", "T = { x = 1 } local s = 'x' while true do s = s .. s end",
       "Saved Lua text ran past its memory cap of 67108864 bytes: saved.lua"},
      {"growing table", "T = { x = 1 } local t = {} local i = 1 while true do t[i] = i i = i + 1 end",
       "Saved Lua text ran past its memory cap of 67108864 bytes: saved.lua"},
  };
  for (const auto& c : cases) {
    log.Clear();
    ReadLua r;
    EXPECT_FALSE(OpenText(r, c.text)) << c.what;
    EXPECT_EQ(Logged(util::MSG_BADDATA, c.logged), 1) << c.what;
    // The two levels are added up so that the line about the bound stands in place of the usual
    // load error, not beside it.
    EXPECT_EQ(log.At(util::MSG_BADDATA).size() + log.At(util::MSG_ERROR).size(), 1u) << c.what;
    // T was assigned before the bound was hit, but the whole state is dropped, so nothing of a
    // half-run file can be read.
    EXPECT_EQ(r.GetState(), nullptr) << c.what;
    EXPECT_FALSE(r.EnterTable("T")) << c.what;
    int x = 0;
    r.GetInt("x", x, 5);
    EXPECT_EQ(x, 5) << c.what;
    // The same reader goes on to read a good file with fresh bounds.
    EXPECT_TRUE(OpenText(r, "T = { x = 2 }")) << c.what;
    ASSERT_TRUE(r.EnterTable("T"));
    r.GetInt("x", x, 5);
    EXPECT_EQ(x, 2) << c.what;
  }

  // Text in memory is held to the same bounds.
  util::MemoryFile memory;
  memory.Open("memory", 0);
  const std::string loop = "while true do end";
  memory.Write(loop.data(), static_cast<uint32_t>(loop.size()));
  log.Clear();
  ReadLua r;
  EXPECT_FALSE(r.OpenMemory(&memory, 0));
  EXPECT_EQ(Logged(util::MSG_BADDATA, "Saved Lua text ran past its instruction budget of 20000000: memory"), 1);
}

TEST_F(ReadLuaTest, LargeSavesFitInsideTheBounds) {
  // Far beyond what a game writes: 100000 entries in one table, 100 nested
  // tables of 1000 more (one chunk holds at most 262143 distinct constants).
  WriteLua w;
  w.OpenMemory();
  w.BeginTable("T");
  // These keys and values give 200000 distinct constants. The nested tables reuse k0 to k999 and
  // values up to 1098, adding only their own names, so the chunk stays below the limit of 262143.
  for (int i = 0; i < 100000; ++i) w.WriteInt(("k" + std::to_string(i)).c_str(), i);
  for (int t = 0; t < 100; ++t) {
    w.BeginTable(("t" + std::to_string(t)).c_str());
    for (int i = 0; i < 1000; ++i) w.WriteInt(("k" + std::to_string(i)).c_str(), i + t);
    w.EndTable(true);
  }
  w.EndTable(false);
  ReadLua r;
  ASSERT_TRUE(r.OpenMemory(Memory(w), 0));
  ASSERT_TRUE(r.EnterTable("T"));
  int v = 0;
  r.GetInt("k99999", v, -1);
  EXPECT_EQ(v, 99999);
  ASSERT_TRUE(r.EnterTable("t99"));
  r.GetInt("k999", v, -1);
  // The last entry of the last table is 999 + 99.
  EXPECT_EQ(v, 1098);
}

}  // namespace
