#include "demos/bms/save/game_rms.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <ctime>

#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/save/server_copy.h"
#include "engine/app/achievements.h"
#include "engine/app/download_save_link.h"
#include "engine/app/game_app.h"
#include "engine/util/abstract_file.h"
#include "engine/util/chunk_stream.h"
#include "engine/util/disk.h"
#include "engine/util/logger.h"
#include "engine/util/byte_order.h"
#include "engine/util/memory_reader.h"
#include "engine/web/ios_iap.h"

namespace {

// The tag, version and length in front of each record's text (save_text.cpp).
constexpr uint32_t kRecordFraming = 12;

// The download queue's and the product store's chunks: a marker byte, the
// tag, the version and the text length, then the text.
constexpr uint8_t kFramedChunkMarker = 10;
constexpr uint32_t kFramedChunkHeader = 13;
constexpr uint32_t kDownloadsTag = 0x646F776Eu;  // the bytes "nwod"

// The bytes of the framed chunk with that tag at the reader's position, the
// reader moved past them; nothing when no such chunk starts there. A frame
// that claims more than is left takes the rest, for its reader to refuse.
std::vector<uint8_t> TakeFramedChunk(util::MemoryReader& reader, uint32_t tag) {
  if (reader.m_Position >= reader.m_Size) return {};
  const uint32_t left = reader.m_Size - reader.m_Position;
  const uint8_t* at = reader.m_Data + reader.m_Position;
  if (left < kFramedChunkHeader || at[0] != kFramedChunkMarker || util::LoadU32LE(at + 1) != tag) return {};
  const uint32_t length = util::LoadU32LE(at + 9);
  const uint32_t size = length <= left - kFramedChunkHeader ? kFramedChunkHeader + length : left;
  reader.m_Position += size;
  return std::vector<uint8_t>(at, at + size);
}

// A reader over bytes it does not own.
void ReadOver(util::MemoryReader& reader, std::vector<uint8_t>& bytes) {
  reader.m_Data = bytes.data();
  reader.m_Size = static_cast<uint32_t>(bytes.size());
  reader.m_OwnsData = false;
}

}  // namespace

KL3GameRMS::KL3GameRMS() {
  for (auto& record : m_Records) record = std::make_unique<KL3Save>(this);
}

KL3GameRMS::~KL3GameRMS() = default;

KL3GameRMS* KL3GameRMS::Instance() { return dynamic_cast<KL3GameRMS*>(GameRMS::Instance()); }

KL3Save* KL3GameRMS::GetRecord(int32_t index) {
  return index >= 0 && index < kRMSMaxProfiles ? m_Records[index].get() : nullptr;
}

KL3Save* KL3GameRMS::GetCurrentRecord() {
  const int32_t index = m_Header.m_CurrentProfile;
  return m_Records[index >= 0 && index < kRMSMaxProfiles ? index : 0].get();
}

void KL3GameRMS::Load() {
  GetCurrentRecord()->SetServerCopyMode(false);
  GameRMS::Load();
  NoteWonOnDisk();
}

void KL3GameRMS::Save() {
  m_WriteFailed = false;
  if (!IsReady()) return;
  GetCurrentRecord()->SetServerCopyMode(false);
  GameRMS::Save();
  if (!m_WriteFailed) {
    if (m_FailureTold) KL3_LOG(MSG_COMMENT, "The savegame reaches the disk again: ", GetSavePath());
    m_FailureTold = false;
    m_FailureMessage = false;
    NoteWonOnDisk();
  } else if (!m_FailureTold) {
    // Told once; the save is tried again all the same.
    KL3_LOG(MSG_ERROR, "The player is told the progress cannot be saved: ", GetWriteFailure());
    m_FailureTold = true;
    m_FailureMessage = true;
  }
}

bool KL3GameRMS::TakeWriteFailureMessage(std::string& failure) {
  if (!m_FailureMessage) return false;
  m_FailureMessage = false;
  failure = GetWriteFailure();
  return true;
}

void KL3GameRMS::NoteWonOnDisk() {
  for (int32_t i = 0; i < kRMSMaxProfiles; ++i) {
    m_WonOnDisk[i].clear();
    for (const auto& level : m_Records[i]->Levels) {
      if (level && level->State >= eLevelState::OneStar) m_WonOnDisk[i].insert(level->LevelID);
    }
  }
}

