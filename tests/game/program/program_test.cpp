// The real executable starts on the sample content, opens its window, draws a
// few frames, shuts down in order and leaves its log and its save in the user
// folder; without a window or a device to draw with it ends with exit code 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "demos/bms/save/game_rms.h"
#include "engine/platform/gpu/image_codec.h"
#include "engine/util/chunk_stream.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "tests/game/app/link_opener_support.h"
#include "tests/game/program/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using programtest::Outcome;
using programtest::ProgramTest;

TEST_F(ProgramTest, OpensItsWindowDrawsFramesAndShutsDownInOrder) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const Outcome run = Start("", 30);
  EXPECT_EQ(run.code, 0) << run.log;
  ASSERT_FALSE(run.log.empty());

  // What was logged before the log opened (the desktop found by the window
  // handler) comes ahead of the session banner; the session follows it.
  EXPECT_TRUE(InOrder(run.log, {"Using base system resolution: ",
                                "--------------------------- SESSION STARTING -------------------------\nBuilt on ",
                                "Logfile created", "Brindlemoor Saga starting"}))
      << run.log;
  // The start-up with the window and its device at the default size, thirty
  // frames, and the shutdown, step by step in this order.
  EXPECT_TRUE(InOrder(run.log, {"Logfile created", "LUA Script loaded from config.ini",
                                "Starting up application brindlemoorsaga", "Window created",
                                "DX9 found: trying to initialize!", "Init successful with size 1366 x 768 windowed!",
                                "DirectX9 initialized successfully!", "Input initializes", "Console initialized",
                                "Frame limit of 30 reached", "Server connection shutdown",
                                "Gameflow manager shutdown", "Font manager shutdown", "Console shutdown",
                                "StateCache shutdown", "UI shutdown", "Graphics shutdown"}))
      << run.log;
  // Every frame began, cleared and presented without a complaint of the device.
  // Nor did loading the sample content leave a script handle behind or find bad data.
  for (const char* fault : {"[MSG_FATAL]", "Failed D3D device", "Error in clearing target", "cannot be made current",
                            "still bound when their state closed", "[MSG_BADDATA]"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
  // The shutdown wrote the save it started with.
  EXPECT_TRUE(fs::exists(Folder() / "brindlemoorsaga_vendrel.rms"));
}

TEST_F(ProgramTest, ConsoleLinesFromTheTestSwitchTakeAScreenshotAndQuit) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path shot = m_Home / "shot";
  std::ofstream(lines) << "Screenshot('" << shot.string() << "')\n\nQuit()\n";
  // The frame limit is only a safety net: the quit comes first. The lines run
  // once the loading state has handed over to the menu.
  const Outcome run = Start("KL3_CONSOLE_LINES='" + lines.string() + "'", 20000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  // Loading comes first, then the menu, and the shot is of the menu's frame.
  EXPECT_TRUE(InOrder(run.log, {"Font manager initialized", "Console initialized", "Entering game state loading",
                                "Exiting game state loading", "Entering game state menu",
                                "Saving screenshot at " + shot.string() + ".png", "Exiting game state menu",
                                "Gameflow manager shutdown", "Graphics shutdown"}))
      << run.log;
  EXPECT_EQ(run.log.find("Frame limit"), std::string::npos) << run.log;

  gpu::DecodedImage image;
  ASSERT_TRUE(Decode(shot.string() + ".png", &image)) << run.log;
  EXPECT_EQ(image.m_Width, 1366u);
  EXPECT_EQ(image.m_Height, 768u);
  // The menu's backdrop scene fills the screen behind its panel: the dusk
  // sky above the title is blue, the heather along the bottom dark but drawn.
  const uint32_t* texels = image.m_Levels[0].Texels();
  const auto at = [&](uint32_t x, uint32_t y) { return texels[y * image.m_Width + x]; };
  const uint32_t sky = at(683, 6);
  EXPECT_GT(sky & 0xFFu, 0x50u) << std::hex << sky;
  EXPECT_GT(sky & 0xFFu, ((sky >> 16) & 0xFFu) + 0x20u) << std::hex << sky;
  const uint32_t heather = at(683, 764);
  for (const uint32_t shift : {0u, 8u, 16u}) {
    EXPECT_LT((heather >> shift) & 0xFFu, 0x40u) << std::hex << heather;
    EXPECT_GT((heather >> shift) & 0xFFu, 0x10u) << std::hex << heather;
  }
}

TEST_F(ProgramTest, AConsoleLineUnlocksAnAchievementWhosePopupShowsAndWhichTheSaveKeeps) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path shot = m_Home / "unlock";
  {
    std::ofstream out(lines);
    // The popup drops in within half a second.
    out << "SetAchievementKeyword('played')\n";
    out << "Later(1.5, \"Screenshot('" << shot.string() << "')\")\n";
    out << "Later(1.8, 'Quit()')\n";
  }
  const Outcome run = Start("KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "Error reading achievements"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
  gpu::DecodedImage image;
  ASSERT_TRUE(Decode(shot.string() + ".png", &image)) << run.log;
  // The lit medal of the popup, beside its star: orange, not the menu's blue.
  const uint32_t medal = image.m_Levels[0].Texels()[123 * image.m_Width + 517];
  EXPECT_GT((medal >> 16) & 0xFFu, 0x90u) << std::hex << medal;
  EXPECT_LT(medal & 0xFFu, 0x60u) << std::hex << medal;

  // The save holds the unlock, and still does after a start that loads it and saves again.
  const auto saveHolds = [this](const std::string& text) {
    std::ifstream save(Folder() / "brindlemoorsaga_vendrel.rms", std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
    return data.find(text) != std::string::npos;
  };
  EXPECT_TRUE(saveHolds("first_steps"));
  const Outcome again = Start("", 5, true);
  EXPECT_EQ(again.code, 0) << again.log;
  EXPECT_TRUE(saveHolds("first_steps")) << again.log;
}

TEST_F(ProgramTest, AConsoleQuestionIsAnsweredYesByAClickAndTheScreenChanges) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path shot = m_Home / "question";
  const fs::path later = m_Home / "answered";
  {
    std::ofstream out(lines);
    // The question drops in within half a second; yes starts a transition of about two.
    out << "AskYesNo('Walk to the lantern square?')\n";
    out << "Later(1.0, \"Screenshot('" << shot.string() << "')\")\n";
    out << "Later(1.3, \"LOG('clicking') Click(0.40, 0.62)\")\n";
    out << "Later(4.0, \"Screenshot('" << later.string() << "')\")\n";
    out << "Later(4.3, 'Quit()')\n";
  }
  const Outcome run = Start("KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Entering game state menu", "Saving screenshot at " + shot.string() + ".png",
                                "clicking", "menu: yes", "Exiting game state menu", "Entering game state bgtest",
                                "Gameflow manager shutdown"}))
      << run.log;
  EXPECT_EQ(run.log.find("Frame limit"), std::string::npos) << run.log;

  // The question's dark frame stands over the menu's blue backdrop.
  gpu::DecodedImage image;
  ASSERT_TRUE(Decode(shot.string() + ".png", &image)) << run.log;
  const uint32_t* texels = image.m_Levels[0].Texels();
  const uint32_t frame = texels[476 * image.m_Width + 683];  // inside the frame, between the two answers
  EXPECT_LT(frame & 0xFFu, 0x48u) << std::hex << frame;
  EXPECT_GT(frame & 0xFFu, 0x20u) << std::hex << frame;
  EXPECT_LT((frame >> 16) & 0xFFu, 0x30u) << std::hex << frame;
  const uint32_t backdrop = texels[650 * image.m_Width + 683];  // below the frame: the menu still shows
  EXPECT_GT(backdrop & 0xFFu, 0x30u) << std::hex << backdrop;

  // Once answered the question is gone: the next screen shows where its frame stood.
  gpu::DecodedImage after;
  ASSERT_TRUE(Decode(later.string() + ".png", &after)) << run.log;
  EXPECT_NE(after.m_Levels[0].Texels()[476 * after.m_Width + 683], frame);
}

TEST_F(ProgramTest, ASwirlToTheBackdropTwistsAndDarkensTheCapturedMenuAndScreenshotsStillWork) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path menu = m_Home / "menu", mid = m_Home / "swirling";
  {
    std::ofstream out(lines);
    // The swirl covers in 0.8 s: the second picture is taken a third of the way in.
    out << "Later(1.0, \"Screenshot('" << menu.string() << "')\")\n";
    out << "Later(1.3, \"GoToState('bgtest', 'swirl_all')\")\n";
    out << "Later(1.6, \"Screenshot('" << mid.string() << "')\")\n";
    out << "Later(3.5, \"LOG('now in ' .. StateName())\")\n";
    out << "Later(3.8, 'Quit()')\n";
  }
  const Outcome run = Start("KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Entering game state menu", "Saving screenshot at " + menu.string() + ".png",
                                "Going to game state bgtest through 'swirl_all'",
                                "Saving screenshot at " + mid.string() + ".png", "Exiting game state menu",
                                "Entering game state bgtest", "now in bgtest"}))
      << run.log;
  EXPECT_EQ(run.log.find("GameTransitionSwirl::InitTexture"), std::string::npos) << run.log;

  gpu::DecodedImage before, during;
  ASSERT_TRUE(Decode(menu.string() + ".png", &before)) << run.log;
  ASSERT_TRUE(Decode(mid.string() + ".png", &during)) << run.log;
  ASSERT_EQ(before.m_Width, during.m_Width);
  ASSERT_EQ(before.m_Height, during.m_Height);
  const uint32_t w = before.m_Width, h = before.m_Height;
  const auto grey = [](uint32_t t) { return static_cast<int32_t>(((t >> 16) & 0xFF) + ((t >> 8) & 0xFF) + (t & 0xFF)); };
  double menuSum = 0.0, midSum = 0.0;
  for (uint32_t i = 0; i < w * h; ++i) {
    menuSum += grey(before.m_Levels[0].Texels()[i]);
    midSum += grey(during.m_Levels[0].Texels()[i]);
  }
  ASSERT_GT(menuSum, 0.0);
  // The capture darkens as it covers: neither the menu as it was nor the black of a capture that failed.
  const double k = midSum / menuSum;
  EXPECT_GT(k, 0.15) << "the swirl drew black: the screen was not captured";
  EXPECT_LT(k, 0.95) << "the screen did not darken";
  // Darkened and twisted: the menu's blue play button no longer stands where
  // the menu had it, while the fixed top border is the menu's, only darker.
  const auto blueShare = [&](const gpu::DecodedImage& image) {
    uint32_t blue = 0, all = 0;
    for (uint32_t y = h * 28 / 100; y < h * 33 / 100; ++y) {
      for (uint32_t x = w * 39 / 100; x < w * 61 / 100; ++x, ++all) {
        const uint32_t t = image.m_Levels[0].Texels()[y * w + x];
        if ((t & 0xFF) > ((t >> 16) & 0xFF)) ++blue;
      }
    }
    return static_cast<double>(blue) / all;
  };
  EXPECT_GT(blueShare(before), 0.9);
  EXPECT_LT(blueShare(during), 0.5) << "the button was not twisted away";
  uint32_t borderOff = 0;
  for (uint32_t i = 0; i < w * 2; ++i) {
    const double expected = k * grey(before.m_Levels[0].Texels()[i]);
    if (std::abs(grey(during.m_Levels[0].Texels()[i]) - expected) > 90.0) ++borderOff;
  }
  EXPECT_LT(borderOff, w / 20);
}

