/*
 * Implements a drawing device in the fixed-function manner on OpenGL 3.3 and SDL. Create makes the
 * context, ApplyPresentation the back buffer and SetDefaultState the states; Reset repeats the
 * last two. Setters store a value and pass it to GL or to m_ProgramState, which PrepareDraw
 * applies before a draw. Draws from caller memory may be held back, so FlushBatch has to run
 * before a state they depend on changes. The back buffer is an off-screen framebuffer or, while
 * m_Direct is set, the window itself, whose rows run the other way.
 */
#include "engine/platform/gpu/device.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/platform/gpu/api.h"
#include "engine/platform/gpu/gl.h"
#include "engine/platform/gpu/pixel_shader.h"
#include "engine/platform/system/heap_reuse.h"
#include "engine/platform/system/toolkit_window.h"
#include "engine/util/logger.h"

namespace gpu {
namespace {

// Scratch unit for texture uploads, so the two stage bindings are never disturbed.
constexpr GLenum kWorkUnit = GL_TEXTURE7;

// How GL stores a format, and the channel order and type of the texels handed to it.
struct GlFormat {
  GLenum internal;
  GLenum format;
  GLenum type;
};

// Also serves as the test for whether a format is supported: false leaves *out alone, and the
// create calls refuse the format.
bool ToGlFormat(uint32_t format, GlFormat* out) {
  switch (format) {
    case eFormat::A8R8G8B8: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV}; return true;
    // Stored with an alpha that stays one (see IgnoresAlpha), so copies to and
    // from the four-channel format are plain copies.
    case eFormat::X8R8G8B8: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV}; return true;
    case eFormat::R8G8B8: *out = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE}; return true;
    case eFormat::R5G6B5: *out = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
    case eFormat::X1R5G5B5:
    // Both share one storage; IgnoresAlpha tells them apart when a texture is set up and when a
    // draw writes its alpha.
    case eFormat::A1R5G5B5: *out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV}; return true;
    // Kept in four channels with the colour swizzled to zero, so draws into it
    // store their alpha and it samples as alpha alone.
    case eFormat::A8: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV}; return true;
    default: return false;
  }
}

// Formats whose alpha is unused: it reads as one, and draws never change it.
bool IgnoresAlpha(uint32_t format) { return format == eFormat::X8R8G8B8 || format == eFormat::X1R5G5B5; }

// One comes through the default, as does a value not listed.
GLenum BlendFactor(uint32_t value) {
  switch (value) {
    case eBlend::Zero: return GL_ZERO;
    case eBlend::SrcColor: return GL_SRC_COLOR;
    case eBlend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case eBlend::SrcAlpha: return GL_SRC_ALPHA;
    case eBlend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case eBlend::DestAlpha: return GL_DST_ALPHA;
    case eBlend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case eBlend::DestColor: return GL_DST_COLOR;
    case eBlend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
  }
}

GLenum CompareFunc(uint32_t value) {
  switch (value) {
    case eCmp::Never: return GL_NEVER;
    case eCmp::Less: return GL_LESS;
    case eCmp::Equal: return GL_EQUAL;
    case eCmp::LessEqual: return GL_LEQUAL;
    case eCmp::Greater: return GL_GREATER;
    case eCmp::NotEqual: return GL_NOTEQUAL;
    case eCmp::GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// The saturating steps stop at the ends of the range, while Incr and Decr wrap: from 255, IncrSat
// stays at 255 and Incr goes to 0.
GLenum StencilOperation(uint32_t value) {
  switch (value) {
    case eStencilOp::Zero: return GL_ZERO;
    case eStencilOp::Replace: return GL_REPLACE;
    case eStencilOp::IncrSat: return GL_INCR;
    case eStencilOp::DecrSat: return GL_DECR;
    case eStencilOp::Invert: return GL_INVERT;
    case eStencilOp::Incr: return GL_INCR_WRAP;
    case eStencilOp::Decr: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

GLenum AddressMode(uint32_t value) {
  switch (value) {
    case eAddress::Mirror: return GL_MIRRORED_REPEAT;
    case eAddress::Clamp: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
  }
}

// GL mode and vertex (or index) count of a primitive type; false for an unknown type.
bool PrimitiveShape(uint32_t type, uint32_t primitives, GLenum* mode, uint32_t* count) {
  // Ten primitives take 20 vertices as a line list, 11 as a line strip, 30 as a triangle list and
  // 12 as a triangle strip or fan. An unknown type leaves both results unset.
  switch (type) {
    case ePrimitive::PointList: *mode = GL_POINTS; *count = primitives; return true;
    case ePrimitive::LineList: *mode = GL_LINES; *count = primitives * 2; return true;
    case ePrimitive::LineStrip: *mode = GL_LINE_STRIP; *count = primitives + 1; return true;
    case ePrimitive::TriangleList: *mode = GL_TRIANGLES; *count = primitives * 3; return true;
    case ePrimitive::TriangleStrip: *mode = GL_TRIANGLE_STRIP; *count = primitives + 2; return true;
    case ePrimitive::TriangleFan: *mode = GL_TRIANGLE_FAN; *count = primitives + 2; return true;
    default: return false;
  }
}

// The matrices are stored row by row, and out is a times b. It is written while the inputs are
// still being read, so out must not be a or b.
void Multiply(const float* a, const float* b, float* out) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[r * 4 + k] * b[k * 4 + c];
      out[r * 4 + c] = sum;
    }
  }
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The flip into the window: one triangle over the whole window samples the
// back buffer with its rows turned over (ours run top first, the window's
// bottom first). Built with the off-screen colour, so no frame compiles it.
const char* kFlipVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = vec2(p.x + 1.0, 1.0 - p.y) * 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// At the window's bottom edge, y = -1, the vertex shader gives a vUv.y of 1, and at the top edge
// 0, so the back buffer's last row lands at the bottom.
const char* kFlipFragment = R"(#version 330 core
uniform sampler2D uFrame;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uFrame, vUv); }
)";

}  // namespace

// A context passed in becomes the device's own: the destructor deletes it just like one made here.
// Calls that follow need an Ok result, since an early return leaves the later objects unmade.
int32_t Device::Create(platform::NativeWindow* window, const PresentParams& params, void* context) {
  platform::KeepFreedHeapForReuse();
  // The link is shared and can outlive the device, whose destructor sets the pointer in it to
  // null.
  m_Link = std::make_shared<DeviceLink>();
  m_Link->device = this;
  m_Window = window;
  m_Context = context ? context : CreateContext(window);
  if (!m_Context) {
    KL3_LOG(MSG_ERROR, "Unable to create a GL 3.3 context: ", SDL_GetError());
    return eResult::NotAvailable;
  }
  // The fixed-function programs are compiled when a draw first needs them.
  if (!MakeCurrent()) return eResult::NotAvailable;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_MaxTextureSize);
  glGenSamplers(2, m_SamplerNames);
  // A sampler object overrides the filter and wrap settings of the texture on its unit, so
  // ApplySampler need not touch the textures.
  for (uint32_t stage = 0; stage < 2; ++stage) glBindSampler(stage, m_SamplerNames[stage]);
  glGenVertexArrays(1, &m_TransientArray);
  glGenBuffers(1, &m_TransientVertices);
  glGenBuffers(1, &m_TransientIndices);
  // Vertices without a colour are white, without texture coordinates at the origin.
  glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
  // These constants are used where ConfigureLayout switches an attribute's array off. They belong
  // to the context, not to a vertex array, so setting them once is enough.
  glVertexAttrib4f(2, 0.0f, 0.0f, 0.0f, 1.0f);
  glVertexAttrib4f(3, 0.0f, 0.0f, 0.0f, 1.0f);
  // The scissor stays on and follows the viewport, because a clear ignores the viewport but obeys
  // the scissor. Code that switches it off for a whole-buffer step has to switch it on again.
  glEnable(GL_SCISSOR_TEST);
  // Rows are stored top first, which turns screen-clockwise into GL's clockwise.
  glFrontFace(GL_CW);
  {
    GLint major = 0, minor = 0, count = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // glClipControl is part of GL from 4.5 on; for an older context the loop below looks for the
    // extension and stops at the first match.
    m_ClipControl = major > 4 || (major == 4 && minor >= 5);
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count && !m_ClipControl; ++i) {
      const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
      m_ClipControl = name && std::string_view(name) == "GL_ARB_clip_control";
    }
  }
  // Drawing straight into the window needs its rows counted from the top.
  m_WindowKeepsFrame = m_ClipControl && ProbeWindowKeepsFrame();
  // Has to come after the probe: the choice between window and off-screen drawing reads its
  // result, and the swap interval the probe set to 0 is replaced here.
  const int32_t result = ApplyPresentation(params);
  if (result != eResult::Ok) return result;
  SetDefaultState();
  if (const char* marker = std::getenv("KL3_FIRST_PRESENT_FILE")) m_FirstPresentFile = marker;
  return eResult::Ok;
}

namespace {

// One line, "first_present <steady-clock nanoseconds>", which a start-up
// benchmark compares with the time it started the program.
void WriteFirstPresentMarker(const std::string& path) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // Opened for appending, so an earlier run's line stays. A file that cannot be opened is passed
  // over without a message.
  if (std::FILE* f = std::fopen(path.c_str(), "a")) {
    std::fprintf(f, "first_present %lld\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fclose(f);
  }
}

}  // namespace

Device::~Device() {
  m_Batch.Clear();  // nothing is drawn while the device goes
  // Without a link Create never ran, and there is nothing to release.
  if (!m_Link) return;
  // GL names can be deleted only while their context is current, which is why the context itself
  // goes last.
  if (m_Context && MakeCurrent()) {
    ReleaseBackBuffer();
    glDeleteSamplers(2, m_SamplerNames);
    glDeleteVertexArrays(1, &m_TransientArray);
    glDeleteBuffers(1, &m_TransientVertices);
    glDeleteBuffers(1, &m_TransientIndices);
    m_Program.Release();
    glDeleteProgram(m_FlipProgram);
    glDeleteVertexArrays(1, &m_FlipArray);
    glDeleteSamplers(1, &m_FlipSampler);
  }
  m_BackBuffer.reset();
  // Whatever still holds the link finds no device from here on.
  m_Link->device = nullptr;
  SDL_Window* window = platform::ToolkitWindow(m_Window);
  if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) SDL_SetWindowFullscreen(window, 0);
  if (m_Context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
}

// Costs next to nothing when the context is current already. TestCooperativeLevel, Reset and
// Present take a false result as the loss of the device.
bool Device::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() == m_Context) return true;
  if (SDL_GL_MakeCurrent(platform::ToolkitWindow(m_Window), static_cast<SDL_GLContext>(m_Context)) == 0) return true;
  KL3_LOG(MSG_WARNING, "GL context cannot be made current: ", SDL_GetError());
  return false;
}

