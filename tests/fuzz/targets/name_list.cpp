// Name lists: every list kind parses any text, finds each of its own items,
// and a joined name list parses to one that joins the same.
#include <string>

#include "engine/util/name_list.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Joining may tidy a list once; from then on parse and join agree.
template <typename List>
void CheckJoinSettles(const List& list) {
  List again;
  again.Parse(list.Join());
  List third;
  third.Parse(again.Join());
  FUZZ_CHECK(third.Join() == again.Join());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::AsText(data, size);

  util::NameList names;
  names.Parse(text);
  for (const util::NameEntry& e : names.m_Entries) FUZZ_CHECK(names.ContainsEntry(e));
  CheckJoinSettles(names);

  util::NameIntList ints;
  ints.Parse(text);
  for (const util::NameIntEntry& e : ints.m_Entries) FUZZ_CHECK(ints.Find(e) != nullptr);

  // Values hold no escapes, so a joined value list need not settle; it is only read.
  util::NameValueList values;
  values.Parse(text);
  for (const util::NameValueEntry& e : values.m_Entries) FUZZ_CHECK(values.Find(e.m_Name) != nullptr);
  (void)values.Join();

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
