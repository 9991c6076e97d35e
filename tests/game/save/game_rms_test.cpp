// The game's save store: its records after the engine's image, a save file
// of the earlier text form, profiles added and deleted, custom data cut short,
// and the server-copy mode with no server to hand a copy to.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "demos/bms/save/game_rms.h"
#include "engine/app/download_save_link.h"
#include "engine/util/chunk_stream.h"
#include "engine/web/download_base.h"
#include "engine/web/download_file_data.h"
#include "engine/web/ios_iap.h"
#include "tests/game/save/save_support.h"
#include "tests/util/temp_dir.h"

namespace {

using kl3test::RecordBytes;
using kl3test::SaveTest;


// Drives the game's save store through files in a test folder and through images held in memory. A
// typical test fills profiles, saves, changes bytes on disk if it is about damage, and calls
// NewStore to read the files again as a restart would. Two saves in a row are needed wherever a
// backup is wanted, because the second one turns the first into it. Helpers that change bytes
// renew the checksum, so that loading gets as far as the damaged part. Downloads ties a download
// queue to the store for as long as it lives, and the store keeps the queue's data while none is
// attached.
class StoreTest : public SaveTest {
 protected:
  // Profiles named after their index, each record with its own total.
  void AddProfiles(int32_t count) {
    // Every profile gets values of its own, so a record in the wrong place is noticed: profile 1
    // has 20 stars and a highscore of 200 on level 2.
    for (int32_t i = 0; i < count; ++i) {
      ASSERT_TRUE(m_Store->AddProfile("player" + std::to_string(i), "english", "here"));
      m_Store->GetRecord(i)->TotalStars = 10 * (i + 1);
      m_Store->GetRecord(i)->GetOrCreateLevelData(i + 1)->Highscore = 100 * (i + 1);
    }
  }
};

TEST_F(StoreTest, TheRecordsFollowTheEnginesImage) {
  AddProfiles(3);
  const std::vector<uint8_t> image = rmstest::ImageOf(*m_Store);

  // The same image from the engine's store, handed the custom data we expect.
  rmstest::TestStore engine;
  // The engine's store gets the same header and profiles, so a difference between the two images
  // can only come from the custom data built below.
  engine.m_NewFormat = true;
  engine.m_Header = m_Store->m_Header;
  std::memcpy(engine.m_Profiles, m_Store->m_Profiles, sizeof(engine.m_Profiles));
  util::MemoryFile custom;
  custom.Open("", 0);
  util::ChunkWriter stamp(custom);
  // The time stamp sits in a chunk of its own, which a reader can skip by its length; the records
  // follow it as plain strings.
  stamp.BeginChunk();
  const uint32_t now = static_cast<uint32_t>(m_Clock.m_Now);
  custom.Write(&now, 4);
  stamp.EndChunk();
  // A record is written for each possible profile, used or not, so the number of strings does not
  // depend on the profile count.
  for (int32_t i = 0; i < kRMSMaxProfiles; ++i) custom.WriteString(RecordBytes(*m_Store->GetRecord(i)));
  engine.m_Custom.assign(reinterpret_cast<const char*>(custom.Data()), custom.Size());
  EXPECT_EQ(image, rmstest::ImageOf(engine));
  EXPECT_EQ(m_Store->m_Timestamp, static_cast<int32_t>(now));
}

TEST_F(StoreTest, ProgressSurvivesARestartByteForByte) {
  AddProfiles(2);
  // Choosing the second profile shows that the current one is restored from the file rather than
  // falling back to the first.
  m_Store->SetProfile(1);
  m_Store->Save();
  m_Store->Save();  // the second save keeps the first as the backup
  std::vector<std::string> before;
  for (int32_t i = 0; i < kRMSMaxProfiles; ++i) before.push_back(RecordBytes(*m_Store->GetRecord(i)));

  NewStore();
  EXPECT_FALSE(m_Store->IsReset());
  EXPECT_EQ(KL3Save::GetCurrent(), m_Store->GetRecord(1));
  for (int32_t i = 0; i < kRMSMaxProfiles; ++i) EXPECT_EQ(RecordBytes(*m_Store->GetRecord(i)), before[i]) << i;
  EXPECT_EQ(Current().TotalStars, 20);
  // The exact set of names also proves that an ordinary restart sets no damaged copy aside.
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(m_Host.m_Folder)) files.insert(e.path().filename());
  EXPECT_EQ(files, (std::set<std::string>{"Player.Save", "Player.Save_"}));
}