// Works on a copy, filling in a zero size from the window and an unknown format with X8R8G8B8.
// m_Params takes the copy only once the buffers are built.
int32_t Device::ApplyPresentation(const PresentParams& requested) {
  PresentParams params = requested;
  SDL_Window* window = platform::ToolkitWindow(m_Window);
  if (params.backBufferWidth == 0 || params.backBufferHeight == 0) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // At least 1, so a window without any area still gets a buffer that can be made.
    params.backBufferWidth = static_cast<uint32_t>(std::max(w, 1));
    params.backBufferHeight = static_cast<uint32_t>(std::max(h, 1));
  }
  if (params.backBufferFormat == eFormat::Unknown) params.backBufferFormat = eFormat::X8R8G8B8;
  if (!params.windowed) {
    SDL_DisplayMode mode = {};
    mode.format = params.backBufferFormat == eFormat::R5G6B5 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    mode.w = static_cast<int>(params.backBufferWidth);
    mode.h = static_cast<int>(params.backBufferHeight);
    mode.refresh_rate = static_cast<int>(params.fullScreenRefreshRate);
    // The mode comes first because entering full screen switches the display to the mode the
    // window then has.
    if (SDL_SetWindowDisplayMode(window, &mode) != 0 || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
      KL3_LOG(MSG_WARNING, "Unable to enter full screen: ", SDL_GetError());
      return eResult::NotAvailable;
    }
  } else if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(window, 0);
  }
  // One waits for the display's refresh; every other interval presents at once.
  SDL_GL_SetSwapInterval(params.presentationInterval == ePresentInterval::One ? 1 : 0);
  // Drawn straight into the window, a frame needs no off-screen colour.
  const bool direct = WindowFits(params.backBufferWidth, params.backBufferHeight, params.backBufferFormat);
  // When drawing goes straight into the window, the framebuffer is built without a colour texture;
  // LeaveWindow and Present add one through MakeColorBuffer when it is needed.
  if (!BuildBackBuffer(params.backBufferWidth, params.backBufferHeight, params.backBufferFormat,
                       params.enableAutoDepthStencil, !direct)) {
    return eResult::OutOfVideoMemory;
  }
  m_Params = params;
  m_Direct = direct;
  if (m_Direct) {
    // The window stands in for fresh storage: it starts as the off-screen buffer would.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A clear obeys the scissor and the colour mask, so both are opened for it. The mask comes
    // back with SetDefaultState, which Create and Reset run next.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
  }
  return eResult::Ok;
}

bool Device::ProbeWindowKeepsFrame() {
  SDL_Window* window = platform::ToolkitWindow(m_Window);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (w <= 0 || h <= 0) return false;
  // Two frames of their own near-black each: a window that hands back an
  // older or undefined buffer after a swap shows something else than the
  // frame just shown. The presentation interval is set right after.
  SDL_GL_SetSwapInterval(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  bool kept = true;
  // The second value catches a window that swaps two buffers in turn: after the second swap its
  // back buffer would show blue 1 where 2 is expected.
  for (uint8_t blue : {uint8_t{1}, uint8_t{2}}) {
    glClearColor(0.0f, 0.0f, float(blue) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    uint8_t corners[2][4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corners[0]);
    glReadPixels(w - 1, h - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corners[1]);
    // Two opposite corners stand for the frame. Alpha is not compared, since a window may have
    // none.
    for (const auto& c : corners) kept = kept && c[0] == 0 && c[1] == 0 && c[2] == blue;
  }
  glEnable(GL_SCISSOR_TEST);
  return kept;
}

// Present asks this after each swap, so a window that has changed size since is noticed before the
// next frame.
bool Device::CanDrawIntoWindow() {
  return m_BackBuffer && WindowFits(m_BackBuffer->m_Width, m_BackBuffer->m_Height, m_BackBuffer->m_Format);
}

bool Device::WindowFits(uint32_t width, uint32_t height, uint32_t format) {
  // The window takes the back buffer's place only if the probe succeeded and, below, if the sizes
  // agree, so one buffer pixel is one window pixel.
  if (!m_WindowKeepsFrame || format != eFormat::X8R8G8B8) return false;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(platform::ToolkitWindow(m_Window), &w, &h);
  return uint32_t(w) == width && uint32_t(h) == height;
}

void Device::ApplyViewportRect() {
  // In a window 600 rows high, a viewport at y 100 with height 200 starts at GL row 600 - 300 =
  // 300. Off screen the row is used as it stands.
  const Viewport& vp = m_Viewport;
  // The window's rows run bottom first.
  const GLint y = DrawsIntoWindow() ? GLint(m_BackBuffer->m_Height) - GLint(vp.y + vp.height) : GLint(vp.y);
  glViewport(GLint(vp.x), y, GLsizei(vp.width), GLsizei(vp.height));
  glScissor(GLint(vp.x), y, GLsizei(vp.width), GLsizei(vp.height));
}

// For a change of m_Direct, where the target stays the same surface but its framebuffer does not.
// Binding, origin and viewport all depend on which of the two is in use.
void Device::RebindTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, m_Target ? FramebufferOf(m_Target) : 0);
  // Turning the rows over turns the winding over too.
  ApplyOrigin();
  ApplyViewportRect();
  // The mask depends on the target too: a format without alpha keeps its alpha channel from being
  // written.
  ApplyRenderState(eRenderState::ColorWriteEnable);
}

void Device::ApplyOrigin() {
  const bool window = DrawsIntoWindow();
  // Nothing to do while the origin is right. m_Direct can be set only where Create found clip
  // control.
  if (window == m_UpperLeft) return;
  // The window's rows run bottom first: counted from the top there, a frame
  // lands upright and each edge falls on the same pixels as in our targets.
  glClipControl(window ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  m_UpperLeft = window;
}

// Moves a frame begun in the window to the off-screen buffer, for a draw that tests depth or
// stencil: those are attached there, and the window's framebuffer cannot use them.
void Device::LeaveWindow() {
  // Cleared first, since FramebufferOf answers 0 for the back buffer while it is set.
  m_Direct = false;
  MakeColorBuffer();
  const GLint w = GLint(m_BackBuffer->m_Width), h = GLint(m_BackBuffer->m_Height);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_BackBuffer->m_Framebuffer);
  // The destination's rows run from h down to 0, so the window's bottom row becomes the last row
  // of the buffer.
  glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glEnable(GL_SCISSOR_TEST);
  // The blit left separate read and draw bindings; this binds the target for both again and sets
  // the origin, viewport and mask for its new framebuffer.
  RebindTarget();
}

// Makes the back buffer's surface and framebuffer, with the colour texture only if colour is true.
// Success leaves it as m_Target; failure leaves no back buffer at all.
bool Device::BuildBackBuffer(uint32_t width, uint32_t height, uint32_t format, bool depthStencil, bool colour) {
  GlFormat gl;
  if (!ToGlFormat(format, &gl)) return false;
  // A reset to the same buffers keeps their storage: fresh storage is paged in
  // and zeroed by the driver, which costs a start-up (that resets once) several
  // milliseconds. Cleared to zero instead, so it holds what fresh storage would.
  const bool same = m_BackBuffer && m_BackBuffer->m_Width == width && m_BackBuffer->m_Height == height &&
                    m_BackBuffer->m_Format == format && m_HasDepthStencil == depthStencil;
  if (same) {
    // The target must not go on pointing at the surface freed on the next line. The colour texture
    // and the depth storage are members of the device and survive it.
    if (m_Target == m_BackBuffer.get()) m_Target = nullptr;
    m_BackBuffer.reset();
  } else {
    ReleaseBackBuffer();
  }
  m_BackBuffer.reset(new Surface(this, ePool::Default, width, height, format, true));
  BackBufferWritten();
  // Depth and stencil get storage from the first draw that tests them (see
  // ProvideDepthStencil); until then they hold what fresh storage would.
  m_HasDepthStencil = depthStencil;
  // Zero matches what the clear below writes into storage that is kept.
  m_PendingDepth = 0.0f;
  m_PendingStencil = 0;
  glGenFramebuffers(1, &m_BackBuffer->m_Framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_BackBuffer->m_Framebuffer);
  // A texture kept from before is used again, and is attached even if colour is false.
  if (colour && !m_ColorBuffer) m_ColorBuffer = NewColorTexture();
  AttachColorBuffer();
  if (m_DepthStencil) AttachDepthStencil(m_BackBuffer.get());
  // A framebuffer without any storage yet is not complete, nor needed before it gets some.
  if ((m_ColorBuffer || m_DepthStencil) && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    KL3_LOG(MSG_ERROR, "The back buffer of ", width, " x ", height, " cannot be rendered to");
    ReleaseBackBuffer();
    return false;
  }
  // Opens the scissor and the write masks so the clear reaches the whole of the kept storage. The
  // masks stay open until SetDefaultState applies the states.
  if (same) {
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFFu);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(0.0);
    glClearStencil(0);
    // Only buffers that exist are cleared; depth and stencil not made yet are covered by the
    // pending values.
    const GLbitfield bits = (m_ColorBuffer ? GL_COLOR_BUFFER_BIT : 0u) |
                            (m_DepthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0u);
    if (bits) glClear(bits);
    glEnable(GL_SCISSOR_TEST);
  }
  m_Target = m_BackBuffer.get();
  return true;
}

// Gives 0 without a back buffer or for an unknown format. The texture's contents are undefined
// until something is drawn or cleared.
uint32_t Device::NewColorTexture() {
  GlFormat gl;
  if (!m_BackBuffer || !ToGlFormat(m_BackBuffer->m_Format, &gl)) return 0;
  // Presenting the off-screen buffer draws it into the window: its program is
  // built with it, so no frame after compiles anything for that.
  if (!m_FlipProgram && !BuildFlip()) KL3_LOG(MSG_ERROR, "The back buffer cannot be drawn into the window");
  // A texture rather than a renderbuffer, so the flip can sample it.
  GLuint name = 0;
  glGenTextures(1, &name);
  // The work unit keeps the textures bound for the two stages in place.
  glActiveTexture(kWorkUnit);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(gl.internal), GLsizei(m_BackBuffer->m_Width), GLsizei(m_BackBuffer->m_Height),
               0, gl.format, gl.type, nullptr);
  // There is one level only; without this limit a mipmapping filter would find the texture
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

