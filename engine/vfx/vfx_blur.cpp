/*
 * Captures a frame in a reduced render target, averages its pixels on the processor and draws the
 * result as a quad. Init sizes the target and builds a kernel of ones; drawing between Begin and
 * End then fills the target, and End runs the filter through BlurImageCache and BlurPixels.
 * Backup, Restore and Draw refuse to work during a capture. Those calls and End keep
 * m_NeedsRestore in line with the target's validity, which tells the owner when the picture has to
 * be restored.
 */
#include "engine/vfx/vfx_blur.h"

#include <algorithm>
#include <vector>

#include "engine/math/next_pow2.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"

namespace vfx {

namespace {

constexpr int32_t kTriangleList = 3;

// Needs a count of at least 1, which BlurPixels checks first. For 640 columns, -1 turns into
// 4294967295 and is cut to 639.
int32_t ClampIndex(int32_t value, int32_t count) {
  // Unsigned, so that -1 (and any negative bound) becomes the last index.
  return static_cast<int32_t>(std::min(static_cast<uint32_t>(value), static_cast<uint32_t>(count - 1)));
}

// Unpacks the user pointer for BlurPixels. It points at a local of BlurImageCache, so it is good
// just for the length of that call.
void BlurCallback(uint32_t* pixels, uint32_t width, uint32_t height, void* user) {
  BlurPixels(pixels, static_cast<int32_t>(width), static_cast<int32_t>(height), *static_cast<BlurParams*>(user));
}

}  // namespace

// Each output pixel is a plain sum over the kernel's window times one over the divisor. The
// kernel's entries count toward the divisor alone; they do not weight single pixels.
void BlurPixels(uint32_t* pixels, int32_t width, int32_t height, const BlurParams& params) {
  if (!pixels || width < 1 || height < 1 || params.kw < 1 || params.kh < 1) return;
  const int32_t kw = params.kw, kh = params.kh;
  const int32_t x0 = ClampIndex(params.x0, width), x1 = ClampIndex(params.x1, width);
  const int32_t y0 = ClampIndex(params.y0, height), y1 = ClampIndex(params.y1, height);
  // An odd kernel reaches one pixel further at the end: size 3 covers x-1 to x+1, size 4 covers
  // x-2 to x+1. The column ends are exclusive, hence the added 1 for odd sizes.
  const int32_t oddW = kw % 2, oddH = kh % 2;
  // The rectangle and the kernel's reach around it, split into channels, so
  // the filter reads the picture as it was before any pixel changed.
  const int32_t sx0 = std::max(0, x0 - kw / 2), sx1 = std::min(width, x1 + kw / 2 + oddW);
  const int32_t sy0 = std::max(0, y0 - kh / 2), sy1 = std::min(height, y1 + kh / 2 + oddH);
  // Swapped bounds end here or, if the kernel's reach still bridges the gap, in the loops below,
  // which then run zero times.
  if (sx1 <= sx0 || sy1 <= sy0) return;
  const int32_t sw = sx1 - sx0;
  std::vector<int32_t> scratch(static_cast<size_t>(sw) * static_cast<size_t>(sy1 - sy0) * 4);
  for (int32_t y = sy0; y < sy1; ++y) {
    for (int32_t x = sx0; x < sx1; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      int32_t* s = &scratch[(static_cast<size_t>(y - sy0) * static_cast<size_t>(sw) + static_cast<size_t>(x - sx0)) * 4];
      s[0] = static_cast<int32_t>(p >> 24);
      s[1] = static_cast<int32_t>((p >> 16) & 0xFFu);
      s[2] = static_cast<int32_t>((p >> 8) & 0xFFu);
      s[3] = static_cast<int32_t>(p & 0xFFu);
    }
  }
  int64_t weights = 0;
  if (params.kernel) {
    for (int32_t i = 0; i < kw * kh; ++i) weights += params.kernel[i];
  }
  // The floor of 1 covers a null kernel and weights that sum to zero or less. A 3x3 kernel of ones
  // gives 9.
  const int64_t divisor = params.divisor >= 1 ? params.divisor : std::max<int64_t>(1, weights);
  const float inverse = 1.0f / static_cast<float>(divisor);
  for (int32_t y = y0; y <= y1; ++y) {
    const int32_t rowFirst = std::max({0, y - kh / 2, sy0});
    const int32_t rowLast = std::min({height - 1, y - kh / 2 + kh - 1, sy1 - 1});
    for (int32_t x = x0; x <= x1; ++x) {
      // Since x is never below x0, colFirst is never below sx0, so the scratch index cannot go
      // negative.
      const int32_t colFirst = std::max(0, x - kw / 2), colEnd = std::min(width, x + kw / 2 + oddW);
      int32_t sum[4] = {0, 0, 0, 0};
      for (int32_t yy = rowFirst; yy <= rowLast; ++yy) {
        const int32_t* s = &scratch[(static_cast<size_t>(yy - sy0) * static_cast<size_t>(sw) +
                                     static_cast<size_t>(colFirst - sx0)) * 4];
        for (int32_t xx = colFirst; xx < colEnd; ++xx, s += 4) {
          sum[0] += s[0];
          sum[1] += s[1];
          sum[2] += s[2];
          sum[3] += s[3];
        }
      }
      uint32_t out = 0;
      for (int32_t c = 0; c < 4; ++c) {
        // The quotient is truncated: a corner pixel in a flat area of 200 sums 4 of 9 neighbours,
        // and 800 / 9 becomes 88. With a small explicit divisor a quotient of 300 would wrap to
        // 44.
        const uint32_t channel = static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(sum[c]) * inverse));
        out = (out << 8) | (channel & 0xFFu);
      }
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = out;
    }
  }
}

