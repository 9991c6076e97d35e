#pragma once
// Possible moves: small masks of cell conditions, each one way in which moving
// a single block makes a run, tried at every board position; the board's list
// of them by priority; and the set of matched blocks that moves, special
// tokens and stencils pass around.

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class KL3Block;
class KL3Well;

struct ePatternCell {
  enum Val : int32_t {
    Empty = 0,           // must be empty
    Color = 1,           // a movable block of the pattern's colour; the first fixes it
    ClearHorLine = 2,
    ClearVertLine = 4,
    Wildcard = 8,
    ColorBomb = 16,
    Any = 32,            // anything at all
    Displaced = 64,      // the block the move pushes aside: movable
  };
};

class KL3MatchPattern;

struct KL3PatternHit {
  const KL3MatchPattern* m_Pattern = nullptr;
  int32_t m_X = 0;
  int32_t m_Y = 0;
  bool IsValid() const { return m_Pattern != nullptr; }
};

// What the search needs of every cell, read from the board once per search.
// Claims are kept here as well as on the blocks, so the scan reads no block.
class KL3PatternGrid {
 public:
  // A barred block (a rock, a bottleneck or on a web) is never part of a move:
  // it reads as claimed at every priority.
  static constexpr int32_t kBarred = INT32_MAX;

  struct Cell {
    KL3Block* m_Block = nullptr;
    int32_t m_Claim = -1;
    uint32_t m_Color = 0;
    int32_t m_Specials = 0;   // the ePatternCell bits of the special tokens it is
    bool m_Movable = false;   // not static and can move
  };

  void Read(const KL3Well& board);
  // Every claim back to none, on the blocks too.
  void ResetClaims();
  // The block and every cell it covers.
  void Claim(KL3Block* block, int32_t priority);
  const Cell& At(int32_t x, int32_t y) const { return m_Cells[static_cast<size_t>(x + y * m_Width)]; }

  int32_t m_Width = 0;
  int32_t m_Height = 0;
  std::vector<Cell> m_Cells;
  // For boards up to 64 wide: the colours of the movable blocks, and for each
  // of them a bit row per board row of where such a block stands.
  std::vector<uint32_t> m_Colors;
  std::vector<uint64_t> m_ColorRows;
};

class KL3MatchPattern {
 public:
  static constexpr uint32_t kNoColor = 29;

  KL3MatchPattern(std::string name, int32_t width, int32_t height);
  // Rows top to bottom, "/" between rows: C colour, M displaced, "." anything, "_" empty.
  static std::unique_ptr<KL3MatchPattern> FromRows(const std::string& name, const std::string& rows);

  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  const std::string& GetName() const { return m_Name; }
  int32_t GetCell(int32_t x, int32_t y) const { return m_Cells[static_cast<size_t>(x + y * m_Width)]; }
  void SetCell(int32_t x, int32_t y, int32_t flags);

  // Rows become columns.
  std::unique_ptr<KL3MatchPattern> Transposed() const;
  // Rows in reverse order.
  std::unique_ptr<KL3MatchPattern> MirroredVertically() const;

  // Whether the pattern matches with its top-left cell at (x, y); on success
  // the matched blocks are claimed with the priority and the hit is filled in.
  bool TryAt(const KL3Well& board, int32_t x, int32_t y, int32_t priority, KL3PatternHit* hit);
  bool TryAt(KL3PatternGrid& grid, int32_t x, int32_t y, int32_t priority, KL3PatternHit* hit);
  // Bit x is set when a hit at (x, y) is still possible after looking only at
  // the colour cells: all of them on movable blocks of one colour.
  uint64_t CandidateColumns(const KL3PatternGrid& grid, int32_t y) const;
  // Calls visit for the board block of every matched cell of a hit at (x, y).
  template <typename Visit>
  void ForEachMatched(const KL3PatternGrid& grid, int32_t x, int32_t y, Visit visit) const {
    for (const Tested& t : m_Tested)
      if (t.m_Matched) visit(grid.At(x + t.m_X, y + t.m_Y).m_Block);
  }

  uint32_t m_Color = kNoColor;

 private:
  struct Tested {
    int32_t m_X, m_Y, m_Flags;
    int32_t m_Offset;  // x + y * the width the offsets were worked out for
    bool m_Matched;
    bool m_TestsColor;
  };
  bool Matches(const KL3PatternGrid::Cell* origin, int32_t priority, uint32_t& colour) const;
  // The cells that test anything, columns outer and rows inner.
  void Index();

  std::string m_Name;
  int32_t m_Width;
  int32_t m_Height;
  std::vector<int32_t> m_Cells;
  std::vector<Tested> m_Tested;
  int32_t m_OffsetWidth = -1;
  // The colour cells, when they can pass by colour alone.
  std::vector<std::pair<int32_t, int32_t>> m_ColorCells;
};

class KL3PatternFinder {
 public:
  struct Entry {
    std::unique_ptr<KL3MatchPattern> m_Pattern;
    int32_t m_Priority;
  };

  // The pattern and its variants, all with the priority, the list kept highest priority first.
  void AddPattern(std::unique_ptr<KL3MatchPattern> pattern, int32_t priority);
  // The board's twelve.
  void AddDefaultPatterns();
  void Clear();

  // First-only: the first hit in scan order. Otherwise the hit of the highest
  // priority among the visible ones. False when there is none.
  bool Find(KL3Well& board, bool firstOnly, KL3PatternHit* hit);

  const std::vector<Entry>& GetEntries() const { return m_Entries; }
  // The hit the last full search kept for each priority.
  const std::map<int32_t, KL3PatternHit>& GetBestHits() const { return m_Best; }
  static bool IsVisible(const KL3Well& board, const KL3PatternGrid& grid, const KL3PatternHit& hit);

 private:
  std::vector<Entry> m_Entries;
  std::map<int32_t, KL3PatternHit> m_Best;
  KL3PatternGrid m_Grid;
  std::vector<uint64_t> m_Candidates;
};

// Matched blocks, each once: in the order they came, by column and by row.
class KL3MatchSet {
 public:
  // False, changing nothing, for a block already in the set.
  bool Add(KL3Block* block);
  void Remove(KL3Block* block);
  void Clear();
  // The column list by column, the row list by row.
  void Sort();
  // The block of the set whose target cell is (x, y).
  KL3Block* FindAt(int32_t x, int32_t y) const;
  bool Contains(const KL3Block* block) const { return m_Unique.count(const_cast<KL3Block*>(block)) != 0; }
  size_t Size() const { return m_Blocks.size(); }
  bool Empty() const { return m_Blocks.empty(); }

  const std::vector<KL3Block*>& GetBlocks() const { return m_Blocks; }
  const std::vector<KL3Block*>& GetByColumn() const { return m_ByColumn; }
  const std::vector<KL3Block*>& GetByRow() const { return m_ByRow; }

 private:
  std::vector<KL3Block*> m_Blocks;
  std::vector<KL3Block*> m_ByColumn;
  std::vector<KL3Block*> m_ByRow;
  std::unordered_set<KL3Block*> m_Unique;
};
