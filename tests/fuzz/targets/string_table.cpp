// String tables: every text read is found under its key, and a table written
// from what was read reads back to the same entries.
#include <string>
#include <vector>

#include "engine/lang/str_table_writer.h"
#include "engine/lang/strman.h"
#include "engine/util/utf8.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<lang::StringTableEntry> Entries(const lang::StrMan& man) {
  std::vector<lang::StringTableEntry> out;
  for (uint32_t i = 0; i < man.Count(); ++i) {
    const lang::StrEntry* e = man.ValueAt(i);
    if (e) out.push_back({util::Utf8ToWide(e->m_Key), e->m_Text});
  }
  return out;
}

bool Load(lang::StrMan& man, const std::vector<uint8_t>& bytes) {
  return man.AddLangBin(fuzz::WriteScratch("table.bin", bytes.data(), bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  lang::StrMan first;
  if (!Load(first, std::vector<uint8_t>(data, data + size))) return 0;
  for (uint32_t i = 0; i < first.Count(); ++i) {
    const lang::StrEntry* e = first.ValueAt(i);
    FUZZ_CHECK(e != nullptr);
    FUZZ_CHECK(e->m_Text.size() < lang::kStringTableMaxUnits);
    if (!e->m_Key.empty()) FUZZ_CHECK(first.GetString(e->m_Key, u"\xFFFF") == e->m_Text);
  }
  // Keys pass through UTF-8, so the second generation is the fixed point.
  lang::StrMan second;
  FUZZ_CHECK(Load(second, lang::BuildStringTable(Entries(first))));
  lang::StrMan third;
  FUZZ_CHECK(Load(third, lang::BuildStringTable(Entries(second))));
  FUZZ_CHECK(second.Count() == third.Count());
  for (uint32_t i = 0; i < second.Count(); ++i) {
    const lang::StrEntry* e = second.ValueAt(i);
    if (!e->m_Key.empty()) FUZZ_CHECK(third.GetString(e->m_Key, u"\xFFFF") == e->m_Text);
  }
  return 0;
}
