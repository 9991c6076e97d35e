/*
 * Reads a Lua sound bank into named sets of entries and plays one entry of a set on request. Load
 * runs the bank script, filters entries by version and groups them by name; PlayEffect then picks
 * an entry by the set's mode and hands its sample id to m_Device. An entry's m_SampleId ties the
 * two together: 0 means not loaded yet, and PlayEffect fills it at first use. SetSampleIds and
 * TakeLocalizedSamples give those ids back to the device so it can free the decoded data.
 */
#include "engine/audio/audio_set.h"

#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/audio/audio_host.h"
#include "engine/lang/lang_manager.h"
#include "engine/num/random.h"
#include "engine/script/lua_object.h"
#include "engine/script/checked_fields.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace audio {

namespace sh = script::ScriptHelper;

// Puts the language folder just before the file name: with the language name "German",
// "sfx/hit.ogg" becomes "sfx/German/hit.ogg" and "hit.ogg" becomes "German/hit.ogg". Without a
// host or an offered language the plain file name is used.
std::string AudioSet::GetEntryPath(const SoundBankEntry& entry) {
  AudioHost* host = GetAudioHost();
  if (!entry.m_Localized || !host) return entry.m_Filename;
  // The save's bytes never reach the path themselves: only the name of an
  // offered language does.
  const lang::LangInfo* language = host->GetLanguages().FindOffered(host->GetSavedLanguage());
  if (!language) return entry.m_Filename;
  const size_t slash = entry.m_Filename.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : entry.m_Filename.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? entry.m_Filename : entry.m_Filename.substr(slash + 1);
  return folder + language->m_Name + "/" + file;
}

