// The log's line formats, masks, queueing before the file opens, long messages and copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/util/logger.h"
#include "tests/support/temp_sweep.h"
#include "tests/util/log_capture.h"

namespace {

namespace fs = std::filesystem;
using util::Logger;

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string, so a
// missing log shows up as a failed search in the caller.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Puts the singleton back to its defaults around every test and captures what reaches listeners.
class LoggerTest : public ::testing::Test {
 protected:
  // The logger is a singleton, so a file left open is closed before the defaults go back. The
  // folder is named after the running test and emptied first, which clears the remains of an
  // interrupted run. The listener is added last, with this fixture as its user pointer.
  void SetUp() override {
    Logger& l = Logger::Instance();
    l.Close();
    Reset(l);
    dir = testsupport::TestTempPath(std::string("logger_") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    l.AddListener(&Capture, this);
  }
  void TearDown() override {
    Logger& l = Logger::Instance();
    l.Close();
    Reset(l);
    // Whatever a test left queued must not leak into the next one.
    l.m_QueueUntilOpen = false;
    // Reset has just turned queueing on, and held lines go out only while it is off; hence the
    // switch off before this flush and back on after it.
    l.Flush(false);
    l.m_QueueUntilOpen = true;
    fs::remove_all(dir);
  }
  // Covers the nine levels 0 to 8. A new logger setting that a test changes belongs here too, or
  // its value carries over into later tests.
  static void Reset(Logger& l) {
    const int32_t masks[9] = {0x4A, 0x2A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A};
    for (int i = 0; i < 9; ++i) l.SetLevelMask(i, masks[i]);
    l.m_ShowTags = true;
    l.m_FlushEachMessage = true;
    l.m_TimeStamps = false;
    l.m_CopyOnClose = false;
    l.m_QueueUntilOpen = true;
    // The callbacks must go as well: one test installs lambdas that write through a pointer to its
    // own local vector, which is gone once that test ends.
    l.m_MessageCallback = l.m_FatalCallback = l.m_BadDataCallback = l.m_OutputFunction = nullptr;
    l.SetUseFileNameTags(1);
  }
  // Static because the logger takes a plain function; the fixture comes back through the user
  // pointer. The text is copied into a string, so nothing depends on how long the logger keeps its
  // buffer.
  static void Capture(int32_t level, const char* text, void* user) {
    static_cast<LoggerTest*>(user)->captured.push_back({level, text});
  }
  // One message may arrive in several pieces, so tests compare the joined text rather than single
  // entries.
  std::string Joined() const {
    std::string s;
    for (const auto& c : captured) s += c.second;
    return s;
  }
  std::vector<std::pair<int32_t, std::string>> captured;
  fs::path dir;
};

TEST_F(LoggerTest, LineFormatsPerLevelAndFlags) {
  Logger& l = Logger::Instance();
  l.m_QueueUntilOpen = false;  // no file: the listener sees each flush at once
  // Calling the steps directly, without the macro, lets the test choose file name and line number.
  // 1 << 40 prints as 1099511627776, and a float gets six decimals.
  l.BeginMessage(util::MSG_ERROR, "game.cpp", 42);
  l.AppendCString("bad ").AppendInt(-3).AppendCString(" ").AppendUInt(7).AppendCString(" ").AppendUInt64(1ull << 40);
  l.AppendCString(" ").AppendFloat(1.5f);
  l.EndMessage();
  EXPECT_EQ(Joined(), "game.cpp(42)> bad -3 7 1099511627776 1.500000  [MSG_ERROR]\n");

  captured.clear();
  // Script lines carry no location, only the text and the tag.
  l.BeginMessage(util::MSG_SCRIPT, "x.lua", 1);
  l.AppendCString("print");
  l.EndMessage();
  EXPECT_EQ(Joined(), "print  [MSG_SCRIPT]\n");

  captured.clear();
  // Level 12 lies outside the nine known ones. Begun directly, it is still written, with a tag of
  // its own.
  l.BeginMessage(12, "x.cpp", 1);
  l.AppendCString("odd");
  l.EndMessage();
  EXPECT_EQ(Joined(), "x.cpp(1)> odd  [MSG_UNKNOWN]\n");

  captured.clear();
  // Turning tags off removes the location in front as well as the level at the end.
  l.m_ShowTags = false;
  KL3_LOG(MSG_WARNING, "plain");
  EXPECT_EQ(Joined(), "plain\n");

  captured.clear();
  l.m_ShowTags = true;
  l.m_TimeStamps = true;
  KL3_LOG(MSG_WARNING, "stamped");
  // Www Mmm dd hh:mm:ss yyyy, then two blanks.
  EXPECT_TRUE(std::regex_match(Joined(), std::regex(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4}  logger_test\.cpp\(\d+\)> stamped  \[MSG_WARNING\]\n)")))
      << Joined();
}

TEST_F(LoggerTest, LocationIsFileOrQualifiedFunction) {
  Logger& l = Logger::Instance();
  l.m_QueueUntilOpen = false;
  // The block writes its own line, so the location names the logger's source file and not this
  // one.
  util::LoggerBlock block(util::MSG_COMMENT, "Loading");
  EXPECT_NE(Joined().find("logger.cpp("), std::string::npos) << Joined();
  captured.clear();
  l.SetUseFileNameTags(0);
  KL3_LOG(MSG_COMMENT, "x");
  // rfind with position 0 tests for a prefix. GoogleTest builds the class name from suite and test
  // name, so renaming this test means changing the text here.
  EXPECT_EQ(Joined().rfind("{anonymous}::LoggerTest_LocationIsFileOrQualifiedFunction_Test::TestBody(", 0), 0u) << Joined();
}

TEST_F(LoggerTest, MasksGateEveryOutput) {
  Logger& l = Logger::Instance();
  // A level outside 0 to 8 reads as 1, the value for off.
  EXPECT_EQ(l.GetLevelMask(9), 1);
  EXPECT_EQ(l.GetLevelMask(-1), 1);
  // 256 is refused and the earlier mask stays.
  l.SetLevelMask(2, 256);
  EXPECT_EQ(l.GetLevelMask(2), 0x0A);
  l.SetLevelMask(2, 3);  // 3 is on: only the value 1 switches a level off
  EXPECT_EQ(l.GetLevelMask(2), 3);

  // A lambda converts to a plain function pointer only if it captures nothing. The static pointer
  // gives these lambdas a way to reach the local vector.
  static std::vector<std::string>* seen;
  std::vector<std::string> calls;
  seen = &calls;
  l.m_MessageCallback = [](const char*) { seen->push_back("message"); };
  l.m_OutputFunction = [](const char*) { seen->push_back("output"); };
  l.m_FatalCallback = [](const char*) { seen->push_back("fatal"); };
  l.m_BadDataCallback = [](const char*) { seen->push_back("baddata"); };
  l.m_QueueUntilOpen = false;
  KL3_LOG(MSG_BADDATA, "b");
  KL3_LOG(MSG_FATAL, "f");
  // Under the default masks each of these two levels reaches its own callback alone; the message
  // callback and the output function stay silent.
  EXPECT_EQ(calls, (std::vector<std::string>{"baddata", "fatal"}));
  calls.clear();
  // With these two bits set, one line reaches both general outputs, the message callback first.
  l.SetLevelMask(util::MSG_LOAD, 0x04 | 0x10);
  KL3_LOG(MSG_LOAD, "l");
  EXPECT_EQ(calls, (std::vector<std::string>{"message", "output"}));

  // A level that is off builds nothing and reaches no listener.
  calls.clear();
  captured.clear();
  l.SetLevelMask(util::MSG_LOAD, 1);
  KL3_LOG(MSG_LOAD, "never");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(captured.empty());

  // A block whose level was off at its start stays silent even if the level comes on.
  {
    util::LoggerBlock block(util::MSG_LOAD, "Quiet");
    // The level comes on while the block is still alive, so only its end could write something
    // now.
    l.SetLevelMask(util::MSG_LOAD, 0x0A);
  }
  EXPECT_TRUE(captured.empty());
}

TEST_F(LoggerTest, LongMessagesSplitAcrossWritesAndOversizedPiecesDrop) {
  Logger& l = Logger::Instance();
  l.m_QueueUntilOpen = false;
  // Pieces of 700 characters fit, but two do not fit together, which forces a split. The piece of
  // 1024 is too long and is left out whole.
  const std::string a(700, 'a'), b(700, 'b'), huge(1024, 'h');
  KL3_LOG(MSG_COMMENT, a, b, huge, "end");
  ASSERT_GE(captured.size(), 2u);
  // This search works because neither the location, the tag nor the other pieces contain an h.
  EXPECT_EQ(Joined().find('h'), std::string::npos);
  const std::string joined = Joined();
  EXPECT_NE(joined.find(a + b + "end  [MSG_COMMENT]\n"), std::string::npos);
  // Splitting adds no line break: the only one ends the message.
  EXPECT_EQ(std::count(joined.begin(), joined.end(), '\n'), 1);
}

TEST_F(LoggerTest, QueuedMessagesPrecedeTheBannerInTheFile) {
  Logger& l = Logger::Instance();
  KL3_LOG(MSG_WARNING, "one");
  KL3_LOG(MSG_ERROR, "two");
  KL3_LOG(MSG_LOAD, "three");
  const fs::path path = dir / "game.log";
  // Opening the file writes the three held lines first and then the banner.
  l.Init(path.string(), false);
  KL3_LOG(MSG_INIT, "after");
  l.Init(path.string(), false);  // a second open keeps the first file
  l.Close();
  // The file is read after Close, when its lines have been written out.
  const std::string text = ReadAll(path);
  const size_t one = text.find("one"), two = text.find("two"), three = text.find("three");
  const size_t banner = text.find("--------------------------- SESSION STARTING -------------------------\n");
  ASSERT_NE(banner, std::string::npos) << text;
  // A missing text gives npos, the largest size_t, so this chain up to the banner also proves that
  // all three lines were found.
  EXPECT_LT(one, two);
  EXPECT_LT(two, three);
  EXPECT_LT(three, banner);
  // The day is padded with a blank, hence [ 0-9] for its first character.
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(\nBuilt on [A-Z][a-z]{2} [ 0-9]\d \d{4}, \d\d:\d\d:\d\d\n\n)"))) << text;
  EXPECT_NE(text.find("Log already open.. why are you trying to open again?"), std::string::npos);
  EXPECT_LT(text.find("after"), text.find("Log already open"));
}

// Without a file, lines are held; they go out at their own levels on the
// first flush that may send them, and never to a listener that came later.
TEST_F(LoggerTest, HeldLinesGoOutAtTheirOwnLevelsBeforeALaterCapture) {
  Logger& l = Logger::Instance();
  KL3_LOG(MSG_WARNING, "held");
  EXPECT_TRUE(captured.empty());
  l.m_QueueUntilOpen = false;
  l.Flush(false);
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(captured[0].first, util::MSG_WARNING);
  EXPECT_NE(captured[0].second.find("held"), std::string::npos);

  captured.clear();
  l.m_QueueUntilOpen = true;
  KL3_LOG(MSG_WARNING, "earlier");
  {
    // The constructor flushes before it adds its own listener, so "earlier" goes to the fixture
    // alone. "own" then reaches both, which gives one line here and two in the fixture.
    testutil::LogCapture log;
    KL3_LOG(MSG_ERROR, "own");
    EXPECT_EQ(log.Size(), 1u);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "own"), 1);
  }
  ASSERT_EQ(captured.size(), 2u);
  EXPECT_EQ(captured[0].first, util::MSG_WARNING);
  EXPECT_NE(captured[0].second.find("earlier"), std::string::npos);
  EXPECT_EQ(captured[1].first, util::MSG_ERROR);
}

TEST_F(LoggerTest, CopyOnCloseKeepsADatedCopy) {
  Logger& l = Logger::Instance();
  for (const std::string name : {"game.log", "plainname"}) {
    const fs::path path = dir / name;
    l.Init(path.string(), false);
    KL3_LOG(MSG_ERROR, "crashed");
    // The switch is on only around Close, since that is when the copy is made.
    l.m_CopyOnClose = true;
    l.Close();
    l.m_CopyOnClose = false;
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // Two logs and two copies. A blank sorts before a dot, so the copy of game.log comes first;
  // "plainname" sorts before its own longer copy, which puts that one last.
  ASSERT_EQ(names.size(), 4u);
  // The date goes in front of the extension, or at the end when there is none. Dashes replace the
  // colons of the time.
  EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(game \([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d-\d\d-\d\d \d{4} \)\.log)"))) << names[0];
  EXPECT_TRUE(std::regex_match(names[3], std::regex(R"(plainname \([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d-\d\d-\d\d \d{4} \))"))) << names[3];
  EXPECT_NE(ReadAll(dir / names[0]).find("crashed"), std::string::npos);
}

TEST_F(LoggerTest, ThreadsNeverInterleaveWithinAMessage) {
  Logger& l = Logger::Instance();
  const fs::path path = dir / "threads.log";
  l.Init(path.string(), false);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      // Each thread has its own letter, a to d, and logs it as three separate pieces of ten.
      const std::string piece(10, static_cast<char>('a' + t));
      for (int i = 0; i < 500; ++i) KL3_LOG(MSG_COMMENT, piece, piece, piece);
    });
  }
  // All threads must be done before the file is closed, or late lines would miss it.
  for (auto& th : threads) th.join();
  l.Close();
  std::istringstream in(ReadAll(path));
  std::string line;
  int lines = 0;
  // One captured letter plus 29 repeats makes the 30 characters of a message. A letter from
  // another thread in between breaks the match.
  const std::regex whole(R"(logger_test\.cpp\(\d+\)> ([a-d])\1{29}  \[MSG_COMMENT\])");
  while (std::getline(in, line)) {
    // Lines without this file's name, such as the banner, are not part of the count.
    if (line.find("logger_test") == std::string::npos) continue;
    EXPECT_TRUE(std::regex_match(line, whole)) << line;
    ++lines;
  }
  // Four threads with 500 messages each; a smaller number means lost lines.
  EXPECT_EQ(lines, 2000);
}

}  // namespace
