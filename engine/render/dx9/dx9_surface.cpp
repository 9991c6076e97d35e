/*
 * Turns the bytes of an image file into a device texture and gives other code access to its
 * texels. InitTexture does the loading: it picks the mipmap settings, takes a picture decoded
 * ahead or decodes the file, then fits the size to what the device accepts. Its outcome is left in
 * m_LoadState, which the binding and reading methods consult; when they find the surface released,
 * they call InitializeResource first. After padding, m_Width and m_Height describe the texture,
 * while m_ImageWidth and m_ImageHeight keep the size of the picture inside it.
 */
#include "engine/render/dx9/dx9_surface.h"

#include <cstring>

#include "engine/platform/gpu/decode_ahead.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/texture_files.h"
#include "engine/render/alpha_mask.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

bool DX9Surface::s_ForceMipmaps = false;
uint8_t DX9Surface::s_SolidAlphaThreshold = 1;
uint32_t DX9Surface::s_FilesWithMipmaps = 0;

namespace {

// Offset from the start of the file, so it includes the four bytes of the "DDS " mark before the
// header.
constexpr uint32_t kDdsCaps2Offset = 112;
constexpr uint32_t kDdsCubeMap = 0x200;

// Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 12 & 11 is 8.
// Zero is excluded separately.
bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// The smallest power of two of at least 2 that holds n.
uint32_t PaddedSide(uint32_t n) {
  // 300 doubles up to 512, 256 stays 256, and a side of 1 becomes 2.
  uint32_t p = 2;
  while (p < n) p <<= 1;
  return p;
}

// The largest power of two strictly below s, within 32..512.
uint32_t SquareSide(uint32_t s) {
  // The comparisons are strict, so an exact power steps down: 300 gives 256, but 256 gives 128.
  // Anything of 64 or less gives 32, even a side of 20.
  if (s > 512) return 512;
  if (s > 256) return 256;
  if (s > 128) return 128;
  if (s > 64) return 64;
  return 32;
}

bool IsCubeMapFile(const uint8_t* bytes, uint32_t size) {
  // The size test must come first: it guarantees the 116 bytes that the comparison and the four
  // reads below rely on.
  if (size < kDdsCaps2Offset + 4 || std::memcmp(bytes, "DDS ", 4) != 0) return false;
  const uint8_t* p = bytes + kDdsCaps2Offset;
  // Assembled byte by byte, lowest first as the format stores it, so neither the buffer's
  // alignment nor the processor's byte order matters.
  const uint32_t caps2 = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
  return (caps2 & kDdsCubeMap) != 0;
}

}  // namespace

gpu::Device* DX9Surface::Device() {
  Graphics* g = Graphics::Instance();
  return g ? static_cast<gpu::Device*>(g->GetDevice()) : nullptr;
}

res::TWKResourceFile* DX9Surface::Create() { return new DX9Surface(); }

void DX9Surface::RegisterFormats() { RegisterConstructor(Create); }

DX9Surface::~DX9Surface() { ReleaseTexture(); }

void DX9Surface::ReleaseTexture() { m_Texture.reset(); }

void DX9Surface::ReleaseResource() {
  Graphics* g = Graphics::Instance();
  // A kept surface survives ordinary releases, but not a lost device: then its texture and file
  // data go like those of the others.
  if (m_Keep && g && !g->IsDeviceLost()) return;
  ReleaseTexture();
  DropFileData();
}

