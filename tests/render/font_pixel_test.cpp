// Scalable fonts drawn on the real device through the sample shader packages:
// a line of DejaVu Sans at two sizes, filled and bordered, against the same
// glyphs rasterised with FreeType directly; the font table's shader
// definitions; a fading pass around the text; fall-back faces.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/font_text.h"
#include "engine/render/freetype_font.h"
#include "engine/render/shader.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/util/frame_timer.h"
#include "tests/render/render_test_support.h"
#include "tests/util/log_capture.h"

namespace {

const std::string kFolder = "/usr/share/fonts/truetype/dejavu";
// Size of the window, the back buffer and the reference images alike, so one index formula, y * kW
// + x, serves them all.
constexpr int32_t kW = 480, kH = 96;
const char16_t kLine[] = u"Hamburgefonstiv 0123";
// The same text as kLine for FT_Load_Char; the two must be changed together or the images cannot
// match.
const char kLineAscii[] = "Hamburgefonstiv 0123";

// One channel image of the line as FreeType draws it: pens advance by whole
// pixels, bitmaps sit at their left and top on a shared baseline.
struct Reference {
  // The fill holds the glyphs alone, the total the glyphs together with their border. Without a
  // border both are equal.
  std::vector<int32_t> fill, total;  // 0..255 each, kW x kH
  int32_t baseline = 0;
};

void Blit(std::vector<int32_t>& image, FT_BitmapGlyph g, int32_t x0, int32_t y0) {
  for (uint32_t y = 0; y < g->bitmap.rows; ++y)
    for (uint32_t x = 0; x < g->bitmap.width; ++x) {
      // FreeType's top is the distance from the baseline up to the first row, so it is subtracted
      // while left is added.
      const int32_t px = x0 + g->left + static_cast<int32_t>(x), py = y0 - g->top + static_cast<int32_t>(y);
      if (px < 0 || py < 0 || px >= kW || py >= kH) continue;
      int32_t& d = image[static_cast<size_t>(py) * kW + px];
      // Taking the larger value keeps overlapping glyphs and borders within 0..255, where a sum
      // could go beyond.
      d = std::max(d, static_cast<int32_t>(g->bitmap.buffer[y * g->bitmap.pitch + x]));
    }
}

// Draws the ASCII line with FreeType alone, as a yardstick independent of the engine. Whatever
// fails, both images have their full size, so callers can index them; a missing face leaves them
// black.
Reference Rasterise(int32_t height, float border) {
  Reference r;
  r.fill.assign(kW * kH, 0);
  r.total.assign(kW * kH, 0);
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0) return r;
  const std::string path = kFolder + "/DejaVuSans.ttf";
  if (FT_New_Face(lib, path.c_str(), 0, &face) == 0) {
    // A width of 0 takes the height for both directions.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height));
    FT_Stroker stroker = nullptr;
    FT_Stroker_New(lib, &stroker);
    // The stroker's radius counts in 64ths of a pixel: a border of 1.0 is passed as 64.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(border * 64.0f), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    r.baseline = static_cast<int32_t>(face->size->metrics.ascender / 64);
    int32_t pen = 0;
    for (const char* c = kLineAscii; *c; ++c) {
      if (FT_Load_Char(face, static_cast<FT_ULong>(*c), FT_LOAD_FORCE_AUTOHINT) != 0) continue;
      FT_Glyph glyph = nullptr;
      if (FT_Get_Glyph(face->glyph, &glyph) == 0) {
        FT_Glyph stroked = nullptr;
        // Stroking replaces the outline it is given, so it works on a copy and the original stays
        // for the fill below. With no border the chain stops at once and stroked remains null.
        if (border > 0.0f && FT_Glyph_Copy(glyph, &stroked) == 0 && FT_Glyph_Stroke(&stroked, stroker, 1) == 0 &&
            FT_Glyph_To_Bitmap(&stroked, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
          Blit(r.total, reinterpret_cast<FT_BitmapGlyph>(stroked), pen, r.baseline);
        }
        // Each successful conversion has already freed its input and put the result in stroked, so
        // this one call releases whatever stage was reached.
        if (stroked) FT_Done_Glyph(stroked);
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
          Blit(r.fill, reinterpret_cast<FT_BitmapGlyph>(glyph), pen, r.baseline);
          // The fill goes into the total as well, over the stroked shape, so that the total covers
          // the whole bordered glyph.
          Blit(r.total, reinterpret_cast<FT_BitmapGlyph>(glyph), pen, r.baseline);
        }
        FT_Done_Glyph(glyph);
      }
      // The advance is in 64ths too, and the division drops any fraction: 704 moves the pen 11
      // pixels.
      pen += static_cast<int32_t>(face->glyph->metrics.horiAdvance / 64);
    }
    // The stroker and the face were made from the library and must go before it.
    FT_Stroker_Done(stroker);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return r;
}

// A pixel of the reference whose neighbours all share its value is no
// anti-aliased edge.
bool Flat(const std::vector<int32_t>& image, int32_t x, int32_t y) {
  const int32_t v = image[static_cast<size_t>(y) * kW + x];
  // A partly covered pixel is refused even when all its neighbours match it; only empty or fully
  // covered areas count as flat.
  if (v != 0 && v != 255) return false;
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t nx = x + dx, ny = y + dy;
      // Neighbours beyond the image are passed over, so a pixel at the rim is judged by those that
      // exist.
      if (nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
      if (image[static_cast<size_t>(ny) * kW + nx] != v) return false;
    }
  return true;
}

// Gives each test a device whose working folder holds the shader packages, and draws text on black
// so that a colour channel reads directly as coverage.
class FontPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    m_Previous = std::filesystem::current_path();
    // The sample shader packages, read as loose files.
    std::filesystem::current_path(std::string(KL3_SOURCE_DIR) + "/demos/bms/data");
    // The host's sizes are set before Start, together with the size it is given, so that all of
    // them are 480 x 96.
    device.host.clientWidth = device.host.gameWidth = kW;
    device.host.clientHeight = device.host.gameHeight = kH;
    device.Start(kW, kH);
    // A fatal assertion inside Start only leaves Start, so without this check the setup would go
    // on without a working device.
    if (HasFatalFailure()) return;
    Graphics::SetScreenSize(kW, kH);
    device.graphics->LoadShaderPackages();
    ASSERT_TRUE(device.graphics->HasDefaultFontShaders());
    FreetypeFont::SetSystemFontsFolder(kFolder);
    util::FrameTimer::Instance().m_TotalTime = 1.0f;
  }
  void TearDown() override {
    // This also runs after a skipped or failed SetUp, when there may be no device and no earlier
    // folder to return to.
    if (device.graphics) device.Stop();
    if (!m_Previous.empty()) std::filesystem::current_path(m_Previous);
  }
  static std::unique_ptr<FreetypeFont> Make(int32_t height, bool border, float thickness) {
    auto font = std::make_unique<FreetypeFont>("test");
    font->m_Border = border;
    font->m_BorderThickness = thickness;
    // Pure red: under white text the border then shows in the red channel only, and green and blue
    // carry the fill alone.
    font->m_BorderColor = 0xFFFF0000u;
    font->m_Hinting = 2;
    font->Setup("DejaVuSans", 0, height, false, 0, 500);
    font->Load("DejaVuSans", 0, height, 500, 0, false);
    return font;
  }
  // The text drawn once on black; the back buffer read back.
  std::vector<uint32_t> Draw(Font* font, const std::u16string& text, uint32_t colour) {
    EXPECT_TRUE(device.graphics->BeginScene());
    device.graphics->SetDefaultRenderStates();
    // Opaque black is the ground that the expected values assume: nothing is added to a channel
    // where there is no text.
    device.graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
    font->DrawTextW(text, math::Vec2(0, 0), math::Vec2(1, 1), 0, colour);
    // The pixels are fetched while the scene is still open, after the text and before EndScene.
    std::vector<uint32_t> pixels = device.ReadBack();
    device.graphics->EndScene();
    return pixels;
  }

  rendertest::ProgramDevice device;

 private:
  std::filesystem::path m_Previous;
};

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// The shift of the reference that matches the drawing best: the font places
// its line and its border by its own rules, the shapes must agree.
void BestShift(const std::vector<int32_t>& reference, const std::vector<uint32_t>& drawn, int shift, int32_t* bestX,
               int32_t* bestY) {
  // Starting from the largest value makes the first shift count as an improvement, so both outputs
  // are always written. Of equal scores the first one found stays.
  int64_t best = INT64_MAX;
  for (int32_t dy = -kH / 2; dy <= kH / 2; ++dy)
    for (int32_t dx = -4; dx <= 4; ++dx) {
      int64_t score = 0;
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
          const int32_t rx = x - dx, ry = y - dy;
          // Pixels that fall outside the shifted reference are expected to be black, so a shift
          // that pushes lit pixels out of the image is penalised instead of ignored.
          const int32_t want = rx >= 0 && ry >= 0 && rx < kW && ry < kH ? reference[static_cast<size_t>(ry) * kW + rx] : 0;
          // The score is the sum of absolute differences over all pixels, computed for 97 x 9 =
          // 873 shifts.
          score += std::abs(want - static_cast<int32_t>(Channel(drawn[static_cast<size_t>(y) * kW + x], shift)));
        }
      if (score < best) best = score, *bestX = dx, *bestY = dy;
    }
}

