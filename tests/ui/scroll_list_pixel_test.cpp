// A scroll list drawn on the GL device and read back, scrolled half a cell:
// the top cell shows only its lower half and the partly visible row at the
// bottom is cut at the list's edge, each through its render cache.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_widget.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using math::Vec2;
using uipixeltest::kBackground;
using Flag = ui::eScrollListFlag;

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u;

class ScrollListPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void TearDown() override {
    m_Root.reset();
    UIPixelTest::TearDown();
  }
  std::unique_ptr<ui::UIWidget> m_Root;
};

TEST_F(ScrollListPixelTest, AListScrolledToAFractionCutsItsPartlyVisibleRowsAtItsEdges) {
  // The cell picture: red above, green below, so a cut shows which half is left.
  std::vector<uint32_t> halves(64, kRed);
  std::fill(halves.begin() + 32, halves.end(), kGreen);
  WriteImage("halves.png", gpu::eImageFileFormat::Png, halves, 8, 8, false);

  m_Root = std::make_unique<ui::UIWidget>(nullptr, "panel");
  m_Root->Init("panel", Vec2(0, 0), Vec2(1, 1));
  auto* sample = new ui::UIWidget(m_Root.get(), "cell");
  sample->Init("cell", Vec2(0.0f, 0.0f), Vec2(0.5f, 0.25f));  // 64 x 16 pixels
  sample->SetImage(0, "halves.png");
  ASSERT_TRUE(m_Root->AddChild(sample));
  // 32..96 across and 16..48 down: two rows of cells in view.
  auto* list = new ui::UIScrollList(m_Root.get(), "list", Flag::CanScrollVert | Flag::SmoothScroll);
  list->Init("list", Vec2(0.25f, 0.25f), Vec2(0.5f, 0.5f));
  ASSERT_TRUE(m_Root->AddChild(list));
  list->SetControlWidget(ui::eScrollListControl::Sample, sample);
  std::vector<int> items(6);
  for (int& item : items) list->AddItem(&item, -1, nullptr);

  ASSERT_TRUE(device.graphics->BeginScene());
  device.graphics->SetDefaultRenderStates();
  device.graphics->SetDefaultTextureStages();
  m_Root->Tick(0.02f);
  ASSERT_NEAR(list->GetScrollRange().y, 1.0f, 1e-5f);
  list->ScrollToOffset(Vec2(0.0f, 0.125f), false, true, 0.0f, 0.0f);  // half a cell: 8 pixels
  m_Root->Tick(0.02f);
  ASSERT_NE(list->GetItemWidget(0), nullptr);
  ASSERT_NE(list->GetItemWidget(2), nullptr);
  EXPECT_NE(list->GetItemWidget(0)->GetRenderCache(), nullptr);
  device.graphics->SetDefaultRenderStates();
  device.graphics->Clear(kBackground, 1.0f, 0, true, true, true);
  EXPECT_TRUE(m_Root->Render(false));
  device.graphics->EndScene();
  const std::vector<uint32_t> pixels = device.ReadBack();
  ASSERT_EQ(pixels.size(), size_t{uipixeltest::kW} * uipixeltest::kH);

  EXPECT_EQ(At(pixels, 64, 12), kBackground);  // the top cell's red half, above the list: cut
  EXPECT_EQ(At(pixels, 64, 19), kGreen);       // its green half, inside
  EXPECT_EQ(At(pixels, 64, 27), kRed);         // the whole second row
  EXPECT_EQ(At(pixels, 64, 36), kGreen);
  EXPECT_EQ(At(pixels, 64, 43), kRed);         // the third row's upper half, inside
  EXPECT_EQ(At(pixels, 64, 52), kBackground);  // its green half, below the list: cut
  EXPECT_EQ(At(pixels, 20, 30), kBackground);  // beside the list
  EXPECT_EQ(At(pixels, 64, 60), kBackground);
}

}  // namespace
