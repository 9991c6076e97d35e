// The game's application around the engine's: its command line, archives,
// save name, frame pacing, the advertising start, the state registration and
// the verbose switch; the branding pages and the loading state on the packed
// content; and the game UI manager's press handling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "demos/bms/app/app.h"
#include "demos/bms/app/branding.h"
#include "demos/bms/app/loading_state.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/ui/ui_base.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/render/image.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "tests/app/app_support.h"
#include "tests/game/content/content_scene_fixture.h"

namespace {

// Drives the application, the branding pages, the loading state and the press handling by hand and
// compares what they did with tables or recorded calls. Time comes from the tests: the application
// reads apptest::g_TestClock, moved on before each Tick, while branding and loading take their
// step as an argument. The flow, panel, popup, branding and logger instances are process-wide, so
// what a test leaves in them reaches the next one; fixtures clear some of them and single tests
// put back the rest.
TEST(KL3CommandLineTest, ReadsScaleAndSizeWithoutCase) {
  struct Case {
    const char* text;
    bool hasScale;
    float scale;
    int32_t width, height;
    bool hasSize;  // a chosen size keeps its window as it is
  };
  // The scale is the percentage over 100, held to at least 0.2: 150 gives 1.5, while 10 would give
  // 0.1 and comes out as 0.2, as does -5. A side that is not named keeps the 1366 or 768 passed
  // in, and naming one side is enough to set hasSize.
  const Case cases[] = {
      {"", false, 0.0f, 1366, 768, false},
      {"Scale[10]", true, 0.2f, 1366, 768, false},
      {"Scale[150],width[1024],height[600]", true, 1.5f, 1024, 600, true},
      {"scale[150]", true, 1.5f, 1366, 768, false},
      {"WIDTH[800]|Height[480]", false, 0.0f, 800, 480, true},
      {"Scale[-5],other[3]", true, 0.2f, 1366, 768, false},
      {"height[700]", false, 0.0f, 1366, 700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const KL3CommandLine line = KL3ParseCommandLine(c.text, 1366, 768);
    EXPECT_EQ(line.m_HasScale, c.hasScale);
    // Without a scale in the text, the value of m_Scale is left open and not compared.
    if (c.hasScale) {
      EXPECT_FLOAT_EQ(line.m_Scale, c.scale);
    }
    EXPECT_EQ(line.m_Width, c.width);
    EXPECT_EQ(line.m_Height, c.height);
    EXPECT_EQ(line.m_HasSize, c.hasSize);
  }
}

TEST(KL3AppPacingTest, ShortFramesSleep) {
  // The values sit on both sides of each step: 0.0079 still sleeps 4 ms and 0.008 sleeps 2, then
  // 0.009 sleeps 2 and 0.01 not at all.
  const std::pair<float, int32_t> cases[] = {{0.001f, 4}, {0.005f, 4}, {0.0079f, 4}, {0.008f, 2},
                                             {0.009f, 2}, {0.01f, 0},  {0.05f, 0}};
  for (const auto& [dt, ms] : cases) EXPECT_EQ(KL3App::PacingSleep(dt), ms) << dt;
}

// The game's application over the recording doubles; archives are recorded
// instead of mounted.
class RecordingKL3App : public KL3App {
 public:
  RecordingKL3App(WindowHandler* window, const std::string& logPath, const app::AppPorts* ports)
      : KL3App(window, "user.lua", logPath, ports) {}

  std::vector<std::string> m_Mounted;
  // When false, the game's own archive reports failure, but a path with "ce_" in it still
  // succeeds.
  bool m_ArchiveMounts = true;

 protected:
  bool MountArchive(const std::string& path) override {
    // Recorded before the result is known, so a failed attempt is listed too.
    m_Mounted.push_back(path);
    return m_ArchiveMounts || path.find("ce_") != std::string::npos;
  }
};

// RecordSleep is handed over as a plain function and carries no state, so its record lives here
// and a test clears it before counting.
std::vector<int32_t> g_Sleeps;
void RecordSleep(int32_t ms) { g_Sleeps.push_back(ms); }

class KL3AppTest : public apptest::AppFixture {
 protected:
  // The window goes with the game built on it, so m_Window is set to null before the base
  // fixture's destructor runs. If no game was made, the pointer stays as it was for the base.
  ~KL3AppTest() override {
    if (m_Game) {
      delete m_Game;
      m_Window = nullptr;
    }
    gameflow::GameFlowManager::Instance().Shutdown();
    ui::UIManager::Instance().RemoveAllPanels();
  }
  // Builds the game on the first call, on whatever window m_Window holds then, so a test can write
  // its files beforehand. Deleting the game and setting m_Game to null makes the next call build a
  // new one. The test clock is set here, so frames last as long as a test says.
  RecordingKL3App& Game() {
    if (!m_Game) {
      m_Game = new RecordingKL3App(m_Window, m_Dir / "test.log", &m_Ports);
      m_Game->SetTimeSources(&m_Timer, &apptest::TestClock);
    }
    return *m_Game;
  }

  RecordingKL3App* m_Game = nullptr;
};

TEST_F(KL3AppTest, FurtherArchivesMountOnlyAfterTheGamesOwn) {
  // The collector's archive is looked for only when the edition is on.
  Game().MountArchives();
  EXPECT_EQ(Game().m_Mounted, (std::vector<std::string>{"content/kl3.arc"}));
  std::filesystem::create_directories(m_Dir / "branding");
  m_Dir.Write("branding/branding.lua", "Branding = { EnableCE = true }");
  // Each call appends to the list, so it is emptied to see one call's archives alone.
  Game().m_Mounted.clear();
  Game().MountArchives();
  EXPECT_EQ(Game().m_Mounted, (std::vector<std::string>{"content/kl3.arc", "content/ce_kl3.arc"}));
  // The constants' defaults are registered whatever mounted.
  EXPECT_NE(Game().GetGameConstants()->BLOCK_FALL_SPEED.GetString(), nullptr);

  Game().m_Mounted.clear();
  // The edition is still on from the file written above, so the missing "ce_" entry below comes
  // from the failure of the first archive. An attempt on the second would have been recorded.
  Game().m_ArchiveMounts = false;
  Game().MountArchives();
  EXPECT_EQ(Game().m_Mounted, (std::vector<std::string>{"content/kl3.arc"}));
  // The branding instance outlives this test. The file has to go before the reload, or the edition
  // would be read in again and stay on for later tests.
  std::filesystem::remove(m_Dir / "branding/branding.lua");
  KL3Branding::Instance().Reload();
}

TEST_F(KL3AppTest, SaveFileNameCarriesTheConfiguredName) {
  // An empty name and a missing one differ: the empty one drops the suffix and its underscore, the
  // missing one falls back to a default suffix.
  const std::pair<const char*, const char*> cases[] = {
      {"Config = { SaveFile = 'beta' }", "brindlemoorsaga_beta.rms"},
      {"Config = { SaveFile = '' }", "brindlemoorsaga.rms"},
      {"Config = { }", "brindlemoorsaga_vendrel.rms"},
  };
  for (const auto& [config, name] : cases) {
    WriteConfig(config);
    Game().LoadConfig("config.ini");
    EXPECT_EQ(Game().GetSaveFileName(), name) << config;
    // Each case starts with a fresh game. The old window went with the old game, so a new one is
    // made and told its save folder again before the next Game() call uses it.
    delete m_Game;
    m_Game = nullptr;
    m_Window = new apptest::RecordingWindow(m_Calls, m_Render);
    m_Window->m_SaveFolder = m_Dir.Path() + "/";
  }
}

TEST_F(KL3AppTest, StatesRegisterOnceAndTheFrameStartsItsServices) {
  EXPECT_FALSE(Game().Tick()) << "no frame runs before the start-up";
  Game().RegisterStates();
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  gameflow::GameState* menu = flow.FindState("menu");
  ASSERT_NE(menu, nullptr);
  for (const char* name : {"game", "map", "test", "cutscene", "credits"}) EXPECT_NE(flow.FindState(name), nullptr) << name;
  // A reload registers again; the first states stay.
  Game().RegisterStates();
  // The same pointer shows that the second registration did not replace the state, which a check
  // by name alone would miss.
  EXPECT_EQ(flow.FindState("menu"), menu);
  EXPECT_TRUE(Game().HaveServicesStarted());

  // Frames of 0.1 s: the advertising start comes once, in the first frame
  // whose total passes 2 s.
  g_Sleeps.clear();
  Game().SetSleepFunction(&RecordSleep);
  int startedAt = -1;
  // Forty frames of 0.1 s make 4 s, well past the 2 s mark. The test on startedAt keeps the first
  // frame that sees the start, not a later one.
  for (int frame = 1; frame <= 40; ++frame) {
    apptest::g_TestClock += 0.1;
    ASSERT_TRUE(Game().Tick());
    if (startedAt < 0 && Game().HasAdvertisingStarted()) startedAt = frame;
  }
  EXPECT_GT(startedAt, 0);
  EXPECT_GT(Game().GetElapsedTime(), 2.0f);
  // Frames of 0.1 s never sleep.
  EXPECT_TRUE(g_Sleeps.empty());
}

TEST_F(KL3AppTest, TheGameKeepsItsServerSlotEmptySoNoConflictDialogEverOpens) {
  Game().RegisterStates();
  // The conflict screen itself exists, so finding no popup after the frames is not merely due to a
  // missing screen.
  ASSERT_NE(KL3Utils::GetDataConflictUI(), nullptr);
  for (int frame = 0; frame < 10; ++frame) {
    apptest::g_TestClock += 0.1;
    ASSERT_TRUE(Game().Tick());
  }
  EXPECT_EQ(Game().GetServer(), nullptr);
  EXPECT_EQ(KL3Utils::GetServer(), nullptr);
  EXPECT_EQ(gameflow::UIPopupManager::Instance().FindPopup("data_conflict", false, false), nullptr);
}

TEST_F(KL3AppTest, VerboseOffSilencesOnlyTheChattyLevels) {
  util::Logger& log = util::Logger::Instance();
  // The logger is process-wide, so every level's mask is kept here and put back at the end. The
  // checks in between are EXPECTs, which let a failing run still reach that restore.
  std::vector<int32_t> before;
  for (int32_t level = 0; level < util::Logger::kLevelCount; ++level) before.push_back(log.GetLevelMask(level));
  Game().SetVerboseLogging(false);
  for (int32_t level : {util::MSG_INIT, util::MSG_LOAD, util::MSG_COMMENT}) EXPECT_EQ(log.GetLevelMask(level), 1);
  EXPECT_EQ(log.GetLevelMask(util::MSG_ERROR), before[util::MSG_ERROR]);
  EXPECT_EQ(log.GetLevelMask(util::MSG_BADDATA), before[util::MSG_BADDATA]);
  Game().SetVerboseLogging(true);
  // Switching verbose on is checked against fixed masks, not the saved ones, so it cannot be
  // relied on to bring back the earlier state; the loop below does that.
  EXPECT_EQ(log.GetLevelMask(util::MSG_INIT), 0x0A);
  EXPECT_EQ(log.GetLevelMask(util::MSG_FATAL), 0x2A);
  for (int32_t level = 0; level < util::Logger::kLevelCount; ++level) log.SetLevelMask(level, before[level]);
}

TEST_F(KL3AppTest, SetVersionEmptiesAndHidesTheVersionLabels) {
  std::filesystem::create_directories(m_Dir / "ui");
  m_Dir.Write("ui/main_menu.ui",
              "Panel = { Name = 'main_menu', Children = { { Name = 'version', Text = '1.2', Localize = false } } }");
  ui::UIWidget* panel = ui::UIManager::Instance().AddPanel("ui/main_menu.ui");
  ASSERT_NE(panel, nullptr);
  ui::UIWidget* version = panel->FindChild("version");
  ASSERT_NE(version, nullptr);
  ASSERT_TRUE(version->IsVisible());
  // The label was visible until here, so its hiding is the work of this call. The numbers passed
  // do not appear in it.
  Game().SetVersion(1, 2);
  EXPECT_FALSE(version->IsVisible());
  EXPECT_EQ(version->GetText(), "");
}

// ---- branding ----

class KL3BrandingTest : public apptest::AppFixture {};

TEST_F(KL3BrandingTest, SettingsAndTheirDefaults) {
  struct Case {
    const char* file;
    const char* loading;
    bool ce;
  };
  // EnableCE also moves the default loading screen: on its own it gives loading.ui instead of
  // ui/loading.ui. A screen named in the file counts only with the edition on, so the first row's
  // ui/other.ui is ignored.
  const Case cases[] = {
      {"Branding = { LoadingScreen = 'ui/other.ui' }", "ui/loading.ui", false},
      {"Branding = { EnableCE = true }", "loading.ui", true},
      {"Branding = { EnableCE = true, LoadingScreen = 'ui/ce.ui' }", "ui/ce.ui", true},
      {"Other = {}", "ui/loading.ui", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    m_Dir.Write("b.lua", c.file);
    // A new object for each row, because a load can leave earlier values standing, as the end of
    // this test shows.
    KL3Branding branding;
    branding.Load("b.lua");
    EXPECT_EQ(branding.LoadingScreen, c.loading);
    EXPECT_EQ(branding.EnableCE, c.ce);
    EXPECT_EQ(branding.ClipX, 682);
    EXPECT_EQ(branding.Title, "Brindlemoor Saga");
    EXPECT_EQ(branding.LanguageScreen, "language");
  }
  // A file that does not run leaves what was read before.
  m_Dir.Write("b.lua", "Branding = { CanSkip = true, HoldTime = 3 }");
  KL3Branding branding;
  branding.Load("b.lua");
  // The missing file must neither reset CanSkip nor bring the hold back to its default; HoldTime =
  // 3 is still there as a duration of 3 s.
  branding.Load("missing.lua");
  EXPECT_TRUE(branding.CanSkip);
  EXPECT_FLOAT_EQ(branding.GetHold().m_Duration, 3.0f);
}

// A reload after the collector's edition's file has gone keeps nothing of
// that edition, its loading screen included.
TEST_F(KL3BrandingTest, AReloadWithoutTheFileLeavesNoCollectorsEditionBehind) {
  std::filesystem::create_directories(m_Dir / "branding");
  m_Dir.Write(KL3Branding::kFile, "Branding = { EnableCE = true }");
  // The constructor reads the file by itself, with no call to Load, so the file has to be written
  // first.
  KL3Branding branding;
  ASSERT_EQ(branding.LoadingScreen, "loading.ui");
  // A reload while the edition is on comes first: if it took the current screen for the default,
  // loading.ui would outlast the file.
  branding.Reload();
  std::filesystem::remove(m_Dir / KL3Branding::kFile);
  branding.Reload();
  EXPECT_FALSE(branding.EnableCE);
  EXPECT_EQ(branding.LoadingScreen, KL3Branding::kLoadingScreen);
}

TEST_F(KL3BrandingTest, ShownPartOfThePagePictures) {
  KL3Branding branding;
  float u = 0.0f, v = 0.0f;
  branding.ClipX = 682;
  branding.ClipY = 256;
  // The expected parts fit a side rounded up to a power of two, less the clip, over that power.
  // Width 1024 stays 1024 and leaves 1024 - 682 = 342; width 1366 becomes 2048 and leaves 1366;
  // height 768 becomes 1024 and leaves 768, which is 0.75.
  branding.GetShownPart(1024, 768, &u, &v);
  EXPECT_FLOAT_EQ(u, 342.0f / 1024.0f);
  EXPECT_FLOAT_EQ(v, 0.75f);
  branding.GetShownPart(1366, 768, &u, &v);
  EXPECT_FLOAT_EQ(u, 1366.0f / 2048.0f);
  EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST_F(KL3BrandingTest, EditionImageOfTheSavedLanguage) {
  KL3Branding branding;
  branding.CEImage = "branding/ce.png";
  // There is no picture for the language yet, so the general one is returned.
  EXPECT_EQ(branding.GetEditionImage("french"), "branding/ce.png");
  std::filesystem::create_directories(m_Dir / "branding");
  m_Dir.Write("branding/french.png", "x");
  EXPECT_EQ(branding.GetEditionImage("french"), "branding/french.png");
  // Only a language the game offers becomes part of a path.
  m_Dir.Write("branding/../french.png", "x");
  EXPECT_EQ(branding.GetEditionImage("../french"), "branding/ce.png");
}

class KL3BrandingPagesTest : public gametest::ContentSceneTest {
 protected:
  // The phases seen, each as pages left and whether a fade runs.
  static std::vector<std::pair<size_t, bool>> Play(KL3Branding& branding, float dt, int* frames) {
    std::vector<std::pair<size_t, bool>> phases;
    *frames = 0;
    // A step of 0 lets a waiting picture in before the first phase is noted, without using up any
    // of its time.
    branding.Update(0.0f);
    // The cap makes a show that never ends come back to the test as a wrong result instead of a
    // hang.
    while (!branding.IsDone() && *frames < 10000) {
      // A fade counts as running down to exactly 0; below 0 the page is in its hold.
      const std::pair<size_t, bool> now(branding.GetPages().size(), branding.GetFade().m_Remaining >= 0.0f);
      // Noted only on a change, so a phase gives one entry however many frames it lasts.
      if (phases.empty() || phases.back() != now) phases.push_back(now);
      branding.Update(dt);
      // Drawing every frame catches a page picture let go too early.
      branding.Render();
      ++*frames;
    }
    return phases;
  }
};

TEST_F(KL3BrandingPagesTest, ThreePagesFadeAndHoldInTurnAndEndOnTheFirst) {
  KL3Branding branding;
  branding.m_PageNames = {"branding/page1.png", "branding/page2.png", "branding/page3.png"};
  // Both fields are set because the first page runs on the remaining time, which a new duration
  // alone would leave at its old value.
  branding.m_Fade.m_Duration = branding.m_Fade.m_Remaining = 1.0f;
  branding.m_Hold.m_Duration = branding.m_Hold.m_Remaining = 1.5f;
  // One picture a frame, in order; the clock waits until the last is in.
  branding.Update(0.25f);
  ASSERT_EQ(branding.GetPages().size(), 1u);
  EXPECT_EQ(branding.GetPages()[0].m_Next, nullptr);
  EXPECT_EQ(branding.GetFade().m_Remaining, 1.0f);
  branding.Update(0.25f);
  ASSERT_EQ(branding.GetPages().size(), 2u);
  // A page's successor is filled in when the next picture arrives; until then it is null. The last
  // page links back to the first, as checked below.
  EXPECT_EQ(branding.GetPages()[0].m_Next, branding.GetPages()[1].m_Image);
  EXPECT_EQ(branding.GetFade().m_Remaining, 1.0f);
  // The step is 0 because this update brings in the last picture, after which the clock no longer
  // waits; a real step could already shorten the first fade.
  branding.Update(0.0f);
  ASSERT_EQ(branding.GetPages().size(), 3u);
  EXPECT_TRUE(branding.m_PageNames.empty());
  EXPECT_EQ(branding.GetPages()[1].m_Next, branding.GetPages()[2].m_Image);
  EXPECT_EQ(branding.GetPages()[2].m_Next, branding.GetPages()[0].m_Image);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NE(branding.GetPages()[i].m_Image->m_Name.find("page" + std::to_string(i + 1)), std::string::npos);
  int frames = 0;
  const auto phases = Play(branding, 0.1f, &frames);
  // Each pair is the number of pages left and whether a fade runs, so a page goes away when its
  // hold ends, and the next one opens with a fade.
  const std::vector<std::pair<size_t, bool>> wanted = {{3, true}, {3, false}, {2, true}, {2, false}, {1, true}, {1, false}};
  EXPECT_EQ(phases, wanted);
  // Three fades and three holds of about 10 and 15 frames.
  EXPECT_NEAR(frames, 3 * (11 + 16), 6);

  // Skipping runs every later phase ten times as fast.
  KL3Branding skipped;
  skipped.m_PageNames = {"branding/page1.png", "branding/page2.png", "branding/page3.png"};
  skipped.Update(0.0f);
  skipped.Skip();
  int fast = 0;
  Play(skipped, 0.1f, &fast);
  // With about 81 frames in the full run, the limit is about 16. This object keeps the times it
  // was constructed with, not the 1.0 and 1.5 s set above.
  EXPECT_LT(fast, frames / 5);
}

// However long a page's fade and hold, a skip ends each page within a frame or two.
TEST_F(KL3BrandingPagesTest, ASkipEndsEveryPageWhateverItsTimes) {
  KL3Branding branding;
  branding.m_PageNames = {"branding/page1.png", "branding/page2.png", "branding/page3.png"};
  // At 1e30 a float does not change when 0.1 or even ten times that is taken away, so a faster
  // clock alone could never end these phases.
  branding.m_Fade.m_Duration = branding.m_Fade.m_Remaining = 1e30f;
  branding.m_Hold.m_Duration = branding.m_Hold.m_Remaining = 1e30f;
  branding.Update(0.0f);
  branding.Skip();
  int frames = 0;
  const auto phases = Play(branding, 0.1f, &frames);
  EXPECT_TRUE(branding.IsDone());
  EXPECT_EQ(phases.size(), 6u);
  // Three pages with two phases each, at no more than two frames a phase, make 12.
  EXPECT_LE(frames, 3 * 2 * 2);
}

TEST_F(KL3BrandingPagesTest, ALonePageRunsAtDoubleSpeedAndMissingPicturesAreLeftOut) {
  KL3Branding branding;
  branding.m_PageNames = {"branding/none.png", "branding/page2.png"};
  branding.m_Fade.m_Duration = branding.m_Fade.m_Remaining = 1.0f;
  branding.m_Hold.m_Duration = branding.m_Hold.m_Remaining = 1.5f;
  int frames = 0;
  const auto phases = Play(branding, 0.1f, &frames);
  // The missing picture gives no page and no phase of its own, so the count starts at 1.
  EXPECT_EQ(phases, (std::vector<std::pair<size_t, bool>>{{1, true}, {1, false}}));
  // At double speed a 0.1 s frame takes off 0.2 s: the 1.0 s fade needs 5 frames and one more to
  // fall below 0, and the 1.5 s hold needs 7.5, so 8.
  EXPECT_NEAR(frames, 6 + 8, 3);
}

// ---- the loading state ----

class KL3LoadingStateTest : public gametest::ContentSceneTest {
 protected:
  void TearDown() override {
    // The branding's pictures, the states and the panels are let go while the content fixture is
    // still up; its own TearDown comes last.
    KL3Branding::Instance().ReleasePictures();
    gameflow::GameFlowManager::Instance().Shutdown();
    ui::UIManager::Instance().RemoveAllPanels();
    ContentSceneTest::TearDown();
  }
};

TEST_F(KL3LoadingStateTest, OneItemAFrameThenTheMenuOnceThePagesAreDone) {
  KL3Branding& branding = KL3Branding::Instance();
  // The instance may still hold pages from before, so it is emptied and given a single page that
  // this test controls.
  branding.m_Pages.clear();
  branding.m_Pictures.clear();
  branding.m_PageNames = {"branding/page1.png"};
  ui::UIManager& ui = ui::UIManager::Instance();
  // Loaded ahead of the loading state on purpose, so that the queue holds a file whose panel
  // already exists.
  ASSERT_NE(ui.AddPanel("ui/menu.ui"), nullptr);
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  // A bare state under the name that the loading state hands over to; without it there would be
  // nothing to switch to.
  ASSERT_NE(flow.AddTransitionState("menu", new gameflow::UIState(nullptr, "")), nullptr);

  KL3LoadingState loading(nullptr);
  // The sizes are taken before the first Tick, since the ticks drain these queues.
  const size_t sprites = loading.GetSpriteSetQueue().size();
  const size_t panels = loading.GetPanelQueue().size();
  const size_t items = sprites + loading.GetImageQueue().size() + panels;
  EXPECT_EQ(sprites, 20u);
  EXPECT_GE(panels, 10u) << "every .ui file under ui/, since the content has no .uic";
  size_t alreadyLoaded = 0;
  for (const std::string& path : loading.GetPanelQueue()) alreadyLoaded += ui.FindPanelByFile(path) ? 1 : 0;
  EXPECT_EQ(alreadyLoaded, 2u) << "the menu and the loading screen itself";
  const size_t panelsBefore = ui.GetPanels().size();

  // One tick for each queued item, so the queues must be empty exactly when this loop ends. A
  // panel that is already loaded still takes its frame.
  for (size_t frame = 0; frame < items; ++frame) {
    ASSERT_TRUE(loading.Tick(0.0f));
    // Sprite sets come first.
    if (frame < sprites) {
      // After frame 0 one set is gone, so sprites - 1 are left.
      EXPECT_EQ(loading.GetSpriteSetQueue().size(), sprites - frame - 1);
    }
  }
  EXPECT_TRUE(loading.GetPanelQueue().empty());
  // Each file not loaded before adds its panel, the tips panel aside, which
  // the manager keeps apart.
  EXPECT_EQ(ui.GetPanels().size(), panelsBefore + panels - alreadyLoaded - 1);
  EXPECT_EQ(std::count_if(ui.GetPanels().begin(), ui.GetPanels().end(),
                          [](const ui::UIWidget* p) { return p->GetName() == "menu"; }),
            1) << "no panel loads twice";
  // While a page is left, empty queues do not hand over.
  loading.Tick(0.0f);
  EXPECT_FALSE(loading.IsFinished());
  // Pages shown and names still waiting are both emptied, in place of playing the page to its end.
  branding.m_Pages.clear();
  branding.m_PageNames.clear();
  loading.Tick(0.0f);
  EXPECT_TRUE(loading.IsFinished());
  EXPECT_EQ(flow.GetCurrentStateName(), "menu");
  // A tick after the handover must leave the menu as the current state.
  loading.Tick(0.0f);
  EXPECT_EQ(flow.GetCurrentStateName(), "menu");
}

// ---- the game UI manager ----

class KL3UIManagerTest : public gametest::ContentSceneTest {
 protected:
  void TearDown() override {
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    ContentSceneTest::TearDown();
  }
};

TEST_F(KL3UIManagerTest, APressIsOnThePopupOnlyOverAVisibleChildThatDraws) {
  ui::UIWidget* menu = ui::UIManager::Instance().AddPanel("ui/menu.ui");
  ASSERT_NE(menu, nullptr);
  menu->SetVisible(true);
  ui::UIManager::Instance().Tick(0.0f);
  EXPECT_TRUE(KL3UIManager::IsOnPopup(menu, math::Vec2(0.5f, 0.5f))) << "the backdrop";
  EXPECT_TRUE(KL3UIManager::IsOnPopup(menu, math::Vec2(0.93f, 0.93f))) << "the corner badge";
  // The point lies within the root, but the root itself does not count, only what its children
  // draw.
  EXPECT_FALSE(KL3UIManager::IsOnPopup(menu, math::Vec2(0.05f, 0.05f))) << "the root's own empty area";
  menu->FindChild("backdrop")->SetVisible(false);
  // The same point counted as a hit before the backdrop was hidden, so visibility alone makes the
  // difference.
  EXPECT_FALSE(KL3UIManager::IsOnPopup(menu, math::Vec2(0.5f, 0.5f))) << "a hidden child and its children";
}

class RecordingScreen : public KL3UIBase {
 public:
  // The list and the count are held by reference and shared by all screens built on them, so the
  // list shows the order of calls across screens. Both must outlive the screens.
  RecordingScreen(gameflow::UIPopup* popup, std::vector<const KL3UIBase*>& outside, int& inside)
      : m_Popup(popup), m_Outside(outside), m_Inside(inside) {}
  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void OnClickedOutside() override { m_Outside.push_back(this); }
  void OnUIEvent(int32_t, const input::ButtonState&, const input::MouseInfo&) override { ++m_Inside; }

  gameflow::UIPopup* m_Popup;
  std::vector<const KL3UIBase*>& m_Outside;
  int& m_Inside;
};

TEST_F(KL3UIManagerTest, OnePressOutsideTwoShownPopupsReachesBothInAddressOrder) {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  gameflow::UIPopup* first = popups.AddPopup("ui/options.ui", "closebutton");
  gameflow::UIPopup* second = popups.AddPopup("ui/menu.ui", "closebutton");
  // The roots are checked as well because their names are what ShowPopup is given next.
  ASSERT_TRUE(first && second && first->m_Root && second->m_Root);
  popups.ShowPopup(first->m_Root->GetName(), 0, 0, true, false);
  popups.ShowPopup(second->m_Root->GetName(), 0, 0, true, false);
  popups.Tick(0.0f);
  ui::UIManager::Instance().Tick(0.0f);
  // Presses go only to shown popups, so this is made certain first; otherwise an empty list later
  // would prove nothing.
  ASSERT_TRUE(KL3Utils::IsPopupShown(first, true));
  ASSERT_TRUE(KL3Utils::IsPopupShown(second, true));

  KL3UIManager manager;
  std::vector<const KL3UIBase*> outside;
  int inside = 0;
  RecordingScreen a(first, outside, inside), b(second, outside, inside);
  manager.Add(&a);
  manager.Add(&b);
  input::ButtonState button;
  input::MouseInfo mouse;
  // This is the empty corner of the menu from the test above, and it lies outside the options
  // popup too.
  mouse.m_Position = math::Vec2(0.05f, 0.05f);
  manager.MouseButtonPressedEx(0, button, mouse);
  std::vector<const KL3UIBase*> wanted = {&a, &b};
  // The addresses of two locals have no order a test may count on, so the expected list is sorted
  // instead of being written as a, b.
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(outside, wanted);
  EXPECT_EQ(inside, 0);

  // On the menu's backdrop: inside the second, outside the first.
  outside.clear();
  mouse.m_Position = math::Vec2(0.21f, 0.85f);
  manager.MouseButtonPressedEx(0, button, mouse);
  EXPECT_EQ(inside, 1);
  // The count does not say which screen took the press inside, but with the first one listed as
  // outside it can only be the second.
  EXPECT_EQ(outside, (std::vector<const KL3UIBase*>{&a}));

  // Popups being closed take no presses.
  outside.clear();
  inside = 0;
  KL3Utils::ClosePopup(first);
  KL3Utils::ClosePopup(second);
  popups.Tick(0.0f);
  // The same point reached both screens while they were shown, so the empty list comes from the
  // closing and not from the position.
  mouse.m_Position = math::Vec2(0.05f, 0.05f);
  manager.MouseButtonPressedEx(0, button, mouse);
  EXPECT_TRUE(outside.empty());
}

}  // namespace
