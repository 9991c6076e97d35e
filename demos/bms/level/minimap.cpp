/*
 * Turns a board into a grid of floor, outline and empty cells, draws that grid into an off-screen
 * image and shows it with icons on a rectangle of the screen. Build reads the board and fixes the
 * icons' cells, Tick follows the widget's rectangle and keeps the image alive, and Render draws
 * the floor, the icons and last the hero, whose cell is read afresh each time. CacheMap sets
 * m_Scale and m_Step, on which drawing and clicks both rely. KL3MapWidget passes its ticks,
 * drawing and clicks to a map it does not own.
 */
#include "demos/bms/level/minimap.h"

#include <algorithm>

#include "demos/bms/board/block.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/save/save.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/ui/sprite_batch.h"
#include "engine/ui/touch_scroll.h"
#include "engine/util/logger.h"

namespace {

const char* PlayerIconName() { return KL3Save::SecondHeroChosen() ? "map_female_player" : "map_male_player"; }

// Falls back to 1 without a usable scale, because the callers divide by the result.
float PixelScale() {
  const Graphics* graphics = Graphics::Instance();
  return graphics != nullptr && graphics->GetScale() > 0.0f ? graphics->GetScale() : 1.0f;
}

}  // namespace

// Nothing is built here, and m_Enabled starts false: until it is set, no capture is made, nothing
// is drawn and clicks are refused.
KL3WellMap::KL3WellMap(KL3Well* board, ui::UIWidget* widget) : m_Widget(widget), m_Board(board) {
  m_EdgeSprite.SetImage("map_edge");
  m_FloorSprite.SetImage("map_inside");
  m_PlayerIcon.SetImage(PlayerIconName());
  UpdateRect();
}

KL3WellMap::~KL3WellMap() { ReleaseCapture(); }

void KL3WellMap::ReleaseCapture() {
  if (m_Capture != nullptr) {
    Graphics* graphics = Graphics::Instance();
    // Turning render targets off deleted the pool and every cache in it.
    if (graphics != nullptr && !graphics->IsRenderTargetsDisabled() && graphics->GetImageCachePool() != nullptr)
      graphics->ReleaseImageCache(m_Capture);
  }
  // Forgotten even when there was nothing left to release, so no pointer to a deleted cache
  // remains; Tick takes the null as the sign to make a new one.
  m_Capture = nullptr;
  m_Captured = false;
}

// The rectangle is in fractions of the screen. Without a widget it runs from 10% to 80% in both
// directions.
void KL3WellMap::UpdateRect() {
  m_TopLeft = math::Vec2(0.1f, 0.1f);
  m_BottomRight = math::Vec2(0.8f, 0.8f);
  if (m_Widget == nullptr) return;
  m_TopLeft = m_Widget->GetPosition();
  m_BottomRight = m_Widget->GetPosition() + m_Widget->GetSize();
}

// Cells are stored row by row: on a board 10 wide, cell (3, 2) is at index 23. Coordinates outside
// the board read as Nothing.
int32_t KL3WellMap::GetCell(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return eCell::Nothing;
  return m_Cells[static_cast<size_t>(x + y * m_Width)];
}

// Kinds outside 1 to 14 get the minigame icon, so a new walker kind needs its own case here.
const char* KL3WellMap::WalkerIconName(int32_t kind) {
  switch (kind) {
    case 1: return "map_baby_spider";
    case 2: return "map_baby_ooze";
    case 3: return "map_baby_yeti";
    case 4: return "map_baby_imp";
    case 5: return "map_boss_spider";
    case 6: return "map_boss_ooze";
    case 7: return "map_boss_yeti";
    case 8: return "map_boss_imp";
    case 9: return "map_boss_hexmire";
    // The other hero: the one the profile did not choose.
    case 10: return KL3Save::SecondHeroChosen() ? "map_male_player" : "map_female_player";
    case 11: return "map_summon_bunny";
    case 12: return "map_baby_blockerbot";
    case 13: return "map_boss_blockerbot";
    case 14: return "map_baby_sandworm";
    default: return "map_minigame";
  }
}

