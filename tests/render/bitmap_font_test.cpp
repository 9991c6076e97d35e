// Bitmap fonts read from their script and glyph image: codes, metrics and
// order of the glyph records, the file's failures, reloads through the font
// manager, and a line drawn on the recording device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/bitmap_font.h"
#include "engine/render/font_manager.h"
#include "engine/render/null/null_graphics.h"
#include "tests/render/image_file_support.h"

namespace {

// Writes small font scripts and glyph images to disk and checks what the bitmap font makes of
// them, from parsed records to recorded draw calls. The fixture starts the null graphics, and
// WriteFont wraps glyph records in a script with fixed line settings. Tests then call Setup on a
// font of their own or go through the shared FontManager, which is shut down after each test. This
// subclass reads the font's own glyph list in order, leaving out control glyphs.
class OpenBitmapFont : public BitmapFont {
 public:
  using BitmapFont::BitmapFont;
  std::vector<uint16_t> Codes() const {
    std::vector<uint16_t> out;
    for (const FontGlyph* g : m_Glyphs.InOrder())
      if (!g->m_Control) out.push_back(g->m_Code);
    return out;
  }
};

class BitmapFontTest : public rendertest::ImageFileTest {
 protected:
  void SetUp() override {
    graphics = dynamic_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(graphics, nullptr);
    // Text positions are fractions of the screen, so x 0.1 at this size is pixel 100.
    Graphics::SetScreenSize(1000, 500);
    image = WriteImage("glyphs.png", gpu::eImageFileFormat::Png, testimg::PatternImage(64, 32, false), 64, 32, false);
    alt = WriteImage("glyphs_alt.png", gpu::eImageFileFormat::Png, testimg::PatternImage(64, 32, false), 64, 32,
                     false);
  }
  // Fonts hold glyph images, so they go before the resources, and the graphics goes last.
  void TearDown() override {
    FontManager::Instance().Shutdown();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
  }
  // Both texts are pasted in unchanged, so records must bring their own separating commas.
  std::string WriteFont(const std::string& name, const std::string& glyphs, const std::string& extra = "") {
    return m_Dir.Write(name, "Offset = 3\nPreOffset = -1\nImg = '" + image + "'\n" + extra + "Font = {\n" + glyphs +
                                 "}\n");
  }

  NullGraphics* graphics = nullptr;
  std::string image, alt;
};

TEST_F(BitmapFontTest, GlyphTablesGiveCodesMetricsAndOrder) {
  // The first record has both keys: Glyph 'A' gives code 65 and beats GlyphID 66, so glyph 66 is
  // null below. Byte 233 becomes 0xFFE9 because it is taken as a signed char, -23, and widened to
  // 16 bits.
  const std::string file = WriteFont("f.lua",
                                     "{ Glyph = 'A', GlyphID = 66, x = 16, y = 8, w = 10, h = 12, Offset = -2, "
                                     "PreOffset = 1, u1 = 2, v1 = 3, u2 = 12, v2 = 13 },\n"
                                     "{ Glyph = '\\233', w = 4, h = 12 },\n"
                                     "{ GlyphID = 67, w = 3, h = 10, Offset = -5 },\n"
                                     "{ h = 30 },\n"
                                     "{ GlyphID = 65, w = 50, h = 5 },\n"
                                     "'not a table',\n"
                                     "{ GlyphID = 32, w = 6, h = 12 },\n",
                                     "AltImg = '" + alt + "'\n");
  testutil::LogCapture log;
  OpenBitmapFont font("bmp");
  ASSERT_TRUE(font.Setup(file, 0, 0, false, 0, 900));
  EXPECT_TRUE(font.IsBitmapFont());
  EXPECT_EQ(font.Codes(), (std::vector<uint16_t>{65, 0xFFE9, 67, 32})) << "the first 'A' wins, in file order";
  // The second 'A' is the file's fault, told once; the code-less entry is none.
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Duplicated font glyph: 65"), 1);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Duplicated font glyph"), 1);
  EXPECT_EQ(font.m_Height, 30) << "the code-less entry still counts";
  EXPECT_EQ(font.m_LineSpace, 3);
  EXPECT_EQ(font.m_LinePreOffset, -1);
  EXPECT_NE(font.GetAltImage(), nullptr);
  const FontGlyph* a = font.GetGlyph(65);
  ASSERT_NE(a, nullptr);
  // Advance is w plus Offset, 10 - 2 = 8, and the bearing is PreOffset. Texture coordinates are
  // pixels over the 64 by 32 image.
  EXPECT_EQ(a->m_Advance, 8.0f);
  EXPECT_EQ(a->m_BearingX, 1.0f);
  EXPECT_FLOAT_EQ(a->m_LeftU, 16.0f / 64.0f);
  EXPECT_FLOAT_EQ(a->m_TopV, 8.0f / 32.0f);
  EXPECT_FLOAT_EQ(a->m_USize, 10.0f / 64.0f);
  EXPECT_FLOAT_EQ(a->m_VSize, 12.0f / 32.0f);
  EXPECT_EQ(a->m_CellWidth, 10);
  // The cell height follows v2 - v1 = 13 - 3 = 10 and not h, which is 12.
  EXPECT_EQ(a->m_CellHeight, 10);
  EXPECT_EQ(font.GetGlyph(66), nullptr);
  // 3 - 5 = -2: a negative advance is kept, not clamped.
  EXPECT_EQ(font.GetGlyph(67)->m_Advance, -2.0f);
}

