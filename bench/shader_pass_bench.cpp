// A two-pass shader package over a 1366 x 768 frame, each frame: the scene is
// drawn into the first screen copy, the passes run through the two copies in
// turn and the result lands on the back buffer. Beside it, the same passes
// with plain GL in this process: two framebuffers, the same fragment programs,
// the same clears and draws. Argument 1: the frame ends in a present;
// argument 0: it ends when the GPU has finished it. Needs a display (run under
// xvfb-run).

#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/gl_bench_support.h"
#include "engine/render/shader.h"

namespace {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;

// The two passes: a tint, then the colours turned inside out.
const char* const kTint = R"(#version 330 core
in vec2 vUv0;
uniform sampler2D uTexture0;
uniform vec4 tint;
out vec4 fragColor;
void main() { fragColor = texture(uTexture0, vUv0) * tint; }
)";
const char* const kInvert = R"(#version 330 core
in vec2 vUv0;
uniform sampler2D uTexture0;
out vec4 fragColor;
void main() { vec4 t = texture(uTexture0, vUv0); fragColor = vec4(1.0 - t.rgb, t.a); }
)";
const char* const kPackages = R"(ShaderPackages = {
  bench_two_pass = {
    [1] = { fragment = "tint", tint = { 1, 0.5, 0.25, 1 } },
    [2] = { fragment = "invert", tint = { 1, 0.5, 0.25, 1 } },
  },
}
)";

// The package file and its programs in a folder of their own, which becomes
// the working folder so the file system finds them on disk.
bool WriteShaderFolder() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kl3_shader_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "shaders");
  const std::pair<const char*, const char*> files[] = {
      {"shaderpackages.lua", kPackages}, {"tint.glsl", kTint}, {"invert.glsl", kInvert}};
  for (const auto& f : files) {
    std::ofstream out(dir / "shaders" / f.first, std::ios::binary);
    out << f.second;
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::current_path(dir, error);
  return !error;
}

// A full-screen scene quad with a colour per corner, placed as the quad builders place it.
void SceneQuad(Vertex2D v[6]) {
  const float l = -0.5f, t = -0.5f, r = float(kWidth) - 0.5f, b = float(kHeight) - 0.5f;
  v[0] = {l, b, 0, 1, 0xFF2040C0u, 0, 1};
  v[1] = {l, t, 0, 1, 0xFFC04020u, 0, 0};
  v[2] = {r, b, 0, 1, 0xFF20C040u, 1, 1};
  v[3] = {r, t, 0, 1, 0xFF808080u, 1, 0};
  v[4] = v[2];
  v[5] = v[1];
}

void BM_ShaderPackageTwoPass(benchmark::State& state) {
  if (!WriteShaderFolder()) {
    state.SkipWithError("no shader folder");
    return;
  }
  SDL_Window* window = nullptr;
  Dx9Graphics* graphics = glbench::StartDevice("kl3 shader bench", kWidth, kHeight, &window);
  if (!graphics) {
    state.SkipWithError("no device");
    return;
  }
  graphics->LoadShaderPackages();
  std::unique_ptr<Shader> shader(graphics->FindShaderPackage("bench_two_pass"));
  if (!shader) {
    state.SkipWithError("no shader package");
    Graphics::Shutdown();
    return;
  }
  Vertex2D quad[6];
  for (auto _ : state) {
    graphics->BeginScene();
    graphics->SetDefaultRenderStates();
    graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
    shader->Begin();
    SceneQuad(quad);  // the device moves the vertices' depth, so each frame starts afresh
    graphics->DrawVertex2D(quad, 6, 3);
    shader->End();
    graphics->EndScene();
    if (state.range(0)) graphics->Present();
    else glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  shader.reset();
  Graphics::Shutdown();
  SDL_DestroyWindow(window);
}
BENCHMARK(BM_ShaderPackageTwoPass)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain side's vertex program: pixel positions with the half-pixel move
// the device makes, rows top first.
const char* const kPlainVertex = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv0;
uniform vec2 uSize;
out vec4 vColor;
out vec2 vUv0;
void main() {
  vec2 ndc = (aPosition.xy + 0.5) / uSize * 2.0 - 1.0;
  gl_Position = vec4(ndc, 0.0, 1.0);
  vColor = aColor;
  vUv0 = aUv0;
}
)";
const char* const kColourFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
const char* const kCopyFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv0;
uniform sampler2D uTexture0;
out vec4 fragColor;
void main() { fragColor = texture(uTexture0, vUv0) * vColor; }
)";

GLuint Program(const char* fragment) {
  auto compile = [](GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
  };
  const GLuint vs = compile(GL_VERTEX_SHADER, kPlainVertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  glUseProgram(p);
  glUniform2f(glGetUniformLocation(p, "uSize"), float(kWidth), float(kHeight));
  glUniform1i(glGetUniformLocation(p, "uTexture0"), 0);
  return p;
}

void BM_PlainGLTwoPass(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display");
    return;
  }
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("kl3 plain shader bench", 0, 0, kWidth, kHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    state.SkipWithError("no GL context");
    if (window) SDL_DestroyWindow(window);
    return;
  }
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(0);
  const GLuint colour = Program(kColourFragment), copy = Program(kCopyFragment);
  const GLuint tint = Program(kTint), invert = Program(kInvert);
  glUseProgram(tint);
  glUniform4f(glGetUniformLocation(tint, "tint"), 1.0f, 0.5f, 0.25f, 1.0f);

  GLuint textures[2] = {}, framebuffers[2] = {};
  glGenTextures(2, textures);
  glGenFramebuffers(2, framebuffers);
  for (int i = 0; i < 2; ++i) {
    glBindTexture(GL_TEXTURE_2D, textures[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[i], 0);
  }
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<void*>(16));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(20));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, kWidth, kHeight);
  glActiveTexture(GL_TEXTURE0);

  Vertex2D scene[6], white[6];
  SceneQuad(scene);
  SceneQuad(white);
  for (Vertex2D& v : white) v.colour = 0xFFFFFFFFu;
  auto draw = [&](GLuint framebuffer, GLuint program, const Vertex2D* v) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glUseProgram(program);
    glBufferData(GL_ARRAY_BUFFER, 6 * sizeof(Vertex2D), v, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  };
  auto clear = [](GLuint framebuffer, float alpha) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClearColor(0, 0, 0, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  for (auto _ : state) {
    clear(0, 1.0f);
    clear(framebuffers[1], 0.0f);
    clear(framebuffers[0], 0.0f);
    draw(framebuffers[0], colour, scene);
    // Pass one: first copy into the second; pass two: back into the first.
    clear(framebuffers[1], 0.0f);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    draw(framebuffers[1], tint, white);
    clear(framebuffers[0], 0.0f);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    draw(framebuffers[0], invert, white);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    draw(0, copy, white);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (state.range(0)) SDL_GL_SwapWindow(window);
    else glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteFramebuffers(2, framebuffers);
  glDeleteTextures(2, textures);
  for (GLuint p : {colour, copy, tint, invert}) glDeleteProgram(p);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}
BENCHMARK(BM_PlainGLTwoPass)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
