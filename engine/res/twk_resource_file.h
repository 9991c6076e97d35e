#pragma once
// A resource loaded from a file of the virtual file system and registered by
// name with the resource manager: it reads the file's bytes, lets its class
// turn them into the usable object, and can drop both and come back later.

#include <cstdint>
#include <string>

#include "engine/res/tracked.h"
#include "engine/util/memory_reader.h"

namespace res {

// Load states; the numbers are shared with the texture classes.
struct eLoadState {
  enum Val : uint32_t {
    Constructed = 0,
    Reading = 1,
    DataHeld = 2,
    Ready = 3,
    Released = 4,
    Failed = 5,
  };
};

struct eResourceType {
  enum Val : uint32_t { Texture = 0, Other = 2 };
};

class TWKResourceFile : public Tracked {
 public:
  TWKResourceFile() = default;
  ~TWKResourceFile() override;

  // Release, then read the file again.
  virtual void Reload();
  // Builds the usable object from the file data.
  virtual void InitializeResource() = 0;
  // Frees the usable object and the file data; the object stays registered.
  virtual void ReleaseResource() = 0;
  // Reads the file into the file data and hands it on to InitializeResource.
  virtual void CacheResource();
  // What the texture memory report adds up: total bytes, then the bytes of
  // compressed, full-colour and palettized texels. Only textures hold any, and
  // they say so themselves: the manager knows no texture class.
  virtual void GetMemoryUsage(uint32_t* total, uint32_t* texture, uint32_t* other1, uint32_t* other2);
  // The size the report names the texture by; 0 x 0 without one.
  virtual void GetTextureSize(uint32_t* width, uint32_t* height);

  // Takes the name, reads the file; false when the path is empty or the load failed.
  bool Load(const std::string& name);
  // For data that never came from a file: not registered with the manager.
  void LoadFromMemory(const uint8_t* bytes, uint32_t count);

  std::string m_Name;
  std::string m_Path;
  std::string m_Extension;
  uint32_t m_NameHash = 0;
  uint32_t m_ResourceType = eResourceType::Other;
  uint32_t m_LoadState = eLoadState::Constructed;
  int32_t m_RefCount = 0;
  uint32_t m_LastUseFrame = 0;
  util::MemoryReader m_FileData;
};

// The text after the last '.', or the whole text without one.
std::string ExtensionKey(const std::string& name);

}  // namespace res