// A null block is skipped, so a board without an entrance or exit simply lacks that icon. The
// block's size in cells is kept for GetIconRect to find its middle.
void KL3WellMap::AddIcon(const wx::WXBlock* block, const std::string& icon, float scale) {
  if (block == nullptr) return;
  auto entry = std::make_unique<KL3MapIcon>();
  entry->m_X = block->m_TargetCell[0];
  entry->m_Y = block->m_TargetCell[1];
  entry->m_Name = icon;
  entry->m_Sprite.SetImage(icon);
  entry->m_Width = block->m_CellWidth;
  entry->m_Height = block->m_CellHeight;
  entry->m_Scale = scale;
  entry->m_Centred = true;
  m_Icons.push_back(std::move(entry));
}

// Without a hero only the floor is drawn, and clicks are refused.
bool KL3WellMap::HasPlayer() const { return m_Board != nullptr && m_Board->m_Player != nullptr; }

void KL3WellMap::Build() {
  m_Icons.clear();
  m_Cells.clear();
  m_Width = m_Height = 0;
  if (m_Board == nullptr) return;
  m_Width = std::max(m_Board->GetWidth(), 0);
  m_Height = std::max(m_Board->GetHeight(), 0);
  // Widened before multiplying, so the product is not computed in 32-bit int.
  m_Cells.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), eCell::Nothing);
  const KL3Tiles& tiles = m_Board->m_Tiles;
  auto isFloor = [&](int32_t x, int32_t y) {
    const KL3Tile* t = tiles.GetTile(x, y);
    return t != nullptr && t->m_Layer >= 0;
  };
  for (int32_t y = 0; y < m_Height; ++y) {
    for (int32_t x = 0; x < m_Width; ++x) {
      const KL3Tile* tile = tiles.GetTile(x, y);
      if (tile == nullptr) continue;
      int32_t& cell = m_Cells[static_cast<size_t>(x + y * m_Width)];
      // A tile on a negative layer becomes outline when one of its eight neighbours is floor. The
      // search reaches one cell past the border, so GetTile has to accept such coordinates. A
      // missing tile stays Nothing even beside floor.
      if (tile->m_Layer < 0) {
        bool nearFloor = false;
        for (int32_t dy = -1; dy <= 1 && !nearFloor; ++dy)
          for (int32_t dx = -1; dx <= 1 && !nearFloor; ++dx) nearFloor = isFloor(x + dx, y + dy);
        cell = nearFloor ? eCell::Outline : eCell::Nothing;
      } else {
        cell = eCell::Floor;
      }
    }
  }
  // Has to run before the icons are added, because it sets m_Scale, the size of one cell, which
  // most of them take as their scale.
  CacheMap();

  AddIcon(m_Board->FindBlockOfType("start"), "map_entrance", m_Scale);
  AddIcon(m_Board->FindBlockOfType("exit"), "map_entrance", m_Scale);
  const struct {
    const char* type;
    const char* icon;
  } kinds[] = {{"trigger", "map_switch"}, {"treasure", "map_treasure"}, {"block_cage", "map_exit"}};
  std::vector<wx::WXBlock*> found;
  for (const auto& kind : kinds) {
    found.clear();
    m_Board->CollectBlocksOfType(util::HashedName(kind.type).m_Hash, found);
    for (const wx::WXBlock* block : found) AddIcon(block, kind.icon, m_Scale);
  }
  found.clear();
  m_Board->CollectBlocksOfType(util::HashedName("block_cage_key").m_Hash, found);
  for (const wx::WXBlock* block : found) {
    const int32_t state = static_cast<const KL3Block*>(block)->GetCageKeyID();
    // States other than 2 and 3 share the first key's icon.
    AddIcon(block, state == 3 ? "map_cage_key_03" : (state == 2 ? "map_cage_key_02" : "map_cage_key_01"),
            kKeyIconScale);
  }
  for (const wx::WXVisBase* object : m_Board->m_Objects.Items()) {
    // The hero is left out because Render draws it separately at its current cell; the walker test
    // also guards the cast below.
    if (object == nullptr || !object->IsWalker() || object == m_Board->m_Player) continue;
    auto entry = std::make_unique<KL3MapIcon>();
    entry->m_X = object->m_X;
    entry->m_Y = object->m_Y;
    entry->m_Name = WalkerIconName(static_cast<const KL3Walker*>(object)->GetKind());
    entry->m_Sprite.SetImage(entry->m_Name);
    entry->m_Scale = kWalkerIconScale;
    // Makes GetIconRect size the icon by its image, not by cells.
    entry->m_Centred = false;
    m_Icons.push_back(std::move(entry));
  }
  // The next Tick makes a fresh capture; the frame's scene draws the floor into it.
  ReleaseCapture();
}

