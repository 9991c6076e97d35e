// The developer console: command lines, the quit command, the history and
// its limits, the keys (through the program's keyboard, as the window sends
// them), the log receiver, and the band it draws on a real device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/input/keyboard.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/render/font_manager.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/util/logger.h"
#include "tests/render/render_test_support.h"
#include "tests/util/temp_dir.h"

namespace {

// These are key codes as the engine's keyboard takes them. They agree with the Windows virtual-key
// numbers, not with SDL's key codes.
constexpr int32_t kF11 = 122;
constexpr int32_t kEnter = 13;
constexpr int32_t kBackspace = 8;
constexpr int32_t kUp = 38;
constexpr int32_t kDown = 40;
constexpr int32_t kInsert = 45;

// The console asks for Shift through a function pointer, so the answer sits in a global that a
// case can switch; the fixture sets it back to false.
bool g_Shift = false;
bool TestShift() { return g_Shift; }

// The console file every case runs: a function that records its argument.
const char* const kConsoleFile =
    "Marks = ''\n"
    "function Mark(x) Marks = Marks .. x .. ';' end\n"
    "Console = { TextHeight = 0.3, PromptPos = 0.5, BackgroundHeight = 0.5 }\n";

class ConsoleTest : public ::testing::Test {
 protected:
  // The console is one shared instance, so each case starts by undoing what the last one may have
  // changed: the state, the flags, the toggle key and the typed line.
  ConsoleTest() : c(console::Console::Instance()) {
    c.Shutdown();
    c.m_Open = false;
    c.m_Echo = true;
    c.m_ToggleKey = kF11;
    c.SetDisabled(false);
    c.m_ShiftDown = &TestShift;
    g_Shift = false;
    // Backspace reaches the input line only while the console is open and not disabled, hence the
    // brief opening around the loop and the SetDisabled(false) before it. The loop takes the
    // length once at the start, because the line shrinks with each key.
    c.m_Open = true;
    // Whatever an earlier case left typed.
    for (size_t i = c.GetInputLine().size(); i > 0; --i) Key(kBackspace);
    c.m_Open = false;
  }
  ~ConsoleTest() override { c.Shutdown(); }

  // Left to the cases to call, because some of them need a console without a Lua state.
  void Init() { c.Init(m_Dir.Write("console.lua", kConsoleFile), "consolefont"); }
  // Sends both halves of a press, so that no key stays held in the shared keyboard when a case
  // ends.
  static void Key(int32_t code) {
    input::Keyboard::Instance().KeyDown(code);
    input::Keyboard::Instance().KeyUp(code);
  }
  // Characters arrive separately from key presses, so typing text does not by itself press Enter
  // or the toggle key.
  static void Type(const std::string& text) {
    for (char ch : text) input::Keyboard::Instance().CharEntered(ch);
  }
  // Needs a Lua state, so it is for use after Init.
  std::string Marks() { return c.GetState()->GetGlobal("Marks").GetString(); }
  size_t Occurrences(const std::string& line) {
    size_t n = 0;
    for (const std::string& h : c.GetHistory()) n += h == line;
    return n;
  }