// Works on the framebuffer that is bound, so the caller binds the back buffer's first. With no
// colour texture this detaches the colour.
void Device::AttachColorBuffer() {
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_ColorBuffer, 0);
  // Depth and stencil alone make a complete framebuffer only while it names no colour.
  const GLenum buffer = m_ColorBuffer ? GL_COLOR_ATTACHMENT0 : GL_NONE;
  glDrawBuffer(buffer);
  glReadBuffer(buffer);
}

// Does nothing if the texture exists. Attaching needs the back buffer's framebuffer bound, so the
// current target is bound again at the end.
void Device::MakeColorBuffer() {
  if (m_ColorBuffer || !m_BackBuffer) return;
  m_ColorBuffer = NewColorTexture();
  glBindFramebuffer(GL_FRAMEBUFFER, m_BackBuffer->m_Framebuffer);
  AttachColorBuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, m_Target ? FramebufferOf(m_Target) : 0);
}

// Frees the surface and the storage behind it; clearing the names lets a later build see that
// nothing is kept.
void Device::ReleaseBackBuffer() {
  if (m_Target == m_BackBuffer.get()) m_Target = nullptr;
  m_BackBuffer.reset();
  if (m_ColorBuffer) glDeleteTextures(1, &m_ColorBuffer);
  if (m_DepthStencil) glDeleteRenderbuffers(1, &m_DepthStencil);
  m_ColorBuffer = m_DepthStencil = 0;
  m_HasDepthStencil = false;
}

// Leaves the surface's framebuffer bound, so callers bind the current target again where it may be
// another one.
void Device::AttachDepthStencil(Surface* surface) {
  uint32_t depth = m_DepthStencil;
  // A target no larger than the back buffer shares its depth and stencil, a larger one gets its
  // own: beside an 800 x 600 back buffer, 512 x 512 shares, but 1024 x 512 does not, because its
  // width is greater.
  if (surface != m_BackBuffer.get() &&
      (surface->m_Width > m_BackBuffer->m_Width || surface->m_Height > m_BackBuffer->m_Height)) {
    if (!surface->m_DepthStencil) {
      glGenRenderbuffers(1, &surface->m_DepthStencil);
      glBindRenderbuffer(GL_RENDERBUFFER, surface->m_DepthStencil);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(surface->m_Width), GLsizei(surface->m_Height));
    }
    depth = surface->m_DepthStencil;
  }
  // The flag set below keeps ProvideDepthStencil from doing this again for the surface.
  glBindFramebuffer(GL_FRAMEBUFFER, surface->m_Framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  surface->m_DepthAttached = true;
}

// Runs before a draw that tests depth or stencil and before a clear of part of them. It returns at
// once when the target has them attached or the device was made without them.
void Device::ProvideDepthStencil(Surface* target) {
  if (!m_HasDepthStencil || !m_BackBuffer || !target || target->m_DepthAttached) return;
  if (!m_DepthStencil) {
    // A screen of depth and stencil is megabytes that a frame drawing without
    // them never touches.
    glGenRenderbuffers(1, &m_DepthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(m_BackBuffer->m_Width),
                          GLsizei(m_BackBuffer->m_Height));
    // Attached to the back buffer first, which leaves its framebuffer bound for the clear below.
    AttachDepthStencil(m_BackBuffer.get());
    // The values the clears so far left.
    glDisable(GL_SCISSOR_TEST);
    // The clear obeys the write masks, so they are opened here and taken back from the stored
    // states afterwards.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFFu);
    glClearDepth(m_PendingDepth);
    glClearStencil(GLint(m_PendingStencil));
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    ApplyRenderState(eRenderState::ZWriteEnable);
    ApplyStencil();
  }
  // A target other than the back buffer is served here. One without a framebuffer yet gets its
  // depth when FramebufferOf makes it.
  if (!target->m_DepthAttached && target->m_Framebuffer) AttachDepthStencil(target);
  glBindFramebuffer(GL_FRAMEBUFFER, m_Target ? FramebufferOf(m_Target) : 0);
}

// The state a new or reset device starts from.
void Device::SetDefaultState() {
  // Draws held back so far belong to the old states and have to go out before these are replaced.
  FlushBatch();
  const bool depth = m_HasDepthStencil;
  uint32_t* rs = m_RenderStates;
  // States not named below start at zero, which leaves blending, the alpha test and the stencil
  // test off.
  std::fill(rs, rs + eRenderState::Count, 0u);
  rs[eRenderState::ZEnable] = depth ? 1 : 0;
  rs[eRenderState::FillMode] = eFill::Solid;
  rs[eRenderState::ZWriteEnable] = 1;
  rs[eRenderState::SrcBlend] = eBlend::One;
  rs[eRenderState::DestBlend] = eBlend::Zero;
  rs[eRenderState::CullMode] = eCull::CCW;
  rs[eRenderState::ZFunc] = eCmp::LessEqual;
  rs[eRenderState::AlphaFunc] = eCmp::Always;
  rs[eRenderState::StencilFail] = eStencilOp::Keep;
  rs[eRenderState::StencilZFail] = eStencilOp::Keep;
  rs[eRenderState::StencilPass] = eStencilOp::Keep;
  rs[eRenderState::StencilFunc] = eCmp::Always;
  rs[eRenderState::StencilMask] = 0xFFFFFFFFu;
  rs[eRenderState::StencilWriteMask] = 0xFFFFFFFFu;
  rs[eRenderState::TextureFactor] = 0xFFFFFFFFu;
  rs[eRenderState::Clipping] = 1;
  rs[eRenderState::Lighting] = 1;
  rs[eRenderState::ColorWriteEnable] = 0xF;
  // All are applied whatever they were before, since building the back buffer changes GL's masks
  // without touching the stored values.
  for (int32_t s = 0; s < eRenderState::Count; ++s) ApplyRenderState(s);
  for (uint32_t stage = 0; stage < 2; ++stage) {
    uint32_t* ts = m_StageStates[stage];
    // Stage 0 multiplies the texture with the incoming colour; stage 1 starts disabled.
    ts[eTextureStageState::ColorOp] = stage == 0 ? eTexOp::Modulate : eTexOp::Disable;
    ts[eTextureStageState::ColorArg1] = eTexArg::Texture;
    ts[eTextureStageState::ColorArg2] = eTexArg::Current;
    ts[eTextureStageState::AlphaOp] = stage == 0 ? eTexOp::SelectArg1 : eTexOp::Disable;
    ts[eTextureStageState::AlphaArg1] = eTexArg::Texture;
    ts[eTextureStageState::AlphaArg2] = eTexArg::Current;
    ts[eTextureStageState::TexCoordIndex] = stage;
    ts[eTextureStageState::TextureTransformFlags] = 0;
    // The values are stored already; the call carries them on into m_ProgramState.
    for (int32_t k = 0; k < 8; ++k) SetTextureStageState(stage, k, ts[k]);
    uint32_t* ss = m_SamplerStates[stage];
    ss[eSamplerState::AddressU] = ss[eSamplerState::AddressV] = eAddress::Wrap;
    ss[eSamplerState::MagFilter] = ss[eSamplerState::MinFilter] = eTexFilter::Point;
    ss[eSamplerState::MipFilter] = eTexFilter::None;
    ApplySampler(stage);
    SetTexture(stage, nullptr);
  }
  for (auto& m : m_Transforms) std::memcpy(m, kIdentity, sizeof(kIdentity));
  // The product of the matrices is worked out again by the next draw that needs it.
  m_TransformsChanged = true;
  m_Fvf = 0;
  m_Stream = nullptr;
  m_Indices = nullptr;
  m_PixelShader = nullptr;
  // Set afresh, as a new context starts: the clip origin, and rings whose
  // storage is made again on the first draw.
  if (m_ClipControl) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  m_UpperLeft = false;
  m_VertexRing = Ring();
  m_IndexRing = Ring();
  // Comes last because it sets the origin, colour mask and full viewport for this target, starting
  // from the origin reset above.
  BindTarget(m_BackBuffer.get());
}

// Sends the stored value to GL and changes nothing stored. That makes it the way back as well:
// code that switches a GL state for its own use calls this to restore the caller's.
void Device::ApplyRenderState(int32_t state) {
  const uint32_t v = m_RenderStates[state];
  switch (state) {
    case eRenderState::ZEnable:
      // Depth is tested only if the device has a depth buffer, even while the state asks for it.
      // The stencil case does the same.
      if (v && m_HasDepthStencil) glEnable(GL_DEPTH_TEST);
      else glDisable(GL_DEPTH_TEST);
      break;
    case eRenderState::FillMode:
      glPolygonMode(GL_FRONT_AND_BACK, v == eFill::Point ? GL_POINT : v == eFill::Wireframe ? GL_LINE : GL_FILL);
      break;
    case eRenderState::ZWriteEnable: glDepthMask(v ? GL_TRUE : GL_FALSE); break;
    // GL takes both factors in one call, so a change of either sends the pair.
    case eRenderState::SrcBlend:
    case eRenderState::DestBlend:
      glBlendFunc(BlendFactor(m_RenderStates[eRenderState::SrcBlend]),
                  BlendFactor(m_RenderStates[eRenderState::DestBlend]));
      break;
    case eRenderState::CullMode:
      if (v == eCull::CW || v == eCull::CCW) {
        glEnable(GL_CULL_FACE);
        glCullFace(v == eCull::CW ? GL_BACK : GL_FRONT);
      } else {
        glDisable(GL_CULL_FACE);
      }
      break;
    case eRenderState::ZFunc: glDepthFunc(CompareFunc(v)); break;
    case eRenderState::AlphaBlendEnable:
      if (v) glEnable(GL_BLEND);
      else glDisable(GL_BLEND);
      break;
    case eRenderState::StencilEnable:
      if (v && m_HasDepthStencil) glEnable(GL_STENCIL_TEST);
      else glDisable(GL_STENCIL_TEST);
      break;
    case eRenderState::StencilFail:
    case eRenderState::StencilZFail:
    case eRenderState::StencilPass:
    case eRenderState::StencilFunc:
    case eRenderState::StencilRef:
    case eRenderState::StencilMask:
    case eRenderState::StencilWriteMask: ApplyStencil(); break;
    case eRenderState::ColorWriteEnable:
      // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha. On an X8R8G8B8 target 0xF still
      // leaves alpha unwritten, so it stays one.
      glColorMask((v & 1) != 0, (v & 2) != 0, (v & 4) != 0,
                  (v & 8) != 0 && !(m_Target && IgnoresAlpha(m_Target->m_Format)));
      break;
    // The core profile has no alpha test or texture factor, so these four go to the program with
    // the next draw.
    case eRenderState::AlphaTestEnable: m_ProgramState.alphaTest = v != 0; break;
    case eRenderState::AlphaRef: m_ProgramState.alphaRef = v; break;
    case eRenderState::AlphaFunc: m_ProgramState.alphaFunc = v; break;
    case eRenderState::TextureFactor: m_ProgramState.textureFactor = v; break;
    // Fog, lighting, clip planes, vertex blending and cylindrical wrapping are
    // only ever switched off by the callers: kept, nothing to apply.
    default: break;
  }
}

