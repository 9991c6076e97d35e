/*
 * Takes a Direct3D 9 style device through its life: creation, window set-up, frames, loss and
 * recovery. Init makes the API object, InitWindow creates the device and runs ResetWindow once,
 * and a frame then goes through BeginScene, EndScene and Present. BeginScene, Present and
 * TestCooperativeLevel note a loss in m_Lost and m_LostWaiting; ResetWindow reads those flags and
 * resets the device or, after repeated failures, creates a new one. Default-pool objects block a
 * reset, so frame copies and buffer sets are let go before it. Facts about the window come from
 * m_Host.
 */
#include "engine/render/dx9/dx9_graphics.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "engine/platform/gpu/api.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/pixel_shader.h"
#include "engine/platform/gpu/window_frame.h"
#include "engine/render/backends.h"
#include "engine/render/dx9/dx9_image_cache.h"
#include "engine/render/dx9/dx9_shader.h"
#include "engine/render/theora_stream.h"
#include "engine/util/logger.h"
#include "engine/util/scoped_value.h"

namespace {

using gpu::eResult;

std::string ErrorText(int32_t result) { return Dx9Graphics::GetErrorText(result); }

// The answers when no window handler has handed itself over: a plain window
// whose client area is the game area.
class StandaloneHost : public Dx9Host {
 public:
  // Holds the address of the window variable, not its value, so a window assigned after
  // construction is seen by the queries.
  explicit StandaloneHost(platform::NativeWindow** window) : m_Window(window) {}
  void GetClientSize(int32_t* width, int32_t* height) override { gpu::GetClientSize(*m_Window, width, height); }
  int32_t GetGameWidth() override { return ClientSize().first; }
  int32_t GetGameHeight() override { return ClientSize().second; }
  void GetDesktopSize(int32_t* width, int32_t* height) override {
    int32_t x = 0, y = 0;
    gpu::GetMonitorRect(*m_Window, &x, &y, width, height);
  }

 private:
  std::pair<int32_t, int32_t> ClientSize() {
    int32_t w = 0, h = 0;
    GetClientSize(&w, &h);
    return {w, h};
  }
  platform::NativeWindow** m_Window;
};

// Sorts display modes by colour depth; the two formats with 5 bits of green and a spare or alpha
// bit belong to the 16-bit class as well.
bool Is16BitFormat(uint32_t format) {
  return format == gpu::eFormat::R5G6B5 || format == gpu::eFormat::X1R5G5B5 || format == gpu::eFormat::A1R5G5B5;
}

}  // namespace

void Dx9Host::ShowMessage(const char* title, const char* text) {
  if (!gpu::ShowErrorBox(title, text)) KL3_LOG(MSG_WARNING, "No display to show \"", title, "\" on");
}

void Dx9Host::Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

Graphics* CreateDx9Graphics() { return new Dx9Graphics(); }

Dx9Graphics::Dx9Graphics() : m_OwnHost(new StandaloneHost(&m_Window)), m_Host(m_OwnHost.get()) {
  ForgetStateCaches();
}

Dx9Graphics::~Dx9Graphics() {
  SetImageCachePool(nullptr);
  ReleaseShaderPackages();
  ReleaseBufferSets();
}

// Null goes back to the built-in host, so the methods below can use m_Host without a null test.
void Dx9Graphics::SetHost(Dx9Host* host) { m_Host = host ? host : m_OwnHost.get(); }

void* Dx9Graphics::GetDevice() { return m_Device.get(); }

// A reader of the previous frame keeps the copy going for this frame's present
// and the next, so one that stops asking costs one copy more, never a stale read.
constexpr int32_t kFrameCopyPresents = 2;

gpu::Texture* Dx9Graphics::GetFrameCopy(int32_t index) {
  if (index < 0 || index >= 2) return nullptr;
  // CreateFrameCopies merely marks the copies as due; the textures are made here on the first
  // request, so a program that never reads a frame copy pays nothing for them. If both failed, the
  // next request tries again.
  if (m_FrameCopiesDue && !m_FrameCopies[0].texture && !m_FrameCopies[1].texture) MakeFrameCopies();
  if (index == 0) {
    m_FrameCopyPresents = kFrameCopyPresents;
    // Nothing has copied the last frame yet, but the back buffer still holds it.
    if (!m_FrameCopyCurrent && m_Device && m_Device->BackBufferHoldsPresentedFrame()) CopyPresentedFrame();
  }
  return m_FrameCopies[index].texture.get();
}

bool Dx9Graphics::Init() {
  KL3_LOG(MSG_INIT, "Initializing D3D9");
  // The capability query's context becomes the device's.
  m_Api = gpu::Api::Create(m_Window);
  if (!m_Api) {
    KL3_LOG(MSG_FATAL, "Unable to co-initialise D3D9.. ");
    KL3_LOG(MSG_FATAL, "Unable to start DX9.. .is it installed ?");
    return false;
  }
  KL3_LOG(MSG_INIT, "D3D9 COM Object created");
  if (!InitCaps()) return false;
  KL3_LOG(MSG_INIT, "D3D9 Initialized successfully");
  return true;
}

