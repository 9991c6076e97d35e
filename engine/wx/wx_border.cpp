/*
 * Frames the field in two stages: Rebuild and UpdateCell decide which pieces each cell carries,
 * and Render draws what they stored. ComputeMask packs the board cells around a cell into eight
 * bits, and ChoosePieces turns those bits into piece numbers. Render does not ask the controller
 * again which cells belong to the board, so a change of the grid shows only after an update. A
 * cell's mask depends on its neighbours, so when one cell changes, the eight around it need
 * UpdateCell as well.
 */
#include "engine/wx/wx_border.h"

#include "engine/render/graphics.h"

namespace wx {

namespace {

// Neighbour offsets in bit order of the mask.
constexpr int32_t kNeighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

// Indexed by eBorderPiece, so the order must follow the enum. LoadPieces joins a name to the set
// name: set "a" and piece 5 give "a_corner_tl".
const char* const kPieceNames[eBorderPiece::Count] = {
    "none",  "l",     "r",     "t",       "b",       "corner_tl", "corner_tr", "corner_bl", "corner_br",
    "u_l",   "u_r",   "u_t",   "u_b",     "edge_tl", "edge_tr",   "edge_bl",   "edge_br",   "closed"};

}  // namespace

// The size and set name are read here once, so a controller that later reports another size is not
// followed.
WXBorder::WXBorder(BorderController* controller) : m_Controller(controller) {
  if (m_Controller != nullptr) {
    m_Flags = m_Controller->GetFlags();
    m_Width = m_Controller->GetWidth();
    m_Height = m_Controller->GetHeight();
    m_SetName = m_Controller->GetBorderName();
  }
  // One negative side empties the whole grid, since cast to size_t it would ask for an enormous
  // vector.
  if (m_Width < 0 || m_Height < 0) m_Width = m_Height = 0;
  m_Cells.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), Cell{});
  // A virtual call from a constructor runs this class's version, so a subclass's LoadPieces or
  // GetPieceName has no effect here.
  LoadPieces();
}

// The border owns its controller, so nobody else may delete it.
WXBorder::~WXBorder() { delete m_Controller; }

std::string WXBorder::GetPieceName(int32_t number) const {
  return number > 0 && number < eBorderPiece::Count ? kPieceNames[number] : kPieceNames[0];
}

void WXBorder::LoadPieces() {
  if (m_Controller == nullptr) return;
  const math::Vec2 size = m_Controller->GetCellSize();
  for (int32_t n = 1; n < eBorderPiece::Count; ++n) {
    // A missing picture leaves the sprite empty, and that piece is not drawn.
    m_Pieces[n].Set(m_SetName + "_" + GetPieceName(n), math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), false);
    m_PieceSize[n] = size;
  }
}

const WXBorder::Cell* WXBorder::GetCell(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return nullptr;
  return &m_Cells[static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)];
}

// A cell that may not carry a frame gets 0 whatever surrounds it. With board cells to the right
// and bottom right, bits 4 and 7 are set: 16 + 128 = 144.
uint8_t WXBorder::ComputeMask(int32_t x, int32_t y) const {
  if (m_Controller == nullptr || !m_Controller->IsBorderCell(x, y)) return 0;
  uint8_t mask = 0;
  for (int32_t i = 0; i < 8; ++i)
    if (m_Controller->IsBoardCell(x + kNeighbours[i][0], y + kNeighbours[i][1])) mask |= static_cast<uint8_t>(1u << i);
  return mask;
}

