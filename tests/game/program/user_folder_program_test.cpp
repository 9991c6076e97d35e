// The real executable against its user folder and its standard error: a
// folder that takes no more writes, a second start on a running game's folder,
// and a standard error whose reader has gone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/program/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using programtest::Outcome;
using programtest::ProgramTest;

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// Waits (up to a minute) until the file holds the text.
bool WaitForText(const fs::path& file, const std::string& text) {
  for (int i = 0; i < 600; ++i) {
    std::ifstream in(file, std::ios::binary);
    const std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (read.find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The user folder takes no more writes (read-only, as a full disk refuses
// them) while level 1 is won: the player is told once in the game's own
// popup, the save stays as it was, and the exit says what was lost.
TEST_F(ProgramTest, AFolderThatTakesNoWritesIsToldOnceKeepsTheOldSaveAndTheExitSaysWhatWasLost) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const std::string env = "SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'";
  {
    std::ofstream out(lines);
    NewTraveller(out);
    out << "Later(4.0, 'Quit()')\n";
  }
  const Outcome made = Start(env, 200000, true);
  ASSERT_EQ(made.code, 0) << made.log;
  const fs::path save = Folder() / "brindlemoorsaga_vendrel.rms";
  const std::string saved = ReadText(save);
  ASSERT_NE(saved.find("Wren"), std::string::npos) << made.log;

  // Nothing new can be made in the folder; the log, already there, is still written.
  fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
  m_Launcher = BoundByPermissions();
  const fs::path notice = m_Home / "notice";
  {
    // The title's first save already fails: the notice stands there, and its
    // OK leads on to level 1, which is won.
    std::ofstream out(lines);
    out << "Later(1.5, \"LOG('shown: ' .. PopupName()) Screenshot('" << notice.string() << "')\")\n";
    out << "Later(2.0, \"LOG('closing the notice') Click(0.5, 0.61)\")\n";
    out << "Later(3.0, \"LOG('playing: ' .. PopupName()) Click(0.40, 0.30)\")\n";
    out << "Later(5.0, \"LOG('skipping') Click(0.50, 0.94)\")\n";
    out << "Later(10.0, \"LOG('winning') WinLevel()\")\n";
    out << "Later(16.0, 'Quit()')\n";
  }
  const Outcome run = Start(env, 200000, true);
  fs::permissions(Folder(), fs::perms::owner_all);
  EXPECT_NE(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Unable to create the savegame", "The player is told the progress cannot be saved",
                                "Showing the notice: Progress not saved Your progress cannot be saved",
                                "shown: Prompt", "closing the notice", "playing: ", "Entering game state game",
                                "winning", "Has won", "Gameflow manager shutdown", "was not saved (",
                                "traveller Wren's win of level 1"}))
      << run.log;
  EXPECT_EQ(run.log.find("playing: Prompt"), std::string::npos) << "the OK closed the notice\n" << run.log;
  // Told once, however often the save is tried again.
  EXPECT_EQ(Count(run.log, "Showing the notice: Progress not saved"), 1) << run.log;
  EXPECT_GT(Count(run.log, "Unable to create the savegame"), 1) << run.log;
  EXPECT_NE(run.err.find("was not saved ("), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Permission denied): traveller Wren's win of level 1"), std::string::npos) << run.err;
  EXPECT_EQ(ReadText(save), saved);

  // The notice stands in the middle of the game's window, over the title's
  // hills: its dark face between its heading and its text, its pale frame
  // to the left.
  gpu::DecodedImage image;
  ASSERT_TRUE(Decode(notice.string() + ".png", &image)) << run.log;
  const auto texel = [&image](double x, double y) {
    return image.m_Levels[0].Texels()[static_cast<uint32_t>(y * image.m_Height) * image.m_Width +
                                      static_cast<uint32_t>(x * image.m_Width)];
  };
  const auto channels = [](uint32_t t) { return std::vector<uint32_t>{t & 0xFFu, (t >> 8) & 0xFFu, (t >> 16) & 0xFFu}; };
  for (uint32_t c : channels(texel(0.5, 0.41))) EXPECT_LT(c, 0x40u) << std::hex << texel(0.5, 0.41);
  for (uint32_t c : channels(texel(0.307, 0.5))) EXPECT_GT(c, 0x80u) << std::hex << texel(0.307, 0.5);
}

// A second start on the folder of a running game: it touches none of the
// running game's files, asks it to the front, says why it ends and fails.
TEST_F(ProgramTest, ASecondStartLeavesTheRunningGamesFilesAloneRaisesItsWindowAndEndsWithItsReason) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    NewTraveller(out);
    out << "Later(5.0, \"LOG('ready for the second')\")\n";
    out << "Later(12.0, 'Quit()')\n";
  }
  Outcome first;
  std::thread running([&] {
    first = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  });
  const fs::path log = Folder() / "brindlemoor_saga.log";
  const fs::path save = Folder() / "brindlemoorsaga_vendrel.rms";
  const fs::path lock = Folder() / "brindlemoorsaga.lock";
  const bool ready = WaitForText(log, "ready for the second");
  const std::string logBefore = ReadText(log);
  const std::string saveBefore = ReadText(save);
  const std::string lockBefore = ReadText(lock);
  Outcome second;
  if (ready) {
    m_ErrorName = "second_stderr.txt";
    second = Start("SDL_AUDIODRIVER=dummy", 100, false);
  }
  const std::string logAfter = ReadText(log);
  const std::string saveAfter = ReadText(save);
  const std::string lockAfter = ReadText(lock);
  running.join();
  ASSERT_TRUE(ready) << first.log;

  EXPECT_NE(second.code, 0) << second.err;
  EXPECT_NE(second.err.find("Another copy of the game is running on the user folder " + Folder().string()),
            std::string::npos)
      << second.err;
  EXPECT_NE(second.err.find("it was asked to bring its window to the front. This one ends."), std::string::npos)
      << second.err;
  // The running game's log only grew, its save and lock are as they were.
  ASSERT_FALSE(saveBefore.empty());
  EXPECT_EQ(logAfter.compare(0, logBefore.size(), logBefore), 0) << logAfter;
  EXPECT_EQ(logAfter.find('\0'), std::string::npos);
  EXPECT_EQ(saveAfter, saveBefore);
  EXPECT_EQ(lockAfter, lockBefore);
  EXPECT_EQ(first.code, 0) << first.log;
  EXPECT_TRUE(InOrder(first.log, {"ready for the second",
                                  "A later copy of the game asked for this window: it comes to the front",
                                  "Gameflow manager shutdown"}))
      << first.log;
  EXPECT_EQ(first.log.find("SESSION STARTING", first.log.find("ready for the second")), std::string::npos)
      << first.log;
}

// Standard error on a pipe whose reader has gone: writing there fails, and
// the game goes on to its own end.
TEST_F(ProgramTest, AStandardErrorWhoseReaderHasGoneDoesNotEndTheGame) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  close(pipeEnds[0]);
  m_ErrorTarget = "2>&" + std::to_string(pipeEnds[1]);
  const fs::path lines = m_Home / "lines.txt";
  std::ofstream(lines) << "Later(2.0, \"LOG('still running') Quit()\")\n";
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_DEBUG_OUTPUT=1 KL3_CONSOLE_LINES='" + lines.string() + "'",
                            200000, true);
  close(pipeEnds[1]);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Entering game state menu", "still running", "Gameflow manager shutdown"})) << run.log;
}

}  // namespace