bool Dx9Graphics::InitWindow(int32_t width, int32_t height, bool fullscreen) {
  // Held for the whole call. While it is set, ResetWindow treats the call as a mode change, keeps
  // the presentation parameters that CreateDevice built and activates the window, and CanRender
  // answers false.
  util::ScopedValue<bool> initializing(&m_Initializing, true);
  m_InScene = false;
  KL3_LOG(MSG_COMMENT, "Starting window initialization for DX9");
  DestroyDevice();
  if (!CreateDevice(width, height, fullscreen)) {
    KL3_LOG(MSG_COMMENT, "Failed to initalize device. Bombing out");
    return false;
  }
  // Cleared before ResetWindow, which sets m_Lost again if its reset fails. BeginScene refuses a
  // lost device, so such a failure leads to the retry loop below.
  m_LostWaiting = m_RecreatePending = m_Lost = false;
  ResetWindow(width, height, fullscreen);
  if (fullscreen) Pause(100);
  if (BeginScene()) {
    Clear(0, 1.0f, 0, true, false, false);
    EndScene();
    ReserveImageCaches();
    return true;
  }
  BuildPresentationParams(width, height, fullscreen);
  // A reset only succeeds once the device's own default-pool objects are gone.
  ReleaseFrameCopies();
  ReleaseBufferSets();
  // Up to eleven tries, each after a pause. A missing device or a failed reset goes on to the next
  // try; the first reset that succeeds ends the loop.
  for (int attempt = 0; attempt < 11; ++attempt) {
    Pause(100);
    KL3_LOG(MSG_INIT, "First BeginScene failed, try Resetting...");
    if (!m_Device || m_Device->Reset(m_PresentParams) != eResult::Ok) continue;
    m_Lost = m_LostWaiting = m_RecreatePending = false;
    ForgetStateCaches();
    CreateFrameCopies();
    if (BeginScene()) {
      Clear(0, 1.0f, 0, true, false, false);
      EndScene();
    }
    ReserveImageCaches();
    return true;
  }
  KL3_LOG(MSG_FATAL, "Failed to init after resetting device!");
  return false;
}

bool Dx9Graphics::CreateDevice(int32_t width, int32_t height, bool fullscreen) {
  // The old device has to go before a new one is made for the same window. InitWindow has already
  // destroyed it, so this branch serves RecreateDevice.
  if (m_Device) {
    DestroyDevice();
    Pause(100);
  }
  m_Windowed = !fullscreen;
  m_SoftwareVertexProcessing = false;
  m_InScene = false;
  BuildPresentationParams(width, height, fullscreen);
  if (!m_Api) return false;
  m_Adapter = m_Api->GetAdapterForWindow(m_Window);
  KL3_LOG(MSG_COMMENT, "Focus window is on adapter ", m_Adapter);
  KL3_LOG(MSG_COMMENT, "Creating device");
  int32_t result = eResult::Ok;
  // Captures result by reference, so the text is that of the latest attempt, not of the moment the
  // lambda was made.
  auto logFailure = [&result]() {
    KL3_LOG(MSG_FATAL, "Unable to create 3D Device");
    KL3_LOG(MSG_FATAL, "Are you trying to create an unsupported mode ?");
    KL3_LOG(MSG_FATAL, "DX Error: ", ErrorText(result));
  };
  // Tries hardware, then mixed, then software vertex processing and keeps the first that works;
  // m_VertexProcessing records them as 0, 2 and 1. With m_HardwareTnL off, software is the only
  // attempt.
  if (m_HardwareTnL) {
    ReleaseShaderPackages();
    KL3_LOG(MSG_INIT, "Trying to initialize full HWTL card");
    result = m_Api->CreateDevice(m_Adapter, m_Window, gpu::eVertexProcessing::Hardware, m_PresentParams, &m_Device);
    if (result == eResult::Ok) {
      m_VertexProcessing = 0;
      KL3_LOG(MSG_INIT, "Initialized Pure D3D HWTL!");
    } else {
      KL3_LOG(MSG_INIT, "Trying to initialize mixed-mode HWTL card");
      result = m_Api->CreateDevice(m_Adapter, m_Window, gpu::eVertexProcessing::Mixed, m_PresentParams, &m_Device);
      if (result == eResult::Ok) {
        m_VertexProcessing = 2;
        KL3_LOG(MSG_INIT, "Initialized Mixed D3D HWTL!");
      } else {
        // An empty m_Device is what sends control into the software attempt below.
        m_Device.reset();
        logFailure();
      }
    }
  }
  if (!m_Device) {
    KL3_LOG(MSG_INIT, "Trying to initialize software T&L card");
    result = m_Api->CreateDevice(m_Adapter, m_Window, gpu::eVertexProcessing::Software, m_PresentParams, &m_Device);
    if (result != eResult::Ok) {
      logFailure();
      return false;
    }
    m_VertexProcessing = 1;
    KL3_LOG(MSG_INIT, "Initialized D3D Software T&L!");
    m_SoftwareVertexProcessing = true;
  }
  KL3_LOG(MSG_INIT, "Init successful with size ", width, " x ", height, fullscreen ? " fullscreen!" : " windowed!");
  uint32_t megabytes = 0;
  if (GetAvailableTextureMem(&megabytes, true)) {
    KL3_LOG(MSG_INIT, "Available texture memory: ", megabytes, " MB");
    // 128 MB sets the flag and 256 MB does not. A result of 0, from a card reporting less than one
    // whole megabyte, does not count as low.
    m_LowTextureMemory = megabytes >= 1 && megabytes <= 255;
    if (m_LowTextureMemory) {
      m_Host->AddWarning(3);
      KL3_LOG(MSG_WARNING, "Setting low memory flag!!");
    }
  }
  // The caches describe the previous device; if they were kept, a state the new device has never
  // been given could be taken as already set.
  ForgetStateCaches();
  LoadShaderPackages();
  return true;
}