  testutil::TempDir m_Dir;
  console::Console& c;
};

TEST_F(ConsoleTest, InitRunsTheFileAndReadsItsLayout) {
  Init();
  ASSERT_TRUE(c.HasState());
  EXPECT_FLOAT_EQ(c.GetTextHeight(), 0.3f);
  EXPECT_FLOAT_EQ(c.GetPromptPos(), 0.5f);
  EXPECT_FLOAT_EQ(c.GetBackgroundHeight(), 0.5f);
  EXPECT_EQ(c.m_FontName, "consolefont");
  // No standard libraries: a command line cannot reach the operating system.
  c.Execute("if os == nil and io == nil then Mark('bare') end");
  // The condition is tested inside Lua: if either library were loaded, Mark would not be called
  // and Marks would stay empty.
  EXPECT_EQ(Marks(), "bare;");
}

TEST_F(ConsoleTest, AMissingFileStillGivesAStateButNoFunctions) {
  rendertest::LogCapture log;
  c.Init(m_Dir / "nothing.lua", "");
  EXPECT_TRUE(log.Has(util::MSG_WARNING, "Unable to open Console file " + (m_Dir / "nothing.lua")));
  ASSERT_TRUE(c.HasState());
  c.Execute("Mark('x')");  // no such function: the error goes to the log, nothing breaks
  // Nil, not an empty string: the console file sets Marks to '' when it runs, so nil shows that
  // nothing of the kind ran.
  EXPECT_TRUE(c.GetState()->GetGlobal("Marks").IsNil());
}

TEST_F(ConsoleTest, ExecuteRunsTextOnlyAndKeepsTheStackClean) {
  Init();
  // The chunk below returns three values and the next one leaves an error message. Unless Execute
  // removed them, the stack would be higher at the end than it was here.
  const int top = c.GetState()->GetTop();
  c.Execute("Mark('a') return 1, 2, 3");
  c.Execute("error('boom')");
  c.Execute("");
  EXPECT_EQ(c.GetState()->GetTop(), top);
  EXPECT_EQ(Marks(), "a;");
  // A precompiled chunk is refused.
  c.Execute(std::string("\x1bLua\x51", 5));
  EXPECT_EQ(Marks(), "a;");
}

TEST_F(ConsoleTest, CallHandsTheArgumentOverAsAValue) {
  Init();
  // Pasted into source text as Mark('...'), this argument would close the string and make two
  // calls, leaving "x;injected;". Passed as a value it is one string, quote and bracket included.
  c.Call("Mark", "x') Mark('injected");
  c.Call("NoSuchFunction", "y");
  EXPECT_EQ(Marks(), "x') Mark('injected;");
}

TEST_F(ConsoleTest, CommandsBeforeInitAreDropped) {
  ASSERT_FALSE(c.HasState());
  const size_t before = c.GetHistory().size();
  c.Execute("Mark('early')");
  c.Call("Mark", "early");
  // Echo is on, yet the history does not grow: without a state the command is dropped before it is
  // echoed.
  EXPECT_EQ(c.GetHistory().size(), before);
}

TEST_F(ConsoleTest, TheQuitCommandClosesInAnyCaseAndIsNotRun) {
  Init();
  for (const char* quit : {"/q", "/Q"}) {
    SCOPED_TRACE(quit);
    // Opened again in each round, because the quit command of the round before closed it.
    c.m_Open = true;
    const size_t before = c.GetHistory().size();
    c.Execute(quit);
    EXPECT_FALSE(c.m_Open);
    EXPECT_EQ(c.GetHistory().size(), before) << "not echoed";
  }
  // Typed with Enter, it stands in the history once: the key adds it, Execute does not.
  Key(kF11);
  ASSERT_TRUE(c.m_Open);
  Type("/Q");
  Key(kEnter);
  EXPECT_FALSE(c.m_Open);
  EXPECT_EQ(c.GetHistory().back(), "/Q");
  EXPECT_EQ(Occurrences("/Q"), 1u);
}

TEST_F(ConsoleTest, EnterWithEchoPutsTheLineInTheHistoryTwice) {
  Init();
  struct Case {
    bool echo;
    size_t times;
  };
  for (const Case k : {Case{true, 2}, Case{false, 1}}) {
    SCOPED_TRACE(k.echo);
    c.m_Echo = k.echo;
    c.m_Open = true;
    // Each round types its own text, since the history is shared between them. With the same line
    // twice, the second round would count 2 + 1 = 3 instead of 1.
    const std::string line = k.echo ? "Mark('e1')" : "Mark('e0')";
    Type(line);
    Key(kEnter);
    EXPECT_EQ(Occurrences(line), k.times);
    EXPECT_EQ(c.GetInputLine(), "");
  }
  EXPECT_EQ(Marks(), "e1;e0;");
}

TEST_F(ConsoleTest, HistoryKeepsTheNewestFiftyLinesAndDropsLongLogLines) {
  for (int i = 0; i < 51; ++i) c.AddLine("line " + std::to_string(i));
  ASSERT_EQ(c.GetHistory().size(), console::Console::kMaxHistory);
  EXPECT_EQ(c.GetHistory().front(), "line 1");
  EXPECT_EQ(c.GetHistory().back(), "line 50");

  struct Case {
    std::string text;
    bool shown;
    std::string stored;
  };
  const std::string long1023(1023, 'a'), long1024(1024, 'b'), long2000(2000, 'c');
  // The limit applies to lines that end in a newline and counts it: 1023 + 1 = 1024 is kept, 1024
  // + 1 = 1025 is dropped. Without a newline even 2000 characters stay. The newline itself is not
  // stored.
  const Case cases[] = {
      {long2000 + "\n", false, ""},      {long2000, true, long2000},       {long1024 + "\n", false, ""},
      {long1023 + "\n", true, long1023}, {"short\n", true, "short"},       {"", false, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text.size());
    // Gives the history a known last entry; if the next line is dropped, the marker is still at
    // the back.
    c.AddLine("marker");
    c.AddLine(k.text);
    EXPECT_EQ(c.GetHistory().back(), k.shown ? k.stored : "marker");
  }
}

TEST_F(ConsoleTest, TheLogReachesTheHistoryThroughTheMessageCallback) {
  util::Logger& log = util::Logger::Instance();
  ASSERT_NE(log.m_MessageCallback, nullptr);
  // Called directly, so the check does not depend on how the logger formats or filters its
  // messages.
  log.m_MessageCallback("from the log\n");
  EXPECT_EQ(c.GetHistory().back(), "from the log");
}

TEST_F(ConsoleTest, ArrowKeysBrowseTheCommands) {
  Init();
  Key(kF11);
  ASSERT_TRUE(c.m_Open);
  // Counted first, so the case holds whatever commands earlier cases left in the shared console.
  const size_t base = c.GetCommands().size();
  for (const char* cmd : {"Mark('1')", "Mark('2')", "Mark('3')"}) {
    Type(cmd);
    Key(kEnter);
  }
  ASSERT_EQ(c.GetCommands().size(), base + 3);
  // After Enter the index stands one past the last command, which is why the first Up shows the
  // newest one.
  EXPECT_EQ(c.GetCommandIndex(), static_cast<int32_t>(base + 3));
  // Behind the last command: up brings it back.
  Key(kUp);
  EXPECT_EQ(c.GetInputLine(), "Mark('3')");
  // Down on the last command leaves the line alone.
  Type("x");
  Key(kDown);
  EXPECT_EQ(c.GetInputLine(), "Mark('3')x");
  // Up to the first, and the first stays.
  for (size_t i = 0; i < base + 5; ++i) Key(kUp);
  EXPECT_EQ(c.GetCommandIndex(), 0);
  EXPECT_EQ(c.GetInputLine(), c.GetCommands().front());
  Key(kDown);
  EXPECT_EQ(c.GetInputLine(), c.GetCommands()[1]);
}

TEST_F(ConsoleTest, TypingIgnoresControlCharactersAndBackspaceRemoves) {
  Key(kF11);
  ASSERT_TRUE(c.m_Open);
  Type("ab");
  input::Keyboard::Instance().CharEntered(9);
  // 31 is the last code below the space at 32, so this tries the edge of the control characters.
  input::Keyboard::Instance().CharEntered(31);
  Type("c");
  EXPECT_EQ(c.GetInputLine(), "abc");
  Key(kBackspace);
  EXPECT_EQ(c.GetInputLine(), "ab");
  // Closed, the console takes no characters.
  Key(kF11);
  Type("zz");
  Key(kF11);
  // Closing and opening keeps the typed line, and the characters sent in between are not delivered
  // late.
  EXPECT_EQ(c.GetInputLine(), "ab");
}

TEST_F(ConsoleTest, ShiftInsertPastesTheClipboard) {
  if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display for a clipboard";
  // SDL's clipboard belongs to its video subsystem. SDL counts the starts, so the quit at the end
  // gives back only this one.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  Key(kF11);
  ASSERT_TRUE(c.m_Open);
  ASSERT_EQ(SDL_SetClipboardText("pasted"), 0);
  Key(kInsert);  // without Shift: nothing
  EXPECT_EQ(c.GetInputLine(), "");
  g_Shift = true;
  Key(kInsert);
  EXPECT_EQ(c.GetInputLine(), "pasted");
  ASSERT_EQ(SDL_SetClipboardText(""), 0);
  Key(kInsert);  // an empty clipboard changes nothing
  EXPECT_EQ(c.GetInputLine(), "pasted");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(ConsoleTest, TheToggleKeyCanBeRemapped) {
  c.m_ToggleKey = 192;
  Key(kF11);
  EXPECT_FALSE(c.m_Open);
  Key(192);
  EXPECT_TRUE(c.m_Open);
  Key(192);
  EXPECT_FALSE(c.m_Open);
}

// Disabling shuts out the keyboard only; commands from the program still run.
TEST_F(ConsoleTest, DisabledItIgnoresKeysButStillExecutes) {
  Init();
  c.SetDisabled(true);
  Key(kF11);
  EXPECT_FALSE(c.m_Open);
  c.Execute("Mark('still')");
  EXPECT_EQ(Marks(), "still;");
}

// The band on a real device, with a font so the console draws at all.
class ConsoleDrawTest : public ConsoleTest {
 protected:
  static constexpr int32_t kWidth = 64;
  static constexpr int32_t kHeight = 48;

  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    m_Device.Start(kWidth, kHeight);
    m_Graphics = m_Device.graphics;
    Graphics::SetScreenSize(kWidth, kHeight);
  }
  void TearDown() override {
    // Fonts and console are shut down first, while the device they drew with still exists.
    FontManager::Instance().Shutdown();
    c.Shutdown();
    m_Device.Stop();
  }

  // One frame on black with the console drawn; the back buffer's pixels.
  std::vector<uint32_t> Frame() {
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(m_Graphics->BeginScene());
    m_Graphics->SetDefaultRenderStates();
    // The band is translucent, so it needs a known black beneath it; over the previous frame it
    // would blend with its own earlier colour.
    m_Graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
    c.Render();
    m_Graphics->EndScene();
    return m_Device.ReadBack();
  }
  // Rows lie one after another: (10, 10) is element 10 * 64 + 10 = 650. There is no bounds check,
  // so the caller makes sure of the size first.
  static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[static_cast<size_t>(y * kWidth + x)]; }

