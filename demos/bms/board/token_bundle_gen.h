#pragma once
// Hands out the purchased special-token bundles during a level: a bundle turns
// plain tokens on screen into wildcards, line-clear tokens or colour bombs,
// asks first when the screen holds fewer than the bundle does, and takes one
// bundle from the save once its tokens are placed. The board owns it.

#include <cstdint>
#include <string>

class KL3Well;
namespace ui {
class UIWidget;
}

class KL3TokenBundleGen {
 public:
  enum Kind : int32_t { kWild = 0, kRow = 1, kBomb = 2 };
  static constexpr float kPlaceDelay = 0.02f;

  explicit KL3TokenBundleGen(KL3Well* well) : m_Well(well) {}
  KL3Well* GetWell() const { return m_Well; }

  // A kind still locked, or not one of the three, places nothing.
  void GenBundleBlocks(int32_t kind);
  // One bundle less, when the save holds one and the kind is unlocked.
  void ConsumeBundle(int32_t kind);
  // The yes answer to the smaller-bundle question.
  void OnConfirmed(int32_t event, ui::UIWidget* sender);

  int32_t GetPendingKind() const { return m_PendingKind; }

 private:
  KL3Well* m_Well;
  bool m_Confirmed = false;
  int32_t m_PendingKind = 0;
};