std::string KL3GameRMS::DescribeUnsavedProgress() {
  std::string lost;
  const int32_t count = std::min<int32_t>(m_Header.m_ProfileCount, kRMSMaxProfiles);
  for (int32_t i = 0; i < count; ++i) {
    std::string levels;
    for (const auto& level : m_Records[i]->Levels) {
      if (!level || level->State < eLevelState::OneStar || m_WonOnDisk[i].count(level->LevelID)) continue;
      levels += (levels.empty() ? "" : ", ") + std::to_string(level->LevelID);
    }
    if (levels.empty()) continue;
    lost += (lost.empty() ? "" : "; ") + std::string("traveller ") + m_Profiles[i].m_Name + "'s win of level" +
            (levels.find(',') == std::string::npos ? " " : "s ") + levels;
  }
  return lost;
}

bool KL3GameRMS::WriteSave() {
  Save();
  return IsReady() && !m_WriteFailed;
}

void KL3GameRMS::ReportError(int32_t code) {
  // The engine has logged the failure; the record needs to know the save is still due.
  if (code == eRMSError::TempFileNotOpened || code == eRMSError::WriteFailed) m_WriteFailed = true;
}

bool KL3GameRMS::OnProfileAdded(int32_t index) {
  ResetCustomProfile(index);
  return true;
}

void KL3GameRMS::ResetCustomProfile(int32_t index) {
  if (KL3Save* record = GetRecord(index)) record->Reset(true);
  if (Achievements* achievements = GetAchievements()) achievements->ResetProfile(index);
}

void KL3GameRMS::OnProfileDeleted(int32_t index) {
  if (index < 0 || index >= kRMSMaxProfiles) return;
  if (Achievements* achievements = GetAchievements()) achievements->DeleteProfile(index);
  // Each later profile keeps its own progress, as the engine's profile records do.
  for (int32_t k = index; k + 1 < kRMSMaxProfiles; ++k) std::swap(m_Records[k], m_Records[k + 1]);
  m_Records[kRMSMaxProfiles - 1]->Clear();
}

bool KL3GameRMS::SaveCustom(util::AbstractFile& file) {
  m_Timestamp = static_cast<int32_t>(static_cast<uint32_t>(KL3Utils::GetTime()));
  util::ChunkWriter chunk(file);
  if (!chunk.BeginChunk()) {
    KL3_LOG(MSG_ERROR, "Error marking timestamp chunk!");
    return false;
  }
  if (!file.Write(&m_Timestamp, sizeof(m_Timestamp)) || !chunk.EndChunk()) {
    KL3_LOG(MSG_ERROR, "Error writing timestamp chunk data!");
    return false;
  }
  if (!SaveAchievements(file)) {
    KL3_LOG(MSG_ERROR, "Error saving Achievements!");
    return false;
  }
  // A server copy carries neither: the queue and the purchases are the device's.
  if (!GetCurrentRecord()->IsServerCopyMode()) {
    if (m_Downloads) {
      if (!m_Downloads->Save(file)) {
        KL3_LOG(MSG_ERROR, "Error saving downloads!");
        return false;
      }
      if (!ios::IAP::Instance().SaveCustom(&file)) {
        KL3_LOG(MSG_ERROR, "Error saving iap!");
        return false;
      }
    } else {
      if (!m_SavedDownloads.empty()) file.Write(m_SavedDownloads.data(), m_SavedDownloads.size());
      if (!m_SavedPurchases.empty()) file.Write(m_SavedPurchases.data(), m_SavedPurchases.size());
    }
  }
  for (auto& record : m_Records) record->Save(file);
  return true;
}

