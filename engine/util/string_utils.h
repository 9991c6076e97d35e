#pragma once
// Free helpers on narrow (UTF-8 by convention) and UTF-16 strings that the whole
// program leans on: replacing, trimming, printf-style formatting, grouped
// numbers, joining, the name[inner] split and the quote-aware tokenizer.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// Replaces every occurrence; the search goes on after the inserted text, so a
// replacement that contains the search text cannot loop.
void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement);
void ReplaceAll(std::u16string& text, std::u16string_view search, std::u16string_view replacement);

std::string FormatMinutesSeconds(int32_t seconds);       // "m:ss"
std::string FormatHoursMinutesSeconds(int32_t seconds);  // "h:mm:ss"

// Only 'A'..'Z' change, whatever locale the process runs under.
std::string ToLower(std::string_view text);
// Equal when lower-cased that way.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Blanks and tabs only; a text made of nothing else gives "".
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);

// printf formatting of any length.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);
std::u16string FormatWide(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string IntToString(int32_t value, bool grouped);
std::string Int64ToString(int64_t value, bool grouped);
// A separator of 0 or a group size of 0 writes no separator.
std::string FormatIntGrouped(int32_t value, char separator, int32_t groupSize);
std::string FormatInt64Grouped(int64_t value, char separator, int32_t groupSize);

// The language service sets the current language number when the language
// changes; displayed numbers pick their thousands separator from it.
void SetCurrentLanguageNumber(int32_t number);
int32_t CurrentLanguageNumber();
char ThousandsSeparatorFor(int32_t languageNumber);
std::string FormatIntForLanguage(int32_t value);

std::string JoinStrings(const std::vector<std::string>& items, std::string_view separator);

// "name[inner]" -> name, inner (first opener, last closer). An opener at
// position 0, a missing closer or a closer before the opener leaves the whole
// text as the name.
void SplitBracket(std::string_view text, std::string& name, std::string& inner, char open, char close);

struct Tokenizer {
  using TokenCallback = void (*)(const std::string& token, std::vector<std::string>& out, void* user);

  std::string m_Text;
  std::string m_Separators;
  // Taken two by two as opener and closer; a pair of equal characters is a
  // symmetric quote. Separators inside quotes or brackets do not split.
  std::string m_QuotePairs;
  uint8_t m_Trim = 0;       // trim blanks and tabs off each token
  uint8_t m_KeepEmpty = 0;  // deliver empty tokens too
  TokenCallback m_Callback = nullptr;  // when set, tokens go here instead of the array
  void* m_User = nullptr;

  static std::vector<std::string>& Split(std::vector<std::string>& out, const Tokenizer& params);
};

std::vector<std::string>& Tokenize(std::vector<std::string>& out, std::string_view text,
                                   std::string_view separators, bool trim, std::string_view quotePairs,
                                   Tokenizer::TokenCallback callback = nullptr, void* user = nullptr);

}  // namespace util