// Needs the grid size from Build and the rectangle from UpdateRect. When it returns early, m_Scale
// and m_Step keep their former values.
void KL3WellMap::CacheMap() {
  if (m_Board == nullptr || !m_Enabled) return;
  ReleaseCapture();
  Graphics* graphics = Graphics::Instance();
  if (graphics == nullptr) return;
  m_Capture = graphics->CreateImageCache(kCaptureSide, kCaptureSide, kCaptureBits, "kl3_well_map",
                                         "KL3WellMap::CacheMap", 444);
  if (m_Capture == nullptr) return;
  const float p = PixelScale();
  const float w = static_cast<float>(m_Capture->m_Width);
  const float h = static_cast<float>(m_Capture->m_Height);
  // At least 1, so an empty board does not divide by zero below.
  const float cellsWide = static_cast<float>(std::max(m_Width, 1));
  const float cellsHigh = static_cast<float>(std::max(m_Height, 1));
  // The largest square cell with which the whole board fits the capture. For a board of 32 by 16
  // cells, a capture side of 1024 and pixel scale 1, it is the smaller of 1024/16 = 64 and 1024/32
  // = 32, so the floor fills the full width and half the height.
  m_Scale = std::min(h / cellsHigh / p, w / cellsWide / p);
  const math::Vec2 pixels = Graphics::Screen().RenderPixels();
  m_CaptureCell = math::Vec2(m_Scale / pixels.x, m_Scale / pixels.y);
  const math::Vec2 rect = m_BottomRight - m_TopLeft;
  // One cell's size on the screen. The screen's pixels cancel out, leaving m_Scale * p / w of the
  // rectangle: with a scale of 32 and a side of 1024, a cell takes 1/32 of its width, or about
  // 0.022 for a width of 0.7.
  m_Step = math::Vec2(m_CaptureCell.x * rect.x * pixels.x * p / w, p * m_CaptureCell.y * rect.y * pixels.y / h);
  DrawCapture();
}

// The device draws only inside a scene, and the map's Tick runs before the
// frame's scene opens: outside one the floor waits for the next Render.
void KL3WellMap::DrawCapture() {
  Graphics* graphics = Graphics::Instance();
  if (m_Capture == nullptr || graphics == nullptr || !graphics->IsInScene()) return;
  // A lost device cannot make its target again and refuses to begin.
  if (!m_Capture->BeginRender()) return;
  // Cells of Nothing are not drawn and so stay transparent.
  m_Capture->Clear(0x00000000u);
  m_FloorSprite.Tick(0.0f);
  m_EdgeSprite.Tick(0.0f);
  m_FloorSprite.m_Size = m_EdgeSprite.m_Size = m_CaptureCell;
  ui::BasicSpriteBatch<kBatchQuads> batch;
  const math::Vec2 none(0.0f, 0.0f);
  for (int32_t y = 0; y < m_Height; ++y) {
    for (int32_t x = 0; x < m_Width; ++x) {
      const int32_t cell = m_Cells[static_cast<size_t>(x + y * m_Width)];
      if (cell == eCell::Nothing) continue;
      ui::UISprite* sprite = cell == eCell::Floor ? &m_FloorSprite : &m_EdgeSprite;
      const math::Vec2 at(static_cast<float>(x) * m_CaptureCell.x, static_cast<float>(y) * m_CaptureCell.y);
      // A refused sprite means the batch is full: it is flushed and the same sprite added again,
      // or that cell would be missing from the floor.
      if (!batch.Add(sprite, at)) {
        batch.Flush(none, 1.0f, false);
        batch.Add(sprite, at);
      }
    }
  }
  // Draws the remainder, and must do so before EndRender while the capture is still the target.
  batch.Flush(none, 1.0f, false);
  m_Capture->EndRender();
  // Set only after a complete draw, so an attempt that returned early is repeated by the next Tick
  // or Render.
  m_Captured = true;
}

void KL3WellMap::Tick(float dt) {
  // Comes first because CacheMap derives m_Step from the rectangle.
  UpdateRect();
  // Drawn and lost since (a device reset), or never made: a fresh capture.
  if (m_Capture == nullptr || (m_Captured && !m_Capture->m_Valid)) CacheMap();
  else if (!m_Captured) DrawCapture();
  m_PlayerIcon.Tick(dt);
}

