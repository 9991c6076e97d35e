// The download screen over the sample popup: offline it only posts the "no
// connection" notice; with a manager it sums the chosen packs' sizes, shows
// their level range, swaps Download for progress while archives arrive,
// leaves only Apply Patch once content is installed and closes on an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/download_manager.h"
#include "demos/bms/social/download_manager_ui.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_animations.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_progress.h"
#include "engine/ui/ui_widget.h"
#include "engine/web/social_connection.h"
#include "tests/game/save/save_support.h"
#include "tests/util/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The screen over the test's manager and notification queue.
class TestScreen : public KL3DownloadManagerUI {
 public:
  KL3DownloadManager* manager = nullptr;
  KL3NotificationManager notices;

 protected:
  KL3DownloadManager* Manager() override { return manager; }
  KL3NotificationManager* Notices() override { return &notices; }
};

class DownloadScreenTest : public kl3test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
    WriteFile("ui/dl_manager.ui",
              testutil::TempDir::Read(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/ui/dl_manager.ui"));
    WriteFile("infos/mapregions.lua",
              "MapRegions = {\n"
              "  { Name = 'Meadow', RegionID = 1, RequiredContentPak = 'pak_one', FirstLevelID = 1, LastLevelID = 10 },\n"
              "  { Name = 'Fen', RegionID = 2, RequiredContentPak = 'pak_two', FirstLevelID = 11, LastLevelID = 20 },\n"
              "}\n");
    KL3MapRegionData::Instance().LoadData();
    lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/localization/english.bin");
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
    // The sample popup shows at once: no show animations of another suite's
    // content (the holder keeps what it read for the process).
    gameflow::UIPopupAnimations::Instance().LoadFile("infos/none.lua");
    client = std::make_unique<web::SocialConnection>();
    fs::create_directories(m_Dir / "save");
    manager = std::make_unique<KL3DownloadManager>(m_Dir / "save", *client);
    fs::create_directories(manager->GetInstallDir());
    std::ofstream(manager->GetInstallDir() + "server_content.lua") <<
                ("Paks = {\n"
                "  { ID = 'pak_one', Archives = { { Path = 'one.arc', Crc32 = 1, Size = 1048576 } } },\n"
                "  { ID = 'pak_two', Archives = { { Path = 'two.arc', Crc32 = 2, Size = 524288 } } },\n"
                "  { ID = 'pak_none', Archives = { { Path = 'none.arc', Crc32 = 3, Size = 262144 } } },\n"
                "}\n");
    manager->LoadServerList();
    screen = std::make_unique<TestScreen>();
  }
  void TearDown() override {
    screen.reset();
    manager.reset();
    client.reset();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    lang::StrMan::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    SaveTest::TearDown();
  }
  // Shows the screen online and lets the popup manager carry the show out.
  gameflow::UIPopup* Open() {
    screen->manager = manager.get();
    screen->Show();
    gameflow::UIPopupManager::Instance().Tick(0.05f);
    return screen->GetPanel();
  }
  bool Visible(const std::string& name) {
    ui::UIWidget* w = screen->GetPanel()->GetWidget(name);
    return w != nullptr && w->IsVisible();
  }
  std::string Text(const std::string& name) { return screen->GetPanel()->GetWidget(name)->GetText(); }
  // The download controls that show, in a fixed order.
  std::vector<std::string> Controls() {
    std::vector<std::string> shown;
    for (const char* name : {"Download", "dl_start_txt", "Progress", "ApplyPatch", "ApplyPatch_txt", "DL_size_text",
                             "DL_range", "Pause", "Resume"}) {
      if (Visible(name)) shown.push_back(name);
    }
    return shown;
  }

  std::unique_ptr<web::SocialConnection> client;
  std::unique_ptr<KL3DownloadManager> manager;
  std::unique_ptr<TestScreen> screen;
};

TEST_F(DownloadScreenTest, OfflineEachShowPostsOneNoticeAndOpensNothing) {
  screen->AddPak("pak_one");
  EXPECT_EQ(screen->GetSize(), 0.0f);
  screen->Show();
  screen->Show();
  screen->OnDownloadClicked(0, nullptr);
  EXPECT_EQ(screen->notices.GetQueued(), (std::vector<int32_t>{KL3DownloadManager::kNoticeOffline,
                                                                KL3DownloadManager::kNoticeOffline}));
  EXPECT_EQ(screen->GetPanel(), nullptr);
  EXPECT_FALSE(screen->IsShown());
  EXPECT_EQ(gameflow::UIPopupManager::Instance().FindPopup(KL3DownloadManagerUI::kPopupName, false, false), nullptr);
  screen->Update(0.05f);
}

