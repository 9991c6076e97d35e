#pragma once
// A dynamic image on the device: a one-level texture in the default pool that
// its owner refills with Update. Video frames come as 32-bit texels whatever
// the texture stores; the driver converts them to 16 or 24 bits.

#include <cstdint>
#include <memory>

#include "engine/render/dynamic_image.h"

namespace gpu {
class Texture;
}

class Dx9DynamicImage : public DynamicImage {
 public:
  Dx9DynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel);
  ~Dx9DynamicImage() override;

  bool SetAsTexture(uint32_t stage) override;
  Surface* GetSurface() override { return nullptr; }
  bool Update(const uint32_t* pixels) override;
  void ReleaseTexture() override;
  bool Restore() override;
  bool HasTexture() override { return m_Texture != nullptr; }
  bool CreateTexture() override;

  // The texture format the bits per pixel ask for.
  uint32_t TextureFormat() const;
  gpu::Texture* GetTexture() const { return m_Texture.get(); }

  std::unique_ptr<gpu::Texture> m_Texture;
};
