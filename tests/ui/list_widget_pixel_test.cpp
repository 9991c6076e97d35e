// A table list drawn on the GL device and read back: each cell's picture
// centred in its cell, the rows one under the other, a row scrolled away.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/ui_list_widget.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using math::Vec2;
using uipixeltest::kBackground;

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

class ListWidgetPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void TearDown() override {
    m_Root.reset();
    UIPixelTest::TearDown();
  }
  std::unique_ptr<ui::UIWidget> m_Root;
};

TEST_F(ListWidgetPixelTest, ATableDrawsEachCellsPictureInItsCellRowByRow) {
  const std::pair<const char*, uint32_t> pictures[] = {
      {"red.png", kRed}, {"green.png", kGreen}, {"blue.png", kBlue}, {"white.png", kWhite}};
  for (const auto& [name, colour] : pictures) {
    WriteImage(name, gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, colour), 8, 8, false);
  }
  m_Root = std::make_unique<ui::UIWidget>(nullptr, "panel");
  m_Root->Init("panel", Vec2(0, 0), Vec2(1, 1));
  auto* list = new ui::UIListWidget(m_Root.get(), "list");
  list->Init("list", Vec2(0, 0), Vec2(1, 1));
  ASSERT_TRUE(m_Root->AddChild(list));
  // Two columns of 64 pixels, rows of 16, no spacing; text beside the picture keeps it centred.
  list->m_Flags |= ui::eListFlag::FixedColumnWidth | ui::eListFlag::FixedRowHeight;
  list->m_RowHeight = 0.25f;
  list->m_RowSpacing = list->m_ColumnSpacing = 0.0f;
  list->m_TextAlign = ui::eListTextAlign::Right;
  list->AddColumn(u"");
  list->GetColumn(0)->m_Width = list->GetColumn(1)->m_Width = 0.5f;
  for (int r = 0; r < 3; ++r) {
    ui::ListRow* row = list->AddRow(u"");
    list->SetCellImage(row, 0, pictures[(2 * r) % 4].first);
    list->SetCellImage(row, 1, pictures[(2 * r + 1) % 4].first);
  }

  std::vector<uint32_t> pixels = DrawFrame([&] {
    m_Root->Tick(0.02f);
    return m_Root->Render(false);
  });
  ASSERT_EQ(pixels.size(), size_t{uipixeltest::kW} * uipixeltest::kH);
  EXPECT_EQ(At(pixels, 32, 8), kRed);     // row 0, cell 0: centred at (32, 8)
  EXPECT_EQ(At(pixels, 96, 8), kGreen);   // row 0, cell 1
  EXPECT_EQ(At(pixels, 32, 24), kBlue);   // row 1
  EXPECT_EQ(At(pixels, 96, 24), kWhite);
  EXPECT_EQ(At(pixels, 32, 40), kRed);    // row 2 starts over
  EXPECT_EQ(At(pixels, 20, 8), kBackground);  // beside the picture
  EXPECT_EQ(At(pixels, 32, 56), kBackground);  // no fourth row

  // Scrolled by one row, row 1 comes to the top.
  list->m_FirstVisible = 1;
  pixels = DrawFrame([&] { return m_Root->Render(false); });
  EXPECT_EQ(At(pixels, 32, 8), kBlue);
  EXPECT_EQ(At(pixels, 96, 8), kWhite);
  EXPECT_EQ(At(pixels, 32, 24), kRed);
  EXPECT_EQ(At(pixels, 32, 40), kBackground);
}

}  // namespace