TEST_F(StoreTest, ASaveOfTheEarlierFormLoadsAndIsWrittenInTheNewOne) {
  // The old file has to be in place before NewStore, which reads whatever lies at the save's path.
  std::filesystem::copy_file(std::string(KL3_TEST_DATA_DIR) + "/save/old_form.rms", SavePath());
  NewStore();
  ASSERT_FALSE(m_Store->IsReset());
  ASSERT_EQ(m_Store->m_Header.m_ProfileCount, 2);
  EXPECT_STREQ(m_Store->GetProfile(0)->m_Name, "Old Hand");
  EXPECT_EQ(m_Store->m_Timestamp, 1799999500);
  EXPECT_FLOAT_EQ(m_Store->GetMusicVolume(), 60.0f);

  KL3Save& old = *m_Store->GetRecord(0);
  // Negative numbers are checked on reading here, and again in the saved text and after the second
  // load.
  EXPECT_EQ(old.QuestAccumulator, -100);
  EXPECT_EQ(old.LastIapAccumulator, -600);
  EXPECT_EQ(old.TimeAccumulator, 86500);
  EXPECT_EQ(old.LastUpdate, 1799990000);
  // The quotes inside the value have to come through both ways; the text written below carries
  // each of them behind a backslash.
  EXPECT_EQ(old.DeviceID, "C:/Users/old/\"dev\"");
  EXPECT_EQ(old.ActiveSpells.at(2), "ember_row");
  EXPECT_EQ(old.GetProgressLevel(), 3);
  EXPECT_FALSE(old.GetLocalNotification(2));
  // The test clock stands at 1800000000, which is 10000 seconds after the stored LastUpdate of
  // 1799990000, and that gap is added to the 900.
  EXPECT_EQ(old.RatingAccumulator, 900 + 10000) << "grows by the time since the last update";
  EXPECT_EQ(m_Store->GetRecord(1)->TotalStars, 2);
  EXPECT_EQ(m_Store->GetRecord(1)->LastVisitedLevel, 1) << "the highest passed level when none is stored";
  EXPECT_EQ(KL3Save::GetCurrent(), m_Store->GetRecord(1));

  // Saving replaces the old file, so the text read next is the new form and the load after it no
  // longer touches the old one.
  m_Store->Save();
  const std::string text = testutil::TempDir::Read(SavePath());
  EXPECT_NE(text.find("\tQuestAccumulator = -100,\n"), std::string::npos);
  EXPECT_NE(text.find("\tLastIapAccumulator = -600,\n"), std::string::npos);
  EXPECT_NE(text.find("\tDeviceID = \"C:/Users/old/\\\"dev\\\"\",\n"), std::string::npos);
  NewStore();
  EXPECT_EQ(m_Store->GetRecord(0)->QuestAccumulator, -100);
  EXPECT_EQ(m_Store->GetRecord(0)->GetProgressLevel(), 3);
}

