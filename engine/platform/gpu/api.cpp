/*
 * Answers questions about displays and the GL driver, and makes devices. Api::Create starts SDL's
 * video system and remembers the window; display and mode queries then go straight to SDL, while
 * capability and identity queries share m_Facts, which ProbeContextFacts fills from a real GL
 * context when first needed. If the probe ran on the remembered window, its context waits in
 * m_SpareContext until CreateDevice hands it to a device for that window, or the destructor
 * deletes it. Both fields are mutable because const queries fill them.
 */
#include "engine/platform/gpu/api.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/gl.h"
#include "engine/platform/system/shared_library.h"
#include "engine/platform/system/toolkit_window.h"
#include "engine/util/logger.h"

namespace gpu {

Faults& TestFaults() {
  static Faults faults;
  return faults;
}

namespace {

// Uses up one requested failure: a counter of 2 fails the next two calls and leaves the third
// alone. Zero or a negative value never fails.
bool TakeFault(int32_t& counter) {
  if (counter <= 0) return false;
  --counter;
  return true;
}

}  // namespace

// The fault is taken before SDL starts, so both failing paths return with no video start left to
// undo.
std::unique_ptr<Api> Api::Create(platform::NativeWindow* window) {
  if (TakeFault(TestFaults().apiCreate)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    KL3_LOG(MSG_ERROR, "Unable to start the video system: ", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Api> api(new Api());
  api->m_Window = window;
  return api;
}

// The context goes first, since deleting it needs the video system still running. SDL counts the
// starts of a subsystem, so the quit balances the one in Create.
Api::~Api() {
  if (m_SpareContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_SpareContext));
#if !defined(__SANITIZE_ADDRESS__)
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
#endif
  // Sanitizer builds keep the driver loaded, so the leak checker can still
  // name the driver's own blocks at exit.
}

// SDL reports a failure as a negative index; that, like a null window, falls back to display 0.
uint32_t Api::GetAdapterForWindow(platform::NativeWindow* window) const {
  const int index = window ? SDL_GetWindowDisplayIndex(platform::ToolkitWindow(window)) : 0;
  return index > 0 ? static_cast<uint32_t>(index) : 0u;
}

int32_t Api::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const {
  SDL_DisplayMode current = {};
  if (!mode || SDL_GetCurrentDisplayMode(static_cast<int>(adapter), &current) != 0) return eResult::InvalidCall;
  mode->width = static_cast<uint32_t>(current.w);
  mode->height = static_cast<uint32_t>(current.h);
  mode->refreshRate = static_cast<uint32_t>(current.refresh_rate);
  const int bits = SDL_BITSPERPIXEL(current.format);
  mode->format = bits == 16 ? eFormat::R5G6B5 : bits == 15 ? eFormat::X1R5G5B5 : eFormat::X8R8G8B8;
  return eResult::Ok;
}

int32_t Api::CheckDeviceFormat(uint32_t adapter, uint32_t format) const {
  if (static_cast<int>(adapter) >= SDL_GetNumVideoDisplays()) return eResult::InvalidCall;
  switch (format) {
    case eFormat::X8R8G8B8:
    case eFormat::A8R8G8B8:
    case eFormat::R5G6B5:
    case eFormat::X1R5G5B5:
    case eFormat::A1R5G5B5: return eResult::Ok;
    default: return eResult::NotAvailable;
  }
}

namespace {

uint32_t g_ContextsMade = 0;
uint32_t g_ProbeWindowsMade = 0;

// Needs a current context. glGetString may return null, from which a std::string must not be
// built, so null becomes an empty string.
std::string GlString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

int32_t ModeFormat(const SDL_DisplayMode& mode) {
  const int bits = SDL_BITSPERPIXEL(mode.format);
  return bits == 16 ? eFormat::R5G6B5 : bits == 15 ? eFormat::X1R5G5B5 : eFormat::X8R8G8B8;
}

}  // namespace

// SDL_GL_CreateContext reads these attributes from global SDL state, so they are set before it. It
// also makes the new context current, which ProbeContextFacts relies on for its GL queries.
void* CreateContext(platform::NativeWindow* window) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Depth and stencil live with the device's back buffer; the window only
  // receives the finished frame, so its own would be memory nothing reads.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GLContext context = SDL_GL_CreateContext(platform::ToolkitWindow(window));
  if (!context) return nullptr;
  ++g_ContextsMade;
  // The driver is all loaded now; it stays when the toolkit stops.
  platform::SharedLibrary::KeepLoaded();
  return context;
}

uint32_t ContextsMade() { return g_ContextsMade; }

uint32_t ProbeWindowsMade() { return g_ProbeWindowsMade; }

// The facts need a GL 3.3 core context, which needs a window: the device's
// own when it was named, else a hidden one, made and dropped again, whose
// answers then serve every later query of the process without a window.
int32_t Api::ProbeContextFacts() const {
  SDL_Window* own = platform::ToolkitWindow(m_Window);
  const bool onOwn = own && (SDL_GetWindowFlags(own) & SDL_WINDOW_OPENGL);
  // Shared by every Api of the process, unlike m_Facts, and filled only by a successful hidden
  // probe; after a failed one, read stays false and the next query tries again.
  static ContextFacts hidden;
  if (!onOwn && hidden.read) {
    m_Facts = hidden;
    return eResult::Ok;
  }
  SDL_Window* window = onOwn ? own : SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return eResult::NotAvailable;
  if (!onOwn) ++g_ProbeWindowsMade;
  // Noted before CreateContext switches the current context, so that the caller's can be put back
  // at the end.
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_GLContext context = static_cast<SDL_GLContext>(CreateContext(platform::FromToolkitWindow(window)));
  int32_t result = eResult::NotAvailable;
  if (context) {
    ContextFacts& f = m_Facts;
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    f.maxTexture = maxTexture;
    f.renderer = GlString(GL_RENDERER);
    f.vendor = GlString(GL_VENDOR);
    f.version = GlString(GL_VERSION);
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    f.glMajor = static_cast<uint32_t>(major);
    f.glMinor = static_cast<uint32_t>(minor);
    unsigned sm = 0, sn = 0;
    // Text after the numbers is ignored: a string beginning with 3.30 gives 3 and 30. If two
    // numbers can't be read, both fields stay 0 and GetDeviceCaps reports the lower shader
    // version.
    if (std::sscanf(GlString(GL_SHADING_LANGUAGE_VERSION).c_str(), "%u.%u", &sm, &sn) == 2) {
      f.glslMajor = sm;
      f.glslMinor = sn;
    }
    GLint count = 0;
    // A core profile has no single extension string, so the names are fetched one by one.
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
      const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
      if (e && std::strcmp(e, "GL_EXT_texture_compression_s3tc") == 0) f.s3tc = true;
    }
    f.read = true;
    result = eResult::Ok;
    // Kept for the device on that window, which would make the same one again.
    if (onOwn) {
      m_SpareContext = context;
    } else {
      SDL_GL_DeleteContext(context);
      hidden = f;
    }
  } else {
    KL3_LOG(MSG_ERROR, "No GL 3.3 core context: ", SDL_GetError());
  }
  // The hidden window's context is already deleted here. With no earlier context nothing is
  // restored, so one kept on the device's own window stays current.
  if (!onOwn) SDL_DestroyWindow(window);
  if (previous) SDL_GL_MakeCurrent(previousWindow, previous);
  return result;
}

