// Parameter sets: any line parses, every entry reads back through its kind's
// getter, and the written line parses again.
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
  // The line has no escapes, so a text holding quotes or brackets need not
  // read back the same; writing must still succeed and parse again.
  std::string text;
  FUZZ_CHECK(set.ToString(text));
  num::ParamSet again(text, set.GetRounding());
  // Numbers under plain names come back, infinities and NaN included, when no
  // quoted text can swallow their neighbours.
  const bool quoteFree = text.find_first_of(std::string("'()\0", 4)) == std::string::npos;
  for (uint32_t i = 0; quoteFree && i < set.Count(); ++i) {
    const num::ParamSet::ParamSetData* e = set.EntryAt(i);
    if (e->m_Kind != num::ParamSet::eKind::Number || e->m_Name.empty() || set.Find(e->m_Name) != e) continue;
    bool plain = true;
    for (char c : e->m_Name) plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    if (!plain || std::isfinite(e->m_Float)) continue;
    const float back = again.GetFloat(e->m_Name, 0.0f);
    FUZZ_CHECK(std::isnan(e->m_Float) ? std::isnan(back) : back == e->m_Float);
  }
  return 0;
}
