#pragma once
// A* over a graph the caller describes. Search nodes come from a pool reused
// from search to search; a frame counter tells which node values belong to
// the current search, so nothing is cleared between searches, and each node
// caches its neighbours when it has few of them. A reset forgets the nodes
// but keeps the pool's memory, since a changed board is searched again at once.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace micropather {

// An opaque graph state: in the game, a pointer to a board cell.
using State = void*;

// A step cost of this value means the neighbour cannot be entered.
constexpr float kBlockedCost = 3.40282347e38f;

struct AdjacentState {
  State state;
  float cost;
};

class Graph {
 public:
  virtual ~Graph() = default;
  virtual float EstimateCost(State from, State to) = 0;
  // Appends one entry per neighbour of the state.
  virtual void GetAdjacentCosts(State state, std::vector<AdjacentState>* adjacent) = 0;
  virtual void PrintState(State state) = 0;
  // Added to the cost of every step out of the state.
  virtual float PathShapeCost(State state, State parent, State grandparent) { return 0.0f; }
};

struct SearchNode;

struct AdjacentNode {
  SearchNode* node;
  float cost;
};

struct SearchNode {
  static constexpr int kCacheSize = 16;
  enum : uint32_t { kOpen = 1, kClosed = 2 };

  State m_State;
  float m_CostFromStart;
  float m_Estimate;
  float m_TotalCost;
  SearchNode* m_Parent;
  uint32_t m_Frame;
  AdjacentNode m_Neighbours[kCacheSize];
  int32_t m_NeighbourCount;  // -1 while unknown
  SearchNode* m_BucketNext;
  SearchNode* m_OpenNext;
  SearchNode* m_OpenPrev;
  uint32_t m_Flags;

  bool InOpen() const { return (m_Flags & kOpen) != 0; }
  bool Closed() const { return (m_Flags & kClosed) != 0; }
};

// The open list: a circular doubly linked list through a sentinel, sorted by
// ascending total cost. Nodes of equal total stand together in runs, and a
// small index of the runs finds a node's place without walking the list,
// which on a large board would dominate the search.
class OpenList {
 public:
  OpenList();
  OpenList(const OpenList&) = delete;
  OpenList& operator=(const OpenList&) = delete;

  bool Empty() const { return m_Sentinel.m_OpenNext == &m_Sentinel; }
  // After every node whose total is not greater: equal totals keep push order.
  void Push(SearchNode* node);
  // The node's total has fallen from oldTotal. When a larger total stood in
  // front of it, it moves ahead of the nodes of its new total; otherwise it
  // keeps its place.
  void Update(SearchNode* node, float oldTotal);
  SearchNode* Pop();

 private:
  struct Run {
    float total;
    SearchNode* first;
    SearchNode* last;
  };

  // The first run whose total is not greater (runs are kept in descending order).
  size_t RunAtOrBelow(float total) const;
  void Place(SearchNode* node, bool firstAmongEqual);
  void LeaveRun(SearchNode* node, float total);
  void Unlink(SearchNode* node);
  void InsertBefore(SearchNode* node, SearchNode* at);

  std::vector<Run> m_Runs;  // the smallest total at the back, where Pop takes it
  SearchNode m_Sentinel;
};

enum SolveResult : int32_t { Solved = 0, NoSolution = 1, StartIsEnd = 2 };

class PathFinder {
 public:
  static constexpr int kHashSize = 256;  // buckets to start with

  PathFinder(Graph* graph, int32_t blockSize);
  ~PathFinder();
  PathFinder(const PathFinder&) = delete;
  PathFinder& operator=(const PathFinder&) = delete;

  // Forgets every node; call it when the graph's states change. The pool's
  // blocks stay allocated for the next search.
  void Reset();
  // On NoSolution, closest is the expanded state nearest the goal by estimate
  // (null when no step was ever taken), so the caller can head there instead.
  SolveResult Solve(State start, State end, std::vector<State>* path, float* cost, State* closest);

 private:
  size_t Bucket(State state) const;
  // Doubles the buckets until they are at least half as many as the nodes.
  void GrowBuckets();
  SearchNode* AllocateNode();
  // The state's node with these values; with keepCurrent, a node already in
  // this search is returned as it stands.
  SearchNode* NewNode(State state, float costFromStart, float estimate, SearchNode* parent, bool keepCurrent = false);
  // The node's neighbour list (its length is the node's neighbour count), or
  // null when the pool could not grow.
  AdjacentNode* GetNodeNeighbours(SearchNode* node);
  void GoalReached(SearchNode* goal, State start, State end, std::vector<State>* path);

  int32_t m_BlockSize;
  Graph* m_Graph;
  // Nodes by state, chained through m_BucketNext; a power of two long, and
  // grown with the pool so chains stay short on large boards.
  std::vector<SearchNode*> m_Buckets;
  size_t m_NodeCount = 0;
  // Allocated blocks in allocation order; nodes are handed out from
  // m_Blocks[m_CurrentBlock] onwards and a reset rewinds to the first.
  std::vector<SearchNode*> m_Blocks;
  size_t m_CurrentBlock = 0;
  int32_t m_UsedInBlock = 0;
  uint32_t m_Frame = 0;
  std::vector<AdjacentState> m_NeighbourScratch;
  std::vector<AdjacentNode> m_NodeScratch;
};

}  // namespace micropather
