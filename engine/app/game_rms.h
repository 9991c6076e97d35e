#pragma once
// The save storage: one header of global options and seven player profiles,
// turned into one checksummed save image and kept on disk with a backup.
// Other parts add their data through chunk objects or by deriving the store.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/num/meta_factory.h"

namespace util {
class AbstractFile;
class MemoryFile;
class MemoryReader;
}  // namespace util

class GameRMS;

// The records are written to the image exactly as they lie in memory.
static_assert(std::endian::native == std::endian::little, "save records are little-endian");
static_assert(std::numeric_limits<float>::is_iec559, "save records hold IEEE floats");

// Bits of the header's option flags.
struct eRMSOption {
  enum Val : uint32_t {
    SYSTEMCURSOR_ON = 0x1,
    FULLSCREEN_ON = 0x2,
    HintsOn = 0x4,
    NOTIFICATION_ON = 0x8,
  };
};

// Bits of a profile's own flags.
struct eRMSProfileFlag {
  enum Val : uint32_t {
    Cheat = 0x1,
    FullScreen = 0x2,  // used only when the store has profile settings
  };
};

// Codes handed to GameRMS::ReportError.
struct eRMSError {
  enum Val : int32_t {
    ShortImage = 4,
    ImageRefused = 5,
    BadChecksum = 6,
    ImageEndsEarly = 9,
    TempFileNotOpened = 10,
    WriteFailed = 11,
    EmptyName = 12,
    NameTooLong = 13,
    BlankName = 14,
    NameInUse = 15,
  };
};

inline constexpr uint32_t kRMSTextSize = 250;  // name, language and location fields
inline constexpr int32_t kRMSMaxProfiles = 7;

struct GameRMSHeader {
  uint32_t m_Magic;
  uint32_t m_Version;
  uint8_t m_Reserved0[4];
  uint32_t m_Checksum;  // 0 in memory between saves
  uint32_t m_OptionFlags;
  uint8_t m_Reserved1[16];
  float m_SoundVolume;  // 0..100
  float m_MusicVolume;
  float m_VoiceVolume;
  char m_Language[kRMSTextSize];  // NUL-terminated
  uint8_t m_Reserved2[2];
  int32_t m_ProfileCount;  // 0..7
  int32_t m_CurrentProfile;
};
static_assert(sizeof(GameRMSHeader) == 308);
static_assert(offsetof(GameRMSHeader, m_Checksum) == 12);
static_assert(offsetof(GameRMSHeader, m_SoundVolume) == 36);
static_assert(offsetof(GameRMSHeader, m_Language) == 48);
static_assert(offsetof(GameRMSHeader, m_ProfileCount) == 300);
static_assert(offsetof(GameRMSHeader, m_CurrentProfile) == 304);

struct GameRMSEntry {
  int32_t m_First;
  int32_t m_Second;
  int32_t m_Third;
};

// Every field travels through save and load as bytes, unused ones included.
struct GameRMSProfile {
  static constexpr int32_t kEntryCount = 2000;

  char m_Name[kRMSTextSize];
  char m_Language[kRMSTextSize];  // the header's language when the profile was made
  char m_Location[kRMSTextSize];
  uint8_t m_Reserved0[2];
  GameRMSEntry m_Entries[kEntryCount];
  uint8_t m_Reserved1[12000];
  uint8_t m_Reserved2[4000];
  uint32_t m_Flags;  // eRMSProfileFlag
  uint8_t m_Reserved3[16];
};
static_assert(sizeof(GameRMSProfile) == 40772);
static_assert(offsetof(GameRMSProfile, m_Location) == 500);
static_assert(offsetof(GameRMSProfile, m_Entries) == 752);
static_assert(offsetof(GameRMSProfile, m_Reserved1) == 24752);
static_assert(offsetof(GameRMSProfile, m_Reserved2) == 36752);
static_assert(offsetof(GameRMSProfile, m_Flags) == 40752);

// The wrapper around a compressed image: this header, the zlib stream, then
// the trailer word.
struct GameRMSPackHeader {
  uint32_t m_Magic;
  uint32_t m_PackedHash;  // name hash of the compressed bytes
  uint32_t m_Method;      // 0 = zlib, the only one accepted
  uint8_t m_Reserved[12];
  uint32_t m_PackedSize;
  uint32_t m_ImageSize;
};
static_assert(sizeof(GameRMSPackHeader) == 32);
static_assert(offsetof(GameRMSPackHeader, m_PackedSize) == 24);

