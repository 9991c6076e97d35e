#pragma once
// Where the build packs the game's content: the archive the game mounts.

#include <string>

namespace gametest {

inline std::string ContentArchive() { return std::string(KL3_DATA_DIR) + "/kl3.arc"; }

}  // namespace gametest
