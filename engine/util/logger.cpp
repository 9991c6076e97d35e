/*
 * Builds each log message piece by piece in one shared buffer and hands the text to a file,
 * callbacks, the debug output and listeners. BeginMessage takes the lock and EndMessage releases
 * it, so the appends between them belong to one thread. EndMessage normally calls Flush, which
 * parks the text in a queue while no file is open, or else sends the queue first and the buffer
 * after it. The level's mask picks the outputs, but the listeners get every text that is sent.
 * Init ends the holding by setting the file.
 */
#include "engine/util/logger.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/util/debug_output.h"
#include "engine/util/build_info.h"
#include "engine/util/file_io.h"

namespace util {
namespace {

// Indexed by level. 0x4A is file 0x02, debug output 0x08 and bad-data callback 0x40; 0x2A has the
// fatal callback 0x20 in place of 0x40; 0x0A is file and debug output only.
constexpr int32_t kDefaultMasks[Logger::kLevelCount] = {0x4A, 0x2A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A};
// The extra last entry serves a level outside 0 to 8. Each tag carries the newline that ends its
// message.
constexpr std::string_view kLevelTags[Logger::kLevelCount + 1] = {
    "  [MSG_BADDATA]\n", "  [MSG_FATAL]\n",  "  [MSG_ERROR]\n",  "  [MSG_WARNING]\n", "  [MSG_INIT]\n",
    "  [MSG_LOAD]\n",    "  [MSG_COMMENT]\n", "  [MSG_SCRIPT]\n", "  [MSG_SECURE]\n",  "  [MSG_UNKNOWN]\n"};

bool ValidLevel(int32_t level) { return level >= 0 && level < Logger::kLevelCount; }

}  // namespace

Logger& Logger::Instance() {
  static Logger instance;
  return instance;
}

Logger::Logger() : m_Buffer(new char[kBufferSize]()) {
  for (int i = 0; i < kLevelCount; ++i) m_LevelMasks[i].store(kDefaultMasks[i], std::memory_order_relaxed);
}

Logger::~Logger() {
  Close();
  m_Queue.clear();
  m_Listeners.clear();
  m_FileName.clear();
}

int32_t Logger::GetLevelMask(int32_t level) const {
  // An unknown level reads as 1, the value that turns a level off, so the macros skip it.
  return ValidLevel(level) ? m_LevelMasks[level].load(std::memory_order_relaxed) : 1;
}

void Logger::SetLevelMask(int32_t level, int32_t mask) {
  if (ValidLevel(level) && mask >= 0 && mask <= 255) m_LevelMasks[level].store(mask, std::memory_order_relaxed);
}

void Logger::BeginMessage(int32_t level, std::string_view location, int32_t line) {
  m_Lock.lock();  // released by EndMessage
  m_CurrentLevel = level;
  char text[256];
  if (m_TimeStamps) {
    std::snprintf(text, sizeof text, "%s ", FormatTimeStamp().c_str());
    AppendCString(text);
  }
  if (m_ShowTags && level != MSG_SCRIPT) {
    // "%s(%i)> " built by hand: this runs for every line, and snprintf is most of its cost.
    const size_t n = std::min(location.size(), sizeof text - 16);
    // The location is cut to 240 bytes; "(", at most 11 characters of number and ")> " add 15, so
    // text[256] holds them all.
    std::memcpy(text, location.data(), n);
    char* p = text + n;
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, line).ptr;
    *p++ = '(';
    p = std::copy(static_cast<const char*>(digits), end, p);
    std::memcpy(p, ")> ", 3);
    p += 3;
    AppendRaw(text, static_cast<size_t>(p - text));
  }
}

