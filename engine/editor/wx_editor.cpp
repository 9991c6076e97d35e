/*
 * Edits a block puzzle level in place: it outlines the board, resizes it by key, removes blocks on
 * right click and places new ones with a brush. The editor registers the brush under a key and
 * supplies the list of block names it may use. The brush keeps one unplaced block as a preview at
 * the pointer; a left click hands that block to the well and makes another of the same name. World
 * positions come from the well, and drawing turns them into screen positions with the camera and
 * zoom.
 */
#include "engine/editor/wx_editor.h"

#include "engine/dd/manager.h"
#include "engine/editor/editor_textselect.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_well.h"

namespace wx {

namespace {

constexpr int32_t kBrushKey = '1';

// The camera is subtracted before scaling: world 30 with the camera at 10 and a zoom of 2 lands at
// 40.
math::Vec2 ToScreen(const math::Vec2& world, const math::Vec2& camera, float zoom) { return (world - camera) * zoom; }

}  // namespace

editor::EditorBrush* CreateBlockBrush(editor::EditorMain* owner) { return new WXBlockBrush(owner); }

// ---- the editor ----

WXEditor::WXEditor(WXWell* well) : EditorMain(well) {
  m_HelpText = kHelp;
  RegisterBrush(kBlockBrushName, kBrushKey, &CreateBlockBrush);
  SetSnapshotPrefix("level");
}

// The cast is unchecked and holds because the constructor accepts only a WXWell and passes it to
// the base as its game.
WXWell* WXEditor::GetWell() const { return static_cast<WXWell*>(GetGame()); }

void WXEditor::Tick(float dt) { EditorMain::Tick(dt); }

void WXEditor::Render(const math::Vec2& camera, float zoom) {
  EditorMain::Render(camera, zoom);
  WXWell* well = GetWell();
  if (well == nullptr) return;
  const math::Vec2 a = ToScreen(well->GetCellPosition(0, 0), camera, zoom);
  // The cell at width and height lies one past the last, so its position is the board's far
  // corner.
  const math::Vec2 b = ToScreen(well->GetCellPosition(well->GetWidth(), well->GetHeight()), camera, zoom);
  const math::Vec2 centre = (a + b) * 0.5f;
  dd::Manager& dd = dd::Manager::Instance();
  dd.AddBox2D(a, b, kOutlineColour, false);
  dd.AddLine2D(math::Vec2(centre.x, a.y), math::Vec2(centre.x, b.y), kOutlineColour, false);
  dd.AddLine2D(math::Vec2(a.x, centre.y), math::Vec2(b.x, centre.y), kOutlineColour, false);
}

bool WXEditor::OnKeyDown(int32_t key) {
  // A key the framework took (Ctrl+Z and Ctrl+X undo and redo among them) is
  // not also a size key.
  if (EditorMain::OnKeyDown(key)) return true;
  WXWell* well = GetWell();
  // The size keys work only without a brush, which leaves keys such as A free for the brush's own
  // use.
  if (well == nullptr || GetBrush() != nullptr) return false;
  const int32_t step = input::IsCtrlDown() ? 10 : 1;
  const int32_t w = well->GetWidth();
  const int32_t h = well->GetHeight();
  switch (key) {
    case 'A':
      well->Resize(w, h + step);
      return true;
    case 'Z':
      // Stops at two cells: with a step of 1, a height of 3 shrinks to 2 and a height of 2 stays.
      // The key counts as handled either way.
      if (h > step + 1) well->Resize(w, h - step);
      return true;
    case 'S':
      well->Resize(w + step, h);
      return true;
    case 'X':
      if (w > step + 1) well->Resize(w - step, h);
      return true;
    default:
      return false;
  }
}

bool WXEditor::OnRightClick(const math::Vec2& position) {
  WXWell* well = GetWell();
  if (well == nullptr) return false;
  WXBlock* block = well->GetBlockAtPos(well->ScreenToWorld(position));
  if (block == nullptr) return false;
  block->Kill();
  well->RemoveDyingBlocks();
  return true;
}

// An empty filter means no restriction: AcceptedTokens then lists every record that is not null.
WXEditor::TokenFilter WXEditor::GetTokenFilter(const std::string& /*brushName*/) const { return {}; }

// Names keep the order of the block records, and the brush starts with the first of them.
std::vector<std::string> WXEditor::AcceptedTokens(const std::string& brushName) const {
  const TokenFilter filter = GetTokenFilter(brushName);
  const auto& records = WXBlockData::Instance().GetRecords();
  std::vector<std::string> names;
  for (uint32_t i = 0; i < records.Count(); ++i) {
    const WXBlockInfo* info = records.ValueAt(i);
    if (info != nullptr && (!filter || filter(*info))) names.push_back(info->m_Name.m_Name);
  }
  return names;
}

// ---- brushes ----

math::Vec2 WXEditorBrush::PointerWorld() const { return GetWell()->ScreenToWorld(m_Owner->GetPointer()); }

void WXEditorBrush::PointerCell(int32_t* x, int32_t* y) const { GetWell()->WorldToCell(PointerWorld(), x, y); }

WXBlockBrush::WXBlockBrush(editor::EditorMain* owner) : WXEditorBrush(owner) {
  m_Name = WXEditor::kBlockBrushName;
  m_HelpText = kHelp;
}

// The brush owns its preview until a left click hands it to the well.
WXBlockBrush::~WXBlockBrush() { delete m_Preview; }

// Deletes the current preview, so a block that has been handed to the well must be detached from
// m_Preview before this is called.
void WXBlockBrush::SetToken(const std::string& name) {
  m_TokenName = name;
  delete m_Preview;
  m_Preview = WXBlock::CreateFromData(name, GetWell());
}

void WXBlockBrush::Tick(float /*dt*/) {
  // Acts only while there is no preview, as on the first tick. If no name is accepted, or the
  // first yields no block, the brush marks itself done.
  if (m_Preview != nullptr) return;
  const std::vector<std::string> names = GetEditor()->AcceptedTokens(m_Name);
  if (names.empty()) {
    KL3_LOG(MSG_ERROR, "WXBlockBrush::Tick: No valid tokens were registered!");
    m_Done = true;
    return;
  }
  SetToken(names.front());
  if (m_Preview == nullptr) m_Done = true;
}

void WXBlockBrush::Render(const math::Vec2& camera, float zoom) {
  if (m_Preview == nullptr) return;
  WXWell* well = GetWell();
  const math::Vec2 world = PointerWorld();
  m_Preview->ResetFrameFlags();
  // Moved back by half a cell so that a block of one cell is centred on the pointer, while the box
  // below snaps to the grid.
  m_Preview->Render(ToScreen(world - well->m_CellSize * 0.5f, camera, zoom), zoom);
  int32_t x = 0, y = 0;
  well->WorldToCell(world, &x, &y);
  const math::Vec2 a = ToScreen(well->GetCellPosition(x, y), camera, zoom);
  // The box covers the block's whole footprint: a block 2 wide and 1 high at cell 3, 4 runs from
  // corner 3, 4 to corner 5, 5.
  const math::Vec2 b =
      ToScreen(well->GetCellPosition(x + m_Preview->m_CellWidth, y + m_Preview->m_CellHeight), camera, zoom);
  dd::Manager::Instance().AddBox2D(a, b, kCellBoxColour, false);
}

void WXBlockBrush::OnLeftClick() {
  if (m_Preview == nullptr) return;
  WXWell* well = GetWell();
  const math::Vec2 world = PointerWorld();
  // A click on an occupied position goes to the block there and places nothing.
  if (WXBlock* occupant = well->GetBlockAtPos(world)) {
    occupant->ExtraQuery();
    return;
  }
  int32_t x = 0, y = 0;
  well->WorldToCell(world, &x, &y);
  // A click off the board is ignored silently; only a block that starts on it and reaches past the
  // edge is logged.
  if (x < 0 || y < 0 || x >= well->GetWidth() || y >= well->GetHeight()) return;
  // A block that would reach past the grid keeps the brush's preview.
  if (!well->RectInside(x, y, m_Preview->m_CellWidth, m_Preview->m_CellHeight)) {
    KL3_LOG(MSG_ERROR, "WXBlockBrush: ", m_TokenName, " at ", x, ", ", y, " would leave the ", well->GetWidth(), "x",
            well->GetHeight(), " board");
    return;
  }
  WXBlock* placed = m_Preview;
  // Cleared before SetToken runs, which would otherwise delete the block just queued in the well.
  m_Preview = nullptr;
  well->QueuePlacement(placed, x, y, -1.0f);
  SetToken(m_TokenName);
}

// Works from the brush's own pointer cell instead of the position passed in. Returns false when
// the cell is empty or its block refuses deletion by the editor.
bool WXBlockBrush::OnRightClick(const math::Vec2& /*position*/) {
  WXWell* well = GetWell();
  int32_t x = 0, y = 0;
  PointerCell(&x, &y);
  WXBlock* block = well->GetBlock(x, y);
  if (block == nullptr || !block->CanEditorDelete()) return false;
  block->SetDead();
  well->RemoveDyingBlocks();
  return true;
}

bool WXBlockBrush::OnKey(int32_t key) {
  switch (key) {
    case input::kKeyReturn: {
      editor::TextSelect* list = m_Owner->OpenTextSelection(this, "Select Token Type");
      if (list != nullptr) list->SetEntries(GetEditor()->AcceptedTokens(m_Name), false);
      return true;
    }
    case input::kKeyLeft:
      // Rotation and variant keys are consumed even when there is no preview to change.
      if (m_Preview != nullptr) m_Preview->Rotate(1);
      return true;
    case input::kKeyRight:
      if (m_Preview != nullptr) m_Preview->Rotate(-1);
      return true;
    case input::kKeyUp:
      if (m_Preview != nullptr) m_Preview->CycleVariant(-1);
      return true;
    case input::kKeyDown:
      if (m_Preview != nullptr) m_Preview->CycleVariant(1);
      return true;
    case 'A':
      m_Auto = !m_Auto;
      return true;
    default:
      return false;
  }
}

}  // namespace wx
