#pragma once
// Content packs and the lists of them: what exists on the content server and
// what is installed. A list is the Lua table "Paks"; comparing two lists by
// archive path and checksum gives the archives to fetch.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace script {
class ReadLua;
class WriteLua;
}  // namespace script

struct KL3ContentArchive {
  // Relative to the install folder.
  std::string m_Path;
  // The download queue's file checksum; 0, like a Size of 0, means not
  // installed or not verified.
  uint32_t m_Crc32 = 0;
  uint32_t m_Size = 0;
  bool m_Expand = false;
  bool m_DeployOnServer = true;

  void Load(script::ReadLua& reader);
  void Save(script::WriteLua& writer) const;
  // Path and checksum only.
  bool Equals(const KL3ContentArchive& other) const { return m_Path == other.m_Path && m_Crc32 == other.m_Crc32; }
  // What describes the archive, not what was measured of it.
  void CopyDescription(const KL3ContentArchive& other);
};

struct eContentPakType {
  enum Val : int32_t {
    MapRegion = 0,
    Other = 1,
  };
};

class KL3ContentPak {
 public:
  void Load(script::ReadLua& reader);
  void Save(script::WriteLua& writer) const;
  uint32_t GetTotalSize() const;
  bool IsIncomplete() const;
  KL3ContentArchive* FindArchive(const std::string& path) const;
  void CollectChangedArchives(const KL3ContentPak& other, std::vector<KL3ContentArchive*>& out) const;
  void CopyIdentity(const KL3ContentPak& other);
  KL3ContentArchive& AddArchive();

  std::string m_ID;
  std::string m_DescriptionEn;
  int32_t m_Type = eContentPakType::Other;
  bool m_Exclude = false;
  std::vector<std::unique_ptr<KL3ContentArchive>> m_Archives;
};

class KL3ContentList {
 public:
  void Load(script::ReadLua& reader);
  void Save(script::WriteLua& writer) const;
  KL3ContentPak* FindPak(const std::string& id) const;
  KL3ContentPak* FindPakByArchive(const std::string& path) const;
  KL3ContentArchive* FindArchive(const std::string& path) const;
  void SetArchiveInfo(const std::string& path, uint32_t crc32, uint32_t size);
  void AddPak(const KL3ContentPak& pak);
  void AddPaks(const KL3ContentList& other);
  void RemoveUnsizedArchives();
  void CollectArchivesToFetch(const KL3ContentList& other, std::vector<KL3ContentArchive*>& out) const;
  void CollectChangedArchives(const KL3ContentList& other, std::vector<KL3ContentArchive*>& out) const;
  void CollectArchivesWithoutChecksum(std::vector<KL3ContentArchive*>& out) const;

  std::vector<std::unique_ptr<KL3ContentPak>> m_Paks;
};
