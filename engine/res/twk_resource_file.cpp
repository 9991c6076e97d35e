/*
 * Reads a resource's bytes through the virtual file system and hands them to the derived class.
 * Load settles the path before it calls CacheResource, which reads from that path, fills
 * m_FileData and calls InitializeResource. The outcome is kept in m_LoadState, from which Load
 * takes its result. LoadFromMemory fills the same fields from a caller's bytes, but leaves
 * InitializeResource uncalled.
 */
#include "engine/res/twk_resource_file.h"

#include <cstring>

#include "engine/num/hash.h"
#include "engine/res/res_man.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"

namespace res {

std::string ExtensionKey(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

TWKResourceFile::~TWKResourceFile() { m_FileData.Clear(); }

void TWKResourceFile::GetMemoryUsage(uint32_t* total, uint32_t* texture, uint32_t* other1, uint32_t* other2) {
  *total = *texture = *other1 = *other2 = 0;
}

void TWKResourceFile::GetTextureSize(uint32_t* width, uint32_t* height) { *width = *height = 0; }

void TWKResourceFile::Reload() {
  ReleaseResource();
  CacheResource();
}

bool TWKResourceFile::Load(const std::string& name) {
  // A name that starts with '/' keeps its case: "Tex/A.DDS" becomes "tex/a.dds", "/Tex/A.DDS"
  // stays. m_Path keeps the given spelling either way.
  m_Name = !name.empty() && name[0] == '/' ? name : util::ToLower(name);
  m_Path = name;
  m_Extension = util::ToLower(ExtensionKey(m_Name));
  if (m_Path.empty()) {
    KL3_LOG(MSG_WARNING, "Unable to find resource ", name);
    return false;
  }
  m_NameHash = num::HashString(name, true);
  CacheResource();
  return m_LoadState != eLoadState::Failed;
}

void TWKResourceFile::CacheResource() {
  m_LoadState = eLoadState::Reading;
  m_FileData.Clear();
  m_FileData.m_OwnsData = true;
  // An empty file counts as a failed load, so InitializeResource is not called here without data.
  if (vfs::VFS::Instance().GetFile(m_Path, m_FileData) && m_FileData.m_Size != 0) {
    m_LoadState = eLoadState::DataHeld;
    InitializeResource();
    m_LastUseFrame = ResMan::Instance().CurrentFrame();
    return;
  }
  m_FileData.Clear();
  KL3_LOG(MSG_ERROR, "Unable to load surface ", m_Name);
  m_LoadState = eLoadState::Failed;
}

void TWKResourceFile::LoadFromMemory(const uint8_t* bytes, uint32_t count) {
  m_Name = "FROM_MEMORY";
  m_Path = "MEMORY";
  m_Extension.clear();
  m_NameHash = 0;
  m_FileData.Clear();
  m_FileData.m_Name = m_Name;
  // One byte is allocated even for a count of 0, so m_Data still points to a block of its own.
  m_FileData.m_Data = new uint8_t[count == 0 ? 1 : count];
  if (count > 0) std::memcpy(m_FileData.m_Data, bytes, count);
  m_FileData.m_Size = count;
  m_FileData.m_OwnsData = true;
  m_LoadState = eLoadState::DataHeld;
}

}  // namespace res
