/*
 * Turns a fatal signal into log lines, a text report file and, when a recipient is set, a prepared
 * mail. Install fills one fixed-size configuration block and registers the handler last, so a
 * running handler finds the block complete. On a crash the handler calls ProcessException, which
 * classifies the signal, writes to the run log through its own descriptor, asks the player in a
 * forked child, writes the report and hands the mail to another child. Its return value decides
 * whether the process exits at once or dies by the signal's default action.
 */
#include "engine/platform/system/crash_reporter.h"

#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/platform/system/unattended.h"
#include "engine/util/debug_output.h"
#include "engine/util/build_info.h"
#include "engine/util/logger.h"
#include "engine/util/signal_stack.h"

// Passed on to spawned programs, so the dialog and the mail client see the same desktop session
// variables as this process.
extern char** environ;

namespace {

// Everything the handler needs, prepared at installation: inside the handler
// nothing may allocate, lock or ask the C library for the local time.
struct CrashReporterConfig {
  // Holds the kHasRecipient, kHasSaveFolder and kSilent bits, which choose the steps
  // ProcessException takes.
  uint32_t flags;
  char applicationName[128];
  char versionName[128];
  char saveFolder[260];  // ends in '/'
  char subjectBase[128];
  char note[1024];
  char recipient[64];
  int32_t dumpType;  // kept for the block's shape; a text report has no types
  char tempFolder[260];
  char baseName[512];  // "app version - build date build time", with ':', '/' and '\' as '.'
  int64_t utcOffset;   // seconds east of UTC when installed
  bool askQuestion;
};

// Install assigns it whole and the handler reads it without a lock. ToLocal, ReportFileName and
// the report writer take their values from here, so they need Install to have run first.
CrashReporterConfig g_Config;
// Set by the first crash and not cleared again, because the process ends after the report.
std::atomic<bool> g_Handling{false};
// SignalName and CauseOf each have a case for these signals; one added here needs a case in both,
// or it is reported as another signal with code 0.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};

// Cuts text that does not fit and ends the target with a zero in either case. A null text gives an
// empty string; size must be at least 1, since the terminator is written even then.
void CopyText(char* target, size_t size, const char* text) {
  size_t n = 0;
  for (; text && text[n] && n + 1 < size; ++n) target[n] = text[n];
  target[n] = '\0';
}

// Fixed-size text built without the C library's formatting.
class SafeText {
 public:
  // Text beyond 2047 characters is dropped silently, which keeps one byte for the terminator. Null
  // adds nothing, so callers need not test for it.
  SafeText& Add(const char* text) {
    while (text && *text && m_Size + 1 < sizeof m_Text) m_Text[m_Size++] = *text++;
    m_Text[m_Size] = '\0';
    return *this;
  }
  SafeText& Add(char c) {
    const char text[2] = {c, '\0'};
    return Add(text);
  }
  // Digits are collected from the low end and then added in reverse. minDigits pads with zeros but
  // does not cut: Hex(0x33, 4) collects '3', '3', '0', '0' and adds "0033".
  SafeText& Hex(uint64_t value, int minDigits) {
    char digits[17];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[value & 0xF];
      value >>= 4;
    } while (value != 0 && n < 16);
    while (n < minDigits && n < 16) digits[n++] = '0';
    while (n > 0) Add(digits[--n]);
    return *this;
  }
  // Works as Hex does, in base ten; 20 digits hold the largest 64-bit value. Dec(7, 2) adds "07",
  // while Dec(2024, 2) still adds all four digits.
  SafeText& Dec(uint64_t value, int minDigits = 1) {
    char digits[21];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 && n < 20);
    while (n < minDigits && n < 20) digits[n++] = '0';
    while (n > 0) Add(digits[--n]);
    return *this;
  }
  SafeText& SignedDec(int64_t value) {
    // Negating the lowest int64_t would overflow, so one is added before the negation and again
    // afterwards in unsigned arithmetic: -5 becomes -(-4) + 1 = 5.
    if (value < 0) return Add('-').Dec(static_cast<uint64_t>(-(value + 1)) + 1);
    return Dec(static_cast<uint64_t>(value));
  }
  const char* Text() const { return m_Text; }
  size_t Size() const { return m_Size; }

 private:
  char m_Text[2048] = {};
  size_t m_Size = 0;
};