// Writes one chunk into each profile's block and/or one into the global block.
class GameRMSChunk {
 public:
  virtual ~GameRMSChunk() = default;
  // Called once on an object the chunk registry has just made.
  virtual void OnCreated() {}
  virtual void Unload() {}
  virtual bool HasProfileData() { return false; }
  // Must leave the reader at the end of this object's chunk.
  virtual void LoadProfile(util::MemoryReader& /*reader*/, int32_t /*index*/, uint32_t /*version*/) {}
  virtual bool SaveProfile(util::AbstractFile& /*file*/, int32_t /*index*/) { return true; }
  virtual bool HasGlobalData() { return false; }
  virtual void LoadGlobal(util::MemoryReader& /*reader*/, uint32_t /*version*/) {}
  virtual bool SaveGlobal(util::AbstractFile& /*file*/) { return true; }
  // Unique within a block.
  virtual uint32_t GetChunkID() = 0;
  virtual uint32_t GetVersion() { return 0; }
  // When false, GameRMS::Unload deletes the object.
  virtual bool IsExternallyOwned() { return false; }
  virtual void Reset() {}
  virtual void OnProfileAdded(int32_t /*index*/) {}
  virtual void OnProfileDeleted(int32_t /*index*/) {}
  virtual void OnProfileSelected(int32_t /*index*/) {}
};

using GameRMSChunkRegistry = num::NamedSet<num::MetaFactory0<GameRMSChunk>::MetaData*>;

// What the store asks of the application, the window handler and the string
// manager. They install their answers when they exist; until then every answer
// is empty and the message box shows nothing.
class GameRMSHost {
 public:
  virtual ~GameRMSHost() = default;
  // The application's store.
  virtual GameRMS* GetRMS() { return nullptr; }
  virtual std::string GetSaveFolder() { return {}; }
  virtual std::string GetSaveFileName() { return {}; }
  // Lower-case; a new profile whose name starts with it is a cheat profile.
  virtual std::string GetCheatProfilePrefix() { return {}; }
  // The localised text of a key, empty when the key is absent.
  virtual std::u16string GetString(const std::string& /*key*/) { return {}; }
  virtual void ShowMessageBox(const std::u16string& /*caption*/, const std::u16string& /*text*/) {}
  // Hands the language to the line-breaking rules.
  virtual void SetLanguageRules(const std::string& /*language*/) {}
};

// The host is not owned; null puts back the empty one.
void SetGameRMSHost(GameRMSHost* host);
GameRMSHost& GetGameRMSHost();

class GameRMS {
 public:
  static constexpr uint32_t kMagic = 0x56575346u;         // "FSWV"
  static constexpr uint32_t kVersion = 136;
  static constexpr uint32_t kLegacyMagic = 0x64666C74u;
  static constexpr uint32_t kLegacyVersion = 135;
  static constexpr uint32_t kBlockId = 0x56575343u;       // "CSWV"
  static constexpr uint32_t kPackMagic = 0x56574346u;     // "FCWV"
  static constexpr uint32_t kPackTrailer = 0x56574345u;   // "ECWV"
  static constexpr uint32_t kDefaultOptions = eRMSOption::FULLSCREEN_ON | eRMSOption::NOTIFICATION_ON;

  GameRMS();
  virtual ~GameRMS();
  GameRMS(const GameRMS&) = delete;
  GameRMS& operator=(const GameRMS&) = delete;

