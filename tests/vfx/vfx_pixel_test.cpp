// A score number and a floating text drawn on the GL device at fixed times
// and read back: every glyph quad of the number shows its cell of the strip
// where the digit quads say, the text sits risen and half faded where its
// set places it, and nothing else is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/font_manager.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_number.h"
#include "engine/vfx/number_fx_set.h"
#include "engine/vfx/simple_text_sfx.h"
#include "tests/render/texture_test_support.h"

namespace {

constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 200;
// The strip: 13 cells of 16 texels, each a colour of its own.
constexpr int32_t kCell = 16;
uint32_t CellColour(int32_t g) { return 0xFF000000u | static_cast<uint32_t>((g * 40 + 30) << 16 | (200 - g * 12) << 8 | 90); }

class EffectsPixelTest : public rendertest::ImageFileTest {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    m_Previous = std::filesystem::current_path();
    // The sample shader packages the fonts draw with, read as loose files.
    std::filesystem::current_path(std::string(KL3_SOURCE_DIR) + "/demos/bms/data");
    device.host.clientWidth = device.host.gameWidth = kWidth;
    device.host.clientHeight = device.host.gameHeight = kHeight;
    device.Start(kWidth, kHeight);
    if (HasFatalFailure()) return;
    Graphics::SetScreenSize(kWidth, kHeight);
    device.graphics->LoadShaderPackages();
    ASSERT_TRUE(device.graphics->HasDefaultFontShaders());
    std::filesystem::current_path(m_Dir.Path());
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    std::vector<uint32_t> strip(size_t{256} * 16);
    for (int32_t x = 0; x < 256; ++x)
      for (int32_t y = 0; y < 16; ++y) strip[size_t(y) * 256 + x] = CellColour(std::min(x / kCell, 12));
    WriteImage("strip.png", gpu::eImageFileFormat::Png, strip, 256, 16, true);
    std::string coords;
    for (int32_t e = 0; e < 14; ++e) coords += std::to_string(e * kCell) + " / 256, ";
    // Digits of 20 x 40 pixels on this screen.
    m_Dir.Write("numbers.lua", "System = { BaseWidth = 400, BaseHeight = 200 }\n"
                               "Number = { Image = 'strip.png', Size = { 0.05, 0.2 }, Coords = { " + coords + "} }\n");
    std::error_code ec;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", m_Dir / "dejavusans.ttf", ec);
    ASSERT_FALSE(ec);
    FontManager::Instance().Shutdown();
    ASSERT_NE(FontManager::Instance().CreateFont("gamefont", "dejavusans.ttf", 0, 24, false, 500, 0, 0), nullptr);
  }
  void TearDown() override {
    if (device.graphics) {
      FontManager::Instance().Shutdown();
      res::ResMan::Instance().DeleteAll();
      device.Stop();
    }
    if (!m_Previous.empty()) std::filesystem::current_path(m_Previous);
  }
  std::vector<uint32_t> Frame(vfx::NumberFXSet& numbers, vfx::SimpleTextSFX& texts) {
    EXPECT_TRUE(device.graphics->BeginScene());
    device.graphics->SetDefaultRenderStates();
    device.graphics->SetDefaultTextureStages();
    device.graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
    device.graphics->SetLinearFilteringFlag(false);
    device.graphics->SetLinearFiltering(false, 0);
    numbers.Render(math::Vec2(), 1.0f);
    texts.Render(math::Vec2(), 1.0f);
    device.graphics->SetTexture(0, nullptr);
    device.graphics->EndScene();
    return device.ReadBack();
  }

  rendertest::ProgramDevice device;

 private:
  std::filesystem::path m_Previous;
};

struct Box {
  float x0, y0, x1, y1;
  bool Holds(float x, float y, float margin) const {
    return x >= x0 + margin && x < x1 - margin && y >= y0 + margin && y < y1 - margin;
  }
};

