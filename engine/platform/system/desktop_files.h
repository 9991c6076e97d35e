#pragma once
// What the game asks of the user's desktop besides windows: the user's
// Documents and Pictures folders (the XDG user dirs), copying a file there,
// the desktop wallpaper, and the system's text for an error number.

#include <string>

namespace platform {

// The folder of an XDG user dir ("DOCUMENTS", "PICTURES"): what xdg-user-dir
// answers when it is installed, else the entry of user-dirs.dirs (under
// $XDG_CONFIG_HOME, default ~/.config), else the fallback name under $HOME.
// Created when missing; no trailing '/'. Empty (and logged) without a home
// folder or when it cannot be made.
std::string GetUserDir(const std::string& kind, const std::string& fallbackName);
// The same folder without making it: empty when it does not exist.
std::string FindUserDir(const std::string& kind, const std::string& fallbackName);
std::string GetDocumentsFolder();
std::string GetPicturesFolder();

// Copies a file; an existing target is replaced only when overwrite is set.
// Failures are logged.
bool CopyFile(const std::string& source, const std::string& target, bool overwrite);

// The "file://" address of an absolute path, every byte outside the
// unreserved set (and '/') percent-encoded.
std::string FileUri(const std::string& path);

// Shows the image at the absolute path stretched over the desktop, through
// gsettings. Without gsettings, or when it refuses, nothing changes: false,
// logged.
bool SetDesktopWallpaper(const std::string& path);

// The system's message for an error number.
std::string ErrorText(int code);

}  // namespace platform
