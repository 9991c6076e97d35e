#pragma once
// A vector animation as a parallax layer, with per-object overrides (the
// MeshOptions) that swap an object's texture, give its sprite names a suffix
// or hide it without touching the animation file. Overrides are kept by
// object name and outlive a change of file; those whose object the current
// animation lacks are neither applied nor saved.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/background/bgp_layer.h"
#include "engine/bones/vanim_instance.h"

namespace background {

class BGPLayerVAnim : public BGPLayer {
 public:
  struct ObjectOverride {
    int32_t m_NameHash = -1;  // of Entry, case ignored
    std::string m_Entry;
    std::string m_PostCat;
    bool m_IsVisible = true;
    std::string m_ForceTex;  // replaces the object's textures; PostCat then stays empty
  };

  explicit BGPLayerVAnim(BGPScene* scene) : BGPLayer(scene) {}

  void Render(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void ReloadImages() override { m_Instance.ReloadObjectImages(); }
  bool Save(script::WriteLua& writer) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  void InitDefault() override;
  // The animation's box on the screen meets the screen.
  bool IsVisible(const math::Vec2& camera, float zoom) const override;
  bool HitTest(const math::Vec2& point) const override { return m_Instance.HitTest(point) != nullptr; }
  bool HasContent() const override { return m_Instance.GetAnimation() != nullptr; }
  void SetFile(const std::string& name) override;

  // By name, case ignored; with create set a missing one is appended.
  ObjectOverride* GetObjectOverride(const std::string& name, bool create);
  void ApplyObjectOverrides();

  const std::vector<std::unique_ptr<ObjectOverride>>& GetOverrides() const { return m_Overrides; }
  const math::Vec2& GetBoundsMin() const { return m_BoundsMin; }
  const math::Vec2& GetBoundsMax() const { return m_BoundsMax; }

  bones::VAnimInstance m_Instance;

 private:
  // The instance placed and scaled where the projection puts it.
  void Place();
  bones::VAnimInstance::ObjectData* FindObject(const ObjectOverride& o) const;

  math::Vec2 m_BoundsMin{0.0f, 0.0f};  // screen units, after the last tick
  math::Vec2 m_BoundsMax{0.0f, 0.0f};
  std::vector<std::unique_ptr<ObjectOverride>> m_Overrides;
};

}  // namespace background
