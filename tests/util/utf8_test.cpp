// The strict converter for script texts and the lenient UTF-8 <-> UTF-16 pair.
#include <gtest/gtest.h>

#include <string>

#include "engine/util/utf8.h"

namespace {

struct Case {
  std::string utf8;
  std::u16string strict;   // what the strict converter gives
  std::u16string lenient;  // what the lenient one gives
};

const Case kCases[] = {
    {"", u"", u""},
    {"plain", u"plain", u"plain"},
    {"\xC3\xA9", u"\u00e9", u"\u00e9"},
    {"\xE4\xB8\x80", u"\u4e00", u"\u4e00"},
    {"\xEF\xBF\xBF", u"\uffff", u"\uffff"},
    {"\xF0\x9F\x98\x80", u"\xD83D\xDE00", u"\xD83D\xDE00"},
    {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", u"\xDBFF\xDFFF"},
    {"a\xC0\x80z", u"", u"a\uFFFD\uFFFDz"},          // overlong NUL
    {"\xE0\x80\xAF", u"", u"\uFFFD\uFFFD\uFFFD"},     // overlong '/'
    {"\xED\xA0\x80", u"", u"\uFFFD\uFFFD\uFFFD"},     // encoded surrogate
    {"\xF4\x90\x80\x80", u"", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    {"\xF8\x88\x80\x80\x80", u"", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // five bytes
    {"\x80x", u"", u"\uFFFDx"},                       // stray trailing byte
    {"x\xE4\xB8", u"", u"x\uFFFD"},                    // cut inside a sequence
    {"\xE4\xB8x", u"", u"\uFFFDx"},                    // broken by an ASCII byte
    {"\xF0\x9F", u"", u"\uFFFD"},
    {std::string("ab\0cd", 5), u"ab", u"ab"},          // both stop at a NUL
};

TEST(Utf8, StrictAndLenientDecoding) {
  for (const Case& c : kCases) {
    EXPECT_EQ(util::Utf8Converter::Instance().ToWide(c.utf8), c.strict) << "strict, case " << &c - kCases;
    EXPECT_EQ(util::Utf8ToWide(c.utf8), c.lenient) << "lenient, case " << &c - kCases;
  }
}

TEST(Utf8, WellFormedTextRoundTrips) {
  for (const Case& c : kCases) {
    if (c.strict.empty() || c.utf8.find('\0') != std::string::npos) continue;
    EXPECT_EQ(util::WideToUtf8(c.strict), c.utf8) << "case " << &c - kCases;
  }
  // Every code point of the three-byte range outside the surrogates survives both ways.
  std::u16string all;
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    if (cp < 0xD800 || cp > 0xDFFF) all.push_back(static_cast<char16_t>(cp));
  }
  const std::string bytes = util::WideToUtf8(all);
  EXPECT_EQ(util::Utf8ToWide(bytes), all);
  EXPECT_EQ(util::Utf8Converter::Instance().ToWide(bytes), all);
}

TEST(Utf8, EncodingLongTextsAndLoneSurrogates) {
  const std::u16string cjk(3000, u'\u4e00');
  const std::string bytes = util::WideToUtf8(cjk);
  EXPECT_EQ(bytes.size(), 9000u);
  EXPECT_EQ(util::Utf8ToWide(bytes), cjk);

  EXPECT_EQ(util::WideToUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz");   // high surrogate alone
  EXPECT_EQ(util::WideToUtf8(u"\xDC00"), "\xEF\xBF\xBD");        // low surrogate first
  EXPECT_EQ(util::WideToUtf8(u"\xD83D"), "\xEF\xBF\xBD");        // cut pair at the end
  EXPECT_EQ(util::WideToUtf8(std::u16string(u"ab\0cd", 5)), "ab");
  EXPECT_EQ(util::WideToUtf8(u""), "");
}

}  // namespace
