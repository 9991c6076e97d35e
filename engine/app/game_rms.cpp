// The store's header and profile records: reset values, options, and adding,
// selecting and deleting profiles. The image and the file live in
// save_image.cpp and save_file.cpp.
#include "engine/app/game_rms.h"
#include "engine/util/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/util/logger.h"

namespace {

GameRMSHost g_EmptyHost;
GameRMSHost* g_Host = &g_EmptyHost;

constexpr uint32_t kMaxText = kRMSTextSize - 1;

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The result is a view into the caller's text and must not outlive it. For "  Ann\t" first is 2
// and last is 4, so three characters remain; all-blank text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A text field up to its NUL, never past the field.
std::string_view FieldText(const char (&field)[kRMSTextSize]) {
  return std::string_view(field, strnlen(field, kRMSTextSize));
}

// Longer text is cut at 249 bytes, which leaves one for the NUL. The rest of the field is zeroed
// because records go to the image byte for byte, and the tail of a longer earlier text would go
// with them.
void StoreText(char (&field)[kRMSTextSize], std::string_view text) {
  const size_t n = std::min<size_t>(text.size(), kMaxText);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, kRMSTextSize - n);
}


}  // namespace

bool GameRMS::EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

void SetGameRMSHost(GameRMSHost* host) { g_Host = host ? host : &g_EmptyHost; }

GameRMSHost& GetGameRMSHost() { return *g_Host; }

GameRMS::GameRMS() {
  // The paths are taken from the host once, at construction, so the host has to be installed
  // before the store is made. Folder and file name are joined as they come, with no separator
  // added.
  m_SaveFolder = g_Host->GetSaveFolder();
  m_SavePath = m_SaveFolder + g_Host->GetSaveFileName();
}

GameRMS::~GameRMS() = default;

GameRMS* GameRMS::Instance() { return g_Host->GetRMS(); }

void GameRMS::Reset() {
  std::memset(&m_Header, 0, sizeof(m_Header));
  std::memset(m_Profiles, 0, sizeof(m_Profiles));
  const bool newFormat = IsNewFormat();
  m_Header.m_Magic = newFormat ? kMagic : GetLegacyMagic();
  m_Header.m_Version = newFormat ? kVersion : GetLegacyVersion();
  m_Header.m_OptionFlags |= kDefaultOptions;
  m_Header.m_Checksum = 0;
  m_Header.m_MusicVolume = GetDefaultMusicVolume();
  m_Header.m_SoundVolume = GetDefaultSoundVolume();
  m_Header.m_VoiceVolume = GetDefaultVoiceVolume();
  for (GameRMSProfile& profile : m_Profiles) {
    for (GameRMSEntry& entry : profile.m_Entries) entry = {0, 0, 10000};
  }
  for (GameRMSChunk* chunk : m_Chunks) chunk->Reset();
  OnReset();
}

// Objects in m_Chunks are raw pointers, deleted unless they are externally owned; those in
// m_CreatedChunks go with their unique_ptr. Both get Unload first. Clearing m_Ready makes
// GetCurrentProfile return null afterwards.
void GameRMS::Unload() {
  for (GameRMSChunk* chunk : m_Chunks) {
    chunk->Unload();
    if (!chunk->IsExternallyOwned()) delete chunk;
  }
  m_Chunks.clear();
  for (auto& chunk : m_CreatedChunks) chunk->Unload();
  m_CreatedChunks.clear();
  m_Ready = 0;
}

// A count of 9 with current 8 becomes 7 and 6 in either layout. A count of 0 with current 3 gives
// -1 in the legacy layout and 0 in the new one.
void GameRMS::ClampProfileIndexes(bool legacy) {
  int32_t& count = m_Header.m_ProfileCount;
  int32_t& current = m_Header.m_CurrentProfile;
  count = std::clamp(count, 0, kRMSMaxProfiles);
  // -1 (no profile current) and 0 stay as they are. Past the end the legacy
  // layout moves to the last profile, which is -1 (none) when there is none;
  // the new layout keeps 0 then, as a reset store has it.
  if (current < -1) current = -1;
  else if (current > 0 && current >= count) current = legacy ? count - 1 : std::max(count - 1, 0);
}

