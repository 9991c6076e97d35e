/*
 * Converts between UTF-8 and UTF-16 in a lenient and a strict way that share the same lead-byte
 * and second-byte tests. Utf8ToWide and WideToUtf8 put U+FFFD in place of what they cannot read
 * and go on, while Utf8Converter::ToWide gives up with an empty string. AppendUnit writes the
 * UTF-16 units for both decoders, and both cut their result at the first NUL.
 */
#include "engine/util/utf8.h"

#include <cstdint>

namespace util {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Trailing bytes that follow a lead byte.
int TrailCount(uint8_t lead) {
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

// The allowed range of the byte after a lead byte; later trailing bytes are
// always 0x80..0xBF. These bounds exclude overlong forms, encoded surrogates
// and code points above U+10FFFF.
void SecondByteRange(uint8_t lead, uint8_t& lo, uint8_t& hi) {
  lo = 0x80;
  hi = 0xBF;
  if (lead == 0xE0) lo = 0xA0;
  else if (lead == 0xED) hi = 0x9F;
  else if (lead == 0xF0) lo = 0x90;
  else if (lead == 0xF4) hi = 0x8F;
}

// 0x80 to 0xBF are trailing bytes, 0xC0 and 0xC1 could only start overlong forms, and from 0xF5 on
// the code point would exceed U+10FFFF.
bool IsLegalLead(uint8_t lead) { return lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4); }

void AppendUnit(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // U+1F600 less 0x10000 is 0xF600, whose upper ten bits, 0x3D, give 0xD83D. The lower ten bits,
    // 0x200, give 0xDE00; subtracting 0x10000 would not change them.
    out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void TruncateAtNul(std::u16string& s) {
  const size_t nul = s.find(u'\0');
  if (nul != std::u16string::npos) s.resize(nul);
}

}  // namespace

std::u16string Utf8ToWide(std::string_view text) {
  std::u16string out;
  // Enough without growing: no sequence yields more UTF-16 units than it has bytes.
  out.reserve(text.size());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    if (!IsLegalLead(lead)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // One replacement for the longest start of a valid sequence, so a cut
    // sequence costs one U+FFFD and the byte that broke it is read afresh.
    const int trail = TrailCount(lead);
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // trailing bytes.
    char32_t cp = lead & (0x3F >> trail);
    uint8_t lo, hi;
    SecondByteRange(lead, lo, hi);
    size_t j = i + 1;
    int got = 0;
    while (got < trail && j < n) {
      const uint8_t b = static_cast<uint8_t>(text[j]);
      if (b < lo || b > hi) break;
      cp = (cp << 6) | (b & 0x3F);
      ++j;
      ++got;
      lo = 0x80;
      hi = 0xBF;
    }
    AppendUnit(out, got == trail ? cp : kReplacement);
    // The byte that stopped the loop is not consumed: E2 82 41 gives one U+FFFD and then 'A'.
    i = j;
  }
  TruncateAtNul(out);
  return out;
}

std::string WideToUtf8(std::u16string_view text) {
  std::string out;
  // Three bytes per unit is the upper bound, since a surrogate pair takes four bytes for two
  // units.
  out.reserve(text.size() * 3);
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char32_t cp = text[i];
    if (cp == 0) break;
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra step of i then passes over
      // the second half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;  // a surrogate without its partner
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

Utf8Converter& Utf8Converter::Instance() {
  static Utf8Converter converter;
  return converter;
}

std::u16string Utf8Converter::ToWide(std::string_view text) const {
  // Subtracted after summing the shifted bytes, by sequence length.
  static constexpr char32_t kOffsets[4] = {0, 0x3080, 0xE2080, 0x3C82080};
  std::u16string out;
  out.reserve(text.size() + 1);
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    const int trail = TrailCount(lead);
    // Tested before the trailing bytes are read, so the loop below stays inside the text.
    if (i + static_cast<size_t>(trail) >= n) return {};  // cut short inside a sequence
    if (!IsLegalLead(lead) || trail > 3) return {};
    uint8_t lo, hi;
    SecondByteRange(lead, lo, hi);
    char32_t cp = lead;
    for (int k = 1; k <= trail; ++k) {
      const uint8_t b = static_cast<uint8_t>(text[i + k]);
      if (b < lo || b > hi) return {};
      lo = 0x80;
      hi = 0xBF;
      // The marker bits are summed in as well and taken off at the end: C3 A9 gives 0x30C0 + 0xA9
      // = 0x3169, and less 0x3080 that is U+00E9.
      cp = (cp << 6) + b;
    }
    cp -= kOffsets[trail];
    if (cp >= 0xD800 && cp <= 0xDFFF) return {};
    if (cp > 0x10FFFF) return {};
    AppendUnit(out, cp);
    i += static_cast<size_t>(trail) + 1;
  }
  // Cut only after the whole text was checked, so an ill-formed byte behind a NUL still empties
  // the result.
  TruncateAtNul(out);
  return out;
}

}  // namespace util
