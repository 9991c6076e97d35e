// The saved forms of the achievements' stores (token pairs, Lua tables and
// binary blocks), their resets and the log dump. None of them examines
// triggers, queues popups or sends events.
#include <array>

#include "engine/app/achievements.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/abstract_file.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/util/string_utils.h"

namespace {

// The two names of one store: the token of the string form and the table of the Lua form.
struct StoreNames {
  const char* m_Token;
  const char* m_Table;
};

// The fixed order of every saved form; the binary one writes the last store
// only from version 1 on.
constexpr std::array<StoreNames, 6> kStoreNames = {{
    {"Keywords", "Achievement_Keywords"},
    {"Counters", "Achievement_Counters"},
    {"ActiveTimers", "Achievement_ActiveTimers"},
    {"AchievementsTriggered", "Achievement_AchievementsTriggered"},
    {"HiddenAchievementsTriggered", "Achievement_HiddenAchievementsTriggered"},
    {"InactiveTimers", "Achievement_InactiveTimers"},
}};


// The order must match kStoreNames index for index, and it is also the order of the binary blocks,
// which carry no store name here. Moving an entry would load existing saves into the wrong stores.
template <typename Self>
std::array<Keywords*, 6> StoresOf(Self& self) {
  return {&self.GetKeywords(),          &self.GetCounters(),
          &self.GetActiveTimers(),      &self.GetAchievementsTriggered(),
          &self.GetHiddenAchievementsTriggered(), &self.GetInactiveTimers()};
}

// Header, the six blocks written by save (five for a version-0 reader), trailer.
template <typename Save>
bool SaveBlocks(util::AbstractFile& file, const std::array<Keywords*, 6>& stores, Save save) {
  // The magic fills the upper 24 bits and the version the low 8: 0x616368 and 1 give 0x61636801.
  if (!Keywords::WriteU32(file, Achievements::kBlockMagic << 8 | Achievements::kBlockVersion)) return false;
  bool ok = true;
  // The call stands before ok so that it runs even after a failure; the other way round, one
  // failed store would stop the rest from being written.
  for (Keywords* store : stores) ok = save(*store) && ok;
  return Keywords::WriteU32(file, Achievements::kBlockTrailer) && ok;
}

// A wrong magic or a newer version is refused before any store is touched. From then on each block
// goes straight into its store, so false can also mean that some stores have already changed.
template <typename Load>
bool LoadBlocks(util::MemoryReader& reader, const std::array<Keywords*, 6>& stores, Load load) {
  uint32_t header = 0;
  if (!Keywords::ReadU32(reader, header)) return false;
  const uint32_t version = header & 0xFF;
  if ((header >> 8) != Achievements::kBlockMagic || version > Achievements::kBlockVersion) return false;
  // Version 0 has no block of stopped timers, which then stay as they were.
  const size_t blocks = version >= 1 ? stores.size() : stores.size() - 1;
  bool ok = true;
  for (size_t i = 0; i < blocks; ++i) ok = load(*stores[i]) && ok;
  uint32_t trailer = 0;
  // The trailer shows that the blocks consumed exactly what was written; a block read too short or
  // too long leaves the reader at some other word.
  return Keywords::ReadU32(reader, trailer) && trailer == Achievements::kBlockTrailer && ok;
}

}  // namespace

// A store that fails is left out and makes the result false, but the others are still exported and
// out is still replaced. Empty stores write no pair, so importing the text without clear leaves
// those stores as they were.
bool Achievements::ExportToString(std::string& out, int32_t profile, bool sort) {
  std::vector<std::string> tokens;
  bool ok = true;
  const auto stores = StoresOf(*this);
  for (size_t i = 0; i < stores.size(); ++i) {
    std::string list;
    if (!stores[i]->ExportList(list, profile, sort)) {
      ok = false;
      continue;
    }
    if (list.empty()) continue;
    tokens.push_back(kStoreNames[i].m_Token);
    tokens.push_back(list);
  }
  out = util::JoinStrings(tokens, "|");
  return ok;
}

bool Achievements::ImportFromString(std::string_view text, int32_t profile, bool clear) {
  std::vector<std::string> tokens;
  util::Tokenize(tokens, text, "|", false, "[]");
  // "Keywords|a,b|Counters|c[2]" gives four tokens, that is two pairs of store name and list. An
  // odd count is refused here, before clear has emptied anything.
  if (tokens.size() % 2 != 0) {
    KL3_LOG(MSG_BADDATA, "Imported achievement tokens not formatted in pairs!!");
    return false;
  }
  const auto stores = StoresOf(*this);
  if (clear) {
    for (Keywords* store : stores) {
      // Profile -1 stands for the global sets, which have a reset of their own.
      if (profile == -1) store->ResetGlobal();
      else store->ResetProfile(profile);
    }
  }
  bool ok = true;
  for (size_t i = 0; i + 1 < tokens.size(); i += 2) {
    // Finds the store by its token, ignoring case; s then indexes both arrays. An unknown name
    // skips its pair and makes the result false, while the remaining pairs are still imported.
    size_t s = 0;
    while (s < stores.size() && !util::EqualsIgnoreCase(tokens[i], kStoreNames[s].m_Token)) ++s;
    if (s == stores.size()) {
      KL3_LOG(MSG_BADDATA, "Unknown TokenID: ", tokens[i]);
      ok = false;
      continue;
    }
    ok = stores[s]->ImportList(tokens[i + 1], profile) && ok;
  }
  return ok;
}

