#pragma once
// Shared by the script tests: a fresh state per test and the log lines it wrote.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/util/logger.h"

namespace kl3test {

// Captures every line that reaches the log's listeners while it exists.
class LogCapture {
 public:
  LogCapture() {
    util::Logger& log = util::Logger::Instance();
    m_QueueUntilOpen = log.m_QueueUntilOpen;
    log.m_QueueUntilOpen = false;  // no file in tests: hand each line over at once
    log.AddListener(&Capture, this);
  }
  ~LogCapture() {
    util::Logger& log = util::Logger::Instance();
    log.RemoveListener(&Capture, this);
    log.m_QueueUntilOpen = m_QueueUntilOpen;
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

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
  void Clear() { m_Lines.clear(); }

 private:
  static void Capture(int32_t level, const char* text, void* user) {
    static_cast<LogCapture*>(user)->m_Lines.emplace_back(level, text);
  }
  std::vector<std::pair<int32_t, std::string>> m_Lines;
  bool m_QueueUntilOpen = true;
};

// A state without the standard libraries, as every state of the game is made.
class LuaStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state = LuaPlus::LuaState::Create(false);
    ASSERT_NE(state, nullptr);
  }
  void TearDown() override { LuaPlus::LuaState::Destroy(state); }

  lua_State* L() { return state->GetCState(); }

  // Runs a text chunk that must succeed and returns its one result as a handle.
  LuaPlus::LuaObject Eval(const std::string& expression) {
    const int top = state->GetTop();
    const std::string chunk = "return " + expression;
    EXPECT_EQ(state->DoString(chunk.c_str()), 0) << chunk << ": " << ErrorText();
    LuaPlus::LuaObject result(state->Stack(top + 1));
    state->SetTop(top);
    return result;
  }
  // The text of the value on top of the stack, for failure messages.
  std::string ErrorText() {
    const char* text = lua_tostring(L(), -1);
    return text ? text : "(no text)";
  }

  LogCapture log;
  LuaPlus::LuaState* state = nullptr;
};

}  // namespace kl3test
