#pragma once
// A user's handle on a shader package: its own parameter values and the
// package's defaults, applied by name to the passes while it is drawn with.

#include <cstdint>
#include <string>
#include <vector>

namespace LuaPlus {
class LuaObject;
}

struct ShaderParameter {
  struct eType {
    enum Val : int32_t { Int = 0, Float = 1, Float2 = 2, Float4 = 4 };
  };
  std::string m_Name;
  int32_t m_Type = eType::Float;
  union {
    int32_t i;
    float f[4];
  } m_Value = {};
};

// How a parameter value of a definition table read: a number, or a table of
// 1, 2 or 4 numbers at 1..n, gives Read; another table is Invalid; any other
// kind of value is Other.
enum class eParameterRead { Read, Invalid, Other };
eParameterRead ReadShaderParameter(const LuaPlus::LuaObject& value, ShaderParameter* out);

class Shader {
 public:
  Shader() = default;
  virtual ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  virtual bool IsValid() = 0;
  virtual void SetParameter(const std::string& name, int32_t value) = 0;
  virtual void SetParameter(const std::string& name, const float value[4]) = 0;
  virtual void SetParameter2(const std::string& name, const float value[2]) = 0;
  virtual void SetParameter(const std::string& name, float value) = 0;
  // The first value of exactly that name when it has the asked-for type.
  virtual bool GetParameter(const std::string& name, int32_t* value);
  virtual bool GetParameter4(const std::string& name, float value[4]);
  virtual bool GetParameter2(const std::string& name, float value[2]);
  virtual bool GetParameter(const std::string& name, float* value);
  virtual bool Begin() = 0;
  virtual void End() = 0;
  // A new shader of the same package, owned by the caller.
  virtual Shader* Clone() = 0;
  virtual void SetTexelSize(float width, float height);
  virtual void AddParameters(const std::vector<ShaderParameter>& parameters, bool replace);
  virtual std::string GetName() { return std::string(); }
  virtual void ApplyDefaults();
  virtual void StoreParameter(const std::string& name, int32_t value);
  virtual void StoreParameter(const std::string& name, const float value[4]);
  virtual void StoreParameter2(const std::string& name, const float value[2]);
  virtual void StoreParameter(const std::string& name, float value);
  virtual void ApplyParameters(bool clear);

  const std::vector<ShaderParameter>& GetValues() const { return m_Values; }
  const std::vector<ShaderParameter>& GetDefaults() const { return m_Defaults; }

 protected:
  const ShaderParameter* FindValue(const std::string& name, int32_t type) const;
  void Store(const ShaderParameter& parameter);

  // Stored for the next application, then the defaults merged in.
  std::vector<ShaderParameter> m_Values;
  std::vector<ShaderParameter> m_Defaults;
};
