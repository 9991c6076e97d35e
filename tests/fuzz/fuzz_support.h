#pragma once
// Shared by the fuzz targets: a quiet log, a scratch folder of the process's
// own, and the check that turns a broken rule into a crash the fuzzer keeps.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace script {
class ReadLua;
}
namespace util {
class MemoryFile;
}

namespace fuzz {

// Mutes every log level once, so millions of damaged inputs cost no output
// and no queued lines.
void QuietLog();

// A folder under the temporary folder, made on first use and removed at exit.
const std::string& ScratchDir();

// Writes the bytes as a file of the scratch folder and gives its path.
std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size);

// Runs the bytes as saved Lua text in the reader's bounded state, through the
// memory file, which keeps them; whether they ran.
bool OpenLuaText(script::ReadLua& reader, util::MemoryFile& file, const uint8_t* data, size_t size);

[[noreturn]] inline void Fail(const char* rule, const char* file, int line) {
  std::fprintf(stderr, "fuzz rule broken at %s:%d: %s\n", file, line, rule);
  std::abort();
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::Fail(#cond, __FILE__, __LINE__))
