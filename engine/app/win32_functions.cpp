/*
 * Passes window, cursor, message and save-folder requests on to the platform and application
 * layers, turning wide text into UTF-8 where needed. The wallpaper call does more: it resolves the
 * image path, tries to copy the image into the user's documents, and sets either the copy or the
 * original.
 */
#include "engine/app/win32_functions.h"

#include <unistd.h>

#include <cerrno>

#include <vector>

#include "engine/app/game_app.h"
#include "engine/app/user_folder.h"
#include "engine/app/window_handler.h"
#include "engine/platform/system/desktop_files.h"
#include "engine/platform/window/desktop.h"
#include "engine/util/disk.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"
#include "engine/vfs/vfs.h"

namespace Win32Functions {

bool CheckVersion() { return true; }

bool IsMinimised(const platform::Window* window) { return window && window->Exists() && window->IsMinimized(); }

std::unique_ptr<platform::HardwareCursor> LoadCursorFile(const std::string& path) {
  return platform::HardwareCursor::Load(path);
}

void ShowMessage(const std::u16string& caption, const std::u16string& text) {
  platform::ShowMessageBox(util::WideToUtf8(caption), util::WideToUtf8(text), platform::eMessageIcon::None);
}

std::string FormatError(int code) { return platform::ErrorText(code); }

bool SetWallpaper(WindowHandler* handler, const std::string& path, std::string& shownPath) {
  std::string local = path;
  if (GameApp* app = GameApp::Instance()) app->LocalizePath(local);
  // The localised path is kept beside the absolute one because the archive copy further down looks
  // the image up by it.
  std::string full = local;
  if (full.empty() || full[0] != '/') {
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) {
      KL3_LOG(MSG_ERROR, "No working folder for the wallpaper: ", FormatError(errno));
      return false;
    }
    full = std::string(cwd) + "/" + local;
  }
  // Both results start as the original path, so if no copy is made the wallpaper is still set from
  // there.
  std::string apply = full;
  shownPath = full;

  // A null handler or an empty folder name means that no copy is attempted.
  const std::string folderName = handler ? handler->GetDocumentsFolderName() : std::string();
  if (!folderName.empty()) {
    const std::string documents = platform::GetDocumentsFolder();
    if (!documents.empty()) {
      std::vector<std::string> parts;
      util::Tokenize(parts, folderName, "/\\", false, "");
      std::string target = documents + "/";
      std::string relative;
      // Folders are created one level at a time: "Game/Art" makes Game/ and then Game/Art/ under
      // the documents folder, while relative collects the same levels for the text shown to the
      // player.
      for (const std::string& part : parts) {
        target += part + "/";
        relative += part + "/";
        if (!util::CreateDirectory(target)) break;
      }
      const size_t slash = full.find_last_of("/\\");
      const std::string file = slash == std::string::npos ? full : full.substr(slash + 1);
      target += file;
      // Content inside an archive has no file on disk to copy.
      const bool copied = util::FileExists(full) ? platform::CopyFile(full, target, true)
                                                 : vfs::VFS::Instance().CopyToDisk(local, target, true);
      if (copied) {
        apply = target;
        // Only the last part of the documents path is shown: "/home/u/Documents" with relative
        // "Game/" and file "a.png" gives "Documents/Game/a.png".
        const size_t last = documents.find_last_of('/');
        shownPath = documents.substr(last == std::string::npos ? 0 : last + 1) + "/" + relative + file;
      }
    }
  }
  return platform::SetDesktopWallpaper(apply);
}

std::string GetSaveFolder(const std::string& company, const std::string& name) {
  return app::MakeUserFolder(company, name);
}

}  // namespace Win32Functions
