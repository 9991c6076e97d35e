/*
 * Wraps SDL's message box, clipboard and locale calls, keeping nothing between calls. The
 * clipboard functions go through EnsureVideo first; the message box and the language query do not.
 */
#include "engine/platform/window/desktop.h"

#include <SDL.h>

#include <cctype>
#include <cstring>

#include "engine/platform/system/unattended.h"
#include "engine/platform/window/video.h"
#include "engine/util/logger.h"

namespace platform {
namespace {

struct LanguageNumber {
  const char* iso;
  uint16_t id;
};

// The languages the program has names for; the rest are unknown to it.
constexpr LanguageNumber kLanguages[] = {
    {"zh", 4},  {"de", 7},  {"en", 9},  {"es", 10}, {"fr", 12}, {"it", 16},
    {"ja", 17}, {"ko", 18}, {"nl", 19}, {"pt", 22}, {"ru", 25}, {"sv", 29},
};

}  // namespace

bool ShowMessageBox(const std::string& caption, const std::string& text, eMessageIcon::Val icon) {
  if (IsUnattended()) {
    ReportUnattendedBox(caption, text);
    return false;
  }
  uint32_t flags = 0;
  if (icon == eMessageIcon::Information) flags = SDL_MESSAGEBOX_INFORMATION;
  else if (icon == eMessageIcon::Error) flags = SDL_MESSAGEBOX_ERROR;
  // The null parent ties the box to no window; SDL allows this call before any subsystem is
  // started, so it needs no EnsureVideo.
  if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) != 0) {
    KL3_LOG(MSG_ERROR, "Message box not shown (", SDL_GetError(), "): ", caption, ": ", text);
    return false;
  }
  return true;
}

bool SetClipboardText(const std::string& utf8) {
  return EnsureVideo() && SDL_SetClipboardText(utf8.c_str()) == 0;
}

bool GetClipboardText(std::string& utf8) {
  // SDL_GetClipboardText hands back an empty string, not null, when there is no text, so this
  // earlier check is what makes an empty clipboard return false.
  if (!EnsureVideo() || SDL_HasClipboardText() != SDL_TRUE) return false;
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return false;
  utf8 = text;
  SDL_free(text);
  return true;
}

uint16_t GetUserDefaultUILanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return 0;
  uint16_t id = 0;
  if (locales[0].language != nullptr) {
    char iso[3] = {0, 0, 0};
    for (int i = 0; i < 2 && locales[0].language[i] != 0; ++i) {
      iso[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(locales[0].language[i])));
    }
    // iso keeps only two letters, so a code such as "deu" would be cut to "de" and match German;
    // the length test leaves the result at 0.
    const bool twoLetters = std::strlen(locales[0].language) == 2;
    for (const LanguageNumber& l : kLanguages) {
      if (twoLetters && std::strcmp(l.iso, iso) == 0) id = l.id;
    }
  }
  SDL_free(locales);
  return id;
}

}  // namespace platform