void Logger::AppendRaw(const char* text, size_t n) {
  // Text of 1024 bytes or more is dropped whole: with its NUL it would not fit even an empty
  // buffer.
  if (n + 1 > kBufferSize) return;
  // A message that outgrows the buffer leaves in parts: with 1000 bytes used, a piece of 30 sends
  // those 1000 first, under the message's own level.
  if (m_BufferUsed + n + 1 >= kBufferSize) Flush(false);
  // m_BufferUsed counts the closing NUL, and stepping back one byte overwrites it: "ab" leaves 3,
  // then "cd" goes in at 2 and leaves 5.
  if (m_BufferUsed != 0) --m_BufferUsed;
  std::memcpy(m_Buffer.get() + m_BufferUsed, text, n);
  m_Buffer[m_BufferUsed + n] = '\0';
  m_BufferUsed += static_cast<uint32_t>(n + 1);
}

Logger& Logger::AppendCString(const char* text) {
  if (text) AppendRaw(text, std::strlen(text));
  return *this;
}

Logger& Logger::AppendString(std::string_view text) {
  // A piece stops at an embedded NUL, as the C-string form would.
  const size_t nul = text.find('\0');
  AppendRaw(text.data(), nul == std::string_view::npos ? text.size() : nul);
  return *this;
}

Logger& Logger::AppendUInt(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  return AppendCString(text);
}

Logger& Logger::AppendInt(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%i", value);
  return AppendCString(text);
}

Logger& Logger::AppendUInt64(uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRIu64, value);
  return AppendCString(text);
}

Logger& Logger::AppendFloat(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return AppendCString(text);
}

void Logger::EndMessage() {
  if (m_ShowTags) {
    const std::string_view tag = kLevelTags[ValidLevel(m_CurrentLevel) ? m_CurrentLevel : kLevelCount];
    AppendRaw(tag.data(), tag.size());
  } else if (kBufferSize >= 2) {
    AppendRaw("\n", 1);
  }
  if (m_FlushEachMessage) Flush(false);
  // Reset only after the flush, which needs the level to choose the outputs.
  m_CurrentLevel = kNoMessage;
  m_Lock.unlock();
}

void Logger::SendToOutputs(int32_t level, const char* text) {
  const int32_t mask = GetLevelMask(level);
  // A mask of exactly 1 silences the outputs. A mask of 0 picks none either, but the macros still
  // build the message, so the listeners get it.
  if (mask != 1) {
    if ((mask & 0x02) && m_File) m_File->WriteCString(text);
    if ((mask & 0x04) && m_MessageCallback) m_MessageCallback(text);
    if (mask & 0x08) DebugOutput(text);
    if ((mask & 0x10) && m_OutputFunction) m_OutputFunction(text);
    if ((mask & 0x20) && m_FatalCallback) m_FatalCallback(text);
    if ((mask & 0x40) && m_BadDataCallback) m_BadDataCallback(text);
  }
  for (const Listener& l : m_Listeners) l.func(level, text, l.user);
}

void Logger::Flush(bool flushFile) {
  std::lock_guard<std::recursive_mutex> guard(m_Lock);
  if (!m_Buffer) return;
  const bool holding = !m_File && m_QueueUntilOpen;
  // Lines held back go out on the first flush that may send them, even one
  // with nothing new: else they wait for, and reach, whoever listens then.
  if (m_BufferUsed == 0 && (holding || m_Queue.empty())) return;
  if (holding) {
    // The copied bytes include the NUL, so the text can be sent later as a C string.
    Queued q{std::unique_ptr<char[]>(new char[m_BufferUsed]), m_BufferUsed, m_CurrentLevel};
    std::memcpy(q.text.get(), m_Buffer.get(), m_BufferUsed);
    m_Queue.push_back(std::move(q));
  } else {
    const bool syncFile = (flushFile || m_FlushFileAlways) && m_File;
    // The queue moves to a local vector and the flag goes up, so a callback that logs and
    // re-enters Flush on this thread neither changes the vector being walked nor starts a second
    // replay.
    if (!m_Queue.empty() && !m_Replaying) {
      m_Replaying = true;
      std::vector<Queued> queued;
      queued.swap(m_Queue);
      for (Queued& q : queued) {
        SendToOutputs(q.level, q.text.get());
        if (syncFile) m_File->Flush();
      }
      m_Replaying = false;
    }
    if (m_BufferUsed == 0) return;
    SendToOutputs(m_CurrentLevel, m_Buffer.get());
    if (syncFile) m_File->Flush();
  }
  // Only the used bytes can be non-zero: everything past them was cleared by the last flush.
  std::memset(m_Buffer.get(), 0, m_BufferUsed);
  m_BufferUsed = 0;
}

