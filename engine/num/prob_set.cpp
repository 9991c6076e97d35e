/*
 * Draws an index with a chance proportional to its weight. The weights are set first and summed by
 * UpdateTotal, and Pick relies on that sum being current.
 */
#include "engine/num/prob_set.h"

#include "engine/num/random.h"

namespace num {

ProbSet::ProbSet(uint32_t count) : m_Random(Random::Instance()) { SetCount(count); }

ProbSet::~ProbSet() = default;

void ProbSet::SetCount(uint32_t count) {
  m_Weights.reset();
  m_Count = count;
  if (count > 0) m_Weights = std::make_unique<float[]>(count);
}

void ProbSet::SetWeight(uint32_t index, float weight, bool updateTotal) {
  if (index >= m_Count) return;
  m_Weights[index] = weight < 0.0f ? 0.0f : weight;
  if (updateTotal) UpdateTotal();
}

void ProbSet::UpdateTotal() {
  float total = 0.0f;
  for (uint32_t i = 0; i < m_Count; ++i) total += m_Weights[i];
  m_Total = total;
}

uint32_t ProbSet::Pick() {
  // A zero total leaves nothing to choose from, and index 0 is returned.
  if (!m_Weights || !(m_Total > 0.0f) || m_Count == 0) return 0;
  float r = m_Random.RangeFloat(0.0f, m_Total);
  uint32_t i = static_cast<uint32_t>(m_Random.RangeInt(0, static_cast<int32_t>(m_Count - 1)));
  // Walking from a random start keeps each weight's share whatever the start.
  for (uint32_t step = 0; step < m_Count; ++step) {
    if (m_Weights[i] > 0.0f) {
      // With weights 1 and 3 and r = 2, a walk from index 0 leaves 1, then -2, and returns 1.
      r -= m_Weights[i];
      if (r <= 0.0f) return i;
    }
    i = (i + 1) % m_Count;
  }
  return i;
}

}  // namespace num