// One active tag is enough: "a, b|c" passes if a, b or c is active. Pieces that are empty after
// trimming are skipped. Without a host this is false, so Load then drops every entry that names a
// version.
bool AudioSet::IsVersionActive(const std::string& versions) {
  AudioHost* host = GetAudioHost();
  if (!host) return false;
  size_t start = 0;
  while (start <= versions.size()) {
    const size_t end = versions.find_first_of(",;|+", start);
    const std::string tag = util::Trim(versions.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!tag.empty() && host->HasVersion(tag)) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

uint32_t AudioSet::LoadEntry(const SoundBankEntry& entry) {
  return m_Device ? m_Device->LoadSampleByName(GetEntryPath(entry), false) : 0;
}

bool AudioSet::Load(const std::string& file, bool preloadAll) {
  LuaPlus::LuaState* state = sh::CreateState(false);
  // The script layer's own miss is a script-level note; the bank's line is the error.
  if (!state || !sh::DoFile(state, file, false)) {
    if (state) LuaPlus::LuaState::Destroy(state);
    KL3_LOG(MSG_ERROR, "Unable to load audio-set ", file, "!");
    return false;
  }
  {
    // This block ends the life of the LuaObjects before the state they refer to is destroyed
    // below.
    const LuaPlus::LuaObject bank = state->GetGlobal("SoundBank");
    // A bank without a SoundBank table counts as zero entries and still loads successfully. Lua
    // arrays start at 1, hence the loop's bounds.
    const int n = bank.IsTable() ? bank.GetN() : 0;
    for (int i = 1; i <= n; ++i) {
      const LuaPlus::LuaObject item = bank.GetByIndex(i);
      if (!item.IsTable()) continue;
      const std::string name = sh::GetTableString(item, "Name", "");
      const std::string version = sh::GetTableString(item, "Version", "");
      if (!version.empty() && !IsVersionActive(version)) continue;
      // An entry without a file name of its own is left out: its empty path
      // would be looked up at every play.
      const LuaPlus::LuaObject filename = sh::GetTableObject(item, "Filename");
      const std::string path = sh::GetCheckedString(item, "Filename", "");
      if (path.empty()) {
        if (!filename.IsBound() || filename.IsNil() || filename.IsString()) {
          KL3_LOG(MSG_BADDATA, file, ": Filename of the entry ", i, " (", name, ") is empty; the entry is left out");
        }
        continue;
      }
      // Entries that share a name join one set, which keeps the version text of the first of them.
      AudioSubset* set = Find(name);
      if (!set) {
        set = new AudioSubset{name, version, {}, 0, eSubsetMode::Random, -1};
        Add(name, set);
      }
      SoundBankEntry entry;
      entry.m_Filename = path;
      entry.m_SoundBias = sh::GetTableFloat(item, "SoundBias", 1.0f);
      entry.m_PitchRand = sh::GetTableFloat(item, "PitchRand", 0.0f);
      entry.m_PitchRandMin = sh::GetTableFloat(item, "PitchRandMin", 0.0f);
      entry.m_PitchRandMax = sh::GetTableFloat(item, "PitchRandMax", 0.0f);
      entry.m_ForceCache = sh::GetTableInt(item, "ForceCache", -1);
      entry.m_Level = sh::GetTableInt(item, "Level", -1);
      entry.m_Localized = sh::GetTableBool(item, "Localized", false);
      // ForceCache above 0 loads now, 0 waits for the first play, and a negative value, the
      // default, follows preloadAll.
      if (entry.m_ForceCache > 0 || (preloadAll && entry.m_ForceCache < 0)) {
        entry.m_SampleId = LoadEntry(entry);
        // A failed preload leaves the id at 0 without setting m_Missing, so the first play that
        // picks the entry tries again.
        if (entry.m_SampleId == 0) KL3_LOG(MSG_WARNING, "SFX: error loading sample ", GetEntryPath(entry));
        else entry.m_Size = m_Device->GetSampleSize(entry.m_SampleId);
      }
      // The mode belongs to the set, so the last entry with a positive Level or a Cyclic flag
      // decides it; entries with neither leave it alone.
      if (entry.m_Level > 0) set->m_Mode = eSubsetMode::ByLevel;
      else if (sh::GetTableBool(item, "Cyclic", false)) set->m_Mode = eSubsetMode::Cyclic;
      set->m_Entries.push_back(std::move(entry));
    }
  }
  LuaPlus::LuaState::Destroy(state);
  uint32_t entries = 0;
  uint64_t bytes = 0;
  // The totals cover the whole bank held so far, not just the file read here.
  GetSoundBankStats(entries, bytes);
  KL3_LOG(MSG_WARNING, "Audio files ", static_cast<int32_t>(entries), "(", static_cast<int64_t>(bytes / 1024), "kb)");
  return true;
}

int64_t AudioSet::PlayEffect(const std::string& name, int32_t level, float volume) {
  AudioSubset* set = Find(name);
  if (!set || set->m_Entries.empty()) return -1;
  const int32_t n = static_cast<int32_t>(set->m_Entries.size());
  int32_t c = 0;
  switch (set->m_Mode) {
    case eSubsetMode::ByLevel:
      // Walks back from the last entry to the first one whose Level is not above the request. With
      // levels 1, 3, 5 and a request of 4, index 2 fails (4 < 5) and index 1 is taken. This relies
      // on ascending levels; entry 0 is the fallback and is not compared.
      if (level >= 1 && n - 1 >= 1) {
        c = n - 1;
        while (c >= 1 && level < set->m_Entries[static_cast<size_t>(c)].m_Level) --c;
        if (c < 1) c = 0;
      }
      break;
    case eSubsetMode::Cyclic:
      // Wraps at the end: with three entries, 2 is followed by 0.
      c = (set->m_LastIndex + 1) % n;
      break;
    default:
      c = std::rand() % n;
      break;
  }
  // Stored before the sample is loaded, so a cyclic set moves past an entry whose file is missing
  // instead of sticking to it.
  set->m_LastIndex = c;
  SoundBankEntry& entry = set->m_Entries[static_cast<size_t>(c)];
  if (entry.m_SampleId == 0) {
    // One failed load is remembered, so a missing file is looked up and logged once rather than at
    // every play.
    if (entry.m_Missing) return -1;
    entry.m_SampleId = LoadEntry(entry);
    if (entry.m_SampleId == 0) {
      entry.m_Missing = true;
      KL3_LOG(MSG_WARNING, "SFX: error playing sample ", name, ", couldn't find file ", GetEntryPath(entry));
      return -1;
    }
  }
  if (!m_Device) return 0;
  const uint32_t channel = m_Device->PlaySampleChannel(entry.m_SampleId, entry.m_SoundBias * volume);
  set->m_Channel = channel;
  if (channel == 0) return 0;
  num::Random& random = num::Random::Instance();
  // A proper min-max range wins over PitchRand; equal bounds, such as the defaults 0 and 0, fall
  // through to it.
  if (entry.m_PitchRandMin < entry.m_PitchRandMax)
    m_Device->SetChannelPitch(channel, random.RangeFloat(entry.m_PitchRandMin, entry.m_PitchRandMax));
  else if (entry.m_PitchRand > 0.0f)
    m_Device->SetChannelPitch(channel, random.RangeFloat(-entry.m_PitchRand, entry.m_PitchRand));
  return channel;
}

// The entries keep their ids: the device drops only the decoded data and can decode it again under
// the same id.
std::vector<uint32_t> AudioSet::SetSampleIds(const std::string& setName, bool includeForced) {
  std::vector<uint32_t> ids;
  const AudioSubset* set = Find(setName);
  if (!set) return ids;
  for (const SoundBankEntry& e : set->m_Entries) {
    if (e.m_Missing || e.m_SampleId == 0 || (!includeForced && e.m_ForceCache >= 1)) continue;
    ids.push_back(e.m_SampleId);
  }
  return ids;
}

std::vector<uint32_t> AudioSet::TakeLocalizedSamples() {
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < Count(); ++i) {
    AudioSubset* set = ValueAt(i);
    if (!set) continue;
    for (SoundBankEntry& e : set->m_Entries) {
      if (!e.m_Localized || e.m_SampleId == 0) continue;
      ids.push_back(e.m_SampleId);
      // Clearing the id makes the next play go through LoadEntry, which builds the path again for
      // the language saved by then.
      e.m_SampleId = 0;
    }
  }
  return ids;
}

// Load stores m_Size for entries it preloads and PlayEffect leaves it alone, so samples loaded at
// first play don't raise the byte total.
void AudioSet::GetSoundBankStats(uint32_t& entries, uint64_t& bytes) const {
  entries = 0;
  bytes = 0;
  for (uint32_t i = 0; i < Count(); ++i) {
    const AudioSubset* set = ValueAt(i);
    if (!set) continue;
    entries += static_cast<uint32_t>(set->m_Entries.size());
    for (const SoundBankEntry& e : set->m_Entries) bytes += e.m_Size;
  }
}

}  // namespace audio
