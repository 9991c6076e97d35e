// Cursor files read back and damaged, and the window cursor's choice of files.
#include <SDL.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/window_cursor.h"
#include "engine/platform/window/cursor_file.h"
#include "tests/platform/sdl_events.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"
#include "tools/cursorwrite/cursor_writer.h"

namespace {

using cursorwrite::StillCursor;

// Two frames shown in the given order at the given rates (in sixtieths of a second).
std::vector<uint8_t> AnimatedCursor(std::vector<uint32_t> rates, std::vector<uint32_t> sequence) {
  return cursorwrite::AnimatedCursor({StillCursor(8, 0xFFFF0000u, 1, 2), StillCursor(8, 0xFF00FF00u, 3, 4)}, rates,
                                     sequence);
}

std::vector<uint8_t> GoodAni() { return AnimatedCursor({6, 12, 6}, {1, 0, 1}); }

TEST(CursorFileTest, StillAndAnimatedCursorsReadBack) {
  const std::vector<uint8_t> still = StillCursor(16, 0x80112233u, 5, 7);
  platform::CursorImage image;
  ASSERT_TRUE(platform::ReadStillCursor(still.data(), still.size(), "still", &image));
  EXPECT_EQ(image.m_Width, 16u);
  EXPECT_EQ(image.m_Height, 16u);
  EXPECT_EQ(image.m_HotX, 5);
  EXPECT_EQ(image.m_HotY, 7);
  ASSERT_EQ(image.m_Pixels.size(), 256u);
  EXPECT_EQ(image.m_Pixels[0], 0x80112233u);

  const std::vector<uint8_t> ani = GoodAni();
  platform::CursorAnimation animation;
  ASSERT_TRUE(platform::ReadCursor(ani.data(), ani.size(), "ani", &animation));
  ASSERT_EQ(animation.m_Frames.size(), 2u);
  EXPECT_EQ(animation.m_Sequence, (std::vector<uint32_t>{1, 0, 1}));
  ASSERT_EQ(animation.m_Durations.size(), 3u);
  EXPECT_FLOAT_EQ(animation.m_Durations[1], 0.2f);
  EXPECT_EQ(animation.m_Frames[1].m_HotX, 3);
  EXPECT_EQ(animation.m_Frames[1].m_Pixels[0], 0xFF00FF00u);
}

TEST(CursorFileTest, EveryTruncationIsRefusedWithALogLine) {
  for (const std::vector<uint8_t>& file : {StillCursor(8, 0xFF000000u, 0, 0), GoodAni()}) {
    for (size_t cut = 0; cut < file.size(); ++cut) {
      testutil::LogCapture log;
      platform::CursorAnimation out;
      EXPECT_FALSE(platform::ReadCursor(file.data(), cut, "cut", &out)) << cut;
      EXPECT_GE(log.Count(util::MSG_BADDATA, "Cursor file 'cut' refused"), 1) << cut;
    }
  }
}

TEST(CursorFileTest, DamagedFieldsAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<Case> cases;
  std::vector<uint8_t> f = StillCursor(8, 0xFF000000u, 0, 0);
  f[14] = 0xFF;  // picture size far beyond the file
  f[15] = 0xFF;
  cases.push_back({"size beyond the file", f});
  f = StillCursor(8, 0xFF000000u, 0, 0);
  f[18] = 0xF0;  // picture offset beyond the file
  cases.push_back({"offset beyond the file", f});
  f = GoodAni();
  f[4] = 0xFF;  // RIFF length beyond the file
  f[5] = 0xFF;
  cases.push_back({"riff beyond the file", f});
  cases.push_back({"sequence index past the frames", AnimatedCursor({6, 6, 6}, {0, 2, 1})});
  cases.push_back({"zero rate", AnimatedCursor({6, 0, 6}, {0, 1, 0})});
  cases.push_back({"rates cut short", AnimatedCursor({6}, {0, 1, 0})});
  for (const Case& c : cases) {
    testutil::LogCapture log;
    platform::CursorAnimation out;
    EXPECT_FALSE(platform::ReadCursor(c.file.data(), c.file.size(), "bad", &out)) << c.what;
    EXPECT_EQ(log.Count(util::MSG_BADDATA, "Cursor file 'bad' refused"), 1) << c.what;
  }
}

class WindowCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Colour cursors need a real display: the headless driver has none.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // CTest runs each case in a process of its own; in one run of the whole
    // suite an earlier case may have started the headless driver.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver && std::strcmp(driver, "x11") != 0) GTEST_SKIP() << "video already up on " << driver;
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(m_Dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
  }
  std::string Folder() const { return m_Dir.Path() + "/"; }

  testutil::TempDir m_Dir;
};

