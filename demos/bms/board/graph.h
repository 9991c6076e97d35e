#pragma once
// The walkers' path graph over a board's floor tiles, one per movement class,
// and the paths it makes: the cells from a walker to its goal, planned again
// from where the walker stands once the board has changed, and drawn as the
// trail of the player's planned route.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/path_finder.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"

class KL3Graph;
class KL3Tile;
class KL3Well;

class KL3Path {
 public:
  static constexpr int32_t kNoPath = 2147483647;
  enum Piece : int32_t {
    Horizontal = 0,
    Vertical,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    PieceCount,
    NoPiece = -1
  };

  explicit KL3Path(KL3Graph* graph);
  KL3Path(const KL3Path&) = delete;
  KL3Path& operator=(const KL3Path&) = delete;

  // The total cost truncated, or kNoPath when nothing leads towards the goal.
  int32_t FindPath(KL3Tile* start, KL3Tile* goal, bool flag);
  void Reset();
  // One cell on; plans again from the new current cell when the board changed.
  void Advance();
  int32_t Remaining() const;
  KL3Tile* Current() const { return At(m_Index); }
  KL3Tile* Next() const { return At(m_Index + 1); }
  void GetCell(int32_t i, int32_t& x, int32_t& y) const;
  void Append(KL3Tile* tile) { m_Cells.push_back(tile); }
  int32_t ClearingCost() const;
  bool IsClear() const;
  // The piece drawn over cell i, or NoPiece.
  Piece ChoosePiece(int32_t i, bool showEnd) const;
  void Draw(const math::Vec2& origin, float zoom, uint32_t colour, bool showEnd, float fade);
  // The board changed: the next search must not reuse cached neighbours.
  void Invalidate();

  KL3Graph* GetGraph() const { return m_Graph; }
  const std::vector<KL3Tile*>& GetCells() const { return m_Cells; }
  int32_t GetIndex() const { return m_Index; }
  float GetTotalCost() const { return m_TotalCost; }
  bool IsStale() const { return m_Stale; }
  bool GetSearchFlag() const { return m_SearchFlag; }
  KL3Tile* GetGoal() const { return m_Goal; }

 private:
  KL3Tile* At(int32_t i) const;
  bool Solve(KL3Tile* start, KL3Tile* goal, micropather::State* closest);

  bool m_SearchFlag = false;
  bool m_Stale = false;
  float m_TotalCost = 0.0f;
  std::vector<KL3Tile*> m_Cells;
  int32_t m_Index = 0;
  KL3Graph* m_Graph;
  std::unique_ptr<micropather::PathFinder> m_Solver;
  KL3Tile* m_Start = nullptr;
  KL3Tile* m_Goal = nullptr;
  std::array<ui::UISprite, PieceCount> m_Pieces;
  std::vector<micropather::State> m_Scratch;
};

class KL3Graph : public micropather::Graph {
 public:
  static constexpr uint32_t kKinds = 4;
  static constexpr float kClearedCost = 1.0f;
  static constexpr float kSpecialLayerCost = 100000.0f;
  static constexpr float kLayerCost = 1000.0f;
  static constexpr float kPenalty = 500.0f;

  KL3Graph(KL3Well* well, uint32_t kind) : m_Well(well), m_Kind(kind) {}
  ~KL3Graph() override = default;
  KL3Graph(const KL3Graph&) = delete;
  KL3Graph& operator=(const KL3Graph&) = delete;

  float EstimateCost(micropather::State from, micropather::State to) override;
  void GetAdjacentCosts(micropather::State state, std::vector<micropather::AdjacentState>* adjacent) override;
  void PrintState(micropather::State /*state*/) override {}

  // The cost of stepping onto the tile.
  float StepCost(const KL3Tile& tile) const;
  KL3Path* CreatePath();
  // A path this graph did not make is left alone.
  void DestroyPath(KL3Path* path);
  // Called on the tick after the board moved or cleared.
  void InvalidatePaths();

  KL3Well* GetWell() const { return m_Well; }
  uint32_t GetKind() const { return m_Kind; }
  const std::vector<std::unique_ptr<KL3Path>>& GetPaths() const { return m_Paths; }

 private:
  KL3Well* m_Well;
  std::vector<std::unique_ptr<KL3Path>> m_Paths;
  uint32_t m_Kind;
};
