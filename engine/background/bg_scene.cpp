/*
 * Holds a background scene's content: a tile grid, two sorted element lists, paths and waypoints,
 * plus the optional editor that input is forwarded to. Load runs the Lua file and passes its table
 * to LoadData, which clears the old content, reads the file's render size and grid, and then adds
 * paths, elements and waypoints; Save writes the same tables back. The scene owns its elements
 * through raw pointers, so they leave by ClearContent, by DeleteElementAt or by RemoveElement,
 * which hands them to the caller. Positions in memory are fractions of the render size, and
 * ToScreenUnits and FromScreenUnits convert them.
 */
#include "engine/background/bg_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/background/bg_element.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/math/screen_metrics.h"
#include "engine/render/image.h"
#include "engine/script/checked_fields.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"
#include "engine/vfs/path.h"

namespace background {

namespace sh = script::ScriptHelper;
using LuaPlus::LuaObject;
using math::Vec2;

// While this is null, the editor key opens nothing.
BGScene::EditorFactory BGScene::s_EditorFactory = nullptr;
bool BGScene::s_DeveloperBuild = false;

namespace {

constexpr float kPathHitTolerance = 0.0125f;
// The highest ID that automatic numbering gives out; an ID passed in explicitly is not checked
// against it.
constexpr int32_t kMaxWaypointID = 254;
// In pixels; FindWaypointAt turns it into scene units for each axis.
constexpr float kWaypointPickPixels = 3.0f;

// Entries 1..n by raw index, n being the table's pair count, as every data
// file is walked; visit gets the 1-based index and the entry.
template <typename Visit>
void ForEachEntry(const LuaObject& table, Visit visit) {
  if (!table.IsBound() || !table.IsTable()) return;
  const int count = table.GetCount();
  // A gap in the numbering still reaches visit, as an entry that is not a table, so callbacks have
  // to allow for it.
  for (int i = 1; i <= count; ++i) visit(i, table.RawGetByIndex(i));
}

std::string WithSuffix(const std::string& name, const std::string& suffix) {
  // With the suffix "_lo", "sky.png" becomes "sky_lo.png". A name without a dot is taken as it is.
  const size_t dot = name.rfind('.');
  if (suffix.empty() || dot == std::string::npos) return name;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

template <typename Record>
void SortByID(std::vector<std::unique_ptr<Record>>& list) {
  // Stable, so records that share an ID stay in the order they were added.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->m_ID < b->m_ID; });
}

}  // namespace

Vec2 RenderSize() {
  const math::ScreenMetrics& s = math::GetScreenMetrics();
  return Vec2(static_cast<float>(s.m_Width), static_cast<float>(s.m_Height));
}

// Turns fractions of the file's render size into fractions of the current one. For a file made at
// width 1280 and a render width of 1920 the factor is 0.667, so 0.3 becomes 0.2: 384 pixels either
// way. A size missing from the file leaves that axis unscaled.
Vec2 FileSizeFactors(int32_t origWidth, int32_t origHeight) {
  const Vec2 render = RenderSize();
  return Vec2(origWidth > 0 ? static_cast<float>(origWidth) / render.x : 1.0f,
              origHeight > 0 ? static_cast<float>(origHeight) / render.y : 1.0f);
}

BGScene::BGScene() {
  const Vec2 render = RenderSize();
  // Tiles count as 512 pixels square until a file, a caller or a fixed tile size says otherwise.
  m_TileSize = Vec2(512.0f / render.x, 512.0f / render.y);
}

BGScene::~BGScene() {
  // The editor goes first, so that its OnClose still finds the scene's content in place.
  CloseEditor();
  ClearContent();
}

// ---- editable object ----

bool BGScene::SaveFile(const std::string& path) {
  EndEditorBrush();
  script::WriteLua writer;
  if (!writer.Open(path)) return false;
  writer.BeginTable("BGScene");
  Save(writer);
  writer.EndTable(false);
  writer.Close();
  return true;
}

// The file name is stored before the file is tried, so it names the path even after a failure. In
// that case LoadData is not reached and the present content stays.
bool BGScene::Load(const std::string& path) {
  m_FileName = path;
  LuaPlus::LuaState* state = sh::CreateState(false);
  if (!state || !sh::DoFile(state, path)) {
    KL3_LOG(MSG_ERROR, "Unable to load Background ", path, "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return false;
  }
  {
    // Scoped: no handle may outlive its state.
    const LuaObject table = sh::GetGlobalTable(state, "BGScene");
    LoadData(table, true);
  }
  LuaPlus::LuaState::Destroy(state);
  return true;
}

// Puts animations and elements back to their loaded state without reading the file again. Elements
// without a snapshot are left as they are, and paths and waypoints are not touched.
void BGScene::Reset() {
  CloseEditor();
  m_BackgroundSprite.SetAnimTime(0.0f);
  if (m_Tiles) {
    for (int64_t i = 0; i < int64_t{m_Columns} * m_Rows; ++i) m_Tiles[i].m_Sprite.SetAnimTime(0.0f);
  }
  for (BGElement* e : m_FrontElements) e->RestoreInitialState();
  for (BGElement* e : m_BackElements) e->RestoreInitialState();
}

// True means the event is used up. A pointer over the UI counts as used up and is not shown to the
// editor.
bool BGScene::OnMouseMove(int32_t /*button*/, const Vec2& point) {
  if (ui::UIManager::Instance().IsPointOverUI(point)) return true;
  if (!m_Editor) return false;
  m_Editor->OnPointerMoved(point);
  return true;
}

bool BGScene::OnMousePress(int32_t button, const Vec2& point) {
  if (ui::UIManager::Instance().IsPointOverUI(point)) return true;
  if (!m_Editor) return false;
  m_Editor->OnMousePress(button, point);
  return true;
}

bool BGScene::OnMouseRelease(int32_t button, const Vec2& point) {
  if (ui::UIManager::Instance().IsPointOverUI(point)) return true;
  return m_Editor ? m_Editor->OnMouseRelease(button, point) : false;
}

// Drags and wheel steps skip the UI test of the other mouse handlers, so a drag goes on when the
// pointer crosses the UI.
void BGScene::OnMouseDrag(int32_t button, const Vec2& point) {
  if (m_Editor) m_Editor->OnMouseHeld(button, point);
}

void BGScene::OnMouseWheel(int32_t steps, const Vec2& point) {
  if (m_Editor) m_Editor->OnMouseWheel(steps, point);
}

bool BGScene::OnKeyDown(int32_t key) {
  if (s_DeveloperBuild && key == m_EditorKey) {
    if (m_Editor) {
      CloseEditor();
    } else if (s_EditorFactory) {
      m_Editor.reset(s_EditorFactory(this));
      if (m_Editor) {
        // The brushes are registered before Activate, so the editor knows the custom kinds by the
        // time it starts.
        CustomComponentFactory::Instance().RegisterBrushes(m_Editor.get());
        m_Editor->Activate();
      }
    }
  }
  // The key press that opened the editor is passed on to it as well; the one that closed it finds
  // no editor and returns false.
  return m_Editor ? m_Editor->OnKeyDown(key) : false;
}

void BGScene::OnKeyHeld(int32_t key) {
  if (m_Editor) m_Editor->OnKeyHeld(key);
}

void BGScene::CloseEditor() {
  if (!m_Editor) return;
  // Called while m_Editor is still set, so anything the editor calls back on the scene can still
  // reach it.
  m_Editor->OnClose();
  m_Editor.reset();
}

void BGScene::EndEditorBrush() {
  if (m_Editor) m_Editor->SetBrush(nullptr);
}

// ---- the file ----

void BGScene::LoadData(const LuaObject& table, bool withImages) {
  Progress();
  // Cleared before the table is checked, so a missing or malformed table leaves a scene without
  // elements, paths or waypoints.
  ClearContent();
  if (!table.IsBound() || !table.IsTable()) return;

  const LuaObject info = sh::GetTableObject(table, "Info");
  if (info.IsTable()) {
    m_BackgroundImg = sh::GetTableString(info, "BackgroundImg", "");
    // These bounds last only if no grid is laid below, because ResizeTileGrid works them out again
    // from the tiles.
    m_Min = sh::GetTableVec2(info, "Min", Vec2(0.0f, 0.0f));
    m_Max = sh::GetTableVec2(info, "Max", Vec2(1.0f, 1.0f));
    // The present grid is the default: it applies to keys the file leaves out, and to the whole
    // grid when m_ReadTileGeometry is off.
    int32_t columns = m_Columns, rows = m_Rows;
    Vec2 tileSize = m_TileSize;
    if (m_ReadTileGeometry) {
      tileSize = sh::GetTableVec2(info, "TileSize", tileSize);
      columns = sh::GetTableInt(info, "Width", columns);
      rows = sh::GetTableInt(info, "Height", rows);
    }
    // Has to be read before the elements are made, because BGElement::Load scales their sizes
    // through FromOrigSize. Zero means unknown and gives a factor of 1.
    m_OrigWidth = sh::GetTableInt(info, "OrigWidth", 0);
    m_OrigHeight = sh::GetTableInt(info, "OrigHeight", 0);
    // A grid past the limits is told here, where the file is known.
    const bool fits = columns <= kMaxGridSide && rows <= kMaxGridSide && int64_t{columns} * rows <= kMaxGridCells;
    if (!fits) {
      const std::string file = sh::FileOf(table.GetState());
      KL3_LOG(MSG_BADDATA, file.empty() ? std::string("Background scene") : file, ": its grid of ", columns, " x ",
              rows, " is refused; the grid stays ", m_Columns, " x ", m_Rows);
    }
    // A grid with a zero or negative side is skipped without a message, and no tile entries are
    // read for it.
    if (fits && columns > 0 && rows > 0 && withImages && ResizeTileGrid(columns, rows, tileSize, 0, 0)) {
      ForEachEntry(sh::GetTableObject(table, "BackgroundTiles"), [&](int n, const LuaObject& entry) {
        if (!entry.IsTable() || m_Columns <= 0) return;
        std::string img = WithSuffix(sh::GetTableString(entry, "Img", ""), m_ImageSuffix);
        // Entries without coordinates fill the grid row by row: in a grid 4 wide, entry 6 goes to
        // x = 5 % 4 = 1, y = 5 / 4 = 1.
        const int32_t x = sh::GetTableInt(entry, "x", (n - 1) % m_Columns);
        const int32_t y = sh::GetTableInt(entry, "y", (n - 1) / m_Columns);
        // Forced, because ResizeTileGrid carries names over from the earlier grid and an unforced
        // call would keep them.
        SetTile(x, y, img, sh::GetTableInt(entry, "Rot", 0), true);
        Progress();
      });
    }
  }

  if (withImages) {
    m_BackgroundImg = WithSuffix(m_BackgroundImg, m_ImageSuffix);
    // A background image takes the place of the tiles read above: SetBackgroundImage frees that
    // grid and lays a single tile.
    if (!m_BackgroundImg.empty()) {
      SetBackgroundImage(m_BackgroundImg);
    } else {
      m_BackgroundSprite.ReleaseImage();
    }
    Progress();
  }

  ForEachEntry(sh::GetTableObject(table, "Paths"), [&](int, const LuaObject& entry) {
    if (!entry.IsTable()) return;
    const int32_t id = sh::GetTableInt(entry, "ID", -1);
    const LuaObject nodes = sh::GetTableObject(entry, "Nodes");
    if (!nodes.IsTable()) return;
    // A temporary that collects the nodes; AddPath copies the points into the path's own spline.
    math::SplineCache2D spline(BGPath::kSampleStep, BGPath::kMaxPoints);
    ForEachEntry(nodes, [&](int, const LuaObject& node) {
      spline.AddPoint(ToScreenUnits(sh::ToVec2(node, Vec2(0.0f, 0.0f))));
    });
    AddPath(spline, id);
    Progress();
  });
  SortByID(m_Paths);
  // After the sort the last path has the highest ID, so new paths number on from it: with 2 and 7
  // loaded, the next one is 8.
  m_LastPathID = m_Paths.empty() ? 0 : m_Paths.back()->m_ID;

  ForEachEntry(sh::GetTableObject(table, "Background"), [&](int, const LuaObject& entry) {
    // An entry with an unknown or missing type yields null and is passed over; the rest of the
    // file still loads.
    if (BGElement* element = BGElement::CreateFromTable(this, entry)) AddElement(element);
    Progress();
  });

  ForEachEntry(sh::GetTableObject(table, "Waypoints"), [&](int, const LuaObject& entry) {
    if (!entry.IsTable()) return;
    // An entry without an ID passes -1, for which AddWaypoint picks a free number.
    AddWaypoint(ToScreenUnits(sh::GetTableVec2(entry, "Pos", Vec2(0.0f, 0.0f))), sh::GetTableInt(entry, "ID", -1));
    Progress();
  });
  SortByID(m_Waypoints);
}

void BGScene::Save(script::WriteLua& writer) const {
  const math::ScreenMetrics& render = math::GetScreenMetrics();
  writer.BeginTable("Info");
  writer.WriteString("BackgroundImg", m_BackgroundImg);
  writer.WriteVec2("Min", m_Min);
  writer.WriteVec2("Max", m_Max);
  writer.WriteInt("Width", m_Columns);
  writer.WriteInt("Height", m_Rows);
  writer.WriteVec2("TileSize", m_TileSize);
  // Sizes in memory are fractions of the current render size, so that size is recorded rather than
  // the one loaded; the next load scales from it.
  writer.WriteUInt("OrigWidth", render.m_Width);
  writer.WriteUInt("OrigHeight", render.m_Height);
  // The grid written above is the scene's own: a reader that can impose one must take it.
  writer.WriteInt("UseSizeFromFile", 1);
  writer.EndTable(true);

  writer.BeginTable("Background");
  // Both lists go into one table without a mark of which list they came from; on loading,
  // AddElement separates them again by the sign of m_Sort.
  for (const auto* list : {&m_FrontElements, &m_BackElements}) {
    for (BGElement* e : *list) {
      writer.BeginTable(nullptr);
      e->Save(writer);
      writer.EndTable(true);
    }
  }
  writer.EndTable(true);

  // Nodes and waypoints go back to the units they were read in, so that a
  // load and save at another render size does not move them.
  writer.BeginTable("Paths");
  for (const auto& path : m_Paths) {
    writer.BeginTable(nullptr);
    writer.WriteInt("ID", path->m_ID);
    writer.BeginTable("Nodes");
    for (int32_t i = 0; i < path->m_Spline.GetPointCount(); ++i) {
      const Vec2 p = FromScreenUnits(path->m_Spline.GetPoint(i)->m_Pos);
      writer.Printf("{ %f, %f }, \n", static_cast<double>(p.x), static_cast<double>(p.y));
    }
    writer.EndTable(true);
    writer.EndTable(true);
  }
  writer.EndTable(true);

  if (m_Tiles) {
    writer.BeginTable("BackgroundTiles");
    for (int64_t i = 0; i < int64_t{m_Columns} * m_Rows; ++i) {
      const BGTile& tile = m_Tiles[i];
      writer.BeginTable(nullptr);
      writer.WriteString("Img", tile.m_Img);
      // Coordinates are written out, so a reader does not depend on the order of the entries.
      writer.WriteInt("x", tile.m_X);
      writer.WriteInt("y", tile.m_Y);
      writer.WriteInt("Rot", tile.m_Rot);
      writer.EndTable(true);
    }
    writer.EndTable(true);
  }

  // The table is left out when there is nothing to write; LoadData takes its absence as no
  // waypoints.
  if (!m_Waypoints.empty()) {
    writer.BeginTable("Waypoints");
    for (const auto& wp : m_Waypoints) {
      writer.BeginTable(nullptr);
      writer.WriteVec2("Pos", FromScreenUnits(wp->m_Pos));
      writer.WriteInt("ID", wp->m_ID);
      writer.EndTable(true);
    }
    writer.EndTable(true);
  }
}

// ---- content ----

void BGScene::ClearContent() {
  EndEditorBrush();
  // The lists hold owning raw pointers, so each element is deleted by hand, the last in the list
  // first.
  for (auto it = m_FrontElements.rbegin(); it != m_FrontElements.rend(); ++it) delete *it;
  m_FrontElements.clear();
  for (auto it = m_BackElements.rbegin(); it != m_BackElements.rend(); ++it) delete *it;
  m_BackElements.clear();
  m_Paths.clear();
  m_Waypoints.clear();
  // Only the images are released. The grid with its counts and names stays, and LoadData uses the
  // counts as defaults.
  if (m_Tiles) {
    for (int64_t i = 0; i < int64_t{m_Columns} * m_Rows; ++i) m_Tiles[i].m_Sprite.ReleaseImage();
  }
}

void BGScene::FreeTiles() {
  // The counts go to zero together with the array, since loops and index checks elsewhere rely on
  // the two matching.
  m_Columns = 0;
  m_Rows = 0;
  m_Tiles.reset();
}

// Replaces the grid with one of the given size and carries over the old tiles that still fall
// inside it. A refused size returns false before anything has changed. A side of 0 is accepted and
// gives an empty grid.
bool BGScene::ResizeTileGrid(int32_t columns, int32_t rows, const Vec2& tileSize, int32_t columnOffset,
                             int32_t rowOffset) {
  if (columns < 0 || rows < 0 || columns > kMaxGridSide || rows > kMaxGridSide ||
      int64_t{columns} * rows > kMaxGridCells) {
    KL3_LOG(MSG_BADDATA, "Background grid of ", columns, " x ", rows, " refused; the grid stays ", m_Columns, " x ",
            m_Rows);
    return false;
  }
  std::unique_ptr<BGTile[]> old = std::move(m_Tiles);
  // Taken before the members are overwritten. Without an old grid both are 0, so the loop below
  // copies nothing.
  const int32_t oldColumns = old ? m_Columns : 0, oldRows = old ? m_Rows : 0;
  const Vec2 render = RenderSize();
  m_Columns = columns;
  m_Rows = rows;
  m_TileSize = tileSize;
  // A fixed tile size is in pixels and overrides the argument, each axis on its own; 0 means not
  // fixed.
  if (m_FixedTileWidth != 0) m_TileSize.x = static_cast<float>(m_FixedTileWidth) / render.x;
  if (m_FixedTileHeight != 0) m_TileSize.y = static_cast<float>(m_FixedTileHeight) / render.y;
  m_Tiles = std::make_unique<BGTile[]>(static_cast<size_t>(int64_t{columns} * rows));
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      BGTile& tile = m_Tiles[static_cast<size_t>(c + int64_t{r} * columns)];
      tile.m_X = c;
      tile.m_Y = r;
      // The offset says which old cell lands in a new one. A columnOffset of -1 moves old column 0
      // to new column 1 and leaves new column 0 blank; +1 drops old column 0. The sums are 64-bit
      // so that an extreme offset cannot overflow.
      const int64_t oc = int64_t{c} + columnOffset, orow = int64_t{r} + rowOffset;
      if (oc < 0 || orow < 0 || oc >= oldColumns || orow >= oldRows) continue;
      const BGTile& from = old[static_cast<size_t>(oc + orow * oldColumns)];
      tile.m_Img = from.m_Img;
      tile.m_Rot = from.m_Rot;
      // The sprite is set up again by name instead of being copied. A tile whose image was
      // released keeps just its name and rotation.
      if (from.m_Sprite.GetImage()) {
        tile.m_Sprite.Set(from.m_Sprite.GetName(), Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
        tile.m_Sprite.m_QuarterTurns = from.m_Rot;
      }
    }
  }
  old.reset();
  // Needs the new counts, tile size and array, so it comes after all of them are in place.
  UpdateBounds();
  return true;
}

void BGScene::SetTile(int32_t x, int32_t y, const std::string& name, int32_t rot, bool force) {
  // Cells outside the grid are ignored without a message, so coordinates from a file cannot write
  // past the array.
  if (!m_Tiles || x < 0 || y < 0 || x >= m_Columns || y >= m_Rows) return;
  std::string shown = name;
  // A file name gives way to its base name when the sprite set knows that; otherwise the full name
  // is used.
  if (name.find('.') != std::string::npos) {
    const std::string base = vfs::GetBaseName(name);
    if (ui::SpriteSet::Instance().Find(base)) shown = base;
  }
  BGTile& tile = m_Tiles[static_cast<size_t>(x + int64_t{y} * m_Columns)];
  // Without force, a tile that already has a name keeps it and its rotation, while the sprite
  // below still shows the new image. Save writes the stored name, not the shown one.
  if (force || tile.m_Img.empty()) {
    tile.m_Img = shown;
    tile.m_Rot = rot;
  }
  // The deferral switch is global, so its earlier state is put back right after this one sprite is
  // set.
  const bool deferred = ui::IsImageLoadingDeferred();
  if (!m_ImmediateTileImages) ui::SetImageLoadingDeferred(true);
  tile.m_Sprite.Set(shown, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  ui::SetImageLoadingDeferred(deferred);
  tile.m_Sprite.m_QuarterTurns = rot;
}

void BGScene::SetBackgroundImage(const std::string& name) {
  // The old grid goes before the image is tried, so a name that gives no image leaves the scene
  // without tiles.
  FreeTiles();
  ui::UISprite probe;
  probe.Set(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  if (!probe.GetImage()) return;
  Vec2 size(0.0f, 0.0f);
  probe.GetSize(&size, 1.0f);
  // The single tile takes the image's own size, unless a fixed tile size overrides it.
  if (ResizeTileGrid(1, 1, size, 0, 0)) SetTile(0, 0, name, 0, true);
}

void BGScene::UpdateBounds() {
  // A grid takes precedence over the background sprite; with neither, the bounds stay as they are.
  // Four columns of 512-pixel tiles at a render width of 1024 give m_Max.x = 4 * 0.5 = 2.
  if (m_Tiles && m_Columns >= 1 && m_Rows >= 1) {
    m_Min = Vec2(0.0f, 0.0f);
    m_Max = Vec2(m_TileSize.x * static_cast<float>(m_Columns), m_TileSize.y * static_cast<float>(m_Rows));
    return;
  }
  if (const Image* image = m_BackgroundSprite.GetImage()) {
    const Vec2 render = RenderSize();
    m_Min = Vec2(0.0f, 0.0f);
    m_Max = Vec2(static_cast<float>(image->m_Width) / render.x, static_cast<float>(image->m_Height) / render.y);
  }
}

// ---- elements, paths and waypoints ----

void BGScene::AddElement(BGElement* element) {
  if (!element) return;
  // The scene owns the element from here on. A sort of exactly 0 belongs to the front list.
  std::vector<BGElement*>& list = element->m_Sort < 0.0f ? m_BackElements : m_FrontElements;
  const auto bySort = [](const BGElement* a, const BGElement* b) { return a->m_Sort < b->m_Sort; };
  // Sorts stay cheap while a file adds its elements in order.
  if (std::is_sorted(list.begin(), list.end(), bySort)) {
    // upper_bound requires a sorted list and puts the element after those of equal sort, the same
    // place the stable sort below would give it.
    list.insert(std::upper_bound(list.begin(), list.end(), element, bySort), element);
  } else {
    // m_Sort is public, so values changed after adding can leave the list out of order; the whole
    // list is then sorted again.
    list.push_back(element);
    std::stable_sort(list.begin(), list.end(), bySort);
  }
}

// Takes the element out of its list without deleting it, so the caller owns it afterwards. False
// means the scene did not hold it.
bool BGScene::RemoveElement(BGElement* element) {
  const auto front = std::find(m_FrontElements.rbegin(), m_FrontElements.rend(), element);
  if (front != m_FrontElements.rend()) {
    // A reverse iterator's base() points one past its element, so stepping on first gives the
    // forward iterator to the element itself.
    m_FrontElements.erase(std::next(front).base());
    return true;
  }
  const auto back = std::find(m_BackElements.begin(), m_BackElements.end(), element);
  if (back == m_BackElements.end()) return false;
  m_BackElements.erase(back);
  return true;
}

// Deletes at most one element. The search runs from the end of the front list and then from the
// end of the back list, so with overlapping elements the later entry goes first.
bool BGScene::DeleteElementAt(const Vec2& point) {
  for (auto* list : {&m_FrontElements, &m_BackElements}) {
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
      if (!(*it)->m_Selectable || !(*it)->Contains(point)) continue;
      BGElement* found = *it;
      list->erase(std::next(it).base());
      delete found;
      return true;
    }
  }
  return false;
}

// Appends to out without clearing it, front list before back list, each from its end.
void BGScene::ElementsAt(const Vec2& point, std::vector<BGElement*>* out, bool visibleOnly) const {
  for (auto it = m_FrontElements.rbegin(); it != m_FrontElements.rend(); ++it) {
    const BGElement* e = *it;
    if (e->m_Selectable && (!visibleOnly || e->m_Visible) && e->Contains(point)) out->push_back(*it);
  }
  // The back list is searched without the selectable and visible tests.
  for (auto it = m_BackElements.rbegin(); it != m_BackElements.rend(); ++it) {
    if ((*it)->Contains(point)) out->push_back(*it);
  }
}

// If several elements share an ID, the one latest in the front list wins. An empty id matches an
// element that has none.
BGElement* BGScene::FindElement(const std::string& id) const {
  for (const auto* list : {&m_FrontElements, &m_BackElements}) {
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
      if ((*it)->m_ID == id) return *it;
    }
  }
  return nullptr;
}

bool BGScene::AddPath(const math::Spline2D& spline, int32_t id) {
  // Only automatic IDs advance m_LastPathID; LoadData sets it itself after adding paths with IDs
  // of their own.
  if (id == -1) {
    id = m_LastPathID + 1;
    m_LastPathID = id;
  }
  auto path = std::make_unique<BGPath>(this);
  path->m_ID = id;
  for (int32_t i = 0; i < spline.GetPointCount(); ++i) path->m_Spline.AddPoint(spline.GetPoint(i)->m_Pos);
  m_Paths.push_back(std::move(path));
  SortByID(m_Paths);
  return true;
}

BGPath* BGScene::FindPathAt(const Vec2& point) const {
  // The paths are sorted by ID, so where several pass the point the lowest ID is found.
  for (const auto& path : m_Paths) {
    if (path->m_Spline.HitTest(point, nullptr, kPathHitTolerance)) return path.get();
  }
  return nullptr;
}

bool BGScene::DeletePathAt(const Vec2& point) {
  const BGPath* found = FindPathAt(point);
  if (!found) return false;
  // Erasing the owning pointer destroys the path, so pointers from FindPathAt to it are dead
  // afterwards.
  m_Paths.erase(std::find_if(m_Paths.begin(), m_Paths.end(), [&](const auto& p) { return p.get() == found; }));
  return true;
}

BGWaypoint* BGScene::AddWaypoint(const Vec2& pos, int32_t id) {
  if (id < 0) {
    // Stands if every number from 1 to 254 is taken, in which case the new waypoint shares ID 254.
    // Otherwise the lowest free number is used: with 1, 2 and 4 present it gets 3.
    id = kMaxWaypointID;
    for (int32_t candidate = 1; candidate <= kMaxWaypointID; ++candidate) {
      const bool used = std::any_of(m_Waypoints.begin(), m_Waypoints.end(),
                                    [&](const auto& wp) { return wp->m_ID == candidate; });
      if (!used) {
        id = candidate;
        break;
      }
    }
  }
  auto wp = std::make_unique<BGWaypoint>();
  wp->m_Pos = pos;
  wp->m_ID = id;
  // Stays valid through the push and the sort, which move the owning pointers and not the waypoint
  // itself.
  BGWaypoint* added = wp.get();
  m_Waypoints.push_back(std::move(wp));
  SortByID(m_Waypoints);
  return added;
}

BGWaypoint* BGScene::FindWaypointAt(const Vec2& point, bool remove) {
  const Vec2 render = RenderSize();
  // At a render size of 1920 by 1080 this is about 0.0016 by 0.0028, the same pixel distance on
  // both axes.
  const Vec2 reach(kWaypointPickPixels / render.x, kWaypointPickPixels / render.y);
  const Vec2 d = point - m_Camera;
  for (auto it = m_Waypoints.begin(); it != m_Waypoints.end(); ++it) {
    const Vec2 at = m_Camera + (*it)->m_Pos;
    if (std::fabs(at.x - d.x) > reach.x || std::fabs(at.y - d.y) > reach.y) continue;
    if (!remove) return it->get();
    // Released before the erase, which would otherwise delete it. With remove set, the caller owns
    // the returned waypoint; without it, the scene still does.
    BGWaypoint* taken = it->release();
    m_Waypoints.erase(it);
    return taken;
  }
  return nullptr;
}

std::unique_ptr<BGScene> BGScene::CopyRegion(const Vec2& min, const Vec2& max) const {
  auto copy = std::make_unique<BGScene>();
  // The new scene's extent is the region's size. Only elements are carried over, not tiles, paths
  // or waypoints.
  copy->m_Max = max - min;
  copy->m_Columns = 0;
  copy->m_Rows = 0;
  for (const auto* list : {&m_FrontElements, &m_BackElements}) {
    for (const BGElement* e : *list) {
      if (!e->Overlaps(min, max)) continue;
      // Bound to the copy, which it lives in and may outlive this scene.
      BGElement* element = e->Clone(copy.get());
      // A type that can no longer be made is left out of the copy.
      if (!element) continue;
      element->m_Pos = e->m_Pos - max;
      element->m_Origin = element->m_Pos;
      copy->AddElement(element);
    }
  }
  return copy;
}

// ---- units ----

Vec2 BGScene::ToScreenUnits(const Vec2& v) {
  const gameflow::ScreenScale& scale = gameflow::ScreenScale::Instance();
  const Vec2 render = RenderSize();
  return Vec2(v.x * scale.GetReferenceWidth() / render.x, v.y * scale.GetReferenceHeight() / render.y);
}

// The exact inverse of ToScreenUnits at the same render size; a change to one needs the matching
// change in the other.
Vec2 BGScene::FromScreenUnits(const Vec2& v) {
  const gameflow::ScreenScale& scale = gameflow::ScreenScale::Instance();
  const Vec2 render = RenderSize();
  return Vec2(v.x * render.x / scale.GetReferenceWidth(), v.y * render.y / scale.GetReferenceHeight());
}

// For sizes only; positions go through FromOrigPos, which keeps the centre.
Vec2 BGScene::FromOrigSize(const Vec2& v) const {
  const Vec2 f = FileSizeFactors(m_OrigWidth, m_OrigHeight);
  return Vec2(v.x * f.x, v.y * f.y);
}

Vec2 BGScene::FromOrigPos(const Vec2& pos, const Vec2& oldSize, const Vec2& newSize) {
  // A position of 0.4 with size 0.2 has its centre at 0.5; for a new size of 0.1 the result is
  // 0.45, with the centre still at 0.5.
  return pos + oldSize * 0.5f - newSize * 0.5f;
}

}  // namespace background