TEST_F(StoreTest, DeletingAProfileMovesTheLaterOnesDown) {
  AddProfiles(3);
  m_Store->DeleteProfile(0);
  EXPECT_EQ(m_Store->m_Header.m_ProfileCount, 2);
  EXPECT_STREQ(m_Store->GetProfile(0)->m_Name, "player1");
  EXPECT_EQ(m_Store->GetRecord(0)->TotalStars, 20);
  // The highscore on level 2 belonged to the second profile, so finding it at index 0 shows that
  // the whole record moved and not just its totals.
  EXPECT_EQ(m_Store->GetRecord(0)->GetOrCreateLevelData(2)->Highscore, 200);
  EXPECT_EQ(m_Store->GetRecord(1)->TotalStars, 30);
  // The slots behind the last profile, including the one just vacated, must hold no trace of the
  // record that moved away.
  for (int32_t i = 2; i < kRMSMaxProfiles; ++i) {
    EXPECT_EQ(m_Store->GetRecord(i)->TotalStars, 0) << i;
    EXPECT_TRUE(m_Store->GetRecord(i)->Levels.empty()) << i;
  }
  m_Store->Save();
  NewStore();
  EXPECT_EQ(m_Store->GetRecord(1)->TotalStars, 30);
}

TEST_F(StoreTest, ANewProfileStartsFromAResetRecord) {
  AddProfiles(1);
  KL3Save& record = *m_Store->GetRecord(1);
  // The free record gets a stray total and a cleared flag, so the values checked afterwards can
  // only come from AddProfile.
  record.TotalStars = 5;
  record.SaveNeeded = false;
  ASSERT_TRUE(m_Store->AddProfile("late", "english", "here"));
  EXPECT_EQ(record.TotalStars, 0);
  EXPECT_TRUE(record.RequiresResetDB);
  EXPECT_TRUE(record.SaveNeeded);
  EXPECT_TRUE(record.UploadNeeded);
  EXPECT_EQ(KL3Save::GetCurrent(), &record);
}

TEST_F(StoreTest, CustomDataCutBeforeTheTimeStampKeepsTheProfilesWhenItsChunkCanBeSkipped) {
  AddProfiles(2);
  // The engine's part alone: what the store writes before its own data.
  rmstest::TestStore engine;
  engine.m_NewFormat = true;
  engine.m_Header = m_Store->m_Header;
  std::memcpy(engine.m_Profiles, m_Store->m_Profiles, sizeof(engine.m_Profiles));
  // The image ends right where the game's own data would begin; each case adds a different tail to
  // it.
  const std::vector<uint8_t> base = rmstest::ImageOf(engine);
  // Appends the given words, then `extra` filler bytes, to a copy of the engine's part.
  auto with = [&](std::vector<uint32_t> words, size_t extra) {
    std::vector<uint8_t> bytes = base;
    for (uint32_t w : words) {
      bytes.resize(bytes.size() + 4);
      rmstest::PutU32(bytes, bytes.size() - 4, w);
    }
    bytes.resize(bytes.size() + extra, 0x55);
    return bytes;
  };
  // A chunk's length includes its own eight bytes of tag and length. With three bytes of payload,
  // 11 fits exactly, while 12 claims one byte more than there is and the load fails. A length of 4
  // ends inside the chunk's own header but still within the data, so it can be skipped. With no
  // chunk at all there is nothing to skip, and that fails too.
  const struct {
    const char* what;
    std::vector<uint8_t> image;
    bool loads;
    int skipFailures;
  } cases[] = {
      {"a chunk of three payload bytes", with({util::kChunkTag, 11}, 3), true, 0},
      {"a chunk whose end lies past the data", with({util::kChunkTag, 12}, 3), false, 1},
      {"a chunk header cut short", with({util::kChunkTag, 4}, 1), true, 0},
      {"nothing after the engine's part", base, false, 1},
  };
  for (const auto& c : cases) {
    log.Clear();
    // A store made on the spot reads from memory, so no case sees profiles left by the one before
    // it.
    KL3GameRMS store;
    EXPECT_EQ(rmstest::LoadImage(store, c.image), c.loads) << c.what;
    if (c.loads) {
      EXPECT_EQ(store.m_Header.m_ProfileCount, 2) << c.what;
      EXPECT_STREQ(store.GetProfile(1)->m_Name, "player1") << c.what;
      EXPECT_EQ(store.GetRecord(1)->TotalStars, 0) << c.what << ": the records were not there to read";
    }
    EXPECT_EQ(Logged(util::MSG_ERROR, "Failed to skip rms id mark!"), c.skipFailures) << c.what;
  }
}

