#pragma once
// The adapter-level object a device is made from: which display a window is on,
// what mode that display runs, whether a back-buffer format can be used, the
// limits of the GL implementation, and device creation.

#include <cstdint>
#include <memory>

#include "engine/platform/gpu/gpu_types.h"

namespace gpu {

class Device;

struct DeviceCaps {
  uint32_t maxTextureWidth = 0;
  uint32_t maxTextureHeight = 0;
};

// Failures a test can ask for: each counter makes that many of the next calls
// fail as the platform would report them.
struct Faults {
  int32_t apiCreate = 0;
  int32_t deviceCaps = 0;
  int32_t deviceCreate = 0;
};
Faults& TestFaults();

class Api {
 public:
  // Null when there is no video system to draw with.
  static std::unique_ptr<Api> Create();
  ~Api();
  Api(const Api&) = delete;
  Api& operator=(const Api&) = delete;

  // The display the window is mostly on.
  uint32_t GetAdapterForWindow(SDL_Window* window) const;
  int32_t GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const;
  // Whether a full-screen back buffer of this format can be rendered to.
  int32_t CheckDeviceFormat(uint32_t adapter, uint32_t format) const;
  // Needs a GL 3.3 core context on the adapter, which it makes and drops again.
  int32_t GetDeviceCaps(uint32_t adapter, DeviceCaps* caps) const;
  // GL has one way to process vertices; the kind asked for is accepted as it is.
  int32_t CreateDevice(uint32_t adapter, SDL_Window* window, int32_t vertexProcessing, const PresentParams& params,
                       std::unique_ptr<Device>* out);

 private:
  Api() = default;
};

}  // namespace gpu
