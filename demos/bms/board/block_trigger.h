#pragma once
// The floor trigger: a plate the hero presses by stepping on it (or within
// TRIGGER_RANGE cells of it). Pressed once, it floods the waters and lights
// the lanterns of its colour; it keeps the floor under it cleared.

#include <cstdint>

#include "demos/bms/board/block.h"

class KL3BlockTrigger : public KL3Block {
 public:
  static constexpr float kCheckPeriod = 0.1f;
  static constexpr uint32_t kLastColour = 2;

  KL3BlockTrigger(wx::WXWell* well, wx::WXBlockInfo* info);

  static void RegisterKinds();

  void UpdateVisual() override;
  bool Tick(float dt) override;
  void SetColor(uint32_t color) override;
  void Kill() override {}
  void Update() override;

  void ResetTrigger();
  bool IsPressed() const { return m_Pressed; }

  bool m_Pressed = false;

 private:
  void Press();
};
