// The sample more-games catalogue from the packed content: its chain of
// entries, addresses and panels, opened through the screens as the menu's
// badge and buttons open them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/game_link_manager.h"
#include "engine/gameflow/ui_game_link.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/platform/system/open_url.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_streamwidget.h"
#include "tests/game/content/content_scene_fixture.h"

namespace {

using gameflow::GameLinkData;
using gameflow::GameLinkInfo;
using gameflow::UIGameLink;

// Drives the more-games screens from packed data, from menu badge to web address, without starting
// a browser. The fixture installs a host that reports an app, swaps the address opener for a
// recorder and reloads the link data, after which the tests fire widget events or open entries and
// tick the popup manager. What reaches the opener lands in a shared list that the tests compare.
// Popups, hooks, opener and host pointer live in globals, so TearDown has to put each of them
// back.
class AppHost : public gameflow::GameFlowHost {
 public:
  bool HasApp() override { return true; }
};

// The opener is set as a plain function pointer with no room for state, so the addresses are kept
// in a static list. It outlives each test, which is why SetUp empties it.
std::vector<std::string>& Opened() {
  static std::vector<std::string> s_Opened;
  return s_Opened;
}
// Records the address before judging it, so a refused one shows up in the list too.
bool FakeOpen(const std::string& url) {
  Opened().push_back(url);
  return platform::IsWebAddress(url);
}

class GameLinksContentTest : public gametest::ContentSceneTest {
 protected:
  // The singletons are emptied before the data is loaded, so entries and popups from an earlier
  // test can't mix with this one's.
  void SetUp() override {
    ContentSceneTest::SetUp();
    gameflow::GameFlowManager::Instance().SetHost(&host);
    gameflow::UIPopupManager::Instance().Clear();
    UIGameLink::DestroyInstance();
    UIGameLink::s_OpenUrl = &FakeOpen;
    Opened().clear();
    gameflow::GameLinkManager::Instance().Reset();
    gameflow::GameLinkManager::Instance().Init(false);
    gameflow::GameUrlData::Instance().LoadData();
    GameLinkData::Instance().LoadData();
    gameflow::InstallUIHooks();
  }
  // Undoes SetUp before the base fixture takes the content down. The host is a member of this
  // fixture, so the manager must let go of its pointer before the test object is destroyed.
  void TearDown() override {
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager& ui = ui::UIManager::Instance();
    ui.RemoveAllPanels();
    ui.m_ProcessNewPanel = nullptr;
    ui.m_IsBackgroundPanel = nullptr;
    UIGameLink::DestroyInstance();
    UIGameLink::s_OpenUrl = &platform::OpenUrl;
    gameflow::GameLinkManager::Instance().Reset();
    gameflow::GameFlowManager::Instance().SetHost(nullptr);
    ContentSceneTest::TearDown();
  }
  static GameLinkInfo* Entry(const std::string& name) { return GameLinkData::Instance().Find(name); }
  // Advances popups by three steps of 0.05, 0.15 seconds in total, so that an open request has
  // taken effect before the panels are examined.
  static void Settle() {
    for (int i = 0; i < 3; ++i) gameflow::UIPopupManager::Instance().Tick(0.05f);
  }
  // Gives null when no popup has that name, which lets callers assert on the result directly.
  static ui::UIWidget* Root(const std::string& name) {
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(name, false, false);
    return popup ? popup->m_Root : nullptr;
  }

  AppHost host;
};

TEST_F(GameLinksContentTest, TheSampleChainIsValidAndEveryPanelLoads) {
  for (const char* name : {"saga_tidewater", "saga_series", "more_games", "saga_emberpeak", "almanac"}) {
    ASSERT_NE(Entry(name), nullptr) << name;
    EXPECT_TRUE(Entry(name)->m_Valid) << name;
  }
  // Compared as an ordered list, so swapping the two episodes in the data fails here as well as
  // losing one.
  std::vector<std::string> children;
  for (const GameLinkInfo* e : Entry("saga_series")->m_Children) children.push_back(e->m_Name);
  EXPECT_EQ(children, (std::vector<std::string>{"saga_tidewater", "saga_emberpeak"}));
  EXPECT_EQ(Entry("saga_tidewater")->GetUrl(), "https://games.example.org/brindlemoor/tidewater");
  EXPECT_EQ(Entry("saga_series")->m_Text, "The Brindlemoor saga");
  // Clears messages from the fixture's own loading, leaving only those LoadPanels causes to be
  // counted.
  log.Clear();
  UIGameLink::Instance().LoadPanels();
  EXPECT_EQ(log.Count(util::MSG_ERROR, "doesn't exist"), 0);
  for (const char* popup : {"more_games", "moregames_series", "moregames_shots"}) {
    EXPECT_NE(Root(popup), nullptr) << popup;
  }
}

TEST_F(GameLinksContentTest, TheMenuBadgeOpensTheCatalogueDownToAnAddress) {
  UIGameLink::Instance().LoadPanels();
  ui::UIWidget* menu = ui::UIManager::Instance().AddPanel("ui/menu.ui");
  ASSERT_NE(menu, nullptr);
  ui::UIWidget* badge = menu->FindChild("more_games");
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->IsVisible()) << "links are loaded: the badge advertises them";
  badge->FireEvent(ui::eWidgetEvent::LmbRelease);
  Settle();
  ui::UIWidget* top = Root("more_games");
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->IsVisible());
  auto* list = dynamic_cast<ui::UIScrollList*>(top->FindChild("scrolllist"));
  ASSERT_NE(list, nullptr);
  // The top list holds two entries, the series and the almanac; the two episodes are children of
  // the series and don't appear at this level.
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemData(0), Entry("saga_series"));
  EXPECT_EQ(list->GetItemData(1), Entry("almanac"));

  // Opens the series by its entry rather than through a click on the list row.
  UIGameLink::Instance().OpenEntry(Entry("saga_series"));
  Settle();
  ui::UIWidget* series = Root("moregames_series");
  ASSERT_NE(series, nullptr);
  auto* trailers = dynamic_cast<ui::UIStreamWidget*>(series->FindChild("trailers"));
  ASSERT_NE(trailers, nullptr);
  EXPECT_EQ(trailers->GetEntries().size(), 3u) << "two of the first episode, one of the second";
  EXPECT_TRUE(series->FindChild("trailer_left")->IsVisible());
  auto* shots = dynamic_cast<ui::UIScrollList*>(series->FindChild("shots"));
  ASSERT_NE(shots, nullptr);
  EXPECT_EQ(shots->GetItemCount(), 12);
  EXPECT_EQ(series->FindChild("episode2_text")->GetSourceText(), "Emberpeak: lanterns over the ridge");

  series->FindChild("episode1_img")->FireEvent(ui::eWidgetEvent::LmbRelease);
  ASSERT_EQ(Opened(), (std::vector<std::string>{"https://games.example.org/brindlemoor/tidewater"}));
  EXPECT_TRUE(platform::IsWebAddress(Opened()[0]));
  // Following the address closes nothing: the catalogue and the series panel both still count as
  // open.
  EXPECT_EQ(UIGameLink::Instance().GetOpenPanels().size(), 2u);
}

}  // namespace