TEST_F(ProgramTest, WithoutATravellerTheMenusPlayButtonStaysForTheHeroSelect) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    out << "Later(0.5, \"LOG('clicking') Click(0.40, 0.30)\")\n";
    out << "Later(3.5, 'Quit()')\n";
  }
  const Outcome run = Start("KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Entering game state menu", "clicking", "Gameflow manager shutdown"})) << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "Entering game state map", "Entering game state game",
                            "still bound when their state closed"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
}

// A new traveller who picks Vix in the hero select: the opening shows Vix
// left behind and on the road, and Jorr carried off by the storm.
TEST_F(ProgramTest, TheOpeningFollowsTheHeroTheNewTravellerChose) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path shot = m_Home / "opening";
  {
    std::ofstream out(lines);
    // Play without a traveller opens the traveller select; its confirm opens
    // the new-traveller form, whose OK takes the name it offers; then the
    // girl's box and the select's OK, which starts the opening.
    out << "Later(1.0, \"LOG('playing') Click(0.40, 0.30)\")\n";
    out << "Later(2.0, 'Click(0.50, 0.735)')\n";
    out << "Later(3.0, 'Click(0.41, 0.535)')\n";
    out << "Later(4.0, \"local x, y = WidgetOnScreen('girl_panel_selection') LOG('choosing Vix') Click(x, y)\")\n";
    out << "Later(4.5, 'Click(0.50, 0.735)')\n";
    out << "Later(12.5, \"Screenshot('" << shot.string() << "')\")\n";
    out << "Later(13.0, 'Quit()')\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Adding profile Vix", "choosing Vix", "Cutscene trigger 1 plays opening",
                                "Scene cutscenes/intro.lua shows twin_first as char2_idle, twin_second as char1_idle, "
                                "traveller as char2_walk_up",
                                "Saving screenshot at " + shot.string() + ".png"}))
      << run.log;
  EXPECT_EQ(run.log.find("as char1_walk_up"), std::string::npos) << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]"})
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
}

// The credits opened from the menu's settings scroll over a picture, end by
// themselves once their last line has left the screen, and lead back to the
// menu, with no Back pressed.
TEST_F(ProgramTest, TheCreditsEndByThemselvesAndLeadBackToTheMenuNeverOnBlack) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path shot = m_Home / "credits";
  {
    std::ofstream out(lines);
    out << "Later(1.0, \"LOG('settings') Click(0.5, 0.45)\")\n";
    out << "Later(2.0, \"local x, y = WidgetOnScreen('Credits') LOG('credits') Click(x, y)\")\n";
    out << "Later(5.0, \"Screenshot('" << shot.string() << "')\")\n";
    out << "Later(25.0, \"LOG('waited') Quit()\")\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"credits", "Entering game state credits", "Saving screenshot at " + shot.string(),
                                "Entering game state menu", "waited"}))
      << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]"})
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  // Most of the screen is neither black nor one flat colour.
  gpu::DecodedImage image;
  ASSERT_TRUE(Decode(shot.string() + ".png", &image)) << run.log;
  const uint32_t* texels = image.m_Levels[0].Texels();
  int64_t dark = 0, count = 0;
  std::set<uint32_t> colours;
  for (uint32_t y = 0; y < image.m_Height; y += 5) {
    for (uint32_t x = 0; x < image.m_Width; x += 5) {
      const uint32_t t = texels[y * image.m_Width + x] & 0xFFFFFFu;
      dark += ((t >> 16) & 0xFF) + ((t >> 8) & 0xFF) + (t & 0xFF) < 3 * 40 ? 1 : 0;
      ++count;
      colours.insert(t);
    }
  }
  EXPECT_LT(dark * 2, count) << dark << " of " << count << " samples near black";
  EXPECT_GT(colours.size(), 100u);
}

TEST_F(ProgramTest, ThePlayerMakesAProfileSwitchesToGermanSetsTheMusicAndARestartKeepsAllThree) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path shot = m_Home / "settings";
  {
    std::ofstream out(lines);
    // Play without a traveller opens the traveller select; its confirm opens
    // the new-traveller form, whose OK takes the name it offers; the corner
    // cross closes the select.
    out << "Later(1.0, \"LOG('playing') Click(0.40, 0.30)\")\n";
    out << "Later(2.0, 'Click(0.50, 0.735)')\n";
    out << "Later(3.0, 'Click(0.41, 0.535)')\n";
    out << "Later(4.0, 'Click(0.76, 0.18)')\n";
    // The menu's OPTIONS opens the game's settings; the music slider at 30 %.
    out << "Later(5.0, 'Click(0.5, 0.45)')\n";
    out << "Later(6.0, \"Screenshot('" << shot.string() << "')\")\n";
    out << "Later(6.2, 'Click(0.537, 0.217)')\n";
    // The language button, then German, then accept.
    out << "Later(6.5, 'Click(0.35, 0.455)')\n";
    out << "Later(7.5, \"LOG('german') Click(0.52, 0.32)\")\n";
    out << "Later(8.0, 'Click(0.50, 0.815)')\n";
    out << "Later(9.0, 'Quit()')\n";
  }
  // SDL's silent driver gives the audio device the volume controls need.
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "Entering game state cutscene",
                            "still bound when their state closed"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
  EXPECT_TRUE(InOrder(run.log, {"Entering game state menu", "playing", "Adding profile Vix [ english]",
                                "Saving screenshot at " + shot.string() + ".png", "german",
                                "Gameflow manager shutdown"}))
      << run.log;

  // The settings' dark frame stands over the menu.
  gpu::DecodedImage image;
  ASSERT_TRUE(Decode(shot.string() + ".png", &image)) << run.log;
  const uint32_t frame = image.m_Levels[0].Texels()[80 * image.m_Width + 683];  // the frame's rim, over the menu
  const uint32_t menu = image.m_Levels[0].Texels()[80 * image.m_Width + 300];   // the menu's backdrop beside it
  EXPECT_NE(frame, menu) << std::hex << frame;

  // After a restart, which loads the save and writes it again, the traveller
  // is there with German as her language, the header's language is German and
  // the music stands at 30: the header follows two 32-bit sizes and keeps the
  // music volume 40 bytes in, its language 48 bytes in.
  const Outcome again = Start("", 5, true);
  EXPECT_EQ(again.code, 0) << again.log;
  EXPECT_EQ(again.log.find("[MSG_BADDATA]"), std::string::npos) << again.log;
  std::ifstream save(Folder() / "brindlemoorsaga_vendrel.rms", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
  ASSERT_GE(data.size(), 8u + 48u + 7u);
  EXPECT_NE(data.find(std::string("Vix\0", 4)), std::string::npos) << again.log;
  EXPECT_NE(data.find("LanguageOverride"), std::string::npos);
  EXPECT_NE(data.find("german", data.find("LanguageOverride")), std::string::npos);
  EXPECT_EQ(data.compare(8 + 48, 7, std::string("german\0", 7)), 0) << again.log;
  float music = 0.0f;
  std::memcpy(&music, data.data() + 8 + 40, sizeof(music));
  EXPECT_FLOAT_EQ(music, 30.0f) << again.log;
}

TEST_F(ProgramTest, TheMenusRatingButtonOpensTheRatingPageOnceAndARestartKeepsItHidden) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    // A new traveller as in the test above, then the menu's rating button
    // and the prompt's rate button.
    out << "Later(1.0, \"LOG('playing') Click(0.40, 0.30)\")\n";
    out << "Later(2.0, 'Click(0.50, 0.735)')\n";
    out << "Later(3.0, 'Click(0.41, 0.535)')\n";
    out << "Later(4.0, 'Click(0.76, 0.18)')\n";
    out << "Later(5.0, \"LOG('rating') Click(0.92, 0.06)\")\n";
    out << "Later(6.0, \"LOG('rating now') Click(0.41, 0.65)\")\n";
    out << "Later(7.0, 'Quit()')\n";
  }
  // The desktop's opener is a fake that writes down what it was asked to open.
  const std::string bin = kl3test::FakeOpener::Install((m_Home / "opener").string());
  const std::string records = (m_Home / "opener" / "records").string();
  const std::string env = "SDL_AUDIODRIVER=dummy PATH='" + bin + "':\"$PATH\" KL3_LINK_RECORDS='" + records + "'";
  const Outcome run = Start(env + " KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "still bound when their state closed"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
  EXPECT_TRUE(InOrder(run.log, {"Entering game state menu", "playing", "Adding profile", "rating",
                                "[RATING] Rating Shown", "rating now", "User Rated", "Gameflow manager shutdown"}))
      << run.log;
  EXPECT_EQ(kl3test::FakeOpener::ReadRecords(records), std::vector<std::string>{"https://example.org/brindlemoor/rate"});

  // After a restart the button is gone: a press where it stood shows nothing.
  {
    std::ofstream out(lines);
    out << "Later(1.0, \"LOG('pressing') Click(0.92, 0.06)\")\n";
    out << "Later(2.5, 'Quit()')\n";
  }
  const Outcome again = Start(env + " KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(again.code, 0) << again.log;
  EXPECT_TRUE(InOrder(again.log, {"Entering game state menu", "pressing", "Gameflow manager shutdown"})) << again.log;
  EXPECT_EQ(again.log.find("[RATING]"), std::string::npos) << again.log;
  EXPECT_EQ(kl3test::FakeOpener::ReadRecords(records).size(), 1u);
  std::ifstream save(Folder() / "brindlemoorsaga_vendrel.rms", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
  const size_t rated = data.find("IsRated");
  ASSERT_NE(rated, std::string::npos) << again.log;
  EXPECT_EQ(data.substr(rated, 11), "IsRated = 1") << data.substr(rated, 20);
}

// Offline the title's Friends button says so instead of doing nothing, and
// the title's settings lead on to the advanced menu.
TEST_F(ProgramTest, TheTitlesFriendsButtonSaysItIsOfflineAndItsSettingsLeadToTheAdvancedMenu) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    NewTraveller(out);
    out << "function At(name) local x, y = WidgetOnScreen(name) if x then LOG('pressing ' .. name) Click(x, y) end end\n";
    out << "function Top(step) LOG(step .. ' [' .. PopupName() .. ']') end\n";
    out << "Later(3.5, \"Top('title') At('btn_holder')\")\n";
    out << "Later(5.0, \"Top('after friends') At('btn_ok')\")\n";
    out << "Later(6.5, \"Top('answered') At('setting_btn')\")\n";
    out << "Later(8.0, \"Top('settings') At('advanced_options')\")\n";
    out << "Later(9.5, \"Top('advanced')\")\n";
    out << "Later(10.0, 'Quit()')\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"title []", "pressing btn_holder", "after friends [Prompt]", "answered []",
                                "pressing setting_btn", "settings [main_menu_settings]", "pressing advanced_options",
                                "advanced [main_menu_advanced]", "Gameflow manager shutdown"}))
      << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "still bound when their state closed"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
}