// Relative to the map's corner, so callers add m_TopLeft; cell 0 lies half a step in.
math::Vec2 KL3WellMap::CellMiddle(int32_t x, int32_t y) const {
  return math::Vec2((static_cast<float>(x) + 0.5f) * m_Step.x, (static_cast<float>(y) + 0.5f) * m_Step.y);
}

// Render and OnClick both use this rectangle, so an icon is clickable exactly where it is drawn.
void KL3WellMap::GetIconRect(KL3MapIcon& icon, math::Vec2* min, math::Vec2* max) {
  math::Vec2 size;
  math::Vec2 centre;
  if (icon.m_Centred) {
    // Its scale counts capture pixels, shrunk with the capture onto the
    // map's rectangle (a scale of m_Scale is one cell there), and it stands
    // on the middle of its block: sized to the screen, a small map drew
    // icons many cells wide, and those of a block on the edge half outside.
    // The walkers and the hero stand on their cells' middles too.
    const float cells = m_Scale > 0.0f ? icon.m_Scale / m_Scale : 1.0f;
    // A key's scale of 20 on a map with m_Scale 32 gives 0.625 of a cell.
    size = m_Step * cells;
    // For a block 3 cells wide at column 4, the middle is 4.5 + 0.5 * 2 = 5.5 steps from the left,
    // the centre of columns 4 to 6.
    centre = m_TopLeft + CellMiddle(icon.m_X, icon.m_Y) +
             math::Vec2(0.5f * static_cast<float>(icon.m_Width - 1) * m_Step.x,
                        0.5f * static_cast<float>(icon.m_Height - 1) * m_Step.y);
  } else {
    icon.m_Sprite.GetSize(&size, 1.0f);
    centre = m_TopLeft + CellMiddle(icon.m_X, icon.m_Y);
  }
  *min = centre - size * 0.5f;
  *max = centre + size * 0.5f;
}

void KL3WellMap::Render() {
  if (m_Board == nullptr || !m_Enabled) return;
  Graphics* graphics = Graphics::Instance();
  // A scene is open during drawing, so a floor that Tick could not draw is made up here.
  if (m_Capture != nullptr && !m_Captured) DrawCapture();
  const bool captured = m_Capture != nullptr && m_Captured;
  if (captured && graphics != nullptr) {
    m_Capture->SetAsTexture(0);
    Vertex2D quad[6];
    // A capture is taken for one drawn at the game's size, which a pixel
    // scale below 1 leaves in that part of it; the floor was sized by the
    // scale to fill the whole capture, so all of it is shown (else the far
    // columns of a wide board were cut off in a window smaller than the game).
    math::Vec2 uv1(1.0f, 1.0f);
    m_Capture->ScaleUV(&uv1, &uv1);
    // At a pixel scale of 0.5 the coordinates are doubled; at 1 or above they stay as they are.
    uv1 = uv1 * (1.0f / std::min(PixelScale(), 1.0f));
    // Over the map's rectangle as the icons stand on it (the device scales
    // both alike): a quad shrunk by the pixel scale put the floor's far cells
    // beside their icons.
    const uint32_t count = Graphics::BuildQuad(quad, m_TopLeft, m_BottomRight - m_TopLeft, math::Vec2(0.0f, 0.0f), uv1,
                                               0xFFFFFFFFu);
    graphics->DrawVertex2D(quad, count, 3);
    // Unbound so that the capture is not still in use as a texture when it next becomes the render
    // target.
    graphics->SetTexture(0, nullptr);
  }
  if (!HasPlayer() || !captured) return;
  for (const auto& icon : m_Icons) {
    math::Vec2 min, max;
    GetIconRect(*icon, &min, &max);
    icon->m_Sprite.m_Position = min;
    icon->m_Sprite.m_Size = max - min;
    icon->m_Sprite.Render();
  }
  const wx::WXVisBase* player = m_Board->m_Player;
  math::Vec2 size;
  m_PlayerIcon.GetSize(&size, 1.0f);
  // The icon stands with three quarters of its height above the cell's middle, so that its lower
  // part marks the cell.
  m_PlayerIcon.m_Position = m_TopLeft + CellMiddle(player->m_X, player->m_Y) - math::Vec2(size.x * 0.5f, size.y * 0.75f);
  m_PlayerIcon.m_Size = size;
  m_PlayerIcon.Render();
}

