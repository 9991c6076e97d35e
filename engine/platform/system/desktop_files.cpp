/*
 * Finds or creates the user's desktop folders, copies files and sets the wallpaper by running
 * desktop tools as separate programs. Both folder lookups go through LocateUserDir, which tries
 * the xdg-user-dir tool, then the user-dirs.dirs file, then a fallback name under HOME, and moves
 * on whenever a step yields an empty string. They differ only in what follows: one requires the
 * folder to exist, the other creates it. Failures come back as an empty string or false, and
 * filesystem errors arrive through error codes instead of exceptions.
 */
#include "engine/platform/system/desktop_files.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/platform/system/run_program.h"
#include "engine/util/logger.h"

namespace platform {
namespace {

constexpr const char* kSettingsTool = "gsettings";
constexpr const char* kBackgroundSchema = "org.gnome.desktop.background";

std::string Home() {
  const char* home = std::getenv("HOME");
  // getenv gives null for an unset variable, and building a std::string from null is undefined, so
  // unset becomes empty here.
  return home ? std::string(home) : std::string();
}

// The value of XDG_<kind>_DIR in user-dirs.dirs: a quoted path, absolute or
// starting with "$HOME/"; empty when the file or the line is missing or the
// value has any other form (the format allows no other).
std::string ReadUserDirsFile(const std::string& kind, const std::string& home) {
  std::string config;
  // A relative XDG_CONFIG_HOME is ignored as if unset, and the lookup continues with .config under
  // the home folder.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    config = xdg;
  } else if (!home.empty()) {
    config = home + "/.config";
  } else {
    return {};
  }
  std::ifstream in(config + "/user-dirs.dirs");
  const std::string key = "XDG_" + kind + "_DIR=";
  std::string line;
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(" \t");
    // The key must be the first text after any indentation, so a line starting with '#' never
    // matches. The first match decides the result, even when its value is rejected.
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
    // The size test comes first because a lone quote would count as both front and back, and the
    // size - 2 below would wrap around.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
    value = value.substr(1, value.size() - 2);
    // With home "/home/u", "$HOME/Docs" becomes "/home/u/Docs" and a bare "$HOME" becomes
    // "/home/u". "$HOMEX/Docs" fails the test on value[5] and is then rejected for not starting
    // with '/'.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) return home + value.substr(5);
    return value.empty() || value[0] != '/' ? std::string() : value;
  }
  return {};
}

// Where the user dir is, made or not; empty without a home folder.
std::string LocateUserDir(const std::string& kind, const std::string& fallbackName) {
  const std::string home = Home();
  std::string folder;
  const ProgramRun run = RunProgram("xdg-user-dir", {kind});
  if (run.Succeeded()) {
    folder = run.m_Output;
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
    // The tool answers the home folder itself for a kind that is not set up.
    if (folder == home || folder.empty() || folder[0] != '/') folder.clear();
  }
  if (folder.empty()) folder = ReadUserDirsFile(kind, home);
  if (folder.empty()) {
    if (home.empty()) {
      KL3_LOG(MSG_ERROR, "No ", kind, " folder: HOME is not set");
      return {};
    }
    folder = home + "/" + fallbackName;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string FindUserDir(const std::string& kind, const std::string& fallbackName) {
  const std::string folder = LocateUserDir(kind, fallbackName);
  std::error_code ec;
  // With ec passed, is_directory reports an unreadable or missing path as false and does not
  // throw.
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return {};
  return folder;
}

std::string GetUserDir(const std::string& kind, const std::string& fallbackName) {
  const std::string folder = LocateUserDir(kind, fallbackName);
  if (folder.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The error code is tested, not the return value: create_directories also returns false when the
  // folder already exists.
  if (ec) {
    KL3_LOG(MSG_ERROR, "Unable to create the ", kind, " folder ", folder, ": ", ec.message());
    return {};
  }
  return folder;
}

std::string GetDocumentsFolder() { return GetUserDir("DOCUMENTS", "Documents"); }
std::string GetPicturesFolder() { return GetUserDir("PICTURES", "Pictures"); }

bool CopyFile(const std::string& source, const std::string& target, bool overwrite) {
  std::error_code ec;
  const auto options =
      overwrite ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none;
  if (std::filesystem::copy_file(source, target, options, ec) && !ec) return true;
  KL3_LOG(MSG_ERROR, "Unable to copy ", source, " to ", target, ": ",
          ec ? ec.message() : std::string("the target exists"));
  return false;
}

std::string FileUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : path) {
    // Bytes above 127 may be negative as plain char, which isalnum does not accept and which would
    // index outside kHex.
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || std::strchr("-._~/", c) != nullptr) {
      uri += c;
    } else {
      uri += '%';
      // High half first: a space (0x20) gives "%20", and a two-byte UTF-8 letter C3 A9 gives
      // "%C3%A9".
      uri += kHex[u >> 4];
      uri += kHex[u & 15];
    }
  }
  return uri;
}

bool SetDesktopWallpaper(const std::string& path) {
  ProgramRun run = RunProgram(kSettingsTool, {"set", kBackgroundSchema, "picture-uri", FileUri(path)});
  // The exit code is looked at only once the tool is known to have started.
  if (run.m_StartError != 0) {
    KL3_LOG(MSG_FATAL, "Fail to get active desktop (", kSettingsTool, ": ", ErrorText(run.m_StartError), ")");
    return false;
  }
  if (run.m_ExitCode != 0) {
    KL3_LOG(MSG_ERROR, "Fail to set wallpaper");
    KL3_LOG(MSG_FATAL, "set wallpaper error: ", kSettingsTool, " ended with ", run.m_ExitCode);
    return false;
  }
  run = RunProgram(kSettingsTool, {"set", kBackgroundSchema, "picture-options", "stretched"});
  if (!run.Succeeded()) {
    KL3_LOG(MSG_ERROR, "Fail to set wallpaper options");
    KL3_LOG(MSG_FATAL, "set wallpaper error: ", kSettingsTool, " ended with ", run.m_ExitCode);
    return false;
  }
  return true;
}

std::string ErrorText(int code) { return std::strerror(code); }

}  // namespace platform