TEST_F(ProgramTest, OnADesktopSmallerThanTheWindowTheSwitchToAWindowIsRefusedAndTheBoxStaysOnFullScreen) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run for a small desktop";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path before = m_Home / "before";
  const fs::path refused = m_Home / "refused";
  const fs::path after = m_Home / "after";
  {
    std::ofstream out(lines);
    // The menu's OPTIONS, the full-screen box, then the message's OK.
    out << "Later(1.0, 'Click(0.5, 0.45)')\n";
    out << "Later(2.0, \"Screenshot('" << before.string() << "')\")\n";
    out << "Later(2.2, \"LOG('switching') Click(0.485, 0.355)\")\n";
    out << "Later(3.0, \"Screenshot('" << refused.string() << "')\")\n";
    out << "Later(3.2, 'Click(0.5, 0.62)')\n";
    out << "Later(4.0, \"Screenshot('" << after.string() << "')\")\n";
    out << "Later(4.2, 'Quit()')\n";
  }
  // 1366 x 768 does not fit in a window on 1280 x 720: the game starts on the full screen.
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true, "1280x720");
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Init successful with size 1280 x 720 fullscreen!", "switching",
                                "GameSettings::SetupFullscreenMode: Computer unable to support windowed mode",
                                "Saving screenshot at " + after.string() + ".png", "Gameflow manager shutdown"}))
      << run.log;

  gpu::DecodedImage shots[3];
  ASSERT_TRUE(Decode(before.string() + ".png", &shots[0])) << run.log;
  ASSERT_TRUE(Decode(refused.string() + ".png", &shots[1])) << run.log;
  ASSERT_TRUE(Decode(after.string() + ".png", &shots[2])) << run.log;
  const auto at = [](const gpu::DecodedImage& image, uint32_t x, uint32_t y) {
    return image.m_Levels[0].Texels()[y * image.m_Width + x];
  };
  // The message's light rim stands over the settings' dark inside, and goes with its OK.
  EXPECT_NE(at(shots[1], 640, 225), at(shots[0], 640, 225));
  EXPECT_EQ(at(shots[2], 640, 225), at(shots[0], 640, 225));
  // The box looks as it did before the press: still on full screen.
  EXPECT_EQ(at(shots[2], 621, 256), at(shots[0], 621, 256)) << std::hex << at(shots[2], 621, 256);
}

// On a desktop of the game's own size the default window with a title bar
// over it would hang below the screen: it opens smaller, of the same shape,
// and the game fills it to its bottom edge.
TEST_F(ProgramTest, OnADesktopOfTheWindowsSizeTheDefaultWindowLeavesRoomForItsFrame) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run for a small desktop";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path shot = m_Home / "shot";
  std::ofstream(lines) << "Screenshot('" << shot.string() << "')\n\nQuit()\n";
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 20000, true, "1366x768");
  EXPECT_EQ(run.code, 0) << run.log;
  // No window manager has framed it yet: room for a frame is kept, 1350 x 728.
  EXPECT_TRUE(InOrder(run.log, {"A 1366x768 window with its frame does not fit the 1366x768 work area; opening at "
                                "1294x728",
                                "Init successful with size 1294 x 728 windowed!",
                                "Saving screenshot at " + shot.string() + ".png", "Graphics shutdown"}))
      << run.log;
  gpu::DecodedImage image;
  ASSERT_TRUE(Decode(shot.string() + ".png", &image)) << run.log;
  EXPECT_EQ(image.m_Width, 1294u);
  EXPECT_EQ(image.m_Height, 728u);
  // The menu's heather reaches the window's last row.
  const uint32_t heather = image.m_Levels[0].Texels()[(image.m_Height - 2) * image.m_Width + image.m_Width / 2];
  EXPECT_GT(heather & 0xFFu, 0x10u) << std::hex << heather;
}

TEST_F(ProgramTest, ANewTravellersFirstPlayShowsTheOpeningWhichAClickSkipsIntoLevelOneOnce) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    NewTravellerIntoLevelOne(out);
    out << "Later(7.0, 'Quit()')\n";
  }
  const std::string env = "SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'";
  const Outcome run = Start(env, 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Adding profile Wren", "playing", "Entering game state cutscene", "skipping",
                                "Cutscene trigger 1 starts level 1", "Exiting game state cutscene",
                                "Entering game state game", "Gameflow manager shutdown"}))
      << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "still bound when their state closed"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }

  // The profile has seen it and has not won level 1 yet: the same button now
  // leads straight into it.
  {
    std::ofstream out(lines);
    out << "Later(1.0, \"LOG('playing') Click(0.40, 0.30)\")\n";
    out << "Later(3.5, 'Quit()')\n";
  }
  const Outcome again = Start(env, 200000, true);
  EXPECT_EQ(again.code, 0) << again.log;
  EXPECT_TRUE(InOrder(again.log, {"playing", "Entering game state game", "Gameflow manager shutdown"})) << again.log;
  EXPECT_EQ(again.log.find("Entering game state cutscene"), std::string::npos) << again.log;
}

TEST_F(ProgramTest, LevelOneIsWonTheResultLeadsToTheMapAndTheNextStartGoesThereFromTheMenu) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path shot = m_Home / "result";
  const fs::path map = m_Home / "map";
  {
    std::ofstream out(lines);
    // Into level 1 as a new traveller, then the win once the board is in
    // play; the result's close button leads on.
    NewTravellerIntoLevelOne(out);
    out << "Later(7.0, \"LOG('winning') WinLevel()\")\n";
    out << "Later(13.0, \"Screenshot('" << shot.string() << "')\")\n";
    out << "Later(13.5, \"LOG('closing') Click(0.6725, 0.185)\")\n";
    out << "Later(16.5, \"Screenshot('" << map.string() << "')\")\n";
    // Untouched, the map walks the avatar on to level 2 and opens its start popup.
    out << "Later(22.0, \"LOG('popup after the walk: ' .. PopupName())\")\n";
    out << "Later(22.5, \"Screenshot('" << (m_Home / "walked").string() << "')\")\n";
    out << "Later(23.0, 'Quit()')\n";
  }
  const std::string env = "SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'";
  const Outcome run = Start(env, 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Adding profile Wren", "Entering game state game", "winning", "Has won",
                                "Start victory sequence", "Saving screenshot at " + shot.string() + ".png",
                                "closing", "Exiting game state game", "Entering game state map",
                                "popup after the walk: playconfirm", "Gameflow manager shutdown"}))
      << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "still bound when their state closed"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
  EXPECT_EQ(run.log.find("Frame limit"), std::string::npos) << run.log;

  // The win popup stands over the board with the hero in its middle: the
  // purple cloak, in the shade it has behind the legs.
  gpu::DecodedImage image;
  ASSERT_TRUE(Decode(shot.string() + ".png", &image)) << run.log;
  const uint32_t cloak = image.m_Levels[0].Texels()[401 * image.m_Width + 683];
  EXPECT_GT(cloak & 0xFFu, 0x68u) << std::hex << cloak;
  EXPECT_LT((cloak >> 8) & 0xFFu, 0x40u) << std::hex << cloak;
  EXPECT_GT((cloak >> 16) & 0xFFu, 0x50u) << std::hex << cloak;
  EXPECT_GT(cloak & 0xFFu, (cloak >> 16) & 0xFFu) << std::hex << cloak;
  // On the map level 2's waypoint is open: orange, where a locked one is grey.
  gpu::DecodedImage shown;
  ASSERT_TRUE(Decode(map.string() + ".png", &shown)) << run.log;
  const uint32_t waypoint = shown.m_Levels[0].Texels()[392 * shown.m_Width + 334];
  EXPECT_GT((waypoint >> 16) & 0xFFu, 0xC0u) << std::hex << waypoint;
  EXPECT_LT(waypoint & 0xFFu, 0x80u) << std::hex << waypoint;

  // The save holds level 1's record as won (state 2 or more is one star or more).
  const auto levelOneState = [this]() {
    std::ifstream save(Folder() / "brindlemoorsaga_vendrel.rms", std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
    const size_t id = data.find("LevelID = 1,", data.find("Levels ="));
    const size_t state = id == std::string::npos ? id : data.rfind("State = ", id);
    return state == std::string::npos ? -1 : std::atoi(data.c_str() + state + 8);
  };
  EXPECT_GE(levelOneState(), 2) << run.log;

  // After a restart the save still holds it: play goes to the map.
  {
    std::ofstream out(lines);
    out << "Later(1.0, \"LOG('playing') Click(0.40, 0.30)\")\n";
    out << "Later(4.0, 'Quit()')\n";
  }
  const Outcome again = Start(env, 200000, true);
  EXPECT_EQ(again.code, 0) << again.log;
  EXPECT_TRUE(InOrder(again.log, {"playing", "Entering game state map", "Gameflow manager shutdown"})) << again.log;
  EXPECT_EQ(again.log.find("Entering game state game"), std::string::npos) << again.log;
  EXPECT_GE(levelOneState(), 2) << again.log;
}

TEST_F(ProgramTest, WithoutAServerAWonLevelShowsAnEmptyRankingWithTheConnectPromptAndNoChallenge) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    // The map's waypoints take no console clicks, so level 1 is reached as a
    // new traveller; its result holds the same ranking panel.
    std::ofstream out(lines);
    NewTravellerIntoLevelOne(out);
    out << "Later(7.0, \"LOG('winning') WinLevel()\")\n";
    out << "Later(13.0, \"LOG('closing') Click(0.6725, 0.185)\")\n";
    out << "Later(15.0, 'Quit()')\n";
  }
  const std::string env = "SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'";
  const Outcome run = Start(env, 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Entering game state game", "winning", "Start victory sequence",
                                "Friends' ranking of level 1: 0 rows, connect prompt shown", "closing",
                                "Entering game state map"}))
      << run.log;
  EXPECT_EQ(run.log.find("Challenge offered"), std::string::npos) << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "still bound when their state closed"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
}

// The texture-memory panel is a developer tool: the developer build's console
// offers it and it draws over the menu; the release offers nothing of it.
TEST_F(ProgramTest, OnlyTheDeveloperBuildOffersTheTextureMemoryPanel) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    out << "Later(1.0, \"if TexMemOverlay then LOG('panel offered') else LOG('panel not offered') end\")\n";
    out << "Later(1.2, 'if TexMemOverlay then TexMemOverlay(true) end')\n";
    out << "Later(2.5, \"LOG('panel up') Quit()\")\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
#ifdef KL3_DEVELOPER_BUILD
  const char* offered = "panel offered";
#else
  const char* offered = "panel not offered";
