// Every test of the game runs on the ports the application installs as it starts, so a board made
// without an application still has its debug menu, its editor, its store and its popups.
#include <gtest/gtest.h>

#include "demos/bms/app/rules_ports.h"

namespace {

class RulesPortsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { KL3RulesPorts::Install(); }
};

[[maybe_unused]] ::testing::Environment* const kRulesPorts =
    ::testing::AddGlobalTestEnvironment(new RulesPortsEnvironment);

}  // namespace
