/*
 * Makes parallax layers by type name and supplies the loading, saving, tinting and projection that
 * the kinds share. CreateFromName builds the object and stamps its type, and Load then fills it
 * from a table. The visibility and hit tests read only the projected rectangle, so they reflect
 * the last projection and not later changes to position, size or distance.
 */
#include "engine/background/bgp_layer.h"

#include "engine/background/bgp_layer_kinds.h"
#include "engine/background/bgp_layer_vanim.h"
#include "engine/background/bgp_scene.h"
#include "engine/math/color.h"
#include "engine/num/hash.h"
#include "engine/num/meta_factory.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"

namespace background {

namespace sh = script::ScriptHelper;
using LuaPlus::LuaObject;
using math::Vec2;

namespace {

using BGPLayerFactory = num::MetaFactory1<BGPLayer, BGPScene*>;

// Gives every constructor the one function signature the factory stores. The layer comes from a
// plain new, so whoever receives it must delete it.
template <typename Kind>
BGPLayer* Make(BGPScene* scene) {
  return new Kind(scene);
}

BGPLayerFactory& Factory() {
  // Kinds are registered on the first call, and only once, so using the factory does not depend on
  // the order in which static objects are initialised. A new kind needs a line here before a file
  // can name it.
  static BGPLayerFactory* factory = [] {
    static BGPLayerFactory f;
    f.Register("image", &Make<BGPLayerImage>, false);
    f.Register("vanim", &Make<BGPLayerVAnim>, false);
    f.Register("biped", &Make<BGPLayerBiped>, false);
    f.Register("stream", &Make<BGPLayerStream>, false);
    return &f;
  }();
  return *factory;
}

// An empty name gets -1, the same value a layer's hashes start with.
int32_t HashOrNone(const std::string& name) {
  return name.empty() ? -1 : static_cast<int32_t>(num::HashString(name, true));
}

}  // namespace

BGPLayer* BGPLayer::CreateFromName(const std::string& type, BGPScene* scene) {
  BGPLayer* layer = Factory().Create(type, scene);
  if (!layer) {
    KL3_LOG(MSG_BADDATA, "unable to create layer object ", type);
    return nullptr;
  }
  // Keeps the spelling the caller passed, which Save later writes back.
  layer->m_Type = type;
  layer->m_TypeHash = HashOrNone(type);
  return layer;
}

void BGPLayer::ListTypeNames(std::vector<std::string>& out) {
  std::vector<const BGPLayerFactory::MetaData*> kinds;
  Factory().List(kinds);
  // Appends; names already in the list stay.
  for (const auto* kind : kinds) out.push_back(kind->m_Name);
}

BGPLayer::BrushMaker BGPLayer::s_BrushMaker = nullptr;

editor::EditorBrush* BGPLayer::CreateBrush() {
  if (!s_BrushMaker || !m_Scene || !m_Scene->GetEditor()) return nullptr;
  return s_BrushMaker(this);
}

void BGPLayer::SetName(const std::string& name) {
  // The name and its hash must change together, so rename through here and do not assign the
  // public m_Name.
  m_Name = name;
  m_NameHash = HashOrNone(name);
}

uint32_t BGPLayer::GetColor() const {
  math::Vec4 c = m_Color;
  // The edited layer stands out against the others.
  if (m_Scene && m_Scene->GetEditor() && m_Scene->GetSelectedLayer() != this) {
    // Dims a copy, so m_Color and what Save writes stay untouched; alpha is kept.
    c.x *= 0.5f;
    c.y *= 0.5f;
    c.z *= 0.5f;
  }
  return math::ColorToARGB(c.x, c.y, c.z, c.w);
}

bool BGPLayer::IsVisible(const Vec2& /*camera*/, float /*zoom*/) const {
  // A rectangle that only touches an edge still counts: position -0.25 with width 0.25 ends at 0
  // and is visible.
  return !(m_ProjPos.x + m_ProjSize.x < 0.0f || m_ProjPos.y + m_ProjSize.y < 0.0f || m_ProjPos.x > 1.0f ||
           m_ProjPos.y > 1.0f);
}

bool BGPLayer::HitTest(const Vec2& point) const {
  return point.x >= m_ProjPos.x && point.y >= m_ProjPos.y && point.x <= m_ProjPos.x + m_ProjSize.x &&
         point.y <= m_ProjPos.y + m_ProjSize.y;
}

void BGPLayer::ProjectPosition() {
  // Leaves m_ProjSize as it was, so a kind can work out its size by other means.
  m_ProjPos = BGPConfig::Instance().ProjectPosition(m_Pos, m_Distance, m_ShouldScale);
}

void BGPLayer::Project() {
  ProjectPosition();
  m_ProjSize = BGPConfig::Instance().ProjectSize(m_Size, m_Distance, m_ShouldScale);
}

bool BGPLayer::Load(const LuaObject& table) {
  SetName(sh::GetTableString(table, "Name", ""));
  // Now, before the rest: a kind may size itself from what it loads.
  SetFile(sh::GetTableString(table, "File", ""));
  // The current m_Size is the fallback, so a size set by SetFile above serves a table without one.
  // It passes through the same conversions as a size that was read.
  const Vec2 size = BGPScene::ToConstructionUnits(sh::GetTableVec2(table, "Size", m_Size));
  m_Size = m_Scene->FromOrigSize(size);
  m_SimpleScale = sh::GetTableFloat(table, "SimpleScale", 1.0f);
  const Vec2 pos = BGPScene::ToConstructionUnits(sh::GetTableVec2(table, "Pos", Vec2(0.0f, 0.0f)));
  // Takes the size both before and after rescaling, so Size has to be handled before Pos.
  m_Pos = m_Scene->FromOrigPos(pos, size, m_Size);
  m_Distance = sh::GetTableFloat(table, "Distance", 0.0f);
  m_Color = sh::GetTableVec4(table, "Color", math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  m_ShouldScale = sh::GetTableBool(table, "ShouldScale", true);
  m_IsFlipped = sh::GetTableBool(table, "IsFlipped", false);
  m_IsAdditive = sh::GetTableBool(table, "IsAdditive", false);
  return true;
}

bool BGPLayer::Save(script::WriteLua& writer) {
  // Load does not read this key: the kind must be known before there is a layer to load.
  writer.WriteString("Type", m_Type);
  writer.WriteString("Name", m_Name);
  writer.WriteString("File", m_File);
  writer.WriteFloat("Distance", m_Distance);
  writer.WriteVec2("Pos", m_Pos);
  writer.WriteVec2("Size", m_Size);
  writer.WriteFloat("SimpleScale", m_SimpleScale);
  writer.WriteVec4("Color", m_Color);
  // Flags go out as 1 or 0 and come back through GetTableBool, so the two sides must keep agreeing
  // on that form.
  writer.WriteInt("ShouldScale", m_ShouldScale ? 1 : 0);
  writer.WriteInt("IsFlipped", m_IsFlipped ? 1 : 0);
  writer.WriteInt("IsAdditive", m_IsAdditive ? 1 : 0);
  return true;
}

}  // namespace background
