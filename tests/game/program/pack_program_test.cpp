// A content pack in the real executable: the game, pointed at a content
// server on 127.0.0.1, offers the Saltmarsh half way through the Thornwood,
// the player fetches it from the download screen and quits; the game started
// again plays level 901, whose board only the pack holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/web/download_base.h"
#include "tests/game/program/program_fixture.h"
#include "tests/web/https_test_server.h"

namespace {

namespace fs = std::filesystem;
using programtest::Outcome;
using programtest::ProgramTest;

// The pack as the build makes it.
fs::path PackPath() { return fs::path(KL3_BINARY_DIR) / "demos" / "bms" / "downloads" / "saltmarsh.arc"; }

// Reads the screen through the console's queries (StateName, PopupName,
// WidgetOnScreen) and acts only through the pointer, every half second.
const char* const kInstallDriver[] = {
    "S = { clicked = false, done = false }",
    "function ClickWidget(name) local x, y = WidgetOnScreen(name) if x then LOG('pack: click ' .. name) Click(x, y) "
    "return true end return false end",
    // What waits for the player on the way back to the map, and what answers it.
    "Answer = { level_win = 'closebutton', powerup_prompt = 'ok_btn', reward = 'Continue_btn', "
    "achievement = 'achievement_close', Notice = 'closebutton', minimap = 'close_btn', playconfirm = 'closebutton' }",
    "function Step() if S.done then return end local st = StateName() local p = PopupName() "
    "if p == 'dl_manager' then "
    "if WidgetOnScreen('ApplyPatch') then LOG('pack: installed') S.done = true Later(1.0, 'Quit()') return end "
    "if not S.clicked and ClickWidget('Download') then S.clicked = true end "
    "elseif p ~= '' and Answer[p] then ClickWidget(Answer[p]) "
    "elseif st == 'map' and p == '' then ClickWidget('DL_manager_icon') end "
    "Later(0.5, 'Step()') end",
};

class PackProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    const fs::path served = m_Home / "served";
    fs::create_directories(served);
    uint32_t crc = 0, size = 0;
    ASSERT_TRUE(web::DownloadBase::ChecksumPath(PackPath().string(), crc, size));
    fs::copy_file(PackPath(), served / "saltmarsh.arc");
    std::ofstream(served / "server_content.lua")
        << "Paks = { { ID = \"Saltmarsh\", Type = \"MapRegion\", Archives = { { Path = \"saltmarsh.arc\", Crc32 = "
        << crc << ", Size = " << size << " } } } }\n";
    m_Server.SetServedFolder(served.string());
    ASSERT_TRUE(m_Server.Start(std::string(KL3_SOURCE_DIR) + "/tests/web/data/https_server.py", 600));
  }
  // The game online against the test's content server alone.
  Outcome Run(const fs::path& lines) {
    return Start("SDL_AUDIODRIVER=dummy KL3_CONTENT_URL='" + m_Server.Url("/files/-/") + "' KL3_EXTRA_CA_FILE='" +
                     m_Server.CaFile() + "' KL3_CONSOLE_LINES='" + lines.string() + "'",
                 1000000, true);
  }

  testweb::HttpsTestServer m_Server;
};

TEST_F(PackProgramTest, APackFetchedOnTheDownloadScreenIsPlayedAfterARestart) {
  // A new traveller wins level 10, half way through the Thornwood: back on
  // the map the Saltmarsh is offered, and its download screen fetches it.
  const fs::path install = m_Home / "install.txt";
  {
    std::ofstream out(install);
    for (const char* line : kInstallDriver) out << line << "\n";
    NewTraveller(out);
    out << "Later(3.2, \"LOG('to level ten') PlayLevel(10)\")\n";
    out << "Later(10.0, \"LOG('winning') WinLevel()\")\n";
    out << "Later(14.0, 'Step()')\n";
    out << "Later(120.0, \"LOG('pack: out of time') Quit()\")\n";
  }
  const Outcome first = Run(install);
  EXPECT_EQ(first.code, 0) << first.log;
  ASSERT_TRUE(InOrder(first.log, {"Content downloads from ", "Loading level LEVELNAME_", "pack: click DL_manager_icon",
                                  "pack: click Download", "pack: installed"}))
      << first.log;
  ASSERT_TRUE(fs::exists(Folder() / "install" / "saltmarsh.arc"));

  // Started again: level 901 loads from the pack and its board is drawn.
  const fs::path play = m_Home / "play.txt";
  const fs::path shot = m_Home / "reed_landing";
  {
    std::ofstream out(play);
    out << "Later(1.0, \"LOG('to level 901') PlayLevel(901)\")\n";
    out << "Later(8.0, \"local b = BoardInfo() if b then LOG('board of level ' .. b.level) end\")\n";
    out << "Later(8.2, \"Screenshot('" << shot.string() << "')\")\n";
    out << "Later(9.0, 'Quit()')\n";
  }
  const Outcome again = Run(play);
  EXPECT_EQ(again.code, 0) << again.log;
  EXPECT_TRUE(InOrder(again.log, {"to level 901", "Loading level LEVELNAME_REED_LANDING", "Entering game state game",
                                  "board of level 901", "Gameflow manager shutdown"}))
      << again.log;
  EXPECT_EQ(again.log.find("could not be loaded"), std::string::npos) << again.log;
  EXPECT_EQ(again.log.find("[MSG_BADDATA]"), std::string::npos) << again.log;
  EXPECT_TRUE(ShowsABoard(shot.string() + ".png"));
}

}  // namespace
