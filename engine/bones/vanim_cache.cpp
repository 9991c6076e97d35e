/*
 * Keeps decoded animations by name and decodes one from the loaded packs when a lookup first asks
 * for it. Instance checks the mount generation on each call and, after a change, retires the old
 * packs before the mega pack is loaded again. Callers get bare pointers, which stay valid because
 * retired records are kept until the cache itself goes.
 */
#include "engine/bones/vanim_cache.h"

#include "engine/bones/anim_build_folder.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/path.h"
#include "engine/vfs/vfs.h"

namespace bones {

VAnimCache& VAnimCache::Instance() {
  static VAnimCache instance;
  static bool loaded = false;
  static uint32_t loadedAt = 0;
  // What the first content held is no answer for the content mounted now.
  const uint32_t generation = vfs::VFS::Instance().GetMountGeneration();
  if (!loaded || loadedAt != generation) {
    if (loaded) instance.RetirePacks();
    instance.LoadMegaPak(kMegaPak, true);
    // Set whether or not the load worked, so a failed load is not tried again until the mount
    // generation changes.
    loaded = true;
    loadedAt = generation;
  }
  return instance;
}

void VAnimCache::RetirePacks() {
  for (uint32_t i = 0; i < m_Animations.Count(); ++i) m_Retired.emplace_back(m_Animations.ValueAt(i));
  // Ownership is switched off around Clear because m_Retired now owns the same records.
  m_Animations.m_OwnsValues = 0;
  m_Animations.Clear();
  m_Animations.m_OwnsValues = 1;
  m_Packs.clear();
}

VAnimCache::VAnimCache() { m_Animations.m_LogDuplicates = 0; }

VAnimCache::~VAnimCache() = default;

VAnimData* VAnimCache::GetAnimation(const std::string& name) {
  if (VAnimData* found = m_Animations.Find(name)) return found;
  // The newest pack is asked first, so its animation hides one of the same name in an older pack.
  for (auto pack = m_Packs.rbegin(); pack != m_Packs.rend(); ++pack) {
    std::unique_ptr<VAnimData> anim = (*pack)->GetAnimation(name);
    if (!anim) continue;
    anim->Finish();
    VAnimData* record = anim.get();
    // The record is released only after the set has taken it; if Add refuses, the unique_ptr still
    // frees it.
    if (!m_Animations.Add(name, record)) return nullptr;
    anim.release();
    return record;
  }
  return nullptr;
}

bool VAnimCache::LoadMegaPak(const std::string& path, bool build) {
  if (vfs::VFS::Instance().FileExists(path)) {
    auto pack = std::make_unique<VAnimFile>();
    if (pack->Load(path)) {
      KL3_LOG(MSG_INIT, "Loading Vertex Anim MegaPak ", path);
      m_Packs.push_back(std::move(pack));
      return true;
    }
  }
  if (!build) return false;
  const std::string target = PrepareBuildTarget(path);
  auto pack = std::make_unique<VAnimFile>();
  pack->BuildFromFolder(target, vfs::GetDirectory(path));
  pack->Clear();
  // Read from the disk copy just written: the archive may hold a damaged pack under the same key.
  util::MemoryReader record;
  if (!vfs::ReadDiskFile(target, record)) {
    KL3_LOG(MSG_ERROR, "Unable to open file ", target, " for importing vertex animations");
    return false;
  }
  if (!pack->LoadBytes(record.m_Data, record.m_Size, target)) return false;
  KL3_LOG(MSG_INIT, "Finished building Vertex Anim MegaPak ", target);
  m_Packs.push_back(std::move(pack));
  return true;
}

void VAnimCache::ListAnimationNames(std::vector<std::string>& out) const {
  // A name held by two packs is listed twice.
  for (auto pack = m_Packs.rbegin(); pack != m_Packs.rend(); ++pack) (*pack)->ListNames(out);
}

}  // namespace bones
