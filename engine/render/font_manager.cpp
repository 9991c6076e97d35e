/*
 * Owns the fonts of the process, finds them and their aliases by name, and queues debug texts. The
 * create functions check for a taken name before Register appends an entry. RenderCache draws the
 * queued texts, empties the queue and sets the debug colour back to white. Alias caches, the
 * default font and queued texts hold plain pointers to fonts, so a font has to leave through
 * RemoveFont, which clears them.
 */
#include "engine/render/font_manager.h"

#include <algorithm>
#include <cstdio>

#include "engine/num/hash.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/freetype_font.h"
#include "engine/util/file_list.h"
#include "engine/util/logger.h"

namespace {

uint32_t NameHash(const std::string& name) { return num::HashString(name, true); }

// The game's own font files. FreeType opens them itself, so handing them to
// the system is a step that always succeeds here.
template <class Each>
void ForEachFontFile(Each each) {
  for (const char* pattern : {"fonts/*.ttf", "fonts/*.otf"}) {
    util::FileList files;
    files.Find(pattern);
    for (int32_t i = 0; i < files.GetCount(); ++i) each(files.GetPath(i));
  }
}

bool AddFontResource(const std::string&) { return true; }

// Formats into a string that grows to fit, so a long text is neither cut nor
// written past a buffer.
std::string Format(const char* format, va_list args) {
  if (!format) return std::string();
  char small[256];
  // vsnprintf uses up the list it is given, so the first pass works on a copy and args is still
  // fresh for the second.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  // n leaves out the terminator: 255 characters still fit the 256-byte buffer, while 256 need the
  // second pass with 257 bytes.
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  // Drops the terminator that vsnprintf wrote.
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

FontManager& FontManager::Instance() {
  static FontManager s_Manager;
  return s_Manager;
}

FontManager::~FontManager() { Shutdown(); }

bool FontManager::Init(const std::string& faceName, int32_t width, int32_t height) {
  ForEachFontFile([](const std::string& path) {
    if (AddFontResource(path)) KL3_LOG(MSG_COMMENT, "Successfully addded font resource: ", path, " !!");
    else KL3_LOG(MSG_WARNING, "Failed to add font resource: ", path, " !!");
  });
  FreetypeFont::SetFallbackFace(faceName);
  // Without a face there is no default font yet; RenderCache looks for one when it needs it.
  m_DefaultFont = faceName.empty() ? nullptr : CreateFont("Default", faceName, width, height, false, 500, 0, 0);
  return true;
}

FontManager::FontEntry* FontManager::FindEntry(const std::string& name) const {
  const uint32_t hash = NameHash(name);
  for (const auto& e : m_Fonts) {
    // Names are compared by hash alone, and the first entry that matches wins.
    if (e->m_Hash == hash) return e.get();
  }
  return nullptr;
}

Font* FontManager::GetFont(const std::string& name) {
  FontEntry* e = FindEntry(name);
  if (!e) return nullptr;
  // An alias is resolved at lookup, so it may be registered before its target. If the target is
  // not there yet, the cache stays null and the next call tries again.
  if (!e->m_Font && !e->m_Alias.empty()) {
    // One level only: the target's own font, never an alias's cache.
    if (FontEntry* target = FindEntry(e->m_Alias); target && target->m_Alias.empty()) e->m_Font = target->m_Font;
  }
  return e->m_Font;
}

Font* FontManager::Register(const std::string& name, std::unique_ptr<Font> font) {
  auto e = std::make_unique<FontEntry>();
  e->m_Name = name;
  e->m_Hash = NameHash(name);
  // Taken before the move below empties the pointer. The font keeps its address when m_Fonts
  // grows.
  e->m_Font = font.get();
  e->m_Owned = std::move(font);
  m_Fonts.push_back(std::move(e));
  return m_Fonts.back()->m_Font;
}

Font* FontManager::CreateFont(const std::string& name, const std::string& file, int32_t width, int32_t height,
                              bool shadow, int32_t weight, int32_t charSet, int32_t baseLineYType) {
  if (name.empty() || file.empty()) return nullptr;
  // A taken name gives back whatever it resolves to, and the file, size and weight are ignored.
  // For an alias whose target is missing that is null.
  if (FindEntry(name)) return GetFont(name);
  auto font = std::make_unique<FreetypeFont>(name);
  font->m_CharSet = charSet;
  font->m_BaseLineYType = baseLineYType;
  font->Setup(file, width, height, shadow, 0, weight);
  font->Load(file, width, height, weight, charSet, shadow);
  return Register(name, std::move(font));
}

BitmapFont* FontManager::CreateBitmapFont(const std::string& name, const std::string& file) {
  if (FindEntry(name)) {
    Font* existing = GetFont(name);
    // The type is checked before the cast, so a scalable font under this name gives null.
    return existing && existing->IsBitmapFont() ? static_cast<BitmapFont*>(existing) : nullptr;
  }
  auto font = std::make_unique<BitmapFont>(name);
  font->Setup(file, 0, 0, false, 0, 900);
  return static_cast<BitmapFont*>(Register(name, std::move(font)));
}

Font* FontManager::AddAlias(const std::string& name, const std::string& target) {
  if (FindEntry(name)) return nullptr;
  auto e = std::make_unique<FontEntry>();
  e->m_Name = name;
  e->m_Hash = NameHash(name);
  e->m_Alias = target;
  m_Fonts.push_back(std::move(e));
  return nullptr;
}

void FontManager::RemoveFont(const std::string& name) {
  const uint32_t hash = NameHash(name);
  for (auto& e : m_Fonts) {
    // The alias holds a plain pointer to this font and would otherwise return it after the font is
    // destroyed.
    if (!e->m_Alias.empty() && NameHash(e->m_Alias) == hash) e->m_Font = nullptr;
  }
  auto it = std::find_if(m_Fonts.begin(), m_Fonts.end(), [hash](const auto& e) { return e->m_Hash == hash; });
  if (it == m_Fonts.end()) return;
  // An alias owns nothing, so removing one leaves its target's font in place.
  if (Font* gone = (*it)->m_Owned.get()) {
    // Nothing may keep pointing at a font that is gone.
    if (m_DefaultFont == gone) m_DefaultFont = nullptr;
    std::erase_if(m_DebugTexts, [gone](const DebugText& t) { return t.m_Font == gone; });
    gone->Unload();
  }
  m_Fonts.erase(it);
}

void FontManager::ReleaseAll() {
  for (auto& e : m_Fonts) {
    // Going by m_Owned handles a font once, however many aliases point at it.
    if (e->m_Owned) e->m_Owned->ReleaseResources();
  }
}

void FontManager::ReloadAll() {
  if (!m_DefaultFont) return;
  for (auto& e : m_Fonts) {
    Font* font = e->m_Owned.get();
    if (!font) continue;
    const int32_t lineSpace = font->m_LineSpace, preOffset = font->m_LinePreOffset;
    font->Reload();
    font->m_LineSpace = lineSpace;
    font->m_LinePreOffset = preOffset;
  }
}

void FontManager::RestoreFonts() {
  for (auto& e : m_Fonts) {
    if (e->m_Owned) e->m_Owned->m_GlyphsLoaded = false;
  }
}

void FontManager::Queue(Font* font, math::Vec2 pos, uint32_t colour, bool centred, const char* format,
                        va_list args) {
  DebugText t;
  t.m_Text = Format(format, args);
  t.m_Font = font;
  t.m_Colour = colour;
  if (centred) {
    // The size is measured with the font that would draw the text now, and half of it is taken
    // off: a text 0.2 wide centred at 0.5 starts at 0.4.
    if (Font* measure = font ? font : m_DefaultFont) {
      math::Vec2 topLeft, size;
      int32_t lines = 0;
      measure->GetTextSize(t.m_Text, math::Vec2(1.0f, 1.0f), &topLeft, &size, Font::kSingleLine, &lines);
      pos.x -= size.x * 0.5f;
      pos.y -= size.y * 0.5f;
    }
  }
  t.m_Position = pos;
  m_DebugTexts.push_back(std::move(t));
}

// va_start has to run in the variadic function itself and name its last fixed parameter. That is
// why this is a macro, and why its users must call that parameter format.
#define KL3_QUEUE(font, pos, colour, centred)             \
  do {                                                     \
    va_list args;                                          \
    va_start(args, format);                                \
    Queue(font, pos, colour, centred, format, args);       \
    va_end(args);                                          \
  } while (0)

void FontManager::Print(const math::Vec2& pos, const char* format, ...) {
  KL3_QUEUE(nullptr, pos, m_DebugColour, false);
}
void FontManager::PrintColor(const math::Vec2& pos, uint32_t colour, const char* format, ...) {
  KL3_QUEUE(nullptr, pos, colour, false);
}
void FontManager::PrintFont(Font* font, const math::Vec2& pos, const char* format, ...) {
  KL3_QUEUE(font, pos, m_DebugColour, false);
}
void FontManager::PrintCentered(const math::Vec2& pos, const char* format, ...) {
  KL3_QUEUE(nullptr, pos, m_DebugColour, true);
}
void FontManager::PrintCenteredColor(const math::Vec2& pos, uint32_t colour, const char* format, ...) {
  KL3_QUEUE(nullptr, pos, colour, true);
}
void FontManager::PrintCenteredFont(Font* font, const math::Vec2& pos, const char* format, ...) {
  KL3_QUEUE(font, pos, m_DebugColour, true);
}

#undef KL3_QUEUE

void FontManager::PrintFont(Font* font, float x, float y, const std::string& text) {
  m_DebugTexts.push_back(DebugText{text, font, math::Vec2(x, y), m_DebugColour});
}

void FontManager::RenderCache() {
  if (!m_DefaultFont) {
    KL3_LOG(MSG_WARNING, "Invalid default font!");
    if (m_Fonts.empty()) {
      KL3_LOG(MSG_WARNING, "No valid fonts!!");
      return;
    }
    // Tries "SmallFont", then the first entry. If neither gives a font, the texts stay queued for
    // a later call.
    m_DefaultFont = GetFont("SmallFont");
    if (!m_DefaultFont) m_DefaultFont = GetFont(m_Fonts.front()->m_Name);
    if (!m_DefaultFont) return;
  }
  for (const DebugText& t : m_DebugTexts) {
    Font* font = t.m_Font ? t.m_Font : m_DefaultFont;
    font->DrawText(t.m_Text, t.m_Position, math::Vec2(1.0f, 1.0f), 0, t.m_Colour);
  }
  m_DebugTexts.clear();
  // A colour from SetDebugColor lasts until here, so it has to be set again for the next frame.
  m_DebugColour = 0xFFFFFFFFu;
  m_DefaultFont->EndFrame();
}

// Each RemoveFont call takes out one entry, since the name comes from the list itself, so the loop
// ends. A second call, such as the destructor's, finds nothing left to do.
void FontManager::Shutdown() {
  m_DefaultFont = nullptr;
  m_DebugTexts.clear();
  // The font files were never handed to the system, so none go back.
  while (!m_Fonts.empty()) RemoveFont(m_Fonts.back()->m_Name);
}