TEST_F(EffectsPixelTest, AScoreNumberAndAFloatingTextAtFixedTimes) {
  vfx::EffectMan owner;
  vfx::NumberFXSet numbers(&owner);
  numbers.Load("numbers.lua", 4);
  ASSERT_NE(numbers.GetNumber().GetImage(), nullptr);
  ASSERT_FLOAT_EQ(numbers.GetNumber().GetGlyphSize().x, 0.05f);
  vfx::SimpleTextSFX texts(&owner, "gamefont", 2.0f, 4, true, false);
  // The number pops in place (mode 0 from a point to itself), the text rises.
  ASSERT_TRUE(numbers.AddNumber(1234, math::Vec2(0.25f, 0.5f), math::Vec2(0.25f, 0.5f), 0xFFFFFFFFu, 2.0f, false, 0));
  texts.AddText(u"+10", math::Vec2(0.75f, 0.5f), 0xFFFFFFFFu);
  const vfx::SimpleTextSFX::Slot& slot = texts.GetSlots()[1];
  ASSERT_TRUE(slot.m_Active);

  // Halfway through both lives: the number at 1.5 times its size, the text
  // half risen and half faded.
  numbers.Tick(1.0f);
  texts.Tick(1.0f);
  const std::vector<uint32_t> pixels = Frame(numbers, texts);
  ASSERT_EQ(pixels.size(), size_t{kWidth} * kHeight);
  auto at = [&](int32_t x, int32_t y) { return pixels[size_t(y) * kWidth + x] & 0x00FFFFFFu; };

  // "1,234" from (0.25 - 0.05, 0.5 - 0.2) of the screen: 30 x 60 pixel digits
  // and a separator 0.3 of one wide.
  const float scale = numbers.GetEntries()[0]->m_Scale;
  ASSERT_NEAR(scale, 1.5f, 1e-3f);
  const float w = 20.0f * scale, h = 40.0f * scale, left = 80.0f, top = 60.0f;
  struct Glyph {
    int32_t cell;
    float width;
  };
  const Glyph glyphs[] = {{1, w}, {10, w * 0.3f}, {2, w}, {3, w}, {4, w}};
  std::vector<std::pair<Box, uint32_t>> quads;
  float pen = left;
  for (const Glyph& g : glyphs) {
    quads.push_back({Box{pen, top, pen + g.width, top + h}, CellColour(g.cell) & 0x00FFFFFFu});
    pen += g.width;
  }
  const Box number{left, top, pen, top + h};
  // The text's box as its set places it, risen by half of 0.1 of the screen.
  const math::Vec2 textAt = texts.DrawPosition(slot, 1.0f);
  EXPECT_NEAR(textAt.y, 0.5f - 0.05f - slot.m_Size.y * 0.5f, 1e-5f);
  const Box text{textAt.x * kWidth - 2, textAt.y * kHeight - 2, (textAt.x + slot.m_Size.x) * kWidth + 2,
                 (textAt.y + slot.m_Size.y) * kHeight + 2};

  int glyphPixels = 0, textPixels = 0, brightest = 0;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const float cx = x + 0.5f, cy = y + 0.5f;
      const uint32_t got = at(x, y);
      bool checked = false;
      for (const auto& [box, colour] : quads) {
        if (!box.Holds(cx, cy, 1.5f)) continue;
        EXPECT_EQ(got, colour) << "glyph pixel " << x << "," << y;
        ++glyphPixels;
        checked = true;
      }
      if (checked || number.Holds(cx, cy, -1.5f)) continue;
      if (text.Holds(cx, cy, 0.0f)) {
        if (got != 0) ++textPixels;
        brightest = std::max(brightest, static_cast<int>(got & 0xFF));
        EXPECT_EQ(got & 0xFF, got >> 16 & 0xFF) << "white text at " << x << "," << y;
        continue;
      }
      EXPECT_EQ(got, 0u) << "nothing drawn at " << x << "," << y;
    }
  }
  EXPECT_GT(glyphPixels, 4 * 26 * 56);
  EXPECT_GT(textPixels, 20);
  // Half faded over black: the fullest glyph pixels come out at half white.
  EXPECT_NEAR(brightest, 127, 4);
}

}  // namespace
