#include "engine/platform/system/file_dialog.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/util/logger.h"

extern char** environ;

namespace platform {
namespace {

constexpr const char* kChooser = "zenity";

// Reads the child's output to its end; a path is short, but nothing is cut.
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

bool HasExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

}  // namespace

std::vector<std::string> BuildFileDialogArguments(const FileDialogRequest& request) {
  std::vector<std::string> args = {"--file-selection"};
  if (request.m_Save) {
    args.emplace_back("--save");
    args.emplace_back("--confirm-overwrite");
  }
  // Values always travel joined to their option, so a value that begins with
  // dashes stays a value.
  args.push_back("--title=" + request.m_Title);
  std::string folder = request.m_Folder.empty() ? "." : request.m_Folder;
  if (folder.back() != '/') folder += '/';
  args.push_back("--filename=" + folder);
  if (!request.m_Filter.empty()) {
    std::string filter = request.m_Filter;
    const size_t bar = filter.find('|');
    if (bar != std::string::npos) filter.replace(bar, 1, " | ");
    args.push_back("--file-filter=" + filter);
  }
  return args;
}

std::string ShowFileDialog(const FileDialogRequest& request) {
  const std::vector<std::string> args = BuildFileDialogArguments(request);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(kChooser));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    KL3_LOG(MSG_ERROR, "No pipe for the file dialog: ", std::strerror(errno), "; cancelled");
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // The chooser's complaints (deprecated options, missing themes) are not ours to show.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, kChooser, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    KL3_LOG(MSG_WARNING, "No file dialog could be shown (", kChooser, ": ", std::strerror(spawned), "); cancelled");
    return {};
  }
  std::string path = ReadAll(out[0]);
  ::close(out[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    KL3_LOG(MSG_COMMENT, "File dialog cancelled");
    return {};
  }
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  if (path.empty()) return {};
  if (request.m_Save && !request.m_DefaultExtension.empty() && !HasExtension(path)) {
    path += "." + request.m_DefaultExtension;
  }
  return path;
}

}  // namespace platform
