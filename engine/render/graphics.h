#pragma once
// The engine's rendering device: one instance through which the program begins
// and ends frames, sets render states and draws screen-space vertex arrays. It
// also owns the process-wide screen values and the scratch arrays every 2-D
// drawer fills before its draw call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "engine/platform/gpu/gpu_types.h"

class DynamicImage;
class Image;
class ImageCache;
class ImageCachePool;
class Shader;
class Surface;
class TheoraStream;

namespace math {
class SplineCache2D;
}  // namespace math

// The screen-space vertex of every 2-D draw: position already in back-buffer
// pixels. A z of 0 means unset; the device gives it its running depth.
struct Vertex2D {
  float x;
  float y;
  float z;
  float rhw;
  uint32_t colour;  // 0xAARRGGBB
  float u;
  float v;
};
static_assert(sizeof(Vertex2D) == 28, "Vertex2D is the 28-byte 2-D layout");

// The 2-D vertex with a second texture-coordinate pair.
struct FatVertex2D {
  float x;
  float y;
  float z;
  float rhw;
  uint32_t colour;
  float u0;
  float v0;
  float u1;
  float v1;
};
static_assert(sizeof(FatVertex2D) == 36, "FatVertex2D is the 36-byte two-texture layout");

// A vertex placed by the world, view and projection transforms.
struct Vertex3D {
  float x;
  float y;
  float z;
  uint32_t colour;
  float u;
  float v;
};
static_assert(sizeof(Vertex3D) == 24, "Vertex3D is the 24-byte 3-D layout");

// Pixels x, y, width, height of the target and the depth range.
using Viewport = gpu::Viewport;

namespace math {

uint32_t SetAlpha(uint32_t colour, float alpha);
float GetAlpha(uint32_t colour);

}  // namespace math

// Process-wide screen values, written on the main thread only.
struct GraphicsScreen {
  uint32_t m_Width = 0;  // render size in pixels
  uint32_t m_Height = 0;
  float m_HeightOverWidth = 0.0f;
  float m_WidthOverHeight = 0.0f;
  float m_InvWidth = 0.0f;
  float m_InvHeight = 0.0f;
  int32_t m_WindowWidth = 0;  // client size of the main window
  int32_t m_WindowHeight = 0;
  float m_RenderScale = 1.0f;
  // Left and top margin of the centred game area, added to every built vertex.
  int32_t m_PixelOffsetX = 0;
  int32_t m_PixelOffsetY = 0;
  bool m_SnapToPixels = false;
  uint32_t m_FrameCounter = 0;  // ended scenes

  // The render size in pixels, each side at least 1 before the device has one.
  math::Vec2 RenderPixels() const {
    return math::Vec2(m_Width > 0 ? static_cast<float>(m_Width) : 1.0f, m_Height > 0 ? static_cast<float>(m_Height) : 1.0f);
  }
};

// A one-shot screenshot, taken at the end of the next scene.
struct ScreenshotJob {
  struct eFlags {
    enum Val : int32_t { KeepPixels = 2, HalfSize = 4, Jpeg = 8 };
  };
  using Callback = void (*)(ScreenshotJob* job);

  std::string m_BasePath;
  std::string m_FullPath;
  int32_t m_Flags = 0;
  Callback m_Callback = nullptr;
  int32_t m_UserValue = 0;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  // The back buffer's format; after an in-memory capture, the bytes per pixel.
  int32_t m_Format = 0;
  std::vector<uint8_t> m_Pixels;
  int32_t m_PixelBytes = 0;
};

class Graphics {
 public:
  static constexpr uint32_t kScratchVertices = 20000;
  static constexpr uint32_t kScratchIndices = 120000;

  static Graphics* Instance();
  // Makes the device of the named backend ("dx9", or "null" for tests) when
  // there is none, and registers its image formats. An unknown name is logged
  // and makes nothing. Gives the instance afterwards, null when there is none.
  static Graphics* CreateInstance(const std::string& name);
  // Deletes the instance without releasing the device (start-up failed).
  static void DestroyInstance();
  // Also drops the pictures decoded ahead that no load claimed.
  static void Shutdown();
  // Starts decoding the picture a LoadImageFromFile of the name will load, on
  // a worker thread, so that the texture is made from its texels when that
  // load comes; callable before any device exists. The file is read here.
  // PNG and JPEG files only (not those with a DDS copy), and only names the
  // file system takes as they are: false for the rest, and for a file that
  // is missing, which the load itself then logs.
  static bool DecodeImageAhead(const std::string& fileName);

