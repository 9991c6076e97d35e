/*
 * Backs the null device's dynamic image with a vector of texels, where empty means no texture:
 * Update fails until CreateTexture has run, and Restore starts over with zeroed texels.
 */
#include "engine/render/null/null_dynamic_image.h"

#include <algorithm>

#include "engine/render/graphics.h"

bool NullDynamicImage::CreateTexture() {
  m_Pixels.assign(size_t{m_Width} * m_Height, 0);
  return !m_Pixels.empty();
}

bool NullDynamicImage::Update(const uint32_t* pixels) {
  if (m_Pixels.empty() || !pixels) return false;
  std::copy(pixels, pixels + m_Pixels.size(), m_Pixels.begin());
  return true;
}

bool NullDynamicImage::Restore() {
  Graphics* g = Graphics::Instance();
  if (!g || !g->IsDeviceUsable()) return false;
  ReleaseTexture();
  return CreateTexture();
}
