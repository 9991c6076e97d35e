// A focused text box drawn on the GL device and read back: first with two
// letters selected, then with the caret after the text. The letters are drawn
// fully transparent, so only the caret picture shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/frame_timer.h"
#include "tests/render/fixed_font_support.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using math::Vec2;

using uipixeltest::kBackground;
constexpr uint32_t kCaret = 0xFF00FF00u;

class TextCaretPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::filesystem::create_directories(m_Dir / "ui_img");
    WriteImage("ui_img/cursor.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, kCaret), 8, 8, false);
    FontManager::Instance().SetDefaultFont(&m_Font);
    util::FrameTimer::Instance().m_TotalTime = 0.0f;  // the caret's visible half
  }
  void TearDown() override {
    ui::UIManager::Instance().SetTextFocus(nullptr);
    m_Box.reset();
    FontManager::Instance().SetDefaultFont(nullptr);
    UIPixelTest::TearDown();
  }
  std::vector<uint32_t> Draw() {
    return DrawFrame([&] { return m_Box->m_Text.Render(Vec2(0, 0), 1.0f); });
  }

  rendertest::FixedFont m_Font;
  std::unique_ptr<ui::UIWidget> m_Box;
};

TEST_F(TextCaretPixelTest, ASelectionCoversItsLettersAndTheCaretStandsAfterTheText) {
  m_Box = std::make_unique<ui::UIWidget>(nullptr, "box");
  m_Box->m_Text.m_BorderSize = Vec2(0.0f, 0.0f);
  m_Box->Init("box", Vec2(0, 0), Vec2(1.0f, 0.5f));
  m_Box->SetHJust("left");
  m_Box->SetVJust("top");
  m_Box->SetCanEdit(true);
  m_Box->m_Text.SetSwearFilter(false);
  m_Box->SetTextColor(0x00FFFFFFu);
  m_Box->SetText("abcdef");
  ui::UIManager::Instance().SetTextFocus(m_Box.get());
  ui::UIWidgetText& text = m_Box->m_Text;

  // Letters 10 pixels wide and 20 tall: "bc" is x 10..30.
  text.m_SelectionStart = 1;
  text.m_Caret = 3;
  std::vector<uint32_t> pixels = Draw();
  ASSERT_EQ(pixels.size(), size_t{uipixeltest::kW} * uipixeltest::kH);
  struct { int32_t x, y; uint32_t colour; } selected[] = {
      {12, 10, kCaret}, {28, 10, kCaret}, {20, 2, kCaret}, {20, 18, kCaret},
      {7, 10, kBackground}, {33, 10, kBackground}, {20, 24, kBackground}, {62, 10, kBackground},
  };
  for (const auto& p : selected) EXPECT_EQ(At(pixels, p.x, p.y), p.colour) << p.x << "," << p.y;

  // No selection: one bar 10 pixels wide at the end of the six letters.
  text.m_SelectionStart = text.m_Caret = 6;
  pixels = Draw();
  struct { int32_t x, y; uint32_t colour; } caret[] = {
      {62, 10, kCaret}, {68, 10, kCaret}, {65, 2, kCaret},
      {57, 10, kBackground}, {72, 10, kBackground}, {20, 10, kBackground}, {65, 24, kBackground},
  };
  for (const auto& p : caret) EXPECT_EQ(At(pixels, p.x, p.y), p.colour) << p.x << "," << p.y;
}

}  // namespace
