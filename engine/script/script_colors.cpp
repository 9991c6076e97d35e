/*
 * Loads a Lua table of colours into an owning set and answers lookups by name and bracketed
 * variant. Init runs the file in a short-lived state, copies the entries out through FillColor and
 * destroys the state, so nothing kept refers to Lua. Instance rereads the set when the mount
 * generation has changed, which deletes the old entries: pointers from Find or FindByText must not
 * be kept across a later Instance call.
 */
#include "engine/script/script_colors.h"

#include "engine/math/color.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"

namespace script {

namespace {

constexpr const char* kColorsFile = "infos/colors.lua";
constexpr float kUnit = 1.0f / 255.0f;
const math::Vec3 kWhite(255.0f, 255.0f, 255.0f);

// The entry's Color in 0..1 and packed with full alpha.
void FillColor(const LuaPlus::LuaObject& entry, ScriptColors::ColorInfo& info) {
  // The default is in the file's 0..255 units because the scaling follows: a missing Color ends as
  // 1, 1, 1, and {255, 128, 0} as about 1, 0.502, 0.
  info.m_Color = ScriptHelper::GetTableVec3(entry, "Color", kWhite);
  ScriptColors::ScaleToUnit(info.m_Color);
  info.m_ARGB = math::ColorToARGB(info.m_Color.x, info.m_Color.y, info.m_Color.z, 1.0f);
}

}  // namespace

ScriptColors& ScriptColors::Instance() {
  static uint32_t readAt = vfs::VFS::Instance().GetMountGeneration();
  static ScriptColors colors;
  // The colours of the content mounted now, not of what was mounted when first asked.
  const uint32_t generation = vfs::VFS::Instance().GetMountGeneration();
  if (generation != readAt) {
    readAt = generation;
    // Init only adds and keeps the first definition of a name, so without clearing, the old
    // colours would win over the new file's.
    colors.m_Colors.Clear();
    colors.Init();
  }
  return colors;
}

ScriptColors::ScriptColors() { Init(); }

void ScriptColors::ScaleToUnit(math::Vec3& color) { color *= kUnit; }

void ScriptColors::Init() {
  LuaPlus::LuaState* state = ScriptHelper::CreateState(false);
  if (state == nullptr || !ScriptHelper::DoFile(state, kColorsFile)) {
    KL3_LOG(MSG_ERROR, "Unable to load script ", kColorsFile, "!");
  } else {
    ScriptHelper::ForEachEntryTable(ScriptHelper::GetGlobalTable(state, "Colors"), [&](const LuaPlus::LuaObject& entry) {
      const std::string name = ScriptHelper::GetTableString(entry, "Name", "");
      // A repeated name is skipped together with its Custom list, so the variants of two entries
      // never merge.
      if (name.empty() || m_Colors.Find(name) != nullptr) return;
      auto* set = new ColorSet();
      FillColor(entry, *set);
      m_Colors.Add(name, set);
      ScriptHelper::ForEachEntryTable(ScriptHelper::GetTableObject(entry, "Custom"), [&](const LuaPlus::LuaObject& custom) {
        const std::string variant = ScriptHelper::GetTableString(custom, "Name", "");
        if (variant.empty() || set->m_Variants.Find(variant) != nullptr) return;
        auto* info = new ColorInfo();
        FillColor(custom, *info);
        set->m_Variants.Add(variant, info);
      });
    });
  }
  LuaPlus::LuaState::Destroy(state);
}

const ScriptColors::ColorInfo* ScriptColors::Find(const std::string& name, const std::string& variant) const {
  const ColorSet* set = m_Colors.Find(name);
  if (set == nullptr) return nullptr;
  if (!variant.empty() && set->m_Variants.Count() > 0) {
    if (const ColorInfo* info = set->m_Variants.Find(variant)) return info;
  }
  // A ColorSet is itself the ColorInfo of its base colour.
  return set;
}

const ScriptColors::ColorInfo* ScriptColors::FindByText(const std::string& text) const {
  std::string name;
  std::string variant;
  util::SplitBracket(text, name, variant, '[', ']');
  return name.empty() ? nullptr : Find(name, variant);
}

uint32_t ScriptColors::GetARGB(const std::string& text, uint32_t defaultValue) const {
  const ColorInfo* info = FindByText(text);
  return info ? info->m_ARGB : defaultValue;
}

}  // namespace script