// GL groups the stencil settings into three calls, so a change of one state sends the lot.
void Device::ApplyStencil() {
  const uint32_t* rs = m_RenderStates;
  glStencilFunc(CompareFunc(rs[eRenderState::StencilFunc]), GLint(rs[eRenderState::StencilRef]),
                rs[eRenderState::StencilMask]);
  glStencilOp(StencilOperation(rs[eRenderState::StencilFail]), StencilOperation(rs[eRenderState::StencilZFail]),
              StencilOperation(rs[eRenderState::StencilPass]));
  glStencilMask(rs[eRenderState::StencilWriteMask]);
}

void Device::ApplySampler(uint32_t stage) {
  const uint32_t* ss = m_SamplerStates[stage];
  const GLuint s = m_SamplerNames[stage];
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GLint(AddressMode(ss[eSamplerState::AddressU])));
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GLint(AddressMode(ss[eSamplerState::AddressV])));
  const bool magLinear = ss[eSamplerState::MagFilter] == eTexFilter::Linear;
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
  const bool minLinear = ss[eSamplerState::MinFilter] == eTexFilter::Linear;
  // Without a mip filter only the level's own filter counts. The next two lines add the choice
  // between levels: a linear MinFilter with a point MipFilter becomes GL_LINEAR_MIPMAP_NEAREST.
  GLint min = minLinear ? GL_LINEAR : GL_NEAREST;
  if (ss[eSamplerState::MipFilter] == eTexFilter::Point) min = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (ss[eSamplerState::MipFilter] == eTexFilter::Linear) min = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, min);
}

// A context that cannot be made current marks the device as lost. Reset refuses that state;
// RaiseLoss(true) moves it on to NotReset, from which a Reset can succeed.
int32_t Device::TestCooperativeLevel() {
  if (!MakeCurrent()) m_Loss = eLoss::Lost;
  if (m_Loss == eLoss::Lost) return eResult::DeviceLost;
  if (m_Loss == eLoss::NotReset) return eResult::DeviceNotReset;
  return eResult::Ok;
}

void Device::RaiseLoss(bool canReset) {
  m_Loss = canReset ? eLoss::NotReset : eLoss::Lost;
  m_Batch.Clear();  // a lost device draws nothing
}

// Refused while the device is lost. On any other failure the state becomes NotReset, so draws do
// nothing until a later Reset succeeds.
int32_t Device::Reset(const PresentParams& params) {
  if (!MakeCurrent()) m_Loss = eLoss::Lost;
  if (m_Loss == eLoss::Lost) return eResult::DeviceLost;
  // Objects in the default pool have to be released by their owners before the buffers are
  // rebuilt.
  if (m_LiveDefaultObjects > 0) {
    KL3_LOG(MSG_WARNING, "Reset refused: ", m_LiveDefaultObjects, " default-pool objects are still alive");
    m_Loss = eLoss::NotReset;
    return eResult::InvalidCall;
  }
  m_InScene = false;
  const int32_t result = ApplyPresentation(params);
  if (result != eResult::Ok) {
    m_Loss = eLoss::NotReset;
    return result;
  }
  SetDefaultState();
  m_Loss = eLoss::None;
  return eResult::Ok;
}

int32_t Device::BeginScene() {
  // Scenes do not nest: a second begin before the end is refused. Draws are accepted only between
  // the two, which UsableForDrawing checks.
  if (m_InScene) return eResult::InvalidCall;
  MakeCurrent();
  m_InScene = true;
  return eResult::Ok;
}

int32_t Device::EndScene() {
  // Held-back draws go out before the scene closes, even if the call itself is then refused.
  FlushBatch();
  if (!m_InScene) return eResult::InvalidCall;
  m_InScene = false;
  return eResult::Ok;
}

// Shows the frame: held-back draws first, then the flip if the frame was drawn off screen, then
// the swap. Afterwards it decides where the next frame is drawn.
int32_t Device::Present() {
  FlushBatch();
  if (!MakeCurrent()) m_Loss = eLoss::Lost;
  // A device that is lost or waiting for a reset swaps nothing.
  if (m_Loss != eLoss::None) return eResult::DeviceLost;
  if (!m_BackBuffer) return eResult::InvalidCall;
  if (!m_Direct) FlipIntoWindow();
  SDL_GL_SwapWindow(platform::ToolkitWindow(m_Window));
  // Restarts the count of bytes streamed per frame, by which the rings are sized; their storage
  // and write position carry on.
  m_VertexRing.frameBytes = m_IndexRing.frameBytes = 0;
  m_BackBufferPresented = true;
  // The window, which this frame reached, still holds it; the off-screen
  // buffer holds it only when the frame was drawn there.
  const bool direct = CanDrawIntoWindow();
  // Changes when the window stops matching the back buffer's size or matches it again, for example
  // after the user resizes it.
  if (direct != m_Direct) {
    if (!direct) m_BackBufferPresented = false;
    m_Direct = direct;
    // The texture has to exist before the target is bound again, since the back buffer's
    // framebuffer would have no colour to draw into.
    if (!direct) MakeColorBuffer();
    if (m_Target == m_BackBuffer.get()) RebindTarget();
  }
  if (!m_FirstPresentFile.empty()) {
    WriteFirstPresentMarker(m_FirstPresentFile);
    // Emptying the name limits the marker to the first frame that gets here.
    m_FirstPresentFile.clear();
  }
  return eResult::Ok;
}

