#include "engine/render/font_manager.h"

#include <algorithm>

#include "engine/render/freetype_font.h"

Font* FontManager::GetFont(const std::string& name) {
  std::string key = name;
  if (auto alias = m_Aliases.find(key); alias != m_Aliases.end()) key = alias->second;
  auto it = m_Fonts.find(key);
  return it == m_Fonts.end() ? nullptr : it->second.get();
}

Font* FontManager::CreateFont(const std::string& name, const std::string& file, int32_t width, int32_t height,
                              bool shadow, int32_t weight, int32_t charSet, int32_t baseLineYType) {
  m_Aliases.erase(name);
  auto font = std::make_unique<FreetypeFont>(name);
  font->m_CharSet = charSet;
  font->m_BaseLineYType = baseLineYType;
  font->Setup(file, width, height, shadow, 0, weight);
  font->Load(file, width, height, weight, charSet, shadow);
  Font* raw = font.get();
  RemoveFont(name);
  m_Fonts[name] = std::move(font);
  return raw;
}

Font* FontManager::CreateBitmapFont(const std::string& name, const std::string& file) {
  if (auto it = m_Fonts.find(name); it != m_Fonts.end()) return it->second.get();
  m_Aliases.erase(name);
  // Bitmap glyphs come with the bitmap font kind; until then it holds the settings.
  auto font = std::make_unique<Font>(name);
  font->m_File = file;
  font->m_IsBitmap = true;
  Font* raw = font.get();
  m_Fonts[name] = std::move(font);
  return raw;
}

void FontManager::RestoreFonts() {
  for (auto& [name, font] : m_Fonts) font->m_GlyphsLoaded = false;
}

void FontManager::RemoveFont(const std::string& name) {
  auto it = m_Fonts.find(name);
  if (it == m_Fonts.end()) {
    m_Aliases.erase(name);
    return;
  }
  Font* gone = it->second.get();
  if (m_DefaultFont == gone) m_DefaultFont = nullptr;
  std::erase_if(m_Queue, [gone](const Queued& q) { return q.font == gone; });
  m_Fonts.erase(it);
}

void FontManager::MakeAlias(const std::string& name, const std::string& target) {
  RemoveFont(name);
  m_Aliases[name] = target;
}

void FontManager::PrintFont(Font* font, float x, float y, const std::string& text) {
  if (font) m_Queue.push_back({font, x, y, text});
}

void FontManager::RenderCache() {
  for (const Queued& q : m_Queue) q.font->DrawText(q.text, q.x, q.y, 1.0f, 1.0f, 0xFFFFFFFFu, Font::kSingleLine);
  m_Queue.clear();
  for (auto& [name, font] : m_Fonts) font->EndFrame();
}

void FontManager::Shutdown() {
  m_Queue.clear();
  m_Aliases.clear();
  m_Fonts.clear();
  m_DefaultFont = nullptr;
}
