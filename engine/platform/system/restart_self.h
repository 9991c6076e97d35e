#pragma once
// Starting the running program anew in place of this process: its own file,
// by absolute path, with an argument list (no shell, so nothing in an
// argument can become a command).

#include <string>
#include <vector>

namespace platform {

// The absolute path of the running program's file; empty when the system
// does not tell it or the file cannot be executed any more.
std::string GetOwnProgramPath();

// Replaces this process with the program at the path, the arguments after
// the program's own name. Returns only on failure, with the error number.
int ReplaceProcess(const std::string& path, const std::vector<std::string>& args);

}  // namespace platform
