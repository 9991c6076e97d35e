// Laid-out lines become quads: alignment in the box, glyph placement with
// snapping, the control characters' colour and texture switches, the bounds,
// batching in the shared 2-D array, scale, rotation and the font shaders.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/font.h"
#include "engine/render/font_animation.h"
#include "engine/render/font_customdraw.h"
#include "engine/render/font_manager.h"
#include "engine/render/font_text.h"
#include "engine/render/graphics.h"
#include "engine/render/shader.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_table_iterator.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace {

constexpr int32_t kTriangleList = 3;
constexpr uint32_t kCopyBufferVertices = 1024;

// Colours are packed as alpha, red, green and blue from the top byte down: 0x80FF0000 becomes
// alpha about 0.5 and red 1.
FontColor Unpack(uint32_t c) {
  return FontColor{static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                   static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>(c >> 24) / 255.0f};
}

uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// R, G and B multiplied, the alpha of the first kept.
uint32_t Multiply(uint32_t a, uint32_t b) {
  auto ch = [](uint32_t x, uint32_t y, int s) { return ((x >> s) & 0xFF) * ((y >> s) & 0xFF) / 255; };
  return Pack(a >> 24, ch(a, b, 16), ch(a, b, 8), ch(a, b, 0));
}

uint32_t Multiply(uint32_t c, const FontColor& f) {
  auto ch = [](uint32_t x, int s, float k) {
    return static_cast<uint32_t>(std::clamp(static_cast<float>((x >> s) & 0xFF) * k, 0.0f, 255.0f));
  };
  return Pack(ch(c, 24, f.a), ch(c, 16, f.r), ch(c, 8, f.g), ch(c, 0, f.b));
}

uint32_t PackColor(const FontColor& f) {
  auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return Pack(ch(f.a), ch(f.r), ch(f.g), ch(f.b));
}

void PutQuad(Vertex2D* v, float left, float top, float right, float bottom, float uL, float vT, float uR, float vB,
             uint32_t colour) {
  // The screen's pixel offset goes into the vertices here, and DrawVertices takes it out again
  // while it scales or turns them.
  const float ox = static_cast<float>(Graphics::Screen().m_PixelOffsetX);
  const float oy = static_cast<float>(Graphics::Screen().m_PixelOffsetY);
  // Two triangles: bottom left, top left, bottom right, then top right, bottom right, top left.
  // The vertical flip in FontAnimFlip relies on corners 0 and 2 being the bottom ones.
  const float xs[6] = {left, left, right, right, right, left};
  const float ys[6] = {bottom, top, bottom, top, bottom, top};
  const float us[6] = {uL, uL, uR, uR, uR, uL};
  const float vs[6] = {vB, vT, vB, vT, vB, vT};
  for (int k = 0; k < 6; ++k) v[k] = Vertex2D{xs[k] + ox, ys[k] + oy, 0.0f, 1.0f, colour, us[k], vs[k]};
}

}  // namespace

namespace fonttext {

float InlineObjectWidth(const Font* font, const std::string& name, float* height) {
  // The kinds only read the font's size.
  const math::Vec2 size = FontCustomDrawManager::Instance().GetSize(const_cast<Font*>(font), name);
  if (height) *height = size.y;
  return size.x;
}

}  // namespace fonttext

