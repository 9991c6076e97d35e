#pragma once
// The text type every widget, popup and overlay draws with: glyph records by
// code, the layout of a UTF-16 text into lines (wrapped by the language's
// line-break rule), measuring, and the quads of the laid-out glyphs. The
// scalable kind renders its glyphs into a cell texture (freetype_font.h).
//
// Positions and sizes at the public operations are screen units (fractions of
// the render size); the layout itself works in pixels divided by the scale.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/vector.h"

struct Vertex2D;
class Shader;
class FontAnimation;
namespace LuaPlus {
class LuaObject;
}

struct FontGlyph {
  uint16_t m_Code = 0;
  uint8_t m_Pending = 0;  // still to be rendered into its cell
  uint8_t m_Control = 0;  // only marks a control character; never drawn
  float m_LastUseTime = -1.0f;
  int32_t m_LastUseSequence = 0;
  int32_t m_X = 0, m_Y = 0;
  int32_t m_Width = 0, m_Height = 0;  // pixel size of the quad
  int32_t m_Offset = 0, m_PreOffset = 0;
  float m_BearingX = 0.0f, m_BearingY = 0.0f;
  float m_Advance = 0.0f;
  float m_VerticalAdvance = 0.0f;
  int32_t m_CellX = 0, m_CellY = 0, m_CellWidth = 0, m_CellHeight = 0;
  float m_LeftU = 0.0f, m_TopV = 0.0f;
  float m_USize = 0.0f, m_VSize = 0.0f;
  // Rows of the quad, from its top, that can hold coverage (one empty row of
  // margin each side): a font that knows them draws only those rows, since
  // the empty texels above and below change no pixel but cost fill.
  int32_t m_InkTop = 0;
  int32_t m_InkBottom = INT32_MAX;
};

struct FontLine {
  int32_t m_From = 0;  // first character
  int32_t m_To = 0;    // one past the last
  float m_Width = 0.0f;
  float m_X = 0.0f, m_Y = 0.0f;  // pixels, filled by RenderGlyphData
};

// Records by code, in the order they were added (eviction and rendering walk
// that order). The map does not own its records.
class FontGlyphMap {
 public:
  FontGlyph* Find(uint16_t code) const {
    auto it = m_ByCode.find(code);
    return it == m_ByCode.end() ? nullptr : it->second;
  }
  // The first record of a code wins.
  void Add(FontGlyph* glyph);
  void Remove(FontGlyph* glyph);
  void Clear() {
    m_ByCode.clear();
    m_Order.clear();
  }
  const std::vector<FontGlyph*>& InOrder() const { return m_Order; }

 private:
  std::unordered_map<uint16_t, FontGlyph*> m_ByCode;
  std::vector<FontGlyph*> m_Order;
};

// The layout buffers shared by every font: glyph pointers and line records of
// the last layout. They only grow, so a layout allocates nothing once warm.
class FontTextBuffer {
 public:
  // Created on first use, before any other font object; from then on the
  // string manager sizes the glyph buffer for its longest text.
  static FontTextBuffer& Instance();

  // Room for a text of that length: n + 1 rounded up to a multiple of 256.
  void ReserveGlyphs(uint32_t length);
  // Room for that many lines, in steps of 64.
  void ReserveLines(uint32_t count);

  std::vector<FontGlyph*> m_Glyphs;
  std::vector<FontLine> m_Lines;

 private:
  FontTextBuffer();
};

struct FontColor {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

class Font {
 public:
  // Text-draw flags.
  static constexpr int32_t kCentreX = 4;
  static constexpr int32_t kRight = 8;
  static constexpr int32_t kCentreY = 0x10;
  static constexpr int32_t kBottom = 0x20;
  static constexpr int32_t kSingleLine = 64;  // no effect; what callers pass for "no flags"
  static constexpr int32_t kStrictBreaks = 0x2000;

  // In-text control characters.
  static constexpr char16_t kTab = u'\t';
  static constexpr char16_t kLineFeed = u'\n';
  static constexpr char16_t kTextureSwitch = u'|';
  static constexpr char16_t kHighlight = 0x00A3;
  static constexpr char16_t kColourCode = 0x00A5;
  static constexpr char16_t kNoBreakSpace = 0x00B7;
  static constexpr float kTabStep = 30.0f;

