#pragma once
// A drop emitter placed in a background scene: the element's rectangle
// follows the drops' path, and everything else goes to the drops.

#include <string>

#include "engine/background/bg_element.h"
#include "engine/part2d/vfx_drops.h"

namespace background {

class BGDropFX : public BGElement {
 public:
  static constexpr const char* kTypeName = "VFXDrop";

  explicit BGDropFX(BGScene* scene);

  void Render(const math::Vec2& camera, float zoom) override;
  void RenderDebug(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(script::WriteLua& writer) override;
  // The rectangle becomes the drops' bounds.
  void UpdateExtent() override;
  void ResetState() override;
  std::string GetResourceName() const override { return m_Drops.m_Name; }
  void CopyFrom(const BGElement& other) override;
  // Names the emitter.
  void SetResource(const std::string& name) override { m_Drops.m_Name = name; }

  vfx::VFXDrops m_Drops{nullptr};
};

}  // namespace background
