/*
 * Turns a dialog request into a zenity command line, runs it through RunProgram and reads the
 * chosen path from its output. A failed start, a nonzero exit and empty output all come back as
 * the same empty string. HasDesktopFileDialog searches PATH itself and starts nothing, so a dialog
 * can still fail after it returned true.
 */
#include "engine/platform/system/file_dialog.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/system/run_program.h"
#include "engine/util/logger.h"

namespace platform {
namespace {

constexpr const char* kChooser = "zenity";

bool HasExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // The dot must come after the first character of the last component: "/a/x.lvl" has its slash at
  // 2 and its dot at 4, and 4 > 3 holds, while "/a/.lvl" has the dot at 3 and counts as having no
  // extension.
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
  // The closing slash marks the value as a folder to open in, not a file name to preselect.
  if (folder.back() != '/') folder += '/';
  args.push_back("--filename=" + folder);
  if (!request.m_Filter.empty()) {
    std::string filter = request.m_Filter;
    const size_t bar = filter.find('|');
    // zenity parts name and patterns at the bar: "Levels|*.lvl" is passed as "Levels | *.lvl".
    if (bar != std::string::npos) filter.replace(bar, 1, " | ");
    args.push_back("--file-filter=" + filter);
  }
  return args;
}

bool HasDesktopFileDialog() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string folders = path;
  size_t start = 0;
  // The <= lets an empty last entry count: for "/bin:" start reaches 5, the size, and one more
  // round tries ".".
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    // An empty PATH entry is the current folder.
    const std::string folder = end > start ? folders.substr(start, end - start) : std::string(".");
    if (::access((folder + "/" + kChooser).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string ShowFileDialog(const FileDialogRequest& request) {
  const ProgramRun run = RunProgram(kChooser, BuildFileDialogArguments(request));
  if (run.m_StartError != 0) {
    KL3_LOG(MSG_WARNING, "No file dialog could be shown (", kChooser, ": ", std::strerror(run.m_StartError),
            "); cancelled");
    return {};
  }
  if (run.m_ExitCode != 0) {
    KL3_LOG(MSG_COMMENT, "File dialog cancelled");
    return {};
  }
  std::string path = run.m_Output;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  if (path.empty()) return {};
  if (request.m_Save && !request.m_DefaultExtension.empty() && !HasExtension(path)) {
    path += "." + request.m_DefaultExtension;
  }
  return path;
}

}  // namespace platform
