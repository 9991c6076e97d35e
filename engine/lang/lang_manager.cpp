#include "engine/lang/lang_manager.h"

#include <iterator>

namespace lang {
namespace {

// The digit grouping of numbers keys on these numbers; "indonesian" is listed
// twice, so 14 is never given.
constexpr std::string_view kLanguageNumbers[] = {
    "english", "danish",  "dutch",      "french",     "german",     "italian", "japanese",
    "korean",  "portuguese", "polish",  "spanish",    "swedish",    "russian", "indonesian",
    "indonesian", "tagalog", "malay",   "thai",       "vietnamese",
};
static_assert(std::size(kLanguageNumbers) == 19);

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (a != prefix[i]) return false;
  }
  return true;
}

}  // namespace

int32_t LangManager::GetLanguageIndex(std::string_view name) {
  for (size_t i = 0; i < std::size(kLanguageNumbers); ++i) {
    if (StartsWithIgnoringCase(name, kLanguageNumbers[i])) return static_cast<int32_t>(i);
  }
  return 0;
}

}  // namespace lang
