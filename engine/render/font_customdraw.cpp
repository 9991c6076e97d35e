/*
 * Keeps the registered kinds of inline objects and forwards size, draw and image reload calls to
 * them. GetSize and Draw both go through Find, which splits a name into its kind and parameters.
 * An unknown kind measures 0 by 0 and draws nothing.
 */
#include "engine/render/font_customdraw.h"

#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

FontCustomDrawManager& FontCustomDrawManager::Instance() {
  static FontCustomDrawManager s_Manager;
  return s_Manager;
}

FontCustomDrawManager::~FontCustomDrawManager() {
  // Kinds still registered at process exit are logged as an error, so Clear is expected to have
  // run before that.
  if (m_Kinds.Count() > 0) {
    KL3_LOG(MSG_ERROR, "FontCustomDrawManager wasn't shutdown properly!!");
    Clear();
  }
}

bool FontCustomDrawManager::Register(FontCustomDrawObj* object, bool replace) {
  if (!object) return false;
  const std::string name = object->GetName();
  if (CustomDrawEntry* existing = m_Kinds.Find(name)) {
    if (!replace) {
      delete object;
      return false;
    }
    // Frees the old object, so a pointer that Find gave out earlier is no longer valid.
    delete existing->m_Object;
    existing->m_Object = object;
    return true;
  }
  auto* entry = new CustomDrawEntry;
  entry->m_Name = name;
  entry->m_Object = object;
  m_Kinds.Add(name, entry);
  return true;
}

FontCustomDrawObj* FontCustomDrawManager::Find(std::string_view name, std::string* params) const {
  std::string kind, inner;
  // For example "sprite(icon,32)" splits into "sprite" and "icon,32". The parameter text is handed
  // out even when the kind is unknown.
  util::SplitBracket(name, kind, inner, '(', ')');
  if (params) *params = inner;
  const CustomDrawEntry* entry = m_Kinds.Find(kind);
  return entry ? entry->m_Object : nullptr;
}

math::Vec2 FontCustomDrawManager::GetSize(Font* font, std::string_view name) const {
  std::string params;
  FontCustomDrawObj* object = font && !name.empty() ? Find(name, &params) : nullptr;
  return object ? object->GetSize(font, params) : math::Vec2(0.0f, 0.0f);
}

void FontCustomDrawManager::Draw(Font* font, std::string_view name, Vertex2D* vertices) const {
  if (!font || name.empty() || !vertices) return;
  std::string params;
  if (FontCustomDrawObj* object = Find(name, &params)) object->Draw(font, params, vertices);
}

void FontCustomDrawManager::ReloadImages() {
  for (uint32_t i = 0; i < m_Kinds.Count(); ++i) {
    if (CustomDrawEntry* e = m_Kinds.ValueAt(i); e && e->m_Object) e->m_Object->ReloadImages();
  }
}

void FontCustomDrawManager::Clear() { m_Kinds.Clear(); }
