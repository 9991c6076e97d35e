#pragma once
// Values and records shared by the device layer and its callers. The numbers of
// the state values are the ones the rendering code has always passed through
// untranslated (compare functions, texture operations, blend factors), so they
// keep their historic numbering.

#include <cstdint>

#include "engine/platform/system/native_window.h"

namespace gpu {

// Results of layer calls. Ok is the only success.
struct eResult {
  enum Val : int32_t {
    Ok = 0,
    DeviceLost,
    DeviceNotReset,
    InvalidCall,
    NotAvailable,
    OutOfVideoMemory,
    DriverInternalError,
    InvalidData,  // an image file that does not decode
    OutOfMemory,
    Fail,  // a file that cannot be written
  };
};

// The error name the logs have always shown for a result.
const char* ResultName(int32_t result);
// The same from the table alone: null for a code it does not list.
const char* FindResultName(int32_t result);

struct eFormat {
  enum Val : uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A8 = 28,  // alpha only; reads as (0, 0, 0, a)
    D24S8 = 75,
    Index16 = 101,
  };
};

struct eRenderState {
  enum Val : int32_t {
    ZEnable,
    FillMode,
    ZWriteEnable,
    AlphaTestEnable,
    SrcBlend,
    DestBlend,
    CullMode,
    ZFunc,
    AlphaRef,
    AlphaFunc,
    AlphaBlendEnable,
    FogEnable,
    StencilEnable,
    StencilFail,
    StencilZFail,
    StencilPass,
    StencilFunc,
    StencilRef,
    StencilMask,
    StencilWriteMask,
    TextureFactor,
    Wrap0,
    Wrap1,
    Wrap2,
    Wrap3,
    Clipping,
    Lighting,
    VertexBlend,
    ClipPlaneEnable,
    IndexedVertexBlendEnable,
    ColorWriteEnable,
    Count,
  };
};

struct eBlend {
  enum Val : uint32_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
  };
};

struct eCmp {
  enum Val : uint32_t {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
  };
};

struct eStencilOp {
  enum Val : uint32_t {
    Keep = 1,
    Zero = 2,
    Replace = 3,
    IncrSat = 4,
    DecrSat = 5,
    Invert = 6,
    Incr = 7,
    Decr = 8,
  };
};

struct eCull {
  enum Val : uint32_t { None = 1, CW = 2, CCW = 3 };
};

struct eFill {
  enum Val : uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
};

struct eTextureStageState {
  enum Val : int32_t {
    ColorOp,
    ColorArg1,
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    TexCoordIndex,
    TextureTransformFlags,
  };
};

// Texture-stage operations.
struct eTexOp {
  enum Val : uint32_t {
    Disable = 1,
    SelectArg1 = 2,
    SelectArg2 = 3,
    Modulate = 4,
    Modulate2X = 5,
    Modulate4X = 6,
    Add = 7,
    BlendCurrentAlpha = 16,
    DotProduct3 = 24,
  };
};

// Texture-stage arguments; the two modifier bits may be or-ed onto any of them.
struct eTexArg {
  enum Val : uint32_t {
    Diffuse = 0,
    Current = 1,
    Texture = 2,
    TFactor = 3,
    Specular = 4,
    Complement = 0x10,
    AlphaReplicate = 0x20,
  };
};

struct eSamplerState {
  enum Val : int32_t { AddressU, AddressV, MagFilter, MinFilter, MipFilter };
};

struct eTexFilter {
  enum Val : uint32_t { None = 0, Point = 1, Linear = 2 };
};

struct eAddress {
  enum Val : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3 };
};

struct eTransform {
  enum Val : int32_t { World, View, Projection, Texture0, Count = Texture0 + 8 };
};

struct ePrimitive {
  enum Val : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
  };
};

// Vertex layout bits.
struct eFvf {
  enum Val : uint32_t {
    XYZ = 0x002,
    XYZRHW = 0x004,
    Diffuse = 0x040,
    Tex1 = 0x100,
    Tex2 = 0x200,
  };
};

struct eClear {
  enum Val : uint32_t { Target = 1, ZBuffer = 2, Stencil = 4 };
};

struct eUsage {
  enum Val : uint32_t {
    RenderTarget = 0x001,
    WriteOnly = 0x008,
    SoftwareProcessing = 0x010,
    Dynamic = 0x200,
  };
};

struct ePool {
  enum Val : uint32_t { Default = 0, Managed = 1, SystemMem = 2 };
};

struct eLock {
  enum Val : uint32_t { Discard = 0x2000 };
};

struct eVertexProcessing {
  enum Val : int32_t { Hardware, Mixed, Software };
};

struct ePresentInterval {
  enum Val : uint32_t { Immediate, One };
};

struct Viewport {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

struct DisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t refreshRate = 0;
  uint32_t format = eFormat::Unknown;
};

// How a device presents: created with these and reset to new ones.
struct PresentParams {
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  uint32_t backBufferFormat = eFormat::Unknown;
  uint32_t backBufferCount = 0;
  platform::NativeWindow* deviceWindow = nullptr;
  bool windowed = false;
  bool enableAutoDepthStencil = false;
  uint32_t autoDepthStencilFormat = eFormat::Unknown;
  uint32_t fullScreenRefreshRate = 0;
  uint32_t presentationInterval = ePresentInterval::Immediate;
};

// 256 entries per channel, 0..65535.
struct GammaRamp {
  uint16_t red[256] = {};
  uint16_t green[256] = {};
  uint16_t blue[256] = {};
};

}  // namespace gpu