// A failure leaves m_FlipProgram at 0, so the next colour texture made tries again.
bool Device::BuildFlip() {
  const uint32_t vs = CompileShader(GL_VERTEX_SHADER, kFlipVertex, "flip");
  const uint32_t fs = vs ? CompileShader(GL_FRAGMENT_SHADER, kFlipFragment, "flip") : 0;
  if (fs) m_FlipProgram = LinkProgram(vs, fs, "flip");
  // The linked program no longer needs the shader objects, and on failure they must not be left
  // behind.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!m_FlipProgram) return false;
  glUseProgram(m_FlipProgram);
  // The setting stays with the program, so it is made once: unit 7, the index of kWorkUnit.
  glUniform1i(glGetUniformLocation(m_FlipProgram, "uFrame"), GLint(kWorkUnit - GL_TEXTURE0));
  // glUseProgram went past m_Program, so it has to be told that its own program is no longer the
  // one in use.
  m_Program.Unbind();
  // The core profile draws nothing without a vertex array bound, even though this triangle reads
  // no attributes.
  glGenVertexArrays(1, &m_FlipArray);
  glGenSamplers(1, &m_FlipSampler);
  glSamplerParameteri(m_FlipSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(m_FlipSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindSampler(kWorkUnit - GL_TEXTURE0, m_FlipSampler);
  return true;
}

// Fills the window's back buffer from the off-screen one without swapping; Present and ReadWindow
// both use it. It leaves the caller's states and target in force again.
void Device::FlipIntoWindow() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(platform::ToolkitWindow(m_Window), &w, &h);
  // Same size: every window pixel takes exactly its texel; else filtered, as a scaling copy would be.
  const GLint filter = (GLint(m_BackBuffer->m_Width) == w && GLint(m_BackBuffer->m_Height) == h) ? GL_NEAREST : GL_LINEAR;
  // The sampler is touched only when the choice differs from last time.
  if (filter != m_FlipFilter) {
    glSamplerParameteri(m_FlipSampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(m_FlipSampler, GL_TEXTURE_MAG_FILTER, filter);
    m_FlipFilter = filter;
  }
  // A plain copy of the colour: none of the caller's draw states apply.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, w, h);
  // After a clear of the whole buffer with nothing drawn since, one colour stands for the picture,
  // and clearing the window to it saves reading the texture.
  if (m_BackBufferUniform) {
    glClearColor(m_BackBufferFill[0], m_BackBufferFill[1], m_BackBufferFill[2], m_BackBufferFill[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  } else {
    glUseProgram(m_FlipProgram);
    glBindVertexArray(m_FlipArray);
    glActiveTexture(kWorkUnit);
    glBindTexture(GL_TEXTURE_2D, m_ColorBuffer);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Back to the caller's states.
    m_Program.Unbind();
    // PrepareDraw skips binding the vertex array it believes is bound, so that one has to be bound
    // again.
    glBindVertexArray(m_BoundVertexArray);
  }
  glEnable(GL_SCISSOR_TEST);
  // These five were switched off or overridden above; each comes back from its stored value.
  for (int32_t state : {eRenderState::ZEnable, eRenderState::FillMode, eRenderState::CullMode,
                        eRenderState::AlphaBlendEnable, eRenderState::StencilEnable}) {
    ApplyRenderState(state);
  }
  ApplyRenderState(eRenderState::ColorWriteEnable);
  glBindFramebuffer(GL_FRAMEBUFFER, m_Target ? FramebufferOf(m_Target) : 0);
  // The flip set the viewport to the whole window. This puts back the caller's viewport and the
  // scissor that goes with it.
  ApplyViewportRect();
}

// Gives the window's pixels top row first, at the window's size, which may differ from the back
// buffer's. It reads the picture before a swap, so a frame need not be presented.
int32_t Device::ReadWindow(std::vector<uint32_t>* pixels) {
  FlushBatch();
  if (!pixels || !m_BackBuffer || !MakeCurrent()) return eResult::InvalidCall;
  if (!m_Direct) FlipIntoWindow();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(platform::ToolkitWindow(m_Window), &w, &h);
  std::vector<uint32_t> rows(size_t(w) * size_t(h), 0u);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  glBindFramebuffer(GL_FRAMEBUFFER, m_Target ? FramebufferOf(m_Target) : 0);
  // The window's rows run bottom first.
  pixels->resize(rows.size());
  for (int y = 0; y < h; ++y) {
    // Row y goes to h - 1 - y: of 600 rows, the first one read becomes row 599.
    std::copy_n(rows.begin() + ptrdiff_t(y) * w, w, pixels->begin() + ptrdiff_t(h - 1 - y) * w);
  }
  return eResult::Ok;
}

// Clears the viewport's area of the current target. Asking for depth or stencil on a device
// without them fails, as does naming no buffer; a lost device reports Ok and clears nothing.
int32_t Device::Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
  FlushBatch();
  if ((flags & (eClear::ZBuffer | eClear::Stencil)) && !m_HasDepthStencil) return eResult::InvalidCall;
  if (!(flags & (eClear::Target | eClear::ZBuffer | eClear::Stencil))) return eResult::InvalidCall;
  if (m_Loss != eLoss::None) return eResult::Ok;
  const bool onBackBuffer = m_Target && m_Target == m_BackBuffer.get();
  if (onBackBuffer) m_BackBufferPresented = false;
  uint32_t depthFlags = flags & (eClear::ZBuffer | eClear::Stencil);
  if (depthFlags && m_Target && m_BackBuffer) {
    // A clear of the whole of them, before they have storage, is kept for the
    // first draw that tests them.
    const bool whole = !m_DepthStencil && m_Target->m_Width == m_BackBuffer->m_Width &&
                       m_Target->m_Height == m_BackBuffer->m_Height && m_Viewport.x == 0 && m_Viewport.y == 0 &&
                       m_Viewport.width == m_Target->m_Width && m_Viewport.height == m_Target->m_Height;
    // Keeping the values costs no storage, and a later whole clear simply replaces them;
    // ProvideDepthStencil writes them when it makes the buffer.
    if (whole) {
      if (flags & eClear::ZBuffer) m_PendingDepth = std::clamp(z, 0.0f, 1.0f);
      if (flags & eClear::Stencil) m_PendingStencil = stencil;
      depthFlags = 0;
    } else {
      // A clear of part of the area cannot be kept as a single value, so the storage is made now.
      ProvideDepthStencil(m_Target);
    }
  }
  // Clears write whole values whatever the write masks say.
  GLbitfield bits = 0;
  if (flags & eClear::Target) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // On a format without alpha the alpha is written as one whatever the colour says: 0x80FF0000
    // fills with 1, 0, 0, 1 there, and with an alpha of 128 / 255 on A8R8G8B8.
    const bool opaque = m_Target && IgnoresAlpha(m_Target->m_Format);
    const float fill[4] = {float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                           float(color & 0xFF) / 255.0f, opaque ? 1.0f : float(color >> 24) / 255.0f};
    glClearColor(fill[0], fill[1], fill[2], fill[3]);
    bits |= GL_COLOR_BUFFER_BIT;
    if (onBackBuffer) {
      // The scissor is the viewport: only a viewport over the whole buffer clears all of it.
      m_BackBufferUniform = m_Viewport.x == 0 && m_Viewport.y == 0 && m_Viewport.width == m_Target->m_Width &&
                            m_Viewport.height == m_Target->m_Height;
      // Kept for FlipIntoWindow, which uses it while the buffer counts as uniform.
      std::copy_n(fill, 4, m_BackBufferFill);
    }
  }
  if (depthFlags & eClear::ZBuffer) {
    glDepthMask(GL_TRUE);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (depthFlags & eClear::Stencil) {
    glStencilMask(0xFFFFFFFFu);
    glClearStencil(GLint(stencil));
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  const GLbitfield depthStencil = bits & (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (depthStencil && DrawsIntoWindow()) {
    // Depth and stencil stay with the off-screen buffer, whose rows run top first.
    glBindFramebuffer(GL_FRAMEBUFFER, m_BackBuffer->m_Framebuffer);
    // The scissor in force counts rows from the window's bottom, so the area is set again in the
    // off-screen buffer's order and put back afterwards.
    glScissor(GLint(m_Viewport.x), GLint(m_Viewport.y), GLsizei(m_Viewport.width), GLsizei(m_Viewport.height));
    glClear(depthStencil);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ApplyViewportRect();
    // Taken out, so that the clear below touches only the window's colour.
    bits &= ~depthStencil;
  }
  if (bits) glClear(bits);
  // The masks opened above return to the stored states.
  ApplyRenderState(eRenderState::ColorWriteEnable);
  ApplyRenderState(eRenderState::ZWriteEnable);
  ApplyStencil();
  return eResult::Ok;
}

int32_t Device::SetViewport(const Viewport& vp) {
  FlushBatch();
  // An empty viewport, or one reaching outside the target, is refused and the old one stays.
  if (!m_Target || vp.width == 0 || vp.height == 0 || vp.x + vp.width > m_Target->m_Width ||
      vp.y + vp.height > m_Target->m_Height) {
    return eResult::InvalidCall;
  }
  m_Viewport = vp;
  ApplyViewportRect();
  glDepthRange(vp.minZ, vp.maxZ);
  // The program gets its own copy, because vertices given in screen positions are turned into clip
  // space in the shader.
  m_ProgramState.viewport[0] = float(vp.x);
  m_ProgramState.viewport[1] = float(vp.y);
  m_ProgramState.viewport[2] = float(vp.width);
  m_ProgramState.viewport[3] = float(vp.height);
  return eResult::Ok;
}

int32_t Device::SetRenderState(int32_t state, uint32_t value) {
  if (state < 0 || state >= eRenderState::Count) return eResult::InvalidCall;
  // Flushed before the new value is stored, so the draws held back still see the old one. Setting
  // the same value again keeps the batch together.
  if (m_RenderStates[state] != value) FlushBatch();
  m_RenderStates[state] = value;
  ApplyRenderState(state);
  return eResult::Ok;
}

int32_t Device::SetTextureStageState(uint32_t stage, int32_t kind, uint32_t value) {
  if (stage >= 8 || kind < 0 || kind > eTextureStageState::TextureTransformFlags) return eResult::InvalidCall;
  // Stages 2 to 7 are accepted and ignored; from 8 on the call fails.
  if (stage >= 2) return eResult::Ok;  // the program evaluates two stages; nothing uses more
  if (m_StageStates[stage][kind] != value) FlushBatch();
  m_StageStates[stage][kind] = value;
  // These values go to GL with the next draw, through m_ProgramState, not here.
  FixedFunction::Stage& s = m_ProgramState.stages[stage];
  switch (kind) {
    case eTextureStageState::ColorOp: s.colorOp = value; break;
    case eTextureStageState::ColorArg1: s.colorArg1 = value; break;
    case eTextureStageState::ColorArg2: s.colorArg2 = value; break;
    case eTextureStageState::AlphaOp: s.alphaOp = value; break;
    case eTextureStageState::AlphaArg1: s.alphaArg1 = value; break;
    case eTextureStageState::AlphaArg2: s.alphaArg2 = value; break;
    case eTextureStageState::TexCoordIndex: s.texCoordIndex = value; break;
    // Texture transforms are never switched on by the callers.
    default: break;
  }
  return eResult::Ok;
}

int32_t Device::SetSamplerState(uint32_t stage, int32_t kind, uint32_t value) {
  if (stage >= 8 || kind < 0 || kind > eSamplerState::MipFilter) return eResult::InvalidCall;
  if (stage >= 2) return eResult::Ok;
  // A sampler serves held-back draws too, so they go out before it changes.
  if (m_SamplerStates[stage][kind] != value) FlushBatch();
  m_SamplerStates[stage][kind] = value;
  ApplySampler(stage);
  return eResult::Ok;
}

int32_t Device::SetTexture(uint32_t stage, Texture* texture) {
  // Refuses a texture whose owner is another device; null unbinds the stage.
  if (stage >= 8 || (texture && texture->Owner() != this)) return eResult::InvalidCall;
  if (stage >= 2) return eResult::Ok;
  // Held-back draws keep their own first-stage textures (see FlushBatch);
  // anything else they depend on must reach GL before it changes.
  if (texture != m_Textures[stage] && (stage != 0 || !texture || texture->m_Cube)) FlushBatch();
  m_Textures[stage] = texture;
  m_ProgramState.stages[stage].hasTexture = texture != nullptr;
  glActiveTexture(GL_TEXTURE0 + stage);
  // The unit has one binding for cubes and one for flat textures. Setting a flat texture, or none,
  // empties the cube one.
  if (texture && texture->m_Cube) {
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture->m_Name);
  } else {
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->m_Name : 0);
  }
  return eResult::Ok;
}

int32_t Device::SetTransform(int32_t kind, const float* matrix) {
  if (kind < 0 || kind >= eTransform::Count || !matrix) return eResult::InvalidCall;
  std::memcpy(m_Transforms[kind], matrix, sizeof(m_Transforms[kind]));
  // World, view and projection feed the combined matrix, which PrepareDraw works out only when a
  // draw needs it; setting all three costs one recalculation.
  if (kind <= eTransform::Projection) m_TransformsChanged = true;
  return eResult::Ok;
}

int32_t Device::SetFVF(uint32_t fvf) {
  m_Fvf = fvf;
  return eResult::Ok;
}

// Only remembers the buffer and the stride. The draw calls check the range, and PrepareDraw binds
// it. The device does not own the buffer.
int32_t Device::SetStreamSource(VertexBuffer* buffer, uint32_t stride) {
  if (buffer && buffer->Owner() != this) return eResult::InvalidCall;
  m_Stream = buffer;
  m_StreamStride = stride;
  return eResult::Ok;
}

int32_t Device::SetIndices(IndexBuffer* buffer) {
  if (buffer && buffer->Owner() != this) return eResult::InvalidCall;
  m_Indices = buffer;
  return eResult::Ok;
}

// Clears the device's plain pointers to an object that is going away, so no later call follows
// one. Held-back draws are sent first, since they may still use it.
void Device::Forget(const void* object) {
  FlushBatch();
  if (object == m_Stream) m_Stream = nullptr;
  if (object == m_Indices) m_Indices = nullptr;
  for (uint32_t stage = 0; stage < 2; ++stage) {
    // Goes through SetTexture so that GL's binding and the program state let go of it as well.
    if (object == m_Textures[stage]) SetTexture(stage, nullptr);
  }
  // A target that goes away is replaced by the back buffer, with a viewport over the whole of it.
  if (object == m_Target) BindTarget(m_BackBuffer.get());
  if (object == m_PixelShader) m_PixelShader = nullptr;
}

// Describes the packed order position, colour, coordinates. The vertex array and the vertex buffer
// must be bound before, because both are recorded by these calls.
void Device::ConfigureLayout(uint32_t fvf, uint32_t stride) {
  uintptr_t offset = 0;
  glEnableVertexAttribArray(0);
  // Four floats for a screen position, three for one still to be transformed. With a colour and
  // one coordinate pair after a screen position, the offsets are 0, 16 and 20, and the vertex
  // takes 28 bytes.
  if (fvf & eFvf::XYZRHW) {
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(offset));
    offset += 16;
  } else {
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(offset));
    offset += 12;
  }
  if (fvf & eFvf::Diffuse) {
    glEnableVertexAttribArray(1);
    // GL_BGRA as the size reads the bytes as blue, green, red, alpha, the order in memory of a
    // colour word 0xAARRGGBB on a little-endian machine.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), reinterpret_cast<void*>(offset));
    offset += 4;
  } else {
    glDisableVertexAttribArray(1);
  }
  // Bits 8 to 11 hold the number of coordinate sets. The first two go to attributes 2 and 3;
  // further ones are passed over.
  const uint32_t sets = (fvf >> 8) & 0xF;
  for (uint32_t i = 0; i < 2; ++i) {
    if (i < sets) {
      glEnableVertexAttribArray(2 + i);
      glVertexAttribPointer(2 + i, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(offset));
      offset += 8;
    } else {
      glDisableVertexAttribArray(2 + i);
    }
  }
}

// Brings GL in line with the stored state just before a draw: depth storage, where the frame is
// drawn, program, and vertex layout. The order matters, since leaving the window changes values
// read further down. A null buffer means the vertices come from caller memory.
bool Device::PrepareDraw(VertexBuffer* buffer, uint32_t fvf, uint32_t stride) {
  const uint32_t* rs = m_RenderStates;
  const bool depthTested = m_HasDepthStencil && (rs[eRenderState::ZEnable] || rs[eRenderState::StencilEnable]);
  if (depthTested) ProvideDepthStencil(m_Target);
  if (m_Target == m_BackBuffer.get()) {
    // Notes that the back buffer no longer holds just a clear or the frame shown last.
    BackBufferWritten();
    if (m_Direct && depthTested) LeaveWindow();
  }
  // Asked after LeaveWindow, which may just have changed the answer.
  const bool intoWindow = DrawsIntoWindow();
  const bool pretransformed = (fvf & eFvf::XYZRHW) != 0;
  m_ProgramState.pretransformed = pretransformed;
  // Vertices given in screen positions need no matrices, so a pending change waits for a draw that
  // does.
  if (!pretransformed && m_TransformsChanged) {
    float worldView[16];
    // Vertices are rows multiplied from the left, so world comes first, then view, then
    // projection.
    Multiply(m_Transforms[eTransform::World], m_Transforms[eTransform::View], worldView);
    Multiply(worldView, m_Transforms[eTransform::Projection], m_ProgramState.worldViewProj);
    m_TransformsChanged = false;
  }
  // A pixel shader is used only with vertices in screen positions; other draws take the
  // fixed-function program even while one is set.
  if (m_PixelShader && pretransformed) {
    glUseProgram(m_PixelShader->m_Program);
    // The program was changed behind m_Program's back, so the next Apply must not take its own for
    // still being in use.
    m_Program.Forget();
    glUniform4fv(m_PixelShader->m_Viewport, 1, m_ProgramState.viewport);
    // Window positions count rows from the top in every target.
    glUniform2f(m_PixelShader->m_RowFlip, intoWindow ? float(m_BackBuffer->m_Height) : 0.0f, intoWindow ? -1.0f : 1.0f);
  } else {
    m_Program.Apply(m_ProgramState);
  }
  // Screen-space vertices are never clipped by depth, however far the depth counter has run.
  if (pretransformed != m_DepthClamp) {
    if (pretransformed) glEnable(GL_DEPTH_CLAMP);
    else glDisable(GL_DEPTH_CLAMP);
    // Remembered, so that draws of the same kind in a row do not switch it again.
    m_DepthClamp = pretransformed;
  }
  uint32_t array = m_TransientArray;
  uint32_t* layoutFvf = &m_TransientFvf;
  uint32_t* layoutStride = &m_TransientStride;
  // Each vertex buffer has a vertex array of its own, made at its first draw, while caller-memory
  // draws share one. Its layout is recorded with it, so drawing again in the same format skips the
  // setup.
  if (buffer) {
    if (!buffer->m_VertexArray) glGenVertexArrays(1, &buffer->m_VertexArray);
    array = buffer->m_VertexArray;
    layoutFvf = &buffer->m_LayoutFvf;
    layoutStride = &buffer->m_LayoutStride;
  }
  if (array != m_BoundVertexArray) {
    glBindVertexArray(array);
    m_BoundVertexArray = array;
  }
  if (*layoutFvf != fvf || *layoutStride != stride) {
    // An attribute takes the buffer bound at the moment it is described, so the bind has to come
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer ? buffer->m_Name : m_TransientVertices);
    ConfigureLayout(fvf, stride);
    *layoutFvf = fvf;
    *layoutStride = stride;
  }
  return true;
}

