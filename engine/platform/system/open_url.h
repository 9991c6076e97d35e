#pragma once
// Opens a web address in the user's browser.

#include <string>

namespace platform {

// True for an absolute http or https address with a host and nothing that
// could be taken for something else (no spaces or control characters).
bool IsWebAddress(const std::string& text);

// Starts the desktop's opener on the address, without a shell, and does not
// wait for it. Anything that is not a web address is refused and logged.
bool OpenUrl(const std::string& text);

}  // namespace platform