#endif
  EXPECT_TRUE(InOrder(run.log, {"Entering game state menu", std::string(offered) + "  [MSG_SCRIPT]", "panel up"}))
      << run.log;
  // The console ran its lines without a script error.
  for (const char* fault : {"[MSG_FATAL]", "attempt to"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
}

TEST_F(ProgramTest, TheDeveloperBuildStartsWithEveryPortInstalled) {
#ifndef KL3_DEVELOPER_BUILD
  GTEST_SKIP() << "the port check is part of developer builds only";
#endif
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const Outcome run = Start("", 30);
  EXPECT_EQ(run.code, 0) << run.log;
  // The check ran at start-up and counted every port the program uses as installed.
  const std::string key = "Ports checked: ";
  const size_t at = run.log.find(key);
  ASSERT_NE(at, std::string::npos) << run.log;
  int installed = -1;
  int listed = -1;
  ASSERT_EQ(std::sscanf(run.log.c_str() + at + key.size(), "%d of %d", &installed, &listed), 2) << run.log;
  EXPECT_GE(listed, 7);
  EXPECT_EQ(installed, listed) << run.log;
  // Nor did any default answer while the game ran.
  for (const char* fault : {"is not installed: its defaults drop", "No port is installed to"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
}

TEST_F(ProgramTest, ADeveloperStartsALevelFromTheCheatBoardAndForcesItsWin) {
#ifndef KL3_DEVELOPER_BUILD
  GTEST_SKIP() << "the cheat board is part of developer builds only";
#endif
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    // Ctrl+C (162, 67) opens the board; its rows are 0.075 apart from y = 0.049:
    // "levels" is the fourth group, "select level" its first command; the
    // level list's third row is level 3; "game" is the third group and
    // "force win" its fourth command.
    out << "Later(1.0, 'Key(162, true) Key(67, true)')\n";
    out << "Later(1.3, 'Key(67, false) Key(162, false)')\n";
    out << "Later(1.6, \"LOG('open levels') Click(0.30, 0.274)\")\n";
    out << "Later(1.9, 'Click(0.30, 0.049)')\n";
    out << "Later(2.3, \"LOG('start level 3') Click(0.50, 0.317)\")\n";
    out << "Later(8.0, 'Key(162, true) Key(67, true)')\n";
    out << "Later(8.3, 'Key(67, false) Key(162, false)')\n";
    out << "Later(8.6, 'Click(0.30, 0.199)')\n";
    out << "Later(8.9, \"LOG('force win') Click(0.30, 0.274)\")\n";
    out << "Later(12.0, 'Quit()')\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Entering game state menu", "open levels", "start level 3",
                                "Entering game state game", "force win", "Start victory sequence",
                                "Gameflow manager shutdown"}))
      << run.log;
  // The board's buttons have their picture in the sample.
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "still bound when their state closed",
                            "Error loading resource"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
}

TEST_F(ProgramTest, ADeveloperEditsLevelOneSavesItAsANewLevelFileAndPlaysTheLoadedFile) {
#ifndef KL3_DEVELOPER_BUILD
  GTEST_SKIP() << "the level editor is part of developer builds only";
#endif
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  // The desktop's file chooser stands in as a script that picks the new
  // file in the user folder, for the save and for the load after it.
  const fs::path saved = Folder() / "edited_level.lua";
  const fs::path tools = m_Home / "bin";
  fs::create_directories(tools);
  std::ofstream(tools / "zenity") << "#!/bin/sh\necho '" << saved.string() << "'\n";
  fs::permissions(tools / "zenity", fs::perms::owner_all);
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    NewTravellerIntoLevelOne(out);
    // F1 (112) opens the editor once the opening flight is over; A (65) adds
    // a row; 1 (49) takes the token brush, whose first tick picks a token;
    // the top row's fillers went with the opening, so three tokens go there;
    // 4 (52) takes the web brush, which takes its tiles at the next frame's
    // drawing, so it is pressed twice; F9 (120) saves, F10 (121) loads the
    // file back and F1 closes the editor, and the board plays on.
    EditLevelOne(out);
    out << "Later(10.4, 'Key(52, true)')\n";
    out << "Later(10.5, 'Key(52, false)')\n";
    out << "Later(10.8, \"LOG('place web') DragCells(3, 4, 3, 4)\")\n";
    out << "Later(11.1, 'DragCells(3, 4, 3, 4)')\n";
    out << "Later(11.4, \"LOG('save') Key(120, true)\")\n";
    out << "Later(11.5, 'Key(120, false)')\n";
    out << "Later(11.9, \"LOG('load') Key(121, true)\")\n";
    out << "Later(12.0, 'Key(121, false)')\n";
    out << "Later(12.4, \"LOG('close editor') Key(112, true)\")\n";
    out << "Later(12.5, 'Key(112, false)')\n";
    for (int i = 0; i < 10; ++i) out << "Later(" << 13.5 + 0.2 * i << ", 'DragCells(3, 5, 4, 5)')\n";
    out << "Later(16.0, \"Press('BackMenu')\")\n";
    out << "Later(17.0, \"Top('back') Press('NoWidget')\")\n";
    out << "Later(18.0, \"LOG('still in ' .. StateName()) Top('after no')\")\n";
    out << "Later(18.5, 'Quit()')\n";
  }
  const std::string env = "SDL_AUDIODRIVER=dummy PATH='" + tools.string() + ":" + std::getenv("PATH") +
                          "' KL3_CONSOLE_LINES='" + lines.string() + "'";
  const Outcome run = Start(env, 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Entering game state game", "Level intro finished", "open editor", "add row",
                                "place tokens", "place web", "save", "load",
                                "LUA Script loaded from " + saved.string(), "close editor",
                                "Dragging from cell 3,5 to 4,5", "KL3BrushMatch::TryMatch", "Gameflow manager shutdown"}))
      << run.log;
  // Opening the editor kills the fillers, whose burst names its particle file.
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "still bound when their state closed", "Editor could not",
                            "Error loading WX well", "would leave the", "Error loading Particle system"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }

  // The new file: one row more than level 1's eight, the three tokens in
  // the top row and a web.
  std::ifstream in(saved);
  ASSERT_TRUE(in) << saved;
  std::stringstream text;
  text << in.rdbuf();
  const std::string file = text.str();
  EXPECT_NE(file.find("Height = 9,"), std::string::npos) << file;
  EXPECT_NE(file.find("HasWeb = 1"), std::string::npos) << file;
  // The opening's fillers are not saved, so the top row holds only the new tokens.
  EXPECT_EQ(TopRowTokens(file), 3) << file;
  EXPECT_TRUE(fs::exists(Folder() / "editor_backup.lua")) << "closing the editor backs the board up";
}

TEST_F(ProgramTest, WithoutADesktopChooserTheLevelEditorSavesThroughItsOwnDialogAndAFreshRunLoadsAndPlaysIt) {
#ifndef KL3_DEVELOPER_BUILD
  GTEST_SKIP() << "the level editor is part of developer builds only";
#endif
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const std::string path = PathWithoutDesktopChooser();
  const fs::path saved = m_Home / "edits" / "edited_level.lua";
  const fs::path again = m_Home / "edits" / "saved_again.lua";
  fs::create_directories(saved.parent_path());
  const std::string env = "SDL_AUDIODRIVER=dummy PATH='" + path + "' KL3_CONSOLE_LINES='";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    NewTravellerIntoLevelOne(out);
    // F1 opens the editor, A adds a row, 1 takes the token brush and three
    // tokens go into the top row; F9 opens the editor's dialog, whose name
    // field has the keyboard: the path is typed and Return (13) saves.
    EditLevelOne(out);
    out << "Later(10.4, \"LOG('save') Key(120, true)\")\n";
    out << "Later(10.5, 'Key(120, false)')\n";
    AnswerDialog(out, 10.9, saved);
    out << "Later(12.0, 'Quit()')\n";
  }
  const Outcome first = Start(env + lines.string() + "'", 200000, true);
  EXPECT_EQ(first.code, 0) << first.log;
  EXPECT_TRUE(InOrder(first.log, {"Level intro finished", "open editor", "add row", "place tokens", "save",
                                  "Gameflow manager shutdown"}))
      << first.log;
  EXPECT_EQ(first.log.find("No file dialog could be shown"), std::string::npos) << first.log;
  ASSERT_TRUE(fs::exists(saved)) << first.log;

  // A fresh run: level 1 again, F10 and the path typed load the saved file;
  // F9 writes what the editor now holds, and the board plays on once F1 closes it.
  {
    std::ofstream out(lines);
    out << "Later(1.0, 'PlayLevel(1)')\n";
    out << "Later(5.5, \"LOG('open editor') Key(112, true)\")\n";
    out << "Later(5.6, 'Key(112, false)')\n";
    out << "Later(6.0, \"LOG('load') Key(121, true)\")\n";
    out << "Later(6.1, 'Key(121, false)')\n";
    AnswerDialog(out, 6.5, saved);
    out << "Later(7.4, \"LOG('save again') Key(120, true)\")\n";
    out << "Later(7.5, 'Key(120, false)')\n";
    AnswerDialog(out, 7.9, again);
    out << "Later(8.8, \"LOG('close editor') Key(112, true)\")\n";
    out << "Later(8.9, 'Key(112, false)')\n";
    for (int i = 0; i < 10; ++i) out << "Later(" << 9.5 + 0.2 * i << ", 'DragCells(3, 5, 4, 5)')\n";
    out << "Later(12.0, 'Quit()')\n";
  }
  const Outcome second = Start(env + lines.string() + "'", 200000, true);
  EXPECT_EQ(second.code, 0) << second.log;
  EXPECT_TRUE(InOrder(second.log, {"Entering game state game", "open editor", "load",
                                   "LUA Script loaded from " + saved.string(), "save again", "close editor",
                                   "Dragging from cell 3,5 to 4,5", "KL3BrushMatch::TryMatch",
                                   "Gameflow manager shutdown"}))
      << second.log;
  for (const char* fault : {"[MSG_FATAL]", "Editor could not", "Error loading WX well", "No file dialog"}) {
    EXPECT_EQ(second.log.find(fault), std::string::npos) << fault << "\n" << second.log;
  }
  // What the fresh run's editor held after the load: the added row and the three top-row tokens.
  std::ifstream in(again);
  ASSERT_TRUE(in) << again;
  std::stringstream text;
  text << in.rdbuf();
  const std::string file = text.str();
  EXPECT_NE(file.find("Height = 9,"), std::string::npos) << file;
  EXPECT_EQ(TopRowTokens(file), 3) << file;
}