void DX9Surface::InitTexture() {
  const uint8_t* bytes = m_FileData.m_Data;
  const uint32_t size = m_FileData.m_Size;
  const std::string& file = m_FileData.m_Name;
  m_IsCubeMap = IsCubeMapFile(bytes, size);

  uint32_t mipLevels = 1, usage = 0, mipFilter = gpu::eImageFilter::None;
  if (m_Mipmapped || s_ForceMipmaps) {
    // Forcing marks the surface itself, so a later load of it still builds mipmaps after the
    // global switch is turned off.
    m_Mipmapped = true;
    mipFilter = gpu::eImageFilter::Linear;
    if (s_ForceMipmaps) {
      usage = gpu::kUsageAutoGenMipmap;
    } else {
      // Asks for the full chain of levels, in place of the single level set above.
      mipLevels = gpu::kDefault;
    }
  }

  gpu::Device* device = Device();
  ReleaseTexture();
  // A file that gives no texture is a failed load: the resource manager then
  // registers nothing and the image reports that it has no surface.
  auto fail = [&](int32_t result) {
    KL3_LOG(MSG_ERROR, "DX9Surface::InitTexture() : ", file, " : pTexture not initialized : ",
            Dx9Graphics::GetErrorText(result));
    ReleaseTexture();
    m_LoadState = res::eLoadState::Failed;
  };
  if (!device) return fail(gpu::eResult::InvalidCall);

  int32_t result = gpu::eResult::Ok;
  // Cube maps leave early: the size limits, squaring and padding below are for flat pictures, and
  // m_Width and m_Height are not set here.
  if (m_IsCubeMap) {
    result = gpu::CreateCubeTextureFromFileInMemory(device, bytes, size, &m_Texture);
    if (result != gpu::eResult::Ok) return fail(result);
    m_SourceBytes = size;
    m_LoadState = res::eLoadState::Ready;
    return;
  }

  gpu::ImageInfo info;
  // A picture decoded ahead under this name is sent up as the file would be;
  // one that failed there is loaded from the bytes, which logs why.
  const std::unique_ptr<gpu::DecodedImage> ahead = gpu::DecodeAhead::Shared().Claim(m_Path, size);
  result = ahead ? gpu::CreateTextureFromDecodedPicture(device, *ahead, mipLevels, usage, mipFilter, &info, &m_Texture)
                 : gpu::CreateTextureFromFileInMemoryEx(device, bytes, size, gpu::kDefault, gpu::kDefault, mipLevels,
                                                        usage, gpu::eImageFilter::None, mipFilter, &info, &m_Texture);
  if (result != gpu::eResult::Ok || !m_Texture) return fail(result);
  m_Width = info.m_Width;
  m_Height = info.m_Height;
  m_Depth = info.m_Depth;
  // The file's format, kept because ReadLevel0 decides by it whether the texels can be read.
  m_Format = info.m_Format;
  if (info.m_MipLevels > 1 && !m_Mipmapped) {
    ++s_FilesWithMipmaps;
    KL3_LOG(MSG_WARNING, "MIPMAP!: ", file, " has ", info.m_MipLevels, " mipmaps. Total of (", s_FilesWithMipmaps,
            " files)");
  }
  m_SourceBytes = size;

  // No null check is needed: Device() gave a device above, which it does only when a Graphics
  // instance exists.
  Graphics* g = Graphics::Instance();
  if (m_Width > static_cast<uint32_t>(g->GetMaxTextureWidth()) ||
      m_Height > static_cast<uint32_t>(g->GetMaxTextureHeight())) {
    KL3_LOG(MSG_ERROR, file, " : Unsupported texture size ", m_Width, " x ", m_Height);
    ReleaseTexture();
    m_LoadState = res::eLoadState::Failed;
    return;
  }

  // The picture is loaded again from the file's bytes, scaled to one side length. Proportions are
  // not kept: 300 x 200 becomes 256 x 256. A failure here is caught by the check at the end of the
  // method.
  if (g->IsSquareTexturesOnly()) {
    ReleaseTexture();
    const uint32_t side = SquareSide(m_Width > m_Height ? m_Width : m_Height);
    KL3_LOG(MSG_WARNING, "Clamping texture size to square", m_Path);
    result = gpu::CreateTextureFromFileInMemoryEx(device, bytes, size, side, side, mipLevels, usage,
                                                  gpu::eImageFilter::Point, mipFilter, &info, &m_Texture);
    m_Width = m_Height = side;
    m_Format = info.m_Format;
  } else if (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) {
    // A 300 x 200 picture gets a 512 x 256 texture and sits in its top left corner. The copy is
    // built in a separate texture because the source is needed until CopyTextureInto is done.
    const uint32_t pw = PaddedSide(m_Width), ph = PaddedSide(m_Height);
    std::unique_ptr<gpu::Texture> padded;
    // One level when no mipmaps were asked for; otherwise 0, which requests the whole chain.
    result = device->CreateTexture(pw, ph, mipLevels == 1 && !usage ? 1 : 0, 0, m_Texture->GetFormat(),
                                   gpu::ePool::Managed, &padded);
    if (result != gpu::eResult::Ok) {
      KL3_LOG(MSG_ERROR, "unable to create pow2 surface ", pw, "x", ph);
      ReleaseTexture();
      m_LoadState = res::eLoadState::Failed;
      return;
    }
    // The margin is clear, not whatever the new storage held.
    const std::vector<uint32_t> clear(size_t{pw} * ph, 0);
    result = gpu::WriteTextureLevel(padded.get(), 0, 0, reinterpret_cast<const uint8_t*>(clear.data()),
                                    gpu::eImageFormat::A8R8G8B8, pw, ph);
    if (result == gpu::eResult::Ok) result = gpu::CopyTextureInto(padded.get(), 0, 0, m_Texture.get());
    if (result != gpu::eResult::Ok) {
      KL3_LOG(MSG_ERROR, "Unable to copy surface to pow2 surface");
      ReleaseTexture();
      m_LoadState = res::eLoadState::Failed;
      return;
    }
    // Lower levels follow the padded picture, not the storage they were made with.
    if (padded->GetLevelCount() > 1) gpu::GenerateMipLevels(padded.get());
    m_Texture = std::move(padded);
    // Saved before m_Width and m_Height take the padded size, or the picture's true size would be
    // lost.
    m_ImageWidth = m_Width;
    m_ImageHeight = m_Height;
    m_Width = pw;
    m_Height = ph;
  }

  if (result == gpu::eResult::Ok && m_Texture) {
    m_LoadState = res::eLoadState::Ready;
    return;
  }
  m_LoadState = res::eLoadState::Failed;
  KL3_LOG(MSG_LOAD, Dx9Graphics::GetErrorText(result));
  KL3_LOG(MSG_LOAD, "Failed to loaded texture ", file);
}

