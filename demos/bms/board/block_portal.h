#pragma once
// The level's doors: the start portal the hero steps out of and the exit it
// leaves by. Both are two cells on a side, colourless, cannot be moved,
// killed or squashed, and show one animation per portal state. The exit
// counts only its bottom row as reached and opens itself at the end of its
// closed animation once the first star is earned.

#include <cstdint>
#include <string>

#include "demos/bms/board/block.h"

struct ePortalState {
  enum Val : int32_t { Closed = 0, Opening = 1, Opened = 2, Closing = 3 };
};

class KL3BlockEntrance : public KL3Block {
 public:
  KL3BlockEntrance(wx::WXWell* well, wx::WXBlockInfo* info);

  // Registers "start" and "exit" with the block factory.
  static void RegisterKinds();
  // The animation of a portal state; "" for any other value.
  static const char* GetPortalAnim(int32_t state);

  void UpdateVisual() override;
  void SetSize(int32_t width, int32_t height) override;
  void Kill() override {}
  bool CanMove() const override { return false; }
  void OnRemoved() override {}
  void Squash() override {}
  void OnTurnStep() override {}
  void Update() override { RestartTimer(); }
  void OnAnimationEnd() override;
  void AttachLight(vfx::LightingScene* /*scene*/) override {}

  void Open();
  void Close();
  int32_t GetPortalState() const { return m_PortalState; }

  int32_t m_PortalState = ePortalState::Closed;

 protected:
  // Finishes an opening or a closing; false in the other states.
  bool FinishTransition();
  void SetPortalState(int32_t state);
};

class KL3BlockStart : public KL3BlockEntrance {
 public:
  KL3BlockStart(wx::WXWell* well, wx::WXBlockInfo* info);
};

class KL3BlockExit : public KL3BlockEntrance {
 public:
  static constexpr float kCheckPeriod = 0.5f;

  KL3BlockExit(wx::WXWell* well, wx::WXBlockInfo* info);

  // The walker stands in the doorway, never on the lintel.
  bool CoversCell(int32_t x, int32_t y) const override;
  void OnAnimationEnd() override;
};
