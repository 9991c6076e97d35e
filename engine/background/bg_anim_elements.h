#pragma once
// The element kinds that put animated content into a background scene: a
// soft body, a vector animation, a biped animation and a 2-D particle system.
// Each names its content by a resource key, creates it when the key is set,
// passes it the element's place, time and opacity, and writes its own keys
// after the common ones.

#include <memory>
#include <string>

#include "engine/background/bg_element.h"
#include "engine/bones/vanim_instance.h"

namespace bones {
class BipedInstance;
}
namespace part2d {
class Part2D;
}
namespace vfx {
class SFXSoftbody;
}

namespace background {

class BGSoftbody : public BGElement {
 public:
  explicit BGSoftbody(BGScene* scene);
  ~BGSoftbody() override;

  void Render(const math::Vec2& camera, float zoom) override;
  void RenderDebug(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(script::WriteLua& writer) override;
  void ReloadImages() override;
  // Builds the soft body afresh.
  void ResetState() override;
  // A tap: the body's click forces act.
  void OnHook(int32_t value) override;
  std::string GetResourceName() const override { return m_SoftbodyName; }
  float GetAlpha() const override { return m_Alpha; }
  void SetAlpha(float alpha) override { m_Alpha = alpha; }
  // The copy has no soft body until its resource is set.
  void CopyFrom(const BGElement& other) override;
  // A file that does not load leaves an empty, unbuilt body.
  void SetResource(const std::string& name) override;

  vfx::SFXSoftbody* GetSoftbody() const { return m_Softbody.get(); }

  std::string m_SoftbodyName;
  float m_Alpha = 1.0f;
  float m_InitialAlpha = 1.0f;
  bool m_Additive = false;
  bool m_InitialAdditive = false;

 private:
  std::unique_ptr<vfx::SFXSoftbody> m_Softbody;
};

class BGVAnim : public BGElement {
 public:
  explicit BGVAnim(BGScene* scene);

  void Render(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(script::WriteLua& writer) override;
  // Half the size on each axis.
  void UpdateExtent() override;
  void ReloadImages() override;
  void ResetState() override;
  std::string GetResourceName() const override { return m_AnimName; }
  float GetAlpha() const override { return m_Alpha; }
  void SetAlpha(float alpha) override { m_Alpha = alpha; }
  // A scale with a component of about 0 is ignored.
  void SetScale(const math::Vec2& scale) override;
  void CopyFrom(const BGElement& other) override;
  void SetResource(const std::string& name) override;

  bones::VAnimInstance& GetInstance() { return m_Instance; }

  std::string m_AnimName;
  float m_Alpha = 1.0f;

 private:
  // The animation's box times the scale.
  void SizeFromBounds();

  bones::VAnimInstance m_Instance;
};

class BGBiped : public BGElement {
 public:
  explicit BGBiped(BGScene* scene);
  ~BGBiped() override;

  void Render(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(script::WriteLua& writer) override;
  void UpdateExtent() override;
  void ReloadImages() override;
  void ResetState() override;
  std::string GetResourceName() const override { return m_BipedName; }
  void CopyFrom(const BGElement& other) override;
  void SetResource(const std::string& name) override;

  bones::BipedInstance* GetInstance() const { return m_Instance.get(); }

  std::string m_BipedName;

 private:
  std::unique_ptr<bones::BipedInstance> m_Instance;
};

class BGPartSys : public BGElement {
 public:
  // A longer pre-roll would stall the scene's first tick.
  static constexpr float kMaxStartTime = 60.0f;
  static constexpr float kPreRollStep = 0.01f;

  explicit BGPartSys(BGScene* scene);
  // The system goes back to the particle cache.
  ~BGPartSys() override;

  void Render(const math::Vec2& camera, float zoom) override;
  // The first tick after loading or a reset first runs the pre-roll.
  void Tick(float dt) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(script::WriteLua& writer) override;
  void ResetState() override;
  std::string GetResourceName() const override { return m_PartSysName; }
  void CopyFrom(const BGElement& other) override;
  void SetResource(const std::string& name) override;
  virtual void SetStartTime(float seconds);
  virtual float GetStartTime() const { return m_StartTime; }

  part2d::Part2D* GetSystem() const { return m_System; }
  bool IsStartPending() const { return m_StartPending; }

  std::string m_PartSysName;

 private:
  void Advance(float dt);

  part2d::Part2D* m_System = nullptr;  // borrowed from the particle cache
  float m_StartTime = -1.0f;
  bool m_StartPending = false;
};

}  // namespace background
