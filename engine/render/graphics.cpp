/*
 * Keeps the backend-independent half of the renderer around one process-wide Graphics object,
 * which CreateInstance makes by backend name. The screen record and the 2D scratch buffers are
 * file statics, so they outlast that object and can be used without one. Image loading first turns
 * a name into the file to read, and decoding ahead goes through the same step, so both arrive at
 * the same name. Image caches come from a pool that is handed in from outside; while there is
 * none, requests for a cache return null.
 */
#include "engine/render/graphics.h"

#include <algorithm>
#include <memory>

#include "engine/math/screen_metrics.h"
#include "engine/platform/gpu/decode_ahead.h"
#include "engine/render/alpha_mask.h"
#include "engine/render/backends.h"
#include "engine/render/dynamic_image.h"
#include "engine/render/image.h"
#include "engine/render/image_cache.h"
#include "engine/render/surface.h"
#include "engine/render/theora_stream.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/path.h"
#include "engine/vfs/vfs.h"

namespace {

Graphics* g_Instance = nullptr;
GraphicsScreen g_Screen;
// One shared buffer: whoever fills it must draw before other code writes to it, because each user
// starts again from the first vertex.
Vertex2D g_VertexScratch[Graphics::kScratchVertices];
uint16_t g_IndexScratch[Graphics::kScratchIndices];

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// An image over a surface made from bytes in memory. No resource manager
// owns such a surface, so the image does, and deletes it with itself.
class MemoryImage : public Image {
 public:
  // The pointer is cleared before the delete, so the base destructor, which runs after this body,
  // no longer sees the surface.
  ~MemoryImage() override {
    Surface* surface = m_Surface;
    m_Surface = nullptr;
    delete surface;
  }
};

}  // namespace

namespace math {

// The alpha is expected in 0 to 1, and its fraction is dropped rather than rounded: 0.5 gives
// 127.5, stored as 127 (0x7F). The colour channels pass through unchanged.
uint32_t SetAlpha(uint32_t colour, float alpha) {
  return (colour & 0x00FFFFFFu) | (static_cast<uint32_t>(static_cast<int32_t>(alpha * 255.0f)) & 0xFFu) << 24;
}

float GetAlpha(uint32_t colour) { return static_cast<float>(colour >> 24) * (1.0f / 255.0f); }

}  // namespace math

Graphics* Graphics::Instance() { return g_Instance; }

Graphics* Graphics::CreateInstance(const std::string& name) {
  // Once an instance exists, the name is ignored and the existing backend is returned.
  if (g_Instance) return g_Instance;
  g_Instance = CreateGraphicsBackend(name);
  if (!g_Instance) {
    KL3_LOG(MSG_ERROR, "No graphics backend is called \"", name, "\"");
    return nullptr;
  }
  // Runs after the pointer is set, so Instance() already returns the new backend while formats are
  // registered.
  g_Instance->RegisterFormats();
  return g_Instance;
}

void Graphics::DestroyInstance() {
  delete g_Instance;
  g_Instance = nullptr;
}

// Streams and images decoded ahead are dropped even when no instance exists. Unlike
// DestroyInstance, this releases the device while the object is still whole, before the delete.
void Graphics::Shutdown() {
  TheoraStream::ShutdownManager();
  gpu::DecodeAhead::Shared().Clear();
  if (!g_Instance) return;
  g_Instance->ReleaseDevice();
  delete g_Instance;
  g_Instance = nullptr;
}

GraphicsScreen& Graphics::Screen() { return g_Screen; }
Vertex2D* Graphics::GetVertexBuffer2D() { return g_VertexScratch; }
uint16_t* Graphics::GetIndexBuffer2D() { return g_IndexScratch; }

// Both sizes must be above zero, since each is used as a divisor. For 1280 by 720 the ratios are
// 0.5625 and about 1.778.
void Graphics::SetScreenSize(uint32_t width, uint32_t height) {
  g_Screen.m_Width = width;
  g_Screen.m_Height = height;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  g_Screen.m_HeightOverWidth = h / w;
  g_Screen.m_WidthOverHeight = w / h;
  g_Screen.m_InvWidth = 1.0f / w;
  g_Screen.m_InvHeight = 1.0f / h;
  math::SetScreenMetrics(width, height);
}