TEST_F(WindowCursorTest, TheLargeVariantOfTheFirstKindLoadsAndIsNoRecordOrFallback) {
  Write("hand.ani", GoodAni());
  Write("hand.cur", StillCursor(8, 0xFF0000FFu, 0, 0));
  Write("hand_xl.ani", GoodAni());
  WindowCursor cursors;
  cursors.Init(Folder());
  EXPECT_EQ(cursors.Count(), 1u);
  const WindowCursor::CursorData* hand = cursors.Find("HAND");
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(hand->m_Cursor, nullptr);
  EXPECT_EQ(hand->m_Cursor->GetPath(), Folder() + "hand_xl.ani");
  EXPECT_EQ(cursors.Find("hand_xl"), nullptr);
  EXPECT_EQ(cursors.GetFallback(), nullptr);
  EXPECT_EQ(cursors.GetCurrent(), hand);
  EXPECT_EQ(platform::GetAppliedCursor(), hand->m_Cursor.get());
  // Without large cursors the file itself loads, and it is the fallback.
  cursors.Release();
  cursors.m_Large = false;
  cursors.Init(Folder());
  ASSERT_NE(cursors.Find("hand"), nullptr);
  EXPECT_EQ(cursors.Find("hand")->m_Cursor->GetPath(), Folder() + "hand.ani");
  EXPECT_EQ(cursors.GetFallback(), cursors.Find("hand"));
}

TEST_F(WindowCursorTest, PicturesOnlyGiveNamesAndTheArrow) {
  Write("point.png", {0x89, 'P', 'N', 'G'});
  Write("wait.png", {0x89, 'P', 'N', 'G'});
  WindowCursor cursors;
  cursors.Init(Folder());
  EXPECT_EQ(cursors.Count(), 2u);
  ASSERT_NE(cursors.Find("point"), nullptr);
  EXPECT_EQ(cursors.Find("point")->m_Cursor, nullptr);
  EXPECT_EQ(platform::GetAppliedCursor(), nullptr);
  cursors.SetCursor("wait", false);
  EXPECT_EQ(cursors.GetCurrent(), cursors.Find("wait"));
  EXPECT_EQ(platform::GetAppliedCursor(), nullptr);
}

TEST_F(WindowCursorTest, SelectingAppliesOnceUnlessForcedAndUpdateRunsOncePerFrame) {
  Write("a.cur", StillCursor(8, 0xFF0000FFu, 0, 0));
  Write("b.cur", StillCursor(8, 0xFF00FF00u, 0, 0));
  WindowCursor cursors;
  cursors.Init(Folder());
  const WindowCursor::CursorData* b = cursors.Find("b");
  ASSERT_TRUE(b && b->m_Cursor);
  cursors.SetCursor("b", false);
  EXPECT_EQ(platform::GetAppliedCursor(), b->m_Cursor.get());
  // The current name again without force: nothing, even after the system changed the pointer.
  platform::ApplyCursor(nullptr);
  cursors.SetCursor("b", false);
  EXPECT_EQ(platform::GetAppliedCursor(), nullptr);
  cursors.SetCursor("b", true);
  EXPECT_EQ(platform::GetAppliedCursor(), b->m_Cursor.get());
  // The first update of a frame re-applies; a second one before the render does nothing.
  platform::ApplyCursor(nullptr);
  cursors.Update(0.016f);
  EXPECT_EQ(platform::GetAppliedCursor(), b->m_Cursor.get());
  platform::ApplyCursor(nullptr);
  cursors.Update(0.016f);
  EXPECT_EQ(platform::GetAppliedCursor(), nullptr);
  cursors.Render();
  cursors.Update(0.016f);
  EXPECT_EQ(platform::GetAppliedCursor(), b->m_Cursor.get());
  // Switched off in the settings: a selection changes nothing.
  cursors.m_Enabled = false;
  cursors.SetCursor("a", true);
  EXPECT_EQ(cursors.GetCurrent(), b);
}

TEST_F(WindowCursorTest, AnAnimatedCursorStepsOnItsRates) {
  Write("spin.ani", GoodAni());
  WindowCursor cursors;
  cursors.Init(Folder());
  const WindowCursor::CursorData* spin = cursors.Find("spin");
  ASSERT_TRUE(spin && spin->m_Cursor);
  EXPECT_EQ(spin->m_Cursor->GetStep(), 0u);
  platform::TickCursor(0.05f);
  EXPECT_EQ(spin->m_Cursor->GetStep(), 0u);
  platform::TickCursor(0.06f);  // past 0.1 s
  EXPECT_EQ(spin->m_Cursor->GetStep(), 1u);
  platform::TickCursor(0.25f);  // the 0.2 s step and into the third
  EXPECT_EQ(spin->m_Cursor->GetStep(), 2u);
}

}  // namespace