TEST_F(DownloadScreenTest, SizesCountEachPackOnceAndTheRangeCoversThePacksWithRegions) {
  screen->manager = manager.get();
  screen->AddPak("pak_one");
  screen->AddPak("pak_one");
  EXPECT_FLOAT_EQ(screen->GetSize(), 1.0f);
  screen->AddPak("pak_none");
  EXPECT_FLOAT_EQ(screen->GetSize(), 1.25f);
  ASSERT_NE(Open(), nullptr);
  screen->Update(0.05f);
  EXPECT_EQ(Controls(), (std::vector<std::string>{"Download", "dl_start_txt", "DL_size_text", "DL_range"}));
  EXPECT_EQ(Text("DL_size_text"), "Download size: 1.2500 MB");
  // The pack without a region leaves the range as pak_one makes it.
  EXPECT_EQ(Text("DL_range"), "Unlocks levels 1 - 10");
  screen->AddPak("pak_two");
  screen->Update(0.05f);
  EXPECT_EQ(Text("DL_range"), "Unlocks levels 1 - 20");

  // No chosen pack with a region: the range line goes.
  screen->ClearPaks();
  screen->AddPak("pak_none");
  screen->Update(0.05f);
  EXPECT_FALSE(Visible("DL_range"));
  EXPECT_TRUE(Visible("DL_size_text"));
}

TEST_F(DownloadScreenTest, ARunningDownloadShowsProgressAndInstalledContentLeavesOnlyApplyPatch) {
  ASSERT_NE(Open(), nullptr);
  web::DownloadRequest r;
  r.m_URL = "https://127.0.0.1:1/one.arc";
  r.m_Filename = "one.arc";
  manager->AddDownload(r);
  // The transfer stands in for one that runs: the client never reaches port 1 in this frame.
  web::DownloadData* entry = manager->FindEntry("one.arc");
  ASSERT_NE(entry, nullptr);
  entry->m_Status = web::eDownloadStatus::Downloading;
  screen->Update(0.05f);
  EXPECT_EQ(Controls(), (std::vector<std::string>{"Progress", "DL_size_text"}));

  entry->m_Status = web::eDownloadStatus::Done;
  Current().SetContentUpdated(true);
  screen->Update(0.05f);
  EXPECT_EQ(Controls(), (std::vector<std::string>{"ApplyPatch", "ApplyPatch_txt"}));
}

TEST_F(DownloadScreenTest, AManagerErrorWhileShownPostsTheNoticeAndCloses) {
  ASSERT_NE(Open(), nullptr);
  // Settled: no show animation in this test's content.
  ASSERT_TRUE(screen->IsShown());
  manager->TriggerErrorEvent(nullptr, "RESULT_FAILURE_GENERIC");
  EXPECT_EQ(screen->notices.GetQueued(), (std::vector<int32_t>{KL3DownloadManager::kNoticeOffline}));
  EXPECT_EQ(screen->GetPanel(), nullptr);
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(KL3DownloadManagerUI::kPopupName, false, false);
  gameflow::UIPopupManager::Instance().Tick(0.05f);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->m_Root->IsVisible());
  // Closed: a later error says nothing more.
  manager->TriggerErrorEvent(nullptr, "RESULT_FAILURE_GENERIC");
  EXPECT_EQ(screen->notices.GetQueued().size(), 1u);
}

// A pack refused as damaged is the screen's to tell: its notice line says so,
// it stays open with Download for another fetch, and the next show has the
// line's own text again.
TEST_F(DownloadScreenTest, ADamagedPackIsToldOnTheNoticeLineAndTheScreenStaysOpenToFetchItAgain) {
  const std::string damaged = "The download was damaged. Try again.";
  // Installed as pak_one's archive, but no archive at all.
  std::ofstream(manager->GetInstallDir() + "local_content.lua")
      << "Paks = { { ID = 'pak_one', Archives = { { Path = 'one.arc', Crc32 = 5, Size = 14 } } } }\n";
  std::ofstream(manager->GetInstallDir() + "one.arc", std::ios::binary) << "not an archive";
  manager->Init();
  manager->JoinChecker();
  ASSERT_NE(Open(), nullptr);
  screen->Update(0.05f);
  EXPECT_EQ(Text("Notice"), damaged);
  EXPECT_FALSE(manager->HasDamagedPacks());
  EXPECT_EQ(screen->GetChosenPaks(), std::set<std::string>{"pak_one"});
  EXPECT_EQ(Controls(), (std::vector<std::string>{"Download", "dl_start_txt", "DL_size_text", "DL_range"}));

  // Damaged while shown: the error that follows keeps the screen open.
  screen->OnCloseClicked(0, nullptr);
  gameflow::UIPopupManager::Instance().Tick(0.05f);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Text("Notice"), "New lands to explore");
  std::ofstream(manager->GetInstallDir() + "two.arc", std::ios::binary) << "not an archive either";
  manager->MountInstalledArchives();
  manager->TriggerErrorEvent(nullptr, "Downloaded pack is damaged: two.arc");
  EXPECT_TRUE(screen->IsShown());
  EXPECT_EQ(Text("Notice"), damaged);
  EXPECT_TRUE(screen->notices.GetQueued().empty());
}

}  // namespace