void Graphics::SetWindowSize(int32_t width, int32_t height) {
  g_Screen.m_WindowWidth = width;
  g_Screen.m_WindowHeight = height;
}

void Graphics::SetRenderScale(float scale) { g_Screen.m_RenderScale = scale; }

// Six elements make 3 primitives for kind 1, 5 for kind 2, 4 for kinds 4 and 5, and 2 for the
// default. The size checks keep the unsigned subtraction from wrapping to a huge count when there
// are too few elements.
uint32_t Graphics::PrimitiveCount(int32_t kind, uint32_t elements) {
  switch (kind) {
    case 0: return elements;
    case 1: return elements / 2;
    case 2: return elements > 1 ? elements - 1 : 0;
    case 4:
    case 5: return elements > 2 ? elements - 2 : 0;
    default: return elements / 3;
  }
}

namespace {

// The file a picture of the name loads from and its lower-case extension; a
// DDS copy of a picture, where the content has one, is preferred. The name
// must end in a dot and three letters.
std::string PictureFile(const std::string& fileName, std::string* ext) {
  *ext = util::ToLower(fileName.substr(fileName.size() - 3));
  if (*ext == "dds") return fileName;
  std::string candidate = vfs::StripExtension(fileName) + ".dds";
  // With "hero.png" asked for and "hero.dds" present, both the returned name and the extension
  // become the DDS ones; otherwise the name comes back as it was given.
  if (!vfs::VFS::Instance().FileExists(candidate)) return fileName;
  *ext = "dds";
  return candidate;
}

// The length test comes first so that size minus 4 cannot wrap. "a.png" passes; "a.jpeg" fails,
// because the fourth character from its end is "j". Passing this is what makes the substr in
// PictureFile valid.
bool HasFileType(const std::string& fileName) {
  return fileName.size() > 3 && fileName[fileName.size() - 4] == '.';
}

}  // namespace

// False means that no decode was started here; LoadImageByName does not depend on one.
bool Graphics::DecodeImageAhead(const std::string& fileName) {
  if (!HasFileType(fileName)) return false;
  // A name the file system would correct logs that on the load itself.
  if (fileName[0] != '/' && util::ToLower(fileName) != fileName) return false;
  std::string ext;
  const std::string name = PictureFile(fileName, &ext);
  vfs::VFS& files = vfs::VFS::Instance();
  // A picture with a DDS copy stops here too, because PictureFile has by then changed its
  // extension to "dds".
  if ((ext != "png" && ext != "jpg") || !files.FileExists(name)) return false;
  util::MemoryReader bytes;
  bytes.m_OwnsData = true;
  if (!files.GetFile(name, bytes)) return false;
  // The surface's load claims it under the name the image is loaded by.
  return gpu::DecodeAhead::Shared().Start(name, bytes.m_Data, bytes.m_Size);
}

Image* Graphics::LoadImageByName(const std::string& fileName) {
  if (fileName.empty()) {
    KL3_LOG(MSG_WARNING, "Trying to load texture, but no file-name given");
    return nullptr;
  }
  if (!HasFileType(fileName)) {
    KL3_LOG(MSG_WARNING, "Unable to find the file-type of image file ", fileName);
    return nullptr;
  }
  std::string ext;
  const std::string name = PictureFile(fileName, &ext);
  const bool picture = ext == "dds" || ext == "tga" || ext == "bmp" || ext == "jpg" || ext == "png" || ext == "ddc" ||
                       ext == "tex";
  if (ext == "ogv" || ext == "oga" || ext == "ogg") return CreateTheoraStream(name);
  // Other extensions return null without a log line, unlike the two failures above.
  if (!picture) return nullptr;
  auto image = std::make_unique<Image>();
  if (!image->Load(name)) return nullptr;
  return image.release();
}

