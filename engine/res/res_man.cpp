/*
 * Loads resources by name and keeps them in one set that owns them. Get returns what the set
 * already holds, or else has the creator registered for the name's extension make and load the
 * object, so creators must be registered first. The release methods call ReleaseResource on the
 * objects but leave them in the set; DeleteAll empties the set and raises the generation, by which
 * holders can tell that their pointers are out of date.
 */
#include "engine/res/res_man.h"

#include <algorithm>
#include <vector>

#include "engine/res/res_generation.h"
#include "engine/util/logger.h"

namespace res {
namespace {

// Kept outside the class so that IsAlive can be asked before the manager is made and after it is
// destroyed, without Instance creating it.
bool g_Alive = false;
// Raised by DeleteAll only; the destructor leaves it alone and clears g_Alive instead.
uint32_t g_Generation = 0;

}  // namespace

ResMan& ResMan::Instance() {
  static ResMan instance;
  return instance;
}

bool ResMan::IsAlive() { return g_Alive; }

uint32_t ResourceGeneration() { return g_Generation; }

ResMan::ResMan() { g_Alive = true; }

ResMan::~ResMan() {
  // Cleared first, so code that runs while the resources are deleted already sees the manager as
  // gone.
  g_Alive = false;
  m_Resources.Clear();
  m_Creators.Clear();
}

void ResMan::AddResourceConstructor(CreateFunc create, const std::string& extension) {
  const std::string key = ExtensionKey(extension);
  // A second registration swaps the function in the existing record, so the last one wins and
  // resources already loaded stay as they are.
  if (ResourceCreator* existing = m_Creators.Find(key)) {
    KL3_LOG(MSG_WARNING, "Double register extension ", extension, " in resource manager");
    existing->m_Create = create;
    return;
  }
  auto* creator = new ResourceCreator{key, create};
  m_Creators.Add(key, creator);
  KL3_LOG(MSG_INIT, "Register extension ", extension, " in resource manager");
}

// The set keeps ownership of the result. A failed load is not remembered, so each further Get of
// that name tries again.
TWKResourceFile* ResMan::Get(const std::string& name) {
  if (TWKResourceFile* found = m_Resources.Find(name)) return found;
  return LoadResource(name);
}

TWKResourceFile* ResMan::LoadResource(const std::string& name) {
  const ResourceCreator* creator = m_Creators.Find(ExtensionKey(name));
  if (!creator || !creator->m_Create) {
    KL3_LOG(MSG_ERROR, "Unable to find loader function for resource ", name);
    return nullptr;
  }
  TWKResourceFile* resource = creator->m_Create();
  if (!resource) {
    KL3_LOG(MSG_ERROR, "Unable to find create resource ", name);
    return nullptr;
  }
  // The object joins the set only after a successful load, so Find never gives out one whose load
  // failed.
  if (!resource->Load(name)) {
    delete resource;
    KL3_LOG(MSG_ERROR, "Error loading resource ", name);
    return nullptr;
  }
  // A name loaded twice keeps its first resource; the copy would have no owner.
  if (!m_Resources.Add(name, resource)) {
    delete resource;
    return m_Resources.Find(name);
  }
  return resource;
}

void ResMan::ReleaseResource(const std::string& name) {
  if (TWKResourceFile* found = m_Resources.Find(name)) found->ReleaseResource();
}

// Handles textures only. Without force a texture still referenced is left alone; with force those
// in use are released too. The entries stay, so the index loop skips nothing.
void ResMan::ReleaseUnused(bool force) {
  for (uint32_t i = 0; i < m_Resources.Count(); ++i) {
    TWKResourceFile* r = m_Resources.ValueAt(i);
    if (r && r->m_ResourceType == eResourceType::Texture && (force || r->m_RefCount <= 0)) r->ReleaseResource();
  }
}

void ResMan::ReleaseAll() {
  for (uint32_t i = 0; i < m_Resources.Count(); ++i) {
    if (TWKResourceFile* r = m_Resources.ValueAt(i)) r->ReleaseResource();
  }
}

void ResMan::DeleteAll() {
  m_Resources.Clear();
  // Raised after the clearing, so code that runs during Clear still reads the old generation.
  ++g_Generation;
}

void ResMan::GetTexMemory(uint32_t* count, uint32_t* totalBytes, uint32_t* compressedKB, uint32_t* fullColourKB,
                          uint32_t* palettizedKB, bool dump) {
  *count = *totalBytes = *compressedKB = *fullColourKB = *palettizedKB = 0;
  // These counts serve the dump only. The three KB results hold bytes until the loop ends and are
  // shifted once: three textures of 700 bytes give 2100 >> 10 = 2, where shifting each would give
  // 0.
  uint32_t compressedCount = 0, fullColourCount = 0, palettizedCount = 0;
  struct Kept {
    TWKResourceFile* m_Resource;
    uint32_t m_Bytes;
  };
  std::vector<Kept> kept;
  for (uint32_t i = 0; i < m_Resources.Count(); ++i) {
    TWKResourceFile* r = m_Resources.ValueAt(i);
    if (!r || r->m_ResourceType != eResourceType::Texture || r->m_LoadState != eLoadState::Ready) continue;
    uint32_t total = 0, compressed = 0, fullColour = 0, palettized = 0;
    r->GetMemoryUsage(&total, &compressed, &fullColour, &palettized);
    ++*count;
    *totalBytes += total;
    *compressedKB += compressed;
    *fullColourKB += fullColour;
    *palettizedKB += palettized;
    // Adds 1 when the texture reports memory of this kind, so one that reports two kinds is
    // counted under both.
    compressedCount += compressed != 0;
    fullColourCount += fullColour != 0;
    palettizedCount += palettized != 0;
    if (dump) kept.push_back({r, total});
  }
  *compressedKB >>= 10;
  *fullColourKB >>= 10;
  *palettizedKB >>= 10;
  if (!dump) return;
  const uint32_t totalKB = *totalBytes >> 10;
  KL3_LOG(MSG_WARNING, "==================== TEX MEM DUMP ===================================");
  KL3_LOG(MSG_WARNING, " Total surfaces ", m_Resources.Count());
  KL3_LOG(MSG_WARNING, " Total memory ", totalKB, " kb (", totalKB >> 10, " MB");
  KL3_LOG(MSG_WARNING, " Compressed textures [", compressedCount, "]:", *compressedKB, " kb (", *compressedKB >> 10,
          " MB");
  KL3_LOG(MSG_WARNING, " Uncompressed textures [", fullColourCount, "]:", *fullColourKB, " kb (",
          *fullColourKB >> 10, " MB");
  KL3_LOG(MSG_WARNING, " Pallettized textures [", palettizedCount, "]:", *palettizedKB, " kb (",
          *palettizedKB >> 10, " MB");
  // Smallest first, so the largest textures end the log; equal sizes keep the set's order.
  std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.m_Bytes < b.m_Bytes; });
  for (const Kept& k : kept) {
    uint32_t width = 0, height = 0;
    k.m_Resource->GetTextureSize(&width, &height);
    KL3_LOG(MSG_WARNING, "IMG ", k.m_Resource->m_Name, "[", width, "x", height, "], ", k.m_Bytes >> 10, "kb");
  }
}

}  // namespace res
