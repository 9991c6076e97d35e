#pragma once
// The game's window handler: the desktop window handler with the game's names
// and icon.

#include <string>

#include "engine/app/window_handler_win32.h"

class KL3Win32Handler : public WindowHandlerWin32 {
 public:
  std::string GetDocumentsFolderName() override { return "brindlemoorsaga"; }
  std::string GetName() override { return "brindlemoorsaga"; }
  std::string GetIcon() override { return "branding/icon.png"; }
};