// Takes over the surface, which must not be null, on every path: a failed decode deletes it on
// return, a good one passes it to the image.
Image* Graphics::ImageFromMemory(Surface* surface, const uint8_t* bytes, uint32_t count) {
  std::unique_ptr<Surface> owned(surface);
  owned->LoadFromMemory(bytes, count);
  owned->InitTexture();
  owned->m_FileData.Clear();
  // Bytes that do not decode give no image, as a file that does not decode gives none.
  if (owned->m_LoadState != res::eLoadState::Ready) return nullptr;
  auto* image = new MemoryImage();
  image->SetSurface(owned.release());
  return image;
}

Graphics::Graphics() = default;

Graphics::~Graphics() {
  SetImageCachePool(nullptr);
  delete m_ScreenshotJob;
  if (g_Instance == this) g_Instance = nullptr;
}

void Graphics::SetImageCachePool(std::unique_ptr<ImageCachePool> pool) {
  // The old pool lets go of its caches before the assignment destroys it. Passing null just drops
  // the pool.
  if (m_CachePool) m_CachePool->ReleaseAll();
  m_CachePool = std::move(pool);
}

// Disabling throws the pool away, so enabling again is not enough to get caches back: a new pool
// must be set as well.
void Graphics::SetRenderTargetsDisabled(bool disabled) {
  m_RenderTargetsDisabled = disabled;
  if (disabled) SetImageCachePool(nullptr);
}

ImageCache* Graphics::CreateImageCache(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const char* file,
                                       const char* function, int32_t line) {
  if (!m_CachePool || m_RenderTargetsDisabled) return nullptr;
  return m_CachePool->Get(width, height, bitsPerPixel, file, function, line);
}

void Graphics::ReleaseImageCache(ImageCache* cache) {
  // With the pool gone the cache pointer is ignored and never dereferenced.
  if (m_CachePool) m_CachePool->Release(cache);
}

void Graphics::FlushImageCaches() {
  if (m_CachePool) m_CachePool->FlushFree();
}

void Graphics::ReleaseResources() {
  // Targets go; sizes and main-memory copies stay, and the next use makes them again.
  if (m_CachePool) m_CachePool->ReleaseResources(false, false);
  AlphaMaskCache::Instance().InvalidateAll();
  for (DynamicImage* image : DynamicImage::List()) image->ReleaseTexture();
}

// Only one job is kept. Queuing another deletes the earlier one, so a pointer returned before must
// not be used after this call.
ScreenshotJob* Graphics::QueueScreenshot(const std::string& name, int32_t flags, ScreenshotJob::Callback callback,
                                         int32_t userValue) {
  delete m_ScreenshotJob;
  m_ScreenshotJob = new ScreenshotJob();
  // Only the file name's extension goes; folders keep their case and their
  // dots, since on this system both are part of where the file can be written.
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\");
  // A dot counts only after the last slash of either kind: "shots/a.png" becomes "shots/a", while
  // "shots.v2/pic" stays whole.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  m_ScreenshotJob->m_BasePath = hasExtension ? name.substr(0, dot) : name;
  m_ScreenshotJob->m_Flags = flags;
  m_ScreenshotJob->m_Callback = callback;
  m_ScreenshotJob->m_UserValue = userValue;
  return m_ScreenshotJob;
}

bool Graphics::SetSize(uint32_t width, uint32_t height) {
  m_Width = static_cast<uint16_t>(width);
  m_Height = static_cast<uint16_t>(height);
  // Passes on the 16-bit members rather than the arguments, so the screen record and this object
  // hold the same size. Sizes must fit in 65535.
  SetScreenSize(m_Width, m_Height);
  return true;
}

void Graphics::SetWindowPosition(int32_t x, int32_t y) {
  m_WindowX = x;
  m_WindowY = y;
}

void Graphics::SetShaderParams(float width, float height) {
  m_TextureWidth = width;
  m_TextureHeight = height;
}

void Graphics::SetLinearFiltering(bool linear, uint32_t stage) {
  // Only stage 0 is remembered; calls for other stages change nothing here.
  if (stage == 0) m_LinearFiltering = linear;
}

void Graphics::ResetBlendMode() {
  SetRenderState(6, 7);
  SetRenderState(7, 8);
}

void Graphics::SetGammaRamp(float r, float g, float b) {
  m_GammaR = Clamp01(r);
  m_GammaG = Clamp01(g);
  m_GammaB = Clamp01(b);
}

