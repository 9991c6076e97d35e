/*
 * Spawns a program with its standard output on a pipe, collects that output to the end, then reaps
 * the child. A failed start is told by m_StartError and leaves m_ExitCode at -1.
 */
#include "engine/platform/system/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform {
namespace {

// Reads the child's output to its end; nothing is cut.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[512];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  return text;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
  ProgramRun run;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  int out[2];
  // Close-on-exec keeps both pipe ends out of the started program; the copy that dup2 puts on
  // standard output does not carry the flag.
  if (::pipe2(out, O_CLOEXEC) != 0) {
    run.m_StartError = errno;
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // Helpers' complaints (deprecated options, missing themes) are not ours to show.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  run.m_StartError = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (run.m_StartError != 0) {
    ::close(out[0]);
    return run;
  }
  // Reading comes before waiting: a child that filled the pipe would block, and waitpid with it.
  // The end of output shows only because the parent's write end is already closed.
  run.m_Output = ReadAll(out[0]);
  ::close(out[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit code, so the -1 stays.
  if (WIFEXITED(status)) run.m_ExitCode = WEXITSTATUS(status);
  return run;
}

}  // namespace platform
