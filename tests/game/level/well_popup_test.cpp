// The in-level popup wrapper and the timed queue: a wrapper without a popup,
// closing once, and items shown one at a time for their durations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/level/effects_manager.h"
#include "demos/bms/level/well_popup.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/board/tiles_fixture.h"

namespace {

std::vector<std::string>& Played() {
  static std::vector<std::string> played;
  return played;
}

class WellPopupTest : public tiletest::TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(m_Dir / "ui");
    Played().clear();
    // The callbacks capture nothing, so the recorder writes to the static list and not to a member
    // of the fixture.
    KL3LevelSound::SetPlayer(
        [](const std::string& name, float) {
          Played().push_back(name);
          return 1u;
        },
        [](uint32_t) { return false; });
    for (const char* name : {"first", "second"})
      m_Dir.Write(std::string("ui/") + name + ".ui",
                  std::string("Panel = { Name = \"") + name +
                      "\", Pos = { 0, 0 }, Size = { 0.5, 0.5 }, Children = {\n"
                      "  { Name = \"close_btn\", Pos = { 0, 0 }, Size = { 0.1, 0.1 } } } }\n");
  }
  void TearDown() override {
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    // Takes the recorder out again, so that sounds of later tests do not land in this list.
    KL3LevelSound::SetPlayer(nullptr, nullptr);
    TilesTest::TearDown();
  }
  static gameflow::UIPopup* Popup(const std::string& name) {
    return gameflow::UIPopupManager::Instance().FindPopup(name, false, true);
  }
  static void Frames(KL3TimedQueue& queue, float seconds) {
    // A length of 1/60 s runs the body exactly once, which the single-frame steps below rely on.
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
      queue.Tick(1.0f / 60.0f);
      gameflow::UIPopupManager::Instance().Tick(1.0f / 60.0f);
    }
  }
};

TEST_F(WellPopupTest, AWrapperWithoutAPopupIsDoneOnlyOnceClosed) {
  KL3LevelPopup missing("no_such_popup");
  EXPECT_EQ(missing.GetPopup(), nullptr);
  missing.Tick(1.0f);
  EXPECT_FALSE(missing.IsDone());
  missing.Close();
  EXPECT_TRUE(missing.IsDone());

  KL3LevelPopup shown("first");
  ASSERT_NE(shown.GetPopup(), nullptr);
  shown.GetPopup()->GetWidget("close_btn")->FireEvent(14);
  EXPECT_TRUE(shown.IsClosed()) << "its close button closes it";
  shown.Close();  // a second close does nothing more
  // IsClosed() holds right after the press, while IsDone() is asked once the manager has had a
  // tick to take the popup down.
  gameflow::UIPopupManager::Instance().Tick(1.0f);
  EXPECT_TRUE(shown.IsDone());
}

TEST_F(WellPopupTest, ItemsShowOneAfterAnotherForTheirDurations) {
  KL3TimedQueue queue;
  KL3TimedQueueItem first, second, word;
  first.SetPopup(Popup("first"), 1.0f);
  second.SetPopup(Popup("second"), 1.0f);
  word.SetEffect("text_awesome", "awesome", 1.0f, math::Vec2(0.5f, 0.5f), 0.0f, 1.4f);
  queue.Push(first);
  queue.Push(second);
  Frames(queue, 0.1f);
  ASSERT_NE(queue.GetCurrentPopup(), nullptr);
  EXPECT_EQ(queue.GetCurrentPopup()->m_Name, Popup("first")->m_Name);
  // 0.1 + 0.5 = 0.6 s lies within the first item's second; the next 0.6 s bring the clock to about
  // 1.2 s, past it.
  Frames(queue, 0.5f);
  EXPECT_EQ(queue.GetWaitingCount(), 1u);
  Frames(queue, 0.6f);
  ASSERT_NE(queue.GetCurrentPopup(), nullptr);
  EXPECT_EQ(queue.GetCurrentPopup()->m_Name, Popup("second")->m_Name) << "after the first's second";

  // Closed early by its player: the next item follows at once.
  gameflow::UIPopupManager::Instance().HidePopup(queue.GetCurrentPopup()->m_Name, 0, 0, true);
  gameflow::UIPopupManager::Instance().Tick(1.0f / 60.0f);
  queue.Push(word);
  queue.Push(first);
  // In this one frame the queue drops the closed popup and starts the word. Without a board
  // nothing stays current, so the slot is free again for the next frame.
  Frames(queue, 1.0f / 60.0f);
  EXPECT_EQ(Played(), std::vector<std::string>{"awesome"}) << "an effect without a board still sounds";
  EXPECT_FALSE(queue.HasCurrentEffect());
  Frames(queue, 1.0f / 60.0f);
  ASSERT_NE(queue.GetCurrentPopup(), nullptr) << "and the next item follows on the next frame";
  EXPECT_EQ(queue.GetWaitingCount(), 0u);
}

}  // namespace
