#pragma once
// The in-level sounds noted by name instead of played, for as long as the
// recording lives; none of them counts as still playing.

#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/board/level_sound.h"

namespace kl3test {

class LevelSoundRecording {
 public:
  LevelSoundRecording() {
    Names().clear();
    KL3LevelSound::SetPlayer(&Note, &Never);
  }
  ~LevelSoundRecording() { KL3LevelSound::SetPlayer(nullptr, nullptr); }
  LevelSoundRecording(const LevelSoundRecording&) = delete;
  LevelSoundRecording& operator=(const LevelSoundRecording&) = delete;

  static std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
  }
  static int Count(const std::string& name) {
    int n = 0;
    for (const std::string& played : Names()) n += played == name ? 1 : 0;
    return n;
  }

 private:
  static uint32_t Note(const std::string& name, float /*volume*/) {
    Names().push_back(name);
    return 1u;
  }
  static bool Never(uint32_t /*channel*/) { return false; }
};

}  // namespace kl3test
