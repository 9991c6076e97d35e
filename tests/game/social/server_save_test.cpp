// The save store taking the server object's copy of the save: nothing
// without a server object or a received copy, and a copy that loads replaces
// the save with the device's volumes kept, its timers caught up by the copy's
// age and the first local save kept beside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/save/save.h"
#include "engine/web/social_connection.h"
#include "tests/game/social/server_fixture.h"
#include "tests/util/temp_dir.h"

namespace {

class ServerSaveTest : public kl3test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    client = std::make_unique<web::SocialConnection>();
    server = std::make_unique<kl3test::CopyServer>(*client);
    host.m_Server = server.get();
    KL3Utils::SetHost(&host);
  }
  void TearDown() override {
    KL3Utils::SetHost(&m_Clock);
    server.reset();
    client.reset();
    SaveTest::TearDown();
  }
  void PassOnly(int32_t id) {
    Current().Levels.clear();
    Current().SetLevelState(Current().GetOrCreateLevelData(id), 2);
  }
  std::string LocalCopy() const { return m_Store->GetSiblingName(".local"); }

  testutil::LogCapture log;
  kl3test::ServerHost host{m_Clock};
  std::unique_ptr<web::SocialConnection> client;
  std::unique_ptr<kl3test::CopyServer> server;
};

TEST_F(ServerSaveTest, WithoutAServerObjectOrAReceivedCopyNothingIsReplaced) {
  PassOnly(3);
  host.m_Server = nullptr;
  EXPECT_FALSE(m_Store->LoadFromServer());
  host.m_Server = server.get();
  EXPECT_FALSE(m_Store->LoadFromServer());
  EXPECT_EQ(log.Count(util::MSG_ERROR, "There's no server RMS"), 1);
  EXPECT_EQ(Current().GetProgressLevel(), 4);
  EXPECT_FALSE(std::filesystem::exists(LocalCopy()));
}

TEST_F(ServerSaveTest, ACopyThatLoadsReplacesTheSaveAndKeepsTheFirstLocalOne) {
  PassOnly(6);
  Current().TimeAccumulator = 1000;
  m_Store->SetSoundVolume(30.0f);
  const std::vector<uint8_t> copy = kl3test::SaveImage(*m_Store);

  PassOnly(1);
  m_Store->SetSoundVolume(70.0f);
  ASSERT_TRUE(m_Store->WriteSave());
  const std::string firstLocal = testutil::TempDir::Read(SavePath());
  server->remoteAge = 120;
  server->Hold(copy);
  ASSERT_TRUE(m_Store->LoadFromServer());
  EXPECT_EQ(Current().GetProgressLevel(), 7);
  EXPECT_EQ(Current().TimeAccumulator, 1120);
  EXPECT_FLOAT_EQ(m_Store->GetSoundVolume(), 70.0f);
  EXPECT_TRUE(Current().SaveNeeded);
  EXPECT_EQ(testutil::TempDir::Read(LocalCopy()), firstLocal);

  // A second server load keeps the first local copy.
  PassOnly(2);
  ASSERT_TRUE(m_Store->WriteSave());
  ASSERT_TRUE(m_Store->LoadFromServer());
  EXPECT_EQ(testutil::TempDir::Read(LocalCopy()), firstLocal);
  EXPECT_EQ(Current().GetProgressLevel(), 7);
}

}  // namespace
