// The snow entry's editor: the layer brush's keys and panel and the wind
// brush, driven through the entry's editor toggle with synthetic keys, typed
// text and pointer events. Cases save the entry with F9 and read it back.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/cutscene/vfx_snow_layer.h"
#include "engine/editor/snow_editor.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_slider.h"
#include "engine/vfx/vfx_snow.h"
#include "tests/editor/video_editor_test_support.h"

namespace {

using cutscene::SnowEditLayerBrush;
using cutscene::VFXSnowLayer;
using math::Vec2;

// The two layers differ in count and range, so a check can tell which one a key or slider touched:
// 60 parts at 0.3 to 0.5, then 25 parts at 0.7 to 1. Speed belongs to the snow as a whole, and the
// range test also reads it back from layer 0.
constexpr const char* kTwoLayers =
    "SnowVFX = { Speed = 0.6, PreInit = 1, WindDir = { 0.1, 0 }, WindRand = 0.1, Layers = {\n"
    "  { Max = 60, Texture = 'effects/flake.png', Distance = { 0.3, 0.5 } },\n"
    "  { Max = 25, Texture = 'effects/flake.png', Distance = { 0.7, 1 } },\n"
    "} }\n";
constexpr const char* kNoLayers = "SnowVFX = { Speed = 0.5, PreInit = 0, WindDir = { 0, 0 }, Layers = { } }\n";

// Opens a snow entry with its editor on, then works through the live brush and its panel. The
// accessors look the snow, the brush and the widgets up again on each call, so they follow a brush
// change made by a key.
class SnowEditorTest : public editortest::EntryEditorTest {
 protected:
  void SetUp() override {
    EntryEditorTest::SetUp();
    cutscene::InstallSnowEditor();
    Solid("effects/flake.png", 4, 4);
  }
  // The base closes down first, while the factory is still set. The factory is static, so it is
  // cleared here or the next test would inherit it.
  void TearDown() override {
    EntryEditorTest::TearDown();
    VFXSnowLayer::SetEditorFactory(nullptr);
  }
  editor::EditorMain* EditorOf(cutscene::VFXEntry& e) const override {
    return static_cast<VFXSnowLayer&>(e).GetEditor();
  }
  // Ends with a press of 1, so the layer brush is active when the test begins. A test of another
  // brush presses its key after this.
  VFXSnowLayer* OpenSnow(const char* text) {
    VFXSnowLayer* s = OpenEntry<VFXSnowLayer>("cutscenes/snow.lua", text);
    Tap(SDLK_1);
    return s;
  }
  vfx::VFXSnow& Snow() const { return *static_cast<VFXSnowLayer*>(entry.get())->GetSnow(); }
  // Null when another kind of brush is active. Widget() and LayerCount() dereference the result
  // unchecked, so they need the layer brush.
  SnowEditLayerBrush* Brush() const { return dynamic_cast<SnowEditLayerBrush*>(Editor()->GetBrush()); }
  template <typename W>
  W* Widget(const char* name) const {
    // A missing name and a widget of another type both come back as null.
    return dynamic_cast<W*>(Brush()->GetPanel()->GetPanel()->FindChildByName(name));
  }
  std::string LayerCount() const { return Widget<ui::UIWidget>("WIDGET_LAYERC")->GetText(); }
  // The value is set before the event is fired by hand, so the handler finds the new one. A failed
  // ASSERT leaves only this helper, and the test goes on.
  static void Slide(ui::UISlider* slider, float value) {
    ASSERT_NE(slider, nullptr);
    slider->SetValue(value);
    slider->FireEvent(ui::eWidgetEvent::SliderChange);
  }
};

TEST_F(SnowEditorTest, TheLayerKeysWalkAddAndDeleteLayersWithinTheList) {
  OpenSnow(kTwoLayers);
  ASSERT_NE(Brush(), nullptr);
  EXPECT_EQ(LayerCount(), "1/2");
  EXPECT_EQ(Widget<ui::UIWidget>("WIDGET_PARTC")->GetText(), "60");
  // One press more than it takes to show the stop: 0 to 1, then two presses that change nothing.
  for (int i = 0; i < 3; ++i) Tap(SDLK_DOWN);
  EXPECT_EQ(Brush()->GetIndex(), 1) << "Down past the last stays on it";
  EXPECT_EQ(LayerCount(), "2/2");
  Tap(SDLK_UP);
  Tap(SDLK_UP);
  EXPECT_EQ(Brush()->GetIndex(), 0);
  // The new layer goes to the end and becomes the current one, hence 3/3.
  Tap(SDLK_n);
  EXPECT_EQ(LayerCount(), "3/3");
  EXPECT_EQ(Snow().m_Parts.back()->m_ImageName, "spr_snow_001");
  EXPECT_EQ(Snow().m_Parts.back()->GetCapacity(), 100);
  Brush()->m_Texture.clear();
  Tap(SDLK_n);
  EXPECT_EQ(Snow().m_Parts.size(), 3u) << "no texture: no layer";
  EXPECT_EQ(Brush()->GetIndex(), 2);
  // Up goes from index 2 to 1, and Delete removes the layer of 25 parts. The added layer moves
  // down into index 1, so the label reads 2/2.
  Tap(SDLK_UP);
  Tap(SDLK_DELETE);
  EXPECT_EQ(LayerCount(), "2/2");

  std::unique_ptr<VFXSnowLayer> saved = SaveAndReload<VFXSnowLayer>();
  ASSERT_EQ(saved->GetSnow()->m_Parts.size(), 2u);
  EXPECT_EQ(saved->GetSnow()->m_Parts[0]->GetCapacity(), 60);
  EXPECT_EQ(saved->GetSnow()->m_Parts[1]->m_ImageName, "spr_snow_001");
}

TEST_F(SnowEditorTest, DeleteAndNewWithoutLayersLeaveTheSnowAlone) {
  OpenSnow(kNoLayers);
  EXPECT_EQ(LayerCount(), "0/0");
  Tap(SDLK_DELETE);
  EXPECT_TRUE(Snow().m_Parts.empty());
  Brush()->m_Texture.clear();
  Tap(SDLK_n);
  EXPECT_TRUE(Snow().m_Parts.empty());
  EXPECT_EQ(Brush()->GetIndex(), 0);
  // The panel's layer entries do nothing without a layer.
  Slide(Widget<ui::UISlider>("m_pSliderX"), 0.5f);
  TypeInto(Widget<ui::UIWidget>("WIDGET_PARTC"), "40");
  std::unique_ptr<VFXSnowLayer> saved = SaveAndReload<VFXSnowLayer>();
  // An empty layer list after the reload would not prove by itself that anything was written, so
  // the file's text is checked too.
  EXPECT_NE(Slurp(m_Dir / "saved.lua").find("SnowVFX"), std::string::npos) << "F9 wrote the file";
  EXPECT_TRUE(saved->GetSnow()->m_Parts.empty());
}

TEST_F(SnowEditorTest, RangeSpeedAndCountSlidersChangeOnlyTheCurrentLayer) {
  OpenSnow(kTwoLayers);
  // The sliders run from 0 to 1 over sizes 0.3 to 1, as 0.3 + 0.7 * value: 0 gives 0.3, 0.5 gives
  // 0.65 and 1 gives 1.
  Slide(Widget<ui::UISlider>("m_pSliderX"), 0.0f);
  Slide(Widget<ui::UISlider>("m_pSliderY"), 0.0f);
  EXPECT_FLOAT_EQ(Snow().m_Parts[0]->GetSizeRange().x, 0.3f);
  EXPECT_FLOAT_EQ(Snow().m_Parts[0]->GetSizeRange().y, 0.3f);
  Slide(Widget<ui::UISlider>("m_pSliderX"), 1.0f);
  Slide(Widget<ui::UISlider>("m_pSliderY"), 0.5f);
  EXPECT_NEAR(Snow().m_Parts[0]->GetSizeRange().x, 0.65f, 1e-5f) << "crossed sliders: in order";
  EXPECT_NEAR(Snow().m_Parts[0]->GetSizeRange().y, 1.0f, 1e-5f);

  Tap(SDLK_DOWN);
  Slide(Widget<ui::UISlider>("m_pSpeedSlider"), 0.25f);
  EXPECT_FLOAT_EQ(Snow().m_Parts[1]->m_Speed, 0.25f);
  EXPECT_FLOAT_EQ(Snow().m_Parts[0]->m_Speed, 0.6f);
  EXPECT_FLOAT_EQ(Snow().m_Speed, 0.6f);
  Tap(SDLK_UP);
  EXPECT_FLOAT_EQ(Widget<ui::UISlider>("m_pSpeedSlider")->GetValue(true), 0.6f) << "the snow's stored speed again";

  // Zero, a negative number and text that is no number leave the 60 parts as they were.
  for (const char* ignored : {"0", "-5", "abc"}) {
    TypeInto(Widget<ui::UIWidget>("WIDGET_PARTC"), ignored);
    EXPECT_EQ(Snow().m_Parts[0]->GetCapacity(), 60) << ignored;
  }
  TypeInto(Widget<ui::UIWidget>("WIDGET_PARTC"), "42");
  EXPECT_EQ(Snow().m_Parts[0]->GetCapacity(), 42);
  Click(Widget<ui::UICheckBox>("m_pPreInit"));
  EXPECT_FALSE(Snow().m_Running);

  std::unique_ptr<VFXSnowLayer> saved = SaveAndReload<VFXSnowLayer>();
  const vfx::VFXSnow& s = *saved->GetSnow();
  ASSERT_EQ(s.m_Parts.size(), 2u);
  EXPECT_EQ(s.m_Parts[0]->GetCapacity(), 42);
  EXPECT_NEAR(s.m_Parts[0]->GetSizeRange().x, 0.65f, 1e-5f);
  EXPECT_FALSE(s.m_Running);
  EXPECT_FLOAT_EQ(s.m_Speed, 0.6f);
}

TEST_F(SnowEditorTest, TheWindBrushTakesTheDirectionFromThePointerAndTheSpreadWhileHeld) {
  OpenSnow(kTwoLayers);
  Tap(SDLK_2);
  MoveTo(Vec2(0.5f, 0.3f));
  Frame();
  // A reference to the live wind, so the checks after the press see its new values.
  const vfx::VFXSnowWind& wind = Snow().m_Wind;
  EXPECT_NEAR(wind.m_BaseDirection.x, 0.0f, 1e-5f);
  EXPECT_LT(wind.m_BaseDirection.y, 0.0f) << "up from the centre";
  // Held left button: the angle from the wind to the pointer becomes the spread.
  MoveTo(Vec2(0.7f, 0.5f));
  // The wind points up and the pointer now lies right of the centre, 90 degrees away: 90 * 0.01745
  // is about 1.5705 radians.
  entry->OnMousePress(0, Vec2(0.7f, 0.5f));
  Frame();
  EXPECT_NEAR(wind.m_Spread, 90.0f * 0.01745f, 1e-3f);
  EXPECT_FLOAT_EQ(wind.m_Timer.m_Remaining, -1.0f);
  entry->OnMouseRelease(0, Vec2(0.7f, 0.5f));
  std::unique_ptr<VFXSnowLayer> saved = SaveAndReload<VFXSnowLayer>();
  EXPECT_NEAR(saved->GetSnow()->m_Wind.m_Spread, 90.0f * 0.01745f, 1e-3f);
  // The pointer ended to the right, yet the saved wind still points up: the held button changed
  // the spread and left the direction.
  EXPECT_LT(saved->GetSnow()->m_Wind.m_BaseDirection.y, 0.0f);
}

}  // namespace
