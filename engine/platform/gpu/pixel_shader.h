#pragma once
// A pixel program of the content: a GLSL fragment stage linked with the
// device's screen vertex stage, so it reads what every 2-D draw hands on
// (vColor, vUv0, vUv1) and samples the two stages as uTexture0 and uTexture1.
// Parameters are the program's uniforms, found and set by name.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/gpu/device_resources.h"

namespace gpu {

// The uniform through which a pixel program reads its window position.
inline constexpr const char* kRowFlipUniform = "kl3RowFlip";
// The fragment source with every gl_FragCoord read through kRowFlipUniform
// (row offset, row step), so that a program counts rows from the top in the
// window, whose rows run bottom first, as in our own targets. Line numbers in
// the driver's messages stay those of the source.
std::string UprightFragCoords(const std::string& source);

class PixelShader : public Resource {
 public:
  struct eConstantType {
    enum Val : uint32_t { Int, Float, Float2, Float3, Float4, Sampler, Other };
  };
  struct Constant {
    std::string m_Name;
    uint32_t m_Type = eConstantType::Other;
    int32_t m_Location = -1;
  };

  ~PixelShader() override;

  // The program's parameters, samplers included, in the driver's order.
  const std::vector<Constant>& GetConstants() const { return m_Constants; }
  // A handle for the Set calls, -1 when the program has no such parameter.
  int32_t GetConstantByName(const std::string& name) const;
  // InvalidCall when the handle's parameter is of another kind: an integer
  // goes to an integer or float parameter, a float to a float, a vector to a
  // vector (its first components) or a float (its first one).
  int32_t SetInt(int32_t handle, int32_t value);
  int32_t SetFloat(int32_t handle, float value);
  int32_t SetVector(int32_t handle, const float value[4]);

 private:
  friend class Device;
  PixelShader(Device* device, uint32_t program);

  uint32_t m_Program = 0;
  int32_t m_Viewport = -1;
  int32_t m_RowFlip = -1;
  std::vector<Constant> m_Constants;
};

}  // namespace gpu
