/*
 * Keeps a mesh of movable, coloured vertices over a picture and draws it in one indexed call.
 * SetSize builds the vertices, SetSpriteTexture or SetCacheTexture stores the uv corners and binds
 * the texture, and Render writes the mesh in pixels into the shared scratch arrays. VFXSwirlGrid
 * moves the vertices in its Tick, while VFXAlphaGrid rewrites their alpha from its zones during
 * binding. Binding therefore has to come before Render, or the mesh is drawn with old uv corners
 * and old alpha.
 */
#include "engine/vfx/vfx_vertgrid.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/dd/manager.h"
#include "engine/math/color.h"
#include "engine/render/image_cache.h"
#include "engine/util/logger.h"

namespace vfx {

namespace {

constexpr int32_t kTriangleList = 3;
constexpr int32_t kTriangleStrip = 4;

// Twice the signed area of the screen triangle; at or above 0 it runs the
// other way round from the unfolded mesh's cells.
bool WindsBackwards(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
  return (c.y - b.y) * (b.x - a.x) - (b.y - a.y) * (c.x - b.x) >= 0.0f;
}

// How many indices a mesh of that many vertices draws with.
int64_t IndexCount(int64_t columns, int64_t rows, bool strip) {
  // Each row pair of a strip takes one joining index and two per column. Three columns by three
  // rows need 14 indices as a strip and 24 as a list.
  return strip ? (rows - 1) * (2 * columns + 1) : 6 * (columns - 1) * (rows - 1);
}

}  // namespace

VFXVertGrid::VFXVertGrid(EffectMan* owner) : SFXSet(owner) {}

VFXVertGrid::~VFXVertGrid() {
  // Frees raw memory without running a destructor, so owned hook data must come from ::operator
  // new and need no cleanup of its own.
  if (m_OwnsHookData) ::operator delete(m_HookData);
}

void VFXVertGrid::SetSize(int32_t cellColumns, int32_t cellRows) {
  if (cellColumns == 0 || cellRows == 0) return;
  // Cells become vertices by adding one each way, so 10 x 10 cells make 121 vertices. The 64-bit
  // sums keep huge arguments from overflowing before the limits are checked.
  const int64_t columns = int64_t{cellColumns} + 1, rows = int64_t{cellRows} + 1;
  // The mesh goes to the device in one call through the shared scratch arrays,
  // with 16-bit indices: a bigger one would be written past their ends.
  const bool strip = UseStrip() && !FixWinding();
  // The index limit is checked for the draw mode in force now. A list needs up to about three
  // times the indices of a strip, so the mode should be settled before the size.
  if (cellColumns < 0 || cellRows < 0 || columns * rows > Graphics::kScratchVertices ||
      columns * rows > 0x10000 || IndexCount(columns, rows, strip) > Graphics::kScratchIndices) {
    KL3_LOG(MSG_ERROR, "A vertex grid of ", cellColumns, " x ", cellRows, " cells does not fit one draw; it stays ",
            m_Columns, " x ", m_Rows);
    return;
  }
  m_Columns = static_cast<int32_t>(columns);
  m_Rows = static_cast<int32_t>(rows);
  // Replaces the whole mesh; earlier changes to vertices are lost.
  m_Vertices.assign(static_cast<size_t>(columns * rows), Vertex{});
  ResetVertices();
}

void VFXVertGrid::ResetVertices() {
  for (int32_t i = 0; i < m_Rows; ++i) {
    for (int32_t j = 0; j < m_Columns; ++j) {
      Vertex& v = At(j, i);
      // Rest positions run from 0 to 1 across the grid: five columns give 0, 0.25, 0.5, 0.75 and
      // 1. SetSize makes at least two columns and rows, so the divisors are not zero.
      v.rest = math::Vec2(static_cast<float>(j) / static_cast<float>(m_Columns - 1),
                          static_cast<float>(i) / static_cast<float>(m_Rows - 1));
      v.position = v.rest;
      v.tex = v.rest;
      v.colour = math::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    }
  }
}

void VFXVertGrid::SetSpriteTexture(ui::UISprite* sprite, const math::Vec2& uv0, const math::Vec2& uv1) {
  m_UV0 = uv0;
  m_UV1 = uv1;
  Bind(sprite, nullptr);
}

void VFXVertGrid::SetCacheTexture(ImageCache* cache, const math::Vec2& uv0, const math::Vec2& uv1) {
  m_UV0 = uv0;
  m_UV1 = uv1;
  // Without a cache the uv corners stay as given and Bind clears the texture.
  if (cache) {
    cache->ScaleUV(&m_UV0, &uv0);
    cache->ScaleUV(&m_UV1, &uv1);
  }
  Bind(nullptr, cache);
}

void VFXVertGrid::Bind(ui::UISprite* sprite, ImageCache* cache) {
  // The hook runs before the texture is set; VFXAlphaGrid uses it to bring its vertex alpha up to
  // date.
  PreBind();
  if (sprite) {
    sprite->BindTexture(0);
  } else if (cache) {
    cache->SetAsTexture(0);
  } else if (Graphics* g = Graphics::Instance()) {
    g->SetTexture(0, nullptr);
  }
  PostBind();
}

// Writes one output vertex per mesh vertex without checking the room, so the caller's arrays must
// hold the whole mesh; the limits in SetSize see to that for the scratch arrays.
bool VFXVertGrid::BuildMesh(const math::Vec2& origin, float scale, Vertex2D* out, uint16_t* indices,
                            uint32_t* indexCount) const {
  *indexCount = 0;
  if (m_Vertices.empty()) return false;
  const GraphicsScreen& screen = Graphics::Screen();
  const float w = static_cast<float>(screen.m_Width), h = static_cast<float>(screen.m_Height);
  const float offsetX = static_cast<float>(screen.m_PixelOffsetX), offsetY = static_cast<float>(screen.m_PixelOffsetY);
  for (size_t i = 0; i < m_Vertices.size(); ++i) {
    const Vertex& v = m_Vertices[i];
    const float worldX = m_Size.x * v.position.x + m_Origin.x, worldY = m_Size.y * v.position.y + m_Origin.y;
    Vertex2D& o = out[i];
    // Rounds to the nearest whole pixel before the screen's pixel offset is added: 0.25 of a width
    // of 1366 is 341.5 and becomes 342.
    o.x = std::floor((worldX - origin.x) * scale * w + 0.5f) + offsetX;
    o.y = std::floor((worldY - origin.y) * scale * h + 0.5f) + offsetY;
    o.z = 0.0f;
    o.rhw = 1.0f;
    o.colour = math::ColorToARGB(v.colour.x * m_Colour.x, v.colour.y * m_Colour.y, v.colour.z * m_Colour.z,
                                 v.colour.w * m_Colour.w);
    o.u = m_UV0.x + (m_UV1.x - m_UV0.x) * v.tex.x;
    o.v = m_UV0.y + (m_UV1.y - m_UV0.y) * v.tex.y;
  }
  const int32_t c = m_Columns;
  uint32_t n = 0;
  auto put = [&](int32_t index) { indices[n++] = static_cast<uint16_t>(index); };
  // Winding can be corrected for single triangles only in a list, since triangles in a strip share
  // their vertices with the next ones; FixWinding therefore overrides the strip.
  if (!UseStrip() || FixWinding()) {
    const bool fix = FixWinding();
    for (int32_t j = 0; j + 1 < m_Rows; ++j) {
      for (int32_t k = 0; k + 1 < c; ++k) {
        // The corners run top left, top right, bottom right, bottom left. With three columns the
        // first cell gives the triangles 0, 1, 4 and 0, 4, 3.
        const int32_t a = k + j * c, b = k + 1 + j * c, cc = k + 1 + (j + 1) * c, d = k + (j + 1) * c;
        // Where the mesh has folded over, a triangle comes out reversed; swapping its last two
        // vertices turns it back, so culling treats it like the others. The two halves of a cell
        // are tested separately because one can fold without the other.
        const bool swapFirst = fix && WindsBackwards(out[a], out[b], out[cc]);
        put(a);
        put(swapFirst ? cc : b);
        put(swapFirst ? b : cc);
        const bool swapSecond = fix && WindsBackwards(out[a], out[cc], out[d]);
        put(a);
        put(swapSecond ? d : cc);
        put(swapSecond ? cc : d);
      }
    }
  } else {
    // One strip snaking down the rows, the row pairs joined by a repeated index.
    for (int32_t j = 0; j + 1 < m_Rows; ++j) {
      for (int32_t k = 0; k < c; ++k) {
        // Three columns by three rows give 0 0 3 1 4 2 5, then 5 5 8 4 7 3 6. Odd rows run right
        // to left, so each row pair begins at the vertex where the last one ended, and the repeats
        // make triangles without area.
        if (k == 0) put(n == 0 ? 0 : indices[n - 1]);
        if (j % 2 == 0) {
          put(k + j * c);
          put(k + (j + 1) * c);
        } else {
          put((j + 1) * c - k - 1);
          put((j + 2) * c - k - 1);
        }
      }
    }
  }
  *indexCount = n;
  return true;
}

void VFXVertGrid::Render(const math::Vec2& origin, float scale) {
  Graphics* g = Graphics::Instance();
  if (!g || m_Vertices.empty()) return;
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  uint16_t* indices = Graphics::GetIndexBuffer2D();
  uint32_t indexCount = 0;
  if (!BuildMesh(origin, scale, vertices, indices, &indexCount)) return;
  // The hook sees finished pixel vertices in the scratch array; its changes last for this draw and
  // do not reach m_Vertices.
  if (m_VertexHook) m_VertexHook(vertices, VertexCount(), 0, m_HookData);
  // Must be the same test as in BuildMesh, or the indices would be read as the wrong kind of
  // primitive.
  const bool strip = UseStrip() && !FixWinding();
  g->DrawIndexVertex2D(vertices, VertexCount(), indices, indexCount, strip ? kTriangleStrip : kTriangleList);
}

void VFXVertGrid::DebugDraw(const math::Vec2& origin, float scale) {
  const GraphicsScreen& screen = Graphics::Screen();
  const math::Vec2 tick(screen.m_InvWidth, screen.m_InvHeight);
  dd::Manager& debug = dd::Manager::Instance();
  for (const Vertex& v : m_Vertices) {
    const math::Vec2 world(m_Size.x * v.position.x + m_Origin.x, m_Size.y * v.position.y + m_Origin.y);
    const math::Vec2 p = (world - origin) * scale;
    debug.AddLine2D(p - tick, p + tick, 0xFF00FF00u, false);
  }
}

bool VFXVertGrid::HitTest(const math::Vec2& point, float threshold) {
  // Turns away grids too small to divide by.
  if (m_Vertices.empty() || m_Size.x < math::kEpsilon || m_Size.y < math::kEpsilon) return false;
  // The point is looked up in the even rest layout, so vertices moved out of place, as by a swirl,
  // do not shift the result.
  const math::Vec2 local = point - m_Origin;
  if (local.x < 0.0f || local.y < 0.0f || local.x > m_Size.x || local.y > m_Size.y) return false;
  // Which cell, and how far into it; on the far edge of the grid the last
  // vertex stands in for the corner beyond it.
  auto axis = [](float at, float extent, int32_t count, int32_t* first, int32_t* second, float* f) {
    // Five columns over an extent of 1 have cells of 0.25; a point at 0.6 is 2.4 steps in, between
    // columns 2 and 3 with a fraction of 0.4.
    const float cell = extent / static_cast<float>(count - 1);
    const float steps = at / cell;
    *first = std::min(static_cast<int32_t>(std::floor(steps)), count - 1);
    *f = steps - static_cast<float>(*first);
    *second = *f > 0.0f && *first + 1 < count ? *first + 1 : *first;
  };
  int32_t c0, c1, r0, r1;
  float fx, fy;
  axis(local.x, m_Size.x, m_Columns, &c0, &c1, &fx);
  axis(local.y, m_Size.y, m_Rows, &r0, &r1, &fy);
  // Blends the vertex alpha of the four corners, first along x and then along y. The grid's own
  // colour and the texture's alpha are left out.
  const float top = At(c0, r0).colour.w + (At(c1, r0).colour.w - At(c0, r0).colour.w) * fx;
  const float bottom = At(c0, r1).colour.w + (At(c1, r1).colour.w - At(c0, r1).colour.w) * fx;
  return top + (bottom - top) * fy > threshold;
}

void VFXSwirlGrid::Start(float duration, bool reverse, bool restart) {
  // A duration of 0 or less keeps the timer as it is and changes only the direction.
  if (duration > 0.0f) {
    m_Timer.m_Duration = duration;
    // Without a restart the time left is kept but capped: 0.5 seconds left stay 0.5 under a new
    // duration of 2, while 3 become 2.
    m_Timer.m_Remaining = restart ? duration : std::min(m_Timer.m_Remaining, duration);
  }
  m_Reverse = reverse;
  // Places the vertices at once, so the old shape is not drawn until the next tick.
  if (restart) Tick(0.0f);
}

void VFXSwirlGrid::Tick(float dt) {
  m_Timer.Tick(dt);
  if (m_Vertices.empty() || m_Columns < 4 || m_Rows < 4) return;
  const math::Vec2 tl = m_Vertices.front().rest, br = m_Vertices.back().rest;
  const math::Vec2 centre = (tl + br) * 0.5f;
  const float progress = m_Timer.GetProgress();
  const float radius = std::max(br.x - tl.x, br.y - tl.y) * 0.5f;
  if (radius <= 0.0f) {
    KL3_LOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---");
    return;
  }
  // In reverse the picture starts fully twisted and unwinds: a progress of 0.25 gives three
  // quarters of the maximum angle.
  const float turn = (m_Reverse ? 1.0f - progress : progress) * m_MaxAngle * math::kDegToRad;
  // The border rows and columns never move, so the picture's frame stays put.
  for (int32_t i = 1; i + 1 < m_Rows; ++i) {
    for (int32_t j = 1; j + 1 < m_Columns; ++j) {
      Vertex& v = At(j, i);
      // Works from the rest position each time, so rounding errors do not build up over the
      // frames.
      const math::Vec2 d = v.rest - centre;
      // The turn is full at the centre and fades to nothing at the radius: with a radius of 0.5 a
      // vertex 0.25 away turns half as far. Vertices beyond the radius, near the corners, rest.
      const float f = (radius - std::sqrt(d.x * d.x + d.y * d.y)) / radius;
      if (f <= 0.0f) {
        v.position = v.rest;
        continue;
      }
      const float angle = turn * f, c = std::cos(angle), s = std::sin(angle);
      v.position = centre + math::Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
  }
}

VFXAlphaGrid::~VFXAlphaGrid() {
  for (Zone* zone : m_Zones) delete zone;
}

VFXAlphaGrid::Zone* VFXAlphaGrid::AddZone(const math::Vec2& position, float radius, float inner) {
  if (radius < math::kEpsilon) return nullptr;
  auto* zone = new Zone();
  zone->position = position;
  zone->radius = radius;
  zone->inner = std::clamp(inner, 0.0f, 1.0f);
  m_Zones.push_back(zone);
  m_Dirty = true;
  // The grid keeps ownership; the pointer is good until RemoveZone destroys the zone or the grid
  // goes.
  return zone;
}

void VFXAlphaGrid::RemoveZone(Zone* zone, bool destroy) {
  const auto found = std::find(m_Zones.begin(), m_Zones.end(), zone);
  if (found == m_Zones.end()) return;
  m_Zones.erase(found);
  // Without destroy the zone passes to the caller, since the grid's destructor no longer finds it
  // in the list.
  if (destroy) delete zone;
  m_Dirty = true;
}

void VFXAlphaGrid::PreBind() {
  // Only a raised m_Dirty leads to new alpha; writing to a zone's fields does not raise it by
  // itself.
  if (!m_Dirty) return;
  Recompute();
  m_Dirty = false;
}

void VFXAlphaGrid::Recompute() {
  // Sprite zones are placed first, because the vertex loop below tests points against their
  // sprites.
  for (Zone* zone : m_Zones) {
    ui::UISprite* sprite = zone->sprite.get();
    if (!sprite || !sprite->GetImage()) continue;
    if (zone->rectMode) {
      sprite->m_Position = zone->corner1;
      sprite->m_Size = zone->corner2 - zone->corner1;
    } else {
      sprite->GetSize(&sprite->m_Size, zone->scale);
      sprite->m_Position = zone->position - sprite->m_Size * 0.5f;
    }
  }
  const float aspect = Graphics::Screen().m_HeightOverWidth;
  for (Vertex& v : m_Vertices) {
    float alpha = 1.0f;
    for (const Zone* zone : m_Zones) {
      float b = 1.0f;
      if (!zone->enabled) {
        b = 1.0f;
      } else if (zone->sprite && zone->sprite->GetImage()) {
        // A sprite zone has no soft edge: a vertex is either hit or not.
        b = zone->sprite->HitTestAlpha(v.position, false, 0.0f) ? 0.0f : 1.0f;
      } else {
        math::Vec2 d = v.position - zone->position;
        d.x *= aspect;
        const float dist = std::sqrt(d.x * d.x + d.y * d.y);
        const float outer = zone->scale * zone->radius;
        if (dist < outer) {
          const float clear = outer * zone->inner;
          // With an outer radius of 0.4 and an inner share of 0.5 the clear core reaches 0.2, and
          // a distance of 0.3 gives 0.5. An inner share of 1 never gets to the division, as every
          // distance below outer is then also below clear.
          b = dist < clear ? 0.0f : (dist - clear) / (outer - clear);
        }
      }
      const float c = b * zone->intensity;
      // Zones multiply, so two that each give 0.5 leave 0.25 where they overlap.
      alpha *= m_Invert ? 1.0f - c : c;
    }
    // Only alpha is replaced; the vertex keeps its colour, and without zones it is fully opaque.
    v.colour.w = alpha;
  }
}

}  // namespace vfx
