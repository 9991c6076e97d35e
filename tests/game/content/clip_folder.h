#pragma once
// The sample clips are found by listing video/ on disk beside the game, so a
// test that plays them works from the game's build folder while it lives.

#include <filesystem>
#include <string>

#include "engine/render/theora_stream.h"

namespace gametest {

class ClipFolder {
 public:
  ClipFolder() : m_Previous(std::filesystem::current_path()) {
    std::filesystem::current_path(std::string(KL3_BINARY_DIR) + "/demos/bms");
    TheoraStream::ClearStreamInfos();
  }
  ~ClipFolder() {
    TheoraStream::ClearStreamInfos();
    std::filesystem::current_path(m_Previous);
  }
  ClipFolder(const ClipFolder&) = delete;
  ClipFolder& operator=(const ClipFolder&) = delete;

 private:
  std::filesystem::path m_Previous;
};

}  // namespace gametest
