// The crash reporter in forked children that crash on purpose. The question is
// switched off and PATH holds no programs, so nothing is shown or started.
#include "engine/platform/system/crash_reporter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/util/engine_thread.h"
#include "engine/util/logger.h"
#include "engine/util/twk_thread.h"
#include "tests/support/temp_sweep.h"

namespace fs = std::filesystem;

namespace {

// What a case passes on to CrashReporter::Install. Left at its defaults it means no recipient, no
// save folder and no question.
struct Installed {
  std::string recipient;
  std::string saveFolder;
  bool silent = true;
};

// A child either exits or is killed, so only one of the first two fields is filled in; the other
// keeps its starting value. An exit code of 128 plus the signal means that the reporter ended the
// process itself.
struct Outcome {
  int exitCode = -1;   // when the child exited
  int killedBy = 0;    // when a signal ended it
  std::string log;
};

// Binary mode keeps the "\r\n" pairs that the log checks look for. A file that is not there gives
// an empty string, so a missing log shows up as a text not found.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The error code makes a missing folder give an empty list instead of an exception. The order of
// the entries is unspecified, so callers check the count before they use the first one.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  return found;
}

// Read through a global, so that the compiler cannot see the null pointer.
// The undefined-behaviour checker of sanitizer builds would stop these before
// the signal the reporter is there to catch.
volatile int* volatile g_Nowhere = nullptr;

__attribute__((no_sanitize("undefined"))) void WriteToNull() { *g_Nowhere = 1; }
__attribute__((no_sanitize("undefined"))) void ReadFromNull() {
  const int x = *g_Nowhere;
  (void)x;
}
__attribute__((no_sanitize("undefined"))) void DivideByZero() {
  // Volatile operands keep the compiler from working out the division itself, so it happens at run
  // time.
  volatile int a = 1;
  volatile int b = 0;
  volatile int c = a / b;
  (void)c;
}
// Recurses until the thread's stack is gone; the frame's bytes keep the
// compiler from turning it into a loop.
volatile bool g_Deeper = true;
__attribute__((noinline)) int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  // The flag is volatile and must be read in each call, so the compiler cannot assume that the
  // recursion has no end. With at least 512 bytes a call, a stack of 8 MiB is used up within 16384
  // calls.
  if (!g_Deeper) return frame[0];
  // The addition after the call means that this frame is still needed, so the call cannot reuse
  // it.
  return Recurse(depth + 1) + frame[0];
}
// Overflows on threads started the engine's ways, not on the thread that
// installed the reporter, and on that thread itself.
void OverflowOnEngineThread() {
  util::EngineThread worker([] { Recurse(0); });
  // Keeps the starting thread waiting while the worker overflows; the whole process is expected to
  // end before Join returns.
  worker.Join();
}
void OverflowOnWorker() {
  util::TarnwickThread worker([](util::TarnwickThread*) -> uint32_t { return static_cast<uint32_t>(Recurse(0)); },
                              nullptr);
  worker.Kill();
}
void OverflowOnFirstThread() { Recurse(0); }

void Abort() { std::abort(); }
void Trap() { raise(SIGTRAP); }
// Raised, not caused by a bad access, so its signal code is not BUS_ADRALN. The reporter therefore
// names it an In Page Error and not a misalignment.
void BusError() { raise(SIGBUS); }

class CrashReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so cases do not share logs. It is emptied first because
    // a run that was broken off may have left files. The "nobin" folder stays empty and serves as
    // PATH.
    m_Dir = testsupport::TestTempPath(std::string("crash_") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir / "nobin");
  }
  void TearDown() override { fs::remove_all(m_Dir); }

  fs::path LogPath() const { return m_Dir / "kl3log.txt"; }

  // Crashes in a forked child, so that the handlers, environment and logger set up here do not
  // touch the test process. The files the child leaves and its wait status are all that comes
  // back.
  Outcome Run(const Installed& setup, void (*crash)(), const std::function<void()>& beforeCrash = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
      // Keeps the deliberate crashes from leaving core files.
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      setenv("KL3_CRASH_NO_QUESTION", "1", 1);
      setenv("PATH", (m_Dir / "nobin").c_str(), 1);
      util::Logger& log = util::Logger::Instance();
      // The logger starts before the reporter is installed, and one line is written, so a case can
      // check that earlier lines survive the crash.
      log.Init(LogPath().string(), false);
      KL3_LOG(MSG_INIT, "Logged before the crash");
      CrashReporter::Install("Test App", setup.recipient, setup.saveFolder, setup.silent);
      // Runs in the child with the reporter already installed, as late as possible before the
      // crash.
      if (beforeCrash) beforeCrash();
      crash();
      // Reached only if the crash function returns; 99 cannot be taken for 128 plus a signal.
      // _exit skips the exit handlers and buffers that the child inherited from the test process.
      _exit(99);
    }
    Outcome outcome;
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.killedBy = WTERMSIG(status);
    // Read after the child has ended, so the log is complete.
    outcome.log = ReadAll(LogPath());
    return outcome;
  }

  fs::path m_Dir;
};