uint32_t Api::GetAdapterCount() const {
  const int n = SDL_GetNumVideoDisplays();
  return n > 0 ? static_cast<uint32_t>(n) : 0u;
}

int32_t Api::GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier* out) const {
  if (!out || adapter >= GetAdapterCount()) return eResult::InvalidCall;
  // GetDeviceCaps is called only to run the probe and fill m_Facts; the caps themselves are
  // dropped. When it fails, *out stays untouched.
  if (!m_Facts.read) {
    DeviceCaps caps;
    const int32_t result = GetDeviceCaps(adapter, &caps);
    if (result != eResult::Ok) return result;
  }
  const ContextFacts& f = m_Facts;
  *out = AdapterIdentifier();
  const char* display = SDL_GetDisplayName(static_cast<int>(adapter));
  out->deviceName = display ? display : "";
  out->description = TestFaults().adapterDescription ? TestFaults().adapterDescription : f.renderer;
  out->driver = f.vendor;
  out->version = f.version;
  // GL 4.6 gives 4 << 16 | 6, which is 0x00040006.
  out->driverVersionHigh = f.glMajor << 16 | f.glMinor;
  return eResult::Ok;
}

int32_t Api::CheckDeviceType(uint32_t adapter, uint32_t displayFormat, bool windowed) const {
  if (adapter >= GetAdapterCount()) return eResult::InvalidCall;
  return CheckDeviceFormat(adapter, displayFormat);
}

// Counts with the same test EnumAdapterModes filters by, so indices 0 to count - 1 are valid
// there; the two must change together. A negative count from SDL skips the loop and gives 0.
uint32_t Api::GetAdapterModeCount(uint32_t adapter, uint32_t format) const {
  if (adapter >= GetAdapterCount()) return 0;
  const int n = SDL_GetNumDisplayModes(static_cast<int>(adapter));
  uint32_t count = 0;
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode mode = {};
    if (SDL_GetDisplayMode(static_cast<int>(adapter), i, &mode) == 0 && uint32_t(ModeFormat(mode)) == format) ++count;
  }
  return count;
}

