// The player save's synchronisation with the game's server object, over the
// fake social service: reports sent once per change and confirmed by stamp,
// a user reset first, the server's results merged into the player's own,
// replies about another player left alone, and sent messages let go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "demos/bms/save/save.h"
#include "tests/game/social/server_fixture.h"

namespace {

using kl3test::ServerTest;

// A logged-in session of the game's server object.
class SyncingServer : public kl3test::TestServer {
 public:
  using TestServer::TestServer;
  bool IsLoggedIn() const override { return true; }
};

class SaveSyncTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    m_Server = std::make_unique<SyncingServer>(*m_Client);
    Use("sync");
    m_Server->Enable();
    m_Server->SetSession("sess-sync");
    Current().AttachServer(m_Server.get());
    FriendData* me = Current().GetMyFriendData();
    ASSERT_NE(me, nullptr);
    me->m_UserId = 900;
    me->m_UserName = "Wren";
  }
  void TearDown() override {
    Current().AttachServer(nullptr);
    ServerTest::TearDown();
  }
  void Use(const std::string& mode) { m_Server->SetBaseUrl(m_Web.Url("/social/" + mode + "/")); }
  // How many requests of the social service carried that action.
  int Sent(const std::string& action) const {
    std::ifstream in(std::filesystem::path(m_Web.CaFile()).parent_path() / "social_seen.log");
    const std::string key = "AID=" + action;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      const size_t at = line.find(key);
      const size_t end = at + key.size();
      n += at != std::string::npos && (end == line.size() || line[end] == '&' || line[end] == ' ');
    }
    return n;
  }
  LevelData* Level(int32_t id, int32_t state, int32_t highscore) {
    LevelData* level = Current().GetOrCreateLevelData(id);
    Current().SetLevelState(level, state);
    level->SetHighscore(highscore);
    return level;
  }
};

TEST_F(SaveSyncTest, ASyncedLevelKeepsTheBetterOfTheTwoResults) {
  KL3Save& save = Current();
  FriendData& me = *save.GetMyFriendData();
  LevelData* three = Level(3, eLevelState::TwoStars, 500);
  LevelData* four = Level(4, eLevelState::OneStar, 100);
  m_Server->RequestUserProgress(me);
  ASSERT_TRUE(Settle());
  // The server holds 800 at one star for level 3 and 50 at three stars for level 4.
  EXPECT_EQ(three->Highscore, 800);
  EXPECT_EQ(three->State, eLevelState::TwoStars);
  EXPECT_EQ(four->Highscore, 100);
  EXPECT_EQ(four->State, eLevelState::ThreeStars);
  EXPECT_FALSE(three->IsSyncronizedWithDB) << "the server does not have the player's two stars yet";
  LevelData* five = save.GetOrCreateLevelData(5);
  EXPECT_EQ(five->Highscore, 300);
  EXPECT_EQ(five->State, eLevelState::TwoStars);
  EXPECT_TRUE(five->IsSyncronizedWithDB);
  EXPECT_TRUE(save.GetOrCreateGateData(-1)->HasKey());
  EXPECT_EQ(me.GetAvatarImage(), "avatar_from_server");

  // What the player holds better goes to the server once per change.
  save.SetLastVisitedLevel(4, true);
  save.SyncWithServer(0.1f);
  save.SyncWithServer(0.1f);
  EXPECT_EQ(m_Client->PendingRequestCount(), 3u) << "progress, level 3 and level 4, each once";
  three->SetHighscore(900);  // changed while its report is on the way
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Sent("setlevel"), 2);
  EXPECT_EQ(Sent("setprogress"), 1);
  EXPECT_TRUE(save.IsSyncronizedWithDB);
  EXPECT_TRUE(four->IsSyncronizedWithDB);
  EXPECT_FALSE(three->IsSyncronizedWithDB) << "the reply confirms the older result";
  save.SyncWithServer(0.1f);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Sent("setlevel"), 3);
  EXPECT_TRUE(three->IsSyncronizedWithDB);
}

TEST_F(SaveSyncTest, AResetFromTheServerIsTakenBeforeAnythingElseGoes) {
  KL3Save& save = Current();
  LevelData* three = Level(3, eLevelState::TwoStars, 500);
  save.RequiresResetDB = true;
  // A reset the server refuses stays due and is asked for again.
  Use("status500");
  save.SyncWithServer(0.1f);
  save.SyncWithServer(0.1f);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(save.RequiresResetDB);
  Use("sync");
  save.SyncWithServer(0.1f);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Sent("resetuser"), 2);
  EXPECT_EQ(Sent("setlevel"), 0);
  EXPECT_FALSE(save.RequiresResetDB);
  save.SyncWithServer(0.1f);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Sent("setlevel"), 1);
  EXPECT_TRUE(three->IsSyncronizedWithDB);
}

