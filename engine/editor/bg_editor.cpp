/*
 * Lets a developer change a BGScene through brushes started by key. InstallBackgroundEditor gives
 * the scene class a factory, and the editor it makes registers the brushes in its constructor. The
 * brushes share a scene pointer found through their owner, take the cursor in scene units and
 * change the scene directly. With no brush active, a right click deletes what lies under it. The
 * tile brush switches between placing and resizing, the layer brush picks from a list that its
 * tick rebuilds, and the prefab brush needs two corner clicks before it asks for a path.
 */
#include "engine/editor/bg_editor.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/background/bg_element.h"
#include "engine/background/bg_scene.h"
#include "engine/dd/manager.h"
#include "engine/editor/bg_element_brush.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/spline_brush.h"
#include "engine/editor/vfx_drop_brush.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/math/spline2d.h"
#include "engine/render/font_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"

namespace background {

using math::Vec2;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kMagenta = 0xFFFF00FFu;
constexpr uint32_t kFaintRed = 0x80FF0000u;
constexpr float kWaypointBoxPixels = 3.0f;
constexpr int32_t kKeyF7 = input::kKeyF1 + 6;
constexpr int32_t kKeyM = 77;

template <typename Brush>
editor::EditorBrush* Make(editor::EditorMain* owner) {
  return new Brush(owner);
}

editor::EditorBrush* MakeSplineBrush(editor::EditorMain* owner) { return new editor::SplineBrush(owner); }

editor::EditorBrush* MakeBackgroundBrush(editor::EditorMain* owner) {
  auto* brush = new BackgroundBrush(owner);
  if (!owner) return brush;
  editor::UISpriteSet* list = owner->OpenSpriteSelection(brush, "Backgrounds");
  list->AddFiles("backgrounds/*.tga", true);
  for (const char* pattern : {"backgrounds/*.jpg", "backgrounds/*.png", "ui_img/*.jpg", "img/*.jpg", "tiles/*.jpg"}) {
    list->AddFiles(pattern, false);
  }
  list->Show(true);
  return brush;
}

editor::EditorBrush* MakeDropsBrush(editor::EditorMain* owner) { return editor::VFXDropBrush::Create(owner); }

editor::EditorMain* MakeEditor(BGScene* scene) { return new BGEditor(scene); }

// Inverse of origin + p / scale. With origin 2 and scale 0.5, scene coordinate 3 lands at screen
// 0.5.
Vec2 ToScreen(const Vec2& point, const Vec2& origin, float scale) { return (point - origin) * scale; }

// Turns a pixel count into screen units for each axis, so what is drawn with it keeps its pixel
// size at any render scale. On a 1000 pixel wide target, 3 pixels give 0.003.
Vec2 PixelReach(float pixels) {
  const Vec2 render = RenderSize();
  return Vec2(pixels / render.x, pixels / render.y);
}

}  // namespace

BGEditor* BGEditor::s_Current = nullptr;
std::string BGEditor::s_DialogFolder;

// ---- the editor ----

BGEditor::BGEditor(BGScene* scene) : EditorMain(scene), m_Scene(scene) {
  m_HelpText = kHelp;
  RegisterBrush("Spline", '5', &MakeSplineBrush);
  RegisterBrush("Waypoint", 'W', &Make<WayPointBrush>);
  RegisterBrush("Prefab", kKeyF7, &Make<PrefabSaveBrush>);
  RegisterBrush("Decal", '1', &DecalBrush::Create);
  RegisterBrush("Background", '2', &MakeBackgroundBrush);
  RegisterBrush("Part2D", '3', &PartBrush::Create);
  RegisterBrush("Biped", '4', &BipedBrush::Create);
  RegisterBrush("Softbody", '6', &SoftbodyBrush::Create);
  RegisterBrush("Drops", '7', &MakeDropsBrush);
  RegisterBrush("VAnim", '8', &VAnimBrush::Create);
  RegisterBrush("Layers", 'L', &Make<LayerBrush>);
  SetSnapshotPrefix("background");
  s_Current = this;
  // Copied at construction, so a dialog folder set later reaches m_FileFolder only in editors
  // built after that.
  m_FileFolder = s_DialogFolder;
  // The dialogs open there, so it has to exist.
  if (!s_DialogFolder.empty()) {
    std::error_code error;
    // The overload with an error code does not throw; a folder that cannot be made leaves the
    // editor usable.
    std::filesystem::create_directories(s_DialogFolder, error);
  }
  m_GridOrigin = Vec2(0.0f, 0.0f);
  m_GridCell = PixelReach(kGridPixels);
}

