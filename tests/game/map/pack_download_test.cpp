// The sample content's downloadable region end to end, over a loopback content
// server: the Saltmarsh's pack, as the build packs it, is offered once half way
// through the Thornwood, fetched and installed by the download manager, and
// the map made afresh (as the game's reload makes it) then shows its levels.
// Without a download manager, as the game runs when nothing is configured,
// the map is the one the road knows.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "demos/bms/app/map_state.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/map/map.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/download_manager.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/render/null/null_graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfs/vfs.h"
#include "engine/web/download_base.h"
#include "engine/web/social_connection.h"
#include "tests/game/content/content_archive.h"
#include "tests/game/map/downloads_host.h"
#include "tests/game/save/save_support.h"
#include "tests/util/temp_dir.h"
#include "tests/web/https_test_server.h"

namespace {

namespace fs = std::filesystem;

class SilentAudio : public KL3MapAudio {
 public:
  uint32_t Play(const std::string&, float) override { return 0; }
  bool IsPlaying(uint32_t) override { return false; }
  void PlayMusic(const std::string&) override {}
};

// The pack as the build makes it.
std::string PackPath() { return std::string(KL3_BINARY_DIR) + "/demos/bms/downloads/saltmarsh.arc"; }

class PackDownloadTest : public kl3test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    graphics = Graphics::CreateInstance("null");
    ASSERT_NE(graphics, nullptr);
    Graphics::SetScreenSize(1366, 768);
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    KL3Utils::ReloadAllData();
    // A panel file another test found missing is looked for again.
    ui::UIManager::Instance().m_BrokenFiles.Clear();
  }
  void TearDown() override {
    m_State.reset();
    m_Panel.m_Downloads = nullptr;
    m_Downloads.reset();
    m_Server.Stop();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    ui::SpriteSet::Instance().Clear();
    KL3LevelData::Instance().GetRecords().Clear();
    KL3MapRegionData::Instance().GetRecords().Clear();
    KL3GateData::Instance().GetRecords().Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    vfs::VFS::Instance().UnmountAll();
    SaveTest::TearDown();
  }

  // The content server lists the packed Saltmarsh and serves it.
  void ServeThePack() {
    const fs::path served = m_Dir / "served";
    fs::create_directories(served);
    uint32_t crc = 0, size = 0;
    ASSERT_TRUE(web::DownloadBase::ChecksumPath(PackPath(), crc, size));
    fs::copy_file(PackPath(), served / "saltmarsh.arc");
    std::ofstream(served / "server_content.lua")
        << "Paks = { { ID = \"Saltmarsh\", Type = \"MapRegion\", Archives = { { Path = \"saltmarsh.arc\", Crc32 = "
        << crc << ", Size = " << size << " } } } }\n";
    m_Server.SetServedFolder(served.string());
    ASSERT_TRUE(m_Server.Start(std::string(KL3_SOURCE_DIR) + "/tests/web/data/https_server.py", 120));
    m_Client.SetExtraCaFile(m_Server.CaFile());
    m_Client.SetTimeouts(5, 2);
    m_Downloads = std::make_unique<KL3DownloadManager>(m_Host.m_Folder, m_Client);
    m_Downloads->SetDownloadEnabled(true);
    m_Downloads->SetContentUrl(m_Server.Url("/files/-/"));
    m_Downloads->Init();
    m_Downloads->JoinChecker();
    m_Panel.m_Downloads = m_Downloads.get();
    ASSERT_TRUE(Frames([&] { return Settled(KL3DownloadManager::kServerList); }));
    ASSERT_TRUE(m_Downloads->IsDone(KL3DownloadManager::kServerList));
  }
  // Frames of a second of queue time each until done() holds.
  bool Frames(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      m_Downloads->Tick(1.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  bool Settled(const std::string& name) {
    const web::DownloadData* e = m_Downloads->FindEntry(name);
    return e != nullptr && (e->m_Status == web::eDownloadStatus::Done ||
                            (e->m_Status == web::eDownloadStatus::Error &&
                             e->m_FailedAttempts >= web::DownloadBase::kMaxAttempts));
  }

  // The levels won, then the map screen made, entered and ticked twice.
  void Enter(const std::vector<int32_t>& won) {
    for (const int32_t id : won) Current().SetLevelState(Current().GetOrCreateLevelData(id), eLevelState::OneStar);
    m_State = std::make_unique<KL3MapState>(nullptr);
    m_State->SetMapAudio(&m_Audio);
    ASSERT_TRUE(m_State->OnEnter());
    m_State->Tick(0.0f);
    m_State->Tick(0.0f);
  }
  void Leave() {
    m_State->OnExit();
    m_State.reset();
  }
  bool Shown(const char* name) const {
    ui::UIWidget* root = ui::UIManager::Instance().FindPanel("map_ui");
    const ui::UIWidget* widget = root ? root->FindChild(name) : nullptr;
    return widget && widget->IsVisible();
  }
  // The map's waypoints of the Saltmarsh.
  std::vector<int32_t> SaltmarshOnTheMap() const {
    std::vector<int32_t> ids;
    for (const int32_t id : {901, 902, 903}) {
      if (m_State->GetMap()->FindWaypoint(id)) ids.push_back(id);
    }
    return ids;
  }
  std::vector<int32_t> Notices() const { return m_Panel.m_Notices.GetQueued(); }

  Graphics* graphics = nullptr;
  maptest::DownloadsHost m_Panel{m_Clock};
  SilentAudio m_Audio;
  testweb::HttpsTestServer m_Server;
  web::SocialConnection m_Client;
  std::unique_ptr<KL3DownloadManager> m_Downloads;
  std::unique_ptr<KL3MapState> m_State;
};

const std::vector<int32_t> kThroughAshmire = {1, 2, 3, 4, 5, 6, 7};

TEST_F(PackDownloadTest, WithoutADownloadManagerTheMapIsTheRoadsAndOffersNothing) {
  Enter({1, 2, 3, 4, 5, 6, 7, 9, 10, 11});
  EXPECT_TRUE(SaltmarshOnTheMap().empty());
  for (const int32_t id : {1, 3, 4, 7, 9, 11, 8, -1, -2, -3})
    EXPECT_NE(m_State->GetMap()->FindWaypoint(id), nullptr) << id;
  EXPECT_EQ(m_State->GetMap()->GetWaypoints().Count(), 14);
  EXPECT_FALSE(Shown("DL_holder"));
  EXPECT_TRUE(Notices().empty());
  EXPECT_TRUE(m_Panel.m_Screen.GetChosenPaks().empty());
  Leave();
}

TEST_F(PackDownloadTest, AListedPackIsOfferedOnceFetchedInstalledAndItsLevelsAppearOnTheMap) {
  ServeThePack();
  uint32_t size = 0, installed = 0;
  ASSERT_TRUE(m_Downloads->GetServerPakSize("Saltmarsh", size));
  EXPECT_FALSE(m_Downloads->IsPakInstalled("Saltmarsh", installed));

  // Through the Ashmire, then level 9: not yet half way through the Thornwood
  // (9 to 11). The store opens at progress level 10.
  std::vector<int32_t> won = kThroughAshmire;
  Enter(won);
  EXPECT_TRUE(Notices().empty());
  EXPECT_FALSE(Shown("DL_holder"));
  EXPECT_FALSE(Shown("Shop")) << "below UNLOCK_SHOP_LEVEL";
  Leave();
  won.push_back(9);
  Enter(won);
  EXPECT_TRUE(Notices().empty());
  EXPECT_FALSE(Shown("DL_holder"));
  EXPECT_TRUE(Shown("Shop"));
  Leave();

  // Level 10 won: the Saltmarsh's pack is chosen on the download screen and announced once.
  won.push_back(10);
  Enter(won);
  EXPECT_EQ(Notices(), (std::vector<int32_t>{6}));
  EXPECT_TRUE(Shown("DL_holder"));
  EXPECT_EQ(m_Panel.m_Screen.GetChosenPaks(), (std::set<std::string>{"Saltmarsh"}));
  EXPECT_FLOAT_EQ(m_Panel.m_Screen.GetSize(), static_cast<float>(size * KL3DownloadManagerUI::kMiB));
  m_State->Tick(0.0f);
  EXPECT_EQ(Notices(), (std::vector<int32_t>{6})) << "once per entry";
  EXPECT_TRUE(SaltmarshOnTheMap().empty());

  // Download: fetched, checked against the list, installed and mounted.
  m_Panel.m_Screen.OnDownloadClicked(0, nullptr);
  EXPECT_TRUE(m_Panel.m_Screen.GetChosenPaks().empty());
  ASSERT_TRUE(Frames([&] { return Settled("saltmarsh.arc"); }));
  ASSERT_TRUE(m_Downloads->IsDone("saltmarsh.arc"));
  EXPECT_TRUE(m_Downloads->IsPakInstalled("Saltmarsh", installed));
  EXPECT_EQ(installed, size);
  EXPECT_TRUE(fs::exists(m_Downloads->GetInstallDir() + "saltmarsh.arc"));
  EXPECT_TRUE(Current().IsContentUpdated());
  for (const int32_t id : {901, 902, 903}) {
    const KL3LevelInfo* level = KL3LevelData::Instance().FindByID(id);
    ASSERT_NE(level, nullptr) << id;
    EXPECT_TRUE(level->HasBoardFile()) << level->m_LevelFile;
  }
  Leave();

  // The map made afresh shows the Saltmarsh, tells of the installed content and
  // offers the pack no more; its first level opens once the final level is won.
  m_Panel.m_Notices.Reset();
  won.push_back(11);
  won.push_back(8);
  Enter(won);
  EXPECT_EQ(SaltmarshOnTheMap(), (std::vector<int32_t>{901, 902, 903}));
  EXPECT_EQ(m_State->GetMap()->GetWaypoints().Count(), 17);
  EXPECT_TRUE(m_State->GetMap()->FindWaypoint(901)->IsOpen());
  EXPECT_FALSE(m_State->GetMap()->FindWaypoint(902)->IsOpen());
  EXPECT_EQ(Notices(), (std::vector<int32_t>{8}));
  EXPECT_TRUE(Shown("DL_holder"));
  Leave();
}

// The game started again after the install: its manager is made afresh over
// the same user folder and mounts the installed pack before the map is made.
TEST_F(PackDownloadTest, AnInstalledPackIsOnTheMapAgainAfterARestart) {
  ServeThePack();
  ASSERT_TRUE(m_Downloads->InstallPak("Saltmarsh"));
  ASSERT_TRUE(Frames([&] { return Settled("saltmarsh.arc"); }));
  ASSERT_TRUE(m_Downloads->IsDone("saltmarsh.arc"));
  m_Downloads->Tick(0.0f);
  m_Panel.m_Downloads = nullptr;
  m_Downloads.reset();
  vfs::VFS::Instance().UnmountAll();
  ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
  KL3Utils::ReloadAllData();
  ASSERT_FALSE(KL3LevelData::Instance().FindByID(901)->HasBoardFile());

  m_Downloads = std::make_unique<KL3DownloadManager>(m_Host.m_Folder, m_Client);
  m_Downloads->Init();
  m_Panel.m_Downloads = m_Downloads.get();
  uint32_t installed = 0;
  EXPECT_TRUE(m_Downloads->IsPakInstalled("Saltmarsh", installed));
  for (const int32_t id : {901, 902, 903}) EXPECT_TRUE(KL3LevelData::Instance().FindByID(id)->HasBoardFile()) << id;
  std::vector<int32_t> won = kThroughAshmire;
  for (const int32_t id : {9, 10, 11, 8}) won.push_back(id);
  Enter(won);
  EXPECT_EQ(SaltmarshOnTheMap(), (std::vector<int32_t>{901, 902, 903}));
  const auto* first = m_State->GetMap()->FindWaypoint(901);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsOpen());
  m_Downloads->JoinChecker();
  Leave();
}

}  // namespace
