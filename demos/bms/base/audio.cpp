/*
 * Builds four indexed name lists (plain sounds, loops, music, stings) from the sound bank, the
 * music streams and the sound map, then answers lookups from them. The constructor's three steps
 * must keep their order: the bank and stream passes fill two scratch lists, and the map pass moves
 * names out of them into the kinds. What the map leaves in the bank list becomes a plain sound,
 * and what it leaves in the stream list becomes a music track. An index is a position in its
 * kind's list and stays valid once the constructor has ended.
 */
#include "demos/bms/base/audio.h"

#include <algorithm>

#include "demos/bms/base/script_file.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/util/file_list.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"

namespace {

bool ContainsIgnoreCase(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return util::EqualsIgnoreCase(n, name); });
}

void EraseIgnoreCase(std::vector<std::string>& names, std::string_view name) {
  names.erase(std::remove_if(names.begin(), names.end(),
                             [&](const std::string& n) { return util::EqualsIgnoreCase(n, name); }),
              names.end());
}

// "music/forest.ogg" gives "forest".
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // A leading dot stays, so ".ogg" does not shrink to an empty name; "a.b.ogg" loses just its last
  // suffix and gives "a.b".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// The bank's and map's entries that are tables with a non-empty, safe Name.
template <typename Visit>
void ForEachNamedEntry(const LuaPlus::LuaObject& table, Visit visit) {
  script::ScriptHelper::ForEachEntryTable(table, [&](const LuaPlus::LuaObject& entry) {
    const std::string name = script::ScriptHelper::GetTableString(entry, "Name", "");
    if (name.empty()) return;
    if (!KL3Audio::IsSafeName(name)) {
      KL3_LOG(MSG_BADDATA, "Sound name ", name, " leaves the audio folders; skipped");
      return;
    }
    visit(entry, name);
  });
}

}  // namespace

// Two dots are refused anywhere, so "a..b" fails as well as "../a". A plain subfolder such as
// "ui/click" passes.
bool KL3Audio::IsSafeName(std::string_view name) {
  if (name.empty()) return true;
  if (name.front() == '/' || name.front() == '\\') return false;
  return name.find("..") == std::string_view::npos && name.find(':') == std::string_view::npos;
}

KL3Audio::Entry& KL3Audio::Kind::Append(const std::string& name) {
  auto entry = std::make_unique<Entry>();
  entry->m_Name = name;
  entry->m_Index = static_cast<int32_t>(m_List.size());
  // The raw pointer survives the move and later growth of the vector, because the Entry itself
  // stays where it was allocated. The name map and the returned reference rely on this.
  Entry* added = entry.get();
  m_List.push_back(std::move(entry));
  // A name met again keeps its first entry in the map.
  m_ByName.Add(name, added);
  return *added;
}

int32_t KL3Audio::Kind::Find(std::string_view name) const {
  const Entry* entry = m_ByName.Find(name);
  return entry ? entry->m_Index : -1;
}

const KL3Audio::Entry* KL3Audio::At(const Kind& kind, int32_t index) {
  // Find's -1 for an unknown name lands here too, so it can be passed on and yields null, an empty
  // name or false.
  if (index < 0 || index >= Count(kind)) return nullptr;
  return kind.m_List[static_cast<size_t>(index)].get();
}

std::string KL3Audio::NameAt(const Kind& kind, int32_t index) {
  const Entry* entry = At(kind, index);
  return entry ? entry->m_Name : std::string();
}

KL3Audio::KL3Audio(const std::string& soundMapPath) {
  InitSoundList();
  ListMusicStreams();
  MapSoundList(soundMapPath);
  m_Bank.clear();
  m_UnmappedMusic.clear();
}

void KL3Audio::InitSoundList() {
  const KL3ScriptFile bank(GetSoundFolder() + GetSoundBankFile());
  // Without a bank there are no plain sounds, and the map pass then refuses its loops as well.
  if (!bank.IsOpen()) return;
  ForEachNamedEntry(bank.GetTable("SoundBank"), [this](const LuaPlus::LuaObject&, const std::string& name) {
    // Entries of one name are the variants of one sound.
    if (!ContainsIgnoreCase(m_Bank, name)) m_Bank.push_back(name);
  });
}