BGEditor::~BGEditor() {
  if (ui::UIManager::IsAlive()) ui::UIManager::Instance().m_InputEnabled = true;
  // A newer editor may have taken s_Current already, so it is cleared only while it still names
  // this one.
  if (s_Current == this) s_Current = nullptr;
}

bool BGEditor::OnKeyDown(int32_t key) {
  // The base goes first because it can end or replace the brush on this key; m_Brush is read
  // afterwards so that the rotation reaches the brush that is active now. Rotating does not change
  // the answer.
  const bool used = EditorMain::OnKeyDown(key);
  if (m_Brush && key == input::kKeyLeft) m_Brush->OnRotateStep(-90.0f);
  if (m_Brush && key == input::kKeyRight) m_Brush->OnRotateStep(90.0f);
  return used;
}

void BGEditor::AddSpline(math::SplineCache2D* spline) {
  if (m_Scene && spline) m_Scene->AddPath(*spline, -1);
}

bool BGEditor::OnRightClick(const Vec2& position) {
  if (m_Brush || !m_Scene) return false;
  // A scale of 0 would divide by zero below, so it counts as 1. With origin 1 and scale 0.5, a
  // click at 0.25 means scene coordinate 1.5.
  const float scale = m_RenderScale != 0.0f ? m_RenderScale : 1.0f;
  const Vec2 point = m_RenderOrigin + position / scale;
  if (m_Scene->DeleteElementAt(point)) return true;
  if (BGWaypoint* waypoint = m_Scene->FindWaypointAt(point, true)) {
    delete waypoint;
    return true;
  }
  // Paths last: a path runs under much of the scene, and an element or a
  // waypoint on it is what a click there most likely aims at.
  return m_Scene->DeletePathAt(point);
}

// ---- the brushes' base ----

BGEditorBrush::BGEditorBrush(editor::EditorMain* owner) : EditorBrush(owner) {
  // Stays null without an owner or when the edited object is not a BGScene, which is why the
  // brushes test m_Scene before using it.
  m_Scene = owner ? dynamic_cast<BGScene*>(owner->GetGame()) : nullptr;
}

// ---- W: waypoints ----

void WayPointBrush::Render(const Vec2& origin, float scale) {
  const Vec2 at = ToScreen(GetCursorPos(), origin, scale);
  const Vec2 reach = PixelReach(kWaypointBoxPixels);
  dd::Manager::Instance().AddBox2D(at - reach, at + reach, kRed, false);
}

void WayPointBrush::OnLeftClick() {
  if (m_Scene) m_Scene->AddWaypoint(GetCursorPos(), -1);
}

bool WayPointBrush::OnRightClick(const Vec2& /*position*/) {
  // With no waypoint under the cursor this deletes null, which does nothing. The click is reported
  // as used either way.
  if (m_Scene) delete m_Scene->FindWaypointAt(GetCursorPos(), true);
  return true;
}

// ---- F7: prefabs ----

void PrefabSaveBrush::Render(const Vec2& origin, float scale) {
  const Vec2 cursor = GetCursorPos();
  // Until the first corner is fixed, a small box starting at the cursor serves as a marker. Its
  // size is in scene units, so it grows and shrinks with the scale.
  Vec2 from = cursor, to = cursor + Vec2(0.015f, 0.02f);
  if (!m_CornerFixed) {
    m_First = cursor;
  } else {
    m_Second = cursor;
    from = m_First;
    to = m_Second;
  }
  dd::Manager::Instance().AddBox2D(ToScreen(from, origin, scale), ToScreen(to, origin, scale), kMagenta, false);
}

