/*
 * Reads lists of words to mask from a Lua script and replaces their matches in a text. Load runs
 * the script and passes its global table to AddEntries, which copies the words into m_Entries as
 * UTF-16; Filter then works on that list alone. Position in the list decides an entry's role:
 * Filter applies the first entry to whole words and then to substrings, the second to substrings,
 * and no entry past the second. MatchWord is the one comparison underneath, used directly for
 * words and through FindPattern for substrings.
 */
#include "engine/lang/swear.h"

#include "engine/lang/lang_script.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/util/logger.h"
#include "engine/util/utf8.h"

namespace lang {
namespace {

// Letters outside A-Z pass unchanged, so an accented letter matches only in its own case.
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// The wildcard works on the pattern side only; a '?' in the text is an ordinary character.
bool SameChar(char16_t text, char16_t pattern) {
  return pattern == u'?' || FoldAscii(text) == FoldAscii(pattern);
}

// A string gives one word, an array its non-empty elements; raw reads, so a
// metatable in the data runs no code here.
std::vector<std::u16string> ReadWords(const LuaPlus::LuaObject& entry, const char* key) {
  std::vector<std::u16string> words;
  LuaPlus::LuaObject value = entry.RawGetByName(key);
  if (value.IsString() || value.IsNumber()) {
    if (const char* text = value.ToString(); text && *text) words.push_back(util::Utf8ToWide(text));
  } else if (value.IsTable()) {
    const int count = value.GetN();
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject item = value.RawGetByIndex(i);
      const char* text = item.IsString() || item.IsNumber() ? item.ToString() : nullptr;
      if (text && *text) words.push_back(util::Utf8ToWide(text));
    }
  }
  return words;
}

// Allows one extra s or S at the end: the pattern "cat" takes "cat", "cats" and "CATS", but not
// "catty".
bool MatchesWordOrPlural(std::u16string_view word, std::u16string_view pattern) {
  if (Swear::MatchWord(word, pattern)) return true;
  return word.size() == pattern.size() + 1 && FoldAscii(word.back()) == u's' &&
         Swear::MatchWord(word.substr(0, pattern.size()), pattern);
}

// Masks every match of the pattern. The search goes on after the inserted
// text: a replacement that itself matches (a '?' pattern matches any mask)
// would otherwise be found again for ever.
void ReplaceMatches(std::u16string& text, std::u16string_view pattern, const std::u16string& to) {
  size_t at = Swear::FindPattern(text, pattern, 0);
  while (at != std::u16string::npos) {
    text.replace(at, pattern.size(), to);
    at = Swear::FindPattern(text, pattern, at + to.size());
  }
}

}  // namespace

Swear& Swear::Instance() {
  static Swear instance;
  // A static initialiser runs once, so a failed load is not tried again here; the instance then
  // starts with an empty list and Filter returns its input unchanged.
  static const bool loaded = instance.Load("scripts/swear.lua");
  (void)loaded;
  return instance;
}

bool Swear::Load(const std::string& path) {
  ScriptState state = RunDataScript(path);
  if (!state) {
    KL3_LOG(MSG_ERROR, "Unable to load swear words ", path, "!");
    return false;
  }
  // A script that runs but sets no Swear table still counts as loaded; AddEntries just adds
  // nothing.
  AddEntries(state->GetGlobal("Swear"));
  return true;
}

void Swear::AddEntries(const LuaPlus::LuaObject& list) {
  if (!list.IsTable()) return;
  const int count = list.GetN();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject item = list.RawGetByIndex(i);
    if (!item.IsTable()) continue;
    Entry entry;
    entry.m_From = ReadWords(item, "From");
    // An element without From words is dropped even if it has FromSubstr ones, and those after it
    // move up a place, which can change their role in Filter.
    if (entry.m_From.empty()) continue;
    entry.m_FromSubstr = ReadWords(item, "FromSubstr");
    LuaPlus::LuaObject to = item.RawGetByName("To");
    const char* toText = to.IsString() || to.IsNumber() ? to.ToString() : nullptr;
    // The dash stands in only when To is missing or is neither a string nor a number.
    entry.m_To = util::Utf8ToWide(toText ? toText : "-");
    m_Entries.push_back(std::move(entry));
  }
}

bool Swear::MatchWord(std::u16string_view word, std::u16string_view pattern) {
  if (word.size() != pattern.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (!SameChar(word[i], pattern[i])) return false;
  }
  return true;
}

size_t Swear::FindPattern(std::u16string_view text, std::u16string_view pattern, size_t from) {
  // An empty pattern would match at any position, so it is refused here.
  if (pattern.empty() || text.size() < pattern.size()) return std::u16string::npos;
  for (size_t at = from; at + pattern.size() <= text.size(); ++at) {
    if (MatchWord(text.substr(at, pattern.size()), pattern)) return at;
  }
  return std::u16string::npos;
}

void Swear::Filter(std::u16string_view input, std::u16string& output, bool checkLastWord) const {
  output.assign(input);
  const Entry* a = m_Entries.size() > 0 ? &m_Entries[0] : nullptr;
  const Entry* b = m_Entries.size() > 1 ? &m_Entries[1] : nullptr;
  if (!a) return;

  // Words end at spaces only: punctuation stays part of its word.
  size_t start = 0;
  for (;;) {
    const size_t space = output.find(u' ', start);
    const bool last = space == std::u16string::npos;
    // An unchecked last word gets an empty range, which the length test below skips.
    const size_t end = !last ? space : checkLastWord ? output.size() : start;
    size_t next = end + 1;
    // Skips single characters and the empty gaps between two adjoining spaces.
    if (end - start >= 2) {
      const std::u16string_view word = std::u16string_view(output).substr(start, end - start);
      for (const std::u16string& pattern : a->m_From) {
        if (!MatchesWordOrPlural(word, pattern)) continue;
        // The mask may differ in length from the word, so the next start is counted from the mask:
        // "ab cd" with the mask "***" becomes "*** cd", and next is 0 + 3 + 1 = 4, the c.
        output.replace(start, end - start, a->m_To);
        // Resume after the mask, which is never itself scanned as words.
        next = start + a->m_To.size() + 1;
        // word views the contents of output from before the replacement, so it must not be
        // compared again.
        break;
      }
    }
    if (last) break;
    start = next;
  }

  // Unlike the loop above, these passes see the text as a whole, so a pattern may span spaces or
  // touch an earlier mask.
  for (const std::u16string& pattern : a->m_FromSubstr) ReplaceMatches(output, pattern, a->m_To);
  if (b) {
    for (const std::u16string& pattern : b->m_From) ReplaceMatches(output, pattern, b->m_To);
  }
}

}  // namespace lang