TEST_F(ProgramTest, OutOfTurnsInLevelOneThePlayerBuysMoreTurnsWinsAndTheSaveKeepsThePurchase) {
#ifndef KL3_DEVELOPER_BUILD
  GTEST_SKIP() << "the test store is part of developer builds only";
#endif
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    NewTravellerIntoLevelOne(out);
    // No turns left once play runs: the out-of-turns dialog comes up, and
    // its Play on button buys five turns from the test store.
    out << "Later(9.0, \"LOG('running out') SetTurnsLeft(0)\")\n";
    out << "Later(12.0, \"LOG('playing on') Click(0.50, 0.535)\")\n";
    out << "Later(14.0, \"LOG('winning') WinLevel()\")\n";
    out << "Later(19.0, 'Quit()')\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Entering game state game", "running out", "Setting turns left to 0",
                                "Out of turns: more turns offered", "playing on", "Play on buys bms.turns.5",
                                "Turns bought: play goes on", "winning", "Has won", "Start victory sequence",
                                "Gameflow manager shutdown"}))
      << run.log;
  EXPECT_EQ(run.log.find("Has lost"), std::string::npos) << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "still bound when their state closed"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
  // The profile records that a purchase was made.
  std::ifstream save(Folder() / "brindlemoorsaga_vendrel.rms", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
  EXPECT_NE(data.find("WasIapMade = 1,"), std::string::npos);
}

TEST_F(ProgramTest, LevelOneOpensWithItsFlightAndTakesASwapOnlyOncePlayHasStarted) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    NewTravellerIntoLevelOne(out);
    // The same swap, over and over, once the short opening flight has had
    // time to end by itself (a press during it would cut it short). Whether
    // it matches depends on when the tutorial's first steps end, so either
    // outcome of the rules counts.
    for (int i = 0; i < 20; ++i) out << "Later(" << 8.0 + 0.1 * i << ", 'DragCells(3, 4, 4, 4)')\n";
    out << "Later(11.0, 'Quit()')\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  const std::string played = "Switch game state from 0 to 1";
  EXPECT_TRUE(InOrder(run.log, {"Loading level LEVELNAME_FERNHOLLOW_GATE", "Level intro finished", played,
                                "Dragging from cell 3,4 to 4,4", "KL3BrushMatch::TryMatch TryMatch ",
                                "Gameflow manager shutdown"}))
      << run.log;
  EXPECT_NE(run.log.find("Entering game state game"), std::string::npos);
  const size_t start = run.log.find(played);
  ASSERT_NE(start, std::string::npos);
  EXPECT_GT(run.log.find("Dragging from cell"), run.log.find("Level intro finished")) << "the flight ran to its end";
  const size_t taken = std::min(run.log.find("TryMatch empty set"), run.log.find("TryMatch match success"));
  EXPECT_GT(taken, start) << "the first swap the rules took came after play started";
  EXPECT_EQ(run.log.find("TryMatch invalid state"), std::string::npos) << "none refused: play had started";
  EXPECT_EQ(run.log.find(played, start + played.size()), std::string::npos) << "play started once";
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "still bound when their state closed"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
}

TEST_F(ProgramTest, SwapsChargeTheRedSpellAClickOnItsSlotAndOneOnACellCastItAndTheLevelIsWon) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    // A new traveller, then the spell level straight from the menu. Three of
    // its red runs are one swap each from done; the red slot is the second,
    // and the cast goes to a cell in the middle.
    out << "Later(1.0, \"ShowPopup('CreateProfile')\")\n";
    out << "Later(1.8, 'Click(0.555, 0.42)')\n";
    out << "Later(2.0, \"Type('Wren')\")\n";
    out << "Later(2.2, 'Click(0.41, 0.615)')\n";
    out << "Later(3.2, \"LOG('to the spell level') PlayLevel(11)\")\n";
    out << "Later(8.0, \"LOG('swap one') DragCells(2, 7, 3, 7)\")\n";
    out << "Later(9.5, \"LOG('swap two') DragCells(4, 5, 5, 5)\")\n";
    out << "Later(11.0, \"LOG('swap three') DragCells(7, 6, 7, 7)\")\n";
    out << "Later(13.0, \"LOG('slot') Click(0.40, 0.93)\")\n";
    out << "Later(13.5, \"LOG('cell') DragCells(3, 4, 3, 4)\")\n";
    out << "Later(15.5, \"LOG('winning') WinLevel()\")\n";
    out << "Later(21.0, 'Quit()')\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  // With the hero on the board the win walks it out first (the automatic finish).
  EXPECT_TRUE(InOrder(run.log, {"Adding profile Wren", "to the spell level", "Loading level LEVELNAME_EMBER_HOLLOW",
                                "swap one", "Goal 0 at 3/12", "swap two", "Goal 0 at 6/12", "swap three",
                                "Spell ember_burst is charged", "slot", "Spell ember_burst selected in slot 2",
                                "cell", "Spell ember_burst cast from slot 2", "winning", "Start victory sequence",
                                "Gameflow manager shutdown"}))
      << run.log;
  // The cast's burst video and the matched tokens' particles are in the sample.
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "still bound when their state closed", "Can't load video",
                            "Error loading"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
}

// The pause menu's Settings opens the settings, and whichever way the menu
// goes (Settings, then the settings' X; Escape) the board takes swaps again.
// The side menu's Back asks first: no keeps the level.
TEST_F(ProgramTest, ThePauseMenuLeftBySettingsOrEscapeLeavesTheBoardTakingSwapsAndBackAsksFirst) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    NewTraveller(out);
    // The spell level has no tutorial, so the menu offers its Settings; its
    // first two red swaps each count 3 for the goal.
    out << "Later(3.2, 'PlayLevel(11)')\n";
    // A button is pressed where it was last seen: once the menu has been
    // open, its hidden panel of the same name hides the pause button from the query.
    out << "At = {} function Press(name) local x, y = WidgetOnScreen(name) if x then At[name] = { x, y } end "
           "local p = At[name] if p then LOG('press ' .. name) Click(p[1], p[2]) end end\n";
    out << "function Top(step) LOG(step .. ' [' .. PopupName() .. ']') end\n";
    out << "Later(8.0, \"Press('pause_settings')\")\n";
    out << "Later(9.0, \"Top('menu') Press('Settings_btn')\")\n";
    out << "Later(10.0, \"Top('settings') Press('closebutton')\")\n";
    out << "Later(11.0, \"Top('swap one') DragCells(2, 7, 3, 7)\")\n";
    out << "Later(12.5, \"Press('pause_settings')\")\n";
    out << "Later(13.5, \"Top('escape') Key(27, true)\")\n";
    out << "Later(13.6, 'Key(27, false)')\n";
    out << "Later(14.5, \"Top('swap two') DragCells(4, 5, 5, 5)\")\n";
    out << "Later(16.0, \"Press('BackMenu')\")\n";
    out << "Later(17.0, \"Top('back') Press('NoWidget')\")\n";
    out << "Later(18.0, \"LOG('still in ' .. StateName()) Top('after no')\")\n";
    out << "Later(18.5, 'Quit()')\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Loading level LEVELNAME_EMBER_HOLLOW", "press pause_settings", "menu [pause_settings]",
                                "press Settings_btn", "settings [main_menu_settings]", "press closebutton",
                                "swap one []", "Goal 0 at 3/12", "press pause_settings", "escape [pause_settings]",
                                "swap two []", "Goal 0 at 6/12", "press BackMenu", "back [YesNo]", "press NoWidget",
                                "still in game", "after no []", "Gameflow manager shutdown"}))
      << run.log;
  EXPECT_EQ(run.log.find("KL3BrushMatch::Move !CanAct"), std::string::npos) << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]"}) EXPECT_EQ(run.log.find(fault), std::string::npos) << fault;
}

TEST_F(ProgramTest, LevelOnesTutorialChainRunsToItsEndAndTheNextPlaySkipsIt) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    NewTravellerIntoLevelOne(out);
    // The dialog lets go at a press on the board once it has shown for a
    // while; then the two lit tokens are swapped into a blue line.
    // Presses on a locked token: the dialog ends at the first one after its
    // guard has run out (game time, which runs slower than the clock here).
    for (int i = 0; i < 8; ++i) out << "Later(" << 9.0 + i << ", \"LOG('pressing') DragCells(5, 6, 5, 6)\")\n";
    // The swap, until one is taken: the first ends the dialog if no press has
    // yet, and those after the line find other tokens there.
    for (int i = 0; i < 8; ++i) out << "Later(" << 18.0 + 0.7 * i << ", \"LOG('matching') DragCells(2, 4, 3, 4)\")\n";
    out << "Later(26.0, 'Quit()')\n";
  }
  const std::string env = "SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'";
  const Outcome first = Start(env, 200000, true);
  EXPECT_EQ(first.code, 0) << first.log;
  // The dialog ends at a press, the lit tokens make their line, the match
  // step is done with it and the board is the player's again.
  EXPECT_TRUE(InOrder(first.log, {"Tutorial of level 1: 2 steps", "Switch game state from 0 to 1",
                                  "Tutorial step l1_welcome shown", "pressing", "Tutorial step l1_welcome done",
                                  "Tutorial step l1_first_match shown", "matching", "Dragging from cell 2,4 to 3,4",
                                  "KL3BrushMatch::KL3BrushMatch Create", "TryMatch match success",
                                  "Tutorial step l1_first_match done", "The tutorial of the level is over",
                                  "Gameflow manager shutdown"}))
      << first.log;
  // The first swap that was taken made the line: the tokens were where the level put them.
  const size_t success = first.log.find("TryMatch match success");
  const size_t empty = first.log.find("TryMatch empty set");
  EXPECT_TRUE(empty == std::string::npos || empty > success) << first.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "still bound when their state closed", "Unable to draw"}) {
    EXPECT_EQ(first.log.find(fault), std::string::npos) << fault << "\n" << first.log;
  }

  // The same traveller plays level 1 again: the save remembers every step, so none is made again.
  {
    std::ofstream out(lines);
    out << "Later(1.0, \"LOG('start level 1') PlayLevel(1)\")\n";
    out << "Later(9.0, 'Quit()')\n";
  }
  const Outcome second = Start(env, 200000, true);
  EXPECT_EQ(second.code, 0) << second.log;
  // Every step was one-shot and done: no tutorial at all.
  EXPECT_TRUE(InOrder(second.log, {"start level 1", "Loading level LEVELNAME_FERNHOLLOW_GATE", "Tutorial of level 1: 0 steps",
                                   "Switch game state from 0 to 1", "Gameflow manager shutdown"}))
      << second.log;
  EXPECT_EQ(second.log.find("Tutorial step "), std::string::npos) << second.log;
}

TEST_F(ProgramTest, WithoutAWindowOrADeviceTheProgramEndsWithCodeOne) {
  struct Case {
    const char* environment;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      // No display: no window, and nothing after it.
      {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
       {"No video output", "Logfile created", "Starting up application brindlemoorsaga", "Unable to create window!",
        "The window could not be created; the program ends"}},
      // A window that cannot be drawn into: the device fails and the start-up
      // is shut down in order. Without a display its desktop box cannot wait
      // for a person who is not there.
      {"-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy",
       {"Window created", "DX9 found: trying to initialize!", "DirectX9 failed to initialized!",
        "Failed to initialize graphics system", "Start-up failed; shutting down", "Server connection shutdown",
        "Graphics shutdown"}},
  };
  // Each failure is put to the player in a box as well.
  ExpectBox("Unable to create Game Window!");
  ExpectBox("Windows Error: ");
  ExpectBox("Failed to init graphics. Exiting");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    const Outcome run = Start(c.environment, 30);
    EXPECT_EQ(run.code, 1) << run.log;
    EXPECT_TRUE(InOrder(run.log, c.steps)) << run.log;
    EXPECT_EQ(run.log.find("Frame limit"), std::string::npos) << run.log;
  }
}

