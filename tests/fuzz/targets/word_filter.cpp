// The word filter on any text typed or received, with a list that has whole
// words, parts of words and wildcards.
#include <string>

#include "engine/lang/swear.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const lang::Swear& Filter() {
  static lang::Swear* swear = [] {
    auto* s = new lang::Swear();
    const std::string list = R"(Swear = {
  { From = { "bad", "b?d", "worse" }, FromSubstr = { "xx" }, To = "***" },
  { From = { "grr" }, To = "" },
})";
    s->Load(fuzz::WriteScratch("swear.lua", reinterpret_cast<const uint8_t*>(list.data()), list.size()));
    return s;
  }();
  return *swear;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  const lang::Swear& swear = Filter();
  FUZZ_CHECK(!swear.GetEntries().empty());
  std::u16string out;
  swear.Filter(text, out, false);
  std::u16string outAll;
  swear.Filter(text, outAll, true);
  if (size > 0) (void)lang::Swear::FindPattern(text, text.substr(0, data[0] % 8), data[0] % 5);
  return 0;
}
