#pragma once
// A stand-in for the desktop's file chooser, first on PATH while it lives: it
// writes each argument it gets on a line of its own, prints the answer and
// ends with the exit code given.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/util/temp_dir.h"

namespace testutil {

class FakeChooser {
 public:
  FakeChooser(const TempDir& dir, const std::string& answer, int code) : m_Args(dir / "args.txt") {
    const std::string bin = dir / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/zenity") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << m_Args
                                   << "'\nprintf '%s\\n' '" << answer << "'\nexit " << code << "\n";
    ::chmod((bin + "/zenity").c_str(), 0755);
    Use(bin);
  }
  ~FakeChooser() { ::setenv("PATH", m_OldPath.c_str(), 1); }
  FakeChooser(const FakeChooser&) = delete;
  FakeChooser& operator=(const FakeChooser&) = delete;

  // The arguments of the last start; none when it was not started.
  std::vector<std::string> Arguments() const {
    std::vector<std::string> lines;
    const std::string text = TempDir::Read(m_Args);
    size_t at = 0;
    for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) lines.push_back(text.substr(at, nl - at));
    return lines;
  }

  // PATH holds only this folder (the script names its interpreter by its full path).
  static void Use(const std::string& folder) { ::setenv("PATH", folder.c_str(), 1); }

 private:
  std::string m_Args;
  std::string m_OldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
};

}  // namespace testutil
