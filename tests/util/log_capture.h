#pragma once
// Collects the log lines written while it lives, so a test can check what was reported.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/logger.h"

namespace testutil {

class LogCapture {
 public:
  LogCapture() {
    util::Logger& l = util::Logger::Instance();
    m_WasQueueing = l.m_QueueUntilOpen;
    // Without a file the logger would hold lines back; hand each one over at once.
    l.m_QueueUntilOpen = false;
    // Lines held back before now are not this capture's: they go out first.
    l.Flush(false);
    l.AddListener(&Capture, this);
  }
  ~LogCapture() {
    util::Logger& l = util::Logger::Instance();
    l.RemoveListener(&Capture, this);
    l.m_QueueUntilOpen = m_WasQueueing;
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // How many captured lines of that level contain the text.
  int Count(int32_t level, const std::string& text) const {
    int n = 0;
    for (const auto& [lv, line] : m_Lines) n += (lv == level && line.find(text) != std::string::npos) ? 1 : 0;
    return n;
  }
  // The lines at one level, each without its trailing tag.
  std::vector<std::string> At(int32_t level) const {
    std::vector<std::string> out;
    for (const auto& [lv, text] : m_Lines) {
      if (lv != level) continue;
      std::string line = text;
      const size_t tag = line.rfind("  [MSG_");
      if (tag != std::string::npos) line.erase(tag);
      out.push_back(line);
    }
    return out;
  }
  size_t Size() const { return m_Lines.size(); }
  // Position of the first captured line containing the text, or -1.
  int Find(const std::string& text) const {
    for (size_t i = 0; i < m_Lines.size(); ++i) {
      if (m_Lines[i].second.find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
  void Clear() { m_Lines.clear(); }

 private:
  static void Capture(int32_t level, const char* text, void* user) {
    static_cast<LogCapture*>(user)->m_Lines.emplace_back(level, text);
  }

  bool m_WasQueueing;
  std::vector<std::pair<int32_t, std::string>> m_Lines;
};

}  // namespace testutil