  static GraphicsScreen& Screen();
  static Vertex2D* GetVertexBuffer2D();
  static uint16_t* GetIndexBuffer2D();
  static void SetScreenSize(uint32_t width, uint32_t height);
  static void SetWindowSize(int32_t width, int32_t height);
  static void SetRenderScale(float scale);
  // How many primitives a draw of that kind makes of so many vertices (or
  // indices); too few for one make none.
  static uint32_t PrimitiveCount(int32_t kind, uint32_t elements);

  // Builders: shapes in screen units (0..1 of the render size) become 2-D
  // vertices in the caller's array, offset by the game area's pixel margin.
  // Each gives the vertices written; none touches the device.
  // Two triangles: bottom-left, top-left, bottom-right, top-right, bottom-right, top-left.
  static uint32_t BuildQuad(Vertex2D* out, const math::Vec2& position, const math::Vec2& size, const math::Vec2& uv0,
                            const math::Vec2& uv1, uint32_t colour);
  // Colours top-left, top-right, bottom-right, bottom-left.
  static uint32_t BuildQuadColors(Vertex2D* out, const math::Vec2& position, const math::Vec2& size,
                                  const math::Vec2& uv0, const math::Vec2& uv1, uint32_t topLeft, uint32_t topRight,
                                  uint32_t bottomRight, uint32_t bottomLeft);
  // Corners, uvs and colours in the order top-left, bottom-left, top-right,
  // bottom-right; without uvs the unit square, without colours opaque white.
  static uint32_t BuildQuadCorners(Vertex2D* out, const math::Vec2* corners, const math::Vec2* uvs = nullptr,
                                   const uint32_t* colours = nullptr);
  // The texture turned by quarter turns clockwise; other values than 1..3 draw it as it is.
  static uint32_t BuildOrientedQuad(Vertex2D* out, int32_t quarterTurns, const math::Vec2& position,
                                    const math::Vec2& size, const math::Vec2& uv0, const math::Vec2& uv1,
                                    uint32_t colour);
  static uint32_t BuildRotatedQuad(Vertex2D* out, const math::Vec2& centre, const math::Vec2& size, float degrees,
                                   const math::Vec2& uv0, const math::Vec2& uv1, uint32_t colour);
  // The thickness is a fraction of the render width on both axes.
  static uint32_t BuildLineQuad(Vertex2D* out, const math::Vec2& p0, const math::Vec2& p1, float thickness,
                                uint32_t colour, const math::Vec2& uv0, const math::Vec2& uv1);
  static uint32_t BuildLine(Vertex2D* out, const math::Vec2& p0, const math::Vec2& p1, float thickness,
                            uint32_t colour);
  // Sixteen triangles about the centre; the radius is a fraction of the render width.
  static uint32_t BuildDisc(Vertex2D* out, const math::Vec2& centre, float radius, uint32_t inner, uint32_t outer,
                            const math::Vec2& uv0, const math::Vec2& uv1);
  // A fan in 10-degree steps written as an indexed triangle list.
  static void BuildPie(const math::Vec2& centre, const math::Vec2& size, float baseAngle, float startAngle,
                       float endAngle, uint32_t colour, const math::Vec2& uvScale, Vertex2D* vertices,
                       uint16_t* indices, uint32_t* vertexCount, uint32_t* indexCount);
  // A ribbon along a polyline; 0 when it would not fit below the capacity.
  static uint32_t BuildTrail(const math::Vec2& origin, float scale, const math::Vec2* points, uint32_t pointCount,
                             const math::Vec2& centreUStartV, const math::Vec2& edgeUEndV,
                             const math::Vec4& startColour, const math::Vec4& endColour, float startWidth,
                             float endWidth, Vertex2D* out, uint32_t capacity);
  // A band as wide as the surface's picture along the spline; a last point
  // below 0 means the final one.
  static uint32_t BuildSplineStrip(const math::Vec2& origin, float scale, const math::SplineCache2D* spline,
                                   float startV, const Surface* surface, Vertex2D* out, uint32_t capacity,
                                   int32_t firstPoint, int32_t lastPoint, float* finalV);
  // Turned in pixel space, for a vector in screen units.
  static math::Vec2 RotateVec2(const math::Vec2& v, float radians);
  static void SnapToPixel(math::Vec2* v);
  // Places content of the source aspect centred in the target width.
  static bool FitToAspect(float sourceWidth, float sourceHeight, float targetWidth, float targetHeight, float* x,
                          float* width, float tolerance);
  static bool FitToAspect(float sourceWidth, float sourceHeight, float targetWidth, float targetHeight,
                          math::Vec2* position, math::Vec2* size, float tolerance);
  // Packed source rows into a destination with its own pitch; false, copying
  // nothing, when a row is wider than the pitch.
  static bool CopyPixelRows(uint8_t* destination, const uint8_t* source, uint32_t pixelsPerRow, uint32_t rows,
                            uint32_t pitch, uint32_t bytesPerPixel);

  Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  virtual ~Graphics();