bool KL3GameRMS::LoadCustom(util::MemoryReader& reader) {
  // An image cut inside a traveller's record holds none of the store's data:
  // the travellers before the cut are kept, their records as a new
  // traveller's, since what they held was cut off with the rest.
  if (m_ProfilesCutOff && reader.m_Position >= reader.m_Size) {
    KL3_LOG(MSG_ERROR, "The savegame ends inside a traveller's record: no player record follows");
    return true;
  }
  util::ChunkReader chunk(reader);
  const int32_t found = chunk.BeginChunk();
  if (found != util::eChunkResult::Truncated) {
    const uint32_t left = reader.m_Position < reader.m_Size ? reader.m_Size - reader.m_Position : 0;
    if (left < sizeof(m_Timestamp)) {
      reader.m_Position = reader.m_Size;
      KL3_LOG(MSG_ERROR, "Error loading rms id mark!");
      const bool skippable = found == util::eChunkResult::Found &&
                             static_cast<uint64_t>(chunk.ChunkStart()) + chunk.ChunkLength() <= reader.m_Size;
      if (!skippable) {
        KL3_LOG(MSG_ERROR, "Failed to skip rms id mark!");
        return false;
      }
      chunk.EndChunk();
    } else {
      reader.Read(&m_Timestamp, sizeof(m_Timestamp));
    }
  }
  const uint32_t beforeAchievements = reader.m_Position;
  if (!LoadAchievements(reader)) {
    reader.m_Position = beforeAchievements;
    KL3_LOG(MSG_ERROR, "Error reading achievements, failed to skip chunk!!");
  }
  // Skipped in any case, so that the records after them are found; a server
  // copy's are not the device's.
  TakeSavedChunks(reader, !GetCurrentRecord()->IsServerCopyMode());
  // An image that ends before the records has none to read (the checksum
  // vouches that nothing was cut off); a record that is there but does not
  // load makes the save damaged, so the backup comes back instead of an empty
  // traveller.
  for (auto& record : m_Records) {
    if (reader.m_Position >= reader.m_Size || reader.m_Size - reader.m_Position < kRecordFraming) break;
    if (!record->Load(reader)) {
      KL3_LOG(MSG_ERROR, "A player record of the savegame does not load");
      return false;
    }
  }
  // The records stand in the file's order; a skipped traveller's goes with
  // it, so each one left keeps its own progress.
  for (auto skipped = m_SkippedProfiles.rbegin(); skipped != m_SkippedProfiles.rend(); ++skipped) {
    if (*skipped < kRMSMaxProfiles) OnProfileDeleted(*skipped);
  }
  return true;
}

void KL3GameRMS::TakeSavedChunks(util::MemoryReader& reader, bool keep) {
  std::vector<uint8_t> downloads = TakeFramedChunk(reader, kDownloadsTag);
  std::vector<uint8_t> purchases = TakeFramedChunk(reader, ios::IAP::kChunkTag);
  if (!keep) return;
  m_SavedDownloads = std::move(downloads);
  m_SavedPurchases = std::move(purchases);
  if (m_Downloads) ApplySavedChunks();
}

void KL3GameRMS::AttachDownloads(DownloadSaveLink* link) {
  m_Downloads = link;
  if (m_Downloads) ApplySavedChunks();
}

void KL3GameRMS::ApplySavedChunks() {
  // Each reader refuses a damaged chunk and keeps what it held; the rest of the save is read on.
  if (!m_SavedDownloads.empty()) {
    util::MemoryReader reader;
    ReadOver(reader, m_SavedDownloads);
    if (!m_Downloads->Load(reader)) KL3_LOG(MSG_ERROR, "Failed to load downloads");
  }
  if (!m_SavedPurchases.empty()) {
    util::MemoryReader reader;
    ReadOver(reader, m_SavedPurchases);
    if (!ios::IAP::Instance().LoadCustom(reader)) KL3_LOG(MSG_ERROR, "Failed to load iap");
  }
  m_SavedDownloads.clear();
  m_SavedPurchases.clear();
}

std::string KL3GameRMS::GetCorruptCopyName() {
  const std::time_t now = static_cast<std::time_t>(KL3Utils::GetTime());
  std::tm parts{};
  char stamp[32] = "unknown-date";
  if (gmtime_r(&now, &parts) != nullptr) std::strftime(stamp, sizeof(stamp), "%Y-%m-%d_%H-%M-%S", &parts);
  return GetSiblingName(std::string("_") + stamp + ".crc");
}

void KL3GameRMS::ShowCorruptSaveDialog(bool recovered) {
  KL3_LOG(MSG_ERROR, recovered ? "The player is told the savegame was restored from the backup"
                               : "The player is told the savegame is being reset");
  m_CorruptMessage = recovered ? 2 : 1;
}

