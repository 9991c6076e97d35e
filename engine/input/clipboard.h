#pragma once
// Text on the system clipboard.

#include <string>

namespace input {

bool SetClipboardText(const std::u16string& text);
// True when the clipboard held text (UTF-8 here).
bool GetClipboardText(std::string& out);

}  // namespace input
