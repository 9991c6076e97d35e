#pragma once
// Hands out the purchased special-token bundles during a level; the board
// only owns it. It offers no bundle yet.

class KL3Well;

class KL3TokenBundleGen {
 public:
  explicit KL3TokenBundleGen(KL3Well* well) : m_Well(well) {}
  KL3Well* GetWell() const { return m_Well; }

 private:
  KL3Well* m_Well;
};