// Sides are settled first, then corners. Four slots are enough: each side present rules out the
// two corners touching it, so the fullest case is no side and four corners. Mask 162 (Top,
// BottomLeft, BottomRight) gives T, EdgeBL, EdgeBR; mask 144 gives just R, as its corner touches
// the right side.
void WXBorder::ChoosePieces(uint8_t mask, int32_t pieces[kPiecesPerCell]) {
  for (int32_t i = 0; i < kPiecesPerCell; ++i) pieces[i] = eBorderPiece::None;
  const bool t = (mask & eBorderBit::Top) != 0, l = (mask & eBorderBit::Left) != 0;
  const bool r = (mask & eBorderBit::Right) != 0, b = (mask & eBorderBit::Bottom) != 0;
  int32_t count = 0;
  auto add = [&](int32_t piece) { pieces[count++] = piece; };
  switch (static_cast<int32_t>(t) + l + r + b) {
    case 4:
      add(eBorderPiece::Closed);
      break;
    case 3:
      // With three sides present, the piece is named after the one that is missing.
      add(!b ? eBorderPiece::UB : !t ? eBorderPiece::UT : !l ? eBorderPiece::UL : eBorderPiece::UR);
      break;
    case 2:
      if (t && b) {
        add(eBorderPiece::T);
        add(eBorderPiece::B);
      } else if (l && r) {
        add(eBorderPiece::L);
        add(eBorderPiece::R);
      } else {
        // Two sides that meet share one corner piece instead of two straight ones.
        add(t ? (l ? eBorderPiece::CornerTL : eBorderPiece::CornerTR) : (l ? eBorderPiece::CornerBL : eBorderPiece::CornerBR));
      }
      break;
    case 1:
      add(t ? eBorderPiece::T : l ? eBorderPiece::L : r ? eBorderPiece::R : eBorderPiece::B);
      break;
    default:
      break;
  }
  // A corner neighbour shows only where neither side beside it does.
  if ((mask & eBorderBit::TopLeft) && !t && !l) add(eBorderPiece::EdgeTL);
  if ((mask & eBorderBit::TopRight) && !t && !r) add(eBorderPiece::EdgeTR);
  if ((mask & eBorderBit::BottomLeft) && !b && !l) add(eBorderPiece::EdgeBL);
  if ((mask & eBorderBit::BottomRight) && !b && !r) add(eBorderPiece::EdgeBR);
}

void WXBorder::UpdateCell(int32_t x, int32_t y) {
  if (GetCell(x, y) == nullptr) return;
  Cell& cell = m_Cells[static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)];
  cell.m_Mask = ComputeMask(x, y);
  // A cell of mask 0 keeps its old pieces; it is not drawn.
  if (cell.m_Mask != 0) ChoosePieces(cell.m_Mask, cell.m_Pieces);
}

void WXBorder::Rebuild() {
  for (int32_t y = 0; y < m_Height; ++y)
    for (int32_t x = 0; x < m_Width; ++x) UpdateCell(x, y);
}

void WXBorder::Render(const math::Vec2& camera, float zoom) {
  if (m_Controller == nullptr) return;
  Graphics* graphics = Graphics::Instance();
  const math::Vec2 size = m_Controller->GetCellSize() * zoom;
  m_Batch.Reset();
  if (graphics != nullptr) graphics->SetLinearFiltering(false, 0);
  for (int32_t y = 0; y < m_Height; ++y) {
    for (int32_t x = 0; x < m_Width; ++x) {
      const Cell& cell = m_Cells[static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)];
      if (cell.m_Mask == 0) continue;
      const math::Vec2 p = (m_Controller->GetCellPosition(x, y) + m_Offset - camera) * zoom;
      // p is the cell's top-left corner on a screen running from 0 to 1, so a cell is skipped only
      // once it lies wholly outside.
      if (p.x < -size.x || p.x > 1.0f || p.y < -size.y || p.y > 1.0f) continue;
      for (int32_t n : cell.m_Pieces) {
        // ChoosePieces fills the slots from the front, so the first empty one ends the list.
        if (n == eBorderPiece::None) break;
        ui::UISprite& sprite = m_Pieces[static_cast<size_t>(n)];
        if (sprite.GetImage() == nullptr) continue;
        m_PieceSize[static_cast<size_t>(n)] = size;
        // The sprite is shared by every cell showing this piece, which works because all cells
        // have one size during a pass.
        sprite.m_Size = size;
        // A full batch goes out early rather than dropping the rest of the frame.
        if (!m_Batch.Add(&sprite, p)) {
          m_Batch.Flush(math::Vec2(0.0f, 0.0f), 1.0f, false);
          m_Batch.Add(&sprite, p);
        }
      }
    }
  }
  // Unsorted: a cell's pieces overlap in the order they were chosen.
  m_Batch.Flush(math::Vec2(0.0f, 0.0f), 1.0f, false);
  if (graphics != nullptr) graphics->SetLinearFiltering(true, 0);
}

}  // namespace wx
