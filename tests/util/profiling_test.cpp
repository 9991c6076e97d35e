// Profiling groups: off by default, per-frame accumulation, case-blind lookup and name order.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/util/clock.h"
#include "engine/util/profiling_groups.h"

namespace {

using util::ProfilingGroups;

// Checks how ProfilingGroups collects times by name and turns them into per-frame figures. AddTime
// fills a group's current frame, FrameEnd moves that into the last, total and maximum values, and
// FrameBegin starts over. Names returns the groups in the order Sorted gives them.
std::vector<std::string> Names(const ProfilingGroups& p) {
  std::vector<std::string> names;
  for (const util::ProfilingGroup* g : p.Sorted()) names.push_back(g->m_Name);
  return names;
}

class ProfilingTest : public ::testing::Test {
 protected:
  // A start time under 0.0001 s would mean "no frame began"; make sure the clock is past it.
  void SetUp() override {
    while (util::GetTimeSeconds() < 0.001f) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A new object for each test, separate from the shared Instance().
  ProfilingGroups p;
};

TEST_F(ProfilingTest, DisabledDoesNothing) {
  p.FrameBegin();
  p.AddTime("Render", 1.0f);
  p.AddTime("Audio", 1.0f);
  p.FrameEnd();
  EXPECT_EQ(p.m_FrameCount, 0);
  EXPECT_EQ(p.AverageFrameTime(), 0.0f);
  // The two built-in groups are there from the start; "Audio" was not added because AddTime
  // ignores calls while disabled.
  EXPECT_EQ(Names(p), (std::vector<std::string>{"Render", "UI"}));
  for (const util::ProfilingGroup* g : p.Sorted()) {
    EXPECT_EQ(g->m_FrameTime, 0.0f);
    EXPECT_EQ(g->Average(), 0.0f);
  }
}

TEST_F(ProfilingTest, FramesAccumulatePerGroup) {
  p.m_Enabled = 1;
  // Binary fractions, so the halves add up exactly: the total is 1.5 and the average 0.5 over
  // three frames.
  const float render[] = {0.5f, 0.25f, 0.75f};
  for (float t : render) {
    p.FrameBegin();
    p.AddTime("Render", t / 2);
    p.AddTime("RENDER", t / 2);  // the same group: names ignore case
    // Gives the measured frame time a lower bound of 0.002 s, and 0.006 s over the three frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    p.FrameEnd();
  }
  const util::ProfilingGroup* g = p.GetGroup("render");
  EXPECT_EQ(g->m_FrameCount, 3);
  EXPECT_FLOAT_EQ(g->m_LastFrameTime, 0.75f);
  EXPECT_FLOAT_EQ(g->m_TotalTime, 1.5f);
  EXPECT_FLOAT_EQ(g->m_MaxTime, 0.75f);
  EXPECT_FLOAT_EQ(g->Average(), 0.5f);
  // FrameEnd has moved the time into the totals and left the running value at zero.
  EXPECT_EQ(g->m_FrameTime, 0.0f);
  EXPECT_EQ(p.GetGroup("UI")->m_TotalTime, 0.0f);

  EXPECT_EQ(p.m_FrameCount, 3);
  EXPECT_GE(p.m_LastFrameTime, 0.002f);
  EXPECT_GE(p.m_LongestFrame, p.m_LastFrameTime);
  EXPECT_GE(p.m_TotalFrameTime, 0.006f);
  EXPECT_FLOAT_EQ(p.AverageFrameTime(), p.m_TotalFrameTime / 3);

  // Time added outside a begun frame is dropped by the next FrameBegin.
  p.AddTime("Render", 9.0f);
  p.FrameBegin();
  p.FrameEnd();
  EXPECT_EQ(g->m_LastFrameTime, 0.0f);
}

TEST_F(ProfilingTest, NewGroupsJoinInCharacterOrder) {
  p.m_Enabled = 1;
  p.AddTime("Zeta", 0.1f);
  p.AddTime("audio", 0.1f);
  p.AddTime("Physics", 0.1f);
  EXPECT_EQ(p.GetGroup("zeta"), p.GetGroup("ZETA"));
  // Order goes by character code, so capitals come before small letters and "audio" follows
  // "Zeta".
  EXPECT_EQ(Names(p), (std::vector<std::string>{"Physics", "Render", "UI", "Zeta", "audio"}));
}

TEST_F(ProfilingTest, ScopeAddsItsDurationToTheProgramsGroups) {
  ProfilingGroups& g = ProfilingGroups::Instance();
  g.m_Enabled = 1;
  g.FrameBegin();
  {
    // The scope adds its time when it is destroyed, so the inner block has to close before the
    // group is read.
    util::ProfilingScope scope("UI");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Read before FrameEnd, which resets this value.
  const float spent = g.GetGroup("UI")->m_FrameTime;
  g.FrameEnd();
  // The instance is shared by the whole process, so it is switched off again for later tests.
  g.m_Enabled = 0;
  EXPECT_GE(spent, 0.005f);
  // Catches a wrong unit: 5 ms counted as 5 would exceed this bound.
  EXPECT_LT(spent, 1.0f);
}

}  // namespace
