/*
 * Keeps one texture on the device for a picture that changes often, such as a video. CreateTexture
 * makes it and blackens it through Update, which also takes the later frames, and SetAsTexture
 * binds it. Default-pool textures do not survive a device reset, so ReleaseTexture has to run
 * before one; Restore makes the texture anew afterwards, black until the next Update.
 */
#include "engine/render/dx9/dx9_dynamic_image.h"

#include <vector>

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/texture_files.h"
#include "engine/render/dx9/dx9_surface.h"
#include "engine/render/graphics.h"
#include "engine/util/logger.h"

Dx9DynamicImage::Dx9DynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel)
    : DynamicImage(width, height, bitsPerPixel) {}

Dx9DynamicImage::~Dx9DynamicImage() { ReleaseTexture(); }

uint32_t Dx9DynamicImage::TextureFormat() const {
  if (m_BitsPerPixel == 16) return gpu::eFormat::R5G6B5;
  if (m_BitsPerPixel == 24) return gpu::eFormat::R8G8B8;
  return gpu::eFormat::A8R8G8B8;
}

bool Dx9DynamicImage::CreateTexture() {
  gpu::Device* device = DX9Surface::Device();
  // A missing device is turned into an error code so that it shares the failure path below.
  const int32_t result = device ? device->CreateTexture(m_Width, m_Height, 1, gpu::eUsage::Dynamic, TextureFormat(),
                                                        gpu::ePool::Default, &m_Texture)
                                : int32_t(gpu::eResult::InvalidCall);
  if (result != gpu::eResult::Ok) {
    m_Texture.reset();
    KL3_LOG(MSG_ERROR, "Unable to create a ", m_Width, " x ", m_Height, " texture surface for the AVI file");
    return false;
  }
  // The size_t keeps the product out of int, which 65535 x 65535 would overflow.
  const std::vector<uint32_t> black(size_t{m_Width} * m_Height, 0);
  return Update(black.data());
}

bool Dx9DynamicImage::Update(const uint32_t* pixels) {
  if (!m_Texture || !pixels) return false;
  // The whole level is rewritten, as a discarding lock would.
  return gpu::WriteTextureLevel(m_Texture.get(), 0, 0, reinterpret_cast<const uint8_t*>(pixels),
                                gpu::eImageFormat::A8R8G8B8, m_Width, m_Height) == gpu::eResult::Ok;
}

void Dx9DynamicImage::ReleaseTexture() { m_Texture.reset(); }

bool Dx9DynamicImage::Restore() {
  Graphics* g = Graphics::Instance();
  // Tested before the release, so an unusable device leaves the old texture in place.
  if (!g || !g->IsDeviceUsable()) return false;
  ReleaseTexture();
  return CreateTexture();
}

bool Dx9DynamicImage::SetAsTexture(uint32_t stage) {
  gpu::Device* device = DX9Surface::Device();
  if (m_Texture && device) device->SetTexture(stage, m_Texture.get());
  return true;
}
