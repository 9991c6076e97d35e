/*
 * Implements what background elements share: loading, saving, cloning, hit and visibility tests,
 * and the registry of custom kinds. A scene file entry goes through CreateFromTable, which makes
 * the object by type name and then calls its virtual Load; that converts the stored rectangle and
 * takes the snapshot RestoreInitialState puts back. Create tries the built-in names, then the
 * drops, then the registry, and Clone takes the same route before CopyFrom fills the new object.
 * ScreenCentre applies camera, zoom and scene wrapping for both the debug box and the visibility
 * test.
 */
#include "engine/background/bg_element.h"

#include <cmath>
#include <cstdlib>

#include "engine/background/bg_anim_elements.h"
#include "engine/background/bg_decal.h"
#include "engine/background/bg_dropfx.h"
#include "engine/background/bg_scene.h"
#include "engine/dd/manager.h"
#include "engine/math/screen_metrics.h"
#include "engine/render/font_manager.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/string_utils.h"

namespace background {

namespace sh = script::ScriptHelper;
using math::Vec2;

namespace {

// Indexed by kind number, so the order must match eBGElementKind. Entries are lower case because
// TypeFromName compares them with a lowered name.
constexpr const char* kKindNames[] = {"partsys",   "decal",   "uvdecal", "bobdecal", "rotdecal",
                                      "glowdecal", "pandecal", "biped",   "vanim",    "softbody"};
constexpr int32_t kNamedKinds = 10;
constexpr float kScreenMargin = 0.05f;
constexpr uint32_t kDebugBoxColour = 0xFFFF0000u;
constexpr uint32_t kDebugTextColour = 0xFF000000u;

// Brings d into (-1, extent - 1]: the element's copy that can be on screen.
float WrapOffset(float d, float extent) {
  // Written as a negation so that a NaN extent also leaves here, before the divisions below.
  if (!(extent > 0.0f)) return d;
  // With extent 2 the upper limit is 1: for d = 3.5, ceil(2.5 / 2) = 2 extents come off and leave
  // -0.5.
  if (d > extent - 1.0f) d -= std::ceil((d - (extent - 1.0f)) / extent) * extent;
  if (d < -1.0f) d += std::ceil((-1.0f - d) / extent) * extent;
  // Rounding can leave the value one step outside; these loops run at most once.
  while (d > extent - 1.0f) d -= extent;
  while (d < -1.0f) d += extent;
  return d;
}

}  // namespace

BGElement::BGElement(BGScene* scene) : m_Scene(scene) {
  const math::ScreenMetrics& render = math::GetScreenMetrics();
  m_Radius = Vec2(32.0f / static_cast<float>(render.m_Width), 32.0f / static_cast<float>(render.m_Height));
  if (m_Scene && m_Scene->m_RandomSortPhase) {
    m_Sort = SortPhase();
    m_Initial.m_Sort = m_Sort;
  }
}

// The result is at most 0.32767, so whole sort values keep their order among themselves while
// equal ones are spread.
float BGElement::SortPhase() {
  // The generator's value as a 15-bit number, whatever the library's range.
  return static_cast<float>((std::rand() & 0x7FFF) % 100000) * 0.00001f;
}

void BGElement::RenderDebug(const Vec2& camera, float zoom) {
  const Vec2 c = ScreenCentre(camera, zoom);
  const Vec2 half = m_Size * zoom * 0.5f;
  dd::Manager::Instance().AddBox2D(c - half, c + half, kDebugBoxColour, false);
  if (!m_ID.empty() && IsVisible(camera, zoom)) {
    FontManager::Instance().PrintColor(c, kDebugTextColour, "%s", m_ID.c_str());
  }
}

void BGElement::Load(const LuaPlus::LuaObject& table) {
  const Vec2 stored = BGScene::ToScreenUnits(sh::GetTableVec2(table, "Size", m_Size));
  // The unscaled size is kept in stored because the position below needs both the old and the new
  // size.
  m_Size = m_Scene ? m_Scene->FromOrigSize(stored) : stored;
  // Keeps the centre when the size changed with the render size.
  m_Pos = BGScene::FromOrigPos(BGScene::ToScreenUnits(sh::GetTableVec2(table, "Pos", Vec2(0.0f, 0.0f))), stored,
                               m_Size);
  m_Dir = BGScene::ToScreenUnits(sh::GetTableVec2(table, "Dir", Vec2(0.0f, 0.0f)));
  m_Sort = sh::GetTableFloat(table, "Sort", 0.0f);
  // A sort that already has a fraction, such as 3.2, is kept, while 3.0 lands between 3 and 3.33.
  // A sort of -1 rises to -0.67 at most and so stays in the back list.
  if (m_Scene && m_Scene->m_RandomSortPhase && std::fabs(m_Sort - std::floor(m_Sort)) <= 0.00001f) {
    m_Sort += SortPhase();
  }
  m_Rotation = sh::GetTableFloat(table, "Rotation", 0.0f);
  m_ID = sh::GetTableString(table, "ID", "");
  m_Origin = m_Pos;
  // Filled by position, so the order here must follow the members of InitialState. Derived loads
  // that change these values afterwards do not alter the snapshot.
  m_Initial = InitialState{m_Pos, m_Size, m_Dir, m_Origin, m_Sort, m_Rotation};
  m_HasInitialState = true;
}

void BGElement::Save(script::WriteLua& writer) {
  writer.WriteString("Type", GetTypeName());
  writer.WriteVec2("Pos", m_Pos);
  writer.WriteVec2("Size", m_Size);
  writer.WriteVec2("Dir", m_Dir);
  writer.WriteFloat("Sort", m_Sort);
  writer.WriteFloat("Rotation", m_Rotation);
  writer.WriteString("ID", m_ID);
}

// Both axes take half the larger side: a size of 0.4 by 0.1 gives a radius of 0.2 by 0.2.
void BGElement::UpdateExtent() {
  const float m = std::max(m_Size.x, m_Size.y);
  m_Radius = Vec2(m * 0.5f, m * 0.5f);
}

bool BGElement::IsVisible(const Vec2& camera, float zoom) const {
  const Vec2 c = ScreenCentre(camera, zoom);
  const Vec2 r = m_Radius * zoom;
  // The screen runs from 0 to 1 with a margin of 0.05. With a radius of 0.1, a centre at x = 1.14
  // still counts as visible and one at 1.16 does not.
  return !(c.x - r.x > 1.0f + kScreenMargin || c.y - r.y > 1.0f + kScreenMargin || c.x + r.x < -kScreenMargin ||
           c.y + r.y < -kScreenMargin);
}

void BGElement::CopyFrom(const BGElement& other) {
  m_Pos = other.m_Pos;
  m_Dir = other.m_Dir;
  m_Sort = other.m_Sort;
  m_Rotation = other.m_Rotation;
  // The snapshot brings the source's size and origin along, so a later RestoreInitialState applies
  // those to the copy too.
  m_Initial = other.m_Initial;
  m_HasInitialState = other.m_HasInitialState;
}

std::string BGElement::GetTypeName() const {
  // None also lies past Softbody, so an element whose kind was not set reports its custom name,
  // empty by default.
  if (m_Kind > eBGElementKind::Softbody) return m_CustomTypeName;
  return KindName(m_Kind);
}

const char* BGElement::KindName(int32_t kind) { return kind >= 0 && kind < kNamedKinds ? kKindNames[kind] : ""; }

int32_t BGElement::TypeFromName(const std::string& name) {
  const std::string lower = util::ToLower(name);
  for (int32_t kind = 0; kind < kNamedKinds; ++kind) {
    if (lower == kKindNames[kind]) return kind;
  }
  return eBGElementKind::None;
}

// Built-in names are matched first, so a component registered under one of them is not reached
// from here. The caller owns the result.
BGElement* BGElement::Create(BGScene* scene, const std::string& name) {
  switch (TypeFromName(name)) {
    case eBGElementKind::PartSys: return new BGPartSys(scene);
    case eBGElementKind::Decal: return new BGDecal(scene);
    case eBGElementKind::UVDecal: return new BGUVDecal(scene);
    case eBGElementKind::BobDecal: return new BGBobDecal(scene);
    case eBGElementKind::RotDecal: return new BGRotDecal(scene);
    case eBGElementKind::GlowDecal: return new BGGlowDecal(scene);
    case eBGElementKind::PanDecal: return new BGPanDecal(scene);
    case eBGElementKind::Biped: return new BGBiped(scene);
    case eBGElementKind::VAnim: return new BGVAnim(scene);
    case eBGElementKind::Softbody: return new BGSoftbody(scene);
    default: break;
  }
  // The drops are a custom kind of our own, made whatever is registered.
  if (util::ToLower(name) == util::ToLower(BGDropFX::kTypeName)) return new BGDropFX(scene);
  return CustomComponentFactory::Instance().Create(scene, name);
}

BGElement* BGElement::CreateFromTable(BGScene* scene, const LuaPlus::LuaObject& table) {
  if (!table.IsBound() || !table.IsTable()) return nullptr;
  const std::string type = sh::GetTableString(table, "Type", "");
  if (type.empty()) return nullptr;
  BGElement* element = Create(scene, type);
  if (element) element->Load(table);
  return element;
}

// Goes by type name, so a kind from the registry can be cloned only while it is registered. What
// the copy receives is decided by the virtual CopyFrom.
BGElement* BGElement::Clone(BGScene* scene) const {
  BGElement* copy = Create(scene ? scene : m_Scene, GetTypeName());
  if (copy) copy->CopyFrom(*this);
  return copy;
}

Vec2 BGElement::ScreenCentre(const Vec2& camera, float zoom) const {
  Vec2 d = m_Pos - camera;
  // The top-left corner is wrapped, before half the size is added; the period on each axis is the
  // scene's m_Max.
  if (m_Scene && m_Scene->m_Wrap) {
    d.x = WrapOffset(d.x, m_Scene->m_Max.x);
    d.y = WrapOffset(d.y, m_Scene->m_Max.y);
  }
  return (d + m_Size * 0.5f) * zoom;
}

bool BGElement::Contains(const Vec2& point) const {
  const auto within = [](float p, float from, float extent) {
    // A position of 0.5 with an extent of -0.2 covers 0.3 to 0.5.
    return extent >= 0.0f ? p >= from && p <= from + extent : p <= from && p >= from + extent;
  };
  return within(point.x, m_Pos.x, m_Size.x) && within(point.y, m_Pos.y, m_Size.y);
}

bool BGElement::Overlaps(const Vec2& min, const Vec2& max) const {
  // Edges that just touch count as overlapping. m_Pos is taken as the lower corner on both axes.
  return !(max.x < m_Pos.x || max.y < m_Pos.y || min.x > m_Pos.x + m_Size.x || min.y > m_Pos.y + m_Size.y);
}

void BGElement::RestoreInitialState() {
  if (!m_HasInitialState) return;
  m_Pos = m_Initial.m_Pos;
  m_Size = m_Initial.m_Size;
  m_Dir = m_Initial.m_Dir;
  m_Origin = m_Initial.m_Origin;
  m_Sort = m_Initial.m_Sort;
  m_Rotation = m_Initial.m_Rotation;
  // Comes last so that a derived class works from the restored values and may replace them, as the
  // drops do with their rectangle.
  ResetState();
}

// ---- custom components ----

CustomComponentFactory& CustomComponentFactory::Instance() {
  // Built on first use, so kinds can be registered during static initialisation of other code.
  static CustomComponentFactory s_Factory;
  return s_Factory;
}

void CustomComponentFactory::Register(const std::string& name, uint32_t brushKey, CreateFn create,
                                      CreateBrushFn createBrush) {
  // A known name has its record changed in place, so pointers obtained from Find see the new
  // functions.
  CreateComponentData* data = m_Set.Find(name);
  if (!data) {
    data = new CreateComponentData();
    data->m_Name = name;
    m_Set.Add(name, data);
  }
  data->m_BrushKey = brushKey;
  data->m_Create = create;
  data->m_CreateBrush = createBrush;
}

BGElement* CustomComponentFactory::Create(BGScene* scene, const std::string& name) const {
  const CreateComponentData* data = m_Set.Find(name);
  if (!data || !data->m_Create) return nullptr;
  BGElement* element = data->m_Create(scene);
  if (!element) return nullptr;
  // Set here as a friend, so a create function need not know its own name. The name is kept in the
  // spelling the caller used.
  element->m_Kind = eBGElementKind::Custom;
  element->m_CustomTypeName = name;
  return element;
}

void CustomComponentFactory::RegisterBrushes(editor::EditorMain* editor) const {
  if (!editor) return;
  for (uint32_t i = 0; i < m_Set.Count(); ++i) {
    const CreateComponentData* data = m_Set.ValueAt(i);
    // A kind without a brush function can still be loaded from files; it is just not offered to
    // the editor.
    if (data && data->m_CreateBrush) editor->RegisterBrush(data->m_Name, data->m_BrushKey, data->m_CreateBrush);
  }
}

}  // namespace background
