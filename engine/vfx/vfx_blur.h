#pragma once
// A blurred copy of one frame as a backdrop: the frame is drawn into a
// reduced render target, softened once with a box filter on the processor,
// kept in main memory against a lost device, and drawn back over the screen.

#include <cstdint>
#include <memory>

#include "engine/math/vector.h"

class ImageCache;

namespace vfx {

// The filter's inclusive pixel rectangle and kernel. A divisor below 1 means
// the sum of the weights.
struct BlurParams {
  const int32_t* kernel = nullptr;
  int32_t kw = 0;
  int32_t kh = 0;
  int32_t divisor = 0;
  int32_t x0 = 0;
  int32_t x1 = -1;
  int32_t y0 = 0;
  int32_t y1 = -1;
};

// A box filter over 0xAARRGGBB pixels, in place inside the rectangle (which
// is clamped to the image; -1 is its last row or column). Near the edges
// fewer pixels are summed with the same divisor, so the borders darken; each
// channel keeps the low 8 bits of its quotient.
void BlurPixels(uint32_t* pixels, int32_t width, int32_t height, const BlurParams& params);

// The filter over a 32-bit render target's pixels; 0 without target, kernel
// or kernel size, else 1. A null rectangle is the whole picture.
int32_t BlurImageCache(ImageCache* target, const int32_t* kernel, int32_t kw, int32_t kh, int32_t divisor,
                       const BlurParams* rectangle);

class VFXBlur {
 public:
  VFXBlur() = default;
  ~VFXBlur();
  VFXBlur(const VFXBlur&) = delete;
  VFXBlur& operator=(const VFXBlur&) = delete;

  // Once: a second call while a target exists does nothing.
  void Init(int32_t width, int32_t height, int32_t format, float downscale, int32_t kernelSize);
  // What is drawn from now until End lands in the target.
  bool Begin(uint32_t clearColour);
  void End();
  bool Backup();
  bool Restore();
  void GetUVRect(math::Vec2* uv0, math::Vec2* uv1) const;
  void Draw(const math::Vec2& origin, float scale);

  ImageCache* GetTarget() const { return m_Target; }

  math::Vec2 m_UVExtent{1.0f, 1.0f};
  math::Vec2 m_Position{0.0f, 0.0f};
  math::Vec2 m_Size{1.0f, 1.0f};
  int32_t m_TargetWidth = 0;
  int32_t m_TargetHeight = 0;
  int32_t m_UsedWidth = 0;
  int32_t m_UsedHeight = 0;
  uint32_t m_Colour = 0xFFFFFFFFu;
  float m_Downscale = 1.0f;
  float m_Zoom = 1.0f;
  int32_t m_KernelSize = 0;
  std::unique_ptr<int32_t[]> m_Kernel;
  bool m_Capturing = false;
  bool m_NeedsRestore = true;

 private:
  ImageCache* m_Target = nullptr;
};

}  // namespace vfx
