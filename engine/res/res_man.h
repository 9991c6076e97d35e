#pragma once
// The registry of loadable resources: creators by file extension, resources by
// name (case ignored). A resource is loaded on its first request and kept until
// the manager is emptied; users count their references on it, and the data of
// textures nobody references can be released on demand and reloaded on use.

#include <cstdint>
#include <string>

#include "engine/num/named_set.h"
#include "engine/res/twk_resource_file.h"

namespace res {

class ResMan {
 public:
  using CreateFunc = TWKResourceFile* (*)();

  struct ResourceCreator {
    std::string m_Name;
    CreateFunc m_Create = nullptr;
  };

  static ResMan& Instance();
  // Set from the manager's construction until its destruction begins; users
  // that hold references give them back only while it is set.
  static bool IsAlive();

  ~ResMan();
  ResMan(const ResMan&) = delete;
  ResMan& operator=(const ResMan&) = delete;

  void AddResourceConstructor(CreateFunc create, const std::string& extension);
  // The registered resource, whatever its state, or a newly loaded one; null
  // when it cannot be loaded. Never changes a reference count.
  TWKResourceFile* Get(const std::string& name);
  TWKResourceFile* LoadResource(const std::string& name);
  void ReleaseResource(const std::string& name);
  // Textures whose count is 0 or less, or every texture when forced.
  void ReleaseUnused(bool force);
  void ReleaseAll();
  void DeleteAll();
  // Textures on the device: their number, their total bytes and the three
  // per-kind sums in KB; with dump, the whole report goes to the log.
  void GetTexMemory(uint32_t* count, uint32_t* totalBytes, uint32_t* compressedKB, uint32_t* fullColourKB,
                    uint32_t* palettizedKB, bool dump);

  uint32_t ResourceCount() const { return m_Resources.Count(); }

  // The frame counter of the graphics device, read as the last-use stamp; the
  // device hands its counter over when it is created. Without one the stamp is 0.
  void SetFrameCounter(const uint32_t* counter) { m_FrameCounter = counter; }
  uint32_t CurrentFrame() const { return m_FrameCounter ? *m_FrameCounter : 0; }

 private:
  ResMan();

  num::NamedSet<ResourceCreator*> m_Creators;
  num::NamedSet<TWKResourceFile*> m_Resources;
  const uint32_t* m_FrameCounter = nullptr;
};

}  // namespace res
