// Placing widgets by their snap modes, clamping them into a rectangle, and
// fitting their text to them or them to their text, with the fixed-size font
// (10 pixels a letter) on a 1000 x 500 screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/ui/widget_test_support.h"

namespace {

using math::Vec2;
using ui::eWidgetEvent;
using ui::UIWidget;

class WidgetPlacementTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Manager().m_VisibleArea = [](Vec2* min, Vec2* max) {
      *min = Vec2(0.1f, 0.05f);
      *max = Vec2(0.9f, 0.95f);
    };
  }
  // The width the font gives a text in a box at scale 1.
  float Measured(const std::u16string& text, Vec2 box = Vec2(1, 1)) {
    Vec2 topLeft(0, 0), size(0, 0);
    m_Font.GetTextSizeW(text, box, &topLeft, &size, 0x2040, nullptr);
    return size.x;
  }
};

TEST_F(WidgetPlacementTest, SnapModesPlaceTheWidgetInItsArea) {
  const Vec2 area0(0.2f, 0.1f), area1(0.8f, 0.9f), offset(0.05f, 0.02f);
  const struct {
    int32_t h, v;
    Vec2 position, size;
    bool placed;
  } cases[] = {
      {0, 0, {0.3f, 0.3f}, {0.2f, 0.1f}, false},
      {1, 0, {0.2f, 0.3f}, {0.2f, 0.1f}, true},   // left ignores the offset
      {2, 0, {0.45f, 0.3f}, {0.2f, 0.1f}, true},  // centre adds it
      {3, 0, {0.6f, 0.3f}, {0.2f, 0.1f}, true},
      {4, 0, {0.2f, 0.3f}, {0.6f, 0.1f}, true},
      {5, 0, {0.1f, 0.3f}, {0.8f, 0.1f}, true},   // the visible area
      {0, 1, {0.3f, 0.1f}, {0.2f, 0.1f}, true},
      {0, 2, {0.3f, 0.47f}, {0.2f, 0.1f}, true},
      {0, 3, {0.3f, 0.8f}, {0.2f, 0.1f}, true},
      {0, 4, {0.3f, 0.1f}, {0.2f, 0.8f}, true},
      {3, 5, {0.7f, 0.05f}, {0.2f, 0.9f}, true},  // full takes the visible area on both axes
      {7, 9, {0.3f, 0.3f}, {0.2f, 0.1f}, false},
  };
  for (const auto& c : cases) {
    UIWidget* w = Make(nullptr, "w", Vec2(0.3f, 0.3f), Vec2(0.2f, 0.1f));
    w->SetEventHandler(eWidgetEvent::Placed, m_Log.Handler());
    w->m_SnapH = c.h;
    w->m_SnapV = c.v;
    m_Log.lines.clear();
    w->Layout(area0, area1, true, offset);
    EXPECT_NEAR(w->GetPosition().x, c.position.x, 1e-6f) << c.h << "/" << c.v;
    EXPECT_NEAR(w->GetPosition().y, c.position.y, 1e-6f) << c.h << "/" << c.v;
    EXPECT_NEAR(w->GetSize().x, c.size.x, 1e-6f) << c.h << "/" << c.v;
    EXPECT_NEAR(w->GetSize().y, c.size.y, 1e-6f) << c.h << "/" << c.v;
    EXPECT_EQ(m_Log.lines.size(), c.placed ? 1u : 0u) << c.h << "/" << c.v;
  }
}

