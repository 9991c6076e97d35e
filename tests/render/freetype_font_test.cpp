// Scalable fonts over the system's DejaVu faces on the null device: the cell
// texture's size, lazily rendered glyphs against FreeType's own rasterising,
// eviction with its once-a-frame message, the combined border coverage, and
// bad font files.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/freetype_font.h"
#include "engine/render/null/null_graphics.h"
#include "engine/util/frame_timer.h"
#include "tests/util/log_capture.h"

namespace {

// The tests read DejaVuSans.ttf, DejaVuSansMono.ttf and DejaVuSerif.ttf directly from here, so
// they need those files installed in this folder.
const std::string kFolder = "/usr/share/fonts/truetype/dejavu";

// Gives each test a null device, a 1000 by 500 screen and an empty fall-back face. Fonts are
// locals of the test bodies, so they are destroyed before TearDown shuts the graphics down.
class FreetypeFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = dynamic_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    // A fatal failure here makes gtest skip the test body, so the tests use `graphics` without
    // checking it again.
    ASSERT_NE(graphics, nullptr);
    Graphics::SetScreenSize(1000, 500);
    FreetypeFont::SetSystemFontsFolder(kFolder);
    FreetypeFont::SetFallbackFace("");
    // The clock stands still at 1.0 until a test moves it, so all text calls of a test fall into
    // one frame. The eviction test depends on this.
    util::FrameTimer::Instance().m_TotalTime = 1.0f;
  }
  void TearDown() override {
    // The fall-back face is static and outlives the fixture. Without this reset, a face set by one
    // test would still be there after it.
    FreetypeFont::SetFallbackFace("");
    Graphics::Shutdown();
  }
  // Builds a font the way the tests need it: border and thickness go in before Setup and Load,
  // because the cell size read afterwards depends on the thickness. Nothing is asserted here, so
  // callers check HasFace themselves. The 500 equals the screen height from SetUp, and the
  // comparisons with Rasterise need `height` to come out as that many pixels.
  static std::unique_ptr<FreetypeFont> Make(const std::string& face, int32_t height, bool border = false,
                                            float thickness = 1.0f) {
    auto font = std::make_unique<FreetypeFont>("test");
    font->m_Border = border;
    font->m_BorderThickness = thickness;
    font->Setup(face, 0, height, false, 0, 500);
    font->Load(face, 0, height, 500, 0, false);
    return font;
  }
  NullGraphics* graphics = nullptr;
};

// The expected counts equal one cell less each way than would fit. For size 20, 512 by 256 has
// room for 25 by 12, and 24 * 11 = 264. For size 60, 1024 by 1024 has room for 17 by 17, and 16 *
// 16 = 256.
TEST_F(FreetypeFontTest, TheCellSizeChoosesTheTextureAndItsCells) {
  struct Case {
    int32_t cell, width, height, cells;
  } cases[] = {{20, 512, 256, 264}, {60, 1024, 1024, 256}};
  for (const Case& c : cases) {
    bool found = false;
    // The border thickness adds twice itself to the cell, so one of them hits the size.
    for (int32_t k = 0; k < 3 * 72 && !found; ++k) {
      // k walks heights 8 to 79 with three thicknesses each, 0.5, 1.0 and 1.5, which add 1, 2 or 3
      // to the cell. For example, k = 4 gives height 9 and thickness 1.0.
      auto font = Make("DejaVuSans", 8 + k / 3, false, 0.5f * static_cast<float>(1 + k % 3));
      ASSERT_TRUE(font->HasFace());
      if (font->GetCellSize() != c.cell) continue;
      found = true;
      EXPECT_EQ(font->m_TextureWidth, c.width);
      EXPECT_EQ(font->m_TextureHeight, c.height);
      EXPECT_EQ(font->GetCellCount(), c.cells);
      // No texture until a glyph needs one; then all of it, cleared round the glyph.
      EXPECT_TRUE(font->GetTexels().empty());
      EXPECT_EQ(font->GetTexture(), nullptr);
      math::Vec2 topLeft(0, 0), size(0, 0);
      // Measuring is enough to get a glyph rendered; no draw call is needed.
      font->GetTextSizeW(u"A", math::Vec2(1, 1), &topLeft, &size, 0, nullptr);
      ASSERT_EQ(font->GetTexels().size(), static_cast<size_t>(c.width) * c.height);
      EXPECT_NE(font->GetTexture(), nullptr);
      // The last texel is the bottom right corner, far from the single glyph, so a zero there
      // shows that the unused part was cleared too.
      EXPECT_EQ(font->GetTexels().back(), 0u);
    }
    // Without this, a cell size that no height produces would pass with none of its checks run.
    EXPECT_TRUE(found) << "no height gives cell size " << c.cell;
  }
}

