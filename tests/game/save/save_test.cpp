// The player record: lives brought back by the wall clock, the daily game's
// days and cards, level results that never fall, the progress level, the
// counters and setters, and the deferred save of a changed record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "demos/bms/save/save.h"
#include "engine/num/random.h"
#include "tests/game/save/save_support.h"

namespace {

using kl3test::SaveTest;

// Seconds in a day, the unit of m_Now and of the save's accumulators.
constexpr int64_t kDay = 86400;

// One life comes back per 300 seconds and the remainder stays in LivesAccumulator: 450 seconds on
// 3 lives give one life and leave 150. At the maximum the count still runs to 299 and drops to 0
// at 300 without adding a life. Lives above the maximum last until the period ends, then fall to
// it.
TEST_F(SaveTest, LivesComeBackWithTheWallClock) {
  const struct {
    const char* what;
    int32_t lives, maxLives;
    int64_t accumulated, away;
    int32_t livesAfter;
    int64_t accumulatedAfter;
  } cases[] = {
      {"three hours away, two missing", 3, 5, 0, 3 * 3600, 5, 0},
      {"one and a half periods", 3, 5, 0, 450, 4, 150},
      {"full lives keep counting", 5, 5, 0, 299, 5, 299},
      {"full lives restart the count", 5, 5, 100, 200, 5, 0},
      {"extra lives stay within a period", 7, 5, 0, 299, 7, 299},
      {"extra lives are cut after one period", 7, 5, 0, 300, 5, 0},
      {"a clock set back", 3, 5, 100, -1000, 3, -900},
  };
  for (const auto& c : cases) {
    KL3Save& save = Current();
    // The rows share one record, so each starts from a cleared one; the LastIapAccumulator check
    // below also relies on its starting at zero.
    save.Clear();
    save.CurrentLives = c.lives;
    save.MaxLives = c.maxLives;
    save.LivesAccumulator = c.accumulated;
    // A start above zero tells adding the elapsed time apart from overwriting with it.
    save.QuestAccumulator = save.GiftsAccumulator = save.LifeCacheAccumulator = 1000;
    // A negative away puts the last update ahead of the clock, so the elapsed time is -1000: the
    // accumulator goes from 100 to -900 and no life is taken.
    save.LastUpdate = m_Clock.m_Now - c.away;
    // With a frame time of zero, whatever moves here comes from the wall clock alone.
    save.Tick(0.0f);
    EXPECT_EQ(save.CurrentLives, c.livesAfter) << c.what;
    EXPECT_EQ(save.LivesAccumulator, c.accumulatedAfter) << c.what;
    EXPECT_EQ(save.LastUpdate, m_Clock.m_Now) << c.what;
    EXPECT_EQ(save.QuestAccumulator, 1000 + c.away) << c.what;
    EXPECT_EQ(save.GiftsAccumulator, 1000 + c.away) << c.what;
    // This accumulator runs down while the others run up.
    EXPECT_EQ(save.LastIapAccumulator, -c.away) << c.what;
  }
  // Depends on the clock row being last: its accumulator of -900 adds 900 seconds to the usual 300
  // until the next life.
  EXPECT_FLOAT_EQ(Current().GetLifeTimeLeft(), 300.0f + 900.0f);
}

// The stored 86390 seconds plus 20 away make 86410, just past the first day boundary, so Tick
// moves from day 0 to day 1 and deals.
TEST_F(SaveTest, ANewDayDealsItsCardsFromTheGlobalGenerator) {
  KL3Save& save = Current();
  save.TimeAccumulator = kDay - 10;
  save.LastUpdate = m_Clock.m_Now - 20;
  save.SaveNeeded = false;
  // The deal draws from the shared generator, so it is seeded right before Tick; a draw in between
  // would shift the whole sequence.
  num::Random::Instance().Seed(4242);
  save.Tick(0.0f);

  // The same draws from a generator of the same seed: a kind in 1..5, then
  // slots until an empty one.
  num::Random reference;
  reference.Seed(4242);
  std::vector<int32_t> expected(KL3Save::kCardCount, 0);
  for (int i = 0; i < 4; ++i) {  // DG_NUM_BONUSES_DAY_2
    const int32_t kind = reference.RangeInt(1, 5);
    int32_t slot = reference.RangeInt(0, 23);
    while (expected[slot] != 0) slot = reference.RangeInt(0, 23);
    // The kind is drawn before the slot, and a taken slot redraws only the slot. The reference has
    // to keep that order to stay in step with the deal.
    expected[slot] = kind;
  }
  std::vector<int32_t> dealt;
  for (const KL3DailyCard& card : save.CardsDG) dealt.push_back(card.Type);
  EXPECT_EQ(dealt, expected);
  EXPECT_EQ(std::count_if(dealt.begin(), dealt.end(), [](int32_t t) { return t != 0; }), 4);
  EXPECT_EQ(save.CurrentDayDG, 1);
  EXPECT_EQ(save.TurnsLeftDG, 3);
  EXPECT_FALSE(save.ActivatedDG);
  EXPECT_TRUE(save.SaveNeeded);

  // The same day again deals nothing new.
  const auto before = save.CardsDG;
  // The first Tick set LastUpdate to the present, so no time passes here and the day stays 1.
  save.Tick(0.0f);
  for (int i = 0; i < KL3Save::kCardCount; ++i) EXPECT_EQ(save.CardsDG[i].Type, before[i].Type);

  // Five days on, the cycle comes round and the clock is brought back into it.
  save.TimeAccumulator = 5 * kDay - 1;
  // 431999 + 2 = 432001 seconds, one past the five-day cycle of 432000, which leaves day 0 and one
  // second.
  save.LastUpdate = m_Clock.m_Now - 2;
  save.Tick(0.0f);
  EXPECT_EQ(save.CurrentDayDG, 0);
  EXPECT_EQ(save.TimeAccumulator, 1);
}

// The elapsed time is -(86400 + 200), so the accumulator ends at 100 - 86600 = -86500. Day -1 is
// that value divided by 86400 and cut toward zero; rounding down would give -2. Unlike a time past
// the cycle's end, a negative one isn't brought back into range.
TEST_F(SaveTest, AClockSetBeforeTheCycleDealsNoCards) {
  KL3Save& save = Current();
  save.TimeAccumulator = 100;
  save.LastUpdate = m_Clock.m_Now + kDay + 200;
  save.Tick(0.0f);
  EXPECT_EQ(save.TimeAccumulator, -kDay - 100);
  EXPECT_EQ(save.CurrentDayDG, -1);
  for (const KL3DailyCard& card : save.CardsDG) EXPECT_EQ(card.Type, 0);
}

TEST_F(SaveTest, AClearedRecordHasNoCardsUntilTheNextDay) {
  KL3Save& save = Current();
  // Give Clear a card to remove, or the check for empty cards would prove nothing.
  save.CardsDG[3].Type = 2;
  save.Clear();
  EXPECT_TRUE(save.ActivatedDG);
  EXPECT_EQ(save.CurrentDayDG, 0);
  for (const KL3DailyCard& card : save.CardsDG) EXPECT_EQ(card.Type, 0);
  EXPECT_FALSE(save.SaveNeeded);
  EXPECT_EQ(save.CurrentLives, 5);
  EXPECT_EQ(save.MaxLives, 5);
  EXPECT_EQ(save.QuestAccumulator, 180);
  EXPECT_EQ(save.LastVisitedLevel, KL3Save::kNoLevel);
}

// The steps build on one record, so their order matters. A level's state is 1 once played and
// stars + 1 once won, and with a single level TotalStars equals that state.
TEST_F(SaveTest, ResultsNeverFall) {
  KL3Save& save = Current();
  struct Step {
    const char* what;
    bool won;
    int32_t stars;
    int32_t score;
    int32_t state, totalStars, highscore, fails, wins;
  } steps[] = {
      {"a loss of a new level", false, 0, 0, 1, 1, 0, 1, 0},
      {"a one-star win", true, 1, 500, 2, 2, 500, 1, 1},
      {"a three-star win", true, 3, 900, 4, 4, 900, 1, 2},
      {"a worse win", true, 1, 300, 4, 4, 900, 1, 3},
      {"a later loss", false, 0, 0, 4, 4, 900, 2, 3},
  };
  for (const Step& s : steps) {
    save.SaveNeeded = false;
    // The order the level's end records its result in.
    LevelData* level = save.GetOrCreateLevelData(7);
    if (s.won) {
      level->SetSuccessAttempts(level->GetSuccessAttempts() + 1);
      // The caller keeps the better state here: a one-star win after three stars passes max(2, 4)
      // = 4.
      save.SetLevelState(level, std::max(s.stars + 1, level->GetState()));
      level->SetHighscore(std::max(s.score, level->GetHighscore()));
    } else {
      // A loss passes a plain 1 even when the level stands at 4, so SetLevelState itself has to
      // refuse to lower a state.
      save.SetLevelState(level, 1);
      level->SetFailedAttempts(level->GetFailedAttempts() + 1);
    }
    EXPECT_EQ(level->GetState(), s.state) << s.what;
    EXPECT_EQ(save.TotalStars, s.totalStars) << s.what;
    EXPECT_EQ(level->GetHighscore(), s.highscore) << s.what;
    EXPECT_EQ(save.TotalLevelFails, s.fails) << s.what;
    EXPECT_EQ(save.TotalLevelSuccesses, s.wins) << s.what;
    // A win resets the run of losses; the two losses have wins between them, so the count doesn't
    // reach 2.
    EXPECT_EQ(save.ContiniousLevelFails, s.won ? 0 : 1) << s.what;
    EXPECT_TRUE(save.SaveNeeded) << s.what << ": the counts are written";
  }
  EXPECT_EQ(save.Levels.size(), 1u);
}

// Each failed attempt spends a life, never below none; wins spend nothing.
TEST_F(SaveTest, FailedAttemptsSpendLives) {
  KL3Save& save = Current();
  save.MaxLives = 3;
  save.SetCurrentLives(3);
  LevelData* level = save.GetOrCreateLevelData(4);
  level->SetSuccessAttempts(1);
  EXPECT_EQ(save.CurrentLives, 3);
  // Three lives and four failures: the last one finds zero and must leave it there. The life is
  // spent inside SetFailedAttempts.
  for (int32_t expected : {2, 1, 0, 0}) {
    level->SetFailedAttempts(level->GetFailedAttempts() + 1);
    EXPECT_EQ(save.CurrentLives, expected);
  }
}

// Level 3 goes to 1, then 2, then 2 again, and only the step from 1 to 2 is announced. The quest
// level -2 rises to 3 without an announcement but sets QuestAccumulator back to 0.
TEST_F(SaveTest, ALevelRisingAbovePlayedIsAnnouncedAndAQuestLevelRestartsTheQuest) {
  KL3Save& save = Current();
  struct Listener {
    void OnImproved(LevelData* level) { ids.push_back(level->GetLevelId()); }
    std::vector<int32_t> ids;
  } listener;
  auto connection = save.OnLevelImproved.Connect(util::Delegate<void(LevelData*)>(&listener, &Listener::OnImproved));
  save.SetLevelState(save.GetOrCreateLevelData(3), 1);
  save.SetLevelState(save.GetOrCreateLevelData(3), 2);
  save.SetLevelState(save.GetOrCreateLevelData(3), 2);
  save.QuestAccumulator = 77;
  save.SetLevelState(save.GetOrCreateLevelData(-2), 3);
  EXPECT_EQ(listener.ids, std::vector<int32_t>{3});
  EXPECT_EQ(save.QuestAccumulator, 0);
}

// Progress is one past the highest passed id, where passed means state 2 or more. Gaps don't hold
// it back: passing 3 gives 4 with level 2 still open, and passing 2 later changes nothing.
TEST_F(SaveTest, TheProgressLevelFollowsThePassedMapLevels) {
  KL3Save& save = Current();
  EXPECT_EQ(save.GetProgressLevel(), 1);
  const struct {
    int32_t id, state, progress;
  } steps[] = {{1, 1, 1}, {3, 2, 4}, {-5, 4, 4}, {2, 4, 4}, {0, 2, 4}, {9, 3, 10}};
  for (const auto& s : steps) {
    save.SetLevelState(save.GetOrCreateLevelData(s.id), s.state);
    EXPECT_EQ(save.GetProgressLevel(), s.progress) << s.id;
  }
  save.Levels.clear();
  save.SetLevelState(save.GetOrCreateLevelData(-1), 4);
  EXPECT_EQ(save.GetProgressLevel(), 1) << "passed levels with negative ids never count";
}

TEST_F(SaveTest, SettersKeepTheirValuesInRange) {
  KL3Save& save = Current();
  // The stored suit is the remainder by 4 with the sign of the input, as C++ computes it: -5 gives
  // -1, 6 gives 2 and -4 gives 0.
  for (const auto& [given, stored] : std::vector<std::pair<int32_t, int32_t>>{{-5, -1}, {6, 2}, {3, 3}, {-4, 0}}) {
    save.SetSuit(given);
    EXPECT_EQ(save.m_Suit, stored) << given;
  }
  // Each setter is paired with the field it writes, so one loop checks that negatives become 0,
  // that the stored value is returned and that the save is marked.
  const struct {
    int32_t (KL3Save::*set)(int32_t);
    int32_t KL3Save::*field;
  } tokens[] = {{&KL3Save::SetSpellCharges, &KL3Save::SpellChargeC}, {&KL3Save::SetRowBundles, &KL3Save::RowBundleC},
                {&KL3Save::SetWildBundles, &KL3Save::WildBundleC},   {&KL3Save::SetBombBundles, &KL3Save::BombBundleC},
                {&KL3Save::SetTurnsBundles, &KL3Save::TurnsBundleC}};
  for (const auto& t : tokens) {
    save.SaveNeeded = false;
    EXPECT_EQ((save.*t.set)(-3), 0);
    EXPECT_EQ(save.*t.field, 0);
    EXPECT_EQ((save.*t.set)(12), 12);
    EXPECT_TRUE(save.SaveNeeded);
  }
  save.SetLocalNotification(2, false);
  save.SetLocalNotification(5, false);
  EXPECT_FALSE(save.GetLocalNotification(2));
  EXPECT_TRUE(save.GetLocalNotification(4));
  EXPECT_FALSE(save.GetLocalNotification(5));
  // An index outside the range reads as off, though nothing was ever set for it.
  EXPECT_FALSE(save.GetLocalNotification(-1));
  EXPECT_FALSE(save.HasSentLifeRequest(5));
  save.LifeRequestSendCache.insert(5);
  EXPECT_TRUE(save.HasSentLifeRequest((int64_t{3} << 32) | 5)) << "only the low 32 bits of a user id count";
}

TEST_F(SaveTest, MessagesWaitInACappedListAndWithoutAServerNoFriendStays) {
  KL3Save& save = Current();
  auto message = new MessageData;
  message->Type = 2;
  save.AddMessage(message);
  ASSERT_EQ(save.Messages.size(), 1u);
  // The list takes over the pointer itself, not a copy, so the test must not delete it.
  EXPECT_EQ(save.Messages[0].get(), message);
  // With none sent, past the cap the oldest go, one for each new one.
  for (int32_t i = 1; i <= static_cast<int32_t>(KL3Save::kMaxMessages); ++i) {
    auto next = new MessageData;
    next->Type = 3;
    next->Set.SetInt("score", i, true);
    save.AddMessage(next);
  }
  // One message more than the cap was added, so the first, without a score, is gone and score 1
  // leads the list.
  ASSERT_EQ(save.Messages.size(), KL3Save::kMaxMessages);
  EXPECT_EQ(save.Messages.front()->Set.GetInt("score", 0), 1);
  EXPECT_EQ(save.Messages.back()->Set.GetInt("score", 0), static_cast<int32_t>(KL3Save::kMaxMessages));
  save.m_Friends.push_back(std::make_unique<FriendData>());
  save.m_Friends.back()->m_UserId = 42;
  save.MyFriendData = std::make_unique<FriendData>();
  save.MyFriendData->m_AvatarImage = "me.png";
  EXPECT_EQ(save.FindFriendByUserId(42), save.GetFriend(0));
  // Turning this off drops the friends and blanks the player's own picture, but keeps the
  // MyFriendData entry, which is used again below.
  save.SetAllowFacebook(false, 0);
  EXPECT_EQ(save.GetFriendCount(), 0);
  EXPECT_EQ(save.FindFriendByUserId(42), nullptr);
  EXPECT_EQ(save.MyFriendData->GetAvatarImage(), "");

  // The player's own entry answers from the save, making the level record when absent.
  save.MyFriendData->SetIsMe(true);
  LevelData* mine = save.MyFriendData->GetLevelData(5);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine, save.GetOrCreateLevelData(5));
  EXPECT_EQ(save.Levels.size(), 1u);
  FriendData other;
  EXPECT_EQ(other.GetLevelData(5), nullptr);
}

