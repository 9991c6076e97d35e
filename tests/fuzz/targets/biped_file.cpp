// Biped animations: a compiled file (first byte even) or a pack (odd) is
// refused or read whole, every bone carrying the animation's frames, and
// reading never goes past the bytes (the sanitizer build watches).
#include <cstring>
#include <memory>

#include "engine/bones/biped_animation_set.h"
#include "engine/util/memory_reader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size == 0) return 0;
  bones::BipedAnimationSet set;
  if (data[0] % 2 == 0) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size - 1]);
    if (size > 1) std::memcpy(exact.get(), data + 1, size - 1);
    util::MemoryReader reader;
    reader.m_OwnsData = false;
    reader.m_Data = exact.get();
    reader.m_Size = static_cast<uint32_t>(size - 1);
    const bool added = set.AddAnimationBin("input.bpp", reader);
    FUZZ_CHECK(reader.m_Position <= reader.m_Size);
    FUZZ_CHECK(added == (set.Count() == 1));
  } else if (!set.LoadPAK(fuzz::WriteScratch("input.pak", data + 1, size - 1))) {
    FUZZ_CHECK(set.Count() == 0);
  }
  for (uint32_t i = 0; i < set.Count(); ++i) {
    const bones::BipedAnimation* anim = set.GetAt(i);
    FUZZ_CHECK(anim != nullptr && anim->m_FrameCount >= 0);
    for (const bones::BipedBone& bone : anim->m_Bones) FUZZ_CHECK(bone.GetFrameCount() == anim->m_FrameCount);
  }
  return 0;
}
