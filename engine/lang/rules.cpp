/*
 * Decides where a wrapped line of UTF-16 text may end. Rules owns one rule object, chosen by
 * SetLanguage, and its FindBreak passes the request on; RuleData::FindBreak then walks back from
 * the candidate end and asks the language's CanBreakAt about each position. A position names the
 * character that would begin the next line, so the rules weigh that character (c) against the one
 * before it (p). The order of the tests inside a rule matters, since the first one that applies
 * decides.
 */
#include "engine/lang/rules.h"

#include <algorithm>
#include <iterator>

#include "engine/lang/lang_manager.h"
#include "engine/util/string_utils.h"

namespace lang {
namespace {

// Characters that may not begin a line.
constexpr char16_t kMayNotStart[] = {
    0x002C, 0x0029, 0x005D, 0xFF5D, 0x3001, 0x3015, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3019, 0x3017,
    0x301F, 0x2019, 0x201D, 0xFF60, 0x00BB, 0x30FD, 0x30FE, 0x30FC, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063,
    0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096, 0x31F0, 0x31F1, 0x31F2, 0x31F3, 0x31F4, 0x31F5, 0x31F6,
    0x31F7, 0x31F8, 0x31F9, 0x31FA, 0x31FB, 0x31FC, 0x31FD, 0x31FE, 0x31FF, 0x3005, 0x303B, 0x2010, 0x30A0,
    0x2013, 0x301C, 0x003F, 0x0021, 0x203C, 0x2047, 0x2048, 0x2049, 0x30FB, 0x003A, 0x003B, 0x3002, 0x002E,
};
static_assert(std::size(kMayNotStart) == 78);

// Characters that may not end a line.
constexpr char16_t kMayNotEnd[] = {
    0x0028, 0x005B, 0xFF5B, 0x3014, 0x3008, 0x300A, 0x300C, 0x300E,
    0x3010, 0x3018, 0x3016, 0x301D, 0x2018, 0x201C, 0xFF5F, 0x00AB,
};
static_assert(std::size(kMayNotEnd) == 16);

// Dashes and ellipses that stay together.
constexpr char16_t kInseparable[] = {0x2014, 0x2026, 0x2025, 0x3033, 0x3034, 0x3035};

// At gives 0 outside the text and no table here holds 0, so the end of the text never matches.
template <size_t N>
bool InTable(const char16_t (&table)[N], char16_t c) {
  return std::find(std::begin(table), std::end(table), c) != std::end(table);
}

// Alphabetic ranges of the BMP, sorted: Latin, Greek, Cyrillic, Armenian,
// Hebrew, Arabic, Devanagari, Thai, Georgian, Hangul, kana, CJK, full-width Latin.
struct Range {
  char16_t first, last;
};
// Both ends of a range are inclusive. Keep the ranges free of overlap as well as in order:
// IsWideLetter searches by halves and then checks a single range.
constexpr Range kLetterRanges[] = {
    {0x0041, 0x005A}, {0x0061, 0x007A}, {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA},
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02C1}, {0x02C6, 0x02D1}, {0x02E0, 0x02E4},
    {0x0370, 0x0374}, {0x0376, 0x0377}, {0x037A, 0x037D}, {0x037F, 0x037F}, {0x0386, 0x0386},
    {0x0388, 0x038A}, {0x038C, 0x038C}, {0x038E, 0x03A1}, {0x03A3, 0x03F5}, {0x03F7, 0x0481},
    {0x048A, 0x052F}, {0x0531, 0x0556}, {0x0560, 0x0588}, {0x05D0, 0x05EA}, {0x05EF, 0x05F2},
    {0x0620, 0x064A}, {0x0671, 0x06D3}, {0x0904, 0x0939}, {0x0958, 0x0961}, {0x0E01, 0x0E30},
    {0x0E32, 0x0E33}, {0x0E40, 0x0E46}, {0x10A0, 0x10C5}, {0x10D0, 0x10FA}, {0x1100, 0x11FF},
    {0x1E00, 0x1F15}, {0x1F18, 0x1F1D}, {0x1F20, 0x1F45}, {0x1F48, 0x1F4D}, {0x1F50, 0x1F57},
    {0x1F59, 0x1F59}, {0x1F5B, 0x1F5B}, {0x1F5D, 0x1F5D}, {0x1F5F, 0x1F7D}, {0x1F80, 0x1FB4},
    {0x1FB6, 0x1FBC}, {0x1FC2, 0x1FC4}, {0x1FC6, 0x1FCC}, {0x1FD0, 0x1FD3}, {0x1FD6, 0x1FDB},
    {0x1FE0, 0x1FEC}, {0x1FF2, 0x1FF4}, {0x1FF6, 0x1FFC}, {0x3041, 0x3096}, {0x309D, 0x309F},
    {0x30A1, 0x30FA}, {0x30FC, 0x30FF}, {0x3105, 0x312F}, {0x3131, 0x318E}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xA000, 0xA48C}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFF21, 0xFF3A},
    {0xFF41, 0xFF5A}, {0xFF66, 0xFFBE},
};

