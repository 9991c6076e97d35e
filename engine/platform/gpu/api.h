#pragma once
// The adapter-level object a device is made from: which display a window is on,
// what mode that display runs, whether a back-buffer format can be used, the
// limits of the GL implementation, and device creation.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/gpu/gpu_types.h"

namespace gpu {

class Device;

struct DeviceCaps {
  uint32_t maxTextureWidth = 0;
  uint32_t maxTextureHeight = 0;
  // What a GL 3.3 core context offers, in the terms the capability report uses.
  uint32_t maxTextureAspect = 0;
  uint32_t vertexShaderVersion = 0;  // major << 8 | minor
  uint32_t pixelShaderVersion = 0;
  bool hardwareTnL = true;
  bool hardwareRasterization = true;
  bool alpha = true;
  bool cubeMaps = true;
  bool cubeMapsPow2Only = false;
  bool mipmaps = true;
  bool conditionalNonPow2 = true;
  bool pow2Only = false;
  bool squareOnly = false;
  bool clamp = true;
  bool wrap = true;
  bool gammaCalibration = true;
  bool managedResources = true;
  bool dynamicTextures = true;
  bool compressedTextures = false;  // S3TC blocks
  bool operator==(const DeviceCaps&) const = default;
};

// Who draws: the GL renderer and driver as the context reports them.
struct AdapterIdentifier {
  std::string deviceName;   // the display's name
  std::string description;  // GL_RENDERER
  std::string driver;       // GL_VENDOR
  std::string version;      // GL_VERSION
  uint32_t driverVersionHigh = 0;  // GL major << 16 | minor
  uint32_t driverVersionLow = 0;
  uint32_t vendorId = 0;  // GL does not say; 0
  uint32_t deviceId = 0;
  bool operator==(const AdapterIdentifier&) const = default;
};

// Failures a test can ask for: each counter makes that many of the next calls
// fail as the platform would report them.
struct Faults {
  int32_t apiCreate = 0;
  int32_t deviceCaps = 0;
  int32_t deviceCreate = 0;
  // When set, adapters describe themselves with this instead of the GL renderer.
  const char* adapterDescription = nullptr;
};
Faults& TestFaults();

// A GL 3.3 core context on that window, with the attributes every device's
// context has, made current; null when the driver refuses one (SDL_GetError says why).
void* CreateContext(platform::NativeWindow* window);
// How many contexts CreateContext has made in this process.
uint32_t ContextsMade();
// How many hidden windows the capability probe has opened in this process.
uint32_t ProbeWindowsMade();

class Api {
 public:
  // Null when there is no video system to draw with. Given the window the
  // device will draw into, the first capability query makes its context
  // there, and the device then made for that window takes it over: the driver
  // sets up one context at start-up, not a throwaway one first.
  static std::unique_ptr<Api> Create(platform::NativeWindow* window = nullptr);
  ~Api();
  Api(const Api&) = delete;
  Api& operator=(const Api&) = delete;

  // The display the window is mostly on.
  uint32_t GetAdapterForWindow(platform::NativeWindow* window) const;
  int32_t GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const;
  // Whether a full-screen back buffer of this format can be rendered to.
  int32_t CheckDeviceFormat(uint32_t adapter, uint32_t format) const;
  // The first call needs a GL 3.3 core context: on the window given to
  // Create, or else on a hidden one made and dropped again, once a process.
  // Later calls answer from what that one learnt.
  int32_t GetDeviceCaps(uint32_t adapter, DeviceCaps* caps) const;
  uint32_t GetAdapterCount() const;
  int32_t GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier* out) const;
  // Whether a device can run on the adapter with that display format.
  int32_t CheckDeviceType(uint32_t adapter, uint32_t displayFormat, bool windowed) const;
  // The display's modes of one format: 16-bit desktops list R5G6B5 (and
  // X1R5G5B5 for 15 bits), every other desktop X8R8G8B8, since the back buffer
  // is a target of ours whatever the screen's depth.
  uint32_t GetAdapterModeCount(uint32_t adapter, uint32_t format) const;
  int32_t EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t index, DisplayMode* mode) const;
  // GL has one way to process vertices; the kind asked for is accepted as it is.
  int32_t CreateDevice(uint32_t adapter, platform::NativeWindow* window, int32_t vertexProcessing,
                       const PresentParams& params, std::unique_ptr<Device>* out);

 private:
  Api() = default;
  // What the first context reports.
  struct ContextFacts {
    bool read = false;
    int32_t maxTexture = 0;
    std::string renderer, vendor, version;
    uint32_t glMajor = 0, glMinor = 0, glslMajor = 0, glslMinor = 0;
    bool s3tc = false;
  };
  int32_t ProbeContextFacts() const;

  platform::NativeWindow* m_Window = nullptr;
  mutable ContextFacts m_Facts;
  // The context the facts were read from, on m_Window, until its device takes it.
  mutable void* m_SpareContext = nullptr;
};

}  // namespace gpu
