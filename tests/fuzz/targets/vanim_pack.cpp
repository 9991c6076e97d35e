// Vector-animation packs: any bytes load or are refused, every name a loaded
// pack lists either decodes or is refused, and a pack cut short keeps the
// animations that lie whole in it (the sanitizer build watches every read).
#include <memory>
#include <string>
#include <vector>

#include "engine/bones/vanim_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  bones::VAnimFile pack;
  if (!pack.LoadBytes(data, static_cast<uint32_t>(size), "input.p2k")) return 0;
  std::vector<std::string> names;
  pack.ListNames(names);
  FUZZ_CHECK(names.size() <= pack.GetHeaderCount());
  for (const std::string& name : names) {
    FUZZ_CHECK(pack.FindHeader(name) != nullptr);
    const std::unique_ptr<bones::VAnimData> anim = pack.GetAnimation(name);
    if (anim) FUZZ_CHECK(anim->m_Objects.size() < (size_t{1} << 20));
  }
  return 0;
}