TEST_F(StoreTest, AServerCopyModeLastsUntilTheNextDiskSave) {
  AddProfiles(1);
  // Upload switches the current record to server-copy mode, and with no server attached there is
  // no copy to load back.
  m_Store->Upload(5);
  EXPECT_TRUE(Current().IsServerCopyMode());
  EXPECT_FALSE(m_Store->LoadFromServer());
  m_Store->Save();
  EXPECT_FALSE(Current().IsServerCopyMode());
  EXPECT_NE(testutil::TempDir::Read(SavePath()).find("\tLastUpdate = "), std::string::npos);
}

// Overwrites the file with the bytes given under a checksum that matches again.
void WriteUnderGoodChecksum(KL3GameRMS& store, const std::string& path, const std::string& bytes) {
  util::MemoryFile image;
  image.Open("", 0);
  image.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // With a checksum that does not match, loading would end there and never reach the damage the
  // test is about.
  ASSERT_TRUE(store.UpdateChecksum(image));
  // The temporary stream closes at the end of the statement, so the bytes are on disk before
  // anything reads the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(image.Data()), static_cast<std::streamsize>(image.Size()));
}

// Overwrites the save with its own bytes, one record's text broken where
// `mark` stands, under a checksum that matches again.
void BreakRecordText(KL3GameRMS& store, const std::string& path, const std::string& mark) {
  std::string bytes = testutil::TempDir::Read(path);
  const size_t at = bytes.find(mark);
  ASSERT_NE(at, std::string::npos) << mark;
  // Replacing one character keeps the size, so the lengths stored around the text still fit and
  // only the text itself fails to parse.
  bytes[at + mark.size() - 1] = '?';  // "Name = 1" becomes "Name ? 1"
  WriteUnderGoodChecksum(store, path, bytes);
}

// The first traveller's block of the save cut to a length no chunk can have,
// under a checksum that matches again: the engine's image skips that profile.
void BreakFirstProfileBlock(KL3GameRMS& store, const std::string& path) {
  std::string bytes = testutil::TempDir::Read(path);
  const auto u32 = [&bytes](size_t at) {
    uint32_t v = 0;
    // Copied rather than cast, because the offset need not be aligned for a 32-bit read.
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  // Header and record sizes, the header, then the profile's chunk: tag,
  // length, the record and its block's tag and length.
  const size_t block = 8 + u32(0) + 8 + u32(4);
  ASSERT_LT(block + 8, bytes.size());
  ASSERT_EQ(u32(block), util::kChunkTag);
  // A length below 8 cannot even cover the chunk's own tag and length.
  const uint32_t tooShort = 4;
  std::memcpy(bytes.data() + block + 4, &tooShort, 4);
  WriteUnderGoodChecksum(store, path, bytes);
}

std::set<std::string> FilesIn(const std::string& folder) {
  // Directory iteration has no fixed order; the set sorts the names so they can be compared with a
  // list.
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) files.insert(e.path().filename());
  return files;
}

