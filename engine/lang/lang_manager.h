#pragma once
// The languages this installation offers.

#include <cstdint>
#include <string_view>

namespace lang {

class LangManager {
 public:
  // Number of the first known language the name begins with (case ignored); 0 when none.
  static int32_t GetLanguageIndex(std::string_view name);
};

}  // namespace lang