int32_t BlurImageCache(ImageCache* target, const int32_t* kernel, int32_t kw, int32_t kh, int32_t divisor,
                       const BlurParams* rectangle) {
  if (!target || !kernel || kw == 0 || kh == 0) return 0;
  BlurParams params;
  // Just the bounds of the caller's rectangle survive; its kernel, sizes and divisor are
  // overwritten below. Without one, the default bounds 0 and -1 clamp to the whole picture.
  if (rectangle) params = *rectangle;
  params.kernel = kernel;
  params.kw = kw;
  params.kh = kh;
  params.divisor = divisor;
  target->ProcessPixels(&BlurCallback, &params);
  return 1;
}

VFXBlur::~VFXBlur() {
  // Without the device its pool, and the target with it, are gone already.
  Graphics* g = Graphics::Instance();
  if (m_Target && g) {
    // The buffer is freed while the target is still held; after the release the target belongs to
    // the pool again.
    m_Target->FreeBuffer();
    g->ReleaseImageCache(m_Target);
  }
  m_Target = nullptr;
}

// For a width of 800 and a downscale of 0.5 the used width is 400 and the target 512. On a screen
// 800 wide the extent is 800 / 1024 = 0.78125, the same share as 400 / 512, so the full-size
// figures also fit the reduced target.
void VFXBlur::Init(int32_t width, int32_t height, int32_t format, float downscale, int32_t kernelSize) {
  if (m_Target) return;
  const GraphicsScreen& screen = Graphics::Screen();
  m_UVExtent = math::Vec2(static_cast<float>(screen.m_Width) / static_cast<float>(math::NextPow2(width)),
                          static_cast<float>(screen.m_Height) / static_cast<float>(math::NextPow2(height)));
  m_UsedWidth = static_cast<int32_t>(static_cast<float>(width) * downscale);
  m_UsedHeight = static_cast<int32_t>(static_cast<float>(height) * downscale);
  m_TargetWidth = static_cast<int32_t>(math::NextPow2(m_UsedWidth));
  m_TargetHeight = static_cast<int32_t>(math::NextPow2(m_UsedHeight));
  m_Downscale = downscale;
  m_KernelSize = kernelSize;
  if (Graphics* g = Graphics::Instance()) {
    const uint32_t w = static_cast<uint32_t>(m_TargetWidth), h = static_cast<uint32_t>(m_TargetHeight);
    const uint32_t bits = static_cast<uint32_t>(format);
    m_Target = g->CreateImageCache(w, h, bits, "vfx_blur", "vfx::VFXBlur::Init", __LINE__);
    // The filter works on the asked size: a bigger target from the pool is made again at it.
    if (m_Target && (m_Target->m_Width != w || m_Target->m_Height != h) && !m_Target->Create(w, h, bits)) {
      g->ReleaseImageCache(m_Target);
      m_Target = nullptr;
    }
  }
  // Below 2 no kernel is made, and End leaves the picture unfiltered.
  if (kernelSize >= 2) {
    const size_t count = static_cast<size_t>(kernelSize) * static_cast<size_t>(kernelSize);
    m_Kernel = std::make_unique<int32_t[]>(count);
    std::fill_n(m_Kernel.get(), count, 1);
  }
}

