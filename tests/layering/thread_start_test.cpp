// Every thread the program starts goes through util::EngineThread (or
// util::StartAsync), which gives it the signal stack the crash handler needs:
// no source outside engine/util/engine_thread.h names another way to start one.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/util/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Written as generic_string gives it, relative to the source root with forward slashes, because
// the walk below compares it with each path as text.
constexpr const char* kTheOnePlace = "engine/util/engine_thread.h";

// The lines of a source that start a thread, or hold a raw system thread, as
// "path:line: text". Comments are left out; std::thread::id, its
// hardware_concurrency and std::this_thread start nothing.
std::vector<std::string> RawThreadStarts(const std::string& path, const std::string& text) {
  // "std::" must stand directly before the name, so std::this_thread does not match. The \w* takes
  // in longer names such as SDL_CreateThreadWithStackSize.
  static const std::regex kRaw(
      R"(\bstd::(thread|jthread|async)\b|\bpthread_create\b|\bthrd_create\b|\bSDL_CreateThread\w*\b|\bg_thread_new\b)");
  static const std::regex kHarmless(R"(\bstd::thread::(id|hardware_concurrency)\b)");
  std::vector<std::string> found;
  // Most sources name no thread at all.
  if (text.find("thread") == std::string::npos && text.find("Thread") == std::string::npos &&
      text.find("async") == std::string::npos && text.find("thrd_") == std::string::npos)
    return found;
  size_t start = 0;
  int number = 0;
  // Lives outside the loop over lines so that a block comment carries over to the next ones.
  bool inBlockComment = false;
  // start may equal the size after a final newline, which gives one more empty line and no report.
  // Otherwise the last line sets start to size + 1 and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++number;
    std::string line = text.substr(start, end - start);
    start = end + 1;
    std::string code;
    for (size_t i = 0; i < line.size(); ++i) {
      if (inBlockComment) {
        if (line.compare(i, 2, "*/") == 0) {
          inBlockComment = false;
          ++i;
        }
        continue;
      }
      if (line.compare(i, 2, "//") == 0) break;
      if (line.compare(i, 2, "/*") == 0) {
        inBlockComment = true;
        ++i;
        continue;
      }
      code += line[i];
    }
    // Removed before the search rather than used to pass the whole line: a line with both
    // std::thread::id and a std::thread variable is still found.
    code = std::regex_replace(code, kHarmless, "");
    // One report per line however many matches it has, showing the line with its comments.
    if (std::regex_search(code, kRaw)) found.push_back(path + ":" + std::to_string(number) + ": " + line);
  }
  return found;
}

// Each case stands on the second line, after a comment, and must give exactly one report or none.
TEST(ThreadStarts, TheCheckFindsEveryRawStartAndPassesTheRest) {
  const struct {
    const char* line;
    bool raw;
  } kCases[] = {
      {"  m_Thread = std::thread([this] { Run(); });", true},
      {"  std::vector<std::thread> m_Workers;", true},
      {"  std::jthread worker(work);", true},
      {"  auto done = std::async(std::launch::async, work);", true},
      {"  pthread_create(&id, nullptr, &Entry, this);", true},
      {"  SDL_CreateThreadWithStackSize(fn, \"w\", 0, nullptr);", true},
      {"  util::EngineThread m_Thread([this] { Run(); });", false},
      {"  const std::thread::id owner = std::this_thread::get_id();", false},
      {"  const unsigned n = std::thread::hardware_concurrency();", false},
      {"  Start();  // not a std::thread: the engine's own", false},
      {"  /* std::async would not do */ Start();", false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(RawThreadStarts("a.cpp", std::string("// head\n") + c.line + "\n").size(), c.raw ? 1u : 0u) << c.line;
  // A block comment spanning lines hides what it holds, and only that.
  EXPECT_EQ(RawThreadStarts("a.cpp", "/* one\n std::thread t;\n */ std::thread u;\n"),
            std::vector<std::string>{"a.cpp:3:  */ std::thread u;"});
}

TEST(ThreadStarts, EveryThreadOfTheProgramStartsTheEnginesWay) {
  size_t files = 0;
  bool sawTheOnePlace = false;
  for (const char* root : {"engine", "demos", "tools", "bench"}) {
    const fs::path top = fs::path(KL3_SOURCE_DIR) / root;
    // A checkout may lack one of these folders; the count of files below keeps the test from
    // passing on too little.
    if (!fs::exists(top)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc" && ext != ".c"))
        continue;
      const std::string path = entry.path().lexically_relative(KL3_SOURCE_DIR).generic_string();
      ++files;
      const std::vector<std::string> raw = RawThreadStarts(path, testutil::TempDir::Read(entry.path().string()));
      if (path == kTheOnePlace) {
        // This file is expected to match. If it did not, the patterns or the path would have
        // stopped working, and a walk without reports would prove nothing.
        sawTheOnePlace = !raw.empty();
        continue;
      }
      for (const std::string& line : raw) ADD_FAILURE() << line << "\n  start it with util::EngineThread instead";
    }
  }
  EXPECT_GT(files, 500u) << "the walk found too few sources";
  EXPECT_TRUE(sawTheOnePlace) << kTheOnePlace << " no longer starts the threads";
}

}  // namespace