TEST_F(BitmapFontTest, BrokenFilesAndMissingImagesLeaveAnEmptyFont) {
  struct Case {
    std::string name, text;
    // Only a script that cannot be read or parsed logs the load error; one that lacks a usable
    // image fails without that message.
    bool logged;
  } cases[] = {
      {"missing.lua", "", true},
      {"broken.lua", "Font = { {", true},
      {"noimage.lua", "Img = 'nowhere.png'\nFont = { { GlyphID = 65, w = 5, h = 9 } }\n", false},
      {"noimg.lua", "Font = { { GlyphID = 65, w = 5, h = 9 } }\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty text means the file is not written, so the path names nothing.
    const std::string path = c.text.empty() ? m_Dir / c.name : m_Dir.Write(c.name, c.text);
    testutil::LogCapture log;
    OpenBitmapFont font("bmp");
    EXPECT_FALSE(font.Setup(path, 0, 0, false, 0, 900));
    EXPECT_TRUE(font.Codes().empty());
    EXPECT_EQ(font.m_Height, 0);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load font file " + path + "!"), c.logged ? 1 : 0);
    // Drawing an empty font is harmless.
    font.DrawText("AB", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFFu);
  }
  EXPECT_TRUE(graphics->m_Calls.empty());
}

TEST_F(BitmapFontTest, ManagerRegistersFailedFontsAndReloadKeepsLineSettings) {
  FontManager& fonts = FontManager::Instance();
  // A font whose script is missing is still registered, so lookups find an empty font instead of
  // null. Names match without regard to case.
  BitmapFont* failed = fonts.CreateBitmapFont("Broken", m_Dir / "none.lua");
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(fonts.GetFont("broken"), failed);

  const std::string file = WriteFont("r.lua", "{ GlyphID = 65, w = 5, h = 9 },\n");
  BitmapFont* font = fonts.CreateBitmapFont("Bmp", file);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(fonts.CreateBitmapFont("bmp", "other.lua"), font);
  // Values unlike the script's 3 and -1, so a reload that took the line settings from the file
  // would show.
  font->m_LineSpace = 11;
  font->m_LinePreOffset = 4;
  WriteFont("r.lua", "{ GlyphID = 66, w = 5, h = 9 },\n");
  fonts.SetDefaultFont(font);
  fonts.ReleaseAll();
  fonts.ReloadAll();
  EXPECT_EQ(font->GetGlyph(65), nullptr) << "the file was read again";
  EXPECT_NE(font->GetGlyph(66), nullptr);
  EXPECT_EQ(font->m_LineSpace, 11);
  EXPECT_EQ(font->m_LinePreOffset, 4);
}

TEST_F(BitmapFontTest, ALineDrawsOneQuadPerGlyphFromTheGlyphImage) {
  const std::string file = WriteFont("d.lua",
                                     "{ GlyphID = 65, x = 0, y = 0, w = 10, h = 16, Offset = 2 },\n"
                                     "{ GlyphID = 66, x = 32, y = 16, w = 8, h = 16, PreOffset = 1 },\n");
  BitmapFont font("bmp");
  ASSERT_TRUE(font.Setup(file, 0, 0, false, 0, 900));
  Graphics::Screen().m_SnapToPixels = false;
  font.DrawText("AB", math::Vec2(0.1f, 0.2f), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFFu);
  // Both glyphs share one texture and go out as one call: 2 quads of 6 vertices. Entries 1 and 7
  // are the top-left corners, and the 0.5 added below undoes the half-pixel shift of screen-space
  // vertices.
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const NullDrawCall& call = graphics->m_Calls[0];
  EXPECT_EQ(call.m_Textures[0], font.GetImage());
  ASSERT_EQ(call.m_Vertices2D.size(), 12u);
  // Top-left corners: the pen at 100, then 100 + 12 + the bearing of 1.
  EXPECT_FLOAT_EQ(call.m_Vertices2D[1].x + 0.5f, 100.0f);
  EXPECT_FLOAT_EQ(call.m_Vertices2D[7].x + 0.5f, 113.0f);
  EXPECT_FLOAT_EQ(call.m_Vertices2D[7].u, 0.5f);
  EXPECT_FLOAT_EQ(call.m_Vertices2D[7].v, 0.5f);
}

}  // namespace