void Dx9Graphics::BuildPresentationParams(int32_t width, int32_t height, bool fullscreen) {
  gpu::DisplayMode mode;
  const int32_t result = m_Api ? m_Api->GetAdapterDisplayMode(0, &mode) : int32_t(eResult::InvalidCall);
  // On failure the previous parameters and m_Windowed stay as they were, so a caller goes on with
  // the last set that was built.
  if (result != eResult::Ok) {
    KL3_LOG(MSG_WARNING, "Failed to get adapter display mode [", ErrorText(result), "]");
    return;
  }
  m_DisplayMode = mode;
  gpu::PresentParams& p = m_PresentParams;
  p = gpu::PresentParams();
  m_Windowed = !fullscreen;
  p.backBufferWidth = static_cast<uint32_t>(width);
  p.backBufferHeight = static_cast<uint32_t>(height);
  p.backBufferFormat = m_SixteenBitBackBuffer ? gpu::eFormat::R5G6B5 : gpu::eFormat::X8R8G8B8;
  p.backBufferCount = 1;
  p.deviceWindow = m_Window;
  p.enableAutoDepthStencil = true;
  p.autoDepthStencilFormat = gpu::eFormat::D24S8;
  p.presentationInterval = m_VsyncWanted ? gpu::ePresentInterval::One : gpu::ePresentInterval::Immediate;
  if (fullscreen) {
    KL3_LOG(MSG_COMMENT, "Building presentation params for fullscreen window");
    p.windowed = false;
    // 60 Hz when the size offers it in the right depth class, else its fastest rate.
    uint32_t refresh = 0;
    // Modes of 50, 60 and 75 Hz give 60, and modes of 50 and 75 give 75. The rate stays 0 when no
    // listed mode has this size and depth class.
    for (const DisplayModeEntry& m : m_DisplayModes) {
      if (m.width != p.backBufferWidth || m.height != p.backBufferHeight) continue;
      if (Is16BitFormat(m.format) != m_SixteenBitBackBuffer) continue;
      if (m.refresh == 60) {
        refresh = 60;
        break;
      }
      refresh = std::max(refresh, m.refresh);
    }
    p.fullScreenRefreshRate = refresh;
    const int32_t check = m_Api->CheckDeviceFormat(m_Adapter, p.backBufferFormat);
    if (check != eResult::Ok) {
      KL3_LOG(MSG_FATAL, "Error testing device format for fullscreen!");
      KL3_LOG(MSG_FATAL, "DX Error: ", ErrorText(check));
    }
  } else {
    KL3_LOG(MSG_COMMENT, "Building presentation params for windowed mode");
    p.windowed = true;
    p.fullScreenRefreshRate = 0;
  }
  // The D24S8 buffer requested above has both parts, and Clear consults these flags before it asks
  // for either.
  m_HasDepth = m_HasStencil = true;
}

