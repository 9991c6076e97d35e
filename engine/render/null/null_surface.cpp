/*
 * Decodes image bytes into 32-bit texels held in memory and serves size, pixel and mask queries
 * from them. InitTexture fills the vector from the file data and sets the load state. The pixel,
 * mask and bind calls go through Texels(), which loads a released surface again first. A failed
 * decode leaves the vector empty, and the read-backs answer that with null.
 */
#include "engine/render/null/null_surface.h"

#include <cstring>

#include "engine/platform/gpu/image_codec.h"
#include "engine/render/alpha_mask.h"
#include "engine/render/graphics.h"
#include "engine/util/logger.h"

namespace {

// What the device's surfaces use unless the application changes theirs.
constexpr uint8_t kSolidAlphaThreshold = 1;

}  // namespace

res::TWKResourceFile* NullSurface::Create() { return new NullSurface(); }

void NullSurface::RegisterFormats() { RegisterConstructor(Create); }

void NullSurface::ReleaseResource() {
  // Assigning a new vector gives the memory back, which clear() need not do. A kept surface holds
  // its texels, and the base call leaves its state alone too.
  if (!m_Keep) m_Texels = std::vector<uint32_t>();
  Surface::ReleaseResource();
}

void NullSurface::InitTexture() {
  m_Texels.clear();
  const std::string& file = m_FileData.m_Name;
  gpu::DecodedImage image;
  if (!m_FileData.m_Data || !gpu::DecodeImage(m_FileData.m_Data, m_FileData.m_Size, file, &image) ||
      image.m_Levels.empty()) {
    KL3_LOG(MSG_ERROR, "NullSurface::InitTexture() : ", file, " : not decoded");
    // Failed is not Released, so Texels() does not try the file again on each query.
    m_LoadState = res::eLoadState::Failed;
    return;
  }
  const gpu::ImageLevel& level = image.m_Levels[0];
  m_Texels.resize(size_t{image.m_Width} * image.m_Height);
  if (gpu::IsDxtFormat(image.m_Format)) {
    gpu::DecompressDxt(image.m_Format, level.m_Data.get(), level.m_Bytes, image.m_Width, image.m_Height,
                       m_Texels.data());
  } else {
    // Formats other than DXT are copied as four bytes per texel.
    std::memcpy(m_Texels.data(), level.Texels(), m_Texels.size() * 4);
  }
  // Pictures without alpha read back opaque, as from a texture.
  if (image.m_Format == gpu::eImageFormat::X8R8G8B8) {
    // For example, 0x00123456 becomes 0xFF123456.
    for (uint32_t& t : m_Texels) t |= 0xFF000000u;
  }
  m_Width = image.m_Width;
  m_Height = image.m_Height;
  m_Depth = image.m_Depth;
  m_Format = image.m_Format;
  m_IsCubeMap = image.m_CubeMap;
  m_SourceBytes = m_FileData.m_Size;
  m_LoadState = res::eLoadState::Ready;
}

const std::vector<uint32_t>& NullSurface::Texels() {
  if (m_LoadState == res::eLoadState::Released) InitializeResource();
  return m_Texels;
}

bool NullSurface::SetAsTexture(uint32_t) {
  Texels();
  m_LastUseFrame = Graphics::Screen().m_FrameCounter;
  return true;
}

uint32_t* NullSurface::GetPixels() {
  const std::vector<uint32_t>& texels = Texels();
  if (texels.empty()) return nullptr;
  auto* out = new uint32_t[texels.size()];
  std::memcpy(out, texels.data(), texels.size() * 4);
  return out;
}

float* NullSurface::GetPixelsFloat() {
  const std::vector<uint32_t>& texels = Texels();
  if (texels.empty()) return nullptr;
  auto* out = new float[texels.size() * 4];
  for (size_t i = 0; i < texels.size(); ++i) {
    // Shifting by 8 * k takes the lowest byte first, so 0x80FF4020 gives 32, 64, 255, 128.
    for (int k = 0; k < 4; ++k) out[i * 4 + k] = static_cast<float>((texels[i] >> (8 * k)) & 0xFF);
  }
  return out;
}

AlphaMask* NullSurface::CreateAlphaMask() {
  const std::vector<uint32_t>& texels = Texels();
  // Judged by format, not by texel values: a fully opaque A8R8G8B8 picture still gets a mask.
  const bool alpha = m_Format == gpu::eImageFormat::A8R8G8B8 || m_Format == gpu::eImageFormat::Dxt5;
  if (texels.empty() || !alpha) return nullptr;
  AlphaMask* mask = AlphaMaskCache::Instance().Get(static_cast<int32_t>(m_Width), static_cast<int32_t>(m_Height));
  if (!mask) return nullptr;
  const std::vector<uint8_t> bits =
      AlphaBitsFromTexels(texels.data(), m_Width, m_Height, m_Width, kSolidAlphaThreshold);
  mask->SetMask(bits.data(), static_cast<uint32_t>(bits.size()));
  return mask;
}

void NullSurface::GetMemoryUsage(uint32_t* total, uint32_t* texture, uint32_t* other1, uint32_t* other2) {
  *other1 = *other2 = 0;
  *texture = static_cast<uint32_t>(m_Texels.size() * 4);
  *total = *texture;
}
