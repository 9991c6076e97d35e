/*
 * Reads the list of downloadable files from a Lua table and keeps the usable entries as records
 * found by name hash. Instance loads the table on first use; LoadObject hands an entry to
 * ReadEntry, which drops it when it has no URL or when IsSafeDownloadName refuses its destination.
 */
#include "engine/web/download_file_data.h"

#include <memory>

#include "engine/num/hash.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"

namespace web {

DownloadFileData& DownloadFileData::Instance() {
  // The load runs inside the initialiser of the static pointer, so a second thread waits until the
  // records are complete. LoadData must therefore not call Instance itself.
  static DownloadFileData* const data = [] {
    static DownloadFileData instance;
    instance.LoadData();
    return &instance;
  }();
  return *data;
}

void DownloadFileData::LoadData() {
  m_Records.Clear();
  LoadTable(std::string(kFolder) + kFileName, kTableName, true);
  CloseState();
}

void DownloadFileData::ReadEntry(const LuaPlus::LuaObject& entry) {
  using script::ScriptHelper::GetTableBool;
  using script::ScriptHelper::GetTableString;
  auto info = std::make_unique<DownloadFileInfo>();
  info->m_Name = GetTableString(entry, "Name", "");
  info->m_NameHash = num::HashedName(info->m_Name).m_Hash;
  info->m_DownloadURL = GetTableString(entry, "DownloadURL", "");
  info->m_DownloadDest = GetTableString(entry, "DownloadDest", "");
  info->m_IsHidden = GetTableBool(entry, "IsHidden", false);
  info->m_CheckUpdates = GetTableBool(entry, "CheckUpdates", true);
  info->m_ExtractWhenDone = GetTableBool(entry, "ExtractWhenDone", false);
  info->m_ExtractOnRestart = GetTableBool(entry, "ExtractOnRestart", false);
  if (info->m_DownloadURL.empty()) return;
  if (!info->m_DownloadDest.empty() && !IsSafeDownloadName(info->m_DownloadDest)) {
    KL3_LOG(MSG_BADDATA, "Download ", info->m_Name, " has an unsafe destination: ", info->m_DownloadDest);
    return;
  }
  // The list owns the record only when AddHashed accepts it; a refused one is still freed by the
  // unique_ptr.
  if (m_Records.AddHashed(info->m_NameHash, info.get())) info.release();
}

bool DownloadFileData::IsSafeDownloadName(const std::string& name) {
  if (name.empty()) return false;
  size_t start = 0;
  // The "<=" gives a trailing slash one more, empty part: "a/" yields "a", then "" at start 2, and
  // is refused. "maps/a.pak" passes.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (const char c : part) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace web
