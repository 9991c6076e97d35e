#include "engine/script/script_constants.h"

#include <utility>

#include "engine/math/vector.h"
#include "engine/script/script_helper.h"

namespace script {

namespace {

bool g_Made = false;
bool g_Forgotten = false;

}  // namespace

ScriptConstants& ScriptConstants::Instance() {
  static ScriptConstants constants;
  g_Made = true;
  if (std::exchange(g_Forgotten, false)) {
    constants.LoadData();
    constants.CloseState();
  }
  return constants;
}

void ScriptConstants::Forget() { g_Forgotten = g_Made; }

// The set's defaults: owning, names without case, duplicates refused silently.
ScriptConstants::ScriptConstants() {
  LoadData();
  CloseState();
}

void ScriptConstants::LoadData() {
  Load("infos/constants.lua");
  m_Values.Clear();
  if (m_State == nullptr) return;
  ScriptHelper::ForEachEntryTable(GetTable("Constants"), [this](const LuaPlus::LuaObject& entry) {
    const std::string name = ScriptHelper::GetTableString(entry, "Name", "");
    if (name.empty()) return;
    auto* record = new ValueSet{ScriptHelper::GetTableString(entry, "ValueStr", ""),
                                ScriptHelper::GetTableFloat(entry, "Data", 0.0f)};
    // An entry that says nothing at all is no constant; one that says 0 or
    // "" in a field of any type is.
    const bool blank = record->m_ValueStr.empty() && math::NearlyEqual(record->m_Data, 0.0f);
    const bool hasField = !ScriptHelper::GetTableObject(entry, "ValueStr").IsNil() ||
                          !ScriptHelper::GetTableObject(entry, "Data").IsNil();
    if ((blank && !hasField) || !Insert(name, record)) delete record;
  });
}

float ScriptConstants::GetFloat(const std::string& name, float defaultValue) {
  const ValueSet* record = Instance().Find(name);
  return record ? record->m_Data : defaultValue;
}

}  // namespace script
