// The line-breaking rules on any UTF-16 text: a break lies between the line's
// start and its candidate end, and is a place the rule allows or the candidate.
#include <string>

#include "engine/lang/rules.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size < 2) return 0;
  const uint8_t from = data[0];
  const uint8_t span = data[1];
  std::u16string text((size - 2) / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 + 2 * i] | data[3 + 2 * i] << 8);
  static const lang::Rule_GenericLatin latin;
  static const lang::Rule_GenericRussian russian;
  static const lang::Rule_KinsokuShori kinsoku;
  const lang::RuleData* const rules[] = {&latin, &russian, &kinsoku};
  const int32_t start = from % (static_cast<int32_t>(text.size()) + 1);
  const int32_t end = start + span % 64;
  for (const lang::RuleData* rule : rules) {
    const int32_t at = rule->FindBreak(text, start, end);
    FUZZ_CHECK(at == end || (at > start && at <= end && rule->CanBreakAt(text, at)));
    for (int32_t p = -1; p <= static_cast<int32_t>(text.size()) + 1; ++p) (void)rule->CanBreakAt(text, p);
  }
  return 0;
}
