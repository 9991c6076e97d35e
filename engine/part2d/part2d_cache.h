#pragma once
// Every particle file asked for, loaded once as a template, with pools of
// ready copies handed out by file name (in any letter case) and taken back.

#include <string>
#include <vector>

#include "engine/num/named_set.h"
#include "engine/part2d/part2d.h"

namespace part2d {

class Part2DCache {
 public:
  struct PART_CACHE {
    PART_CACHE() = default;
    ~PART_CACHE();
    PART_CACHE(const PART_CACHE&) = delete;
    PART_CACHE& operator=(const PART_CACHE&) = delete;

    Part2D m_Template;
    int32_t m_PoolSize = 0;
    std::vector<Part2D*> m_Free;
    bool m_Valid = false;
  };

  static Part2DCache& Instance() {
    static Part2DCache s_Cache;
    return s_Cache;
  }
  ~Part2DCache() { Clear(); }
  Part2DCache(const Part2DCache&) = delete;
  Part2DCache& operator=(const Part2DCache&) = delete;

  // A copy the caller owns until it releases it; null for a file that does
  // not load, and when only preparing the pool.
  Part2D* GetElement(const std::string& file, int32_t poolSize, bool prepareOnly);
  // Back to its pool, reset; a system that came from no valid record is deleted.
  void ReleaseElement(Part2D* system);
  PART_CACHE* CreateNewElement(const std::string& file, int32_t poolSize);
  void Clear() { m_Records.Clear(); }

  PART_CACHE* Find(const std::string& file) const { return m_Records.Find(file); }

  int32_t m_MinimumPool = 0;

 private:
  Part2DCache() = default;
  void Refill(PART_CACHE* record, int32_t atLeast) const;

  num::NamedSet<PART_CACHE*> m_Records;
};

}  // namespace part2d