// The coverage FreeType itself gives the glyph, to hold the texture against.
std::vector<uint8_t> Rasterise(const std::string& path, int32_t height, char16_t code, int32_t* w, int32_t* rows) {
  FT_Library lib;
  FT_Face face;
  std::vector<uint8_t> out;
  // Every failure returns an empty vector and leaves *w and *rows untouched, so callers must
  // assert that the result is not empty before using them.
  if (FT_Init_FreeType(&lib) != 0) return out;
  if (FT_New_Face(lib, path.c_str(), 0, &face) == 0) {
    // A width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height));
    if (FT_Load_Char(face, code, FT_LOAD_FORCE_AUTOHINT | FT_LOAD_RENDER) == 0) {
      *w = static_cast<int32_t>(face->glyph->bitmap.width);
      *rows = static_cast<int32_t>(face->glyph->bitmap.rows);
      // Rows in FreeType's buffer are `pitch` bytes apart, which can be more than the width. The
      // copy drops that padding, so callers index it as y * w + x.
      for (int32_t y = 0; y < *rows; ++y)
        for (int32_t x = 0; x < *w; ++x) out.push_back(face->glyph->bitmap.buffer[y * face->glyph->bitmap.pitch + x]);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return out;
}

TEST_F(FreetypeFontTest, GlyphsRenderIntoTheirCellsAsFreeTypeRasterisesThem) {
  for (int32_t height : {16, 32}) {
    auto font = Make("DejaVuSans", height);
    // Set after loading but still in time, since glyphs are rendered only when the text call below
    // needs them. The value has to agree with the auto-hinted load in Rasterise, or the bitmaps
    // would differ.
    font->m_Hinting = 2;
    math::Vec2 topLeft(0, 0), size(0, 0);
    font->GetTextSizeW(u"Ag", math::Vec2(1, 1), &topLeft, &size, 0, nullptr);
    EXPECT_GT(size.x, 0.0f);
    for (char16_t code : {u'A', u'g'}) {
      const FontGlyph* g = font->GetGlyph(code);
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->m_Pending, 0);
      int32_t w = 0, rows = 0;
      const std::vector<uint8_t> expected = Rasterise(kFolder + "/DejaVuSans.ttf", height, code, &w, &rows);
      ASSERT_FALSE(expected.empty());
      // Find the bitmap's top row in the cell: the first row with coverage.
      const std::vector<uint32_t>& t = font->GetTexels();
      // How far down the cell a bitmap starts varies with the glyph, so its top is searched for.
      // The inner loop may assign `top` several times, but always the same y, and the outer loop
      // then stops.
      int32_t top = -1;
      for (int32_t y = g->m_CellY; y < g->m_CellY + g->m_CellHeight && top < 0; ++y)
        for (int32_t x = g->m_CellX; x < g->m_CellX + g->m_CellWidth; ++x)
          if (t[static_cast<size_t>(y) * font->m_TextureWidth + x] >> 24) top = y;
      ASSERT_GE(top, 0);
      // The bitmap sits against the right edge of the glyph's width. With m_Width 12 and w 10, it
      // would start two columns into the cell.
      const int32_t left = g->m_CellX + (g->m_Width - w);
      int32_t differing = 0;
      for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < w; ++x) {
          const uint32_t texel = t[static_cast<size_t>(top + y) * font->m_TextureWidth + left + x];
          const int32_t want = expected[static_cast<size_t>(y) * w + x];
          // The top byte of a texel is its coverage. One level of rounding is allowed: for a
          // wanted 128, 127 and 129 pass and 126 counts as differing.
          if (std::abs(static_cast<int32_t>(texel >> 24) - want) > 1) ++differing;
          if (want > 0) {
            EXPECT_EQ(texel & 0xFFFFFFu, 0xFFFFFFu) << "fill is white without shaders";
          }
        }
      EXPECT_EQ(differing, 0) << "height " << height << " code " << static_cast<int>(code);
    }
  }
}

