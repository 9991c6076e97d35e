// The thread wrapper: start, user data, waiting in Kill, refused restarts and priorities.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/util/twk_thread.h"
#include "log_capture.h"

namespace {

using util::TarnwickThread;

struct Shared {
  std::atomic<int32_t> runs{0};
  std::atomic<int32_t> systemId{0};
  std::atomic<bool> release{false};
  std::atomic<bool> finished{false};
};

// Publishes its kernel id, waits to be released, then marks itself finished.
uint32_t HoldUntilReleased(TarnwickThread* t) {
  auto* s = static_cast<Shared*>(t->GetUserData());
  s->runs.fetch_add(1);
  s->systemId.store(static_cast<int32_t>(gettid()));
  s->systemId.notify_all();
  while (!s->release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  s->finished.store(true);
  return 7;
}

TEST(TarnwickThread, RunsTheRoutineAndKillWaitsForIt) {
  Shared s;
  auto* t = new TarnwickThread(&HoldUntilReleased, &s);
  EXPECT_EQ(t->GetState(), util::eThreadState::Running);
  EXPECT_EQ(t->GetUserData(), &s);
  s.release.store(true);
  t->Kill();
  // Kill returned only after the routine's last step.
  EXPECT_TRUE(s.finished.load());
  EXPECT_EQ(s.runs.load(), 1);
  EXPECT_EQ(t->GetState(), util::eThreadState::Running);
  t->Kill();  // nothing left to let go of
  delete t;
}

TEST(TarnwickThread, RefusesToStartTwice) {
  testutil::LogCapture log;
  Shared s;
  TarnwickThread t(&HoldUntilReleased, &s);
  EXPECT_FALSE(t.StartThread());
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Thread is in an invalid state for starting!"), 1);
  s.release.store(true);
  t.Kill();
  EXPECT_EQ(s.runs.load(), 1);
}

TEST(TarnwickThread, PriorityLevelsMapToNiceValues) {
  Shared s;
  TarnwickThread t(&HoldUntilReleased, &s);
  s.systemId.wait(0);
  const id_t id = static_cast<id_t>(s.systemId.load());
  // Without privileges a priority can only be lowered, so the levels go down first.
  const bool mayRaise = geteuid() == 0;
  struct Case {
    int32_t level;
    int nice;
  };
  const Case cases[] = {{3, 0}, {2, 5}, {1, 10}, {0, 19}, {4, -5}, {5, -10}, {6, -20}};
  int last = getpriority(PRIO_PROCESS, id);
  for (const Case& c : cases) {
    if (c.nice < last && !mayRaise) continue;
    t.SetPriority(c.level);
    EXPECT_EQ(getpriority(PRIO_PROCESS, id), c.nice) << "level " << c.level;
    last = c.nice;
  }
  for (int32_t ignored : {7, -1, 100}) {
    t.SetPriority(ignored);
    EXPECT_EQ(getpriority(PRIO_PROCESS, id), last) << "level " << ignored;
  }
  s.release.store(true);
  t.Kill();
  t.SetPriority(0);  // no handle any more: nothing to change, nothing to crash
}

}  // namespace