TEST_F(ProgramTest, LevelFoursTutorialChainWalksTheHeroShowsTheImpAndTheWayGivesAGiftAndEndsWithTheSpell) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    // A new traveller wins level 1 (sending the hero by a double click is
    // open from the second level of progress on), goes on to the map and
    // starts level 4.
    NewTraveller(out);
    out << "Later(3.2, \"LOG('to level one') PlayLevel(1)\")\n";
    out << "Later(9.0, \"LOG('winning level one') WinLevel()\")\n";
    out << "Later(16.0, \"LOG('to the map') Click(0.6725, 0.185)\")\n";
    out << "Later(19.0, \"LOG('to level four') PlayLevel(4)\")\n";
    // The store's gifts for the new progress show one after the other as
    // play starts: each Continue shows the next.
    for (int i = 0; i < 6; ++i) out << "Later(" << 29.0 + 0.8 * i << ", \"LOG('continue') Click(0.50, 0.735)\")\n";
    // The hero is sent to the marked tile; on arrival the imp acts, the
    // camera flies the way to the exit and the gift's screen shows.
    out << "Later(35.0, \"LOG('walking') DoubleClickCell(2, 3)\")\n";
    for (int i = 0; i < 10; ++i) out << "Later(" << 45.0 + i << ", \"LOG('continue') Click(0.50, 0.735)\")\n";
    // The charged red spell in the second slot, cast on the unlocked tile.
    out << "Later(57.0, \"LOG('slot') Click(0.40, 0.93)\")\n";
    out << "Later(58.0, \"LOG('cell') DragCells(3, 4, 3, 4)\")\n";
    out << "Later(62.0, 'Quit()')\n";
  }
  const std::string env = "SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'";
  const Outcome run = Start(env, 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"winning level one", "Start victory sequence", "to the map",
                                "Entering game state map", "to level four", "Loading level LEVELNAME_ASHMIRE_STEPS",
                                "Tutorial of level 4: 7 steps", "Tutorial step l4_set_path shown",
                                "Tutorial step l4_set_path done", "Tutorial step l4_go_to shown", "walking",
                                "Double click on cell 2,3", "Tutorial step l4_go_to done",
                                "Tutorial step l4_arrive done", "Tutorial step l4_imp shown",
                                "Tutorial step l4_imp done", "Tutorial step l4_flyby shown",
                                "Tutorial step l4_flyby done", "Tutorial step l4_gift shown", "continue",
                                "Tutorial step l4_gift done", "Tutorial step l4_spell shown", "slot",
                                "Spell ember_burst selected in slot 2", "cell", "Spell ember_burst cast from slot 2",
                                "Tutorial step l4_spell done", "The tutorial of the level is over",
                                "Gameflow manager shutdown"}))
      << run.log;
  for (const char* fault : {"[MSG_FATAL]", "[MSG_BADDATA]", "still bound when their state closed", "Unable to draw"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
}

// The save and its backup as two starts left them.
struct SaveFiles {
  std::string save;
  std::string backup;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes under a checksum that matches them again; empty when it cannot be set.
std::string WithGoodChecksum(const std::string& bytes) {
  util::MemoryFile image;
  image.Open("", 0);
  image.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  KL3GameRMS store;
  if (!store.UpdateChecksum(image)) return {};
  return std::string(reinterpret_cast<const char*>(image.Data()), image.Size());
}

// The save with its first record text broken ("LastUpdate =" becomes
// "LastUpdate ?") under a checksum that matches again.
std::string BreakRecordText(const std::string& save) {
  std::string bytes = save;
  const size_t at = bytes.find("\tLastUpdate =");
  if (at == std::string::npos) return {};
  bytes[at + 12] = '?';
  return WithGoodChecksum(bytes);
}

// The save with its first profile's block given a length no chunk can have,
// under a checksum that matches again: the image skips that profile.
std::string BreakFirstProfileBlock(const std::string& save) {
  std::string bytes = save;
  const auto u32 = [&bytes](size_t at) {
    uint32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  // Header and record sizes, the header, the profile's chunk tag and length,
  // the record, then its block's tag and length.
  const size_t block = 8 + size_t{u32(0)} + 8 + size_t{u32(4)};
  if (block + 8 > bytes.size() || u32(block) != util::kChunkTag) return {};
  const uint32_t tooShort = 4;
  std::memcpy(bytes.data() + block + 4, &tooShort, 4);
  return WithGoodChecksum(bytes);
}

// Texels of the rectangle whose three colours are all bright: text, in the
// game's light type on its dark boxes and buttons.
int BrightTexels(const gpu::DecodedImage& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  int count = 0;
  const uint32_t* texels = image.m_Levels[0].Texels();
  for (uint32_t y = y0; y < y1 && y < image.m_Height; ++y) {
    for (uint32_t x = x0; x < x1 && x < image.m_Width; ++x) {
      const uint32_t t = texels[y * image.m_Width + x];
      if ((t & 0xFFu) > 0xA0u && ((t >> 8) & 0xFFu) > 0xA0u && ((t >> 16) & 0xFFu) > 0xA0u) ++count;
    }
  }
  return count;
}

// Whether the bytes pass the save's checksum.
bool Verifies(const std::string& bytes) {
  util::MemoryReader reader;
  reader.m_Data = new uint8_t[bytes.size() + 1];
  std::memcpy(reader.m_Data, bytes.data(), bytes.size());
  reader.m_Size = static_cast<uint32_t>(bytes.size());
  reader.m_OwnsData = true;
  KL3GameRMS store;
  return store.VerifyChecksum(reader);
}

TEST_F(ProgramTest, EachKindOfDamagedSaveReachesTheTitleWhichShowsTheMessageAndTheLinesRun) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path saveFile = Folder() / "brindlemoorsaga_vendrel.rms";
  const fs::path backupFile = Folder() / "brindlemoorsaga_vendrel.rms_";
  // Two starts: a save of two travellers, Wren and Ash, and a backup of it.
  const fs::path travellers = m_Home / "travellers.txt";
  {
    std::ofstream out(travellers);
    NewTraveller(out);
    NewTraveller(out, "Ash", 3.5);
    out << "Later(5.5, 'Quit()')\n";
  }
  ASSERT_EQ(Start("KL3_CONSOLE_LINES='" + travellers.string() + "'", 200000, true).code, 0);
  ASSERT_EQ(Start("", 5, true).code, 0);
  const SaveFiles good{ReadAll(saveFile), ReadAll(backupFile)};
  ASSERT_GT(good.save.size(), 1000u);
  ASSERT_FALSE(good.backup.empty());
  ASSERT_NE(good.save.find("Wren"), std::string::npos);
  ASSERT_NE(good.save.find("Ash"), std::string::npos);
  std::string flipped = good.save;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
  const std::string broken = BreakRecordText(good.save);
  ASSERT_FALSE(broken.empty());
  const std::string firstBlock = BreakFirstProfileBlock(good.save);
  ASSERT_FALSE(firstBlock.empty());

  struct Case {
    const char* what;
    std::string save;
    std::string backup;  // empty: none
    const char* found;
    bool restored;
    int kept = 1;  // dated copies of damaged files
  };
  const Case cases[] = {
      {"a flipped byte", flipped, good.backup, "Invalid CRC32!", true},
      {"a flipped byte and no backup", flipped, "", "Invalid CRC32!", false},
      {"a file cut in half", good.save.substr(0, good.save.size() / 2), good.backup, "Invalid CRC32!", true},
      {"a broken record text under a good checksum", broken, good.backup,
       "A player record of the savegame does not load", true},
      {"the first traveller's block damaged under a good checksum", firstBlock, good.backup,
       "Skipping profile 0 because it failed to load!!", true},
      // The damaged backup is kept beside the damaged save before a save could replace it.
      {"a flipped byte in the save and the backup", flipped, flipped, "Restoring savegame from backup failed", false,
       2},
  };
  const fs::path lines = m_Home / "lines.txt";
  const fs::path shot = m_Home / "message";
  {
    std::ofstream out(lines);
    out << "LOG('the lines run')\n";
    out << "Later(1.5, \"Screenshot('" << shot.string() << "')\")\n";
    out << "Later(1.8, 'Quit()')\n";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(Folder())) {
      if (entry.path().extension() == ".crc") fs::remove(entry.path());
    }
    WriteAll(saveFile, c.save);
    if (c.backup.empty()) fs::remove(backupFile);
    else WriteAll(backupFile, c.backup);
    fs::remove(shot.string() + ".png");

    // The run ends through the console lines, so a desktop box holding it up would fail it.
    const Outcome run = Start("KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
    EXPECT_EQ(run.code, 0) << run.log;
    // The texts come from the game's string table (a missing key would be a bad-data line,
    // and a desktop box in the developer build).
    const std::string message =
        c.restored ? "Saved game restored Your saved game was damaged and has been restored from its backup."
                   : "Saved game damaged Your saved game was damaged and has been reset.";
    EXPECT_EQ(run.log.find("No text for the key"), std::string::npos) << run.log;
    EXPECT_TRUE(InOrder(run.log, {c.found, "Entering game state menu", "the lines run",
                                  "Showing the notice: " + message,
                                  "Saving screenshot at " + shot.string() + ".png", "Gameflow manager shutdown"}))
        << run.log;
    EXPECT_EQ(run.log.find("Message box"), std::string::npos) << run.log;

    // The prompt stands in the game's window over the title: its pale frame
    // where the menu is blue, and the message's text in its dark box.
    gpu::DecodedImage image;
    ASSERT_TRUE(Decode(shot.string() + ".png", &image)) << run.log;
    const uint32_t frame = image.m_Levels[0].Texels()[400 * image.m_Width + 425];
    EXPECT_GT((frame >> 16) & 0xFFu, (frame & 0xFFu) + 0x30u) << std::hex << frame;
    EXPECT_GT(BrightTexels(image, 500, 358, 870, 378), 100);
    // The damaged save is kept under a dated name; a good backup is still there and still good.
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      if (entry.path().extension() != ".crc") continue;
      ++kept;
      EXPECT_EQ(entry.path().filename().string().rfind("brindlemoorsaga_vendrel_20", 0), 0u) << entry.path();
    }
    EXPECT_EQ(kept, c.kept);
    if (c.restored) {
      const std::string backup = ReadAll(backupFile);
      EXPECT_TRUE(Verifies(backup)) << "the backup is still a good save";
      EXPECT_NE(backup, c.save);
      // Both travellers came back, and the game's save at its end still holds them.
      const std::string save = ReadAll(saveFile);
      EXPECT_NE(save.find("Wren"), std::string::npos);
      EXPECT_NE(save.find("Ash"), std::string::npos);
    }
  }
}

TEST_F(ProgramTest, ALevelThatDoesNotLoadLeadsBackToTheMapWithAMessage) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  // The developer build tells each refused file in a box as well.
  ExpectBox("BAD DATA");
  // Four levels of the map damaged four ways.
  ASSERT_TRUE(RepackWith({
      {"levels/level02.lua", "wx = { TileData = { Width = 9, "},
      {"levels/level03.lua", "TileData = { Width = 100000, Height = 100000, Tiles = {} }\n"},
      {"levels/level04.lua", ""},
      {"levels/level05.lua", "TileData = { Width = 'wide', Height = -3, Tiles = {} }\n"},
  }));
  const struct {
    int level;
    const char* why;  // what the log says of the file
  } cases[] = {
      {2, "Unable to parse script file levels/level02.lua"},
      {3, "Refusing the tile grid of levels/level03.lua: its size 100000 x 100000 is not from 1 x 1 to 256 x 256"},
      {4, "Level file levels/level04.lua holds no board (0 x 0)"},
      {5, "Refusing the tile grid of levels/level05.lua: its size 'wide' x -3 is not from 1 x 1 to 256 x 256"},
  };
  const fs::path lines = m_Home / "lines.txt";
  const fs::path shot = m_Home / "back";
  const std::string notice = "Showing the notice:  This level could not be loaded. Its file is missing or damaged.";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    const bool first = c.level == 2;
    {
      std::ofstream out(lines, std::ios::trunc);
      // The first run makes the traveller the later ones play with.
      if (first) NewTraveller(out);
      out << "Later(" << (first ? "3.2" : "1.0") << ", \"LOG('to the level') PlayLevel(" << c.level << ")\")\n";
      if (first) out << "Later(10.0, \"Screenshot('" << shot.string() << "')\")\n";
      out << "Later(" << (first ? "10.5" : "7.0") << ", 'Quit()')\n";
    }
    const Outcome run = Start("KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
    EXPECT_EQ(run.code, 0) << run.log;
    const std::string back = "Level # " + std::to_string(c.level) + " could not be loaded; back to the map";
    EXPECT_TRUE(InOrder(run.log, {"to the level", c.why, "Unable to load level file", "Entering game state game", back,
                                  "Entering game state map", notice, "Gameflow manager shutdown"}))
        << run.log;
    EXPECT_EQ(run.log.find("Invalid tileset data!"), std::string::npos) << run.log;
    if (!first) continue;
    // The message stands over the map, its text in the dark box.
    gpu::DecodedImage image;
    ASSERT_TRUE(Decode(shot.string() + ".png", &image)) << run.log;
    EXPECT_GT(BrightTexels(image, 500, 358, 870, 378), 60) << run.log;
  }
}