// Fits the window to the mode. Fullscreen picks a size in this order: the native mode, a
// widescreen or 4:3 choice from the resolution rules, the requested size, and the monitor's size
// if the result has a zero side. Windowed mode treats width and height as the client area and adds
// the frame around it.
void Dx9Graphics::SetupWindow(int32_t width, int32_t height, bool fullscreen, bool activate) {
  if (fullscreen) {
    KL3_LOG(MSG_COMMENT, "Setting up fullscreen parameters");
    int32_t w = width, h = height;
    if (m_NativeWidth && m_NativeHeight && m_NativeBits) {
      w = static_cast<int32_t>(m_NativeWidth);
      h = static_cast<int32_t>(m_NativeHeight);
      // The native size was measured in the orientation at start-up, so a screen turned since then
      // needs its sides exchanged: 1920 x 1080 becomes 1080 x 1920.
      if (m_Host->StartedPortrait() != m_Host->IsPortrait()) {
        KL3_LOG(MSG_COMMENT, "Orientation changed, swapping native resolution");
        std::swap(w, h);
      }
      if (m_Host->IsWidescreen()) {
        int32_t dw = 0, dh = 0;
        m_Host->GetDesktopSize(&dw, &dh);
        m_Host->SetWideResolutionChosen(static_cast<int32_t>(m_NativeWidth) == dw &&
                                        static_cast<int32_t>(m_NativeHeight) == dh);
      }
      KL3_LOG(MSG_COMMENT, "Detected and using native fullscreen ", w, " x ", h, " res");
    } else if (m_Host->IsWidescreen() && !m_Host->IsWideResolutionChosen()) {
      GetBestWideScreenRes(&w, &h, false);
    } else if (!m_Host->IsWidescreen() && m_Host->IsWideAspectAtStart()) {
      GetBest43ScreenRes(&w, &h, false);
    } else {
      KL3_LOG(MSG_COMMENT, "No special-case fullscreen logic; using requested ", w, " x ", h, " res directly");
    }
    int32_t mx = 0, my = 0, mw = 0, mh = 0;
    gpu::GetMonitorRect(m_Window, &mx, &my, &mw, &mh);
    if (w == 0 || h == 0) {
      w = mw;
      h = mh;
      KL3_LOG(MSG_WARNING, "Failed to set up fullscreen parameters... revert to current screen res ", w, " x ", h,
              " !!!");
    } else {
      KL3_LOG(MSG_COMMENT, "Setting up fullscreen window: ", w, " x ", h);
    }
    // Negative coordinates mean that no position is kept, so the next switch to windowed mode
    // centres the window again.
    m_WindowX = m_WindowY = -1;
    if (gpu::HasCaption(m_Window)) gpu::SetCaption(m_Window, false);
    gpu::PlaceWindow(m_Window, mx, my, w, h, true, true, activate);
    KL3_LOG(MSG_COMMENT, "After setting up fullscreen info:");
    KL3_LOG(MSG_COMMENT, "\tWidth:       ", w);
    KL3_LOG(MSG_COMMENT, "\tHeight:      ", h);
    KL3_LOG(MSG_COMMENT, "\tPx Offset X: ", m_PixelOffsetX);
    KL3_LOG(MSG_COMMENT, "\tPx Offset Y: ", m_PixelOffsetY);
    KL3_LOG(MSG_COMMENT, "\tScr Width:   ", Screen().m_Width);
    KL3_LOG(MSG_COMMENT, "\tScr Height:  ", Screen().m_Height);
  } else {
    KL3_LOG(MSG_COMMENT, "Setting up windowed parameters");
    float sx = 1.0f, sy = 1.0f;
    m_Host->GetWindowScale(&sx, &sy);
    // The tolerance keeps a factor that differs from 1 by rounding alone from going through the
    // float conversion, which could cut a pixel off the size.
    const bool scaled = sx < 0.9999f || sx > 1.0001f || sy < 0.9999f || sy > 1.0001f;
    // Computes the outer size from the frame as it is at the time of the call, which is why it is
    // called again after the style change. With a 16 x 39 frame, 800 x 600 becomes 816 x 639
    // before scaling.
    auto outer = [&](int32_t* ow, int32_t* oh) {
      int32_t fw = 0, fh = 0;
      gpu::GetFrameSize(m_Window, &fw, &fh);
      *ow = width + fw;
      *oh = height + fh;
      if (scaled) {
        *ow = static_cast<int32_t>(static_cast<float>(*ow) * sx);
        *oh = static_cast<int32_t>(static_cast<float>(*oh) * sy);
      }
    };
    int32_t ow = 0, oh = 0;
    outer(&ow, &oh);
    const bool borderless = m_Host->IsBorderless();
    if (gpu::HasCaption(m_Window) == borderless && !gpu::SetCaption(m_Window, !borderless)) {
      KL3_LOG(MSG_ERROR, "Unable to setup draw style : !", gpu::LastWindowError());
    }
    bool move = false;
    // Centres on the window's monitor, adding that monitor's origin: an outer size of 816 x 639 on
    // a 1920 x 1080 monitor at 0, 0 goes to 552, 220.
    if (m_WindowX < 0 || m_WindowY < 0) {
      int32_t mx = 0, my = 0, mw = 0, mh = 0;
      gpu::GetMonitorRect(m_Window, &mx, &my, &mw, &mh);
      m_WindowX = mx + (mw - ow) / 2;
      m_WindowY = my + (mh - oh) / 2;
      move = true;
    }
    const bool raise = m_Host->IsActive() || activate;
    if (!gpu::PlaceWindow(m_Window, m_WindowX, m_WindowY, ow, oh, move, false, raise)) {
      KL3_LOG(MSG_ERROR, "Unable to setup window position :", gpu::LastWindowError());
    }
    // The frame may have changed with the style; size the client area from the real one.
    outer(&ow, &oh);
    if (!gpu::PlaceWindow(m_Window, 0, 0, ow, oh, false, false, raise)) {
      KL3_LOG(MSG_ERROR, "Unable to setup tweaked window position :", gpu::LastWindowError());
    }
  }
  gpu::ShowWindow(m_Window);
}