// Walks the chosen lines, writes their glyphs as quads into the shared array and passes each batch
// to DrawVertices. With draw false no quads are made, but the line positions and m_Bounds are
// still worked out, so the same walk serves for measuring. Position and size are fractions of the
// screen: x 0.5 on a screen 1366 wide is pixel 683.
void Font::RenderGlyphData(const math::Vec2& position, const math::Vec2& size, uint32_t colour, FontLine* lines,
                           FontGlyph* const* glyphs, int32_t lineCount, int32_t glyphCount, int32_t flags, bool draw) {
  auto zeroBounds = [this] { std::fill(std::begin(m_Bounds), std::end(m_Bounds), 0.0f); };
  if (lineCount <= 0) return zeroBounds();
  const uint32_t base = colour;
  const uint32_t highlight = Multiply(base, PackColor(m_Highlight));
  const uint32_t plain = Multiply(base, m_Color);
  uint32_t c = plain;
  bool highlighted = false, runOpen = false;
  const FontGlyph* space = GetGlyph(u' ');

  const GraphicsScreen& screen = Graphics::Screen();
  // A screen without a size falls back to fixed values, which also keeps the divisions by W and H
  // below from dividing by zero.
  const float W = screen.m_Width > 0 ? static_cast<float>(screen.m_Width) : 1366.0f;
  const float H = screen.m_Height > 0 ? static_cast<float>(screen.m_Height) : 768.0f;
  // DrawVertices later scales everything about origin, so the box is divided by the scale first:
  // 400 pixels at scale 2 are laid out as 200.
  const float boxHeight = size.y * H / m_Scale;
  const float boxWidth = size.x * W / m_Scale;
  const math::Vec2 origin(position.x * W, position.y * H);
  float x0 = origin.x, y0 = origin.y;
  const float step = static_cast<float>(m_LineSpace + m_Height);
  const float total = step * static_cast<float>(lineCount);
  // Three lines of 20 in a box of 100 leave 40 spare, so centring starts 20 down. Centring wins
  // when both flags are set.
  if (flags & kCentreY) y0 += (boxHeight - total) * 0.5f;
  else if (flags & kBottom) y0 += boxHeight - total;
  y0 += static_cast<float>(m_LinePreOffset);

  bool alternate = false, placed = false;
  float minX = 1000000.0f, minY = 1000000.0f, maxX = -1000000.0f, maxY = -1000000.0f;
  // A limit below 1 means no limit, so a last line of 0 runs to the end. With 10 lines a first
  // line of 12 is held at 9.
  const int32_t first = std::min(m_FirstLine < 1 ? 0 : m_FirstLine, lineCount - 1);
  const int32_t last = std::min(m_LastLine < 1 ? lineCount - 1 : m_LastLine, lineCount - 1);
  if (last < first) return zeroBounds();
  const bool snap = m_PixelSnapping && screen.m_SnapToPixels;
  const fonttext::GlyphCodes codes{glyphs, glyphCount};
  // Empty texels leave the target as it was under the default passes; a
  // font's own shader may paint them, so it gets the whole cell.
  const bool trimRows = !m_FillShader && !m_OutlineShader;

  Vertex2D* batch = Graphics::GetVertexBuffer2D();
  uint32_t count = 0;
  // A batch turns about the centre of what has been placed so far.
  auto flush = [&](bool alt) {
    if (count == 0) return;
    // DrawVertices takes the turning centre from m_Bounds, so the bounds so far are stored before
    // the call.
    if (placed) m_Bounds[0] = minX, m_Bounds[1] = minY, m_Bounds[2] = maxX, m_Bounds[3] = maxY;
    DrawVertices(batch, count, alt, origin);
    count = 0;
  };
  for (int32_t k = first; k <= last; ++k) {
    FontLine& line = lines[k];
    line.m_Y = static_cast<float>(k) * step + y0;
    if (flags & kCentreX) line.m_X = x0 + (boxWidth - line.m_Width) * 0.5f;
    else if (flags & kRight) line.m_X = boxWidth + x0 - line.m_Width;
    else line.m_X = x0;
    // Rounds up from a fraction of .75: 10.7 gives 10 and 10.8 gives 11.
    const float lineY = snap ? std::floor(line.m_Y + 0.25f) : line.m_Y;
    int32_t to = line.m_To;
    if (line.m_From < 0 || line.m_To > glyphCount) {
      KL3_LOG(MSG_ERROR, "Font::RenderGlyphData", ": ", "assert((pLine->From >= 0) && (pLine->To <= Glyphs))");
      KL3_LOG(MSG_ERROR, "from: ", line.m_From, ", to: ", line.m_To, ", Glyphs: ", glyphCount);
      to = glyphCount;
    }
    float pen = line.m_X;
    const FontGlyph* previous = nullptr;
    for (int32_t i = std::max(line.m_From, 0); i < to; ++i) {
      const FontGlyph* g = glyphs[i];
      if (!g) continue;
      const char16_t code = g->m_Code;
      if (code == kTab) {
        // The stop is counted from the line's own start, so alignment does not shift the columns.
        pen = line.m_X + fonttext::NextTabStop(pen - line.m_X);
        continue;
      }
      if (code == kLineFeed) continue;
      if (code == kNoBreakSpace) {
        if (space) pen += space->m_Advance;
        continue;
      }
      if (code == kTextureSwitch) {
        // A batch is drawn with one texture, so the glyphs gathered so far go out before the
        // switch.
        if (draw) flush(alternate);
        alternate = !alternate;
        continue;
      }
      if (code == kHighlight) {
        // The state is kept outside the line loop, so a highlight carries on over line ends until
        // the next code.
        highlighted = !highlighted;
        c = highlighted ? Multiply(highlight, m_Color) : plain;
        continue;
      }
      if (code == kColourCode) {
        int32_t entry;
        i += fonttext::ParseColourCode(codes, i, m_ExtraHighlights.size(), runOpen, &entry);
        if (entry >= 0) {
          // Red, green and blue come from the table but alpha from the caller's colour, so a faded
          // text stays faded in its coloured runs.
          const uint32_t table = (base & 0xFF000000u) | (PackColor(m_ExtraHighlights[entry]) & 0x00FFFFFFu);
          c = Multiply(table, m_Color);
        } else if (!runOpen) {
          c = plain;
        }
        continue;
      }
      if (fonttext::IsInlineObject(codes, i)) {
        std::string name;
        const int32_t end = fonttext::InlineObjectEnd(codes, i, glyphs, &name);
        float h = 0.0f;
        const float w = fonttext::InlineObjectWidth(this, name, &h);
        if (draw) {
          const float px = snap ? std::floor(pen + 0.25f) : pen;
          // An object taller than a line is centred on it: 40 high with a step of 20 is raised by
          // 10. A lower one starts at the top of the line.
          const float py = lineY - (h > step ? (h - step) * 0.5f : 0.0f);
          if (count + 6 >= Graphics::kScratchVertices) flush(alternate);
          PutQuad(batch + count, px - 0.5f, py - 0.5f, px - 0.5f + w, py - 0.5f + h, 0, 0, 0, 0, c);
          // The index counts from the start of the batch, so it is taken after the flush above,
          // which may have set count back to 0.
          m_PendingInlineObjects.push_back({name, count});
          count += 6;
        }
        pen += w;
        i = end;
        continue;
      }
      if (g->m_Control) continue;
      float gx = pen + g->m_BearingX;
      float gy = lineY + g->m_BearingY;
      // Kerning moves this glyph but not the pen. previous is null at the start of a line, so the
      // line's first glyph is not kerned.
      if (i > 0 && previous) ApplyKerning(&gx, &gy, g, previous);
      if (snap) gx = std::floor(gx + 0.25f);
      if (draw) {
        // Trimming cuts the quad and its texture range by the same rows: ink from row 5 to 15 in a
        // cell 20 high gives a quad 10 high whose texture starts 5 texels lower.
        const int32_t inkTop = trimRows ? std::clamp(g->m_InkTop, 0, g->m_Height) : 0;
        const int32_t inkBottom = trimRows ? std::clamp(g->m_InkBottom, inkTop, g->m_Height) : g->m_Height;
        const float left = gx - 0.5f, top = gy - 0.5f;
        const float uR = g->m_LeftU + static_cast<float>(g->m_Width) / static_cast<float>(m_TextureWidth);
        const float vT = g->m_TopV + static_cast<float>(inkTop) / static_cast<float>(m_TextureHeight);
        const float vB = g->m_TopV + static_cast<float>(inkBottom) / static_cast<float>(m_TextureHeight);
        PutQuad(batch + count, left, top + static_cast<float>(inkTop), left + static_cast<float>(g->m_Width),
                top + static_cast<float>(inkBottom), g->m_LeftU, vT, uR, vB, c);
        // Needs the finished quad, as the animation edits it in place. i is the position in the
        // whole glyph array, control codes included, and becomes the key of the glyph's timer.
        // Movement added here does not enter the bounds.
        if (m_Animation) m_Animation->ApplyToGlyph(this, g, lines, k, i, batch + count, 6);
        count += 6;
        // Flushing here leaves room for six more vertices, so the next glyph can be written
        // without a check.
        if (count + 6 >= Graphics::kScratchVertices) flush(alternate);
      }
      // A negative advance counts as 0 except on the last glyph of the line, so the pen does not
      // step back between glyphs.
      const float advance = (g->m_Advance < 0.0f && i != to - 1) ? 0.0f : g->m_Advance;
      minX = std::min(minX, gx);
      minY = std::min(minY, gy);
      // The bounds go by the advance and the full cell height, so they are the same whether or not
      // rows were trimmed.
      maxX = std::max(maxX, gx + advance);
      maxY = std::max(maxY, gy + static_cast<float>(g->m_Height));
      pen += advance;
      previous = g;
      placed = true;
    }
  }
  if (draw) flush(alternate);
  // Stored here as well, because a run that only measures never flushes.
  if (placed) {
    m_Bounds[0] = minX, m_Bounds[1] = minY, m_Bounds[2] = maxX, m_Bounds[3] = maxY;
  } else {
    zeroBounds();
  }
  Graphics* graphics = Graphics::Instance();
  if (draw && m_Underline && graphics) {
    for (int32_t k = first; k <= last; ++k) {
      const FontLine& line = lines[k];
      Vertex2D quad[6];
      // The underline is one pixel high and lies three quarters down the font height. Dividing by
      // W and H turns pixels back into screen fractions.
      Graphics::BuildQuad(quad, math::Vec2(line.m_X / W, (line.m_Y + static_cast<float>(m_Height) * 0.75f) / H),
                          math::Vec2(line.m_Width / W, 1.0f / H), math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f),
                          0xFF000000u);
      graphics->SetTexture(0, nullptr);
      graphics->DrawVertex2D(quad, 6, kTriangleList);
    }
  }
}

