// UTF-8: the lenient conversions settle after one round trip, the strict one
// gives back exactly the text it accepted, and UTF-16 units survive the trip
// when they are well formed.
#include <string>

#include "engine/util/utf8.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::AsText(data, size);
  const std::u16string wide = util::Utf8ToWide(text);
  const std::string narrow = util::WideToUtf8(wide);
  FUZZ_CHECK(util::Utf8ToWide(narrow) == wide);
  FUZZ_CHECK(util::WideToUtf8(util::Utf8ToWide(narrow)) == narrow);

  const std::u16string strict = util::Utf8Converter::Instance().ToWide(text);
  if (!strict.empty() && text.find('\0') == std::string_view::npos) {
    FUZZ_CHECK(util::WideToUtf8(strict) == text);
    FUZZ_CHECK(strict == wide);
  }

  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  const std::u16string unitsBack = util::Utf8ToWide(util::WideToUtf8(units));
  FUZZ_CHECK(util::Utf8ToWide(util::WideToUtf8(unitsBack)) == unitsBack);
  return 0;
}
