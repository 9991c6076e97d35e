/*
 * Fills background elements with content that runs on its own clock, each kind keeping only a
 * resource key plus the object made from it. Load reads the common keys first and ends up in
 * SetResource, which obtains the content and, for the first three kinds, takes the element's size
 * from it. From then on Tick advances the content and Render hands it the current place, zoom and
 * opacity. Ticks get no camera, so those that need a screen position take it from the scene.
 * CopyFrom carries over the key alone, so a copy has nothing to show until SetResource is called
 * on it.
 */
#include "engine/background/bg_anim_elements.h"

#include <cmath>

#include "engine/background/bg_scene.h"
#include "engine/bones/biped_instance.h"
#include "engine/math/color.h"
#include "engine/part2d/part2d.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"
#include "engine/vfx/sfx_softbody.h"

namespace background {

namespace sh = script::ScriptHelper;
using math::Vec2;

namespace {

// Size of an element whose content has not supplied one, so it still has an area when its key is
// empty or its content fails to load.
const Vec2 kStartSize(0.1f, 0.1f);

// The scene's camera and zoom of the last draw; the origin without a scene.
Vec2 SceneCamera(const BGScene* scene) { return scene ? scene->m_Camera : Vec2(); }
float SceneZoom(const BGScene* scene) { return scene ? scene->m_Zoom : 1.0f; }

// Radius of half the size on each axis, for the animations.
void HalfExtent(BGElement& e) { e.m_Radius = e.m_Size * 0.5f; }

}  // namespace

// ---- soft body ----

BGSoftbody::BGSoftbody(BGScene* scene) : BGElement(scene) {
  SetKind(eBGElementKind::Softbody);
  m_Size = kStartSize;
}

// Defined here, where SFXSoftbody is a complete type; the header only forward-declares it, and a
// unique_ptr cannot delete an incomplete type.
BGSoftbody::~BGSoftbody() = default;

void BGSoftbody::Load(const LuaPlus::LuaObject& table) {
  BGElement::Load(table);
  m_SoftbodyName = sh::GetTableString(table, "Softbody", "");
  // The loaded values are stored twice: SetAlpha changes only the working copy, and ResetState
  // goes back to the initial one.
  m_Alpha = m_InitialAlpha = sh::GetTableFloat(table, "Alpha", 1.0f);
  m_Additive = m_InitialAdditive = sh::GetTableBool(table, "Additive", false);
  SetResource(m_SoftbodyName);
}

void BGSoftbody::Save(script::WriteLua& writer) {
  BGElement::Save(writer);
  writer.WriteString("Softbody", m_SoftbodyName);
  writer.WriteFloat("Alpha", m_Alpha);
  writer.WriteInt("Additive", m_Additive ? 1 : 0);
}

// Each call replaces the body, so its motion starts over. When the load fails the previous m_Size
// stays; otherwise the image size times the body's own scale overwrites whatever size the common
// keys gave.
void BGSoftbody::SetResource(const std::string& name) {
  m_SoftbodyName = name;
  m_Softbody = std::make_unique<vfx::SFXSoftbody>(true);
  if (!m_Softbody->Load(name, true)) return;
  m_Size = m_Softbody->GetImageSize() * m_Softbody->m_SizeScale;
  UpdateExtent();
}

void BGSoftbody::Tick(float dt) {
  if (!m_Softbody) return;
  // Tick and Render use the anchor differently: here it is the centre on screen, there the
  // top-left corner before camera and zoom. Each must therefore set it again before calling the
  // body.
  m_Softbody->m_Anchor = ScreenCentre(SceneCamera(GetScene()), SceneZoom(GetScene()));
  m_Softbody->Tick(dt);
  // The body's tilt becomes the element's rotation, so a rotation set from outside lasts only
  // until the next tick.
  m_Rotation = m_Softbody->m_Tilt;
}

void BGSoftbody::Render(const Vec2& camera, float zoom) {
  if (!m_Softbody) return;
  m_Softbody->m_Colour = math::ColorToARGB(1.0f, 1.0f, 1.0f, m_Alpha);
  m_Softbody->m_Additive = m_Additive;
  // The top-left, wrapped as the centre is.
  m_Softbody->m_Anchor = ScreenCentre(Vec2(0.0f, 0.0f), 1.0f) - m_Size * 0.5f;
  // The anchor was computed with a zero camera and a zoom of 1 because the body receives both
  // here; using them in the anchor as well would apply them twice.
  m_Softbody->Render(camera, zoom);
}

void BGSoftbody::RenderDebug(const Vec2& camera, float zoom) {
  BGElement::RenderDebug(camera, zoom);
  if (m_Softbody) m_Softbody->DebugDraw(camera, zoom);
}

void BGSoftbody::ReloadImages() {
  if (m_Softbody) m_Softbody->m_Sprite.ReloadImage();
}

void BGSoftbody::ResetState() {
  m_Alpha = m_InitialAlpha;
  m_Additive = m_InitialAdditive;
  SetResource(m_SoftbodyName);
}

void BGSoftbody::OnHook(int32_t /*value*/) {
  if (m_Softbody) m_Softbody->Click();
}

void BGSoftbody::CopyFrom(const BGElement& other) {
  BGElement::CopyFrom(other);
  if (const auto* body = dynamic_cast<const BGSoftbody*>(&other)) m_SoftbodyName = body->m_SoftbodyName;
}

// ---- vector animation ----

BGVAnim::BGVAnim(BGScene* scene) : BGElement(scene) {
  SetKind(eBGElementKind::VAnim);
  m_Size = kStartSize;
}

void BGVAnim::Load(const LuaPlus::LuaObject& table) {
  BGElement::Load(table);
  m_AnimName = sh::GetTableString(table, "AnimName", "");
  // Must be read before SetResource, which multiplies the animation's box by this scale to get the
  // size.
  m_Scale = sh::GetTableVec2(table, "Scale", Vec2(1.0f, 1.0f));
  m_Alpha = sh::GetTableFloat(table, "Alpha", 1.0f);
  const bool flipped = sh::GetTableBool(table, "Flipped", false);
  SetResource(m_AnimName);
  m_Instance.m_Flipped = flipped;
}

void BGVAnim::Save(script::WriteLua& writer) {
  BGElement::Save(writer);
  writer.WriteString("AnimName", m_AnimName);
  writer.WriteVec2("Scale", m_Scale);
  writer.WriteFloat("Alpha", m_Alpha);
  writer.WriteInt("Flipped", m_Instance.m_Flipped ? 1 : 0);
}

void BGVAnim::SizeFromBounds() {
  Vec2 min, max;
  m_Instance.GetBounds(&min, &max);
  // A box from (-0.2, 0) to (0.3, 0.4) with a scale of (2, 1) gives a size of (1.0, 0.4).
  m_Size = Vec2((max.x - min.x) * m_Scale.x, (max.y - min.y) * m_Scale.y);
  UpdateExtent();
}

void BGVAnim::SetResource(const std::string& name) {
  m_AnimName = name;
  // An empty name is remembered, but the instance and the size stay as they were.
  if (name.empty()) return;
  m_Instance.SetAnimation(name);
  SizeFromBounds();
}

void BGVAnim::UpdateExtent() { HalfExtent(*this); }

void BGVAnim::SetScale(const Vec2& scale) {
  // A scale near 0 would collapse the element's size to nothing, so the previous scale is kept.
  if (std::fabs(scale.x) < 0.00001f || std::fabs(scale.y) < 0.00001f) return;
  m_Scale = scale;
  SizeFromBounds();
}

void BGVAnim::Tick(float dt) { m_Instance.Tick(dt); }

void BGVAnim::Render(const Vec2& camera, float zoom) {
  Vec2 min, max;
  // The box is read again on every draw, so the corner is placed by the animation's current
  // bounds. With min.x = -0.2 and a scale of 2 the position moves 0.4 to the right of m_Pos.x,
  // which puts the left edge on m_Pos.x.
  m_Instance.GetBounds(&min, &max);
  m_Instance.m_ScaleX = m_Scale.x;
  m_Instance.m_ScaleY = m_Scale.y;
  // The animation's box starts at the element's corner.
  m_Instance.m_Position = m_Pos - Vec2(min.x * m_Scale.x, min.y * m_Scale.y);
  m_Instance.SetRotation(m_Rotation);
  const uint32_t colour = math::ColorToARGB(1.0f, 1.0f, 1.0f, m_Alpha);
  // Opacity reaches the animation through its objects: each gets white with the element's alpha,
  // replacing any colour it had in that field.
  for (const auto& object : m_Instance.GetObjects()) object->m_Colour = colour;
  m_Instance.Render(camera, zoom);
}

void BGVAnim::ReloadImages() { m_Instance.ReloadObjectImages(); }

void BGVAnim::ResetState() { m_Instance.SetTime(0.0f); }

void BGVAnim::CopyFrom(const BGElement& other) {
  BGElement::CopyFrom(other);
  if (const auto* anim = dynamic_cast<const BGVAnim*>(&other)) m_AnimName = anim->m_AnimName;
}

// ---- biped ----

BGBiped::BGBiped(BGScene* scene) : BGElement(scene) {
  SetKind(eBGElementKind::Biped);
  m_Size = kStartSize;
}

BGBiped::~BGBiped() = default;

void BGBiped::Load(const LuaPlus::LuaObject& table) {
  BGElement::Load(table);
  m_BipedName = sh::GetTableString(table, "Biped", "");
  const bool flipped = sh::GetTableBool(table, "Flipped", false);
  SetResource(m_BipedName);
  // The flip lives in the instance, not in the element, so it can only be applied once SetResource
  // has created one. Save reads it back from there and leaves the key out without an instance.
  if (m_Instance) m_Instance->SetFlipped(flipped);
}

void BGBiped::Save(script::WriteLua& writer) {
  BGElement::Save(writer);
  writer.WriteString("Biped", m_BipedName);
  if (m_Instance) writer.WriteInt("Flipped", m_Instance->IsFlipped() ? 1 : 0);
}

void BGBiped::SetResource(const std::string& name) {
  m_BipedName = name;
  if (name.empty()) return;
  m_Instance = std::make_unique<bones::BipedInstance>();
  // Without the animation there is no box: the element keeps its size.
  if (!m_Instance->SetAnimation(name, false)) return;
  m_Instance->ReloadSprites();
  Vec2 min, max;
  m_Instance->GetAnimBounds(&min, &max);
  m_Size = max - min;
  UpdateExtent();
}

void BGBiped::UpdateExtent() { HalfExtent(*this); }

void BGBiped::Tick(float dt) {
  if (m_Instance) m_Instance->Tick(dt);
}

void BGBiped::Render(const Vec2& camera, float zoom) {
  if (!m_Instance) return;
  m_Instance->m_Scale = zoom;
  // Camera and zoom are already contained in this position and scale, which is why the instance is
  // drawn with a zero camera.
  m_Instance->m_Position = ScreenCentre(camera, zoom);
  m_Instance->Render(Vec2(0.0f, 0.0f));
}

void BGBiped::ReloadImages() {
  if (m_Instance) m_Instance->ReloadBoneImages();
}

void BGBiped::ResetState() {
  if (m_Instance) m_Instance->SetTime(0.0f);
}

void BGBiped::CopyFrom(const BGElement& other) {
  BGElement::CopyFrom(other);
  if (const auto* biped = dynamic_cast<const BGBiped*>(&other)) m_BipedName = biped->m_BipedName;
}

// ---- particle system ----

BGPartSys::BGPartSys(BGScene* scene) : BGElement(scene) {
  SetKind(eBGElementKind::PartSys);
  m_Size = kStartSize;
}

BGPartSys::~BGPartSys() {
  // The system is borrowed, so it is handed back to the cache and not deleted.
  if (m_System) part2d::Part2DCache::Instance().ReleaseElement(m_System);
}

void BGPartSys::Load(const LuaPlus::LuaObject& table) {
  BGElement::Load(table);
  m_PartSysName = sh::GetTableString(table, "PartSys", "");
  SetStartTime(sh::GetTableFloat(table, "StartTime", -1.0f));
  // Zero and negative start times, including the default of -1, mean no pre-roll.
  m_StartPending = m_StartTime > 0.0f;
  SetResource(m_PartSysName);
}

void BGPartSys::Save(script::WriteLua& writer) {
  BGElement::Save(writer);
  writer.WriteString("PartSys", m_PartSysName);
  writer.WriteFloat("StartTime", m_StartTime);
}

void BGPartSys::SetStartTime(float seconds) {
  // At 0.01 s a step, 60 s already means about 6000 updates within a single tick. Only the upper
  // end is limited; negative values are kept and saved as they are.
  if (seconds > kMaxStartTime) {
    KL3_LOG(MSG_WARNING, "A particle element's StartTime of ", seconds, " s is cut to ", kMaxStartTime, " s");
    seconds = kMaxStartTime;
  }
  m_StartTime = seconds;
}

void BGPartSys::SetResource(const std::string& name) {
  m_PartSysName = name;
  part2d::Part2DCache& cache = part2d::Part2DCache::Instance();
  // The old system goes back before m_System is overwritten, as this is the only pointer to it
  // here. Unlike the vector animation and the biped, an empty name drops the content.
  if (m_System) cache.ReleaseElement(m_System);
  m_System = name.empty() ? nullptr : cache.GetElement(name, 0, false);
}

void BGPartSys::Tick(float dt) {
  // A tick with a dt of 0 does not use up the pre-roll. A StartTime of 0.025 runs three steps, for
  // k = 0, 1 and 2, so 0.03 s pass before the normal step.
  if (m_StartPending && dt > 0.0f) {
    m_StartPending = false;
    // As if it had run for StartTime already, in whole steps, the last one
    // reaching or passing it.
    for (int32_t k = 0; m_StartTime > static_cast<float>(k) * kPreRollStep; ++k) Advance(kPreRollStep);
  }
  Advance(dt);
}

void BGPartSys::Advance(float dt) {
  if (!m_System) return;
  m_System->Update(dt);
  // Set after the update and before Emit, so new particles start from the element's present place
  // on screen.
  m_System->m_Origin = ScreenCentre(SceneCamera(GetScene()), SceneZoom(GetScene()));
  m_System->Emit(dt, m_Pos, m_Size, true);
  m_Radius = m_Size;
}

void BGPartSys::Render(const Vec2& camera, float zoom) {
  if (!m_System) return;
  // Render is given the camera of this draw, which may differ from the one the last tick saw, so
  // the origin is set again.
  m_System->m_Origin = ScreenCentre(camera, zoom);
  m_System->Render(camera, zoom);
}

void BGPartSys::ResetState() {
  if (m_System) m_System->Reset();
  // Re-arms the pre-roll, so the emptied system fills up again on the next tick with a positive
  // dt.
  m_StartPending = m_StartTime > 0.0f;
}

void BGPartSys::CopyFrom(const BGElement& other) {
  BGElement::CopyFrom(other);
  if (const auto* system = dynamic_cast<const BGPartSys*>(&other)) m_PartSysName = system->m_PartSysName;
}

}  // namespace background
