#pragma once
// Friends as a logged-in server would report them, without any network: a
// test double of the game's server object that answers it is logged in, a
// utilities host that hands it out, and the friend list of
// tests/game/data/friends/friends.txt loaded into the current profile.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/server.h"
#include "engine/web/social_connection.h"
#include "tests/game/save/save_support.h"

namespace kl3test {

class LoggedInServer : public KL3Server {
 public:
  explicit LoggedInServer(web::SocialConnection& client) : KL3Server(client) {}
  bool IsLoggedIn() const override { return m_LoggedIn; }
  bool m_LoggedIn = true;
};

// The save test's clock and constants, with the server double (or none) and a notification queue.
class FriendsHost : public KL3UtilsHost {
 public:
  explicit FriendsHost(ClockHost& clock) : m_Clock(clock) { KL3Utils::SetHost(this); }
  ~FriendsHost() override { KL3Utils::SetHost(&m_Clock); }
  FriendsHost(const FriendsHost&) = delete;
  FriendsHost& operator=(const FriendsHost&) = delete;
  KL3GameConstants* GetGameConstants() override { return &m_Clock.m_Constants; }
  int64_t GetTime() override { return m_Clock.m_Now; }
  std::string GetSystemLanguage() override { return m_Clock.m_SystemLanguage; }
  KL3Server* GetServer() override { return m_Server; }
  KL3NotificationManager* GetNotificationManager() override { return &m_Notices; }

  ClockHost& m_Clock;
  KL3Server* m_Server = nullptr;
  KL3NotificationManager m_Notices;
};

// Adds the fixture's friends to the profile; false when the file cannot be read.
inline bool LoadFriends(KL3Save& save, const std::string& file = "friends.txt") {
  std::ifstream in(std::string(KL3_SOURCE_DIR) + "/tests/game/data/friends/" + file);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    auto person = std::make_unique<FriendData>();
    int appUser = 0;
    fields >> person->m_UserId >> person->m_UserName >> person->m_AvatarImage >> appUser >> person->m_ProgressLevel >>
        person->m_LastVisitedLevel;
    if (person->m_AvatarImage == "-") person->m_AvatarImage.clear();
    person->m_AppUser = appUser != 0;
    person->m_ServiceUserId = "svc-" + std::to_string(person->m_UserId);
    std::string result;
    while (fields >> result) {
      auto level = std::make_unique<LevelData>();
      if (std::sscanf(result.c_str(), "%d:%d:%d", &level->LevelID, &level->State, &level->Highscore) != 3) return false;
      person->m_Levels.push_back(std::move(level));
    }
    save.m_Friends.push_back(std::move(person));
  }
  return true;
}

// The player's own record with a game user id.
inline FriendData& MakeMe(KL3Save& save, int64_t userId = 900, const std::string& name = "Wren") {
  auto me = std::make_unique<FriendData>();
  me->m_UserId = userId;
  me->m_UserName = name;
  me->m_ServiceUserId = "svc-me";
  me->SetIsMe(true);
  save.MyFriendData = std::move(me);
  return *save.MyFriendData;
}

// The save test with the host installed and, when asked, the logged-in double in place.
class FriendsTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    m_Friends = std::make_unique<FriendsHost>(m_Clock);
    m_Client = std::make_unique<web::SocialConnection>();
    m_Server = std::make_unique<LoggedInServer>(*m_Client);
  }
  void TearDown() override {
    m_Friends.reset();
    m_Server.reset();
    m_Client.reset();
    SaveTest::TearDown();
  }
  void UseServer(bool on) { m_Friends->m_Server = on ? m_Server.get() : nullptr; }
  FriendData* Friend(int64_t id) { return Current().FindFriendByUserId(id); }

  std::unique_ptr<FriendsHost> m_Friends;
  std::unique_ptr<web::SocialConnection> m_Client;
  std::unique_ptr<LoggedInServer> m_Server;
};

}  // namespace kl3test