TEST_F(StoreTest, ARecordTextThatDoesNotLoadBringsTheBackupBackAndNeverReplacesIt) {
  AddProfiles(2);
  // Two saves without a change between them leave a save and a backup with the same progress, so
  // the test can damage one and expect the other's values.
  m_Store->Save();
  m_Store->Save();
  const std::string backup = testutil::TempDir::Read(SavePath() + "_");
  BreakRecordText(*m_Store, SavePath(), "\tTotalStars =");
  // Read after the break, since the copy set aside has to match the damaged file byte for byte.
  const std::string damaged = testutil::TempDir::Read(SavePath());
  // The damaged copy carries the date it was found (the test clock's, in UTC).
  const std::string kept = "Player_2027-01-15_08-00-00.crc";

  NewStore();
  EXPECT_FALSE(m_Store->IsReset());
  EXPECT_EQ(m_Store->GetRecord(0)->TotalStars, 10) << "the traveller comes back with the backup's progress";
  EXPECT_EQ(m_Store->GetRecord(1)->TotalStars, 20);
  EXPECT_EQ(Logged(util::MSG_ERROR, "A player record of the savegame does not load"), 1);
  EXPECT_EQ(FilesIn(m_Host.m_Folder), (std::set<std::string>{"Player.Save", "Player.Save_", kept}));
  EXPECT_EQ(testutil::TempDir::Read(m_Host.m_Folder + kept), damaged);
  // Starts as the opposite of the expected answer, so the check below passes only if the call
  // really sets it.
  bool recovered = false;
  ASSERT_TRUE(m_Store->TakeCorruptSaveMessage(recovered)) << "the message waits for the game's window";
  EXPECT_TRUE(recovered);
  EXPECT_FALSE(m_Store->TakeCorruptSaveMessage(recovered)) << "shown once";

  // The next save keeps a backup that loads, and the damaged copy stays.
  m_Store->Save();
  EXPECT_EQ(testutil::TempDir::Read(SavePath() + "_"), backup);
  EXPECT_EQ(testutil::TempDir::Read(m_Host.m_Folder + kept), damaged);
  NewStore();
  EXPECT_FALSE(m_Store->TakeCorruptSaveMessage(recovered));
  EXPECT_EQ(m_Store->GetRecord(0)->TotalStars, 10);
}

// The smallest such save: the image ends 767 bytes into the second
// traveller's record, whose chunk states its whole length.
TEST_F(StoreTest, ATravellerCutOffByTheImagesEndIsSkippedWithinItAndWithoutABackupTheOneBeforeIsKept) {
  AddProfiles(2);
  m_Store->Save();
  std::string bytes = testutil::TempDir::Read(SavePath());
  const auto u32 = [&bytes](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  // The first profile's chunk follows the two sizes and the header. Its length includes its own
  // tag and length, so adding it leads straight to the second profile's chunk.
  const size_t first = 8 + u32(0);
  ASSERT_EQ(u32(first), util::kChunkTag);
  const size_t second = first + u32(first + 4);
  ASSERT_EQ(u32(second), util::kChunkTag);
  // Makes sure the cut falls inside the second profile's chunk; otherwise nothing would be
  // missing.
  ASSERT_GT(second + u32(second + 4), second + 767);
  bytes.resize(second + 767);
  // The shortened image gets a checksum of its own, so the cut shows up as a profile that runs
  // past the end and not as a wrong checksum.
  WriteUnderGoodChecksum(*m_Store, SavePath(), bytes);

  NewStore();
  EXPECT_FALSE(m_Store->IsReset());
  ASSERT_EQ(m_Store->m_Header.m_ProfileCount, 1);
  EXPECT_STREQ(m_Store->GetProfile(0)->m_Name, "player0");
  EXPECT_EQ(Logged(util::MSG_WARNING, "Profile 1 runs past the end of the savegame; it and the 0 after it are skipped"),
            2)
      << "once as the save is read, once as its readable travellers are taken";
  EXPECT_EQ(Logged(util::MSG_ERROR, "Savegame kept without the 1 profile(s) that do not load"), 1);
}

TEST_F(StoreTest, ARecordTextThatDoesNotLoadWithoutABackupResetsAndKeepsTheDamagedFile) {
  AddProfiles(1);
  // A single save leaves no backup behind, so nothing is there to recover from.
  m_Store->Save();
  BreakRecordText(*m_Store, SavePath(), "\tTotalStars =");
  const std::string damaged = testutil::TempDir::Read(SavePath());
  NewStore();
  EXPECT_TRUE(m_Store->IsReset());
  EXPECT_EQ(m_Store->m_Header.m_ProfileCount, 0);
  // Set to true beforehand, because here the call has to report false.
  bool recovered = true;
  ASSERT_TRUE(m_Store->TakeCorruptSaveMessage(recovered));
  EXPECT_FALSE(recovered) << "the player is told the save is being reset";
  EXPECT_EQ(testutil::TempDir::Read(m_Host.m_Folder + "Player_2027-01-15_08-00-00.crc"), damaged);
  // A fresh save makes no backup out of the damaged file.
  m_Store->Save();
  EXPECT_EQ(FilesIn(m_Host.m_Folder), (std::set<std::string>{"Player.Save", "Player_2027-01-15_08-00-00.crc"}));
}

// The application's download queue in the test's folder, in the store for as long as it lives.
struct Downloads {
  // The link refers to the queue and the queue to the list, so the members are declared in the
  // order list, queue, link and destroyed in reverse. Attaching comes last, once the queue can
  // take what the store has been holding for it.
  Downloads(KL3GameRMS& store, const std::string& folder) : m_Store(store), m_Queue(folder), m_Link(m_Queue) {
    m_Queue.SetDownloadList(&m_List);
    m_Store.AttachDownloads(&m_Link);
  }
  // Detached before the members go, so the store is not left with a pointer to a link that no
  // longer exists.
  ~Downloads() { m_Store.AttachDownloads(nullptr); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : m_Queue.GetEntries()) names.push_back(e->m_Filename);
    return names;
  }
  KL3GameRMS& m_Store;
  web::DownloadFileData m_List;
  web::DownloadBase m_Queue;
  DownloadSaveLink m_Link;
};

class DownloadStoreTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // The owned products live in a singleton that outlasts the store, so they are cleared before
    // and after each test.
    ios::IAP::Instance().ClearOwned();
    AddProfiles(1);
  }
  void TearDown() override {
    ios::IAP::Instance().ClearOwned();
    StoreTest::TearDown();
  }
  // Two packs queued, one product owned, saved.
  void SaveQueueAndProduct() {
    // The save has to happen while this object lives, because the store takes the queue's contents
    // through the link.
    Downloads d(*m_Store, Folder());
    d.m_Queue.AddEntry("https://127.0.0.1/files/a.arc", "a.arc");
    d.m_Queue.AddEntry("https://127.0.0.1/files/b.arc", "b.arc");
    ios::IAP::Instance().AddOwned("pack.full");
    m_Store->Save();
    // Cleared after saving, so a product that is owned later on must have come from the file.
    ios::IAP::Instance().ClearOwned();
  }
  std::string Folder() const { return m_Host.m_Folder; }
};

TEST_F(DownloadStoreTest, TheQueueAndTheOwnedProductsComeBackAfterARestart) {
  SaveQueueAndProduct();
  // The store is read before the application makes its download manager.
  NewStore();
  EXPECT_EQ(Current().TotalStars, 10) << "the records after the chunks are read";
  EXPECT_FALSE(ios::IAP::Instance().IsOwned("pack.full")) << "held until the queue is there";
  {
    // Attaching hands over what the store read earlier: the queue fills, and the product becomes
    // owned only now.
    Downloads d(*m_Store, Folder());
    EXPECT_EQ(d.Names(), (std::vector<std::string>{"a.arc", "b.arc"}));
    EXPECT_TRUE(ios::IAP::Instance().IsOwned("pack.full"));
    // A change of the list asks the store to save.
    const int saves = m_Store->m_Saves;
    d.m_Queue.RemoveDownload("b.arc");
    EXPECT_EQ(m_Store->m_Saves, saves + 1);
  }
  EXPECT_EQ(Logged(util::MSG_ERROR, "Failed to load"), 0);

  // A run without a download manager writes both back as it read them.
  ios::IAP::Instance().ClearOwned();
  NewStore();
  m_Store->Save();
  NewStore();
  // Removing b.arc marked its entry as deleted instead of dropping it, so both names are listed
  // again.
  Downloads d(*m_Store, Folder());
  EXPECT_EQ(d.Names(), (std::vector<std::string>{"a.arc", "b.arc"}));
  EXPECT_EQ(d.m_Queue.GetStatus("b.arc"), web::eDownloadStatus::Deleted) << "as the removal left it";
  EXPECT_TRUE(ios::IAP::Instance().IsOwned("pack.full"));
}