// The abort code is expected to have no name of its own; the abort case in EachSignalLogsItsCause
// sees the same "Unknown exception type" in the log.
TEST(CrashReporterNames, ExceptionCodesAreNamedAndOthersAreUnknown) {
  const struct {
    uint32_t code;
    const char* name;
  } kCases[] = {
      {0xC0000005u, "an Access Violation"},   {0x80000003u, "a Breakpoint"},
      {0xC0000094u, "an Integer Divide by Zero"}, {0xC000008Eu, "a Float Divide by Zero"},
      {0xE06D7363u, "a Microsoft C++ Exception"}, {0x40010005u, "a Control-C"},
      {0xC0000142u, "a DLL Initialization Failed"}, {CrashReporter::kAbortCode, "an Unknown exception type"},
      {0u, "an Unknown exception type"},       {0xC0000004u, "an Unknown exception type"},
  };
  for (const auto& c : kCases) EXPECT_STREQ(CrashReporter::GetExceptionName(c.code), c.name) << std::hex << c.code;
}

TEST(CrashReporterNames, SignalsMapToTheirExceptionCodes) {
  // The signal alone does not settle the code. SIGFPE with FPE_INTDIV gives 0xC0000094 but with
  // FPE_FLTDIV 0xC000008E, and SIGBUS likewise splits by its signal code.
  const struct {
    int signal;
    int code;
    uint32_t expected;
  } kCases[] = {
      {SIGSEGV, SEGV_MAPERR, 0xC0000005u}, {SIGBUS, BUS_ADRALN, 0x80000002u}, {SIGBUS, BUS_ADRERR, 0xC0000006u},
      {SIGILL, ILL_ILLOPC, 0xC000001Du},   {SIGILL, ILL_PRVOPC, 0xC0000096u}, {SIGFPE, FPE_INTDIV, 0xC0000094u},
      {SIGFPE, FPE_INTOVF, 0xC0000095u},   {SIGFPE, FPE_FLTDIV, 0xC000008Eu}, {SIGFPE, FPE_FLTINV, 0xC0000090u},
      {SIGFPE, FPE_FLTUND, 0xC0000093u},   {SIGTRAP, SI_USER, 0x80000003u},   {SIGABRT, SI_TKILL, 0x40000015u},
  };
  for (const auto& c : kCases) {
    // Filled in by hand, with no real signal and no machine context, so CauseOf has to manage with
    // a null third argument.
    siginfo_t info{};
    info.si_signo = c.signal;
    info.si_code = c.code;
    const CrashReporter::Cause cause = CrashReporter::CauseOf(c.signal, &info, nullptr);
    EXPECT_EQ(cause.code, c.expected) << c.signal << " / " << c.code;
    // Only SIGSEGV reports a fault address; even SIGBUS does not.
    EXPECT_EQ(cause.hasAddress, c.signal == SIGSEGV);
  }
}

