/*
 * Turns sorted keys into a 256-entry table that Sample reads without interpolating. Adding keys
 * leaves the table alone until Bake, which also rewrites the stored key positions, while
 * SetThreePoint fills the table itself.
 */
#include "engine/math/ramp.h"

#include <algorithm>

#include "engine/math/ease.h"

namespace math {
namespace {

// Rounds down and clamps: with first 0 and span 1, position 0.5 gives 128 and 1 gives 255. The
// negated test also sends NaN to 0.
int32_t EntryOf(float position, float first, float span) {
  const float scaled = 256.0f * static_cast<float>((position - first) / span);
  if (!(scaled > 0.0f)) return 0;
  if (scaled > 255.0f) return 255;
  return static_cast<int32_t>(scaled);
}

}  // namespace

Ramp::Ramp() { std::fill(std::begin(m_Table), std::end(m_Table), 0.0f); }

void Ramp::Clear() {
  m_Keys.clear();
  std::fill(std::begin(m_Table), std::end(m_Table), 0.0f);
}

void Ramp::AddKey(float value, float position, const Easing* easing) {
  Key key;
  key.m_Value = value;
  key.m_Position = position;
  if (easing) key.m_Easing = *easing;
  m_Keys.push_back(key);
}

void Ramp::Bake(bool normalize) {
  if (m_Keys.empty()) {
    Clear();
    return;
  }
  // A stable sort keeps keys at equal positions in the order they were added.
  std::stable_sort(m_Keys.begin(), m_Keys.end(),
                   [](const Key& a, const Key& b) { return a.m_Position < b.m_Position; });
  const float last = m_Keys.back().m_Position;
  for (Key& k : m_Keys) {
    if (last > 0.0f && normalize) k.m_Position /= last;
    else k.m_Position = std::clamp(k.m_Position, 0.0f, 1.0f);
  }
  // Entries are measured from the first key, so unnormalized keys at 0.25, 0.5 and 0.75 land on 0,
  // 128 and 255.
  const float first = m_Keys.front().m_Position;
  float span = m_Keys.back().m_Position - first;
  // Avoids dividing by zero for a single key or coinciding keys, which then fall on entry 0.
  if (span < 0.0001f) span = 1.0f;

  std::fill(std::begin(m_Table), std::end(m_Table), m_Keys.back().m_Value);
  for (size_t j = 0; j + 1 < m_Keys.size(); ++j) {
    const Key& from = m_Keys[j];
    const Key& to = m_Keys[j + 1];
    const int32_t c = EntryOf(from.m_Position, first, span);
    const int32_t e = EntryOf(to.m_Position, first, span);
    const float f = from.m_Value, g = to.m_Value;
    if (e <= c) {
      // Both keys on one entry: no division by the empty width.
      m_Table[c] = f;
    } else if (from.m_Easing.m_Ease != 0) {
      const float step = static_cast<float>(1.0 / (e - c));
      // Includes the end entry, which the next segment writes again as its own start.
      for (int32_t k = 0; k <= e - c; ++k) {
        m_Table[c + k] = f + EvaluateEase(from.m_Easing.m_Ease, k * step, from.m_Easing.m_Shape1,
                                          from.m_Easing.m_Shape2) * (g - f);
      }
    } else {
      const float step = static_cast<float>((g - f) / (e - c));
      for (int32_t k = 0; k <= e - c; ++k) m_Table[c + k] = f + k * step;
    }
  }
}

float Ramp::Sample(float t) const {
  const float scaled = t * 256.0f;
  // Written negated so that NaN takes the first entry, like negative input.
  if (!(scaled >= 0.0f)) return m_Table[0];
  if (scaled >= 255.0f) return m_Table[255];
  return m_Table[static_cast<int32_t>(scaled)];
}

// The stored middle key says 0.5 although b is written at entry 64, so a later Bake would move b
// to 128.
void Ramp::SetThreePoint(float a, float b, float c) {
  m_Keys.clear();
  AddKey(a, 0.0f, nullptr);
  AddKey(b, 0.5f, nullptr);
  AddKey(c, 1.0f, nullptr);
  const float rise = (b - a) / 64.0f;
  for (int32_t k = 0; k <= 64; ++k) m_Table[k] = a + rise * k;
  // The rest runs straight on to the last value, which the final entry holds exactly.
  const float fall = (c - b) / 191.0f;
  for (int32_t k = 65; k < 255; ++k) m_Table[k] = b + fall * (k - 64);
  m_Table[255] = c;
}

void Ramp::SetThreeKeys(float a, float b, float c) {
  m_Keys.clear();
  AddKey(a, 0.0f, nullptr);
  AddKey(b, 0.5f, nullptr);
  AddKey(c, 1.0f, nullptr);
  Bake(false);
}

}  // namespace math