// The first click fixes one corner, a later one takes the opposite corner and asks for the path.
// m_CornerFixed is not cleared, so after a cancelled dialog or a failed save the next click picks
// only the second corner again.
void PrefabSaveBrush::OnLeftClick() {
  if (!m_CornerFixed) {
    m_First = GetCursorPos();
    m_CornerFixed = true;
    return;
  }
  m_Second = GetCursorPos();
  if (!m_Owner) return;
  // The editor's own dialog blocks every brush input until answered, so the brush is still there then.
  m_Owner->AskFileThen(true, "lua", "Save Prefab File", BGEditor::GetDialogFolder(),
                       [this](const std::string& path) { SavePrefab(path); });
}

void PrefabSaveBrush::SavePrefab(const std::string& path) {
  // Paths of three characters or fewer are dropped without a message, and the brush stays active.
  if (path.size() <= 3 || !m_Scene) return;
  // The corners may be clicked in any order. Clicks at (5, 1) and (2, 4) give min (2, 1) and max
  // (5, 4).
  const Vec2 min(std::min(m_First.x, m_Second.x), std::min(m_First.y, m_Second.y));
  const Vec2 max(std::max(m_First.x, m_Second.x), std::max(m_First.y, m_Second.y));
  std::unique_ptr<BGScene> prefab = m_Scene->CopyRegion(min, max);
  // A file that cannot be written keeps the brush, so another path can be picked.
  if (!prefab->SaveFile(path)) {
    KL3_LOG(MSG_ERROR, "Could not save the prefab ", path);
    return;
  }
  m_Done = true;
}

// ---- 2: background tiles ----

BackgroundBrush::BackgroundBrush(editor::EditorMain* owner) : BGEditorBrush(owner) { OnCtrlKey(); }

// Writes the cell even when it lies outside the grid; only the return value tells whether it is
// inside. With a tile width of 0.5, a cursor at x 1.2 gives column 2. A tile size of 0 would
// divide by zero, so that case answers -1, -1 and false.
bool BackgroundBrush::CellAtCursor(int32_t* column, int32_t* row) const {
  if (!m_Scene || m_Scene->m_TileSize.x == 0.0f || m_Scene->m_TileSize.y == 0.0f) {
    *column = *row = -1;
    return false;
  }
  const Vec2 cursor = GetCursorPos();
  *column = static_cast<int32_t>(cursor.x / m_Scene->m_TileSize.x);
  *row = static_cast<int32_t>(cursor.y / m_Scene->m_TileSize.y);
  return *column >= 0 && *column < m_Scene->GetColumns() && *row >= 0 && *row < m_Scene->GetRows();
}

void BackgroundBrush::Render(const Vec2& origin, float scale) {
  if (!m_Scene) return;
  int32_t column = 0, row = 0;
  const bool inside = CellAtCursor(&column, &row);
  const Vec2 tile = m_Scene->m_TileSize;
  const Vec2 at = ToScreen(Vec2(static_cast<float>(column) * tile.x, static_cast<float>(row) * tile.y), origin, scale);
  const Vec2 size = tile * scale;
  // The preview is faint while resizing, solid over a cell and half transparent off the grid. The
  // alpha goes into the top byte over white: 128 gives 0x80FFFFFF.
  const uint32_t alpha = !m_Placing ? 64u : inside ? 255u : 128u;
  if (m_Preview.HoldsImage()) {
    m_Preview.m_QuarterTurns = m_Rotation;
    m_Preview.Setup(at, size, 0.0f, (alpha << 24) | 0x00FFFFFFu);
    m_Preview.Render();
  }
  dd::Manager::Instance().AddBox2D(at, at + size, inside ? kWhite : kFaintRed, false);
}

