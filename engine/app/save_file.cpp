// The store's file: the compressed wrapper, the backup, the corrupt copy and the
// restore from the backup.
//
// A save never puts the previous save at risk: the new image is written to the
// temporary file and forced to the disk first; only then does the old save get
// a second name as the backup, and the temporary file is renamed over it in one
// step. At every moment the save path holds a complete save, old or new.
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/app/game_rms.h"
#include "engine/num/hash.h"
#include "engine/platform/system/durable_file.h"
#include "engine/util/byte_order.h"
#include "engine/util/disk.h"
#include "engine/util/file_io.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/archive_format.h"

namespace {

constexpr uint32_t kPackHeaderSize = sizeof(GameRMSPackHeader);
constexpr uint32_t kPackTrailerSize = 4;
// Seven profiles and their chunks stay far below this; a wrapper that claims
// more is damaged or made up, and must not cost us the allocation.
constexpr uint32_t kMaxImageSize = 64u << 20;

struct eSaveRead {
  enum Val : int32_t { Missing, Read, Unreadable };
};

// The whole file into an owned buffer, one spare byte after it.
eSaveRead::Val ReadSaveFile(const std::string& path, util::MemoryReader& reader) {
  if (!util::FileExists(path)) return eSaveRead::Missing;
  util::FileIO file;
  if (!file.Open(path, util::eFileFlags::Flag40 | util::eFileFlags::Flag80 | util::eFileFlags::Binary |
                           util::eFileFlags::Read)) {
    return eSaveRead::Missing;
  }
  const uint32_t size = file.Size();
  uint8_t* data = new (std::nothrow) uint8_t[static_cast<size_t>(size) + 1];
  if (!data) return eSaveRead::Unreadable;
  data[size] = 0;
  if (!file.Read(data, size)) {
    delete[] data;
    return eSaveRead::Unreadable;
  }
  reader.Clear();
  reader.m_Name = path;
  reader.m_Data = data;
  reader.m_Size = size;
  reader.m_Position = 0;
  reader.m_OwnsData = true;
  return eSaveRead::Read;
}

// A second name for the file; a copy where the file system cannot link. The
// original stays in place either way.
bool KeepCopy(const std::string& path, const std::string& copy) {
  if (platform::LinkFile(path, copy)) return true;
  util::DeleteFile(copy);
  return util::CopyFile(path, copy);
}

}  // namespace

