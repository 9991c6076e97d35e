#pragma once
// The device's shader packages: one to three pixel passes each. One pass
// shades the drawing directly; several draw into the first screen copy and,
// at End, run the passes through the two copies in turn and put the result
// back onto the target that was current at Begin.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/shader.h"

namespace gpu {
class PixelShader;
class Surface;
}  // namespace gpu

class Dx9Graphics;

// A pass program of the packages: its file's text, read with the packages and
// compiled the first time a package draws with it. Most packages never draw in
// a session, and every compile costs the driver time and memory.
struct ShaderProgram {
  std::string m_Path;
  std::string m_Source;
  std::unique_ptr<gpu::PixelShader> m_Compiled;
  bool m_Tried = false;  // compiled, or refused by the driver: never tried again
};

class DX9Shader : public Shader {
 public:
  static constexpr int32_t kMaxPasses = 3;

  explicit DX9Shader(Dx9Graphics* graphics);
  ~DX9Shader() override;

  // A first pass, and no pass the driver refused when the package first drew.
  bool IsValid() override;
  void SetParameter(const std::string& name, int32_t value) override;
  void SetParameter(const std::string& name, const float value[4]) override;
  void SetParameter2(const std::string& name, const float value[2]) override;
  void SetParameter(const std::string& name, float value) override;
  bool Begin() override;
  void End() override;
  Shader* Clone() override;
  std::string GetName() override { return m_Name; }

  // Pass index 0..2; false (nothing set) outside that.
  bool SetPass(int32_t index, ShaderProgram* program);
  ShaderProgram* GetPass(int32_t index) const;
  void SetName(const std::string& name) { m_Name = name; }
  int32_t GetPassCount() const { return m_PassCount; }
  bool IsActive() const { return m_Active; }

  // The shader between Begin and End, and the same when it has one pass.
  static DX9Shader* s_Current;
  static DX9Shader* s_CurrentSinglePass;
  // Gives every clone the pass programs of its package again, after the
  // packages were loaded anew.
  static void ReloadShader(Dx9Graphics* graphics);
  static const std::vector<DX9Shader*>& Clones();

 private:
  enum class eValue { Int, Float, Float2, Float4 };
  // Stores, or sets at once on the pass being drawn; see SetParameter.
  bool ShouldStore() const;
  void SetNow(const std::string& name, eValue kind, const float* floats, int32_t integer);

  Dx9Graphics* m_Graphics;
  int32_t m_PassCount = 0;
  int32_t m_CurrentPass = 0;
  bool m_Active = false;
  bool m_Sending = false;  // End is handing the values to a pass
  std::string m_Name;
  gpu::Surface* m_SavedTarget = nullptr;
  // The pass's program compiled, null when it has none.
  gpu::PixelShader* Program(int32_t index) const;

  ShaderProgram* m_Passes[kMaxPasses] = {};
  DX9Shader* m_Previous = nullptr;
};