// With a border, the top byte holds fill and outline together and the low byte the fill alone. A
// texel of 0xFF000000 is therefore pure outline and 0xFFFFFFFF pure fill; partly covered edge
// texels count as neither.
TEST_F(FreetypeFontTest, TheBorderAddsOutlineCoverageAroundTheFill) {
  auto font = Make("DejaVuSans", 32, true);
  font->m_BorderThickness = 2.0f;
  math::Vec2 topLeft(0, 0), size(0, 0);
  font->GetTextSizeW(u"O", math::Vec2(1, 1), &topLeft, &size, 0, nullptr);
  const FontGlyph* g = font->GetGlyph(u'O');
  int32_t outlineOnly = 0, filled = 0;
  for (int32_t y = g->m_CellY; y < g->m_CellY + g->m_CellHeight; ++y)
    for (int32_t x = g->m_CellX; x < g->m_CellX + g->m_CellWidth; ++x) {
      const uint32_t texel = font->GetTexels()[static_cast<size_t>(y) * font->m_TextureWidth + x];
      const uint32_t total = texel >> 24, fill = texel & 0xFF;
      EXPECT_GE(total, fill);
      if (total == 255 && fill == 0) ++outlineOnly;
      if (fill == 255) ++filled;
    }
  EXPECT_GT(outlineOnly, 20);
  EXPECT_GT(filled, 20);
}

TEST_F(FreetypeFontTest, RunningOutOfCellsEvictsAndComplainsOncePerFrame) {
  auto font = Make("DejaVuSans", 40);
  ASSERT_GT(font->GetCellCount(), 0);
  std::u16string many;
  // Forty more distinct characters than there are cells, so a single call cannot keep them all. A
  // font with 100 cells would get 140 characters.
  for (char16_t c = 0x100; c < 0x100 + font->GetCellCount() + 40; ++c) many.push_back(c);
  testutil::LogCapture log;
  math::Vec2 topLeft(0, 0), size(0, 0);
  font->GetTextSizeW(many, math::Vec2(1, 1), &topLeft, &size, 0, nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "FreeTypeFont glyph texture overloaded!"), 1);
  font->GetTextSizeW(many, math::Vec2(1, 1), &topLeft, &size, 0, nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "FreeTypeFont glyph texture overloaded!"), 1) << "same frame";
  // Moving the clock starts a new frame, in which cells last used at 1.0 may be taken over without
  // complaint. The log still holds the first message, so an unchanged count of 1 means that no new
  // one came.
  util::FrameTimer::Instance().m_TotalTime = 2.0f;
  font->GetTextSizeW(u"abc", math::Vec2(1, 1), &topLeft, &size, 0, nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "FreeTypeFont glyph texture overloaded!"), 1) << "old glyphs evicted quietly";
}

TEST_F(FreetypeFontTest, CharactersNoFaceHasTakeNoSpace) {
  auto font = Make("DejaVuSans", 20);
  testutil::LogCapture log;
  math::Vec2 topLeft(0, 0), a(0, 0), b(0, 0);
  font->GetTextSizeW(u"ab", math::Vec2(1, 1), &topLeft, &a, 0, nullptr);
  // Reset so that both measurements start from the same point.
  topLeft = math::Vec2(0, 0);
  // U+E000 lies in Unicode's private use area, which has no standard characters. The text must
  // measure as wide as "ab", and the gap is reported once.
  font->GetTextSizeW(u"a\uE000b", math::Vec2(1, 1), &topLeft, &b, 0, nullptr);
  EXPECT_FLOAT_EQ(a.x, b.x);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "has the character"), 1);
}

// Each font falls back on the system face; the file is read once for all of them.
TEST_F(FreetypeFontTest, FontsShareTheSystemFacesBytesAndTheirOwnFilesBytes) {
  auto large = Make("DejaVuSansMono", 32), small = Make("DejaVuSansMono", 14);
  ASSERT_GE(large->GetFallbackFaceCount(), 1u);
  ASSERT_GE(small->GetFallbackFaceCount(), 1u);
  // The system face is the last of the fall-back faces. The checks compare addresses rather than
  // contents, since two separate reads of one file would hold equal bytes.
  const std::vector<uint8_t>* bytes = large->GetFallbackFaceBytes(large->GetFallbackFaceCount() - 1);
  ASSERT_NE(bytes, nullptr);
  EXPECT_FALSE(bytes->empty());
  EXPECT_EQ(small->GetFallbackFaceBytes(small->GetFallbackFaceCount() - 1), bytes);

  // Two sizes of one content file read it once; another file has its own.
  const std::string sans = kFolder + "/DejaVuSans.ttf", serif = kFolder + "/DejaVuSerif.ttf";
  auto title = Make(sans, 30), body = Make(sans, 12), other = Make(serif, 12);
  ASSERT_TRUE(title->HasFace() && body->HasFace() && other->HasFace());
  // Checked first because two null pointers would also compare equal below.
  ASSERT_NE(title->GetFaceBytes(), nullptr);
  EXPECT_EQ(body->GetFaceBytes(), title->GetFaceBytes());
  EXPECT_NE(other->GetFaceBytes(), title->GetFaceBytes());
}