int32_t Device::UsableForDrawing() const {
  if (!m_InScene || !m_Target) return eResult::InvalidCall;
  return eResult::Ok;
}

int32_t Device::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
  FlushBatch();
  if (UsableForDrawing() != eResult::Ok || !m_Stream || m_StreamStride == 0) return eResult::InvalidCall;
  GLenum mode;
  uint32_t count;
  if (!PrimitiveShape(type, primitiveCount, &mode, &count)) return eResult::InvalidCall;
  // The last vertex has to lie inside the buffer: ten listed triangles from vertex 6 at 24 bytes a
  // vertex need (6 + 30) * 24 = 864 bytes.
  if (uint64_t(startVertex + count) * m_StreamStride > m_Stream->GetSize()) return eResult::InvalidCall;
  if (m_Loss != eLoss::None) return eResult::Ok;  // a lost device draws nothing and says nothing
  PrepareDraw(m_Stream, m_Fvf, m_StreamStride);
  glDrawArrays(mode, GLint(startVertex), GLsizei(count));
  return eResult::Ok;
}

int32_t Device::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                     uint32_t startIndex, uint32_t primitiveCount) {
  FlushBatch();
  if (UsableForDrawing() != eResult::Ok || !m_Stream || !m_Indices || m_StreamStride == 0) return eResult::InvalidCall;
  GLenum mode;
  uint32_t count;
  if (!PrimitiveShape(type, primitiveCount, &mode, &count)) return eResult::InvalidCall;
  // Indices are 16 bits wide, hence two bytes for each.
  if (uint64_t(startIndex + count) * 2 > m_Indices->GetSize()) return eResult::InvalidCall;
  if (uint64_t(minIndex + vertexCount) * m_StreamStride > m_Stream->GetSize()) return eResult::InvalidCall;
  // Bad arguments are reported even on a lost device; a good call then returns Ok without drawing.
  if (m_Loss != eLoss::None) return eResult::Ok;
  PrepareDraw(m_Stream, m_Fvf, m_StreamStride);
  // The index buffer binding belongs to the vertex array, so it is made after PrepareDraw has
  // bound the right one.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices->m_Name);
  // The start is given as a byte offset into the index buffer, and GL adds baseVertex to each
  // index it reads.
  glDrawElementsBaseVertex(mode, GLsizei(count), GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(uintptr_t(startIndex) * 2), baseVertex);
  return eResult::Ok;
}

namespace {
// A menu frame streams a few kilobytes; the rings grow to what the frames need.
constexpr uint32_t kVertexRingStart = 64u << 10;
constexpr uint32_t kIndexRingStart = 16u << 10;
}  // namespace

// Appends data to the buffer bound at target and returns its byte offset. When the ring is full it
// gets new storage and starts at 0 again.
uint32_t Device::StreamInto(uint32_t target, Ring* ring, const void* data, uint32_t bytes, uint32_t align) {
  // Rounded up to a multiple of align, which need not be a power of two: with 100 bytes used and a
  // stride of 24 the data goes to 120, which is vertex 5.
  uint32_t at = (ring->used + align - 1) / align * align;
  ring->frameBytes = uint32_t(std::min<uint64_t>(uint64_t(ring->frameBytes) + bytes, 0x80000000u));
  if (ring->capacity == 0 || uint64_t(at) + bytes > ring->capacity) {
    // Capacity doubles until it holds the frame's bytes so far: 100 KB streamed in a frame take a
    // ring of 64 KB to 128 KB.
    uint32_t capacity = ring->capacity;
    if (capacity == 0) capacity = target == GL_ARRAY_BUFFER ? kVertexRingStart : kIndexRingStart;
    // Storage smaller than a frame's draws would start over more than once a frame.
    while (capacity < std::max(bytes, ring->frameBytes) && capacity < 0x80000000u) capacity *= 2;
    // The buffer keeps its name, so layouts recorded for it stay good, and draws already issued go
    // on reading the old storage.
    glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    ring->capacity = capacity;
    at = 0;
  }
  // Nothing drawn reads this range yet, so there is nothing to wait for.
  void* out = glMapBufferRange(target, at, bytes, GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
  if (out) {
    std::memcpy(out, data, bytes);
    glUnmapBuffer(target);
  } else {
    // Reached when mapping fails; the driver copies the data itself.
    glBufferSubData(target, at, bytes, data);
  }
  ring->used = at + bytes;
  return at;
}

// Copies the caller's vertices, and indices if there are any, into the rings. The results are a
// vertex number and a byte offset, which the draw calls take as they are.
void Device::UploadTransient(const void* vertices, uint32_t bytes, uint32_t stride, const void* indices,
                             uint32_t indexBytes, uint32_t* firstVertex, uintptr_t* indexOffset) {
  // The offset is a multiple of the stride, so the division is exact.
  glBindBuffer(GL_ARRAY_BUFFER, m_TransientVertices);
  *firstVertex = StreamInto(GL_ARRAY_BUFFER, &m_VertexRing, vertices, bytes, stride) / stride;
  if (indices) {
    // Binds to the vertex array in use, so PrepareDraw has to have bound the transient one before
    // this runs.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_TransientIndices);
    *indexOffset = StreamInto(GL_ELEMENT_ARRAY_BUFFER, &m_IndexRing, indices, indexBytes, 2);
  }
}

// Caller-memory draws leave no stream or index buffer bound behind them.
int32_t Device::DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
  if (UsableForDrawing() != eResult::Ok || !vertices || stride == 0) return eResult::InvalidCall;
  GLenum mode;
  uint32_t count;
  if (!PrimitiveShape(type, primitiveCount, &mode, &count)) return eResult::InvalidCall;
  // Dropped even if the device is lost or the draw is held back, so the effect on the state is the
  // same in each case.
  m_Stream = nullptr;
  if (m_Loss != eLoss::None) return eResult::Ok;
  // True means the draw was taken into the batch and goes out later, so nothing is set up here.
  if (Batch(mode, vertices, count, nullptr, 0, stride)) return eResult::Ok;
  PrepareDraw(nullptr, m_Fvf, stride);
  uint32_t first = 0;
  uintptr_t unused = 0;
  UploadTransient(vertices, count * stride, stride, nullptr, 0, &first, &unused);
  glDrawArrays(mode, GLint(first), GLsizei(count));
  return eResult::Ok;
}

