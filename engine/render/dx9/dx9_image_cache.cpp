/*
 * Keeps a render-target texture that can be drawn into, bound for drawing, and read or changed on
 * the CPU. BeginRender creates the target if it is missing and puts it in place of the device's
 * current one; EndRender puts the old target back and marks the contents valid. SaveBuffer keeps a
 * copy of the pixels in memory, from which RestoreBuffer can refill a recreated texture. m_Surface
 * belongs to m_Texture, and a null m_Surface means there is no target. The device is looked up
 * afresh at each use and may be absent.
 */
#include "engine/render/dx9/dx9_image_cache.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/texture_files.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/util/logger.h"

// Counts every cache ever constructed and is not lowered by the destructor; Create prints it when
// a target cannot be made.
uint32_t DX9ImageCache::s_Constructed = 0;
bool DX9ImageCache::s_Rendering = false;

namespace {

// Gives null when there is no graphics instance or when it is of another kind, so callers have to
// test the result.
Dx9Graphics* Device() { return dynamic_cast<Dx9Graphics*>(Graphics::Instance()); }

gpu::Device* GpuDevice() {
  Dx9Graphics* graphics = Device();
  return graphics ? graphics->GetGpuDevice() : nullptr;
}

}  // namespace

DX9ImageCache::DX9ImageCache() { ++s_Constructed; }

DX9ImageCache::~DX9ImageCache() {
  // m_SavedTarget is set while this cache is being drawn into. Ending the render first hands the
  // device its old target back before the surface goes away.
  if (s_Rendering && m_SavedTarget) EndRender();
  ReleaseTargets();
}

// 32 and every unlisted depth give A8R8G8B8.
uint32_t DX9ImageCache::FormatFor(uint32_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 24: return gpu::eFormat::R8G8B8;
    case 16: return gpu::eFormat::R5G6B5;
    case 8: return gpu::eFormat::A8;
    default: return gpu::eFormat::A8R8G8B8;
  }
}

bool DX9ImageCache::Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
  // Size and depth are recorded before anything can fail, because Recreate later builds the target
  // from them.
  m_Width = width;
  m_Height = height;
  m_BitsPerPixel = bitsPerPixel;
  m_ScaleU = m_ScaleV = m_TexelScale = 1.0f;
  m_Valid = false;
  gpu::Device* device = GpuDevice();
  const uint32_t format = FormatFor(bitsPerPixel);
  if (!device || width == 0 || height == 0) {
    KL3_LOG(MSG_ERROR, "unable to check texture requirements for render to texture ", width, ", ", height);
    return false;
  }
  m_Texture.reset();
  m_Surface = nullptr;
  // Works once: the call succeeds without making a texture, and the next Create, usually reached
  // through Recreate in BeginRender, does the real work.
  if (m_DeferTargets) {
    m_DeferTargets = false;
    return true;
  }
  const int32_t result =
      device->CreateTexture(width, height, 1, gpu::eUsage::RenderTarget, format, gpu::ePool::Default, &m_Texture);
  if (result != 0 || !m_Texture) {
    m_Texture.reset();
    KL3_LOG(MSG_WARNING, "unable to create render target number ", s_Constructed, ". [", width, "x", height,
            " format: ", format, "] with error : ", Dx9Graphics::GetErrorText(result));
    return false;
  }
  // Both members are dropped on failure, so that a texture without a usable surface is never kept.
  if (m_Texture->GetSurfaceLevel(0, &m_Surface) != 0 || !m_Surface) {
    m_Texture.reset();
    m_Surface = nullptr;
    KL3_LOG(MSG_WARNING, "unable to recover surface from R2T  [", width, ", ", height, "]");
    return false;
  }
  return true;
}

// The device clears whichever target is current, so the call is refused unless a render is under
// way.
void DX9ImageCache::Clear(uint32_t colour) {
  gpu::Device* device = GpuDevice();
  if (!s_Rendering || !device || !m_Surface) return;
  device->Clear(gpu::eClear::Target, colour, 0.0f, 0);
}

