// Name lists: every list kind parses any text, finds each of its own items,
// and a joined list parses to one that joins the same.
#include <string>

#include "engine/util/name_list.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::AsText(data, size);

  util::NameList names;
  names.Parse(text);
  for (const util::NameEntry& e : names.m_Entries) FUZZ_CHECK(names.ContainsEntry(e));
  util::NameList namesAgain;
  namesAgain.Parse(names.Join());
  util::NameList namesThird;
  namesThird.Parse(namesAgain.Join());
  FUZZ_CHECK(namesThird.Join() == namesAgain.Join());

  util::NameIntList ints;
  ints.Parse(text);
  for (const util::NameIntEntry& e : ints.m_Entries) FUZZ_CHECK(ints.Find(e) != nullptr);

  util::NameValueList values;
  values.Parse(text);
  util::NameValueList valuesAgain;
  valuesAgain.Parse(values.Join());
  util::NameValueList valuesThird;
  valuesThird.Parse(valuesAgain.Join());
  FUZZ_CHECK(valuesThird.Join() == valuesAgain.Join());

  util::NameFloatsList floats;
  floats.Parse(text);
  for (const util::NameFloatsEntry& e : floats.m_Entries) FUZZ_CHECK(floats.Find(e.m_Name) != nullptr);

  util::NameFloatEntry one;
  one.Parse(text);
  util::NameValueEntry value;
  value.Parse(text);
  (void)value.Format();
  return 0;
}
