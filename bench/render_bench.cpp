// 100,000 screen-space vertices a frame in 500 draws: through the device's
// DrawVertex2D, and the same vertices uploaded and drawn with plain GL calls
// in this process, under the same driver. Argument 1: the frame ends in a
// present (the device also keeps its frame copy and shows its back buffer);
// argument 0: the frame ends when the GPU has finished drawing it.
// Needs a display (run under xvfb-run).

#include <benchmark/benchmark.h>

// Must come before the GL header, which declares the functions called directly below only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/system/toolkit_window.h"
#include "engine/render/dx9/dx9_graphics.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kCalls = 500;
constexpr int kPerCall = 200;

// Small quads over the screen, so the frame is spent on vertices, not on filling.
std::vector<Vertex2D> MakeVertices() {
  // Six vertices make a quad of two triangles, corners 0 to 2 and 3 to 5. Quad 100 starts at x =
  // 3700 % 1020 = 640 and y = 1100 % 764 = 336; the moduli leave room for the 4-pixel edge, so no
  // quad crosses the screen's border.
  std::vector<Vertex2D> v(size_t(kCalls) * kPerCall);
  for (size_t i = 0; i < v.size(); ++i) {
    const size_t quad = i / 6, corner = i % 6;
    const float x = float((quad * 37) % (kWidth - 4)), y = float((quad * 11) % (kHeight - 4));
    const float dx = (corner == 2 || corner == 3 || corner == 4) ? 4.0f : 0.0f;
    const float dy = (corner == 0 || corner == 2 || corner == 4) ? 4.0f : 0.0f;
    // The half pixel taken off here is added back by the plain vertex shader. The top byte 0xC0 is
    // an alpha of about 0.75, so blending has real work to do, and the multiplication scatters the
    // lower 24 colour bits from quad to quad.
    v[i] = {x + dx - 0.5f, y + dy - 0.5f, 0.0f, 1.0f, 0xC0000000u | uint32_t(quad * 2654435761u & 0xFFFFFF), 0, 0};
  }
  return v;
}

// An unset DISPLAY and an empty one both count as no display.
bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

SDL_Window* NewWindow() {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  return SDL_CreateWindow("kl3 render bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

void BM_DrawVertex2D(benchmark::State& state) {
  if (!HasDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  SDL_Window* window = NewWindow();
  auto graphics = std::make_unique<Dx9Graphics>();
  graphics->SetWindow(platform::FromToolkitWindow(window));
  if (!graphics->Init() || !graphics->InitWindow(kWidth, kHeight, false)) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<Vertex2D> vertices = MakeVertices();
  for (auto _ : state) {
    graphics->BeginScene();
    graphics->SetDefaultRenderStates();
    graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
    for (int call = 0; call < kCalls; ++call) graphics->DrawVertex2D(&vertices[size_t(call) * kPerCall], kPerCall, 3);
    graphics->EndScene();
    // Both endings are inside the timed loop. glFinish blocks until the GPU has carried out the
    // commands issued so far; without it the loop would time little more than handing them over.
    if (state.range(0)) graphics->Present();
    else glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kCalls * kPerCall);
  // The device was set up on this window, so it is released before the window is destroyed.
  graphics->ReleaseDevice();
  graphics.reset();
  SDL_DestroyWindow(window);
}
// Wall-clock time is used because waiting for the GPU or the present takes little CPU time and
// would otherwise be missed.
BENCHMARK(BM_DrawVertex2D)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* kPlainVertex = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
uniform vec2 uSize;
out vec4 vColor;
void main() {
  vec2 ndc = (aPosition.xy + 0.5) / uSize * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
  vColor = aColor;
}
)";
const char* kPlainFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

GLuint Program() {
  auto compile = [](GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
  };
  GLuint p = glCreateProgram();
  glAttachShader(p, compile(GL_VERTEX_SHADER, kPlainVertex));
  glAttachShader(p, compile(GL_FRAGMENT_SHADER, kPlainFragment));
  glLinkProgram(p);
  return p;
}

void BM_PlainGL(benchmark::State& state) {
  if (!HasDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  SDL_Window* window = NewWindow();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    state.SkipWithError("no GL context");
    return;
  }
  SDL_GL_MakeCurrent(window, context);
  // No waiting for the display's refresh, which would otherwise cap the frame rate being measured.
  SDL_GL_SetSwapInterval(0);
  const GLuint program = Program();
  // glUniform2f writes to the program in use, so this has to come first. The value stays with the
  // program, so setting it once outside the loop is enough.
  glUseProgram(program);
  glUniform2f(glGetUniformLocation(program, "uSize"), float(kWidth), float(kHeight));
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  // The core profile needs a bound vertex array before attributes can be set, and each attribute
  // pointer remembers the buffer bound at that moment. The loop only refills that same buffer, so
  // the layout stays valid.
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), nullptr);
  glEnableVertexAttribArray(1);
  // The colour follows the four position floats, hence offset 16. Its 0xAARRGGBB value lies in
  // memory as B, G, R, A on a little-endian machine, which GL_BGRA reads back in the right order;
  // that format requires normalized bytes.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<void*>(16));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, kWidth, kHeight);
  std::vector<Vertex2D> vertices = MakeVertices();
  const GLsizeiptr bytes = kPerCall * GLsizeiptr(sizeof(Vertex2D));
  for (auto _ : state) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int call = 0; call < kCalls; ++call) {
      // Specifying the whole store anew lets the driver hand out fresh memory instead of waiting
      // for the previous draw to finish with the old one.
      glBufferData(GL_ARRAY_BUFFER, bytes, &vertices[size_t(call) * kPerCall], GL_STREAM_DRAW);
      // Rounded down to whole triangles: 200 / 3 * 3 = 198 vertices.
      glDrawArrays(GL_TRIANGLES, 0, kPerCall / 3 * 3);
    }
    if (state.range(0)) SDL_GL_SwapWindow(window);
    else glFinish();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kCalls * kPerCall);
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}
BENCHMARK(BM_PlainGL)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