void KL3Audio::ListMusicStreams() {
  std::vector<std::string> files;
  vfs::VFS::Instance().ListFiles(files, "music", "ogg", false);
  // The disk is searched just when the virtual file system lists no music.
  if (files.empty()) {
    util::FileList disk;
    disk.Find(GetMusicFolder() + "*" + GetAudioExtension());
    for (int32_t i = 0; i < disk.GetCount(); ++i) files.push_back(disk.GetPath(i));
  }
  for (const std::string& file : files) m_UnmappedMusic.push_back(BaseName(file));
}

void KL3Audio::MapSoundList(const std::string& soundMapPath) {
  const KL3ScriptFile map(soundMapPath);
  if (!map.IsOpen()) return;
  // Checking loops against this copy lets a loop mapped twice pass the second time, after the
  // first has erased its name from m_Bank.
  const std::vector<std::string> bank = m_Bank;  // every bank name, loops included
  std::vector<std::string> unique, interrupt;
  ForEachNamedEntry(map.GetTable("SoundMap"), [&](const LuaPlus::LuaObject& entry, const std::string& name) {
    const std::string type = script::ScriptHelper::GetTableString(entry, "Type", "");
    if (util::EqualsIgnoreCase(type, "music")) {
      m_Music.Append(name);
      EraseIgnoreCase(m_UnmappedMusic, name);
    } else if (util::EqualsIgnoreCase(type, "sting") || util::EqualsIgnoreCase(type, "sting_pause")) {
      m_Stings.Append(name);
      // Otherwise the sting's stream would be added again below as a music track.
      EraseIgnoreCase(m_UnmappedMusic, name);
      if (util::EqualsIgnoreCase(type, "sting_pause")) m_StingPauseNames.push_back(name);
    } else if (util::EqualsIgnoreCase(type, "loop")) {
      if (!ContainsIgnoreCase(bank, name)) {
        KL3_LOG(MSG_WARNING, "Loop sound ", name, " does not exist in SoundBank!!!");
        return;
      }
      // A loop is no plain sound.
      EraseIgnoreCase(m_Bank, name);
      m_Loops.Append(name);
    } else if (util::EqualsIgnoreCase(type, "unique")) {
      // The plain sounds do not exist yet, so these names wait in lists until the walk ends. A
      // sound may be in both; a name that is no plain sound has no effect.
      unique.push_back(name);
    } else if (util::EqualsIgnoreCase(type, "interrupt")) {
      interrupt.push_back(name);
    } else {
      KL3_LOG(MSG_WARNING, "Unknown type ", type, " for sound ", name, " !!!");
    }
  });
  for (const std::string& name : m_Bank) {
    Entry& sound = m_Sounds.Append(name);
    sound.m_Unique = ContainsIgnoreCase(unique, name);
    sound.m_Interrupt = ContainsIgnoreCase(interrupt, name);
  }
  if (!m_UnmappedMusic.empty()) {
    KL3_LOG(MSG_COMMENT, "Adding unmapped music streams:");
    for (const std::string& name : m_UnmappedMusic) {
      m_Music.Append(name);
      KL3_LOG(MSG_COMMENT, "    + ", name);
    }
  }
  // Looked up after the unmapped streams are added, so a theme file the map does not mention is
  // found too.
  m_DefaultTrack = m_Music.Find("theme_main");
  m_LoadingTrack = m_Music.Find("theme_loading");
}

// With no music at all this still gives 0, which GetMusicName answers with an empty name.
int32_t KL3Audio::GetDefaultMusicIndex() { return m_DefaultTrack != -1 ? m_DefaultTrack : 0; }

int32_t KL3Audio::GetStartMusicIndex() { return m_LoadingTrack != -1 ? m_LoadingTrack : GetDefaultMusicIndex(); }

bool KL3Audio::IsSingleInstance(int32_t sound) {
  const Entry* entry = At(m_Sounds, sound);
  return entry && entry->m_Unique;
}

bool KL3Audio::RestartsOnPlay(int32_t sound) {
  const Entry* entry = At(m_Sounds, sound);
  return entry && entry->m_Interrupt;
}

bool KL3Audio::StingPausesMusic(int32_t sting) {
  const Entry* entry = At(m_Stings, sting);
  // Matched by name, so when two sting entries share a name and one is "sting_pause", both pause
  // the music.
  return entry && ContainsIgnoreCase(m_StingPauseNames, entry->m_Name);
}
