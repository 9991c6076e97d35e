// A bitmap-font line carrying an inline sprite, drawn on the real device and
// read back texel by texel: both glyphs from their halves of the glyph sheet,
// the sprite between them in its own colours.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/bitmap_font.h"
#include "engine/render/font_customdraw.h"
#include "engine/res/res_man.h"
#include "engine/ui/font_custom_sprite.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "tests/render/image_file_support.h"
#include "tests/render/render_test_support.h"

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Drawing reads a text through its glyph records, so the characters that spell
// an inline object need records of their own (each once); they take no room.
std::string ControlRecords(const std::string& chars) {
  std::string rows;
  for (char c : chars) rows += std::string("  { GlyphID = ") + std::to_string(static_cast<int>(c)) + " },\n";
  return rows;
}

class FontInlinePixelTest : public rendertest::ImageFileTest {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    m_Device.Start(kWidth, kHeight);
    if (HasFatalFailure()) return;
    Graphics::SetScreenSize(kWidth, kHeight);
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    ui::SpriteSet::Instance().Clear();
    ui::SpriteSet::Instance().m_LoadOnDemand = false;
    ui::UIManager::Instance().m_CurrentLanguage = "english";
    ui::SetImageLoadingDeferred(false);
    FontCustomDrawManager::Instance().Clear();
    ui::RegisterFontSpriteKinds();
  }
  void TearDown() override {
    if (!m_Device.graphics) return;
    FontCustomDrawManager::Instance().Clear();
    ui::SpriteSet::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    m_Device.Stop();
    std::filesystem::current_path(m_Previous);
  }

  rendertest::ProgramDevice m_Device;

 private:
  std::filesystem::path m_Previous;
};

TEST_F(FontInlinePixelTest, ABitmapLineWithAnInlineSpriteBetweenItsGlyphs) {
  // The sheet: "A" is its red left half, "B" its green right half, 8 x 8 each.
  std::vector<uint32_t> sheet(16 * 8);
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 16; ++x) sheet[y * 16 + x] = x < 8 ? kRed : kGreen;
  WriteImage("glyphs.png", gpu::eImageFileFormat::Png, sheet, 16, 8, false);
  m_Dir.Write("pixels.lua",
              "Offset = 0\nPreOffset = 0\nImg = 'glyphs.png'\nFont = {\n"
              "  { Glyph = 'A', x = 0, y = 0, w = 8, h = 8 },\n"
              "  { Glyph = 'B', x = 8, y = 0, w = 8, h = 8 },\n" + ControlRecords("!:fsprite(con)") + "}\n");
  WriteImage("coin.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(16, kBlue), 4, 4, false);
  m_Dir.Write("icons.lua", "Sprites = {\n{ Name = \"coin\", ImageFile = \"coin.png\", SpriteC = 1 },\n}\n");
  ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("icons.lua", false));

  BitmapFont font("pixels");
  ASSERT_TRUE(font.Setup("pixels.lua", 0, 0, false, 0, 400));
  // A flat sprite as tall as the font: 8 x 8, drawn white so it keeps its blue.
  const std::u16string text = u"A!:fsprite(coin)!B";
  ASSERT_TRUE(m_Device.graphics->BeginScene());
  m_Device.graphics->SetDefaultRenderStates();
  m_Device.graphics->Clear(kBlack, 1.0f, 0, true, true, true);
  // The line starts at pixel (8, 16): A over 8..15, the sprite 16..23, B 24..31; rows 16..23.
  font.DrawTextW(text, math::Vec2(8.0f / kWidth, 16.0f / kHeight), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFFu);
  m_Device.graphics->EndScene();
  const std::vector<uint32_t> p = m_Device.ReadBack();
  ASSERT_EQ(p.size(), static_cast<size_t>(kWidth * kHeight));
  auto at = [&p](int x, int y) { return p[static_cast<size_t>(y * kWidth + x)]; };

  const struct {
    int x, y;
    uint32_t colour;
    const char* what;
  } points[] = {
      {7, 20, kBlack, "left of the line"},       {8, 16, kRed, "A's top-left"},
      {12, 20, kRed, "A's centre"},              {15, 23, kRed, "A's bottom-right"},
      {16, 16, kBlue, "the sprite's top-left"},  {20, 20, kBlue, "the sprite's centre"},
      {23, 23, kBlue, "the sprite's bottom-right"}, {24, 16, kGreen, "B's top-left"},
      {28, 20, kGreen, "B's centre"},            {31, 23, kGreen, "B's bottom-right"},
      {32, 20, kBlack, "right of the line"},     {20, 15, kBlack, "above the sprite"},
      {20, 24, kBlack, "below the sprite"},
  };
  for (const auto& pt : points) {
    EXPECT_EQ(at(pt.x, pt.y), pt.colour) << pt.what << " at (" << pt.x << ", " << pt.y << ")";
  }
}

}  // namespace
