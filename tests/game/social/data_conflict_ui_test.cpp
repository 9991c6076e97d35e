// The save-conflict dialog over the sample popup and a server object of the
// test that reports a conflict: never without a server, the level and date
// lines by the two copies' progress, one request for the server's copy
// however often it is asked for, a copy that does not load leaving the local
// save as it was, a copy that loads replacing it, and the dialog closing on
// the way into a level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/data_conflict_ui.h"
#include "demos/bms/social/server.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/game_state.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_animations.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/num/hash.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/byte_order.h"
#include "engine/web/social_connection.h"
#include "tests/game/social/server_fixture.h"
#include "tests/util/temp_dir.h"

namespace {

// Reports a conflict while the test says so.
class ConflictServer : public kl3test::CopyServer {
 public:
  using CopyServer::CopyServer;
  bool HasSaveConflict() override { return conflict; }
  bool conflict = true;
};

// A screen of the flow that does nothing.
class PlainState : public gameflow::GameState {
 public:
  bool Render() override { return true; }
  void BeforeEnter() override {}
};

class DataConflictTest : public kl3test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
    for (const char* file : {"ui/data_conflict.ui", "ui/yesno.ui", "ui/prompt.ui"}) {
      WriteFile(file, testutil::TempDir::Read(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/" + file));
    }
    lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/localization/english.bin");
    // Popups another suite left behind, or layouts it could not load, would
    // stand in for the sample ones.
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    ui::UIManager::Instance().m_BrokenFiles.Clear();
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
    // The sample popups show at once: no show animations of another suite's
    // content (the holder keeps what it read for the process).
    gameflow::UIPopupAnimations::Instance().LoadFile("infos/none.lua");
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    flow.Reset();
    for (const char* name : {"menu", "map", "game"}) flow.AddTransitionState(name, new PlainState());
    flow.m_CurrentState = flow.FindState("map");
    client = std::make_unique<web::SocialConnection>();
    server = std::make_unique<ConflictServer>(*client);
    host.m_Server = server.get();
    KL3Utils::SetHost(&host);
    dialog = std::make_unique<KL3DataConflictUI>();
  }
  void TearDown() override {
    dialog.reset();
    KL3Utils::SetHost(&m_Clock);
    server.reset();
    client.reset();
    gameflow::GameFlowManager::Instance().Shutdown();
    gameflow::GameFlowManager::Instance().Reset();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    lang::StrMan::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    SaveTest::TearDown();
  }

  // Frames of the popups and the dialog until the popups have settled.
  void Frames(int count = 20) {
    for (int i = 0; i < count; ++i) {
      gameflow::UIPopupManager::Instance().Tick(0.05f);
      dialog->Tick(0.05f);
    }
  }
  // The dialog as a conflict on the map opens it.
  gameflow::UIPopup* Open() {
    Frames();
    EXPECT_TRUE(dialog->IsShown());
    return dialog->GetPopup();
  }
  ui::UIWidget* Widget(const char* name) const {
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(KL3DataConflictUI::kPopupName, false, false);
    return popup ? popup->GetWidget(name) : nullptr;
  }
  bool Visible(const char* name) const {
    ui::UIWidget* w = Widget(name);
    return w && w->IsVisible();
  }
  bool PopupVisible() const {
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(KL3DataConflictUI::kPopupName, false, false);
    return popup && popup->m_Root && popup->m_Root->IsVisible();
  }
  // Presses the button, then Yes in the question it asks.
  void Confirm(const char* button) {
    ASSERT_NE(Widget(button), nullptr) << button;
    Widget(button)->FireEvent(ui::eWidgetEvent::LmbRelease);
    Frames(2);
    gameflow::UIPopup* question = gameflow::UIPopupManager::Instance().FindPopup("YesNo", false, false);
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(question->m_Root->IsVisible());
    question->GetWidget("YesWidget")->FireEvent(ui::eWidgetEvent::LmbRelease);
  }
  std::string PromptText() const {
    gameflow::UIPopup* prompt = gameflow::UIPopupManager::Instance().FindPopup("Prompt", false, false);
    return prompt && prompt->m_Root && prompt->m_Root->IsVisible() ? prompt->GetWidget("messagebox")->GetText() : "";
  }
  std::vector<uint8_t> Image() { return kl3test::SaveImage(*m_Store); }
  void PassLevel(int32_t id) { Current().SetLevelState(Current().GetOrCreateLevelData(id), 2); }

  kl3test::ServerHost host{m_Clock};
  std::unique_ptr<web::SocialConnection> client;
  std::unique_ptr<ConflictServer> server;
  std::unique_ptr<KL3DataConflictUI> dialog;
};

TEST_F(DataConflictTest, WithoutAServerObjectTheDialogNeverOpens) {
  host.m_Server = nullptr;
  Frames();
  dialog->Show();
  Frames();
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(gameflow::UIPopupManager::Instance().FindPopup(KL3DataConflictUI::kPopupName, false, false), nullptr);
}

TEST_F(DataConflictTest, AServerCopyAtLevelZeroShowsTheAnswersWithoutLevelOrDateLines) {
  ASSERT_NE(Open(), nullptr);
  for (const char* button : {"KeepRemote", "KeepLocal", "Overwrite"}) EXPECT_TRUE(Visible(button)) << button;
  for (const char* line : {"local_save_level", "local_save_date", "remote_save_level", "remote_save_date"}) {
    EXPECT_FALSE(Visible(line)) << line;
  }
}

TEST_F(DataConflictTest, TheLinesNameEachCopysLevelAndTheNewerOne) {
  const struct {
    int32_t remote, remotePlayed, localPlayed;
    const char* localDate;  // null: the date lines stay hidden
    const char* remoteDate;
  } cases[] = {
      {5, 0, 0, "rms_older", "rms_newer"},
      {2, 0, 0, "rms_newer", "rms_older"},
      // Equal levels: the played counts decide, equal ones for the local copy.
      {3, 4, 4, "rms_newer", "rms_older"},
      {3, 4, 2, "rms_older", "rms_newer"},
      {3, 0, 9, nullptr, nullptr},
  };
  PassLevel(2);
  ASSERT_EQ(Current().GetProgressLevel(), 3);
  for (const auto& c : cases) {
    server->remoteLevel = c.remote;
    server->remotePlayed = c.remotePlayed;
    Current().TotalLevelSuccesses = c.localPlayed;
    dialog->Close();
    Frames(2);
    ASSERT_NE(Open(), nullptr) << c.remote;
    EXPECT_EQ(Widget("local_save_level")->GetText(), "Level 3");
    EXPECT_EQ(Widget("remote_save_level")->GetText(), "Level " + std::to_string(c.remote));
    EXPECT_EQ(Visible("local_save_date"), c.localDate != nullptr) << c.remote;
    EXPECT_EQ(Visible("remote_save_date"), c.localDate != nullptr) << c.remote;
    if (!c.localDate) continue;
    EXPECT_EQ(Widget("local_save_date")->GetSourceText(), c.localDate) << c.remote;
    EXPECT_EQ(Widget("remote_save_date")->GetSourceText(), c.remoteDate) << c.remote;
  }
}

TEST_F(DataConflictTest, KeepRemoteTwiceBeforeTheReplyAsksTheServerOnce) {
  ASSERT_NE(Open(), nullptr);
  Confirm("KeepRemote");
  Frames();
  EXPECT_TRUE(dialog->IsBusy());
  // While busy the button asks nothing, and a Yes still open asks no more.
  Widget("KeepRemote")->FireEvent(ui::eWidgetEvent::LmbRelease);
  dialog->OnKeepRemoteConfirmed(0, nullptr);
  EXPECT_EQ(server->requests, 1);
  EXPECT_TRUE(dialog->IsShown());
}

TEST_F(DataConflictTest, AMissingServerCopyKeepsTheDialogOpenWithItsMessage) {
  ASSERT_NE(Open(), nullptr);
  Confirm("KeepRemote");
  Frames();
  server->ServerSaveData.Invoke(false);
  Frames();
  EXPECT_FALSE(dialog->IsBusy());
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(PromptText(), "The server's save could not be fetched. Please try again later.");
}

TEST_F(DataConflictTest, ACopyThatDoesNotLoadLeavesTheLocalSaveAsItWas) {
  PassLevel(4);
  ASSERT_TRUE(m_Store->WriteSave());
  const std::vector<uint8_t> good = Image();
  // A bad checksum, an image too short to check, and one that checks but
  // stops inside its header.
  std::vector<uint8_t> badSum = good;
  badSum[badSum.size() / 2] ^= 0x5A;
  std::vector<uint8_t> cut(good.begin(), good.begin() + 40);
  util::StoreU32LE(cut.data() + 20, 0);
  util::StoreU32LE(cut.data() + 20, num::HashBuffer(cut.data(), static_cast<uint32_t>(cut.size())));
  const std::vector<uint8_t> copies[] = {badSum, std::vector<uint8_t>(good.begin(), good.begin() + 11), cut};
  for (const std::vector<uint8_t>& copy : copies) {
    dialog->Close();
    gameflow::UIPopupManager::Instance().HideAllPopups(false, 0, 0);
    Frames(2);
    ASSERT_NE(Open(), nullptr);
    server->Hold(copy);
    Confirm("KeepRemote");
    Frames();
    server->ServerSaveData.Invoke(true);
    Frames();
    EXPECT_EQ(PromptText(), "The server's save could not be read. Your save on this computer is unchanged.")
        << copy.size();
    EXPECT_EQ(Current().GetProgressLevel(), 5) << copy.size();
    EXPECT_EQ(gameflow::GameFlowManager::Instance().m_PendingState, nullptr);
  }
}

TEST_F(DataConflictTest, ACopyThatLoadsReplacesTheSaveAndGoesToTheMenu) {
  PassLevel(7);
  const std::vector<uint8_t> server7 = Image();
  Current().Levels.clear();
  Current().SetLevelState(Current().GetOrCreateLevelData(1), 2);
  ASSERT_TRUE(m_Store->WriteSave());
  ASSERT_EQ(Current().GetProgressLevel(), 2);
  server->Hold(server7);
  ASSERT_NE(Open(), nullptr);
  Confirm("KeepRemote");
  Frames();
  server->ServerSaveData.Invoke(true);
  EXPECT_EQ(dialog->GetPopup(), nullptr);
  EXPECT_EQ(Current().GetProgressLevel(), 8);
  EXPECT_EQ(gameflow::GameFlowManager::Instance().m_PendingState, gameflow::GameFlowManager::Instance().FindState("menu"));
  // The server no longer reports a conflict once its copy is the save.
  server->conflict = false;
  Frames();
  EXPECT_FALSE(PopupVisible());
  EXPECT_EQ(PromptText(), "");
}

TEST_F(DataConflictTest, KeepLocalAndOverwriteOnlyClose) {
  for (const char* button : {"KeepLocal", "Overwrite"}) {
    ASSERT_NE(Open(), nullptr) << button;
    Confirm(button);
    EXPECT_EQ(dialog->GetPopup(), nullptr) << button;
    EXPECT_EQ(server->requests, 0) << button;
    EXPECT_EQ(gameflow::GameFlowManager::Instance().m_PendingState, nullptr) << button;
    // The conflict still stands, so the map opens the dialog again.
  }
}

TEST_F(DataConflictTest, GoingFromTheMapIntoALevelClosesTheDialog) {
  ASSERT_NE(Open(), nullptr);
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  flow.m_CurrentState = flow.FindState("game");
  Frames();
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_FALSE(PopupVisible());
  // Back in the main menu a standing conflict opens it again.
  flow.m_CurrentState = flow.FindState("menu");
  Frames();
  EXPECT_TRUE(dialog->IsShown());
}

}  // namespace
