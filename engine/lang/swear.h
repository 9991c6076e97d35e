#pragma once
// Masks offensive words in text that players type or receive. The lists come
// from scripts/swear.lua: the first element's words are matched whole, its
// FromSubstr entries and the second element's words anywhere in the text.

#include <string>
#include <string_view>
#include <vector>

namespace LuaPlus {
class LuaObject;
}

namespace lang {

class Swear {
 public:
  struct Entry {
    std::vector<std::u16string> m_From;
    std::vector<std::u16string> m_FromSubstr;
    std::u16string m_To;
  };

  // Loads scripts/swear.lua on first use.
  static Swear& Instance();
  Swear() = default;
  Swear(const Swear&) = delete;
  Swear& operator=(const Swear&) = delete;

  // Appends the elements of another word-list file.
  bool Load(const std::string& path);
  // Appends the elements of an already loaded "Swear" array.
  void AddEntries(const LuaPlus::LuaObject& list);

  // The last word is left alone unless asked for, since it may still be typed.
  void Filter(std::u16string_view input, std::u16string& output, bool checkLastWord) const;

  // Same length; '?' in the pattern matches any character; only A-Z fold.
  static bool MatchWord(std::u16string_view word, std::u16string_view pattern);
  // The first position at or after from where the whole pattern matches, or npos.
  static size_t FindPattern(std::u16string_view text, std::u16string_view pattern, size_t from);

  const std::vector<Entry>& GetEntries() const { return m_Entries; }

 private:
  std::vector<Entry> m_Entries;
};

}  // namespace lang