bool DX9Surface::SetAsTexture(uint32_t stage) {
  // A released surface is brought back on first use, so callers need not reload it themselves.
  if (m_LoadState == res::eLoadState::Released) InitializeResource();
  gpu::Device* device = Device();
  if (device) {
    if (m_LoadState == res::eLoadState::Ready && m_Texture) {
      device->SetTexture(stage, m_Texture.get());
      // Shaders are given the texture's size, padding included, since texture coordinates span the
      // whole texture.
      Graphics::Instance()->SetShaderParams(static_cast<float>(m_Width), static_cast<float>(m_Height));
    } else {
      // A surface that failed to load empties the stage, so the previous texture does not show up
      // in its place. The method still returns true.
      device->SetTexture(stage, nullptr);
    }
  }
  m_LastUseFrame = Graphics::Screen().m_FrameCounter;
  return true;
}

// Shared by the pixel getters and the mask. A mask needs alpha, so forMask narrows the formats to
// A8R8G8B8 and Dxt5; X8R8G8B8, for one, carries no alpha.
bool DX9Surface::ReadLevel0(gpu::PlainSurface* out, bool forMask) {
  if (m_LoadState == res::eLoadState::Released) InitializeResource();
  if (!m_Texture) return false;
  const bool readable = forMask ? (m_Format == gpu::eImageFormat::A8R8G8B8 || m_Format == gpu::eImageFormat::Dxt5)
                                : (m_Format == gpu::eImageFormat::A8R8G8B8 || m_Format == gpu::eImageFormat::X8R8G8B8 ||
                                   gpu::IsDxtFormat(m_Format));
  if (!readable) return false;
  return gpu::ReadTextureLevel(m_Texture.get(), 0, out) == gpu::eResult::Ok;
}

