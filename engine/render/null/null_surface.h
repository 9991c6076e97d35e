#pragma once
// The surface of the null device: the file's bytes are decoded into texels
// kept in memory, at the picture's own size (no padding), so that sizes,
// read-backs and masks behave as on a real device without one.

#include <cstdint>
#include <vector>

#include "engine/render/surface.h"

class NullSurface : public Surface {
 public:
  // Registers the surface with the resource manager for jpg, tga, bmp, dds and png.
  static void RegisterFormats();
  static res::TWKResourceFile* Create();

  void ReleaseResource() override;
  bool SetAsTexture(uint32_t stage) override;
  // Only pictures with an alpha channel have a mask.
  AlphaMask* CreateAlphaMask() override;
  uint32_t* GetPixels() override;
  float* GetPixelsFloat() override;
  void GetMemoryUsage(uint32_t* total, uint32_t* texture, uint32_t* other1, uint32_t* other2) override;
  void InitTexture() override;

  // m_Width x m_Height texels 0xAARRGGBB; empty while released or failed.
  std::vector<uint32_t> m_Texels;
  // The decoded file's texel format.
  uint32_t m_Format = 0;

 private:
  // The texels, read again from the file when the surface was released.
  const std::vector<uint32_t>& Texels();
};
