#pragma once
// The walkers' path graph of one kind over a board. Until paths are built a
// graph finds no path and has nothing to refresh.

#include <cstdint>

class KL3Well;

// The path a walker follows; none exists yet.
class KL3GraphPath;

class KL3Graph {
 public:
  static constexpr uint32_t kKinds = 4;

  KL3Graph(KL3Well* well, uint32_t kind) : m_Well(well), m_Kind(kind) {}
  virtual ~KL3Graph() = default;

  // Called on the tick after the board moved.
  virtual void Refresh() {}
  virtual KL3GraphPath* GetPath() const { return nullptr; }
  uint32_t GetKind() const { return m_Kind; }

 private:
  KL3Well* m_Well;
  uint32_t m_Kind;
};
