// The store's save image: the legacy flat layout and the new chunked one, the
// checksum that guards both, and the chunk blocks of the chunk objects.
#include <algorithm>
#include <cstring>

#include "engine/app/game_rms.h"
#include "engine/num/hash.h"
#include "engine/util/byte_order.h"
#include "engine/util/chunk_stream.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"

namespace {

constexpr uint32_t kProfileSize = sizeof(GameRMSProfile);
// Where the checksum field sits in each layout.
constexpr uint32_t kNewChecksumOffset = 8 + offsetof(GameRMSHeader, m_Checksum);
// The legacy image starts with the header itself, while the new one puts two 32-bit sizes before
// it; that accounts for the 8 in the offset above.
constexpr uint32_t kLegacyChecksumOffset = offsetof(GameRMSHeader, m_Checksum);

// Goes through a byte buffer so the image has the same little-endian words on any machine.
bool WriteU32(util::AbstractFile& file, uint32_t value) {
  uint8_t bytes[4];
  util::StoreU32LE(bytes, value);
  return file.Write(bytes, 4);
}

bool ReadU32(util::MemoryReader& reader, uint32_t& value) {
  uint8_t bytes[4];
  if (!reader.Read(bytes, 4)) return false;
  value = util::LoadU32LE(bytes);
  return true;
}

// The test keeps the unsigned subtraction from wrapping: size 10 and position 12 give 0, not
// 4294967294.
uint32_t BytesLeft(const util::MemoryReader& reader) {
  return reader.m_Position < reader.m_Size ? reader.m_Size - reader.m_Position : 0;
}

// Whatever a damaged image held, the texts end inside their fields.
void TerminateTexts(GameRMSProfile& profile) {
  profile.m_Name[kRMSTextSize - 1] = '\0';
  profile.m_Language[kRMSTextSize - 1] = '\0';
  profile.m_Location[kRMSTextSize - 1] = '\0';
}

}  // namespace

// The new layout is header size, profile record size, header, then one chunk per profile; the
// legacy one is the header followed by the flat profile area. Both end with the global chunk block
// and the custom data. The checksum is not computed here, so UpdateChecksum has to run on the
// finished image.
bool GameRMS::WriteImage(util::MemoryFile& file) {
  bool ok = true;
  if (IsNewFormat()) {
    ok = WriteU32(file, HeaderSize()) && WriteU32(file, kProfileSize);
    // Magic and version must be set before the header is written, because LoadData refuses a
    // chunked image in which either differs.
    m_Header.m_Magic = kMagic;
    m_Header.m_Version = kVersion;
    ok = ok && file.Write(&m_Header, sizeof(m_Header));
    const int32_t count = std::clamp(m_Header.m_ProfileCount, 0, kRMSMaxProfiles);
    for (int32_t i = 0; ok && i < count; ++i) {
      // The chunk around each profile records its length, which lets LoadData step over one that
      // fails to load and go on with the next.
      util::ChunkWriter chunk(file);
      ok = chunk.BeginChunk() && WriteProfile(file, i) && chunk.EndChunk();
    }
  } else {
    ClampProfileIndexes(true);
    ok = file.Write(&m_Header, sizeof(m_Header)) && file.Write(m_Profiles, ProfileAreaSize());
  }
  // LoadData reads the global block and the custom data in this same order, so a change here needs
  // the same change there.
  ok = ok && WriteChunkBlock(file, -1) && SaveCustom(file);
  if (!ok) ReportError(eRMSError::WriteFailed);
  return ok;
}

bool GameRMS::WriteProfile(util::AbstractFile& file, int32_t index) {
  const bool ok = file.Write(&m_Profiles[index], kProfileSize) && WriteChunkBlock(file, index) &&
                  SaveProfileCustom(file, index);
  if (!ok) ReportError(eRMSError::WriteFailed);
  return ok;
}

