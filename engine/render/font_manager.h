#pragma once
// The process-wide registry of fonts: fonts and one-level aliases by name
// (case ignored), the default font, the fonts made from the font table, and
// short debug texts queued during the frame and drawn once after the scene.

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/font.h"

class BitmapFont;

class FontManager {
 public:
  struct FontEntry {
    std::string m_Name;
    uint32_t m_Hash = 0;
    // A real font owns it; an alias keeps a copy of its target's, made on the
    // first lookup that finds the target and cleared when the target goes.
    Font* m_Font = nullptr;
    std::unique_ptr<Font> m_Owned;
    std::string m_Alias;
  };
  struct DebugText {
    std::string m_Text;
    Font* m_Font = nullptr;  // null: the default font at draw time
    math::Vec2 m_Position;
    uint32_t m_Colour = 0xFFFFFFFFu;
  };

  static FontManager& Instance();
  ~FontManager();

  // Registers the font files of the fonts folder and makes "Default" from the
  // face when one is given. Always true.
  bool Init(const std::string& faceName, int32_t width, int32_t height);

  // The font of that name, or the font of the entry an alias names (one level).
  Font* GetFont(const std::string& name);
  Font* GetDefaultFont() { return m_DefaultFont; }
  void SetDefaultFont(Font* font) { m_DefaultFont = font; }
  // A scalable font; an existing font of that name is returned as it is.
  // Null for an empty name or file.
  Font* CreateFont(const std::string& name, const std::string& file, int32_t width, int32_t height, bool shadow,
                   int32_t weight, int32_t charSet, int32_t baseLineYType);
  // A bitmap font loaded from the file; registered even when the file fails.
  BitmapFont* CreateBitmapFont(const std::string& name, const std::string& file);
  // Registers an alias unless the name is taken. Always null.
  Font* AddAlias(const std::string& name, const std::string& target);
  // Aliases naming it look their target up again on their next use.
  void RemoveFont(const std::string& name);

  void ReleaseAll();
  // Reloads every font, keeping line spacing and pre-offset; only with a
  // default font.
  void ReloadAll();
  // Every font makes its glyphs again from its file on its next use.
  void RestoreFonts();

  // Debug texts, printf rules; positions in screen units.
  void Print(const math::Vec2& pos, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void PrintColor(const math::Vec2& pos, uint32_t colour, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  void PrintFont(Font* font, const math::Vec2& pos, const char* format, ...) __attribute__((format(printf, 4, 5)));
  void PrintCentered(const math::Vec2& pos, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void PrintCenteredColor(const math::Vec2& pos, uint32_t colour, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  void PrintCenteredFont(Font* font, const math::Vec2& pos, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  // A plain text, taken as it stands.
  void PrintFont(Font* font, float x, float y, const std::string& text);
  void SetDebugColor(uint32_t colour) { m_DebugColour = colour; }
  const std::vector<DebugText>& GetDebugTexts() const { return m_DebugTexts; }

  // Draws the queued texts and forgets them.
  void RenderCache();
  // Removes every font and gives the fonts folder's files back to the system.
  void Shutdown();

  // The registry in its order, for tools and tests.
  const std::vector<std::unique_ptr<FontEntry>>& GetEntries() const { return m_Fonts; }

 private:
  FontManager() = default;
  FontEntry* FindEntry(const std::string& name) const;
  Font* Register(const std::string& name, std::unique_ptr<Font> font);
  void Queue(Font* font, math::Vec2 pos, uint32_t colour, bool centred, const char* format, va_list args);

  std::vector<std::unique_ptr<FontEntry>> m_Fonts;
  std::vector<DebugText> m_DebugTexts;
  Font* m_DefaultFont = nullptr;
  uint32_t m_DebugColour = 0xFFFFFFFFu;
};