void Font::DrawVertices(Vertex2D* vertices, uint32_t count, bool alternate, const math::Vec2& origin) {
  Graphics* graphics = Graphics::Instance();
  if (!graphics || count == 0) {
    // The pending entries hold vertex positions in this batch, so they must not survive into the
    // next one.
    m_PendingInlineObjects.clear();
    return;
  }
  const bool scaling = m_Scale < 0.99999f || m_Scale > 1.00001f;
  const bool rotating = std::fabs(m_Rotation) > 0.00001f;
  BindGlyphTexture(alternate);
  if (scaling || rotating) {
    const float ox = static_cast<float>(Graphics::Screen().m_PixelOffsetX);
    const float oy = static_cast<float>(Graphics::Screen().m_PixelOffsetY);
    const float cx = (m_Bounds[0] + m_Bounds[2]) * 0.5f, cy = (m_Bounds[1] + m_Bounds[3]) * 0.5f;
    // The turning centre is the centre of the bounds after scaling: origin 100, centre 150 and
    // scale 2 give 200.
    const float px = origin.x - (origin.x - cx) * m_Scale, py = origin.y - (origin.y - cy) * m_Scale;
    // Degrees become radians, and 360 minus the value reverses the direction: with y growing
    // downwards, a positive m_Rotation turns the text anticlockwise.
    const float angle = (360.0f - m_Rotation) * 0.01745f;
    const float cs = std::cos(angle), sn = std::sin(angle);
    for (uint32_t k = 0; k < count; ++k) {
      float x = vertices[k].x - ox, y = vertices[k].y - oy;
      if (scaling) {
        x = origin.x + (x - origin.x) * m_Scale;
        y = origin.y + (y - origin.y) * m_Scale;
      }
      if (rotating) {
        const float dx = x - px, dy = y - py;
        x = dx * cs - dy * sn + px;
        y = dx * sn + dy * cs + py;
      }
      vertices[k].x = x + ox;
      vertices[k].y = y + oy;
    }
  }
  if (m_UseFontShaders && graphics->HasDefaultFontShaders()) {
    FontColor fill = Unpack(vertices[0].colour);
    FontColor outline = Unpack(m_BorderColor);
    // The outline takes the text's alpha in place of its own, so both fade together.
    outline.a = fill.a;
    // A fading pass around the text loses its own program while the font's
    // shaders draw, so its factor goes into their colours.
    Shader* active = graphics->GetActiveShader();
    float alphaMul = 1.0f;
    if (active && active->GetName() == "variable_alpha" && active->GetParameter("alpha_mul", &alphaMul)) {
      fill.a *= alphaMul;
      outline.a *= alphaMul;
    }
    if (m_Border) {
      static Vertex2D s_Copy[kCopyBufferVertices];
      std::vector<Vertex2D> large;
      Vertex2D* copy = s_Copy;
      // Batches above 1024 vertices are copied to the heap, as they would not fit the static
      // buffer.
      if (count > kCopyBufferVertices) {
        large.assign(vertices, vertices + count);
        copy = large.data();
      } else {
        std::copy(vertices, vertices + count, s_Copy);
      }
      // The outline goes first, so that the fill is drawn over it.
      DrawShaderPass(m_OutlineShader ? m_OutlineShader : graphics->GetDefaultFontOutline(), fill, outline, copy, count);
    }
    DrawShaderPass(m_FillShader ? m_FillShader : graphics->GetDefaultFontFill(), fill, outline, vertices, count);
  } else {
    graphics->DrawVertex2D(vertices, count, kTriangleList);
  }
  // Inline objects draw over the quads reserved for them, after the glyphs.
  for (const PendingInlineObject& object : m_PendingInlineObjects) {
    // The reserved vertices were scaled and turned in place above, so the object follows the text.
    FontCustomDrawManager::Instance().Draw(this, object.m_Name, vertices + object.m_FirstVertex);
  }
  m_PendingInlineObjects.clear();
}