// After false nothing has been started, and a matching End does nothing unless an earlier capture
// is still open.
bool VFXBlur::Begin(uint32_t clearColour) {
  if (m_Capturing || !m_Target || !m_Target->BeginRender()) return false;
  m_Target->Clear(clearColour);
  m_Capturing = true;
  return true;
}

void VFXBlur::End() {
  if (!m_Capturing || !m_Target) return;
  // The target is closed before the filter runs, so the pixels processed are the finished picture.
  m_Target->EndRender();
  if (m_Kernel && m_KernelSize > 1) {
    BlurParams rectangle;
    rectangle.x0 = 0;
    // The rectangle stops at the used area, so the padding up to the power of two is not filtered.
    rectangle.x1 = m_UsedWidth - 1;
    rectangle.y0 = 0;
    rectangle.y1 = m_UsedHeight - 1;
    BlurImageCache(m_Target, m_Kernel.get(), m_KernelSize, m_KernelSize, 0, &rectangle);
  }
  m_Capturing = false;
  m_NeedsRestore = !m_Target->m_Valid;
}

bool VFXBlur::Backup() {
  Graphics* g = Graphics::Instance();
  if (m_Capturing || !m_Target || !g || !g->IsDeviceUsable()) return false;
  const bool saved = m_Target->SaveBuffer();
  m_NeedsRestore = !m_Target->m_Valid;
  return saved;
}

bool VFXBlur::Restore() {
  Graphics* g = Graphics::Instance();
  if (m_Capturing || !m_Target || !g || !g->IsDeviceUsable()) return false;
  const bool restored = m_Target->RestoreBuffer();
  m_NeedsRestore = !m_Target->m_Valid;
  return restored;
}

void VFXBlur::GetUVRect(math::Vec2* uv0, math::Vec2* uv1) const {
  *uv0 = math::Vec2(0.0f, 0.0f);
  *uv1 = m_UVExtent;
  // A zoom of 2 gives h = 0.25, so the middle half of the used area is shown: 0.25 to 0.75 of the
  // extent on each axis.
  if (m_Zoom > 1.0f) {
    const float h = 0.5f / m_Zoom;
    *uv0 = math::Vec2((0.5f - h) * m_UVExtent.x, (0.5f - h) * m_UVExtent.y);
    *uv1 = math::Vec2((0.5f + h) * m_UVExtent.x, (0.5f + h) * m_UVExtent.y);
  }
}

void VFXBlur::Draw(const math::Vec2& origin, float scale) {
  Graphics* g = Graphics::Instance();
  if (m_Capturing || !m_Target || !g) return;
  // An invalid target is not drawn; the flag asks the owner to call Restore.
  if (!m_Target->m_Valid) {
    m_NeedsRestore = true;
    return;
  }
  bool& snap = Graphics::Screen().m_SnapToPixels;
  const bool snapped = snap;
  // Read before the default states are set, so the caller's filtering comes back at the end
  // whatever that call changes.
  const bool linear = g->GetLinearFilteringFlag();
  g->SetDefaultRenderStates();
  // This is a reference into the shared screen record, so it has to be put back before returning.
  snap = false;
  m_Target->SetAsTexture(0);
  math::Vec2 a, b, uv0, uv1;
  GetUVRect(&a, &b);
  m_Target->ScaleUV(&uv0, &a);
  m_Target->ScaleUV(&uv1, &b);
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  const uint32_t count =
      Graphics::BuildOrientedQuad(vertices, 0, (m_Position - origin) * scale, m_Size * scale, uv0, uv1, m_Colour);
  g->SetLinearFiltering(true, 0);
  g->DrawVertex2D(vertices, count, kTriangleList);
  g->SetLinearFiltering(linear, 0);
  snap = snapped;
}

}  // namespace vfx
