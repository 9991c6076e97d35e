#pragma once
// Script tests that read files: each runs in a folder of its own with nothing
// mounted, so relative paths reach the disk files the test writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <lua.hpp>

#include "engine/vfs/vfs.h"
#include "tests/script/lua_test_util.h"
#include "tests/util/temp_dir.h"

namespace kl3test {

class ScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    vfs::VFS::Instance().UnmountAll();
  }
  void TearDown() override {
    vfs::VFS::Instance().UnmountAll();
    std::filesystem::current_path(m_Previous);
  }

  // Writes a file under the test's folder, making its folders.
  void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(m_Dir / path).parent_path());
    m_Dir.Write(path, bytes);
  }
  std::string ReadFile(const std::string& path) { return testutil::TempDir::Read(m_Dir / path); }

  // How many lines of the level contain the text.
  int Logged(int32_t level, const std::string& text) const {
    const std::vector<std::string> lines = log.At(level);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }

  LogCapture log;
  testutil::TempDir m_Dir;

 private:
  std::filesystem::path m_Previous;
};

// The precompiled form of a text chunk, as the game's build would make it.
inline std::string Compile(const std::string& source) {
  lua_State* L = luaL_newstate();
  std::string out;
  if (luaL_loadbuffer(L, source.data(), source.size(), "chunk") == 0) {
    lua_dump(L, [](lua_State*, const void* p, size_t n, void* user) {
      static_cast<std::string*>(user)->append(static_cast<const char*>(p), n);
      return 0;
    }, &out);
  }
  lua_close(L);
  return out;
}

}  // namespace kl3test
