/*
 * Keeps a list of content paks, each owning its archives, and compares two such lists to tell
 * which archives differ. Load and Save carry the list through Lua tables. AddPak and AddPaks merge
 * descriptions from another list without touching known checksums and sizes, which SetArchiveInfo
 * fills in by path. The Collect methods append plain pointers to archives that one of the lists
 * still owns, so that list must outlive the result.
 */
#include "demos/bms/gamedata/content_list.h"

#include <algorithm>

#include "engine/script/read_lua.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"

namespace {

constexpr const char* kListTable = "Paks";
constexpr const char* kMapRegion = "MapRegion";

// Reads each table element of the current table whose key is not taken yet;
// a taken key is logged with the text and skipped, so the first one stays.
template <typename Find, typename AddAndLoad>
void LoadUnique(script::ReadLua& reader, const char* key, const char* duplicateText, Find find, AddAndLoad add) {
  const int count = reader.GetCount();
  for (int i = 0; i < count; ++i) {
    // Nothing was entered in this case, so LeaveTable must not run for it.
    if (!reader.EnterTableIndex(i)) continue;
    std::string value;
    reader.GetString(key, value, "");
    // The search covers what add has stored so far, which is how a repeat within the same table is
    // noticed.
    if (find(value)) KL3_LOG(MSG_ERROR, duplicateText, value);
    else add(reader);
    reader.LeaveTable();
  }
}

}  // namespace

void KL3ContentArchive::Load(script::ReadLua& reader) {
  reader.GetString("Path", m_Path, "");
  reader.GetUInt("Crc32", m_Crc32, 0);
  reader.GetUInt("Size", m_Size, 0);
  reader.GetBool("Expand", m_Expand, false);
  reader.GetBool("DeployOnServer", m_DeployOnServer, true);
}

void KL3ContentArchive::Save(script::WriteLua& writer) const {
  writer.WriteString("Path", m_Path);
  writer.WriteUInt("Crc32", m_Crc32);
  writer.WriteUInt("Size", m_Size);
  writer.WriteInt("Expand", m_Expand ? 1 : 0);
  writer.WriteInt("DeployOnServer", m_DeployOnServer ? 1 : 0);
}

// Checksum and size are left alone, so merging a description does not discard values already
// measured for the target.
void KL3ContentArchive::CopyDescription(const KL3ContentArchive& other) {
  m_Path = other.m_Path;
  m_Expand = other.m_Expand;
  m_DeployOnServer = other.m_DeployOnServer;
}

void KL3ContentPak::Load(script::ReadLua& reader) {
  std::string type;
  reader.GetString("ID", m_ID, "");
  reader.GetString("DescriptionEn", m_DescriptionEn, "");
  reader.GetBool("Exclude", m_Exclude, false);
  reader.GetString("Type", type, "");
  m_Type = type == kMapRegion ? eContentPakType::MapRegion : eContentPakType::Other;
  if (!reader.EnterTable("Archives")) return;
  LoadUnique(
      reader, "Path", "Skipping duplicate archive ", [this](const std::string& path) { return FindArchive(path); },
      [this](script::ReadLua& r) { AddArchive().Load(r); });
  reader.LeaveTable();
}

void KL3ContentPak::Save(script::WriteLua& writer) const {
  writer.WriteString("ID", m_ID);
  writer.WriteString("DescriptionEn", m_DescriptionEn);
  writer.WriteInt("Exclude", m_Exclude ? 1 : 0);
  // Load turns any word but MapRegion into Other, so the key can be left out for that type.
  if (m_Type == eContentPakType::MapRegion) writer.WriteString("Type", kMapRegion);
  writer.BeginTable("Archives");
  for (const auto& archive : m_Archives) {
    writer.BeginTable(nullptr);
    archive->Save(writer);
    writer.EndTable(true);
  }
  writer.EndTable(true);
}

uint32_t KL3ContentPak::GetTotalSize() const {
  uint32_t total = 0;
  for (const auto& archive : m_Archives) total += archive->m_Size;
  return total;
}

bool KL3ContentPak::IsIncomplete() const {
  // A pak without archives is not incomplete, since any_of is false for an empty range.
  return std::any_of(m_Archives.begin(), m_Archives.end(),
                     [](const auto& a) { return a->m_Crc32 == 0 || a->m_Size == 0; });
}

KL3ContentArchive* KL3ContentPak::FindArchive(const std::string& path) const {
  for (const auto& archive : m_Archives) {
    if (archive->m_Path == path) return archive.get();
  }
  return nullptr;
}

void KL3ContentPak::CollectChangedArchives(const KL3ContentPak& other, std::vector<KL3ContentArchive*>& out) const {
  for (const auto& archive : m_Archives) {
    KL3ContentArchive* theirs = other.FindArchive(archive->m_Path);
    // The other pak's archive is collected, not this one's. A path that only one side holds is
    // passed over.
    if (theirs != nullptr && !archive->Equals(*theirs)) out.push_back(theirs);
  }
}