  virtual void Init() {}
  virtual void Unload();
  virtual void Load();
  virtual void Save();
  virtual void ReportError(int32_t /*code*/) {}
  virtual bool HasProfileSettings() { return false; }
  virtual bool AddProfile(const std::string& name, const std::string& language, const std::string& location);
  virtual bool ValidateProfileName(const std::string& name);
  virtual bool ValidateProfileNameW(const std::u16string& name);
  virtual bool SetCheatProfile(bool on);
  virtual bool CanSetCheatProfile() { return false; }
  virtual bool OnProfileAdded(int32_t /*index*/) { return true; }
  virtual void OnProfileSelected(int32_t /*index*/) {}
  // A derived store resets its own per-profile data here.
  virtual void OnProfileCleared(int32_t /*index*/) {}
  // The derived store's data after the global chunk block.
  virtual bool LoadCustom(util::MemoryReader& /*reader*/) { return true; }
  virtual bool SaveCustom(util::AbstractFile& /*file*/) { return true; }
  virtual void OnProfileDeleted(int32_t /*index*/) {}
  virtual void OnReset() {}
  // Kept for derived stores that count on the order of these operations.
  virtual void Reserved() {}
  virtual uint32_t GetLegacyMagic() { return kLegacyMagic; }
  virtual uint32_t GetLegacyVersion() { return kLegacyVersion; }
  // The new image layout; the engine writes the legacy one.
  virtual bool IsNewFormat() { return false; }
  virtual bool UseCompression() { return false; }
  virtual uint32_t GetCompressionMethod() { return 0; }
  virtual bool KeepBackup() { return true; }
  virtual bool KeepCorruptCopy() { return false; }
  virtual bool RecoverOnLoadFailure() { return false; }
  // A store that refuses an image with a profile that does not read, so the
  // backup (which may hold it whole) is tried first; only when that fails too
  // are the profiles that do read kept.
  virtual bool RefuseSkippedProfiles() { return false; }
  // Replaces `to` in one step; false when the rename failed.
  virtual bool RenameFile(const std::string& from, const std::string& to);
  virtual bool FileExists(const std::string& path);
  virtual std::string GetBackupName();
  // Where a damaged save is moved aside (B + ".crc").
  virtual std::string GetCorruptCopyName();
  virtual float GetDefaultMusicVolume() { return 100.0f; }
  virtual float GetDefaultSoundVolume() { return 100.0f; }
  virtual float GetDefaultVoiceVolume() { return 100.0f; }
  // A derived store's data at the end of each profile chunk.
  virtual bool LoadProfileCustom(util::MemoryReader& /*reader*/, int32_t /*index*/) { return true; }
  virtual bool SaveProfileCustom(util::AbstractFile& /*file*/, int32_t /*index*/) { return true; }
  virtual bool Inflate(util::MemoryReader& reader, const GameRMSPackHeader& header, const uint8_t* packed,
                       uint8_t* out);
  virtual bool Deflate(util::MemoryFile& image, GameRMSPackHeader& header, std::unique_ptr<uint8_t[]>& packed);
  virtual void ShowCorruptSaveDialog(bool recovered);
  // The message's title and text from the string manager, with built-in fallbacks.
  static void GetCorruptSaveTexts(bool recovered, std::u16string& title, std::u16string& text);
  // A file with a good checksum that could not be parsed.
  virtual void OnLoadFailed();

  static GameRMS* Instance();
  static constexpr uint32_t HeaderSize() { return sizeof(GameRMSHeader); }
  static constexpr uint32_t ProfileAreaSize() { return sizeof(GameRMSProfile) * kRMSMaxProfiles; }

  // Outside 0..count-1 a blank record, so an absent profile reads as an empty name.
  GameRMSProfile* GetProfile(int32_t index);
  // Null while not ready or when no profile is current.
  GameRMSProfile* GetCurrentProfile();
  bool IsLegacyImage() const { return m_LegacyImage != 0; }
  const char* GetLanguage() const { return m_Header.m_Language; }
  void SetLanguage(const std::string& name);
  bool IsFullScreen();
  void SetFullScreen(bool on);
  bool IsSystemCursor() const { return HasOption(eRMSOption::SYSTEMCURSOR_ON); }
  void SetSystemCursor(bool on) { SetOption(eRMSOption::SYSTEMCURSOR_ON, on); }
  bool IsHintsOn() const { return HasOption(eRMSOption::HintsOn); }
  void SetHintsOn(bool on) { SetOption(eRMSOption::HintsOn, on); }
  bool IsNotificationOn() const { return HasOption(eRMSOption::NOTIFICATION_ON); }
  void SetNotificationOn(bool on) { SetOption(eRMSOption::NOTIFICATION_ON, on); }
  float GetSoundVolume() const { return m_Header.m_SoundVolume; }
  float GetMusicVolume() const { return m_Header.m_MusicVolume; }
  float GetVoiceVolume() const { return m_Header.m_VoiceVolume; }
  void SetSoundVolume(float volume) { m_Header.m_SoundVolume = ClampVolume(volume); }
  void SetMusicVolume(float volume) { m_Header.m_MusicVolume = ClampVolume(volume); }
  void SetVoiceVolume(float volume) { m_Header.m_VoiceVolume = ClampVolume(volume); }
  bool IsCheatProfile();
  bool ProfileNameExists(const std::string& name, bool caseSensitive);
  bool ProfileNameExistsW(const std::u16string& name, bool caseSensitive);
  void SetProfile(int32_t index);
  void DeleteProfile(int32_t index);
  void Reset();

