#pragma once
// A key-framed 0..1 curve baked into 256 entries, so sampling is one table read.

#include <cstdint>
#include <vector>

namespace math {

// An easing value with its two shape parameters.
struct Easing {
  uint32_t m_Ease = 0;
  float m_Shape1 = 0.0f;
  float m_Shape2 = 0.0f;
};

class Ramp {
 public:
  static constexpr int32_t kTableSize = 256;

  struct Key {
    float m_Value = 0.0f;
    float m_Position = 0.0f;
    Easing m_Easing;  // m_Ease 0: straight interpolation to the next key
  };

  Ramp();

  void Clear();
  // The table changes only with Bake.
  void AddKey(float value, float position, const Easing* easing);
  void Bake(bool normalize);
  float Sample(float t) const;
  // Straight a..b..c written directly into the table, with b at entry 64.
  void SetThreePoint(float a, float b, float c);
  // Keys a, b, c at 0, 0.5 and 1, baked: b sits at entry 128.
  void SetThreeKeys(float a, float b, float c);

  const std::vector<Key>& GetKeys() const { return m_Keys; }
  float GetEntry(int32_t index) const { return m_Table[index]; }

 private:
  std::vector<Key> m_Keys;
  float m_Table[kTableSize];
};

}  // namespace math