void Logger::Init(const std::string& path, bool append) {
  std::lock_guard<std::recursive_mutex> guard(m_Lock);
  if (m_File) {
    KL3_LOG(MSG_WARNING, "Log already open.. why are you trying to open again?");
    return;
  }
  auto file = std::make_unique<FileIO>();
  // A file that failed to open ignores writes; the other outputs still work.
  file->Open(path, append ? (eFileFlags::Append | eFileFlags::Text) : (eFileFlags::Write | eFileFlags::Text));
  // Set before the lines below: with m_FlushEachMessage on, their flush finds a file and writes
  // the held lines ahead of the session banner.
  m_File = std::move(file);
  m_FileName = path;
  const bool showTags = m_ShowTags;
  m_ShowTags = false;
  KL3_LOG(MSG_INIT, "--------------------------- SESSION STARTING -------------------------");
  KL3_LOG(MSG_INIT, "Built on ", BuildDate(), ", ", BuildTime(), "\n");
  m_ShowTags = showTags;
}

void Logger::Close() {
  {
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    Flush(false);
    m_File.reset();
    m_Listeners.clear();
  }
  if (m_CopyOnClose && !m_FileName.empty()) {
    // "run.log" is copied to "run (Wed Jun 30 21-49-08 1993 ).log"; the space before the bracket
    // is the newline that FormatTimeStamp replaced.
    const size_t dot = m_FileName.rfind('.');
    const std::string base = dot == std::string::npos ? m_FileName : m_FileName.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : m_FileName.substr(dot);
    std::string stamp = FormatTimeStamp();
    for (char& c : stamp)
      if (c == ':') c = '-';
    // Fails when the copy exists already; the result does not matter here.
    std::error_code ec;
    std::filesystem::copy_file(m_FileName, base + " (" + stamp + ")" + ext, std::filesystem::copy_options::none, ec);
  }
}

std::string Logger::FormatTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64] = {};
  asctime_r(&local, text);
  // asctime_r ends its text with a newline, which would break a log line in two.
  for (char* p = text; *p; ++p)
    if (*p == '\n' || *p == '\r') *p = ' ';
  return text;
}

void Logger::AddListener(ListenerFunc func, void* user) {
  std::lock_guard<std::recursive_mutex> guard(m_Lock);
  m_Listeners.push_back({func, user});
}

void Logger::RemoveListener(ListenerFunc func, void* user) {
  std::lock_guard<std::recursive_mutex> guard(m_Lock);
  for (auto it = m_Listeners.begin(); it != m_Listeners.end(); ++it) {
    // Function and user must both match, and one call removes one entry, so a pair added twice
    // needs two calls.
    if (it->func == func && it->user == user) {
      m_Listeners.erase(it);
      return;
    }
  }
}

LoggerBlock::LoggerBlock(int32_t level, std::string_view name) { EnterBlock(level, name); }

LoggerBlock::~LoggerBlock() { LeaveBlock(); }

void LoggerBlock::EnterBlock(int32_t level, std::string_view name) {
  // Cleared first: when the checks below refuse, LeaveBlock reads mask 1 for kNoMessage and writes
  // nothing, even if m_Name holds an earlier name.
  m_Level = Logger::kNoMessage;
  Logger& log = Logger::Instance();
  if (name.empty() || level < 0 || level >= Logger::kLevelCount || log.GetLevelMask(level) == 1) return;
  m_Name = name;
  m_Level = level;
  KL3_LOG_AT(level, m_Name, " Enter");
}

void LoggerBlock::LeaveBlock() {
  // The mask is read again, so a level switched off inside the block gets no "Leave" line.
  if (m_Name.empty() || Logger::Instance().GetLevelMask(m_Level) == 1) return;
  KL3_LOG_AT(m_Level, m_Name, " Leave");
}

}  // namespace util
