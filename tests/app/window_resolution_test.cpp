/*
 * Checks how a display mode is picked for a requested size on a given desktop, and the small rules
 * for desktop shape, window position and orientation. A WindowResolution takes the requested and
 * native sizes, is offered modes one at a time through ConsiderMode, and gives its choice through
 * GetRes; a forced size overrides that choice. The display rules are free functions, checked
 * against tables of plain numbers.
 */
#include "engine/render/window_resolution.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/display_rules.h"
#include "tests/util/log_capture.h"

namespace {

// The graphics device's kind: scales the game up to the mode's height.
class ScalingResolution : public WindowResolution {
 public:
  using WindowResolution::WindowResolution;
  bool ScalesToFit() override { return true; }
};

using Mode = std::pair<uint32_t, uint32_t>;

struct ChoiceCase {
  const char* name;
  Mode requested;
  Mode native;
  bool scales;
  std::vector<Mode> modes;  // in the order the display offers them
  Mode expected;            // {0, 0}: nothing chosen
};

TEST(WindowResolutionTest, ChoosesTheClosestFittingModeOfTheDesktopsShape) {
  // With scaling, 1366x768 raised to height 1080 is about 1920.9 wide, and raised to 900 about
  // 1600.8, so both modes fit equally well and the lower wins in either order. Without scaling,
  // the spare height decides: 900 leaves 132 and 1080 leaves 312. In the 1280x1024 case, 1280x800
  // would leave the least height but is too wide in shape, so 1152x960 wins with 128 spare
  // columns.
  const ChoiceCase cases[] = {
      {"exact mode ends the search", {1366, 768}, {1920, 1080}, true,
       {{1366, 768}, {1600, 900}, {1920, 1080}}, {1366, 768}},
      {"equal scaled fit: the lower mode, large first", {1366, 768}, {1920, 1080}, true,
       {{1920, 1080}, {1600, 900}}, {1600, 900}},
      {"equal scaled fit: the lower mode, small first", {1366, 768}, {1920, 1080}, true,
       {{1600, 900}, {1920, 1080}}, {1600, 900}},
      {"too low, 4:3 on a wide desktop, larger than the desktop", {1366, 768}, {1920, 1080}, true,
       {{1280, 720}, {1024, 768}, {1280, 1024}, {2560, 1440}}, {0, 0}},
      {"plain surplus: least height to spare", {1366, 768}, {1920, 1080}, false,
       {{1920, 1080}, {1680, 1050}, {1600, 900}}, {1600, 900}},
      {"plain surplus: same height, closer width", {1024, 768}, {1280, 1024}, false,
       {{1280, 960}, {1152, 960}, {1200, 960}, {1280, 800}}, {1152, 960}},
      {"4:3 desktop takes 4:3 and 5:4 modes", {1024, 768}, {1280, 1024}, true,
       {{1280, 1024}, {1024, 768}}, {1024, 768}},
      {"portrait desktop refuses landscape modes", {768, 1366}, {1080, 1920}, false,
       {{1920, 1080}, {900, 1600}, {1080, 1920}}, {900, 1600}},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScalingResolution scaling(c.requested.first, c.requested.second, c.native.first, c.native.second);
    WindowResolution plain(c.requested.first, c.requested.second, c.native.first, c.native.second);
    WindowResolution& r = c.scales ? static_cast<WindowResolution&>(scaling) : plain;
    // The result is ignored and the whole list is offered, so the first case also shows that
    // later, larger modes do not displace an exact match.
    for (const Mode& m : c.modes) r.ConsiderMode(m.first, m.second);
    r.Finish();
    uint32_t w = 0;
    uint32_t h = 0;
    const bool found = r.GetRes(w, h);
    EXPECT_EQ(found, c.expected.first != 0);
    if (found) {
      EXPECT_EQ(Mode(w, h), c.expected);
    }
  }
}

TEST(WindowResolutionTest, ExactMatchRefusesLaterModesAndKnowsTheNativeSize) {
  WindowResolution r(1920, 1080, 1920, 1080);
  EXPECT_TRUE(r.ConsiderMode(1920, 1080));
  EXPECT_TRUE(r.m_Exact);
  EXPECT_TRUE(r.m_NativeMatch);
  EXPECT_FALSE(r.ConsiderMode(1920, 1080));
  // A partial reset keeps the sizes and allows a new search.
  r.Reset(false);
  EXPECT_TRUE(r.m_Valid);
  EXPECT_TRUE(r.ConsiderMode(1920, 1080));
  // A full reset drops the sizes too, so the mode just accepted is now refused.
  r.Reset(true);
  EXPECT_FALSE(r.ConsiderMode(1920, 1080));
}

TEST(WindowResolutionTest, NothingIsChosenWithoutAllFourSizes) {
  // One zero among the four sizes is enough to make the object invalid; Init with four real sizes
  // makes it usable again.
  WindowResolution r(1366, 0, 1920, 1080);
  EXPECT_FALSE(r.m_Valid);
  EXPECT_FALSE(r.ConsiderMode(1920, 1080));
  uint32_t w = 0, h = 0;
  EXPECT_FALSE(r.GetRes(w, h));
  r.Init(1366, 768, 1920, 1080);
  EXPECT_TRUE(r.ConsiderMode(1920, 1080));
}

TEST(WindowResolutionTest, ForcedSizeIsAnsweredEvenWhenItDoesNotFit) {
  testutil::LogCapture log;
  WindowResolution r(1366, 768, 1920, 1080);
  // A fitting mode is offered first, so the answer below shows that the forced size takes
  // precedence over it.
  r.ConsiderMode(1600, 900);
  r.SetForcedRes(2560, 1440);
  uint32_t w = 0, h = 0;
  ASSERT_TRUE(r.GetRes(w, h));
  EXPECT_EQ(Mode(w, h), Mode(2560, 1440));
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Forced res 2560x1440 is larger than native desktop res 1920x1080"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "different orientation"), 0);
  r.SetForcedRes(800, 1280);
  ASSERT_TRUE(r.GetRes(w, h));
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Forced res 800x1280 is a different orientation from native desktop res 1920x1080"), 1);
}

// The long side is divided by the short one, so 768x1366 counts like 1366x768. The ratio must
// exceed 1.5, and 800x480 fails because its long side is exactly 800.
TEST(DisplayRulesTest, WideDesktopsNeedAnUnusualAspectAndALongSideOver800) {
  const struct {
    uint32_t w, h;
    bool wide;
  } cases[] = {
      {1366, 768, true}, {1024, 768, false}, {800, 480, false}, {1920, 1200, true},
      {1440, 960, false},  // exactly 3:2
      {768, 1366, true},   {480, 800, false}, {0, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsWidescreenDesktop(c.w, c.h), c.wide) << c.w << "x" << c.h;
  }
}

// Each offset is half the spare space, but at least 0: (1920 - 1366) / 2 = 277, while 800 - 1000
// is negative and gives 0. The axes are independent, so that window still gets y = 50.
TEST(DisplayRulesTest, WindowsAreCentredAndNeverPushedOffTheDesktop) {
  const struct {
    int32_t dw, dh, w, h, x, y;
  } cases[] = {
      {1920, 1080, 1366, 768, 277, 156},
      {1366, 768, 1366, 768, 0, 0},
      {1024, 768, 1366, 768, 0, 0},  // wider than the desktop
      {800, 600, 1000, 500, 0, 50},
      {0, 0, 640, 480, 0, 0},        // desktop unknown
  };
  for (const auto& c : cases) {
    // Starting at -1, which no case expects, exposes an output that was never written.
    int32_t x = -1, y = -1;
    CenterOnDesktop(c.dw, c.dh, c.w, c.h, x, y);
    EXPECT_EQ(x, c.x) << c.dw << "x" << c.dh << " " << c.w << "x" << c.h;
    EXPECT_EQ(y, c.y) << c.dw << "x" << c.dh << " " << c.w << "x" << c.h;
  }
}

TEST(DisplayRulesTest, SizesTurnToTheScreensOrientation) {
  const struct {
    int32_t w, h, sw, sh, ew, eh;
  } cases[] = {
      {1024, 768, 768, 1024, 768, 1024},
      {1024, 768, 1920, 1080, 1024, 768},
      {768, 1024, 1920, 1080, 1024, 768},
      {800, 800, 600, 800, 800, 800},
  };
  for (const auto& c : cases) {
    // MatchOrientation changes its first two arguments in place, so it works on copies. A square
    // size reads the same whether or not its sides are swapped.
    int32_t w = c.w, h = c.h;
    MatchOrientation(w, h, c.sw, c.sh);
    EXPECT_EQ(w, c.ew);
    EXPECT_EQ(h, c.eh);
  }
}

}  // namespace
