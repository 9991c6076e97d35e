#pragma once
// What the program asks of the desktop besides its window: a message box, the
// clipboard and the user's language.

#include <cstdint>
#include <string>

namespace platform {

struct eMessageIcon {
  enum Val : int32_t { None, Information, Error };
};

// Blocks until the user closes it. False (and logged) when no box can be
// shown, for example without a display, and in an unattended run, where the
// box becomes a log line and a line on standard error.
bool ShowMessageBox(const std::string& caption, const std::string& text, eMessageIcon::Val icon);

bool SetClipboardText(const std::string& utf8);
// False when the clipboard holds no text.
bool GetClipboardText(std::string& utf8);

// The user's interface language as the platform the program was written for
// numbers languages (primary language identifiers: 7 German, 9 English, 12
// French, ...); 0 when it is unknown or has no number here.
uint16_t GetUserDefaultUILanguage();

}  // namespace platform