void Dx9Graphics::UpdateScale(int32_t width, int32_t height) {
  // The game size is set first because the scale is the ratio of the given height to m_Height.
  SetSize(static_cast<uint32_t>(m_Host->GetGameWidth()), static_cast<uint32_t>(m_Host->GetGameHeight()));
  m_Scale = 1.0f;
  // A height of 1080 with a game height of 768 gives 1.40625. The zero test avoids a division by
  // zero and leaves the scale at 1.
  if (static_cast<uint32_t>(height) != m_Height && m_Height != 0) {
    m_Scale = static_cast<float>(height) * (1.0f / static_cast<float>(m_Height));
  }
  // A portrait window is never scaled up: the game height of 800 in a window 768 x 1024 would give
  // 1.28 and is held at 1.
  if (width < height && m_Scale > 1.0f) m_Scale = 1.0f;
  m_Scale = std::clamp(m_Scale, 0.1f, 2.0f);
  UpdateOrientation();
  m_Host->RefreshPixelOffsets(!m_Windowed);
}

// The flag is raised even if the size ends up being the desktop's. SetupWindow asks the host for
// it and comes here only while no wide resolution has been chosen.
int32_t Dx9Graphics::GetBestWideScreenRes(int32_t* width, int32_t* height, bool forBackBuffer) {
  m_Host->SetWideResolutionChosen(true);
  return BestScreenRes(width, height, forBackBuffer, true);
}

int32_t Dx9Graphics::GetBest43ScreenRes(int32_t* width, int32_t* height, bool forBackBuffer) {
  return BestScreenRes(width, height, forBackBuffer, false);
}

// The native mode when the survey found one, else the resolution rules' choice
// when they judged the desktop as this variant wants, else the desktop size.
int32_t Dx9Graphics::BestScreenRes(int32_t* width, int32_t* height, bool forBackBuffer, bool wide) {
  // Each colour depth has its own set of rules, so the size comes from modes of the depth the back
  // buffer uses.
  Dx9WindowResolution& rules = m_SixteenBitBackBuffer ? m_Resolutions16 : m_Resolutions32;
  uint32_t rw = 0, rh = 0;
  if (m_NativeWidth && m_NativeHeight && m_NativeBits) {
    *width = static_cast<int32_t>(m_NativeWidth);
    *height = static_cast<int32_t>(m_NativeHeight);
  } else if (rules.m_NativeUnusual == wide && rules.GetRes(rw, rh)) {
    *width = static_cast<int32_t>(rw);
    *height = static_cast<int32_t>(rh);
  } else {
    m_Host->GetDesktopSize(width, height);
  }
  // Applies to whichever source supplied the size, so a caller gets it in the present orientation
  // and must not swap it again.
  if (m_Host->StartedPortrait() != m_Host->IsPortrait()) {
    KL3_LOG(MSG_COMMENT, "Orientation changed from original startup orientation");
    std::swap(*width, *height);
  }
  const char* what = wide ? (forBackBuffer ? "Selecting widescreen res for backbuffer: "
                                           : "Selecting widescreen res for display   : ")
                          : (forBackBuffer ? "Selecting 4:3 res for backbuffer: " : "Selecting 4:3 res for display   : ");
  KL3_LOG(MSG_COMMENT, what, *width, " x ", *height);
  return 1;
}

bool Dx9Graphics::TestCooperativeLevel() {
  if (!IsDeviceUsable() || !m_Device) return false;
  if (m_Device->TestCooperativeLevel() == eResult::Ok) return true;
  // Marking the device as lost here makes BeginScene refuse further frames until ResetWindow has
  // recovered it.
  m_Lost = m_LostWaiting = true;
  return false;
}

bool Dx9Graphics::CanRender() {
  if (m_Lost || m_RecreatePending || m_Initializing || m_Resetting) return false;
  // A window may draw in the background, but a fullscreen device is liable to be lost once its
  // window is inactive or minimised, so drawing stops then.
  return m_Windowed || (m_Host->IsActive() && !m_Host->IsMinimised());
}

bool Dx9Graphics::BeginScene() {
  m_PrimitiveTotal = m_DrawCallCount = 0;
  m_InScene = false;
  if (m_Lost || !m_Device) return false;
  const int32_t result = m_Device->TestCooperativeLevel();
  if (result != eResult::Ok) {
    m_Lost = true;
    // DeviceLost means that a reset cannot work yet, so ResetWindow must test again first. Another
    // error, such as DeviceNotReset, leaves this false and lets ResetWindow go straight to the
    // reset.
    m_LostWaiting = result == eResult::DeviceLost;
    if (!m_Host->IsPausedInBackground()) {
      KL3_LOG(MSG_WARNING, "Failed D3D device TestCooperativeLevel! [", ErrorText(result), "]");
    }
    // Slows down a caller that keeps asking for frames while the device is away.
    Pause(100);
    return false;
  }
  Screen().m_PixelOffsetX = m_PixelOffsetX;
  Screen().m_PixelOffsetY = m_PixelOffsetY;
  Viewport vp;
  int32_t w = 0, h = 0;
  m_Host->GetClientSize(&w, &h);
  // A negative client size is cut to 0, since the conversion to unsigned would turn it into a huge
  // viewport.
  vp.width = static_cast<uint32_t>(std::max(w, 0));
  vp.height = static_cast<uint32_t>(std::max(h, 0));
  SetViewport(vp);
  if (m_Device->BeginScene() == eResult::Ok) {
    m_DepthCounter = 0.0f;
    m_InScene = true;
    return true;
  }
  KL3_LOG(MSG_WARNING, "Failed D3D device BeginScene!");
  m_Lost = true;
  return false;
}

