/*
 * Formats, trims, replaces, joins and splits strings. The printf-style functions funnel into
 * FormatV, which enlarges its buffer until the text fits, while grouped numbers go through
 * Magnitude into GroupedDigits. The one piece of shared state is an atomic language number, read
 * when FormatIntForLanguage picks its separator. Tokenize packs its arguments into a Tokenizer and
 * lets Split cut the text, passing over separators that stand inside quotes or brackets.
 */
#include "engine/util/string_utils.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>

#include "engine/util/utf8.h"

namespace util {

namespace {

template <typename Str, typename View>
void ReplaceAllIn(Str& text, View search, View replacement) {
  // An empty search matches at every position, so without this return the loop would never end.
  if (search.empty()) return;
  size_t at = 0;
  while ((at = text.find(search, at)) != Str::npos) {
    text.replace(at, search.size(), replacement);
    at += replacement.size();
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Digits from the lowest with a separator after every full group that is
// followed by more digits, then reversed. Works on the magnitude as unsigned,
// so the smallest value of the type has a magnitude too.
std::string GroupedDigits(uint64_t magnitude, bool negative, char separator, int32_t groupSize) {
  std::string reversed;
  int32_t count = 0;
  // Stops at the leading digit, which is pushed after the loop. So 0 still gives "0", and no
  // separator can end up in front of the number: 1234567 in threes is built as 765,432,1 and
  // reversed to 1,234,567, while 123 gets no separator.
  while (magnitude >= 10) {
    reversed.push_back(static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
    ++count;
    if (separator != 0 && groupSize != 0 && count == groupSize) {
      reversed.push_back(separator);
      count = 0;
    }
  }
  reversed.push_back(static_cast<char>('0' + magnitude));
  if (negative) reversed.push_back('-');
  return std::string(reversed.rbegin(), reversed.rend());
}

uint64_t Magnitude(int64_t value) {
  // Unsigned subtraction avoids the overflow that -value has for the smallest int64_t. For -5 it
  // computes 0 - (2^64 - 5), which wraps to 5.
  return value < 0 ? static_cast<uint64_t>(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// Relaxed loads and stores are enough, since the number stands alone and no other data is
// published along with it.
std::atomic<int32_t> g_LanguageNumber{0};

}  // namespace

void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement) {
  ReplaceAllIn(text, search, replacement);
}

void ReplaceAll(std::u16string& text, std::u16string_view search, std::u16string_view replacement) {
  ReplaceAllIn(text, search, replacement);
}

// Minutes are not carried into hours: 125 gives 2:05 and 3600 gives 60:00.
std::string FormatMinutesSeconds(int32_t seconds) { return Format("%d:%.2d", seconds / 60, seconds % 60); }

std::string FormatHoursMinutesSeconds(int32_t seconds) {
  return Format("%d:%.2d:%.2d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

// Works byte by byte. The bytes of a multi-byte UTF-8 character are all 0x80 or above, so such
// characters pass through unchanged.
std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string TrimLeft(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return std::string(text.substr(i));
}

std::string TrimRight(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && IsBlank(text[n - 1])) --n;
  return std::string(text.substr(0, n));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string FormatV(const char* format, va_list args) {
  if (format == nullptr) return std::string();
  std::string out(256, '\0');
  for (;;) {
    va_list copy;
    // Each pass uses up a va_list, so it runs on a copy and args stays fresh for the retry.
    va_copy(copy, args);
    // The result is the length of the full text without its NUL, even when the buffer was too
    // short. A text of 300 characters returns 300 on the first pass, the string is resized to
    // that, and the second pass fits. The size() + 1 counts the string's own terminator, where the
    // NUL goes.
    const int n = std::vsnprintf(out.data(), out.size() + 1, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) <= out.size()) {
      out.resize(static_cast<size_t>(n));
      return out;
    }
    out.resize(static_cast<size_t>(n));
  }
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatV(format, args);
  va_end(args);
  return out;
}

std::u16string FormatWide(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatV(format, args);
  va_end(args);
  // The conversion cuts the text at its first NUL and turns ill-formed UTF-8 into U+FFFD.
  return Utf8ToWide(out);
}

std::string FormatIntGrouped(int32_t value, char separator, int32_t groupSize) {
  return FormatInt64Grouped(value, separator, groupSize);
}

std::string FormatInt64Grouped(int64_t value, char separator, int32_t groupSize) {
  return GroupedDigits(Magnitude(value), value < 0, separator, groupSize);
}

std::string IntToString(int32_t value, bool grouped) {
  return grouped ? FormatIntGrouped(value, ',', 3) : Format("%" PRIi32, value);
}

std::string Int64ToString(int64_t value, bool grouped) {
  return grouped ? FormatInt64Grouped(value, ',', 3) : Format("%" PRIi64, value);
}

void SetCurrentLanguageNumber(int32_t number) { g_LanguageNumber.store(number, std::memory_order_relaxed); }

int32_t CurrentLanguageNumber() { return g_LanguageNumber.load(std::memory_order_relaxed); }

char ThousandsSeparatorFor(int32_t languageNumber) {
  // english, danish, dutch, french, german, italian, japanese, korean,
  // portuguese, polish, spanish, swedish, russian; later languages use ','.
  static constexpr char kSeparators[] = {',', ',', '.', ' ', '.', '.', ',', ',', '.', ' ', '.', ' ', ' '};
  // The table holds one char per language, so sizeof is also its number of entries.
  if (languageNumber < 0 || languageNumber >= static_cast<int32_t>(sizeof(kSeparators))) return ',';
  return kSeparators[languageNumber];
}

std::string FormatIntForLanguage(int32_t value) {
  return FormatIntGrouped(value, ThousandsSeparatorFor(CurrentLanguageNumber()), 3);
}

std::string JoinStrings(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  // Leaving here on an empty list keeps items.size() - 1 below from wrapping round.
  if (items.empty()) return out;
  size_t total = separator.size() * (items.size() - 1);
  for (const std::string& s : items) total += s.size();
  out.reserve(total);
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.append(separator);
    out.append(items[i]);
  }
  return out;
}

// Inner brackets stay in the result: a[b[c]] gives a and b[c]. Text after the last closer is
// dropped, so a[b]c gives a and b. The name is written before the inner part is read, so text must
// not view the storage of name.
void SplitBracket(std::string_view text, std::string& name, std::string& inner, char open, char close) {
  const size_t o = text.find(open);
  const size_t c = text.rfind(close);
  if (o != std::string_view::npos && o > 0 && c != std::string_view::npos && o < c) {
    name.assign(text.substr(0, o));
    inner.assign(text.substr(o + 1, c - o - 1));
  } else {
    name.assign(text);
    inner.clear();
  }
}

std::vector<std::string>& Tokenizer::Split(std::vector<std::string>& out, const Tokenizer& params) {
  constexpr size_t npos = std::string::npos;
  out.clear();
  const std::string& text = params.m_Text;
  if (text.empty()) return out;

  std::string symmetric, openers, closers;
  // An odd character left at the end has no partner and is ignored.
  for (size_t i = 0; i + 1 < params.m_QuotePairs.size(); i += 2) {
    const char a = params.m_QuotePairs[i];
    const char b = params.m_QuotePairs[i + 1];
    if (a == b) {
      symmetric.push_back(a);
    } else {
      openers.push_back(a);
      closers.push_back(b);
    }
  }
  const bool quoting = !params.m_QuotePairs.empty();
  auto findAny = [&](const std::string& set, size_t from) {
    return set.empty() ? npos : text.find_first_of(set, from);
  };

  size_t p = 0;
  for (;;) {
    size_t e = text.find_first_of(params.m_Separators, p);
    if (quoting && e != npos) {
      size_t f = findAny(openers, p);
      const size_t g = findAny(symmetric, p);
      if ((f != npos && f < e) || (g != npos && g < e)) {
        size_t h;
        // Whichever opens first, bracket or symmetric quote, decides how the end is found. With
        // ',' and "()", the text f(a(b,c),d),g first stops at the comma after b; the inner opener
        // moves h from the first closer to the second, and the token becomes f(a(b,c),d). Kinds
        // are not matched: any closer character can end any opener.
        if (g == npos || g >= e || (f != npos && g >= f)) {
          // Brackets nest: every opener met before the current closer pushes
          // the end out to the next closer.
          h = findAny(closers, f + 1);
          while (h != npos) {
            f = findAny(openers, f + 1);
            if (f == npos || f >= h || h == text.size() - 1) break;
            h = findAny(closers, h + 1);  // an unclosed bracket runs to the end
          }
        } else {
          h = findAny(symmetric, g + 1);
        }
        // The search for a separator resumes at the closing character. When nothing closes, the
        // rest of the text becomes one token.
        e = h == npos ? npos : text.find_first_of(params.m_Separators, h);
      }
    }

    std::string token = text.substr(p, e == npos ? npos : e - p);
    // Trimming comes before the empty test, so a token of blanks alone counts as empty.
    if (params.m_Trim && !token.empty()) token = TrimRight(TrimLeft(token));
    if (!token.empty() || params.m_KeepEmpty) {
      if (params.m_Callback) params.m_Callback(token, out, params.m_User);
      else out.push_back(std::move(token));
    }

    if (e == npos) break;
    p = e + 1;
    // A separator at the very end opens no further token, even with m_KeepEmpty: "a,,b," then
    // gives a, an empty token and b.
    if (p >= text.size()) break;
  }
  return out;
}

std::vector<std::string>& Tokenize(std::vector<std::string>& out, std::string_view text,
                                   std::string_view separators, bool trim, std::string_view quotePairs,
                                   Tokenizer::TokenCallback callback, void* user) {
  // The text is copied before Split clears out, so it may view a string held in out.
  Tokenizer params;
  params.m_Text.assign(text);
  params.m_Separators.assign(separators);
  params.m_QuotePairs.assign(quotePairs);
  params.m_Trim = trim ? 1 : 0;
  params.m_KeepEmpty = 0;
  params.m_Callback = callback;
  params.m_User = user;
  return Tokenizer::Split(out, params);
}

}  // namespace util
