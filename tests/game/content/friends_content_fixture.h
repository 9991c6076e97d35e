#pragma once
// The friends' screens on the sample content: the state fixture with the
// menu and map sprites, the level data, the English texts, a "map" state that
// owns the popups, and the logged-in server double (handed out only once a
// test puts it in).

#include <memory>
#include <string>

#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/save/save.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/gameflow/ui_state.h"
#include "engine/lang/strman.h"
#include "engine/ui/sprite_set.h"
#include "tests/game/cutscene/cutscene_fixture.h"
#include "tests/game/social/friends_fixture.h"

namespace kl3test {

class FriendsContentTest : public StateContentTest {
 protected:
  void SetUp() override {
    StateContentTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/menu_sprites.lua", true));
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/map_sprites.lua", true));
    KL3LevelData::Instance().LoadData();
    lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/localization/english.bin");
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
    Add("map", new gameflow::UIState(nullptr, ""));
    m_Host = std::make_unique<FriendsHost>(m_Clock);
    m_Client = std::make_unique<web::SocialConnection>();
    m_Server = std::make_unique<LoggedInServer>(*m_Client);
  }
  // Screens the test holds must be gone before this runs.
  void TearDown() override {
    gameflow::UIPopupManager::Instance().Clear();
    m_Host.reset();
    m_Server.reset();
    m_Client.reset();
    lang::StrMan::Instance().Clear();
    KL3LevelData::Instance().GetRecords().Clear();
    StateContentTest::TearDown();
  }
  void UseServer() { m_Host->m_Server = m_Server.get(); }
  // The player's own record, and level 1 passed with that score.
  void PassLevelOne(int32_t score) {
    MakeMe(Current());
    LevelData* mine = Current().GetOrCreateLevelData(1);
    Current().SetLevelState(mine, eLevelState::OneStar);
    mine->Highscore = score;
  }
  FriendData* Friend(int64_t id) { return Current().FindFriendByUserId(id); }

  std::unique_ptr<FriendsHost> m_Host;
  std::unique_ptr<web::SocialConnection> m_Client;
  std::unique_ptr<LoggedInServer> m_Server;
};

}  // namespace kl3test