bool GameRMS::HasCurrentProfile() const {
  return m_Header.m_CurrentProfile >= 0 && m_Header.m_CurrentProfile < m_Header.m_ProfileCount &&
         m_Header.m_CurrentProfile < kRMSMaxProfiles;
}

GameRMSProfile* GameRMS::GetProfile(int32_t index) {
  if (index >= 0 && index < m_Header.m_ProfileCount && index < kRMSMaxProfiles) return &m_Profiles[index];
  // Wiped on every hand-out, so a caller that wrote into it cannot leave a name behind.
  static GameRMSProfile blank;
  std::memset(&blank, 0, sizeof(blank));
  return &blank;
}

GameRMSProfile* GameRMS::GetCurrentProfile() {
  if (!m_Ready || !HasCurrentProfile()) return nullptr;
  return &m_Profiles[m_Header.m_CurrentProfile];
}

void GameRMS::SetLanguage(const std::string& name) {
  StoreText(m_Header.m_Language, name);
  g_Host->SetLanguageRules(name);
}

void GameRMS::SetOption(uint32_t bit, bool on) {
  if (on) m_Header.m_OptionFlags |= bit;
  else m_Header.m_OptionFlags &= ~bit;
}

float GameRMS::ClampVolume(float volume) {
  // NaN fails both comparisons in std::clamp and would come through unchanged. Infinities need no
  // case of their own and end at 100 or 0.
  if (std::isnan(volume)) return 0.0f;
  return std::clamp(volume, 0.0f, 100.0f);
}

// The profile's own bit counts only with profile settings and a current profile; otherwise the
// header's option answers. SetFullScreen writes the header in either case, so the fallback follows
// its latest call.
bool GameRMS::IsFullScreen() {
  if (HasProfileSettings()) {
    if (const GameRMSProfile* profile = GetCurrentProfile()) return (profile->m_Flags & eRMSProfileFlag::FullScreen) != 0;
  }
  return HasOption(eRMSOption::FULLSCREEN_ON);
}

void GameRMS::SetFullScreen(bool on) {
  SetOption(eRMSOption::FULLSCREEN_ON, on);
  if (!HasProfileSettings()) return;
  if (GameRMSProfile* profile = GetCurrentProfile()) {
    if (on) profile->m_Flags |= eRMSProfileFlag::FullScreen;
    else profile->m_Flags &= ~static_cast<uint32_t>(eRMSProfileFlag::FullScreen);
  }
}

bool GameRMS::IsCheatProfile() {
  const GameRMSProfile* profile = GetCurrentProfile();
  return profile && (profile->m_Flags & eRMSProfileFlag::Cheat) != 0;
}

bool GameRMS::SetCheatProfile(bool on) {
  if (!CanSetCheatProfile()) return false;
  GameRMSProfile* profile = GetCurrentProfile();
  if (!profile) return false;
  if (on) profile->m_Flags |= eRMSProfileFlag::Cheat;
  else profile->m_Flags &= ~static_cast<uint32_t>(eRMSProfileFlag::Cheat);
  return true;
}

bool GameRMS::ProfileNameExists(const std::string& name, bool caseSensitive) {
  for (int32_t i = 0; i < m_Header.m_ProfileCount && i < kRMSMaxProfiles; ++i) {
    const std::string_view stored = FieldText(m_Profiles[i].m_Name);
    if (caseSensitive ? stored == name : EqualIgnoringCase(stored, name)) return true;
  }
  return false;
}

bool GameRMS::ProfileNameExistsW(const std::u16string& name, bool caseSensitive) {
  return ProfileNameExists(util::WideToUtf8(name), caseSensitive);
}

bool GameRMS::ValidateProfileName(const std::string& name) {
  if (name.empty()) {
    ReportError(eRMSError::EmptyName);
    return false;
  }
  // The length is counted in bytes, not characters, and the longest name that passes has 248.
  if (name.size() >= kMaxText) {
    ReportError(eRMSError::NameTooLong);
    return false;
  }
  const bool blank = std::all_of(name.begin(), name.end(), [](char c) {
    return static_cast<uint8_t>(c) == 0xFF || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
           c == '\r';
  });
  if (blank) {
    ReportError(eRMSError::BlankName);
    return false;
  }
  // Trimming serves the comparison only: " ANN " is refused when "Ann" is stored, but the caller's
  // name is not altered.
  if (ProfileNameExists(std::string(TrimBlanks(name)), false)) {
    ReportError(eRMSError::NameInUse);
    return false;
  }
  return true;
}