void Font::DrawShaderPass(Shader* shader, const FontColor& fill, const FontColor& outline, Vertex2D* vertices,
                          uint32_t count) {
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  // With no shader, or when Begin fails, the vertices are still drawn, without the two colour
  // parameters. End is called only after a successful Begin.
  const bool begun = shader && shader->Begin();
  if (begun) {
    const float outlineColour[4] = {outline.r, outline.g, outline.b, outline.a};
    const float fillColour[4] = {fill.r, fill.g, fill.b, fill.a};
    shader->SetParameter("outline_color", outlineColour);
    shader->SetParameter("fill_color", fillColour);
  }
  graphics->DrawVertex2D(vertices, count, kTriangleList);
  if (begun) shader->End();
}

void Font::SetupFontShaders(const std::string& fontName, const LuaPlus::LuaObject& definition, bool fill) {
  if (Font* font = FontManager::Instance().GetFont(fontName)) font->SetupShaders(definition, fill);
}

// Builds the shader for one of the two slots, which the font owns and deletes. A definition that
// is not a table leaves shader null, so the chosen slot ends up empty.
void Font::SetupShaders(const LuaPlus::LuaObject& definition, bool fill) {
  Graphics* graphics = Graphics::Instance();
  if (!graphics || !graphics->HasDefaultFontShaders()) {
    delete m_FillShader;
    delete m_OutlineShader;
    m_FillShader = m_OutlineShader = nullptr;
    return;
  }
  Shader* shader = nullptr;
  if (definition.IsTable()) {
    std::string package;
    // Collected first and applied after the loop, since the package name may come later in the
    // table than the parameters.
    std::vector<ShaderParameter> parameters;
    for (LuaPlus::LuaTableIterator it(definition); it.IsValid(); it.Next()) {
      if (!it.GetKey().IsString()) continue;
      const std::string key = it.GetKey().GetString();
      if (util::EqualsIgnoreCase(key, "ShaderPackage")) {
        if (it.GetValue().IsString()) package = it.GetValue().GetString();
        continue;
      }
      ShaderParameter parameter;
      parameter.m_Name = key;
      switch (ReadShaderParameter(it.GetValue(), &parameter)) {
        case eParameterRead::Read: parameters.push_back(parameter); break;
        case eParameterRead::Invalid:
          KL3_LOG(MSG_BADDATA, "Parameter in definition for ", m_Name, ".", key,
                  " is invalid (must be float or array of floats)");
          break;
        case eParameterRead::Other: break;
      }
    }
    shader = graphics->FindShaderPackage(package);
    // Stored on the new object, outside any pass: they reach the program at each Begin.
    if (shader) {
      for (const ShaderParameter& p : parameters) {
        switch (p.m_Type) {
          case ShaderParameter::eType::Float: shader->SetParameter(p.m_Name, p.m_Value.f[0]); break;
          case ShaderParameter::eType::Float2: shader->SetParameter2(p.m_Name, p.m_Value.f); break;
          default: shader->SetParameter(p.m_Name, p.m_Value.f); break;
        }
      }
    }
  }
  // A reference to the member, so the delete and the assignment below act on the font itself. The
  // new shader is complete before the old one goes.
  Shader*& slot = fill ? m_FillShader : m_OutlineShader;
  delete slot;
  slot = shader;
}

void Font::DrawGlyphTexture(bool alternate) {
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  Vertex2D quad[6];
  // Covers the full screen with the whole glyph texture, in plain white.
  Graphics::BuildQuad(quad, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), math::Vec2(0.0f, 0.0f),
                      math::Vec2(1.0f, 1.0f), 0xFFFFFFFFu);
  BindGlyphTexture(alternate);
  graphics->DrawVertex2D(quad, 6, kTriangleList);
}