TEST_F(CrashReporterTest, AWriteToAddressZeroLeavesItsCauseAReportAndTheDatedLog) {
  const fs::path folder = m_Dir / "user" / "not" / "there";  // created by the crash
  const Outcome run = Run({"", folder.string(), false}, &WriteToNull);
  // An empty recipient means silent: no question, the process ends without a core.
  EXPECT_EQ(run.exitCode, 128 + SIGSEGV);
  const std::vector<std::string> inOrder = {
      "Logged before the crash",
      "CRASH! Sending minidump!  [MSG_WARNING]",
      "Crash caused by an Access Violation (0xc0000005) \r\nin module ",
      "Write to location 00000000 caused an access violation.\r\n  [MSG_ERROR]",
      "+ Silent mode...no report",
      "+ Log written to disk as " + folder.string() + "/Test App Test App - ",
  };
  // Each search starts behind the previous match, so the texts must appear in exactly this order
  // and no stretch of the log can count twice.
  size_t at = 0;
  for (const std::string& text : inOrder) {
    const size_t found = run.log.find(text, at);
    ASSERT_NE(found, std::string::npos) << text << "\n--- log:\n" << run.log;
    at = found + text.size();
  }
  EXPECT_EQ(run.log.find("sending full minidump"), std::string::npos);

  const auto reports = FilesStartingWith(folder, "Test App Test App - ");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].extension(), ".txt");
  const std::string report = ReadAll(reports[0]);
  for (const char* text : {"Signal: 11 (SIGSEGV)", "Write to location 00000000", "Backtrace:\n", "Memory map:\n",
                           "[stack]", "Log: "})
    EXPECT_NE(report.find(text), std::string::npos) << text;

  // The dated copy lies beside the log itself, not in the save folder.
  const auto copies = FilesStartingWith(m_Dir, "kl3log (");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].extension(), ".txt");
  // Equality means that the copy is made after the last line is logged; a line written later would
  // be missing from it.
  EXPECT_EQ(ReadAll(copies[0]), run.log);
}