  virtual bool Init() = 0;
  virtual bool InitWindow(int32_t width, int32_t height, bool fullscreen) = 0;
  // Registers the image-file loaders with the resource manager.
  virtual void RegisterFormats() = 0;
  // The native device, for the resource classes.
  virtual void* GetDevice() { return nullptr; }
  virtual int32_t GetBestWideScreenRes(int32_t* width, int32_t* height, bool forBackBuffer) = 0;
  virtual int32_t GetBest43ScreenRes(int32_t* width, int32_t* height, bool forBackBuffer) = 0;
  virtual bool ReleaseDevice() = 0;
  virtual bool DestroyDevice() = 0;
  virtual bool SetSize(uint32_t width, uint32_t height);
  virtual bool ResetWindow(int32_t width, int32_t height, bool fullscreen) = 0;
  virtual bool TestCooperativeLevel() { return IsDeviceUsable(); }
  virtual void SetWindowPosition(int32_t x, int32_t y);
  virtual bool BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual void Clear(uint32_t colour, float z, uint32_t stencil, bool clearTarget, bool clearDepth,
                     bool clearStencil) = 0;
  virtual bool Present() = 0;
  virtual Shader* FindShaderPackage(const std::string& name) { return nullptr; }
  virtual void OnReload() {}
  virtual void LoadShaderPackages() {}
  virtual void ReleaseShaderPackages() {}
  virtual bool HasDefaultFontShaders() { return m_DefaultFontOutline && m_DefaultFontFill; }
  virtual void BeginBounds() {}
  virtual void EndBounds(math::Vec2* min, math::Vec2* max) {}
  virtual Shader* GetDefaultFontOutline() { return m_DefaultFontOutline; }
  virtual Shader* GetDefaultFontFill() { return m_DefaultFontFill; }
  // The shader between its Begin and End, if any.
  virtual Shader* GetActiveShader() { return nullptr; }
  virtual void ApplyShaderParams() {}
  virtual void SetShaderParams(float width, float height);
  virtual void SetDefaultRenderStates() = 0;
  virtual void SetDefaultTextureStages() = 0;
  virtual void SetTexStage(uint32_t stage, int32_t kind, int32_t value) = 0;
  virtual void SetRenderState(int32_t kind, int32_t value) = 0;
  virtual void SetTexture(uint32_t stage, Image* image) = 0;
  virtual void SetTextureWrap(uint32_t stage, bool wrapU, bool wrapV) = 0;
  virtual void SetTransform(int32_t kind, const math::Mat4& matrix) = 0;
  virtual void SetViewport(const Viewport& viewport) = 0;
  virtual void DrawVertex2D(Vertex2D* vertices, uint32_t count, int32_t kind) = 0;
  virtual void DrawIndexVertex2D(Vertex2D* vertices, uint32_t count, const uint16_t* indices, uint32_t indexCount,
                                 int32_t kind) = 0;
  virtual void DrawFatIndexVertex2D(FatVertex2D* vertices, uint32_t count, const uint16_t* indices,
                                    uint32_t indexCount, int32_t kind) = 0;
  virtual void DrawVertex3D(Vertex3D* vertices, uint32_t count, int32_t kind) = 0;
  virtual void DrawIndexVertex3D(Vertex3D* vertices, uint32_t count, const uint16_t* indices, uint32_t indexCount,
                                 int32_t kind) = 0;
  virtual void BeginStencil(int32_t function, uint32_t reference, uint32_t writeMask, int32_t failOperation,
                            int32_t passOperation, int32_t depthFailOperation) = 0;
  virtual void EndStencil() = 0;
  virtual std::string GetGraphicsInfo() { return "Unknown Graphics Info"; }
  virtual std::string GetSystemInfo() { return "Unknown System Info"; }
  virtual bool GetAvailableTextureMem(uint32_t* out, bool inMegabytes) { return false; }
  virtual bool IsDeviceUsable() { return true; }
  virtual bool CanRunInPortrait() { return false; }
  virtual bool IsInScene() { return true; }
  virtual bool SupportsRenderTargets() { return !m_RenderTargetsDisabled; }
  virtual int32_t GetTextureBindsPerFrame() { return 0; }
  virtual bool IsDeviceLost() { return false; }
  virtual bool IsRecreatePending() { return false; }
  virtual bool IsInitializing() { return false; }
  virtual bool IsResetting() { return false; }
  virtual void SetLinearFiltering(bool linear, uint32_t stage);
  virtual void SetLinearFilteringFlag(bool linear) { m_LinearFiltering = linear; }
  bool GetLinearFilteringFlag() const { return m_LinearFiltering; }
  // Alpha masks are marked for rebuilding and dynamic images let go of their textures.
  virtual void ReleaseResources();
  virtual void ResetBlendMode();
  virtual void SetGammaRamp(float r, float g, float b);
  virtual bool IsFullscreen() { return false; }
  virtual Shader* GetShaderPackage(const std::string& name) { return nullptr; }
  virtual Image* LoadImageFromFile(const std::string& name) = 0;
  // An image over a texture made from the bytes of an image file.
  virtual Image* CreateImage(const uint8_t* bytes, uint32_t count) = 0;
  virtual DynamicImage* CreateDynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel) = 0;
  // A video stream over the named clip, owned by the caller; null when the clip cannot be played.
  virtual TheoraStream* CreateTheoraStream(const std::string& name) = 0;

  // Replaces any pending job; the name loses its file extension.
  ScreenshotJob* QueueScreenshot(const std::string& name, int32_t flags, ScreenshotJob::Callback callback,
                                 int32_t userValue);
  ScreenshotJob* GetPendingScreenshot() const { return m_ScreenshotJob; }

  // True: alpha test off and source alpha over one. False: the default blend.
  void SetAdditive(bool additive);
  void SetPixelOffsets(int32_t x, int32_t y);
  void GetPixelOffsets(int32_t* x, int32_t* y) const;
  void UpdateOrientation();
  void RegisterStream(TheoraStream* stream);
  void UnregisterStream(TheoraStream* stream);
  // Registered streams that hold a clip.
  int32_t CountActiveStreams() const;
  // The letterbox and pillarbox bars around a game area with pixel offsets.
  void DrawBorders();

  uint32_t GetWidth() const { return m_Width; }
  uint32_t GetHeight() const { return m_Height; }
  float GetScale() const { return m_Scale; }
  int32_t GetOrientation() const { return m_Orientation; }
  int32_t GetPrimitiveTotal() const { return m_PrimitiveTotal; }
  int32_t GetDrawCallCount() const { return m_DrawCallCount; }
  float GetGammaR() const { return m_GammaR; }
  float GetGammaG() const { return m_GammaG; }
  float GetGammaB() const { return m_GammaB; }
  const std::vector<TheoraStream*>& GetStreams() const { return m_Streams; }
  // Turning them off deletes the cache pool: every user of CreateImageCache
  // gets null from then on and draws without a cache.
  void SetRenderTargetsDisabled(bool disabled);
  // A render-target cache from the pool, tagged for its status line; null
  // without render targets or when none can be made.
  ImageCache* CreateImageCache(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const char* file,
                               const char* function, int32_t line);
  void ReleaseImageCache(ImageCache* cache);
  void FlushImageCaches();
  ImageCachePool* GetImageCachePool() const { return m_CachePool.get(); }
  // Gives the device its pool (null deletes it, with every cache in it).
  void SetImageCachePool(std::unique_ptr<ImageCachePool> pool);
  // For devices that take square textures only; the capability probe decides.
  void SetSquareTexturesOnly(bool squareOnly) { m_SquareTexturesOnly = squareOnly; }
  void SetOrientationChanged(bool changed) { m_OrientationChanged = changed; }
  bool IsVsyncWanted() const { return m_VsyncWanted; }
  int32_t GetMaxTextureWidth() const { return m_MaxTextureWidth; }
  int32_t GetMaxTextureHeight() const { return m_MaxTextureHeight; }
  bool IsSquareTexturesOnly() const { return m_SquareTexturesOnly; }
  bool IsSixteenBitBackBuffer() const { return m_SixteenBitBackBuffer; }
  bool IsLowTextureMemory() const { return m_LowTextureMemory; }
  bool IsRenderTargetsDisabled() const { return m_RenderTargetsDisabled; }
  bool IsNoGammaCalibration() const { return m_NoGammaCalibration; }
  int32_t GetCardClass() const { return m_CardClass; }
  void SetRenderFlag(bool on) { m_RenderFlag = on; }
  bool GetRenderFlag() const { return m_RenderFlag; }
  // Whether a portrait desktop can be shown in full screen: the device must
  // allow it and nobody has withdrawn it.
  bool SupportsPortraitFullscreen() { return !m_PortraitForbidden && CanRunInPortrait(); }
  void ForbidPortraitFullscreen() { m_PortraitForbidden = true; }
  // A reset of the device failed and waits for a later one. The switch to
  // full screen resets the device and takes the flag once that succeeded.
  bool IsResetPending() const { return m_ResetPending; }
  void SetResetPending(bool pending) { m_ResetPending = pending; }

 protected:
  // What every device's LoadImageFromFile does: checks the name, prefers a DDS
  // copy where the content has one, and binds an image to the resource; clips
  // become video streams.
  Image* LoadImageByName(const std::string& fileName);
  // An image over a surface made from the bytes of an image file; the image
  // owns the surface. Null, with the surface deleted, when the bytes do not decode.
  static Image* ImageFromMemory(Surface* surface, const uint8_t* bytes, uint32_t count);

  std::vector<TheoraStream*> m_Streams;
  uint16_t m_Width = 0;
  uint16_t m_Height = 0;
  int32_t m_WindowX = -1;  // -1: centre the window
  int32_t m_WindowY = -1;
  float m_Scale = 1.0f;
  int32_t m_MaxTextureWidth = -1;
  int32_t m_MaxTextureHeight = -1;
  bool m_Windowed = false;
  bool m_LinearFiltering = false;
  int32_t m_PixelOffsetX = 0;
  int32_t m_PixelOffsetY = 0;
  int32_t m_PrimitiveTotal = 0;
  int32_t m_DrawCallCount = 0;
  int32_t m_CardClass = 3;
  int32_t m_Orientation = 0;
  float m_GammaR = 0.5f;
  float m_GammaG = 0.5f;
  float m_GammaB = 0.5f;
  bool m_SquareTexturesOnly = false;
  bool m_SixteenBitBackBuffer = false;
  bool m_SoftwareVertexProcessing = false;
  bool m_RenderTargetsDisabled = false;
  bool m_VsyncWanted = false;
  bool m_NoGammaCalibration = false;
  bool m_LowTextureMemory = false;
  bool m_ResetPending = false;
  bool m_OrientationChanged = false;
  bool m_RenderFlag = false;
  bool m_PortraitForbidden = false;
  float m_TextureWidth = 0.0f;
  float m_TextureHeight = 0.0f;
  Shader* m_DefaultFontOutline = nullptr;
  Shader* m_DefaultFontFill = nullptr;
  ScreenshotJob* m_ScreenshotJob = nullptr;
  std::unique_ptr<ImageCachePool> m_CachePool;
};
