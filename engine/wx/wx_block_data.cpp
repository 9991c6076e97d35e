/*
 * Turns the Lua tables of blocks and their effects into records, and translates colours, states
 * and effect kinds into what a record holds for them. Each set loads itself on the first
 * Instance() call, LoadObject building one record per named entry. Block records refer to effects
 * by hashed name only, and WXBlock looks the effect up when it plays, so neither set needs the
 * other loaded first. An empty string in a record means the field was not given, which the
 * fallbacks for pictures and effects rely on.
 */
#include "engine/wx/wx_block_data.h"

#include <iterator>
#include <memory>

#include "engine/script/checked_fields.h"
#include "engine/script/script_helper.h"
#include "engine/util/string_utils.h"

namespace wx {

namespace {

// The position in this table is the enum value, so "red" at index 2 is eBlockColor::Red. The
// assert below checks the length, not the order; a new name must go in at the same place in both.
// Records are matched by these spellings, so changing one turns the records using it red.
constexpr const char* kColorNames[] = {
    "blue",   "green", "red",    "yellow", "purple", "black",  "turqoise", "orange",         "pink",  "violet",
    "cyan",   "white", "aqua",   "beige",  "coral",  "indigo", "ivory",    "lime",           "brown", "bronze",
    "silver", "gold",  "platinum", "BC_COLOR_COUNT", "empty", "filled", "none", "any", "random", "BC_COUNT",
};
static_assert(std::size(kColorNames) == eBlockColor::Count + 1);

const std::string kNoAnimation;

// Both sets are read on their first use, their Lua state closed again.
template <typename Set>
Set& LoadedOnce() {
  // The static belongs to the template instance, so each set type has its own. Nothing reached
  // from LoadData may call Instance() of the same set, since re-entering a static's initialisation
  // is undefined.
  static Set* const data = [] {
    static Set instance;
    instance.LoadData();
    return &instance;
  }();
  return *data;
}

template <typename Set>
void Reload(Set& set) {
  set.LoadTable(Set::kFileName, Set::kTableName, true);
  set.CloseState();
}

}  // namespace

const char* BlockColorName(uint32_t value) {
  // The bound itself has a name here: 29 gives "BC_COUNT", and "INVALID" starts at 30.
  return value < std::size(kColorNames) ? kColorNames[value] : "INVALID";
}

uint32_t BlockColorFromName(std::string_view name) {
  // "BC_COUNT" is a bound, not a colour a record may name.
  for (uint32_t i = 0; i < eBlockColor::Count; ++i)
    if (util::EqualsIgnoreCase(name, kColorNames[i])) return i;
  // A misspelt colour gives a red block, while a record with no Color at all gets "none" from
  // LoadObject and so value 26.
  return eBlockColor::Red;
}

// Returns a reference into the record, valid as long as the record lives. States 1 to 3 show the
// idle picture. A destroyed look has no such fallback: a record without one yields an empty name.
const std::string& WXBlockInfo::AnimationForState(uint32_t state) const {
  switch (state) {
    case eBlockState::Idle:
    case eBlockState::Falling:
    case eBlockState::Squashed:
    case eBlockState::Resting:
      return m_Idle;
    case eBlockState::Dying:
    case eBlockState::Dead:
      return m_Destroyed;
    // A record without a look of its own for a state keeps its idle picture:
    // a hinted or lit block changes state, never vanishes.
    case eBlockState::Selected:
      return m_Selected.empty() ? m_Idle : m_Selected;
    case eBlockState::Critical:
      return m_Critical.empty() ? m_Idle : m_Critical;
    case eBlockState::Hilited:
      return !m_Hilited.empty() ? m_Hilited : !m_Selected.empty() ? m_Selected : m_Idle;
    default:
      // A named constant, because a reference to a temporary string would dangle.
      return kNoAnimation;
  }
}

// The pointer may lead to an empty name, which GetEffectData sorts out. Resting and dead have no
// effect and give null. A hilite without its own effect borrows the selected one, as its picture
// does.
const HashedName* WXBlockInfo::EffectForKind(uint32_t kind) const {
  switch (kind) {
    case eBlockState::Idle:
      return &m_IdleFx;
    case eBlockState::Falling:
      return &m_FallingFx;
    case eBlockState::Squashed:
      return &m_SquashedFx;
    case eBlockState::Dying:
      return &m_DestroyedFx;
    case eBlockState::Selected:
      return &m_SelectedFx;
    case eBlockState::Critical:
      return &m_CriticalFx;
    case eBlockState::Created:
      return &m_CreatedFx;
    case eBlockState::Hilited:
      return m_HilitedFx.m_Name.empty() ? &m_SelectedFx : &m_HilitedFx;
    default:
      return nullptr;
  }
}

WXBlockData& WXBlockData::Instance() { return LoadedOnce<WXBlockData>(); }

void WXBlockData::LoadData() { Reload(*this); }

// An entry without a name is skipped, as nothing could look it up. Every other field has a
// default: a bare name makes a selectable, destroyable token of one cell, drawn as a sprite, with
// colour none.
void WXBlockData::LoadObject(const LuaPlus::LuaObject& entry) {
  using script::ScriptHelper::GetTableBool;
  using script::ScriptHelper::GetCheckedInt;
  using script::ScriptHelper::GetTableInt;
  using script::ScriptHelper::GetTableString;
  auto info = std::make_unique<WXBlockInfo>();
  info->m_Name.Set(GetTableString(entry, "Name", ""));
  if (info->m_Name.m_Name.empty()) return;
  info->m_BaseType.Parse(GetTableString(entry, "BaseType", "token"));
  info->m_NumericParams.Parse(GetTableString(entry, "NumericParams", ""));
  info->m_StringParams.Parse(GetTableString(entry, "StringParams", ""));
  info->m_Vis.Set(GetTableString(entry, "Vis", "sprite"));
  info->m_Color.Set(GetTableString(entry, "Color", "none"));
  info->m_Width = GetCheckedInt(entry, "Width", 1);
  info->m_Height = GetCheckedInt(entry, "Height", 1);
  info->m_CanSelect = GetTableBool(entry, "CanSelect", true);
  info->m_CanDestroy = GetTableBool(entry, "CanDestroy", true);
  info->m_CanWalk = GetTableBool(entry, "CanWalk", false);
  info->m_IsStatic = GetTableBool(entry, "IsStatic", false);
  info->m_Idle = GetTableString(entry, "Idle", "");
  info->m_Selected = GetTableString(entry, "Selected", "");
  info->m_Destroyed = GetTableString(entry, "Destroyed", "");
  info->m_Critical = GetTableString(entry, "Critical", "");
  info->m_Falling = GetTableString(entry, "Falling", "");
  info->m_Squashed = GetTableString(entry, "Squashed", "");
  info->m_Hilited = GetTableString(entry, "Hilited", "");
  info->m_CreatedFx.Set(GetTableString(entry, "CreatedFx", ""));
  info->m_IdleFx.Set(GetTableString(entry, "IdleFx", ""));
  info->m_SelectedFx.Set(GetTableString(entry, "SelectedFx", ""));
  info->m_DestroyedFx.Set(GetTableString(entry, "DestroyedFx", ""));
  info->m_CriticalFx.Set(GetTableString(entry, "CriticalFx", ""));
  info->m_FallingFx.Set(GetTableString(entry, "FallingFx", ""));
  info->m_SquashedFx.Set(GetTableString(entry, "SquashedFx", ""));
  info->m_HilitedFx.Set(GetTableString(entry, "HilitedFx", ""));
  // The unique_ptr lets go only when the set takes the record; a refused one is freed on return.
  // The key is the hash, which ignores case, so names differing only in case share a key.
  if (m_Records.AddHashed(info->m_Name.m_Hash, info.get())) info.release();
}

WXBlockEffectData& WXBlockEffectData::Instance() { return LoadedOnce<WXBlockEffectData>(); }

void WXBlockEffectData::LoadData() { Reload(*this); }

// Fields left out become empty lists or names, which PlayEffect passes over, so an effect may
// consist of a sound alone.
void WXBlockEffectData::LoadObject(const LuaPlus::LuaObject& entry) {
  using script::ScriptHelper::GetTableString;
  auto info = std::make_unique<WXBlockEffectInfo>();
  info->m_Name.Set(GetTableString(entry, "Name", ""));
  if (info->m_Name.m_Name.empty()) return;
  info->m_Particles.Parse(GetTableString(entry, "Particles", ""));
  info->m_AddSprite.Parse(GetTableString(entry, "AddSprite", ""));
  info->m_AddVanim.Parse(GetTableString(entry, "AddVanim", ""));
  info->m_AddVideo.Parse(GetTableString(entry, "AddVideo", ""));
  info->m_SoundFX.Parse(GetTableString(entry, "SoundFX", ""));
  if (m_Records.AddHashed(info->m_Name.m_Hash, info.get())) info.release();
}

}  // namespace wx
