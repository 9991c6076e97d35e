/*
 * Serves particle systems from one pool per file: the first request loads a template, and callers
 * then get copies of it from the front of the free list. A released system finds its pool by its
 * own name, so that name must not change while it is out.
 */
#include "engine/part2d/part2d_cache.h"

#include <algorithm>

#include "engine/util/logger.h"

namespace part2d {

Part2DCache::PART_CACHE::~PART_CACHE() {
  for (Part2D* copy : m_Free) delete copy;
}

Part2D* Part2DCache::GetElement(const std::string& file, int32_t poolSize, bool prepareOnly) {
  PART_CACHE* record = m_Records.Find(file);
  if (!record) record = CreateNewElement(file, poolSize);
  if (!record->m_Valid) return nullptr;
  // Zero keeps the size set earlier. A new size counts from the next refill, and an existing pool
  // is refilled only once it is empty.
  if (poolSize != 0) record->m_PoolSize = poolSize;
  if (record->m_Free.empty()) Refill(record, 1);
  if (prepareOnly) return nullptr;
  Part2D* system = record->m_Free.front();
  record->m_Free.erase(record->m_Free.begin());
  return system;
}

Part2DCache::PART_CACHE* Part2DCache::CreateNewElement(const std::string& file, int32_t poolSize) {
  PART_CACHE* record = new PART_CACHE();
  record->m_Valid = record->m_Template.Load(file);
  if (record->m_Valid) {
    record->m_PoolSize = poolSize;
    Refill(record, 0);
  } else {
    KL3_LOG(MSG_WARNING, "Attempt to cache invalid part2d file ", file, " ! ");
  }
  // An invalid file is remembered, so that it is not read again.
  if (!m_Records.Add(file, record)) {
    delete record;
    return m_Records.Find(file);
  }
  return record;
}

void Part2DCache::Refill(PART_CACHE* record, int32_t atLeast) const {
  // The largest value wins: minimum 2, atLeast 1 and pool size 5 fill up to 5. The 0 keeps
  // negative sizes from becoming huge when cast to size_t.
  const size_t target = static_cast<size_t>(std::max({m_MinimumPool, atLeast, record->m_PoolSize, 0}));
  while (record->m_Free.size() < target) record->m_Free.push_back(Part2D::CopyInto(record->m_Template, nullptr));
}

void Part2DCache::ReleaseElement(Part2D* system) {
  if (!system) return;
  PART_CACHE* record = m_Records.Find(system->m_Name);
  if (!record || !record->m_Valid) {
    delete system;
    return;
  }
  system->Reset();
  system->SetTint(math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  for (Part2DGroup* group : system->m_Groups) group->m_Clock = 0.0f;
  record->m_Free.push_back(system);
}

}  // namespace part2d
