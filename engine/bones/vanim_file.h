#pragma once
// One pack of vector animations: compiled from ".va1" Lua sources and written
// out, or read back whole from a pack file whose animations stay compressed
// until one is asked for by name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bones/vanim_data.h"
#include "engine/num/named_set.h"

namespace util {
class MemoryReader;
}

namespace bones {

class VAnimFile {
 public:
  static constexpr uint32_t kMagic = 0x76617A31u;
  static constexpr uint32_t kVersion = 2;
  static constexpr uint32_t kFileHeaderSize = 12;
  static constexpr uint32_t kHeaderSize = 156;
  static constexpr uint32_t kNameSize = 128;
  static constexpr uint32_t kObjectRecordSize = 396;
  static constexpr uint32_t kFrameRecordSize = 136;

  struct AnimationHeader {
    std::string m_Name;
    int32_t m_ObjectCount = 0;
    int32_t m_FrameCount = 0;
    uint32_t m_FramesPerSecond = 0;
    uint32_t m_DataOffset = 0;
    uint32_t m_PackedSize = 0;
    uint32_t m_RawSize = 0;
    // Inside the pack's bytes; null when the block does not lie wholly in the file.
    const uint8_t* m_Packed = nullptr;
  };

  VAnimFile();
  ~VAnimFile();
  VAnimFile(const VAnimFile&) = delete;
  VAnimFile& operator=(const VAnimFile&) = delete;

  // Compiles one source into the list waiting to be written. False only when
  // the file cannot be run or its animation's name does not fit the pack.
  bool AddLua(const std::string& path);
  bool Save(const std::string& path);
  // Every folder/*.va1 on disk, then the pack; false when a source failed or
  // the pack could not be written.
  bool BuildFromFolder(const std::string& packPath, const std::string& folder);
  // Reads the pack through the file system.
  bool Load(const std::string& path);
  // The same for a pack already in memory; the bytes are copied.
  bool LoadBytes(const uint8_t* bytes, uint32_t size, const std::string& path);
  // A new record for the caller, or null when the pack lacks the name or its
  // data do not decode.
  std::unique_ptr<VAnimData> GetAnimation(const std::string& name) const;
  void Clear();

  // The pack's bytes as Save writes them.
  bool Serialize(std::vector<uint8_t>& out) const;
  // Names in the name set's order.
  void ListNames(std::vector<std::string>& out) const;
  const std::vector<std::unique_ptr<VAnimData>>& GetCompiled() const { return m_Compiled; }
  const AnimationHeader* FindHeader(const std::string& name) const { return m_ByName.Find(name); }
  uint32_t GetHeaderCount() const { return static_cast<uint32_t>(m_Headers.size()); }

 private:
  std::vector<uint8_t> m_Bytes;
  std::vector<AnimationHeader> m_Headers;
  num::NamedSet<AnimationHeader*> m_ByName;
  std::vector<std::unique_ptr<VAnimData>> m_Compiled;
};

}  // namespace bones
