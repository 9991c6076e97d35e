// Images of the device: loading them by file name, making them from bytes in
// memory or as dynamic textures, and the screenshot taken at a scene's end.

#include <memory>

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/texture_files.h"
#include "engine/render/dx9/dx9_dynamic_image.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/render/dx9/dx9_surface.h"
#include "engine/render/image.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/path.h"
#include "engine/vfs/vfs.h"

namespace {

// An image over a surface made from bytes in memory. No resource manager
// owns such a surface, so the image does, and deletes it with itself.
class MemoryImage : public Image {
 public:
  ~MemoryImage() override {
    Surface* surface = m_Surface;
    m_Surface = nullptr;
    delete surface;
  }
};

}  // namespace

void Dx9Graphics::RegisterFormats() { DX9Surface::RegisterFormats(); }

Image* Dx9Graphics::LoadImageFromFile(const std::string& fileName) {
  if (fileName.empty()) {
    KL3_LOG(MSG_WARNING, "Trying to load texture, but no file-name given");
    return nullptr;
  }
  if (fileName.size() <= 3 || fileName[fileName.size() - 4] != '.') {
    KL3_LOG(MSG_WARNING, "Unable to find the file-type of image file ", fileName);
    return nullptr;
  }
  std::string name = fileName;
  std::string ext = util::ToLower(name.substr(name.size() - 3));
  if (ext != "dds") {
    // A DDS copy of a picture, where the content has one, is preferred.
    const std::string candidate = vfs::StripExtension(name) + ".dds";
    if (vfs::VFS::Instance().FileExists(candidate)) {
      name = candidate;
      ext = "dds";
    }
  }
  const bool picture = ext == "dds" || ext == "tga" || ext == "bmp" || ext == "jpg" || ext == "png" || ext == "ddc" ||
                       ext == "tex";
  if (!picture) return nullptr;
  auto image = std::make_unique<Image>();
  if (!image->Load(name)) return nullptr;
  return image.release();
}

Image* Dx9Graphics::CreateImage(const uint8_t* bytes, uint32_t count) {
  auto surface = std::make_unique<DX9Surface>();
  surface->LoadFromMemory(bytes, count);
  surface->InitTexture();
  surface->m_FileData.Clear();
  // Bytes that do not decode give no image, as a file that does not decode gives none.
  if (surface->m_LoadState != res::eLoadState::Ready) return nullptr;
  auto* image = new MemoryImage();
  image->SetSurface(surface.release());
  return image;
}

DynamicImage* Dx9Graphics::CreateDynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel) {
  auto* image = new Dx9DynamicImage(width, height, bitsPerPixel);
  image->Load("");
  return image;
}

void Dx9Graphics::FlushScreenshot() {
  std::unique_ptr<ScreenshotJob> job(m_ScreenshotJob);
  m_ScreenshotJob = nullptr;
  if (!job) return;
  gpu::Surface* back = nullptr;
  const int32_t got = m_Device ? m_Device->GetBackBuffer(&back) : int32_t(gpu::eResult::InvalidCall);
  if (got != gpu::eResult::Ok || !back) {
    KL3_LOG(MSG_WARNING, "Unable to take screenshot: can't lock the backbuffer");
    KL3_LOG(MSG_WARNING, "DX Error: ", GetErrorText(got));
    return;
  }
  const bool jpeg = (job->m_Flags & ScreenshotJob::eFlags::Jpeg) != 0;
  job->m_FullPath = job->m_BasePath + (jpeg ? ".jpg" : ".png");
  KL3_LOG(MSG_COMMENT, "Saving screenshot at ", job->m_FullPath);
  job->m_Width = static_cast<int32_t>(back->GetWidth());
  job->m_Height = static_cast<int32_t>(back->GetHeight());
  job->m_Format = static_cast<int32_t>(back->GetFormat());
  if (job->m_Flags & ScreenshotJob::eFlags::HalfSize) {
    job->m_Width /= 2;
    job->m_Height /= 2;
  }
  gpu::PlainSurface copy;
  copy.m_Width = static_cast<uint32_t>(job->m_Width);
  copy.m_Height = static_cast<uint32_t>(job->m_Height);
  copy.m_Format = back->GetFormat();
  const int32_t copied = copy.m_Width && copy.m_Height ? gpu::LoadSurfaceFromRenderTarget(m_Device.get(), &copy, back)
                                                       : int32_t(gpu::eResult::InvalidCall);
  if (copied != gpu::eResult::Ok) {
    KL3_LOG(MSG_WARNING, "Unable to take screenshot : couldn't copy the background surface over");
    KL3_LOG(MSG_WARNING, "DX Error: ", GetErrorText(copied));
    return;
  }
  if (job->m_Flags & ScreenshotJob::eFlags::KeepPixels) {
    const uint32_t pitch = copy.m_Width * 4;
    job->m_Format = static_cast<int32_t>(pitch / copy.m_Width);
    job->m_PixelBytes = static_cast<int32_t>(pitch * copy.m_Height);
    const auto* bytes = reinterpret_cast<const uint8_t*>(copy.m_Texels.data());
    job->m_Pixels.assign(bytes, bytes + job->m_PixelBytes);
  } else {
    const int32_t saved = gpu::SaveSurfaceToFile(
        job->m_FullPath, jpeg ? gpu::eImageFileFormat::Jpg : gpu::eImageFileFormat::Png, copy);
    // A screenshot that was not written is not handed to the callback as taken.
    if (saved != gpu::eResult::Ok) {
      KL3_LOG(MSG_WARNING, "Unable to take screenshot : couldn't save ", job->m_FullPath);
      return;
    }
  }
  if (job->m_Callback) job->m_Callback(job.get());
}
