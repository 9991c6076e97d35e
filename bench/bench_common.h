#pragma once
// What the benchmarks share: a log that writes nothing, a folder of the run's
// own for the files they write, and a main that removes it afterwards.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/util/logger.h"

namespace kl3bench {

// The cost of logging is not what is measured.
inline void QuietLog() {
  util::Logger& log = util::Logger::Instance();
  for (int32_t level = 0; level < util::Logger::kLevelCount; ++level) log.SetLevelMask(level, 1);
}

// Under the system's temporary folder, named after the program and the run; ends in a slash.
inline const std::string& ScratchFolder(const std::string& prefix) {
  static const std::string folder = [&] {
    const auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
  }();
  return folder;
}

inline int RunAndRemove(int argc, char** argv, const std::string& folder) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}

}  // namespace kl3bench