// Times shown sit in the high byte and times completed in the low one: two shown and one completed
// make 513.
TEST_F(SaveTest, TutorialCountersPackTwoBytes) {
  KL3Save& save = Current();
  save.CountTutorialShown("intro");
  save.CountTutorialShown("intro");
  save.CountTutorialCompleted("intro");
  save.CountTutorialCompleted("spells");
  EXPECT_EQ(save.TutorialsState["intro"], 2 * 256 + 1);
  EXPECT_EQ(save.TutorialsState["spells"], 1);
  for (int i = 0; i < 300; ++i) save.CountTutorialCompleted("spells");
  // Without the stop, 301 completions would read as one shown and 45 completed.
  EXPECT_EQ(save.TutorialsState["spells"], 255) << "a full count stops instead of spilling";
}

// With gate -2 absent from the data the recharge takes eight hours; with all three present it
// takes 180 seconds. The save holds exactly one record for each of the three ids, even the one the
// data lacks.
TEST_F(SaveTest, QuestTimesComeFromTheFirstGatesMissingFromTheData) {
  KL3Save& save = Current();
  WriteFile("infos/gates.lua", "Gates = { { ID = -1 }, { ID = -3 } }\n");
  KL3GateData::Instance().LoadData();
  EXPECT_FLOAT_EQ(save.GetQuestRechargeTime(), 8 * 3600.0f);
  for (int32_t id : {-1, -2, -3}) {
    EXPECT_EQ(std::count_if(save.Gates.begin(), save.Gates.end(), [id](const auto& g) { return g->GetGateId() == id; }),
              1)
        << id;
  }
  // Skipping fills the accumulator up to the current recharge time, so the gate data must still be
  // the first set here.
  save.SkipQuestRecharge();
  EXPECT_EQ(save.QuestAccumulator, 8 * 3600);
  WriteFile("infos/gates.lua", "Gates = { { ID = -1 }, { ID = -2 }, { ID = -3 } }\n");
  KL3GateData::Instance().LoadData();
  EXPECT_FLOAT_EQ(save.GetQuestRechargeTime(), 180.0f);
  // The gate data is a singleton that outlives the test, so its records are cleared for the tests
  // that follow.
  KL3GateData::Instance().GetRecords().Clear();
}

