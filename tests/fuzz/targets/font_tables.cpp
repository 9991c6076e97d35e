// Font files of the content: the table check never reads past the bytes, says
// why it refuses, and what it lets through FreeType opens and draws from (or
// refuses) without fault.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "engine/render/font_tables.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::string error;
  const bool whole = FontTablesAreWhole(data, size, error);
  FUZZ_CHECK(whole == error.empty());
  if (!whole) return 0;
  static FT_Library library = nullptr;
  if (!library && FT_Init_FreeType(&library) != 0) return 0;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face) != 0) return 0;
  if (FT_Set_Pixel_Sizes(face, 0, 24) == 0) {
    for (FT_Long glyph = 0; glyph < face->num_glyphs && glyph < 32; ++glyph) {
      if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_DEFAULT) == 0)
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    }
  }
  FT_Done_Face(face);
  return 0;
}