void Dx9Graphics::EndScene() {
  // The borders are drawn while the device's scene is still open; the screenshot is taken after it
  // has closed, when the frame is complete.
  DrawBorders();
  if (m_Device) m_Device->EndScene();
  FlushScreenshot();
  ++Screen().m_FrameCounter;
  m_InScene = false;
  // A history of ten frames with slot 0 for the current one. It runs from the oldest slot down,
  // since going upwards would copy slot 0 into all the others.
  for (int i = 9; i > 0; --i) m_TextureBinds[i] = m_TextureBinds[i - 1];
  m_TextureBinds[0] = 0;
}

void Dx9Graphics::Clear(uint32_t colour, float z, uint32_t stencil, bool clearTarget, bool clearDepth,
                        bool clearStencil) {
  uint32_t flags = 0;
  if (clearTarget) flags |= gpu::eClear::Target;
  // Direct3D rejects a clear that names a buffer the device does not have, which would lose the
  // colour clear too.
  if (clearDepth && m_HasDepth) flags |= gpu::eClear::ZBuffer;
  if (clearStencil && m_HasStencil) flags |= gpu::eClear::Stencil;
  if (!flags || !m_Device) return;
  const int32_t result = m_Device->Clear(flags, colour, z, stencil);
  if (result != eResult::Ok) KL3_LOG(MSG_ERROR, "Error in clearing target! : ", ErrorText(result));
}

bool Dx9Graphics::Present() {
  if (!m_Device) return false;
  // The copy costs a screen-sized blit, so it is made only while someone reads it.
  m_FrameCopyCurrent = false;
  if (m_FrameCopyPresents > 0) {
    --m_FrameCopyPresents;
    CopyPresentedFrame();
  }
  if (m_Device->Present() == eResult::Ok) return true;
  // A failed present is handled as a lost device: the next BeginScene returns false at once, and
  // ResetWindow has to bring the device back.
  m_Lost = m_LostWaiting = true;
  Pause(100);
  return false;
}

