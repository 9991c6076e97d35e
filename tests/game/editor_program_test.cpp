// The developer build's editors in the real executable, on a machine without
// the desktop's file chooser: each editor opens on the sample content, takes
// one change through its brush by keys and pointer, saves through its own
// dialog into the test's folder, and a fresh run loads the file and finds
// the change in what it saves again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using programtest::Outcome;
using programtest::ProgramTest;

constexpr int kKeyF1 = 112;
constexpr int kKeyF2 = 113;
constexpr int kKeyF4 = 115;
constexpr int kKeyF9 = 120;
constexpr int kKeyF10 = 121;

// How often the text holds the piece.
size_t Occurrences(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

class EditorProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
#ifndef KL3_DEVELOPER_BUILD
    GTEST_SKIP() << "the editors are part of developer builds only";
#endif
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    fs::create_directories(m_Edits);
  }
  // The console lines the script writes, run with no desktop chooser on PATH.
  template <typename Write>
  Outcome Run(Write write) {
    {
      std::ofstream out(m_Lines);
      write(out);
    }
    return Start("SDL_AUDIODRIVER=dummy PATH='" + PathWithoutDesktopChooser() + "' KL3_CONSOLE_LINES='" +
                     m_Lines.string() + "'",
                 200000, true);
  }
  static void ExpectClean(const Outcome& run) {
    EXPECT_EQ(run.code, 0) << run.log;
    for (const char* fault : {"[MSG_FATAL]", "Editor could not", "No file dialog could be shown",
                              "still bound when their state closed"}) {
      EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
    }
  }

  // Short names: the dialog's name field holds only what fits its width.
  fs::path m_Edits = m_Home / "e";
  fs::path m_Lines = m_Home / "lines.txt";
};

TEST_F(EditorProgramTest, TheMapEditorPlacesAWaypointSavesTheMapAndAFreshRunLoadsIt) {
  const fs::path saved = m_Edits / "m1.lua";
  const fs::path again = m_Edits / "m2.lua";
  const std::string original = ReadText(fs::path(KL3_BINARY_DIR) / "demos/bms/staged/map/map.lua");
  const size_t waypoints = Occurrences(original, "ID = ");
  ASSERT_GT(waypoints, 0u);

  // Level 1 won as a new traveller; its result's close leads to the map, where
  // F1 opens the editor, 1 (49) takes the waypoint brush and a click on the
  // map places one; F9 saves through the editor's dialog.
  const Outcome first = Run([&](std::ofstream& out) {
    NewTravellerIntoLevelOne(out);
    out << "Later(7.0, 'WinLevel()')\n";
    out << "Later(13.5, \"LOG('closing') Click(0.6725, 0.185)\")\n";
    Press(out, 17.0, kKeyF1, "open editor");
    Press(out, 17.4, '1');
    out << "Later(17.8, \"LOG('place waypoint') Click(0.52, 0.45)\")\n";
    Press(out, 18.2, kKeyF9, "save");
    AnswerDialog(out, 18.6, saved);
    out << "Later(19.6, 'Quit()')\n";
  });
  ExpectClean(first);
  EXPECT_TRUE(InOrder(first.log, {"Entering game state map", "open editor", "place waypoint", "save",
                                  "Gameflow manager shutdown"}))
      << first.log;
  ASSERT_TRUE(fs::exists(saved)) << first.log;
  EXPECT_EQ(Occurrences(ReadText(saved), "ID = "), waypoints + 1) << ReadText(saved);

  // A fresh run: the menu's Play goes to the map; F1, F10 loads the file, F9
  // writes what the editor now holds.
  const Outcome second = Run([&](std::ofstream& out) {
    out << "Later(1.0, \"LOG('playing') Click(0.40, 0.30)\")\n";
    Press(out, 4.0, kKeyF1, "open editor");
    Press(out, 4.4, kKeyF10, "load");
    AnswerDialog(out, 4.8, saved);
    Press(out, 5.6, kKeyF9, "save again");
    AnswerDialog(out, 6.0, again);
    out << "Later(7.0, 'Quit()')\n";
  });
  ExpectClean(second);
  EXPECT_TRUE(InOrder(second.log, {"Entering game state map", "open editor", "load", "save again",
                                   "Gameflow manager shutdown"}))
      << second.log;
  ASSERT_TRUE(fs::exists(again)) << second.log;
  EXPECT_EQ(ReadText(again), ReadText(saved)) << "the loaded map holds the placed waypoint";
}

