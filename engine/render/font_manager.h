#pragma once
// The font layer as the application object sees it: the shared text buffer it
// creates first (font.h), the named fonts with the settings the font
// description gives them, the queued texts and the two steps of its shutdown.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"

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