bool GameRMS::RenameFile(const std::string& from, const std::string& to) {
  // rename replaces the target in one step; deleting it first would open a gap.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool GameRMS::FileExists(const std::string& path) { return util::FileExists(path); }

std::string GameRMS::GetBackupName() { return m_SavePath + "_"; }

std::string GameRMS::GetCorruptCopyName() { return GetSiblingName(".crc"); }

std::string GameRMS::GetSiblingName(std::string_view suffix) const {
  // Only a dot in the file name counts, and the case is kept: the folder may
  // hold capitals and dots of its own.
  const size_t slash = m_SavePath.find_last_of("/\\");
  const size_t dot = m_SavePath.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  std::string name = hasExtension ? m_SavePath.substr(0, dot) : m_SavePath;
  name += suffix;
  return name;
}

void GameRMS::Save() {
  if (!m_Ready) return;
  util::MemoryFile image;
  image.Open(std::string(), 0);
  // A half-built image must not replace a good save; WriteImage has reported it.
  if (!WriteImage(image)) {
    KL3_LOG(MSG_ERROR, "Savegame not written, the image could not be built: ", m_SavePath);
    m_WriteFailure = m_SavePath + ": the save image could not be built";
    return;
  }
  UpdateChecksum(image);
  if (UseCompression() && !CompressFile(image)) {
    m_WriteFailure = m_SavePath + ": the save image could not be packed";
    return;
  }

  const std::string temp = GetSiblingName(".tmp");
  const platform::eDurableWrite::Val written = platform::WriteFileDurably(temp, image.Data(), image.Size());
  const int error = errno;
  image.Close();
  if (written != platform::eDurableWrite::Written) {
    const bool opened = written != platform::eDurableWrite::NotOpened;
    m_WriteFailure = temp + ": " + std::strerror(error);
    ReportError(opened ? eRMSError::WriteFailed : eRMSError::TempFileNotOpened);
    KL3_LOG(MSG_ERROR, opened ? "Unable to write the savegame: " : "Unable to create the savegame: ", m_WriteFailure);
    if (opened) util::DeleteFile(temp);
    return;
  }

  const bool movingToNewLayout = m_LegacyImage && IsNewFormat();
  if (FileExists(m_SavePath)) {
    // A legacy save is kept once under its own name and makes no backup that time.
    const std::string copy = movingToNewLayout ? GetSiblingName(".old") : (KeepBackup() ? GetBackupName() : "");
    if (!copy.empty() && !KeepCopy(m_SavePath, copy)) {
      KL3_LOG(MSG_WARNING, "Unable to keep the previous savegame as ", copy);
    }
  }
  if (!RenameFile(temp, m_SavePath)) {
    m_WriteFailure = m_SavePath + ": " + std::strerror(errno);
    ReportError(eRMSError::WriteFailed);
    KL3_LOG(MSG_ERROR, "Unable to replace the savegame: ", m_WriteFailure);
    return;
  }
  platform::SyncDirectoryOf(m_SavePath);
  m_WriteFailure.clear();
  m_LastWritten = std::time(nullptr);
  if (movingToNewLayout) m_LegacyImage = 0;
}

void GameRMS::Load() {
  Reset();
  util::MemoryReader reader;
  const eSaveRead::Val read = ReadSaveFile(m_SavePath, reader);
  bool usable = read == eSaveRead::Read;
  if (usable && reader.m_Size > 4 && util::LoadU32LE(reader.m_Data) == kPackMagic) usable = DecompressFile(reader);
  if (usable && VerifyChecksum(reader)) {
    m_Ready = 1;
    const bool loaded = LoadData(reader);
    m_Reset = loaded ? 0 : 1;
    if (!loaded) OnLoadFailed();
    return;
  }
  reader.Clear();
  if (read == eSaveRead::Missing) {
    KL3_LOG(MSG_ERROR, "Savegame doesn't exist. Recreating!: ", m_SavePath);
  } else {
    // A wrapper that cannot be undone is as damaged as a bad checksum: treating
    // it as missing would let the next save push it over the good backup.
    ReportError(eRMSError::BadChecksum);
    KL3_LOG(MSG_ERROR, "Invalid CRC32! Trying to restore from backup");
    SetAsideDamagedFile();
    if (KeepBackup() && RecoverFromBackup()) {
      DropCorruptCopy();
      return;
    }
  }
  Reset();
  // Writes only when an earlier load (or a failed restore) left the store ready.
  Save();
  m_Ready = 1;
  m_Reset = 1;
}

void GameRMS::SetAsideDamagedFile() {
  if (m_InRestore) {
    // A copy of the backup, which stays where it is.
    util::DeleteFile(m_SavePath);
    return;
  }
  m_CorruptCopy = GetCorruptCopyName();
  if (!RenameFile(m_SavePath, m_CorruptCopy)) {
    KL3_LOG(MSG_ERROR, "Unable to keep the damaged savegame as ", m_CorruptCopy);
  }
}

void GameRMS::DropCorruptCopy() {
  if (!KeepCorruptCopy() && !m_CorruptCopy.empty()) util::DeleteFile(m_CorruptCopy);
}

bool GameRMS::RecoverFromBackup() {
  const std::string backup = GetBackupName();
  if (backup.empty() || EqualIgnoringCase(backup, m_SavePath)) return false;
  if (!FileExists(backup)) {
    KL3_LOG(MSG_ERROR, "Cannot find backup file");
    if (!m_Recovering) ShowCorruptSaveDialog(false);
    return false;
  }
  if (m_Recovering) return false;
  m_Recovering = 1;
  // The backup keeps its name while its copy is loaded, so a failed restore loses nothing.
  if (!KeepCopy(backup, m_SavePath)) {
    KL3_LOG(MSG_ERROR, "Restoring savegame from backup failed");
    ShowCorruptSaveDialog(false);
    return false;
  }
  m_InRestore = true;
  Load();
  m_InRestore = false;
  if (!m_Reset) {
    KL3_LOG(MSG_ERROR, "Savegame successfully restored from backup");
    ShowCorruptSaveDialog(true);
    m_Reset = 0;
    return true;
  }
  KL3_LOG(MSG_ERROR, "Restoring savegame from backup failed");
  SetAsideDamagedBackup(backup);
  ShowCorruptSaveDialog(false);
  return false;
}

void GameRMS::SetAsideDamagedBackup(const std::string& backup) {
  if (!KeepCorruptCopy()) return;
  std::string copy = GetCorruptCopyName();
  constexpr std::string_view kCrc = ".crc";
  if (copy.size() >= kCrc.size() && copy.compare(copy.size() - kCrc.size(), kCrc.size(), kCrc) == 0) {
    copy.resize(copy.size() - kCrc.size());
  }
  copy += "_backup.crc";
  if (!RenameFile(backup, copy)) KL3_LOG(MSG_ERROR, "Unable to keep the damaged backup as ", copy);
}

void GameRMS::OnLoadFailed() {
  const bool skipped = !m_SkippedProfiles.empty();
  Reset();
  // It passed its checksum, but it is no good to us: keep it from becoming the
  // backup. A restored copy that fails too is dropped; the backup stays.
  SetAsideDamagedFile();
  if (m_InRestore) return;
  if (RecoverOnLoadFailure() && RecoverFromBackup()) {
    m_Reset = 0;
    DropCorruptCopy();
    return;
  }
  // No backup to bring back: the travellers that do read are better than none.
  if (skipped && RefuseSkippedProfiles() && LoadReadableProfiles()) m_Reset = 0;
}

bool GameRMS::LoadReadableProfiles() {
  util::MemoryReader reader;
  if (m_CorruptCopy.empty() || ReadSaveFile(m_CorruptCopy, reader) != eSaveRead::Read) return false;
  if (reader.m_Size > 4 && util::LoadU32LE(reader.m_Data) == kPackMagic && !DecompressFile(reader)) return false;
  if (!VerifyChecksum(reader)) return false;
  Reset();
  m_TakeReadableProfiles = true;
  const bool loaded = LoadData(reader);
  m_TakeReadableProfiles = false;
  if (!loaded) {
    Reset();
    return false;
  }
  KL3_LOG(MSG_ERROR, "Savegame kept without the ", m_SkippedProfiles.size(),
          " profile(s) that do not load; the damaged file stays as ", m_CorruptCopy);
  m_Ready = 1;
  return true;
}

std::string GameRMS::DescribeUnsaved() {
  if (m_WriteFailure.empty()) return std::string();
  std::string since = "this session";
  if (m_LastWritten != 0) {
    std::tm parts{};
    char stamp[32] = {};
    if (gmtime_r(&m_LastWritten, &parts) && std::strftime(stamp, sizeof stamp, "%H:%M:%S UTC", &parts) > 0) {
      since = std::string("since ") + stamp;
    }
  }
  const std::string lost = DescribeUnsavedProgress();
  return "The progress of " + since + " was not saved (" + m_WriteFailure + ")" + (lost.empty() ? "" : ": " + lost);
}

void GameRMS::GetCorruptSaveTexts(bool recovered, std::u16string& title, std::u16string& text) {
  GameRMSHost& host = GetGameRMSHost();
  title.clear();
  text.clear();
  if (recovered) {
    title = host.GetString("CORRUPT_SAVE_RECOVERED_HEADER");
    text = host.GetString("CORRUPT_SAVE_RECOVERED_MSG");
  }
  if (title.empty()) title = host.GetString("CORRUPT_SAVE_HEADER");
  if (text.empty()) text = host.GetString("CORRUPT_SAVE_MSG");
  if (title.empty()) title = u"Saved Game Corrupted";
  if (text.empty()) {
    text = recovered ? u"Your profile has been corrupted and successfully restored from backup."
                     : u"Your profile has been corrupted, and is being reset.";
  }
}

void GameRMS::ShowCorruptSaveDialog(bool recovered) {
  std::u16string title;
  std::u16string text;
  GetCorruptSaveTexts(recovered, title, text);
  GetGameRMSHost().ShowMessageBox(title, text);
}

bool GameRMS::CompressFile(util::MemoryFile& image) {
  GameRMSPackHeader header{};
  header.m_Magic = kPackMagic;
  header.m_Method = GetCompressionMethod();
  header.m_ImageSize = image.Size();
  std::unique_ptr<uint8_t[]> packed;
  if (!Deflate(image, header, packed)) {
    KL3_LOG(MSG_ERROR, "Failed to compress save file!!");
    return false;
  }
  util::MemoryFile wrapped;
  wrapped.Open(std::string(), 0);
  if (!wrapped.Write(&header, kPackHeaderSize)) {
    KL3_LOG(MSG_ERROR, "Failed to prepare compressed header!!");
    return false;
  }
  if (!wrapped.Write(packed.get(), header.m_PackedSize)) {
    KL3_LOG(MSG_ERROR, "Failed to prepare compressed data!!");
    return false;
  }
  uint8_t trailer[kPackTrailerSize];
  util::StoreU32LE(trailer, kPackTrailer);
  if (!wrapped.Write(trailer, kPackTrailerSize)) {
    KL3_LOG(MSG_ERROR, "Failed to set EOF after compressed data!!");
    return false;
  }
  wrapped.SetPos(0);
  if (!image.FromFile(wrapped)) {
    KL3_LOG(MSG_ERROR, "Failed to write compressed file info!!");
    return false;
  }
  return true;
}

bool GameRMS::Deflate(util::MemoryFile& image, GameRMSPackHeader& header, std::unique_ptr<uint8_t[]>& packed) {
  if (header.m_Method != 0) return false;
  uint32_t size = 0;
  uint32_t hash = 0;
  if (!image.Compress(size, packed, hash)) return false;
  header.m_PackedHash = hash;
  header.m_PackedSize = size;
  return true;
}

bool GameRMS::DecompressFile(util::MemoryReader& reader) {
  if (reader.m_Size < kPackHeaderSize || reader.m_Data == nullptr) {
    KL3_LOG(MSG_ERROR, "Invalid compressed file size!!");
    return false;
  }
  GameRMSPackHeader header;
  std::memcpy(&header, reader.m_Data, kPackHeaderSize);
  reader.m_Position = kPackHeaderSize;
  if (header.m_Magic != kPackMagic) {
    KL3_LOG(MSG_ERROR, "Invalid compressed file magic number!!");
    return false;
  }
  if (static_cast<uint64_t>(reader.m_Size) !=
      static_cast<uint64_t>(header.m_PackedSize) + kPackHeaderSize + kPackTrailerSize) {
    KL3_LOG(MSG_ERROR, "Unexpected compressed file size!!");
    return false;
  }
  if (header.m_PackedSize == 0 || header.m_ImageSize == 0) return false;
  const uint8_t* packed = reader.m_Data + kPackHeaderSize;
  if (num::HashBuffer(packed, header.m_PackedSize) != header.m_PackedHash) {
    KL3_LOG(MSG_ERROR, "Invalid compressed file checksum!!");
    return false;
  }
  // The hash guards against damage, not against a made-up header: anyone can
  // compute it, so the size is checked against what the bytes can inflate to.
  if (header.m_ImageSize > kMaxImageSize || header.m_ImageSize > vfs::MaxUnpackedSize(header.m_PackedSize)) {
    KL3_LOG(MSG_ERROR, "Invalid uncompressed file size!!");
    return false;
  }
  uint8_t* image = new (std::nothrow) uint8_t[header.m_ImageSize];
  if (!image || !Inflate(reader, header, packed, image)) {
    KL3_LOG(MSG_ERROR, "Failed to uncompress data!!");
    delete[] image;
    return false;
  }
  if (reader.m_OwnsData) delete[] reader.m_Data;
  reader.m_Data = image;
  reader.m_Size = header.m_ImageSize;
  reader.m_Position = 0;
  reader.m_OwnsData = true;
  return true;
}

bool GameRMS::Inflate(util::MemoryReader& /*reader*/, const GameRMSPackHeader& header, const uint8_t* packed,
                      uint8_t* out) {
  if (header.m_Method != 0) return false;
  uLongf length = header.m_ImageSize;
  // Anything but exactly the announced length means the wrapper lies about its image.
  return uncompress(out, &length, packed, header.m_PackedSize) == Z_OK && length == header.m_ImageSize;
}
