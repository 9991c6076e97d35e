#pragma once
// A fake desktop opener for the localised links: an "xdg-open" first on PATH
// that writes its arguments, one a line, to a file of its own per start, and
// the window handler links open through while there is no application.

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "demos/bms/app/win32_handler.h"
#include "tests/util/temp_dir.h"

namespace kl3test {

class FakeOpener {
 public:
  // Puts the opener alone on PATH for the opener's lifetime.
  explicit FakeOpener(const testutil::TempDir& dir) : m_Dir(dir) {
    const std::string bin = Install(m_Dir / "");
    if (const char* path = std::getenv("PATH")) m_OldPath = path;
    setenv("PATH", bin.c_str(), 1);
    setenv("KL3_LINK_RECORDS", (m_Dir / "records").c_str(), 1);
  }
  // Writes the opener to <folder>/bin and makes <folder>/records, where each
  // start leaves its arguments while KL3_LINK_RECORDS names that folder;
  // answers the opener's folder.
  static std::string Install(const std::string& folder) {
    const std::filesystem::path root(folder);
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "records");
    const std::filesystem::path opener = root / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\n"
                             "PATH=/usr/bin:/bin\n"
                             "out=\"$KL3_LINK_RECORDS/$$\"\n"
                             "printf '%s\\n' \"$@\" > \"$out.part\"\n"
                             "mv \"$out.part\" \"$out.done\"\n";
    ::chmod(opener.c_str(), 0755);
    return (root / "bin").string();
  }
  ~FakeOpener() {
    setenv("PATH", m_OldPath.c_str(), 1);
    unsetenv("KL3_LINK_RECORDS");
  }
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;

  // The arguments of every finished start so far, each start's joined by '|'.
  std::vector<std::string> Records() const { return ReadRecords(m_Dir / "records"); }
  static std::vector<std::string> ReadRecords(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".done") continue;
      std::ifstream in(entry.path());
      std::string line, joined;
      while (std::getline(in, line)) joined += (joined.empty() ? "" : "|") + line;
      out.push_back(joined);
    }
    return out;
  }
  // Waits up to two seconds for the opener to have run that many times.
  std::vector<std::string> WaitForRecords(size_t count) const {
    for (int i = 0; i < 200 && Records().size() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Records();
  }
  // Gives a start that should not happen the time to show.
  std::vector<std::string> RecordsAfterAWhile() const {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return Records();
  }

  KL3Win32Handler m_Handler;

 private:
  const testutil::TempDir& m_Dir;
  std::string m_OldPath;
};

}  // namespace kl3test