// Returns false without touching the device's target when rendering is impossible or no surface
// can be made. After true, the caller must finish with EndRender.
bool DX9ImageCache::BeginRender() {
  Dx9Graphics* graphics = Device();
  if (!graphics || !graphics->CanRender()) return false;
  ++m_Begins;
  if (!m_Surface && !Recreate()) return false;
  gpu::Device* device = graphics->GetGpuDevice();
  // Must be read before the switch below, or the cache would save its own surface as the one to go
  // back to.
  m_SavedTarget = device->GetRenderTarget();
  // The target's whole surface is the viewport while it is drawn into.
  device->SetRenderTarget(m_Surface);
  // Inside the frame's scene this is refused and the frame's scene serves.
  m_OwnScene = device->BeginScene() == gpu::eResult::Ok;
  // Prepare shrinks the drawing by the graphics scale, so at 0.5 the picture fills only half the
  // texture each way and ScaleUV has to shrink its coordinates alike. Larger scales are held at 1.
  m_TexelScale = std::min(graphics->GetScale(), 1.0f);
  // The offsets belong to the screen; zeroing them keeps drawing aligned with the texture's corner
  // until EndRender restores them.
  if (m_SaveScreenOffsets) {
    m_SavedOffsetX = Graphics::Screen().m_PixelOffsetX;
    m_SavedOffsetY = Graphics::Screen().m_PixelOffsetY;
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
  }
  // Also unbinds stages 0 and 1, so this texture is not still bound there as a source while it is
  // the target.
  graphics->SetDefaultRenderStates();
  s_Rendering = true;
  return true;
}

void DX9ImageCache::EndRender() {
  s_Rendering = false;
  gpu::Device* device = GpuDevice();
  // Only a scene that BeginRender opened is ended here. When the frame's scene was already
  // running, it must go on.
  if (device && m_OwnScene) device->EndScene();
  m_OwnScene = false;
  if (!m_Surface) return;
  ImageCache::EndRender();
  if (device && m_SavedTarget) device->SetRenderTarget(m_SavedTarget);
  m_SavedTarget = nullptr;
  // From here on SaveBuffer accepts the contents.
  m_Valid = true;
  if (m_SaveScreenOffsets) {
    Graphics::Screen().m_PixelOffsetX = m_SavedOffsetX;
    Graphics::Screen().m_PixelOffsetY = m_SavedOffsetY;
  }
}

void DX9ImageCache::ReleaseTargets() {
  gpu::Device* device = GpuDevice();
  // If this surface is still the device's target, the saved one goes back first, since the surface
  // vanishes with the texture.
  if (device && m_Surface && device->GetRenderTarget() == m_Surface && m_SavedTarget) {
    device->SetRenderTarget(m_SavedTarget);
  }
  m_Surface = nullptr;
  m_SavedTarget = nullptr;
  // Only while the device lives: a texture outliving it refuses GPU work anyway.
  m_Texture.reset();
  m_Valid = false;
}

bool DX9ImageCache::Recreate() {
  KL3_LOG(MSG_INIT, "recreating render target ", m_Width, "x", m_Height);
  // Create resets the scales to 1, so they are carried across it. The pixels are not: the new
  // target stays invalid until it is drawn into or refilled.
  const float u = m_ScaleU, v = m_ScaleV;
  const bool made = Create(m_Width, m_Height, m_BitsPerPixel);
  m_ScaleU = u;
  m_ScaleV = v;
  return made;
}

bool DX9ImageCache::ReadPixels(std::vector<uint32_t>* pixels) {
  gpu::Device* device = GpuDevice();
  if (!device || !m_Surface) return false;
  return device->ReadRenderTarget(m_Surface, pixels) == 0;
}