void KL3ContentPak::CopyIdentity(const KL3ContentPak& other) {
  m_ID = other.m_ID;
  m_DescriptionEn = other.m_DescriptionEn;
}

KL3ContentArchive& KL3ContentPak::AddArchive() {
  m_Archives.push_back(std::make_unique<KL3ContentArchive>());
  // The archive lives on the heap behind a unique_ptr, so the reference stays valid when the
  // vector grows.
  return *m_Archives.back();
}

void KL3ContentList::Load(script::ReadLua& reader) {
  // The reader must already be inside the list's table, because only Save opens "Paks" itself.
  // Paks already held stay and count as taken IDs.
  LoadUnique(
      reader, "ID", "Skipping duplicate content pak ", [this](const std::string& id) { return FindPak(id); },
      [this](script::ReadLua& r) {
        m_Paks.push_back(std::make_unique<KL3ContentPak>());
        m_Paks.back()->Load(r);
      });
}

void KL3ContentList::Save(script::WriteLua& writer) const {
  writer.BeginTable(kListTable);
  for (const auto& pak : m_Paks) {
    writer.BeginTable(nullptr);
    pak->Save(writer);
    writer.EndTable(true);
  }
  writer.EndTable(false);
}

KL3ContentPak* KL3ContentList::FindPak(const std::string& id) const {
  for (const auto& pak : m_Paks) {
    if (pak->m_ID == id) return pak.get();
  }
  return nullptr;
}

KL3ContentPak* KL3ContentList::FindPakByArchive(const std::string& path) const {
  for (const auto& pak : m_Paks) {
    if (pak->FindArchive(path) != nullptr) return pak.get();
  }
  return nullptr;
}

KL3ContentArchive* KL3ContentList::FindArchive(const std::string& path) const {
  for (const auto& pak : m_Paks) {
    if (KL3ContentArchive* archive = pak->FindArchive(path)) return archive;
  }
  return nullptr;
}

void KL3ContentList::SetArchiveInfo(const std::string& path, uint32_t crc32, uint32_t size) {
  for (const auto& pak : m_Paks) {
    for (const auto& archive : pak->m_Archives) {
      // The search goes on after a match: Load rejects a repeated path only within one pak, so
      // several paks may list the same archive.
      if (archive->m_Path != path) continue;
      archive->m_Crc32 = crc32;
      archive->m_Size = size;
    }
  }
}

void KL3ContentList::AddPak(const KL3ContentPak& pak) {
  KL3ContentPak* mine = FindPak(pak.m_ID);
  if (mine == nullptr) {
    m_Paks.push_back(std::make_unique<KL3ContentPak>());
    mine = m_Paks.back().get();
    mine->CopyIdentity(pak);
  }
  for (const auto& archive : pak.m_Archives) {
    // The whole list is searched, not just this pak. An archive already listed under another pak
    // is updated there, and only an unknown path is added to mine.
    KL3ContentArchive* target = FindArchive(archive->m_Path);
    if (target == nullptr) target = &mine->AddArchive();
    target->CopyDescription(*archive);
  }
}

void KL3ContentList::AddPaks(const KL3ContentList& other) {
  for (const auto& pak : other.m_Paks) AddPak(*pak);
}

void KL3ContentList::RemoveUnsizedArchives() {
  for (const auto& pak : m_Paks) {
    auto& archives = pak->m_Archives;
    // Erasing destroys the archives, so pointers to them from a Find or Collect call are invalid
    // afterwards.
    archives.erase(std::remove_if(archives.begin(), archives.end(), [](const auto& a) { return a->m_Size == 0; }),
                   archives.end());
  }
}

void KL3ContentList::CollectArchivesToFetch(const KL3ContentList& other, std::vector<KL3ContentArchive*>& out) const {
  for (const auto& theirs : other.m_Paks) {
    if (const KL3ContentPak* mine = FindPak(theirs->m_ID)) {
      mine->CollectChangedArchives(*theirs, out);
    } else {
      // A pak this list does not know is taken whole, without comparing anything.
      for (const auto& archive : theirs->m_Archives) out.push_back(archive.get());
    }
  }
}

void KL3ContentList::CollectChangedArchives(const KL3ContentList& other, std::vector<KL3ContentArchive*>& out) const {
  for (const auto& pak : m_Paks) {
    for (const auto& archive : pak->m_Archives) {
      // Matches by path across all paks, so an archive that sits in a different pak of the other
      // list is still compared.
      KL3ContentArchive* theirs = other.FindArchive(archive->m_Path);
      if (theirs != nullptr && !archive->Equals(*theirs)) out.push_back(theirs);
    }
  }
}

void KL3ContentList::CollectArchivesWithoutChecksum(std::vector<KL3ContentArchive*>& out) const {
  for (const auto& pak : m_Paks) {
    for (const auto& archive : pak->m_Archives) {
      if (archive->m_Crc32 == 0) out.push_back(archive.get());
    }
  }
}