int32_t Api::EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t index, DisplayMode* out) const {
  if (!out || adapter >= GetAdapterCount()) return eResult::InvalidCall;
  const int n = SDL_GetNumDisplayModes(static_cast<int>(adapter));
  uint32_t seen = 0;
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode mode = {};
    if (SDL_GetDisplayMode(static_cast<int>(adapter), i, &mode) != 0 || uint32_t(ModeFormat(mode)) != format) continue;
    // index counts matching modes only. For X8R8G8B8 at index 1 among X8R8G8B8, R5G6B5, X8R8G8B8,
    // the first is passed over with seen 0, the second is filtered out above, and the third meets
    // seen 1 and is returned.
    if (seen++ != index) continue;
    out->width = static_cast<uint32_t>(mode.w);
    out->height = static_cast<uint32_t>(mode.h);
    // A display that does not say how fast it runs (a virtual one) counts as 60 Hz.
    out->refreshRate = mode.refresh_rate > 0 ? static_cast<uint32_t>(mode.refresh_rate) : 60u;
    out->format = format;
    return eResult::Ok;
  }
  return eResult::InvalidCall;
}

int32_t Api::GetDeviceCaps(uint32_t adapter, DeviceCaps* caps) const {
  if (!caps || static_cast<int>(adapter) >= SDL_GetNumVideoDisplays()) return eResult::InvalidCall;
  // Taken before the cached facts are looked at, so a test can make this fail even after a
  // successful probe.
  if (TakeFault(TestFaults().deviceCaps)) return eResult::NotAvailable;
  // Every adapter is drawn by the same GL implementation: one probe serves them all.
  if (!m_Facts.read) {
    const int32_t probed = ProbeContextFacts();
    if (probed != eResult::Ok) return probed;
  }
  const ContextFacts& f = m_Facts;
  *caps = DeviceCaps();
  caps->maxTextureWidth = caps->maxTextureHeight = static_cast<uint32_t>(f.maxTexture);
  caps->maxTextureAspect = static_cast<uint32_t>(f.maxTexture);
  // GLSL 3.30 programs do what shader model 3 did.
  const uint32_t shader = f.glslMajor >= 3 || (f.glslMajor == 1 && f.glslMinor >= 30) ? 0x300u : 0x200u;
  // 0x300 stands for version 3.0. GLSL 1.30 and 3.30 both give it; 1.20, or a version that could
  // not be read, gives 0x200.
  caps->vertexShaderVersion = caps->pixelShaderVersion = shader;
  caps->compressedTextures = f.s3tc;
  return eResult::Ok;
}

int32_t Api::CreateDevice(uint32_t adapter, platform::NativeWindow* window, int32_t vertexProcessing,
                          const PresentParams& params, std::unique_ptr<Device>* out) {
  if (!out || !window || static_cast<int>(adapter) >= SDL_GetNumVideoDisplays()) return eResult::InvalidCall;
  // The old device is released before the new one is made, and *out stays empty on any failure
  // after this.
  out->reset();
  if (TakeFault(TestFaults().deviceCreate)) return eResult::NotAvailable;
  std::unique_ptr<Device> device(new Device());
  // The capability query's context, made on this window, serves the device.
  void* context = nullptr;
  // The swap leaves m_SpareContext null, so the destructor will not delete a context handed to the
  // device, and a second device on the same window gets none. For another window the spare stays
  // here.
  if (window == m_Window) std::swap(context, m_SpareContext);
  const int32_t result = device->Create(window, params, context);
  if (result != eResult::Ok) return result;
  *out = std::move(device);
  return eResult::Ok;
}

// Returns null for a code not in the table, so a caller can tell it from a known one; ResultName
// puts a fixed text there instead.
const char* FindResultName(int32_t result) {
  static const struct {
    int32_t m_Code;
    const char* m_Name;
  } kNames[] = {
      {eResult::Ok, "S_OK"},
      {eResult::DeviceLost, "D3DERR_DEVICELOST"},
      {eResult::DeviceNotReset, "D3DERR_DEVICENOTRESET"},
      {eResult::InvalidCall, "D3DERR_INVALIDCALL"},
      {eResult::NotAvailable, "D3DERR_NOTAVAILABLE"},
      {eResult::OutOfVideoMemory, "D3DERR_OUTOFVIDEOMEMORY"},
      {eResult::DriverInternalError, "D3DERR_DRIVERINTERNALERROR"},
      {eResult::InvalidData, "D3DXERR_INVALIDDATA"},
      {eResult::OutOfMemory, "E_OUTOFMEMORY"},
      {eResult::Fail, "E_FAIL"},
  };
  for (const auto& n : kNames) {
    if (n.m_Code == result) return n.m_Name;
  }
  return nullptr;
}

const char* ResultName(int32_t result) {
  const char* name = FindResultName(result);
  return name ? name : "Unknown error";
}

}  // namespace gpu