// Brings the device and window to the given size and mode, and doubles as the recovery from a lost
// device. It frees what blocks a reset, checks whether a lost device is ready, then resets it or
// makes a new one, and finally fits the window and restarts the streams. False means that the
// device is missing or still lost and that the call is to be made again later.
bool Dx9Graphics::ResetWindow(int32_t width, int32_t height, bool fullscreen) {
  util::ScopedValue<bool> resetting(&m_Resetting, true);
  m_InScene = false;
  // m_Windowed still holds the old mode, so equality means a switch: true for windowed now and
  // true for fullscreen wanted. Start-up counts as a change as well, which skips the lost-device
  // test below.
  const bool modeChange = m_Initializing || m_Windowed == fullscreen;
  if (modeChange && !m_Initializing) KL3_LOG(MSG_COMMENT, "Resetting device with mode change, reset needed...");
  ReleaseFrameCopies();
  // Default-pool buffers never survive a reset, and a reset is refused while they live.
  ReleaseBufferSets();
  for (TheoraStream* stream : m_Streams) stream->ReleaseTexture();
  if (m_CachePool) m_CachePool->ReleaseResources(false, false);
  if (!modeChange && m_LostWaiting) {
    KL3_LOG(MSG_WARNING, "Device was lost, trying to reacquire...");
    const int32_t result = m_Device ? m_Device->TestCooperativeLevel() : int32_t(eResult::InvalidCall);
    if (result == eResult::DeviceNotReset) {
      KL3_LOG(MSG_COMMENT, "\t\t... now trying to reset...");
      if (m_RecreatePending) {
        KL3_LOG(MSG_COMMENT, "\t\t... but have prev reset issues; try enabling vsync first...");
        m_VsyncWanted = true;
      }
    } else if (result != eResult::Ok) {
      KL3_LOG(MSG_WARNING, "\t\tUnable to test cooperative level! [", ErrorText(result), "]");
      // DeviceLost keeps the wait going, while another error clears it, so the next call skips
      // this test and tries the reset directly.
      m_LostWaiting = result == eResult::DeviceLost;
      if (result != eResult::DeviceLost) return false;
      Pause(100);
      // The first two failures return here and the third goes on to try a reset regardless. If the
      // fullscreen test below then returns, the count stays at 3 or more, so later calls pass this
      // point at once.
      if (++m_CooperativeFailures < 3) {
        KL3_LOG(MSG_COMMENT, "\t\t... will retry testing cooperative level again [", m_CooperativeFailures, "/", 2,
                "]");
        return false;
      }
      if (fullscreen && (!m_Host->IsActive() || m_Host->IsMinimised())) return false;
    }
  }
  m_CooperativeFailures = 0;
  // CreateDevice sets m_Windowed to the wanted mode on the way, so the comparison further down
  // finds no change and the new device gets an ordinary reset.
  if (m_RecreatePending) {
    if (!RecreateDevice(width, height, fullscreen)) {
      m_Lost = m_LostWaiting = true;
      return false;
    }
    m_RecreatePending = false;
    Pause(100);
  }
  bool reset = true;
  if (!m_Initializing) {
    // Saved before the assignment, because the comparison after it needs the old mode.
    const bool wasWindowed = m_Windowed;
    m_Windowed = !fullscreen;
    BuildPresentationParams(width, height, fullscreen);
    // The same test as for modeChange, now against the saved mode. A switch between windowed and
    // fullscreen replaces the device instead of resetting it, so that CreateDevice looks up the
    // window's adapter again.
    if (fullscreen == wasWindowed) {
      KL3_LOG(MSG_COMMENT, "Recreating device to choose correct adapter...");
      RecreateDevice(width, height, fullscreen);
      reset = false;
    }
  }
  if (reset && m_Device) {
    int32_t result = m_Device->Reset(m_PresentParams);
    if (result != eResult::Ok) {
      KL3_LOG(MSG_WARNING, "Unable to reset 3D Device.. try again later [", ErrorText(result), "]");
      m_LostWaiting = result == eResult::DeviceLost;
      m_Lost = true;
      m_ResetPending = true;
      ++m_ResetFailures;
      // Three failed resets without a success between them ask for a new device, which a later
      // call makes through RecreateDevice. A successful reset sets the count back to 0.
      m_RecreatePending = m_ResetFailures >= 3;
      Pause(100);
    } else {
      KL3_LOG(MSG_COMMENT, "\t\tDevice reset!");
      m_RecreatePending = false;
      m_ResetFailures = 0;
      // A reset device starts from its default state, whatever the caches remember.
      ForgetStateCaches();
      result = m_Device->TestCooperativeLevel();
      if (result != eResult::Ok) {
        KL3_LOG(MSG_WARNING, "\t\tUnable to test cooperative level! [", ErrorText(result), "]");
        m_LostWaiting = result == eResult::DeviceLost;
        Pause(100);
      } else {
        m_Lost = m_LostWaiting = false;
      }
    }
  }
  // The window is left alone while the device is lost. Start-up is the exception: the window has
  // to be placed and shown even if the first reset failed.
  if (!m_Lost || m_Initializing) {
    UpdateScale(width, height);
    SetupWindow(width, height, fullscreen, m_Initializing);
    m_ResetWidth = static_cast<uint32_t>(width);
    m_ResetHeight = static_cast<uint32_t>(height);
    // Asked again because placing the window can change its client area, from which StandaloneHost
    // takes the game size.
    SetSize(static_cast<uint32_t>(m_Host->GetGameWidth()), static_cast<uint32_t>(m_Host->GetGameHeight()));
  }
  if (!m_Device) return false;
  CreateFrameCopies();
  // Streams make their clips and textures again and go on where they were.
  if (!m_Lost)
    for (TheoraStream* stream : m_Streams) stream->Recreate();
  return !m_Lost;
}

bool Dx9Graphics::RecreateDevice(int32_t width, int32_t height, bool fullscreen) {
  // Has to come first: the resources belong to the old device, which CreateDevice destroys. A
  // failure is final, as the window is destroyed with it.
  m_Host->ReleaseAllResources();
  m_InScene = false;
  if (CreateDevice(width, height, fullscreen)) return true;
  KL3_LOG(MSG_FATAL, "Failed to recreate the device!! Force to shutdown");
  m_Host->DestroyWindow();
  return false;
}

bool Dx9Graphics::DestroyDevice() {
  // Everything made by the device is let go before m_Device itself. Without a device these steps
  // find nothing of it to free, so InitWindow can call this on its first run.
  ReleaseFrameCopies();
  if (m_CachePool) m_CachePool->ReleaseResources(false, false);
  // The buffers belong to the device that made them.
  ReleaseBufferSets();
  // These pointers remember what is bound to the two stages, and a binding ends with its device.
  m_StageImages[0] = m_StageImages[1] = nullptr;
  m_Device.reset();
  m_InScene = false;
  return true;
}

bool Dx9Graphics::ReleaseDevice() {
  ReleaseBufferSets();
  DestroyDevice();
  // The API object goes last, after the device that it created.
  m_Api.reset();
  return true;
}

