/*
 * Plays a vector animation as a parallax layer and lays per-object changes over it. Tick advances
 * the animation, projects the layer and measures the box that IsVisible tests; Render places the
 * instance again and draws it. The overrides live in a list of their own, separate from the
 * instance, so SetFile can apply them afresh to each animation it sets. Load fills that list from
 * the scene file and Save writes back the entries that match an object.
 */
#include "engine/background/bgp_layer_vanim.h"

#include <algorithm>

#include "engine/background/bgp_scene.h"
#include "engine/bones/vanim_cache.h"
#include "engine/num/hash.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/frame_timer.h"

namespace background {

namespace sh = script::ScriptHelper;
using LuaPlus::LuaObject;
using math::Vec2;

namespace {

// An empty name gets -1, which FindObject treats as matching no object, so such an override is
// kept but has no effect.
int32_t EntryHash(const std::string& name) {
  return name.empty() ? -1 : static_cast<int32_t>(num::HashString(name, true));
}

}  // namespace

void BGPLayerVAnim::Place() {
  // Tick needs this placement for its bounds and Render needs it for the drawing; sharing it keeps
  // the tested box and the drawn figure in step.
  const float s = BGPConfig::Instance().ProjectScale(m_Distance, m_ShouldScale) * m_SimpleScale;
  m_Instance.m_Position = m_ProjPos;
  m_Instance.m_ScaleX = s;
  m_Instance.m_ScaleY = s;
}

void BGPLayerVAnim::Tick(float dt) {
  m_Instance.Tick(dt);
  Project();
  Place();
  // The animation's box is kept about its origin; placed where this frame
  // draws it, it is what the on-screen test needs.
  Vec2 min, max;
  m_Instance.GetBounds(&min, &max);
  Vec2 corners[4] = {min, Vec2(max.x, min.y), Vec2(min.x, max.y), max};
  // The inverted start values make the first corner replace both bounds. All four corners are
  // needed because the transform decides which of them ends up leftmost or topmost.
  m_BoundsMin = Vec2(1e11f, 1e11f);
  m_BoundsMax = Vec2(-1e11f, -1e11f);
  for (Vec2& c : corners) {
    m_Instance.TransformPoint(c);
    m_BoundsMin = Vec2(std::min(m_BoundsMin.x, c.x), std::min(m_BoundsMin.y, c.y));
    m_BoundsMax = Vec2(std::max(m_BoundsMax.x, c.x), std::max(m_BoundsMax.y, c.y));
  }
}

void BGPLayerVAnim::Render(const Vec2& /*camera*/, float /*zoom*/) {
  if (!m_Instance.GetAnimation()) return;
  // The edited layer keeps moving while its scene stands still.
  if (m_Scene && m_Scene->GetEditor() && m_Scene->GetSelectedLayer() == this) {
    // The scene ticks its layers with 0 while the editor is open, so the selected layer is given
    // the real frame time here.
    Tick(util::FrameTimer::Instance().m_FrameTime);
  }
  const uint32_t colour = GetColor();
  for (const auto& object : m_Instance.GetObjects()) object->m_Colour = colour;
  m_Instance.m_Flipped = m_IsFlipped;
  m_Instance.m_Additive = m_IsAdditive;
  Place();
  m_Instance.Render(Vec2(0.0f, 0.0f), 1.0f);
}

bool BGPLayerVAnim::IsVisible(const Vec2& /*camera*/, float /*zoom*/) const {
  // Touching an edge counts as visible. Before the first tick both bounds are (0, 0), which passes
  // the test as well.
  return m_BoundsMin.x <= 1.0f && m_BoundsMin.y <= 1.0f && m_BoundsMax.x >= 0.0f && m_BoundsMax.y >= 0.0f;
}

void BGPLayerVAnim::SetFile(const std::string& name) {
  m_File = name;
  m_Instance.SetAnimation(name);
  // The new animation's objects know nothing of the overrides until they are applied again.
  ApplyObjectOverrides();
  // The size says nothing about the animation's real extent; the on-screen test goes by the bounds
  // measured in Tick.
  m_Size = Vec2(1.0f, 1.0f);
}

bones::VAnimInstance::ObjectData* BGPLayerVAnim::FindObject(const ObjectOverride& o) const {
  return o.m_NameHash == -1 ? nullptr : m_Instance.FindObject(static_cast<uint32_t>(o.m_NameHash));
}

BGPLayerVAnim::ObjectOverride* BGPLayerVAnim::GetObjectOverride(const std::string& name, bool create) {
  const int32_t hash = EntryHash(name);
  for (const auto& o : m_Overrides) {
    if (o->m_NameHash == hash) return o.get();
  }
  if (!create) return nullptr;
  auto added = std::make_unique<ObjectOverride>();
  added->m_NameHash = hash;
  added->m_Entry = name;
  m_Overrides.push_back(std::move(added));
  // The list holds pointers to the overrides, so the returned one stays valid when later additions
  // make the list grow.
  return m_Overrides.back().get();
}

void BGPLayerVAnim::ApplyObjectOverrides() {
  for (const auto& o : m_Overrides) {
    bones::VAnimInstance::ObjectData* object = FindObject(*o);
    if (!object) continue;
    // A forced texture is used as it is: no suffix goes with it.
    if (!o->m_ForceTex.empty()) o->m_PostCat.clear();
    object->m_OverrideTexture = o->m_ForceTex;
    object->m_Suffix = o->m_PostCat;
    object->m_Visible = o->m_IsVisible;
  }
  // The textures and suffixes set above take effect only once the images are reloaded, which is
  // done once for all objects.
  m_Instance.ReloadObjectImages();
}

bool BGPLayerVAnim::Load(const LuaObject& table) {
  BGPLayer::Load(table);
  const LuaObject options = sh::GetTableObject(table, "MeshOptions");
  if (options.IsTable()) {
    for (int i = 1; i <= options.GetCount(); ++i) {
      const LuaObject entry = options.RawGetByIndex(i);
      if (!entry.IsTable()) continue;
      const std::string name = sh::GetTableString(entry, "Entry", "");
      // The first entry for an object wins.
      if (name.empty() || GetObjectOverride(name, false)) continue;
      ObjectOverride* o = GetObjectOverride(name, true);
      o->m_ForceTex = sh::GetTableString(entry, "ForceTex", "");
      o->m_PostCat = sh::GetTableString(entry, "PostCat", "");
      o->m_IsVisible = sh::GetTableBool(entry, "IsVisible", true);
    }
    // Applied here because a SetFile made before this point could see only the overrides that
    // existed by then.
    ApplyObjectOverrides();
  }
  return true;
}

bool BGPLayerVAnim::Save(script::WriteLua& writer) {
  BGPLayer::Save(writer);
  if (m_Overrides.empty()) return true;
  writer.BeginTable("MeshOptions");
  for (const auto& o : m_Overrides) {
    // Kept for another file, but this one has no such object.
    if (!FindObject(*o)) continue;
    writer.BeginTable(nullptr);
    writer.WriteString("Entry", o->m_Entry);
    writer.WriteString("PostCat", o->m_PostCat);
    writer.WriteInt("IsVisible", o->m_IsVisible ? 1 : 0);
    writer.WriteString("ForceTex", o->m_ForceTex);
    writer.EndTable(true);
  }
  writer.EndTable(true);
  return true;
}

void BGPLayerVAnim::InitDefault() {
  std::vector<std::string> names;
  bones::VAnimCache::Instance().ListAnimationNames(names);
  if (!names.empty()) SetFile(names.front());
}

}  // namespace background
