#pragma once
// The special tokens: the two line tokens, the colour bomb and the wildcard.
// Each goes off once when a clear removes it, and two of them swapped
// together add their combination to the move's clear set.

#include <cstdint>

#include "demos/bms/board/block.h"
#include "engine/math/counter.h"

class KL3BlockSpecial : public KL3Block {
 public:
  using KL3Block::KL3Block;

  // Registers the four kinds with the block factory.
  static void RegisterKinds();

 protected:
  // Adds the block of a cell that may be destroyed, marking it cleared by a special.
  void CollectCell(int32_t x, int32_t y, KL3MatchSet& set) const;
  void CollectRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, KL3MatchSet& set) const;
  // A new set of its own, cleared at once as a special's clear.
  void ClearNow(KL3MatchSet& set) const;
  int32_t X() const { return m_TargetCell[0]; }
  int32_t Y() const { return m_TargetCell[1]; }

 public:
  bool m_Fired = false;
};

class KL3BlockClearLine : public KL3BlockSpecial {
 public:
  KL3BlockClearLine(wx::WXWell* well, wx::WXBlockInfo* info, bool horizontal)
      : KL3BlockSpecial(well, info), m_Horizontal(horizontal) {}
  void OnRemoved() override;
  void OnSpecialActivate(KL3Block* partner) override;
  void OnSpecialTrigger(KL3MatchSet& clearSet) override;
  bool IsClearHorLine() const override { return m_Horizontal; }
  bool IsClearVertLine() const override { return !m_Horizontal; }

 private:
  bool m_Horizontal;
};

class KL3BlockColorBomb : public KL3BlockSpecial {
 public:
  using KL3BlockSpecial::KL3BlockSpecial;
  bool Tick(float dt) override;
  void OnRemoved() override;
  void OnSpecialActivate(KL3Block* partner) override;
  void OnSpecialTrigger(KL3MatchSet& clearSet) override;
  bool IsColorBomb() const override { return true; }

  // The bonus bomb of two bombs swapped: unselectable until it goes off.
  void Arm(float delay);

  bool m_Armed = false;
  math::Counter m_BonusTimer{0.0f};

 private:
  void Blast();
};

class KL3BlockWildcard : public KL3BlockSpecial {
 public:
  using KL3BlockSpecial::KL3BlockSpecial;
  void OnRemoved() override;
  void OnSpecialActivate(KL3Block* partner) override;
  void OnSpecialTrigger(KL3MatchSet& clearSet) override;
  bool IsWildcard() const override { return true; }

  // Whether a wildcard may take the block on this cell's tile.
  bool IsCellOpen(int32_t x, int32_t y) const;

 private:
  // Blocks of a colour within the wildcard's reach (any colour for -1).
  void CollectInReach(uint32_t colour, KL3MatchSet& set) const;
  template <typename Wanted>
  void CollectVisible(KL3MatchSet& set, Wanted wanted) const;
};