// Writes one outer block holding an inner chunk per object, tagged with the object's id and
// version. A negative profile selects the global data, otherwise it is the index of the profile to
// save. The outer block is written even when no object has anything to store.
bool GameRMS::WriteChunkBlock(util::AbstractFile& file, int32_t profile) {
  util::ChunkWriter block(file);
  if (!block.BeginChunkWithIdVersion(kBlockId, 0)) return false;
  for (GameRMSChunk* chunk : m_Chunks) {
    // An object without data of this kind leaves no inner chunk, so on loading it gets no call for
    // that block.
    if (!(profile < 0 ? chunk->HasGlobalData() : chunk->HasProfileData())) continue;
    util::ChunkWriter inner(file);
    if (!inner.BeginChunkWithIdVersion(chunk->GetChunkID(), chunk->GetVersion())) return false;
    if (!(profile < 0 ? chunk->SaveGlobal(file) : chunk->SaveProfile(file, profile))) return false;
    if (!inner.EndChunk()) return false;
  }
  return block.EndChunk();
}

// Hashes the whole image with the checksum field set to zero, then stores the result in that
// field. Call it last: a byte changed or appended afterwards makes VerifyChecksum fail.
bool GameRMS::UpdateChecksum(util::MemoryFile& file) {
  const uint32_t offset = IsNewFormat() ? kNewChecksumOffset : kLegacyChecksumOffset;
  const uint32_t size = file.Size();
  if (size < offset + 4 || file.Data() == nullptr) return false;
  if (!file.SetPos(offset) || !WriteU32(file, 0)) return false;
  const uint32_t hash = num::HashBuffer(file.Data(), size);
  const bool ok = file.SetPos(offset) && WriteU32(file, hash);
  // Leaves the position at the end of the image again, not just behind the checksum field.
  file.SetPos(size);
  return ok;
}

// Finds the layout by its magic, at byte 8 for the new one and byte 0 for the legacy one, then
// repeats the hash of UpdateChecksum. The read position does not move.
bool GameRMS::VerifyChecksum(util::MemoryReader& reader) {
  // At least 12 bytes are needed because the word at byte 8 is read next.
  if (reader.m_Size <= 11 || reader.m_Data == nullptr) return false;
  uint8_t* data = reader.m_Data;
  uint32_t offset = kNewChecksumOffset;
  if (util::LoadU32LE(data + 8) != kMagic) {
    if (util::LoadU32LE(data) != GetLegacyMagic()) return false;
    offset = kLegacyChecksumOffset;
  }
  if (reader.m_Size < offset + 4) return false;
  const uint32_t stored = util::LoadU32LE(data + offset);
  // The hash was taken with this field at zero, so it must be zero here too. The reader's buffer
  // itself is changed and stays so: a header loaded from it later has checksum 0.
  util::StoreU32LE(data + offset, 0);
  return num::HashBuffer(data, reader.m_Size) == stored;
}

