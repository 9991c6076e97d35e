#pragma once
// The cannon: a colourless block that fires once, along the directions of
// its type turned by its rotation in eighths of a turn, when the hero stands
// on it, and vanishes at once. The editor turns it and cycles its type.

#include <cstdint>
#include <vector>

#include "demos/bms/board/block.h"

class KL3BlockCannon : public KL3Block {
 public:
  static constexpr float kCheckPeriod = 0.5f;
  static constexpr int32_t kLastRotation = 7;
  static constexpr int32_t kLastType = 4;
  static constexpr int32_t kBurstCount = 10;

  struct Step {
    int32_t dx, dy;
    bool operator==(const Step&) const = default;
  };

  KL3BlockCannon(wx::WXWell* well, wx::WXBlockInfo* info);

  static void RegisterKinds();
  // The picture of a cannon type.
  static const char* GetCannonAnim(int32_t type);
  // The cell steps a cannon of that type and rotation fires along (rows grow downward).
  static std::vector<Step> GetFireSteps(int32_t type, int32_t rotation);

  void UpdateVisual() override;
  void SetColor(uint32_t /*color*/) override {}
  void Save(script::WriteLua& writer) override;
  void Load(const LuaPlus::LuaObject& table) override;
  // By one.
  void Rotate() { Rotate(1); }
  void CycleVariant() { CycleVariant(1); }
  void OnRemoved() override;
  void Update() override;
  bool IsCannon() const override { return true; }

  void Rotate(int32_t step) override;
  void CycleVariant(int32_t step) override;

  int32_t m_CannonType = 0;
  int32_t m_CannonRotation = 0;
  // Set by the shot, so a cannon removed twice fires once.
  bool m_Fired = false;
};