TEST_F(SaveTest, TheLastVisitedLevelOfAQuestLevelIsItsGate) {
  WriteFile("infos/gates.lua", "Gates = { { ID = 4, Quest1ID = -7, Quest2ID = -8, Quest3ID = -9 } }\n");
  KL3GateData::Instance().LoadData();
  KL3Save& save = Current();
  // Id 0 leaves the earlier 5 in place yet still marks the save. Quest -8 is Quest2ID of gate 4,
  // so 4 is stored, while force stores -2 as given.
  const struct {
    int32_t id;
    bool force;
    int32_t stored;
  } cases[] = {{5, false, 5}, {0, false, 5}, {-8, false, 4}, {-2, true, -2}};
  for (const auto& c : cases) {
    save.SaveNeeded = false;
    save.SetLastVisitedLevel(c.id, c.force);
    EXPECT_EQ(save.GetLastVisitedLevel(), c.stored) << c.id;
    EXPECT_TRUE(save.SaveNeeded) << c.id;
  }
  KL3GateData::Instance().GetRecords().Clear();
}

TEST_F(SaveTest, AChangeIsWrittenOnceInTheNextFrame) {
  KL3Save& save = Current();
  // Writes out whatever is already due, so that the count taken next moves only for the reward.
  save.Tick(0.016f);
  const int before = m_Store->m_Saves;
  save.AddReward(12);  // frame N
  EXPECT_EQ(m_Store->m_Saves, before);
  save.Tick(0.016f);  // frame N + 1
  EXPECT_EQ(m_Store->m_Saves, before + 1);
  EXPECT_FALSE(save.SaveNeeded);
  save.Tick(0.016f);
  EXPECT_EQ(m_Store->m_Saves, before + 1);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(SaveTest, AFailedWriteStaysDueAndIsRetriedAtMostEachSecond) {
  KL3Save& save = Current();
  save.Tick(0.0f);
  const std::string good = m_Store->m_SavePath;
  // The folder "gone" doesn't exist, so the file can't be created. m_Saves still rises, as
  // CountingStore counts before it calls the real save.
  m_Store->m_SavePath = m_Host.m_Folder + "gone/Player.Save";
  const int before = m_Store->m_Saves;
  save.MarkDirty();
  const struct {
    float dt;
    int attempts;
  } frames[] = {{0.016f, 1}, {0.5f, 1}, {0.4f, 1}, {0.2f, 2}, {0.9f, 2}, {0.2f, 3}};
  for (const auto& f : frames) {
    save.Tick(f.dt);
    EXPECT_EQ(m_Store->m_Saves - before, f.attempts);
    EXPECT_TRUE(save.SaveNeeded);
  }
  EXPECT_GE(Logged(util::MSG_ERROR, "Unable to create the savegame"), 3);
  m_Store->m_SavePath = good;
  // A full second satisfies the wait by itself, and with the path restored the fourth attempt
  // succeeds and clears the mark.
  save.Tick(1.0f);
  EXPECT_EQ(m_Store->m_Saves - before, 4);
  EXPECT_FALSE(save.SaveNeeded);
}

}  // namespace
