#pragma once
// The game's window handler: the desktop window handler with the game's names,
// its user folder and its graphics device.

#include <memory>
#include <string>

#include "engine/app/window_device_host.h"
#include "engine/app/window_handler_win32.h"
#include "engine/num/named_set.h"
#include "engine/platform/window/cursor.h"

class KL3Win32Handler : public WindowHandlerWin32 {
 public:
  KL3Win32Handler();
  ~KL3Win32Handler() override;

  // The one graphics device, over this window. On failure the player is told
  // (when there is a display to tell them on), the device is gone and the
  // start-up ends.
  bool InitGraphics() override;
  // The device lets go of what it holds in the window before the window ends.
  bool OnSuspend() override;
  // The company's folder and in it the game's, under the user's data folder;
  // empty when it cannot be made, after telling the player.
  std::string GetSaveFolder() override;
  // Loads the cursor file once (later calls with the same path, case
  // ignored, reuse it) and makes it the pointer's. A file that does not load
  // leaves the pointer as it is and answers false.
  bool SetCursorFile(const std::string& path) override;
  std::string GetDocumentsFolderName() override { return "brindlemoorsaga"; }
  std::string GetName() override { return "brindlemoorsaga"; }
  std::string GetIcon() override { return "branding/icon.png"; }

 private:
  WindowDeviceHost m_DeviceHost;
  // The cursors SetCursorFile loaded, by path; owned.
  num::NamedSet<platform::HardwareCursor*> m_CursorFiles;
};
