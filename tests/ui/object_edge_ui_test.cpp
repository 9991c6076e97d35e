#include "engine/ui/ui_object_edge.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/graphics.h"
#include "engine/ui/ui_sprite.h"
#include "tests/ui/widget_test_support.h"

namespace {

using math::Vec2;

// A 1024 x 512 screen and a 32 x 32 picture: probes of 4 pixels are exact
// binary fractions, so the outline of the picture's opaque L can be listed.
class UIObjectEdgeTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Graphics::SetScreenSize(1024, 512);
    // Opaque: the left 10 columns and the bottom 10 rows.
    Picture("ell.png", 32, 32, [](uint32_t x, uint32_t y) { return x < 10 || y >= 22 ? 0xFF20A040u : 0u; }, true);
  }

  static std::vector<Vec2> ExpectedEll() {
    std::vector<Vec2> points;
    for (int n = 0; n < 8; ++n) points.emplace_back(0.0f, n / 128.0f);             // down the left side
    for (int k = 0; k < 7; ++k) points.emplace_back(k / 256.0f, 7 / 128.0f);       // along the bottom
    for (int n = 7; n >= 5; --n) points.emplace_back(7 / 256.0f, n / 128.0f);      // up the bar's end
    for (int n = 4; n >= 0; --n) points.emplace_back(1 / 256.0f, n / 128.0f);      // up the upright
    points.emplace_back(0.0f, 0.0f);                                               // over its top
    return points;
  }

  static void ExpectPoints(const math::ObjectEdge& edge, const std::vector<Vec2>& expected, const char* what) {
    ASSERT_EQ(edge.m_Points.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_FLOAT_EQ(edge.m_Points[i].x, expected[i].x) << what << " " << i;
      EXPECT_FLOAT_EQ(edge.m_Points[i].y, expected[i].y) << what << " " << i;
    }
  }
};

TEST_F(UIObjectEdgeTest, WidgetAndSpriteFollowTheOpaquePixels) {
  const Vec2 at(0.5f, 0.5f), size(1 / 32.0f, 1 / 16.0f);  // the picture's own size
  ui::UIWidget* w = Make(nullptr, "ell", at, size);
  ASSERT_TRUE(w->SetImage(0, "ell.png"));
  ASSERT_FALSE(w->m_UseMask);
  w->Render(false);  // a drawn frame places the widget's images, which its masked hit test reads
  ui::UIObjectEdge fromWidget;
  fromWidget.GenerateForWidget(w, 4.0f, 0.0f, false, math::ObjectEdge::kScan);
  EXPECT_TRUE(w->m_UseMask);  // switched on and left on
  ExpectPoints(fromWidget, ExpectedEll(), "widget");

  ui::UISprite sprite;
  ASSERT_TRUE(sprite.Set("ell.png", Vec2(0, 0), Vec2(1, 1), false));
  sprite.Setup(at, size, 0.0f, 0xFFFFFFFFu);
  ASSERT_EQ(sprite.GetAlphaMask(), nullptr);
  ui::UIObjectEdge fromSprite;
  fromSprite.GenerateForSprite(&sprite, 4.0f, 0.0f, false, math::ObjectEdge::kScan);
  EXPECT_NE(sprite.GetAlphaMask(), nullptr);
  ExpectPoints(fromSprite, ExpectedEll(), "sprite");
  // A second run restores the mask it has and gives the same outline.
  fromSprite.GenerateForSprite(&sprite, 4.0f, 0.0f, false, math::ObjectEdge::kScan);
  ExpectPoints(fromSprite, ExpectedEll(), "sprite again");
}

TEST_F(UIObjectEdgeTest, WidgetWithoutMaskIsItsRectangle) {
  ui::UIWidget* w = Make(nullptr, "box", Vec2(0.5f, 0.5f), Vec2(1 / 32.0f, 1 / 16.0f));
  ui::UIObjectEdge edge;
  edge.GenerateForWidget(w, 4.0f, 0.0f, false, math::ObjectEdge::kScan);
  // No image to mask: every probe inside, the right side on the far edge.
  EXPECT_FLOAT_EQ(edge.m_Max.x, 1 / 32.0f);
  EXPECT_FLOAT_EQ(edge.m_Max.y, 1 / 16.0f);
  EXPECT_FLOAT_EQ(edge.m_Min.x, 0.0f);
}

}  // namespace