  rendertest::ProgramDevice m_Device;
  Dx9Graphics* m_Graphics = nullptr;
};

TEST_F(ConsoleDrawTest, TheBandCoversTheTopInTranslucentBlue) {
  Init();  // background height 0.5: rows 0..23
  c.m_Open = true;
  std::vector<uint32_t> p = Frame();
  ASSERT_EQ(p.size(), static_cast<size_t>(kWidth * kHeight));
  EXPECT_EQ(At(p, 10, 10), 0xFF000000u) << "no font: nothing drawn";

  FontManager::Instance().SetDefaultFont(
      FontManager::Instance().CreateFont("Default", "dejavusans.ttf", 0, 12, false, 500, 1, 0));
  p = Frame();
  // 0x96 blue at alpha 0x32 over black.
  const uint32_t band = At(p, 10, 10);
  // The mask keeps red and green and leaves out the alpha byte.
  EXPECT_EQ(band & 0xFFFF00u, 0u);
  // 150 * 50 / 255 is 29 in whole numbers; two steps either way allow for rounding in the blend.
  EXPECT_NEAR(static_cast<int>(band & 0xFFu), 0x96 * 0x32 / 255, 2);
  EXPECT_EQ(At(p, 63, 0), band);
  // Half of 48 rows is 24, so the band ends at row 23 and row 30 must be untouched.
  EXPECT_EQ(At(p, 10, 30), 0xFF000000u) << "below the band";

  // Either condition alone hides the band: closed though enabled, and disabled though open.
  for (const auto& [open, disabled] : {std::pair{false, false}, std::pair{true, true}}) {
    c.m_Open = open;
    c.SetDisabled(disabled);
    p = Frame();
    EXPECT_EQ(At(p, 10, 10), 0xFF000000u) << "open " << open << " disabled " << disabled;
  }
}

}  // namespace
