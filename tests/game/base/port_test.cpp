// Ports: the default answers, and warns once for each action it drops, until
// a port is installed; removing the port brings the default back. The game
// installs every port the lower areas reach up through, and the start-up
// check names any it left out.
#include <gtest/gtest.h>

#include <string>

#include "demos/bms/app/rules_ports.h"
#include "demos/bms/base/app_port.h"
#include "demos/bms/base/port.h"
#include "demos/bms/board/screens_port.h"
#include "demos/bms/board/tools_port.h"
#include "demos/bms/level/settings_screen.h"
#include "demos/bms/map/map_editing.h"
#include "demos/bms/tutorial/reward_port.h"
#include "demos/bms/ui/side_menu_store.h"
#include "tests/util/log_capture.h"

namespace {

// The port class is its own default: with nothing installed, Get hands out an object that runs
// these base methods. They therefore need bodies with a harmless answer and cannot be pure
// virtual.
class AnswerPort : public KL3Port<AnswerPort> {
 public:
  static constexpr const char* kPortName = "AnswerPort";
  virtual ~AnswerPort() = default;
  virtual int Answer() {
    // The text completes the warning "No port is installed to ...", so it reads as a verb.
    LogMissing("answer");
    return 0;
  }
};

class FortyTwo : public AnswerPort {
 public:
  // The override does not call LogMissing, so an installed port answers without a warning.
  int Answer() override { return 42; }
};

TEST(PortTest, TheDefaultAnswersAndWarnsOnceUntilAPortIsInstalled) {
  testutil::LogCapture log;
  // The test needs to start with no port, so a test that installs an AnswerPort has to take it out
  // again.
  ASSERT_FALSE(AnswerPort::IsInstalled());
  ASSERT_NE(AnswerPort::Get(), nullptr);
  EXPECT_EQ(AnswerPort::Get()->Answer(), 0);
  EXPECT_EQ(AnswerPort::Get()->Answer(), 0);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "No port is installed to answer"), 1);

  // The port lives on this test's stack and Install is given its address, so Install(nullptr) has
  // to run before the test ends or Get would hand out a dead object.
  FortyTwo port;
  AnswerPort::Install(&port);
  EXPECT_TRUE(AnswerPort::IsInstalled());
  EXPECT_EQ(AnswerPort::Get()->Answer(), 42);
  AnswerPort::Install(nullptr);
  EXPECT_FALSE(AnswerPort::IsInstalled());
  EXPECT_EQ(AnswerPort::Get()->Answer(), 0);
  // The count stays at 1 after the third default answer: installing and removing a port does not
  // make the default warn afresh.
  EXPECT_EQ(log.Count(util::MSG_WARNING, "No port is installed to answer"), 1);
}

// Two actions of one port, never installed.
class TwoActionPort : public KL3Port<TwoActionPort> {
 public:
  static constexpr const char* kPortName = "TwoActionPort";
  virtual ~TwoActionPort() = default;
  virtual void Open() { LogMissing("open"); }
  virtual bool Close() {
    LogMissing("close");
    return false;
  }
};

TEST(PortTest, EachDroppedActionOfAPortWarnsOnceOfItsOwn) {
  testutil::LogCapture log;
  // Three rounds drop both actions three times. The memory of having warned belongs to the action;
  // if the port as a whole had one, the warning for open would silence the one for close.
  for (int i = 0; i < 3; ++i) {
    TwoActionPort::Get()->Open();
    EXPECT_FALSE(TwoActionPort::Get()->Close());
  }
  EXPECT_EQ(log.Count(util::MSG_WARNING, "No port is installed to open (TwoActionPort)"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "No port is installed to close (TwoActionPort)"), 1);
}

TEST(PortTest, TheGameInstallsEveryPortTheLowerAreasReachUpThrough) {
  // The ports stay installed when the test ends, as nothing here removes them.
  KL3RulesPorts::Install();
  EXPECT_TRUE(KL3AppPort::IsInstalled());
  EXPECT_TRUE(KL3WellScreensPort::IsInstalled());
  EXPECT_TRUE(KL3WellToolsPort::IsInstalled());
  EXPECT_TRUE(KL3TutorialRewardPort::IsInstalled());
  EXPECT_TRUE(KL3SideMenuStorePort::IsInstalled());
  EXPECT_TRUE(KL3MapEditingPort::IsInstalled());
  EXPECT_TRUE(KL3SettingsScreenPort::IsInstalled());
}

TEST(PortTest, TheCheckNamesEachPortLeftAtItsDefaultsAndNoneInstalled) {
  KL3RulesPorts::Install();
  // Used here, so listed, and never installed.
  ASSERT_FALSE(TwoActionPort::IsInstalled());
  // Using the port here lets the test run alone, when no earlier test has put TwoActionPort on the
  // list.
  ASSERT_NE(TwoActionPort::Get(), nullptr);
  testutil::LogCapture log;
  // At least one, not exactly one: AnswerPort is also listed and not installed if its test ran
  // earlier in the same process.
  EXPECT_GE(KL3Ports::LogMissing(), 1);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "The port TwoActionPort is not installed"), 1);
  for (const char* installed : {KL3AppPort::kPortName, KL3WellScreensPort::kPortName, KL3WellToolsPort::kPortName,
                                KL3TutorialRewardPort::kPortName, KL3SideMenuStorePort::kPortName,
                                KL3MapEditingPort::kPortName, KL3SettingsScreenPort::kPortName}) {
    // The space after the name ends the match there, so a port whose name merely begins with this
    // one is not counted.
    EXPECT_EQ(log.Count(util::MSG_ERROR, std::string("The port ") + installed + " "), 0) << installed;
  }
  EXPECT_GE(KL3Ports::ListedCount(), 9);
}

}  // namespace
