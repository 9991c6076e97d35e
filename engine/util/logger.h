/*
 * Turns a KL3_LOG line into one locked message: the macro tests the level's mask, then Write calls
 * BeginMessage, one Append overload per argument, and EndMessage. The overloads choose the text
 * form from the argument's type at compile time. One recursive lock is held from BeginMessage to
 * EndMessage, while the masks are atomics so that the level test needs no lock. LoggerBlock sends
 * its two lines down the same path.
 */
#pragma once
// The program's one run log: nine levels, an output mask per level, a message
// buffer reused for every line, and a queue for what is logged before the file opens.

#include <cstdint>
#include <memory>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace util {

class AbstractFile;

enum MsgLevel : int32_t {
  MSG_BADDATA = 0,
  MSG_FATAL = 1,
  MSG_ERROR = 2,
  MSG_WARNING = 3,
  MSG_INIT = 4,
  MSG_LOAD = 5,
  MSG_COMMENT = 6,
  MSG_SCRIPT = 7,
  MSG_SECURE = 8,
};

class Logger {
 public:
  using TextCallback = void (*)(const char* text);
  using ListenerFunc = void (*)(int32_t level, const char* text, void* user);

  // Must cover the MsgLevel values, which index m_LevelMasks.
  static constexpr int kLevelCount = 9;
  // Lies outside 0 to 8, so GetLevelMask gives 1 for it and no output takes it.
  static constexpr int32_t kNoMessage = 10;
  // Includes the closing NUL, so one appended piece can be 1023 bytes at most.
  static constexpr uint32_t kBufferSize = 1024;

  static Logger& Instance();

  int32_t GetLevelMask(int32_t level) const;
  void SetLevelMask(int32_t level, int32_t mask);
  int32_t UseFileNameTags() const { return m_UseFileNameTags; }
  void SetUseFileNameTags(int32_t value) { m_UseFileNameTags = value; }

  // Holds the lock on return. The same thread must call EndMessage, or other threads that log will
  // block.
  void BeginMessage(int32_t level, std::string_view location, int32_t line);
  Logger& AppendCString(const char* text);
  Logger& AppendString(std::string_view text);
  Logger& AppendUInt(uint32_t value);
  Logger& AppendInt(int32_t value);
  Logger& AppendUInt64(uint64_t value);
  Logger& AppendFloat(float value);
  void EndMessage();

  // With flushFile set, the file is flushed after each text that is sent.
  void Flush(bool flushFile);
  void Init(const std::string& path, bool append);
  void Close();
  static std::string FormatTimeStamp();

  void AddListener(ListenerFunc func, void* user);
  void RemoveListener(ListenerFunc func, void* user);

  // Settable fields; other parts assign these directly.
  bool m_ShowTags = true;
  // When false, messages gather in the buffer until a piece would fill it or Flush is called.
  bool m_FlushEachMessage = true;
  bool m_FlushFileAlways = false;
  bool m_CopyOnClose = false;
  bool m_TimeStamps = false;
  // When false, text logged before Init goes straight to the outputs, without a file.
  bool m_QueueUntilOpen = true;
  // This and the next three callbacks answer to mask bits 0x04, 0x20, 0x40 and 0x10, in that
  // order; a null one is skipped.
  TextCallback m_MessageCallback = nullptr;
  TextCallback m_FatalCallback = nullptr;
  TextCallback m_BadDataCallback = nullptr;
  TextCallback m_OutputFunction = nullptr;

  const std::string& FileName() const { return m_FileName; }

  ~Logger();

 private:
  Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void AppendRaw(const char* text, size_t n);
  void SendToOutputs(int32_t level, const char* text);

  std::unique_ptr<AbstractFile> m_File;
  std::atomic<int32_t> m_LevelMasks[kLevelCount];
  int32_t m_CurrentLevel = kNoMessage;
  std::unique_ptr<char[]> m_Buffer;
  // Bytes in use, closing NUL included; 0 means empty.
  uint32_t m_BufferUsed = 0;
  std::string m_FileName;
  // 1 tags lines with the source file's base name, any other value with the function's name.
  int32_t m_UseFileNameTags = 1;
  struct Listener {
    ListenerFunc func;
    void* user;
  };
  std::vector<Listener> m_Listeners;
  struct Queued {
    std::unique_ptr<char[]> text;
    uint32_t used;
    int32_t level;  // its own, for the masks and listeners when it goes out
  };
  std::vector<Queued> m_Queue;
  // True while Flush sends the queue, so that a nested Flush does not start another replay.
  bool m_Replaying = false;
  // Recursive because Init logs, and EndMessage flushes, while their thread already holds it.
  mutable std::recursive_mutex m_Lock;
};

// Writes an "Enter" line when a block begins and a "Leave" line when it ends.
class LoggerBlock {
 public:
  LoggerBlock(int32_t level, std::string_view name);
  ~LoggerBlock();
  void EnterBlock(int32_t level, std::string_view name);
  void LeaveBlock();

 private:
  int32_t m_Level = Logger::kNoMessage;
  std::string m_Name;
};

