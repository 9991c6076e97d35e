#pragma once
// The one GL program that stands in for the fixed-function pipeline: a vertex
// stage for pre-transformed and transformed vertices and a fragment stage that
// evaluates two texture stages and the alpha test from uniforms.

#include <cstdint>

namespace gpu {

class FixedFunction {
 public:
  struct Stage {
    uint32_t colorOp = 0;
    uint32_t colorArg1 = 0;
    uint32_t colorArg2 = 0;
    uint32_t alphaOp = 0;
    uint32_t alphaArg1 = 0;
    uint32_t alphaArg2 = 0;
    uint32_t texCoordIndex = 0;
    bool hasTexture = false;
  };

  // Everything the program reads; Apply uploads only what differs from the last upload.
  struct State {
    Stage stages[2];
    uint32_t textureFactor = 0xFFFFFFFFu;
    bool alphaTest = false;
    uint32_t alphaFunc = 8;
    uint32_t alphaRef = 0;
    bool pretransformed = true;
    float viewport[4] = {0, 0, 1, 1};  // x, y, width, height in pixels
    float worldViewProj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  };

  FixedFunction() = default;
  FixedFunction(const FixedFunction&) = delete;
  FixedFunction& operator=(const FixedFunction&) = delete;

  // Compiles and links in the current context and makes the program current;
  // false (logged) when the driver refuses it.
  bool Build();
  // Forgets the GL names; the context that owned them is going away.
  void Drop();
  void Apply(const State& state);

 private:
  void Upload(const State& state, bool all);

  uint32_t m_Program = 0;
  int32_t m_ColorStage = -1;
  int32_t m_AlphaStage = -1;
  int32_t m_TexInfo = -1;
  int32_t m_TFactor = -1;
  int32_t m_AlphaTest = -1;
  int32_t m_Pretransformed = -1;
  int32_t m_Viewport = -1;
  int32_t m_WorldViewProj = -1;
  State m_Uploaded;
  bool m_HasUpload = false;
};

}  // namespace gpu
