#pragma once
// The caches of visual-effect entries: one cache per entry type, each keeping
// the entries it handed out and the released ones, which stay loaded and are
// handed out again, restarted, when the same file is asked for.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cutscene/vfx_entry.h"
#include "engine/num/named_set.h"
#include "engine/num/notify_event.h"

namespace cutscene {

class VFXEntryCache {
 public:
  explicit VFXEntryCache(const std::string& type) : m_Type(type) {}
  ~VFXEntryCache();
  VFXEntryCache(const VFXEntryCache&) = delete;
  VFXEntryCache& operator=(const VFXEntryCache&) = delete;

  // A free entry of the same path (compared exactly) restarted, else a new one loaded.
  VFXEntry* CreateEmpty(const std::string& fileName);
  // Only an entry in use goes back to the free list, after its Stop.
  void Release(VFXEntry* entry);
  bool Contains(const VFXEntry* entry) const;
  // Unloads and deletes the free entries, and the in-use ones unless kept.
  void DeleteEntries(bool keepInUse);

  // A bare name is a Lua file under "cutscenes/".
  static std::string EntryPath(const std::string& fileName);

  const std::string& GetType() const { return m_Type; }
  const std::vector<VFXEntry*>& GetInUse() const { return m_InUse; }
  const std::vector<VFXEntry*>& GetFree() const { return m_Free; }

 private:
  std::string m_Type;
  std::vector<VFXEntry*> m_InUse;
  std::vector<VFXEntry*> m_Free;  // oldest released first
};

class VFXEntryCacheSet {
 public:
  static VFXEntryCacheSet& Instance();

  // Null for an empty name, an unknown type, a file that does not load, and
  // for "uianim" while render targets are unavailable.
  VFXEntry* Get(const std::string& type, const std::string& fileName);
  void Release(VFXEntry* entry);
  // The animated UI scene a panel plays when it is shown or hidden; null
  // (quietly) while no kind is registered as "uianim", and panels then show
  // and hide at once.
  VFXEntry* GetUIAnim(const std::string& name);
  void ReleaseUIAnim(VFXEntry* entry) { Release(entry); }
  void ReleaseAll(bool keepInUse);
  // Every entry deleted and every cache removed; the application calls it when it closes.
  void Shutdown();
  // Returns the number of caches.
  int32_t GetCounts(int32_t& freeCount, int32_t& inUseCount) const;
  VFXEntryCache* FindCache(const std::string& type) const { return m_Caches.Find(type); }

  num::NotifyEvent<VFXEntry> m_Acquired;
  num::NotifyEvent<VFXEntry> m_Released;

 private:
  VFXEntryCacheSet() = default;

  num::NamedSet<VFXEntryCache*> m_Caches;  // owning, case ignored
};

// The front of the cache set for entries of type "video".
class VideoCache {
 public:
  static VideoCache& Instance();

  Video* GetVideo(const std::string& fileName);
  // A video is handed back as the entry it is.
  void ReleaseVideo(VFXEntry* video);
  bool HasVideo(const VFXEntry* video) const;
  // Loads the file so that it waits in the free list.
  void PreloadVideo(const std::string& fileName);

 private:
  VideoCache() = default;
  // The entry of type "video", or null; an entry of another kind is handed back.
  VFXEntry* GetVideoEntry(const std::string& fileName);
};

}  // namespace cutscene