  explicit Font(std::string name = std::string());
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  virtual ~Font();

  virtual bool Setup(const std::string& face, int32_t width, int32_t height, bool dropShadow, uint8_t setupByte,
                     int32_t weight);
  virtual void SetAltImage(const std::string&) {}
  // Sets the font up again when the face (case ignored), width, height or weight differ.
  virtual void Load(const std::string& face, int32_t width, int32_t height, int32_t weight, int32_t charSet,
                    bool dropShadow);
  virtual void DrawTextW(std::u16string_view text, const math::Vec2& position, const math::Vec2& size, int32_t flags,
                         uint32_t colour, int32_t extra = 0);
  void DrawTextCenteredW(std::u16string_view text, const math::Vec2& centre, const math::Vec2& size, int32_t flags,
                         uint32_t colour, int32_t extra = 0);
  // Draws the glyph texture over the whole render area, to look at it.
  virtual void DrawGlyphTexture(bool alternate);
  virtual bool IsBitmapFont() const { return m_IsBitmap; }
  virtual void GetTextSizeW(std::u16string_view text, const math::Vec2& box, math::Vec2* topLeft, math::Vec2* size,
                            int32_t flags, int32_t* lineCount);
  virtual void GetCaretPosW(std::u16string_view text, int32_t index, const math::Vec2& box, math::Vec2* topLeft,
                            math::Vec2* caret, int32_t flags, int32_t* lineCount);
  virtual void GetTextEndPosW(std::u16string_view text, const math::Vec2& box, math::Vec2* topLeft,
                              math::Vec2* end, int32_t flags, int32_t* lineCount);
  virtual bool GetGlyphMetrics(uint16_t code, int32_t* offset, int32_t* preOffset);
  // Height over render height; the line spacing is not in it.
  virtual float GetLineHeight() const;
  virtual void ReleaseResources() {}
  virtual void EndFrame() {}
  virtual void Reload();
  virtual void Unload() { ReleaseResources(); }
  // Positions the laid-out lines in the box and, when drawing, draws them;
  // either way the bounds and each line's x and y are filled.
  virtual void RenderGlyphData(const math::Vec2& position, const math::Vec2& size, uint32_t colour,
                               FontLine* lines, FontGlyph* const* glyphs, int32_t lineCount, int32_t glyphCount,
                               int32_t flags, bool draw);
  virtual bool OnSetup() { return true; }
  virtual void PrepareGlyphs(bool) {}
  virtual FontGlyph* GetGlyph(uint16_t code) { return m_Glyphs.Find(code); }
  // Nothing for a font without a texture of its own.
  virtual void BindGlyphTexture(bool) {}
  virtual void ApplyKerning(float*, float*, const FontGlyph*, const FontGlyph*) {}

  // UTF-8 forms.
  void DrawText(const std::string& text, const math::Vec2& position, const math::Vec2& size, int32_t flags,
                uint32_t colour, int32_t extra = 0);
  void DrawTextCentered(const std::string& text, const math::Vec2& centre, const math::Vec2& size, int32_t flags,
                        uint32_t colour, int32_t extra = 0);
  void GetTextSize(const std::string& text, const math::Vec2& box, math::Vec2* topLeft, math::Vec2* size,
                   int32_t flags, int32_t* lineCount);
  // Shorthands: the text at (x, y) in a box, and its size in a box.
  void DrawText(const std::string& text, float x, float y, float boxWidth, float boxHeight, uint32_t colour,
                int32_t flags) {
    DrawText(text, math::Vec2(x, y), math::Vec2(boxWidth, boxHeight), flags, colour);
  }
  void GetTextSize(const std::string& text, float boxWidth, float boxHeight, int32_t flags, float& width,
                   float& height);

  // May the widget text editor take that character?
  bool CanShowChar(char16_t code, char16_t next);

