#pragma once
// Turns a fatal signal into a diagnosis: the cause and place in the run log,
// a text report with the backtrace and memory map in the save folder (Linux
// has no minidump writer), the log's dated copy beside the log, and, when a
// recipient is set and the player agrees, a prepared mail with the report.
//
// The handler runs on the thread that crashed, on an alternate stack, and
// uses only calls that are safe inside a signal handler; the question and
// the mail client run in forked children, since neither is.

#include <csignal>
#include <cstdint>
#include <string>

class CrashReporter {
 public:
  // Flags of the configuration block.
  static constexpr uint32_t kHasRecipient = 2;
  static constexpr uint32_t kHasSaveFolder = 4;
  static constexpr uint32_t kSilent = 8;

  // Filter results: the process ends without the system's crash handling, or
  // the default action of the signal runs (a core dump where enabled).
  static constexpr int kExecuteHandler = 1;
  static constexpr int kContinueSearch = 0;

  // Codes a signal is mapped to, named by GetExceptionName.
  static constexpr uint32_t kAccessViolation = 0xC0000005u;
  static constexpr uint32_t kStackOverflow = 0xC00000FDu;
  static constexpr uint32_t kAbortCode = 0x40000015u;  // abort(): not one of the named codes

  struct Cause {
    uint32_t code = 0;
    bool hasAddress = false;  // an access violation with its address
    bool write = false;
    uintptr_t address = 0;
    uintptr_t instruction = 0;
    uint32_t segment = 0;
  };

  // Fills a fresh configuration and installs the handlers; a later call
  // replaces the configuration of an earlier one. An empty recipient means silent.
  static void Install(const std::string& applicationName, const std::string& recipient,
                      const std::string& saveFolder, bool silent);
  // The recipient setting: KL3_CRASH_RECIPIENT, empty when unset. No address
  // is built in, so by default crashes are reported silently, to disk only.
  static std::string RecipientSetting();

  static const char* GetExceptionName(uint32_t code);
  // A memory fault in the guard below the calling thread's stack is a stack
  // overflow, any other one an access violation.
  static Cause CauseOf(int signal, const siginfo_t* info, const void* context);
  // The handler's work; returns kExecuteHandler or kContinueSearch.
  static int ProcessException(int signal, const siginfo_t* info, const void* context);

  // The report's file name (no folder) for a crash at the given time (seconds
  // since the epoch): the crash time keeps every report of one build apart.
  static std::string ReportFileName(int64_t crashTime);
};

// Offers a prepared mail with one attachment through the desktop's mail
// handler ("xdg-email"), which shows it for the player to send. Safe to call
// in the forked child of the crash handler.
class CSendFileTo {
 public:
  static bool SendMail(const char* path, const char* attachmentName, const char* subject, const char* note,
                       const char* recipient);
};
