#pragma once
// Picks an index by weight from the global generator.

#include <cstdint>
#include <memory>

namespace num {

class Random;

class ProbSet {
 public:
  explicit ProbSet(uint32_t count);
  virtual ~ProbSet();
  ProbSet(const ProbSet&) = delete;
  ProbSet& operator=(const ProbSet&) = delete;

  // New zero weights; the total stays as it was until UpdateTotal.
  virtual void SetCount(uint32_t count);
  virtual uint32_t Pick();

  void SetWeight(uint32_t index, float weight, bool updateTotal);
  void UpdateTotal();

  uint32_t GetCount() const { return m_Count; }
  float GetTotal() const { return m_Total; }
  float GetWeight(uint32_t index) const { return index < m_Count ? m_Weights[index] : 0.0f; }

 private:
  uint32_t m_Count = 0;
  float m_Total = 0.0f;
  std::unique_ptr<float[]> m_Weights;
  Random& m_Random;
};

}  // namespace num
