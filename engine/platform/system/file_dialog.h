#pragma once
// The developer editors' open and save dialogs: the desktop's file chooser
// (zenity), started without a shell. Without it every dialog is cancelled.

#include <string>
#include <vector>

namespace platform {

struct FileDialogRequest {
  bool m_Save = false;
  std::string m_Title;
  // The folder the dialog opens in.
  std::string m_Folder;
  // "name|pattern pattern ...", for instance "Levels|*.lvl".
  std::string m_Filter;
  // Added to a saved name that has no extension; none when empty.
  std::string m_DefaultExtension;
};

// The chooser's arguments (without the program name), one per element: no
// part of the request can become a further option.
std::vector<std::string> BuildFileDialogArguments(const FileDialogRequest& request);

// The desktop's chooser is on PATH: without it the editors show their own.
bool HasDesktopFileDialog();

// The chosen path, or an empty text when the user cancelled or no chooser
// could be started.
std::string ShowFileDialog(const FileDialogRequest& request);

}  // namespace platform
