#pragma once
// A save store the keyword stores can ask for their current profile, and the
// binary blocks they write as plain bytes to read back or damage.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "tests/app/rms_support.h"

namespace achtest {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Host.m_Store = &m_Store;
    UseProfile(0);
  }

  // -1 leaves no current profile.
  void UseProfile(int32_t index) { m_Store.m_Header.m_CurrentProfile = index; }
  // The save layout the blocks are written for, and the one the last image was read in.
  void UseLayout(bool newFormat) {
    m_Store.m_NewFormat = newFormat;
    m_Store.m_LegacyImage = newFormat ? 0 : 1;
  }

  template <typename Write>
  static std::vector<uint8_t> Bytes(Write write) {
    util::MemoryFile file;
    file.Open("", 0);
    EXPECT_TRUE(write(file));
    return {file.Data(), file.Data() + file.Size()};
  }

  template <typename Read>
  static bool ReadAll(const std::vector<uint8_t>& bytes, Read read, uint32_t* position = nullptr) {
    util::MemoryReader reader;
    rmstest::Fill(reader, bytes);
    const bool ok = read(reader);
    if (position) *position = reader.m_Position;
    return ok;
  }

  static void PutWord(std::vector<uint8_t>& out, uint32_t value) { util::AppendU32LE(out, value); }

  rmstest::TestHost m_Host;
  rmstest::TestStore m_Store;
};

}  // namespace achtest
