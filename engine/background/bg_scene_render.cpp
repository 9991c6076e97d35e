// The scene's camera, the choice of visible tiles, the tick and the two
// drawing passes. Nothing is cached between frames: the range and the tile
// placement are worked out in every pass.

#include <algorithm>
#include <cmath>

#include "engine/background/bg_decal.h"
#include "engine/background/bg_element.h"
#include "engine/background/bg_scene.h"
#include "engine/dd/manager.h"
#include "engine/math/screen_metrics.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/ui/sprite_batch.h"

namespace background {

using math::Vec2;

namespace {

// A fraction of the screen: the pointer scrolls below 0.02 or above 0.98, about 38 pixels from
// either side at a width of 1920.
constexpr float kEdgeBand = 0.02f;
constexpr float kEdgeSpeed = 0.8f;  // screens per second
constexpr uint32_t kPathColour = 0x64FFFFFFu;
constexpr uint32_t kWaypointColour = 0xFFFF0000u;
constexpr float kSplineStep = 0.01f;
constexpr float kWaypointBoxPixels = 3.0f;
// Cell numbers stay far inside the integer range, whatever the camera holds.
constexpr float kCellLimit = 1048576.0f;

int32_t Trunc(float v) {
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp(v, -kCellLimit, kCellLimit));
}

// Cell -1 is the last column: the grid repeats to the left as to the right.
int32_t Wrap(int32_t cell, int32_t count) { return ((cell % count) + count) % count; }

// With a count of 0 the inner min gives -1 and the max lifts it to 0, so the result is never
// negative. A range lying wholly off the grid shrinks to the nearest edge cell, which DrawTiles
// then rejects by its rectangle.
int32_t Limit(int32_t v, int32_t count) { return std::max(0, std::min(v, count - 1)); }

}  // namespace

void BGScene::ClampCamera(const Vec2& target) {
  if (m_Wrap || m_FixedCamera) {
    m_Camera = target;
    return;
  }
  // The view is 1 / zoom wide: an extent of 0..3 at zoom 2 lets the camera reach 2.5. When the
  // scene is narrower than the view, as 0..1 at zoom 0.5, the limit would be -1; the outer max
  // raises it to m_Min, which pins the camera there.
  const float xMax = std::max(m_Min.x, m_Max.x - 1.0f / m_Zoom);
  const float yMax = std::max(m_Min.y, m_Max.y - 1.0f / m_Zoom);
  m_Camera.x = std::max(m_Min.x, std::min(target.x, xMax));
  m_Camera.y = std::max(m_Min.y, std::min(target.y, yMax));
}

bool BGScene::EdgeScroll(const Vec2& pointer, float dt) {
  const float s = kEdgeSpeed * dt;
  if (pointer.x < kEdgeBand) {
    ClampCamera(Vec2(m_Camera.x - s, m_Camera.y));
  } else if (pointer.x > 1.0f - kEdgeBand) {
    ClampCamera(Vec2(m_Camera.x + s, m_Camera.y));
  }
  // The axes are handled apart, so a corner scrolls diagonally. This step starts from the camera
  // the horizontal one has already moved.
  if (pointer.y < kEdgeBand) {
    ClampCamera(Vec2(m_Camera.x, m_Camera.y - s));
  } else if (pointer.y > 1.0f - kEdgeBand) {
    ClampCamera(Vec2(m_Camera.x, m_Camera.y + s));
  }
  return true;
}

void BGScene::GetVisibleTileRange(int32_t* firstColumn, int32_t* firstRow, int32_t* lastColumn,
                                  int32_t* lastRow) const {
  // Written as negated comparisons so that NaN fails too. The range 0..-1 makes the callers' loops
  // run zero times, and the divisions below never see a zero.
  if (!(m_TileSize.x > 0.0f) || !(m_TileSize.y > 0.0f) || !(m_Zoom > 0.0f)) {
    *firstColumn = *firstRow = 0;
    *lastColumn = *lastRow = -1;
    return;
  }
  // With a tile size of 0.25, zoom 1 and the camera at 0.6, cx is 2 and nx is 5, giving columns
  // -3..8, cut to 0..8 on a grid of 9. The range is deliberately wide; the exact test is in
  // DrawTiles.
  const int32_t cx = Trunc(m_Camera.x / m_TileSize.x), cy = Trunc(m_Camera.y / m_TileSize.y);
  const int32_t nx = 1 + Trunc(1.0f / (m_Zoom * m_TileSize.x)), ny = 1 + Trunc(1.0f / (m_Zoom * m_TileSize.y));
  *firstColumn = cx - nx;
  *lastColumn = cx + nx + 1;
  *firstRow = cy - ny;
  *lastRow = cy + ny + 1;
  if (m_Wrap) return;
  *firstColumn = Limit(*firstColumn, m_Columns);
  *lastColumn = Limit(*lastColumn, m_Columns);
  *firstRow = Limit(*firstRow, m_Rows);
  *lastRow = Limit(*lastRow, m_Rows);
}