// 4 KB drawn at random, the same every run.
std::string Noise() {
  std::string noise(4096, '\0');
  uint32_t seed = 1170;
  for (char& b : noise) b = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
  return noise;
}

// A damaged world map or title layout would leave the player on a black
// screen: the map leads back to the title with a message, the title says so
// and the program ends.
TEST_F(ProgramTest, ADamagedWorldMapLeadsBackToTheTitleAndADamagedTitleEndsTheProgramWithAMessage) {
  // The developer build tells the damaged files in boxes as well.
  ExpectBox("BAD DATA");
  ExpectBox("CODE ASSERT");
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const std::string noise = Noise();
  const struct {
    const char* file;
    int code;  // a run that ends on the fault reports it
    std::vector<std::string> steps;
  } cases[] = {
      {"map/map.lua",
       0,
       {"Error loading map map/map.lua", "Entering game state map",
        "The world map could not be loaded; back to the menu",
        "Showing the notice:  The world map could not be loaded. Its file is missing or damaged.",
        "Entering game state menu", "Gameflow manager shutdown"}},
      {"ui/main_menu.ui",
       1,
       {"The title's layout ui/main_menu.ui is missing or damaged; reinstall the game. The program ends.",
        "Gameflow manager shutdown"}},
  };
  const fs::path lines = m_Home / "lines.txt";
  std::ofstream(lines) << "Later(1.0, \"GoToState('map', 'fade')\")\nLater(6.0, \"LOG('still running') Quit()\")\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(m_Home / "game");
    fs::remove_all(m_Home / "staged");
    ASSERT_TRUE(RepackWith({{c.file, noise}}));
    const Outcome run = Start("KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
    EXPECT_EQ(run.code, c.code) << run.log;
    EXPECT_TRUE(InOrder(run.log, c.steps)) << run.log;
  }
}

// The archive with one byte in the middle of its packed directory flipped:
// the directory no longer reads.
std::string WithADirectoryByteFlipped(const std::string& archive) {
  const auto word = [&archive](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, archive.data() + at, 4);
    return v;
  };
  const uint32_t at = word(12), packedSize = word(16);
  if (packedSize < 16 || uint64_t{at} + packedSize > archive.size()) return std::string();
  std::string damaged = archive;
  damaged[at + packedSize / 2] = static_cast<char>(damaged[at + packedSize / 2] ^ 0x20);
  return damaged;
}

// The splash pages' file of random bytes: the game starts without its pages,
// at the title, and says so in one line; no box waits for the player.
TEST_F(ProgramTest, ABrandingFileOfRandomBytesIsToldAndTheGameStartsWithoutItsPages) {
#if defined(KL3_DEVELOPER_BUILD)
  ExpectBox("BAD DATA");  // the developer build tells bad data in a box as well
#endif
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const std::string noise = Noise();
  ASSERT_TRUE(RepackWith({{"branding/branding.lua", noise}}));
  const fs::path lines = m_Home / "lines.txt";
  std::ofstream(lines) << "Later(1.0, \"LOG('still running') Quit()\")\n";
  const Outcome run = Start("KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  const std::string told = "branding/branding.lua: the file does not run; no branding pages are shown";
  EXPECT_TRUE(InOrder(run.log, {told, "Entering game state menu", "still running", "Gameflow manager shutdown"}))
      << run.log;
  EXPECT_EQ(run.log.find(told), run.log.rfind(told)) << run.log;
  EXPECT_EQ(run.log.find("Unable to init graphics"), std::string::npos) << run.log;
}

TEST_F(ProgramTest, AMissingOrDamagedArchiveStopsWithOneMessageAndCodeOne) {
  const std::string real = ReadAll(fs::path(KL3_BINARY_DIR) / "demos" / "bms" / "content" / "kl3.arc");
  ASSERT_GT(real.size(), 4096u);
  const std::string flipped = WithADirectoryByteFlipped(real);
  ASSERT_FALSE(flipped.empty());
  const struct {
    const char* what;
    std::string archive;  // empty: none
  } cases[] = {
      {"missing", ""},
      {"cut short", real.substr(0, real.size() / 3)},
      {"not an archive", std::string(4096, 'Z')},
      {"one byte of its directory flipped", flipped},
  };
  const fs::path content = MakeGameFolder();
  const std::string message =
      "The game's archive content/kl3.arc is missing or damaged; reinstall the game. The program ends.";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(content / "kl3.arc");
    if (!c.archive.empty()) WriteAll(content / "kl3.arc", c.archive);
    const Outcome run = Start("", 30);
    EXPECT_EQ(run.code, 1) << run.log;
    const size_t at = run.log.find(message);
    ASSERT_NE(at, std::string::npos) << run.log;
    EXPECT_EQ(run.log.find(message, at + 1), run.log.rfind(message)) << "once in the log, once on standard error";
    EXPECT_NE(run.err.find(message), std::string::npos) << run.log;
    // Nothing of the game was tried without its content.
    for (const char* after : {"Window created", "Unable to load script", "Unable to load Script", "Frame limit"}) {
      EXPECT_EQ(run.log.find(after), std::string::npos) << after << "\n" << run.log;
    }
  }
}

TEST_F(ProgramTest, ADamagedFontsTextsAreDrawnInTheFallBackFace) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path shot = m_Home / "menu";
  std::ofstream(lines) << "Later(1.0, \"Screenshot('" << shot.string() << "')\")\nLater(1.3, 'Quit()')\n";
  // The buttons' face, its tables overwritten.
  std::string face = ReadAll(fs::path(KL3_BINARY_DIR) / "demos" / "bms" / "staged" / "fonts" / "dejavusans-bold.ttf");
  ASSERT_GT(face.size(), 4096u);
  std::fill(face.begin(), face.begin() + 1024, 'Z');
  ASSERT_TRUE(RepackWith({{"fonts/dejavusans-bold.ttf", face}}));
  const Outcome run = Start("KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_NE(run.log.find("could not be opened; its texts use the fall-back face fonts/dejavusans.ttf"),
            std::string::npos)
      << run.log;
  EXPECT_EQ(run.log.find("Failed to initialize font"), std::string::npos) << run.log;
  // The menu's first button still says what it does.
  gpu::DecodedImage image;
  ASSERT_TRUE(Decode(shot.string() + ".png", &image)) << run.log;
  EXPECT_GT(BrightTexels(image, 630, 224, 740, 244), 40);
}

}  // namespace

namespace {

// The mean difference of the two pictures' channels over a rectangle given in
// fractions of each picture (0 to 255); 255 when either picture is missing.
double RegionDifference(const gpu::DecodedImage& a, const gpu::DecodedImage& b, double x0, double y0, double x1,
                        double y1) {
  if (a.m_Levels.empty() || b.m_Levels.empty()) return 255.0;
  double sum = 0.0;
  int64_t count = 0;
  const int steps = 200;
  for (int j = 0; j < steps; ++j) {
    for (int i = 0; i < steps; ++i) {
      const double fx = x0 + (x1 - x0) * (i + 0.5) / steps, fy = y0 + (y1 - y0) * (j + 0.5) / steps;
      const uint32_t pa = a.m_Levels[0].Texels()[uint32_t(fy * a.m_Height) * a.m_Width + uint32_t(fx * a.m_Width)];
      const uint32_t pb = b.m_Levels[0].Texels()[uint32_t(fy * b.m_Height) * b.m_Width + uint32_t(fx * b.m_Width)];
      for (int c = 0; c < 3; ++c) sum += std::abs(int((pa >> (8 * c)) & 0xFF) - int((pb >> (8 * c)) & 0xFF));
      count += 3;
    }
  }
  return sum / double(count);
}

}  // namespace

