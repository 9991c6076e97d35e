/*
 * Keeps process-wide state that is set up once on first use, the log masks and the scratch folder,
 * and passes fuzz input on either from memory as Lua text or as a file on disk.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/script/read_lua.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "tests/support/temp_sweep.h"

namespace fuzz {

void QuietLog() {
  static const bool done = [] {
    util::Logger& log = util::Logger::Instance();
    log.m_QueueUntilOpen = false;
    for (int32_t level = 0; level < util::Logger::kLevelCount; ++level) log.SetLevelMask(level, 1);
    return true;
  }();
  (void)done;
}

bool OpenLuaText(script::ReadLua& reader, util::MemoryFile& file, const uint8_t* data, size_t size) {
  file.Open("saved", 0);
  // An empty input may come with a null pointer, so the write is skipped and the reader gets an
  // empty text.
  if (size > 0) file.Write(data, static_cast<uint32_t>(size));
  return reader.OpenMemory(&file, 0);
}

namespace {

struct Scratch {
  Scratch() {
    std::error_code ec;
    m_Path = testsupport::TestTempPath("fuzz").string();
    std::filesystem::remove_all(m_Path, ec);
    std::filesystem::create_directories(m_Path, ec);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
  }
  std::string m_Path;
};

}  // namespace

const std::string& ScratchDir() {
  static Scratch scratch;
  return scratch.m_Path;
}

std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = ScratchDir() + "/" + name;
  // The stream is a temporary, closed at the end of this statement, so the file is complete when
  // its path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzz
