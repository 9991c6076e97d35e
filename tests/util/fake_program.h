#pragma once
// A stand-in for a desktop helper program, alone on PATH while it lives: each
// start appends its arguments to a record (one a line, then an end line),
// prints the answer and ends with the exit code given.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/util/temp_dir.h"

namespace testutil {

class FakeProgram {
 public:
  FakeProgram(const TempDir& dir, const std::string& name, const std::string& answer, int code)
      : m_Args(dir / (name + ".args")) {
    std::filesystem::remove(m_Args);
    const std::string bin = dir / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/" + name) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << m_Args
                                    << "'\necho '" << kEnd << "' >> '" << m_Args << "'\nprintf '%s\\n' '" << answer
                                    << "'\nexit " << code << "\n";
    ::chmod((bin + "/" + name).c_str(), 0755);
    Use(bin);
  }
  ~FakeProgram() { ::setenv("PATH", m_OldPath.c_str(), 1); }
  FakeProgram(const FakeProgram&) = delete;
  FakeProgram& operator=(const FakeProgram&) = delete;

  // The arguments of every start, in order.
  std::vector<std::vector<std::string>> Calls() const {
    std::vector<std::vector<std::string>> calls(1);
    const std::string text = TempDir::Read(m_Args);
    size_t at = 0;
    for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
      const std::string line = text.substr(at, nl - at);
      if (line == kEnd) calls.emplace_back();
      else calls.back().push_back(line);
    }
    calls.pop_back();
    return calls;
  }

  // PATH holds only this folder (the script names its interpreter by its full path).
  static void Use(const std::string& folder) { ::setenv("PATH", folder.c_str(), 1); }

 private:
  static constexpr const char* kEnd = "<end of call>";
  std::string m_Args;
  std::string m_OldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
};

}  // namespace testutil