TEST_F(SaveSyncTest, AReplyForAnotherPlayerChangesNothing) {
  KL3Save& save = Current();
  FriendData& me = *save.GetMyFriendData();
  LevelData* three = Level(3, eLevelState::OneStar, 100);
  auto ann = std::make_unique<FriendData>();
  ann->m_UserId = 901;
  ann->m_UserName = "Ann";
  FriendData& friendAnn = *ann;
  save.m_Friends.push_back(std::move(ann));
  save.AttachServer(m_Server.get());

  // Asked about the player, answered about user 901.
  Use("sync_other");
  m_Server->RequestUserProgress(me);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(three->Highscore, 100);
  EXPECT_EQ(three->State, eLevelState::OneStar);
  EXPECT_TRUE(me.GetAvatarImage().empty());
  EXPECT_TRUE(friendAnn.m_Levels.empty());
  EXPECT_EQ(m_Log.Count(util::MSG_WARNING, "about another player"), 1);

  // Asked about Ann: only her record takes it.
  m_Server->RequestUserProgress(friendAnn);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(friendAnn.m_ProgressLevel, 7);
  ASSERT_NE(friendAnn.FindLevelData(3), nullptr);
  EXPECT_EQ(friendAnn.FindLevelData(3)->Highscore, 800);
  EXPECT_EQ(three->Highscore, 100);
  EXPECT_TRUE(me.GetAvatarImage().empty());

  // An event naming another record, or the player's own progress, is not taken.
  m_Server->FriendLevelData.Invoke(true, &friendAnn, 3, 5000, eLevelState::ThreeStars);
  m_Server->FriendProgress.Invoke(true, &me, 1, 1);
  m_Server->AvatarReceived.Invoke(true, "Ann", "ann.png");
  EXPECT_EQ(three->Highscore, 100);
  EXPECT_EQ(me.m_ProgressLevel, KL3Save::kNoLevel);
  EXPECT_TRUE(me.GetAvatarImage().empty());
  EXPECT_EQ(friendAnn.GetAvatarImage(), "ann.png");
}

TEST_F(SaveSyncTest, ASentMessageLeavesOnlyTheQueueThatHoldsIt) {
  KL3Save& save = Current();
  KL3Save* other = nullptr;
  for (int32_t i = 0; !other; ++i) {
    if (m_Store->GetRecord(i) != &save) other = m_Store->GetRecord(i);
  }
  other->AttachServer(m_Server.get());
  auto* won = new MessageData;
  auto* unlocked = new MessageData;
  auto* theirs = new MessageData;
  save.AddMessage(won);
  save.AddMessage(unlocked);
  other->AddMessage(theirs);

  m_Server->MessageSent.Invoke(false, won);
  EXPECT_EQ(save.Messages.size(), 2u) << "a message the server failed to send waits for the next try";
  m_Server->MessageSent.Invoke(true, won);
  ASSERT_EQ(save.Messages.size(), 1u);
  EXPECT_EQ(save.Messages[0].get(), unlocked);
  ASSERT_EQ(other->Messages.size(), 1u);
  m_Server->MessageSent.Invoke(true, theirs);
  EXPECT_TRUE(other->Messages.empty());
  ASSERT_EQ(save.Messages.size(), 1u) << "another profile's message is not this record's";
  EXPECT_EQ(save.Messages[0].get(), unlocked);

  // Once let go of the server, a record hears nothing more.
  save.AttachServer(nullptr);
  m_Server->MessageSent.Invoke(true, unlocked);
  EXPECT_EQ(save.Messages.size(), 1u);
  other->AttachServer(nullptr);
}

TEST_F(SaveSyncTest, UploadsGoAtMostOnceIn65SecondsWhileOneIsDue) {
  KL3Save& save = Current();
  save.UploadNeeded = true;
  m_Server->m_ServerTime = 111;
  save.SyncWithServer(1.0f);
  EXPECT_EQ(save.UploadedTimestampId, 111);
  m_Server->m_ServerTime = 222;
  save.SyncWithServer(30.0f);
  save.SyncWithServer(34.0f);
  EXPECT_EQ(save.UploadedTimestampId, 111);
  save.SyncWithServer(2.0f);
  EXPECT_EQ(save.UploadedTimestampId, 222);
  // Without a session nothing is reported or uploaded.
  m_Server->SetSession("");
  m_Server->m_ServerTime = 333;
  save.SyncWithServer(70.0f);
  EXPECT_EQ(save.UploadedTimestampId, 222);
}

}  // namespace
