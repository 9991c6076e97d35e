// The game's entry point. For now it opens the log in the user folder, writes the
// session banner and a line per start-up step, and ends.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "demos/bms/kl3_version.h"
#include "engine/util/logger.h"

namespace {

// $XDG_DATA_HOME (default ~/.local/share), the maker's folder, then the game's folder.
std::string UserFolder() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  const std::filesystem::path folder = base / kl3::CompanyName() / kl3::SaveName();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return {};
  return folder.string();
}

}  // namespace

int main(int, char**) {
  const std::string folder = UserFolder();
  if (folder.empty()) {
    KL3_LOG(MSG_FATAL, "No user folder could be created");
    return 1;
  }
  util::Logger::Instance().Init(folder + "/" + kl3::LogFileName(), false);
  KL3_LOG(MSG_INIT, kl3::GameTitle(), " starting");
  KL3_LOG(MSG_INIT, "User folder: ", folder);
  KL3_LOG(MSG_INIT, "Shutting down");
  util::Logger::Instance().Close();
  return 0;
}