BGTile* BGScene::TileAt(int32_t column, int32_t row) const {
  // The count checks also keep Wrap from taking a remainder by zero.
  if (!m_Tiles || m_Columns <= 0 || m_Rows <= 0) return nullptr;
  if (m_Wrap) {
    column = Wrap(column, m_Columns);
    row = Wrap(row, m_Rows);
  } else if (column < 0 || row < 0 || column >= m_Columns || row >= m_Rows) {
    return nullptr;
  }
  // Cells are stored row by row: column 2, row 3 of a 9 column grid is index 29. The product is
  // formed in 64 bits so it cannot overflow.
  return &m_Tiles[static_cast<size_t>(column + int64_t{row} * m_Columns)];
}

void BGScene::Tick(float dt) {
  // m_Camera is public and may have been set directly, so it is brought back into the extent
  // before the visibility tests below read it. The zoom used is the one the last drawing pass
  // stored.
  ClampCamera(m_Camera);
  m_BackgroundSprite.Tick(dt);
  if (m_Tiles) {
    int32_t c0, r0, c1, r1;
    GetVisibleTileRange(&c0, &r0, &c1, &r1);
    for (int32_t c = c0; c <= c1; ++c) {
      for (int32_t r = r0; r <= r1; ++r) {
        if (BGTile* tile = TileAt(c, r)) tile->m_Sprite.Tick(dt);
      }
    }
  }
  // What is off screen stands still; the visible flag plays no part here.
  for (const auto* list : {&m_BackElements, &m_FrontElements}) {
    for (BGElement* e : *list) {
      if (e->IsVisible(m_Camera, m_Zoom)) e->Tick(dt);
    }
  }
  if (m_Editor) m_Editor->Tick(dt);
}

void BGScene::DrawTiles() {
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  if (m_OpaqueTiles) graphics->SetRenderState(0, 0);
  // A reference into the shared screen metrics, so writing it affects everything drawn afterwards.
  // The old value is kept and put back after the loop.
  bool& snap = Graphics::Screen().m_SnapToPixels;
  const bool snapped = snap;
  if (m_PixelSnappedTiles) snap = true;
  if (m_ClampedTileTextures) graphics->SetTextureWrap(0, false, false);

  int32_t c0, r0, c1, r1;
  GetVisibleTileRange(&c0, &r0, &c1, &r1);
  for (int32_t c = c0; c <= c1; ++c) {
    for (int32_t r = r0; r <= r1; ++r) {
      BGTile* tile = TileAt(c, r);
      const Image* image = tile ? tile->m_Sprite.GetImage() : nullptr;
      if (!image) continue;
      // Placed by the range's cell and not by the stored tile: on a wrapping grid one BGTile can
      // stand for several cells, and its sprite is set up anew before each Render.
      const Vec2 o(static_cast<float>(c) * m_TileSize.x, static_cast<float>(r) * m_TileSize.y);
      const Vec2 f = o + m_TileSize;
      // In the example of GetVisibleTileRange this keeps columns 2..6 out of 0..8: column 1 ends
      // at 0.5, left of the camera, and column 7 starts at 1.75, past the view's end at 1.6.
      if (!(m_Zoom * (o.x - m_Camera.x) < 1.0f && m_Zoom * (o.y - m_Camera.y) < 1.0f &&
            m_Zoom * (f.x - m_Camera.x) > 0.0f && m_Zoom * (f.y - m_Camera.y) > 0.0f))
        continue;
      ui::UISprite& sprite = tile->m_Sprite;
      // Moving back by one overlap and growing by two widens the tile equally on all sides. The
      // overlap is in screen fractions and does not grow with the zoom.
      sprite.m_Position = (o - m_Camera) * m_Zoom - m_TileOverlap;
      sprite.m_Size = m_TileSize * m_Zoom + m_TileOverlap * 2.0f;
      if (m_ClampedTileTextures) {
        sprite.m_TexTopLeft = Vec2(0.0f, 0.0f);
        sprite.m_TexBottomRight = Vec2(1.0f, 1.0f);
      } else {
        // One texel in from each edge, so neighbours never bleed across the seam.
        const Vec2 texel(1.0f / static_cast<float>(image->m_Width), 1.0f / static_cast<float>(image->m_Height));
        // An image 256 pixels wide is sampled from 1/256 to 255/256.
        sprite.m_TexTopLeft = texel;
        sprite.m_TexBottomRight = Vec2(1.0f, 1.0f) - texel;
      }
      sprite.Render();
    }
  }

  if (m_OpaqueTiles) graphics->SetRenderState(0, 1);
  snap = snapped;
  if (m_ClampedTileTextures) graphics->SetTextureWrap(0, true, true);
}