// While a hold lives, a file whose last face closes stays read: the next font
// on it opens it although the file itself is gone by then. Once the hold is
// gone the file goes with its last face.
TEST_F(FreetypeFontTest, AHoldKeepsFontFilesReadWhileTheirFacesCloseAndOpen) {
  // The test deletes its font file, so it works on a copy in the temporary folder.
  std::ifstream in(kFolder + "/DejaVuSansMono.ttf", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 1000u);
  const std::string path = testing::TempDir() + "held_mono.ttf";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  auto first = Make(path, 16);
  ASSERT_TRUE(first->HasFace());
  // HasFace alone could be satisfied by a substitute face; the path shows that this very file was
  // opened.
  ASSERT_EQ(first->GetFacePath(), path);
  {
    // The hold has to exist before `first` is reset, or the bytes would go with that last face.
    // `again` is declared after it and so is destroyed before it, which leaves no face on the file
    // when the hold ends.
    FontFileHold hold;
    first.reset();
    std::remove(path.c_str());
    auto again = Make(path, 24);
    ASSERT_TRUE(again->HasFace());
    EXPECT_EQ(again->GetFacePath(), path);
  }
  testutil::LogCapture quiet;
  auto gone = Make(path, 16);
  EXPECT_NE(gone->GetFacePath(), path);
}

TEST_F(FreetypeFontTest, TheSystemFaceFillsCharactersTheFontLacks) {
  // The configuration is read ahead, as the program does while its window
  // comes up; the look-up below waits for it. A second call starts nothing.
  FreetypeFont::ReadSystemFontsAhead();
  FreetypeFont::ReadSystemFontsAhead();
  // A character the sans face has and the mono face lacks.
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face mono = nullptr, sans = nullptr;
  ASSERT_EQ(FT_New_Face(lib, (kFolder + "/DejaVuSansMono.ttf").c_str(), 0, &mono), 0);
  ASSERT_EQ(FT_New_Face(lib, (kFolder + "/DejaVuSans.ttf").c_str(), 0, &sans), 0);
  // Stays 0 if the search finds nothing, which the assertion below catches. FT_Get_Char_Index
  // returns 0 for a character the face lacks.
  char16_t missing = 0;
  for (char16_t c = 0x100; c < 0x3000 && !missing; ++c)
    if (FT_Get_Char_Index(mono, c) == 0 && FT_Get_Char_Index(sans, c) != 0) missing = c;
  FT_Done_Face(mono);
  FT_Done_Face(sans);
  FT_Done_FreeType(lib);
  ASSERT_NE(missing, 0);

  auto font = Make("DejaVuSansMono", 32);
  ASSERT_TRUE(font->HasFace());
  ASSERT_GE(font->GetFallbackFaceCount(), 1u);
  const std::u16string text{u'a', missing};
  math::Vec2 topLeft(0, 0), both(0, 0), alone(0, 0);
  font->GetTextSizeW(text, math::Vec2(1, 1), &topLeft, &both, 0, nullptr);
  topLeft = math::Vec2(0, 0);
  font->GetTextSizeW(u"a", math::Vec2(1, 1), &topLeft, &alone, 0, nullptr);
  EXPECT_GT(both.x, alone.x) << "the filled character takes space";
  const FontGlyph* g = font->GetGlyph(missing);
  ASSERT_NE(g, nullptr);
  EXPECT_GT(g->m_Advance, 0.0f);
  // Its cell holds the sans face's own rendering of it.
  int32_t w = 0, rows = 0;
  const std::vector<uint8_t> expected = Rasterise(kFolder + "/DejaVuSans.ttf", 32, missing, &w, &rows);
  ASSERT_FALSE(expected.empty());
  // Compares the summed coverage instead of single texels, so the glyph's place in the cell does
  // not matter. The margin is 2 percent: for a wanted sum of 10000, 9800 to 10200 passes.
  uint32_t want = 0, have = 0;
  for (uint8_t v : expected) want += v;
  for (int32_t y = g->m_CellY; y < g->m_CellY + g->m_CellHeight; ++y)
    for (int32_t x = g->m_CellX; x < g->m_CellX + g->m_CellWidth; ++x)
      have += font->GetTexels()[static_cast<size_t>(y) * font->m_TextureWidth + x] >> 24;
  EXPECT_GT(want, 0u);
  EXPECT_NEAR(static_cast<double>(have), static_cast<double>(want), static_cast<double>(want) * 0.02);
}

