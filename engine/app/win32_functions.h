#pragma once
// The few operating-system calls the window handler and the cursor manager
// make, kept in one place: large-cursor support, the minimised test, cursor
// files, a plain message box, error texts, the desktop wallpaper and the save
// folder.

#include <memory>
#include <string>

#include "engine/platform/window/cursor.h"
#include "engine/platform/window/window.h"

class WindowHandler;

namespace Win32Functions {

// Large cursors are allowed; every desktop here can show them.
bool CheckVersion();
// True when the window exists and is minimised.
bool IsMinimised(const platform::Window* window);
// Null (logged by the reader) when the file does not load.
std::unique_ptr<platform::HardwareCursor> LoadCursorFile(const std::string& path);
// A message with an OK button and no owner.
void ShowMessage(const std::u16string& caption, const std::u16string& text);
std::string FormatError(int code);
// Makes the image path absolute (after the application's localisation) and,
// when the handler names a documents folder, copies the image under the
// user's Documents folder (from an archive when it is not on disk) and uses
// the copy; then shows it as the desktop
// wallpaper. shownPath is what to tell the player: the copy relative to the
// home folder, or the full path when there is no copy.
bool SetWallpaper(WindowHandler* handler, const std::string& path, std::string& shownPath);
// The company's folder and in it the application's, created; ends in '/';
// empty (and logged) when it cannot be made.
std::string GetSaveFolder(const std::string& company, const std::string& name);

}  // namespace Win32Functions