TEST_F(DownloadStoreTest, AServerCopyCarriesNeitherChunk) {
  Downloads d(*m_Store, Folder());
  d.m_Queue.AddEntry("https://127.0.0.1/files/a.arc", "a.arc");
  ios::IAP::Instance().AddOwned("pack.full");
  // The mode has to be set before the image is built, since it decides what goes into it.
  Current().SetServerCopyMode(true);
  const std::vector<uint8_t> copy = rmstest::ImageOf(*m_Store);
  const std::string text(copy.begin(), copy.end());
  EXPECT_EQ(text.find("nwod"), std::string::npos);
  EXPECT_EQ(text.find("spai"), std::string::npos);
  // This id must be there, so the two misses above are not just the result of an empty image.
  EXPECT_NE(text.find("klii"), std::string::npos);
}

TEST_F(DownloadStoreTest, ADamagedQueueChunkIsRefusedWithALineAndTheRestLoads) {
  SaveQueueAndProduct();
  // The damage lies in the queue's text and leaves its length alone, so the reader can still reach
  // the purchases and the records.
  BreakRecordText(*m_Store, SavePath(), "\tURL =");
  NewStore();
  EXPECT_FALSE(m_Store->IsReset());
  EXPECT_EQ(Current().TotalStars, 10);
  Downloads d(*m_Store, Folder());
  EXPECT_TRUE(d.Names().empty());
  EXPECT_EQ(Logged(util::MSG_ERROR, "Failed to load downloads"), 1);
  EXPECT_TRUE(ios::IAP::Instance().IsOwned("pack.full")) << "the purchases after it are read";
}