TEST_F(FontPixelTest, FilledAndBorderedLinesMatchFreeTypesOwnGlyphs) {
  struct Case {
    int32_t height;
    bool border;
  } cases[] = {{16, false}, {32, false}, {16, true}, {32, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << (c.border ? " bordered" : " filled"));
    auto font = Make(c.height, c.border, 1.0f);
    ASSERT_TRUE(font->HasFace());
    const std::vector<uint32_t> drawn = Draw(font.get(), kLine, 0xFFFFFFFFu);
    ASSERT_EQ(drawn.size(), static_cast<size_t>(kW) * kH);
    const Reference r = Rasterise(c.height, c.border ? 1.0f : 0.0f);
    // Green is the fill alone (white over a red border); red is the fill
    // over the border.
    int32_t dx = 0, dy = 0;
    // The shift is found from the green channel alone and then applied to red as well, so a border
    // misplaced against its fill shows up as wrong pixels.
    BestShift(r.fill, drawn, 8, &dx, &dy);
    int32_t lit = 0, flatWrong = 0, edgeWrong = 0;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        const int32_t rx = x - dx, ry = y - dy;
        if (rx < 0 || ry < 0 || rx >= kW || ry >= kH) continue;
        const size_t at = static_cast<size_t>(ry) * kW + rx;
        const uint32_t p = drawn[static_cast<size_t>(y) * kW + x];
        const int32_t fill = r.fill[at];
        const int32_t total = c.border ? r.total[at] : fill;
        const int32_t wantGreen = fill;
        // White text over a red border over black: the border shows through where the fill does
        // not cover. Fill 100 and total 200 give 100 + 155 * 200 / 255 = 221.
        const int32_t wantRed = c.border ? fill + (255 - fill) * total / 255 : fill;
        const int32_t g = static_cast<int32_t>(Channel(p, 8)), red = static_cast<int32_t>(Channel(p, 16));
        if (g > 128) ++lit;
        const bool flat = Flat(r.fill, rx, ry) && (!c.border || Flat(r.total, rx, ry));
        // Solid areas must agree almost exactly, while antialiased edges may spread their coverage
        // differently and get a wide margin.
        const int32_t tolerance = flat ? 8 : 100;
        if (std::abs(g - wantGreen) > tolerance || std::abs(red - wantRed) > tolerance) ++(flat ? flatWrong : edgeWrong);
        EXPECT_EQ(Channel(p, 0), Channel(p, 8)) << "blue follows the white fill at " << x << "," << y;
      }
    // Guards against an empty match: a black drawing would agree with a black reference. Height 16
    // asks for more than 320 lit pixels.
    EXPECT_GT(lit, c.height * 20) << "the line is drawn";
    EXPECT_EQ(flatWrong, 0) << "shift " << dx << "," << dy;
    EXPECT_EQ(edgeWrong, 0) << "shift " << dx << "," << dy;
    if (c.border) {
      int32_t borderOnly = 0;
      // Strong red with hardly any green can only be border, since the white fill raises both.
      for (uint32_t p : drawn)
        if (Channel(p, 16) > 200 && Channel(p, 8) < 40) ++borderOnly;
      EXPECT_GT(borderOnly, c.height * 10) << "a red border shows round the white fill";
    }
  }
}

