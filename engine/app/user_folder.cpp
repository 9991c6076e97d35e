/*
 * Builds the user's data path from the environment and creates the missing levels; each failure is
 * logged and returned as an empty string, so callers must test for that before appending a file
 * name.
 */
#include "engine/app/user_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/util/logger.h"

namespace app {

std::string MakeUserFolder(const std::string& company, const std::string& application) {
  std::filesystem::path base;
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    KL3_LOG(MSG_FATAL, "Unable to create path for savegame: neither XDG_DATA_HOME nor HOME is set");
    return {};
  }
  const std::filesystem::path folder = base / company / application;
  std::error_code ec;
  // With the error code passed in, a file system failure lands in ec instead of being thrown.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    KL3_LOG(MSG_FATAL, "Unable to create path for savegame: ", folder.string());
    return {};
  }
  return folder.string() + "/";
}

}  // namespace app