bool DX9ImageCache::WritePixels(const std::vector<uint32_t>& pixels) {
  // One 32-bit value per pixel is required, so a 640x480 cache takes exactly 307200. The product
  // is formed in size_t so that it does not overflow 32 bits.
  if (!m_Texture || pixels.size() != size_t(m_Width) * m_Height) return false;
  return gpu::WriteTextureLevel(m_Texture.get(), 0, 0, reinterpret_cast<const uint8_t*>(pixels.data()),
                                gpu::eImageFormat::A8R8G8B8, m_Width, m_Height) == 0;
}

bool DX9ImageCache::SaveBuffer() {
  if (!m_Valid || m_Width < 1 || m_Height < 1) return false;
  // Read into a local vector first, so a failed read leaves the earlier buffer intact.
  std::vector<uint32_t> pixels;
  if (!ReadPixels(&pixels)) return false;
  m_Buffer = std::move(pixels);
  m_BufferWidth = m_Width;
  m_BufferHeight = m_Height;
  return true;
}

// Refills the texture from the saved pixels, making it first if necessary. Sizes must match
// exactly, as nothing is scaled.
bool DX9ImageCache::RestoreBuffer() {
  if (m_Buffer.empty()) return false;
  KL3_LOG(MSG_COMMENT, "Beginning restore...");
  Dx9Graphics* graphics = Device();
  if (!graphics || graphics->IsDeviceLost()) return false;
  if (!m_Surface) Recreate();
  // The surface is tested instead of Recreate's result, because a deferred Create reports success
  // without making one.
  if (!m_Surface) return false;
  if (m_BufferWidth != m_Width || m_BufferHeight != m_Height) return false;
  KL3_LOG(MSG_COMMENT, "Copied to memory...");
  if (!WritePixels(m_Buffer)) return false;
  m_Valid = true;
  return true;
}

void DX9ImageCache::FreeBuffer() {
  m_Buffer.clear();
  m_Buffer.shrink_to_fit();
  m_BufferWidth = m_BufferHeight = 0;
}

// A buffer the source already holds is used as it stands; otherwise one is saved from its texture,
// and the source keeps it. If the sizes differ, RestoreBuffer refuses, but this cache still holds
// the copied buffer.
void DX9ImageCache::CopyFrom(ImageCache* other) {
  auto* source = dynamic_cast<DX9ImageCache*>(other);
  if (!source) return;
  FreeBuffer();
  if (source->m_Buffer.empty() && (!source->SaveBuffer() || source->m_Buffer.empty())) return;
  m_Buffer = source->m_Buffer;
  m_BufferWidth = source->m_BufferWidth;
  m_BufferHeight = source->m_BufferHeight;
  RestoreBuffer();
}

bool DX9ImageCache::FromBackBuffer() {
  Dx9Graphics* graphics = Device();
  gpu::Device* device = GpuDevice();
  if (!graphics || !device || graphics->IsDeviceLost()) {
    KL3_LOG(MSG_ERROR, "Backbuffer is invalid");
    return false;
  }
  if (!m_Surface) {
    KL3_LOG(MSG_ERROR, "Invalid target for image cache to copy backbuffer");
    return false;
  }
  const GraphicsScreen& screen = Graphics::Screen();
  // The copy is not scaled, so the cache must be at least as large as the screen, and the pixels
  // are moved as 32-bit values.
  if (m_Width < screen.m_Width || m_Height < screen.m_Height || m_BitsPerPixel != 32) {
    KL3_LOG(MSG_ERROR, "Target image cache to copy backbuffer is of insufficient size");
    return false;
  }
  gpu::Surface* back = nullptr;
  if (device->GetBackBuffer(&back) != 0 || !back) {
    KL3_LOG(MSG_ERROR, "Unable to grab backbuffer");
    return false;
  }
  // Unscaled into the top-left corner of the cache.
  std::vector<uint32_t> backPixels, pixels;
  // The cache's own pixels are read too, so the part outside the copied rectangle survives the
  // write.
  if (device->ReadRenderTarget(back, &backPixels) != 0 || !ReadPixels(&pixels)) {
    KL3_LOG(MSG_ERROR, "Unable to copy backbuffer");
    return false;
  }
  const uint32_t w = std::min(back->GetWidth(), m_Width), h = std::min(back->GetHeight(), m_Height);
  for (uint32_t y = 0; y < h; ++y) {
    // Rows are copied singly because the widths may differ: with a back buffer 800 wide and a
    // cache 1024 wide, row 2 goes from offset 1600 to 2048.
    std::copy_n(backPixels.begin() + std::ptrdiff_t(size_t(y) * back->GetWidth()), w,
                pixels.begin() + std::ptrdiff_t(size_t(y) * m_Width));
  }
  if (!WritePixels(pixels)) {
    KL3_LOG(MSG_ERROR, "Unable to copy backbuffer");
    return false;
  }
  return true;
}

