/*
 * Finds a cheapest path with A*, keeping one pooled node per state in a hash table and the reached
 * nodes in an open list sorted by total. Solve pops the lowest total, gets that node's neighbours
 * from its cache or the graph, and pushes or moves those it now reaches more cheaply. Raising the
 * frame number makes the values of earlier searches stale, and they are renewed when a node is
 * next touched. Neighbour caches, step costs included, outlive a search, so Reset must come before
 * searching a changed graph.
 */
#include "engine/math/path_finder.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/util/logger.h"

namespace micropather {
namespace {

constexpr float kLargest = kBlockedCost;
// Cost and estimate of a node that has been seen but not reached yet.
constexpr float kUnreached = 1.70141173e38f;

}  // namespace

// An empty list is the sentinel linked to itself, so linking and unlinking need no special case at
// either end.
OpenList::OpenList() : m_Sentinel{} {
  m_Sentinel.m_CostFromStart = kLargest;
  m_Sentinel.m_Estimate = kLargest;
  m_Sentinel.m_TotalCost = kLargest;
  m_Sentinel.m_NeighbourCount = -1;
  m_Sentinel.m_OpenNext = &m_Sentinel;
  m_Sentinel.m_OpenPrev = &m_Sentinel;
}

void OpenList::Unlink(SearchNode* node) {
  node->m_OpenPrev->m_OpenNext = node->m_OpenNext;
  node->m_OpenNext->m_OpenPrev = node->m_OpenPrev;
  node->m_OpenNext = node->m_OpenPrev = nullptr;
}

void OpenList::InsertBefore(SearchNode* node, SearchNode* at) {
  node->m_OpenNext = at;
  node->m_OpenPrev = at->m_OpenPrev;
  at->m_OpenPrev->m_OpenNext = node;
  at->m_OpenPrev = node;
}

// A binary search over descending totals: with runs 9, 7, 4, a total of 8 or 7 gives index 1, and
// 3 gives 3, meaning no such run.
size_t OpenList::RunAtOrBelow(float total) const {
  const auto it = std::lower_bound(m_Runs.begin(), m_Runs.end(), total,
                                   [](const Run& r, float t) { return r.total > t; });
  return static_cast<size_t>(it - m_Runs.begin());
}

// Inserting at the found index keeps the runs descending: 8 placed among 9, 7, 4 is linked behind
// the last 7, and the runs become 9, 8, 7, 4.
void OpenList::Place(SearchNode* node, bool firstAmongEqual) {
  const float total = node->m_TotalCost;
  const size_t i = RunAtOrBelow(total);
  if (i < m_Runs.size() && m_Runs[i].total == total) {
    Run& run = m_Runs[i];
    if (firstAmongEqual) {
      InsertBefore(node, run.first);
      run.first = node;
    } else {
      InsertBefore(node, run.last->m_OpenNext);
      run.last = node;
    }
    return;
  }
  // A new run, after the largest smaller total (or at the front).
  InsertBefore(node, i < m_Runs.size() ? m_Runs[i].last->m_OpenNext : m_Sentinel.m_OpenNext);
  m_Runs.insert(m_Runs.begin() + static_cast<std::ptrdiff_t>(i), Run{total, node, node});
}

// Takes the old total because the node's own is already overwritten. It must run before Unlink,
// since the run's new end is read from the node's links.
void OpenList::LeaveRun(SearchNode* node, float total) {
  const size_t i = RunAtOrBelow(total);
  if (i >= m_Runs.size() || m_Runs[i].total != total) return;
  Run& run = m_Runs[i];
  if (run.first == node && run.last == node) {
    m_Runs.erase(m_Runs.begin() + static_cast<std::ptrdiff_t>(i));
  } else if (run.first == node) {
    run.first = node->m_OpenNext;
  } else if (run.last == node) {
    run.last = node->m_OpenPrev;
  }
}

void OpenList::Push(SearchNode* node) {
  Place(node, false);
  node->m_Flags |= SearchNode::kOpen;
}

void OpenList::Update(SearchNode* node, float oldTotal) {
  const float total = node->m_TotalCost;
  if (total == oldTotal) return;
  SearchNode* prev = node->m_OpenPrev;
  LeaveRun(node, oldTotal);
  // A predecessor in the same old run still has the old, greater total, so a node that was not
  // first in its run also moves.
  if (total > oldTotal || (prev != &m_Sentinel && prev->m_TotalCost > total)) {
    Unlink(node);
    Place(node, true);
    return;
  }
  // Everything in front of it is no greater, everything behind it greater
  // still: it stays and closes the run of its new total.
  const size_t i = RunAtOrBelow(total);
  if (i < m_Runs.size() && m_Runs[i].total == total) {
    m_Runs[i].last = node;
  } else {
    m_Runs.insert(m_Runs.begin() + static_cast<std::ptrdiff_t>(i), Run{total, node, node});
  }
}

SearchNode* OpenList::Pop() {
  SearchNode* node = m_Sentinel.m_OpenNext;
  if (node == &m_Sentinel) return nullptr;
  // Totals ascend in the list but descend in the index, so the front node belongs to the last run.
  Run& run = m_Runs.back();
  if (run.last == node) m_Runs.pop_back();
  else run.first = node->m_OpenNext;
  Unlink(node);
  node->m_Flags &= ~SearchNode::kOpen;
  return node;
}

PathFinder::PathFinder(Graph* graph, int32_t blockSize)
    : m_BlockSize(blockSize < 1 ? 1 : blockSize), m_Graph(graph), m_Buckets(kHashSize, nullptr) {}

PathFinder::~PathFinder() {
  for (SearchNode* block : m_Blocks) std::free(block);
}

// Emptying the buckets forgets the nodes: the pool hands them out again from the first block, and
// NewNode then marks their neighbours unknown.
void PathFinder::Reset() {
  std::fill(m_Buckets.begin(), m_Buckets.end(), nullptr);
  m_NodeCount = 0;
  m_CurrentBlock = 0;
  m_UsedInBlock = 0;
  m_Frame = 0;
}

// States are pointers into the caller's arrays: a multiplicative mix spreads
// neighbouring addresses over the buckets.
size_t PathFinder::Bucket(State state) const {
  uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(state));
  h = (h ^ (h >> 29)) * 0x9E3779B97F4A7C15ull;
  // The mask picks a valid bucket evenly only while the bucket count is a power of two.
  return static_cast<size_t>(h >> 32) & (m_Buckets.size() - 1);
}

