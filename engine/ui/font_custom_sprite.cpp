/*
 * Measures and draws sprites that stand inline in a text, with the sprite's name as the parameter.
 * GetSize() looks the sprite up and caches it in m_Sprites; Draw() only reads that cache, so a
 * name has to be measured by the same object before it can appear. Each kind is an object of its
 * own with its own cache, and IsFlat() and IsFixedSize() select its colouring and sizing.
 */
#include "engine/ui/font_custom_sprite.h"

#include <cmath>

#include "engine/render/font.h"
#include "engine/render/graphics.h"

namespace ui {

namespace {

constexpr int32_t kTriangleList = 3;

// Each side falls back separately when the screen reports none, so sizes never collapse to zero
// for that reason.
math::Vec2 RenderSize() {
  const GraphicsScreen& s = Graphics::Screen();
  return math::Vec2(s.m_Width > 0 ? static_cast<float>(s.m_Width) : 1366.0f,
                    s.m_Height > 0 ? static_cast<float>(s.m_Height) : 768.0f);
}

}  // namespace

FontCustomSpriteObj::CustomSpriteEntry* FontCustomSpriteObj::GetSprite(const std::string& name, bool create) {
  CustomSpriteEntry* e = m_Sprites.Find(name);
  if (!e && create && !name.empty()) {
    e = new CustomSpriteEntry;
    e->m_Name = name;
    e->m_Sprite.Set(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    e->m_Sprite.GetSize(&e->m_NativeSize, 1.0f);
    // A failed entry is still added below, with m_Valid false, and the final test hides it from
    // callers.
    e->m_Valid = e->m_Sprite.GetImage() && e->m_NativeSize.x > 0.0f && e->m_NativeSize.y > 0.0f;
    e->m_InvHeight = e->m_NativeSize.y > 0.0f ? 1.0f / e->m_NativeSize.y : 1.0f;
    m_Sprites.Add(name, e);
  }
  return e && e->m_Valid ? e : nullptr;
}

math::Vec2 FontCustomSpriteObj::GetSize(Font* font, const std::string& params) {
  const CustomSpriteEntry* e = GetSprite(params, true);
  if (!e || !font) return math::Vec2(0.0f, 0.0f);
  const math::Vec2 render = RenderSize();
  const float lineHeight = font->GetLineHeight();
  if (IsFixedSize()) {
    math::Vec2 size(e->m_NativeSize.x * render.x, e->m_NativeSize.y * render.y);
    // With a line of 20 pixels and a line space of 2 the limit is 44, so a height of 100 is halved
    // to 50 and then to 25. The width is halved along with it, which keeps the proportions.
    const float limit = (lineHeight * render.y + static_cast<float>(font->m_LineSpace)) * 2.0f;
    while (size.y > limit && size.y > 0.0f) size = math::Vec2(size.x * 0.5f, size.y * 0.5f);
    return size;
  }
  // The inverse height gives the aspect ratio: a native 0.02 by 0.04 with line height 0.02 on 1920
  // by 1080 becomes 19.2 by 21.6 pixels.
  return math::Vec2(render.x * e->m_NativeSize.x * lineHeight * e->m_InvHeight, lineHeight * render.y);
}

void FontCustomSpriteObj::Draw(Font* font, const std::string& params, Vertex2D* vertices) {
  CustomSpriteEntry* e = GetSprite(params, false);
  Graphics* graphics = Graphics::Instance();
  if (!e || !font || !vertices || !graphics) return;
  math::Vec2 tl, br;
  e->m_Sprite.GetTexRect(&tl, &br);
  // Corner order is bottom left, top left, bottom right, then top right, bottom right, top left;
  // the caller's six positions must follow it. They are changed in place, so the same array cannot
  // be passed twice when the scale is not 1.
  const float us[6] = {tl.x, tl.x, br.x, br.x, br.x, tl.x};
  const float vs[6] = {br.y, tl.y, br.y, tl.y, br.y, tl.y};
  const float k = graphics->GetScale();
  const bool rescale = k > 0.0f && std::fabs(k - 1.0f) > 0.00001f;
  for (int v = 0; v < 6; ++v) {
    vertices[v].u = us[v];
    vertices[v].v = vs[v];
    if (rescale) {
      vertices[v].x /= k;
      vertices[v].y /= k;
    }
    // Flat kinds keep the sprite's colours; only the text's alpha applies.
    if (IsFlat()) vertices[v].colour = (vertices[v].colour & 0xFF000000u) | 0x00FFFFFFu;
  }
  e->m_Sprite.BindTexture(0);
  graphics->DrawVertex2D(vertices, 6, kTriangleList);
}

void FontCustomSpriteObj::ReloadImages() {
  for (uint32_t i = 0; i < m_Sprites.Count(); ++i) {
    if (CustomSpriteEntry* e = m_Sprites.ValueAt(i)) e->m_Sprite.ReleaseImageData();
  }
}

void RegisterFontSpriteKinds() {
  FontCustomDrawManager& m = FontCustomDrawManager::Instance();
  m.Register(new FontCustomSpriteObj, false);
  m.Register(new FontCustomFlatSpriteObj, false);
  m.Register(new FontCustomFixedSpriteObj, false);
}

}  // namespace ui
