// The game's save store: its records after the engine's image, a save file
// of the earlier text form, profiles added and deleted, custom data cut short,
// and the server-copy mode with no server to hand a copy to.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demos/bms/kl3_game_rms.h"
#include "engine/util/chunk_stream.h"
#include "tests/game/save_support.h"
#include "tests/util/temp_dir.h"

namespace {

using kl3test::RecordBytes;
using kl3test::SaveTest;


// Checks how the store turns its profiles and per-profile records into a save and back. The tests
// fill the store through AddProfiles, then either compare its image with one built by the engine's
// own store, or save to disk and call NewStore to read the file again. Records are compared as
// bytes or by the totals given to them. The record at an index belongs to the profile at that
// index, so adding, deleting and reloading must keep the two in step.
class StoreTest : public SaveTest {
 protected:
  // Profiles named after their index, each record with its own total.
  void AddProfiles(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      ASSERT_TRUE(m_Store->AddProfile("player" + std::to_string(i), "english", "here"));
      // Indexing the record by i relies on the store starting without profiles. Profile 1, for
      // example, gets 20 stars and a highscore of 200 on level 2, so a record that ends up in the
      // wrong slot shows by its numbers.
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
  engine.m_NewFormat = true;
  engine.m_Header = m_Store->m_Header;
  // With header and profiles copied over, the two images can differ only in what follows them, the
  // custom data built below.
  std::memcpy(engine.m_Profiles, m_Store->m_Profiles, sizeof(engine.m_Profiles));
  util::MemoryFile custom;
  custom.Open("", 0);
  util::ChunkWriter stamp(custom);
  stamp.BeginChunk();
  const uint32_t now = static_cast<uint32_t>(m_Clock.m_Now);
  custom.Write(&now, 4);
  stamp.EndChunk();
  // Every slot is written, used or not, so with three profiles the image still carries
  // kRMSMaxProfiles records after the time stamp's chunk.
  for (int32_t i = 0; i < kRMSMaxProfiles; ++i) custom.WriteString(RecordBytes(*m_Store->GetRecord(i)));
  engine.m_Custom.assign(reinterpret_cast<const char*>(custom.Data()), custom.Size());
  EXPECT_EQ(image, rmstest::ImageOf(engine));
  EXPECT_EQ(m_Store->m_Timestamp, static_cast<int32_t>(now));
}

TEST_F(StoreTest, ProgressSurvivesARestartByteForByte) {
  AddProfiles(2);
  m_Store->SetProfile(1);
  m_Store->Save();
  m_Store->Save();  // the second save keeps the first as the backup
  std::vector<std::string> before;
  // Taken after both saves, so whatever saving changes in a record is already part of what the
  // reload must give back.
  for (int32_t i = 0; i < kRMSMaxProfiles; ++i) before.push_back(RecordBytes(*m_Store->GetRecord(i)));

  NewStore();
  EXPECT_FALSE(m_Store->IsReset());
  EXPECT_EQ(KL3Save::GetCurrent(), m_Store->GetRecord(1));
  for (int32_t i = 0; i < kRMSMaxProfiles; ++i) EXPECT_EQ(RecordBytes(*m_Store->GetRecord(i)), before[i]) << i;
  EXPECT_EQ(Current().TotalStars, 20);
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(m_Host.m_Folder)) files.insert(e.path().filename());
  // The exact set also fails on a stray file left behind by saving.
  EXPECT_EQ(files, (std::set<std::string>{"Player.Save", "Player.Save_"}));
}

TEST_F(StoreTest, ASaveOfTheEarlierFormLoadsAndIsWrittenInTheNewOne) {
  std::filesystem::copy_file(std::string(KL3_TEST_DATA_DIR) + "/save/old_form.rms", SavePath());
  NewStore();
  ASSERT_FALSE(m_Store->IsReset());
  ASSERT_EQ(m_Store->m_Header.m_ProfileCount, 2);
  EXPECT_STREQ(m_Store->GetProfile(0)->m_Name, "Old Hand");
  EXPECT_EQ(m_Store->m_Timestamp, 1799999500);
  EXPECT_FLOAT_EQ(m_Store->GetMusicVolume(), 60.0f);

  KL3Save& old = *m_Store->GetRecord(0);
  EXPECT_EQ(old.QuestAccumulator, -100);
  EXPECT_EQ(old.LastIapAccumulator, -600);
  EXPECT_EQ(old.TimeAccumulator, 86500);
  EXPECT_EQ(old.LastUpdate, 1799990000);
  EXPECT_EQ(old.DeviceID, "C:/Users/old/\"dev\"");
  EXPECT_EQ(old.ActiveSpells.at(2), "ember_row");
  EXPECT_EQ(old.GetProgressLevel(), 3);
  EXPECT_FALSE(old.GetLocalNotification(2));
  // LastUpdate is 1799990000, so a growth of 10000 puts the load at 1800000000 on the clock.
  EXPECT_EQ(old.RatingAccumulator, 900 + 10000) << "grows by the time since the last update";
  EXPECT_EQ(m_Store->GetRecord(1)->TotalStars, 2);
  EXPECT_EQ(m_Store->GetRecord(1)->LastVisitedLevel, 1) << "the highest passed level when none is stored";
  EXPECT_EQ(KL3Save::GetCurrent(), m_Store->GetRecord(1));

  m_Store->Save();
  // The raw text is checked because a reload alone would also succeed if the file were still in
  // the earlier form.
  const std::string text = testutil::TempDir::Read(SavePath());
  EXPECT_NE(text.find("\tQuestAccumulator = -100,\n"), std::string::npos);
  EXPECT_NE(text.find("\tLastIapAccumulator = -600,\n"), std::string::npos);
  // In the file each inner quote is preceded by one backslash; the doubled escapes belong to the
  // C++ literal.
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
  // Level 2 got its 200 from index 1, so the level data has moved down along with the stars.
  EXPECT_EQ(m_Store->GetRecord(0)->GetOrCreateLevelData(2)->Highscore, 200);
  EXPECT_EQ(m_Store->GetRecord(1)->TotalStars, 30);
  // Slot 2 held 30 stars before the deletion and must be emptied, or the next profile added there
  // would sit on old progress.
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
  // With one profile, slot 1 is the next to be handed out. It is dirtied first so that the checks
  // below can tell a reset from a record that was blank anyway.
  KL3Save& record = *m_Store->GetRecord(1);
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
  const std::vector<uint8_t> base = rmstest::ImageOf(engine);
  // Appends the words as 32-bit values to the engine's part, then the extra bytes as filler.
  auto with = [&](std::vector<uint32_t> words, size_t extra) {
    std::vector<uint8_t> bytes = base;
    for (uint32_t w : words) {
      bytes.resize(bytes.size() + 4);
      rmstest::PutU32(bytes, bytes.size() - 4, w);
    }
    bytes.resize(bytes.size() + extra, 0x55);
    return bytes;
  };
  // The size word counts the tag and itself, 8 bytes, plus the payload. So 11 ends exactly after
  // three payload bytes, while 12 points one byte past the data and cannot be skipped. A size of 4
  // ends inside the header, still within the data, so the load goes on.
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
    // Clearing the log keeps the count of skip failures to this case alone.
    log.Clear();
    KL3GameRMS store;
    EXPECT_EQ(rmstest::LoadImage(store, c.image), c.loads) << c.what;
    if (c.loads) {
      EXPECT_EQ(store.m_Header.m_ProfileCount, 2) << c.what;
      EXPECT_STREQ(store.GetProfile(1)->m_Name, "player1") << c.what;
      // Record 1 had 20 stars in the source store; zero shows that the totals travel in the custom
      // data and not with the engine's profiles.
      EXPECT_EQ(store.GetRecord(1)->TotalStars, 0) << c.what << ": the records were not there to read";
    }
    EXPECT_EQ(Logged(util::MSG_ERROR, "Failed to skip rms id mark!"), c.skipFailures) << c.what;
  }
}

TEST_F(StoreTest, AServerCopyModeLastsUntilTheNextDiskSave) {
  AddProfiles(1);
  m_Store->Upload(5);
  EXPECT_TRUE(Current().IsServerCopyMode());
  EXPECT_FALSE(m_Store->LoadFromServer());
  // The disk save ends the mode that Upload set, and the file it writes holds the record's fields.
  m_Store->Save();
  EXPECT_FALSE(Current().IsServerCopyMode());
  EXPECT_NE(testutil::TempDir::Read(SavePath()).find("\tLastUpdate = "), std::string::npos);
}

}  // namespace