// The first three words decide the layout: the legacy magic in word 0, or the new magic in word 2
// if this store uses the new format. A legacy image is accepted in either case. Members are
// overwritten while reading, so after a false return they may hold part of the refused image.
bool GameRMS::LoadData(util::MemoryReader& reader) {
  if (reader.m_Size < 12) {
    ReportError(eRMSError::ShortImage);
    return false;
  }
  if (BytesLeft(reader) < 12) {
    reader.m_Position = reader.m_Size;
    ReportError(eRMSError::ImageEndsEarly);
    return false;
  }
  uint32_t w0 = 0, w1 = 0, w2 = 0;
  ReadU32(reader, w0);
  ReadU32(reader, w1);
  ReadU32(reader, w2);

  if (w0 == GetLegacyMagic()) {
    m_LegacyImage = 1;
    // In this layout the words just read are the start of the header, so reading begins again at
    // byte 0. The new layout goes back to byte 8, behind its two sizes.
    reader.m_Position = 0;
    if (!reader.Read(&m_Header, sizeof(m_Header))) {
      ReportError(eRMSError::ImageEndsEarly);
      return false;
    }
    if (m_Header.m_Version != GetLegacyVersion() || m_Header.m_Magic != GetLegacyMagic()) {
      ReportError(eRMSError::ImageRefused);
      return false;
    }
    if (!reader.Read(m_Profiles, ProfileAreaSize())) {
      ReportError(eRMSError::ImageRefused);
      return false;
    }
    for (GameRMSProfile& profile : m_Profiles) TerminateTexts(profile);
    ClampProfileIndexes(true);
  } else if (w2 == kMagic && IsNewFormat()) {
    m_LegacyImage = 0;
    reader.m_Position = 8;
    // A newer writer may have grown the header; what we do not know is skipped.
    const uint32_t headerSize = w0;
    const uint32_t recordSize = w1;
    if (!reader.Read(&m_Header, std::min<uint32_t>(headerSize, sizeof(m_Header)))) {
      ReportError(eRMSError::ImageEndsEarly);
      return false;
    }
    if (headerSize > sizeof(m_Header)) reader.Skip(headerSize - sizeof(m_Header));
    if (m_Header.m_Version != kVersion || m_Header.m_Magic != kMagic) {
      ReportError(eRMSError::ImageRefused);
      return false;
    }
    int32_t loaded = 0;
    int32_t failed = 0;
    m_SkippedProfiles.clear();
    m_ProfilesCutOff = false;
    const int32_t count = m_Header.m_ProfileCount;
    for (int32_t j = 0; j < count; ++j) {
      util::ChunkReader chunk(reader);
      const int32_t found = chunk.BeginChunk();
      if (found == util::eChunkResult::Truncated) {
        ReportError(eRMSError::ImageEndsEarly);
        return false;
      }
      // Without a chunk the record is read from the position all the same.
      const bool hasChunk = found == util::eChunkResult::Found;
      // The limit counts loaded profiles, not records, so a skipped one uses up no slot. An extra
      // record can be passed over only if a chunk gives its length; without one the start of the
      // following data is unknown.
      if (loaded >= kRMSMaxProfiles) {
        if (!hasChunk) {
          ReportError(eRMSError::ImageRefused);
          return false;
        }
        chunk.EndChunk();
        KL3_LOG(MSG_ERROR, "Too many profiles to load (", j, " vs ", kRMSMaxProfiles,
                "); discarding extra profile!!");
        continue;
      }
      // Readable profiles are packed without gaps: if record 1 of 0 to 2 fails, record 2 goes into
      // slot 1, over whatever the failed read left there.
      if (ReadProfile(reader, loaded, recordSize)) {
        ++loaded;
        continue;
      }
      if (!hasChunk) {
        ReportError(eRMSError::ImageEndsEarly);
        return false;
      }
      // The sum is made in 64 bits because a damaged length could wrap it: 0xFFFFFFF0 + 0x20 is
      // 0x10 in 32 bits and would seem to fit.
      if (static_cast<uint64_t>(chunk.ChunkStart()) + chunk.ChunkLength() > reader.m_Size) {
        // The image ends inside this record: the skip stops at that end, and
        // neither this traveller nor any after it can be read.
        reader.m_Position = reader.m_Size;
        m_ProfilesCutOff = true;
        KL3_LOG(MSG_WARNING, "Profile ", j, " runs past the end of the savegame; it and the ", count - j - 1,
                " after it are skipped");
        // With 5 records and a cut in record 3, indexes 3 and 4 are listed and failed grows by 2.
        for (int32_t k = j; k < count; ++k) m_SkippedProfiles.push_back(k);
        failed += count - j;
        break;
      }
      chunk.EndChunk();
      KL3_LOG(MSG_WARNING, "Skipping profile ", j, " because it failed to load!!");
      m_SkippedProfiles.push_back(j);
      ++failed;
    }
    // One failure is enough to refuse the image when nothing loaded, or when the store refuses
    // skipped profiles and m_TakeReadableProfiles is not set. An image with no profiles has no
    // failures and passes. On refusal m_SkippedProfiles keeps its entries.
    if (failed >= 1 && (loaded == 0 || (RefuseSkippedProfiles() && !m_TakeReadableProfiles))) {
      ReportError(eRMSError::ImageRefused);
      return false;
    }
    // The current profile stays the same traveller when one before it was skipped.
    int32_t& current = m_Header.m_CurrentProfile;
    // With current 3 and records 1 and 4 skipped, one lies before it and current becomes 2. If the
    // current record was itself skipped, the index then points at the next one that loaded.
    const int32_t before = static_cast<int32_t>(
        std::count_if(m_SkippedProfiles.begin(), m_SkippedProfiles.end(), [current](int32_t j) { return j < current; }));
    current -= before;
    m_Header.m_ProfileCount = loaded;
    ClampProfileIndexes(false);
  } else {
    ReportError(eRMSError::ImageRefused);
    return false;
  }
  m_Header.m_Language[kRMSTextSize - 1] = '\0';

  if (!LoadChunk(reader, -1) || !LoadCustom(reader)) {
    ReportError(eRMSError::ImageRefused);
    return false;
  }
  return true;
}

