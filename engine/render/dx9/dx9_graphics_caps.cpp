// The capability probe, the system report and the display-mode survey of the device.

#include <algorithm>
#include <string>

#include "engine/platform/gpu/api.h"
#include "engine/platform/system/system_facts.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/util/logger.h"
#include "engine/util/scoped_value.h"
#include "engine/util/string_utils.h"

namespace {

using gpu::eFormat;
using gpu::eResult;

const char* YesNo(bool v) { return v ? "Yes" : "No"; }

// Chips whose render targets cannot be trusted.
const char* const kWeakChips[] = {"82810", "82815", "82830", "82845g", "82945g", "82852",
                                  "82855", "82865g", "quadro fx 540", "mx 440"};

// R8G8B8 is among the surveyed formats but has no name here, so its modes are logged with empty
// brackets.
const char* FormatName(uint32_t format) {
  switch (format) {
    case eFormat::A8R8G8B8: return "D3DFMT_A8R8G8B8";
    case eFormat::X8R8G8B8: return "D3DFMT_X8R8G8B8";
    case eFormat::R5G6B5: return "D3DFMT_R5G6B5";
    case eFormat::X1R5G5B5: return "D3DFMT_X1R5G5B5";
    case eFormat::A1R5G5B5: return "D3DFMT_A1R5G5B5";
    default: return "";
  }
}

// Whatever is not one of the three 16-bit formats counts as 32, R8G8B8 included. A mode listed
// under R8G8B8 therefore sets m_Has32BitMode and feeds m_Resolutions32.
uint32_t FormatBits(uint32_t format) {
  return format == eFormat::R5G6B5 || format == eFormat::X1R5G5B5 || format == eFormat::A1R5G5B5 ? 16 : 32;
}

// Rounds down: 1,572,864 bytes give 1. The shift comes before the cast, so 8 GiB becomes 8192
// instead of being cut to 32 bits first.
uint32_t Megabytes(uint64_t bytes) { return static_cast<uint32_t>(bytes >> 20); }

}  // namespace

std::string Dx9Graphics::GetErrorText(int32_t result) {
  const char* name = gpu::FindResultName(result);
  return name ? name : "no error";
}

std::string Dx9Graphics::GetOSName() { return platform::GetOSName(); }

// The desktop is asked once and the answer kept in m_PortraitDecision, where -1 means not asked
// yet. A 1920 x 1080 desktop gives 1, a 1366 x 768 one gives 0. m_OrientationChanged is read on
// every call, so it can still turn a kept yes into a no.
bool Dx9Graphics::CanRunInPortrait() {
  if (m_PortraitDecision < 0) {
    int32_t w = 0, h = 0;
    m_Host->GetDesktopSize(&w, &h);
    m_PortraitDecision = w >= 1024 && h >= 1024 ? 1 : 0;
  }
  return m_PortraitDecision == 1 && !m_OrientationChanged;
}

