/*
 * Wraps a drop emitter as a background element: each call does the base class's common work where
 * there is some and hands the rest to the drops. After a load, a reset or a copy the rectangle is
 * taken afresh from the drops' bounds.
 */
#include "engine/background/bg_dropfx.h"

namespace background {

BGDropFX::BGDropFX(BGScene* scene) : BGElement(scene) {
  SetKind(eBGElementKind::Custom);
  m_CustomTypeName = kTypeName;
}

void BGDropFX::Render(const math::Vec2& camera, float zoom) { m_Drops.Render(camera, zoom); }

void BGDropFX::RenderDebug(const math::Vec2& camera, float zoom) {
  BGElement::RenderDebug(camera, zoom);
  m_Drops.DebugDraw(camera);
}

void BGDropFX::Tick(float dt) { m_Drops.Tick(dt); }

void BGDropFX::Load(const LuaPlus::LuaObject& table) {
  BGElement::Load(table);
  m_Drops.Load(table);
  UpdateExtent();
}

void BGDropFX::Save(script::WriteLua& writer) {
  BGElement::Save(writer);
  m_Drops.Save(writer);
}

void BGDropFX::UpdateExtent() {
  math::Vec2 min, max;
  m_Drops.GetBounds(&min, &max);
  // Replaces the position and size that BGElement::Load read; the base call below derives the
  // radius from the new size.
  m_Pos = min;
  m_Size = max - min;
  BGElement::UpdateExtent();
}

void BGDropFX::ResetState() {
  m_Drops.Reset();
  UpdateExtent();
}

void BGDropFX::CopyFrom(const BGElement& other) {
  BGElement::CopyFrom(other);
  if (const auto* drops = dynamic_cast<const BGDropFX*>(&other)) {
    m_Drops.CopyFrom(drops->m_Drops);
    UpdateExtent();
  }
}

}  // namespace background