bool KL3GameRMS::TakeCorruptSaveMessage(bool& recovered) {
  if (m_CorruptMessage == 0) return false;
  recovered = m_CorruptMessage == 2;
  m_CorruptMessage = 0;
  return true;
}

Achievements* KL3GameRMS::GetAchievements() {
  GameApp* app = GameApp::Instance();
  return app ? app->GetAchievements() : nullptr;
}

bool KL3GameRMS::SaveAchievements(util::AbstractFile& file) {
  Achievements* achievements = GetAchievements();
  if (!achievements) return true;
  util::ChunkWriter chunk(file);
  if (!chunk.BeginChunkWithIdVersion(kAchievementsChunk, kAchievementsChunkVersion)) return false;
  bool ok = achievements->SaveBinary(file);
  for (int32_t p = 0; p < kRMSMaxProfiles; ++p) ok = achievements->SaveProfileBinary(file, p) && ok;
  return chunk.EndChunk() && ok;
}

bool KL3GameRMS::LoadAchievements(util::MemoryReader& reader) {
  const uint32_t start = reader.m_Position;
  util::ChunkReader chunk(reader);
  uint32_t id = 0;
  uint32_t version = 0;
  const int32_t found = chunk.BeginChunkHeader(&id, &version, false);
  if (found == util::eChunkResult::Truncated) return false;
  if (found != util::eChunkResult::Found || id != kAchievementsChunk) {
    // A save written without achievements, or another chunk: not ours to read or skip.
    reader.m_Position = start;
    return true;
  }
  if (static_cast<uint64_t>(chunk.ChunkStart()) + chunk.ChunkLength() > reader.m_Size) return false;
  Achievements* achievements = GetAchievements();
  if (achievements && version <= kAchievementsChunkVersion) {
    // Past a damaged block the rest of the chunk cannot be placed; what was
    // read stays, and the records after the chunk are still read.
    bool ok = achievements->LoadBinary(reader);
    for (int32_t p = 0; ok && p < kRMSMaxProfiles; ++p) ok = achievements->LoadProfileBinary(reader, p);
    if (!ok || chunk.DistanceToEnd(reader.m_Position) > 0) KL3_LOG(MSG_ERROR, "Error reading achievements!");
  }
  return chunk.EndChunk();
}

void KL3GameRMS::Upload(int32_t /*serverTime*/) {
  if (!IsReady()) return;
  GetCurrentRecord()->SetServerCopyMode(true);
}

bool KL3GameRMS::LoadFromServer() {
  const float sound = GetSoundVolume();
  const float music = GetMusicVolume();
  const float voice = GetVoiceVolume();
  GetCurrentRecord()->SetServerCopyMode(true);
  KL3ServerCopy* server = KL3Utils::GetServerCopy();
  if (!server) return false;
  // The social client has already size-checked and unpacked the copy; it is
  // read here only as save data, and the checksum is tried on our own copy.
  uint32_t size = 0;
  const uint8_t* received = server->GetRMSData(&size);
  if (!received || size == 0) {
    KL3_LOG(MSG_ERROR, "There's no server RMS");
    return false;
  }
  util::MemoryReader image;
  image.m_Name = "server copy";
  image.m_Data = new uint8_t[size];
  std::memcpy(image.m_Data, received, size);
  image.m_Size = size;
  if (!VerifyChecksum(image)) {
    KL3_LOG(MSG_ERROR, "Invalid server save CRC32");
    return false;
  }
  const std::string local = GetSiblingName(".local");
  if (!FileExists(local) && FileExists(GetSavePath()) && !util::CopyFile(GetSavePath(), local)) {
    KL3_LOG(MSG_ERROR, "Unable to keep the local savegame as ", local);
  }
  Reset();
  m_Ready = 1;
  if (!LoadData(image)) {
    // The local file, untouched so far, comes back as it was.
    ReportError(eRMSError::ImageRefused);
    m_Reset = 1;
    Load();
    return false;
  }
  m_Reset = 0;
  KL3Save* record = GetCurrentRecord();
  record->MarkDirty();
  // The copy was saved its age before the server's time now; its timers catch up by that much.
  record->ShiftTimers(server->GetRemoteSaveAge());
  // The device keeps the volumes it has.
  SetSoundVolume(sound);
  SetMusicVolume(music);
  SetVoiceVolume(voice);
  return true;
}