void BGScene::DrawBackgroundSprite() {
  const Image* image = m_BackgroundSprite.GetImage();
  if (!image || image->m_Width == 0 || image->m_Height == 0) return;
  const math::ScreenMetrics& render = math::GetScreenMetrics();
  const float w = static_cast<float>(image->m_Width), h = static_cast<float>(image->m_Height);
  const float W = static_cast<float>(render.m_Width), H = static_cast<float>(render.m_Height);
  // One image pixel per screen pixel times the zoom, scrolled with the camera.
  m_BackgroundSprite.m_TexTopLeft = Vec2(m_Camera.x * W / w, m_Camera.y * H / h);
  // At zoom 1 a 512 pixel image on a 1920 pixel screen spans 3.75 texture widths. Repeating it
  // needs texture wrapping, which DrawTiles turns on again after clamped tiles.
  m_BackgroundSprite.m_TexBottomRight = m_BackgroundSprite.m_TexTopLeft + Vec2(W / (m_Zoom * w), H / (m_Zoom * h));
  m_BackgroundSprite.m_Size = Vec2(1.0f, 1.0f);
  m_BackgroundSprite.Render();
}

void BGScene::DrawElements(const std::vector<BGElement*>& list) {
  // Neighbouring decals of one picture and blend go out in one call; any
  // other kind draws for itself, so what is queued goes first.
  ui::SpriteRun run;
  // Points at a local, so it must be null again before this method returns.
  m_SpriteRun = &run;
  for (BGElement* e : list) {
    if (!e->m_Visible || !e->IsVisible(m_Camera, m_Zoom)) continue;
    // Flushing before a non-decal draws keeps the list's Sort order on screen.
    if (!dynamic_cast<BGDecal*>(e)) run.Flush();
    e->Render(m_Camera, m_Zoom);
  }
  run.Flush();
  m_SpriteRun = nullptr;
}

void BGScene::Render(float zoom) {
  // Stored, not just passed on: ClampCamera, Tick and the tile range use it until the next pass.
  m_Zoom = zoom;
  if (m_Tiles) DrawTiles();
  DrawBackgroundSprite();
  DrawElements(m_BackElements);
}

void BGScene::RenderFront(float zoom) {
  m_Zoom = zoom;
  if (!m_Editor || !m_Editor->IsSelectionPanelShown()) DrawElements(m_FrontElements);
  if (!m_Editor) return;
  m_Editor->Render(m_Camera, m_Zoom);
  if (m_Editor->ShowsDebugOverlay()) RenderOverlay(m_Camera, m_Zoom);
}

void BGScene::RenderOverlay(const Vec2& camera, float zoom) {
  for (const auto* list : {&m_FrontElements, &m_BackElements}) {
    for (BGElement* e : *list) e->RenderDebug(camera, zoom);
  }
  dd::Manager& dd = dd::Manager::Instance();
  FontManager& fonts = FontManager::Instance();
  for (const auto& path : m_Paths) {
    dd.AddSpline2(&path->m_Spline, kSplineStep, kPathColour, false, camera, zoom);
    if (const math::Spline2D::Point* first = path->m_Spline.GetPoint(0)) {
      fonts.Print(first->m_Pos - camera, "PATH_%i", path->m_ID);
    }
  }
  const math::ScreenMetrics& render = math::GetScreenMetrics();
  // Converted from pixels after the zoom is applied to the centre, so the box stays 6 pixels wide
  // at any zoom.
  const Vec2 half(kWaypointBoxPixels / static_cast<float>(render.m_Width),
                  kWaypointBoxPixels / static_cast<float>(render.m_Height));
  for (const auto& wp : m_Waypoints) {
    const Vec2 c = (wp->m_Pos - camera) * zoom;
    dd.AddBox2D(c - half, c + half, kWaypointColour, false);
    if (wp->m_ID >= 0) fonts.Print(c, "WP_%i", wp->m_ID);
  }
}

}  // namespace background
