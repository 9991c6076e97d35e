// Brushes: made by their keys, ended by their done flag or by the framework's
// keys, registered once per name, and stepped by held keys at the editor's pace.

#include <gtest/gtest.h>

#include "engine/input/key_codes.h"
#include "tests/editor/editor_test_support.h"

namespace {

using editortest::EditorTest;
using editortest::TestBrush;
using math::Vec2;

// The function keys have consecutive codes, so F1 plus 8 is F9.
constexpr int32_t kF9 = input::kKeyF1 + 8;

// An editor that takes snapshots and has a brush on B and another on O. Tests compare the snapshot
// list and the count of finished brushes to see when the end of a brush was handled.
struct AutosaveEditor : editor::EditorMain {
  explicit AutosaveEditor(editor::GameBase* game) : EditorMain(game) {
    m_Autosave = true;
    RegisterBrush("Paint", 'B', &editortest::MakeTestBrush);
    RegisterBrush("Other", 'O', &editortest::MakeOtherBrush);
  }
  void OnBrushFinished() override { ++finished; }
  int finished = 0;
};

TEST_F(EditorTest, ABrushThatFinishesInItsClickGoesAtTheNextTickWithOneSnapshot) {
  AutosaveEditor& e = Open<AutosaveEditor>();
  ASSERT_EQ(Snapshots(), (std::vector<std::string>{"auto_000"})) << "the editor's first snapshot";
  ASSERT_TRUE(e.OnKeyDown('B'));
  ASSERT_NE(e.GetBrush(), nullptr);
  EXPECT_EQ(e.GetBrush()->m_Name, "Paint");

  // The value is changed after the first snapshot, so finding 7 in auto_001 proves that the second
  // one was written after the edit.
  game.value = 7;
  // The release marks the brush as done but does not destroy it, so the brush outlives the call it
  // finishes in. Removal, the finish callback and the snapshot all follow in the tick.
  e.OnMouseRelease(0, Vec2(0.5f, 0.5f));
  EXPECT_EQ(TestBrush::alive, 1) << "still there until the tick";
  EXPECT_EQ(Snapshots().size(), 1u);
  e.Tick(0.016f);
  EXPECT_EQ(TestBrush::alive, 0);
  EXPECT_EQ(e.GetBrush(), nullptr);
  EXPECT_EQ(e.finished, 1);
  EXPECT_EQ(Snapshots(), (std::vector<std::string>{"auto_000", "auto_001"}));
  EXPECT_EQ(ValueIn(SnapshotDir() + "/auto_001"), 7);
  e.Tick(0.016f);
  EXPECT_EQ(Snapshots().size(), 2u) << "nothing more without an edit";
}

TEST_F(EditorTest, TheActiveBrushKeyMakesAFreshBrushOfItsKind) {
  AutosaveEditor& e = Open<AutosaveEditor>();
  e.OnKeyDown('B');
  // A changed strength marks the old brush. Finding 1.0 after the second B, with two made and one
  // alive, shows that the old brush was replaced and not reused.
  static_cast<TestBrush*>(e.GetBrush())->m_Strength = 0.5f;
  e.OnKeyDown('B');
  EXPECT_EQ(TestBrush::made, 2);
  EXPECT_EQ(TestBrush::alive, 1);
  EXPECT_NE(dynamic_cast<TestBrush*>(e.GetBrush()), nullptr);
  EXPECT_EQ(e.GetBrush()->m_Name, "Paint");
  EXPECT_FLOAT_EQ(e.GetBrush()->m_Strength, 1.0f) << "a fresh brush, not the old one";
}

TEST_F(EditorTest, SpaceF9F10AndAnotherBrushKeyEndTheBrush) {
  struct KeyCase {
    int32_t key;
    bool otherBrush;
  };
  // Each key gets a newly opened editor with a brush from B. With O another brush takes over, yet
  // the count of living TestBrush objects still drops to 0, as the new one is of another kind.
  for (const KeyCase& k : {KeyCase{input::kKeySpace, false}, KeyCase{kF9, false}, KeyCase{input::kKeyF10, false},
                           KeyCase{'O', true}}) {
    AutosaveEditor& e = Open<AutosaveEditor>();
    e.OnKeyDown('B');
    ASSERT_EQ(TestBrush::alive, 1);
    EXPECT_TRUE(e.OnKeyDown(k.key)) << k.key;
    EXPECT_EQ(TestBrush::alive, 0) << k.key;
    EXPECT_EQ(e.GetBrush() != nullptr, k.otherBrush) << k.key;
  }
  // The dialogs were opened and cancelled: nothing was saved or loaded.
  EXPECT_EQ(editortest::ScriptedDialog::Get().calls.size(), 2u);
  EXPECT_EQ(game.loads, 0);
}

TEST_F(EditorTest, TheFirstRegistrationOfANameWinsWhateverItsCase) {
  editor::EditorMain& e = Open();
  // Names are compared without regard to case, so both later spellings are refused along with
  // their keys. Q therefore stays free, and P still makes the first brush although the third call
  // used the same key.
  e.RegisterBrush("Paint", 'P', &editortest::MakeTestBrush);
  e.RegisterBrush("PAINT", 'Q', &editortest::MakeOtherBrush);
  e.RegisterBrush("paint", 'P', &editortest::MakeOtherBrush);
  e.RegisterBrush("Empty", 'E', nullptr);
  EXPECT_TRUE(e.HasBrushForKey('P'));
  EXPECT_FALSE(e.HasBrushForKey('Q'));
  EXPECT_FALSE(e.HasBrushForKey('E')) << "a registration without a maker makes nothing";
  EXPECT_FALSE(e.OnKeyDown('Q'));
  EXPECT_TRUE(e.OnKeyDown('P'));
  EXPECT_NE(dynamic_cast<TestBrush*>(e.GetBrush()), nullptr);
  EXPECT_EQ(e.GetBrush()->m_Name, "Paint");
}

// Sets a repeat delay of a tenth of a second, so held keys step at a pace and not on every update.
struct PacedEditor : editor::EditorMain {
  explicit PacedEditor(editor::GameBase* game) : EditorMain(game) {
    RegisterBrush("Paint", 'B', &editortest::MakeTestBrush);
  }
  float GetKeyRepeatDelay() const override { return 0.1f; }
};

TEST_F(EditorTest, HoldingRightStepsAtOnceAfterABrushChangeAndThenEveryTenthOfASecond) {
  PacedEditor& e = Open<PacedEditor>();
  e.OnKeyDown('B');
  auto* brush = static_cast<TestBrush*>(e.GetBrush());
  constexpr float kDt = 0.02f;
  std::vector<float> times;
  float now = 0.0f;
  // Fifty frames of 0.02 seconds cover one second. A growing list of steps marks the frame in
  // which a step happened, and its time is noted before the clock moves on.
  for (int frame = 0; frame < 50; ++frame) {
    e.OnKeyHeld(input::kKeyRight);
    if (brush->horizontal.size() > times.size()) times.push_back(now);
    e.Tick(kDt);
    now += kDt;
  }
  ASSERT_GE(times.size(), 8u);
  EXPECT_FLOAT_EQ(times[0], 0.0f) << "the first step comes at once";
  for (float step : brush->horizontal) EXPECT_FLOAT_EQ(step, 1.0f);
  for (size_t i = 1; i < times.size(); ++i) {
    const float gap = times[i] - times[i - 1];
    EXPECT_GE(gap, 0.1f - 1e-4f) << i;
    // A step can only fall on a frame, so it may come up to one frame late: between 0.1 and 0.12
    // seconds after the last. The extra 1e-4 absorbs rounding in the summed times.
    EXPECT_LE(gap, 0.1f + kDt + 1e-4f) << i;
  }

  // A new brush starts the pace again; Left steps the other way.
  e.OnKeyDown('B');
  // The pointer must be fetched again because B replaced the old brush. With no tick between the
  // two held calls, only the first may step, which leaves a single -1.
  brush = static_cast<TestBrush*>(e.GetBrush());
  e.OnKeyHeld(input::kKeyLeft);
  e.OnKeyHeld(input::kKeyLeft);
  EXPECT_EQ(brush->horizontal, (std::vector<float>{-1.0f}));
}

TEST_F(EditorTest, WithoutADelayEveryHeldUpdateStepsAndInsertAdjustsTheStrength) {
  editor::EditorMain& e = Open();
  e.RegisterBrush("Paint", 'B', &editortest::MakeTestBrush);
  e.OnKeyDown('B');
  auto* brush = static_cast<TestBrush*>(e.GetBrush());
  e.OnKeyHeld(input::kKeyRight);
  e.OnKeyHeld(input::kKeyRight);
  EXPECT_EQ(brush->horizontal.size(), 2u);
  // Strength changes with the frame time: one update of half a second takes it from 1.0 to 0.9.
  // Twenty updates with Insert would add far more than is missing, so the result also tests the
  // upper limit.
  util::FrameTimer::Instance().m_FrameTime = 0.5f;
  e.OnKeyHeld(input::kKeyDelete);
  EXPECT_FLOAT_EQ(brush->m_Strength, 0.9f);
  for (int i = 0; i < 20; ++i) e.OnKeyHeld(input::kKeyInsert);
  EXPECT_FLOAT_EQ(brush->m_Strength, 1.0f) << "held within 0..1";
  // The wheel steps five at a time.
  e.OnMouseWheel(2, Vec2(0.5f, 0.5f));
  // Two wheel steps times five arrive as one horizontal step of 10.
  EXPECT_FLOAT_EQ(brush->horizontal.back(), 10.0f);
}

}  // namespace