// A write may take only part of the bytes or be interrupted by a signal, so it goes on until all
// are out. On a failed write errno is left for the caller to report.
bool WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteText(int fd, const SafeText& text) { return WriteAll(fd, text.Text(), text.Size()); }

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  // Counts from 1 March of year 0 instead of 1970. With years starting in March the leap day comes
  // last, so it does not shift the months before it. Day 0 becomes 719468.
  days += 719468;
  // An era is 400 years, or 146097 days. The correction rounds negative counts down, as plain
  // division would round them towards zero. Day 719468 lies in era 4, at day 135080 of it.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days before dividing by 365: (135080 - 92 + 3 - 0) / 365 gives year 369 of
  // the era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  // The day within the March-based year: 135080 - (134685 + 92 - 3) = 306.
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months from March on repeat a pattern of 153 days in five months. Day 306 gives month index
  // 10, counted from March as 0, and from that day 1 of January.
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so they get one more: 369 + 1600 +
  // 1 = 1970.
  year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

struct LocalTime {
  int64_t year;
  unsigned month, day, hour, minute, second, weekday;  // weekday 0 = Sunday
};

// Uses the offset stored by Install, so no time zone data is read while a crash is handled.
LocalTime ToLocal(int64_t utc) {
  const int64_t t = utc + g_Config.utcOffset;
  int64_t days = t / 86400;
  int64_t rest = t % 86400;
  // Division rounds towards zero, so a time before 1970 leaves a negative rest. With offset 0,
  // second -1 becomes day -1 and rest 86399, which is 23:59:59 on 31 December 1969.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  LocalTime lt{};
  CivilFromDays(days, lt.year, lt.month, lt.day);
  lt.hour = static_cast<unsigned>(rest / 3600);
  lt.minute = static_cast<unsigned>(rest / 60 % 60);
  lt.second = static_cast<unsigned>(rest % 60);
  // The remainder lies between -6 and 6, so adding 11 keeps it positive before the second modulo.
  // Day 0 gives 11 % 7 = 4, Thursday; day -1 gives 10 % 7 = 3, Wednesday.
  lt.weekday = static_cast<unsigned>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return lt;
}

int64_t Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec);
}