void Dx9Graphics::ReleaseResources() {
  // Both stages are unbound first, so that no image is still set on the device when it is
  // released.
  SetTexture(0, nullptr);
  SetTexture(1, nullptr);
  Graphics::ReleaseResources();
  ReleaseBufferSets();
  m_Host->ReleaseUnusedResources(true);
}

void Dx9Graphics::ReserveImageCaches() {
  if (IsRenderTargetsDisabled()) return;
  if (!m_CachePool) m_CachePool = std::make_unique<DX9CachePool>();
  m_CachePool->SetLowTextureMemory(m_LowTextureMemory);
  // Reserves only into an empty pool, so a second InitWindow does not add two more 1024 x 1024
  // entries to those already there.
  if (m_CachePool->GetFree().empty() && m_CachePool->GetUsed().empty()) {
    if (auto* own = dynamic_cast<DX9CachePool*>(m_CachePool.get())) own->ReserveDeferred(2, 1024, 1024, 32);
    else m_CachePool->Reserve(2, 1024, 1024, 32);
  }
}

void Dx9Graphics::ReleaseFrameCopies() {
  for (FrameCopy& copy : m_FrameCopies) {
    // The surface is level 0 of the texture, so the pointer is cleared before the texture goes and
    // cannot be left dangling.
    copy.surface = nullptr;
    copy.texture.reset();
  }
  m_FrameCopiesDue = m_FrameCopyCurrent = false;
}

// Makes no textures yet, in spite of the name; GetFrameCopy does so when someone asks.
void Dx9Graphics::CreateFrameCopies() { m_FrameCopiesDue = m_Device != nullptr; }

void Dx9Graphics::CopyPresentedFrame() {
  gpu::Surface* back = nullptr;
  // Needs a device, which both callers have checked. Without a first copy the test stops before
  // touching the device, and m_FrameCopyCurrent turns true only when the blit has worked.
  if (m_FrameCopies[0].surface && m_Device->GetBackBuffer(&back) == eResult::Ok &&
      m_Device->StretchRect(back, m_FrameCopies[0].surface) == eResult::Ok) {
    m_FrameCopyCurrent = true;
  }
}

// The two copies succeed or fail separately. One that fails is left wholly empty, texture and
// surface, so the texture alone tells whether a copy can be used.
void Dx9Graphics::MakeFrameCopies() {
  if (!m_Device) return;
  for (FrameCopy& copy : m_FrameCopies) {
    copy.surface = nullptr;
    if (m_Device->CreateTexture(Screen().m_Width, Screen().m_Height, 1, gpu::eUsage::RenderTarget,
                                gpu::eFormat::A8R8G8B8, gpu::ePool::Default, &copy.texture) != eResult::Ok) {
      copy.texture.reset();
      continue;
    }
    if (copy.texture->GetSurfaceLevel(0, &copy.surface) != eResult::Ok) {
      copy.surface = nullptr;
      copy.texture.reset();
    }
  }
}

void Dx9Graphics::ReleaseBufferSets() {
  m_VertexSets.clear();
  m_IndexSets.clear();
}

bool Dx9Graphics::GetAvailableTextureMem(uint32_t* out, bool inMegabytes) {
  if (!m_Device || !out) return false;
  // A shift by 20 divides by 1048576 and rounds down. The answer depends on the byte count, so
  // 900000 bytes return true with 0 megabytes in the output.
  uint32_t bytes = m_Device->GetAvailableTextureMem();
  *out = inMegabytes ? bytes >> 20 : bytes;
  return bytes != 0;
}

void Dx9Graphics::SetGammaRamp(float r, float g, float b) {
  // A gamma ramp acts on the whole screen, so a window leaves it alone, and the call then stores
  // no new values either.
  if (!m_Device || m_Windowed) return;
  Graphics::SetGammaRamp(r, g, b);
  gpu::GammaRamp ramp;
  const float values[3] = {m_GammaR, m_GammaG, m_GammaB};
  uint16_t* channels[3] = {ramp.red, ramp.green, ramp.blue};
  for (int c = 0; c < 3; ++c) {
    // Maps 0 to 1 onto -1 to 1, with 0.5 as neutral: k is then 0 and entry i is simply i * 256, so
    // 128 gives 32768.
    const float k = (values[c] - 0.5f) * 2.0f;
    for (int i = 0; i < 256; ++i) {
      float x = static_cast<float>(i) * (1.0f / 255.0f);
      // Folds the upper half back, so the correction d is 0 at both ends and nearly 1 in the
      // middle: black stays black and the midtones move most. With a value of 1, entry 64 rises
      // from 16384 to about 20512.
      if (x > 0.5f) x = 1.0f - x;
      const float d = 4.0f * x * x;
      const float entry = (1.0f + k * d) * static_cast<float>(i) * 256.0f;
      // The cap keeps a large value within 16 bits; converting a float beyond that range to
      // uint16_t is undefined.
      channels[c][i] = static_cast<uint16_t>(std::min(entry, 65535.0f));
    }
  }
  m_Device->SetGammaRamp(ramp, !m_NoGammaCalibration);
}
