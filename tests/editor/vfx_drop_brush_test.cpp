// The drops brush over a background scene: presets from a collection file,
// the live preview, the three placing clicks and the modifier keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/background/bg_dropfx.h"
#include "engine/background/bg_scene.h"
#include "engine/editor/vfx_drop_brush.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/part2d/vfx_drops.h"
#include "engine/platform/window/window.h"
#include "tests/editor/editor_test_support.h"
#include "tests/platform/sdl_events.h"

namespace {

using editor::VFXDropBrush;
using math::Vec2;

// The third entry is a string and not a table, so three presets load: drip at 0, sparks at 1 and
// sand at 2.
constexpr const char* kPresets = R"lua(Collection = {
  { VFXName = "drip", From = { 0.5, 0.2 }, To = { 0.5, 0.6 }, WiggleZone = { 0.05, 0 }, Frequency = 0.8 },
  { VFXName = "sparks", From = { 0.3, 0.3 }, To = { 0.3, 0.7 }, Frequency = 0.3 },
  "not a preset",
  { VFXName = "sand", From = { 0.1, 0.1 }, To = { 0.1, 0.5 }, Frequency = 0.5 },
})lua";

// Builds the brush on an editor host over an empty scene and calls it directly. A small window
// exists only so that Shift and Ctrl can be held.
class VFXDropBrushTest : public editortest::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    File("presets.lua", kPresets);
    host = std::make_unique<editor::EditorMain>(&scene);
    // The modifiers are read from the window's key state.
    testutil::UseDummyVideo();
    // If this fails the test body is skipped but TearDown still runs, which is why Key() checks
    // that the window exists.
    ASSERT_TRUE(m_Window.Create("kl3 drops brush test", 0, 0, 200, 100, false)) << platform::Window::LastError();
    // Drops what creating the window queued, so later polls see the keys pushed by the test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Modifiers are let go while the window can still take events. The brush goes before the host it
  // was built on, because it removes its preview from the scene as it goes.
  void TearDown() override {
    Release(SDLK_LSHIFT);
    Release(SDLK_LCTRL);
    brush.reset();
    host.reset();
    m_Window.Destroy();
    EditorTest::TearDown();
  }
  VFXDropBrush& Make(const std::string& presets = "presets.lua") {
    brush = std::make_unique<VFXDropBrush>(host.get());
    brush->LoadSet(presets);
    return *brush;
  }
  void MoveTo(const Vec2& p) {
    // The brush reads the position from the host, so it has to be set before the move is
    // announced.
    host->m_Pointer = p;
    brush->OnMouseMove();
  }
  void Hold(SDL_Keycode key) { Key(key, true); }
  void Release(SDL_Keycode key) { Key(key, false); }
  void Key(SDL_Keycode key, bool down) {
    if (!m_Window.Exists()) return;
    testutil::PushKey(key, down);
    platform::WindowEvent ev;
    // Pushing an event does not change the key state by itself; the queue is polled until empty so
    // that the modifier counts.
    while (m_Window.PollEvent(ev)) {
    }
  }
  // Counts both lists, since an element changes from one to the other with its sort value.
  size_t Elements() const { return scene.GetBackElements().size() + scene.GetFrontElements().size(); }

  background::BGScene scene;
  std::unique_ptr<editor::EditorMain> host;
  std::unique_ptr<VFXDropBrush> brush;
  platform::Window m_Window;
};

TEST_F(VFXDropBrushTest, CycleStepsThroughThePresetsAndWraps) {
  VFXDropBrush& b = Make();
  ASSERT_EQ(b.GetPresetCount(), 3u) << "the entry that is no table is skipped";
  EXPECT_EQ(b.GetScene(), &scene);
  struct Case {
    int32_t step;
    int32_t selected;
    const char* name;
  };
  // From the first preset -1 wraps to 2, and +1 wraps back to 0. A step of 0 keeps the selection
  // but still has to leave one preview, not two.
  for (const Case& c : {Case{-1, 2, "sand"}, Case{1, 0, "drip"}, Case{1, 1, "sparks"}, Case{0, 1, "sparks"}}) {
    b.Cycle(c.step);
    EXPECT_EQ(b.m_Selected, c.selected) << c.step;
    ASSERT_NE(b.GetPreview(), nullptr);
    EXPECT_EQ(b.GetPreview()->m_Drops.m_Name, c.name);
    EXPECT_EQ(Elements(), 1u) << "the old preview went";
  }
  // Only the sign counts: from 1 it goes to 0, while five whole steps back would wrap to 2.
  b.OnHorizontalStep(-5.0f);  // the wheel
  EXPECT_EQ(b.m_Selected, 0);
}

TEST_F(VFXDropBrushTest, AFileThatDoesNotRunLeavesTheBrushIdle) {
  VFXDropBrush& b = Make("missing.lua");
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load VFXDrop collection missing.lua!"), 1);
  EXPECT_EQ(b.GetPresetCount(), 0u);
  // With no presets there is nothing to step through and no preview to move, so both calls must do
  // nothing.
  b.Cycle(1);
  b.LayerStep(1);
  EXPECT_EQ(b.GetPreview(), nullptr);
  EXPECT_EQ(Elements(), 0u);
  EXPECT_FALSE(b.OnRightClick(Vec2(0.5f, 0.5f)));
}

