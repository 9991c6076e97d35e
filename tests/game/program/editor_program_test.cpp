// The developer build's editors in the real executable, on a machine without
// the desktop's file chooser: each editor opens on the sample content, takes
// one change through its brush by keys and pointer, saves through its own
// dialog into the test's folder, and a fresh run loads the file and finds
// the change in what it saves again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/program/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using programtest::Outcome;
using programtest::ProgramTest;

constexpr int kKeyF1 = 112;
constexpr int kKeyF2 = 113;
constexpr int kKeyF4 = 115;
constexpr int kKeyF9 = 120;
constexpr int kKeyF10 = 121;
constexpr int kKeyDelete = 46;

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
  // Folders put in front of that PATH come first.
  template <typename Write>
  Outcome Run(Write write, const std::string& pathFront = "") {
    {
      std::ofstream out(m_Lines);
      write(out);
    }
    return Start("SDL_AUDIODRIVER=dummy PATH='" + pathFront + PathWithoutDesktopChooser() + "' KL3_CONSOLE_LINES='" +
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

  // One cutscene entry file edited in a run: EditCutscene opens the kind's
  // editor on the sample, the steps (keys and pointer, from the time given)
  // make the change, and F9 saves it through the editor's dialog.
  struct EntryEdit {
    std::string kind;
    std::string sample;
    std::function<void(std::ofstream&, double)> steps;
    fs::path saved;
    fs::path again;
    // Where the compared part of the files starts; empty compares them whole.
    std::string from;
  };
  static constexpr double kSlot = 5.5;
  static void Open(std::ofstream& out, double at, const EntryEdit& edit) {
    out << "Later(" << at << ", \"LOG('edit " << edit.kind << "') EditCutscene('" << edit.kind << "', '"
        << edit.sample << "')\")\n";
  }
  // A run of the edits, one after the other, each in a slot of its own; then
  // a fresh run where each editor loads its saved file with F10 and saves
  // what it then holds with F9. The second files must equal the first.
  void EditSaveAndReload(const std::vector<EntryEdit>& edits) {
    const Outcome first = Run([&](std::ofstream& out) {
      double at = 1.0;
      for (const EntryEdit& edit : edits) {
        Open(out, at, edit);
        // The switch to the editing screen takes the first two seconds.
        edit.steps(out, at + 2.0);
        Press(out, at + 3.6, kKeyF9, "save " + edit.kind);
        AnswerDialog(out, at + 4.0, edit.saved);
        at += kSlot;
      }
      out << "Later(" << at << ", 'Quit()')\n";
    });
    ExpectClean(first);
    std::vector<std::string> steps;
    for (const EntryEdit& edit : edits) {
      steps.push_back("Editing the ");
      steps.push_back(edit.sample);
      steps.push_back("save " + edit.kind);
    }
    steps.push_back("Gameflow manager shutdown");
    EXPECT_TRUE(InOrder(first.log, steps)) << first.log;
    for (const EntryEdit& edit : edits) ASSERT_TRUE(fs::exists(edit.saved)) << edit.kind << "\n" << first.log;

    const Outcome second = Run([&](std::ofstream& out) {
      double at = 1.0;
      for (const EntryEdit& edit : edits) {
        Open(out, at, edit);
        Press(out, at + 2.0, kKeyF10, "load " + edit.kind);
        AnswerDialog(out, at + 2.4, edit.saved);
        Press(out, at + 3.4, kKeyF9, "save " + edit.kind + " again");
        AnswerDialog(out, at + 3.8, edit.again);
        at += kSlot;
      }
      out << "Later(" << at << ", 'Quit()')\n";
    });
    ExpectClean(second);
    for (const EntryEdit& edit : edits) {
      ASSERT_TRUE(fs::exists(edit.again)) << edit.kind << "\n" << second.log;
      const auto compared = [&](const fs::path& file) {
        const std::string text = ReadText(file);
        const size_t at = text.find(edit.from);
        return at == std::string::npos ? std::string() : text.substr(at);
      };
      ASSERT_NE(compared(edit.saved), "") << edit.kind;
      EXPECT_EQ(compared(edit.again), compared(edit.saved)) << edit.kind << ": the loaded file holds the change";
    }
  }
  static std::string Sample(const std::string& file) {
    return ReadText(fs::path(KL3_BINARY_DIR) / "demos/bms/staged" / file);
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

  // Level 1 won as a new traveller; its result's close leads to the map,
  // which walks on to level 2 and opens its start popup. Its X closes it, as a
  // player would, once it has been up for a second (a click while it opens
  // is not taken). Then F1 opens the editor, 1 (49) takes the waypoint brush
  // and a click on the map places one; F9 saves through the editor's dialog.
  const Outcome first = Run([&](std::ofstream& out) {
    NewTravellerIntoLevelOne(out);
    out << "Later(7.0, 'WinLevel()')\n";
    out << "Later(13.5, \"LOG('closing') Click(0.6725, 0.185)\")\n";
    out << "Later(14.0, \"Up = 0 function W() if PopupName() == 'playconfirm' then Up = Up + 1 "
           "if Up >= 4 then local x, y = WidgetOnScreen('closebutton') if x then Click(x, y) end end "
           "Later(0.25, 'W()') elseif Up > 0 then LOG('start popup closed') else Later(0.25, 'W()') end end "
           "W()\")\n";
    out << "Later(23.6, \"LOG('popup now: [' .. PopupName() .. ']')\")\n";
    Press(out, 24.0, kKeyF1, "open editor");
    Press(out, 24.4, '1');
    out << "Later(24.8, \"LOG('place waypoint') Click(0.52, 0.45)\")\n";
    Press(out, 25.2, kKeyF9, "save");
    AnswerDialog(out, 25.6, saved);
    out << "Later(26.6, 'Quit()')\n";
  });
  ExpectClean(first);
  EXPECT_TRUE(InOrder(first.log, {"Entering game state map", "start popup closed", "popup now: []", "open editor",
                                  "place waypoint", "save", "Gameflow manager shutdown"}))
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

// The video editor's object brush (1) lists the object kinds; a click on
// the second row ("sprite") makes one where the pointer is. The snow editor's
// layer brush (1) removes the first layer with Delete.
TEST_F(EditorProgramTest, TheVideoAndSnowEditorsTakeAnObjectAndLoseALayerAndAFreshRunLoadsThem) {
  const std::string video = "cutscenes/fan_spin.lua";
  const std::string snow = "cutscenes/snowfall.lua";
  EditSaveAndReload({
      {"video", video,
       [](std::ofstream& out, double at) {
         Press(out, at, '1', "object brush");
         out << "Later(" << at + 0.4 << ", \"LOG('sprite') local x, y = WidgetOnScreen('Entry2') Click(x, y)\")\n";
       },
       // The area the video covers is measured on its particles as they
       // fly, so only the objects are compared.
       m_Edits / "v1.lua", m_Edits / "v2.lua", "VideoObjects ="},
      {"SnowVFX", snow,
       [](std::ofstream& out, double at) {
         Press(out, at, '1', "layer brush");
         Press(out, at + 0.4, kKeyDelete, "remove layer");
       },
       m_Edits / "n1.lua", m_Edits / "n2.lua", ""},
  });
  const std::string objects = ReadText(m_Edits / "v1.lua");
  EXPECT_EQ(Occurrences(objects, "Type = "), Occurrences(Sample(video), "Type = ") + 1) << objects;
  EXPECT_NE(objects.find("\"sprite_"), std::string::npos) << objects;
  const std::string layers = ReadText(m_Edits / "n1.lua");
  ASSERT_EQ(Occurrences(Sample(snow), "Texture = "), 2u);
  EXPECT_EQ(Occurrences(layers, "Texture = "), 1u) << layers;
}

// The UI cutscene editor's N adds an element with a timeline row of its own
// to the slideshow's; the particle cutscene editor's N a group to the
// fireflies'. Each new one is named GROUP_1 in its run.
TEST_F(EditorProgramTest, TheUIAndParticleCutsceneEditorsTakeANewRowAndAFreshRunLoadsIt) {
  const std::string ui = "cutscenes/slideshow_in.lua";
  const std::string particles = "cutscenes/fireflies.lua";
  const auto newRow = [](std::ofstream& out, double at) { Press(out, at, 'N', "new row"); };
  EditSaveAndReload({
      {"UIAnim", ui, newRow, m_Edits / "u1.lua", m_Edits / "u2.lua", ""},
      {"PartCutscene", particles, newRow, m_Edits / "c1.lua", m_Edits / "c2.lua", ""},
  });
  for (const auto& [sample, saved] : {std::pair{ui, m_Edits / "u1.lua"}, std::pair{particles, m_Edits / "c1.lua"}}) {
    const std::string file = ReadText(saved);
    EXPECT_EQ(Occurrences(Sample(sample), "GROUP_"), 0u) << sample;
    EXPECT_EQ(Occurrences(file, "\"GROUP_1\""), 1u) << file;
    EXPECT_EQ(Occurrences(file, "Timeline ="), Occurrences(Sample(sample), "Timeline =") + 1) << file;
  }
}

// The particle system editor's group brush (1) selects the sparkle's group
// by a click on it; A makes the selected group's blending plain.
TEST_F(EditorProgramTest, TheParticleSystemEditorSwitchesAGroupsBlendingAndAFreshRunLoadsIt) {
  const std::string sample = "cutscenes/sparkle.lua";
  EditSaveAndReload({
      {"P2DVFX", sample,
       [](std::ofstream& out, double at) {
         Press(out, at, '1', "group brush");
         out << "Later(" << at + 0.4 << ", \"LOG('select group') Click(0.5, 0.5)\")\n";
         Press(out, at + 0.8, 'A', "plain blending");
       },
       m_Edits / "p1.lua", m_Edits / "p2.lua", ""},
  });
  ASSERT_NE(Sample(sample).find("Additive = 1"), std::string::npos);
  const std::string file = ReadText(m_Edits / "p1.lua");
  EXPECT_NE(file.find("Additive = 0"), std::string::npos) << file;
  EXPECT_EQ(file.find("Additive = 1"), std::string::npos) << file;
}

// With a desktop chooser on PATH (a stand-in that records its arguments and
// answers a path) the editors save through it and open no dialog of their own.
TEST_F(EditorProgramTest, WithADesktopChooserTheSnowEditorSavesThroughIt) {
  const fs::path bin = m_Home / "bin";
  const fs::path arguments = m_Home / "chooser.txt";
  const fs::path saved = m_Edits / "z1.lua";
  fs::create_directories(bin);
  {
    std::ofstream chooser(bin / "zenity");
    chooser << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << arguments.string() << "'\necho '" << saved.string() << "'\n";
  }
  fs::permissions(bin / "zenity", fs::perms::owner_all);
  const Outcome run = Run(
      [&](std::ofstream& out) {
        out << "Later(1.0, \"EditCutscene('SnowVFX', 'cutscenes/snowfall.lua')\")\n";
        Press(out, 3.0, '1', "layer brush");
        Press(out, 3.4, kKeyDelete, "remove layer");
        Press(out, 3.8, kKeyF9, "save");
        out << "Later(4.8, 'Quit()')\n";
      },
      bin.string() + ":");
  ExpectClean(run);
  ASSERT_TRUE(fs::exists(saved)) << run.log;
  EXPECT_EQ(Occurrences(ReadText(saved), "Texture = "), 1u) << ReadText(saved);
  const std::string asked = ReadText(arguments);
  EXPECT_NE(asked.find("--file-selection\n--save\n"), std::string::npos) << asked;
}

}  // namespace