bool KL3WellMap::OnClick(const math::Vec2& point) {
  if (!m_Enabled || !HasPlayer()) return false;
  if (point.x < m_TopLeft.x || point.y < m_TopLeft.y || point.x > m_BottomRight.x || point.y > m_BottomRight.y)
    return false;
  // Icons are tried before cells, and the first match in the list wins. The view goes to the
  // icon's own cell, even if the click landed on a neighbouring one.
  for (const auto& icon : m_Icons) {
    math::Vec2 min, max;
    GetIconRect(*icon, &min, &max);
    if (point.x < min.x || point.y < min.y || point.x > max.x || point.y > max.y) continue;
    FocusCell(icon->m_X, icon->m_Y);
    return true;
  }
  // The step is zero until a capture has been made, and the divisions below need it positive.
  if (m_Step.x <= 0.0f || m_Step.y <= 0.0f) return false;
  // With the left edge at 0.1 and a step of 0.02, a click at 0.17 is 3.5 steps in and gives column
  // 3. A point in the rectangle beyond the board's last row or column is refused.
  const int32_t column = static_cast<int32_t>((point.x - m_TopLeft.x) / m_Step.x);
  const int32_t row = static_cast<int32_t>((point.y - m_TopLeft.y) / m_Step.y);
  if (column < 0 || column >= m_Width || row < 0 || row >= m_Height) return false;
  FocusCell(column, row);
  return true;
}

// Holes and missing tiles are ignored, though OnClick still reports the click as used.
void KL3WellMap::FocusCell(int32_t x, int32_t y) {
  if (m_Board == nullptr || m_Board->m_Scroll == nullptr) return;
  const KL3Tile* tile = m_Board->m_Tiles.GetTile(x, y);
  if (tile == nullptr || tile->IsHole()) return;
  const float zoom = m_Board->GetZoom() > 0.0f ? m_Board->GetZoom() : 1.0f;
  // The scroll position is the view's corner, so half a view is taken off to centre the cell: 0.5
  // at zoom 1, 0.25 at zoom 2.
  m_Board->m_Scroll->SetScrollPos(m_Board->m_Tiles.GetCellPosition(x, y) - math::Vec2(0.5f, 0.5f) / zoom, false);
}

// ---- widget ----

KL3MapWidget* KL3MapWidget::InBox(ui::UIWidget* box) {
  if (box == nullptr) return nullptr;
  // A child with this name but of another type counts as missing, and a new map widget is made.
  auto* widget = dynamic_cast<KL3MapWidget*>(box->FindChild(kBoxChildName));
  if (widget == nullptr) {
    widget = new KL3MapWidget(box, kBoxChildName);
    widget->SetSize(box->GetSize());
    box->AddChild(widget);
    widget->SetPosition(math::Vec2(0.0f, 0.0f));
  }
  return widget;
}

std::unique_ptr<KL3WellMap> KL3MapWidget::ShowBoard(KL3Well* board) {
  // Unhooks the former map first, since its owner may destroy it once the new one is returned.
  SetWellMap(nullptr);
  if (board == nullptr) return nullptr;
  auto map = std::make_unique<KL3WellMap>(board, this);
  // Must be set before SetWellMap, whose Build makes no capture for a disabled map and would leave
  // the icons without a scale.
  map->m_Enabled = true;
  SetWellMap(map.get());
  return map;
}

// Only the pointer is kept, so the owner has to pass null here before destroying the map.
void KL3MapWidget::SetWellMap(KL3WellMap* map) {
  m_Map = map;
  if (m_Map != nullptr) m_Map->Build();
}

bool KL3MapWidget::Tick(float dt) {
  const bool result = UIWidget::Tick(dt);
  // A map hidden by itself or by a parent is not ticked, so it makes no capture until it is shown.
  if (m_Map != nullptr && IsShownInTree()) m_Map->Tick(dt);
  return result;
}

bool KL3MapWidget::Render(bool force) {
  // The widget draws itself first, so the map lies on top.
  const bool drawn = UIWidget::Render(force);
  if (m_Map != nullptr && (force || IsVisible())) m_Map->Render();
  return drawn;
}

bool KL3MapWidget::OnMouseRelease(const math::Vec2& point, bool right) {
  // Right clicks and clicks on a hidden widget get the ordinary handling; a left click on a
  // visible one is answered by the map alone.
  if (right || !IsVisible()) return UIWidget::OnMouseRelease(point, right);
  return m_Map != nullptr && m_Map->OnClick(point);
}