void Graphics::SetAdditive(bool additive) {
  if (!additive) {
    ResetBlendMode();
    return;
  }
  SetRenderState(1, 0);
  SetRenderState(6, 7);
  // State 7 is where this blend differs from ResetBlendMode: 3 here, 8 there.
  SetRenderState(7, 3);
}

void Graphics::SetPixelOffsets(int32_t x, int32_t y) {
  m_PixelOffsetX = x;
  m_PixelOffsetY = y;
}

void Graphics::GetPixelOffsets(int32_t* x, int32_t* y) const {
  *x = m_PixelOffsetX;
  *y = m_PixelOffsetY;
}

void Graphics::UpdateOrientation() { m_Orientation = m_Scale < 1.0f ? 1 : m_Scale > 1.0f ? 2 : 0; }

void Graphics::RegisterStream(TheoraStream* stream) {
  // Null and repeated registrations are ignored, so one UnregisterStream call is enough to remove
  // a stream. The list holds plain pointers, so a stream has to leave it before it is destroyed.
  if (stream && std::find(m_Streams.begin(), m_Streams.end(), stream) == m_Streams.end()) m_Streams.push_back(stream);
}

void Graphics::UnregisterStream(TheoraStream* stream) {
  auto it = std::find(m_Streams.begin(), m_Streams.end(), stream);
  if (it != m_Streams.end()) m_Streams.erase(it);
}

int32_t Graphics::CountActiveStreams() const {
  return static_cast<int32_t>(
      std::count_if(m_Streams.begin(), m_Streams.end(), [](const TheoraStream* s) { return s->HasClip(); }));
}

// Covers the margins left by the pixel offsets with opaque black bars. Sizes are divided by the
// scale, which must not be zero. With scale 1, a 1280 by 720 size and offsets of 80 and 0, the
// side bars start at 0 and 1200, each 80 wide and 725 high.
void Graphics::DrawBorders() {
  const int32_t x = m_PixelOffsetX, y = m_PixelOffsetY;
  if (x < 1 && y < 1) return;
  const float s = 1.0f / m_Scale;
  const float w = static_cast<float>(m_Width), h = static_cast<float>(m_Height);
  struct Bar {
    float left, top, width, height;
  };
  Bar bars[4];
  int n = 0;
  if (x >= 1) {
    const float top = static_cast<float>(std::max(y, 0));
    const float height = static_cast<float>(static_cast<int32_t>(s * h + 5.0f));
    bars[n++] = {0.0f, top, static_cast<float>(x), height};
    bars[n++] = {static_cast<float>(static_cast<int32_t>(s * w) - x), top, static_cast<float>(x), height};
  }
  if (y >= 1) {
    float width = static_cast<float>(static_cast<int32_t>(s * w + 5.0f));
    if (x > 0) width += 2.0f * static_cast<float>(x);
    bars[n++] = {0.0f, 0.0f, width, static_cast<float>(y)};
    // Starts 2 units early and is 4 taller than the offset, so it overlaps both edges: for height
    // 720 and offset 60 it runs from 658 to 722.
    bars[n++] = {0.0f, static_cast<float>(static_cast<int32_t>(s * h) - y - 2), width, static_cast<float>(y + 4)};
  }
  Vertex2D* v = GetVertexBuffer2D();
  for (int i = 0; i < n; ++i) {
    const Bar& b = bars[i];
    const float l = b.left, t = b.top, r = b.left + b.width, bo = b.top + b.height;
    // Two triangles that share the diagonal from top left to bottom right, six vertices for each
    // bar.
    const float corners[6][2] = {{l, bo}, {l, t}, {r, bo}, {r, t}, {r, bo}, {l, t}};
    for (const auto& c : corners) *v++ = Vertex2D{c[0], c[1], 0.0f, 1.0f, 0xFF000000u, 0.0f, 0.0f};
  }
  SetTexture(0, nullptr);
  // At least one bar exists here because of the early return. Kind 3 is counted in threes by
  // PrimitiveCount, so four bars are 24 vertices and 8 triangles.
  DrawVertex2D(GetVertexBuffer2D(), static_cast<uint32_t>(n * 6), 3);
}