TEST_F(FreetypeFontTest, BadFontFilesAreLoggedAndDrawNothing) {
  testutil::LogCapture log;
  // SetUp left the fall-back face empty, so nothing stands in for the missing one.
  auto missing = Make("no-such-face", 20);
  EXPECT_FALSE(missing->HasFace());
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Failed to initialize font no-such-face"), 1);
  math::Vec2 topLeft(0, 0), size(0, 0);
  missing->GetTextSizeW(u"abc", math::Vec2(1, 1), &topLeft, &size, 0, nullptr);
  EXPECT_EQ(size.x, 0.0f);
  missing->DrawTextW(u"abc", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
  EXPECT_TRUE(graphics->m_Calls.empty());

  std::ifstream in(kFolder + "/DejaVuSansMono.ttf", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 1000u);
  const std::string path = testing::TempDir() + "truncated.ttf";
  // Every length through the tables at the front, then every 997th byte.
  for (size_t n = 0; n < bytes.size(); n += (n < 4096 ? 1 : 997)) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Make opens it. Lengths run 0, 1, 2 up to 4096, then 5093, 6090 and so on.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(n));
    // The font dies at the end of each pass. Fonts on one path share the bytes read, so one kept
    // alive could hide the next length from the test. Nothing is expected of the result; the calls
    // only have to return.
    auto font = Make(path, 16);
    font->GetTextSizeW(u"Hello", math::Vec2(1, 1), &topLeft, &size, 0, nullptr);
    font->DrawTextW(u"Hello", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
  }
}

TEST_F(FreetypeFontTest, ADamagedOrMissingFaceDrawsItsTextInTheFallBackFace) {
  std::ifstream in(kFolder + "/DejaVuSerif.ttf", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Also guarantees that the 256 bytes overwritten next exist. They cover the 12-byte header and
  // the first 15 table records of 16 bytes each, 252 bytes in all.
  ASSERT_GT(bytes.size(), 1000u);
  // The tables' directory overwritten: FreeType refuses the file.
  std::fill(bytes.begin(), bytes.begin() + 256, '\x5A');
  const std::string damaged = testing::TempDir() + "damaged_serif.ttf";
  std::ofstream(damaged, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  // Must come before the fonts below are made, as they pick their substitute while loading.
  FreetypeFont::SetFallbackFace("DejaVuSans");
  auto reference = Make("DejaVuSans", 20);
  ASSERT_TRUE(reference->HasFace());
  math::Vec2 topLeft(0, 0), expected(0, 0);
  reference->GetTextSizeW(u"Fallback", math::Vec2(1, 1), &topLeft, &expected, 0, nullptr);
  ASSERT_GT(expected.x, 0.0f);

  for (const std::string& face : {damaged, std::string("no-such-face")}) {
    // A new capture for each face, made before the font so that it sees the loading messages and
    // its counts start from zero.
    testutil::LogCapture log;
    auto font = Make(face, 20);
    ASSERT_TRUE(font->HasFace()) << face;
    EXPECT_EQ(font->GetFacePath(), kFolder + "/DejaVuSans.ttf") << face;
    EXPECT_EQ(log.Count(util::MSG_ERROR, "its texts use the fall-back face"), 1) << face;
    // The name's other folders and extensions are guesses: only the file that is there and
    // will not open gets a line.
    EXPECT_EQ(log.Count(util::MSG_ERROR, "FreeType error"), face == damaged ? 1 : 0) << face;
    math::Vec2 size(0, 0);
    font->GetTextSizeW(u"Fallback", math::Vec2(1, 1), &topLeft, &size, 0, nullptr);
    EXPECT_FLOAT_EQ(size.x, expected.x) << face << ": laid out in the fall-back face";
    // Drops whatever was recorded earlier, so that only this font's drawing can satisfy the check.
    graphics->m_Calls.clear();
    font->DrawTextW(u"Fallback", math::Vec2(0, 0), math::Vec2(1, 1), 0, 0xFFFFFFFFu);
    EXPECT_FALSE(graphics->m_Calls.empty()) << face;
  }
}

}  // namespace
