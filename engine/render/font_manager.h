#pragma once
// The font layer as the application object sees it: the shared text buffer it
// creates first, the named fonts with the settings the font description gives
// them, the queued texts and the two steps of its shutdown. The font work fills
// in glyphs and text drawing; until then a font measures text from its size
// and draws nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FontTextBuffer {
 public:
  // Created on first use, before any other font object.
  static FontTextBuffer& Instance() {
    static FontTextBuffer s_Buffer;
    return s_Buffer;
  }

 private:
  FontTextBuffer() = default;
};

class FontCustomDrawSet {
 public:
  static FontCustomDrawSet& Instance() {
    static FontCustomDrawSet s_Set;
    return s_Set;
  }
  // Deletes every custom draw entry; there are none yet.
  void Clear() {}

 private:
  FontCustomDrawSet() = default;
};

struct FontColor {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

class Font {
 public:
  // Layout flag: the text is one line, not broken at the box's edge.
  static constexpr int32_t kSingleLine = 64;

  // In screen units (0..1 of the screen height).
  float GetLineHeight() const;
  // The size of the text in screen units, line by line.
  void GetTextSize(const std::string& text, float boxWidth, float boxHeight, int32_t flags, float& width,
                   float& height) const;
  // Glyphs come with the font work; nothing is drawn yet.
  void DrawText(const std::string& /*text*/, float /*x*/, float /*y*/, float /*boxWidth*/, float /*boxHeight*/,
                uint32_t /*colour*/, int32_t /*flags*/) const {}

  std::string m_Name;
  std::string m_File;
  std::string m_Face;
  bool m_IsBitmap = false;
  int32_t m_Width = 0;
  int32_t m_Height = 20;
  int32_t m_Weight = 500;
  int32_t m_CharSet = 1;
  bool m_DropShadow = false;
  bool m_Border = false;
  uint32_t m_BorderColor = 0;  // ARGB
  float m_BorderThickness = 1.0f;
  FontColor m_Color;
  FontColor m_Highlight{1.0f, 1.0f, 0.0f, 1.0f};
  std::vector<FontColor> m_ExtraHighlights;
  int32_t m_Hinting = 0;
  int32_t m_BaseLineYType = 0;
  int32_t m_LineSpace = 0;
  int32_t m_LinePreOffset = 0;
  bool m_GlyphsLoaded = false;
};

class FontManager {
 public:
  static FontManager& Instance() {
    static FontManager s_Manager;
    return s_Manager;
  }
  // The font of that name, or the font an alias of that name points to; null
  // when there is none (or the alias lost its target).
  Font* GetFont(const std::string& name);
  Font* GetDefaultFont() { return m_DefaultFont; }
  void SetDefaultFont(Font* font) { m_DefaultFont = font; }
  Font* CreateFont(const std::string& name, const std::string& file, int32_t width, int32_t height, bool shadow,
                   int32_t weight, int32_t charSet, int32_t baseLineYType);
  // The bitmap font of that name, made from the file when missing.
  Font* CreateBitmapFont(const std::string& name, const std::string& file);
  // Aliases that point to it keep their name but find nothing.
  void RemoveFont(const std::string& name);
  void MakeAlias(const std::string& name, const std::string& target);
  // Queues a plain text to be drawn by RenderCache.
  void PrintFont(Font* font, float x, float y, const std::string& text);
  // Draws the queued texts and forgets them.
  void RenderCache();
  // Every font makes its glyphs again from its file on its next use.
  void RestoreFonts();
  // Clears the font set; no font files are registered with the system here.
  void Shutdown();

 private:
  struct Queued {
    Font* font;
    float x, y;
    std::string text;
  };
  FontManager() = default;

  std::map<std::string, std::unique_ptr<Font>> m_Fonts;
  std::map<std::string, std::string> m_Aliases;
  std::vector<Queued> m_Queue;
  Font* m_DefaultFont = nullptr;
};