// Tells whether a draw whose vertices all have full alpha looks the same with blending and the
// alpha test switched off. It needs a texture that reads as opaque, a stage that keeps alpha at
// one, and blend factors and a test that then change nothing.
bool Device::KeepsOpaqueFragments() const {
  const Texture* texture = m_Textures[0];
  if (!texture || m_PixelShader || m_StageStates[1][eTextureStageState::ColorOp] > eTexOp::Disable) return false;
  if (!IgnoresAlpha(texture->m_Format) && texture->m_Format != eFormat::R5G6B5) return false;
  // Stage 0's alpha is one when it takes only the texture's and the vertices' alphas.
  const uint32_t* stage = m_StageStates[0];
  const auto one = [](uint32_t arg) {
    // Replicating the alpha of a source that is one still gives one, so the flag is left out of
    // the comparison. The texture factor may hold any alpha and does not count.
    const uint32_t a = arg & ~uint32_t(eTexArg::AlphaReplicate);
    return a == eTexArg::Diffuse || a == eTexArg::Current || a == eTexArg::Texture;
  };
  const uint32_t op = stage[eTextureStageState::AlphaOp];
  const bool arg1 = one(stage[eTextureStageState::AlphaArg1]), arg2 = one(stage[eTextureStageState::AlphaArg2]);
  // Alpha stays one if the stage passes it through, selects an argument that is one, or multiplies
  // two that are. An operation not listed here counts as unknown, and the answer is no.
  const bool alphaOne = stage[eTextureStageState::ColorOp] <= eTexOp::Disable || op <= eTexOp::Disable ||
                        (op == eTexOp::SelectArg1 && arg1) || (op == eTexOp::SelectArg2 && arg2) ||
                        (op == eTexOp::Modulate && arg1 && arg2);
  if (!alphaOne) return false;
  const uint32_t* rs = m_RenderStates;
  // With a source alpha of one, SrcAlpha equals One and InvSrcAlpha equals Zero, so the blend
  // gives the source colour alone.
  const bool blendKeeps = !rs[eRenderState::AlphaBlendEnable] ||
                          ((rs[eRenderState::SrcBlend] == eBlend::SrcAlpha || rs[eRenderState::SrcBlend] == eBlend::One) &&
                           (rs[eRenderState::DestBlend] == eBlend::InvSrcAlpha || rs[eRenderState::DestBlend] == eBlend::Zero));
  const uint32_t ref = rs[eRenderState::AlphaRef] & 0xFF;
  uint32_t func = rs[eRenderState::AlphaFunc];
  // The alpha compared is 255: Greater passes for a reference of 254 but not for 255, and Equal
  // passes for 255 only.
  const bool testPasses = !rs[eRenderState::AlphaTestEnable] || func == eCmp::Always || func == eCmp::GreaterEqual ||
                          (func == eCmp::Greater && ref < 255) || (func == eCmp::NotEqual && ref != 255) ||
                          ((func == eCmp::Equal || func == eCmp::LessEqual) && ref == 255);
  return blendKeeps && testPasses;
}

// For vertices the caller knows to have full alpha. Where KeepsOpaqueFragments agrees, the draw
// runs without blending and alpha test; otherwise it is an ordinary draw.
int32_t Device::DrawOpaquePrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
  if (!KeepsOpaqueFragments()) return DrawPrimitiveUP(type, primitiveCount, vertices, stride);
  const uint32_t blend = m_RenderStates[eRenderState::AlphaBlendEnable];
  const uint32_t test = m_RenderStates[eRenderState::AlphaTestEnable];
  // SetRenderState flushes when the value changes, so draws held back earlier keep their blending,
  // and putting the states back sends this one out before they return.
  SetRenderState(eRenderState::AlphaBlendEnable, 0);
  SetRenderState(eRenderState::AlphaTestEnable, 0);
  const int32_t result = DrawPrimitiveUP(type, primitiveCount, vertices, stride);
  SetRenderState(eRenderState::AlphaBlendEnable, blend);
  SetRenderState(eRenderState::AlphaTestEnable, test);
  return result;
}

int32_t Device::DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                       uint32_t primitiveCount, const void* indices, uint32_t indexFormat,
                                       const void* vertices, uint32_t stride) {
  // Only 16-bit indices are taken, as the batch and the draw below read them that way.
  if (UsableForDrawing() != eResult::Ok || !vertices || !indices || stride == 0 || indexFormat != eFormat::Index16) {
    return eResult::InvalidCall;
  }
  GLenum mode;
  uint32_t count;
  if (!PrimitiveShape(type, primitiveCount, &mode, &count)) return eResult::InvalidCall;
  m_Stream = nullptr;
  m_Indices = nullptr;
  if (m_Loss != eLoss::None) return eResult::Ok;
  // The indices count from the start of vertices, so everything before minIndex is passed along
  // too: a minIndex of 4 with 8 vertices makes 12.
  if (Batch(mode, vertices, minIndex + vertexCount, static_cast<const uint16_t*>(indices), count, stride)) {
    return eResult::Ok;
  }
  PrepareDraw(nullptr, m_Fvf, stride);
  uint32_t first = 0;
  uintptr_t offset = 0;
  UploadTransient(vertices, (minIndex + vertexCount) * stride, stride, indices, count * 2, &first, &offset);
  // The place of the vertices in the ring is added as base vertex, so the indices are copied
  // unchanged.
  glDrawElementsBaseVertex(mode, GLsizei(count), GL_UNSIGNED_SHORT, reinterpret_cast<void*>(offset), GLint(first));
  return eResult::Ok;
}

int32_t Device::CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, uint32_t pool,
                                   std::unique_ptr<VertexBuffer>* out) {
  if (!out || bytes == 0) return eResult::InvalidCall;
  MakeCurrent();
  out->reset(new VertexBuffer(this, bytes, fvf, pool));
  return eResult::Ok;
}

int32_t Device::CreateIndexBuffer(uint32_t bytes, uint32_t usage, uint32_t format, uint32_t pool,
                                  std::unique_ptr<IndexBuffer>* out) {
  // The indexed draws read two bytes an index, so no other format is accepted.
  if (!out || bytes == 0 || format != eFormat::Index16) return eResult::InvalidCall;
  MakeCurrent();
  out->reset(new IndexBuffer(this, bytes, format, pool));
  return eResult::Ok;
}

int32_t Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                              uint32_t pool, std::unique_ptr<Texture>* out) {
  GlFormat gl;
  if (!out || width == 0 || height == 0 || !ToGlFormat(format, &gl)) return eResult::InvalidCall;
  if (int32_t(width) > m_MaxTextureSize || int32_t(height) > m_MaxTextureSize) return eResult::InvalidCall;
  // Render targets live in the default pool only.
  if ((usage & eUsage::RenderTarget) && pool != ePool::Default) return eResult::InvalidCall;
  // Counts the levels down to 1 x 1 by the longer side: 256 x 64 gives nine.
  uint32_t chain = 1;
  while ((std::max(width, height) >> chain) > 0) ++chain;
  // Zero asks for the full chain, and a larger number is cut to it, not refused.
  if (levels == 0 || levels > chain) levels = chain;
  MakeCurrent();
  // Empties the queue of older errors, so the check at the end speaks of this texture alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  std::unique_ptr<Texture> texture(new Texture(this, width, height, levels, usage, format, pool));
  glActiveTexture(kWorkUnit);
  glBindTexture(GL_TEXTURE_2D, texture->m_Name);
  for (uint32_t level = 0; level < levels; ++level) {
    const GLsizei w = GLsizei(std::max(1u, width >> level));
    const GLsizei h = GLsizei(std::max(1u, height >> level));
    // Gives the level storage without contents.
    glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(gl.internal), w, h, 0, gl.format, gl.type, nullptr);
  }
  // Tells GL where the chain ends; with a shorter chain than the size allows, mipmapping would
  // otherwise find the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
  // Sampling reads alpha as one whatever the stored texels say.
  if (IgnoresAlpha(format)) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  if (format == eFormat::A8) {
    const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_ALPHA};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  // The texture goes with its unique_ptr, and *out is left as it was.
  if (glGetError() == GL_OUT_OF_MEMORY) return eResult::OutOfVideoMemory;
  *out = std::move(texture);
  return eResult::Ok;
}

// Zero marks a format that cannot be locked, and LockRect refuses it.
uint32_t Texture::LockedTexelBytes() const {
  return m_Format == eFormat::R5G6B5 ? 2 : (m_Format == eFormat::A8R8G8B8 || m_Format == eFormat::X8R8G8B8) ? 4 : 0;
}

int32_t Texture::LockRect(uint32_t level, LockedRect* out, uint32_t flags) {
  const uint32_t bytes = LockedTexelBytes();
  // One level can be locked at a time; m_LockedLevel is negative while none is. Cube textures
  // cannot be locked.
  if (!Owner() || !out || m_Cube || bytes == 0 || level >= m_Levels.size() || m_LockedLevel >= 0)
    return eResult::InvalidCall;
  // One staging copy of level 0's size serves every level.
  if (!m_Staging) m_Staging.reset(new uint8_t[size_t{m_Width} * m_Height * bytes]());
  (void)flags;  // a discarding lock would hand out fresh memory: ours is never read by the GPU
  // The pitch follows the level, not level 0: level 1 of a 256-wide 32-bit texture has rows of 512
  // bytes. The memory holds what the last lock left there, of whatever level, not the level's
  // present texels.
  out->m_Pitch = static_cast<int32_t>(m_Levels[level]->GetWidth() * bytes);
  out->m_Bits = m_Staging.get();
  m_LockedLevel = static_cast<int32_t>(level);
  return eResult::Ok;
}

int32_t Texture::UnlockRect(uint32_t level) {
  if (level >= m_Levels.size()) return eResult::InvalidCall;
  return UnlockRect(level, m_Levels[level]->GetWidth(), m_Levels[level]->GetHeight());
}

// Uploads the top left width x height texels of the locked level, which spares the rest when only
// a corner was written.
int32_t Texture::UnlockRect(uint32_t level, uint32_t width, uint32_t height) {
  Device* device = Owner();
  if (!device || m_LockedLevel != static_cast<int32_t>(level)) return eResult::InvalidCall;
  // The lock ends here even if the size is refused below. An empty size ends it without an upload.
  m_LockedLevel = -1;
  const Surface& s = *m_Levels[level];
  if (width > s.GetWidth() || height > s.GetHeight()) return eResult::InvalidCall;
  if (width == 0 || height == 0) return eResult::Ok;
  // Draws held back with this texture have to read the old texels, so they go before the upload.
  device->FlushBatch();
  GlFormat gl;
  if (!ToGlFormat(m_Format, &gl) || !device->MakeCurrent()) return eResult::InvalidCall;
  while (glGetError() != GL_NO_ERROR) {
  }
  glActiveTexture(kWorkUnit);
  glBindTexture(GL_TEXTURE_2D, m_Name);
  // The rows of the staging copy are the level's width apart.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  // GL would otherwise take rows to be as wide as the uploaded part. With the alignment of 2 set
  // above, a row of five 16-bit texels is 10 bytes; an alignment of 4 would step 12.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(s.GetWidth()));
  glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(width), GLsizei(height), gl.format, gl.type,
                  m_Staging.get());
  // Put back to 0, so other uploads have their rows taken as packed.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  return glGetError() == GL_NO_ERROR ? int32_t(eResult::Ok) : int32_t(eResult::InvalidCall);
}

