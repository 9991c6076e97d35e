// The engine's achievements in the game's save: one chunk between the time
// stamp and the records, restored on load, moved with deleted profiles, reset
// with new ones, and a damaged or missing chunk leaving the records readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/achievements.h"
#include "tests/game/save/save_support.h"

namespace {

// Saves achievements inside a store's image, loads that image into another store and compares the
// state as exported text. The store hands out whichever Achievements pointer it was given, and
// null stands for a game without achievements. UseStore sets that pointer and makes the store the
// host's, so it runs before an image is written or read.
class AchievementStore : public KL3GameRMS {
 public:
  Achievements* GetAchievements() override { return m_Achievements; }
  Achievements* m_Achievements = nullptr;
};

class AchievementSaveTest : public kl3test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    UseStore(m_First, &m_Saved);
    for (int32_t i = 0; i < 3; ++i) {
      ASSERT_TRUE(m_First.AddProfile("player" + std::to_string(i), "english", "here"));
      m_First.GetRecord(i)->TotalStars = 10 * (i + 1);
      // Imported after AddProfile, which empties the achievements of the profile it adds. Profile
      // 1 ends up with 20 stars and kills[4], so a mixed-up index shows in both.
      m_Saved.ImportFromString("Counters|kills[" + std::to_string(i + 3) + "]|AchievementsTriggered|first", i, false);
    }
    // Index -1 is the state outside the profiles, which deleting and adding them must leave alone.
    m_Saved.ImportFromString("Keywords|everyone", -1, false);
  }
  void TearDown() override {
    // The host may still point at a store local to the test body, which is gone by now, so the
    // base gets its own store back first.
    m_Host.m_Store = m_Store.get();
    SaveTest::TearDown();
  }

  void UseStore(AchievementStore& store, Achievements* achievements) {
    store.m_Achievements = achievements;
    m_Host.m_Store = &store;
  }
  static std::string State(Achievements& a, int32_t profile) {
    std::string out;
    a.ExportToString(out, profile, true);
    return out;
  }
  // The image with the chunk's bytes changed where asked.
  static size_t ChunkAt(const std::vector<uint8_t>& image) {
    const uint8_t id[4] = {'A', 'C', 'H', 'V'};
    // The id stands behind the chunk's tag and length, four bytes each, so eight bytes back is the
    // chunk's start.
    return static_cast<size_t>(std::search(image.begin(), image.end(), id, id + 4) - image.begin()) - 8;
  }

  AchievementStore m_First;
  Achievements m_Saved;
};

TEST_F(AchievementSaveTest, TheStateComesBackAfterARestart) {
  const std::vector<uint8_t> image = rmstest::ImageOf(m_First);
  AchievementStore second;
  Achievements restored;
  UseStore(second, &restored);
  ASSERT_TRUE(rmstest::LoadImage(second, image));
  for (int32_t p = -1; p < 3; ++p) EXPECT_EQ(State(restored, p), State(m_Saved, p)) << p;
  EXPECT_EQ(State(restored, 1), "Counters|kills[4]|AchievementsTriggered|first");
  EXPECT_EQ(second.GetRecord(2)->TotalStars, 30);

  // Without achievements the chunk is skipped and the records still read.
  AchievementStore bare;
  UseStore(bare, nullptr);
  ASSERT_TRUE(rmstest::LoadImage(bare, image));
  EXPECT_EQ(bare.GetRecord(2)->TotalStars, 30);
}

TEST_F(AchievementSaveTest, ASaveWithoutTheChunkOrWithADamagedOneKeepsTheRecords) {
  UseStore(m_First, nullptr);
  const std::vector<uint8_t> without = rmstest::ImageOf(m_First);
  UseStore(m_First, &m_Saved);
  std::vector<uint8_t> damaged = rmstest::ImageOf(m_First);
  const size_t chunk = ChunkAt(damaged);
  ASSERT_LT(chunk, damaged.size());
  // The chunk's own tag, length and id stay intact, so the reader can still step over it to the
  // records.
  damaged[chunk + 16] ^= 0xFF;  // the achievements' own header
  // The cast gives both pointers one type, which the braced list needs.
  for (const std::vector<uint8_t>* image : {&without, static_cast<const std::vector<uint8_t>*>(&damaged)}) {
    AchievementStore second;
    Achievements restored;
    restored.ImportFromString("Keywords|kept", -1, false);
    UseStore(second, &restored);
    log.Clear();
    // The checksum covers the image; a damaged one needs a fresh one.
    util::MemoryFile file;
    file.Open("", 0);
    file.Write(image->data(), static_cast<uint32_t>(image->size()));
    second.UpdateChecksum(file);
    const std::vector<uint8_t> bytes(file.Data(), file.Data() + file.Size());
    ASSERT_TRUE(rmstest::LoadImage(second, bytes));
    EXPECT_EQ(second.GetRecord(1)->TotalStars, 20);
    // A missing chunk is no error, so just the damaged one logs a line.
    EXPECT_EQ(Logged(util::MSG_ERROR, "Error reading achievements!"), image == &damaged ? 1 : 0);
    EXPECT_EQ(State(restored, -1), "Keywords|kept");
  }
}

TEST_F(AchievementSaveTest, ProfilesDeletedAndAddedTakeTheirAchievementsAlong) {
  m_First.DeleteProfile(0);
  EXPECT_EQ(State(m_Saved, 0), "Counters|kills[4]|AchievementsTriggered|first");
  EXPECT_EQ(State(m_Saved, 1), "Counters|kills[5]|AchievementsTriggered|first");
  EXPECT_EQ(State(m_Saved, 2), "");
  // A leftover in the free slot shows that adding a profile clears it, not just deleting one.
  m_Saved.ImportFromString("Counters|stale[1]", 2, false);
  ASSERT_TRUE(m_First.AddProfile("late", "english", "here"));
  EXPECT_EQ(State(m_Saved, 2), "");
  EXPECT_EQ(State(m_Saved, -1), "Keywords|everyone");
}

}  // namespace
