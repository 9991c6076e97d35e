#include "engine/bones/vanim_cache.h"

#include "engine/util/disk.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/path.h"
#include "engine/vfs/vfs.h"

namespace bones {

namespace {

std::string& BuildFolder() {
  static std::string folder;
  return folder;
}

// Every folder on the way to the file, one at a time.
void MakeFoldersFor(const std::string& file) {
  for (size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1)) {
    util::CreateDirectory(file.substr(0, at));
  }
}

}  // namespace

VAnimCache& VAnimCache::Instance() {
  static VAnimCache* cache = [] {
    static VAnimCache instance;
    instance.LoadMegaPak(kMegaPak, true);
    return &instance;
  }();
  return *cache;
}

VAnimCache::VAnimCache() { m_Animations.m_LogDuplicates = 0; }

VAnimCache::~VAnimCache() = default;

void VAnimCache::SetBuildFolder(const std::string& folder) { BuildFolder() = folder; }

const std::string& VAnimCache::GetBuildFolder() { return BuildFolder(); }

VAnimData* VAnimCache::GetAnimation(const std::string& name) {
  if (VAnimData* found = m_Animations.Find(name)) return found;
  for (auto pack = m_Packs.rbegin(); pack != m_Packs.rend(); ++pack) {
    std::unique_ptr<VAnimData> anim = (*pack)->GetAnimation(name);
    if (!anim) continue;
    anim->Finish();
    VAnimData* record = anim.get();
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
  const std::string target = BuildFolder().empty() ? path : BuildFolder() + path;
  if (!BuildFolder().empty()) MakeFoldersFor(target);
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
  for (auto pack = m_Packs.rbegin(); pack != m_Packs.rend(); ++pack) (*pack)->ListNames(out);
}

}  // namespace bones