// The run log, written around the logger: its lock may be held by the thread
// that crashed. Installation makes the logger write every line through to the
// disk, so these lines land after everything logged before the crash.
class CrashLog {
 public:
  CrashLog() {
    const std::string& name = util::Logger::Instance().FileName();
    // Opened for append and without O_CREAT: lines go after what the logger wrote, and a log that
    // does not exist is not made. With no descriptor, file output is skipped. O_CLOEXEC keeps it
    // out of the spawned programs.
    if (!name.empty()) m_Fd = open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  ~CrashLog() {
    if (m_Fd >= 0) close(m_Fd);
  }
  CrashLog(const CrashLog&) = delete;
  CrashLog& operator=(const CrashLog&) = delete;

  // The line as the logger formats it, tagged with file or function as it is set to.
  void Line(int32_t level, const char* file, const char* function, int line, const SafeText& text) {
    util::Logger& logger = util::Logger::Instance();
    const int32_t mask = logger.GetLevelMask(level);
    if (mask == 1) return;
    static constexpr const char* kTags[] = {"  [MSG_BADDATA]\n", "  [MSG_FATAL]\n",  "  [MSG_ERROR]\n",
                                            "  [MSG_WARNING]\n", "  [MSG_INIT]\n",   "  [MSG_LOAD]\n",
                                            "  [MSG_COMMENT]\n", "  [MSG_SCRIPT]\n", "  [MSG_SECURE]\n"};
    SafeText full;
    if (logger.m_ShowTags) {
      full.Add(logger.UseFileNameTags() == 1 ? file : function).Add('(').Dec(static_cast<uint64_t>(line)).Add(")> ");
      full.Add(text.Text()).Add(kTags[level]);
    } else {
      full.Add(text.Text()).Add('\n');
    }
    // Bit 0x02 of the level's mask sends the line to the file and bit 0x08 to standard error, the
    // latter only while debug output is on. Both may apply to one line.
    if ((mask & 0x02) && m_Fd >= 0) WriteText(m_Fd, full);
    if ((mask & 0x08) && util::DebugOutputEnabled()) WriteText(STDERR_FILENO, full);
  }
  void Warning(int line, const SafeText& text) { Line(util::MSG_WARNING, kFile, kFunction, line, text); }
  void Warning(int line, const char* text) { Warning(line, SafeText().Add(text)); }
  void Error(int line, const SafeText& text) { Line(util::MSG_ERROR, kFile, kFunction, line, text); }

  // Keeps the log's dated copy beside it, named as the logger's close names it.
  void KeepDatedCopy(int64_t now) {
    const std::string& name = util::Logger::Instance().FileName();
    if (m_Fd < 0 || name.empty()) return;
    const char* path = name.c_str();
    const char* slash = std::strrchr(path, '/');
    const char* dot = std::strrchr(path, '.');
    // A dot in a folder name is no extension: for "/a.b/run" the copy's date goes at the very end.
    if (dot && slash && dot < slash) dot = nullptr;
    SafeText copy;
    for (const char* p = path; *p && p != dot; ++p) copy.Add(*p);
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const LocalTime lt = ToLocal(now);
    // Puts the date between stem and extension. With offset 0 and time 0, "run.log" becomes "run
    // (Thu Jan  1 00-00-00 1970 ).log"; a day below 10 gets a second space before it.
    copy.Add(" (").Add(kDays[lt.weekday]).Add(' ').Add(kMonths[lt.month - 1]).Add(lt.day < 10 ? "  " : " ");
    copy.Dec(lt.day).Add(' ').Dec(lt.hour, 2).Add('-').Dec(lt.minute, 2).Add('-').Dec(lt.second, 2).Add(' ');
    copy.SignedDec(lt.year).Add(" )");
    if (dot) copy.Add(dot);
    const int in = open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    // Like the logger's copy, an existing copy is kept.
    const int out = open(copy.Text(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out >= 0) {
      CopyAll(in, out);
      close(out);
    }
    close(in);
  }

  int Fd() const { return m_Fd; }

  static constexpr const char* kFile = "crash_reporter.cpp";
  static constexpr const char* kFunction = "CrashReporter::ProcessException";

  // Copies up to the end of the input and retries interrupted reads. It needs no file size, so
  // WriteReport can use it for /proc/self/maps as well.
  static bool CopyAll(int in, int out) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      if (!WriteAll(out, buffer, static_cast<size_t>(n))) return false;
    }
  }

 private:
  int m_Fd = -1;
};