// Chooses m_Adapter first, because the capability query, the report and EnumerateDisplayModes all
// work on it. The capabilities then set the card class, texture limits and feature flags, and the
// mode survey decides the back buffer depth. False comes back only when neither the chosen adapter
// nor adapter 1 gives its capabilities, after the host has shown a message.
bool Dx9Graphics::InitCaps() {
  const uint32_t adapters = m_Api->GetAdapterCount();
  KL3_LOG(MSG_INIT, "System has ", adapters, " devices");
  bool haveHal = false;
  uint32_t halAdapter = 0;
  for (uint32_t i = 0; i < adapters; ++i) {
    gpu::AdapterIdentifier id;
    // An adapter that cannot be identified is passed over entirely, so it can never become the HAL
    // choice either.
    if (m_Api->GetAdapterIdentifier(i, &id) != eResult::Ok) continue;
    KL3_LOG(MSG_INIT, " Adapter : ", i);
    KL3_LOG(MSG_INIT, " - Device Name\t\t: ", id.deviceId);
    KL3_LOG(MSG_INIT, " - Description\t\t: ", id.description);
    KL3_LOG(MSG_INIT, " - Driver\t\t\t: ", id.driver);
    KL3_LOG(MSG_INIT, " - Driver Version\t: [", id.driverVersionHigh, ",", id.driverVersionLow, "]");
    KL3_LOG(MSG_INIT, " - Vendor Info\t\t: [", id.vendorId, ", ", id.deviceId);
    if (m_Api->CheckDeviceType(i, eFormat::X8R8G8B8, true) == eResult::Ok) {
      // The first adapter with HAL support wins; later ones only repeat the log line.
      if (!haveHal) halAdapter = i;
      haveHal = true;
      KL3_LOG(MSG_INIT, " - Device supports HAL");
    }
    // The entries of kWeakChips are lower case and are looked for anywhere in the description, so
    // the description has to be lowered first.
    const std::string lower = util::ToLower(id.description);
    for (const char* chip : kWeakChips) {
      if (lower.find(chip) == std::string::npos) continue;
      // One match on any adapter turns render targets off for the whole device, even if another
      // adapter is chosen below. The break keeps it to one warning per adapter.
      m_RenderTargetsDisabled = true;
      m_Host->AddWarning(3);
      KL3_LOG(MSG_WARNING, "Disabling render target for ", id.description);
      break;
    }
  }
  if (m_RenderTargetsDisabled)
    KL3_LOG(MSG_INIT, " - Device does not correctly support rendertargets. Disabing Rendertarget support");

  m_Adapter = haveHal ? halAdapter : 0;
  gpu::DeviceCaps caps;
  int32_t result = m_Api->GetDeviceCaps(m_Adapter, &caps);
  if (result != eResult::Ok) {
    KL3_LOG(MSG_ERROR, "Unable to retrieve graphics card capabilities");
    KL3_LOG(MSG_ERROR, "DX Error: ", GetErrorText(result));
    // The fallback is adapter 1 by number, not the next one with HAL. When it answers, the
    // function returns before the report and the survey, so the info strings, the mode list and
    // the back buffer choice keep their earlier values.
    m_Adapter = 1;
    result = m_Api->GetDeviceCaps(m_Adapter, &caps);
    if (result != eResult::Ok) {
      KL3_LOG(MSG_ERROR, "Can't find a valid adaptor!");
      KL3_LOG(MSG_ERROR, "DX Error: ", GetErrorText(result));
      m_Host->ShowMessage("Unable to create Game Window!", "There was an error creating the 3D window. Now exiting.");
      return false;
    }
    // The second adapter answered: the constructor's values stand.
    return true;
  }

  // Shader versions hold the major number in the high byte and the minor in the low one, 0x300 for
  // 3.0 and 0x104 for 1.4, so a plain numeric comparison orders them.
  m_SupportsPS30 = caps.pixelShaderVersion >= 0x300;
  const char* cardText = "DX9";
  // Hardware T&L is tested before shaders: a card without it is class 0 even with pixel shader
  // 3.0. With it, a card below pixel shader 1.1 is class 1 and the rest are class 3; class 2 is
  // not given out here.
  if (!caps.hardwareTnL) {
    m_CardClass = 0;
    cardText = "DX6";
  } else if (caps.pixelShaderVersion < 0x101) {
    m_CardClass = 1;
    cardText = "DX7";
  } else {
    m_CardClass = 3;
  }
  // A reported size of zero keeps the limit already held.
  if (caps.maxTextureWidth) m_MaxTextureWidth = static_cast<int32_t>(caps.maxTextureWidth);
  if (caps.maxTextureHeight) m_MaxTextureHeight = static_cast<int32_t>(caps.maxTextureHeight);

  util::Logger& log = util::Logger::Instance();
  {
    // The enclosing braces set how long the tags stay off: the whole report, including the mode
    // lines logged by EnumerateDisplayModes.
    util::ScopedValue<bool> plain(&log.m_ShowTags, false);
    KL3_LOG(MSG_INIT, "------------------------------------------");
    KL3_LOG(MSG_INIT, "SYSTEM INFORMATION");
    KL3_LOG(MSG_INIT, "------------------------------------------");
    KL3_LOG(MSG_INIT, "Device info");
    KL3_LOG(MSG_INIT, " - supports HW T&L : ", YesNo(caps.hardwareTnL));
    KL3_LOG(MSG_INIT, " - supports HW Rasterizing : ", YesNo(caps.hardwareRasterization));
    KL3_LOG(MSG_INIT, " - consider graphics card ", cardText, " class.");
    KL3_LOG(MSG_INIT, "Texture info");
    KL3_LOG(MSG_INIT, " - Max texture size : [", caps.maxTextureWidth, "x", caps.maxTextureHeight, "]");
    KL3_LOG(MSG_INIT, " - Max texture aspect: ", caps.maxTextureAspect);
    KL3_LOG(MSG_INIT, " - supports Alpha : ", YesNo(caps.alpha));
    KL3_LOG(MSG_INIT, " - supports Cubemaps : ", YesNo(caps.cubeMaps));
    KL3_LOG(MSG_INIT, " - supports Cubemaps only Pow2 : ", YesNo(caps.cubeMapsPow2Only));
    KL3_LOG(MSG_INIT, " - supports Mipmaps : ", YesNo(caps.mipmaps));
    KL3_LOG(MSG_INIT, " - supports Conditional non-Pow2 : ", YesNo(caps.conditionalNonPow2));
    KL3_LOG(MSG_INIT, " - supports Pow2 textures ONLY : ", YesNo(caps.pow2Only));
    KL3_LOG(MSG_INIT, " - supports only square textures : ", YesNo(caps.squareOnly));
    KL3_LOG(MSG_INIT, "Texture Adress info");
    KL3_LOG(MSG_INIT, " - supports Clamping : ", YesNo(caps.clamp));
    KL3_LOG(MSG_INIT, " - supports Wrapping : ", YesNo(caps.wrap));
    KL3_LOG(MSG_INIT, "Vertex & Pixel Shaders");
    const uint32_t vs = caps.vertexShaderVersion, ps = caps.pixelShaderVersion;
    // KL3_LOG stands unbraced between if and else here and below, so the macro has to expand to a
    // single statement.
    if (vs < 0x101) KL3_LOG(MSG_INIT, " - No Vertex Shader supported");
    else KL3_LOG(MSG_INIT, " - Vertex Shader 1.1 supported");
    // The lines add up instead of excluding each other: version 0x300 logs 1.1, 2.0 and 3.0.
    if (vs >= 0x200) KL3_LOG(MSG_INIT, " - Vertex Shader 2.0 supported");
    if (vs >= 0x300) KL3_LOG(MSG_INIT, " - Vertex Shader 3.0 supported");
    if (ps < 0x101) KL3_LOG(MSG_INIT, " - No Pixel Shaders supported");
    else KL3_LOG(MSG_INIT, " - Pixel Shader 1.1 supported");
    if (ps >= 0x102) KL3_LOG(MSG_INIT, " - Pixel Shader 1.2 supported");
    if (ps >= 0x103) KL3_LOG(MSG_INIT, " - Pixel Shader 1.3 supported");
    if (ps >= 0x104) KL3_LOG(MSG_INIT, " - Pixel Shader 1.4 supported");
    if (ps >= 0x200) KL3_LOG(MSG_INIT, " - Pixel Shader 2.0 supported");
    if (ps >= 0x300) KL3_LOG(MSG_INIT, " - Pixel Shader 3.0 supported");
    // Not only a log line: the else branch records the lack of gamma calibration, so it must
    // survive any trimming of the report.
    if (caps.gammaCalibration) KL3_LOG(MSG_INIT, " - Gamma calibration supported");
    else m_NoGammaCalibration = true;
    KL3_LOG(MSG_INIT, "Device info");
    KL3_LOG(MSG_INIT, " - supports managed resources : ", YesNo(caps.managedResources));
    KL3_LOG(MSG_INIT, " - supports dynamic textures : ", YesNo(caps.dynamicTextures));

    gpu::AdapterIdentifier id;
    m_Api->GetAdapterIdentifier(m_Adapter, &id);
    KL3_LOG(MSG_INIT, "Adapter info");
    KL3_LOG(MSG_INIT, " - Device\t\t: ", id.description);
    KL3_LOG(MSG_INIT, " - Driver\t\t: ", id.driver, " [ ", id.driverVersionLow, ", ", id.driverVersionHigh, " ]");
    KL3_LOG(MSG_INIT, " - Vendor ID\t: ", id.vendorId);
    KL3_LOG(MSG_INIT, " - Device ID\t: ", id.deviceId);
    m_GraphicsInfo = util::Format("[%s : ] driver [%s Version %i.%i]", id.description.c_str(), id.driver.c_str(),
                                  static_cast<int>(id.driverVersionLow), static_cast<int>(id.driverVersionHigh));

    const std::string os = GetOSName();
    const uint32_t cpus = platform::GetProcessorCount();
    const uint32_t cpuType = platform::GetProcessorType();
    KL3_LOG(MSG_INIT, "System Info");
    KL3_LOG(MSG_INIT, " - CPU Count  : ", cpus);
    KL3_LOG(MSG_INIT, " - CPU Type   : ", cpuType);
    KL3_LOG(MSG_INIT, " - OS Version : ", os);
    KL3_LOG(MSG_INIT, " - Network Enabled : ", YesNo(platform::IsNetworkEnabled()));
    platform::MemoryFacts memory;
    // A failure is logged and the report carries on with whatever the structure holds.
    if (!platform::GetMemoryFacts(&memory)) KL3_LOG(MSG_ERROR, "Failed to get the memory status");
    KL3_LOG(MSG_INIT, " - Total Physical RAM    : ", Megabytes(memory.m_TotalPhysical), " MB");
    KL3_LOG(MSG_INIT, " - Free Physical RAM     : ", Megabytes(memory.m_FreePhysical), " MB");
    KL3_LOG(MSG_INIT, " - Total Pagefile        : ", Megabytes(memory.m_TotalSwap), " MB");
    KL3_LOG(MSG_INIT, " - Available Pagefile    : ", Megabytes(memory.m_FreeSwap), " MB");
    KL3_LOG(MSG_INIT, " - Total Virtual RAM     : ", Megabytes(memory.m_TotalVirtual), " MB");
    KL3_LOG(MSG_INIT, " - Available Virtual RAM : ", Megabytes(memory.m_FreeVirtual), " MB");
    KL3_LOG(MSG_INIT, "Viable Display Modes");
    // The CPU part takes the type before the count: type 586, 4 processors and 3000 MHz read
    // "[CPU:586 x 4 @ 3000Mhz]". The Virtual figure is the free amount, not the total.
    m_SystemInfo = util::Format("[%s : %s][Total:%i Free:%i Virtual:%i][CPU:%i x %i @ %iMhz]", os.c_str(),
                                platform::GetOSVersionText().c_str(), static_cast<int>(Megabytes(memory.m_TotalPhysical)),
                                static_cast<int>(Megabytes(memory.m_FreePhysical)),
                                static_cast<int>(Megabytes(memory.m_FreeVirtual)), static_cast<int>(cpuType),
                                static_cast<int>(cpus), static_cast<int>(platform::GetProcessorMhz()));

    m_DisplayModes.clear();
    // EnumerateDisplayModes only ever sets this flag, so it has to be cleared before the loop over
    // the formats.
    m_Has32BitMode = false;
    const bool portrait = m_Host->StartedPortrait();
    // A landscape start drops 1280 x 720, being less than 768 high; a portrait start drops 1024 x
    // 768, being less than 1024 high, but still takes 1920 x 1080.
    const uint32_t minW = portrait ? 768 : 1024, minH = portrait ? 1024 : 768;
    const uint32_t formats[] = {eFormat::A1R5G5B5, eFormat::R5G6B5,   eFormat::X1R5G5B5,
                                eFormat::A8R8G8B8, eFormat::X8R8G8B8, eFormat::R8G8B8};
    // Only A1R5G5B5 passes restart, which empties the list and initialises both resolution sets.
    // It must stay first in the array, or the modes gathered before it would be lost.
    for (uint32_t f : formats) EnumerateDisplayModes(f, minW, minH, 60, f == eFormat::A1R5G5B5);
    // Both values must be positive for a forced size; one alone is ignored. The test also keeps
    // negative values away from the unsigned casts.
    const int32_t fixedW = m_Host->GetConfigInt("FixedWidth", 0), fixedH = m_Host->GetConfigInt("FixedHeight", 0);
    if (fixedW > 0 && fixedH > 0) {
      m_Resolutions32.SetForcedRes(uint32_t(fixedW), uint32_t(fixedH));
      m_Resolutions16.SetForcedRes(uint32_t(fixedW), uint32_t(fixedH));
    }
    gpu::DisplayMode desktop;
    // The format is read only if the query succeeded; a failed query counts as a desktop that is
    // not 16-bit.
    const bool desktop16 = m_Api->GetAdapterDisplayMode(m_Adapter, &desktop) == eResult::Ok &&
                           FormatBits(desktop.format) == 16;
    // Needs the finished survey. 16 bits are used when no 32-bit mode passed the limits, or when
    // the desktop itself runs at 16.
    m_SixteenBitBackBuffer = !m_Has32BitMode || desktop16;
  }
  // A largest aspect ratio of 1 allows no side longer than the other, which amounts to square
  // textures only.
  m_SquareTexturesOnly = caps.squareOnly || caps.maxTextureAspect == 1;
  m_HardwareTnL = caps.hardwareTnL;
  KL3_LOG(MSG_COMMENT, "GfxInfo : ", m_GraphicsInfo);
  KL3_LOG(MSG_COMMENT, "SysInfo : ", m_SystemInfo);
  return true;
}