// The caller owns the array and frees it with delete[]. It covers the whole texture: a 300 x 200
// picture padded to 512 x 256 yields 131072 texels. Null means nothing could be read.
uint32_t* DX9Surface::GetPixels() {
  gpu::PlainSurface texels;
  if (!ReadLevel0(&texels, false)) return nullptr;
  auto* out = new uint32_t[texels.m_Texels.size()];
  std::memcpy(out, texels.m_Texels.data(), texels.m_Texels.size() * 4);
  return out;
}

float* DX9Surface::GetPixelsFloat() {
  gpu::PlainSurface texels;
  if (!ReadLevel0(&texels, false)) return nullptr;
  auto* out = new float[texels.m_Texels.size() * 4];
  for (size_t i = 0; i < texels.m_Texels.size(); ++i) {
    const uint32_t t = texels.m_Texels[i];
    // Four floats a texel, lowest byte first and left in 0..255: 0xFF804020 becomes 32, 64, 128,
    // 255. The caller frees this array with delete[] too.
    for (int k = 0; k < 4; ++k) out[i * 4 + k] = static_cast<float>((t >> (8 * k)) & 0xFF);
  }
  return out;
}

AlphaMask* DX9Surface::CreateAlphaMask() {
  if (m_LoadState == res::eLoadState::Released) InitializeResource();
  if (!m_Texture) return nullptr;
  AlphaMask* mask = AlphaMaskCache::Instance().Get(static_cast<int32_t>(m_Width), static_cast<int32_t>(m_Height));
  gpu::PlainSurface texels;
  // The mask is taken from the cache before the texels are read, so a failed read has to hand it
  // back.
  if (!mask || !ReadLevel0(&texels, true)) {
    AlphaMaskCache::ReleaseMask(mask);
    return nullptr;
  }
  const std::vector<uint8_t> bits =
      AlphaBitsFromTexels(texels.m_Texels.data(), texels.m_Width, texels.m_Height, texels.m_Width, s_SolidAlphaThreshold);
  mask->SetMask(bits.data(), static_cast<uint32_t>(bits.size()));
  return mask;
}

void DX9Surface::GetMemoryUsage(uint32_t* total, uint32_t* texture, uint32_t* other1, uint32_t* other2) {
  *total = *texture = *other1 = *other2 = 0;
  // Without a texture, or for a cube map, all four figures stay zero. Otherwise the estimate is
  // four bytes a texel of the top level, whatever the format: 512 x 256 counts as 524288.
  if (!m_Texture || m_IsCubeMap) return;
  *texture = m_Width * m_Height * 4;
  *total = *other1 + *other2 + *texture;
}

bool DX9Surface::SaveToFile(const std::string& path, const std::string& extension) {
  if (!m_Texture) {
    KL3_LOG(MSG_ERROR, "Invalid surface, cannot save file");
    return false;
  }
  // The extension is matched without a dot and in any case, so "TGA" works. Anything not listed,
  // "jpeg" included, is written as PNG, while the path is used as given.
  const std::string ext = util::ToLower(extension);
  const int32_t kind = ext == "tga"   ? gpu::eImageFileFormat::Tga
                       : ext == "jpg" ? gpu::eImageFileFormat::Jpg
                       : ext == "dds" ? gpu::eImageFileFormat::Dds
                       : ext == "bmp" ? gpu::eImageFileFormat::Bmp
                                      : gpu::eImageFileFormat::Png;
  const int32_t result = gpu::SaveTextureToFile(path, kind, m_Texture.get());
  if (result != gpu::eResult::Ok) {
    KL3_LOG(MSG_ERROR, "Failed to save surface ", m_Path, " to file ", path, " because ",
            Dx9Graphics::GetErrorText(result));
    return false;
  }
  return true;
}
