#pragma once
// Runs a helper program found on PATH with its own argument list (no shell,
// so nothing in an argument can become a command), waits for it and hands
// back what it printed.

#include <string>
#include <vector>

namespace platform {

struct ProgramRun {
  // 0 when the program started, else the error number of the failed start.
  int m_StartError = 0;
  // The exit code; -1 when it did not start or did not end normally.
  int m_ExitCode = -1;
  // Its standard output (its error output is dropped).
  std::string m_Output;

  bool Succeeded() const { return m_StartError == 0 && m_ExitCode == 0; }
};

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace platform