// Appends the modes of one format to m_DisplayModes and offers each to the resolution set of its
// depth. Nothing removes duplicates: a size listed at two refresh rates or under two formats gets
// an entry for each.
void Dx9Graphics::EnumerateDisplayModes(uint32_t format, uint32_t minWidth, uint32_t minHeight, uint32_t minRefresh,
                                        bool restart) {
  int32_t gameW = m_Host->GetGameWidth(), gameH = m_Host->GetGameHeight();
  int32_t baseW = 0, baseH = 0;
  m_Host->GetDesktopSize(&baseW, &baseH);
  // The game size can count as native only while the widescreen setting equals the aspect at start
  // and the desktop is at least as large both ways. A 1024 x 768 game on a 1920 x 1080 desktop
  // passes the size test; on an 800 x 600 desktop it does not.
  const bool matchNative = m_Host->IsWidescreen() == m_Host->IsWideAspectAtStart() && baseW >= gameW && baseH >= gameH;
  if (restart) {
    m_DisplayModes.clear();
    for (Dx9WindowResolution* r : {&m_Resolutions32, &m_Resolutions16})
      r->Init(uint32_t(gameW), uint32_t(gameH), uint32_t(baseW), uint32_t(baseH));
  }
  const uint32_t count = m_Api->GetAdapterModeCount(m_Adapter, format);
  for (uint32_t i = 0; i < count; ++i) {
    gpu::DisplayMode mode;
    if (m_Api->EnumAdapterModes(m_Adapter, format, i, &mode) != eResult::Ok) continue;
    // The limits are inclusive: with a minimum refresh of 60, a mode at 60 stays and one reported
    // at 59 is dropped.
    if (mode.height < minHeight || mode.width < minWidth || mode.refreshRate < minRefresh) continue;
    const uint32_t bits = FormatBits(format);
    KL3_LOG(MSG_INIT, " - [", mode.width, " x ", mode.height, " x ", bits, "] @ ", mode.refreshRate, "(",
            FormatName(format), ")");
    if (bits == 32) m_Has32BitMode = true;
    if (matchNative && mode.width == uint32_t(gameW) && mode.height == uint32_t(gameH)) {
      m_NativeWidth = mode.width;
      m_NativeHeight = mode.height;
      // The larger depth is kept, so a 16-bit listing of the same size cannot lower a 32 already
      // found.
      m_NativeBits = std::max(bits, m_NativeBits);
    }
    (bits == 32 ? m_Resolutions32 : m_Resolutions16).ConsiderMode(mode.width, mode.height);
    m_DisplayModes.push_back({mode.width, mode.height, mode.refreshRate, format});
  }
  // Both sets are finished after every format, six times in the survey InitCaps runs, so Finish
  // must allow further ConsiderMode calls after it.
  m_Resolutions32.Finish();
  m_Resolutions16.Finish();
}