// Runs work in a forked child and gives its exit code, or -1 when it died.
template <typename Work>
int RunInChild(Work work) {
  // _Fork skips the handlers registered with pthread_atfork, which might wait for a lock that the
  // crashed thread holds.
  const pid_t pid = _Fork();
  if (pid < 0) return -1;
  // _exit leaves without exit handlers or static destructors, so the child does not tear down
  // state copied from the crashed process. Only the low 8 bits of the result reach the parent.
  if (pid == 0) _exit(work());
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Finds a program on PATH, as a shell would; false when there is none.
bool FindProgram(const char* name, SafeText& found) {
  const char* path = std::getenv("PATH");
  if (!path) path = "/usr/bin:/bin";
  while (*path) {
    SafeText candidate;
    const char* end = path;
    while (*end && *end != ':') candidate.Add(*end++);
    // An empty entry means the current folder, so "/a::/b" is searched as "/a", "." and "/b".
    if (candidate.Size() == 0) candidate.Add('.');
    candidate.Add('/').Add(name);
    if (access(candidate.Text(), X_OK) == 0) {
      found = candidate;
      return true;
    }
    path = *end ? end + 1 : end;
  }
  return false;
}

// Starts a program with an argument list and gives its exit code when waited
// for; -2 when it cannot be started.
int Spawn(const char* program, char* const argv[], bool wait) {
  // The program is started by path with the argument list as given, so no shell reads it. Without
  // wait, 0 says only that it started; with wait, death by a signal also gives -2.
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return -2;
  if (!wait) return 0;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -2;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// The question, in a child: a dialog of the desktop when one can be shown.
// With no way to ask, the report is made: it stays on this computer, and a
// mail is only prepared, never sent without the player.
bool AskForReport() {
  if (!g_Config.askQuestion) return true;
  // The child returns 0 only when zenity ends with 1, the player's refusal. A missing zenity, a
  // failed start and a failed fork (-1) all give another value, so the report is made.
  const int answer = RunInChild([] {
    SafeText zenity;
    if (!FindProgram("zenity", zenity)) return 1;
    SafeText text;
    text.Add(g_Config.applicationName).Add(" has crashed.\nGenerate a report?");
    char* argv[] = {const_cast<char*>("zenity"), const_cast<char*>("--question"),
                    const_cast<char*>("--title=Crash Reporter"), const_cast<char*>("--text"),
                    const_cast<char*>(text.Text()), nullptr};
    const int code = Spawn(zenity.Text(), argv, true);
    return code == 1 ? 0 : 1;
  });
  return answer != 0;
}

void CreatePath(const char* folder) {
  char path[sizeof g_Config.saveFolder];
  CopyText(path, sizeof path, folder);
  // Starts after the first character so that a leading '/' is not cut to an empty path; the folder
  // must not be empty. For "/a/b/" it makes "/a" and "/a/b", and the last mkdir then finds the
  // folder there. Errors are ignored, because opening the report file shows whether the folder can
  // be used.
  for (char* p = path + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    mkdir(path, 0755);
    *p = '/';
  }
  mkdir(path, 0755);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    default: return "another signal";
  }
}

// The text report: what the log says, then the backtrace and the memory map.
bool WriteReport(int fd, int signal, const siginfo_t* info, const SafeText& cause, const SafeText& access,
                 const char* module, int64_t now) {
  const LocalTime lt = ToLocal(now);
  SafeText head;
  head.Add(g_Config.applicationName).Add(" crash report\nBuilt: ").Add(util::BuildDate()).Add(' ');
  head.Add(util::BuildTime()).Add("\nCrashed: ").SignedDec(lt.year).Add('-').Dec(lt.month, 2).Add('-');
  head.Dec(lt.day, 2).Add(' ').Dec(lt.hour, 2).Add(':').Dec(lt.minute, 2).Add(':');
  head.Dec(lt.second, 2).Add("\nSignal: ").Dec(static_cast<uint64_t>(signal)).Add(" (").Add(SignalName(signal));
  head.Add("), code ").SignedDec(info ? info->si_code : 0).Add("\nModule: ").Add(module).Add("\n\n");
  // The cause and access texts are the ones already logged; the access text is empty unless the
  // fault has an address to show.
  bool ok = WriteText(fd, head) && WriteText(fd, cause) && WriteText(fd, access);
  ok = ok && WriteAll(fd, "\nBacktrace:\n", 12);
  void* frames[64];
  // Taken inside the handler, so the handler's own frames come before those of the crashed code.
  // The symbols go straight to the descriptor, as the variant returning strings would allocate.
  const int count = backtrace(frames, 64);
  backtrace_symbols_fd(frames, count, fd);
  ok = ok && WriteAll(fd, "\nMemory map:\n", 13);
  const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps >= 0) {
    // The copy stands before ok, so the memory map is written even when an earlier part failed.
    // The last line does the same with the log's name.
    ok = CrashLog::CopyAll(maps, fd) && ok;
    close(maps);
  }
  SafeText tail;
  tail.Add("\nLog: ").Add(util::Logger::Instance().FileName().c_str()).Add('\n');
  return WriteText(fd, tail) && ok;
}