constexpr char16_t kSpace = u' ';
constexpr char16_t kEnDash = 0x2013;

bool IsHyphen(char16_t c) { return c == u'-' || c == kEnDash; }
bool IsSentenceEnd(char16_t c) { return c == u'!' || c == u'?' || c == u'.'; }
bool IsIdeograph(char16_t c) { return c >= 0x4E00 && c <= 0x9FBF; }
bool IsKatakana(char16_t c) { return c >= 0x30A0 && c <= 0x30FF; }
bool IsHiragana(char16_t c) { return c >= 0x3040 && c <= 0x309F; }

// The character at a position, or 0 where the text has none.
char16_t At(std::u16string_view text, int32_t position) {
  return position >= 0 && static_cast<size_t>(position) < text.size() ? text[position] : char16_t(0);
}

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (FoldAscii(text[i]) != FoldAscii(word[i])) return false;
  }
  return true;
}

// Punctuation that ends a sentence must stay on the line of its word, even
// when a space stands between them. 1 allows, 0 refuses, -1 leaves it to the
// later tests.
int32_t SpaceRule(std::u16string_view text, int32_t position, char16_t p, char16_t c) {
  if (p != kSpace && c != kSpace) return -1;
  if (IsSentenceEnd(c)) return 0;
  // In "Oui !" a break at 3, before the space, is refused because the mark follows it; in "a b"
  // the break at 1 is allowed by the next test.
  if (IsSentenceEnd(At(text, position + 1))) return 0;
  if (c == kSpace) return 1;
  // Here p is the space and c an ordinary character, so the calling rule goes on with its own
  // tests.
  return -1;
}

}  // namespace

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsWideLetter(char16_t c) {
  // Finds the first range that begins after c; only the one before it can hold c. For 0x0062 that
  // is {0x0061, 0x007A}, a match; for 0x005B it is {0x0041, 0x005A}, which ends too early. A c
  // below the first range has no range before it.
  const auto it = std::upper_bound(std::begin(kLetterRanges), std::end(kLetterRanges), c,
                                   [](char16_t v, const Range& r) { return v < r.first; });
  return it != std::begin(kLetterRanges) && c <= std::prev(it)->last;
}

int32_t RuleData::FindBreak(std::u16string_view text, int32_t from, int32_t to) const {
  // The line start itself is not tested, so a break found here leaves at least one unit on the
  // line. With the Latin rule, "ab cd" from 0 to 4 refuses 4 (between c and d) and gives 3, just
  // after the space. When nothing fits, the word is cut at the candidate.
  for (int32_t e = to; e > from; --e) {
    if (CanBreakAt(text, e)) return e;
  }
  return to;
}