// Returns a copy made with new[], which the caller must free with delete[]. Changing it does not
// alter the texture. Depths other than 32 give null.
uint32_t* DX9ImageCache::GetPixels() {
  if (m_BitsPerPixel != 32) return nullptr;
  std::vector<uint32_t> pixels;
  if (!ReadPixels(&pixels)) return nullptr;
  auto* out = new uint32_t[pixels.size()];
  std::copy(pixels.begin(), pixels.end(), out);
  return out;
}

void DX9ImageCache::Filter(const float* kernel, int32_t a, int32_t b, int32_t c) {
  if (s_FilterRoutine) s_FilterRoutine(this, kernel, a, b, c, nullptr);
}

// The callback edits a copy in place, and the result is written back once it returns. Each call
// therefore costs a full read and a full write.
void DX9ImageCache::ProcessPixels(PixelCallback callback, void* user) {
  if (!callback || m_BitsPerPixel != 32) return;
  std::vector<uint32_t> pixels;
  if (!ReadPixels(&pixels)) return;
  callback(pixels.data(), m_Width, m_Height, user);
  WritePixels(pixels);
}

void DX9ImageCache::SetAsTexture(uint32_t stage) {
  Dx9Graphics* graphics = Device();
  if (!m_Texture || !graphics) return;
  // SetGpuTexture clears the stage's image entry and passes no size on, so the shader is given
  // this cache's size on the next line.
  graphics->SetGpuTexture(stage, m_Texture.get());
  graphics->SetShaderParams(float(m_Width), float(m_Height));
}

// Maps coordinates of the full picture to the part actually drawn: with scales of 1 and a texel
// scale of 0.5, a u of 1.0 becomes 0.5. out and in may be the same object, as both values are
// computed before the assignment.
math::Vec2* DX9ImageCache::ScaleUV(math::Vec2* out, const math::Vec2* in) {
  *out = math::Vec2(m_ScaleU * in->x * m_TexelScale, m_ScaleV * in->y * m_TexelScale);
  return out;
}

uint32_t DX9ImageCache::GetMemoryUsage() {
  return (m_Texture ? m_Width * m_Height * m_BitsPerPixel : 0) + (m_Buffer.empty() ? 0 : m_BufferWidth * m_BufferHeight * 4);
}

bool DX9ImageCache::SaveToFile(const std::string& path, const std::string& extension) {
  if (!m_Texture) {
    KL3_LOG(MSG_ERROR, "Invalid image cache texture, cannot save file ", path);
    return false;
  }
  std::string ext = extension;
  // The extension is compared in lower case and without a dot, so "TGA" works while ".tga" or
  // "jpeg" falls back to PNG. It only selects the format; path is used exactly as given.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  int32_t format = gpu::eImageFileFormat::Png;
  if (ext == "tga") format = gpu::eImageFileFormat::Tga;
  else if (ext == "jpg") format = gpu::eImageFileFormat::Jpg;
  else if (ext == "dds") format = gpu::eImageFileFormat::Dds;
  else if (ext == "bmp") format = gpu::eImageFileFormat::Bmp;
  const int32_t result = gpu::SaveTextureToFile(path, format, m_Texture.get());
  if (result != 0) {
    KL3_LOG(MSG_ERROR, "Failed to save surface to file ", path, " because ", Dx9Graphics::GetErrorText(result));
    return false;
  }
  return true;
}
