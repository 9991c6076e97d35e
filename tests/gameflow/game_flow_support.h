#pragma once
// A host that writes down what the loop reaches outside the game flow, and a
// state that writes down what the manager asks of it, into one list, so a
// test reads the order of a frame. Each test starts with an empty manager
// on this host and a frame clock it sets itself.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/game_state.h"
#include "engine/util/frame_timer.h"

namespace flowtest {

using Calls = std::vector<std::string>;

inline std::string WithTime(const std::string& what, float t) {
  char text[32];
  std::snprintf(text, sizeof(text), " %g", static_cast<double>(t));
  return what + text;
}

class RecordingHost : public gameflow::GameFlowHost {
 public:
  explicit RecordingHost(Calls& calls) : m_Calls(calls) {}

  bool HasApp() override { return m_HasApp; }
  bool IsPaused() override { return m_Paused; }
  void TickDialog(float& dt) override { m_Calls.push_back(WithTime("TickDialog", dt)); }
  bool IsRenderSuspended() override { return m_RenderSuspended; }
  void OnRenderFailed() override { m_Calls.push_back("OnRenderFailed"); }
  bool AllowsDeveloperFeatures() override { return m_Developer; }
  void CheckSystemError() override { m_Calls.push_back("CheckSystemError"); }
  void TickPopups(float dt) override { m_Calls.push_back(WithTime("TickPopups", dt)); }
  void TickUI(float dt) override { m_Calls.push_back(WithTime("TickUI", dt)); }
  void DispatchInput(float dt) override { m_Calls.push_back(WithTime("DispatchInput", dt)); }
  void AdvanceInputClocks(float dt) override { m_Calls.push_back(WithTime("AdvanceInputClocks", dt)); }
  void ExecuteCommand(const std::string& line) override { m_Calls.push_back("Execute " + line); }
  void UpdateAudio(float dt) override { m_Calls.push_back(WithTime("UpdateAudio", dt)); }
  void UpdateVideo(float dt) override { m_Calls.push_back(WithTime("UpdateVideo", dt)); }
  // Sounds are kept apart: most sequences are clearer without them.
  void PlaySound(const std::string& name) override { m_Sounds.push_back(name); }
  math::Vec2 GetPointer() override { return m_Pointer; }
  bool IsConsoleOpen() override { return m_ConsoleOpen; }

  Calls& m_Calls;
  Calls m_Sounds;
  math::Vec2 m_Pointer{0.5f, 0.5f};
  bool m_HasApp = true;
  bool m_Paused = false;
  bool m_RenderSuspended = false;
  bool m_ConsoleOpen = false;
  bool m_Developer = false;
};

class RecordingState : public gameflow::GameState {
 public:
  RecordingState(Calls& calls, bool* deleted = nullptr) : m_Calls(calls), m_Deleted(deleted) {}
  ~RecordingState() override {
    if (m_Deleted) *m_Deleted = true;
  }

  bool OnEnter() override {
    Add("OnEnter");
    return GameState::OnEnter();
  }
  bool OnExit() override {
    Add("OnExit");
    return GameState::OnExit();
  }
  bool Tick(float dt) override {
    Add(WithTime("Tick", dt));
    if (m_OnTick) m_OnTick();
    return GameState::Tick(dt);
  }
  bool TransitionTick(float dt) override {
    Add(WithTime("TransitionTick", dt));
    return true;
  }
  bool Render() override {
    Add("Render");
    return m_RenderResult;
  }
  void BeforeEnter() override { Add("BeforeEnter"); }

  void Add(const std::string& what) { m_Calls.push_back(m_Name + ":" + what); }

  Calls& m_Calls;
  bool* m_Deleted;
  std::function<void()> m_OnTick;
  bool m_RenderResult = true;
};

// An empty manager on a recording host, and frames of a clock set by hand.
class FlowFixture {
 public:
  void Begin() {
    Manager().Reset();
    Manager().m_DelayedCommands.clear();
    Manager().m_Transitions.Clear();
    Manager().SetHost(&host);
    // Long past the last focus change, so nothing is frozen unless a test says so.
    Manager().m_ResetTime = -100.0f;
  }
  void End() {
    Manager().Shutdown();
    Manager().Reset();
    Manager().SetHost(nullptr);
  }
  static gameflow::GameFlowManager& Manager() { return gameflow::GameFlowManager::Instance(); }

  RecordingState* Add(const std::string& name, bool* deleted = nullptr) {
    return static_cast<RecordingState*>(Manager().AddTransitionState(name, new RecordingState(calls, deleted)));
  }
  // One frame of dt seconds at the given total time; the calls start empty.
  void Frame(float dt = 0.05f, float total = 10.0f) {
    util::FrameTimer& timer = util::FrameTimer::Instance();
    timer.m_FrameTime = dt;
    timer.m_TotalTime = total;
    calls.clear();
    host.m_Sounds.clear();
    Manager().GameLoop();
  }

  Calls calls;
  RecordingHost host{calls};
};

class FlowTest : public ::testing::Test, public FlowFixture {
 protected:
  void SetUp() override { Begin(); }
  void TearDown() override { End(); }
};

}  // namespace flowtest