// Rebuilds the chains from the pool, not from the old buckets. Starting from 256 buckets, the
// 513th node brings 512.
void PathFinder::GrowBuckets() {
  size_t size = m_Buckets.size();
  while (size * 2 < m_NodeCount) size *= 2;
  m_Buckets.assign(size, nullptr);
  // Every node handed out since the last reset is in the table.
  for (size_t b = 0; b <= m_CurrentBlock && b < m_Blocks.size(); ++b) {
    const int32_t used = b < m_CurrentBlock ? m_BlockSize : m_UsedInBlock;
    for (int32_t i = 0; i < used; ++i) {
      SearchNode* node = &m_Blocks[b][i];
      SearchNode*& head = m_Buckets[Bucket(node->m_State)];
      node->m_BucketNext = head;
      head = node;
    }
  }
}

// After a reset the next block may already exist, so malloc runs only past the last one. The
// memory is raw, and NewNode must fill it in. Blocks never move, which keeps cached neighbour
// pointers valid while the pool grows.
SearchNode* PathFinder::AllocateNode() {
  if (m_CurrentBlock < m_Blocks.size() && m_UsedInBlock == m_BlockSize) {
    ++m_CurrentBlock;
    m_UsedInBlock = 0;
  }
  if (m_CurrentBlock == m_Blocks.size()) {
    SearchNode* block = static_cast<SearchNode*>(std::malloc(sizeof(SearchNode) * size_t(m_BlockSize)));
    if (!block) {
      KL3_LOG(MSG_ERROR, "Path finder out of memory for ", m_BlockSize, " nodes");
      return nullptr;
    }
    m_Blocks.push_back(block);
    m_UsedInBlock = 0;
  }
  return &m_Blocks[m_CurrentBlock][m_UsedInBlock++];
}

SearchNode* PathFinder::NewNode(State state, float costFromStart, float estimate, SearchNode* parent,
                                bool keepCurrent) {
  // Ends at the chain's null tail, where a new node is hooked in. Growing the buckets would
  // invalidate this pointer, so that comes last.
  SearchNode** link = &m_Buckets[Bucket(state)];
  for (; *link; link = &(*link)->m_BucketNext) {
    SearchNode* node = *link;
    if (node->m_State == state) {
      // A node met again in the same search must keep its cost, parent and flags.
      if (keepCurrent && node->m_Frame == m_Frame) return node;
      // The neighbour cache describes the graph, not the search: it stays.
      node->m_CostFromStart = costFromStart;
      node->m_Estimate = estimate;
      node->m_TotalCost = costFromStart + estimate;
      node->m_Parent = parent;
      node->m_Frame = m_Frame;
      node->m_Flags = 0;
      return node;
    }
  }
  SearchNode* node = AllocateNode();
  if (!node) return nullptr;
  node->m_State = state;
  node->m_CostFromStart = costFromStart;
  node->m_Estimate = estimate;
  node->m_TotalCost = costFromStart + estimate;
  node->m_Parent = parent;
  node->m_Frame = m_Frame;
  node->m_NeighbourCount = -1;
  node->m_BucketNext = nullptr;
  node->m_OpenNext = node->m_OpenPrev = nullptr;
  node->m_Flags = 0;
  *link = node;
  if (++m_NodeCount > m_Buckets.size() * 2) GrowBuckets();
  return node;
}