void BackgroundBrush::OnSelect(const std::string& name) {
  // Without a tile grid the chosen picture becomes the background at once, with no click needed.
  // With a grid it is only kept as the tile to place.
  if (m_Scene && !m_Scene->HasTiles()) m_Scene->SetBackgroundImage(name);
  m_Name = name;
  m_Preview.Set(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  m_Preview.m_QuarterTurns = m_Rotation;
}

void BackgroundBrush::OnLeftClick() {
  if (!m_Placing || !m_Scene) return;
  if (!m_Scene->HasTiles()) {
    m_Scene->SetBackgroundImage(m_Name);
    return;
  }
  int32_t column = 0, row = 0;
  CellAtCursor(&column, &row);
  const int32_t columns = m_Scene->GetColumns(), rows = m_Scene->GetRows();
  // Cells outside the grid are the scene's to ignore.
  const auto set = [&](int32_t x, int32_t y) { m_Scene->SetTile(x, y, m_Name, m_Rotation, true); };
  // Mode 0 sets one cell, 1 the whole column, 2 the whole row and 3 the full grid. The column mode
  // ignores the cursor's row and the row mode its column, so only the coordinate in use has to be
  // inside the grid.
  switch (m_Mode) {
    case 0:
      set(column, row);
      break;
    case 1:
      for (int32_t y = 0; y < rows; ++y) set(column, y);
      break;
    case 2:
      for (int32_t x = 0; x < columns; ++x) set(x, row);
      break;
    default:
      for (int32_t x = 0; x < columns; ++x) {
        for (int32_t y = 0; y < rows; ++y) set(x, y);
      }
      break;
  }
}

bool BackgroundBrush::OnRightClick(const Vec2& /*position*/) {
  if (!m_Scene) return false;
  if (m_Scene->HasTiles()) {
    int32_t column = 0, row = 0;
    // Takes just the cell under the cursor, whatever m_Mode says; the wider modes apply to left
    // clicks only.
    CellAtCursor(&column, &row);
    m_Scene->SetTile(column, row, std::string(), 0, true);
    return false;
  }
  m_Scene->SetBackgroundImage(std::string());
  return true;
}

// Also called by the constructor and when M switches back to placing, so both of these move on to
// the next mode as well. The remainder keeps m_Mode within 0..3, the range used to index
// kModeNames.
void BackgroundBrush::OnCtrlKey() {
  if (!m_Placing) return;
  m_Mode = (m_Mode + 1) % 4;
  m_HelpText = std::string(kPlacementHelp) + kModeNames[m_Mode];
}

void BackgroundBrush::OnHorizontalStep(float steps) {
  if (!m_Placing) return;
  // Adding 3 modulo 4 is one quarter turn back without going negative: 0 becomes 3. Only the sign
  // of steps counts, and 0 turns forward.
  m_Rotation = (m_Rotation + (steps < 0.0f ? 3 : 1)) % 4;
  m_Preview.m_QuarterTurns = m_Rotation;
}

bool BackgroundBrush::OnKey(int32_t key) {
  if (key == kKeyM) {
    m_Placing = !m_Placing;
    if (m_Placing) {
      OnCtrlKey();
    } else {
      m_HelpText = kResizeHelp;
    }
    return true;
  }
  if (m_Placing || !m_Scene || !m_Scene->HasTiles()) return false;
  // Ctrl grows and Shift shrinks; with both held, Ctrl wins.
  const bool grow = input::IsCtrlDown();
  if (!grow && !input::IsShiftDown()) return false;
  int32_t columns = m_Scene->GetColumns(), rows = m_Scene->GetRows();
  int32_t columnOffset = 0, rowOffset = 0;
  // One side of the grid grows or shrinks by a line; the first side (left or
  // top) moves the old cells along by the offset.
  const auto step = [grow](int32_t* count, int32_t* offset, bool firstSide) {
    // Only the left and top sides yield an offset. From 4 columns, Ctrl+Left gives 5 with offset
    // -1, Ctrl+Right 5 with offset 0, and Shift+Left 3 with offset 1.
    const int32_t shift = firstSide ? 1 : 0;
    if (grow) {
      ++*count;
      *offset = -shift;
      return true;
    }
    // The last row or column is never removed, so the count stays at 1 or more.
    if (*count <= 1) return false;
    --*count;
    *offset = shift;
    return true;
  };
  bool changed = false;
  switch (key) {
    case input::kKeyLeft:
    case input::kKeyRight:
      changed = step(&columns, &columnOffset, key == input::kKeyLeft);
      break;
    case input::kKeyUp:
    case input::kKeyDown:
      changed = step(&rows, &rowOffset, key == input::kKeyUp);
      break;
    default:
      return false;
  }
  // A one-line grid that cannot shrink still takes the key.
  if (!changed) return true;
  m_Scene->ResizeTileGrid(columns, rows, m_Scene->m_TileSize, columnOffset, rowOffset);
  return true;
}

// ---- L: layers ----

LayerBrush::LayerBrush(editor::EditorMain* owner) : BGEditorBrush(owner) { m_HelpText = kHelp; }

// The list is rebuilt on each tick because the cursor and the scene can change in between. The
// index is fitted to the new length: -1 when nothing is there, and from -1 back to 0 once
// something is.
void LayerBrush::Tick(float /*dt*/) {
  m_Candidates.clear();
  if (m_Scene) m_Scene->ElementsAt(GetCursorPos(), &m_Candidates, false);
  const int32_t count = static_cast<int32_t>(m_Candidates.size());
  m_Index = count == 0 ? -1 : std::clamp(m_Index, 0, count - 1);
}

void LayerBrush::OnHorizontalStep(float steps) {
  const int32_t count = static_cast<int32_t>(m_Candidates.size());
  if (count == 0) return;
  // The remainder of a negative number is negative in C++, so count is added before the second
  // one. With 3 candidates, a step back from 0 gives -1, then 2.
  m_Index = ((m_Index + (steps <= 0.0f ? -1 : 1)) % count + count) % count;
}

void LayerBrush::OnLeftClick() {
  // The pick stays when the cursor moves on; the up and down keys act on it and not on the
  // highlighted candidate.
  if (m_Index >= 0 && m_Index < static_cast<int32_t>(m_Candidates.size())) m_Selected = m_Candidates[m_Index];
}

void LayerBrush::Render(const Vec2& origin, float scale) {
  const auto show = [&](BGElement* e, uint32_t colour) {
    const Vec2 centre = e->ScreenCentre(origin, scale);
    const Vec2 half = e->m_Size * (scale * 0.5f);
    dd::Manager::Instance().AddBox2D(centre - half, centre + half, colour, false);
    FontManager::Instance().PrintColor(centre, colour, "%s\nLayer: %.3f", e->m_ID.c_str(),
                                       static_cast<double>(e->m_Sort));
  };
  if (m_Index >= 0 && m_Index < static_cast<int32_t>(m_Candidates.size())) show(m_Candidates[m_Index], kWhite);
  if (m_Selected) show(m_Selected, kRed);
}

bool LayerBrush::OnKey(int32_t key) {
  if (key != input::kKeyUp && key != input::kKeyDown) return false;
  if (m_Selected && m_Scene) {
    m_Selected->m_Sort += key == input::kKeyUp ? 1.0f : -1.0f;
    // Removed and added again after m_Sort changed, so that AddElement sees the new value.
    // RemoveElement must leave the element alive, since the same pointer goes straight back in.
    m_Scene->RemoveElement(m_Selected);
    m_Scene->AddElement(m_Selected);
  }
  return true;
}

void InstallBackgroundEditor(const std::string& dialogFolder) {
  // Set before the factory because the editor's constructor reads the folder.
  BGEditor::SetDialogFolder(dialogFolder);
  BGScene::SetEditorFactory(&MakeEditor);
}

}  // namespace background
