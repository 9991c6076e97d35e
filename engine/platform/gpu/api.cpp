#include "engine/platform/gpu/api.h"

#include <SDL.h>

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/gl.h"
#include "engine/util/logger.h"

namespace gpu {

Faults& TestFaults() {
  static Faults faults;
  return faults;
}

namespace {

bool TakeFault(int32_t& counter) {
  if (counter <= 0) return false;
  --counter;
  return true;
}

}  // namespace

std::unique_ptr<Api> Api::Create() {
  if (TakeFault(TestFaults().apiCreate)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    KL3_LOG(MSG_ERROR, "Unable to start the video system: ", SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<Api>(new Api());
}

Api::~Api() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

uint32_t Api::GetAdapterForWindow(SDL_Window* window) const {
  const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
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

int32_t Api::GetDeviceCaps(uint32_t adapter, DeviceCaps* caps) const {
  if (!caps || static_cast<int>(adapter) >= SDL_GetNumVideoDisplays()) return eResult::InvalidCall;
  if (TakeFault(TestFaults().deviceCaps)) return eResult::NotAvailable;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return eResult::NotAvailable;
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_GLContext context = SDL_GL_CreateContext(probe);
  int32_t result = eResult::NotAvailable;
  if (context) {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    caps->maxTextureWidth = caps->maxTextureHeight = static_cast<uint32_t>(size);
    result = eResult::Ok;
    SDL_GL_DeleteContext(context);
  } else {
    KL3_LOG(MSG_ERROR, "No GL 3.3 core context: ", SDL_GetError());
  }
  SDL_DestroyWindow(probe);
  if (previous) SDL_GL_MakeCurrent(previousWindow, previous);
  return result;
}

int32_t Api::CreateDevice(uint32_t adapter, SDL_Window* window, int32_t vertexProcessing,
                          const PresentParams& params, std::unique_ptr<Device>* out) {
  if (!out || !window || static_cast<int>(adapter) >= SDL_GetNumVideoDisplays()) return eResult::InvalidCall;
  out->reset();
  if (TakeFault(TestFaults().deviceCreate)) return eResult::NotAvailable;
  std::unique_ptr<Device> device(new Device());
  const int32_t result = device->Create(window, params);
  if (result != eResult::Ok) return result;
  *out = std::move(device);
  return eResult::Ok;
}

const char* ResultName(int32_t result) {
  switch (result) {
    case eResult::Ok: return "S_OK";
    case eResult::DeviceLost: return "D3DERR_DEVICELOST";
    case eResult::DeviceNotReset: return "D3DERR_DEVICENOTRESET";
    case eResult::InvalidCall: return "D3DERR_INVALIDCALL";
    case eResult::NotAvailable: return "D3DERR_NOTAVAILABLE";
    case eResult::OutOfVideoMemory: return "D3DERR_OUTOFVIDEOMEMORY";
    case eResult::DriverInternalError: return "D3DERR_DRIVERINTERNALERROR";
    default: return "Unknown error";
  }
}

}  // namespace gpu
