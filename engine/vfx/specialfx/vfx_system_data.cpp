/*
 * Reads the effect table once, on first use, and turns each named entry into a record that can be
 * found by its name. LoadTable goes through the file and LoadObject fills in defaults, hashes the
 * names and gives the record to the set. Later calls of Instance only return the finished set.
 */
#include "engine/vfx/specialfx/vfx_system_data.h"

#include <memory>

#include "engine/script/script_helper.h"
#include "engine/util/logger.h"

namespace vfx {

VFXSystemData& VFXSystemData::Instance() {
  // The pointer's initializer runs just once, so no caller gets the set before LoadData is
  // through.
  static VFXSystemData* const data = [] {
    static VFXSystemData instance;
    instance.LoadData();
    return &instance;
  }();
  return *data;
}

void VFXSystemData::LoadData() {
  LoadTable(kFileName, kTableName, true);
  // The state can go because the records hold their own copies of the strings.
  CloseState();
}

void VFXSystemData::LoadObject(const LuaPlus::LuaObject& entry) {
  using script::ScriptHelper::GetTableBool;
  using script::ScriptHelper::GetTableFloat;
  using script::ScriptHelper::GetTableInt;
  using script::ScriptHelper::GetTableString;
  auto info = std::make_unique<VFXSystemInfo>();
  info->m_Name = GetTableString(entry, "Name", "");
  info->m_NameHash = util::HashedName(info->m_Name).m_Hash;
  info->m_Type = GetTableString(entry, "Type", "");
  info->m_TypeHash = util::HashedName(info->m_Type).m_Hash;
  info->m_File = GetTableString(entry, "File", "");
  info->m_Sound = GetTableString(entry, "Sound", "");
  info->m_P2DCount = GetTableInt(entry, "P2DCount", 1);
  info->m_Delay = GetTableFloat(entry, "Delay", 0.0f);
  info->m_SpriteScale = GetTableFloat(entry, "SpriteScale", 1.0f);
  info->m_TextTime = GetTableFloat(entry, "TextTime", 1.0f);
  info->m_TextFloating = GetTableBool(entry, "TextFloating", true);
  info->m_SpriteAdditive = GetTableBool(entry, "SpriteAdditive", false);
  info->m_Target.Parse(GetTableString(entry, "Target", ""));
  info->m_Layer = GetTableString(entry, "Layer", "");
  info->m_LayerHash = util::HashedName(info->m_Layer).m_Hash;
  info->m_IgnoreScale = GetTableBool(entry, "IgnoreScale", false);
  if (info->m_Name.empty()) {
    KL3_LOG(MSG_BADDATA, "A special effect without a Name is dropped (", kFileName, ")");
    return;
  }
  // The set owns the record only if it accepts it; a refused one is deleted with info.
  if (m_Records.AddHashed(info->m_NameHash, info.get())) info.release();
}

}  // namespace vfx