TEST_F(CrashReporterTest, AStackOverflowOnAnyThreadIsReportedAsAStackOverflow) {
  // A full stack has no room for a signal handler, so the handler needs an alternate stack, and
  // that is set for each thread separately. That is why each way of starting a thread has its own
  // case.
  const struct {
    const char* name;
    void (*crash)();
  } kCases[] = {{"engine thread", &OverflowOnEngineThread},
                {"thread class", &OverflowOnWorker},
                {"first thread", &OverflowOnFirstThread}};
  const fs::path folder = m_Dir / "user";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The cases share their paths. Without this, text from the round before could satisfy the
    // searches, and the folder would hold two reports instead of one.
    fs::remove(LogPath());
    fs::remove_all(folder);
    const Outcome run = Run({"", folder.string(), false}, c.crash);
    // To the system an overflow is still a SIGSEGV; the reporter has to tell it apart from an
    // ordinary bad access.
    EXPECT_EQ(run.exitCode, 128 + SIGSEGV) << run.log;
    EXPECT_NE(run.log.find("Crash caused by a Stack Overflow (0xc00000fd)"), std::string::npos) << run.log;
    // Both spellings are ruled out: the small one comes from the line about the location, the
    // capitalised one from the name of the exception.
    EXPECT_EQ(run.log.find("access violation"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Access Violation"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("+ Log written to disk as " + folder.string()), std::string::npos) << run.log;
    const auto reports = FilesStartingWith(folder, "Test App Test App - ");
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadAll(reports[0]);
    EXPECT_NE(report.find("Signal: 11 (SIGSEGV)"), std::string::npos) << report;
    EXPECT_NE(report.find("Crash caused by a Stack Overflow"), std::string::npos) << report;
    EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
  }
}

TEST_F(CrashReporterTest, EachSignalLogsItsCause) {
  const struct {
    const char* name;
    void (*crash)();
    int signal;
    const char* cause;
  } kCases[] = {
      {"read", &ReadFromNull, SIGSEGV, "Read from location 00000000 caused an access violation."},
      {"divide", &DivideByZero, SIGFPE, "Crash caused by an Integer Divide by Zero (0xc0000094)"},
      {"abort", &Abort, SIGABRT, "Crash caused by an Unknown exception type (0x40000015)"},
      {"trap", &Trap, SIGTRAP, "Crash caused by a Breakpoint (0x80000003)"},
      {"bus", &BusError, SIGBUS, "Crash caused by an In Page Error (0xc0000006)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove(LogPath());
    const Outcome run = Run({}, c.crash);
    EXPECT_NE(run.log.find("CRASH! Sending minidump!"), std::string::npos);
    EXPECT_NE(run.log.find(c.cause), std::string::npos) << run.log;
    // No recipient and no folder: the log lines only, and no report anywhere.
    EXPECT_EQ(run.log.find("+ Log written to disk"), std::string::npos);
    // The process ends through the reporter with the signal in the exit code, for example 128 + 8
    // = 136 for SIGFPE.
    EXPECT_EQ(run.exitCode, 128 + c.signal);
  }
}

TEST_F(CrashReporterTest, ARecipientPreparesTheMailUnlessSilent) {
  const fs::path folder = m_Dir / "user";
  // Asked (the switch answers yes): the mail step runs and finds no mail handler.
  Outcome run = Run({"dev@example.invalid", folder.string(), false}, &WriteToNull);
  EXPECT_EQ(run.exitCode, 128 + SIGSEGV);
  size_t at = 0;
  // The order matters: the report is on disk before it is named as an attachment, and only then is
  // the mail handler looked for. With PATH pointing to an empty folder none is found, so no mail
  // program starts.
  for (const std::string& text : {std::string("+ Log written to disk as "), std::string("+ sending full minidump as attachment"),
                                  std::string("Sending email with crash-info"), std::string("+Unable to find xdg-email")}) {
    const size_t found = run.log.find(text, at);
    ASSERT_NE(found, std::string::npos) << text << "\n" << run.log;
    at = found;
  }
  EXPECT_EQ(run.log.find("+ Silent mode"), std::string::npos);

  // The first run logged "Sending email with crash-info"; removing its log keeps that line from
  // failing the last check.
  fs::remove(LogPath());
  // The same recipient, but silent: the log says so and the mail step is left out.
  run = Run({"dev@example.invalid", folder.string(), true}, &WriteToNull);
  EXPECT_NE(run.log.find("+ Silent mode...no report"), std::string::npos);
  EXPECT_NE(run.log.find("+ Sending in silent mode!"), std::string::npos);
  EXPECT_EQ(run.log.find("Sending email with crash-info"), std::string::npos);
}

TEST_F(CrashReporterTest, AReportThatCannotBeCreatedHandsTheCrashOnButKeepsTheLog) {
  // The save folder's place is taken by a file, so no folder and no report.
  std::ofstream(m_Dir / "blocked") << "a file";
  // A path below a regular file cannot be created by any user, so this fails even for root, where
  // taking away permissions would not.
  const fs::path folder = m_Dir / "blocked" / "user";
  const Outcome run = Run({"dev@example.invalid", folder.string(), false}, &WriteToNull);
  // Ended by the signal itself, not by an exit code as in the other cases: without a report the
  // crash goes on to the system.
  EXPECT_EQ(run.killedBy, SIGSEGV);  // the default action ran
  EXPECT_NE(run.log.find("+ Failed to create minidump file: " + folder.string() + "/Test App"), std::string::npos)
      << run.log;
  EXPECT_EQ(run.log.find("sending full minidump"), std::string::npos);
  // The copy of the log does not depend on the save folder, so it is still made.
  EXPECT_EQ(FilesStartingWith(m_Dir, "kl3log (").size(), 1u);
}

TEST_F(CrashReporterTest, AReportReplacesAnOlderFileOfTheSameNameWhole) {
  const fs::path folder = m_Dir / "user";
  fs::create_directories(folder);
  // Much longer than a report, so if the file were overwritten without being cut, a tail of this
  // letter would remain.
  const std::string stale(200000, 'S');
  // Files in the way under the names the next few seconds would give.
  const Outcome run = Run({"", folder.string(), true}, &WriteToNull, [&] {
    // The time is taken in the child just before the crash. Five names, from now to now + 4, still
    // cover the report if the clock moves on by a few seconds.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (int64_t t = now; t < now + 5; ++t)
      std::ofstream(folder / (CrashReporter::ReportFileName(t) + ".txt"), std::ios::binary) << stale;
  });
  EXPECT_EQ(run.exitCode, 128 + SIGSEGV);
  int reports = 0;
  for (const fs::path& file : FilesStartingWith(folder, "Test App Test App - ")) {
    const std::string text = ReadAll(file);
    // The other stale files share the prefix, so they are told apart by content: only a file that
    // begins with the report's heading was written by the reporter.
    if (text.rfind("Test App crash report", 0) != 0) continue;
    ++reports;
    // A report may well contain a single S, but not 1001 in a row; that could only be left over
    // from the old file.
    EXPECT_EQ(text.find('S' + std::string(1000, 'S')), std::string::npos) << file;
    EXPECT_LT(text.size(), stale.size());
  }
  EXPECT_EQ(reports, 1);
}

}  // namespace