namespace logdetail {

// The base name of a source path, taken at compile time from __FILE__.
constexpr std::string_view BaseName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "ns::Class::Function" out of the compiler's decorated function text.
constexpr std::string_view QualifiedName(std::string_view pretty) {
  // For "void util::Logger::Init(const std::string&, bool)" the first scan ends at the "(" after
  // Init and the second at the space before util, which leaves "util::Logger::Init".
  size_t end = pretty.size();
  int depth = 0;
  // The parameter list is the last top-level parenthesis group.
  for (size_t i = pretty.size(); i-- > 0;) {
    const char c = pretty[i];
    // Counting depth from the back steps over parentheses inside the parameter list, such as those
    // of a function pointer.
    if (c == ')') ++depth;
    else if (c == '(') {
      if (--depth == 0) { end = i; break; }
    }
  }
  size_t begin = 0;
  // Spaces inside template arguments do not count, so "Foo<unsigned int>::Bar" stays whole.
  int angle = 0;
  for (size_t i = end; i-- > 0;) {
    const char c = pretty[i];
    if (c == '>') ++angle;
    else if (c == '<') --angle;
    else if (c == ' ' && angle == 0) { begin = i + 1; break; }
  }
  return pretty.substr(begin, end - begin);
}

// String literals land here; without this overload they would convert to bool and be logged as 1.
inline void Append(Logger& l, const char* v) { l.AppendCString(v); }
inline void Append(Logger& l, char* v) { l.AppendCString(v); }
inline void Append(Logger& l, std::string_view v) { l.AppendString(v); }
inline void Append(Logger& l, const std::string& v) { l.AppendString(v); }
inline void Append(Logger& l, char v) { l.AppendString(std::string_view(&v, 1)); }
inline void Append(Logger& l, bool v) { l.AppendInt(v ? 1 : 0); }
inline void Append(Logger& l, int32_t v) { l.AppendInt(v); }
inline void Append(Logger& l, uint32_t v) { l.AppendUInt(v); }
inline void Append(Logger& l, int64_t v) {
  // Negating v + 1 avoids overflow at the lowest value: -9223372036854775808 becomes
  // 9223372036854775807, and the 1 is added back as unsigned.
  if (v < 0) { l.AppendCString("-"); l.AppendUInt64(static_cast<uint64_t>(-(v + 1)) + 1); }
  else l.AppendUInt64(static_cast<uint64_t>(v));
}
inline void Append(Logger& l, uint64_t v) { l.AppendUInt64(v); }
// Where int64_t is long, a long long argument would otherwise be ambiguous between the number
// overloads.
inline void Append(Logger& l, long long v) { Append(l, static_cast<int64_t>(v)); }
inline void Append(Logger& l, unsigned long long v) { l.AppendUInt64(static_cast<uint64_t>(v)); }
inline void Append(Logger& l, float v) { l.AppendFloat(v); }
// Only float precision survives: 16777217.0 is logged as 16777216.000000.
inline void Append(Logger& l, double v) { l.AppendFloat(static_cast<float>(v)); }

// The arguments are evaluated before BeginMessage runs, so an expression that logs finishes its
// own message first. The fold then appends them from left to right.
template <typename... Args>
void Write(Logger& l, int32_t level, std::string_view file, std::string_view func, int32_t line,
           const Args&... args) {
  l.BeginMessage(level, l.UseFileNameTags() == 1 ? file : func, line);
  (Append(l, args), ...);
  l.EndMessage();
}

}  // namespace logdetail
}  // namespace util

// KL3_LOG(MSG_ERROR, "Unable to open ", name, " (", code, ")");
// The level test comes first, so a disabled level costs one mask read.
#define KL3_LOG(level, ...)                                                                    \
  do {                                                                                         \
    ::util::Logger& kl3_log_ = ::util::Logger::Instance();                                     \
    if (kl3_log_.GetLevelMask(::util::level) != 1) {                                           \
      static constexpr std::string_view kl3_func_ =                                            \
          ::util::logdetail::QualifiedName(__PRETTY_FUNCTION__);                               \
      ::util::logdetail::Write(kl3_log_, ::util::level, ::util::logdetail::BaseName(__FILE__), \
                               kl3_func_, __LINE__, __VA_ARGS__);                              \
    }                                                                                          \
  } while (0)

// Logs at a level held in a variable.
#define KL3_LOG_AT(levelValue, ...)                                                             \
  do {                                                                                          \
    ::util::Logger& kl3_log_ = ::util::Logger::Instance();                                      \
    const int32_t kl3_lv_ = (levelValue);                                                       \
    if (kl3_log_.GetLevelMask(kl3_lv_) != 1) {                                                  \
      static constexpr std::string_view kl3_func_ =                                             \
          ::util::logdetail::QualifiedName(__PRETTY_FUNCTION__);                                \
      ::util::logdetail::Write(kl3_log_, kl3_lv_, ::util::logdetail::BaseName(__FILE__),        \
                               kl3_func_, __LINE__, __VA_ARGS__);                               \
    }                                                                                           \
  } while (0)