TEST_F(WidgetPlacementTest, ExpandGrowsEvenlyOverTheScreenFromTheImage) {
  UIWidget* w = Make(nullptr, "w", Vec2(0.3f, 0.3f), Vec2(0.5f, 0.25f));
  w->m_SnapH = 6;
  w->Layout(Vec2(0, 0), Vec2(1, 1), false, Vec2(0, 0));
  EXPECT_FLOAT_EQ(w->GetSize().x, 2.0f);
  EXPECT_FLOAT_EQ(w->GetSize().y, 1.0f);
  EXPECT_FLOAT_EQ(w->GetPosition().x, -0.5f);
  EXPECT_FLOAT_EQ(w->GetPosition().y, 0.0f);
  UIWidget* square = Make(nullptr, "square", Vec2(0.3f, 0.3f), Vec2(0.4f, 0.4f));
  square->m_SnapV = 6;
  square->Layout(Vec2(0, 0), Vec2(1, 1), false, Vec2(0, 0));
  EXPECT_FLOAT_EQ(square->GetSize().x, 0.4f);
  EXPECT_FLOAT_EQ(square->GetPosition().x, 0.3f);
  // An image of 250 x 250 pixels is 0.25 x 0.5 of this screen: taken as the
  // size, then grown by the larger factor until it covers the screen.
  UIWidget* pic = Make(nullptr, "pic", Vec2(0, 0), Vec2(0.1f, 0.1f));
  pic->m_SnapH = 6;
  pic->SetImage(0, Solid("square.png", 250, 250));
  EXPECT_FLOAT_EQ(pic->GetSize().x, 1.0f);
  EXPECT_FLOAT_EQ(pic->GetSize().y, 2.0f);
  EXPECT_FLOAT_EQ(pic->GetPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(pic->GetPosition().y, -0.5f);
}

TEST_F(WidgetPlacementTest, FloatingWidgetsAndChildrenAreas) {
  UIWidget* parent = Make(nullptr, "parent", Vec2(0.2f, 0.2f), Vec2(0.3f, 0.3f));
  UIWidget* fill = Make(parent, "fill", Vec2(0, 0), Vec2(0.1f, 0.1f));
  UIWidget* floater = Make(parent, "floater", Vec2(0, 0), Vec2(0.1f, 0.1f));
  fill->m_SnapH = fill->m_SnapV = 4;
  floater->m_Floating = true;
  floater->m_SnapH = 1;
  parent->Layout(Vec2(0, 0), Vec2(0.4f, 1), true, Vec2(0, 0));
  EXPECT_FLOAT_EQ(fill->GetPosition().x, 0.2f);
  EXPECT_FLOAT_EQ(fill->GetSize().x, 0.2f);  // clipped by the parent's area
  EXPECT_FLOAT_EQ(fill->GetSize().y, 0.3f);
  EXPECT_FLOAT_EQ(floater->GetPosition().x, 0.1f);  // the visible area's edge, not the parent's
  parent->m_MoverAttached = true;
  parent->Layout(Vec2(0, 0), Vec2(0.4f, 1), true, Vec2(0, 0));
  EXPECT_FLOAT_EQ(fill->GetSize().x, 0.3f);  // the parent's own rectangle
  EXPECT_TRUE(fill->m_MoverAttached);

  // A fill changes the size through SetSize: the render cache goes.
  UseCountingPool();
  fill->SetCached(true);
  fill->Tick(0.016f);
  ASSERT_NE(fill->GetRenderCache(), nullptr);
  fill->Layout(Vec2(0, 0), Vec2(0.9f, 0.9f), false, Vec2(0, 0));
  EXPECT_EQ(fill->GetRenderCache(), nullptr);
}

TEST_F(WidgetPlacementTest, ClampIntoRectMovesOnlyWhatSticksOut) {
  const struct {
    Vec2 position, size, expected;
    bool moved;
  } cases[] = {
      {{0.9f, 0.5f}, {0.2f, 0.1f}, {0.8f, 0.5f}, true},
      {{0.4f, 0.4f}, {0.2f, 0.1f}, {0.4f, 0.4f}, false},
      {{-0.1f, 0.95f}, {0.2f, 0.1f}, {0.0f, 0.9f}, true},
      {{0.5f, 0.0f}, {1.5f, 0.1f}, {-0.5f, 0.0f}, true},  // sticking out on the right: its right edge goes to max
      {{-0.3f, 0.0f}, {1.5f, 0.1f}, {0.0f, 0.0f}, true},
  };
  for (const auto& c : cases) {
    UIWidget* w = Make(nullptr, "w", c.position, c.size);
    w->SetEventHandler(eWidgetEvent::Placed, m_Log.Handler());
    m_Log.lines.clear();
    EXPECT_EQ(w->ClampIntoRect(Vec2(0, 0), Vec2(1, 1)), c.moved);
    EXPECT_NEAR(w->GetPosition().x, c.expected.x, 1e-6f);
    EXPECT_NEAR(w->GetPosition().y, c.expected.y, 1e-6f);
    EXPECT_EQ(m_Log.lines.size(), c.moved ? 1u : 0u);
  }
  UIWidget* w = Make(nullptr, "screen", Vec2(0.85f, 0.0f), Vec2(0.1f, 0.1f));
  w->FitToScreen();
  EXPECT_FLOAT_EQ(w->GetPosition().x, 0.8f);
  EXPECT_FLOAT_EQ(w->GetPosition().y, 0.05f);
}

TEST_F(WidgetPlacementTest, AutoFitTextShrinksTheScaleWithinItsBounds) {
  const std::u16string fits = u"ABCD";
  const std::u16string wide = u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL";
  const std::u16string wider = wide + wide + wide;
  UIWidget* label = Make(nullptr, "label", Vec2(0.1f, 0.1f), Vec2(0.2f, 0.1f));
  label->m_AutofitMode = 1;
  label->SetTextW(fits);
  EXPECT_FLOAT_EQ(label->GetTextScale(), 1.0f);  // a text that fits keeps its scale
  label->SetTextW(wide);
  const float expected = 0.19f / (Measured(wide) + 0.005f);
  EXPECT_NEAR(label->GetTextScale(), expected, 1e-4f);
  EXPECT_GT(expected, 0.3f);
  label->SetTextW(wider);
  EXPECT_FLOAT_EQ(label->GetTextScale(), 0.3f);  // raised to 0.3 of the base scale
  EXPECT_NEAR(label->AutoFitText(true, 0.0f, -1.0f), 0.19f / (Measured(wider) + 0.005f), 1e-4f);

  // Several lines: too tall, the scale goes with the root of the height ratio.
  UIWidget* box = Make(nullptr, "box", Vec2(0.1f, 0.1f), Vec2(0.3f, 0.05f));
  box->SetText("AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB");
  Vec2 topLeft(0, 0), size(0, 0);
  m_Font.GetTextSizeW(box->m_Text.GetSourceText(), Vec2(0.29f, 0.05f), &topLeft, &size, 0x2040, nullptr);
  ASSERT_GT(size.y, 0.05f);
  EXPECT_NEAR(box->AutoFitText(false, 0.0f, 0.0f), std::sqrt(0.05f / size.y), 1e-4f);

  // Storing the layout takes the current scale as the base.
  label->m_AutofitMode = 0;
  label->SetFontScale(0.8f);
  label->StoreLayout();
  EXPECT_FLOAT_EQ(label->m_BaseFontScale, 0.8f);
  EXPECT_FLOAT_EQ(label->m_LayoutSize.x, 0.2f);
  EXPECT_FLOAT_EQ(label->m_LayoutPos.x, 0.1f);
}

TEST_F(WidgetPlacementTest, FitSizeToTextTakesTheTextWithItsMargin) {
  const struct {
    bool vertical;
    float margin;
    bool additive;
  } cases[] = {{false, 0.0f, true}, {false, 0.02f, true}, {false, 1.5f, false}, {true, 0.01f, true}};
  for (const auto& c : cases) {
    UIWidget* w = Make(nullptr, "w", Vec2(0.1f, 0.1f), Vec2(0.5f, 0.3f));
    w->SetText("ABCDEF");
    w->FitSizeToText(c.vertical, c.margin, c.additive);
    const float text = c.vertical ? w->m_Text.m_TextSize.y : Measured(u"ABCDEF");
    const float fitted = text + 0.01f;
    const float expected = c.additive ? fitted + c.margin : fitted * c.margin;
    EXPECT_NEAR(c.vertical ? w->GetSize().y : w->GetSize().x, expected, 1e-4f) << c.vertical << c.margin;
    EXPECT_FLOAT_EQ(c.vertical ? w->GetSize().x : w->GetSize().y, c.vertical ? 0.5f : 0.3f);
  }
  UIWidget* empty = Make(nullptr, "empty", Vec2(0.1f, 0.1f), Vec2(0.5f, 0.3f));
  empty->FitSizeToText(false, 0.1f, true);
  EXPECT_FLOAT_EQ(empty->GetSize().x, 0.5f);
}

}  // namespace
