// Images of the device: loading them by file name, making them from bytes in
// memory or as dynamic textures, and the screenshot taken at a scene's end.

#include <memory>

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/texture_files.h"
#include "engine/render/dx9/dx9_dynamic_image.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/render/dx9/dx9_surface.h"
#include "engine/render/dx9/dx9_theora.h"
#include "engine/util/logger.h"

void Dx9Graphics::RegisterFormats() { DX9Surface::RegisterFormats(); }

Image* Dx9Graphics::LoadImageFromFile(const std::string& fileName) { return LoadImageByName(fileName); }

Image* Dx9Graphics::CreateImage(const uint8_t* bytes, uint32_t count) {
  return ImageFromMemory(new DX9Surface(), bytes, count);
}

// The method keeps no pointer of its own to the new image, so it is the caller who has to look
// after it.
DynamicImage* Dx9Graphics::CreateDynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel) {
  auto* image = new Dx9DynamicImage(width, height, bitsPerPixel);
  image->Load("");
  return image;
}

// The unique_ptr deletes the stream when loading fails and null is returned. On success, release
// hands ownership to the caller.
TheoraStream* Dx9Graphics::CreateTheoraStream(const std::string& name) {
  std::unique_ptr<TheoraStream> stream(new DX9Theora());
  return stream->Load(name) ? stream.release() : nullptr;
}

// Copies the back buffer and then either keeps the pixels in the job or writes a file. The
// callback runs only when that succeeded; a failure is just logged. The job is deleted on return,
// so a callback must copy whatever it wants to keep.
void Dx9Graphics::FlushScreenshot() {
  // Ownership moves to the local pointer and the member is cleared at once. Every early return
  // then frees the job, and a new job stored during the callback is not overwritten.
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
  // 1280x720 becomes 640x360. A side of one pixel becomes 0, which the size test before the copy
  // turns into InvalidCall.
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
  // Here no file is written, although m_FullPath has been filled in.
  if (job->m_Flags & ScreenshotJob::eFlags::KeepPixels) {
    const uint32_t pitch = copy.m_Width * 4;
    // m_Format changes its meaning from surface format to bytes per pixel. For 640x360 the pitch
    // is 2560, m_Format becomes 4 and m_PixelBytes 921600. The width cannot be 0 here, since the
    // copy above would have failed.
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