// The quads cover only the glyph rows with coverage; drawn over the whole
// cell instead, the same text must give the same pixels, placed on whole
// pixels or between them.
TEST_F(FontPixelTest, QuadsCutToTheInkedRowsDrawWhatTheWholeCellsDraw) {
  struct Case {
    int32_t height;
    bool border, snap;
  } cases[] = {{16, false, true}, {16, true, false}, {32, false, false}, {32, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << (c.border ? " bordered" : " filled")
                                    << (c.snap ? " snapped" : " between pixels"));
    auto font = Make(c.height, c.border, 1.0f);
    ASSERT_TRUE(font->HasFace());
    font->m_PixelSnapping = c.snap;
    // The position is a fraction of the screen, so 3.37 and 2.61 pixels are divided by its size.
    // These offsets make the glyph edges fall between pixels.
    const math::Vec2 at(c.snap ? 0.0f : 3.37f / kW, c.snap ? 0.0f : 2.61f / kH);
    // Does the same as Draw but at a chosen position, which Draw fixes to the corner.
    auto draw = [&] {
      EXPECT_TRUE(device.graphics->BeginScene());
      device.graphics->SetDefaultRenderStates();
      device.graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
      font->DrawTextW(kLine, at, math::Vec2(1, 1), 0, 0xFFFFFFFFu);
      std::vector<uint32_t> pixels = device.ReadBack();
      device.graphics->EndScene();
      return pixels;
    };
    // The cut version has to be drawn first, because the loop below overwrites the ink rows in the
    // font's own glyph records.
    const std::vector<uint32_t> cut = draw();
    int32_t shorter = 0;
    for (const char16_t* code = kLine; *code; ++code) {
      FontGlyph* g = font->GetGlyph(*code);
      ASSERT_NE(g, nullptr);
      if (g->m_InkBottom - g->m_InkTop < g->m_Height) ++shorter;
      g->m_InkTop = 0;
      // With the top at 0 and no bottom limit, the quad is no longer cut and covers the whole
      // cell.
      g->m_InkBottom = INT32_MAX;
    }
    // If no glyph had empty rows, both drawings would use the same quads and the comparison would
    // prove nothing.
    EXPECT_GT(shorter, 0) << "some quads are cut";
    const std::vector<uint32_t> whole = draw();
    int32_t lit = 0, differing = 0;
    // The loop stops at the shorter image; the size check below catches a difference in length.
    for (size_t i = 0; i < cut.size() && i < whole.size(); ++i) {
      if (Channel(whole[i], 8) > 128) ++lit;
      if (cut[i] != whole[i]) ++differing;
    }
    EXPECT_GT(lit, c.height * 20) << "the line is drawn";
    EXPECT_EQ(cut.size(), whole.size());
    EXPECT_EQ(differing, 0);
  }
}

