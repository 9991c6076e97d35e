#pragma once
// UTF-8 <-> UTF-16 conversions. The lenient pair replaces whatever is not well
// formed with U+FFFD, the way the platform's own converters do; the strict
// converter refuses such input outright and is used for texts from scripts.

#include <string>
#include <string_view>

namespace util {

// Both stop at the first NUL of the converted text.
std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);

class Utf8Converter {
 public:
  static Utf8Converter& Instance();
  // Empty on any ill-formed, overlong, truncated or surrogate sequence.
  std::u16string ToWide(std::string_view text) const;
};

}  // namespace util
