// Parameter sets: any line parses, every entry reads back through its kind's
// getter, and the written line of a set parses to a set that writes it again.
#include <cmath>
#include <string>

#include "engine/num/param_set.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  num::ParamSet set(fuzz::AsText(data, size), size > 0 ? data[0] % 3 : 0);
  for (uint32_t i = 0; i < set.Count(); ++i) {
    const num::ParamSet::ParamSetData* e = set.EntryAt(i);
    FUZZ_CHECK(e != nullptr && set.Find(e->m_Name) == e);
    if (e->m_Kind == num::ParamSet::eKind::Flag) FUZZ_CHECK(set.GetFlag(e->m_Name, false));
    if (e->m_Kind == num::ParamSet::eKind::Number) {
      const float f = set.GetFloat(e->m_Name, 0.0f);
      FUZZ_CHECK(std::isnan(f) ? std::isnan(e->m_Float) : f == e->m_Float);
    }
  }
  std::string text;
  FUZZ_CHECK(set.ToString(text));
  num::ParamSet again(text, set.GetRounding());
  std::string textAgain;
  FUZZ_CHECK(again.ToString(textAgain));
  num::ParamSet third(textAgain, set.GetRounding());
  std::string textThird;
  FUZZ_CHECK(third.ToString(textThird));
  FUZZ_CHECK(textThird == textAgain);
  return 0;
}