  // Lays the text out into lines no wider than the box (pixels). Buffers grow
  // to fit. A glyph wider than the box, other than the first, gives no lines.
  void LayoutLines(std::u16string_view text, float boxWidth, float boxHeight, std::vector<FontLine>& lines,
                   std::vector<FontGlyph*>& glyphs, int32_t* lineCount, int32_t* glyphCount, int32_t flags);
  float MeasureLine(std::u16string_view text, FontGlyph* const* glyphs, const FontLine& line) const;

  // Draws one batch of quads with the glyph texture, the scale, the rotation
  // and the shaders; origin in pixels.
  void DrawVertices(Vertex2D* vertices, uint32_t count, bool alternate, const math::Vec2& origin);

  // A record that only marks a control character.
  void AddControlGlyph(uint16_t code);

  // A "FillShader" (fill set) or "OutlineShader" definition of the font table
  // for the registered font of that name: "ShaderPackage" (case ignored)
  // names the package, every other key a parameter of it. A definition that
  // is no table, or names no known package, puts the font back on the
  // device's default shader for that pass.
  static void SetupFontShaders(const std::string& fontName, const LuaPlus::LuaObject& definition, bool fill);
  void SetupShaders(const LuaPlus::LuaObject& definition, bool fill);

  // Settings of the font description.
  std::string m_Name;
  std::string m_File;
  std::string m_Face;
  bool m_IsBitmap = false;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  int32_t m_Weight = 0;
  int32_t m_CharSet = 1;
  bool m_DropShadow = false;
  uint8_t m_SetupByte = 0;
  bool m_Border = false;
  uint32_t m_BorderColor = 0xFF000000u;  // ARGB
  float m_BorderThickness = 1.0f;
  bool m_BorderAlignment = true;
  FontColor m_Color;                            // tint, multiplied into every text colour
  FontColor m_Highlight{1.0f, 1.0f, 0.0f, 1.0f};  // switched in by U+00A3
  std::vector<FontColor> m_ExtraHighlights;     // picked by U+00A5 codes
  int32_t m_Hinting = 2;
  int32_t m_BaseLineYType = 0;
  int32_t m_LineSpace = 0;
  int32_t m_LinePreOffset = 0;
  bool m_GlyphsLoaded = false;
  bool m_Underline = false;
  bool m_PixelSnapping = true;
  int32_t m_FirstLine = 0;  // below 1: from the first line
  int32_t m_LastLine = 0;   // below 1: to the last line
  float m_Scale = 1.0f;
  float m_Rotation = 0.0f;  // degrees
  bool m_UseFontShaders = false;
  // Moves each placed glyph's vertices; set by whoever owns the animation,
  // which outlives the draws it is set for.
  FontAnimation* m_Animation = nullptr;
  // Owned by the font; null draws with the device's default font shaders.
  Shader* m_FillShader = nullptr;
  Shader* m_OutlineShader = nullptr;

  // Inline objects placed in the batch being built: name and first vertex.
  struct PendingInlineObject {
    std::string m_Name;
    uint32_t m_FirstVertex = 0;
  };
  std::vector<PendingInlineObject> m_PendingInlineObjects;

  // Pixel bounds of the last RenderGlyphData: min x, min y, max x, max y.
  float m_Bounds[4] = {};
  int32_t m_TextureWidth = 1;
  int32_t m_TextureHeight = 1;

 protected:
  // Draws one pass with a font shader and its two colours; without a shader
  // that begins, the vertices are drawn as they are.
  virtual void DrawShaderPass(Shader* shader, const FontColor& fill, const FontColor& outline, Vertex2D* vertices,
                              uint32_t count);
  // A record made here and owned by the font.
  FontGlyph* NewRecord();
  void DeleteRecords();

  FontGlyphMap m_Glyphs;

 private:
  // Runs the layout into the shared buffers and the measuring pass over it.
  bool MeasureInBuffers(std::u16string_view text, const math::Vec2& box, const math::Vec2& position, int32_t layoutFlags,
                        int32_t renderFlags, int32_t* lineCount);

  std::vector<std::unique_ptr<FontGlyph>> m_Records;
};
