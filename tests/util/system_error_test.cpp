// Named platform errors: the callback's view of them, pending errors and re-entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/system_error.h"
#include "log_capture.h"

namespace {

// Raises numbered errors and checks both the log line and what a callback is told. Record finds
// its Recorder through the user pointer, appends a Seen to it and returns the result set there,
// which TriggerError passes on to its caller. The manager is shared by all the tests, so the
// fixture empties it after each one.
struct Seen {
  int32_t kind;
  std::string name;
  int32_t errorClass;
};

struct Recorder {
  std::vector<Seen> seen;
  bool result = false;
  bool reenter = false;
};

bool Record(int32_t kind, const char* name, int32_t errorClass, void* user) {
  auto* r = static_cast<Recorder*>(user);
  r->seen.push_back({kind, name, errorClass});
  // An error raised while one is handled is answered at once, without the callback.
  if (r->reenter) {
    EXPECT_TRUE(SystemErrorManager::TriggerError(0));
  }
  return r->result;
}

class SystemErrorTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Drain anything left pending so the singleton starts clean for the next test.
    Recorder sink;
    // The order matters. A test's own Recorder is gone by now, so the sink must replace it before
    // Update can call back.
    SystemErrorManager::SetCallback(&Record, &sink);
    SystemErrorManager::Update();
    // The sink dies when this function returns, so the manager must not keep its address.
    SystemErrorManager::SetCallback(nullptr, nullptr);
  }
};

TEST_F(SystemErrorTest, CallbackGetsKindNameAndClass) {
  Recorder r;
  SystemErrorManager::SetCallback(&Record, &r);
  testutil::LogCapture log;
  const Seen expected[] = {{0, "DISC_NO_DISC", 2},         {3, "DISC_FATAL_ERROR", 3},
                           {8, "WIISAVE_INSUFFICIENT_SPACE", 1}, {12, "WIISAVE_MEMORY_CORRUPT", 4},
                           {17, "ONLINE_NO_SERVER", 0},     {18, "unknown", 0},
                           {-1, "unknown", 0}};
  for (const Seen& e : expected) {
    // Clearing makes seen[0] belong to the kind raised in this round.
    r.seen.clear();
    EXPECT_FALSE(SystemErrorManager::TriggerError(e.kind));
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].kind, e.kind);
    EXPECT_EQ(r.seen[0].name, e.name);
    EXPECT_EQ(r.seen[0].errorClass, e.errorClass);
    EXPECT_EQ(log.Count(util::MSG_FATAL, "Error encountered : (" + std::to_string(e.kind) + ") " + e.name), 1);
  }
  r.result = true;
  EXPECT_TRUE(SystemErrorManager::TriggerError(5));
  // Handled errors are not raised again.
  log.Clear();
  SystemErrorManager::Update();
  EXPECT_EQ(log.Size(), 0u);
}

TEST_F(SystemErrorTest, WithoutCallbackTheErrorStaysPendingUntilHandled) {
  testutil::LogCapture log;
  EXPECT_TRUE(SystemErrorManager::TriggerError(10));
  for (int frame = 0; frame < 3; ++frame) SystemErrorManager::Update();
  // One line comes from TriggerError itself and one from each of the three updates.
  EXPECT_EQ(log.Count(util::MSG_FATAL, "(10) WIISAVE_DATA_CORRUPT"), 4);

  Recorder r;
  SystemErrorManager::SetCallback(&Record, &r);
  SystemErrorManager::Update();
  // The callback returned false, yet the error is no longer pending: being called once is enough.
  SystemErrorManager::Update();
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(r.seen[0].kind, 10);
}

TEST_F(SystemErrorTest, ErrorRaisedInsideTheCallbackDoesNotRecurse) {
  Recorder r;
  r.reenter = true;
  SystemErrorManager::SetCallback(&Record, &r);
  EXPECT_FALSE(SystemErrorManager::TriggerError(6));
  // Only the outer error was recorded; the nested one, kind 0, never reached Record.
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(r.seen[0].kind, 6);
}

}  // namespace
