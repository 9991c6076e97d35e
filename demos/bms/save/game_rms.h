#pragma once
// The game's save store: the engine's store with seven player records, one
// per profile slot, kept in custom chunks after the engine's image: a time
// stamp, the engine achievements' profile data, the download queue and the
// product store once the application has a download manager, then the seven
// records as "UserData" texts.
//
// The store keeps the engine's answers for the older layout's magic and header
// size, the uncompressed file, the backup named by the path and "_", and
// volumes of 100; it writes the new layout. A save whose records do not load
// is as damaged as one with a bad checksum: the backup comes back, and the
// damaged file is kept under a dated name for the player or a support request.
// The message about it waits for the game's own window.

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "demos/bms/save/save.h"
#include "engine/app/game_rms.h"

class Achievements;
class DownloadSaveLink;

class KL3GameRMS : public GameRMS {
 public:
  static constexpr uint32_t kAchievementsChunk = 0x56484341u;  // "ACHV"
  static constexpr uint32_t kAchievementsChunkVersion = 1;

  KL3GameRMS();
  ~KL3GameRMS() override;

  // The engine's store when it is the game's; null otherwise.
  static KL3GameRMS* Instance();

  KL3Save* GetRecord(int32_t index);
  // The current profile's record; record 0 when no profile is current.
  KL3Save* GetCurrentRecord();

  void Load() override;
  void Save() override;
  // Save, answering whether the file was written.
  bool WriteSave();
  void ReportError(int32_t code) override;
  bool OnProfileAdded(int32_t index) override;
  bool LoadCustom(util::MemoryReader& reader) override;
  bool SaveCustom(util::AbstractFile& file) override;
  void OnProfileDeleted(int32_t index) override;
  bool IsNewFormat() override { return true; }
  bool KeepCorruptCopy() override { return true; }
  bool RecoverOnLoadFailure() override { return true; }
  bool RefuseSkippedProfiles() override { return true; }
  // B + "_" + the UTC date and time + ".crc", so one damage never replaces another's copy.
  std::string GetCorruptCopyName() override;
  // Remembered for the game's popup; nothing blocks the start-up.
  void ShowCorruptSaveDialog(bool recovered) override;
  // Whether a corrupt-save message waits, and whether it tells of a restore; taking it clears it.
  bool TakeCorruptSaveMessage(bool& recovered);
  // Whether the player is still to be told that the save does not reach the
  // disk (once, until a save gets through again), with the file and the
  // system's reason; taking it clears it.
  bool TakeWriteFailureMessage(std::string& failure);
  // The travellers' level wins that the file does not hold.
  std::string DescribeUnsavedProgress() override;

  void ResetCustomProfile(int32_t index);
  // A server copy of the image: only the mode is set, as the game's server
  // object takes no upload.
  void Upload(int32_t serverTime);
  // Replaces the save by the server object's copy once that copy passes the
  // image checksum and loads; otherwise the local save file is read again.
  // Always false without a server object.
  bool LoadFromServer();

  // The application's download queue, or null. The store is read before the
  // application makes its download manager, so the queue and product chunks
  // read until then are kept and handed over here; without a queue they are
  // written back as read, so a run without one loses neither.
  void AttachDownloads(DownloadSaveLink* link);

  int32_t m_Timestamp = 0;

 protected:
  // The application's achievements; without them nothing is written.
  virtual Achievements* GetAchievements();
  // The engine achievements' data, in one chunk between the time stamp and
  // the records. A save without the chunk loads with the achievements as they
  // are; a chunk that cannot be skipped gives false.
  virtual bool SaveAchievements(util::AbstractFile& file);
  virtual bool LoadAchievements(util::MemoryReader& reader);

 private:
  // Takes the chunks' frames at the reader's position (either may be absent).
  void TakeSavedChunks(util::MemoryReader& reader, bool keep);
  // Hands the kept frames to the queue and the product store.
  void ApplySavedChunks();

  std::array<std::unique_ptr<KL3Save>, kRMSMaxProfiles> m_Records;
  DownloadSaveLink* m_Downloads = nullptr;
  std::vector<uint8_t> m_SavedDownloads;
  std::vector<uint8_t> m_SavedPurchases;
  bool m_Saving = false;
  bool m_WriteFailed = false;
  // Since the save last reached the disk: whether the player was told.
  bool m_FailureTold = false;
  bool m_FailureMessage = false;
  // Per record, the levels won as the file holds them.
  std::array<std::set<int32_t>, kRMSMaxProfiles> m_WonOnDisk;
  void NoteWonOnDisk();
  // 0 none, 1 reset, 2 restored from the backup.
  int32_t m_CorruptMessage = 0;
};