  // The save image.
  bool WriteImage(util::MemoryFile& file);
  bool UpdateChecksum(util::MemoryFile& file);
  bool VerifyChecksum(util::MemoryReader& reader);
  bool LoadData(util::MemoryReader& reader);
  bool WriteChunkBlock(util::AbstractFile& file, int32_t profile);
  bool LoadChunk(util::MemoryReader& reader, int32_t profile);
  bool WriteProfile(util::AbstractFile& file, int32_t index);
  bool ReadProfile(util::MemoryReader& reader, int32_t index, uint32_t recordSize);
  GameRMSChunk* FindChunk(uint32_t id, bool create);
  static GameRMSChunkRegistry& GetChunkRegistry();

  // The save file.
  bool CompressFile(util::MemoryFile& image);
  bool DecompressFile(util::MemoryReader& reader);
  bool RecoverFromBackup();

  bool IsReady() const { return m_Ready != 0; }
  bool IsReset() const { return m_Reset != 0; }
  // Why the last save did not reach the disk (the file and the system's
  // reason); empty once a save has been written.
  const std::string& GetWriteFailure() const { return m_WriteFailure; }
  // After a save that failed: one line telling what of the session is lost,
  // from when, and why; empty when the last save was written.
  std::string DescribeUnsaved();
  // The derived store's part of that line: what its records hold that the
  // file does not.
  virtual std::string DescribeUnsavedProgress() { return std::string(); }
  const std::string& GetSavePath() const { return m_SavePath; }
  // The save path without its extension, case kept, followed by the suffix.
  std::string GetSiblingName(std::string_view suffix) const;

  GameRMSHeader m_Header{};
  GameRMSProfile m_Profiles[kRMSMaxProfiles]{};
  std::string m_SaveFolder;
  std::string m_SavePath;
  uint8_t m_Ready = 0;
  uint8_t m_Unused = 0;  // nothing sets it
  uint8_t m_Recovering = 0;  // a store attempts at most one restore
  uint8_t m_Reset = 0;
  // Chunk objects in the order their chunks are written and told of changes.
  std::vector<GameRMSChunk*> m_Chunks;
  uint8_t m_LegacyImage = 1;
  // The file's indexes of the profiles the last image load skipped, in order.
  std::vector<int32_t> m_SkippedProfiles;
  // The last image load met its end inside a profile's record: nothing of the
  // derived store's data follows.
  bool m_ProfilesCutOff = false;
  std::string m_WriteFailure;
  // When this run last wrote the file (0: not yet).
  std::time_t m_LastWritten = 0;

 private:
  bool HasOption(uint32_t bit) const { return (m_Header.m_OptionFlags & bit) != 0; }
  void SetOption(uint32_t bit, bool on);
  static float ClampVolume(float volume);
  // Brings a count and current index read from outside into range, by the
  // rule of the legacy or the new layout.
  void ClampProfileIndexes(bool legacy);
  bool HasCurrentProfile() const;
  // Moves a damaged save out of the way so a later save cannot push it over the backup.
  void SetAsideDamagedFile();
  void DropCorruptCopy();
  // ASCII letters only, so the answer is the same under every locale.
  static bool EqualIgnoringCase(std::string_view a, std::string_view b);

  // Objects the chunk registry made while loading; they are not in m_Chunks.
  std::vector<std::unique_ptr<GameRMSChunk>> m_CreatedChunks;
  // Set during the load of a restored backup: the save file is then a copy of
  // the backup, which stays in place.
  bool m_InRestore = false;
  // The name the last damaged save was moved to.
  std::string m_CorruptCopy;
  // While set, an image with skipped profiles loads with the others.
  bool m_TakeReadableProfiles = false;
  // Loads the profiles of the set-aside damaged save that do read.
  bool LoadReadableProfiles();
  // A backup that failed to restore is kept beside the damaged save, before a
  // later save could put the current save over it.
  void SetAsideDamagedBackup(const std::string& backup);
};
