/*
 * Hands out effect entries by type and file and takes them back for reuse. A request goes from the
 * set to the cache of its type, which restarts a matching released entry or has the factory make
 * one that loads the file. Release finds the cache again by the entry's own type name. The caches
 * own the entries, so callers hold plain pointers that end with ReleaseAll(false) or Shutdown.
 * Videos pass through a thin front over the same set.
 */
#include "engine/cutscene/vfx_entry_cache_set.h"

#include <algorithm>

#include "engine/render/graphics.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/path.h"

namespace cutscene {

namespace {

void UnloadAndDelete(std::vector<VFXEntry*>& entries) {
  for (VFXEntry* entry : entries) {
    entry->Unload();
    delete entry;
  }
  // Without this the cache's destructor, which goes through the same lists again, would delete the
  // entries a second time.
  entries.clear();
}

constexpr const char* kUIAnimType = "uianim";

bool RenderTargetsAvailable() {
  Graphics* graphics = Graphics::Instance();
  return graphics != nullptr && graphics->SupportsRenderTargets();
}

}  // namespace

VFXEntryCache::~VFXEntryCache() { DeleteEntries(false); }

std::string VFXEntryCache::EntryPath(const std::string& fileName) {
  std::string path = fileName;
  // "intro" becomes "cutscenes/intro.lua", while "ui/intro.lua" stays as it is. Search and load
  // both use the result, so "intro" and "intro.lua" share an entry.
  if (vfs::GetExtension(path).empty()) path += ".lua";
  if (path.find('/') == std::string::npos) path = "cutscenes/" + path;
  return path;
}

VFXEntry* VFXEntryCache::CreateEmpty(const std::string& fileName) {
  const std::string path = EntryPath(fileName);
  for (auto it = m_Free.begin(); it != m_Free.end(); ++it) {
    VFXEntry* entry = *it;
    if (entry->m_Name != path) continue;
    entry->Restart();
    entry->Start();
    // Erasing invalidates the iterator, so the entry was copied out of it and the loop ends here.
    m_Free.erase(it);
    m_InUse.push_back(entry);
    return entry;
  }
  VFXEntry* entry = VFXEntry::GetFactory().Create(m_Type);
  if (entry == nullptr) {
    KL3_LOG(MSG_ERROR, "Unable to create a VFX Entry of type ", m_Type);
    return nullptr;
  }
  if (!entry->Load(path)) {
    delete entry;
    return nullptr;
  }
  m_InUse.push_back(entry);
  return entry;
}

void VFXEntryCache::Release(VFXEntry* entry) {
  const auto it = std::find(m_InUse.rbegin(), m_InUse.rend(), entry);
  if (it == m_InUse.rend()) {
    // Not handed out (or already back): a second copy in the free list would be handed out twice.
    KL3_LOG(MSG_BADDATA, "Released a ", m_Type, " entry that is not in use: ", entry ? entry->m_Name : "");
    return;
  }
  // A reverse iterator's base lies one element further on: for B in [A, B, C] it.base() is C, and
  // stepping once more gives B itself.
  m_InUse.erase(std::next(it).base());
  entry->Stop();
  m_Free.push_back(entry);
}

bool VFXEntryCache::Contains(const VFXEntry* entry) const {
  return std::find(m_InUse.begin(), m_InUse.end(), entry) != m_InUse.end() ||
         std::find(m_Free.begin(), m_Free.end(), entry) != m_Free.end();
}

void VFXEntryCache::DeleteEntries(bool keepInUse) {
  UnloadAndDelete(m_Free);
  if (!keepInUse) UnloadAndDelete(m_InUse);
}

VFXEntryCacheSet& VFXEntryCacheSet::Instance() {
  static VFXEntryCacheSet s_Set;
  return s_Set;
}

VFXEntry* VFXEntryCacheSet::Get(const std::string& type, const std::string& fileName) {
  if (fileName.empty()) return nullptr;
  // Animated UI scenes draw through render targets.
  if (util::EqualsIgnoreCase(type, kUIAnimType) && !RenderTargetsAvailable()) return nullptr;
  VFXEntryCache* cache = m_Caches.Find(type);
  if (cache == nullptr) {
    cache = new VFXEntryCache(type);
    m_Caches.Add(type, cache);
  }
  VFXEntry* entry = cache->CreateEmpty(fileName);
  if (entry != nullptr) m_Acquired.Notify(entry);
  return entry;
}

void VFXEntryCacheSet::Release(VFXEntry* entry) {
  if (entry == nullptr) return;
  VFXEntryCache* cache = m_Caches.Find(entry->GetEntryType());
  if (cache == nullptr) return;
  // Listeners hear of it before the cache calls Stop and moves the entry to the free list.
  m_Released.Notify(entry);
  cache->Release(entry);
}

VFXEntry* VFXEntryCacheSet::GetUIAnim(const std::string& name) {
  // Asked first because CreateEmpty logs an error for a type that the factory cannot create.
  if (!VFXEntry::GetFactory().Has(kUIAnimType)) return nullptr;
  return Get(kUIAnimType, name);
}

void VFXEntryCacheSet::ReleaseAll(bool keepInUse) {
  for (uint32_t i = 0; i < m_Caches.Count(); ++i) {
    if (VFXEntryCache* cache = m_Caches.ValueAt(i)) cache->DeleteEntries(keepInUse);
  }
}

void VFXEntryCacheSet::Shutdown() {
  ReleaseAll(false);
  m_Caches.Clear();
}

int32_t VFXEntryCacheSet::GetCounts(int32_t& freeCount, int32_t& inUseCount) const {
  freeCount = 0;
  inUseCount = 0;
  int32_t caches = 0;
  for (uint32_t i = 0; i < m_Caches.Count(); ++i) {
    const VFXEntryCache* cache = m_Caches.ValueAt(i);
    if (cache == nullptr) continue;
    ++caches;
    freeCount += static_cast<int32_t>(cache->GetFree().size());
    inUseCount += static_cast<int32_t>(cache->GetInUse().size());
  }
  return caches;
}

VideoCache& VideoCache::Instance() {
  static VideoCache s_Cache;
  return s_Cache;
}

VFXEntry* VideoCache::GetVideoEntry(const std::string& fileName) {
  VFXEntryCacheSet& set = VFXEntryCacheSet::Instance();
  VFXEntry* entry = set.Get("Video", fileName);
  if (entry == nullptr) return nullptr;
  // The cache was found with case ignored, but this compares exactly. A mismatch goes straight to
  // the "video" cache, as the set's Release would look under the entry's own type.
  if (entry->GetEntryType() != "video") {
    KL3_LOG(MSG_ERROR, "Invalid data returned!");
    // Handed back so that the cache does not count it in use for ever.
    if (VFXEntryCache* cache = set.FindCache("video")) cache->Release(entry);
    return nullptr;
  }
  return entry;
}

Video* VideoCache::GetVideo(const std::string& fileName) {
  VFXEntry* entry = GetVideoEntry(fileName);
  if (entry == nullptr) return nullptr;
  Video* video = entry->AsVideo();
  if (video == nullptr) VFXEntryCacheSet::Instance().Release(entry);
  return video;
}

void VideoCache::ReleaseVideo(VFXEntry* video) { VFXEntryCacheSet::Instance().Release(video); }

bool VideoCache::HasVideo(const VFXEntry* video) const {
  // Free entries count too, so a preloaded or released video is also reported.
  const VFXEntryCache* cache = VFXEntryCacheSet::Instance().FindCache("video");
  return cache != nullptr && video != nullptr && cache->Contains(video);
}

void VideoCache::PreloadVideo(const std::string& fileName) {
  // The next GetVideo of the same path finds the entry in the free list. A path already waiting
  // there is taken and returned without a second load.
  if (VFXEntry* entry = GetVideoEntry(fileName)) VFXEntryCacheSet::Instance().Release(entry);
}

}  // namespace cutscene
