// Save files as they lie on disk, wrapped or not: whatever is there, loading
// never fails hard, and a file that loaded saves and reloads the same.
#include <cstring>
#include <filesystem>

#include "engine/app/game_rms.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Lets the input choose what the two virtual questions answer, so one target covers all four pairs
// of format and compression.
class Store : public GameRMS {
 public:
  Store(const std::string& path, bool newFormat, bool compress) : m_NewFormat(newFormat), m_Compress(compress) {
    m_SavePath = path;
  }
  bool IsNewFormat() override { return m_NewFormat; }
  bool UseCompression() override { return m_Compress; }
  bool m_NewFormat;
  bool m_Compress;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size < 1) return 0;
  // The low two bits of the first byte are the switches and the rest is the file: 2 means old
  // format with compression, 3 means both on.
  const bool newFormat = (data[0] & 1) != 0;
  const bool compress = (data[0] & 2) != 0;
  const std::filesystem::path folder = std::filesystem::path(fuzz::ScratchDir()) / "save";
  std::error_code ec;
  // Clears what an earlier input left, so Load sees this input's file alone; the folder must exist
  // again before the file is written.
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const std::string path = (folder / "game.rms").string();
  fuzz::WriteScratch("save/game.rms", data + 1, size - 1);

  Store first(path, newFormat, compress);
  first.Load();
  FUZZ_CHECK(first.IsReady());
  if (!first.IsReset()) {
    first.Save();
    // Same path and switches as the first store, so it reads what Save just wrote under the same
    // settings.
    Store second(path, newFormat, compress);
    second.Load();
    FUZZ_CHECK(second.IsReady() && !second.IsReset());
    // Raw bytes are compared, so a NaN matches itself, and any padding counts too.
    FUZZ_CHECK(std::memcmp(&first.m_Header, &second.m_Header, sizeof(GameRMSHeader)) == 0);
    FUZZ_CHECK(std::memcmp(first.m_Profiles, second.m_Profiles, sizeof(first.m_Profiles)) == 0);
  }
  std::filesystem::remove_all(folder, ec);
  return 0;
}