// Writes a table for each store, even an empty one, under the name LoadState looks up.
bool Achievements::SaveState(script::WriteLua& writer) {
  bool ok = true;
  const auto stores = StoresOf(*this);
  for (size_t i = 0; i < stores.size(); ++i) {
    writer.BeginTable(kStoreNames[i].m_Table);
    ok = stores[i]->WriteLua(writer) && ok;
    writer.EndTable(true);
  }
  return ok;
}

bool Achievements::LoadState(const LuaPlus::LuaObject& table) {
  if (!table.IsBound() || !table.IsTable()) return false;
  bool ok = true;
  const auto stores = StoresOf(*this);
  for (size_t i = 0; i < stores.size(); ++i) {
    const LuaPlus::LuaObject field = script::ScriptHelper::GetTableObject(table, kStoreNames[i].m_Table);
    // A table that is missing from the save is no error: its store simply keeps its contents.
    if (field.IsBound() && field.IsTable()) ok = stores[i]->ReadLua(field) && ok;
  }
  return ok;
}

bool Achievements::SaveBinary(util::AbstractFile& file) {
  return SaveBlocks(file, StoresOf(*this), [&file](Keywords& k) { return k.SaveBinary(file); });
}

bool Achievements::LoadBinary(util::MemoryReader& reader) {
  return LoadBlocks(reader, StoresOf(*this), [&reader](Keywords& k) { return k.LoadBinary(reader); });
}

// Uses the same header and trailer as SaveBinary, so the frame does not tell the two forms apart.
// The caller must read this one back with LoadProfileBinary.
bool Achievements::SaveProfileBinary(util::AbstractFile& file, int32_t profile) {
  return SaveBlocks(file, StoresOf(*this), [&](Keywords& k) { return k.SaveProfileBinary(file, profile); });
}

bool Achievements::LoadProfileBinary(util::MemoryReader& reader, int32_t profile) {
  return LoadBlocks(reader, StoresOf(*this), [&](Keywords& k) { return k.LoadProfileBinary(reader, profile); });
}

void Achievements::ResetProfile(int32_t profile) {
  for (Keywords* store : StoresOf(*this)) store->ResetProfile(profile);
  // Queued popups do not record which profile earned them, so the whole queue goes, whichever
  // profile is reset.
  m_PendingPopups.clear();
}

void Achievements::DeleteProfile(int32_t profile) {
  for (Keywords* store : StoresOf(*this)) store->DeleteProfile(profile);
  m_PendingPopups.clear();
}

void Achievements::ResetAll() {
  for (Keywords* store : StoresOf(*this)) store->ResetAll();
}

// IsTriggered asks both stores, so without alsoHidden a name that is also in the hidden store
// still counts as unlocked.
void Achievements::ClearAchievement(const std::string& name, bool alsoHidden) {
  // The set follows m_Local alone here.
  m_AchievementsTriggered.Remove(name, m_Local, !m_Local, false);
  if (alsoHidden) m_HiddenAchievementsTriggered.Remove(name, m_Local, !m_Local, false);
}

void Achievements::OutputLog() {
  if (util::Logger::Instance().GetLevelMask(util::MSG_COMMENT) == 1) return;
  // The order of the log only; it differs from the saved order and can be changed freely.
  const std::pair<const char*, Keywords*> sections[] = {
      {"========================== ACHIEVEMENT KEYWORDS ===========================", &m_Keywords},
      {"========================== ACHIEVEMENT COUNTERS ===========================", &m_Counters},
      {"=========================== ACHIEVEMENT TIMERS ============================", &m_ActiveTimers},
      {"======================= ACHIEVEMENT INACTIVE TIMERS =======================", &m_InactiveTimers},
      {"========================== ACHIEVEMENTS TRIGGERED =========================", &m_AchievementsTriggered},
      {"======================= HIDDEN ACHIEVEMENTS TRIGGERED =====================",
       &m_HiddenAchievementsTriggered},
  };
  for (const auto& [banner, store] : sections) {
    KL3_LOG(MSG_COMMENT, banner);
    store->OutputLog();
  }
  KL3_LOG(MSG_COMMENT, std::string(75, '='));
}
