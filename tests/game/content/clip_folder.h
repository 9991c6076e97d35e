#pragma once
// The sample clips are found by listing video/ on disk beside the game, so a
// test that plays them works from the game's build folder while it lives.
// What was read from another folder is let go on the way in and out: the
// stream list and the cached scenes whose clips found nothing there.

#include <filesystem>
#include <string>

#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/render/theora_stream.h"

namespace gametest {

class ClipFolder {
 public:
  ClipFolder() : m_Previous(std::filesystem::current_path()) {
    std::filesystem::current_path(std::string(KL3_BINARY_DIR) + "/demos/bms");
    Forget();
  }
  ~ClipFolder() {
    Forget();
    std::filesystem::current_path(m_Previous);
  }
  ClipFolder(const ClipFolder&) = delete;
  ClipFolder& operator=(const ClipFolder&) = delete;

 private:
  static void Forget() {
    TheoraStream::ClearStreamInfos();
    cutscene::VFXEntryCacheSet::Instance().ReleaseAll(true);
  }

  std::filesystem::path m_Previous;
};

}  // namespace gametest