// The font table's FillShader / OutlineShader definitions, read from Lua text.
class FontShaderDefinitionTest : public FontPixelTest {
 protected:
  void SetUp() override {
    FontPixelTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns here as usual, so it has to be asked for
    // before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    state = script::ScriptHelper::CreateState(false);
    ASSERT_NE(state, nullptr);
  }
  void TearDown() override {
    // The Lua state goes before the device, in the reverse order of SetUp.
    if (state) LuaPlus::LuaState::Destroy(state);
    FontPixelTest::TearDown();
  }
  LuaPlus::LuaObject Definition(const std::string& lua) {
    // Each call overwrites the same global, so a definition is meant to be used at once and not
    // kept beside a later one.
    EXPECT_EQ(state->DoString(("Definition = " + lua).c_str()), 0) << lua;
    return state->GetGlobal("Definition");
  }
  LuaPlus::LuaState* state = nullptr;
};

TEST_F(FontShaderDefinitionTest, APackageWithParametersReplacesTheDefaultAndBadParametersAreSkipped) {
  auto font = Make(16, true, 1.0f);
  testutil::LogCapture log;
  // The key is accepted in lower case here and in mixed case below. One number or a pair is taken
  // as a parameter; three numbers and a pair with a text are refused with a message, and a plain
  // text is passed over silently.
  font->SetupShaders(Definition("{ shaderpackage = 'variable_alpha', alpha_mul = 0.25, pair = { 1, 2 },"
                                " three = { 1, 2, 3 }, word = { 1, 'x' }, ignored = 'text' }"),
                     true);
  ASSERT_NE(font->m_FillShader, nullptr);
  EXPECT_EQ(font->m_OutlineShader, nullptr);
  EXPECT_EQ(font->m_FillShader->GetName(), "variable_alpha");
  // Parameters set through this font must not reach the shared package that others draw with.
  EXPECT_NE(font->m_FillShader, device.graphics->GetShaderPackage("variable_alpha")) << "a copy of its own";
  float mul = 0.0f, pair[2] = {};
  EXPECT_TRUE(font->m_FillShader->GetParameter("alpha_mul", &mul));
  EXPECT_FLOAT_EQ(mul, 0.25f);
  EXPECT_TRUE(font->m_FillShader->GetParameter2("pair", pair));
  EXPECT_FLOAT_EQ(pair[1], 2.0f);
  EXPECT_EQ(log.Count(util::MSG_BADDATA,
                      "Parameter in definition for test.three is invalid (must be float or array of floats)"),
            1);
  EXPECT_EQ(log.Count(util::MSG_BADDATA,
                      "Parameter in definition for test.word is invalid (must be float or array of floats)"),
            1);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "test.ignored"), 0);

  font->SetupShaders(Definition("{ ShaderPackage = 'DefaultFontOutline' }"), false);
  ASSERT_NE(font->m_OutlineShader, nullptr);
  EXPECT_EQ(font->m_OutlineShader->GetName(), "DefaultFontOutline");
  // No table, or a package nobody has: back to the device's default.
  font->SetupShaders(Definition("5"), true);
  // Null makes the font fall back to the device's shader, so a bad definition also removes the one
  // set earlier.
  EXPECT_EQ(font->m_FillShader, nullptr);
  font->SetupShaders(Definition("{ ShaderPackage = 'no_such_package' }"), false);
  EXPECT_EQ(font->m_OutlineShader, nullptr);
}

