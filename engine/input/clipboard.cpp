/*
 * Passes text to and from the platform clipboard, taking UTF-16 and giving back UTF-8.
 */
#include "engine/input/clipboard.h"

#include "engine/platform/window/desktop.h"
#include "engine/util/utf8.h"

namespace input {

bool SetClipboardText(const std::u16string& text) { return platform::SetClipboardText(util::WideToUtf8(text)); }

bool GetClipboardText(std::string& out) {
  if (!platform::GetClipboardText(out)) return false;
  // Empty text counts as none.
  return !out.empty();
}

}  // namespace input
