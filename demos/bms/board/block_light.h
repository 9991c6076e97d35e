#pragma once
// The lanterns: five kinds that differ only in the size and tint of their
// light in a dark level's light scene. A lantern is lit by the trigger of its
// colour ("light4" burns from the start), then its glow swells to full size.
// Lanterns cannot be killed, selected or squashed.

#include <cstdint>

#include "demos/bms/board/block.h"

class KL3BlockLight : public KL3Block {
 public:
  static constexpr float kPeriod = 0.2f;
  static constexpr uint32_t kLastColour = 2;
  static constexpr int32_t kKinds = 5;
  // The kind that burns without a trigger.
  static constexpr int32_t kAlwaysLit = 4;

  KL3BlockLight(wx::WXWell* well, wx::WXBlockInfo* info);

  // Registers "light0" to "light4" with the block factory.
  static void RegisterKinds();

  bool Tick(float dt) override;
  void SetColor(uint32_t color) override;
  void Kill() override {}
  void OnRemoved() override {}
  void Squash() override {}
  void OnTurnStep() override {}
  void Update() override {}
  void OnAnimationEnd() override {}
  void Select() override {}
  void AttachLight(vfx::LightingScene* scene) override;
  bool IsLight() const override { return true; }

  // 0 to 4 by kind.
  virtual int32_t GetLightIndex() const = 0;

  // Nothing until the light scene gave the lantern its light.
  void SetLit(bool on) override;
  bool IsLit() const { return m_Lit; }

  bool m_Lit = false;
  float m_LightScale = 0.0f;
  float m_TargetScale = 1.0f;
};

template <int32_t Index>
class KL3BlockLightKind : public KL3BlockLight {
 public:
  using KL3BlockLight::KL3BlockLight;
  int32_t GetLightIndex() const override { return Index; }
};

using KL3BlockLight0 = KL3BlockLightKind<0>;
using KL3BlockLight1 = KL3BlockLightKind<1>;
using KL3BlockLight2 = KL3BlockLightKind<2>;
using KL3BlockLight3 = KL3BlockLightKind<3>;
using KL3BlockLight4 = KL3BlockLightKind<4>;