// Reads the record, its chunk block and its custom data in the order WriteProfile wrote them. A
// false return does not restore the slot.
bool GameRMS::ReadProfile(util::MemoryReader& reader, int32_t index, uint32_t recordSize) {
  GameRMSProfile& profile = m_Profiles[index];
  // A smaller record fills the start and leaves the rest as it was; a larger
  // one's tail belongs to a newer writer and is skipped.
  if (!reader.Read(&profile, std::min(recordSize, kProfileSize))) {
    ReportError(eRMSError::ImageEndsEarly);
    return false;
  }
  if (recordSize > kProfileSize) reader.Skip(recordSize - kProfileSize);
  TerminateTexts(profile);
  if (LoadChunk(reader, index) && LoadProfileCustom(reader, index)) return true;
  ReportError(eRMSError::ImageRefused);
  return false;
}

// Reads what WriteChunkBlock wrote, with the same meaning of a negative profile. A missing block
// counts as success; a truncated block or an unreadable inner header does not.
bool GameRMS::LoadChunk(util::MemoryReader& reader, int32_t profile) {
  util::ChunkReader block(reader);
  uint32_t version = 0;
  switch (block.BeginChunkWithId(kBlockId, version, false)) {
    case util::eChunkResult::Truncated:
      return false;
    case util::eChunkResult::NotFound:
      return true;
    case util::eChunkResult::Other:
      // Not ours: leave it to whoever reads next.
      block.RewindChunk();
      return true;
    default:
      break;
  }
  std::vector<uint32_t> seen;
  while (block.DistanceToEnd(reader.m_Position) < 0) {
    util::ChunkReader inner(reader);
    uint32_t id = 0;
    uint32_t chunkVersion = 0;
    const int32_t found = inner.BeginChunkHeader(&id, &chunkVersion, false);
    // Inside the block a foreign chunk is stepped over, whereas a foreign chunk in place of the
    // block is rewound for the next reader.
    if (found == util::eChunkResult::Other) {
      inner.EndChunk();
      continue;
    }
    if (found != util::eChunkResult::Found) return false;
    // The first chunk with an id wins: for ids 7, 9, 7 the third is skipped.
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
      KL3_LOG(MSG_ERROR, "Duplicate chunk data found, ID: ", id);
      inner.EndChunk();
      continue;
    }
    seen.push_back(id);
    GameRMSChunk* chunk = FindChunk(id, true);
    // An id nobody can handle costs only its own data; the rest of the block still loads.
    if (!chunk) {
      inner.EndChunk();
      continue;
    }
    if (profile < 0) chunk->LoadGlobal(reader, chunkVersion);
    else chunk->LoadProfile(reader, profile, chunkVersion);
    // An object that did not move past its chunk's start would have us read it forever.
    if (reader.m_Position <= inner.ChunkStart()) inner.EndChunk();
  }
  return true;
}

// Searches the present objects first and, if create is set, asks the registry to make one. With
// create false a miss gives null without a log entry.
GameRMSChunk* GameRMS::FindChunk(uint32_t id, bool create) {
  for (GameRMSChunk* chunk : m_Chunks) {
    if (chunk->GetChunkID() == id) return chunk;
  }
  if (!create) return nullptr;
  const auto* kind = GetChunkRegistry().Find(id);
  // A kind may have no create function, or that function may return null; both cases end as an
  // unknown id.
  if (kind && kind->m_Create) {
    if (GameRMSChunk* made = kind->m_Create()) {
      made->OnCreated();
      m_CreatedChunks.emplace_back(made);
      return made;
    }
  }
  KL3_LOG(MSG_ERROR, "Unknown data chunk ID detected: ", id);
  return nullptr;
}

// The registry is built on the first call, so code that runs during static initialisation can
// already use it.
GameRMSChunkRegistry& GameRMS::GetChunkRegistry() {
  // Keyed by chunk id; owns its records, ignores case, logs no duplicates.
  static GameRMSChunkRegistry registry;
  return registry;
}
