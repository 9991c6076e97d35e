#pragma once
// The list of files the download queue keeps up to date: for each a URL, a
// destination in the download folder and four flags, read from the data file
// "storefront/downloads.lua" (global table "Downloads").

#include <cstdint>
#include <string>

#include "engine/script/state_data_abstract.h"

namespace web {

struct DownloadFileInfo {
  // Case-ignoring hash of the name; the empty-name hash for a nameless entry,
  // so a second nameless entry collides with the first.
  uint32_t m_NameHash = 0xFFFFFFFFu;
  std::string m_Name;
  std::string m_DownloadURL;
  // Empty: the queue takes the file name of the URL.
  std::string m_DownloadDest;
  bool m_IsHidden = false;
  bool m_CheckUpdates = true;
  bool m_ExtractWhenDone = false;
  bool m_ExtractOnRestart = false;
};

class DownloadFileData : public script::StateDataAbstract<DownloadFileInfo> {
 public:
  static constexpr const char* kFolder = "storefront/";
  static constexpr const char* kFileName = "downloads.lua";
  static constexpr const char* kTableName = "Downloads";

  // Loaded on the first call, its Lua state closed again.
  static DownloadFileData& Instance();

  DownloadFileData() = default;

  void LoadData() override;
  void LoadObject(const LuaPlus::LuaObject& entry) override { ReadEntry(entry); }
  // Keeps the entry only with a URL and, when it names a destination, a safe one.
  void ReadEntry(const LuaPlus::LuaObject& entry);

  // A relative name inside the download folder: "/"-separated parts of
  // letters, digits, "_", "-" and ".", none empty, "." or "..". Downloaded
  // names come from outside, so nothing else may reach a path.
  static bool IsSafeDownloadName(const std::string& name);
};

}  // namespace web
