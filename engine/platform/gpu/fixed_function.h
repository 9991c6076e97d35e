#pragma once
// The GL programs that stand in for the fixed-function pipeline: a vertex
// stage for pre-transformed or transformed vertices, and a fragment stage that
// evaluates the two texture stages and the alpha test. A program is written
// out for each configuration in use and kept: a software rasteriser runs every
// branch of a program that decides at run time, which costs far more than
// switching programs when the states change.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace gpu {

// A shader of that kind (a GL shader-type value) compiled in the current
// context, or 0, logged with what it is for.
uint32_t CompileShader(uint32_t kind, const char* source, const char* what);
// The two stages linked into a program (they stay for the caller to delete), or 0, logged.
uint32_t LinkProgram(uint32_t vertexShader, uint32_t fragmentShader, const char* what);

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

  // Everything the programs read.
  struct State {
    Stage stages[2];
    uint32_t textureFactor = 0xFFFFFFFFu;
    bool alphaTest = false;
    uint32_t alphaFunc = 8;
    uint32_t alphaRef = 0;
    bool pretransformed = true;
    // Textures the first stage chooses between by the vertex's slot (a batched draw).
    uint32_t slots = 1;
    float viewport[4] = {0, 0, 1, 1};  // x, y, width, height in pixels
    float worldViewProj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  };

  FixedFunction() = default;
  FixedFunction(const FixedFunction&) = delete;
  FixedFunction& operator=(const FixedFunction&) = delete;

  // Deletes the GL objects while their context is still current.
  void Release();
  // Makes the program for this state current and sends what it lacks.
  void Apply(const State& state);
  // Another program was made current behind our back: the next Apply binds again.
  void Unbind() { m_CurrentKey = {~0ull, ~0ull}; }

  // Someone else made a program current; the next Apply makes ours current again.
  void Forget() { m_Current = nullptr; }
  // The vertex stage of pre-transformed draws, for programs linked elsewhere;
  // 0 (logged) when the driver refuses it.
  uint32_t GetScreenVertexShader() { return VertexShader(true); }
  // What has been compiled so far: programs, and vertex stages (of two).
  size_t ProgramCount() const { return m_Programs.size(); }
  uint32_t VertexShaderCount() const { return (m_ScreenVertexShader ? 1u : 0u) + (m_WorldVertexShader ? 1u : 0u); }

  // The fragment source for one stage configuration.
  static std::string FragmentSource(const State& state);

 private:
  using Key = std::pair<uint64_t, uint64_t>;
  struct Program {
    uint32_t name = 0;
    int32_t textureFactor = -1;
    int32_t alphaRef = -1;
    int32_t viewport = -1;
    int32_t worldViewProj = -1;
    State sent;
    bool hasSent = false;
  };

  static Key KeyOf(const State& state);
  // Each stage and program is compiled the first time a draw needs it: the
  // driver's compiler is slow, and a device is made before the first frame
  // knows which ones it draws with.
  uint32_t VertexShader(bool pretransformed);
  Program* Find(const State& state);
  void Send(Program& program, const State& state);

  uint32_t m_ScreenVertexShader = 0;
  uint32_t m_WorldVertexShader = 0;
  std::map<Key, Program> m_Programs;
  Key m_CurrentKey{~0ull, ~0ull};
  Program* m_Current = nullptr;
};

}  // namespace gpu
