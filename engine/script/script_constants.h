#pragma once
// The named constants of "infos/constants.lua": a text and a number each. The
// game's tuning values look themselves up here first, so the file overrides
// their built-in defaults.

#include <string>

#include "engine/num/named_set.h"
#include "engine/script/state_holder.h"

namespace script {

class ScriptConstants : public StateHolder {
 public:
  struct ValueSet {
    std::string m_ValueStr;
    float m_Data = 0.0f;
  };

  // Loads the file on first use, and again on the first use after Forget.
  static ScriptConstants& Instance();
  // For an owner of entries inserted here that goes: the singleton reads the
  // file anew when next asked for, so neither those entries nor what the
  // file said then outlive it. Nothing is deleted before that read.
  static void Forget();
  // Loads the file and closes its state again.
  ScriptConstants();

  // Empties the set, also when the file cannot be read.
  void LoadData() override;
  ValueSet* Find(const std::string& name) const { return m_Values.Find(name); }
  // The record is taken only when true.
  bool Insert(const std::string& name, ValueSet* record) { return m_Values.Add(name, record); }
  num::NamedSet<ValueSet*>& GetValues() { return m_Values; }
  static float GetFloat(const std::string& name, float defaultValue);

 private:
  num::NamedSet<ValueSet*> m_Values;
};

}  // namespace script
