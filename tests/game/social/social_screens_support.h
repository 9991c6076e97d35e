#pragma once
// The social login, invite rewards, rating and about screens over the packed
// sample content: the settings screens' fixture with a host that holds a
// server object of the test (or none), says whether the game is online,
// queues notifications to a manager of its own and opens links through a
// fake opener; presses outside a popup go through a game UI manager of the
// test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/social/server.h"
#include "demos/bms/ui/ui_base.h"
#include "engine/ui/sprite_set.h"
#include "engine/web/social_connection.h"
#include "tests/game/app/link_opener_support.h"
#include "tests/game/menus/settings_support.h"

namespace kl3test {

class SocialHost : public KL3UtilsHost {
 public:
  SocialHost(ClockHost& clock, WindowHandler& window) : m_Clock(clock), m_Window(window) {}
  KL3GameConstants* GetGameConstants() override { return &m_Clock.m_Constants; }
  int64_t GetTime() override { return m_Clock.m_Now; }
  KL3Server* GetServer() override { return m_Server; }
  KL3NotificationManager* GetNotificationManager() override { return &m_Notices; }
  WindowHandler* GetStandInWindowHandler() override { return &m_Window; }
  bool IsOnline() override { return m_Online; }

  ClockHost& m_Clock;
  WindowHandler& m_Window;
  KL3Server* m_Server = nullptr;
  bool m_Online = false;
  KL3NotificationManager m_Notices;
};

class SocialScreenTest : public ScreenContentTest {
 protected:
  void SetUp() override {
    ScreenContentTest::SetUp();
    if (HasFatalFailure()) return;
    m_Server = std::make_unique<KL3Server>(m_Connection);
    m_Host.m_Server = m_Server.get();
    KL3Utils::SetHost(&m_Host);
  }
  void TearDown() override {
    KL3Utils::SetHost(&m_Clock);
    m_Server.reset();
    ScreenContentTest::TearDown();
  }

  // The menu state is made once the content is there: the menu's sprites
  // (the friends' stand-in portrait among them) are loaded first.
  gameflow::UIState* MakeMenu() override {
    EXPECT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/menu_sprites.lua", true));
    // The friends' stand-in portraits are in the map's set.
    EXPECT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/map_sprites.lua", true));
    return MakeScreenMenu();
  }
  virtual gameflow::UIState* MakeScreenMenu() { return ScreenContentTest::MakeMenu(); }

  // Shows the screen and lets its popup settle; whether it then shows.
  template <typename Screen>
  static bool ShowSettled(Screen& screen) {
    screen.Show();
    SettlePopups();
    return screen.IsShown();
  }
  // Closes the screen by its popup's close button, or by a press outside it,
  // and lets the popup go.
  void CloseBy(bool outside, KL3UIBase& screen, const std::string& popup) {
    if (outside) {
      PressOutside(screen);
    } else {
      EXPECT_TRUE(Press(popup, "closebutton"));
    }
    SettlePopups();
  }
  // A press in the screen's top-left corner, outside every sample popup's frame.
  void PressOutside(KL3UIBase& screen) {
    KL3UIManager manager;
    manager.Add(&screen);
    input::ButtonState button;
    input::MouseInfo mouse;
    mouse.m_Position = math::Vec2(0.02f, 0.02f);
    manager.MouseButtonPressedEx(0, button, mouse);
    manager.Remove(&screen);
  }
  // A friend of the current profile; the profile owns it.
  FriendData& AddFriend(const std::string& name, bool plays, int64_t userId) {
    auto record = std::make_unique<FriendData>();
    record->m_UserName = name;
    record->m_AppUser = plays;
    record->m_UserId = userId;
    FriendData& added = *record;
    Current().m_Friends.push_back(std::move(record));
    return added;
  }
  static bool PopupShown(const std::string& name) { return KL3Utils::IsPopupShown(Popup(name), true); }

  testutil::TempDir m_LinkDir;
  FakeOpener m_Opener{m_LinkDir};
  web::SocialConnection m_Connection;
  std::unique_ptr<KL3Server> m_Server;
  SocialHost m_Host{m_Clock, m_Opener.m_Handler};
};

}  // namespace kl3test