TEST_F(StoreTest, ATravellersDamagedBlockBringsTheBackupBackAndNeverMovesAnotherTravellersProgress) {
  AddProfiles(2);
  // The profile that stays readable is made the current one, so the test can follow its index when
  // it moves.
  m_Store->SetProfile(1);
  m_Store->Save();
  m_Store->Save();
  const std::string backup = testutil::TempDir::Read(SavePath() + "_");
  const std::string kept = "Player_2027-01-15_08-00-00.crc";
  struct Case {
    const char* what;
    bool withBackup;
  };
  for (const Case& c : {Case{"with its backup", true}, Case{"without a backup", false}}) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, so files set aside by the case before it cannot
    // satisfy the checks.
    for (const std::string& name : FilesIn(m_Host.m_Folder)) std::filesystem::remove(m_Host.m_Folder + name);
    std::ofstream(SavePath(), std::ios::binary) << backup;
    // Without this file the store has nothing to fall back on and must keep what it can read from
    // the damaged save.
    if (c.withBackup) std::ofstream(SavePath() + "_", std::ios::binary) << backup;
    BreakFirstProfileBlock(*m_Store, SavePath());
    const std::string damaged = testutil::TempDir::Read(SavePath());
    // The warnings are counted per case, so lines from earlier loads have to go.
    log.Clear();

    NewStore();
    EXPECT_FALSE(m_Store->IsReset());
    // Read once more without a backup, for the travellers that do read.
    EXPECT_EQ(Logged(util::MSG_WARNING, "Skipping profile 0 because it failed to load!!"), c.withBackup ? 1 : 2);
    // Set to the opposite of what is expected in each case, so an answer left unset fails.
    bool recovered = !c.withBackup;
    ASSERT_TRUE(m_Store->TakeCorruptSaveMessage(recovered)) << "the player is told";
    EXPECT_EQ(recovered, c.withBackup);
    EXPECT_EQ(testutil::TempDir::Read(m_Host.m_Folder + kept), damaged) << "the damaged file is kept";
    if (c.withBackup) {
      // Both travellers, each with its own progress, and the backup as it was.
      ASSERT_EQ(m_Store->m_Header.m_ProfileCount, 2);
      EXPECT_STREQ(m_Store->GetProfile(0)->m_Name, "player0");
      EXPECT_EQ(m_Store->GetRecord(0)->TotalStars, 10);
      EXPECT_EQ(m_Store->GetRecord(1)->TotalStars, 20);
      EXPECT_EQ(m_Store->m_Header.m_CurrentProfile, 1);
      m_Store->Save();
      // The backup is unchanged after the save, which shows that the damaged file was not rotated
      // into its place.
      EXPECT_EQ(testutil::TempDir::Read(SavePath() + "_"), backup);
    } else {
      // The traveller that reads stays, with its own progress, and is still current.
      ASSERT_EQ(m_Store->m_Header.m_ProfileCount, 1);
      EXPECT_STREQ(m_Store->GetProfile(0)->m_Name, "player1");
      // The second traveller moves from index 1 to 0, and its record has to move along: 20 stars
      // and not the 10 of the lost one. The current profile's index follows from 1 to 0.
      EXPECT_EQ(m_Store->GetRecord(0)->TotalStars, 20);
      EXPECT_EQ(m_Store->GetRecord(0)->GetOrCreateLevelData(2)->Highscore, 200);
      EXPECT_EQ(m_Store->GetRecord(1)->TotalStars, 0);
      EXPECT_EQ(m_Store->m_Header.m_CurrentProfile, 0);
      m_Store->Save();
      EXPECT_EQ(testutil::TempDir::Read(m_Host.m_Folder + kept), damaged);
      // Loading once more checks that the reduced save is sound on disk, not just in memory.
      NewStore();
      EXPECT_STREQ(m_Store->GetProfile(0)->m_Name, "player1");
      EXPECT_EQ(m_Store->GetRecord(0)->TotalStars, 20);
    }
  }
}

TEST_F(StoreTest, WithTheSaveAndItsBackupDamagedBothAreKeptAndTheNextSavesReplaceNeither) {
  AddProfiles(1);
  m_Store->Save();
  m_Store->Save();
  std::string flipped = testutil::TempDir::Read(SavePath());
  // One byte in the middle is changed and the checksum is left as it was, so neither file passes
  // the check.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
  std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << flipped;
  std::ofstream(SavePath() + "_", std::ios::binary | std::ios::trunc) << flipped;
  NewStore();
  EXPECT_TRUE(m_Store->IsReset());
  bool recovered = true;
  ASSERT_TRUE(m_Store->TakeCorruptSaveMessage(recovered));
  EXPECT_FALSE(recovered);
  // The first save writes a fresh file with nothing to back up, and the second makes a backup of
  // it. Four files remain, and both damaged copies keep their bytes.
  m_Store->Save();
  m_Store->Save();
  const std::string save = "Player_2027-01-15_08-00-00.crc";
  const std::string backup = "Player_2027-01-15_08-00-00_backup.crc";
  EXPECT_EQ(FilesIn(m_Host.m_Folder), (std::set<std::string>{"Player.Save", "Player.Save_", save, backup}));
  EXPECT_EQ(testutil::TempDir::Read(m_Host.m_Folder + save), flipped);
  EXPECT_EQ(testutil::TempDir::Read(m_Host.m_Folder + backup), flipped);
}

}  // namespace