// The kernel calls this on the alternate stack, with the crashed thread's registers in context.
void Handler(int signal, siginfo_t* info, void* context) {
  // A second crash while the first is being reported waits for the process to end.
  if (g_Handling.exchange(true)) {
    for (;;) pause();
  }
  const int result = CrashReporter::ProcessException(signal, info, context);
  // _exit runs no destructors on state the crash may have damaged. The code follows the shell's
  // convention: SIGSEGV, 11 on Linux, gives 139.
  if (result == CrashReporter::kExecuteHandler) _exit(128 + signal);
  // The default action runs once this handler returns (SA_RESETHAND reset it).
  raise(signal);
}

}  // namespace

void CrashReporter::Install(const std::string& applicationName, const std::string& recipient,
                            const std::string& saveFolder, bool silent) {
  // Zeroed and filled as a local block, then copied to g_Config in one step. The zeros also end
  // saveFolder after its added slash.
  CrashReporterConfig config{};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  char time[16];
  std::strftime(date, sizeof date, "%m/%d/%y", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);

  // The address goes on a command line: one that reads as an option is refused.
  std::string to = recipient;
  if (!to.empty() && to[0] == '-') {
    KL3_LOG(MSG_ERROR, "Crash report recipient refused: ", to);
    to.clear();
  }
  // A report without a recipient is silent whatever the caller asked for: no question is put, but
  // a save folder still gets its file.
  if (!to.empty()) config.flags |= kHasRecipient;
  else silent = true;
  if (!saveFolder.empty()) {
    config.flags |= kHasSaveFolder;
    // One byte is held back for the slash. The copied text has at most 258 characters, so the
    // slash fits at index 258 and the zero at 259 stays.
    CopyText(config.saveFolder, sizeof config.saveFolder - 1, saveFolder.c_str());
    const size_t n = std::strlen(config.saveFolder);
    if (config.saveFolder[n - 1] != '/') config.saveFolder[n] = '/';
  }
  if (silent) config.flags |= kSilent;
  CopyText(config.applicationName, sizeof config.applicationName, applicationName.c_str());
  CopyText(config.versionName, sizeof config.versionName, applicationName.c_str());
  CopyText(config.subjectBase, sizeof config.subjectBase, "Client Crash Report");
  std::snprintf(config.note, sizeof config.note, "Client Crash Report %s [%s]", date, time);
  CopyText(config.recipient, sizeof config.recipient, to.c_str());
  config.dumpType = 0;

  const char* temp = std::getenv("TMPDIR");
  std::string tempFolder = temp && *temp ? temp : "/tmp";
  if (tempFolder.back() != '/') tempFolder += '/';
  CopyText(config.tempFolder, sizeof config.tempFolder, tempFolder.c_str());
  std::string base = std::string(config.applicationName) + " " + config.versionName + " - " + util::BuildDate() +
                     " " + util::BuildTime();
  // The name is used as a single path component, so a separator in it would point into a folder. A
  // time such as 12:34:56 becomes 12.34.56.
  for (char& c : base)
    if (c == ':' || c == '/' || c == '\\') c = '.';
  CopyText(config.baseName, sizeof config.baseName, base.c_str());
  config.utcOffset = local.tm_gmtoff;
  const char* noQuestion = std::getenv("KL3_CRASH_NO_QUESTION");
  // A non-empty value of the variable suppresses the question, even "0". Unattended runs do not
  // ask either, since nobody would answer; AskForReport then counts as agreed.
  config.askQuestion = !(noQuestion && *noQuestion) && !platform::IsUnattended();
  // Must come before the sigaction calls below: from the first of them on, a crash reads this
  // block.
  g_Config = config;

  // What the handler must not do for the first time: load the unwinder,
  // read the debug-output switch.
  void* frame[1];
  backtrace(frame, 1);
  util::DebugOutputEnabled();
  // Every line reaches the disk as it is logged, so a crash loses none; this
  // line also pushes out what an open log still holds.
  util::Logger::Instance().m_FlushFileAlways = true;
  KL3_LOG(MSG_INIT, "Crash reporter installed", (config.flags & kSilent) ? " (silent)" : "");

  // The other threads take theirs as they start (util::EnsureSignalStack).
  util::EnsureSignalStack();
  struct sigaction action {};
  action.sa_sigaction = &Handler;
  // SA_ONSTACK lets the handler run after a stack overflow, when the normal stack has no room
  // left. SA_RESETHAND is what makes the raise in Handler reach the default action instead of
  // Handler again.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

std::string CrashReporter::RecipientSetting() {
  // An unset variable gives an empty string, which Install takes as no recipient and therefore as
  // silent.
  const char* text = std::getenv("KL3_CRASH_RECIPIENT");
  return text ? text : "";
}

// The names carry their article because they follow "Crash caused by " in the log and the report.
// CauseOf translates signals into these Windows-style codes.
const char* CrashReporter::GetExceptionName(uint32_t code) {
  switch (code) {
    case 0x40010005u: return "a Control-C";
    case 0x40010008u: return "a Control-Break";
    case 0x80000002u: return "a Datatype Misalignment";
    case 0x80000003u: return "a Breakpoint";
    case 0xC0000005u: return "an Access Violation";
    case 0xC0000006u: return "an In Page Error";
    case 0xC0000017u: return "a No Memory";
    case 0xC000001Du: return "an Illegal Instruction";
    case 0xC0000025u: return "a Noncontinuable Exception";
    case 0xC0000026u: return "an Invalid Disposition";
    case 0xC000008Cu: return "a Array Bounds Exceeded";
    case 0xC000008Du: return "a Float Denormal Operand";
    case 0xC000008Eu: return "a Float Divide by Zero";
    case 0xC000008Fu: return "a Float Inexact Result";
    case 0xC0000090u: return "a Float Invalid Operation";
    case 0xC0000091u: return "a Float Overflow";
    case 0xC0000092u: return "a Float Stack Check";
    case 0xC0000093u: return "a Float Underflow";
    case 0xC0000094u: return "an Integer Divide by Zero";
    case 0xC0000095u: return "an Integer Overflow";
    case 0xC0000096u: return "a Privileged Instruction";
    case 0xC00000FDu: return "a Stack Overflow";
    case 0xC0000142u: return "a DLL Initialization Failed";
    case 0xE06D7363u: return "a Microsoft C++ Exception";
    default: return "an Unknown exception type";
  }
}

CrashReporter::Cause CrashReporter::CauseOf(int signal, const siginfo_t* info, const void* context) {
  Cause cause;
  const int code = info ? info->si_code : 0;
  switch (signal) {
    case SIGSEGV:
      // Overflow and bad access arrive as the same signal and are told apart by the faulting
      // address. Only a bad access sets hasAddress, which adds the line with the location.
      cause.address = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
      if (util::IsStackOverflowFault(cause.address)) {
        cause.code = kStackOverflow;
      } else {
        cause.code = kAccessViolation;
        cause.hasAddress = true;
      }
      break;
    case SIGBUS: cause.code = code == BUS_ADRALN ? 0x80000002u : 0xC0000006u; break;
    case SIGILL: cause.code = (code == ILL_PRVOPC || code == ILL_PRVREG) ? 0xC0000096u : 0xC000001Du; break;
    case SIGFPE:
      // si_code names the arithmetic fault; one without a case of its own, an invalid float
      // operation among them, is reported as invalid operation.
      switch (code) {
        case FPE_INTDIV: cause.code = 0xC0000094u; break;
        case FPE_INTOVF: cause.code = 0xC0000095u; break;
        case FPE_FLTDIV: cause.code = 0xC000008Eu; break;
        case FPE_FLTOVF: cause.code = 0xC0000091u; break;
        case FPE_FLTUND: cause.code = 0xC0000093u; break;
        case FPE_FLTRES: cause.code = 0xC000008Fu; break;
        case FPE_FLTSUB: cause.code = 0xC000008Cu; break;
        default: cause.code = 0xC0000090u; break;
      }
      break;
    case SIGTRAP: cause.code = 0x80000003u; break;
    case SIGABRT: cause.code = kAbortCode; break;
    default: cause.code = 0; break;
  }
  if (context) {
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    cause.instruction = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
    // The code segment is the low 16 bits of a register slot that packs several selectors.
    cause.segment = static_cast<uint32_t>(uc->uc_mcontext.gregs[REG_CSGSFS] & 0xFFFF);
    // Bit 1 of the page-fault error code: the access was a write.
    if (signal == SIGSEGV) cause.write = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#elif defined(__aarch64__)
    cause.instruction = static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
    (void)uc;
#endif
  }
  return cause;
}

// Dots stand in for the colons of the time. A crash on 5 March 2024 at 07:08:09 local time gives
// the base name followed by " - crash 2024-03-05 07.08.09".
std::string CrashReporter::ReportFileName(int64_t crashTime) {
  const LocalTime lt = ToLocal(crashTime);
  SafeText name;
  name.Add(g_Config.baseName).Add(" - crash ").SignedDec(lt.year).Add('-').Dec(lt.month, 2).Add('-');
  name.Dec(lt.day, 2).Add(' ').Dec(lt.hour, 2).Add('.').Dec(lt.minute, 2).Add('.').Dec(lt.second, 2);
  return name.Text();
}

int CrashReporter::ProcessException(int signal, const siginfo_t* info, const void* context) {
  // Read once, so the file name, the report's heading and the log's dated copy all carry the same
  // time.
  const int64_t now = Now();
  CrashLog log;
  log.Warning(__LINE__, "CRASH! Sending minidump!");

  const Cause cause = CauseOf(signal, info, context);
  Dl_info where{};
  const char* module = "";
  // Finds the program or library that holds the crashing instruction. Without an address or a
  // match, the module name stays empty.
  if (cause.instruction && dladdr(reinterpret_cast<void*>(cause.instruction), &where) && where.dli_fname)
    module = where.dli_fname;
  SafeText causeText;
  causeText.Add("Crash caused by ").Add(GetExceptionName(cause.code)).Add(" (0x").Hex(cause.code, 8);
  causeText.Add(") \r\nin module ").Add(module).Add(" at ").Hex(cause.segment, 4).Add(':');
  causeText.Hex(cause.instruction, 8).Add(".\r\n\r\n");
  log.Error(__LINE__, causeText);
  SafeText accessText;
  if (cause.hasAddress) {
    accessText.Add(cause.write ? "Write to" : "Read from").Add(" location ").Hex(cause.address, 8);
    accessText.Add(" caused an access violation.\r\n");
    log.Error(__LINE__, accessText);
  }

  const bool silent = (g_Config.flags & kSilent) != 0;
  if (silent) {
    log.Warning(__LINE__, "+ Silent mode...no report");
  } else if (!AskForReport()) {
    // The player refused: the log's copy is still kept, and the caller lets the signal's default
    // action end the process.
    log.KeepDatedCopy(now);
    return kContinueSearch;
  }

  SafeText path;
  SafeText fileName;
  fileName.Add(ReportFileName(now).c_str());
  // With neither a recipient nor a save folder, no file is written and the log lines are the whole
  // record.
  if (g_Config.flags & (kHasRecipient | kHasSaveFolder)) {
    if (g_Config.flags & kHasSaveFolder) {
      CreatePath(g_Config.saveFolder);
      path.Add(g_Config.saveFolder);
    } else {
      // The mail needs a file to attach, so without a save folder the report goes to the temporary
      // folder.
      path.Add(g_Config.tempFolder);
    }
    path.Add(fileName.Text()).Add(".txt");
    // Truncated: a shorter report must not keep the tail of an older one.
    const int fd = open(path.Text(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool failed = false;
    if (fd < 0) {
      log.Warning(__LINE__, SafeText().Add("+ Failed to create minidump file: ").Add(path.Text()));
      failed = true;
    } else {
      if (WriteReport(fd, signal, info, causeText, accessText, module, now)) {
        log.Warning(__LINE__, SafeText().Add("+ Log written to disk as ").Add(path.Text()));
      } else {
        // Saved before the next log lines, whose own writes could change errno.
        const int error = errno;
        log.Warning(__LINE__, SafeText().Add("+ Failed to write minidump file: ").Add(path.Text()));
        log.Warning(__LINE__, SafeText().Add("+ Error code: ").Dec(static_cast<uint32_t>(error)));
        const char* message = strerrordesc_np(error);
        log.Warning(__LINE__, SafeText().Add("+ Error msg: ").Add(message ? message : ""));
        failed = true;
      }
      close(fd);
    }
    // A failed report ends the work here, before a mail without its file is prepared. In silent
    // mode the run goes on and still ends with kExecuteHandler.
    if (failed && !silent) {
      log.KeepDatedCopy(now);
      return kContinueSearch;
    }
  }

  if (g_Config.flags & kHasRecipient) {
    log.Warning(__LINE__, "+ sending full minidump as attachment");
    SafeText subject;
    subject.Add(g_Config.subjectBase).Add(fileName.Text());
    SafeText attachment;
    attachment.Add(fileName.Text()).Add(".txt");
    if (silent) {
      log.Warning(__LINE__, "+ Sending in silent mode!");
    } else {
      // The child's result is not used: a mail that could not be prepared leaves the report on
      // disk and does not change how the process ends.
      RunInChild([&] {
        return CSendFileTo::SendMail(path.Text(), attachment.Text(), subject.Text(), g_Config.note,
                                     g_Config.recipient) ? 0 : 1;
      });
    }
  }

  // Done last, so the copy also holds the lines written above about the report and the mail.
  log.KeepDatedCopy(now);
  return kExecuteHandler;
}

// Runs in the child forked by ProcessException and opens its own CrashLog. True means that
// xdg-email was started, not that a mail was sent.
bool CSendFileTo::SendMail(const char* path, const char* attachmentName, const char* subject, const char* note,
                           const char* recipient) {
  static constexpr const char* kFile = "send_file_to.cpp";
  static constexpr const char* kFunction = "CSendFileTo::SendMail";
  CrashLog log;
  log.Line(util::MSG_WARNING, kFile, kFunction, __LINE__, SafeText().Add("Sending email with crash-info"));
  SafeText program;
  if (!FindProgram("xdg-email", program)) {
    log.Line(util::MSG_WARNING, kFile, kFunction, __LINE__, SafeText().Add("+Unable to find xdg-email"));
    return false;
  }
  SafeText absolute;
  const bool attach = path && *path && attachmentName && *attachmentName;
  if (attach) {
    // A relative path is completed with the current folder, because the mail program may run in
    // another one. If that folder cannot be read, the path is passed as it is.
    if (path[0] != '/') {
      char cwd[1024];
      if (getcwd(cwd, sizeof cwd)) absolute.Add(cwd).Add('/');
    }
    absolute.Add(path);
    log.Line(util::MSG_WARNING, kFile, kFunction, __LINE__, SafeText().Add("+Sending file ").Add(absolute.Text()));
  }
  // An argument list, never a shell line: nothing in the texts can become a command.
  char* argv[10];
  // At most eight arguments and the closing null are stored, so ten slots are enough; new options
  // must keep within that.
  int n = 0;
  argv[n++] = const_cast<char*>("xdg-email");
  argv[n++] = const_cast<char*>("--subject");
  argv[n++] = const_cast<char*>(subject ? subject : "");
  argv[n++] = const_cast<char*>("--body");
  argv[n++] = const_cast<char*>(note ? note : "");
  if (attach) {
    argv[n++] = const_cast<char*>("--attach");
    argv[n++] = const_cast<char*>(absolute.Text());
  }
  // The recipient is the one argument without an option before it, which is why Install refuses an
  // address starting with '-'.
  argv[n++] = const_cast<char*>(recipient ? recipient : "");
  argv[n] = nullptr;
  // Not waited for, so the crashed process can end while the player is still writing the mail.
  const int code = Spawn(program.Text(), argv, false);
  if (code != 0) {
    log.Line(util::MSG_WARNING, kFile, kFunction, __LINE__,
             SafeText().Add("+Failed to send file: error code ").SignedDec(code));
    return false;
  }
  return true;
}
