// The animation source compilers: a .va1 vector-animation source (first byte
// even) or a .sbp biped source (odd) compiles or is refused, and what it
// compiles reads back from its pack with the same names, so the pack never
// differs from its source (a name with a NUL used to come back cut).
#include <memory>
#include <string>
#include <vector>

#include "engine/bones/biped_animation_set.h"
#include "engine/bones/vanim_file.h"
#include "engine/util/memory_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void VectorSource(const uint8_t* data, size_t size) {
  bones::VAnimFile pack;
  if (!pack.AddLua(fuzz::WriteScratch("input.va1", data, size)) || pack.GetCompiled().empty()) return;
  std::vector<uint8_t> bytes;
  if (!pack.Serialize(bytes)) return;
  bones::VAnimFile loaded;
  FUZZ_CHECK(loaded.LoadBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), "input.p2k"));
  const bones::VAnimData& compiled = *pack.GetCompiled()[0];
  std::unique_ptr<bones::VAnimData> back = loaded.GetAnimation("input");
  FUZZ_CHECK(back != nullptr);
  FUZZ_CHECK(back->m_Objects.size() == compiled.m_Objects.size());
  for (size_t i = 0; i < compiled.m_Objects.size(); ++i) {
    FUZZ_CHECK(back->m_Objects[i].m_Name.m_Name == compiled.m_Objects[i].m_Name.m_Name);
    FUZZ_CHECK(back->m_Objects[i].m_Type.m_Name == compiled.m_Objects[i].m_Type.m_Name);
  }
}

void BipedSource(const uint8_t* data, size_t size) {
  bones::BipedAnimationSet set;
  if (!set.AddAnimationLua(fuzz::WriteScratch("input.sbp", data, size))) return;
  const bones::BipedAnimation* anim = set.Find("input");
  FUZZ_CHECK(anim != nullptr);
  std::vector<uint8_t> bytes;
  bones::BipedAnimationSet::Serialize(*anim, bytes);
  util::MemoryReader reader;
  reader.m_OwnsData = false;
  reader.m_Data = bytes.data();
  reader.m_Size = static_cast<uint32_t>(bytes.size());
  bones::BipedAnimationSet again;
  FUZZ_CHECK(again.AddAnimationBin("input.bpp", reader));
  const bones::BipedAnimation* back = again.GetAt(0);
  FUZZ_CHECK(back != nullptr && back->m_Bones.size() == anim->m_Bones.size());
  for (size_t i = 0; i < anim->m_Bones.size(); ++i) {
    FUZZ_CHECK(back->m_Bones[i].m_Name == anim->m_Bones[i].m_Name);
    FUZZ_CHECK(back->m_Bones[i].m_Image == anim->m_Bones[i].m_Image);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size == 0 || size > 65536) return 0;
  if (data[0] % 2 == 0) {
    VectorSource(data + 1, size - 1);
  } else {
    BipedSource(data + 1, size - 1);
  }
  return 0;
}
