/*
 * Keeps named shader values and defaults until they are handed to the concrete shader's setters.
 * The Store calls put values in m_Values, ApplyDefaults fills in names still missing, and
 * ApplyParameters sends the result through the setter matching each type. ApplyDefaults therefore
 * has to run before ApplyParameters for defaults to take part. The getters read m_Values only, so
 * a default is invisible to them until it has been merged.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <cstring>

#include "engine/script/lua_object.h"

// The name is left for the caller to fill in. When a later element is not a number, earlier ones
// have already been written to out, so its contents count only after Read.
eParameterRead ReadShaderParameter(const LuaPlus::LuaObject& value, ShaderParameter* out) {
  if (value.IsNumber()) {
    out->m_Type = ShaderParameter::eType::Float;
    out->m_Value.f[0] = float(value.GetNumber());
    return eParameterRead::Read;
  }
  if (!value.IsTable()) return eParameterRead::Other;
  const int n = value.GetN();
  // A table of three numbers is Invalid, as there is no type with three components.
  if (n != 1 && n != 2 && n != 4) return eParameterRead::Invalid;
  for (int i = 1; i <= n; ++i) {
    const LuaPlus::LuaObject element = value.GetByIndex(i);
    if (!element.IsNumber()) return eParameterRead::Invalid;
    out->m_Value.f[i - 1] = float(element.GetNumber());
  }
  // The count serves directly as the type because Float, Float2 and Float4 have the values 1, 2
  // and 4.
  out->m_Type = n;
  return eParameterRead::Read;
}

Shader::~Shader() = default;

const ShaderParameter* Shader::FindValue(const std::string& name, int32_t type) const {
  for (const ShaderParameter& p : m_Values) {
    // The first match on the name ends the search, so asking for a Float stored as an Int gives
    // null.
    if (p.m_Name == name) return p.m_Type == type ? &p : nullptr;
  }
  return nullptr;
}

bool Shader::GetParameter(const std::string& name, int32_t* value) {
  const ShaderParameter* p = FindValue(name, ShaderParameter::eType::Int);
  if (!p || !value) return false;
  *value = p->m_Value.i;
  return true;
}

bool Shader::GetParameter4(const std::string& name, float value[4]) {
  const ShaderParameter* p = FindValue(name, ShaderParameter::eType::Float4);
  if (!p || !value) return false;
  std::memcpy(value, p->m_Value.f, sizeof(float) * 4);
  return true;
}

bool Shader::GetParameter2(const std::string& name, float value[2]) {
  const ShaderParameter* p = FindValue(name, ShaderParameter::eType::Float2);
  if (!p || !value) return false;
  std::memcpy(value, p->m_Value.f, sizeof(float) * 2);
  return true;
}

bool Shader::GetParameter(const std::string& name, float* value) {
  const ShaderParameter* p = FindValue(name, ShaderParameter::eType::Float);
  if (!p || !value) return false;
  *value = p->m_Value.f[0];
  return true;
}

void Shader::SetTexelSize(float width, float height) {
  // A 256 x 128 texture gives 0.00390625 and 0.0078125.
  const float size[2] = {1.0f / width, 1.0f / height};
  SetParameter2("texel_size", size);
}

// Without replace, defaults already present win over new ones of the same name. The check also
// sees entries just added, so the first of two equal names in the list is the one kept.
void Shader::AddParameters(const std::vector<ShaderParameter>& parameters, bool replace) {
  if (replace) {
    m_Defaults = parameters;
    return;
  }
  for (const ShaderParameter& p : parameters) {
    const bool known = std::any_of(m_Defaults.begin(), m_Defaults.end(),
                                   [&](const ShaderParameter& d) { return d.m_Name == p.m_Name; });
    if (!known) m_Defaults.push_back(p);
  }
}

void Shader::ApplyDefaults() {
  for (const ShaderParameter& d : m_Defaults) {
    // Only names are compared: a stored value blocks the default even when their types differ.
    const bool set = std::any_of(m_Values.begin(), m_Values.end(),
                                 [&](const ShaderParameter& v) { return v.m_Name == d.m_Name; });
    if (!set) m_Values.push_back(d);
  }
}

// Erasing before appending leaves one value per name and moves it to the end of the order of
// application. The parameter must not refer to an element of m_Values, since the erase would move
// or destroy it; the callers here pass locals.
void Shader::Store(const ShaderParameter& parameter) {
  m_Values.erase(std::remove_if(m_Values.begin(), m_Values.end(),
                                [&](const ShaderParameter& v) { return v.m_Name == parameter.m_Name; }),
                 m_Values.end());
  m_Values.push_back(parameter);
}

void Shader::StoreParameter(const std::string& name, int32_t value) {
  ShaderParameter p;
  p.m_Name = name;
  p.m_Type = ShaderParameter::eType::Int;
  p.m_Value.i = value;
  Store(p);
}

void Shader::StoreParameter(const std::string& name, const float value[4]) {
  ShaderParameter p;
  p.m_Name = name;
  p.m_Type = ShaderParameter::eType::Float4;
  std::memcpy(p.m_Value.f, value, sizeof(float) * 4);
  Store(p);
}

void Shader::StoreParameter2(const std::string& name, const float value[2]) {
  ShaderParameter p;
  p.m_Name = name;
  p.m_Type = ShaderParameter::eType::Float2;
  p.m_Value.f[0] = value[0];
  p.m_Value.f[1] = value[1];
  Store(p);
}

void Shader::StoreParameter(const std::string& name, float value) {
  ShaderParameter p;
  p.m_Name = name;
  p.m_Type = ShaderParameter::eType::Float;
  p.m_Value.f[0] = value;
  Store(p);
}

void Shader::ApplyParameters(bool clear) {
  // A copy: a setter may store into the values while they are walked.
  const std::vector<ShaderParameter> values = m_Values;
  for (const ShaderParameter& p : values) {
    switch (p.m_Type) {
      case ShaderParameter::eType::Int: SetParameter(p.m_Name, p.m_Value.i); break;
      case ShaderParameter::eType::Float: SetParameter(p.m_Name, p.m_Value.f[0]); break;
      case ShaderParameter::eType::Float2: SetParameter2(p.m_Name, p.m_Value.f); break;
      case ShaderParameter::eType::Float4: SetParameter(p.m_Name, p.m_Value.f); break;
      default: break;
    }
  }
  // Clearing comes after the walk, so it also drops whatever the setters stored meanwhile. Without
  // clear, the same values, merged defaults included, are sent again next time.
  if (clear) m_Values.clear();
}