TEST_F(FontShaderDefinitionTest, TheFontsOwnFillShaderDrawsTheText) {
  auto font = Make(32, false, 1.0f);
  const std::vector<uint32_t> plain = Draw(font.get(), u"H", 0xFFFFFFFFu);
  // A copy of the stock fill package of its own: the drawing must not change.
  font->SetupShaders(Definition("{ ShaderPackage = 'DefaultFontFill' }"), true);
  ASSERT_NE(font->m_FillShader, nullptr);
  // Exact equality is fair here, as both drawings go through the same package with the same
  // glyphs.
  EXPECT_EQ(Draw(font.get(), u"H", 0xFFFFFFFFu), plain);
  // Another package shades the glyph texels its own way.
  font->SetupShaders(Definition("{ ShaderPackage = 'two_pass_test' }"), true);
  ASSERT_NE(font->m_FillShader, nullptr);
  const std::vector<uint32_t> tinted = Draw(font.get(), u"H", 0xFFFFFFFFu);
  EXPECT_NE(tinted, plain);
}

TEST_F(FontPixelTest, AFadingPassAroundTheTextScalesItsAlpha) {
  auto font = Make(32, false, 1.0f);
  const std::vector<uint32_t> full = Draw(font.get(), u"H", 0xFFFFFFFFu);
  // The package found this way belongs to the caller, who deletes it at the end, after End has
  // been called.
  Shader* fade = device.graphics->FindShaderPackage("variable_alpha");
  ASSERT_NE(fade, nullptr);
  fade->SetParameter("alpha_mul", 0.5f);
  EXPECT_TRUE(device.graphics->BeginScene());
  device.graphics->SetDefaultRenderStates();
  device.graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
  ASSERT_TRUE(fade->Begin());
  EXPECT_EQ(device.graphics->GetActiveShader(), fade);
  // The text is drawn between Begin and End, so the fade is the active shader while the font uses
  // its own, and its alpha has to reach the result.
  font->DrawTextW(u"H", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
  fade->End();
  const std::vector<uint32_t> half = device.ReadBack();
  device.graphics->EndScene();
  delete fade;
  int32_t solid = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    // Only fully covered pixels are compared. On black, half the alpha turns their 255 into about
    // 128.
    if (Channel(full[i], 8) != 255) continue;
    ++solid;
    EXPECT_NEAR(static_cast<int32_t>(Channel(half[i], 8)), 128, 2) << "pixel " << i;
  }
  // Without enough solid pixels the loop above would have checked next to nothing.
  EXPECT_GT(solid, 50);
}

}  // namespace