AdjacentNode* PathFinder::GetNodeNeighbours(SearchNode* node) {
  if (node->m_NeighbourCount >= 0 && node->m_NeighbourCount <= SearchNode::kCacheSize) {
    for (int32_t i = 0; i < node->m_NeighbourCount; ++i) {
      SearchNode* n = node->m_Neighbours[i].node;
      // Cached neighbours bypass NewNode, so stale values are renewed here. The total can stay,
      // since Solve writes it before pushing the node.
      if (n->m_Frame != m_Frame) {
        n->m_Flags = 0;
        n->m_CostFromStart = kUnreached;
        n->m_Estimate = kUnreached;
        n->m_Parent = nullptr;
        n->m_Frame = m_Frame;
      }
    }
    return node->m_Neighbours;
  }

  m_NeighbourScratch.clear();
  m_Graph->GetAdjacentCosts(node->m_State, &m_NeighbourScratch);
  const int32_t count = static_cast<int32_t>(m_NeighbourScratch.size());
  // Lists too long for the cache are asked from the graph on every expansion.
  const bool cached = count <= SearchNode::kCacheSize;
  m_NodeScratch.clear();
  for (int32_t i = 0; i < count; ++i) {
    const AdjacentState& adjacent = m_NeighbourScratch[i];
    // Each value is half the largest float, so their sum is still finite.
    SearchNode* n = NewNode(adjacent.state, kUnreached, kUnreached, nullptr, true);
    if (!n) {
      // Keeps a partly filled cache from being used later.
      node->m_NeighbourCount = -1;
      return nullptr;
    }
    if (cached) node->m_Neighbours[i] = AdjacentNode{n, adjacent.cost};
    else m_NodeScratch.push_back(AdjacentNode{n, adjacent.cost});
  }
  // Set for long lists too, because Solve reads the length here. The scratch list holds only until
  // the next call.
  node->m_NeighbourCount = count;
  return cached ? node->m_Neighbours : m_NodeScratch.data();
}

// Fills the path from the back along the parents: with 4 nodes, slots 2 and 1 come from the chain
// and the ends from the arguments.
void PathFinder::GoalReached(SearchNode* goal, State start, State end, std::vector<State>* path) {
  size_t count = 0;
  for (SearchNode* n = goal; n; n = n->m_Parent) ++count;
  if (count <= 2) {
    path->assign({start, end});
    return;
  }
  path->resize(count);
  (*path)[0] = start;
  (*path)[count - 1] = end;
  SearchNode* n = goal->m_Parent;
  for (size_t i = count - 2; i >= 1; --i, n = n->m_Parent) (*path)[i] = n->m_State;
}

SolveResult PathFinder::Solve(State start, State end, std::vector<State>* path, float* cost, State* closest) {
  *cost = 0.0f;
  // Only the cost has been written here; path and closest keep what the caller had in them.
  if (start == end) return StartIsEnd;

  ++m_Frame;
  // Nodes left in the list at return keep their links and open flag. A later search clears the
  // flag on first touch, and Push overwrites the links.
  OpenList open;
  *closest = nullptr;
  SearchNode* first = NewNode(start, 0.0f, m_Graph->EstimateCost(start, end), nullptr);
  if (!first) return NoSolution;
  open.Push(first);
  m_NeighbourScratch.clear();
  m_NodeScratch.clear();
  float bestEstimate = 1e11f;

  while (SearchNode* node = open.Pop()) {
    if (node->m_State == end) {
      GoalReached(node, start, end, path);
      *cost = node->m_CostFromStart;
      return Solved;
    }
    AdjacentNode* neighbours = GetNodeNeighbours(node);
    if (!neighbours) return NoSolution;
    const int32_t count = node->m_NeighbourCount;
    for (int32_t i = 0; i < count; ++i) {
      if (neighbours[i].cost == kBlockedCost) continue;
      float newCost = node->m_CostFromStart + neighbours[i].cost;
      // The shape cost needs three states, so steps out of the start and out of its direct
      // neighbours go without it.
      if (node->m_Parent && node->m_Parent->m_Parent) {
        newCost += m_Graph->PathShapeCost(node->m_State, node->m_Parent->m_State,
                                          node->m_Parent->m_Parent->m_State);
      }
      SearchNode* next = neighbours[i].node;
      const bool wasOpen = next->InOpen();
      const bool wasClosed = next->Closed();
      // On equal cost the earlier parent stays; a cheaper way into a closed node opens it again
      // below.
      if ((wasOpen || wasClosed) && next->m_CostFromStart <= newCost) continue;

      // Update needs the old total to find the run the node is leaving.
      const float oldTotal = next->m_TotalCost;
      next->m_CostFromStart = newCost;
      next->m_Parent = node;
      next->m_Estimate = m_Graph->EstimateCost(next->m_State, end);
      next->m_TotalCost = next->m_Estimate + newCost;
      if (wasClosed) {
        next->m_Flags &= ~SearchNode::kClosed;
        open.Push(next);
      } else if (wasOpen) {
        open.Update(next, oldTotal);
      } else {
        open.Push(next);
      }

      const float estimate = m_Graph->EstimateCost(node->m_State, end);
      if (estimate < bestEstimate) {
        bestEstimate = estimate;
        *closest = node->m_State;
      }
    }
    node->m_Flags |= SearchNode::kClosed;
  }
  return NoSolution;
}

}  // namespace micropather
