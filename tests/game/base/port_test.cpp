// Ports: the default answers, and warns once, until a port is installed;
// removing the port brings the default back. The game installs every port
// the lower areas reach up through.
#include <gtest/gtest.h>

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

class AnswerPort : public KL3Port<AnswerPort> {
 public:
  virtual ~AnswerPort() = default;
  virtual int Answer() {
    LogMissing("answer");
    return 0;
  }
};

class FortyTwo : public AnswerPort {
 public:
  int Answer() override { return 42; }
};

TEST(PortTest, TheDefaultAnswersAndWarnsOnceUntilAPortIsInstalled) {
  testutil::LogCapture log;
  ASSERT_FALSE(AnswerPort::IsInstalled());
  ASSERT_NE(AnswerPort::Get(), nullptr);
  EXPECT_EQ(AnswerPort::Get()->Answer(), 0);
  EXPECT_EQ(AnswerPort::Get()->Answer(), 0);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "No port is installed to answer"), 1);

  FortyTwo port;
  AnswerPort::Install(&port);
  EXPECT_TRUE(AnswerPort::IsInstalled());
  EXPECT_EQ(AnswerPort::Get()->Answer(), 42);
  AnswerPort::Install(nullptr);
  EXPECT_FALSE(AnswerPort::IsInstalled());
  EXPECT_EQ(AnswerPort::Get()->Answer(), 0);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "No port is installed to answer"), 1);
}

TEST(PortTest, TheGameInstallsEveryPortTheLowerAreasReachUpThrough) {
  KL3RulesPorts::Install();
  EXPECT_TRUE(KL3AppPort::IsInstalled());
  EXPECT_TRUE(KL3WellScreensPort::IsInstalled());
  EXPECT_TRUE(KL3WellToolsPort::IsInstalled());
  EXPECT_TRUE(KL3TutorialRewardPort::IsInstalled());
  EXPECT_TRUE(KL3SideMenuStorePort::IsInstalled());
  EXPECT_TRUE(KL3MapEditingPort::IsInstalled());
  EXPECT_TRUE(KL3SettingsScreenPort::IsInstalled());
}

}  // namespace
