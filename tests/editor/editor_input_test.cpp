// The pointer's grid snap, the plug-in that sees input first, and what an
// open selection list takes away from the editor.

#include <gtest/gtest.h>

#include "engine/editor/base/editor_plugin.h"
#include "engine/editor/base/ui_selection.h"
#include "engine/editor/editor_textselect.h"
#include "engine/input/key_codes.h"
#include "tests/editor/editor_test_support.h"

namespace {

using editortest::EditorTest;
using editortest::TestBrush;
using math::Vec2;

TEST_F(EditorTest, TheGridSnapsThePointerTowardZero) {
  editor::EditorMain& e = Open();
  // 10 pixels of the 1000 x 500 screen.
  EXPECT_FLOAT_EQ(e.m_GridCell.x, 0.01f);
  // The cell is square in pixels, not in screen units: 10 / 1000 is 0.01 across and 10 / 500 is
  // 0.02 down.
  EXPECT_FLOAT_EQ(e.m_GridCell.y, 0.02f);
  struct SnapCase {
    float x, y, snappedX, snappedY;
  };
  e.OnKeyDown('G');
  ASSERT_TRUE(e.m_SnapToGrid);
  // 0.025 is 2.5 cells and snaps to 2, giving 0.02. The negative case tells truncation from
  // flooring: -2.5 cells must become -2, where a floor would give -3 and so -0.03.
  for (const SnapCase& c : {SnapCase{0.025f, 0.05f, 0.02f, 0.04f}, SnapCase{-0.025f, -0.05f, -0.02f, -0.04f},
                            SnapCase{0.031f, 0.0f, 0.03f, 0.0f}}) {
    e.OnMouseMove(Vec2(), Vec2(c.x, c.y));
    EXPECT_NEAR(e.GetPointer().x, c.snappedX, 1e-6f) << c.x;
    EXPECT_NEAR(e.GetPointer().y, c.snappedY, 1e-6f) << c.y;
  }
  // The grid is laid in the object's units from its origin.
  e.m_GridOrigin = Vec2(0.005f, 0.0f);
  // Measured from the origin, 0.027 - 0.005 is 2.2 cells; two whole cells plus the origin give
  // 0.025.
  e.OnMousePress(0, Vec2(0.027f, 0.0f));
  EXPECT_NEAR(e.GetPointer().x, 0.025f, 1e-6f);
  e.OnKeyDown('G');
  // Slightly off the press position, so the check also shows that a release moves the pointer.
  e.OnMouseRelease(0, Vec2(0.0271f, 0.0f));
  EXPECT_FLOAT_EQ(e.GetPointer().x, 0.0271f) << "off again";
}

// Writes its calls to a log owned by the test, which must outlive the plug-in because the
// destructor writes to it too.
struct TestPlugin : editor::EditorPlugin {
  explicit TestPlugin(editor::GameBase* game, std::vector<std::string>* log) : EditorPlugin(game), m_Log(log) {}
  ~TestPlugin() override { m_Log->push_back("deleted"); }
  bool OnKeyDown(int32_t key) override {
    m_Log->push_back("key " + std::to_string(key));
    return true;
  }
  void OnMousePress(int32_t, const Vec2&) override { m_Log->push_back("press"); }
  void OnAttached() override { m_Log->push_back("attached"); }
  void Activate() override { m_Log->push_back("activate"); }
  void OnClose() override { m_Log->push_back("close"); }
  bool ConsumesInput() const override { return consumes; }
  std::vector<std::string>* m_Log;
  bool consumes = true;
};

TEST_F(EditorTest, APlugInSeesInputFirstAndItsPendingCloseAppliesAtTheNextTick) {
  editor::EditorMain& e = Open();
  e.RegisterBrush("Paint", 'B', &editortest::MakeTestBrush);
  std::vector<std::string> log;
  // The editor deletes the plug-in when it closes, so this pointer must not be used after the Tick
  // below.
  auto* plugin = new TestPlugin(&game, &log);
  e.AttachPlugin(plugin);
  EXPECT_EQ(log, (std::vector<std::string>{"attached", "activate"}));

  EXPECT_TRUE(e.OnKeyDown('B'));
  EXPECT_EQ(e.GetBrush(), nullptr) << "the plug-in took the key";
  e.OnMousePress(0, Vec2(0.5f, 0.5f));
  // The plug-in's OnKeyDown still returns true; it is ConsumesInput that decides whether the
  // editor sees the key as well.
  plugin->consumes = false;
  EXPECT_TRUE(e.OnKeyDown('B'));
  EXPECT_NE(e.GetBrush(), nullptr) << "passed on";

  e.ClosePlugin(false);
  EXPECT_TRUE(plugin->m_ClosePending);
  EXPECT_EQ(e.GetPlugin(), plugin) << "only marked";
  e.Tick(0.016f);
  EXPECT_EQ(e.GetPlugin(), nullptr);
  // 66 is the code of 'B', logged both times because the plug-in is asked first even when it does
  // not consume. OnClose runs before the deletion.
  EXPECT_EQ(log, (std::vector<std::string>{"attached", "activate", "key 66", "press", "key 66", "close", "deleted"}));
}

TEST_F(EditorTest, WhileAListIsOpenTheEditorDrawsNothingOfItsOwnAndTheWheelScrollsTheList) {
  // One named row is enough here: the test looks at the scroll offset and not at what the rows
  // show.
  File("framework/editor_selection.ui", R"(Panel = { Name = "editor_selection", Size = { 0.3, 0.8 }, Children = {
    { Name = "Entry1", Size = { 0.2, 0.03 } } } })");
  editor::EditorMain& e = Open();
  e.RegisterBrush("Paint", 'B', &editortest::MakeTestBrush);
  e.OnKeyDown('B');
  auto* brush = static_cast<TestBrush*>(e.GetBrush());
  e.Render(Vec2(), 1.0f);
  EXPECT_EQ(brush->renders, 1);
  EXPECT_TRUE(e.ShowsDebugOverlay());

  editor::TextSelect* list = e.OpenTextSelection(brush, "Pick");
  std::vector<std::string> names;
  // More entries than the list has rows, since a shorter list would not scroll at all.
  for (int i = 0; i < 25; ++i) names.push_back("n" + std::to_string(i));
  list->SetEntries(names, false);
  ASSERT_TRUE(e.IsSelectionPanelShown());
  e.Render(Vec2(), 1.0f);
  EXPECT_EQ(brush->renders, 1) << "nothing drawn";
  EXPECT_FALSE(e.ShowsDebugOverlay());

  // A wheel movement of -2 takes the list forward by one entry, not two.
  e.OnMouseWheel(-2, Vec2(0.5f, 0.5f));
  EXPECT_EQ(list->GetScroll(), 1);
  EXPECT_TRUE(brush->horizontal.empty()) << "the wheel went to the list";
  // A click beside the list does not reach the brush while it shows.
  e.OnMouseRelease(0, Vec2(0.9f, 0.9f));
  EXPECT_EQ(brush->leftClicks, 0);

  // V hides it, and the next tick lets it go.
  e.OnKeyDown('V');
  e.Tick(0.016f);
  EXPECT_EQ(e.GetSelection(), nullptr);
  // Hiding the list with V leaves the brush in place, so it draws again.
  e.Render(Vec2(), 1.0f);
  EXPECT_EQ(brush->renders, 2);
}

}  // namespace