TEST_F(VFXDropBrushTest, ThreeClicksPlaceAnElementWithShiftAndCtrlShapingIt) {
  VFXDropBrush& b = Make();
  EXPECT_EQ(b.GetLabel(), "Place Drop Origin");
  MoveTo(Vec2(0.2f, 0.2f));
  // Until the origin is placed, the destination hangs 0.1 below the pointer: 0.2 + 0.1. The
  // preset's own distance of 0.4 is not used.
  EXPECT_FLOAT_EQ(b.m_To.y, 0.3f);
  b.OnLeftClick();
  EXPECT_EQ(b.m_Step, 1);
  EXPECT_EQ(b.GetLabel(), "Place Destination");
  // 0.3 right and 0.1 down with Shift: along x.
  Hold(SDLK_LSHIFT);
  MoveTo(Vec2(0.5f, 0.3f));
  EXPECT_FLOAT_EQ(b.m_To.x, 0.5f);
  EXPECT_FLOAT_EQ(b.m_To.y, 0.2f);
  MoveTo(Vec2(0.25f, 0.6f));
  EXPECT_FLOAT_EQ(b.m_To.x, 0.2f) << "mostly down: along y";
  Release(SDLK_LSHIFT);
  MoveTo(Vec2(0.5f, 0.3f));
  EXPECT_FLOAT_EQ(b.m_To.y, 0.3f);
  b.OnLeftClick();
  EXPECT_EQ(b.m_Step, 2);
  EXPECT_EQ(b.GetLabel(), std::string(VFXDropBrush::kStepLabels[2]));

  struct Case {
    bool ctrl, shift;
    float frequency, gravity;
  };
  // In the third step the pointer at (0.25, 0.4) gives frequency 0.25 and gravity 0.4. Ctrl
  // multiplies the first by 10 and Shift the second, each leaving the other alone.
  for (const Case& c : {Case{true, false, 2.5f, 0.4f}, Case{false, false, 0.25f, 0.4f}, Case{false, true, 0.25f, 4.0f}}) {
    if (c.ctrl) Hold(SDLK_LCTRL);
    if (c.shift) Hold(SDLK_LSHIFT);
    MoveTo(Vec2(0.25f, 0.4f));
    EXPECT_FLOAT_EQ(b.m_Frequency, c.frequency);
    EXPECT_FLOAT_EQ(b.m_Gravity, c.gravity);
    // Both are released on each pass, so the next case starts without modifiers.
    Release(SDLK_LCTRL);
    Release(SDLK_LSHIFT);
  }
  EXPECT_FLOAT_EQ(b.GetPreview()->m_Drops.m_Frequency, 0.25f) << "the preview follows";
  EXPECT_FLOAT_EQ(b.GetPreview()->m_Drops.m_Acceleration, 4.0f);
  // Kept before the click, because the third click leaves this element in the scene and
  // GetPreview() then returns a new one.
  background::BGDropFX* placed = b.GetPreview();
  b.OnLeftClick();
  EXPECT_EQ(b.m_Step, 0);
  EXPECT_NE(b.GetPreview(), placed);
  EXPECT_EQ(b.GetPreview()->m_Drops.m_Name, "drip") << "a new preview of the same preset";
  EXPECT_EQ(Elements(), 2u);
  // The placed element keeps the clicked points, not those of the preset, whose x is 0.5 at both
  // ends.
  EXPECT_FLOAT_EQ(placed->m_Drops.m_From.x, 0.2f);
  EXPECT_FLOAT_EQ(placed->m_Drops.m_To.x, 0.5f);
}

TEST_F(VFXDropBrushTest, DeletingUnderThePointerSparesThePreviewAndLayersResort) {
  VFXDropBrush& b = Make();
  // Places a drop from (0.6, 0.2) to (0.6, 0.6); the third click only sets frequency and gravity.
  MoveTo(Vec2(0.6f, 0.2f));
  b.OnLeftClick();
  MoveTo(Vec2(0.6f, 0.6f));
  b.OnLeftClick();
  MoveTo(Vec2(0.5f, 0.5f));
  b.OnLeftClick();
  ASSERT_EQ(Elements(), 2u);
  // The new preview lies over the placed one there; only the placed one goes.
  MoveTo(Vec2(0.6f, 0.4f));
  // The preview now runs from 0.4 to 0.5 at x 0.6, so the point at 0.45 hits both elements, and
  // the right click has to pass over the preview.
  EXPECT_TRUE(b.GetPreview()->Contains(Vec2(0.6f, 0.45f)));
  EXPECT_FALSE(b.OnRightClick(Vec2(0.95f, 0.95f)));
  EXPECT_TRUE(b.OnRightClick(Vec2(0.6f, 0.45f)));
  EXPECT_EQ(Elements(), 1u);
  EXPECT_EQ(scene.GetFrontElements().front(), b.GetPreview());

  b.OnVerticalStep(-1);  // Up
  EXPECT_FLOAT_EQ(b.GetPreview()->m_Sort, 2.0f);
  // PageDown takes 10 off the layer: 2 becomes -8, and the sign decides which of the scene's lists
  // holds the element.
  EXPECT_TRUE(b.OnKey(input::kKeyPageDown));
  EXPECT_FLOAT_EQ(b.m_Layer, -8.0f);
  ASSERT_EQ(scene.GetBackElements().size(), 1u) << "below 0 the scene moves it to the back";
  EXPECT_EQ(scene.GetBackElements().front(), b.GetPreview());
  brush.reset();
  EXPECT_EQ(Elements(), 0u) << "the brush takes its preview along";
}

}  // namespace