TEST_F(EditorProgramTest, TheBackgroundAndParallaxEditorsAddToLevelOnesScenesSaveThemAndAFreshRunLoadsThem) {
  const fs::path scene = m_Edits / "s1.lua";
  const fs::path sceneAgain = m_Edits / "s2.lua";
  const fs::path parallax = m_Edits / "p1.lua";
  const fs::path parallaxAgain = m_Edits / "p2.lua";

  // Level 1's board: F2 opens its background scene's editor, W (87) the
  // waypoint brush, a click places a waypoint and F9 saves the scene; F2
  // closes it, F4 opens the parallax editor, N (78) lists the new layer's
  // kinds, a click on the second row ("image") makes one and F9 saves.
  const Outcome first = Run([&](std::ofstream& out) {
    out << "Later(1.0, 'PlayLevel(1)')\n";
    Press(out, 5.5, kKeyF2, "open background editor");
    Press(out, 5.9, 'W');
    out << "Later(6.3, \"LOG('place waypoint') Click(0.5, 0.5)\")\n";
    Press(out, 6.7, kKeyF9, "save scene");
    AnswerDialog(out, 7.1, scene);
    Press(out, 8.0, kKeyF2, "close background editor");
    Press(out, 8.4, kKeyF4, "open parallax editor");
    Press(out, 8.8, 'N');
    out << "Later(9.2, \"LOG('new layer') local x, y = WidgetOnScreen('Entry2') Click(x, y)\")\n";
    Press(out, 9.8, kKeyF9, "save parallax");
    AnswerDialog(out, 10.2, parallax);
    out << "Later(11.2, 'Quit()')\n";
  });
  ExpectClean(first);
  EXPECT_TRUE(InOrder(first.log, {"Entering game state game", "open background editor", "place waypoint",
                                  "save scene", "close background editor", "open parallax editor", "new layer",
                                  "save parallax", "Gameflow manager shutdown"}))
      << first.log;
  ASSERT_TRUE(fs::exists(scene)) << first.log;
  ASSERT_TRUE(fs::exists(parallax)) << first.log;
  // Level 1's scenes are empty: the waypoint and the layer are the edits.
  const std::string level = ReadText(fs::path(KL3_BINARY_DIR) / "demos/bms/staged/levels/level_001.lua");
  EXPECT_NE(level.find("BG =\n{\n}"), std::string::npos);
  EXPECT_NE(level.find("BGP =\n{\n}"), std::string::npos);
  EXPECT_EQ(Occurrences(ReadText(scene), "ID = "), 1u) << ReadText(scene);
  EXPECT_EQ(Occurrences(ReadText(parallax), "\"image\""), 1u) << ReadText(parallax);

  // A fresh run: each editor loads its file with F10 and saves what it then holds.
  const Outcome second = Run([&](std::ofstream& out) {
    out << "Later(1.0, 'PlayLevel(1)')\n";
    Press(out, 5.5, kKeyF2, "open background editor");
    Press(out, 5.9, kKeyF10, "load scene");
    AnswerDialog(out, 6.3, scene);
    Press(out, 7.1, kKeyF9, "save scene again");
    AnswerDialog(out, 7.5, sceneAgain);
    Press(out, 8.4, kKeyF2, "close background editor");
    Press(out, 8.8, kKeyF4, "open parallax editor");
    Press(out, 9.2, kKeyF10, "load parallax");
    AnswerDialog(out, 9.6, parallax);
    Press(out, 10.4, kKeyF9, "save parallax again");
    AnswerDialog(out, 10.8, parallaxAgain);
    out << "Later(11.8, 'Quit()')\n";
  });
  ExpectClean(second);
  EXPECT_TRUE(InOrder(second.log, {"open background editor", "load scene", "save scene again", "open parallax editor",
                                   "load parallax", "save parallax again", "Gameflow manager shutdown"}))
      << second.log;
  // The loaded scene fills its grid with empty tiles, so only the waypoints are compared.
  const auto waypoints = [](const std::string& file) {
    const size_t at = file.find("Waypoints =");
    return at == std::string::npos ? std::string() : file.substr(at);
  };
  ASSERT_NE(waypoints(ReadText(scene)), "");
  EXPECT_EQ(waypoints(ReadText(sceneAgain)), waypoints(ReadText(scene))) << ReadText(sceneAgain);
  EXPECT_EQ(ReadText(parallaxAgain), ReadText(parallax)) << second.log;
}

}  // namespace
