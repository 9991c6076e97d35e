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
#include "tests/util/log_capture.h"

namespace kl3test {

using LogCapture = testutil::LogCapture;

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