bool Rule_GenericLatin::CanBreakAt(std::u16string_view text, int32_t position) const {
  if (position <= 0) return true;
  const char16_t c = At(text, position);
  const char16_t p = At(text, position - 1);
  // Tested before the spaces, so a line may end after a hyphen whatever follows, even a space and
  // then a sentence mark.
  if (IsHyphen(p)) return true;
  if (IsHyphen(c)) return false;
  const int32_t space = SpaceRule(text, position, p, c);
  if (space >= 0) return space == 1;
  if (p == u'.' && c == u'.') return false;
  // Only pairs of the same kind are held together: "12kg" may break between 2 and k, but not
  // inside "12" or "kg".
  if ((IsAsciiDigit(p) && IsAsciiDigit(c)) || (IsAsciiLetter(p) && IsAsciiLetter(c))) return false;
  return true;
}

bool Rule_GenericRussian::CanBreakAt(std::u16string_view text, int32_t position) const {
  if (position <= 0) return true;
  const char16_t c = At(text, position);
  const char16_t p = At(text, position - 1);
  // Unlike in the Latin rule, the space test comes before the hyphen test, so a hyphen followed by
  // a space and a sentence mark is no place to break.
  const int32_t space = SpaceRule(text, position, p, c);
  if (space >= 0) return space == 1;
  if (IsHyphen(p)) return true;
  if (p == u'.' && c == u'.') return false;
  if (IsHyphen(c)) return false;
  // The wide test is needed to keep Cyrillic words whole, as IsAsciiLetter knows none of their
  // letters.
  if ((IsWideLetter(p) && IsWideLetter(c)) || (IsAsciiDigit(p) && IsAsciiDigit(c))) return false;
  return true;
}

Rule_KinsokuShori::Rule_KinsokuShori() { m_Words.push_back(u"\u306D\u308B"); }

bool Rule_KinsokuShori::CanBreakAt(std::u16string_view text, int32_t position) const {
  if (position < 0) return true;
  const char16_t c = At(text, position);
  // Tested ahead of the position 0 case, so even the start of the text is refused when its first
  // character may not begin a line.
  if (InTable(kMayNotStart, c)) return false;
  if (position == 0) return true;
  const char16_t p = At(text, position - 1);
  if (InTable(kMayNotEnd, p)) return false;
  if (InTable(kInseparable, c) && InTable(kInseparable, p)) return false;
  // A digit on either side refuses the break, which keeps numbers whole and also ties them to the
  // characters around them.
  if (IsAsciiDigit(c) || IsAsciiDigit(p)) return false;
  // Runs of one script stay whole, so breaks fall mostly where the script changes. In 漢字かな with a
  // candidate of 3, the two hiragana refuse 3 and the change from ideograph to hiragana allows 2.
  if (IsIdeograph(c) && IsIdeograph(p)) return false;
  if ((IsKatakana(c) && IsKatakana(p)) || (IsHiragana(c) && IsHiragana(p))) return false;
  if (IsIdeograph(p) && !IsIdeograph(c)) {
    const std::u16string_view rest = position < static_cast<int32_t>(text.size()) ? text.substr(position)
                                                                                  : std::u16string_view();
    // A listed word right after an ideograph stays with it. At the end of the text the rest is
    // empty and matches no word.
    for (const std::u16string& word : m_Words) {
      if (StartsWithIgnoringCase(rest, word)) return false;
    }
  }
  return true;
}

Rules& Rules::Instance() {
  static Rules instance;
  return instance;
}

void Rules::SetLanguage(const std::string& name) {
  // The old rule is destroyed here, so a pointer taken from GetRule must not be kept across this
  // call. Names are compared without case, and a name that is neither of the two below gets the
  // Latin rule.
  m_Rule.reset();
  m_Language = name;
  if (util::EqualsIgnoreCase(name, "japanese")) m_Rule = std::make_unique<Rule_KinsokuShori>();
  else if (util::EqualsIgnoreCase(name, "russian")) m_Rule = std::make_unique<Rule_GenericRussian>();
  else m_Rule = std::make_unique<Rule_GenericLatin>();
  util::SetCurrentLanguageNumber(LangManager::GetLanguageIndex(name));
}

int32_t Rules::FindBreak(std::u16string_view text, int32_t from, int32_t to) const {
  // Before a language is set, the line is simply cut at the candidate.
  return m_Rule ? m_Rule->FindBreak(text, from, to) : to;
}

}  // namespace lang