bool GameRMS::ValidateProfileNameW(const std::u16string& name) { return ValidateProfileName(util::WideToUtf8(name)); }

// Does not look for empty or taken names; ValidateProfileName does that. The count is raised only
// after the chunks and OnProfileCleared have run, so during those calls GetProfile(index) still
// hands out the blank record. The store's own OnProfileAdded sees the finished profile; when it
// returns false the profile stays added.
bool GameRMS::AddProfile(const std::string& name, const std::string& language, const std::string& location) {
  if (m_Header.m_ProfileCount >= kRMSMaxProfiles) {
    KL3_LOG(MSG_WARNING, "Unable to add a profile.. delete one first!");
    return false;
  }
  // Refused before anything is touched, so a refusal leaves the store as it was.
  if (name.size() > kMaxText || language.size() > kMaxText || location.size() > kMaxText) return false;
  const int32_t index = std::max(m_Header.m_ProfileCount, 0);
  m_Header.m_CurrentProfile = index;
  GameRMSProfile& profile = m_Profiles[index];
  // The slot may still hold a record that DeleteProfile left beyond the count.
  std::memset(&profile, 0, sizeof(profile));
  for (GameRMSChunk* chunk : m_Chunks) chunk->OnProfileAdded(index);
  OnProfileCleared(index);

  const std::string prefix = g_Host->GetCheatProfilePrefix();
  // An empty prefix would match every name, so it marks none. With the prefix "dev", "DevAnn" is
  // marked because case is ignored.
  if (!prefix.empty() && name.size() >= prefix.size() &&
      EqualIgnoringCase(std::string_view(name).substr(0, prefix.size()), prefix)) {
    profile.m_Flags |= eRMSProfileFlag::Cheat;
  }
  StoreText(profile.m_Name, name);
  StoreText(profile.m_Language, language);
  StoreText(profile.m_Location, location);
  KL3_LOG(MSG_COMMENT, "Adding profile ", name, " [ ", language, "] to index ", index);
  m_Header.m_ProfileCount = index + 1;
  return OnProfileAdded(index);
}

void GameRMS::SetProfile(int32_t index) {
  if (index < 0 || index >= m_Header.m_ProfileCount || index >= kRMSMaxProfiles) {
    KL3_LOG(MSG_WARNING, "Invalid profile ID ", index);
    return;
  }
  // The index is set before the callbacks, so inside them GetCurrentProfile already answers with
  // the new profile, provided the store is ready.
  m_Header.m_CurrentProfile = index;
  for (GameRMSChunk* chunk : m_Chunks) chunk->OnProfileSelected(index);
  OnProfileSelected(index);
  KL3_LOG(MSG_COMMENT, "Setting profile ", index);
}

// With current 4, deleting 2 leaves current 3, the same player. With current 0, deleting 0 gives
// -1, no current profile, even if others remain. The index changes without an OnProfileSelected
// call, and only after the deletion callbacks, which still see the old count over records already
// moved.
void GameRMS::DeleteProfile(int32_t index) {
  const int32_t count = std::min(m_Header.m_ProfileCount, kRMSMaxProfiles);
  if (index < 0 || index >= count) {
    KL3_LOG(MSG_WARNING, "Invalid profile ID ", index);
    return;
  }
  // For the last profile the loop below does nothing, and this is what clears the record.
  std::memset(&m_Profiles[index], 0, sizeof(GameRMSProfile));
  // The former last record stays as it was, beyond the count.
  for (int32_t k = index; k + 1 < count; ++k) m_Profiles[k] = m_Profiles[k + 1];
  for (GameRMSChunk* chunk : m_Chunks) chunk->OnProfileDeleted(index);
  OnProfileDeleted(index);
  m_Header.m_ProfileCount = count - 1;
  KL3_LOG(MSG_COMMENT, "Deleting profile ", index, ", ", m_Header.m_ProfileCount, " profiles left");
  // A later current profile keeps its player; deleting the current one selects the one before.
  if (m_Header.m_CurrentProfile >= index) --m_Header.m_CurrentProfile;
}