int32_t Device::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                                  std::unique_ptr<Texture>* out) {
  GlFormat gl;
  // Cube maps are not offered as render targets.
  if (!out || edge == 0 || !ToGlFormat(format, &gl) || (usage & eUsage::RenderTarget)) return eResult::InvalidCall;
  if (int32_t(edge) > m_MaxTextureSize) return eResult::InvalidCall;
  uint32_t chain = 1;
  while ((edge >> chain) > 0) ++chain;
  if (levels == 0 || levels > chain) levels = chain;
  MakeCurrent();
  while (glGetError() != GL_NO_ERROR) {
  }
  std::unique_ptr<Texture> texture(new Texture(this, edge, edge, levels, usage, format, pool));
  // Set before the texture is handed out, since SetTexture picks the binding by it and LockRect
  // refuses by it.
  texture->m_Cube = true;
  glActiveTexture(kWorkUnit);
  glBindTexture(GL_TEXTURE_CUBE_MAP, texture->m_Name);
  // The six face targets are consecutive values: +X, -X, +Y, -Y, +Z, -Z.
  for (GLenum face = 0; face < 6; ++face) {
    for (uint32_t level = 0; level < levels; ++level) {
      const GLsizei e = GLsizei(std::max(1u, edge >> level));
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, GLint(level), GLint(gl.internal), e, e, 0, gl.format, gl.type,
                   nullptr);
    }
  }
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  if (glGetError() == GL_OUT_OF_MEMORY) return eResult::OutOfVideoMemory;
  *out = std::move(texture);
  return eResult::Ok;
}

// The surface stays the device's own. A reset that gets as far as rebuilding the buffers frees it,
// so the pointer has to be fetched again afterwards.
int32_t Device::GetBackBuffer(Surface** out) {
  if (!out || !m_BackBuffer) return eResult::InvalidCall;
  *out = m_BackBuffer.get();
  return eResult::Ok;
}

uint32_t Device::FramebufferOf(Surface* surface) {
  // Zero is the window's framebuffer, which stands in for the back buffer in direct mode.
  if (m_Direct && surface == m_BackBuffer.get()) return 0;
  // Made at the first use as a target, with the one texture level the surface stands for attached.
  if (!surface->m_Framebuffer) {
    glGenFramebuffers(1, &surface->m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, surface->m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->m_Texture,
                           GLint(surface->m_Level));
    // Without storage yet, depth and stencil are attached when a draw first tests them.
    if (m_DepthStencil && m_BackBuffer) AttachDepthStencil(surface);
    // Making the framebuffer left it bound, so the current target is bound again.
    glBindFramebuffer(GL_FRAMEBUFFER, DrawsIntoWindow() || !m_Target ? 0 : m_Target->m_Framebuffer);
  }
  return surface->m_Framebuffer;
}

// Callers flush before this: the viewport call at the end flushes too, but by then the target has
// changed. A null surface only clears m_Target.
void Device::BindTarget(Surface* surface) {
  m_Target = surface;
  if (!surface) return;
  glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(surface));
  ApplyOrigin();
  ApplyRenderState(eRenderState::ColorWriteEnable);
  // A new target starts with a viewport over the whole of it, whatever was set for the last one.
  Viewport whole;
  whole.width = surface->m_Width;
  whole.height = surface->m_Height;
  SetViewport(whole);
}

int32_t Device::SetRenderTarget(Surface* surface) {
  FlushBatch();
  if (!surface || surface->Owner() != this || !surface->m_RenderTarget) return eResult::InvalidCall;
  BindTarget(surface);
  return eResult::Ok;
}

int32_t Device::StretchRect(Surface* source, Surface* destination) {
  FlushBatch();
  // Both surfaces have to be render targets of this device, and two different ones.
  if (!source || !destination || source->Owner() != this || destination->Owner() != this ||
      !source->m_RenderTarget || !destination->m_RenderTarget || source == destination) {
    return eResult::InvalidCall;
  }
  if (m_Loss != eLoss::None) return eResult::Ok;
  // The copy counts as a write, so the back buffer is no longer taken for a plain clear.
  if (destination == m_BackBuffer.get()) BackBufferWritten();
  const GLint sw = GLint(source->m_Width), sh = GLint(source->m_Height);
  const GLint dw = GLint(destination->m_Width), dh = GLint(destination->m_Height);
  // A blit is cut to the scissor, which here would be the current viewport.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Both named first: making a framebuffer rebinds the current target.
  const uint32_t from = FramebufferOf(source), to = FramebufferOf(destination);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  // Between the window and a target of ours the rows turn over.
  const bool fromWindow = m_Direct && source == m_BackBuffer.get();
  const bool intoWindow = m_Direct && destination == m_BackBuffer.get();
  // Swapping the destination's ends turns the picture over: rows 0 to dh become dh to 0. Between
  // two off-screen targets the order stays.
  const GLint top = fromWindow != intoWindow ? dh : 0, bottom = fromWindow != intoWindow ? 0 : dh;
  // Equal sizes copy texel for texel; otherwise the picture is filtered.
  glBlitFramebuffer(0, 0, sw, sh, 0, top, dw, bottom, GL_COLOR_BUFFER_BIT,
                    (sw == dw && sh == dh) ? GL_NEAREST : GL_LINEAR);
  glEnable(GL_SCISSOR_TEST);
  ApplyRenderState(eRenderState::ColorWriteEnable);
  glBindFramebuffer(GL_FRAMEBUFFER, m_Target ? FramebufferOf(m_Target) : 0);
  return eResult::Ok;
}

// Gives the surface's pixels as 0xAARRGGBB words, top row first, whichever framebuffer they come
// from.
int32_t Device::ReadRenderTarget(Surface* surface, std::vector<uint32_t>* pixels) {
  FlushBatch();
  if (!surface || !pixels || surface->Owner() != this || !surface->m_RenderTarget) return eResult::InvalidCall;
  pixels->assign(size_t(surface->m_Width) * surface->m_Height, 0u);
  const bool window = m_Direct && surface == m_BackBuffer.get();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(surface));
  // The read buffer is a setting of each framebuffer, and the window's picture is in its back
  // buffer.
  if (window) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, GLsizei(surface->m_Width), GLsizei(surface->m_Height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               pixels->data());
  if (window) {
    // The window's rows run bottom first.
    const size_t w = surface->m_Width;
    // Swapping row y with h - 1 - y needs half the rows; with an odd height the middle one stays.
    for (size_t y = 0, h = surface->m_Height; y < h / 2; ++y) {
      std::swap_ranges(pixels->begin() + ptrdiff_t(y * w), pixels->begin() + ptrdiff_t((y + 1) * w),
                       pixels->begin() + ptrdiff_t((h - 1 - y) * w));
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m_Target ? FramebufferOf(m_Target) : 0);
  return eResult::Ok;
}

// On a compile or link failure errors, if given, receives GL's log and *out stays as it was; on
// success errors is emptied.
int32_t Device::CreatePixelShader(const std::string& source, std::unique_ptr<PixelShader>* out,
                                  std::string* errors) {
  FlushBatch();
  if (!out || source.empty()) return eResult::InvalidCall;
  if (!MakeCurrent() || !m_Program.GetScreenVertexShader()) return eResult::NotAvailable;
  // The length GL reports includes the closing zero and may be 0, so at least one character is
  // reserved, and the text is then cut at the zero and freed of line ends.
  auto log = [](GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(size_t(std::max(length, 1)), '\0');
    if (program) glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    else glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  };
  const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
  const std::string upright = UprightFragCoords(source);
  const char* text = upright.c_str();
  glShaderSource(fs, 1, &text, nullptr);
  glCompileShader(fs);
  GLint ok = 0;
  glGetShaderiv(fs, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    if (errors) *errors = log(fs, false);
    glDeleteShader(fs);
    return eResult::InvalidData;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, m_Program.GetScreenVertexShader());
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The vertex shader belongs to m_Program, which lends it to each pixel shader, so it is detached
  // and not deleted.
  glDetachShader(program, m_Program.GetScreenVertexShader());
  // The fragment shader is still attached, so GL frees it together with the program.
  glDeleteShader(fs);
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (errors) *errors = log(program, true);
    glDeleteProgram(program);
    return eResult::InvalidData;
  }
  out->reset(new PixelShader(this, program));
  ProgramChanged();
  if (errors) errors->clear();
  return eResult::Ok;
}

int32_t Device::SetPixelShader(PixelShader* shader) {
  // Held-back draws were made for the shader set before. Null goes back to the fixed-function
  // program.
  if (shader != m_PixelShader) FlushBatch();
  if (shader && shader->Owner() != this) return eResult::InvalidCall;
  m_PixelShader = shader;
  return eResult::Ok;
}

void Device::SetGammaRamp(const GammaRamp& ramp, bool calibrate) {
  FlushBatch();
  // Remembered even in a window, where it is not sent to the display. A failure to set it is only
  // logged.
  m_GammaRamp = ramp;
  // The display has one ramp; it is ours only while we own the screen.
  SDL_Window* window = platform::ToolkitWindow(m_Window);
  if (!m_Params.windowed && SDL_SetWindowGammaRamp(window, ramp.red, ramp.green, ramp.blue) != 0) {
    KL3_LOG(MSG_WARNING, "Unable to set the gamma ramp: ", SDL_GetError());
  }
}

// Asks through whichever of the two extensions the driver lists first, and returns bytes; 0 means
// neither is there.
uint32_t Device::GetAvailableTextureMem() const {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
    if (!name) continue;
    GLint kb[4] = {};
    if (std::string_view(name) == "GL_NVX_gpu_memory_info") {
      glGetIntegerv(0x9049, kb);  // currently available video memory, in kilobytes
    } else if (std::string_view(name) == "GL_ATI_meminfo") {
      glGetIntegerv(0x87FC, kb);  // free texture memory, in kilobytes
    } else {
      continue;
    }
    // A negative answer counts as none, and the result stops at what 32 bits hold: 8 GB, or
    // 8388608 KB, is reported as 4294967295.
    return uint32_t(std::min<uint64_t>(uint64_t(std::max(kb[0], 0)) * 1024u, 0xFFFFFFFFu));
  }
  return 0;
}

}  // namespace gpu