// The settings' full-screen box, twice there and back, over the menu and over a
// level: every picture comes back as it was, on the full screen as in the window.
TEST_F(ProgramTest, FullScreenAndBackTwiceLeavesTheMenuAndALevelLookingAsBefore) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const auto shot = [&](const std::string& name) { return (m_Home / name).string(); };
  // From the settings (open at `at`): windowed shot, full, full shot, back, windowed shot, twice.
  const auto switches = [&](std::ofstream& out, double at, const std::string& prefix) {
    out << "Later(" << at << ", \"Screenshot('" << shot(prefix + "0") << "')\")\n";
    for (int round = 0; round < 2; ++round) {
      const double t = at + 0.3 + round * 3.6;
      out << "Later(" << t << ", \"LOG('to full screen') Click(0.485, 0.355)\")\n";
      out << "Later(" << t + 1.6 << ", \"Screenshot('" << shot(prefix + "full" + std::to_string(round)) << "')\")\n";
      out << "Later(" << t + 1.8 << ", \"LOG('to the window') Click(0.485, 0.355)\")\n";
      out << "Later(" << t + 3.4 << ", \"Screenshot('" << shot(prefix + std::to_string(round + 1)) << "')\")\n";
    }
  };
  {
    std::ofstream out(lines);
    // The menu's settings.
    out << "Later(1.0, 'Click(0.5, 0.45)')\n";
    switches(out, 2.0, "menu");
    // A traveller, level 2, and its settings (Escape).
    out << "Later(10.0, 'Key(27, true) Key(27, false)')\n";
    out << "Later(10.5, \"ShowPopup('CreateProfile')\")\n";
    out << "Later(11.3, 'Click(0.555, 0.42)')\n";
    out << "Later(11.5, \"Type('Wren')\")\n";
    out << "Later(11.7, 'Click(0.41, 0.615)')\n";
    out << "Later(12.5, \"LOG('to level two') PlayLevel(2)\")\n";
    out << "Later(18.5, 'Key(27, true) Key(27, false)')\n";
    switches(out, 19.5, "level");
    out << "Later(28.0, 'Quit()')\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"to full screen", "Init successful with size 1920 x 1080 fullscreen!", "to the window",
                                "Init successful with size 1366 x 768 windowed!", "to full screen", "to the window",
                                "to level two", "Loading level", "to full screen", "to the window", "to full screen",
                                "to the window", "Gameflow manager shutdown"}))
      << run.log;
  for (const std::string prefix : {"menu", "level"}) {
    SCOPED_TRACE(prefix);
    gpu::DecodedImage before, full[2], after[2];
    ASSERT_TRUE(Decode(shot(prefix + "0") + ".png", &before)) << run.log;
    ASSERT_EQ(before.m_Width, 1366u);
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(Decode(shot(prefix + "full" + std::to_string(round)) + ".png", &full[round])) << run.log;
      ASSERT_TRUE(Decode(shot(prefix + std::to_string(round + 1)) + ".png", &after[round])) << run.log;
      EXPECT_EQ(full[round].m_Width, 1920u);
      EXPECT_EQ(after[round].m_Width, 1366u);
      // The settings panel and, for the level, the board and display on both sides of it.
      EXPECT_LT(RegionDifference(before, after[round], 0.25, 0.1, 0.75, 0.9), 2.0) << "round " << round;
      if (prefix == "level") {
        EXPECT_LT(RegionDifference(before, after[round], 0.0, 0.0, 0.24, 1.0), 4.0) << "round " << round;
        EXPECT_LT(RegionDifference(before, after[round], 0.76, 0.0, 1.0, 1.0), 4.0) << "round " << round;
      }
      // The full screen shows the same panel, larger: its inside is the same dark colour.
      EXPECT_LT(RegionDifference(before, full[round], 0.45, 0.72, 0.55, 0.8), 6.0) << "round " << round;
    }
  }
}

// The map's achievements screen shows four rows at a time: clicks on its Down
// button, as long as it shows, bring every achievement a new traveller can see
// onto the screen, each drawn with its title; the wheel over the rows scrolls
// back up.
TEST_F(ProgramTest, TheAchievementsScreenScrollsToItsEndShowingEveryAchievementAndBackByTheWheel) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  {
    std::ofstream out(lines);
    out << "function Read(page) local t = TextsOnScreen() for i = 1, #t do LOG('page ' .. page .. ' draws ' .. t[i]) "
           "end end\n";
    out << "function Down() local x, y = WidgetOnScreen('achievement_scrolldown') if x then LOG('down') Click(x, y) "
           "else LOG('no way down') end end\n";
    NewTraveller(out);
    out << "Later(3.2, \"LOG('to level one') PlayLevel(1)\")\n";
    out << "Later(9.0, \"LOG('winning level one') WinLevel()\")\n";
    out << "Later(16.0, \"LOG('to the map') Click(0.6725, 0.185)\")\n";
    // The next level's start popup opens on the map; its X closes it.
    out << "Later(19.0, \"local x, y = WidgetOnScreen('closebutton') LOG('closing the start popup') Click(x, y)\")\n";
    out << "Later(20.0, \"local x, y = WidgetOnScreen('Achievements') LOG('achievements') Click(x, y)\")\n";
    out << "Later(21.5, 'Read(0)')\n";
    for (int page = 1; page <= 8; ++page) {
      out << "Later(" << 21.5 + page << ", 'Down()')\n";
      out << "Later(" << 22.0 + page << ", 'Read(" << page << ")')\n";
    }
    // The wheel over the rows, turned up as far as it goes, brings the first page back.
    out << "Later(31.0, \"LOG('wheel up') Wheel(0.4, 0.45, 10)\")\n";
    out << "Later(31.5, 'Read(9)')\n";
    out << "Later(32.0, 'Quit()')\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  ASSERT_TRUE(InOrder(run.log, {"to the map", "Entering game state map", "closing the start popup", "achievements",
                                "page 0 draws Achievements", "down", "page 1 draws", "no way down", "wheel up",
                                "page 9 draws First Steps", "Gameflow manager shutdown"}))
      << run.log;
  // Every title the screen lists (the hidden explorer is not among them yet), on some page;
  // a script's line ends with its level.
  const char* const kEnd = "  [MSG_SCRIPT]";
  const char* titles[] = {"First Steps",  "Critter Catcher", "Gem Collector", "Badge Keeper",   "Careful Hands",
                          "First Victory", "Match Maker",    "Combo Artist",  "Wizard's Bane", "Into the Ashmire"};
  for (const char* title : titles) {
    EXPECT_NE(run.log.find(std::string(" draws ") + title + kEnd), std::string::npos) << title << "\n" << run.log;
  }
  EXPECT_EQ(run.log.find(std::string(" draws Explorer") + kEnd), std::string::npos);
  // The first page shows the first four, the last page the last one.
  EXPECT_NE(run.log.find(std::string("page 0 draws Badge Keeper") + kEnd), std::string::npos);
  EXPECT_EQ(run.log.find(std::string("page 0 draws Careful Hands") + kEnd), std::string::npos);
}

// Level 5 is dark: the board shows through the light map, lit where the
// hero's torch and the start portal shine, where the lantern by the nest
// burns from the start and around the boss, and dim elsewhere.
TEST_F(ProgramTest, TheDarkLevelShowsItsLitAreasAroundTheHeroAndTheBurningLantern) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path dark = m_Home / "dark";
  {
    std::ofstream out(lines);
    NewTraveller(out);
    out << "Later(3.2, \"LOG('to the dark level') PlayLevel(5)\")\n";
    // The level's minimap step opens the map over the board: closed by its X
    // once it has come in, as a player would.
    out << "function Shut() if PopupName() ~= 'minimap' then Later(0.3, 'Shut()') return end "
           "Later(1.5, \"local x, y = WidgetOnScreen('close_btn') LOG('closing the minimap') Click(x, y)\") "
           "Later(4.5, \"Screenshot('" << dark.string() << "')\") Later(5.0, 'Quit()') end\n";
    out << "Later(4.0, 'Shut()')\n";
    out << "Later(40.0, 'Quit()')\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"to the dark level", "Loading level", "closing the minimap",
                                "Saving screenshot at " + dark.string()}))
      << run.log;
  gpu::DecodedImage shot;
  ASSERT_TRUE(Decode(dark.string() + ".png", &shot)) << run.log;
  ASSERT_EQ(shot.m_Width, 1366u);
  // Mean brightness (0 to 1) over a rectangle in fractions of the window.
  const auto brightness = [&](double x0, double y0, double x1, double y1) {
    const uint32_t* texels = shot.m_Levels[0].Texels();
    double sum = 0.0;
    int64_t count = 0;
    for (uint32_t y = uint32_t(y0 * shot.m_Height); y < uint32_t(y1 * shot.m_Height); ++y) {
      for (uint32_t x = uint32_t(x0 * shot.m_Width); x < uint32_t(x1 * shot.m_Width); ++x) {
        const uint32_t t = texels[y * shot.m_Width + x];
        sum += double(((t >> 16) & 0xFF) + ((t >> 8) & 0xFF) + (t & 0xFF)) / 765.0;
        ++count;
      }
    }
    return count ? sum / double(count) : 0.0;
  };
  // The 14 x 11 board, zoomed to fit the free area, stands from about
  // (0.248, 0.128) with cells of 0.036 x 0.064.
  const double flame = brightness(0.501, 0.320, 0.537, 0.384);  // the lantern of cell 7, 3
  const double byHero = brightness(0.248, 0.192, 0.284, 0.256);  // the token under the start portal
  const double byBoss = brightness(0.367, 0.452, 0.454, 0.510);  // the tokens under the boss's ember glow
  const double unlit = brightness(0.248, 0.513, 0.356, 0.577);   // tokens far from every light
  EXPECT_GT(flame, 0.02) << run.log;
  EXPECT_GT(byHero, 0.01);
  EXPECT_GT(flame, unlit * 2.0);
  EXPECT_GT(byBoss, unlit * 2.0);
}

// The opening storyboard, the store over a level and the sample panels the
// menus open draw without a refused draw call or any other error. A fresh
// user folder has no save yet and the standard edition no collector's
// archive: those two start-up lines are the only errors a run may log.
TEST_F(ProgramTest, TheOpeningTheStoreAndThePanelsDrawWithoutAnError) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const char* panels[] = {"main_menu_settings", "language", "credits", "how_to_play", "notification_settings",
                          "show_achievement", "show_achievement_list", "achievement", "notice", "playconfirm",
                          "spellselection_vert", "main_menu_advanced", "character_select", "expert", "dl_manager"};
  {
    std::ofstream out(lines);
    NewTravellerIntoLevelOne(out);
    out << "Later(9.0, \"LOG('to the store') Click(0.087, 0.268)\")\n";
    double at = 12.5;
    for (const char* panel : panels) {
      out << "Later(" << at << ", \"LOG('panel " << panel << "') ShowPopup('" << panel << "')\")\n";
      at += 0.5;
    }
    out << "Later(" << at + 1.0 << ", 'Quit()')\n";
  }
  const Outcome run = Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 200000, true);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"Entering game state cutscene", "skipping", "Entering game state game",
                                "to the store", "LUA Script loaded from ui/store.ui", "panel dl_manager",
                                "Gameflow manager shutdown"}))
      << run.log;
  std::istringstream in(run.log);
  std::string line;
  int errors = 0;
  while (std::getline(in, line)) {
    if (line.find("[MSG_ERROR]") == std::string::npos && line.find("[MSG_FATAL]") == std::string::npos) continue;
    if (line.find("Savegame doesn't exist. Recreating!") != std::string::npos ||
        line.find("Unable to load archive content/ce_kl3.arc") != std::string::npos) {
      continue;
    }
    ADD_FAILURE() << line;
    if (++errors >= 5) break;
  }
}
